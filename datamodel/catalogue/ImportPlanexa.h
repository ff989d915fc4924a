#pragma once

namespace vitralo {

class TDateGeamSQL;
class TSqlQuery;

// Takes Planexa's fillings and other articles ("Umpluturi.cds") into the
// catalogue query's table: asks for the file and a confirmation, inserts new
// codes and updates existing ones in one transaction, keeps only the formula
// lines Vitralo knows, folds the four percentage taxes into one and ends with
// a summary. A failure takes the whole run back and passes on.
void ImportaUmpluturiDinPlanexa(TSqlQuery& uqUmpluturi);

// Takes Planexa's insulating-glass types marked for Vitralo
// ("TipuriUmplutura.cds", with "Umpluturi.cds" from the same folder) into the
// types query's table, their layers as three glass and two spacer codes.
void ImportaTermopaneDinPlanexa(TSqlQuery& uqTermopane, TSqlQuery& uqUmpluturi);

// Both on the data module's queries.
void ImportaUmpluturiDinPlanexa(TDateGeamSQL& module);
void ImportaTermopaneDinPlanexa(TDateGeamSQL& module);

} // namespace vitralo
