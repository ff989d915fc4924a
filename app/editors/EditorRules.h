#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vitralo {

class TDataSet;
class TField;

// The rules the list editors apply to their rows, kept out of the windows so
// they can be tested without widgets.

// Thickness in millimetres of every filling, by its code (Cod_Mag).
using TGrosimiUmpluturi = QHash<QString, double>;
// Reads Cod_Mag and Grosime of every visible row; the cursor is put back.
TGrosimiUmpluturi CitesteGrosimiUmpluturi(TDataSet& umpluturi);
// The thickness of a unit: the sum over its layer codes; a code that is empty
// or not a known filling adds 0.
double GrosimeTotala(const TGrosimiUmpluturi& grosimi, const QStringList& coduri);

// Ctrl+N: copies every field of the current row into a newly inserted row,
// which stays in insert state for the user to change it. Automatic keys are
// not copied, so the copy can be posted; the fields in `golite` are emptied.
void DuplicaRandulCurent(TDataSet& dataSet, const QStringList& golite = {});

// F12: the value of `field` in the current row goes into the same field of the
// next row, which is posted through `post`; on the last row, the row gets its
// own value (nothing changes).
void CopiazaInRandulUrmator(TDataSet& dataSet, const QString& field, void (*post)(TDataSet&));

// Before a user row is posted: a password that was changed and is not empty
// is replaced by its digest (an empty one stays empty: a user without
// password); when the table holds at most one user counting this row, that
// user may edit users, so somebody always can.
void PregatesteRandUtilizator(
    TField& password, const QVariant& parolaStocata, TField& editareUtilizatori, int utilizatoriCuAcesta);

// The stock filter of the "Filtru după Cod" item, a quoted literal so that
// any code (an apostrophe included) selects exactly its rows.
QString FiltruStocDupaCod(const QString& cod);
// The stock orders of "Sortare X, Y" and "Sortare CodRest".
inline const QString OrdineStocXY = QStringLiteral("Cod;Coala;X;Y");
inline const QString OrdineStocCodRest = QStringLiteral("Cod;Coala;CodRest;X;Y");

} // namespace vitralo
