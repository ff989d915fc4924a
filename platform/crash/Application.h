#pragma once

#include <QApplication>

#include <exception>
#include <functional>

namespace vitralo {

// The program's application object. Every exception that escapes an event
// handler (a slot, an event override, a timer) comes out of notify(): there it
// goes to the error handler, and the event loop goes on. Without a handler
// the exception passes on as it would from a plain QApplication.
class TApplication : public QApplication {
    Q_OBJECT
public:
    using TErrorHandler = std::function<void(std::exception_ptr error)>;

    TApplication(int& argc, char** argv);

    // Installs the handler (empty: none) and returns the previous one.
    TErrorHandler SetErrorHandler(TErrorHandler handler);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    TErrorHandler FErrorHandler;
};

} // namespace vitralo
