// A stand-in program for the single-instance tests:
//   runonce_helper <runtime folder> <result file> <program path> [parameters...]
// A running instance prints "running" and writes the first hand-over it receives to the
// result file (ParamCount, then one string a line), then ends; a later start prints
// "later <result>" and ends with exit code 0.
#include "kernel/MRunOnce.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    TMRunOnce runOnce(args.mid(3), args[1]);
    const QString resultFile = args[2];
    runOnce.OnOtherInstance = [&](TMRunOnce&, unsigned paramCount, const QStringList& paramStr) {
        QFile out(resultFile);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(QByteArray::number(paramCount) + '\n');
            for (const QString& s : paramStr)
                out.write(s.toUtf8() + '\n');
        }
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    };
    if (runOnce.Loaded() == TMRunOnce::TRole::LaterInstance) {
        std::printf("later %d\n", int(runOnce.HandOverResult()));
        return 0;
    }
    std::printf("running\n");
    std::fflush(stdout);
    QTimer::singleShot(20000, &app, [] { QCoreApplication::exit(3); });
    return app.exec();
}
