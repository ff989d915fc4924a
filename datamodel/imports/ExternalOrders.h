#pragma once
// Order files (*.vlr) that other programs write, as the picker lists them.

#include "platform/numerics/DateTime.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace vitralo {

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

} // namespace vitralo
