/*
 * Writes a build's inputs into a temporary folder: text sources as Windows-1252 with CR LF
 * endings, raw bytes, and uncompressed bitmaps. The constructor makes the Bitmaps subfolder that
 * WriteBitmap writes into. Every writer ends in WriteRaw, which throws when the file cannot be
 * opened or is written short. WriteBitmap also returns the pixels as tests should expect them, and
 * Crc32Text formats a checksum for comparison with listings.
 */
#include "brixel/support/BuildFolder.h"

#include "platform/core/Streams.h"
#include "platform/core/Win1252.h"

#include <QDir>
#include <QFile>
#include <stdexcept>
#include <zlib.h>

QStringList SourceHeader(TSourceHeader kind)
{
    // Any kind other than Skin or Page gets the PopUp label.
    const QString what = kind == TSourceHeader::Skin ? QStringLiteral("Skin")
                         : kind == TSourceHeader::Page ? QStringLiteral("Skin Page") : QStringLiteral("Skin PopUp");
    return {QStringLiteral("; This is Zentrel \"%1\" File").arg(what), QStringLiteral("; Build with Velmoran Project"),
            QStringLiteral("; Version: 2.350"),
            kind == TSourceHeader::Skin ? QStringLiteral("; Www.velmoran.example") : QStringLiteral("; www.velmoran.example"),
            QStringLiteral("; ")};
}

TBuildFolder::TBuildFolder()
{
    QDir(FDir.path()).mkdir(QStringLiteral("Bitmaps"));
}

void TBuildFolder::WriteRaw(const QString& name, const QByteArray& bytes) const
{
    QFile file(File(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write a test file");
}

void TBuildFolder::WriteSource(const QString& name, const QStringList& lines) const
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToAnsi(line) + "\r\n";
    WriteRaw(name, bytes);
}

QByteArray BmpFileHeaders(int width, int height, int bits)
{
    // Rows are padded to four bytes; for example, width 5 at 24 bits gives 15 bytes, rounded up to
    // 16.
    const int stride = (width * (bits / 8) + 3) / 4 * 4;
    QByteArray file("BM");
    // The file size is the 54 header bytes plus the padded rows, so 5 x 2 at 24 bits gives 54 + 32
    // = 86.
    LE::Append32(file, uint32_t(54 + stride * height));
    LE::Append32(file, 0);
    LE::Append32(file, 54);
    LE::Append32(file, 40);
    LE::Append32(file, uint32_t(width));
    LE::Append32(file, uint32_t(height));
    LE::Append16(file, 1);
    LE::Append16(file, uint16_t(bits));
    // These six zero fields mean no compression, no stated image size or resolution, and no
    // palette counts.
    for (int i = 0; i < 6; ++i)
        LE::Append32(file, 0);
    return file;
}

QByteArray TBuildFolder::WriteBitmap(const QString& name, int width, int height, uint8_t seed, int bits) const
{
    const int bytesPerPixel = bits / 8;
    const int stride = (width * bytesPerPixel + 3) / 4 * 4;
    QByteArray file = BmpFileHeaders(width, height, bits);
    // Holds four bytes per pixel even for 24-bit files, where alpha is 255, indexed by row with
    // the top row first.
    QByteArray expected(width * height * 4, 0);
    // Rows go into the file last first, as bitmaps store them.
    for (int row = height - 1; row >= 0; --row) { // bottom-up
        QByteArray line;
        for (int x = 0; x < width; ++x) {
            const uint8_t b = uint8_t(seed + 3 * x), g = uint8_t(seed * 7 + row), r = uint8_t(seed ^ (x * 16 + row));
            const uint8_t a = bits == 32 ? uint8_t(seed + 40 * row + x) : 255;
            line += char(b);
            line += char(g);
            line += char(r);
            if (bits == 32)
                line += char(a);
            char* px = expected.data() + (row * width + x) * 4;
            px[0] = char(b); px[1] = char(g); px[2] = char(r); px[3] = char(a);
        }
        // Pads each row with zeros up to the stride.
        line.append(stride - line.size(), '\0');
        file += line;
    }
    WriteRaw(QStringLiteral("Bitmaps/") + name + QStringLiteral(".bmp"), file);
    return expected;
}

QStringList TBuildFolder::Entries() const
{
    // Hidden is included so dot-files are listed too.
    return QDir(FDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

QString Crc32Text(const QByteArray& bytes)
{
    // crc32(0, Z_NULL, 0) yields the starting value that the data is then folded into.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size()));
    return QStringLiteral("%1").arg(qulonglong(crc), 8, 16, QLatin1Char('0')).toUpper();
}
