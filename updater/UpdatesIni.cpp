#include "updater/UpdatesIni.h"

#include "platform/ini/MemIniFile.h"
#include "updater/UpdaterTexts.h"

#include <QDir>
#include <QFileInfo>

namespace vitralo {

namespace {
const QString Section = "Updates";
}

TUpdatesIni::TUpdatesIni(const QString& dataRoot) : FFileName(QDir(dataRoot).filePath("Updates.ini")) { }

void TUpdatesIni::ScrieNrES()
{
    // Ambrelo may run before Vitralo has made its data root.
    QDir().mkpath(QFileInfo(FFileName).absolutePath());
    TMemIniFile ini(FFileName);
    ini.WriteInteger(Section, "NrES", 0);
    ini.UpdateFile();
}

QString TUpdatesIni::AdresaUpdateInfo() const
{
    const QString address = TMemIniFile(FFileName).ReadString(Section, "AdresaUpdate", QString()).trimmed();
    return address.isEmpty() ? UpdaterTexts::AdresaUpdateInfoImplicita : address;
}

} // namespace vitralo
