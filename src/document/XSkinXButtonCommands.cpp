/*
 * Keeps a fixed table of 100 button-command slots, filled on first use with the shell's commands:
 * the plain commands, twenty numbered page jumps, twenty numbered popups and the application
 * launchers, 89 records in all. Every public function reaches the table through Table, whose
 * function-local static is built with FillDefaults, so the defaults are in place before any lookup
 * or registration. Lookups by name ignore case. DescribeButtonCommand goes the other way, from a
 * code and parameter back to a name.
 */
#include "document/XSkinXButtonCommands.h"

#include "document/SlotTables.h"

namespace {
// Traits the slot table is built with. A record counts as used when its Name is non-empty, and two
// records share a key when their names match without regard to case, so "new sms" and "New Sms"
// are the same command.
struct TCommandTraits {
    static bool Used(const TButtonCommandRec& rec) { return !rec.Name.isEmpty(); }
    static bool SameKey(const TButtonCommandRec& a, const TButtonCommandRec& b)
    {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) == 0;
    }
};
using TCommandTable = TSlotTable<TButtonCommandRec, MaxButtonCommands, TCommandTraits>;

// Declared ahead of Table, which hands it to the table's constructor.
void FillDefaults(TCommandTable& table);

TCommandTable& Table()
{
    // Constructed on the first call only. C++ makes that first construction run once even when
    // several threads arrive together.
    static TCommandTable table(FillDefaults);
    return table;
}

// One entry of PlainCommands: name, command code and shell level. Its parameter is always added as
// an empty string.
struct TFixedCommand {
    const char* Name;
    int Command;
    int Level;
};

// The commands without a fixed parameter, in table order.
constexpr TFixedCommand PlainCommands[] = {
    {"Go to Page", 101, 300},
    {"Start an Application", 102, 300},
    {"Show Zentrel Main Menu", 103, 300},
    {"Lock screen", 104, 300},
    {"Show PopUp Menu", 110, 400},
    {"Close Current Popup", 111, 400},
    {"Close Zentrel", 201, 300},
    {"Minimize Zentrel", 202, 300},
    {"Close all Applications", 203, 300},
    {"Compact memory", 204, 300},
    {"Open Infrared connection settings", 205, 300},
    {"Open Bluetooth connection settings", 206, 300},
    {"Open Cable connection settings", 207, 300},
    {"New call", 301, 300},
    {"New Sms", 302, 300},
    {"New Contact", 303, 300},
    {"New Calendar entry", 304, 300},
    {"New Todo", 305, 300},
    {"New MMS", 306, 300},
    {"New Email", 307, 300},
    {"New Voice note", 308, 300},
    {"SpeedDial", 321, 400},
    {"SpeedSms", 322, 400},
    {"SpeedMMS", 323, 400},
    {"SpeedEMail", 324, 400},
    {"Open Web Page", 325, 400},
    {"SpeedDial (EPA)", 326, 400},
    {"Refresh current page", 400, 300},
    {"Switch from complete to full Screen", 401, 400},
    {"Add Shortcut", 402, 400},
    {"Add Note", 403, 400},
    {"Show Zentrel Favorites Menu", 410, 400},
    {"Show Zentrel Tasks Menu", 411, 400},
    {"Show Zentrel Run Menu", 412, 400},
    {"Show Zentrel New Menu", 413, 400},
    {"Show Zentrel Uni Menu", 414, 400},
    {"Show Zentrel Connection Menu", 415, 400},
    {"Switch to Today View/Select today", 420, 400},
    {"Switch to Today View/Cycle views", 421, 400},
};

struct TApplicationCommand {
    const char* Name;
    const char* UID; // the application's UID, eight hexadecimal digits
};

constexpr TApplicationCommand ApplicationCommands[] = {
    {"Start Audio", "101F52EB"},
    {"Start Contacts", "10003A74"},
    {"Start Control Panel", "100051FF"},
    {"Start Messages", "100051E3"},
    {"Start Phone", "100051F1"},
    {"Start Pictures", "101F52F3"},
    {"Start Video", "101F52F0"},
    {"Start OggPlay", "1000A661"},
    {"Start File Manager", "101F9D65"},
    {"Start Task Manager", "101F9D66"},
};

// Page and popup numbers run from 1 to this count. This gives "Go to page 1" to "Go to page 20",
// with parameters "1" to "20".
constexpr int NumberedCommandCount = 20;


// Adds the four groups in this order, so the plain commands come first and the application
// launchers last. The numbered page and popup entries share codes 101 and 110 with the plain "Go
// to Page" and "Show PopUp Menu" and differ from them only by their parameter.
void FillDefaults(TCommandTable& table)
{
    for (const TFixedCommand& c : PlainCommands)
        table.Add({QString::fromLatin1(c.Name), c.Command, QString(), c.Level});
    for (int n = 1; n <= NumberedCommandCount; ++n)
        table.Add({QStringLiteral("Go to page %1").arg(n), ButtonCommandGoToPage, QString::number(n), 300});
    for (int n = 1; n <= NumberedCommandCount; ++n)
        table.Add({QStringLiteral("Show Popup Menu %1").arg(n), ButtonCommandShowPopUp, QString::number(n), 400});
    for (const TApplicationCommand& c : ApplicationCommands)
        table.Add({QString::fromLatin1(c.Name), ButtonCommandStartApplication, QString::fromLatin1(c.UID), 300});
}
}

// Goes through Table, so reading the slots also registers the defaults on the first call.
const std::array<TButtonCommandRec, MaxButtonCommands>& ButtonCommandTable() { return Table().Slots(); }

// An empty name is dropped here, since an empty Name is what marks a free slot.
void RegisterButtonCommand(const QString& name, int command, const QString& uid, int level)
{
    if (!name.isEmpty())
        Table().Add({name, command, uid, level});
}

// Touching the slots is enough: the call to Table builds the table and so runs FillDefaults once.
// Later calls change nothing.
void InitButtonCommands() { Table().Slots(); }

// The match ignores case, so "go to page 3" finds the record named "Go to page 3".
int FindButtonCommand(const QString& name)
{
    return Table().LastIndexWhere(
        [&](const TButtonCommandRec& rec) { return rec.Name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Page and popup codes are worded from the parameter alone: (101, "7") gives "Go to Page 7" and
// (110, "") gives "Show a PopUp". Other codes take the name of the first used slot with the same
// code and a parameter equal without regard to case. So (102, "100051f1") gives "Start Phone", and
// (102, "") gives "Start an Application", whose parameter is empty too.
QString DescribeButtonCommand(int command, const QString& uid)
{
    if (command == ButtonCommandGoToPage)
        return uid.isEmpty() ? QStringLiteral("Go to a Page") : QStringLiteral("Go to Page ") + uid;
    if (command == ButtonCommandShowPopUp)
        return uid.isEmpty() ? QStringLiteral("Show a PopUp") : QStringLiteral("Show PopUp ") + uid;
    for (const TButtonCommandRec& rec : ButtonCommandTable())
        if (!rec.Name.isEmpty() && rec.Command == command && rec.UID.compare(uid, Qt::CaseInsensitive) == 0)
            return rec.Name;
    return QStringLiteral("Custom Command");
}
