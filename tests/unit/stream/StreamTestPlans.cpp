/*
 * Supplies the sample data and comparisons for the stream tests. PlanExemplu builds a plan in
 * memory, and DescExemplu describes the record that writing it must give, so a value changed in
 * one has to be changed in the other. TintaDiferita is a target filled with other values, and
 * Instantaneu turns a plan into bytes to show whether a failed read touched it. The Expect
 * functions compare two plans from the top down to single panes, leaving out what the record does
 * not store.
 */
#include "StreamTestPlans.h"

#include "optimisation/stream/OptimizareStream.h"
#include "support/CutTreeBuilder.h"

namespace vitralo::testing {
namespace {

// Nearly every text is filled, so that two swapped fields show up in the bytes. CodDist2 and
// CodGeam3 stay empty and cover texts of length 0.
TDeOptimizat PanouA()
{
    TDeOptimizat p;
    p.X = 1200;
    p.Y = 800;
    p.NumeCom = "Com1";
    p.Descriere = "P1";
    p.Descriere2 = "dreapta";
    p.NrCrt = 7;
    p.Fata = QChar('A');
    p.DenTermopan = "4-16-4";
    p.FormaNereg = "X";
    p.NrComanda = "123";
    p.CodCicluProd = 5;
    p.CodBare = "B000000000001";
    p.CodDist1 = "D16";
    p.CodGeam1 = "F4";
    p.CodGeam2 = "F4";
    p.ObsOchi = QString::fromUtf8("atenţie");
    p.swFolosit = true; // not stored: reads back false
    return p;
}

// Most texts are left empty here. The pane sits deeper in the tree, so it also shows that the
// reader finds its place again after a run of zero lengths.
TDeOptimizat PanouB()
{
    TDeOptimizat p;
    p.X = 800;
    p.Y = 1100;
    p.NumeCom = "Com2";
    p.Descriere = "P2";
    p.NrCrt = 8;
    p.Fata = QChar('B');
    p.CodCicluProd = 2;
    return p;
}

PanouDesc DescriePanou(const TDeOptimizat& p)
{
    PanouDesc s;
    s.X = p.X;
    s.Y = p.Y;
    s.NrCrt = p.NrCrt;
    s.CodCicluProd = p.CodCicluProd;
    // Only the low byte is kept, which is enough for the letters A and B used here.
    s.Fata = static_cast<std::uint8_t>(p.Fata.unicode());
    s.NumeCom = p.NumeCom.toLatin1();
    s.Descriere = p.Descriere.toLatin1();
    s.Descriere2 = p.Descriere2.toLatin1();
    s.DenTermopan = p.DenTermopan.toLatin1();
    s.FormaNereg = p.FormaNereg.toLatin1();
    s.NrComanda = p.NrComanda.toLatin1();
    s.CodBare = p.CodBare.toLatin1();
    s.CodDist1 = p.CodDist1.toLatin1();
    s.CodDist2 = p.CodDist2.toLatin1();
    s.CodGeam1 = p.CodGeam1.toLatin1();
    s.CodGeam2 = p.CodGeam2.toLatin1();
    s.CodGeam3 = p.CodGeam3.toLatin1();
    // Latin-1 has no ţ, so toLatin1 would lose it. The byte FE, its place in the record's code
    // page, is written by hand for this one text; another text with such letters needs the same
    // treatment.
    s.ObsOchi = p.ObsOchi == QString::fromUtf8("atenţie") ? QByteArray("aten\xFEie") : p.ObsOchi.toLatin1();
    return s;
}

} // namespace

TGeamOpti PlanExemplu()
{
    TGeamOpti g;
    g.SursaGeam = TSursaGeam::sgTermopan;
    g.Cod = "F4";
    g.Denumire = QString::fromUtf8("Sticlă 4 mm");
    g.Grosime = 4;
    g.StocColi = 12;
    g.StocCapeti = 3;
    g.ColiRamase = 9;
    g.Setari.RefolosireResturi = 10;
    g.Setari.AruncaXsauY = 100;
    g.Setari.AruncaXsiY = 300;
    g.Setari.LatMinTaiere = 20;
    g.Setari.GrosimeDisc = 3.5;
    g.Setari.Rotire = true;
    g.Setari.DirPrimaTaietura = TDirPrimaTaietura::ptVertical;

    // Stale numbers on purpose: the writer renumbers.
    auto n2 = NodCuGeam(1200, 1447, PanouB(), TDirTaiere::dtORIZ, Frunza(1200, 344, 0, 1), Frunza(0, 1100, 0, 1), true);
    auto n0 = NodCuGeam(3210, 2250, PanouA(), TDirTaiere::dtVERT, Frunza(2007, 2250, -1, 4), std::move(n2));
    n0->NrPas = 99;

    g.Opti.resize(2);
    g.Opti[0].X = 3210;
    g.Opti[0].Y = 2250;
    g.Opti[0].Coala = true;
    g.Opti[0].CodCoala = "C3210";
    g.Opti[0].PasTaiere = std::move(n0);
    g.Opti[1].X = 900;
    g.Opti[1].Y = 600;
    g.Opti[1].CodRest = 42;
    // A sheet that is a single leaf: no pane is cut from it, and its stale number 3 must become 0.
    g.Opti[1].PasTaiere = Frunza(900, 600, 0, 3);

    g.vPierdere = 12.34;
    g.vCapeti = 5.5;
    g.vNrCapetiIn = 1;
    g.vNrCapetiOut = 1;
    g.vNrColiIn = 1;
    g.vMetoda = 3;
    g.vNrTai = 6;
    g.vLungTai = 9876;
    g.NrOpti = 321;
    // A day count whose half means noon, so the test also covers the time part of the date.
    g.DataOpti = 46000.5;
    return g;
}

// All fields are set whatever the version; Construieste leaves out those the version lacks. A test
// for an old version thus knows that a default it sees was not stored.
InregistrareDesc DescExemplu(int nr)
{
    InregistrareDesc r;
    r.Versiune = VersiuneText(nr);
    r.Nr = nr;
    r.SursaGeam = 1;
    r.Cod = "F4";
    // The escape ends at the space. A hex digit straight after it would be taken as part of the
    // escape.
    r.Denumire = "Sticl\xE3 4 mm";
    r.StocColi = 12;
    r.StocCapeti = 3;
    r.ColiRamase = 9;
    r.AruncaXsauY = 100;
    r.AruncaXsiY = 300;
    r.LatMinTaiere = 20;
    r.GrosimeDisc = 3.5;
    r.Rotire = 1;
    // 2 is the stored form of ptVertical. The cut direction of a node has its own numbering, where
    // 1 stands for dtVERT and 0 for dtORIZ.
    r.DirPrimaTaietura = 2;

    ColaDesc c0;
    c0.X = 3210;
    c0.Y = 2250;
    c0.Coala = 1;
    c0.CodCoala = "C3210";
    // The links are positions in Noduri, so the order of the list below must stay n0 to n4. It is
    // also the pre-order, which is why index and node number agree.
    NodDesc n0 = CuPanou(3210, 2250, DescriePanou(PanouA()), 1, 2, 0);
    n0.PrimaTaiere = 1;
    NodDesc n2 = CuPanou(1200, 1447, DescriePanou(PanouB()), 3, 4, 2);
    n2.Rotit = 1;
    const NodDesc n1 = FrunzaDesc(2007, 2250, -1, 1), n3 = FrunzaDesc(1200, 344, 0, 3), n4 = FrunzaDesc(0, 1100, 0, 4);
    c0.Noduri = {n0, n1, n2, n3, n4};

    ColaDesc c1;
    c1.X = 900;
    c1.Y = 600;
    c1.CodRest = 42;
    // Has to be set, because ColaDesc starts with 1 while the plan leaves this sheet's flag at its
    // default.
    c1.Coala = 0;
    c1.Noduri = {FrunzaDesc(900, 600)};
    r.Coli = {c0, c1};

    r.vPierdere = 12.34;
    r.vCapeti = 5.5;
    r.vNrCapetiIn = 1;
    r.vNrCapetiOut = 1;
    r.vNrColiIn = 1;
    r.vMetoda = 3;
    r.vNrTai = 6;
    r.vLungTai = 9876;
    r.NrOpti = 321;
    r.DataOpti = 46000.5;
    return r;
}

TGeamOpti TintaDiferita()
{
    TGeamOpti g;
    g.Cod = "VECHI";
    g.Denumire = "Geam vechi";
    g.Grosime = 6;
    g.Setari.RefolosireResturi = 4;
    g.Setari.SlefuireLowE = true;
    // A value found nowhere else in the samples. Versions before 04 do not store this count, so 77
    // after a read proves that the target's own value was kept.
    g.vNrTai = 77;
    g.vSupCapeti = 1234.0;
    g.ListaColiIn.resize(2);
    g.DeOptiInit.resize(3);
    g.vListaSupCapeti = {500, 400};
    g.ListaInit.resize(1);
    g.ListaInit[0].NumeCom = "vechi";
    g.Opti.resize(1);
    g.Opti[0].X = 100;
    // The sheet needs a tree, however small, because the writer refuses one without it and
    // Instantaneu would then throw.
    g.Opti[0].PasTaiere = Frunza(0, 0);
    return g;
}

// Takes the plan by non-const reference because the writer renumbers its nodes. The record alone
// would miss changes in fields it does not store, so these are appended as text. The lists are
// reduced to their sizes, except for ListaInit.
QByteArray Instantaneu(TGeamOpti& g)
{
    QByteArray s;
    WriteOptimizare(s, g);
    s += QByteArray::number(g.Grosime) + ' ' + QByteArray::number(g.Setari.RefolosireResturi) + ' ' +
        QByteArray::number(g.Setari.SlefuireLowE) + ' ' + QByteArray::number(g.vSupCapeti) + ' ' +
        QByteArray::number(qsizetype(g.ListaColiIn.size())) + ' ' + QByteArray::number(qsizetype(g.DeOptiInit.size())) +
        ' ' + QByteArray::number(qsizetype(g.vListaSupCapeti.size())) + ' ' +
        QByteArray::number(qsizetype(g.ListaInit.size()));
    // The names reveal a list that was replaced by another of the same length.
    for (const TDeOptimizat& p : g.ListaInit)
        s += ' ' + p.NumeCom.toUtf8();
    return s;
}

// The flag swFolosit is left out on purpose: it is not stored, so a pane that was read can differ
// from its source there.
void ExpectPanouriEgale(const TDeOptimizat& a, const TDeOptimizat& b)
{
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.NumeCom, b.NumeCom);
    EXPECT_EQ(a.Descriere, b.Descriere);
    EXPECT_EQ(a.Descriere2, b.Descriere2);
    EXPECT_EQ(a.DenTermopan, b.DenTermopan);
    EXPECT_EQ(a.FormaNereg, b.FormaNereg);
    EXPECT_EQ(a.NrComanda, b.NrComanda);
    EXPECT_EQ(a.NrCrt, b.NrCrt);
    EXPECT_EQ(a.Fata, b.Fata);
    EXPECT_EQ(a.CodCicluProd, b.CodCicluProd);
    EXPECT_EQ(a.CodBare, b.CodBare);
    EXPECT_EQ(a.CodDist1, b.CodDist1);
    EXPECT_EQ(a.CodDist2, b.CodDist2);
    EXPECT_EQ(a.CodGeam1, b.CodGeam1);
    EXPECT_EQ(a.CodGeam2, b.CodGeam2);
    EXPECT_EQ(a.CodGeam3, b.CodGeam3);
    EXPECT_EQ(a.ObsOchi, b.ObsOchi);
}

void ExpectArboriEgali(const TPasTaiere* a, const TPasTaiere* b)
{
    // An ASSERT leaves only this function. Here it keeps the lines below from following a null
    // pointer on one side, while the caller goes on with the next branch.
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (a == nullptr)
        return;
    EXPECT_EQ(a->X, b->X);
    EXPECT_EQ(a->Y, b->Y);
    EXPECT_EQ(a->CodRest, b->CodRest);
    EXPECT_EQ(a->Rotit, b->Rotit);
    EXPECT_EQ(a->PrimaTaiere, b->PrimaTaiere);
    // A plan holds its final numbers only after it has been written, so compare the source after
    // the write; before it, PlanExemplu still carries stale ones.
    EXPECT_EQ(a->NrPas, b->NrPas);
    ASSERT_EQ(a->Geam == nullptr, b->Geam == nullptr);
    if (a->Geam)
        ExpectPanouriEgale(*a->Geam, *b->Geam);
    ExpectArboriEgali(a->Rest1.get(), b->Rest1.get());
    // The recursion goes as deep as the tree, and an empty child on both sides ends it.
    ExpectArboriEgali(a->Rest2.get(), b->Rest2.get());
}

// Thickness, reuse of rests and the input lists are not compared, since the reader keeps or clears
// those of the target.
void ExpectPlanuriEgale(const TGeamOpti& a, const TGeamOpti& b)
{
    EXPECT_EQ(a.SursaGeam, b.SursaGeam);
    EXPECT_EQ(a.Cod, b.Cod);
    EXPECT_EQ(a.Denumire, b.Denumire);
    EXPECT_EQ(a.StocColi, b.StocColi);
    EXPECT_EQ(a.StocCapeti, b.StocCapeti);
    EXPECT_EQ(a.ColiRamase, b.ColiRamase);
    EXPECT_EQ(a.Setari.AruncaXsauY, b.Setari.AruncaXsauY);
    EXPECT_EQ(a.Setari.AruncaXsiY, b.Setari.AruncaXsiY);
    EXPECT_EQ(a.Setari.LatMinTaiere, b.Setari.LatMinTaiere);
    EXPECT_EQ(a.Setari.GrosimeDisc, b.Setari.GrosimeDisc);
    EXPECT_EQ(a.Setari.Rotire, b.Setari.Rotire);
    EXPECT_EQ(a.Setari.DirPrimaTaietura, b.Setari.DirPrimaTaietura);
    // Must stop here on a difference, as the loop uses the size of a to index b.
    ASSERT_EQ(a.Opti.size(), b.Opti.size());
    for (size_t i = 0; i < a.Opti.size(); ++i) {
        EXPECT_EQ(a.Opti[i].X, b.Opti[i].X);
        EXPECT_EQ(a.Opti[i].Y, b.Opti[i].Y);
        EXPECT_EQ(a.Opti[i].CodRest, b.Opti[i].CodRest);
        EXPECT_EQ(a.Opti[i].Coala, b.Opti[i].Coala);
        EXPECT_EQ(a.Opti[i].CodCoala, b.Opti[i].CodCoala);
        ExpectArboriEgali(a.Opti[i].PasTaiere.get(), b.Opti[i].PasTaiere.get());
    }
    // Exact comparison of doubles is right here, because the record holds their bits unchanged.
    EXPECT_EQ(a.vPierdere, b.vPierdere);
    EXPECT_EQ(a.vCapeti, b.vCapeti);
    EXPECT_EQ(a.vNrCapetiIn, b.vNrCapetiIn);
    EXPECT_EQ(a.vNrCapetiOut, b.vNrCapetiOut);
    EXPECT_EQ(a.vNrColiIn, b.vNrColiIn);
    EXPECT_EQ(a.vMetoda, b.vMetoda);
    EXPECT_EQ(a.vNrTai, b.vNrTai);
    EXPECT_EQ(a.vLungTai, b.vLungTai);
    EXPECT_EQ(a.NrOpti, b.NrOpti);
    EXPECT_EQ(a.DataOpti, b.DataOpti);
}

} // namespace vitralo::testing
