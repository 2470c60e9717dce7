#pragma once
// The chunk structure shared by PNG, MNG and JNG files: length, type, data, CRC-32.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

struct TPngChunk {
    QByteArray Type;
    QByteArray Data;
};

/** Walks the chunks after an 8-byte signature, calling visit(type, data, length) for each
 *  until it returns false or fewer than 12 bytes remain; every length is checked against what
 *  remains (and the format's 2^31 - 1), CRCs are not. Raises "<format> image is not valid" for
 *  a chunk that runs past the end. */
void WalkPngChunks(const QByteArray& bytes, const QString& format,
                   const std::function<bool(const char* type, const char* data, uint32_t length)>& visit);
/** Splits the chunks after an 8-byte signature, up to and including endType (or the end of
 *  the data); every length is checked against what remains, CRCs are not. Raises
 *  "<format> image is not valid" for a chunk that runs past the end. */
std::vector<TPngChunk> ReadPngChunks(const QByteArray& bytes, const QString& format);
/** A PNG file of the chunks (signature added). */
QByteArray AssemblePng(const std::vector<TPngChunk>& chunks);
/** The PNG chunks of a PNG file without its signature (for embedding). */
QByteArray PngWithoutSignature(const QByteArray& png);

extern const QByteArray PngSignature;
extern const QByteArray MngSignature;
extern const QByteArray JngSignature;
