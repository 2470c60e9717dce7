#pragma once
// The label types: what a label shows (its text argument, the time, a status line, free
// memory or drive space, a custom date) with the shell's date formats. Filled once at start-up.

#include <QString>
#include <array>
#include <span>

constexpr int MaxLabelTypeFormats = 11;
constexpr int MaxLabelTypes = 20;
/** The label type whose text argument is one of the shell's date formats. */
constexpr int LabelTypeCustomDate = 6;

struct TTextArgumentRec {
    int ID = 0;
    QString Description; // empty marks a free slot
    int FormatCount = 0;
    std::array<QString, MaxLabelTypeFormats> Formats;
    std::array<QString, MaxLabelTypeFormats> Examples;
};

/** The twenty slots; the defaults are registered on first use. */
const std::array<TTextArgumentRec, MaxLabelTypes>& LabelTypes();

/** Fills the first free slot; nothing for an empty description, an ID already listed or a full
 *  table. Formats and examples give FormatCount entries (at most 11). */
void RegisterLabelType(int id, const QString& description, std::span<const QString> formats,
                       std::span<const QString> examples);
/** Types 0 to 6 in slots 0 to 6. */
void RegisterDefaultLabelTypes();

/** The used slot with that ID (the last when several match); -1 when none. */
int IndexOfLabelType(int id);
/** The type's description; empty for an unlisted ID. */
QString GetLabelTypeName(int id);
/** The example of a listed date format (without regard to case); "[Custom Date]" otherwise. */
QString GetDateFormatExample(const QString& format);
/** The format of a listed example (without regard to case, the first match); the text itself
 *  otherwise. */
QString GetDateFormatFromExample(const QString& example);
