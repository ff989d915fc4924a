#include "platform/report/ReportExport.h"

#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "platform/report/PagedOutput.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace vitralo {

void ExportReportPdf(const TPreparedReport& report, const QString& fileName, const TPdfInfo& info)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EReportError(FileErrorMessage(TFileAction::Write, file));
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
    if (!CommitWhole(file))
        throw EReportError(FileErrorMessage(TFileAction::Write, file));
}

QStringList ExportReportJpeg(const TPreparedReport& report, const QString& baseName, double dpi, int quality)
{
    QStringList files;
    for (size_t i = 0; i < report.pages.size(); ++i) {
        const QString name = QFileInfo(baseName + QString::number(i + 1) + QStringLiteral(".jpg")).absoluteFilePath();
        QSaveFile file(name);
        if (!file.open(QIODevice::WriteOnly) || !RenderReportPage(report.pages[i], dpi).save(&file, "JPEG", quality) ||
            !CommitWhole(file))
            throw EReportError(QStringLiteral("Fisierul \"%1\" nu poate fi scris.").arg(name));
        files.append(name);
    }
    return files;
}

QString PdfFileName(const QString& chosen)
{
    return chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? chosen : chosen + QStringLiteral(".pdf");
}

} // namespace vitralo
