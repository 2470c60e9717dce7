#pragma once
// The BMP codec (the toolkit's bitmap stream form).

#include "platform/gfx/Bitmap32.h"

#include <QByteArray>

/** Pixel formats for written bitmap files. */
enum class TPixelFormat { pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

/** Largest width or height accepted when reading. */
constexpr int MaxBmpDimension = 32768;
/** Largest pixel count accepted when reading (256 MiB of 32-bit pixels); an RLE image can
 *  claim a large canvas with a few bytes, so the canvas is capped, not only the data. */
constexpr int64_t MaxBmpPixels = int64_t(1) << 26;

/** The 32-bit file image with alpha: BITMAPFILEHEADER + BITMAPINFOHEADER, BI_RGB, bottom-up,
 *  alpha in the fourth byte. */
QByteArray EncodeBmp32(const TBitmap32& bitmap);
/** A file image of the chosen pixel format (see the .cpp for palettes and 15/16-bit layouts). */
QByteArray EncodeBmp(const TBitmap32& bitmap, TPixelFormat format);
/** Writes the file image of EncodeBmp at the stream's position, straight into place; nothing
 *  for an empty bitmap. */
void WriteBmp(const TBitmap32& bitmap, TPixelFormat format, TMemoryStream& stream);
/** Reads one file image at the stream's position, consuming exactly its bytes; 1/4/8/16/24/32
 *  bits, BI_RGB, BI_BITFIELDS, RLE4/RLE8, top-down or bottom-up, V4/V5 headers. Formats without
 *  alpha read as opaque; a 32-bit image keeps its fourth byte as alpha.
 *  Raises "Stream read error" for a truncated image, "Bitmap image is not valid" otherwise. */
void DecodeBmp(TMemoryStream& stream, TBitmap32& bitmap);
/** Whole-buffer form of DecodeBmp (fuzz entry point). */
void DecodeBmp(const QByteArray& bytes, TBitmap32& bitmap);
