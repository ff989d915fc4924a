#include "datamodel/orders/PaneCodes.h"

#include "platform/dataset/DataSet.h"
#include "platform/numerics/FloatText.h"
#include "shared/product/MessageTable.h"

namespace vitralo {

const std::array<QString, 5> CampuriCoduri = {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"),
    QStringLiteral("CodGeam3"), QStringLiteral("CodDist1"), QStringLiteral("CodDist2")};

namespace {

// Leaves a shared query as another window left it.
class TStareInterogare {
public:
    explicit TStareInterogare(TDataSet& dataSet)
        : FDataSet(dataSet), FActive(dataSet.Active()), FFiltered(dataSet.Filtered()), FIndex(dataSet.IndexFieldNames())
    {
    }
    ~TStareInterogare()
    {
        try {
            if (!FActive) {
                FDataSet.Close();
                FDataSet.SetIndexFieldNames(FIndex);
            } else {
                FDataSet.SetIndexFieldNames(FIndex);
                FDataSet.SetFiltered(FFiltered);
            }
        } catch (...) { // a destructor must not throw; the query was readable a moment ago
        }
    }
    TStareInterogare(const TStareInterogare&) = delete;
    TStareInterogare& operator=(const TStareInterogare&) = delete;

private:
    TDataSet& FDataSet;
    bool FActive;
    bool FFiltered;
    QString FIndex;
};

} // namespace

TListeGeamDist CitesteListeGeamDist(TDataSet& umpluturi)
{
    TStareInterogare stare(umpluturi);
    if (!umpluturi.Active())
        umpluturi.Open();
    umpluturi.SetFiltered(false);
    umpluturi.SetIndexFieldNames(QStringLiteral("Cod_Mag"));
    const int cod = umpluturi.FieldByName(QStringLiteral("Cod_Mag")).Index();
    const int denumire = umpluturi.FieldByName(QStringLiteral("Denumire")).Index();
    const int grosime = umpluturi.FieldByName(QStringLiteral("Grosime")).Index();
    const int tip = umpluturi.FieldByName(QStringLiteral("Tip_Profil")).Index();
    TListeGeamDist liste;
    liste.ListaGeam.push_back({});
    liste.ListaDist.push_back({});
    for (int row = 0; row < umpluturi.RecordCount(); ++row) {
        const QString tipProfil = umpluturi.RecordValue(row, tip).toString();
        ArrayOf_TGeamDist* lista = tipProfil == MessageTable(21) ? &liste.ListaGeam
            : tipProfil == MessageTable(22)                      ? &liste.ListaDist
                                                                 : nullptr;
        if (lista)
            lista->push_back({umpluturi.RecordValue(row, cod).toString(),
                umpluturi.RecordValue(row, denumire).toString(), umpluturi.RecordValue(row, grosime).toDouble()});
    }
    return liste;
}

double GrosimeStraturi(const TListeGeamDist& liste, const std::array<int, 5>& indexes)
{
    double total = 0;
    for (size_t i = 0; i < indexes.size(); ++i) {
        const ArrayOf_TGeamDist& lista = i < 3 ? liste.ListaGeam : liste.ListaDist;
        if (indexes[i] >= 0 && static_cast<size_t>(indexes[i]) < lista.size())
            total += lista[static_cast<size_t>(indexes[i])].Grosime;
    }
    return total;
}

QString TextGrosime(double grosime) { return FormatFloat(QStringLiteral("0.#"), grosime) + QStringLiteral(" mm"); }

std::vector<TTipTermopan> CitesteTipuriTermopan(TDataSet& termopane)
{
    if (!termopane.Active())
        termopane.Open();
    const int denumire = termopane.FieldByName(QStringLiteral("Denumire")).Index();
    std::array<int, 5> coduri {};
    for (size_t i = 0; i < coduri.size(); ++i)
        coduri[i] = termopane.FieldByName(CampuriCoduri[i]).Index();
    std::vector<TTipTermopan> tipuri;
    for (int row = 0; row < termopane.RecordCount(); ++row) {
        TTipTermopan tip;
        tip.Denumire = termopane.RecordValue(row, denumire).toString();
        for (size_t i = 0; i < coduri.size(); ++i)
            tip.Coduri[i] = termopane.RecordValue(row, coduri[i]).toString();
        tipuri.push_back(std::move(tip));
    }
    return tipuri;
}

QString TermopanDupaCoduri(const std::vector<TTipTermopan>& tipuri, const TCoduriStraturi& coduri)
{
    for (const TTipTermopan& tip : tipuri)
        if (tip.Coduri == coduri)
            return tip.Denumire;
    return {};
}

const TTipTermopan* TermopanDupaDenumire(const std::vector<TTipTermopan>& tipuri, const QString& denumire)
{
    if (denumire.isEmpty())
        return nullptr;
    for (const TTipTermopan& tip : tipuri)
        if (tip.Denumire == denumire)
            return &tip;
    return nullptr;
}

QString DenTermopanNou(const QString& tip, const QString& grosime, const TCoduriStraturi& coduri)
{
    if (!tip.isEmpty())
        return tip;
    QString text = grosime + QStringLiteral(", ") + coduri[0];
    for (size_t k = 1; k < 3; ++k)
        if (!coduri[k].isEmpty())
            text += QLatin1Char('+') + coduri[k];
    return text;
}

} // namespace vitralo
