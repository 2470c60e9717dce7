#pragma once
// Hand-made files of the read-only formats, each a 2 x 2 image unless stated:
// top row red, green; bottom row blue, white (alpha where the format has it).

#include "platform/formats/support/TestImages.h"

#include <QByteArray>

/** PCX, 8 bits x 3 planes, RLE. */
inline QByteArray PcxFixture()
{
    QByteArray b(128, '\0');
    b[0] = 0x0A; b[1] = 5; b[2] = 1; b[3] = 8;
    b[8] = 1; b[10] = 1; // xmax, ymax
    b[65] = 3; b[66] = 2; // planes, bytes per line
    // Rows: R plane, G plane, B plane; the run $C2 writes two bytes.
    // A literal $FF would read as a run marker, so it is written as a run of one ($C1).
    b.append(QByteArray("\xC1\xFF\x00" "\x00\xC1\xFF" "\x00\x00", 8));
    b.append(QByteArray("\x00\xC1\xFF" "\x00\xC1\xFF" "\xC2\xFF", 8));
    return b;
}

/** PCX, 8 bits x 1 plane with the palette at the end. */
inline QByteArray PcxPaletteFixture()
{
    QByteArray b(128, '\0');
    b[0] = 0x0A; b[1] = 5; b[2] = 1; b[3] = 8;
    b[8] = 1; b[10] = 1;
    b[65] = 1; b[66] = 2;
    b.append(QByteArray("\x01\x02\x03\xC1\x04", 5));
    QByteArray palette(768, '\0');
    const char colours[5][3] = {{0, 0, 0}, {'\xFF', 0, 0}, {0, '\xFF', 0}, {0, 0, '\xFF'}, {'\xFF', '\xFF', '\xFF'}};
    for (int i = 0; i < 5; ++i)
        palette.replace(i * 3, 3, colours[i], 3);
    b.append('\x0C').append(palette);
    return b;
}

/** SGI RGBA, RLE, 8 bits per channel. Rows are stored bottom first. */
inline QByteArray SgiFixture()
{
    QByteArray b;
    Be16(b, 474); b.append(char(1)).append(char(1)); Be16(b, 3); Be16(b, 2); Be16(b, 2); Be16(b, 4);
    b.append(QByteArray(512 - b.size(), '\0'));
    // channel z, row y (bottom first): values
    const uint8_t rows[4][2][2] = {
        {{0x00, 0xFF}, {0xFF, 0x00}}, // R: bottom (blue, white), top (red, green)
        {{0x00, 0xFF}, {0x00, 0xFF}}, // G
        {{0xFF, 0xFF}, {0x00, 0x00}}, // B
        {{0x40, 0x80}, {0xFF, 0x7F}}, // A
    };
    QByteArray data;
    QByteArray starts, lengths;
    const int tableEnd = 512 + 2 * 8 * 4;
    for (int z = 0; z < 4; ++z)
        for (int y = 0; y < 2; ++y) {
            Be32(starts, uint32_t(tableEnd + data.size()));
            // a literal packet of two, then the end marker
            data.append(char(0x82)).append(char(rows[z][y][0])).append(char(rows[z][y][1])).append(char(0));
            Be32(lengths, 4);
        }
    return b + starts + lengths + data;
}

/** The binary pixel map P6. */
inline QByteArray PpmFixture()
{
    return QByteArray("P6\n# comment\n2 2\n255\n") + QByteArray("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12);
}

/** Photoshop RGB with alpha, PackBits. */
inline QByteArray PsdFixture()
{
    QByteArray b("8BPS", 4);
    Be16(b, 1); b.append(6, '\0'); Be16(b, 4); Be32(b, 2); Be32(b, 2); Be16(b, 8); Be16(b, 3);
    Be32(b, 0); Be32(b, 0); Be32(b, 0); // colour mode data, resources, layers
    Be16(b, 1); // PackBits
    const uint8_t planes[4][2][2] = {{{0xFF, 0}, {0, 0xFF}}, {{0, 0xFF}, {0, 0xFF}}, {{0, 0}, {0xFF, 0xFF}},
                                     {{0xFF, 0x80}, {0x40, 0xFF}}};
    QByteArray data;
    for (int c = 0; c < 4; ++c)
        for (int y = 0; y < 2; ++y) {
            Be16(b, 3);
            data.append(char(1)).append(char(planes[c][y][0])).append(char(planes[c][y][1]));
        }
    return b + data;
}

/** Autodesk Animator cel: indices into a 6-bit palette. */
inline QByteArray AutodeskFixture()
{
    QByteArray b;
    Le16(b, 0x9119); Le16(b, 2); Le16(b, 2); Le16(b, 0); Le16(b, 0);
    b.append(char(8)).append(char(0)); Le32(b, 4); b.append(16, '\0');
    QByteArray palette(768, '\0');
    palette[3] = 63;                   // 1 red
    palette[7] = 63;                   // 2 green
    palette[11] = 63;                  // 3 blue
    palette[12] = palette[13] = palette[14] = 63; // 4 white
    return b + palette + QByteArray("\x01\x02\x03\x04", 4);
}

/** Dr. Halo cut: grey indices 10, 20 / 30, 30 (one run). */
inline QByteArray HaloCutFixture()
{
    QByteArray b;
    Le16(b, 2); Le16(b, 2); Le16(b, 0);
    Le16(b, 4); b.append(QByteArray("\x02\x0A\x14\x00", 4));
    Le16(b, 3); b.append(QByteArray("\x82\x1E\x00", 3));
    return b;
}

/** Paint Shop Pro (major version 4): one 2 x 2 raster layer at (0, 0), RGB + transparency
 *  mask, uncompressed. */
inline QByteArray PspFixture()
{
    QByteArray b("Paint Shop Pro Image File\n\x1a\0\0\0\0\0", 32);
    Le16(b, 4); Le16(b, 0);
    auto block = [](int id, const QByteArray& body) {
        QByteArray h("~BK\0", 4);
        Le16(h, unsigned(id));
        Le32(h, uint32_t(body.size()));
        return h + body;
    };
    QByteArray image;
    Le32(image, 46); Le32(image, 2); Le32(image, 2); image.append(8, '\0'); image.append(char(0));
    Le16(image, 0); Le16(image, 24); Le16(image, 3); Le32(image, 1 << 24); image.append(char(0));
    Le32(image, 0); Le32(image, 0); Le16(image, 1); Le32(image, 0);
    QByteArray info;
    Le16(info, 1); info.append('L'); info.append(char(1));
    for (int v : {0, 0, 2, 2, 0, 0, 2, 2}) Le32(info, uint32_t(v));
    info.append(char(255)).append(char(0)).append(char(1)); // opacity, blend, visible
    QByteArray layer;
    Le32(layer, uint32_t(info.size() + 4));
    layer.append(info);
    Le32(layer, 8); Le16(layer, 2); Le16(layer, 4);
    auto channel = [&](int bitmapType, int channelType, QByteArray pixels) {
        QByteArray c;
        Le32(c, 16); Le32(c, uint32_t(pixels.size())); Le32(c, uint32_t(pixels.size()));
        Le16(c, unsigned(bitmapType)); Le16(c, unsigned(channelType));
        return block(5, c + pixels);
    };
    layer.append(channel(0, 1, QByteArray("\xFF\x00\x00\xFF", 4)));
    layer.append(channel(0, 2, QByteArray("\x00\xFF\x00\xFF", 4)));
    layer.append(channel(0, 3, QByteArray("\x00\x00\xFF\xFF", 4)));
    layer.append(channel(1, 0, QByteArray("\xFF\xFF\x80\xFF", 4)));
    return b + block(0, image) + block(3, block(4, layer));
}

/** Targa, colour-mapped RLE, bottom-up. */
inline QByteArray TgaMappedRleFixture()
{
    QByteArray b;
    b.append(char(0)).append(char(1)).append(char(9));
    Le16(b, 0); Le16(b, 4); b.append(char(24));
    Le16(b, 0); Le16(b, 0); Le16(b, 2); Le16(b, 2); b.append(char(8)).append(char(0));
    b.append(QByteArray("\x00\x00\xFF" "\x00\xFF\x00" "\xFF\x00\x00" "\xFF\xFF\xFF", 12)); // BGR entries
    // bottom row (blue, white) as a raw packet, top row (red, green) as a raw packet
    b.append(QByteArray("\x01\x02\x03" "\x01\x00\x01", 6));
    return b;
}

/** DDS DXT1: one block, colour 0 red, colour 1 blue; indices 0, 1 / 1, 0 on the first rows. */
inline QByteArray DdsDxt1Fixture()
{
    QByteArray b("DDS ", 4);
    Le32(b, 124); Le32(b, 0x1007); Le32(b, 2); Le32(b, 2); Le32(b, 8); Le32(b, 0); Le32(b, 0);
    b.append(44, '\0');
    Le32(b, 32); Le32(b, 0x4); b.append("DXT1"); b.append(20, '\0');
    Le32(b, 0x1000); b.append(16, '\0');
    Le16(b, 0xF800); Le16(b, 0x001F);
    b.append(char(0x04)).append(char(0x01)).append(char(0)).append(char(0)); // row0: 0,1; row1: 1,0
    return b;
}
