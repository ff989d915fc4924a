#pragma once

#include "datamodel/consumption/Legaturi.h"
#include "shared/product/SharedRecords.h"

#include <QString>

namespace vitralo {

class IMessageWindow;
class TMemDataSet;
class TSqlQuery;

// The datasets a consumption calculation works on: the SQL data module's
// scratch query, catalogue and currency queries, and the consumption dataset.
struct TConsumData {
    TSqlQuery& uqTemp;
    TDataSet& uqUmpluturi;
    TSqlQuery& uqValuta;
    TMemDataSet& cdsConsum;
};

// Consumption and cost of the materials of the marked orders: for every pane
// the five material codes add the article's own consumption and evaluate its
// formula; prices end in the reference currency (the first of "Valuta" by
// "Ordine"). Missing articles, currencies and formula errors are messages.
class TConsum {
public:
    // Opens the article dataset, unfiltered; the destructor closes it.
    TConsum(TConsumData data, IMessageWindow& messages);
    // Over the program's data modules and message window.
    TConsum();
    ~TConsum();
    TConsum(const TConsum&) = delete;
    TConsum& operator=(const TConsum&) = delete;

    // Per pane position; `tableName` is "DimNeexec" or "DimExec".
    void CalculatieConsumPePozitie(const TArrayOfFisiere& fisiere, const QString& tableName);
    // Per order, or for all marked orders as one "Total" with `cumulatPerComenzi`.
    void CalculatieConsumPeComanda(const TArrayOfFisiere& fisiere, const QString& tableName, bool cumulatPerComenzi);
    // Per order and combination of the five codes.
    void CalculatieConsumPeComandaSiTermopan(const TArrayOfFisiere& fisiere, const QString& tableName);

    // One material code of one pane.
    void CalculeazaConsumArticol(const QString& code, const QString& orderName, const TProdus& product, int32_t pieces,
        int32_t height, int32_t width, const QString& typeName, const QString& detailedKey, const QString& productKey);
    // Prices of every consumption row in the reference currency.
    void ConvertesteValuta();

    // Factor of a quantity added to an existing row.
    double FDubiu = 1.0;

private:
    enum class TGrouping { Position, Order, Combination };
    void Calculate(const TArrayOfFisiere& fisiere, const QString& tableName, TGrouping grouping, bool cumulat);
    void OrderPerPosition(const TFisiere& order);
    void OrderTotal(const TFisiere& order, bool cumulat);
    void OrderPerCombination(const TFisiere& order);
    void PaneCodes(const TFisiere& order, const QString& orderName, const TProdus& product, const QString& typeName,
        const QString& detailedKey, const QString& productKey);

    TConsumData FData;
    IMessageWindow& FMessages;
    TFormulaEvaluator FEvaluator;
};

} // namespace vitralo
