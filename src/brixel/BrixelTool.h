#pragma once
// The command line of Brixel.exe, callable in-process so tests can run it as a function.
//
//   Brixel.exe SKIN          compile the index source SKIN into TITLE.kvn next to it
//   Brixel.exe --list FILE   print the listing of a built skin file
//   Brixel.exe --help        print the usage
//
// It never reads its standard input: the designer's builder runs it without a console to answer.

#include <QStringList>
#include <QTextStream>

enum TBrixelExitCode : int {
    BrixelOk = 0,
    BrixelSourceErrors = 1, // the sources have problems; nothing was written
    BrixelUsageError = 2,   // wrong command line
    BrixelFileError = 3,    // the skin file could not be written, or the listed file is not a whole .kvn
};

/** Runs the tool with its arguments (without the program name); answers the exit code. */
int RunBrixel(const QStringList& arguments, QTextStream& out, QTextStream& err);
