#include "datamodel/consumption/Consum.h"

#include "datamodel/cds/DateGeamCDS.h"
#include "datamodel/messages/MessageFormat.h"
#include "datamodel/messages/MessageTree.h"
#include "datamodel/sql/DateGeamSQL.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/numerics/FloatText.h"
#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/product/CodeTexts.h"
#include "shared/product/MessageTable.h"
#include "shared/product/ProductFormulas.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace vitralo {

namespace {

const std::array<QString, 5> CodeColumns = {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"),
    QStringLiteral("CodGeam3"), QStringLiteral("CodDist1"), QStringLiteral("CodDist2")};
const QString Total = QStringLiteral("Total");
const QString MesajCursZero = QStringLiteral("Valuta de referinta '%s' are cursul 0: preturile nu au fost convertite");

using TCodes = std::array<QString, 5>;

TCodes PaneCodesOf(const TDataSet& panes)
{
    TCodes codes;
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = panes.FieldByName(CodeColumns[i]).AsString();
    return codes;
}

int32_t IntField(const TDataSet& panes, const char* name) { return panes.FieldByName(QLatin1String(name)).AsInteger(); }

double PaneArea(const TDataSet& panes) { return IntField(panes, "X") * IntField(panes, "Y") / 1000000.0; }

// Open every pane of one order; the order's key is bound, never spliced.
void OpenPanes(TSqlQuery& query, const QString& tableName, int64_t orderId)
{
    query.Close();
    query.SetSQL(QStringLiteral("SELECT * FROM ") + tableName + QStringLiteral(" WHERE IDCom=:IDCom"));
    query.SetParam(QStringLiteral("IDCom"), QVariant::fromValue<qlonglong>(orderId));
    query.Open();
}

} // namespace

TConsum::TConsum(TConsumData data, IMessageWindow& messages)
    : FData(data), FMessages(messages), FEvaluator(data.cdsConsum, messages.Tree())
{
    FData.uqUmpluturi.SetFiltered(false);
    FData.uqUmpluturi.Open();
}

namespace {

TConsumData ProgramData()
{
    if (!DateGeamSQL || !DateGeamCDS)
        throw std::logic_error("consumption: the data modules are not created");
    return {DateGeamSQL->uqTemp, DateGeamSQL->uqUmpluturi, DateGeamSQL->uqValuta, DateGeamCDS->cdsConsum};
}

} // namespace

TConsum::TConsum() : TConsum(ProgramData(), FormListaMesajeVL()) { }

TConsum::~TConsum() { FData.uqUmpluturi.Close(); }

void TConsum::CalculatieConsumPePozitie(const TArrayOfFisiere& fisiere, const QString& tableName)
{
    Calculate(fisiere, tableName, TGrouping::Position, false);
}

void TConsum::CalculatieConsumPeComanda(
    const TArrayOfFisiere& fisiere, const QString& tableName, bool cumulatPerComenzi)
{
    Calculate(fisiere, tableName, TGrouping::Order, cumulatPerComenzi);
}

void TConsum::CalculatieConsumPeComandaSiTermopan(const TArrayOfFisiere& fisiere, const QString& tableName)
{
    Calculate(fisiere, tableName, TGrouping::Combination, false);
}

void TConsum::Calculate(const TArrayOfFisiere& fisiere, const QString& tableName, TGrouping grouping, bool cumulat)
{
    if (tableName.compare(QLatin1String("DimNeexec"), Qt::CaseInsensitive) != 0 &&
        tableName.compare(QLatin1String("DimExec"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("consumption: unknown pane table " + tableName.toStdString());
    TSqlQuery& panes = FData.uqTemp;
    panes.Close();
    panes.SetFiltered(false);
    FData.cdsConsum.EmptyDataSet();
    for (const TFisiere& order : fisiere) {
        if (!order.Ales)
            continue;
        OpenPanes(panes, tableName, order.IDCom);
        switch (grouping) {
        case TGrouping::Position:
            OrderPerPosition(order);
            break;
        case TGrouping::Order:
            OrderTotal(order, cumulat);
            break;
        case TGrouping::Combination:
            OrderPerCombination(order);
            break;
        }
    }
    ConvertesteValuta();
    panes.Close();
    if (!FMessages.Tree().IsEmpty())
        FMessages.ShowWithoutWaiting();
}

void TConsum::PaneCodes(const TFisiere&, const QString& orderName, const TProdus& product, const QString& typeName,
    const QString& detailedKey, const QString& productKey)
{
    const TDataSet& panes = FData.uqTemp;
    const TCodes codes = PaneCodesOf(panes);
    const int32_t pieces = IntField(panes, "NrBuc");
    const int32_t width = IntField(panes, "X");
    const int32_t height = IntField(panes, "Y");
    for (const QString& code : codes)
        CalculeazaConsumArticol(code, orderName, product, pieces, height, width, typeName, detailedKey, productKey);
}

void TConsum::OrderPerPosition(const TFisiere& order)
{
    TSqlQuery& panes = FData.uqTemp;
    int32_t position = 0;
    for (panes.First(); !panes.Eof(); panes.Next()) {
        ++position;
        const int32_t width = IntField(panes, "X");
        const int32_t height = IntField(panes, "Y");
        const int32_t pieces = IntField(panes, "NrBuc");
        const double area = PaneArea(panes);
        const QString label = PaneLabelText(position, width, height, area, pieces);
        TProdus product;
        product.CodInternCom = order.CodIntern;
        product.Cod = QString::number(position);
        product.Descriere = QString::number(width) + QLatin1Char('x') + QString::number(height);
        product.Cantitate = pieces;
        product.Suprafata = pieces * area;
        PaneCodes(
            order, order.Fisier, product, panes.FieldByName(QStringLiteral("DenTermopan")).AsString(), label, label);
    }
}

void TConsum::OrderTotal(const TFisiere& order, bool cumulat)
{
    TSqlQuery& panes = FData.uqTemp;
    TProdus product;
    product.CodInternCom = order.CodIntern;
    product.Cod = Total;
    product.Descriere = Total;
    for (panes.First(); !panes.Eof(); panes.Next()) {
        product.Cantitate += IntField(panes, "NrBuc");
        product.Suprafata += PaneArea(panes) * IntField(panes, "NrBuc");
    }
    const QString orderName = cumulat ? Total : order.Fisier;
    for (panes.First(); !panes.Eof(); panes.Next())
        PaneCodes(order, orderName, product, QString(), Total, Total);
}

void TConsum::OrderPerCombination(const TFisiere& order)
{
    TSqlQuery& panes = FData.uqTemp;
    std::vector<TCodes> combinations;
    for (panes.First(); !panes.Eof(); panes.Next()) {
        const TCodes codes = PaneCodesOf(panes);
        if (std::find(combinations.begin(), combinations.end(), codes) == combinations.end())
            combinations.push_back(codes);
    }
    // The panes of a combination are picked by comparing their codes here,
    // so that a code with a quote cannot change a filter text.
    for (size_t n = 0; n < combinations.size(); ++n) {
        std::vector<int> rows;
        int32_t pieces = 0;
        double area = 0;
        for (panes.First(); !panes.Eof(); panes.Next()) {
            if (PaneCodesOf(panes) != combinations[n])
                continue;
            rows.push_back(panes.RecNo());
            pieces += IntField(panes, "NrBuc");
            area += PaneArea(panes) * IntField(panes, "NrBuc");
        }
        const QString number = QString::number(n + 1);
        const QString areaText = FormatFloat(QStringLiteral("0.00"), area);
        const QString productKey = Total + number + QLatin1Char('-') + areaText + MessageTable(52) + QLatin1Char('-') +
            QString::number(pieces) + MessageTable(53);
        const QString detailedKey = Total + number + QStringLiteral(" - ") + QString::number(pieces) +
            QLatin1Char(' ') + MessageTable(51) + QStringLiteral(" - ") + areaText + QLatin1Char(' ') +
            MessageTable(52);
        TProdus product;
        product.CodInternCom = order.CodIntern;
        product.Cod = Total;
        product.Descriere = Total;
        product.Cantitate = pieces;
        product.Suprafata = area;
        for (int row : rows) {
            panes.SetRecNo(row);
            PaneCodes(order, order.Fisier, product, panes.FieldByName(QStringLiteral("DenTermopan")).AsString(),
                detailedKey, productKey);
        }
    }
}

void TConsum::CalculeazaConsumArticol(const QString& code, const QString& orderName, const TProdus& product,
    int32_t pieces, int32_t height, int32_t width, const QString& typeName, const QString& detailedKey,
    const QString& productKey)
{
    if (code.isEmpty())
        return;
    TDataSet& articles = FData.uqUmpluturi;
    if (!articles.Locate(QStringLiteral("Cod_Mag"), code)) {
        FMessages.Tree().AddTop(FormatMessage(MessageTable(36), {code}));
        return;
    }
    const TConsumptionKeys keys {orderName, productKey, detailedKey, typeName};
    if (articles.FieldByName(QStringLiteral("TIP_PROFIL")).AsString() != MessageTable(22)) {
        const double loss = articles.FieldByName(QStringLiteral("ProcentPIERDERE")).AsFloat();
        const double factor =
            QuantityPerUnitCode(articles.FieldByName(QStringLiteral("CONSUM")).AsString(), width, height, loss);
        TConsumptionRow row;
        row.Valuta = articles.FieldByName(QStringLiteral("VALUTA")).AsString();
        row.PretCuTaxe = PriceWithTaxes(articles.FieldByName(QStringLiteral("PRET")).AsFloat(),
            articles.FieldByName(QStringLiteral("ProcentRABAT")).AsFloat(),
            articles.FieldByName(QStringLiteral("ProcentVAMA")).AsFloat(),
            articles.FieldByName(QStringLiteral("ProcentALTETAXE")).AsFloat());
        row.ProcentPierdere = loss;
        row.Cantitate = pieces * factor;
        row.UM = articles.FieldByName(QStringLiteral("UM")).AsString();
        row.Denumire = articles.FieldByName(QStringLiteral("DENUMIRE")).AsString();
        row.CodMag = code;
        if (const TField* category = articles.FindField(QStringLiteral("CategorieConsum")))
            row.Categorie = category->AsString();
        AddConsumptionRow(FData.cdsConsum, keys, row, product, FDubiu);
    }
    const QString formula = articles.FieldByName(QStringLiteral("Functii")).AsString();
    FEvaluator.EvaluateFormulaFor(formula, width, height, keys, articles, pieces, code, product, code);
}

void TConsum::ConvertesteValuta()
{
    TSqlQuery& currencies = FData.uqValuta;
    currencies.Open();
    currencies.SetIndexFieldNames(QStringLiteral("Ordine"));
    currencies.First();
    TMemDataSet& consum = FData.cdsConsum;
    const bool known = !currencies.IsEmpty();
    const QString reference = known ? currencies.FieldByName(QStringLiteral("DENUMIRE")).AsString() : QString();
    const double referenceRate = known ? currencies.FieldByName(QStringLiteral("VALOARE")).AsFloat() : 0;
    if (!known) {
        // No currencies at all: nothing to convert to.
    } else if (referenceRate == 0) {
        FMessages.Tree().AddTop(FormatMessage(MesajCursZero, {reference}));
    } else {
        for (consum.First(); !consum.Eof(); consum.Next()) {
            const QString currency = consum.FieldByName(QStringLiteral("VALUTA")).AsString();
            if (currency == reference)
                continue;
            if (currencies.Locate(QStringLiteral("DENUMIRE"), currency)) {
                const double rate = currencies.FieldByName(QStringLiteral("VALOARE")).AsFloat();
                consum.Edit();
                TField& price = consum.FieldByName(QStringLiteral("PRETCUTAXE"));
                price.SetAsFloat(price.AsFloat() * (rate / referenceRate));
                consum.FieldByName(QStringLiteral("VALUTA")).SetAsString(reference);
                consum.Post();
            } else {
                MessageDlg(FormatMessage(MessageTable(35), {currency}), TMsgIcon::Error, TMsgButtons::OK);
            }
        }
    }
    currencies.SetIndexFieldNames(QString());
    currencies.Close();
    consum.MergeChangeLog();
}

} // namespace vitralo
