#pragma once
// Designer windows and text need an application: one on the offscreen platform for the length
// of one benchmark run.

#include <QApplication>
#include <memory>

class TApplicationScope {
public:
    TApplicationScope()
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        FApp = std::make_unique<QApplication>(FArgc, FArgv);
    }

private:
    int FArgc = 1;
    char FName[16] = "designer_bench";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QApplication> FApp;
};
