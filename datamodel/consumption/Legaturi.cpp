#include "datamodel/consumption/Legaturi.h"

#include "datamodel/messages/MessageFormat.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/dataset/DataSet.h"
#include "shared/data/DataSetUtils.h"
#include "shared/product/MessageTable.h"
#include "shared/product/ProductFormulas.h"
#include "shared/utils/NumberText.h"

#include <QRegularExpression>

namespace vitralo {

namespace {

// Texts of the cases the catalogue's formulas must not reach.
const QString MesajFormulaCiclica =
    QStringLiteral("%s - Formula articolului %s il consuma din nou, nu se mai urmareste");
const QString MesajFormulaPreaAdanca =
    QStringLiteral("%s - Formulele de sub articolul %s au prea multe niveluri, nu se mai urmaresc");
const QString MesajParametruZero = QStringLiteral("%s - Parametrul %s din %s nu poate fi 0 !");

template <TFormulaEvaluator::TQuantityKind Kind>
bool QuantityFunction(TFormulaEvaluator& evaluator, const QStringList& arguments);

bool Mg(TFormulaEvaluator&, const QStringList&) { return true; }

const QString& NameOf(TFormulaEvaluator::TQuantityKind kind);

double FieldFloatOr(TDataSet& dataSet, const QString& name, double fallback)
{
    const TField* field = dataSet.FindField(name);
    return field ? field->AsFloat() : fallback;
}

QString CutToField(TDataSet& dataSet, const QString& name, const QString& text)
{
    const TField& field = dataSet.FieldByName(name);
    return field.Size() > 0 && text.size() > field.Size() ? text.left(field.Size()) : text;
}

} // namespace

const std::vector<TFunctie>& FormulaFunctions()
{
    using K = TFormulaEvaluator::TQuantityKind;
    static const std::vector<TFunctie> table = {
        {QStringLiteral("BucPerArt"), &QuantityFunction<K::BucPerArt>},
        {QStringLiteral("BucPerBuc"), &QuantityFunction<K::BucPerBuc>},
        {QStringLiteral("BucPerml"), &QuantityFunction<K::BucPerml>},
        {QStringLiteral("BucPerMP"), &QuantityFunction<K::BucPerMP>},
        {QStringLiteral("gPerPer"), &QuantityFunction<K::gPerPer>},
        {QStringLiteral("KgPerPer"), &QuantityFunction<K::KgPerPer>},
        {QStringLiteral("mlPerPer"), &QuantityFunction<K::mlPerPer>},
        {QStringLiteral("MG"), &Mg},
    };
    return table;
}

namespace {

const QString& NameOf(TFormulaEvaluator::TQuantityKind kind)
{
    return FormulaFunctions().at(static_cast<size_t>(kind)).Nume;
}

template <TFormulaEvaluator::TQuantityKind Kind>
bool QuantityFunction(TFormulaEvaluator& evaluator, const QStringList& arguments)
{
    return evaluator.CallQuantityFunction(Kind, NameOf(Kind), arguments);
}

const TFunctie* FindFunction(const QString& name)
{
    const QString upper = name.toUpper();
    for (const TFunctie& function : FormulaFunctions())
        if (function.Nume.toUpper() == upper)
            return &function;
    return nullptr;
}

} // namespace

QStringList SplitFormulaLines(const QString& text)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    QStringList lines;
    for (const QString& line : text.split(breaks)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    return lines;
}

bool IsIntegerTextSigned(const QString& text)
{
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

QString KeepKnownFunctionLines(const QString& text, bool& changed)
{
    changed = false;
    if (text.trimmed().isEmpty())
        return {};
    QStringList kept;
    for (const QString& line : SplitFormulaLines(text)) {
        const qsizetype open = line.indexOf(u'(');
        const QString name = open < 0 ? QString() : line.left(open).trimmed();
        if (!name.isEmpty() && FindFunction(name))
            kept << line;
        else
            changed = true;
    }
    return kept.join(QStringLiteral("\r\n"));
}

void AddConsumptionRow(TDataSet& consum, const TConsumptionKeys& keys, const TConsumptionRow& row,
    const TProdus& product, double repeatFactor)
{
    const QString fisierCom = CutToField(consum, QStringLiteral("FisierCom"), keys.FisierCom);
    const QString produs = CutToField(consum, QStringLiteral("Produs"), keys.Produs);
    const QString codMag = CutToField(consum, QStringLiteral("COD_MAG"), row.CodMag);
    if (consum.Locate(QStringLiteral("FisierCom;Produs;COD_MAG"), QVariantList {fisierCom, produs, codMag})) {
        consum.Edit();
        TField& cantitate = consum.FieldByName(QStringLiteral("CANTITATE"));
        cantitate.SetAsFloat(cantitate.AsFloat() + row.Cantitate * repeatFactor);
        TField& bucati = consum.FieldByName(QStringLiteral("Produs_Cantitate"));
        bucati.SetAsInteger(bucati.AsInteger() + product.Cantitate);
        TField& suprafata = consum.FieldByName(QStringLiteral("Produs_Suprafata"));
        suprafata.SetAsFloat(suprafata.AsFloat() + product.Suprafata);
    } else {
        consum.Append();
        consum.FieldByName(QStringLiteral("FisierCom")).SetAsString(fisierCom);
        consum.FieldByName(QStringLiteral("POZITIE")).SetAsInteger(0);
        consum.FieldByName(QStringLiteral("PRODUS")).SetAsString(produs);
        consum.FieldByName(QStringLiteral("Produs_CodInternCom")).SetAsString(product.CodInternCom);
        consum.FieldByName(QStringLiteral("Produs_Cod")).SetAsString(product.Cod);
        consum.FieldByName(QStringLiteral("Produs_Descriere")).SetAsString(product.Descriere);
        consum.FieldByName(QStringLiteral("Produs_Cantitate")).SetAsInteger(product.Cantitate);
        consum.FieldByName(QStringLiteral("Produs_Suprafata")).SetAsFloat(product.Suprafata);
        consum.FieldByName(QStringLiteral("DenTermopan")).SetAsString(keys.DenTermopan);
        consum.FieldByName(QStringLiteral("Categorie")).SetAsString(row.Categorie);
        consum.FieldByName(QStringLiteral("COD_MAG")).SetAsString(codMag);
        consum.FieldByName(QStringLiteral("DENUMIRE")).SetAsString(row.Denumire);
        consum.FieldByName(QStringLiteral("UM")).SetAsString(row.UM);
        consum.FieldByName(QStringLiteral("CANTITATE")).SetAsFloat(row.Cantitate);
        consum.FieldByName(QStringLiteral("ProcentPIERDERE")).SetAsFloat(row.ProcentPierdere);
        consum.FieldByName(QStringLiteral("PRETCUTAXE")).SetAsFloat(row.PretCuTaxe);
        consum.FieldByName(QStringLiteral("VALUTA")).SetAsString(row.Valuta);
        consum.FieldByName(QStringLiteral("ProdusDetaliat")).SetAsString(keys.ProdusDetaliat);
    }
    PostWithKeyViolationText(consum);
}

TFormulaEvaluator::TFormulaEvaluator(TDataSet& consum, TMessageTree& messages)
    : FConsum(consum), FMessages(messages) { }

void TFormulaEvaluator::AddMessage(const QString& text) { FMessages.AddTop(text); }

bool TFormulaEvaluator::EvaluateFormulaFor(const QString& formula, int32_t x, int32_t y, const TConsumptionKeys& keys,
    TDataSet& articles, double multiplier, const QString& label, const TProdus& product, const QString& articleCode)
{
    const double oldMultiplier = FMultiplier;
    const int32_t oldX = FX;
    const int32_t oldY = FY;
    TDataSet* const oldArticles = FArticles;
    const TConsumptionKeys oldKeys = FKeys;
    const QStringList oldChain = FChain;
    FLabel = label;
    FProdus = product;
    FKeys = keys;
    FArticles = &articles;
    FMultiplier = multiplier;
    FX = x;
    FY = y;
    if (!articleCode.isEmpty())
        FChain << articleCode;
    struct TRestore {
        TFormulaEvaluator& self;
        double multiplier;
        int32_t x, y;
        TDataSet* articles;
        TConsumptionKeys keys;
        QStringList chain;
        ~TRestore()
        {
            self.FMultiplier = multiplier;
            self.FX = x;
            self.FY = y;
            self.FArticles = articles;
            self.FKeys = keys;
            self.FChain = chain;
        }
    } restore {*this, oldMultiplier, oldX, oldY, oldArticles, oldKeys, oldChain};
    return EvaluateFormula(formula, multiplier);
}

bool TFormulaEvaluator::EvaluateFormula(const QString& formula, double multiplier)
{
    const double oldMultiplier = FMultiplier;
    FMultiplier = multiplier;
    struct TRestore {
        double& target;
        double value;
        ~TRestore() { target = value; }
    } restore {FMultiplier, oldMultiplier};
    for (const QString& line : SplitFormulaLines(formula)) {
        TParsedCall call;
        if (ParseFormulaCall(line, call))
            CallFormulaFunction(call);
    }
    return true;
}

bool TFormulaEvaluator::ParseFormulaCall(const QString& line, TParsedCall& call)
{
    const qsizetype open = line.indexOf(u'(');
    bool ok = open >= 0;
    if (ok) {
        call.Name = line.left(open);
        QString argument;
        bool closed = false;
        bool pending = false; // characters since the last ',' or '('
        for (qsizetype i = open + 1; i < line.size() && !closed; ++i) {
            const QChar c = line[i];
            if (c == u',' || c == u')') {
                // "F()" has no argument; "F(a,)" has only a.
                if (pending || c == u',')
                    call.Arguments << argument.trimmed();
                argument.clear();
                pending = false;
                closed = c == u')';
            } else {
                argument += c;
                pending = true;
            }
        }
        ok = closed;
    }
    if (!ok) {
        AddMessage(FormatMessage(MessageTable(40), {FLabel, line}));
        call = {};
    }
    return ok;
}

bool TFormulaEvaluator::CallFormulaFunction(const TParsedCall& call)
{
    if (const TFunctie* function = FindFunction(call.Name))
        return function->Func(*this, call.Arguments);
    AddMessage(FormatMessage(MessageTable(39), {FLabel, call.Name}));
    return true;
}

bool TFormulaEvaluator::CallQuantityFunction(TQuantityKind kind, const QString& name, const QStringList& arguments)
{
    const QString two = QStringLiteral("2");
    if (arguments.size() != 2) {
        AddMessage(FormatMessage(MessageTable(41), {FLabel, name, two}));
        return true;
    }
    const QString& code = arguments[0];
    const QString& value = arguments[1];
    int integer = 0;
    double number = 0;
    switch (kind) {
    case TQuantityKind::BucPerBuc:
    case TQuantityKind::BucPerml:
    case TQuantityKind::mlPerPer: {
        bool fits = false;
        if (IsIntegerTextSigned(value))
            integer = value.toInt(&fits);
        if (!fits) {
            AddMessage(FormatMessage(MessageTable(46), {FLabel, two, name}));
            return true;
        }
        if (kind == TQuantityKind::BucPerml && integer == 0) {
            AddMessage(FormatMessage(MesajParametruZero, {FLabel, two, name}));
            return true;
        }
        break;
    }
    case TQuantityKind::BucPerMP:
        if (!IsFloatTextDot(value)) {
            AddMessage(FormatMessage(MessageTable(47), {FLabel, two, name}));
            return true;
        }
        number = DotTextToFloat(value);
        break;
    default:
        number = DotTextToFloat(value);
        break;
    }

    TDataSet& articles = *FArticles;
    if (!articles.Locate(QStringLiteral("COD_MAG"), code)) {
        AddMessage(FormatMessage(MessageTable(44), {FLabel, code}));
        return true;
    }
    TConsumptionRow row;
    row.CodMag = articles.FieldByName(QStringLiteral("COD_MAG")).AsString();
    row.Denumire = articles.FieldByName(QStringLiteral("DENUMIRE")).AsString();
    row.UM = articles.FieldByName(QStringLiteral("UM")).AsString();
    row.ProcentPierdere = FieldFloatOr(articles, QStringLiteral("ProcentPIERDERE"), 0);
    row.Valuta = articles.FieldByName(QStringLiteral("VALUTA")).AsString();
    if (const TField* category = articles.FindField(QStringLiteral("CategorieConsum")))
        row.Categorie = category->AsString();
    row.PretCuTaxe = PriceWithTaxes(articles.FieldByName(QStringLiteral("PRET")).AsFloat(),
        articles.FieldByName(QStringLiteral("ProcentRABAT")).AsFloat(),
        articles.FieldByName(QStringLiteral("ProcentVAMA")).AsFloat(),
        articles.FieldByName(QStringLiteral("ProcentALTETAXE")).AsFloat());
    const QString formula = articles.FieldByName(QStringLiteral("Functii")).AsString();

    double quantity = 0;
    switch (kind) {
    case TQuantityKind::BucPerArt:
        quantity = number;
        break;
    case TQuantityKind::BucPerBuc:
        quantity = integer;
        break;
    // No caller gives these calls a length: it is 0, and so is the count.
    case TQuantityKind::BucPerml:
        quantity = CeilDiv(integer, 0.0);
        break;
    case TQuantityKind::BucPerMP:
        quantity = AreaTimes(FX, FY, number);
        break;
    case TQuantityKind::gPerPer:
        quantity = PerimeterCount(FX, FY, number);
        break;
    case TQuantityKind::KgPerPer:
        quantity = PerimeterTimes(FX, FY, number);
        break;
    case TQuantityKind::mlPerPer:
        quantity = PerimeterWithLoss(FX, FY, integer, row.ProcentPierdere);
        break;
    }
    row.Cantitate = quantity * FMultiplier;
    AddConsumptionRow(FConsum, FKeys, row, FProdus);

    if (formula.trimmed().isEmpty())
        return true;
    if (FChain.contains(row.CodMag)) {
        AddMessage(FormatMessage(MesajFormulaCiclica, {FLabel, row.CodMag}));
        return true;
    }
    if (FChain.size() >= MaxFormulaDepth) {
        AddMessage(FormatMessage(MesajFormulaPreaAdanca, {FLabel, row.CodMag}));
        return true;
    }
    FChain << row.CodMag;
    struct TPop {
        QStringList& chain;
        ~TPop() { chain.removeLast(); }
    } pop {FChain};
    EvaluateFormula(formula, row.Cantitate);
    return true;
}

} // namespace vitralo
