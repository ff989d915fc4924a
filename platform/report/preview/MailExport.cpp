#include "platform/report/preview/MailExport.h"

#include "platform/report/ReportExport.h"
#include "platform/ui/Shell.h"

#include <QDir>
#include <QFile>

namespace vitralo {

QStringList ExportPagesForMail(const TPreparedReport& report, const QString& folder, TMailExportKind kind)
{
    try {
        QDir dir(folder);
        if (!dir.exists() && !QDir().mkpath(folder))
            return {};
        const QString extension = kind == TMailExportKind::Jpeg ? QStringLiteral("jpg") : QStringLiteral("pdf");
        const QStringList pattern {QStringLiteral("Pg*.") + extension};
        QStringList kept;
        for (const QString& name : dir.entryList(pattern, QDir::Files))
            if (!QFile::remove(dir.filePath(name)))
                kept.append(name);
        if (kind == TMailExportKind::Jpeg) {
            ExportReportJpeg(report, dir.filePath(QStringLiteral("Pg")));
        } else {
            const QString file = dir.filePath(QStringLiteral("Pg.pdf"));
            ExportReportPdf(report, file, TPdfInfo {file, {}, {}});
        }
        QStringList files;
        for (const QString& name : dir.entryList(pattern, QDir::Files, QDir::Name))
            if (!kept.contains(name))
                files.append(QDir::cleanPath(dir.absoluteFilePath(name)));
        return files;
    } catch (const std::exception&) {
        return {};
    }
}

bool SendFilesByMail(const QStringList& files)
{
    QStringList arguments;
    for (const QString& file : files)
        arguments << QStringLiteral("--attach") << file;
    return Shell().StartDetached(QStringLiteral("xdg-email"), arguments);
}

} // namespace vitralo
