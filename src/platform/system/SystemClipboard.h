#pragma once
// The system clipboard: images as the standard image format plus private formats, and the
// alpha block that carries a 32-bit image's alpha beside its opaque standard image.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

/** The private format of the alpha block. On Windows Qt registers the clipboard format
 *  "Bitmap32 Alpha Channel" for this name; elsewhere it travels as this MIME type. */
QString AlphaClipboardFormatName();

/** True when the clipboard offers an image. */
bool ClipboardHasImage();
/** Empties the clipboard and puts the image (its colours, opaque) and, when given, one
 *  private block under its format name. */
void SetClipboardImage(const QImage& image, const QString& privateFormat = {}, const QByteArray& privateData = {});
/** The clipboard's image as Format_ARGB32 (alpha as the clipboard gives it); null when none. */
QImage ClipboardImage();
/** The data of a private format, when the clipboard holds it. */
std::optional<QByteArray> ClipboardPrivateData(const QString& format);

/** The alpha block: int32 little-endian N (pixel count), then N alpha bytes in pixel order. */
QByteArray EncodeAlphaBlock(const QImage& argb32);

enum class TAlphaBlockResult { Applied, CountMismatch, Truncated };
/** Puts the block's alphas into an ARGB32 image. Nothing changes unless the count equals
 *  the image's pixel count (CountMismatch) and the block holds all N bytes (Truncated). */
TAlphaBlockResult ApplyAlphaBlock(const QByteArray& block, QImage& argb32);
