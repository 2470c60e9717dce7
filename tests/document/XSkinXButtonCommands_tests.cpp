/*
 * Checks the button-command table and its lookups through public functions only. The table must
 * hold 89 entries in a fixed order, followed by empty slots. DescribeButtonCommand must turn a
 * command number and UID into display text. FindButtonCommand must match names without regard to
 * case. Registering a name already present must leave both the first entry and the first free slot
 * as they were.
 */
#include "document/XSkinXButtonCommands.h"

#include <gtest/gtest.h>

namespace {

// One expected row, holding Name, Command, UID and Level so each can be compared and reported
// separately.
struct Expected {
    QString Name;
    int Command;
    QString UID;
    int Level;
};

// Builds the expected rows: 39 fixed entries, then 20 numbered page entries, 20 numbered popup
// entries and 10 application entries. That makes 39 + 20 + 20 + 10 = 89, the count the first test
// asserts.
std::vector<Expected> ExpectedTable()
{
    std::vector<Expected> t = {
        {"Go to Page", 101, "", 300},
        {"Start an Application", 102, "", 300},
        {"Show Zentrel Main Menu", 103, "", 300},
        {"Lock screen", 104, "", 300},
        {"Show PopUp Menu", 110, "", 400},
        {"Close Current Popup", 111, "", 400},
        {"Close Zentrel", 201, "", 300},
        {"Minimize Zentrel", 202, "", 300},
        {"Close all Applications", 203, "", 300},
        {"Compact memory", 204, "", 300},
        {"Open Infrared connection settings", 205, "", 300},
        {"Open Bluetooth connection settings", 206, "", 300},
        {"Open Cable connection settings", 207, "", 300},
        {"New call", 301, "", 300},
        {"New Sms", 302, "", 300},
        {"New Contact", 303, "", 300},
        {"New Calendar entry", 304, "", 300},
        {"New Todo", 305, "", 300},
        {"New MMS", 306, "", 300},
        {"New Email", 307, "", 300},
        {"New Voice note", 308, "", 300},
        {"SpeedDial", 321, "", 400},
        {"SpeedSms", 322, "", 400},
        {"SpeedMMS", 323, "", 400},
        {"SpeedEMail", 324, "", 400},
        {"Open Web Page", 325, "", 400},
        {"SpeedDial (EPA)", 326, "", 400},
        {"Refresh current page", 400, "", 300},
        {"Switch from complete to full Screen", 401, "", 400},
        {"Add Shortcut", 402, "", 400},
        {"Add Note", 403, "", 400},
        {"Show Zentrel Favorites Menu", 410, "", 400},
        {"Show Zentrel Tasks Menu", 411, "", 400},
        {"Show Zentrel Run Menu", 412, "", 400},
        {"Show Zentrel New Menu", 413, "", 400},
        {"Show Zentrel Uni Menu", 414, "", 400},
        {"Show Zentrel Connection Menu", 415, "", 400},
        {"Switch to Today View/Select today", 420, "", 400},
        {"Switch to Today View/Cycle views", 421, "", 400},
    };
    // Page n gets command 101 with n as its UID, so n = 7 gives "Go to page 7", UID "7", level
    // 300. The popup loop below does the same with 110 and level 400.
    for (int n = 1; n <= 20; ++n)
        t.push_back({QStringLiteral("Go to page %1").arg(n), 101, QString::number(n), 300});
    for (int n = 1; n <= 20; ++n)
        t.push_back({QStringLiteral("Show Popup Menu %1").arg(n), 110, QString::number(n), 400});
    // Each pair is a display name and the UID string, stored exactly as written, for command 102
    // at level 300.
    const char* const apps[][2] = {
        {"Start Audio", "101F52EB"},        {"Start Contacts", "10003A74"}, {"Start Control Panel", "100051FF"},
        {"Start Messages", "100051E3"},     {"Start Phone", "100051F1"},    {"Start Pictures", "101F52F3"},
        {"Start Video", "101F52F0"},        {"Start OggPlay", "1000A661"},  {"Start File Manager", "101F9D65"},
        {"Start Task Manager", "101F9D66"},
    };
    for (const auto& app : apps)
        t.push_back({QLatin1String(app[0]), 102, QLatin1String(app[1]), 300});
    return t;
}

TEST(ButtonCommands, AllEightyNineEntriesInOrderThenFreeSlots)
{
    const std::vector<Expected> expected = ExpectedTable();
    // Guards the expected list itself: a miscount here would shift where the free-slot check below
    // begins.
    ASSERT_EQ(expected.size(), 89u);
    const auto& table = ButtonCommandTable();
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].Name.toStdString());
        EXPECT_EQ(table[i].Name, expected[i].Name);
        EXPECT_EQ(table[i].Command, expected[i].Command);
        EXPECT_EQ(table[i].UID, expected[i].UID);
        EXPECT_EQ(table[i].Level, expected[i].Level);
    }
    // Every slot past the 89 filled ones must have an empty name; the streamed index makes a
    // failure name the slot.
    for (size_t i = expected.size(); i < table.size(); ++i)
        EXPECT_TRUE(table[i].Name.isEmpty()) << i;
}

TEST(ButtonCommands, Describe)
{
    struct Case {
        int Command;
        QString UID;
        QString Text;
    };
    // A UID gives a numbered page or popup, and no UID gives the generic wording. An application
    // UID matches without regard to case, so "101f52eb" finds the upper-case entry. An unknown
    // UID, an unknown command, or a UID on a command that takes none all fall back to "Custom
    // Command".
    const Case cases[] = {
        {101, "7", "Go to Page 7"},
        {101, "", "Go to a Page"},
        {110, "3", "Show PopUp 3"},
        {110, "", "Show a PopUp"},
        {102, "101f52eb", "Start Audio"},
        {102, "", "Start an Application"},
        {102, "12345678", "Custom Command"},
        {999, "", "Custom Command"},
        {204, "", "Compact memory"},
        {204, "1", "Custom Command"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeButtonCommand(c.Command, c.UID), c.Text) << c.Command << " " << c.UID.toStdString();
}

TEST(ButtonCommands, FindAndRegisterIgnoreCase)
{
    // "Lock screen" is the fourth fixed row, so index 3. Upper-case input finds the same row, and
    // an absent name gives -1.
    EXPECT_EQ(FindButtonCommand(QStringLiteral("Lock screen")), 3);
    EXPECT_EQ(FindButtonCommand(QStringLiteral("LOCK SCREEN")), 3);
    EXPECT_EQ(FindButtonCommand(QStringLiteral("Unlock screen")), -1);
    // "go to page" already exists with different case, so this call must neither replace row 0's
    // command 101 nor fill free slot 89.
    RegisterButtonCommand(QStringLiteral("go to page"), 555, QStringLiteral("x"), 400);
    EXPECT_EQ(FindButtonCommand(QStringLiteral("Go to Page")), 0);
    EXPECT_EQ(ButtonCommandTable()[0].Command, 101);
    EXPECT_TRUE(ButtonCommandTable()[89].Name.isEmpty());
}

} // namespace
