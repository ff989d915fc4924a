// A shop after ten years (ShopFixture.h) and the steps of its day, through
// the real program: the start until the main window shows, the tabs, ticking
// the big order and then orders up to 5,000 panes, typing in the panes'
// filter row, the optimisation window on them (opened, optimising stopped
// after 5 s, applying stopped after 30 s), the labels and consumption of the
// big order with their PDFs, the stock editor, another month of the executed
// orders with its filter row, the backup, and the optimisation window on
// every order in work. Prints one JSON line per step.
// --data DIR keeps the data root in DIR (filled once, reused afterwards), for
// the program to be started on; --fill-only stops after filling it.
#include "ShopFixture.h"

#include "app/editors/FormEditStocGeam.h"
#include "app/executed/TabComenziExecutate.h"
#include "app/mainwindow/MainForm.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/orders/FormCheckList.h"
#include "app/orders/FormReadValue.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/startup/ApplicationContext.h"
#include "app/startup/PornireVitralo.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/clock/Clock.h"
#include "platform/ini/MemIniFile.h"
#include "platform/process/ProcessStart.h"
#include "platform/report/preview/FormPreview.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UnansweredInputs.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/DataFolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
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
    std::optional<QString> SaveFileName(
        const QString&, const QString&, const QString&, const QString&, const QString&) override
    {
        return FisierDeScris;
    }
    QString FisierDeScris;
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
template <class T> QPointer<QTimer> WhenModal(std::function<void(T&)> step)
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
    return timer;
}

// Types `text` key by key into the filter row of `grid` above `field`, as
// the filter follows each key, then Enter; the rows shown after it.
int TypeInFilter(TDBGridFilter& grid, const QString& field, const QString& text)
{
    grid.SetFilterVisible(true);
    QApplication::processEvents();
    int column = -1;
    for (int i = 0; i < grid.DBGrid()->ColumnCount(); ++i)
        if (grid.DBGrid()->ColumnFieldName(i).compare(field, Qt::CaseInsensitive) == 0)
            column = i;
    QLineEdit* editor = nullptr;
    for (QLineEdit* edit : grid.findChildren<QLineEdit*>())
        if (edit->property("column").isValid() && edit->property("column").toInt() == column)
            editor = edit;
    if (editor == nullptr)
        throw std::runtime_error("no filter editor for " + field.toStdString());
    editor->setFocus();
    editor->clear();
    for (const QChar c : text) {
        editor->insert(QString(c));
        QApplication::processEvents();
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    return grid.DBGrid()->model()->rowCount();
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
    // The preview's PDF button asks the process-wide prompt.
    SetUserPrompt(&prompt);
    TShellTacut shell;
    TPornireVitralo program(prompt, shell, CurrentClock());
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
    Time("type_in_panes_filter_of_5000_panes", [&] { return TypeInFilter(*orders.dbgDimNeexec, "Descriere", "F12"); });
    Time("clear_panes_filter", [&] { return TypeInFilter(*orders.dbgDimNeexec, "Descriere", ""); });
    // The optimisation window on 5,000 panes: opened, every glass optimised
    // for a while, stopped, and the plans applied to the stock.
    QElapsedTimer clock;
    QString pdf = QDir::temp().filePath(QStringLiteral("bench_shop_%1.pdf").arg(QCoreApplication::applicationPid()));
    prompt.FisierDeScris = pdf;
    WhenModal<TFormOptiGeam>([&](TFormOptiGeam& window) {
        QApplication::processEvents();
        Report("optimisation_window_shown", window.StringGrid1->rowCount(), clock.nsecsElapsed() / 1e6, 0);
        // The run keeps the window's events going; Stop is pressed after 5 s.
        QTimer::singleShot(5000, &window, [&] {
            clock.restart();
            window.ButtonStopOpti->click();
        });
        window.ButtonOptiTot->click();
        while (window.InPrelucrare())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        Report("optimisation_stopped", window.StringGrid1->rowCount(), clock.nsecsElapsed() / 1e6, 0);
        std::fprintf(stderr, "estimated: %s\n", qPrintable(window.lblTimpEstimat->text()));
        const QPointer<QTimer> cutSheets = WhenModal<TFormPreview>([&](TFormPreview& preview) {
            Report("applied_to_stock_until_cut_sheets_shown", preview.PageCount(), clock.nsecsElapsed() / 1e6, 0);
            clock.restart();
            preview.ExportPdfFromButton();
            Report("cut_sheets_pdf", static_cast<int>(QFileInfo(pdf).size() / 1024), clock.nsecsElapsed() / 1e6, 0);
            preview.close();
        });
        // Applying optimises the glasses left without plans first: the
        // shortest time per sheet and the least effort, stopped after 30 s.
        window.edtTimpPerCoala->setText(QStringLiteral("1"));
        window.trEfort->setValue(window.trEfort->minimum());
        QTimer::singleShot(30000, &window, [&window] { window.ButtonStopOpti->click(); });
        clock.restart();
        window.btnAplica->click();
        if (window.isVisible()) {
            Report("apply_stopped_after_30_s", 0, clock.nsecsElapsed() / 1e6, 0);
            delete cutSheets.data();
            window.close();
        }
    });
    clock.start();
    main.Actiune(QStringLiteral("Optimizare"))->trigger();

    // The documents of the big order, on the orders in work.
    Time("tick_big_order_alone", [&] {
        for (TFisiere& fisier : orders.Fisiere)
            fisier.Ales = fisier.IDCom == 1;
        orders.ReincarcaComenzilePastrandBifele();
        return orders.clbComenzi->count();
    });
    const auto document = [&](const char* step, const QString& item) {
        WhenModal<TFormReadValue>([](TFormReadValue& value) {
            value.Edit1->setText(QStringLiteral("0"));
            value.OK->click();
        });
        WhenModal<TFormCheckList>([](TFormCheckList& types) { types.ButtonOK->click(); });
        WhenModal<TFormPreview>([&](TFormPreview& preview) {
            Report(step, preview.PageCount(), clock.nsecsElapsed() / 1e6, 0);
            clock.restart();
            preview.ExportPdfFromButton();
            Report((QByteArray(step) + "_pdf").constData(), static_cast<int>(QFileInfo(pdf).size() / 1024),
                clock.nsecsElapsed() / 1e6, 0);
            preview.close();
        });
        clock.restart();
        main.Actiune(item)->trigger();
        QApplication::processEvents();
    };
    document("labels_of_big_order_shown", QStringLiteral("ListEtichetetermopan1"));
    document("consumption_of_big_order_shown", QStringLiteral("ListConsumpecomanda1"));

    // The stock editor.
    WhenModal<TFormEditStocGeam>([&](TFormEditStocGeam& window) {
        QApplication::processEvents();
        Report("stock_editor_shown", 1, clock.nsecsElapsed() / 1e6, 0);
        clock.restart();
        window.close();
    });
    clock.restart();
    main.Actiune(QStringLiteral("EditareStoc1"))->trigger();
    Report("stock_editor_closed", 1, clock.nsecsElapsed() / 1e6, 0);

    // The executed tabs on other months.
    tabs.setCurrentIndex(1);
    auto& executed = *main.findChild<TTabComenziExecutate*>();
    QComboBox& month = *executed.cobxLunaComExec();
    Time("executed_orders_other_month", [&] {
        month.setCurrentIndex(std::min(month.count() - 1, 5));
        while (executed.TimerComExec()->isActive())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return executed.uqComExecV().RecordCount();
    });
    Time("type_in_executed_orders_filter",
        [&] { return TypeInFilter(*executed.dbgfComExec(), "Fisier", QStringLiteral("1000")); });
    tabs.setCurrentIndex(0);

    // The backup of the data folder.
    prompt.FisierDeScris =
        QDir::temp().filePath(QStringLiteral("bench_shop_%1").arg(QCoreApplication::applicationPid()));
    Time("backup", [&] {
        main.Actiune(QStringLiteral("Arhiveazabazadedate1"))->trigger();
        return static_cast<int>(QFileInfo(prompt.FisierDeScris + QStringLiteral(".VL5")).size() / 1024);
    });
    QFile::remove(prompt.FisierDeScris + QStringLiteral(".VL5"));

    // Every order in work ticked at once, and the optimisation window on all of them.
    Time("tick_all_orders_at_once", [&] {
        for (TFisiere& fisier : orders.Fisiere)
            fisier.Ales = true;
        orders.ReincarcaComenzilePastrandBifele();
        return orders.clbComenzi->count();
    });
    WhenModal<TFormOptiGeam>([&](TFormOptiGeam& window) {
        QApplication::processEvents();
        Report(
            "optimisation_window_shown_on_every_order", window.StringGrid1->rowCount(), clock.nsecsElapsed() / 1e6, 0);
        window.close();
    });
    clock.restart();
    main.Actiune(QStringLiteral("Optimizare"))->trigger();
    QFile::remove(pdf);
    SetUserPrompt(nullptr);
    main.close();
}

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv); // as the programs run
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
