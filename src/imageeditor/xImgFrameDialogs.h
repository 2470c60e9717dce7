#pragma once
// The editor's dialogs that the frames open: the colour dialog of the editor settings (the
// paint tools' "Get Win Color") and the resize dialog (the layer panel's size button).

#include "platform/core/Colors.h"

#include <optional>

class TBitmap32;

/** The settings' colour dialog, starting at Initial; the chosen toolkit colour, or none when
 *  it was cancelled. */
std::optional<TColor> ExecuteToolColorDialog(TColor Initial);
/** The resize dialog on the bitmap; true when it closed with OK (the bitmap then has the new
 *  size). */
bool ExecuteResizeDialog(TBitmap32& Bitmap);
