#include "support/QtMessageWatch.h"

#include <cstdlib>
#include <mutex>

namespace vitralo::testing {
namespace {

std::mutex gWatchMutex;
QtMessageWatch* gWatch = nullptr; // one at a time: the handler Qt calls knows no other

} // namespace

QtMessageWatch::QtMessageWatch(QString fragment) : FFragment(std::move(fragment))
{
    const std::lock_guard lock(gWatchMutex);
    if (gWatch != nullptr)
        std::abort(); // a second watch would hand every message to itself again
    gWatch = this;
    FPrevious = qInstallMessageHandler(&QtMessageWatch::Handle);
}

QtMessageWatch::~QtMessageWatch()
{
    const std::lock_guard lock(gWatchMutex);
    qInstallMessageHandler(FPrevious);
    gWatch = nullptr;
}

QStringList QtMessageWatch::Caught() const
{
    const std::lock_guard lock(gWatchMutex);
    return FCaught;
}

void QtMessageWatch::Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard lock(gWatchMutex);
        if (gWatch == nullptr)
            return;
        if (message.contains(gWatch->FFragment))
            gWatch->FCaught << message;
        previous = gWatch->FPrevious;
    }
    // Qt hands back its own default handler as the one replaced: the message is printed as before.
    if (previous != nullptr)
        previous(type, context, message);
}

} // namespace vitralo::testing
