/*
 * Hands the tool colour dialog to the platform's PickColor, starting at Initial.
 */
#include "imageeditor/xImgFrameDialogs.h"

#include "platform/core/Dialogs.h"

std::optional<TColor> ExecuteToolColorDialog(TColor Initial) { return PickColor(Initial); }

bool ExecuteResizeDialog(TBitmap32& /*Bitmap*/) { return false; }
