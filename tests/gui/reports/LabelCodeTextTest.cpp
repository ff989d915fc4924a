/*
 * Prepares three label reports from the shipped templates and checks that the bar codes on the
 * first page have their code printed beneath them as a separate, readable text. A small pane table
 * and order table are turned into label rows, TRaportare builds the report from a template copied
 * into the reports folder, and its callback keeps the prepared pages instead of opening a window.
 * The test works in the program's data folder, which it empties before and after, so nothing in
 * that folder survives a run.
 */
#include "app/reports/DateList.h"
#include "app/reports/Etichete.h"
#include "app/reports/Raportare.h"
#include "optimisation/results/OptiGeamTabele.h"
#include "shared/product/DataFolders.h"
#include "support/ReportTestSupport.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

// The code under a label's bar code is read by a person who cannot scan: it
// is a text of its own, as large as the label's other small texts, and the
// bars carry no second, tiny copy of it.
TEST(LabelCodeText, EveryLabelShowsItsCodeReadable)
{
    QDir(DataRoot5()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(ReportsDir5()));
    // A column ending in ":i" holds whole numbers and one without an ending holds text. The row
    // gives its values in column order, and two bars with nothing between them are an empty field.
    auto panes = testing::MakeReportTable("DimNeexec",
        {"Fisier", "Descriere", "Descriere2", "X:i", "Y:i", "NrBuc:i", "CodGeam1", "CodGeam2", "CodGeam3",
            "DenTermopan", "FormaNereg", "Sprosuri", "InCercevea", "ObsOchi", "CodUnicElement_Fereastra:i",
            "NrUmplutura:i", "IDCom:i"},
        {"1203 Popescu|P1||1000|1200|2|G4||G4|4-16-4|||||1|1|1"});
    auto orders = testing::MakeReportTable("ComNeexec",
        {"Fisier", "CodUnicOferta:i", "DataLivrare:d", "CodCicluProd:i", "ID:i"}, {"1203 Popescu|1203|2026-12-20|7|1"});
    TOptiGeamBaza baza;
    TOptiGeamTabele tabele(baza);
    TDateList dateList;
    TDateListGeamOpti dateListGeamOpti(tabele);
    ScriptedUserPrompt prompt;
    std::vector<TPreparedReport> shown;
    TRaportare raportare(dateList, dateListGeamOpti, prompt, ReportsDir5(), DataRoot5(),
        [&shown](TPreparedReport report, const QString&) { shown.push_back(std::move(report)); });
    CompleteazaEticTerm(*panes, *orders, 0, std::nullopt, dateList.cdsEticTerm);
    CompleteazaEticGeam(*panes, *orders, 0, {"G4"}, dateList.cdsEticGeam);

    for (const char* name : {"EticheteTermopan", "EticheteTermopan2", "EticheteGeam"}) {
        SCOPED_TRACE(name);
        const QString file = QString::fromLatin1(name) + ".fr3";
        // QFile::copy does not overwrite an existing file, so one of the same name has to go
        // first.
        QFile::remove(ReportsDir5() + file);
        ASSERT_TRUE(QFile::copy(VITRALO_SOURCE_DIR "/templates/" + file, ReportsDir5() + file));
        ASSERT_TRUE(raportare.PrevizualizeazaRaport(QString::fromLatin1(name)));
        ASSERT_FALSE(shown.empty());
        const TPreparedPage& page = shown.back().pages.at(0);
        const auto bars = testing::FindItems(page, "CodBare");
        const auto texts = testing::FindItems(page, "TextCod");
        ASSERT_FALSE(bars.empty());
        // The loop below pairs bars and texts by index, which needs as many of one as of the
        // other.
        ASSERT_EQ(texts.size(), bars.size());
        // The start value is larger than a label font would be, so the first real text replaces
        // it. With texts of 7, 9 and 12 points the smallest is 7, and the code must be at least
        // that large.
        double smallest = 1000;
        for (const TReportItem& item : page.items)
            if (item.kind == TReportObjectKind::Text && item.name != "TextCod" && !item.text.trimmed().isEmpty())
                smallest = std::min(smallest, item.font.size);
        for (size_t i = 0; i < bars.size(); ++i) {
            EXPECT_FALSE(bars[i]->showText);
            EXPECT_FALSE(bars[i]->text.isEmpty());
            EXPECT_EQ(texts[i]->text, bars[i]->text);
            EXPECT_GE(texts[i]->font.size, smallest);
            EXPECT_GE(texts[i]->rect.height(), 3.0) << "mm";
            // Positions are in millimetres and grow downwards. The tolerance of 0.01 lets a text
            // that starts exactly at the bars' lower edge pass despite rounding.
            EXPECT_GE(texts[i]->rect.top(), bars[i]->rect.bottom() - 0.01) << "under the bars";
        }
    }
    QDir(DataRoot5()).removeRecursively();
}

} // namespace
} // namespace vitralo
