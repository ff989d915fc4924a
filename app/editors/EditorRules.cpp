#include "app/editors/EditorRules.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "shared/product/PasswordDigest.h"

#include <vector>

namespace vitralo {

TGrosimiUmpluturi CitesteGrosimiUmpluturi(TDataSet& umpluturi)
{
    TGrosimiUmpluturi grosimi;
    // An empty list has no current row to go back to.
    const TBookmark unde = umpluturi.GetBookmark();
    const auto inapoi = [&umpluturi, unde] {
        if (umpluturi.BookmarkValid(unde))
            umpluturi.GotoBookmark(unde);
        umpluturi.EnableControls();
    };
    umpluturi.DisableControls();
    try {
        for (umpluturi.First(); !umpluturi.Eof(); umpluturi.Next())
            grosimi.insert(umpluturi.FieldByName(QStringLiteral("Cod_Mag")).AsString(),
                umpluturi.FieldByName(QStringLiteral("Grosime")).AsFloat());
    } catch (...) {
        inapoi();
        throw;
    }
    inapoi();
    return grosimi;
}

double GrosimeTotala(const TGrosimiUmpluturi& grosimi, const QStringList& coduri)
{
    double total = 0;
    for (const QString& cod : coduri)
        if (!cod.isEmpty())
            total += grosimi.value(cod, 0.0);
    return total;
}

void DuplicaRandulCurent(TDataSet& dataSet, const QStringList& golite)
{
    std::vector<QVariant> valori;
    valori.reserve(static_cast<size_t>(dataSet.FieldCount()));
    for (int i = 0; i < dataSet.FieldCount(); ++i)
        valori.push_back(dataSet.Fields(i).Value());
    dataSet.Insert();
    for (int i = 0; i < dataSet.FieldCount(); ++i) {
        TField& field = dataSet.Fields(i);
        if (field.DataType() == ftAutoInc || field.ReadOnly())
            continue;
        const bool golit = golite.contains(field.FieldName(), Qt::CaseInsensitive);
        field.SetValue(golit ? QVariant() : valori[static_cast<size_t>(i)]);
    }
}

void CopiazaInRandulUrmator(TDataSet& dataSet, const QString& field, void (*post)(TDataSet&))
{
    const QVariant valoare = dataSet.FieldByName(field).Value();
    dataSet.Next();
    dataSet.Edit();
    dataSet.FieldByName(field).SetValue(valoare);
    post(dataSet);
}

void PregatesteRandUtilizator(
    TField& password, const QVariant& parolaStocata, TField& editareUtilizatori, int utilizatoriCuAcesta)
{
    const QString parola = password.AsString();
    if (!parola.isEmpty() && parola != parolaStocata.toString())
        password.SetAsString(HashPasswordText(parola));
    if (utilizatoriCuAcesta <= 1)
        editareUtilizatori.SetAsString(QStringLiteral("X"));
}

QString FiltruStocDupaCod(const QString& cod)
{
    QString quoted = cod;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("Cod = '") + quoted + QLatin1Char('\'');
}

} // namespace vitralo
