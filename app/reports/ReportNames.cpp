#include "app/reports/ReportNames.h"

#include "platform/report/ReportError.h"
#include "shared/utils/FileUtils.h"

namespace vitralo {

QString NumeRaport(const QString& fisierSablon)
{
    const QString nume = FileNameWithoutExt(fisierSablon);
    if (nume.size() > 200)
        return nume.left(194) + QStringLiteral("....)");
    return nume;
}

QMap<QString, QString> VariabileRaport(const QStringList& parametrii)
{
    QMap<QString, QString> variabile;
    for (qsizetype i = 0; i < parametrii.size(); i += 2) {
        const QString& nume = parametrii[i];
        if (i + 1 >= parametrii.size())
            throw EReportError(QStringLiteral("Parametrul \"%1\" al raportului nu are valoare.").arg(nume));
        if (variabile.contains(nume))
            throw EReportError(QStringLiteral("Parametrul \"%1\" al raportului este dat de doua ori.").arg(nume));
        variabile.insert(nume, parametrii[i + 1]);
    }
    return variabile;
}

QString FisierSablonRaport(const QString& folderRapoarte, const QString& nume)
{
    return folderRapoarte + nume + QStringLiteral(".fr3");
}

} // namespace vitralo
