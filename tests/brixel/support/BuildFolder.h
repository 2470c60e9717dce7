#pragma once
// A temporary build folder holding skin text sources (CR LF, Windows-1252) and a Bitmaps
// folder, as the designer's builder leaves it for the compiler.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>

enum class TSourceHeader { Skin, Page, PopUp };

/** The five comment lines every source begins with. */
QStringList SourceHeader(TSourceHeader kind);

class TBuildFolder {
public:
    TBuildFolder();
    QString Path() const { return FDir.path() + QLatin1Char('/'); }
    QString File(const QString& name) const { return Path() + name; }
    /** Writes a source: each line followed by CR LF, Windows-1252. */
    void WriteSource(const QString& name, const QStringList& lines) const;
    void WriteRaw(const QString& name, const QByteArray& bytes) const;
    /** Writes Bitmaps/<name>.bmp, 24 bits (or 32 with alpha), width x height pixels made from
     *  seed; answers the pixels as the compiler should hold them: B, G, R, A, rows top first. */
    QByteArray WriteBitmap(const QString& name, int width, int height, uint8_t seed, int bits = 24) const;
    /** Names in the folder (files and folders, sorted), without "." and "..". */
    QStringList Entries() const;

private:
    QTemporaryDir FDir;
};

/** The file and information headers (54 bytes) of a bottom-up, uncompressed bitmap file of
 *  width x height pixels at bits per pixel, its rows padded to four bytes. */
QByteArray BmpFileHeaders(int width, int height, int bits);

/** CRC-32 of bytes as eight capital hexadecimal digits, as the listing shows it. */
QString Crc32Text(const QByteArray& bytes);
