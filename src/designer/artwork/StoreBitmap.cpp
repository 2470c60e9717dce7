// Build tool: turns one of the store's PNG pictures (resources/store/) into the 32-bit bitmap
// file the store keeps, alpha in the fourth byte, so that the program reads its built-in
// pictures with its own bitmap codec.
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"

#include <QFile>
#include <QImage>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmoran_storebitmap <picture.png> <bitmap.bmp>\n");
        return 2;
    }
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    TBitmap32 bitmap;
    bitmap.FromQImage(image);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly) || out.write(EncodeBmp32(bitmap)) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
