#pragma once
// The skin project file (*.Qvx): a 352-byte header that nothing interprets, then one zlib
// stream (level 9) of the skin's component stream ("TPF0", TSkinComponent, its properties,
// the pages and popups as collections with their objects as the binary "xObjects").

#include "platform/core/DeflateWriter.h"
#include "platform/core/ZlibStreams.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class TSkinComponent;
class TStreamClasses;

/** The header of a project file, carried byte for byte. */
using TProjectHeader = std::array<uint8_t, 352>;

namespace SkinProjectFile {
constexpr int HeaderSize = 352;
/** Largest project file read: the most a stream within the inflate cap can take. */
qint64 MaxFileSize();
}

/** Writes the fields of a new project's header over header (InitProjectHeader): at 0 the
 *  short string "Skin Project File", at 52 the int32 100001, the short string at 56 cut to
 *  5 characters, six zero bytes at 62, six int32 -9999 at 68, the int32 31113 at 92 and a
 *  zero byte at 96. The reserved bytes and the characters at 56 stay as they are. */
void InitProjectHeader(TProjectHeader& header);

/** The collections (pages, popups) and the binary "xObjects" of the skin's classes. A page or
 *  popup item shorter than its always-written properties is damage ("Stream read error"). */
const TStreamClasses& SkinStreamClasses();

/** The skin's component stream, uncompressed. */
QByteArray WriteSkinComponentStream(const TSkinComponent& skin);
/** Reads a component stream into skin as it stands (properties missing from the stream, and
 *  lists that are empty in it, keep what skin has), within a load budget of its own; the name
 *  read is given to the skin. Stops at the first error with what was read before it set. */
void ReadSkinComponentStream(const QByteArray& bytes, TSkinComponent& skin);
/** Reads a component stream into a fresh skin: True when it read whole. Never raises (the fuzz
 *  entry point of the component stream reader). */
bool LoadSkinComponentStreamFromBytes(const QByteArray& bytes);

/** Raises ESaveRefusedError with the reason when a project file of the skin would not open
 *  again: more pages, popups and objects or pixels than a load's budget, a picture larger than
 *  the bitmap file form holds. The stream's own size is checked by BuildProjectFile. */
void CheckSkinLoadable(const TSkinComponent& skin);

/** Writes the file image to output in order: the header, then the component stream compressed
 *  as it is written (never whole in memory), on the drawing threads. Raises ESaveRefusedError
 *  when the file would not open again: before anything is written for CheckSkinLoadable, once
 *  the stream is written (before its end) for a stream larger than the inflate cap. */
void WriteProjectFile(const TProjectHeader& header, const TSkinComponent& skin, const TDeflateWriter::TOutput& output);
/** The whole file image in memory (WriteProjectFile). */
QByteArray BuildProjectFile(const TProjectHeader& header, const TSkinComponent& skin);
/** Writes the file image to a temporary file beside fileName as it is compressed, and renames it
 *  over fileName: a save that fails or is refused ("Cannot save "<file>": <reason>") leaves the
 *  old file whole. Raises "Cannot create file "%s". %s" when the file cannot be written. */
void SaveProjectFile(const QString& fileName, const TProjectHeader& header, const TSkinComponent& skin);

/** A project file read whole: its header and the skin its stream holds. */
struct TProjectImage {
    TProjectHeader Header{};
    std::unique_ptr<TSkinComponent> Skin;
};

/** Reads a file image whole into a skin of its own, within one load budget (LoadBudget.h):
 *  the header, then the stream read as it is inflated, straight into the skin. The skin
 *  starts with base's properties (those of a reset skin without one), so that what the stream
 *  leaves out keeps base's values. Raises "Stream read error" for a file shorter than its
 *  header, the zlib wrapper's error for damaged compressed data or more than maxStreamSize
 *  bytes, the budget's error, and the component stream's and the object list's errors. */
TProjectImage ReadProjectFile(const QByteArray& bytes, int64_t maxStreamSize = InflateCap(),
                              const TSkinComponent* base = nullptr);
/** ReadProjectFile of a file's bytes (at most SkinProjectFile::MaxFileSize()). */
TProjectImage ReadProjectFromFile(const QString& fileName, const TSkinComponent* base = nullptr);
/** ReadProjectFile of bytes into a skin: True when they read whole. Never raises (the fuzz entry
 *  point of the project file reader). */
bool LoadProjectFileFromBytes(const QByteArray& bytes);
