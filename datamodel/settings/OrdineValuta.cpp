#include "datamodel/settings/OrdineValuta.h"

#include "platform/sqldataset/SqlQuery.h"
#include "shared/data/DataSetUtils.h"

#include <QSet>
#include <QVariantList>

namespace vitralo {

namespace {

const QString CampOrdine = QStringLiteral("Ordine");
const QString CampCheie = QStringLiteral("Denumire");

void ScrieOrdine(TSqlQuery& valuta, int ordine)
{
    valuta.Edit();
    valuta.FieldByName(CampOrdine).SetValue(ordine);
    PostWithKeyViolationText(valuta);
}

// Whether every row has an order of its own.
bool OrdineDistincte(TSqlQuery& valuta)
{
    QSet<int> vazute;
    const int camp = valuta.FieldByName(CampOrdine).Index();
    for (int rand = 0; rand < valuta.RecordCount(); ++rand) {
        const QVariant ordine = valuta.RecordValue(rand, camp);
        if (ordine.isNull() || vazute.contains(ordine.toInt()))
            return false;
        vazute.insert(ordine.toInt());
    }
    return true;
}

void Numeroteaza(TSqlQuery& valuta)
{
    const int cheie = valuta.FieldByName(CampCheie).Index();
    QVariantList chei;
    for (int rand = 0; rand < valuta.RecordCount(); ++rand)
        chei << valuta.RecordValue(rand, cheie);
    for (qsizetype i = 0; i < chei.size(); ++i) {
        valuta.Locate(CampCheie, chei[i]);
        ScrieOrdine(valuta, static_cast<int>(i) + 1);
    }
}

} // namespace

void MutaValuta(TSqlQuery& valuta, TMutareValuta mutare)
{
    if (!valuta.Active() || valuta.IsEmpty())
        return;
    valuta.CheckBrowseMode();
    const int rand = valuta.RecNo();
    const int vecin = mutare == TMutareValuta::Sus ? rand - 1 : rand + 1;
    if (vecin < 1 || vecin > valuta.RecordCount())
        return;
    const QVariant cheie = valuta.FieldByName(CampCheie).Value();
    try {
        TSqlTransaction tranzactie(*valuta.Connection());
        if (!OrdineDistincte(valuta))
            Numeroteaza(valuta);
        valuta.Locate(CampCheie, cheie);
        const int ordine = valuta.FieldByName(CampOrdine).Value().toInt();
        valuta.SetRecNo(vecin);
        const QVariant cheieVecin = valuta.FieldByName(CampCheie).Value();
        const int ordineVecin = valuta.FieldByName(CampOrdine).Value().toInt();
        ScrieOrdine(valuta, ordine);
        valuta.Locate(CampCheie, cheie);
        ScrieOrdine(valuta, ordineVecin);
        tranzactie.Commit();
    } catch (...) {
        if (valuta.State() != dsBrowse)
            valuta.Cancel();
        valuta.Refresh();
        valuta.Locate(CampCheie, cheie);
        throw;
    }
    valuta.Locate(CampCheie, cheie);
}

} // namespace vitralo
