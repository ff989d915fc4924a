#include "optimisation/stream/OptimizareStream.h"
#include "optimisation/stream/StreamBytes.h"

#include <stdexcept>
#include <vector>

namespace vitralo {
namespace {

using optistream::TStreamWriter;

// Lists the nodes of a tree in pre-order and numbers them. A node without a
// pane ends its branch: a leaf never has children.
void ListeazaNodurile(TPasTaiere* Nod, std::vector<TPasTaiere*>& Lista)
{
    // An explicit stack keeps deep trees off the call stack.
    std::vector<TPasTaiere*> deVizitat {Nod};
    while (!deVizitat.empty()) {
        TPasTaiere* n = deVizitat.back();
        deVizitat.pop_back();
        n->NrPas = static_cast<int>(Lista.size());
        Lista.push_back(n);
        if (!n->Geam)
            continue;
        if (n->Rest2)
            deVizitat.push_back(n->Rest2.get());
        if (n->Rest1)
            deVizitat.push_back(n->Rest1.get());
    }
}

void ScriePanoul(TStreamWriter& W, const TDeOptimizat& G)
{
    W.Int(G.X);
    W.Int(G.Y);
    W.Text(G.NumeCom);
    W.Text(G.Descriere);
    W.Text(G.Descriere2);
    W.Int(G.NrCrt);
    W.Byte(static_cast<std::uint8_t>(G.Fata.unicode() & 0xFF));
    W.Text(G.DenTermopan);
    W.Text(G.FormaNereg);
    W.Text(G.NrComanda);
    W.Int(G.CodCicluProd);
    W.Text(G.CodBare);
    W.Text(G.CodDist1);
    W.Text(G.CodDist2);
    W.Text(G.CodGeam1);
    W.Text(G.CodGeam2);
    W.Text(G.CodGeam3);
    W.Text(G.ObsOchi);
}

void ScrieArborele(TStreamWriter& W, TPasTaiere& Radacina)
{
    std::vector<TPasTaiere*> noduri;
    ListeazaNodurile(&Radacina, noduri);
    W.Int(static_cast<std::int32_t>(noduri.size()));
    for (const TPasTaiere* n : noduri) {
        W.Int(n->X);
        W.Int(n->Y);
        W.Int(n->CodRest);
        W.Bool(n->Geam != nullptr);
        if (n->Geam)
            ScriePanoul(W, *n->Geam);
        W.Bool(n->Rotit);
        W.Byte(static_cast<std::uint8_t>(n->PrimaTaiere));
        // Children of a leaf are never listed, so they are never linked.
        const bool cuCopii = n->Geam != nullptr;
        W.Int(cuCopii && n->Rest1 ? n->Rest1->NrPas : -1);
        W.Int(cuCopii && n->Rest2 ? n->Rest2->NrPas : -1);
        W.Int(n->NrPas);
    }
}

} // namespace

void WriteOptimizare(QByteArray& AOut, TGeamOpti& Geam)
{
    for (const TOptimizat& o : Geam.Opti)
        if (!o.PasTaiere)
            throw std::invalid_argument("WriteOptimizare: a used sheet has no cut tree");

    QByteArray record;
    TStreamWriter W(record);
    W.Text(QStringLiteral("Optimizare %1").arg(VersiuneOptimizareCurenta, 2, 10, QLatin1Char('0')));
    W.Int(static_cast<std::int32_t>(Geam.SursaGeam));
    W.Text(Geam.Cod);
    W.Text(Geam.Denumire);
    W.Int(Geam.StocColi);
    W.Int(Geam.StocCapeti);
    W.Int(Geam.ColiRamase);
    W.Int(Geam.Setari.AruncaXsauY);
    W.Int(Geam.Setari.AruncaXsiY);
    W.Int(Geam.Setari.LatMinTaiere);
    W.Double(Geam.Setari.GrosimeDisc);
    W.Bool(Geam.Setari.Rotire);
    W.Int(static_cast<std::int32_t>(Geam.Setari.DirPrimaTaietura));

    W.Int(static_cast<std::int32_t>(Geam.Opti.size()));
    for (TOptimizat& o : Geam.Opti) {
        W.Int(o.X);
        W.Int(o.Y);
        W.Int(o.CodRest);
        W.Bool(o.Coala);
        W.Text(o.CodCoala);
        ScrieArborele(W, *o.PasTaiere);
    }

    W.Double(Geam.vPierdere);
    W.Double(Geam.vCapeti);
    W.Int(Geam.vNrCapetiIn);
    W.Int(Geam.vNrCapetiOut);
    W.Int(Geam.vNrColiIn);
    W.Int(Geam.vMetoda);
    W.Int(Geam.vNrTai);
    W.Int(Geam.vLungTai);
    W.Int(Geam.NrOpti);
    W.Double(Geam.DataOpti);
    AOut.append(record);
}

void WriteOptimizare(QIODevice& S, TGeamOpti& Geam)
{
    QByteArray record;
    WriteOptimizare(record, Geam);
    if (S.write(record) != record.size())
        throw Exception(S.errorString());
}

} // namespace vitralo
