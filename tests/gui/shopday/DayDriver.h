#pragma once
// What the shop's day uses to drive the real windows: modal windows handled
// from inside their own event loop, widgets found by their names, and
// screenshots of windows with their title bars.

#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo {
class TDBGrid;
}

namespace vitralo::testing {

// How long the X server, the window manager and the program may take, on a
// machine busy with other tests, to get where a step needs them (a window
// active, a menu open); past it the step fails.
inline constexpr int ReadyLimitMs = 60000;

// Runs `step` on the next modal window of class T once it shows, from inside
// that window's event loop; the code that opened it goes on when the step
// closed it. A window left open by a failed step is closed, so that a failure
// never leaves the day waiting on a window.
template <class T> void WhenModal(std::function<void(T&)> step, int timeoutMs = 60000)
{
    auto* timer = new QTimer(qApp);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    timer->setInterval(25);
    QObject::connect(timer, &QTimer::timeout, [timer, step, started, timeoutMs] {
        QPointer<T> window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window.isNull() || !window->isVisible()) {
            if (started->elapsed() > timeoutMs) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " was shown";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.data(), ReadyLimitMs));
        step(*window);
        if (::testing::Test::HasFailure() && !window.isNull() && window->isVisible())
            window->close();
    });
    timer->start();
}

// A named child, failing the test when there is none.
template <class T> T* Named(const QObject& parent, const QString& name)
{
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << "no " << T::staticMetaObject.className() << " named " << name.toStdString();
    return child;
}

// Saves the window as the screen shows it (title bar and frame included when
// a window manager draws them) as `name`.png in the screenshot folder:
// VITRALO_SCREENS_DIR, else the build's "screenshots".
void Screenshot(QWidget& window, const QString& name);

// Copies the files the day imports (a design program's export folder, an
// order file) into `kind` under the sample folder, for a newcomer to try the
// imports with: VITRALO_SAMPLES_DIR, else the build's "samples".
void KeepSamples(const QString& kind, const QStringList& files);

// Clicks an item of a menu of the window's menu bar as a user does: the menu
// dropped down first, photographed as `screenshot` when one is named.
void ClickMenuItem(QMainWindow& window, QMenu& menu, QAction& item, const QString& screenshot = {});

// Gives the widget the keyboard focus in its window, made active first.
void Activate(QWidget& widget);

// Types `text` into a cell of the grid as a user does: the cell made
// current, F2, the old text selected and overwritten, Enter.
void TypeInCell(TDBGrid& grid, int row, const QString& field, const QString& text);

// Types `text` where the keyboard focus is in the grid (a cell opens its
// editor on the first key), then Enter.
void TypeAndEnter(TDBGrid& grid, const QString& text);

// Types the values of one row as the guide says, into whatever has the
// keyboard focus in the grid's window: each value, then `between` (Tab, or
// Enter where Enter walks the columns); Enter after the last one. An empty
// value only presses the key, leaving its column as it is.
void TypeRow(TDBGrid& grid, const QStringList& values, Qt::Key between);

// Lets the event loop run for a while, so that timers and repaints happen.
void Settle(int ms = 150);

} // namespace vitralo::testing
