#include "updater/UpdaterFlow.h"

#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"
#include "updater/HistoryText.h"
#include "updater/UpdateError.h"
#include "updater/UpdateFiles.h"
#include "updater/UpdaterTexts.h"
#include "updater/UpdatesIni.h"

#include "platform/clock/Clock.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QUrl>

#include <climits>
#include <optional>

namespace vitralo {

namespace {

// Downloads read into memory are small texts; anything larger is not ours.
constexpr qint64 MaxDescriere = 1 << 20;
constexpr qint64 MaxIstoric = 4 << 20;

QString TitluUpdate() { return "Update " + UpdaterTexts::Produs; }

int Kilo(qint64 bytes) { return bytes > 0 ? static_cast<int>(std::min<qint64>(bytes / 1024, INT_MAX)) : 0; }

int32_t ReleaseInstalat(const QStringList& argumente)
{
    bool ok = false;
    const int32_t release = argumente.value(0).trimmed().toInt(&ok, 10);
    return ok ? release : INT32_MAX;
}

} // namespace

TUpdaterFlow::TUpdaterFlow(TUpdaterContext context, IUpdaterWindow& window, IUserPrompt& prompt, IShell& shell)
    : FContext(std::move(context)), FWindow(window), FPrompt(prompt), FShell(shell), FHttp(FContext.timeouts)
{
    FswInFundal = FContext.argumente.value(1) == "-b";
    FHttp.SetProgress([this](qint64 received) { return Progres(received); });
}

QString TUpdaterFlow::FolderActualizari() const { return QDir(FContext.dataRoot).filePath("Updates"); }

void TUpdaterFlow::Reafiseaza() { FWindow.Afiseaza(FEcran); }

void TUpdaterFlow::Termina()
{
    FTerminat = true;
    FHttp.Cancel();
    FWindow.Termina();
}

void TUpdaterFlow::AdaugaMesaj(const QString& text)
{
    FEcran.mesaje += text;
    FEcran.mesajeVizibil = true;
}

bool TUpdaterFlow::TermenDepasit() const
{
    return FswInFundal && FNrPas == 1 && CurrentClock().NowMs() >= FTermenFundal;
}

bool TUpdaterFlow::Progres(qint64 received)
{
    // The transfer calls here also while no byte arrives.
    if (TermenDepasit()) {
        Termina();
        return false;
    }
    FEcran.stare = QString::number(Kilo(received)) + " kb";
    FEcran.progresPozitie = Kilo(received);
    if (FEcran.progresMaxim > 0) {
        const qint64 percent = static_cast<qint64>(FEcran.progresPozitie) * 100 / FEcran.progresMaxim;
        FEcran.titluAplicatie = QString::number(percent) + "% update " + UpdaterTexts::Produs;
    }
    Reafiseaza();
    return !FTerminat;
}

void TUpdaterFlow::VerificaActualizari()
{
    FswAPornit = true;
    if (FContext.argumente.value(0).isEmpty()) {
        FPrompt.Ask(UpdaterTexts::TrebuiePornit + UpdaterTexts::Produs, QString(), TMsgIcon::None, TMsgButtons::OK);
        Termina();
        return;
    }
    FNrPas = 1;
    FTermenFundal = CurrentClock().NowMs() + FContext.termenFundalMs;
    const int32_t instalat = ReleaseInstalat(FContext.argumente);
    FEcran.pasIngrosat = 1;
    Reafiseaza();

    TUpdatesIni ini(FContext.dataRoot);
    QString host = QUrl(UpdaterTexts::AdresaUpdateInfoImplicita).host();
    try {
        const QString adresa = ini.AdresaUpdateInfo();
        host = QUrl(adresa).host();
        ini.ScrieNrES();
        FInfo = CitesteUpdateInfo(FHttp.Get(adresa, MaxDescriere));
        if (FTerminat)
            return;
        if (FInfo.Release > instalat) {
            IncarcaIstoric();
            if (FTerminat)
                return;
            FEcran.titluAplicatie = TitluUpdate();
            FEcran.bifePas[0] = FEcran.bifePas[1] = true;
            FEcran.pasIngrosat = 2;
            FEcran.istoricVizibil = true;
            FEcran.progresVizibil = false;
            FEcran.continuareVizibil = true;
            FNrPas = 2;
            if (FswInFundal) {
                FWindow.AfiseazaNormal();
                FEcran.continuareFocalizat = true;
            }
        } else if (FswInFundal) {
            Termina();
            return;
        } else {
            FEcran.mesaje = UpdaterTexts::NicioActualizare;
            FEcran.mesajeVizibil = true;
        }
    } catch (const std::exception& error) {
        if (FTerminat)
            return;
        if (FswInFundal) {
            Termina();
            return;
        }
        AdaugaMesaj(FormatS(UpdaterTexts::EroareConectare, host) + "\r\n" + ExceptionText(error) + "\r\n" + "\r\n");
    }
    Reafiseaza();
    FWindow.AduceInFata();
}

void TUpdaterFlow::IncarcaIstoric()
{
    // The offer stands without its history when that cannot be fetched.
    try {
        FEcran.progresVizibil = true;
        Reafiseaza();
        const QString adresa = CodificaSpatiiURL(FInfo.CaleUpdate + FInfo.FisierIstoric);
        FEcran.progresMaxim = Kilo(FHttp.ContentLength(adresa));
        FEcran.istoric = TextIstoric(FHttp.Get(adresa, MaxIstoric));
    } catch (const std::exception&) {
    }
}

void TUpdaterFlow::DescarcaActualizarea()
{
    FEcran.continuareVizibil = false;
    FEcran.continuareFocalizat = false;
    FEcran.istoricVizibil = false;
    FNrPas = 3;
    FEcran.pasIngrosat = 3;
    Reafiseaza();

    try {
        sFile = CaleInstalator(FolderActualizari(), FInfo.Fisier);
        const bool valid = QFile::exists(sFile) && SumaControlFisier(sFile) == FInfo.CRC_Fisier;
        if (!valid) {
            const bool sumaCorecta = DescarcaInstalator(sFile);
            if (FTerminat)
                return;
            if (!sumaCorecta) {
                FEcran.progresVizibil = false;
                AdaugaMesaj(FormatS(UpdaterTexts::SumaControl, FInfo.Fisier) + "\r\n\r\n");
                FEcran.continuareVizibil = true;
                FEcran.continuareFocalizat = true;
                Reafiseaza();
                FWindow.AduceInFata();
                return;
            }
        }
    } catch (const std::exception& error) {
        if (FTerminat)
            return;
        AdaugaMesaj(UpdaterTexts::EroareDescarcare + "\r\n" + ExceptionText(error) + "\r\n\r\n");
        Reafiseaza();
        FWindow.AduceInFata();
        return;
    }
    FNrPas = 4;
    FEcran.bifePas[2] = true;
    FEcran.pasIngrosat = 4;
    FEcran.continuareVizibil = true;
    FEcran.continuareFocalizat = true;
    Reafiseaza();
    FWindow.AduceInFata();
}

bool TUpdaterFlow::DescarcaInstalator(const QString& fisier)
{
    GolesteFolder(FolderActualizari());
    const QString adresa = CodificaSpatiiURL(FInfo.CaleUpdate + FInfo.Fisier);
    FEcran.progresFisier = FInfo.Fisier;
    FEcran.progresPozitie = 0;
    FEcran.progresVizibil = true;
    Reafiseaza();
    FEcran.progresMaxim = Kilo(FHttp.ContentLength(adresa));
    FEcran.stare.clear();
    FEcran.stareVizibil = true;
    Reafiseaza();

    // The download lands beside its final name and takes that name only when its
    // check sum matches: a broken or foreign file never stands as the installer.
    QSaveFile file(fisier);
    if (!file.open(QIODevice::WriteOnly))
        throw EUpdateError(FileErrorMessage(TFileAction::Create, file));
    TSumaControl suma;
    bool eroareScriere = false;
    FHttp.Get(adresa, [&](const char* data, size_t size) {
        if (file.write(data, static_cast<qint64>(size)) != static_cast<qint64>(size)) {
            eroareScriere = true;
            return false;
        }
        suma.Adauga(data, size);
        return true;
    });
    FEcran.titluAplicatie = TitluUpdate();
    if (eroareScriere)
        throw EUpdateError(FileErrorMessage(TFileAction::Write, file));
    if (suma.Valoare() != FInfo.CRC_Fisier) {
        file.cancelWriting();
        return false;
    }
    if (!CommitWhole(file))
        throw EUpdateError(FileErrorMessage(TFileAction::Write, file));
    return true;
}

void TUpdaterFlow::InstaleazaActualizarea()
{
    FEcran.continuareVizibil = false;
    FEcran.continuareFocalizat = false;
    FEcran.istoricVizibil = false;
    FEcran.progresVizibil = false;
    Reafiseaza();

    if (FContext.vitraloRuleaza && FContext.vitraloRuleaza()) {
        FEcran.mesajeVizibil = false;
        Reafiseaza();
        if (FContext.asteapta)
            FContext.asteapta(200);
        FEcran.mesaje = UpdaterTexts::Produs + UpdaterTexts::TrebuieInchis + "\r\n\r\n";
        FEcran.mesajeVizibil = true;
        FEcran.continuareVizibil = true;
        FEcran.continuareFocalizat = true;
        Reafiseaza();
        FWindow.AduceInFata();
        return;
    }
    if (QDir(FContext.folderProgram).exists()) {
        // Downloads arrive without the right to run; the installer needs it.
        QFile::setPermissions(sFile, QFile::permissions(sFile) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        FShell.StartDetached(sFile, {}, FContext.folderProgram);
    }
    Termina();
}

void TUpdaterFlow::btnContinueClick()
{
    switch (FNrPas) {
    case 2:
    case 3:
        DescarcaActualizarea();
        break;
    case 4:
        InstaleazaActualizarea();
        break;
    default:
        break;
    }
}

void TUpdaterFlow::btnCancelClick() { Termina(); }

} // namespace vitralo
