#pragma once
// Prepared reports written to PDF files and JPEG images.
#include "platform/report/PreparedReport.h"

#include <QStringList>

namespace vitralo {

struct TPdfInfo {
    QString title;
    QString author;
    QString subject;
    QString creator = QStringLiteral("Planexa");
};

// Writes every page into one PDF file (replaced when it exists). A file that
// cannot be written raises EReportError naming it.
void ExportReportPdf(const TPreparedReport& report, const QString& fileName, const TPdfInfo& info);

// Writes one JPEG file per page, named baseName + page number + ".jpg", and
// returns their full names in page order. A file that cannot be written
// raises EReportError naming it.
QStringList ExportReportJpeg(
    const TPreparedReport& report, const QString& baseName, double dpi = 150, int quality = 100);

// The name a PDF is saved under: ".pdf" is added unless the name already
// ends in ".pdf" in any letter case.
QString PdfFileName(const QString& chosen);

} // namespace vitralo
