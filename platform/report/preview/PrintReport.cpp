#include "platform/report/preview/PrintReport.h"

#include "platform/report/PagedOutput.h"
#include "platform/report/ReportError.h"

#include <QPrinter>

#include <algorithm>

namespace vitralo {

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

} // namespace vitralo
