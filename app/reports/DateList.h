#pragma once

#include "shared/data/KVClientDataSet.h"

#include <QString>

#include <vector>

namespace vitralo {

class TDataSet;
class TOptiGeamTabele;

// A dataset published to reports under the name templates use. It neither
// opens nor closes its dataset; it may be bound to none.
struct TReportDataSet {
    QString UserName;
    TDataSet* DataSet = nullptr;
};

// The report data module of the main window: the two label datasets it
// fills, and the four datasets it publishes to the reports ("EticTerm",
// "EticGeam", "DimTermopane", "Consum").
class TDateList {
public:
    // Both label datasets created empty and open, without a change log.
    TDateList();
    TDateList(const TDateList&) = delete;
    TDateList& operator=(const TDateList&) = delete;

    // One row per insulating-glass unit label.
    TKVClientDataSet cdsEticTerm {QStringLiteral("cdsEticTerm")};
    // One row per glass pane label.
    TKVClientDataSet cdsEticGeam {QStringLiteral("cdsEticGeam")};

    TReportDataSet frxEticTermDS {QStringLiteral("EticTerm"), &cdsEticTerm};
    TReportDataSet frxEticGeamDS {QStringLiteral("EticGeam"), &cdsEticGeam};
    // Bound by the main window to the pane view of the active tab.
    TReportDataSet frxDimTermopaneDS {QStringLiteral("DimTermopane"), nullptr};
    // Bound by the main window to the consumption result.
    TReportDataSet frxConsumDS {QStringLiteral("Consum"), nullptr};

    std::vector<TReportDataSet*> ReportDataSets();
    // The report dataset of that name, ignoring letter case; null when none.
    TReportDataSet* FindReportDataSet(const QString& name);
};

// The report data module of the optimisation reports: the four result
// datasets of the process-wide result object's tables.
class TDateListGeamOpti {
public:
    explicit TDateListGeamOpti(TOptiGeamTabele& tabele);
    TDateListGeamOpti(const TDateListGeamOpti&) = delete;
    TDateListGeamOpti& operator=(const TDateListGeamOpti&) = delete;

    TOptiGeamTabele& Tabele() const { return FTabele; }

    TReportDataSet frxOptiGeamDS;
    TReportDataSet frxListaCapetiOptiDS;
    TReportDataSet frxListaTermopaneOptiDS;
    TReportDataSet frxListaGeamuriOptiDS;

    std::vector<TReportDataSet*> ReportDataSets();

private:
    TOptiGeamTabele& FTabele;
};

// The label fields, in their order, on closed datasets.
void DefineEticTermFields(TFieldDefs& defs);
void DefineEticGeamFields(TFieldDefs& defs);

} // namespace vitralo
