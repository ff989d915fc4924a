#include "optimisation/stream/OptimizareStream.h"
#include "optimisation/stream/StreamBytes.h"
#include "optimisation/stream/StreamVersions.h"

#include "shared/product/MessageTable.h"

#include <QtEndian>

#include <memory>
#include <vector>

namespace vitralo {
namespace {

using optistream::TStreamReader;
using optistream::TVersiuneOptimizare;

constexpr int IndexMesajVersiuneNecunoscuta = 60; // "Versiune de optimizare neconoscuta!"

// The version of the record: "Optimizare 01" to "Optimizare 09", compared
// exactly. Anything else, including data too short to hold a version, is an
// unknown version.
TVersiuneOptimizare CitesteVersiunea(TStreamReader& R, const QByteArray& AData)
{
    static constexpr char Prefix[] = "Optimizare 0";
    constexpr int Lungime = 13;
    const bool potrivit = AData.size() >= 4 + Lungime &&
        qFromLittleEndian<std::int32_t>(AData.constData()) == Lungime &&
        AData.mid(4, Lungime - 1) == QByteArray(Prefix) && AData.at(4 + Lungime - 1) >= '1' &&
        AData.at(4 + Lungime - 1) <= '9';
    if (!potrivit)
        throw EOptimizareDeteriorata(MessageTable(IndexMesajVersiuneNecunoscuta));
    R.Text();
    return TVersiuneOptimizare {AData.at(4 + Lungime - 1) - '0'};
}

template <typename Enum>
Enum EnumeratieDin(TStreamReader& R, std::int32_t AValoare, std::int32_t AMaxim, const char* ACe)
{
    if (AValoare < 0 || AValoare > AMaxim)
        R.Fail(QStringLiteral("valoarea %1 nu exista pentru %2").arg(AValoare).arg(QLatin1String(ACe)));
    return static_cast<Enum>(AValoare);
}

std::unique_ptr<TDeOptimizat> CitestePanoul(TStreamReader& R, TVersiuneOptimizare V)
{
    auto G = std::make_unique<TDeOptimizat>();
    G->X = R.Int();
    G->Y = R.Int();
    G->NumeCom = R.Text();
    G->Descriere = R.Text();
    G->Descriere2 = R.Text();
    G->NrCrt = R.Int();
    if (V.AreFataSiNrTai()) {
        G->Fata = QChar(static_cast<char16_t>(R.Byte()));
        G->DenTermopan = R.Text();
        G->FormaNereg = R.Text();
        G->NrComanda = R.Text();
    }
    if (V.AreCodCicluProd())
        G->CodCicluProd = R.Int();
    if (V.AreCoduri()) {
        G->CodBare = R.Text();
        G->CodDist1 = R.Text();
        G->CodDist2 = R.Text();
        G->CodGeam1 = R.Text();
        G->CodGeam2 = R.Text();
        G->CodGeam3 = R.Text();
        G->ObsOchi = R.Text();
    }
    return G;
}

// Reads the nodes of one tree and links them. Only the shape the writer
// produces is accepted: every link is -1 or a later node that no other link
// names yet, every node but the root is linked before it is read, and a node
// without a pane links nothing. A copy of every pane is appended to
// APanouri in node order, the order the panes were cut in.
std::unique_ptr<TPasTaiere> CitesteArborele(TStreamReader& R, TVersiuneOptimizare V, ArrayOfTDeOptimizat& APanouri)
{
    const int M = R.Count("noduri", optistream::MinOctetiNod);
    if (M == 0)
        R.Fail(QStringLiteral("o coala fara noduri"));

    std::vector<std::unique_ptr<TPasTaiere>> noduri(static_cast<size_t>(M));
    std::vector<int> adancime(static_cast<size_t>(M), 0); // 0: not linked yet
    std::vector<std::pair<int, int>> legaturi(static_cast<size_t>(M));
    adancime[0] = 1;

    for (int i = 0; i < M; ++i) {
        if (adancime[static_cast<size_t>(i)] == 0)
            R.Fail(QStringLiteral("nodul %1 nu apartine arborelui").arg(i));
        auto n = std::make_unique<TPasTaiere>();
        n->X = R.Int();
        n->Y = R.Int();
        n->CodRest = R.Int();
        if (R.Byte() != 0)
            n->Geam = CitestePanoul(R, V);
        n->Rotit = R.Bool("Rotit");
        n->PrimaTaiere = EnumeratieDin<TDirTaiere>(R, R.Byte(), 1, "PrimaTaiere");
        const int rest1 = R.Int();
        const int rest2 = R.Int();
        n->NrPas = R.Int();
        for (const int j : {rest1, rest2}) {
            if (j == -1)
                continue;
            if (!n->Geam)
                R.Fail(QStringLiteral("nodul %1 fara geam are continuare").arg(i));
            if (j <= i || j >= M || adancime[static_cast<size_t>(j)] != 0)
                R.Fail(QStringLiteral("legatura %1 a nodului %2 nu este valida").arg(j).arg(i));
            const int a = adancime[static_cast<size_t>(i)] + 1;
            if (a > optistream::AdancimeMaximaArbore)
                R.Fail(QStringLiteral("arbore prea adanc"));
            adancime[static_cast<size_t>(j)] = a;
        }
        legaturi[static_cast<size_t>(i)] = {rest1, rest2};
        noduri[static_cast<size_t>(i)] = std::move(n);
    }

    std::vector<TPasTaiere*> adrese(static_cast<size_t>(M));
    for (int i = 0; i < M; ++i) {
        adrese[static_cast<size_t>(i)] = noduri[static_cast<size_t>(i)].get();
        if (adrese[static_cast<size_t>(i)]->Geam)
            APanouri.push_back(*adrese[static_cast<size_t>(i)]->Geam);
    }
    for (int i = 0; i < M; ++i) {
        const auto [rest1, rest2] = legaturi[static_cast<size_t>(i)];
        if (rest1 >= 0)
            adrese[static_cast<size_t>(i)]->Rest1 = std::move(noduri[static_cast<size_t>(rest1)]);
        if (rest2 >= 0)
            adrese[static_cast<size_t>(i)]->Rest2 = std::move(noduri[static_cast<size_t>(rest2)]);
    }
    return std::move(noduri[0]);
}

} // namespace

bool ReadOptimizare(const QByteArray& AData, TGeamOpti& Geam)
{
    if (AData.isEmpty())
        return false;

    TStreamReader R(AData);
    const TVersiuneOptimizare V = CitesteVersiunea(R, AData);

    // Everything is read into a temporary first: Geam changes only when the
    // whole record was read.
    TGeamOpti c;
    if (V.AreSursaGeamInt())
        c.SursaGeam = EnumeratieDin<TSursaGeam>(R, R.Int(), 2, "SursaGeam");
    else if (V.AreSursaGeamOctet())
        c.SursaGeam = R.Byte() == 0 ? TSursaGeam::sgStraturi : TSursaGeam::sgTermopan;
    c.Cod = R.Text();
    c.Denumire = R.Text();
    c.StocColi = R.Int();
    c.StocCapeti = R.Int();
    c.ColiRamase = R.Int();
    c.Setari.AruncaXsauY = R.Int();
    c.Setari.AruncaXsiY = R.Int();
    c.Setari.LatMinTaiere = R.Int();
    if (V.AreGrosimeDisc())
        c.Setari.GrosimeDisc = R.Double();
    c.Setari.Rotire = R.Bool("Rotire");
    if (V.AreDirPrimaTaietura())
        c.Setari.DirPrimaTaietura = EnumeratieDin<TDirPrimaTaietura>(R, R.Int(), 2, "DirPrimaTaietura");

    const int S = R.Count("coli", optistream::MinOctetiColi(V));
    c.Opti.resize(static_cast<size_t>(S));
    for (TOptimizat& o : c.Opti) {
        o.X = R.Int();
        o.Y = R.Int();
        o.CodRest = R.Int();
        o.Coala = R.Bool("Coala");
        if (V.AreCodCoala())
            o.CodCoala = R.Text();
        o.PasTaiere = CitesteArborele(R, V, c.ListaInit);
    }

    c.vPierdere = R.Double();
    c.vCapeti = R.Double();
    c.vNrCapetiIn = R.Int();
    c.vNrCapetiOut = R.Int();
    c.vNrColiIn = R.Int();
    c.vMetoda = R.Int();
    c.vNrTai = V.AreFataSiNrTai() ? R.Int() : Geam.vNrTai;
    c.vLungTai = R.Int();
    c.NrOpti = R.Int();
    c.DataOpti = R.Double();

    // Not stored in any version: thickness, reuse level, low-E flag, the
    // offered sheets and the offcut area total keep their values.
    Geam.SursaGeam = c.SursaGeam;
    Geam.Cod = std::move(c.Cod);
    Geam.Denumire = std::move(c.Denumire);
    Geam.StocColi = c.StocColi;
    Geam.StocCapeti = c.StocCapeti;
    Geam.ColiRamase = c.ColiRamase;
    Geam.Setari.AruncaXsauY = c.Setari.AruncaXsauY;
    Geam.Setari.AruncaXsiY = c.Setari.AruncaXsiY;
    Geam.Setari.LatMinTaiere = c.Setari.LatMinTaiere;
    Geam.Setari.GrosimeDisc = c.Setari.GrosimeDisc;
    Geam.Setari.Rotire = c.Setari.Rotire;
    Geam.Setari.DirPrimaTaietura = c.Setari.DirPrimaTaietura;
    Geam.ListaInit = std::move(c.ListaInit);
    Geam.DeOptiInit.clear();
    Geam.vListaSupCapeti.clear();
    Geam.Opti = std::move(c.Opti);
    Geam.vPierdere = c.vPierdere;
    Geam.vCapeti = c.vCapeti;
    Geam.vNrCapetiIn = c.vNrCapetiIn;
    Geam.vNrCapetiOut = c.vNrCapetiOut;
    Geam.vNrColiIn = c.vNrColiIn;
    Geam.vMetoda = c.vMetoda;
    Geam.vNrTai = c.vNrTai;
    Geam.vLungTai = c.vLungTai;
    Geam.NrOpti = c.NrOpti;
    Geam.DataOpti = c.DataOpti;
    return true;
}

bool ReadOptimizare(QIODevice& S, TGeamOpti& Geam)
{
    if (!S.seek(0))
        throw Exception(S.errorString());
    return ReadOptimizare(S.readAll(), Geam);
}

} // namespace vitralo
