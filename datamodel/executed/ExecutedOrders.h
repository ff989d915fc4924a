#pragma once
// What the executed-orders and executed-optimisations tabs do to the
// database and to their figures, without their widgets.

#include "optimisation/model/GeamOpti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vitralo {

class TSqlConnection;

// The months "mm.yyyy" from the month of `minim` to the month of `azi`, both
// included, sorted as text as the month combos keep them (so "01.2024" comes
// before "03.2023"). Empty when `minim` lies after `azi`'s month.
QStringList LuniPanaAzi(const QDate& minim, const QDate& azi);

// The earliest date of a column (e.g. "DataIncepere" of "ComExec"); none for
// an empty table.
std::optional<QDate> DataMinima(TSqlConnection& connection, const QString& tabel, const QString& coloana);

// The first day of the month "mm.yyyy" and the first day of the next month;
// none for a text of any other form.
std::optional<std::pair<QDate, QDate>> IntervalulLunii(const QString& luna);

// Moves executed orders back to work, in one transaction: for every key its
// executed panes go back (without cut counts, which the next tick repairs),
// its header is added unless the order is still in work (an order partly
// cut), and its executed header is deleted. An order no longer executed
// (another workstation moved it meanwhile) is left out. Takes the turn of the
// applies (TurnOptimizari). A failure changes nothing.
void MutaComenzileInapoiInLucru(TSqlConnection& connection, const QList<qint64>& comenzi);

// One glass code's line of the month's average loss.
struct TTip {
    QString Cod;
    QString Denumire;
    double PierdereMedie = 0.0; // percent
    qint64 SupUtil = 0; // mm2
    qint64 SupPierd = 0; // mm2
};

// Adds an optimisation's first glass type to the month's lines, one line per
// code in the order the codes were first met.
void AdaugaLaPierdereaLunii(std::vector<TTip>& tipuri, const TGeamOpti& geam);

// Adds an area `suprafata` (mm2) used with the given shares of loss and
// offcuts (percent); the nearest integer, halves to even.
void AdaugaLaPierdereaLunii(std::vector<TTip>& tipuri, const QString& cod, const QString& denumire, qint64 suprafata,
    double vPierdere, double vCapeti);

// Sets every line's average loss; a code with no area has none (0).
void CalculeazaPierdereaMedie(std::vector<TTip>& tipuri);

// The message: one line per code, "10.53%  COD  Name", each ended by "\r".
QString MesajPierdereMedie(const std::vector<TTip>& tipuri);

} // namespace vitralo
