// Times the two heavy reports: the unit labels of 2,000 panes of 3 pieces
// (6,000 labels after 3 empty ones; the pane count may be given) filled, prepared and their first page
// drawn as the preview shows it; and the optimisation report of 100 cut
// sheets prepared and written to PDF with its drawings. Prints one JSON line
// per step.
#include "app/reports/DateList.h"
#include "app/reports/Etichete.h"
#include "app/reports/Raportare.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/process/ProcessStart.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportRenderer.h"
#include "platform/ui/UnansweredInputs.h"
#include "platform/ui/UserPrompt.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace vitralo;

namespace {

// Also the step between the element numbers of an order's successive panes below, so both change
// together.
constexpr int piecesPerPane = 3;
constexpr int sheetCount = 100;

// Wall time and the process's processor time since the last restart: on a
// busy machine the second tells what the program itself spent.
class TCeas {
public:
    TCeas() { restart(); }
    // Both clocks start together here, so wall and processor time cover the same span.
    void restart()
    {
        FWall.start();
        FCpu = std::clock();
    }
    qint64 nsecsElapsed() const { return FWall.nsecsElapsed(); }
    // std::clock counts the whole process, so work spread over several threads can give more than
    // the wall time.
    double cpuMs() const { return 1000.0 * double(std::clock() - FCpu) / CLOCKS_PER_SEC; }

private:
    QElapsedTimer FWall;
    std::clock_t FCpu = 0;
};

// The second argument becomes the JSON key of the count, such as "labels" or "pages", so each step
// names what it counted.
void Report(const char* step, const char* what, int count, qint64 ns, double cpuMs)
{
    std::printf("{\"step\":\"%s\",\"%s\":%d,\"ms\":%.1f,\"cpu_ms\":%.1f}\n", step, what, count, ns / 1e6, cpuMs);
    std::fflush(stdout);
}

// Answers every question with its first button; the benchmark asks none.
class TPromptTacut : public TUnansweredInputs {
public:
    TMsgResult Ask(const QString&, const QString&, TMsgIcon, TMsgButtons) override { return TMsgResult::OK; }
};

// The ending of a name picks its type: "X:i" becomes the integer field X, "DataLivrare:d" a date,
// and a name without an ending a text of up to 100 characters. The order of the list fixes the
// numbers the callers pass to Fields().
void Table(TMemDataSet& table, const QStringList& fields)
{
    for (const QString& field : fields)
        if (field.endsWith(QStringLiteral(":i")))
            table.FieldDefs().Add(field.chopped(2), ftInteger);
        else if (field.endsWith(QStringLiteral(":d")))
            table.FieldDefs().Add(field.chopped(2), ftDate);
        else
            table.FieldDefs().Add(field, ftWideString, 100);
    table.CreateDataSet();
}

// A sheet of W x H filled with w x h panes by guillotine cuts: a pane in the
// corner, a vertical cut beside it, the strip below it and the rest beside.
std::unique_ptr<TPasTaiere> Fill(int W, int H, int w, int h, int& nrCrt, const QString& comanda)
{
    // Equals the GrosimeDisc set for the glass in main; the two must stay the same for the cuts to
    // fit the settings.
    constexpr int kerf = 4;
    auto node = std::make_unique<TPasTaiere>();
    node->X = W;
    node->Y = H;
    // Ends the recursion: a rest too small for a pane becomes a leaf with its size but no Geam.
    if (W < w || H < h)
        return node;
    node->Geam = std::make_unique<TDeOptimizat>();
    node->Geam->X = w;
    node->Geam->Y = h;
    // The counter is shared by reference through the whole recursion and across sheets, so no
    // number comes twice. The pane takes its number first, then everything to its right, then the
    // strip below it.
    node->Geam->NrCrt = nrCrt++;
    node->Geam->Fata = 'A';
    node->Geam->NumeCom = comanda;
    node->PrimaTaiere = TDirTaiere::dtVERT;
    // A 3210 x 2250 sheet with 500 x 400 panes leaves 2706 x 2250 here and 500 x 1846 below the
    // pane. Repeated, this gives 6 columns of 5 panes, 30 in all. A rest that the kerf uses up
    // entirely gets no node.
    if (W - w - kerf > 0)
        node->Rest1 = Fill(W - w - kerf, H, w, h, nrCrt, comanda);
    // Only w wide, because the vertical cut has already split off everything to the right. The
    // strip therefore yields a single column.
    if (H - h - kerf > 0)
        node->Rest2 = Fill(w, H - h - kerf, w, h, nrCrt, comanda);
    return node;
}

} // namespace

int main(int argc, char* argv[])
{
    vitralo::PrepareProcess(argv); // as the programs run
    QApplication application(argc, argv);
    // bench_reports [panes]: 2,000 by default, 20,000 for a big shop's day.
    const int paneCount = application.arguments().size() > 1 ? application.arguments()[1].toInt() : 2000;
    // The reports work on copies of the templates in a folder that is deleted at the end, together
    // with the PDF written there.
    QTemporaryDir folder;
    const QDir shipped(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
    for (const QString& file : shipped.entryList({QStringLiteral("*.fr3")}))
        QFile::copy(shipped.filePath(file), folder.filePath(file));

    TOptiGeamBaza baza;
    TOptiGeamTabele tabele(baza);
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti(tabele);
    TPromptTacut prompt;
    // Receives every report in place of a preview window. The second report overwrites the first,
    // so the label pages must be drawn and counted before the optimisation report is prepared.
    TPreparedReport shown;
    TRaportare raportare(dateList, dateListGeamOpti, prompt, folder.path() + "/", folder.path() + "/",
        [&shown](TPreparedReport report, const QString&) { shown = std::move(report); });

    // Labels of a shop's day.
    TMemDataSet panes;
    // The loops below fill these fields by position: Fields(14) is CodUnicElement_Fereastra and
    // Fields(16) is IDCom. A field inserted in the list shifts all those after it. Fields such as
    // Descriere2 and Sprosuri are left unset.
    Table(panes,
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i", "IDCom:i"});
    TMemDataSet orders;
    Table(orders, {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i", "ID:i"});
    // The 100 orders must agree with the panes below: order o has the name and the ID, 1 + o, that
    // a pane with p % 100 == o carries in Fisier and IDCom.
    for (int o = 0; o < 100; ++o) {
        orders.Append();
        orders.Fields(0).SetAsString(QStringLiteral("%1 Client %2").arg(1000 + o).arg(o));
        orders.Fields(1).SetAsInteger(500 + o);
        orders.Fields(2).SetValue(QDate(2026, 12, 20));
        orders.Fields(3).SetAsInteger(7);
        orders.Fields(4).SetAsInteger(1 + o);
        orders.Post();
    }
    for (int p = 0; p < paneCount; ++p) {
        panes.Append();
        panes.Fields(0).SetAsString(QStringLiteral("%1 Client %2").arg(1000 + p % 100).arg(p % 100));
        // Panes are dealt out to the orders in turn, so p / 100 counts within one order: pane 250
        // is P3 of order 50.
        panes.Fields(1).SetAsString(QStringLiteral("P%1").arg(p / 100 + 1));
        panes.Fields(3).SetAsInteger(500 + p % 900);
        panes.Fields(4).SetAsInteger(400 + p % 700);
        panes.Fields(5).SetAsInteger(piecesPerPane);
        panes.Fields(6).SetAsString(QStringLiteral("G4"));
        panes.Fields(8).SetAsString(QStringLiteral("G4"));
        panes.Fields(9).SetAsString(p % 2 ? QStringLiteral("4-16-4") : QStringLiteral("4-12-4-12-4"));
        // Successive panes of one order start at 1, 4, 7 and so on, a step of one number per
        // piece.
        panes.Fields(14).SetAsInteger(1 + (p / 100) * piecesPerPane);
        panes.Fields(15).SetAsInteger(1);
        panes.Fields(16).SetAsInteger(1 + p % 100);
        panes.Post();
    }
    // Started after the data is in place and not restarted until the second report, so the
    // readings add up: "labels_prepared" includes the filling, and "labels_first_page_shown"
    // includes both.
    TCeas timer;
    CompleteazaEticTerm(panes, orders, 3, std::nullopt, dateList.cdsEticTerm);
    const qint64 filled = timer.nsecsElapsed();
    const double filledCpu = timer.cpuMs();
    raportare.PrevizualizeazaRaport(QStringLiteral("EticheteTermopan"));
    const qint64 prepared = timer.nsecsElapsed();
    const double preparedCpu = timer.cpuMs();
    // at() throws if the report has no page. The image also decides the exit code.
    const QImage first = RenderReportPage(shown.pages.at(0), 96);
    const qint64 firstPage = timer.nsecsElapsed();
    const double firstPageCpu = timer.cpuMs();
    // Printed only after the last reading, so that output does not count in the times.
    Report("labels_filled", "labels", dateList.cdsEticTerm.RecordCount(), filled, filledCpu);
    Report("labels_prepared", "pages", static_cast<int>(shown.pages.size()), prepared, preparedCpu);
    Report("labels_first_page_shown", "labels", dateList.cdsEticTerm.RecordCount(), firstPage, firstPageCpu);

    // The optimisation report of 100 sheets.
    baza.ListaGeamuri.emplace_back();
    // The reference stays valid because no other glass is added to the list after this one.
    TGeamOpti& geam = baza.ListaGeamuri.back();
    geam.Cod = QStringLiteral("G4");
    geam.Denumire = QStringLiteral("Float 4");
    geam.Setari.GrosimeDisc = 4;
    geam.NrOpti = 12;
    // Runs on through all sheets, so at the end it is one more than the number of panes placed.
    int nrCrt = 1;
    for (int s = 0; s < sheetCount; ++s) {
        TOptimizat sheet;
        sheet.X = 3210;
        sheet.Y = 2250;
        sheet.Coala = true;
        // Widths repeat every 5 sheets and heights every 7, so 35 sheets pass before a pane size
        // returns. Sizes run from 500 x 400, with 30 panes on the sheet, to 900 x 700, with 9.
        sheet.PasTaiere = Fill(3210, 2250, 500 + (s % 5) * 100, 400 + (s % 7) * 50, nrCrt, QStringLiteral("1203 Pop"));
        // Moved, since the sheet owns its cut tree.
        geam.Opti.push_back(std::move(sheet));
    }
    // Leaves the building of the sheets out of the measured time.
    timer.restart();
    // Has to come before the preview, which prints from these tables and is given the list of
    // numbers from the same object.
    tabele.CreazaTabelToateOptimizarile(true, true);
    raportare.PrevizualizeazaRaport(QStringLiteral("OptiGeam"),
        {QStringLiteral("AfiseazaNeAplicatInStoc"), QString(), QStringLiteral("ListaNumereOpti"),
            tabele.ListaNumereOpti()});
    const qint64 optiPrepared = timer.nsecsElapsed();
    const double optiPreparedCpu = timer.cpuMs();
    const QString pdf = folder.filePath(QStringLiteral("OptiGeam.pdf"));
    // The clock still runs from before the tables were built, so "optimisation_pdf" is the whole
    // time from there to the finished file.
    ExportReportPdf(shown, pdf, TPdfInfo {QStringLiteral("OptiGeam"), {}, {}});
    const qint64 optiPdf = timer.nsecsElapsed();
    const double optiPdfCpu = timer.cpuMs();
    Report("optimisation_prepared", "pages", static_cast<int>(shown.pages.size()), optiPrepared, optiPreparedCpu);
    Report("optimisation_pdf", "sheets", sheetCount, optiPdf, optiPdfCpu);
    // A closing line without a step: the size of the PDF and the panes on all sheets, to set the
    // times against.
    std::printf(
        "{\"pdf_bytes\":%lld,\"panes_on_sheets\":%d}\n", static_cast<long long>(QFileInfo(pdf).size()), nrCrt - 1);
    return first.isNull() ? 1 : 0;
}
