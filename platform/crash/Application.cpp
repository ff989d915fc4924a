#include "platform/crash/Application.h"

#include <utility>

namespace vitralo {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) { }

TApplication::TErrorHandler TApplication::SetErrorHandler(TErrorHandler handler)
{
    return std::exchange(FErrorHandler, std::move(handler));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        if (!FErrorHandler)
            throw;
        // The handler is called inside the catch, so that it still sees the
        // exception's type and, through its address, where it was thrown.
        FErrorHandler(std::current_exception());
        return false;
    }
}

} // namespace vitralo
