// The stored cutting plan: the bytes of the current version, the nine
// versions the reader accepts, and records that are damaged.

#include "RecordBuilder.h"
#include "StreamTestPlans.h"

#include "optimisation/engine/OptiGeam.h"
#include "optimisation/engine/OptiGeamBeam.h"
#include "optimisation/stream/OptimizareStream.h"
#include "support/CutTreeBuilder.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>

namespace vitralo::testing {
namespace {

TEST(OptimizareStream, WritesTheCurrentVersionByteForByte)
{
    TGeamOpti plan = PlanExemplu();
    QByteArray scris;
    WriteOptimizare(scris, plan);

    // The expected bytes come from RecordBuilder, which shares no code with the writer. The slices
    // below then pin down single fields: 4 bytes of length, 13 of version text and 4 of origin
    // make 21, and the two-letter code with its length takes 6 more, so the name starts at 27.
    EXPECT_EQ(scris, Construieste(DescExemplu(9)));
    // The version text, then the origin as an int.
    EXPECT_EQ(scris.left(21).toHex(' '), QByteArray("0d 00 00 00 4f 70 74 69 6d 69 7a 61 72 65 20 30 39 01 00 00 00"));
    // The name in the code page: "Sticlă 4 mm" with ă as E3.
    EXPECT_EQ(scris.mid(27, 15).toHex(' '), QByteArray("0b 00 00 00 53 74 69 63 6c e3 20 34 20 6d 6d"));
}

TEST(OptimizareStream, WriterNumbersNodesInPreOrder)
{
    TGeamOpti plan = PlanExemplu();
    QByteArray scris;
    WriteOptimizare(scris, plan);

    std::vector<int> numere;
    // The plan itself is renumbered, not only the record: the root held 99 before the write. The
    // numbers start again at 0 on each sheet, as the check of the second one shows.
    PentruFiecareNod(plan.Opti[0].PasTaiere.get(), [&](const TPasTaiere& n) { numere.push_back(n.NrPas); });
    EXPECT_EQ(numere, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(plan.Opti[1].PasTaiere->NrPas, 0);
}

TEST(OptimizareStream, WriterListsNoChildrenOfALeaf)
{
    // A leaf never has children; if one had, they stay out of the record.
    TGeamOpti plan = PlanExemplu();
    // The node holds no pane, which is what makes it a leaf to the writer. The added child would
    // otherwise raise the node count of the second sheet from 1 to 2.
    plan.Opti[1].PasTaiere->Rest1 = Frunza(0, 0);
    QByteArray scris;
    WriteOptimizare(scris, plan);
    EXPECT_EQ(scris, Construieste(DescExemplu(9)));
}

TEST(OptimizareStream, WriterRefusesASheetWithoutTree)
{
    TGeamOpti plan = PlanExemplu();
    plan.Opti[1].PasTaiere.reset();
    // The buffer starts with a known byte to prove that the refusal comes before any output: the
    // first sheet is sound, yet none of it may appear.
    QByteArray scris = "x";
    EXPECT_THROW(WriteOptimizare(scris, plan), std::invalid_argument);
    EXPECT_EQ(scris, QByteArray("x"));
}

TEST(OptimizareStream, ReadBackGivesThePlanAndKeepsWhatIsNotStored)
{
    TGeamOpti plan = PlanExemplu();
    QByteArray scris;
    WriteOptimizare(scris, plan);

    // The target starts with other values on purpose. After the read, a field that still holds its
    // old value was left alone, and one that is empty was cleared.
    TGeamOpti citit = TintaDiferita();
    ASSERT_TRUE(ReadOptimizare(scris, citit));
    ExpectPlanuriEgale(citit, plan);

    // The placed panes in cutting order, flags not stored.
    ASSERT_EQ(citit.ListaInit.size(), 2u);
    // The list of panes is not in the record; the reader rebuilds it from the panes it meets in
    // the trees, so the old entry of the target is gone.
    ExpectPanouriEgale(citit.ListaInit[0], *plan.Opti[0].PasTaiere->Geam);
    ExpectPanouriEgale(citit.ListaInit[1], *plan.Opti[0].PasTaiere->Rest2->Geam);
    // PanouA sets this flag to true before the write, so false here proves that it was not carried
    // over.
    EXPECT_FALSE(citit.ListaInit[0].swFolosit);
    EXPECT_FALSE(citit.Opti[0].PasTaiere->Geam->swFolosit);
    EXPECT_TRUE(citit.DeOptiInit.empty());
    EXPECT_TRUE(citit.vListaSupCapeti.empty());

    // The plan that was written has thickness 4 and reuse 10. The 6 and the 4 checked here belong
    // to the target, which shows that the reader does not reset settings missing from the record.
    EXPECT_EQ(citit.Grosime, 6);
    EXPECT_EQ(citit.Setari.RefolosireResturi, 4);
    EXPECT_TRUE(citit.Setari.SlefuireLowE);
    EXPECT_EQ(citit.ListaColiIn.size(), 2u);
    EXPECT_EQ(citit.vSupCapeti, 1234.0);
}

TEST(OptimizareStream, DeviceWriteAtPositionAndReadFromStart)
{
    TGeamOpti plan = PlanExemplu();
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WriteOptimizare(buffer, plan);
    // The position is left at the end of the record. The read below succeeds without a seek by the
    // caller, so the reader goes back to the start by itself.
    EXPECT_EQ(buffer.pos(), buffer.size());

    TGeamOpti citit;
    ASSERT_TRUE(ReadOptimizare(buffer, citit));
    ExpectPlanuriEgale(citit, plan);
}

TEST(OptimizareStream, EmptyRecordReadsFalseAndTouchesNothing)
{
    TGeamOpti tinta = TintaDiferita();
    const QByteArray inainte = Instantaneu(tinta);
    // An empty record means that no plan is stored, which is a normal answer and not damage; from
    // one byte upwards a cut record throws instead.
    EXPECT_FALSE(ReadOptimizare(QByteArray(), tinta));
    EXPECT_EQ(Instantaneu(tinta), inainte);
}

// Every version read by the version table: what it lacks takes the defaults,
// vNrTai before 04 keeps the target's value (77).
TEST(OptimizareStream, ReadsEveryVersionWithTheDefaultsOfWhatItLacks)
{
    for (int nr = 1; nr <= 9; ++nr) {
        SCOPED_TRACE(nr);
        TGeamOpti citit = TintaDiferita();
        ASSERT_TRUE(ReadOptimizare(Construieste(DescExemplu(nr)), citit));

        // The described record holds origin 1 for every version, but the builder writes it only
        // from 07 on. Older records therefore show the reader's default, sgStraturi.
        EXPECT_EQ(citit.SursaGeam, nr >= 7 ? TSursaGeam::sgTermopan : TSursaGeam::sgStraturi);
        EXPECT_EQ(citit.Setari.GrosimeDisc, nr >= 2 ? 3.5 : 0.0);
        EXPECT_EQ(
            citit.Setari.DirPrimaTaietura, nr >= 3 ? TDirPrimaTaietura::ptVertical : TDirPrimaTaietura::ptIndiferent);
        EXPECT_EQ(citit.vNrTai, nr >= 4 ? 6 : 77);
        EXPECT_EQ(citit.Opti[0].CodCoala, nr >= 8 ? QString("C3210") : QString());
        EXPECT_EQ(citit.Denumire, QString::fromUtf8("Sticlă 4 mm"));
        EXPECT_EQ(citit.vLungTai, 9876);
        EXPECT_EQ(citit.DataOpti, 46000.5);

        ASSERT_EQ(citit.ListaInit.size(), 2u);
        const TDeOptimizat& a = citit.ListaInit[0];
        EXPECT_EQ(a.X, 1200);
        EXPECT_EQ(a.NrCrt, 7);
        EXPECT_EQ(a.Descriere2, QString("dreapta"));
        // Version 04 brings four pane fields at once: the face letter and three texts. The cycle
        // code follows in 05, and the bar code with the remaining texts in 06.
        EXPECT_EQ(a.Fata, nr >= 4 ? QChar('A') : QChar(0));
        EXPECT_EQ(a.DenTermopan, nr >= 4 ? QString("4-16-4") : QString());
        EXPECT_EQ(a.NrComanda, nr >= 4 ? QString("123") : QString());
        EXPECT_EQ(a.CodCicluProd, nr >= 5 ? 5 : 0);
        EXPECT_EQ(a.CodBare, nr >= 6 ? QString("B000000000001") : QString());
        EXPECT_EQ(a.ObsOchi, nr >= 6 ? QString::fromUtf8("atenţie") : QString());

        // Written again as the current version and read back: the same plan.
        QByteArray rescris;
        // An old plan is upgraded simply by writing it. The defaults filled in above are then
        // stored as real values, the 77 of vNrTai included, so nothing may differ after the second
        // read.
        WriteOptimizare(rescris, citit);
        TGeamOpti din09;
        ASSERT_TRUE(ReadOptimizare(rescris, din09));
        ExpectPlanuriEgale(din09, citit);
    }
}

TEST(OptimizareStream, OriginByteOfVersions07And08)
{
    for (int nr : {7, 8})
        for (auto [octet, sursa] : {std::pair {0, TSursaGeam::sgStraturi}, std::pair {1, TSursaGeam::sgTermopan},
                 std::pair {5, TSursaGeam::sgTermopan}}) {
            InregistrareDesc r = DescExemplu(nr);
            r.SursaGeam = octet;
            TGeamOpti citit;
            ASSERT_TRUE(ReadOptimizare(Construieste(r), citit));
            EXPECT_EQ(citit.SursaGeam, sursa) << nr << " " << octet;
        }
}

TEST(OptimizareStream, FaceLetterKeepsItsLowByte)
{
    TGeamOpti plan = PlanExemplu();
    // 321 is 0x141, and one byte is stored for the letter, so 0x41 remains, which is 65 or 'A'.
    plan.Opti[0].PasTaiere->Geam->Fata = QChar(char16_t(321));
    QByteArray scris;
    WriteOptimizare(scris, plan);
    TGeamOpti citit;
    ASSERT_TRUE(ReadOptimizare(scris, citit));
    EXPECT_EQ(citit.ListaInit[0].Fata, QChar(char16_t(65)));
}

TEST(OptimizareStream, OneNodeTreeIsOneLeafWithoutLinks)
{
    TGeamOpti plan = PlanExemplu();
    QByteArray scris;
    WriteOptimizare(scris, plan);
    // The offcut's tree closes the sheets: count 1, the node, then the statistics.
    const QByteArray statistici = Octeti().D(12.34).D(5.5).I(1).I(1).I(1).I(3).I(6).I(9876).I(321).D(46000.5).bytes;
    // After the count come width, height and rest code, then three zero bytes for no pane, not
    // turned and the cut direction. Both links are -1, and the node's own number is 0.
    const QByteArray coada = Octeti().I(1).I(900).I(600).I(0).B(0).B(0).B(0).I(-1).I(-1).I(0).bytes + statistici;
    EXPECT_TRUE(scris.endsWith(coada));
}

TEST(OptimizareStream, PlacedPanesFollowTheNodeNumbers)
{
    // Node numbers that are not the pre-order: the root's Rest2 comes before
    // its Rest1. The placed panes still follow the numbers.
    InregistrareDesc r = DescExemplu(9);
    ColaDesc c = r.Coli[1];
    PanouDesc a, b, d;
    a.NrCrt = 1;
    b.NrCrt = 2;
    d.NrCrt = 3;
    // Walking the tree with Rest1 first would give panes 1, 3, 2. The node numbers 0, 1, 2 give 1,
    // 2, 3, the order expected below.
    c.Noduri = {CuPanou(900, 600, a, 2, 1, 0), CuPanou(900, 300, b, -1, -1, 1), CuPanou(600, 300, d, -1, -1, 2)};
    r.Coli = {c};
    TGeamOpti citit;
    ASSERT_TRUE(ReadOptimizare(Construieste(r), citit));
    std::vector<int> ordine;
    for (const TDeOptimizat& p : citit.ListaInit)
        ordine.push_back(p.NrCrt);
    EXPECT_EQ(ordine, (std::vector<int> {1, 2, 3}));
    // The links are still followed as stored: Rest1 of the root names index 2, the pane with
    // number 3.
    EXPECT_EQ(citit.Opti[0].PasTaiere->Rest1->Geam->NrCrt, 3);
}

TEST(OptimizareStream, UnknownVersionIsRefusedBeforeAnythingChanges)
{
    const QString mesaj = QStringLiteral("Versiune de optimizare neconoscuta!");
    // Upper and lower case, the number of digits and a trailing space all count. The body stays
    // that of version 09, so only the text can cause the refusal.
    for (const QByteArray& versiune :
        {QByteArray("Optimizare 10"), QByteArray("Optimizare 00"), QByteArray("optimizare 09"),
            QByteArray("OPTIMIZARE 01"), QByteArray("Optimizare 9"), QByteArray("Optimizare 09 ")}) {
        SCOPED_TRACE(versiune.toStdString());
        InregistrareDesc r = DescExemplu(9);
        r.Versiune = versiune;
        TGeamOpti tinta = TintaDiferita();
        const QByteArray inainte = Instantaneu(tinta);
        try {
            ReadOptimizare(Construieste(r), tinta);
            // Reached only if the reader returns; without it a record accepted by mistake would
            // pass the test silently.
            ADD_FAILURE() << "no exception";
        } catch (const EOptimizareDeteriorata& e) {
            EXPECT_EQ(e.Message(), mesaj);
        }
        EXPECT_EQ(Instantaneu(tinta), inainte);
    }
    // Two bytes are too few even for the length of the version text. That must give the same
    // exception type as other damage.
    TGeamOpti tinta;
    EXPECT_THROW(ReadOptimizare(QByteArray("\x0d\x00", 2), tinta), EOptimizareDeteriorata);
}

// The snapshot is taken before the call and compared after the throw, so a reader that fills the
// target while still parsing fails here even though it throws.
void ExpectRefuzatSiNeschimbat(const QByteArray& inregistrare)
{
    TGeamOpti tinta = TintaDiferita();
    const QByteArray inainte = Instantaneu(tinta);
    EXPECT_THROW(ReadOptimizare(inregistrare, tinta), EOptimizareDeteriorata);
    EXPECT_EQ(Instantaneu(tinta), inainte);
}

TEST(OptimizareStream, EveryTruncatedRecordIsRefused)
{
    for (int nr : {1, 4, 9}) {
        const QByteArray intreg = Construieste(DescExemplu(nr));
        // Every proper prefix is tried, from one byte to one byte short of the whole. Length 0 is
        // left out because an empty record is not an error. The three versions chosen differ in
        // the fields they hold, so the cuts fall in different places.
        for (qsizetype n = 1; n < intreg.size(); ++n) {
            SCOPED_TRACE(::testing::Message() << "version " << nr << ", " << n << " bytes");
            ExpectRefuzatSiNeschimbat(intreg.left(n));
        }
    }
}

TEST(OptimizareStream, DamagedRecordsAreRefusedAndTheTargetStaysUnchanged)
{
    using Stricare = std::function<void(InregistrareDesc&)>;
    // Most cases damage the first sheet, whose nodes are 0 to 4: the root links to 1 and 2, node 2
    // links to 3 and 4, and 1, 3 and 4 are leaves. Each node but the root must be named by exactly
    // one link, and -1 stands for no link.
    auto nod = [](InregistrareDesc& r, int i) -> NodDesc& { return r.Coli[0].Noduri[size_t(i)]; };
    const std::vector<std::pair<const char*, Stricare>> cazuri = {
        {"sheet count past the end", [](InregistrareDesc& r) { r.NrColi = 1000000; }},
        {"negative sheet count", [](InregistrareDesc& r) { r.NrColi = -1; }},
        {"node count past the end", [](InregistrareDesc& r) { r.Coli[0].NrNoduri = 1 << 30; }},
        {"negative node count", [](InregistrareDesc& r) { r.Coli[0].NrNoduri = -2; }},
        {"no root", [](InregistrareDesc& r) { r.Coli[1].Noduri.clear(); }},
        {"link back to the root", [&](InregistrareDesc& r) { nod(r, 2).Rest2 = 0; }},
        {"link to itself", [&](InregistrareDesc& r) { nod(r, 2).Rest1 = 2; }},
        {"link to a node already linked", [&](InregistrareDesc& r) { nod(r, 2).Rest1 = 1; }},
        {"both links to one node", [&](InregistrareDesc& r) { nod(r, 0).Rest2 = 1; }},
        {"link past the last node", [&](InregistrareDesc& r) { nod(r, 2).Rest2 = 5; }},
        {"link below -1", [&](InregistrareDesc& r) { nod(r, 2).Rest2 = -2; }},
        {"node that no link names", [&](InregistrareDesc& r) { nod(r, 0).Rest2 = -1; }},
        {"leaf with a child",
            [&](InregistrareDesc& r) {
                // Node 3 is moved from node 2 to node 1, so each node is still linked once. The
                // record is wrong only because node 1 holds no pane.
                nod(r, 2).Rest1 = -1;
                nod(r, 1).Rest1 = 3;
            }},
        {"origin 3", [](InregistrareDesc& r) { r.SursaGeam = 3; }},
        {"origin -1", [](InregistrareDesc& r) { r.SursaGeam = -1; }},
        {"origin 256", [](InregistrareDesc& r) { r.SursaGeam = 256; }},
        {"first cut 3", [](InregistrareDesc& r) { r.DirPrimaTaietura = 3; }},
        {"cut direction 2", [&](InregistrareDesc& r) { nod(r, 0).PrimaTaiere = 2; }},
        {"turn flag 2", [&](InregistrareDesc& r) { nod(r, 2).Rotit = 2; }},
        {"rotation flag 7", [](InregistrareDesc& r) { r.Rotire = 7; }},
        {"sheet flag 2", [](InregistrareDesc& r) { r.Coli[1].Coala = 2; }},
    };
    for (const auto& [nume, strica] : cazuri) {
        SCOPED_TRACE(nume);
        // Each case starts from a fresh description, so that one damage cannot hide another.
        InregistrareDesc r = DescExemplu(9);
        strica(r);
        ExpectRefuzatSiNeschimbat(Construieste(r));
    }

    // Text lengths past the end or negative (the code's count follows the
    // version text and the origin).
    for (std::int32_t lungime : {1 << 30, -5}) {
        QByteArray b = Construieste(DescExemplu(9));
        // The version text and the origin take the first 21 bytes, so these four are the length of
        // the code. 1 << 30 is far beyond the record and has to be refused without trusting it for
        // an allocation.
        b.replace(21, 4, Octeti().I(lungime).bytes);
        ExpectRefuzatSiNeschimbat(b);
    }
}

// A chain of panes, each in the Rest1 of the one before, ending in a leaf.
QByteArray Lant(int noduri)
{
    InregistrareDesc r = DescExemplu(9);
    ColaDesc c = r.Coli[1];
    c.Noduri.clear();
    for (int i = 0; i < noduri; ++i) {
        PanouDesc p;
        p.X = p.Y = 1;
        // The next node is always i + 1, and the last one becomes a leaf because nothing follows
        // it. Rest2 stays -1, so a node with a pane may lack a child. The sizes do not shrink
        // along the chain, since only its depth matters here.
        c.Noduri.push_back(i + 1 < noduri ? CuPanou(10, 10, p, i + 1, -1, i) : FrunzaDesc(10, 10, 0, i));
    }
    r.Coli = {c};
    return Construieste(r);
}

TEST(OptimizareStream, TreesDeeperThanAnyPlanAreRefused)
{
    TGeamOpti citit;
    ASSERT_TRUE(ReadOptimizare(Lant(10000), citit));
    // Of 10000 nodes the last is a leaf, which leaves 9999 panes. This depth is the largest
    // accepted; one more node is refused with the target unchanged.
    EXPECT_EQ(citit.ListaInit.size(), 9999u);
    ExpectRefuzatSiNeschimbat(Lant(10001));
}

// Both engines' results write, read back and write again to the same bytes.
TEST(OptimizareStream, EngineResultsRoundTrip)
{
    // These two are global and steer how much both engines search, so they are kept here and put
    // back after each run. The restore stands before the first ASSERT, which would leave the test
    // at once.
    const int incercari = GlobalIncercariPeMs;
    const int stari = GlobalStariPeMs;
    TOptiGeam clasic;
    TOptiGeamBeam beam;
    for (TOptiGeam* motor : {&clasic, static_cast<TOptiGeam*>(&beam)}) {
        SCOPED_TRACE(motor == &clasic ? "classic" : "beam");
        GlobalIncercariPeMs = 2;
        GlobalStariPeMs = 2;
        TOptiGeamBaza baza;
        const std::vector<std::pair<int, int>> piese = {
            {1200, 800}, {1200, 800}, {900, 600}, {1500, 400}, {700, 700}, {2000, 1100}, {450, 380}, {1000, 950}};
        int nr = 0;
        for (auto [x, y] : piese) {
            ++nr;
            TDeOptimizat* p = baza.AdaugaGeamLaListaInit(
                "F4", "Float 4", "Comanda", "P" + QString::number(nr), nr, x, y, TSursaGeam::sgTermopan);
            p->Fata = QChar('A' + nr % 3);
        }
        // Taken only after all panes are added. The engine works on this same entry, so its result
        // is read from g after the run.
        TGeamOpti& g = baza.ListaGeamuri[0];
        g.Setari.AruncaXsauY = 200;
        g.Setari.AruncaXsiY = 400;
        g.Setari.GrosimeDisc = 3;
        g.Setari.Rotire = true;
        TCoala coala;
        coala.X = 3210;
        coala.Y = 2250;
        coala.NrBuc = 10;
        coala.CodCoala = "C3210";
        // The sheet list is supplied through this callback instead of from stock. It refers to the
        // local coala, so the engine may call it only during this pass of the loop.
        motor->OnGetListaColi = [&](const QString&, const QString&, TSursaGeam, TArrayOfTCoala& l) { l = {coala}; };
        motor->Initializari(&baza, 0, nullptr, false);
        motor->SetEfort(1);
        motor->OptimizeazaGeamDupaIndex(0, 20, 10, 0, false);
        GlobalIncercariPeMs = incercari;
        GlobalStariPeMs = stari;
        ASSERT_FALSE(g.Opti.empty());

        QByteArray scris;
        WriteOptimizare(scris, g);
        TGeamOpti citit;
        ASSERT_TRUE(ReadOptimizare(scris, citit));
        ExpectPlanuriEgale(citit, g);
        // All eight panes must have been placed, because the reader lists only those it finds in
        // the trees.
        EXPECT_EQ(citit.ListaInit.size(), piese.size());
        QByteArray rescris;
        WriteOptimizare(rescris, citit);
        // Equal bytes are a stricter check than equal plans: they also cover the node numbers and
        // the order of everything stored.
        EXPECT_EQ(rescris, scris);
    }
}

} // namespace
} // namespace vitralo::testing
