#include "optimisation/results/StoredResults.h"

#include "optimisation/stream/OptimizareStream.h"
#include "platform/dataset/DataSet.h"

namespace vitralo {

void IncarcaOptimizareaDinTabel(TOptiGeamBaza& ABaza, TDataSet& DataSet)
{
    const QByteArray inregistrare = DataSet.FieldByName(QStringLiteral("Opti")).AsBytes();
    IncarcaListaOptimizari(ABaza, {inregistrare});
}

bool IncarcaListaOptimizari(TOptiGeamBaza& ABaza, const std::vector<QByteArray>& ALista)
{
    ABaza.FreeListaGeamuri();
    ArrayOfTListaGeamuri citite;
    citite.reserve(ALista.size());
    for (const QByteArray& inregistrare : ALista) {
        TGeamOpti geam;
        if (ReadOptimizare(inregistrare, geam))
            citite.push_back(std::move(geam));
    }
    const bool toate = citite.size() == ALista.size();
    ABaza.ListaGeamuri = std::move(citite);
    return toate;
}

} // namespace vitralo
