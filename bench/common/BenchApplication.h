#pragma once
// Benchmarks of windows need an application object: one for the length of one benchmark run,
// on the offscreen platform (one that lived until the program's exit would be destroyed after
// what it needs).

#include <QApplication>
#include <memory>

class TBenchApplication {
public:
    TBenchApplication()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
    }

private:
    int FArgc = 1;
    char FName[16] = "velmoran_bench";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};
