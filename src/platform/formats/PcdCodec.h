#pragma once
// Kodak Photo CD images (.pcd), read by hand.

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** The largest of the three uncompressed resolutions the file holds (768 x 512, 384 x 256,
 *  192 x 128), turned by the stored orientation; raises "PCD image is not valid". Fuzz entry point. */
void DecodePcd(const QByteArray& bytes, TBitmap32& bitmap);
/** The bytes of a file holding only the 192 x 128 image (for the tests' fixtures): Y per row,
 *  C1 and C2 per pair of rows (one per 2 x 2 pixels). */
QByteArray EncodePcdBase16(const uint8_t* luma, const uint8_t* chroma1, const uint8_t* chroma2, int orientation);
