/*
 * Turns plain descriptions of a record into bytes. Octeti appends the basic values, the Desc
 * structs hold what a test wants to see in the record, and Construieste walks them from the
 * version text down to the closing statistics, calling ScriePanou for each pane. Nothing is
 * validated on the way, so a test can set counts, links or flags that contradict each other. The
 * number in Nr, not the version text, decides which fields are written.
 */
#pragma once
// Builds optimisation records byte by byte from the record layout, for any
// version and for any tree shape, including damaged ones. Independent of the
// writer so that the two can be checked against each other.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace vitralo::testing {

// Each method returns the object, so a record reads as one chain in stored order. When the chain
// starts from a temporary, take bytes within the same expression, since the object ends with it.
class Octeti {
public:
    // Lowest byte first, whatever the machine: 13 gives 0d 00 00 00. The cast to unsigned lets
    // negative values be shifted plainly, so -1 gives four ff bytes.
    Octeti& I(std::int32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes.append(static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF));
        return *this;
    }
    // The bits are copied and not converted, so a value such as 12.34 returns exactly and tests
    // may compare doubles for equality.
    Octeti& D(double v)
    {
        std::uint64_t u;
        std::memcpy(&u, &v, 8);
        for (int k = 0; k < 8; ++k)
            bytes.append(static_cast<char>((u >> (8 * k)) & 0xFF));
        return *this;
    }
    Octeti& B(std::uint8_t v)
    {
        bytes.append(static_cast<char>(v));
        return *this;
    }
    // Texts of these tests are plain ASCII or given as code-page bytes.
    Octeti& T(const QByteArray& ansi)
    {
        // The length counts bytes, and no terminator follows the text.
        I(static_cast<std::int32_t>(ansi.size()));
        bytes.append(ansi);
        return *this;
    }
    QByteArray bytes;
};

struct PanouDesc {
    int X = 0, Y = 0, NrCrt = 0, CodCicluProd = 0;
    std::uint8_t Fata = 0;
    QByteArray NumeCom, Descriere, Descriere2, DenTermopan, FormaNereg, NrComanda;
    QByteArray CodBare, CodDist1, CodDist2, CodGeam1, CodGeam2, CodGeam3, ObsOchi;
};

struct NodDesc {
    int X = 0, Y = 0, CodRest = 0;
    std::optional<PanouDesc> Geam;
    // Any other value is written as it stands, even against Geam. The pane's own fields depend on
    // Geam alone.
    std::uint8_t PanouPrezent = 0xFF; // 0xFF: derived from Geam
    std::uint8_t Rotit = 0;
    std::uint8_t PrimaTaiere = 0;
    // Indexes into Noduri of the same sheet, with -1 for no child. They are independent of NrPas,
    // which is only written along.
    int Rest1 = -1, Rest2 = -1;
    int NrPas = 0;
};

inline NodDesc FrunzaDesc(int x, int y, int codRest = 0, int nrPas = 0)
{
    NodDesc n;
    n.X = x;
    n.Y = y;
    n.CodRest = codRest;
    n.NrPas = nrPas;
    return n;
}

inline NodDesc CuPanou(int x, int y, const PanouDesc& p, int rest1, int rest2, int nrPas)
{
    NodDesc n = FrunzaDesc(x, y, 0, nrPas);
    n.Geam = p;
    n.Rest1 = rest1;
    n.Rest2 = rest2;
    return n;
}

struct ColaDesc {
    int X = 0, Y = 0, CodRest = 0;
    std::uint8_t Coala = 1;
    QByteArray CodCoala;
    std::vector<NodDesc> Noduri;
    std::optional<int> NrNoduri; // overrides the node count written
};

struct InregistrareDesc {
    // Change both this and Nr for another version; changing the text alone gives a version 09 body
    // under a foreign name.
    QByteArray Versiune = "Optimizare 09";
    int Nr = 9; // decides which fields are written
    std::int32_t SursaGeam = 0; // int in 09, byte in 07 and 08
    QByteArray Cod = "F4", Denumire = "Float 4 mm";
    int StocColi = 0, StocCapeti = 0, ColiRamase = 0;
    int AruncaXsauY = 0, AruncaXsiY = 0, LatMinTaiere = 0;
    double GrosimeDisc = 0;
    std::uint8_t Rotire = 0;
    std::int32_t DirPrimaTaietura = 0;
    std::vector<ColaDesc> Coli;
    std::optional<int> NrColi; // overrides the sheet count written
    double vPierdere = 0, vCapeti = 0;
    int vNrCapetiIn = 0, vNrCapetiOut = 0, vNrColiIn = 0, vMetoda = 0, vNrTai = 0, vLungTai = 0, NrOpti = 0;
    double DataOpti = 0;
};

// The order of the calls is the layout. Newer versions only add fields at the end of a pane, so
// one under 04 stops after NrCrt.
inline void ScriePanou(Octeti& o, const PanouDesc& p, int nr)
{
    o.I(p.X).I(p.Y).T(p.NumeCom).T(p.Descriere).T(p.Descriere2).I(p.NrCrt);
    if (nr >= 4)
        o.B(p.Fata).T(p.DenTermopan).T(p.FormaNereg).T(p.NrComanda);
    if (nr >= 5)
        o.I(p.CodCicluProd);
    if (nr >= 6)
        o.T(p.CodBare).T(p.CodDist1).T(p.CodDist2).T(p.CodGeam1).T(p.CodGeam2).T(p.CodGeam3).T(p.ObsOchi);
}

inline QByteArray Construieste(const InregistrareDesc& r)
{
    Octeti o;
    const int nr = r.Nr;
    o.T(r.Versiune);
    if (nr == 9)
        o.I(r.SursaGeam);
    if (nr == 7 || nr == 8)
        o.B(static_cast<std::uint8_t>(r.SursaGeam));
    o.T(r.Cod).T(r.Denumire).I(r.StocColi).I(r.StocCapeti).I(r.ColiRamase);
    o.I(r.AruncaXsauY).I(r.AruncaXsiY).I(r.LatMinTaiere);
    if (nr >= 2)
        o.D(r.GrosimeDisc);
    o.B(r.Rotire);
    if (nr >= 3)
        o.I(r.DirPrimaTaietura);
    // The count may be overridden while the loop still writes the real sheets, which is how a test
    // gets a count that does not match the data.
    o.I(r.NrColi.value_or(static_cast<int>(r.Coli.size())));
    for (const ColaDesc& c : r.Coli) {
        o.I(c.X).I(c.Y).I(c.CodRest).B(c.Coala);
        if (nr >= 8)
            o.T(c.CodCoala);
        o.I(c.NrNoduri.value_or(static_cast<int>(c.Noduri.size())));
        for (const NodDesc& n : c.Noduri) {
            o.I(n.X).I(n.Y).I(n.CodRest);
            o.B(n.PanouPrezent != 0xFF ? n.PanouPrezent : (n.Geam ? 1 : 0));
            if (n.Geam)
                ScriePanou(o, *n.Geam, nr);
            o.B(n.Rotit).B(n.PrimaTaiere).I(n.Rest1).I(n.Rest2).I(n.NrPas);
        }
    }
    o.D(r.vPierdere).D(r.vCapeti).I(r.vNrCapetiIn).I(r.vNrCapetiOut).I(r.vNrColiIn).I(r.vMetoda);
    if (nr >= 4)
        o.I(r.vNrTai);
    o.I(r.vLungTai).I(r.NrOpti).D(r.DataOpti);
    return o.bytes;
}

inline QByteArray VersiuneText(int nr) { return QByteArray("Optimizare 0") + QByteArray::number(nr); }

} // namespace vitralo::testing
