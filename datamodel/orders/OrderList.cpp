#include "datamodel/orders/OrderList.h"

#include "platform/dataset/DataSet.h"
#include "platform/numerics/DateTimeText.h"

#include <QStringList>

namespace vitralo {

QString TextElementComanda(const QVariant& dataLivrare, const QString& fisier)
{
    const QString data = dataLivrare.isNull() ? QString() : DateToStr(QDateToDateTime(dataLivrare.toDate()));
    return data + QStringLiteral("  ") + fisier;
}

std::vector<TElementComanda> CitesteListaComenzi(TDataSet& comenzi)
{
    comenzi.SetFiltered(false);
    if (comenzi.Active())
        comenzi.Refresh();
    else
        comenzi.Open();
    comenzi.SetIndexFieldNames(OrdineListaComenzi);
    const TField& id = comenzi.FieldByName(QStringLiteral("ID"));
    const TField& fisier = comenzi.FieldByName(QStringLiteral("Fisier"));
    const TField& codIntern = comenzi.FieldByName(QStringLiteral("CodIntern"));
    const TField& dataLivrare = comenzi.FieldByName(QStringLiteral("DataLivrare"));
    std::vector<TElementComanda> lista;
    lista.reserve(static_cast<size_t>(comenzi.RecordCount()));
    for (int row = 0; row < comenzi.RecordCount(); ++row) {
        TElementComanda element;
        element.Comanda.IDCom = comenzi.RecordValue(row, id.Index()).toLongLong();
        element.Comanda.Fisier = comenzi.RecordValue(row, fisier.Index()).toString();
        element.Comanda.CodIntern = comenzi.RecordValue(row, codIntern.Index()).toString();
        element.Text = TextElementComanda(comenzi.RecordValue(row, dataLivrare.Index()), element.Comanda.Fisier);
        lista.push_back(std::move(element));
    }
    return lista;
}

QList<qint64> ComenziAlese(const TArrayOfFisiere& fisiere)
{
    QList<qint64> ids;
    for (const TFisiere& fisier : fisiere)
        if (fisier.Ales)
            ids << fisier.IDCom;
    return ids;
}

QString FiltruComenzi(const TArrayOfFisiere& fisiere)
{
    QStringList ids;
    for (qint64 id : ComenziAlese(fisiere))
        ids << QString::number(id);
    if (ids.isEmpty())
        return {};
    return QStringLiteral("IDCom IN (") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
}

} // namespace vitralo
