#pragma once
// The built skin file (*.kvn): the compiler's output, read back by the listing.
// Byte layout: docs/kvn-format.md. All numbers little-endian, texts Windows-1252.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/** "KVN" followed by the DOS end-of-file byte, so a text viewer stops before the binary part. */
inline constexpr char KvnMagic[4] = {'K', 'V', 'N', '\x1A'};
inline constexpr uint16_t KvnVersion = 1;
inline constexpr int KvnHeaderSize = 24;
/** A menu colour that the skin leaves to the shell (the designer's clNone). */
inline constexpr uint32_t KvnNoColour = 0xFFFFFFFFu;
/** Largest width or height of a picture, and largest unpacked picture (bytes). */
inline constexpr int32_t KvnMaxBitmapSide = 32768;
inline constexpr int64_t KvnMaxBitmapBytes = int64_t(256) << 20;

/** How one argument of a source line is checked and stored. */
enum class TKvnArgType : uint8_t {
    atInt,    // int32
    atCode,   // uint8 within [Min, Max]
    atText,   // u16 length + Windows-1252 bytes; MaxLength characters when not 0
    atColour, // six hexadecimal digits RRGGBB in the source; uint32 0x00RRGGBB in the file
    atBitmap, // a "Bitmaps\name.bmp" path in the source; uint32 index into the bitmap table
};

struct TKvnArgDef {
    const char* Name;
    TKvnArgType Type;
    int Min = 0;
    int Max = 0;       // atCode: highest value; atText: most characters (0 = no limit)
};

/** Object kinds; the number is the kind byte in the file. */
enum class TKvnObjectKind : uint8_t {
    okBackground = 1,
    okLockIcon = 2,
    okTrashIcon = 3,
    okToday = 4,
    okTodayIndicator = 5,
    okLabel = 6,
    okPicture = 7,
    okPictureMasked = 8,
    okButton = 9,
    okButtonMasked = 10,
};

struct TKvnObjectDef {
    TKvnObjectKind Kind;
    const char* Keyword;      // the source keyword, also the listing's name
    bool InPopups;
    bool SingleInstance;      // at most one line of this kind per page
    std::span<const TKvnArgDef> Args;
};

/** The ten kinds in kind-number order. */
std::span<const TKvnObjectDef> KvnObjectDefs();
/** The definition of a kind; nullptr for a number that is no kind. */
const TKvnObjectDef* FindKvnObjectDef(uint8_t kind);
/** The definition whose keyword equals keyword without regard to case; nullptr when none. */
const TKvnObjectDef* FindKvnObjectDef(const QString& keyword);

/** One argument's value: Number for every type but atText, Text for atText. */
struct TKvnValue {
    int64_t Number = 0;
    QString Text;
};

/** One page object: its kind and one value per argument of the kind, in source order. */
struct TKvnObject {
    TKvnObjectKind Kind = TKvnObjectKind::okPicture;
    std::vector<TKvnValue> Values;
};

struct TKvnPage {
    QString FILENAME;
    QString NAME;
    uint8_t SCREENTYPE = 0;
    std::vector<TKvnObject> Objects;
};

struct TKvnPopUp {
    QString FILENAME;
    int32_t Left = 0, Top = 0, Width = 80, Height = 80;
    uint8_t CLOSE_ANYCOMMAND = 1, CLOSE_FOCUSLOST = 1, CLOSE_OTHERPOPUPS = 1, CLOSE_INDICATOR = 0;
    std::vector<TKvnObject> Objects;
};

struct TKvnBitmap {
    QString Name;            // the picture's name: its file name without folder and ".bmp"
    uint16_t SourceBits = 0; // bits per pixel of the bitmap file it was compiled from
    int32_t Width = 0;
    int32_t Height = 0;
    QByteArray Packed;       // zlib stream of Width * Height pixels B, G, R, A, rows top first
    uint32_t PixelCrc = 0;   // CRC-32 of the unpacked pixels (not stored; the listing shows it)
};

struct TKvnSkin {
    QString TITLE;
    QString AUTHOR;
    QString COMMENT;
    /** ColorForBackground, ColorForForeground, ColorForHighlight, ColorForHighlightText,
     *  ColorForDialogBackground, ColorForButtonFace: 0x00RRGGBB or KvnNoColour. */
    uint32_t MenuColours[6] = {KvnNoColour, KvnNoColour, KvnNoColour,
                               KvnNoColour, KvnNoColour, KvnNoColour};
    std::vector<TKvnPage> Pages;
    std::vector<TKvnPopUp> PopUps;
    std::vector<TKvnBitmap> Bitmaps;
};

/** Packs BGRA pixels (rows top first) into a bitmap entry: zlib level 9 and the pixel CRC. */
TKvnBitmap PackKvnBitmap(const QString& name, uint16_t sourceBits, int32_t width, int32_t height,
                         const QByteArray& pixels);

/** Packs bitmap entries as PackKvnBitmap does, with one deflate state for all of them: a
 *  level-9 state costs more to set up than a small picture costs to pack. */
class TKvnBitmapPacker {
public:
    TKvnBitmapPacker();
    ~TKvnBitmapPacker();
    TKvnBitmapPacker(const TKvnBitmapPacker&) = delete;
    TKvnBitmapPacker& operator=(const TKvnBitmapPacker&) = delete;

    TKvnBitmap Pack(const QString& name, uint16_t sourceBits, int32_t width, int32_t height, const QByteArray& pixels);

private:
    struct TState;
    std::unique_ptr<TState> FState;
};
/** Inflates a bitmap entry's pixels; raises Exception when they are damaged or not
 *  Width * Height * 4 bytes. */
QByteArray UnpackKvnBitmap(const TKvnBitmap& bitmap);

/** The whole file image. Texts longer than 65535 bytes raise Exception. */
QByteArray EncodeKvn(const TKvnSkin& skin);
/** Reads a whole file image into a fresh skin; raises Exception with the reason when the
 *  bytes are not a whole, undamaged .kvn of a known version. */
TKvnSkin DecodeKvn(const QByteArray& bytes);
