// A three-page report written as PDF (read back with poppler), as one JPEG
// per page, and the PDF naming rule.
#include "platform/report/ReportExport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/preview/PrintReport.h"
#include "support/ReportTestSupport.h"

#include <QFileInfo>
#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

TEST(ReportExport, ThreePagesToPdfAndJpeg)
{
    auto rows = testing::ConsumptionRows(90);
    auto report = testing::ConsumptionReport(*rows);
    const TPreparedReport prepared = report->Prepare();
    ASSERT_EQ(prepared.pages.size(), 3u);

    QTemporaryDir dir;
    const QString keep = qEnvironmentVariable("VITRALO_REPORT_OUT");
    const QString folder = keep.isEmpty() ? dir.path() : keep;
    const QString pdf = folder + QStringLiteral("/consum.pdf");
    ExportReportPdf(prepared, pdf, TPdfInfo {QStringLiteral("consum.pdf"), {}, {}});
    EXPECT_EQ(testing::PdfPageCount(pdf), 3);
    EXPECT_EQ(testing::PdfInfo(pdf, QStringLiteral("Title")), "consum.pdf");
    EXPECT_EQ(testing::PdfInfo(pdf, QStringLiteral("Creator")), "Planexa");
    EXPECT_TRUE(testing::PdfInfo(pdf, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
    const QStringList pages = testing::PdfText(pdf).split(u'\f');
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Consum pe comanda")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Pag. 1 / 3")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Material 0")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Pag. 3 / 3")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Total general:")));
    EXPECT_FALSE(pages[1].contains(QStringLiteral("Consum pe comanda")));

    const QStringList jpegs = ExportReportJpeg(prepared, folder + QStringLiteral("/Pg"), 96);
    ASSERT_EQ(jpegs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(QFileInfo(jpegs[i]).fileName(), QStringLiteral("Pg%1.jpg").arg(i + 1));
        QImage image(jpegs[i]);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(794, 1123)); // A4 at 96 dpi
    }
}

TEST(ReportExport, PrintsEveryPageOrTheChosenRange)
{
    auto rows = testing::ConsumptionRows(90);
    const TPreparedReport prepared = testing::ConsumptionReport(*rows)->Prepare();
    QTemporaryDir dir;
    struct Case {
        int from, to, pages;
        const char* firstPage;
    };
    const Case cases[] = {{0, 0, 3, "Pag. 1 / 3"}, {2, 3, 2, "Pag. 2 / 3"}, {3, 9, 1, "Pag. 3 / 3"}};
    for (const auto& c : cases) {
        const QString file = dir.filePath(QStringLiteral("print%1.pdf").arg(c.from));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        PrintReport(prepared, printer);
        EXPECT_EQ(testing::PdfPageCount(file), c.pages) << c.from;
        EXPECT_TRUE(testing::PdfText(file).split(u'\f').value(0).contains(QString::fromLatin1(c.firstPage))) << c.from;
    }
}

TEST(ReportExport, AFileThatCannotBeWrittenIsNamed)
{
    auto rows = testing::ConsumptionRows(3);
    const TPreparedReport prepared = testing::ConsumptionReport(*rows)->Prepare();
    const QString bad = QStringLiteral("/nonexistent-folder/x.pdf");
    try {
        ExportReportPdf(prepared, bad, {});
        FAIL() << "no error";
    } catch (const EReportError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("Fisierul \"%1\" nu poate fi scris").arg(bad)));
    }
    EXPECT_THROW(ExportReportJpeg(prepared, QStringLiteral("/nonexistent-folder/Pg")), EReportError);
}

TEST(ReportExport, PdfNamingRule)
{
    const std::pair<const char*, const char*> cases[] = {
        {"raport", "raport.pdf"},
        {"X.PDF", "X.PDF"},
        {"a.Pdf", "a.Pdf"},
        {"a.pdf.txt", "a.pdf.txt.pdf"},
        {"pdf", "pdf.pdf"},
    };
    for (const auto& [chosen, saved] : cases)
        EXPECT_EQ(PdfFileName(QString::fromUtf8(chosen)), QString::fromUtf8(saved)) << chosen;
}

} // namespace
} // namespace vitralo
