#pragma once

#include "shared/product/SharedRecords.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <vector>

namespace vitralo {

class TDataSet;

// The order of the orders in work in their list.
inline const QString OrdineListaComenzi = QStringLiteral("DataLivrare;Fisier");

// One item of the order list and the order it stands for.
struct TElementComanda {
    TFisiere Comanda;
    QString Text;
};

// "<delivery date>  <name>", the date in the program's short date form (an
// order without a date shows none).
QString TextElementComanda(const QVariant& dataLivrare, const QString& fisier);

// The orders of the orders-in-work query, unticked, in list order: its filter
// is switched off, it is refreshed (or opened) and sorted by OrdineListaComenzi.
std::vector<TElementComanda> CitesteListaComenzi(TDataSet& comenzi);

// The IDs of the ticked orders, in list order.
QList<qint64> ComenziAlese(const TArrayOfFisiere& fisiere);

// "IDCom IN (<ID>,<ID>)" over the ticked orders; empty when none is ticked.
QString FiltruComenzi(const TArrayOfFisiere& fisiere);

} // namespace vitralo
