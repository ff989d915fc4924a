#pragma once
// Acting on a modal window that a command shows, without blocking the test.

#include <QApplication>
#include <QTimer>

#include <functional>

namespace vitralo::testing {

// Runs `lucru` on the modal window of class T once a command has shown it.
template <class T> class LaFereastra {
public:
    explicit LaFereastra(std::function<void(T&)> lucru) : FLucru(std::move(lucru))
    {
        FTimer.setInterval(10);
        QObject::connect(&FTimer, &QTimer::timeout, [this] {
            auto* form = qobject_cast<T*>(QApplication::activeModalWidget());
            if (form == nullptr)
                return;
            FTimer.stop();
            FVazuta = true;
            FLucru(*form);
        });
        FTimer.start();
    }
    bool Vazuta() const { return FVazuta; }

private:
    std::function<void(T&)> FLucru;
    QTimer FTimer;
    bool FVazuta = false;
};

} // namespace vitralo::testing
