#pragma once

#include <QString>

namespace vitralo {

class TSqlQuery;

// The three rights a user row grants, each a column where any non-empty text
// grants it (even "0").
enum class TDreptUtilizator { EditareDate, EditareUtilizatori, Optimizare };

// The column of a right in "Utilizatori".
QString ColoanaDrept(TDreptUtilizator drept);

enum class TRezultatDrept { Permis, Refuzat, UtilizatorSters };

// Whether `utilizator` has the right, read fresh from the users query (it is
// refreshed, so a change made on another workstation counts). Nobody logged
// in (an empty name) has every right. A logged-in user who no longer exists
// gets UtilizatorSters: the program ends rather than go on unchecked.
TRezultatDrept VerificaDrept(TSqlQuery& utilizatori, const QString& utilizator, TDreptUtilizator drept);

// The refusal message of a command guarded by the right.
QString MesajFaraDrept(TDreptUtilizator drept);

} // namespace vitralo
