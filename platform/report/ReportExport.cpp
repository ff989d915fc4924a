#include "platform/report/ReportExport.h"

#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

namespace vitralo {
namespace {

QPageLayout PageLayoutOf(const TPreparedPage& page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait = landscape ? QSizeF(page.height, page.width) : QSizeF(page.width, page.height);
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Paints pages one after the other on a paged device; the painter's device
// already has the first page's layout.
template <typename Device>
void PaintPages(const TPreparedReport& report, Device& device, QPainter& painter, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        const TPreparedPage& page = report.pages[static_cast<size_t>(i)];
        if (i > from) {
            device.setPageLayout(PageLayoutOf(page));
            device.newPage();
        }
        const QRect full = device.pageLayout().fullRectPixels(device.resolution());
        PaintReportPage(painter, page, QRectF(QPointF(0, 0), QSizeF(full.size())));
    }
}

} // namespace

void ExportReportPdf(const TPreparedReport& report, const QString& fileName, const TPdfInfo& info)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(QStringLiteral("Fisierul \"%1\" nu poate fi scris: %2.").arg(fileName, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(300);
        pdf.setTitle(info.title);
        pdf.setCreator(info.creator);
        pdf.setPageLayout(report.pages.empty() ? QPageLayout() : PageLayoutOf(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw EReportError(QStringLiteral("Fisierul \"%1\" nu poate fi scris.").arg(fileName));
        PaintPages(report, pdf, painter, 0, static_cast<int>(report.pages.size()) - 1);
        painter.end();
    }
    if (!file.commit())
        throw EReportError(QStringLiteral("Fisierul \"%1\" nu poate fi scris: %2.").arg(fileName, file.errorString()));
}

QStringList ExportReportJpeg(const TPreparedReport& report, const QString& baseName, double dpi, int quality)
{
    QStringList files;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const QString name = QFileInfo(baseName + QString::number(i + 1) + QStringLiteral(".jpg")).absoluteFilePath();
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !RenderReportPage(report.pages[i], dpi).save(&file, "JPEG", quality) ||
            !file.commit())
            throw EReportError(QStringLiteral("Fisierul \"%1\" nu poate fi scris.").arg(name));
        files.append(name);
    }
    return files;
}

void PrintReport(const TPreparedReport& report, QPrinter& printer)
{
    if (report.pages.empty())
        return;
    int from = 0;
    int to = static_cast<int>(report.pages.size()) - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::clamp(printer.fromPage() - 1, 0, to);
        to = std::clamp(printer.toPage() - 1, from, to);
    }
    printer.setFullPage(true);
    printer.setPageLayout(PageLayoutOf(report.pages[static_cast<size_t>(from)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw EReportError(QStringLiteral("Imprimanta nu poate fi folosita."));
    PaintPages(report, printer, painter, from, to);
}

QString PdfFileName(const QString& chosen)
{
    return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".pdf");
}

} // namespace vitralo
