#include "app/settings/ExportaCNC.h"

#include "app/settings/SetariModel.h"
#include "optimisation/export/ComandaNumerica.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/ui/UserPrompt.h"
#include "shared/utils/FileUtils.h"

#include <QFileInfo>
#include <QStringList>

namespace vitralo {

namespace {

// Stored folder texts may hold '\'; on disk the separator is '/'.
QString CaleDisc(const QString& text) { return QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')); }

void CopiazaInFolder(const QStringList& fisiere, const QString& folder, IUserPrompt& prompt)
{
    const QString destinatie = CuSeparatorFinal(CaleDisc(folder));
    for (const QString& fisier : fisiere) {
        if (!QFileInfo::exists(fisier))
            continue;
        while (!CopyFileSafe(fisier, destinatie + QFileInfo(fisier).fileName())) {
            if (prompt.Ask(IntrebareCopiereEsuata(fisier, CuSeparatorFinal(folder)), QString(), TMsgIcon::Warning,
                    TMsgButtons::OKCancel) != TMsgResult::OK)
                break;
        }
    }
}

void ScrieProgramele(const TSetariModel& setari, const TOptiGeamBaza& opti, IUserPrompt& prompt)
{
    if (!setari.ExportaOpti)
        return;
    QString copie = setari.SalveazaAutomatInCopie ? setari.AdresaSalvareComUtil.trimmed() : QString();
    if (!copie.isEmpty() && !QFileInfo(CaleDisc(copie)).isDir()) {
        prompt.Ask(QStringLiteral("Folderul \"%1\" pentru copiile programelor de debitare nu exista. "
                                  "Programele nu au fost copiate.")
                       .arg(copie),
            QString(), TMsgIcon::Warning, TMsgButtons::OK);
        copie.clear();
    }
    const QStringList formate = setari.FormateCNCBifate();
    const TSetariGauri gauri {static_cast<double>(setari.DistGaura), setari.DiametruGaura / 2.0};
    for (const TGeamOpti& geam : opti.ListaGeamuri) {
        QStringList fisiere;
        for (const QString& format : formate) {
            QString scrise;
            GenereazaComandaUtilaj(geam, format, gauri, scrise);
            fisiere << scrise.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        if (!copie.isEmpty())
            CopiazaInFolder(fisiere, copie, prompt);
    }
}

} // namespace

QString IntrebareCopiereEsuata(const QString& fisier, const QString& folder)
{
    return QStringLiteral("Copierea fisierului \"") + fisier + QStringLiteral("\" cu optimizarea in \"") + folder +
        QStringLiteral("\"a esuat. Incerc din nou?");
}

void ExportaCNC(TSetariModel& setari, const TOptiGeamBaza& opti, IUserPrompt& prompt)
{
    NrProgramBavelloni = setari.NrProgramBavelloni;
    const auto pastreazaContorul = [&setari] {
        if (NrProgramBavelloni == setari.NrProgramBavelloni)
            return;
        setari.NrProgramBavelloni = NrProgramBavelloni;
        setari.Salveaza();
    };
    try {
        ScrieProgramele(setari, opti, prompt);
    } catch (...) {
        pastreazaContorul();
        throw;
    }
    pastreazaContorul();
}

} // namespace vitralo
