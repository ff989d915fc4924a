#include "app/reports/Proforma.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "shared/data/DataSetUtils.h"
#include "shared/product/ProductFormulas.h"

#include <QHash>
#include <QStringList>

#include <array>
#include <vector>

namespace vitralo {

namespace {

const std::array<QString, 5> Coduri = {QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"),
    QStringLiteral("CodGeam3"), QStringLiteral("CodDist1"), QStringLiteral("CodDist2")};

QString Cheie(const TDataSet& dataSet)
{
    QStringList parts;
    for (const QString& cod : Coduri)
        parts << dataSet.FieldByName(cod).AsString();
    return parts.join(QChar(0x1f));
}

struct TPretTip {
    double Pret = 0;
    double SuprafataMinima = 0;
    double AdausProcent = 0;
    double AdausFix = 0;
    QString Valuta;
};

// The types by their five codes, the first of equal codes winning as a search would.
QHash<QString, TPretTip> TipuriDupaCoduri(TDataSet& termopane)
{
    QHash<QString, TPretTip> tipuri;
    termopane.Open();
    const int recNo = termopane.RecNo();
    for (termopane.First(); !termopane.Eof(); termopane.Next()) {
        const QString cheie = Cheie(termopane);
        if (!tipuri.contains(cheie))
            tipuri.insert(cheie,
                {termopane.FieldByName(QStringLiteral("Pret")).AsFloat(),
                    termopane.FieldByName(QStringLiteral("SuprafataMinima")).AsFloat(),
                    termopane.FieldByName(QStringLiteral("AdausProcentFormaNereg")).AsFloat(),
                    termopane.FieldByName(QStringLiteral("AdausFixFormaNereg")).AsFloat(),
                    termopane.FieldByName(QStringLiteral("Valuta")).AsString()});
    }
    if (recNo > 0)
        termopane.SetRecNo(recNo);
    return tipuri;
}

} // namespace

int AplicaPreturiProforma(TDataSet& panouri, TDataSet& termopane)
{
    const QHash<QString, TPretTip> tipuri = TipuriDupaCoduri(termopane);
    const TBookmark curent = panouri.GetBookmark();
    // The lines are marked first: a priced line may move in a view sorted or
    // filtered by what was written, and every line is visited once.
    std::vector<TBookmark> linii;
    linii.reserve(static_cast<size_t>(panouri.RecordCount()));
    for (int row = 0; row < panouri.RecordCount(); ++row)
        linii.push_back(panouri.RowBookmark(row));
    int preturi = 0;
    for (const TBookmark linie : linii) {
        if (!panouri.BookmarkValid(linie))
            continue;
        panouri.GotoBookmark(linie);
        const auto tip = tipuri.constFind(Cheie(panouri));
        if (tip == tipuri.constEnd())
            continue;
        const TPanePrice pret = PanePriceMinArea(panouri.FieldByName(QStringLiteral("X")).AsInteger(),
            panouri.FieldByName(QStringLiteral("Y")).AsInteger(),
            panouri.FieldByName(QStringLiteral("NrBuc")).AsInteger(),
            !panouri.FieldByName(QStringLiteral("FormaNereg")).AsString().isEmpty(), tip->Pret, tip->SuprafataMinima,
            tip->AdausProcent, tip->AdausFix);
        if (!pret.Valid)
            continue;
        panouri.Edit();
        panouri.FieldByName(QStringLiteral("SupPtPret")).SetAsFloat(pret.BilledArea);
        panouri.FieldByName(QStringLiteral("Pret")).SetAsFloat(pret.Value);
        panouri.FieldByName(QStringLiteral("Valuta")).SetAsString(tip->Valuta);
        PostWithKeyViolationText(panouri);
        ++preturi;
    }
    if (curent != NoBookmark && panouri.BookmarkValid(curent))
        panouri.GotoBookmark(curent);
    return preturi;
}

} // namespace vitralo
