/*
 * Makes test pictures whose pixels vary in colour and alpha, and writes bitmaps to files through
 * the export encoders.
 */
#include "designer/support/PictureTestSupport.h"

#include "imaging/files/XGR32_Procedures.h"
#include "platform/gfx/Color32.h"

#include <QFile>

namespace DesignerTest {

void MakeAlphaPicture(TBitmap32& bitmap, int w, int h, uint8_t seed)
{
    bitmap.SetSize(w, h);
    const int n = w * h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            // Alpha grows with the row-major index from 0 at the top-left to 255 at the
            // bottom-right; 2 x 2 gives 0, 85, 170, 255. A 1 x 1 picture gets 255, which avoids
            // dividing by zero.
            bitmap.SetPixel(x, y, Color32(uint8_t(seed + 17 * x), uint8_t(3 * seed + 29 * y), uint8_t(seed ^ (x * y)),
                                          uint8_t(n > 1 ? i * 255 / (n - 1) : 255)));
        }
}

QString WritePictureFile(const TBitmap32& bitmap, const QString& fileName, int exportFormat)
{
    QFile file(fileName);
    // When the file cannot be opened nothing is written, and fileName is still returned.
    if (file.open(QIODevice::WriteOnly))
        file.write(EncodeExportFormat(bitmap, exportFormat));
    return fileName;
}

} // namespace DesignerTest
