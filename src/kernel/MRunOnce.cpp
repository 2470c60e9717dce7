/*
 * Decides once per process whether it keeps running or hands over. Loaded() either takes the lock
 * and starts a server whose callbacks feed ReceiveOtherInstance and BringOwnerToFront, or it waits
 * and sends its arguments to the lock's holder. The destructor silences those callbacks before it
 * tears down the server and the lock.
 */
#include "kernel/MRunOnce.h"

#include "platform/core/Paths.h"
#include "platform/widgets/UiBoundary.h"

#include <QFileInfo>
#include <QThread>
#include <QtDebug>

TMRunOnce::TMRunOnce(QStringList arguments, QString runtimeFolder)
    : FArguments(std::move(arguments)), FRuntimeFolder(std::move(runtimeFolder))
{
    // Only the file name of argument 0 counts, upper-cased: a path ending in run.exe gives
    // RUN.EXE, whatever its folder.
    FMutexName = QFileInfo(FArguments.value(0)).fileName().toUpper();
}

TMRunOnce::~TMRunOnce()
{
    // Set first so that a hand-over delivered during teardown is dropped; the server then goes
    // before the lock it was started under.
    FDestroying = true;
    FServer.reset();
    FLock.reset();
}

TMRunOnce::TRole TMRunOnce::Loaded()
{
    // A repeated call answers RunningInstance without a new check, even when the first call said
    // LaterInstance.
    if (FChecked)
        return TRole::RunningInstance;
    FChecked = true;
    // The name becomes the lock's and the socket's file name.
    if (!IsSafePathComponent(FMutexName) || !PrepareRuntimeFolder(FRuntimeFolder)) {
        qWarning("Single instance: no private runtime folder at %s; running without the check",
                 qPrintable(FRuntimeFolder));
        return TRole::RunningInstance;
    }
    switch (TInstanceLock::TryAcquire(FRuntimeFolder, FMutexName, FLock)) {
    case TInstanceLock::TResult::Acquired:
        FServer = std::make_unique<TInstanceServer>(FRuntimeFolder, FMutexName, RunOnceMarker);
        FServer->OnHandOver = [this](const QStringList& strings) { ReceiveOtherInstance(strings); };
        FServer->OnActivate = [this] { BringOwnerToFront(); };
        FServer->Listen();
        return TRole::RunningInstance;
    case TInstanceLock::TResult::Unavailable:
        qWarning("Single instance: the lock in %s cannot be taken; running without the check",
                 qPrintable(FRuntimeFolder));
        return TRole::RunningInstance;
    case TInstanceLock::TResult::HeldByOther:
        break;
    }
    QThread::msleep(LaterStartDelayMs);
    FHandOverResult = HandOverToRunningInstance(FRuntimeFolder, FMutexName, RunOnceMarker, FArguments, PingTimeoutMs);
    if (FHandOverResult == THandOverResult::TooLarge)
        qWarning("Single instance: the command line is too long to hand over");
    return TRole::LaterInstance;
}

void TMRunOnce::ReceiveOtherInstance(const QStringList& strings)
{
    // A block without even the program path carries nothing to hand on (its count would be -1).
    if (!OnOtherInstance || FDestroying || strings.isEmpty())
        return;
    // Three strings (the path plus two arguments) give a count of 2.
    RunGuarded([&] { OnOtherInstance(*this, unsigned(strings.size() - 1), strings); });
}

void TMRunOnce::BringOwnerToFront()
{
    if (!FOwner)
        return;
    if (FOwner->isMinimized())
        FOwner->showNormal();
    FOwner->raise();
    FOwner->activateWindow();
}
