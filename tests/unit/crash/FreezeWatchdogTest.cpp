#include "platform/crash/FreezeWatchdog.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>

using namespace vitralo;
using namespace std::chrono_literals;

namespace {

// What the watchdog reported, from its own thread.
struct TFreezes {
    std::mutex mutex;
    std::vector<std::chrono::milliseconds> silences;
    QStringList stacks;

    TFreezeWatchdog::TOnFreeze Recorder()
    {
        return [this](std::chrono::milliseconds silence, const TStackFrames& stack) {
            const std::lock_guard lock(mutex);
            silences.push_back(silence);
            stacks << StackText(stack);
        };
    }
    size_t Count()
    {
        const std::lock_guard lock(mutex);
        return silences.size();
    }
};

void RunEventLoopFor(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Not inlined and not in an unnamed namespace, so that the freeze's stack
// names it.
[[gnu::noinline]] void BlockUserInterface(std::chrono::milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

TEST(FreezeWatchdog, AFrozenWindowIsReportedOncePerFreezeWithWhereItIsStuck)
{
    TFreezes freezes;
    TFreezeWatchdog watchdog(300ms, freezes.Recorder());
    RunEventLoopFor(100ms);
    BlockUserInterface(1200ms);
    EXPECT_EQ(freezes.Count(), 1u);
    RunEventLoopFor(200ms);
    EXPECT_EQ(freezes.Count(), 1u);
    BlockUserInterface(1200ms);
    RunEventLoopFor(50ms);
    ASSERT_EQ(freezes.Count(), 2u);
    const std::lock_guard lock(freezes.mutex);
    EXPECT_GE(freezes.silences[0], 300ms);
    EXPECT_TRUE(freezes.stacks[0].contains("BlockUserInterface")) << qPrintable(freezes.stacks[0]);
}

TEST(FreezeWatchdog, EventLoopsOfModalDialogsAndTheStartBeforeTheFirstLoopAreNoFreeze)
{
    TFreezes freezes;
    TFreezeWatchdog watchdog(500ms, freezes.Recorder());
    // The work before the first event loop (the start of the program).
    BlockUserInterface(1000ms);
    EXPECT_EQ(freezes.Count(), 0u);
    // A modal dialog open for three times the limit runs its own loop.
    QDialog dialog;
    QTimer::singleShot(1500ms, &dialog, &QDialog::accept);
    dialog.exec();
    EXPECT_EQ(freezes.Count(), 0u);
    // A long task that processes events as it goes.
    for (int step = 0; step < 30; ++step) {
        BlockUserInterface(50ms);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(freezes.Count(), 0u);
}
