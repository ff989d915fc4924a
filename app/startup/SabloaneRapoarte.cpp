#include "app/startup/SabloaneRapoarte.h"

#include "shared/utils/FileUtils.h"

#include <QDir>
#include <QFileInfo>

namespace vitralo {

bool CopiazaRaportOriginal(const QString& folderSursa, const QString& numeFisier, const QString& folderRapoarte)
{
    const QString destinatie = QDir(folderRapoarte).filePath(numeFisier);
    if (QFileInfo::exists(destinatie))
        return true;
    return CopyFileSafe(QDir(folderSursa).filePath(numeFisier), destinatie);
}

void CopiazaRapoarteOriginale(const QString& folderSursa, const QString& folderRapoarte)
{
    const QStringList sabloane =
        QDir(folderSursa).entryList({QStringLiteral("*.fr3")}, QDir::Files | QDir::Readable, QDir::Name);
    for (const QString& nume : sabloane)
        CopiazaRaportOriginal(folderSursa, nume, folderRapoarte);
}

} // namespace vitralo
