#pragma once

#include "platform/numerics/DateTime.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vitralo {

class TSqlConnection;

// The texts a refused order name reaches the user with.
inline const QString MesajFisierExistent = QStringLiteral("Mai exista un fisier cu acest nume!");
inline const QString MesajComandaExistenta = QStringLiteral("Mai exista o comanda cu acest nume!");

// The commands that change orders in work. Each runs in one transaction
// that a failure rolls back, finds the order by its ID and binds every value.
// Names compare exactly: letter case and blanks count, whatever the server's
// collation says.

// Adds an order and returns its ID, which is also its offer code
// (CodUnicOferta, the first part of its units' bar codes). An order of the
// same name refuses it with MesajFisierExistent (an EDoNotSendException) and
// nothing is written.
qint64 CreeazaComanda(TSqlConnection& connection, const QString& fisier, const QString& codIntern, TDateTime dataCreare,
    const QDate& dataLivrare);

// Gives the order and all its panes the new name. A name some order already
// has, its own included, is refused with MesajComandaExistenta. False when
// the order is gone (somebody else deleted it): nothing is written.
bool RedenumesteComanda(TSqlConnection& connection, qint64 id, const QString& numeNou);

// False when the order is gone.
bool ModificaDataLivrare(TSqlConnection& connection, qint64 id, const QDate& dataLivrare);

// Deletes the orders and their panes; executed orders and the import log stay.
void StergeComenzi(TSqlConnection& connection, const QList<qint64>& ids);

} // namespace vitralo
