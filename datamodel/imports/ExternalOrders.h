#pragma once
// Order files (*.vlr) that other programs write, as the picker lists them.

#include "datamodel/orders/PaneCodes.h"
#include "platform/numerics/DateTime.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <vector>

namespace vitralo {

class TSqlConnection;

// One readable order file of a folder, with its piece list kept as a
// client-dataset packet.
struct TComandaExterna {
    QString NumeFisier;
    QString CreatDe;
    QString Comanda;
    QString TipGeam;
    TDateTime DataLivrare = 0;
    QString Obs;
    QByteArray Lista;
};

// The order files of a folder ("*.vlr" in any letter case), in name order;
// a file that cannot be read is left out without a message.
std::vector<TComandaExterna> ComenziExterneDinDosar(const QString& folder);

// The name the picker proposes for a new order: "CreatDe - Comanda".
QString NumeComandaExterna(const TComandaExterna& comanda);

// The new order of a picked file, in one transaction: the order, then one
// pane per piece of the list ("Descriere", "X", "Y", "NrBuc") with the chosen
// layer codes and type name, every layer with glass still to cut whole, the
// lines' units numbered one after the other from element 1.
// Pieces with a count or a size of 0 or less are left out, as the pane view
// would delete them. An order of the same name refuses it (see
// CreeazaComanda) and nothing is written. Returns the order's ID.
qint64 CreeazaComandaExterna(TSqlConnection& connection, const QString& fisier, const QString& codIntern,
    TDateTime dataCreare, const QDate& dataLivrare, const TCoduriStraturi& coduri, const QString& denTermopan,
    const QByteArray& lista);

} // namespace vitralo
