// A drawing under way on another thread when the program ends finishes on its own thread: the
// kernel tables it reads live to the process's end. Under the sanitizers of the test build, a
// table freed at exit while the helper's drawings still read it ends the helper with a report.
#include <QProcess>
#include <gtest/gtest.h>

TEST(DrawingAtExit, DrawingsOnOtherThreadsReadTheKernelTablesThroughTheProgramsEnd)
{
    // A few runs: the helper's exit meets its drawings at another point each time.
    for (int run = 0; run < 3; ++run) {
        QProcess helper;
        helper.start(QStringLiteral(VELMORAN_DRAWING_AT_EXIT_HELPER), {});
        ASSERT_TRUE(helper.waitForFinished(120000)) << run;
        const QByteArray errors = helper.readAllStandardError();
        EXPECT_EQ(helper.readAllStandardOutput(), QByteArray("drawing\n")) << run;
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit) << run << errors.toStdString();
        EXPECT_EQ(helper.exitCode(), 0) << run << errors.toStdString();
        EXPECT_FALSE(errors.contains("Sanitizer")) << run << errors.toStdString();
    }
}
