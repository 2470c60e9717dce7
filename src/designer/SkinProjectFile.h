#pragma once
// The skin project file (*.Qvx): a 352-byte header that nothing interprets, then one zlib
// stream (level 9) of the skin's component stream ("TPF0", TSkinComponent, its properties,
// the pages and popups as collections with their objects as the binary "xObjects").

#include <QByteArray>
#include <array>
#include <cstdint>

class TSkinComponent;
class TStreamClasses;

/** The header of a project file, carried byte for byte. */
using TProjectHeader = std::array<uint8_t, 352>;

namespace SkinProjectFile {
constexpr int HeaderSize = 352;
/** Largest project file read, and largest inflated component stream accepted. */
constexpr qint64 MaxFileSize = qint64(256) << 20;
constexpr int64_t MaxStreamSize = int64_t(256) << 20;
}

/** Writes the fields of a new project's header over header (InitProjectHeader): at 0 the
 *  short string "Skin Project File", at 52 the int32 100001, the short string at 56 cut to
 *  5 characters, six zero bytes at 62, six int32 -9999 at 68, the int32 31113 at 92 and a
 *  zero byte at 96. The reserved bytes and the characters at 56 stay as they are. */
void InitProjectHeader(TProjectHeader& header);

/** The collections (pages, popups) and the binary "xObjects" of the skin's classes. */
const TStreamClasses& SkinStreamClasses();

/** The skin's component stream, uncompressed. */
QByteArray WriteSkinComponentStream(const TSkinComponent& skin);
/** Reads a component stream into skin as it stands (properties missing from the stream, and
 *  lists that are empty in it, keep what skin has); the name read is given to the skin.
 *  Stops at the first error with what was read before it set. */
void ReadSkinComponentStream(const QByteArray& bytes, TSkinComponent& skin);

/** The whole file image: the header, then the compressed component stream. */
QByteArray BuildProjectFile(const TProjectHeader& header, const TSkinComponent& skin);

/** A project file whose every part has been read: its header and its inflated component stream. */
struct TProjectImage {
    TProjectHeader Header{};
    QByteArray Components;
};

/** Reads a file image whole: the header, the inflated stream, and a trial read of the stream
 *  into a scratch skin, so that a stream that would fail part-way fails here, before any
 *  skin is touched. Raises "Stream read error" for a file shorter than its header, the zlib
 *  wrapper's error for damaged compressed data or more than maxStreamSize bytes, and the
 *  component stream's and the object list's errors for a damaged stream. */
TProjectImage ReadProjectFile(const QByteArray& bytes, int64_t maxStreamSize = SkinProjectFile::MaxStreamSize);
