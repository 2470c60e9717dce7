#pragma once
// One running instance per program file name. The first start holds the per-user lock of its
// upper-cased file name and listens for later starts; a later start waits 100 ms, hands its
// command line to the running instance, asks it to come to the front and ends with exit
// code 0 before any window exists (the caller returns from main when Loaded() says so).

#include "platform/system/SingleInstanceChannel.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class TMRunOnce;

/** ParamCount is the number of strings received minus one; ParamStr[0] is the later start's
 *  program path. */
using TOnOtherInstance = std::function<void(TMRunOnce& sender, unsigned paramCount, const QStringList& paramStr)>;

class TMRunOnce {
public:
    /** The marker every frame of the channel carries; the same in every build that must
     *  recognise each other. */
    static constexpr uint32_t RunOnceMarker = 0x314D4C56;  // "VLM1" in memory order
    /** A later start waits this long before it looks for the running instance. */
    static constexpr int LaterStartDelayMs = 100;
    /** The running instance must answer the ping within this time. */
    static constexpr int PingTimeoutMs = 1000;

    enum class TRole { RunningInstance, LaterInstance };

    /** arguments are ParamStr(0) .. ParamStr(ParamCount), the program path first. */
    explicit TMRunOnce(QStringList arguments, QString runtimeFolder = DefaultRuntimeFolder());
    ~TMRunOnce();
    TMRunOnce(const TMRunOnce&) = delete;
    TMRunOnce& operator=(const TMRunOnce&) = delete;

    /** The start-up check; runs once. A later instance hands over and answers LaterInstance.
     *  Needs the application object (the running instance listens on its event loop). */
    TRole Loaded();

    /** The window that comes to the front when a later start asks (the main window). */
    void SetOwnerWindow(QWidget* window) { FOwner = window; }
    /** The upper-cased file name of the program, without its folder. */
    const QString& MutexName() const { return FMutexName; }
    /** How the later start's hand-over went (for a later instance only). */
    THandOverResult HandOverResult() const { return FHandOverResult; }

    TOnOtherInstance OnOtherInstance;

private:
    void ReceiveOtherInstance(const QStringList& strings);
    void BringOwnerToFront();

    QStringList FArguments;
    QString FRuntimeFolder;
    QString FMutexName;
    bool FChecked = false;
    bool FDestroying = false;
    THandOverResult FHandOverResult = THandOverResult::NoAnswer;
    std::unique_ptr<TInstanceLock> FLock;
    std::unique_ptr<TInstanceServer> FServer;
    QPointer<QWidget> FOwner;
};
