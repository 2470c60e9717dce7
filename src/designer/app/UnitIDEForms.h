#pragma once
// The designer's tool windows, registered by name before any window exists.

/** Registers, in this order and with all three flags off, "VelmoranImageEditor",
 *  "DlgIDESettings", "SkinBuild", "DlgSkinTester", "EditPicture", "EditMaskedButton",
 *  "EditButton", "EditMasked" and "EditMasked3StageObj" - each once its window exists in the
 *  program; a name without a window class is not registered, so ShowIDEForm answers -1 for it. */
void RegisterIDEForms();
