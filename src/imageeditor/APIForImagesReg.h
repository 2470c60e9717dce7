#pragma once
// Registration of the image file formats with the picture class, at start-up before any
// window exists, and their removal at shutdown.

#include "platform/core/ClassRef.h"

struct TImagingFormat;

/** Registers every format of both packs (generic list, the specific classes, then the
 *  further import formats); calling it again after UnregisterImageFormats is allowed. */
void RegisterImageFormats();
/** Removes every registration RegisterImageFormats made. */
void UnregisterImageFormats();
/** Every extension of one format of the list, with the generic class. */
void RegisterFormatExtensions(const TImagingFormat& format);
/** Every extension of the format that a specific class reports, with that class. */
void RegisterGraphicClassExtensions(const TClassRef& graphicClass);
