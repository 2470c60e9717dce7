// Brixel.exe, the stand-in for the phone shell's skin compiler (see BrixelTool.h).
#include "brixel/BrixelTool.h"

#include <QString>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = RunBrixel(arguments, out, err);
    out.flush();
    err.flush();
    return code;
}
