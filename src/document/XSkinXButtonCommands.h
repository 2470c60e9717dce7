#pragma once
// The shell commands a button can send: name, command code, fixed parameter and shell version.
// Filled once at start-up (89 of 100 slots); read-only afterwards.

#include <QString>
#include <array>

constexpr int MaxButtonCommands = 100;
/** Command codes that the description names by their parameter. */
constexpr int ButtonCommandGoToPage = 101;
constexpr int ButtonCommandStartApplication = 102;
constexpr int ButtonCommandShowPopUp = 110;

struct TButtonCommandRec {
    QString Name; // empty marks a free slot
    int Command = 0;
    QString UID;  // the fixed parameter; empty when the command has none
    int Level = 0; // 300 or 400: the shell version of the command
};

/** The hundred slots; the defaults are registered on first use. */
const std::array<TButtonCommandRec, MaxButtonCommands>& ButtonCommandTable();

/** Fills the first free slot; nothing for an empty name, a name already listed (without regard
 *  to case) or a full table. */
void RegisterButtonCommand(const QString& name, int command, const QString& uid, int level);
/** The 89 commands of the shell. */
void InitButtonCommands();
/** The slot of the name (without regard to case; the last when several match); -1 when none. */
int FindButtonCommand(const QString& name);
/** The text that describes a button's command and parameter. */
QString DescribeButtonCommand(int command, const QString& uid);
