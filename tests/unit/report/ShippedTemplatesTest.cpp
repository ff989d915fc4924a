// Every template shipped in templates/ prepared over datasets with the fields
// the program gives the reports: no expression error, the pages expected.
#include "optimisation/model/OptiGeamBaza.h"
#include "optimisation/reportobject/SheetImage.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "support/CutTreeBuilder.h"
#include "support/ReportTestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

using testing::MakeReportTable;

// These in-memory tables stand in for the data the program gives the reports. Each row is one
// string split at "|", with ":i" and ":f" in a field name marking whole and decimal numbers. The
// object owns the tables, while a report receives plain pointers, so it must live until the last
// Prepare has run.
struct Datasets {
    // The first two rows fill EmptyLabel and nothing else, so they take up label places without
    // carrying data. The two real labels share a pane description and differ in their codes,
    // ending in 41 and 42, which shows whether the order is kept.
    std::unique_ptr<TMemDataSet> eticTerm = MakeReportTable("EticTerm",
        {"EmptyLabel", "Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "DenTermopan", "FormaNereg", "Sprosuri",
            "InCercevea", "FormaNeregSauSprosuri", "NrComanda", "DataLivrare", "CodCicluProd:i", "ObsOchi",
            "CodUnicElement_Fereastra:i", "CodBare"},
        {"X", "X", "|1203 Ionescu|P1|F2|1000|1200|4F-16-4T|X||X|X|1203|12.12.2026|7|ochi 2|41|00012030000041",
            "|1203 Ionescu|P1|F2|1000|1200|4F-16-4T|X||X|X|1203|12.12.2026|7|ochi 2|42|00012030000042"});
    std::unique_ptr<TMemDataSet> eticGeam = MakeReportTable("EticGeam",
        {"EmptyLabel", "Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "CodGeam", "DenTermopan", "ObsOchi",
            "CodUnicElement_Fereastra:i", "CodBare", "FormaNereg", "NrComanda"},
        {"X", "|1203 Ionescu|P1|F2|1000|1200|F4|4F-16-4T||41|00012030000041|X|1203"});
    // Three cases differ in build-up: one spacer, no spacer code, and three panes with two
    // spacers. The priced area of the first is its real one, 1.0 x 1.2 x 2 = 2.4, while the second
    // gives 0.5 for a pane of 0.2.
    std::unique_ptr<TMemDataSet> dim = MakeReportTable("DimTermopane",
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3", "CodDist1",
            "CodDist2", "DenTermopan", "FormaNereg", "SupPtPret:f", "Pret:f", "Valuta"},
        {"1203 Ionescu|P1||1000|1200|2|F4||T4|D16||4F-16-4T||2.4|312.5|EUR",
            "1203 Ionescu|P2||500|400|1|F4||T4|||4F-16-4T|X|0.5|80|EUR",
            "1204 Pop|P1||700|700|3|F4|F4|T4|D12|D12|4-12-4-12-4||1.47|250|EUR"});
    std::unique_ptr<TMemDataSet> consum = MakeReportTable("Consum",
        {"FisierCom", "Pozitie:i", "Produs", "Categorie", "Cod_Mag", "Denumire", "UM", "Cantitate:f", "PretCuTaxe:f",
            "Valuta", "DenTermopan"},
        {"1203|1|P1|Geam|F4|Float 4 mm|mp|2.4|12.5|EUR|4F-16-4T",
            "1203|1|P1|Dist|D16|Distantier 16|m|4.4|1.25|EUR|4F-16-4T",
            "1203|2|P2|Geam|F4|Float 4 mm|mp|0.2|12.5|EUR|4F-16-4T",
            "1204|1|P1|Geam|F4|Float 4 mm|mp|1.47|12.5|EUR|4-12-4"});
    // Both indexes are 0 because they must lead to the single sheet that AddSheet puts in
    // ListaGeamuri[0].Opti[0].
    std::unique_ptr<TMemDataSet> opti = MakeReportTable("OptiGeam",
        {"Cod", "Denumire", "IndiceCod:i", "IndiceCoala:i", "Dimensiuni", "CoalaNr", "CodRest", "NrOpti:i"},
        {"F4|Float 4 mm|0|0|3210 x 2250|1||12"});
    // The leftover width follows from the sheet in AddSheet: 3210 - 1200 for the pane - 4 for the
    // cut = 2006.
    std::unique_ptr<TMemDataSet> capeti = MakeReportTable("ListaCapetiOpti",
        {"X:i", "Y:i", "CodRest:i", "CodGeam", "DenGeam", "IndiceCod:i", "IndiceCoala:i", "NrOpti:i"},
        {"2006|2250|-1|F4|Float 4 mm|0|0|12"});
    // Both pane lists share these fields, so their rows must keep this order. They differ in Fata:
    // "AB" for the whole unit, "A" for a single pane.
    QStringList paneFields {"NrCrt:i", "Fata", "NumeCom", "Descriere", "Descriere2", "X:i", "Y:i", "DenTermopan",
        "FormaNereg", "NrComanda", "CodCicluProd:i", "CodBare", "CodDist1", "CodDist2", "CodGeam1", "CodGeam2",
        "CodGeam3"};
    std::unique_ptr<TMemDataSet> termopane = MakeReportTable("ListaTermopaneOpti", paneFields,
        {"1|AB|1203 Ionescu|P1||1200|900|4F-16-4T||1203|7|00012030000041|D16||F4|T4|"});
    std::unique_ptr<TMemDataSet> geamuri = MakeReportTable(
        "ListaGeamuriOpti", paneFields, {"1|A|1203 Ionescu|P1||1200|900|4F-16-4T||1203|7|00012030000041|D16||F4|T4|"});

    void RegisterWith(TReport& report)
    {
        // A table is registered under its own name, so the first argument of MakeReportTable has
        // to be the name the templates use.
        for (auto* table : {eticTerm.get(), eticGeam.get(), dim.get(), consum.get(), opti.get(), capeti.get(),
                 termopane.get(), geamuri.get()})
            report.RegisterDataSet(table->Name(), table);
    }
};

// Expects an empty baza: it appends a group but then fills index 0, so a second call would put its
// sheet in the first group again.
void AddSheet(TOptiGeamBaza& baza)
{
    baza.ListaGeamuri.emplace_back();
    baza.ListaGeamuri[0].Setari.GrosimeDisc = 4;
    baza.ListaGeamuri[0].Setari.AruncaXsauY = 101;
    TDeOptimizat pane = testing::Geam(1200, 900);
    pane.NrCrt = 1;
    pane.Fata = 'A';
    pane.NumeCom = QStringLiteral("1203 Ionescu");
    auto root = testing::NodCuResturi(3210, 2250, pane, TDirTaiere::dtVERT, 4);
    root->Rest1->CodRest = -1;
    baza.ListaGeamuri[0].Opti.push_back(testing::Folosit(3210, 2250, std::move(root)));
}

TEST(ShippedTemplates, EveryTemplatePreparesOverTheProgramsDatasets)
{
    Datasets data;
    TOptiGeamBaza baza;
    AddSheet(baza);
    const QString keep = qEnvironmentVariable("VITRALO_REPORT_OUT");
    const QDir folder(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
    const QStringList files = folder.entryList({QStringLiteral("*.fr3")});
    // The loop below visits whatever the folder holds and would pass on an empty one, so the
    // expected names are checked first.
    for (const char* name : {"EticheteTermopan", "EticheteTermopan2", "EticheteGeam", "DimTermopane", "DimDistantieri",
             "ProformaTermopane", "ConsumPePozitie", "ConsumPeComanda", "ConsumPeTipuriDeTermopane", "OptiGeam"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name) + ".fr3")) << name;
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        TReport report;
        data.RegisterWith(report);
        RegisterVitraloSheet(report, baza);
        // Names and values alternate in this list. The 12 returns in the title checked below.
        report.SetParameters({"AfiseazaNeAplicatInStoc", "X", "ListaNumereOpti", "12"});
        report.LoadFromFile(folder.filePath(file));
        TPreparedReport prepared;
        // A failed ASSERT leaves the whole test, so later templates are not tried; the trace above
        // names the file that stopped it.
        ASSERT_NO_THROW(prepared = report.Prepare());
        ASSERT_FALSE(prepared.pages.empty());
        EXPECT_FALSE(prepared.pages[0].items.empty());
        if (!keep.isEmpty())
            ExportReportPdf(
                prepared, keep + "/" + QFileInfo(file).completeBaseName() + ".pdf", TPdfInfo {file, {}, {}});
        if (file == u"OptiGeam.fr3") {
            EXPECT_EQ(prepared.pages.size(), 2u); // the sheet, then the lists
            EXPECT_NE(testing::FindItem(prepared.pages[0], "NeAplicat"), nullptr);
            EXPECT_EQ(testing::FindItem(prepared.pages[0], "Titlu")->text, "Optimizare 12");
            EXPECT_EQ(testing::FindItem(prepared.pages[1], "CDim")->text, "2006 x 2250");
        }
        // The prefix matches EticheteTermopan and EticheteTermopan2, so both layouts must skip the
        // empty labels in the same way.
        if (file.startsWith(u"EticheteTermopan")) {
            const auto codes = testing::FindItems(prepared.pages[0], "CodBare");
            ASSERT_EQ(codes.size(), 2u); // two empty labels first
            EXPECT_EQ(codes[0]->text, "00012030000041");
        }
    }
}

} // namespace
} // namespace vitralo
