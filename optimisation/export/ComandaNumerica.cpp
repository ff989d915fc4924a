#include "optimisation/export/ComandaNumerica.h"

#include "optimisation/export/ExportHandlers.h"
#include "platform/files/SaveFile.h"
#include "platform/ini/FileErrors.h"
#include "platform/ui/UserPrompt.h"
#include "shared/product/DataFolders.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>
#include <vector>

namespace vitralo {

int NrProgramBavelloni = 1;

namespace {

struct TFormatCNC {
    const char* nume;
    void (*handler)(const TContextComanda&);
};

constexpr TFormatCNC Formate[] = {
    {"Bottero", HandlerBottero},
    {"Picola ELCO EM19", HandlerELCO},
    {"CMS", HandlerCMS},
    {"Mach3", HandlerMach3},
    {"Euromec CutterNC", HandlerEuromec},
    {"Turomas", HandlerTuromas},
    {"Bavelloni CUT", HandlerBavelloniCUT},
    {"DXF per geam", HandlerDXFPerGeam},
    {"DXF comasat", HandlerDXFComasat},
};

[[noreturn]] void EroareCreare(const QString& AFisier, const QString& AMotiv) { throw EFCreateError(AFisier, AMotiv); }

} // namespace

QStringList FormateDebitareCNC()
{
    QStringList nume;
    for (const TFormatCNC& f : Formate)
        nume << QString::fromLatin1(f.nume);
    return nume;
}

void GenereazaComandaUtilaj(
    const TGeamOpti& AGeam, const QString& AFormat, const TSetariGauri& AGauri, QString& AFisiere)
{
    AFisiere.clear();
    if (AGeam.Opti.empty())
        return;
    const TFormatCNC* format = nullptr;
    for (const TFormatCNC& f : Formate) {
        if (AFormat == QLatin1String(f.nume)) {
            format = &f;
            break;
        }
    }
    const QString folder = DataRoot5() + QStringLiteral("ComandaUtilaje/");
    if (!QDir().mkpath(folder))
        throw EFCreateError(folder, FileErrorReason(folder, TFileAction::CreateFolder));
    if (!format)
        return;
    format->handler(TContextComanda {AGeam, AGauri, folder, AFisiere});
}

QString NumeFisierOptimizare(const TGeamOpti& AGeam)
{
    const QString numar = QString::number(AGeam.NrOpti);
    const qsizetype rest = 8 - numar.size();
    return rest > 0 ? numar + AGeam.Cod.left(rest) : numar;
}

void VerificaNumeFisier(const QString& AFolder, const QString& ANume)
{
    static const QString interzise = QStringLiteral("/\\:*?\"<>|");
    bool bun = !ANume.isEmpty() && !ANume.contains(QLatin1String(".."));
    for (QChar c : ANume) {
        if (c.unicode() < 32 || c.unicode() == 127 || interzise.contains(c))
            bun = false;
    }
    if (!bun)
        EroareCreare(AFolder + ANume, QStringLiteral("numele nu poate fi folosit pentru un fisier"));
}

void ScrieFisierComanda(const QString& AFisier, const std::function<void(QIODevice&)>& AScriere)
{
    // Written beside the old program and put in its place whole: a full disk
    // never leaves the cutting table half a program, nor none.
    QSaveFile fisier(AFisier);
    if (!fisier.open(QIODevice::WriteOnly))
        throw EFCreateError(fisier);
    AScriere(fisier);
    if (!CommitWhole(fisier))
        throw EFCreateError(fisier);
}

// Shared by the handlers

void AfiseazaMesajCNC(const QString& AText) { ShowMessage(AText); }

QString TContextComanda::Cale(const QString& ANume) const
{
    VerificaNumeFisier(Folder, ANume);
    return Folder + ANume;
}

void ScrieText(const QString& AFisier, const QString& AText)
{
    ScrieFisierComanda(AFisier, [&](QIODevice& stream) { WriteAnsiText(AText, stream); });
}

QString CuZerouri(int AValoare, int ADigits)
{
    if (AValoare < 0)
        return QLatin1Char('-') +
            QStringLiteral("%1").arg(-static_cast<long long>(AValoare), ADigits - 1, 10, QLatin1Char('0'));
    return QStringLiteral("%1").arg(AValoare, ADigits, 10, QLatin1Char('0'));
}

bool AreGeamuri(const TPasTaiere* ANod)
{
    std::vector<const TPasTaiere*> stiva {ANod};
    while (!stiva.empty()) {
        const TPasTaiere* n = stiva.back();
        stiva.pop_back();
        if (!n)
            continue;
        if (n->Geam)
            return true;
        stiva.push_back(n->Rest1.get());
        stiva.push_back(n->Rest2.get());
    }
    return false;
}

} // namespace vitralo
