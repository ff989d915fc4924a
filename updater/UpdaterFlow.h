#pragma once

#include "platform/http/HttpClient.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"
#include "updater/UpdateInfo.h"
#include "updater/UpdaterScreen.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace vitralo {

// What the flow needs from outside; tests hand in scripted parts.
struct TUpdaterContext {
    QStringList argumente; // the command line without the program
    QString dataRoot; // "Updates.ini" and "Updates/" live here
    QString folderProgram; // the installer starts there
    THttpTimeouts timeouts;
    std::function<bool()> vitraloRuleaza; // a Vitralo of this user is running
    std::function<void(int ms)> asteapta; // pause before the "close Vitralo" message
    // The whole background check (description and history) ends silently
    // after this long, however slowly the server keeps sending.
    int termenFundalMs = 5 * 60 * 1000;
};

// The four steps of the update program: check, offer, download, install.
class TUpdaterFlow {
public:
    TUpdaterFlow(TUpdaterContext context, IUpdaterWindow& window, IUserPrompt& prompt, IShell& shell);

    // Start: true when the check runs in the background ("-b").
    bool InFundal() const { return FswInFundal; }
    int NrPas() const { return FNrPas; }
    bool APornit() const { return FswAPornit; }
    bool Terminat() const { return FTerminat; }
    const TUpdaterScreen& Ecran() const { return FEcran; }
    const QString& FisierLocal() const { return sFile; }

    void VerificaActualizari(); // step 1, and step 2 when a newer release is offered
    void DescarcaActualizarea(); // step 3
    void InstaleazaActualizarea(); // step 4

    void btnContinueClick();
    void btnCancelClick();

private:
    void Reafiseaza();
    void Termina();
    void AdaugaMesaj(const QString& text);
    void IncarcaIstoric();
    // False when the download arrived with a wrong check sum (and was dropped).
    bool DescarcaInstalator(const QString& fisier);
    bool Progres(qint64 received);
    bool TermenDepasit() const;
    QString FolderActualizari() const;

    TUpdaterContext FContext;
    IUpdaterWindow& FWindow;
    IUserPrompt& FPrompt;
    IShell& FShell;
    THttpClient FHttp;
    TUpdateInfo FInfo;
    TUpdaterScreen FEcran;

    int FNrPas = 0;
    bool FswAPornit = false;
    bool FswInFundal = false;
    bool FTerminat = false;
    int64_t FTermenFundal = 0; // CurrentClock() milliseconds
    QString sFile;
};

} // namespace vitralo
