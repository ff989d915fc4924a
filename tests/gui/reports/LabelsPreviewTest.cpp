/*
 * Opens the unit labels in the real preview window, checks that they fit on one page and saves a
 * picture of it. Pane and order tables are turned into label rows, TRaportare prepares the report,
 * and its callback passes the result on to the program's own display function. That call blocks
 * while the window is open, so a timer queued just before it does the looking and the closing. The
 * data folder is emptied at the start and at the end.
 */
#include "app/reports/DateList.h"
#include "app/reports/Etichete.h"
#include "app/reports/FereastraRapoarte.h"
#include "app/reports/Raportare.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/report/preview/FormPreview.h"
#include "shared/product/DataFolders.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// The preview window as the label command shows it, over a sheet of unit
// labels; the picture goes beside the build for the documentation.
TEST(LabelsPreview, ThePreviewShowsTheLabelsOfTheTab)
{
    QDir(DataRoot5()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(ReportsDir5()));
    ASSERT_TRUE(
        QFile::copy(VITRALO_SOURCE_DIR "/templates/EticheteTermopan.fr3", ReportsDir5() + "EticheteTermopan.fr3"));
    // The three lines hold nine pieces (4 + 2 + 3), few enough for the single page expected below.
    // They differ in shape mark, bars and remark, so the picture shows several kinds of label.
    auto panes = testing::MakeReportTable("DimNeexec",
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i", "IDCom:i"},
        {"1203 Popescu|P1|F2|1000|1200|4|G4||G4|4-16-4|X||||1|1|1",
            "1203 Popescu|P2||500|400|2|G4||G4|4-16-4||S|||5|1|1",
            "1204 Ionescu|P1||700|700|3|G6||G4|6-16-4||||ochi 2|1|0|2"});
    auto orders =
        testing::MakeReportTable("ComNeexec", {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i", "ID:i"},
            {"1203 Popescu|1203|2026-12-20|7|1", "1204 Ionescu|1204|2026-12-21|7|2"});

    TOptiGeamBaza baza;
    TOptiGeamTabele tabele(baza);
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti(tabele);
    ScriptedUserPrompt prompt;
    QWidget parent;
    // The preview is created as a child of this widget, which is how the timer's step finds it
    // later.
    const TAfisareRaport inWindow = PrevizualizareInFereastra(&parent, DataRoot5());
    int pageCount = 0;
    QString pageLabel;
    // The lambdas capture local variables by reference. That holds because the display call
    // returns after the preview is closed, when the timer's step has already run.
    TRaportare raportare(dateList, dateListGeamOpti, prompt, ReportsDir5(), DataRoot5(),
        [&](TPreparedReport report, const QString& file) {
            // The modal window is looked at and closed once it shows.
            QTimer::singleShot(0, [&] {
                auto* preview = parent.findChild<TFormPreview*>();
                ASSERT_NE(preview, nullptr);
                preview->resize(900, 700);
                // The resize has to take effect before the zoom is fitted to the width, and the
                // new zoom has to be laid out before the picture is taken, hence the two rounds of
                // events.
                QApplication::processEvents();
                preview->ZoomToWidth();
                QApplication::processEvents();
                // The count and the label are read before accept, because hiding the window clears
                // its pages.
                pageCount = preview->PageCount();
                pageLabel = preview->PageLabel()->text();
                testing::SaveScreenshot(preview->grab().toImage(), QStringLiteral("labels"));
                // Accepting ends the modal loop. Without it the display call would not return and
                // the test would hang.
                preview->accept();
            });
            inWindow(std::move(report), file);
        });

    CompleteazaEticTerm(*panes, *orders, 2, std::nullopt, dateList.cdsEticTerm);
    ASSERT_TRUE(raportare.PrevizualizeazaRaport("EticheteTermopan"));
    EXPECT_EQ(pageCount, 1);
    EXPECT_EQ(pageLabel, "Pag. 1 / 1");
    EXPECT_TRUE(QFile::exists(testing::ScreenshotFolder() + QStringLiteral("/labels.png")));
    QDir(DataRoot5()).removeRecursively();
}

} // namespace
} // namespace vitralo
