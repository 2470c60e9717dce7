#include "document/support/DocumentTestSupport.h"

#include "document/XSkinPage.h"
#include "platform/core/Streams.h"
#include "platform/core/ValueStream.h"

namespace DocumentTest {

QByteArray Hex(const char* text)
{
    QByteArray compact = QByteArray(text).replace(' ', "");
    return QByteArray::fromHex(compact);
}

QByteArray ShortText(const char* text)
{
    const QByteArray bytes(text);
    return QByteArray(1, char(6)) + QByteArray(1, char(bytes.size())) + bytes;
}

QByteArray Cat(std::initializer_list<QByteArray> parts)
{
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

void FillPattern(TBitmap32& bitmap, int width, int height, uint32_t seed)
{
    bitmap.SetSize(width, height);
    uint32_t v = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            v = v * 1664525u + 1013904223u;
            bitmap.SetPixel(x, y, v);
        }
}

bool SamePixels(const TBitmap32& a, const TBitmap32& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y))
                return false;
    return true;
}

QByteArray WrittenItems(const TPageObjectsList& list)
{
    TMemoryStream stream;
    TWriter writer(stream);
    list.WriteItems(writer);
    return stream.Data();
}

} // namespace DocumentTest
