#pragma once
// The database of a shop after ten years, written through the program's own
// schema: what the day's steps of the shop benchmark run on.
#include <QString>

namespace vitralo {

class TSqlConnection;

namespace bench {

// The sizes of the shop; the defaults are a big shop after ten years.
struct TShopSize {
    int ComenziInLucru = 1000; // orders in work
    int GeamuriInLucru = 20000; // their pane lines, the first order holding `GeamuriComandaMare`
    int GeamuriComandaMare = 2000;
    int ComenziExecutate = 19000;
    int GeamuriExecutate = 280000;
    int Umpluturi = 1000; // glasses and spacers
    int Termopane = 1000; // insulating-glass types
    int LiniiStoc = 20000; // sheets and offcuts
    int Optimizari = 30000; // executed optimisations with their stored plans
};

// The glass codes of the orders in work are the first `GeamuriDeLucru` glasses.
constexpr int GeamuriDeLucru = 6;
QString CodGeam(int index);
QString CodDistantier(int index);
// The name of the order in work of `id` (1-based).
QString ComandaInLucru(int id);

// Fills the empty tables of the connected database.
void FillShop(TSqlConnection& connection, const TShopSize& size);

} // namespace bench
} // namespace vitralo
