#pragma once

#include "platform/report/PreparedReport.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vitralo {

class IUserPrompt;
class TDateList;
class TDateListGeamOpti;
class TReport;

// Shows a prepared report modally; `fisierSablon` is the template it came from.
using TAfisareRaport = std::function<void(TPreparedReport raport, const QString& fisierSablon)>;

// What the optimisation window calls to preview a report by name, with
// alternating parameter names and values.
using TProceduraPrevizualizare = std::function<void(const QString& nume, const QStringList& parametrii)>;

// The main window's report component without the window: templates loaded by
// name from the report folder, the named parameters, the two report data
// modules bound to every report (their datasets, the cut-sheet object and the
// report-script functions), and the preview through `afisare`. What a
// report's script changes in the order or filter of the module's datasets
// is put back once the report is prepared.
class TRaportare {
public:
    // `folderRapoarte` and `dataRoot` end with '/'; report scripts write
    // text files only below the data root.
    TRaportare(TDateList& dateList, TDateListGeamOpti& dateListGeamOpti, IUserPrompt& prompt, QString folderRapoarte,
        QString dataRoot, TAfisareRaport afisare);
    ~TRaportare();
    TRaportare(const TRaportare&) = delete;
    TRaportare& operator=(const TRaportare&) = delete;

    // Where the report commands tell the user why nothing is shown.
    IUserPrompt& Prompt() const { return FPrompt; }

    // Loads the template folder + fileName + ".fr3". False, with nothing
    // loaded, when the file is missing; a damaged template raises EReportError.
    bool SelecteazaRaport(const QString& fileName);
    // Prepares the loaded report under its name (NumeRaport). Raises when
    // nothing is loaded.
    TPreparedReport GenereazaRaport(bool ptImprimanta);
    // Takes the parameters (a repeated name raises before anything is
    // loaded), loads, prepares and shows the report. A missing template is
    // told to the user with its path and nothing is shown. False when
    // nothing was shown. `subiect`: the one order the report is for, which
    // names a saved copy; empty when it covers several.
    bool PrevizualizeazaRaport(const QString& nume, const QStringList& parametrii = {}, const QString& subiect = {});
    // PrevizualizeazaRaport bound to this component.
    TProceduraPrevizualizare ProceduraPrevizualizare();

    // The parameters of the last preview, by name.
    const QMap<QString, QString>& VariabileFR() const { return FVariabileFR; }
    // The template loaded last (empty when none): what "Modifica documentele" opens.
    const QString& FisierSablon() const { return FFisierSablon; }
    const QString& FolderRapoarte() const { return FFolderRapoarte; }
    TDateList& DateList() const { return FDateList; }
    TDateListGeamOpti& DateListGeamOpti() const { return FDateListGeamOpti; }

private:
    TDateList& FDateList;
    TDateListGeamOpti& FDateListGeamOpti;
    IUserPrompt& FPrompt;
    QString FFolderRapoarte;
    QString FDataRoot;
    TAfisareRaport FAfisare;
    std::unique_ptr<TReport> FReport;
    std::unique_ptr<QObject> FFunctii;
    QMap<QString, QString> FVariabileFR;
    QString FFisierSablon;
};

} // namespace vitralo
