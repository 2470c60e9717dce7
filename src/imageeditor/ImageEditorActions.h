/*
 * Describes each editor command once, in one X-macro list, and expands that list twice: into the
 * enum of command ids and into a table of rows, one row per id. Lookup goes by position, so the
 * table and the enum stay matched only while both come from the same list in the same order. The
 * document's Execute reads ChangesImage from the row of the command it ran. It marks the image
 * modified only when that flag is set and the command did not report, through NothingDone, that it
 * changed nothing. The adjustment and paint-tool declarations at the end serve the Effects menu
 * and the tool bar.
 */
#pragma once
// Every command of the image editor window, as one table: its caption, its hint, and whether
// running it changes the image (so that unsaved work is noticed). The window makes one action
// per row; the document decides when each is enabled and what it does.

#include <QString>
#include <array>
#include <optional>

// X(id, caption, hint, changes the image)
#define VELMORAN_IMAGE_EDITOR_ACTIONS(X)                                                           \
    X(NewImage, "New Image", "New Image", true)                                                   \
    X(ImageLoadFromFile, "Image Load from File", "Image Load from File", true)                    \
    X(ImageSaveToFile, "Image Save to File", "Image Save to File", false)                         \
    X(ImageSaveAs, "Image Save As...", "Image Save As...", false)                                 \
    X(ImportNewImage, "Import New Image from File", "Import New Image from File", true)           \
    X(ExportImage, "Export Image to File", "Export Image to File", false)                         \
    X(Copy, "Copy", "Copy", false)                                                                \
    X(Paste, "Paste", "Paste", true)                                                              \
    X(ResizeBackground, "Resize Background", "Resize Background", true)                           \
    X(ClearBackground, "Clear Background", "Clear Background", true)                              \
    X(Interpolated, "Interpolated", "Interpolated", false)                                        \
    X(Print, "Print", "Print", false)                                                             \
    X(Apply, "Apply...", "Apply...", false)                                                       \
    X(ApplyAndClose, "Apply and Close Editor...", "Apply and Close Editor...", false)             \
    X(CloseEditor, "Close Editor...", "Close Editor...", false)                                   \
    X(NewEmptyLayer, "New Empty Layer", "New Empty Layer", true)                                  \
    X(NewLayerFromFile, "New Layer From File", "New Layer From File", true)                       \
    X(NewLayerFromClipboard, "New Layer From Clipboard", "New Layer From Clipboard", true)        \
    X(NewLayerFromBackground, "New Layer From Image Background", "New Layer From Image Background", true) \
    X(NewLayerClone, "New Layer From Selected Layer (Clone)", "New Layer From Selected Layer (Clone)", true) \
    X(NewLayerWithAlpha, "New Layer with Alpha Channel", "New Layer with Alpha Channel", true)    \
    X(NewLayerFromAllLayers, "New Layer From All Layers", "New Layer From All Layers", true)      \
    X(DeleteAllLayers, "Delete all Layers", "Delete all Layers", true)                            \
    X(SelectPreviewLayer, "Select Preview Layer", "Select Preview Layer", false)                  \
    X(SelectNextLayer, "Select Next Layer", "Select Next Layer", false)                           \
    X(FlattenToBackground, "Flatten ALL Layers to Background", "Flatten ALL Layers to Background", true) \
    X(FlattenToSelectedLayer, "Flatten ALl Layers to Selected Layer", "Flatten All Layers to Selected Layer", true) \
    X(DeleteLayer, "Delete", "Delete Selected Layer", true)                                       \
    X(LoadToSelectedLayer, "load to Selected Layer an Image from file", "load to Selected Layer an Image from file", true) \
    X(SaveSelectedLayer, "Save Selected Layer Image to a File", "Save Selected Layer Image to a File", false) \
    X(PasteToLayer, "Paste from Clipboard", "Paste from Clipboard", true)                         \
    X(CopyLayer, "Copy to Clipboard", "Copy to Clipboard", false)                                 \
    X(Undo, "Undo", "Undo Last Changes", true)                                                    \
    X(ResetTransformations, "Reset Transformations", "Reset Transformations", true)               \
    X(ClearLayer, "Clear", "Clear Selected Layer", true)                                          \
    X(FitToBackground, "Fit to Background", "Fit to Background", true)                            \
    X(BringToFront, "Bring to Front", "Bring selected layer to Front", true)                       \
    X(SendToBack, "Send to Back", "Send to Back", true)                                           \
    X(UpOneLevel, "Up One Level", "Up One Level", true)                                           \
    X(DownOneLevel, "Down one Level", "Down one Level", true)                                     \
    X(FlipHorizontally, "Flip Horizontally", "Flip Horizontally", true)                           \
    X(FlipVertically, "Flip Vertically", "Flip Vertically", true)                                 \
    X(FillBackground, "Fill Image Background", "Fill Image Background", true)                     \
    X(FillSelectedLayer, "Fill Selected Layer", "Fill Selected Layer", true)                      \
    X(AdjustRGB, "Adjust RGB Color", "Adjust RGB Color", true)                                    \
    X(AdjustHSL, "Adjust HSL Color", "Adjust HSL Color", true)                                    \
    X(AdjustCMYK, "Adjust CMYK Color ", "Adjust CMYK Color ", true)                               \
    X(AdjustContrast, "Adjust Contrast", "Adjust Contrast", true)                                 \
    X(AdjustCurves, "Adjust Curves", "Adjust Curves", true)                                       \
    X(Gradient, "Gradient", "Gradient", true)                                                     \
    X(DropShadow, "Drop Shadow", "Drop Shadow", true)                                             \
    X(ZoomIn, "Zoom In", "Zoom In", false)                                                        \
    X(ZoomOut, "Zoom Out", "Zoom Out", false)                                                     \
    X(ResetZoom, "Reset Zoom", "Reset Zoom", false)                                               \
    X(EditorSettings, "Settings", "Settings", false)                                              \
    X(Help, "Help", "Help", false)                                                                \
    X(About, "About...", "About", false)

// Ids take the order of the list rows, numbered from zero: NewImage is 0, Copy is 6 and About, the
// 57th row, is 56.
enum class TImgAction {
// Only the first column of each row is kept, so each row becomes "id,". The helper name is
// undefined again right after, so it cannot clash with another expansion of the list.
#define VELMORAN_ACTION_ID(id, caption, hint, changes) id,
    // Adding a row here also adds an id. The size 57 given to ImgActionTable has to grow with it,
    // or the table no longer covers every id.
    VELMORAN_IMAGE_EDITOR_ACTIONS(VELMORAN_ACTION_ID)
#undef VELMORAN_ACTION_ID
};

// One row of the command table: the id, the text of the action, and whether running it leaves
// unsaved work.
struct TImgActionInfo {
    // The row's own id. ImgActionInfo finds a row by its index, never by this field.
    TImgAction Action;
    // The text shown on the action; ImgActionCaption gives it as a QString.
    const char* Caption;
    // The longer help text, which may differ from the caption: DeleteLayer reads "Delete" but
    // hints "Delete Selected Layer".
    const char* Hint;
    /** Running it changes the image: the editor then holds unsaved work. */
    bool ChangesImage;
};

// Indexed by the integer value of a TImgAction, so its 57 rows follow the order of the list.
extern const std::array<TImgActionInfo, 57> ImgActionTable;
// The number of commands as an int, for loops that count with int rather than size_t.
constexpr int ImgActionCount = int(ImgActionTable.size());

// No bounds check: the enum value is used straight as the index, so TImgAction::Copy reads row 6.
// Every id of the list has a row, provided the table size matches the number of list rows.
inline const TImgActionInfo& ImgActionInfo(TImgAction action) { return ImgActionTable[size_t(action)]; }
// The caption of the command's row, as a QString.
QString ImgActionCaption(TImgAction action);
// The hint of the command's row, as a QString.
QString ImgActionHint(TImgAction action);

/** The dialogs of the "Effects" menu: the seven commands' and the two submenus'. */
enum class TImgAdjustment { RGB, HSL, CMYK, Contrast, Curves, Gradient, DropShadow, StandardEffects, MatrixEffects };

/** The adjustment dialog a command of the "Effects" menu opens; none for the other commands. */
std::optional<TImgAdjustment> ActionAdjustment(TImgAction action);

/** The paint-tool buttons: hint and tool number, in the order of the tool bar. */
struct TPaintToolButton {
    // Help text for the tool-bar button.
    const char* Hint;
    // The tool the button selects, as a number.
    int Tool;
};
// Seven buttons, read in array order to lay out the tool bar.
extern const std::array<TPaintToolButton, 7> PaintToolButtons;
