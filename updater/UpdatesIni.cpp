#include "updater/UpdatesIni.h"

#include "updater/UpdaterTexts.h"
#include "updater/UpdatesIniStandIn.h"

#include <QDir>

namespace vitralo {

namespace {
const QString Section = "Updates";
}

TUpdatesIni::TUpdatesIni(const QString& dataRoot) : FFileName(QDir(dataRoot).filePath("Updates.ini")) {}

void TUpdatesIni::ScrieNrES()
{
    ScrieValoareIni(FFileName, Section, "NrES", "0");
}

QString TUpdatesIni::AdresaUpdateInfo() const
{
    const QString address = CitesteValoareIni(FFileName, Section, "AdresaUpdate");
    return address.isEmpty() ? UpdaterTexts::AdresaUpdateInfoImplicita : address;
}

}  // namespace vitralo
