#include "app/startup/VerificareActualizari.h"

#include "platform/ini/MemIniFile.h"
#include "platform/numerics/DateTime.h"
#include "platform/ui/Shell.h"
#include "shared/product/ProgramVersion.h"

#include <QDir>

namespace vitralo {

namespace {

const QString Sectiune = QStringLiteral("Updates");
const QString CheieAuto = QStringLiteral("Auto");
const QString CheieData = QStringLiteral("Auto_Date");

QString FisierUpdates(const QString& dataRoot) { return QDir(dataRoot).filePath(QStringLiteral("Updates.ini")); }

} // namespace

QString ProgramActualizare(const QString& folderProgram)
{
    return QDir(folderProgram).filePath(QStringLiteral("ambrelo"));
}

bool PornesteActualizare(IShell& shell, const QString& folderProgram, bool automat)
{
    QStringList argumente {QString::number(ProgramVersion().release)};
    if (automat)
        argumente << QStringLiteral("-b");
    return shell.StartDetached(ProgramActualizare(folderProgram), argumente);
}

bool ActualizareAutomata(const QString& dataRoot)
{
    return TMemIniFile(FisierUpdates(dataRoot)).ReadBool(Sectiune, CheieAuto, true);
}

void ScrieActualizareAutomata(const QString& dataRoot, bool activa)
{
    TMemIniFile ini(FisierUpdates(dataRoot));
    ini.WriteBool(Sectiune, CheieAuto, activa);
    ini.UpdateFile();
}

bool VerificareZilnica(IShell& shell, const QString& dataRoot, const QString& folderProgram, const QDate& azi)
{
    TMemIniFile ini(FisierUpdates(dataRoot));
    if (!ini.ReadBool(Sectiune, CheieAuto, true))
        return false;
    const TDateTime astazi = QDateToDateTime(azi);
    if (DateOf(ini.ReadDate(Sectiune, CheieData, 0)) >= astazi)
        return true;
    PornesteActualizare(shell, folderProgram, true);
    ini.WriteDate(Sectiune, CheieData, astazi);
    ini.WriteBool(Sectiune, CheieAuto, true);
    ini.UpdateFile();
    return true;
}

} // namespace vitralo
