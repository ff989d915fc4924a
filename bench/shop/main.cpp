// A shop after ten years (ShopFixture.h) and the steps of its day that grow
// with the data, through the real program: the start until the main window
// shows, the tabs, ticking orders, the optimisation window opened on 5,000
// panes. Prints one JSON line per step. --data DIR keeps the data root in DIR
// (filled once, reused afterwards), for the program to be started on.
#include "ShopFixture.h"

#include "app/mainwindow/MainForm.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/PornireVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/clock/Clock.h"
#include "platform/ini/MemIniFile.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UnansweredInputs.h"
#include "shared/product/DataFolders.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <stdexcept>

using namespace vitralo;

namespace {

// Answers every question with its first button, enters nothing.
class TPromptTacut : public TUnansweredInputs {
public:
    TMsgResult Ask(const QString& text, const QString&, TMsgIcon, TMsgButtons) override
    {
        std::fprintf(stderr, "asked: %s\n", qPrintable(text));
        return TMsgResult::OK;
    }
};

// Starts nothing: the day stays inside this process.
class TShellTacut : public IShell {
public:
    bool StartDetached(const QString&, const QStringList&, const QString&) override { return false; }
    int RunAndWait(const QString&, const QStringList&, const QString&) override { return -1; }
    bool OpenDocument(const QString&) override { return false; }
    bool RestartProgram() override { return false; }
};

void Report(const char* step, int count, double ms, double cpuMs)
{
    std::printf("{\"step\":\"%s\",\"count\":%d,\"ms\":%.1f,\"cpu_ms\":%.1f}\n", step, count, ms, cpuMs);
    std::fflush(stdout);
}

// Times `step` with the events it leaves behind.
void Time(const char* step, const std::function<int()>& work)
{
    QElapsedTimer wall;
    wall.start();
    const std::clock_t cpu = std::clock();
    const int count = work();
    QApplication::processEvents();
    Report(step, count, wall.nsecsElapsed() / 1e6, 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC);
}

// Runs `step` on the next modal window of class T once it shows.
template <class T> void WhenModal(std::function<void(T&)> step)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, step] {
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        step(*window);
    });
    timer->start();
}

void Day()
{
    {
        // What the timing test of the first start stores: it is not part of the day.
        TMemIniFile ini(DataRoot5() + QStringLiteral("Vitralo.ini"));
        ini.WriteBool(QStringLiteral("Vitralo"), QStringLiteral("TestOpti"), true);
        ini.WriteInteger(QStringLiteral("OptimizareGeam"), QStringLiteral("Algoritm"), 2);
        ini.WriteString(QStringLiteral("OptimizareGeam"), QStringLiteral("edtTimpPerCoala"), QStringLiteral("100"));
        ini.UpdateFile();
    }
    TPromptTacut prompt;
    TShellTacut shell;
    TOptiuniMain optiuni;
    optiuni.folderProgram = QDir::tempPath();
    TPornireVitralo program(prompt, shell, CurrentClock(), optiuni);
    Time("start_until_main_window", [&] {
        if (!program.Porneste())
            throw std::runtime_error("the program did not start");
        QApplication::processEvents();
        return 1;
    });
    TMain& main = *program.Main();
    QTabWidget& tabs = *main.PageControl1();
    Time("tab_executed_orders", [&] {
        tabs.setCurrentIndex(1);
        return 1;
    });
    Time("tab_executed_optimisations", [&] {
        tabs.setCurrentIndex(2);
        return 1;
    });
    Time("tab_orders_in_work", [&] {
        tabs.setCurrentIndex(0);
        return 1;
    });
    auto& orders = *main.findChild<TTabComenziInLucru*>();
    Time("tick_order_of_2000_panes", [&] {
        orders.BifeazaComandaDupaId(1);
        return orders.clbComenzi->count();
    });
    Time("tick_orders_to_5000_panes", [&] {
        for (qint64 id = 2; id <= 168; ++id)
            orders.BifeazaComandaDupaId(id);
        return 168;
    });
    QElapsedTimer opened;
    WhenModal<TFormOptiGeam>([&opened](TFormOptiGeam& window) {
        QApplication::processEvents();
        Report("optimisation_window_shown", window.StringGrid1->rowCount(), opened.nsecsElapsed() / 1e6, 0);
        window.close();
    });
    opened.start();
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    main.close();
}

} // namespace

int main(int argc, char* argv[])
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QTemporaryDir temporary;
    QString dataHome = temporary.path();
    bool fillOnly = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
            dataHome = QString::fromLocal8Bit(argv[++i]);
        fillOnly = fillOnly || std::strcmp(argv[i], "--fill-only") == 0;
    }
    setenv("XDG_DATA_HOME", dataHome.toLocal8Bit().constData(), 1);
    QApplication application(argc, argv);
    QDir().mkpath(DataDir5());
    {
        TApplicationContext context(UserPrompt(), Shell(), CurrentClock());
        if (!context.Sql().Conecteaza())
            throw std::runtime_error("no connection");
        TSqlConnection& connection = context.Sql().ucVL;
        if (connection.ExecScalar(QStringLiteral("SELECT COUNT(*) FROM ComExec")).toInt() == 0) {
            QElapsedTimer timer;
            timer.start();
            bench::FillShop(connection, bench::TShopSize());
            std::fprintf(stderr, "filled in %.1f s\n", timer.elapsed() / 1000.0);
        }
    }
    if (!fillOnly)
        Day();
    return 0;
}
