#pragma once

#include "app/reports/DateList.h"
#include "app/reports/ExportConsum.h"
#include "app/reports/Raportare.h"
#include "optimisation/results/OptiGeamTabele.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vitralo {

class IMessageWindow;
class TApplicationContext;

// The two questions the label commands ask: a number typed by the user (the
// value type 3 asks for a whole number), and a choice of values from a list
// offered all ticked (nothing when cancelled).
struct TAlegeriRaport {
    std::function<int(const QString& text, int tipValoare)> ReadValue;
    std::function<std::optional<QStringList>(const QStringList& values)> CheckList;
};

// Where the report commands of the main window keep what they share: the
// result tables of the process-wide optimisation, the two report data
// modules, the report component, the questions of the label commands and
// the consumption-export settings. Made once by the main window.
class TModulRapoarte {
public:
    // Binds "Consum" to the consumption dataset of the context.
    TModulRapoarte(TApplicationContext& context, QString folderRapoarte, QString dataRoot, TAfisareRaport afisare,
        TAlegeriRaport alegeri, IMessageWindow& mesaje);
    TModulRapoarte(const TModulRapoarte&) = delete;
    TModulRapoarte& operator=(const TModulRapoarte&) = delete;

    TOptiGeamTabele Tabele;
    TDateList DateList;
    TDateListGeamOpti DateListGeamOpti;
    TRaportare Raportare;
    TAlegeriRaport Alegeri;
    IMessageWindow& Mesaje;
    // Read at every export; by default "Setari.ini" with the format "FoxPro".
    std::function<TSetariExportConsum()> SetariExport;
    QString Lentrix = ProgramLentrix();
};

} // namespace vitralo
