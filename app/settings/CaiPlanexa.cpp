#include "app/settings/CaiPlanexa.h"

#include <QDir>
#include <QFileInfo>

namespace vitralo {

QString FolderExportPlanexa(const QString& programDir)
{
    QDir parinte(programDir);
    if (!parinte.cdUp())
        return {};
    const QString folder = parinte.absoluteFilePath(QStringLiteral("Planexa3/ExportVitralo"));
    return QFileInfo(folder).isDir() ? folder + QLatin1Char('/') : QString();
}

QString FolderDinMarcajPlanexa(const QString& fisier)
{
    const QFileInfo info(fisier);
    if (info.fileName().toUpper() != QLatin1String("EXPORTVITRALO.SGN"))
        return {};
    return info.absolutePath() + QLatin1Char('/');
}

bool AdaugaCaleImport(QStringList& cai, const QString& folder)
{
    if (folder.isEmpty() || cai.contains(folder))
        return false;
    cai << folder;
    return true;
}

} // namespace vitralo
