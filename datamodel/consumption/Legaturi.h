#pragma once

#include "shared/product/SharedRecords.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vitralo {

class TDataSet;
class TMessageTree;
class TFormulaEvaluator;

// One function of consumption formulas: its name and its operation on the
// call's arguments.
struct TFunctie {
    QString Nume;
    bool (*Func)(TFormulaEvaluator& evaluator, const QStringList& arguments) = nullptr;
};

// The eight functions, in lookup order.
const std::vector<TFunctie>& FormulaFunctions();

// Lines of a formula text: split on any run of CR and LF, trimmed, blank ones left out.
QStringList SplitFormulaLines(const QString& text);
// One optional leading '-' and one or more decimal digits, nothing else.
bool IsIntegerTextSigned(const QString& text);
// The text with only the lines whose function is registered (names compared
// ignoring case), joined with CR LF; `changed` tells whether a non-blank line
// was dropped.
QString KeepKnownFunctionLines(const QString& text, bool& changed);

// The keys and product under which consumption rows are added.
struct TConsumptionKeys {
    QString FisierCom;
    QString Produs;
    QString ProdusDetaliat;
    QString DenTermopan;
};

// One consumption row as AddConsumptionRow receives it.
struct TConsumptionRow {
    QString Valuta;
    double PretCuTaxe = 0;
    double ProcentPierdere = 0;
    double Cantitate = 0;
    QString UM;
    QString Denumire;
    QString CodMag;
    QString Categorie;
};

// Adds the row to the consumption dataset, or adds its quantity (times
// `repeatFactor`) and the product's pieces and area to the row with the same
// order name, product key and article code. Keys are cut to their columns
// first, so that long keys still find their row.
void AddConsumptionRow(TDataSet& consum, const TConsumptionKeys& keys, const TConsumptionRow& row,
    const TProdus& product, double repeatFactor = 1.0);

// The interpreter of the consumption formulas kept by catalogue articles in
// their column "Functii": one call per line, each adding a consumption row for
// another article and descending into that article's own formula. Errors
// never stop an evaluation; each one becomes a top-level line of the message
// tree. A formula that reaches an article already being evaluated, or goes
// deeper than MaxFormulaDepth, gets a line and is not followed further.
class TFormulaEvaluator {
public:
    static constexpr int MaxFormulaDepth = 32;

    TFormulaEvaluator(TDataSet& consum, TMessageTree& messages);

    // Evaluates the formula for one pane: sets the context, runs the formula
    // with the multiplier and puts the pane, keys, dataset and multiplier back
    // (label and product stay). `articleCode`, when given, is the article whose
    // formula this is, so that a formula consuming it again is caught.
    bool EvaluateFormulaFor(const QString& formula, int32_t x, int32_t y, const TConsumptionKeys& keys,
        TDataSet& articles, double multiplier, const QString& label, const TProdus& product,
        const QString& articleCode = {});
    // Runs every line of the formula with the multiplier in the current context.
    bool EvaluateFormula(const QString& formula, double multiplier);

    // Context read by the functions.
    const QString& Label() const { return FLabel; }
    double Multiplier() const { return FMultiplier; }
    int32_t X() const { return FX; }
    int32_t Y() const { return FY; }
    void AddMessage(const QString& text);

    // The steps every quantity function shares; see FormulaFunctions.
    enum class TQuantityKind { BucPerArt, BucPerBuc, BucPerml, BucPerMP, gPerPer, KgPerPer, mlPerPer };
    bool CallQuantityFunction(TQuantityKind kind, const QString& name, const QStringList& arguments);

private:
    struct TParsedCall {
        QString Name;
        QStringList Arguments;
    };
    bool ParseFormulaCall(const QString& line, TParsedCall& call);
    bool CallFormulaFunction(const TParsedCall& call);

    TDataSet& FConsum;
    TMessageTree& FMessages;
    QString FLabel;
    TProdus FProdus;
    double FMultiplier = 1;
    int32_t FX = 0;
    int32_t FY = 0;
    TDataSet* FArticles = nullptr;
    TConsumptionKeys FKeys;
    // Articles whose formulas are being evaluated, outermost first.
    QStringList FChain;
};

} // namespace vitralo
