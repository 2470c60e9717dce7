/*
 * Puts an image on the system clipboard as an opaque standard image, with an optional private
 * block beside it, and reads both back. The alpha block functions carry the alpha of a 32-bit
 * image in such a block. EncodeAlphaBlock writes it on copy, and ApplyAlphaBlock restores it into
 * the image taken from ClipboardImage on paste.
 */
#include "platform/system/SystemClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace Qt::StringLiterals;

QString AlphaClipboardFormatName()
{
    return u"application/x-qt-windows-mime;value=\"Bitmap32 Alpha Channel\""_s;
}

bool ClipboardHasImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

void SetClipboardImage(const QImage& image, const QString& privateFormat, const QByteArray& privateData)
{
    auto data = std::make_unique<QMimeData>();
    // The standard image carries no alpha: colours of transparent pixels survive every
    // premultiplying conversion on the way, and the alpha travels in the private block.
    data->setImageData(image.convertToFormat(QImage::Format_RGB32));
    if (!privateFormat.isEmpty())
        data->setData(privateFormat, privateData);
    // setMimeData takes ownership, hence release.
    QGuiApplication::clipboard()->setMimeData(data.release());
}

QImage ClipboardImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasImage())
        return {};
    // Converting to ARGB32 gives callers one pixel layout for ApplyAlphaBlock.
    return qvariant_cast<QImage>(data->imageData()).convertToFormat(QImage::Format_ARGB32);
}

std::optional<QByteArray> ClipboardPrivateData(const QString& format)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    return data->data(format);
}

QByteArray EncodeAlphaBlock(const QImage& argb32)
{
    const QImage image = argb32.convertToFormat(QImage::Format_ARGB32);
    // For example, a 100×50 image gives N = 5000, and the block is 4 + 5000 bytes.
    const qint64 n = qint64(image.width()) * image.height();
    QByteArray block;
    block.reserve(qsizetype(n + 4));
    // N is written low byte first, by shifts of 0, 8, 16 and 24.
    for (int shift = 0; shift < 32; shift += 8)
        block.append(char(uint32_t(n) >> shift));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            block.append(char(qAlpha(row[x])));
    }
    return block;
}

TAlphaBlockResult ApplyAlphaBlock(const QByteArray& block, QImage& argb32)
{
    if (block.size() < 4)
        return TAlphaBlockResult::Truncated;
    const auto* p = reinterpret_cast<const uint8_t*>(block.constData());
    // The count is read as a signed int32, so a negative value never equals a pixel count and
    // yields CountMismatch.
    const int32_t n = int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
    if (qint64(n) != qint64(argb32.width()) * argb32.height())
        return TAlphaBlockResult::CountMismatch;
    // A block from another program may claim more bytes than it has.
    if (block.size() - 4 < qint64(n))
        return TAlphaBlockResult::Truncated;
    if (argb32.format() != QImage::Format_ARGB32)
        argb32 = argb32.convertToFormat(QImage::Format_ARGB32);
    // Alphas are taken in row order, one per pixel, the same order EncodeAlphaBlock wrote them.
    // Each pixel keeps its RGB and gets the block's alpha.
    const uint8_t* alpha = p + 4;
    for (int y = 0; y < argb32.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(argb32.scanLine(y));
        for (int x = 0; x < argb32.width(); ++x, ++alpha)
            row[x] = (row[x] & 0x00FFFFFFu) | (QRgb(*alpha) << 24);
    }
    return TAlphaBlockResult::Applied;
}
