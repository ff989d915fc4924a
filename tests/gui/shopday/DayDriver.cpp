#include "DayDriver.h"

#include "shared/controls/grid/DBGrid.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

namespace vitralo::testing {

void KeepSamples(const QString& kind, const QStringList& files)
{
    const QString folder =
        (qEnvironmentVariableIsSet("VITRALO_SAMPLES_DIR") ? qEnvironmentVariable("VITRALO_SAMPLES_DIR")
                                                          : QStringLiteral(VITRALO_BINARY_DIR "/samples")) +
        QLatin1Char('/') + kind;
    QDir().mkpath(folder);
    for (const QString& file : files) {
        const QString copy = QDir(folder).filePath(QFileInfo(file).fileName());
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(file, copy)) << file.toStdString();
    }
}

void Settle(int ms)
{
    QApplication::processEvents();
    QTest::qWait(ms);
}

void Activate(QWidget& widget)
{
    // Keys go to the active window; after a dialog closed the window manager gives it back.
    if (!widget.window()->isActiveWindow()) {
        widget.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(widget.window(), ReadyLimitMs)) << "the window has the keyboard";
    }
    widget.setFocus();
}

void TypeInCell(TDBGrid& grid, int row, const QString& field, const QString& text)
{
    const int column = grid.ColumnByFieldName(field);
    ASSERT_GE(column, 0) << "no column " << field.toStdString();
    Activate(grid);
    grid.setCurrentIndex(grid.model()->index(row, column));
    QTest::keyClick(&grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, &grid) << "no editor opened on " << field.toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo != nullptr && !combo->isEditable()) {
        const int index = combo->findText(text, Qt::MatchStartsWith);
        ASSERT_GE(index, 0) << text.toStdString() << " is not offered in " << field.toStdString();
        combo->setCurrentIndex(index);
    } else {
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, text);
    }
    // The delegate commits and closes the editor on Enter from the event loop.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

void TypeAndEnter(TDBGrid& grid, const QString& text)
{
    Activate(grid);
    for (const QChar c : text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
        QTest::keyClick(target, c.toLatin1());
    }
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &grid;
    QTest::keyClick(target, Qt::Key_Return);
    QApplication::processEvents();
}

void TypeRow(TDBGrid& grid, const QStringList& values, Qt::Key between)
{
    // No click: the keys go where the program put the cursor. On a loaded
    // machine the window manager may hand the keyboard back a moment late.
    ASSERT_TRUE(QTest::qWaitFor([&grid] { return grid.window()->isActiveWindow(); }, ReadyLimitMs))
        << "the grid's window has the keyboard";
    const auto target = [&grid] { return QApplication::focusWidget() ? QApplication::focusWidget() : &grid; };
    for (int i = 0; i < values.size(); ++i) {
        for (const QChar c : values[i])
            QTest::keyClick(target(), c.toLatin1());
        QTest::keyClick(target(), i + 1 < values.size() ? between : Qt::Key_Return);
        QApplication::processEvents();
    }
}

void ClickMenuItem(QMainWindow& window, QMenu& menu, QAction& item, const QString& screenshot)
{
    Activate(window);
    QMenuBar& bar = *window.menuBar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(menu.menuAction()).center());
    QTRY_VERIFY_WITH_TIMEOUT(menu.isVisible(), ReadyLimitMs);
    // The pointer moves on the X server: the menu hears of it a moment later.
    QTest::mouseMove(&menu, menu.actionGeometry(&item).center());
    EXPECT_TRUE(QTest::qWaitFor([&menu, &item] { return menu.activeAction() == &item; }, ReadyLimitMs))
        << item.text().toStdString();
    if (!screenshot.isEmpty())
        Screenshot(window, screenshot);
    QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(&item).center());
}

void Screenshot(QWidget& window, const QString& name)
{
    QWidget& top = *window.window();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&top, ReadyLimitMs));
    // A menu dropped down stays open: its window is photographed as it is.
    if (QApplication::activePopupWidget() == nullptr) {
        top.raise();
        top.activateWindow();
        // Placed and drawn where the window manager puts it before it is taken.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&top, ReadyLimitMs)) << "the window to photograph is active";
    }
    Settle(300);
    QPixmap picture;
    if (QGuiApplication::platformName() == QLatin1String("xcb") && top.screen() != nullptr) {
        // A window just moved or resized (a preview maximised) is drawn
        // anew a moment later: the screen is taken once two looks agree.
        // Its frame as the window manager has it now: the widget keeps the
        // borders it first heard of, which maximising takes away.
        const auto look = [&top] {
            const QRect frame = top.windowHandle()->frameGeometry();
            return top.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        };
        QImage before = look();
        const QDeadlineTimer limit(ReadyLimitMs);
        for (;;) {
            Settle(150);
            const QImage now = look();
            if (now == before)
                break;
            if (limit.hasExpired()) {
                ADD_FAILURE() << "the screen still changed when " << name.toStdString() << " was taken";
                break;
            }
            before = now;
        }
        picture = QPixmap::fromImage(before);
    }
    if (picture.isNull())
        picture = top.grab();
    EXPECT_TRUE(SaveScreenshot(picture.toImage(), name)) << name.toStdString();
}

} // namespace vitralo::testing
