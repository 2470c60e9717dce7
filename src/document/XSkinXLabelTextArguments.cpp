/*
 * Keeps twenty label-type slots keyed by numeric ID. They are built on first use with types 0 to
 * 5, which carry no formats, and the custom date type 6 with its eight shell formats and their
 * examples. The two date lookups translate between a format string and the example shown in the
 * designer, both through DateType, which reads slot 6 directly.
 */
#include "document/XSkinXLabelTextArguments.h"

#include "document/SlotTables.h"

#include <algorithm>

namespace {
// A slot is used when Description is non-empty. Duplicates are judged by ID alone, so two types
// may share a description.
struct TTypeTraits {
    static bool Used(const TTextArgumentRec& rec) { return !rec.Description.isEmpty(); }
    static bool SameKey(const TTextArgumentRec& a, const TTextArgumentRec& b) { return a.ID == b.ID; }
};
using TTypeTable = TSlotTable<TTextArgumentRec, MaxLabelTypes, TTypeTraits>;

TTextArgumentRec MakeType(int id, const QString& description, std::span<const QString> formats,
                          std::span<const QString> examples)
{
    TTextArgumentRec rec;
    rec.ID = id;
    rec.Description = description;
    // FormatCount is the shortest of formats, examples and 11, so a format without an example is
    // dropped.
    rec.FormatCount = int(std::min({formats.size(), examples.size(), size_t(MaxLabelTypeFormats)}));
    std::copy_n(formats.begin(), rec.FormatCount, rec.Formats.begin());
    std::copy_n(examples.begin(), rec.FormatCount, rec.Examples.begin());
    return rec;
}

void FillDefaults(TTypeTable& table)
{
    static const char* const descriptions[] = {
        "Display the TextArgument",
        "Display current TIME",
        "Status line label",
        "Shows free MEMORY",
        "Shows free C: Drive space value",
        "Shows free D: Drive space value",
    };
    // IDs 0 to 5 take the first six slots in order, which is what puts type 6 in slot 6 for
    // DateType. These defaults must stay first and in this order.
    for (int id = 0; id < 6; ++id)
        table.Add(MakeType(id, QString::fromLatin1(descriptions[id]), {}, {}));

    // The formats go to the phone shell unchanged; the designer shows only the examples.
    // Examples 2 and 4 are the same text, so looking up that example always finds format 2.
    const QString formats[] = {
        QStringLiteral("%E%D%X%N%Y %1 %2 %3"),
        QStringLiteral("%*E%*D%X%*N%*Y %1 %2 \"%3"),
        QStringLiteral("%D%M%Y%/0%1%/1%2%/2%3%/3"),
        QStringLiteral("%M%Y%/0%4%/1%5%/3"),
        QStringLiteral("%M%Y%D%/0%1%/1%2%/2%3%/3"),
        QStringLiteral("%D%M%Y%/0%3%/1%1%/2%2%/3"),
        QStringLiteral("%E%N %1"),
        QStringLiteral("%N %2 %3"),
    };
    const QString examples[] = {
        QStringLiteral("Thursday 02nd January 2004"),
        QStringLiteral("Thu 2nd Jan \"04"),
        QStringLiteral("02/01/2004"),
        QStringLiteral("02/01"),
        QStringLiteral("02/01/2004"),
        QStringLiteral("1997/02/01"),
        QStringLiteral("Saturday 14"),
        QStringLiteral("June 2004"),
    };
    // Passes all eight format and example pairs, so FormatCount is 8 here.
    table.Add(MakeType(LabelTypeCustomDate, QStringLiteral("Customizeble DATE value from TextArgument"), formats, examples));
}

TTypeTable& Table()
{
    static TTypeTable table(FillDefaults);
    return table;
}

/** The date type's record: the type registered in the slot of its own ID. */
const TTextArgumentRec& DateType() { return Table().Slots()[LabelTypeCustomDate]; }
}

const std::array<TTextArgumentRec, MaxLabelTypes>& LabelTypes() { return Table().Slots(); }

void RegisterLabelType(int id, const QString& description, std::span<const QString> formats,
                       std::span<const QString> examples)
{
    // An empty description is dropped here, as it marks a free slot.
    if (!description.isEmpty())
        Table().Add(MakeType(id, description, formats, examples));
}

// Only forces Table, whose first construction adds the seven defaults.
void RegisterDefaultLabelTypes() { Table().Slots(); }

int IndexOfLabelType(int id)
{
    return Table().LastIndexWhere([id](const TTextArgumentRec& rec) { return rec.ID == id; });
}

// An unlisted ID gives an empty string, the same text that marks a free slot.
QString GetLabelTypeName(int id)
{
    const int index = IndexOfLabelType(id);
    return index >= 0 ? Table().Slots()[size_t(index)].Description : QString();
}

// Matches formats without regard to case, the first match winning: "%M%Y%/0%4%/1%5%/3" gives
// "02/01". An empty or unlisted format gives "[Custom Date]".
QString GetDateFormatExample(const QString& format)
{
    const QString custom = QStringLiteral("[Custom Date]");
    if (format.isEmpty())
        return custom;
    const TTextArgumentRec& type = DateType();
    for (int i = 0; i < type.FormatCount; ++i)
        if (type.Formats[size_t(i)].compare(format, Qt::CaseInsensitive) == 0)
            return type.Examples[size_t(i)];
    return custom;
}

QString GetDateFormatFromExample(const QString& example)
{
    // Empty stays empty rather than becoming a format.
    if (example.isEmpty())
        return example;
    const TTextArgumentRec& type = DateType();
    for (int i = 0; i < type.FormatCount; ++i)
        if (type.Examples[size_t(i)].compare(example, Qt::CaseInsensitive) == 0)
            return type.Formats[size_t(i)];
    // Unlisted text goes back as it came, so an example the user typed is kept as the format
    // itself.
    return example;
}
