#include "datamodel/imports/PerechePlanexa.h"

#include "datamodel/imports/TabelPlanexa.h"
#include "datamodel/schema/ColumnText.h"
#include "datamodel/schema/TableDescriptions.h"
#include "datamodel/sql/BoundValues.h"
#include "datamodel/sql/InserareInLoturi.h"
#include "platform/numerics/DateTimeText.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/ui/UserPrompt.h"

#include <QSqlQuery>

#include <array>

namespace vitralo {

namespace {

const QString CampFisier = QStringLiteral("Fisier");

// The optional columns of the orders and panes files that come as they are.
const QStringList CampuriOptionaleComanda = {
    QStringLiteral("CodUnicOferta"), QStringLiteral("CodUnicComanda"), QStringLiteral("CodCicluProd")};
const QStringList CampuriOptionalePanou = {
    QStringLiteral("ObsOchi"), QStringLiteral("NrUmplutura"), QStringLiteral("CodUnicElement_Fereastra")};

const QStringList ColoaneComanda =
    QStringList {QStringLiteral("Vanzator"), QStringLiteral("CodClient"), QStringLiteral("Nume"),
        QStringLiteral("NrOferta"), CampFisier, QStringLiteral("DataCreare"), QStringLiteral("DataLivrare")} +
    CampuriOptionaleComanda;
const QStringList ColoanePanou =
    QStringList {QStringLiteral("IDCom"), CampFisier, QStringLiteral("Descriere"), QStringLiteral("X"),
        QStringLiteral("Y"), QStringLiteral("NrBuc"), QStringLiteral("CodGeam1"), QStringLiteral("Taiat1"),
        QStringLiteral("CodGeam2"), QStringLiteral("Taiat2"), QStringLiteral("CodGeam3"), QStringLiteral("Taiat3"),
        QStringLiteral("CodDist1"), QStringLiteral("CodDist2"), QStringLiteral("DenTermopan"),
        QStringLiteral("FormaNereg"), QStringLiteral("Sprosuri"), QStringLiteral("InCercevea")} +
    CampuriOptionalePanou;

int Latime(const char* table, const QString& column)
{
    const TColumnDescription* descriere = FindTableDescription(QLatin1String(table))->FindColumn(column);
    return descriere != nullptr ? descriere->Size : 0;
}

// The widths of the text columns that an import writes; the order name has
// one width in the three tables it goes to.
struct TLatimi {
    int Fisier = Latime("ComNeexec", CampFisier);
    int Vanzator = Latime("ComNeexec", QStringLiteral("Vanzator"));
    int Nume = Latime("ComNeexec", QStringLiteral("Nume"));
    int Descriere = Latime("DimNeexec", QStringLiteral("Descriere"));
    int CodGeam = Latime("DimNeexec", QStringLiteral("CodGeam1"));
    int CodDist = Latime("DimNeexec", QStringLiteral("CodDist1"));
    int DenTermopan = Latime("DimNeexec", QStringLiteral("DenTermopan"));
    int ObsOchi = Latime("DimNeexec", QStringLiteral("ObsOchi"));
};

const TLatimi& Latimi()
{
    static const TLatimi latimi;
    return latimi;
}

void NoteazaTaierea(QStringList& taiate, const QString& coloana)
{
    if (!taiate.contains(coloana))
        taiate << coloana;
}

// A value of a text column as every server stores it; Null stays Null.
QVariant TextColoana(const QVariant& value, int width, const QString& coloana, QStringList& taiate)
{
    if (!value.isValid() || value.isNull())
        return value;
    TTextColoana text = TextPentruColoana(value.toString(), width);
    if (text.Taiat)
        NoteazaTaierea(taiate, coloana);
    return text.Text;
}

// The columns of the orders file, found once.
struct TColoaneComenzi {
    explicit TColoaneComenzi(const TTabelPlanexa& t)
        : Fisier(t.Coloana(CampFisier)),
          Vanzator(t.Coloana(QStringLiteral("Vanzator"))),
          CodClient(t.Coloana(QStringLiteral("CodClient"))),
          Nume(t.Coloana(QStringLiteral("Nume"))),
          NrOferta(t.Coloana(QStringLiteral("NrOferta"))),
          DataLivrare(t.Coloana(QStringLiteral("DataLivrare"))),
          CodUnicComanda(t.Coloana(QStringLiteral("CodUnicComanda")))
    {
        for (const QString& camp : CampuriOptionaleComanda)
            Optionale.push_back(t.Coloana(camp));
    }
    int Fisier, Vanzator, CodClient, Nume, NrOferta, DataLivrare, CodUnicComanda;
    std::vector<int> Optionale;
};

// The columns of the panes file, found once.
struct TColoanePanouri {
    explicit TColoanePanouri(const TTabelPlanexa& t)
        : Fisier(t.Coloana(CampFisier)),
          Descriere(t.Coloana(QStringLiteral("Descriere"))),
          X(t.Coloana(QStringLiteral("X"))),
          Y(t.Coloana(QStringLiteral("Y"))),
          NrBuc(t.Coloana(QStringLiteral("NrBuc"))),
          CodGeam {t.Coloana(QStringLiteral("CodGeam1")), t.Coloana(QStringLiteral("CodGeam2")),
              t.Coloana(QStringLiteral("CodGeam3"))},
          CodDist1(t.Coloana(QStringLiteral("CodDist1"))),
          CodDist2(t.Coloana(QStringLiteral("CodDist2"))),
          DenTermopan(t.Coloana(QStringLiteral("DenTermopan"))),
          Marci {t.Coloana(QStringLiteral("FormaNereg")), t.Coloana(QStringLiteral("Sprosuri")),
              t.Coloana(QStringLiteral("InCercevea"))},
          ObsOchi(t.Coloana(QStringLiteral("ObsOchi"))),
          NrUmplutura(t.Coloana(QStringLiteral("NrUmplutura"))),
          CodUnicElement(t.Coloana(QStringLiteral("CodUnicElement_Fereastra")))
    {
    }
    int Fisier, Descriere, X, Y, NrBuc;
    std::array<int, 3> CodGeam;
    int CodDist1, CodDist2, DenTermopan;
    std::array<int, 3> Marci;
    int ObsOchi, NrUmplutura, CodUnicElement;
};

} // namespace

TPerechePlanexa::TPerechePlanexa(TSqlConnection& connection, IUserPrompt& prompt, TOptiuniPreluare optiuni,
    TDateTime acum, const TProgresPreluare& progres, QString textProgres)
    : FConnection(connection),
      FPrompt(prompt),
      FOptiuni(optiuni),
      FAcum(acum),
      FProgres(progres),
      FTextProgres(std::move(textProgres))
{
}

void TPerechePlanexa::CitesteStocul()
{
    if (!FOptiuni.DoarGeamExistentInStoc)
        return;
    // Every row's code as stored: the server's own comparison (a WHERE or a
    // DISTINCT) follows its collation, which on MariaDB ignores case, trailing
    // blanks and accents, and the optimisation tells codes apart to the letter.
    QSqlQuery coduri = FConnection.Execute(QStringLiteral("SELECT Cod FROM StocGeam WHERE Cod IS NOT NULL"));
    while (coduri.next())
        FStoc.insert(coduri.value(0).toString());
}

QString TPerechePlanexa::CodGeamDinStoc(const QString& cod) const
{
    if (!FOptiuni.DoarGeamExistentInStoc || cod.isEmpty() || FStoc.count(cod) > 0)
        return cod;
    return QStringLiteral("");
}

void TPerechePlanexa::CautaGeamuri(const TTabelPlanexa& panouri)
{
    if (!FOptiuni.ExcludeComenziFaraGeam)
        return;
    const TColoanePanouri c(panouri);
    for (int rand = 0; rand < panouri.Randuri(); ++rand) {
        const auto comanda = FComenzi.find(panouri.Text(rand, c.Fisier));
        if (comanda == FComenzi.end() || comanda->second.AreGeam)
            continue;
        for (int coloana : c.CodGeam)
            if (!CodGeamDinStoc(TextPentruColoana(panouri.Text(rand, coloana), 0).Text).isEmpty())
                comanda->second.AreGeam = true;
    }
}

bool TPerechePlanexa::SePreia(const QString& nume)
{
    TDateTime data = FAcum;
    if (FPreluateAcum.count(nume) == 0) {
        QSqlQuery preluata =
            FConnection.Execute(QStringLiteral("SELECT Data FROM ComPreluate WHERE Fisier = ?"), {nume});
        if (!preluata.next())
            return true;
        data = QDateTimeToDateTime(preluata.value(0).toDateTime());
    }
    if (FProgres.Ascunde)
        FProgres.Ascunde();
    const QString intrebare = QStringLiteral("Comanda \"") + nume + QStringLiteral("\" a fost preluata in ") +
        FormatDateTime(QStringLiteral("c"), data) + QStringLiteral("\r\n\r\nO preluati din nou?");
    return FPrompt.Ask(intrebare, {}, TMsgIcon::Warning, TMsgButtons::YesNo) == TMsgResult::Yes;
}

void TPerechePlanexa::AlegeComenzile(const TTabelPlanexa& comenzi, TRezultatPereche& rezultat)
{
    const TColoaneComenzi c(comenzi);
    for (int rand = 0; rand < comenzi.Randuri(); ++rand) {
        TComanda& comanda = FComenzi[comenzi.Text(rand, c.Fisier)];
        if (comanda.Luata)
            continue;
        QString nume = comenzi.Text(rand, c.Fisier);
        if (comenzi.Valoare(rand, c.CodUnicComanda).toLongLong() >= 1)
            nume = QStringLiteral("[") + comenzi.Text(rand, c.CodUnicComanda) + QStringLiteral("] ") + nume;
        const TTextColoana numeColoana = TextPentruColoana(nume, Latimi().Fisier);
        if (!SePreia(numeColoana.Text))
            continue;
        comanda.Luata = true;
        if (FOptiuni.ExcludeComenziFaraGeam && !comanda.AreGeam)
            continue;
        comanda.RandAntet = rand;
        comanda.Nume = numeColoana.Text;
        if (numeColoana.Taiat)
            NoteazaTaierea(comanda.Taiate, CampFisier);
        FPastrate.push_back(&comanda);
        FPreluateAcum.insert(comanda.Nume);
        rezultat.Nume << comanda.Nume;
    }
}

void TPerechePlanexa::ScrieComenzile(const TTabelPlanexa& comenzi)
{
    const TColoaneComenzi c(comenzi);
    const TLatimi& latimi = Latimi();
    const QString insert = QStringLiteral("INSERT INTO ComNeexec (%1) VALUES (%2)")
                               .arg(ColoaneComanda.join(QStringLiteral(", ")), SemneParametri(ColoaneComanda.size()));
    TInserareInLoturi preluate(
        FConnection, QStringLiteral("ComPreluate"), {QStringLiteral("ID"), CampFisier, QStringLiteral("Data")});
    const QDateTime acum = DateTimeToQDateTime(FAcum);
    qsizetype facut = 0;
    for (TComanda* comanda : FPastrate) {
        const int rand = comanda->RandAntet;
        QVariantList antet {TextColoana(comenzi.Valoare(rand, c.Vanzator), latimi.Vanzator, QStringLiteral("Vanzator"),
                                comanda->Taiate),
            comenzi.Valoare(rand, c.CodClient),
            TextColoana(comenzi.Valoare(rand, c.Nume), latimi.Nume, QStringLiteral("Nume"), comanda->Taiate),
            comenzi.Valoare(rand, c.NrOferta), comanda->Nume, acum, comenzi.Valoare(rand, c.DataLivrare)};
        for (int coloana : c.Optionale)
            antet << comenzi.Valoare(rand, coloana);
        comanda->Id = FConnection.InsertReturningKey(insert, antet, QStringLiteral("ID"));
        preluate.Adauga({comanda->Id, comanda->Nume, acum});
        Progres(++facut);
    }
    preluate.Trimite();
}

void TPerechePlanexa::ScrieGeamurile(const TTabelPlanexa& panouri, TRezultatPereche& rezultat)
{
    const TColoanePanouri c(panouri);
    const TLatimi& latimi = Latimi();
    TInserareInLoturi linii(FConnection, QStringLiteral("DimNeexec"), ColoanePanou);
    const QString gol = QStringLiteral("");
    const QString marcat = QStringLiteral("X");
    QVariantList valori;
    for (int rand = 0; rand < panouri.Randuri(); ++rand) {
        Progres(FPastrate.size() + rand);
        const auto gasita = FComenzi.find(panouri.Text(rand, c.Fisier));
        if (gasita == FComenzi.end() || !gasita->second.Luata)
            continue;
        TComanda& comanda = gasita->second;
        std::array<QString, 3> coduri;
        for (size_t k = 0; k < coduri.size(); ++k)
            coduri[k] = CodGeamDinStoc(TextPentruColoana(panouri.Text(rand, c.CodGeam[k]), 0).Text);
        const bool faraGeam = coduri[0].isEmpty() && coduri[1].isEmpty() && coduri[2].isEmpty();
        if (FOptiuni.DoarGeamExistentInStoc && faraGeam) {
            if (rezultat.Excluse.size() < MaxExcluseListate)
                rezultat.Excluse << QStringList {panouri.Text(rand, c.Fisier), panouri.Text(rand, c.Descriere),
                    panouri.Text(rand, c.CodGeam[0]), panouri.Text(rand, c.CodGeam[1]),
                    panouri.Text(rand, c.CodGeam[2])}
                                        .join(QStringLiteral(", "));
            else
                ++rezultat.ExcluseNelistate;
            continue;
        }
        // An order left out for want of glass writes none of its panes.
        if (!comanda.Id.isValid())
            continue;
        valori.clear();
        valori << comanda.Id << comanda.Nume
               << TextColoana(
                      panouri.Valoare(rand, c.Descriere), latimi.Descriere, QStringLiteral("Descriere"), comanda.Taiate)
               << panouri.Valoare(rand, c.X) << panouri.Valoare(rand, c.Y) << panouri.Valoare(rand, c.NrBuc);
        for (size_t k = 0; k < coduri.size(); ++k) {
            const TTextColoana cod = TextPentruColoana(coduri[k], latimi.CodGeam);
            if (cod.Taiat)
                NoteazaTaierea(comanda.Taiate, QStringLiteral("CodGeam%1").arg(k + 1));
            valori << cod.Text << (cod.Text.isEmpty() ? QVariant() : QVariant(0));
        }
        valori << TextColoana(
                      panouri.Valoare(rand, c.CodDist1), latimi.CodDist, QStringLiteral("CodDist1"), comanda.Taiate)
               << TextColoana(
                      panouri.Valoare(rand, c.CodDist2), latimi.CodDist, QStringLiteral("CodDist2"), comanda.Taiate)
               << TextColoana(panouri.Valoare(rand, c.DenTermopan), latimi.DenTermopan, QStringLiteral("DenTermopan"),
                      comanda.Taiate);
        for (int marca : c.Marci)
            valori << (panouri.Adevarat(rand, marca) ? marcat : gol);
        valori << TextColoana(
                      panouri.Valoare(rand, c.ObsOchi), latimi.ObsOchi, QStringLiteral("ObsOchi"), comanda.Taiate)
               << panouri.Valoare(rand, c.NrUmplutura) << panouri.Valoare(rand, c.CodUnicElement);
        linii.Adauga(valori);
    }
    linii.Trimite();
    Progres(FDeFacut);
}

void TPerechePlanexa::Progres(qsizetype facut)
{
    if (!FProgres.Arata || FDeFacut <= 0)
        return;
    const int procent = static_cast<int>(facut * 100 / FDeFacut);
    if (procent == FProcent)
        return;
    FProcent = procent;
    FProgres.Arata(FTextProgres, procent);
}

TRezultatPereche TPerechePlanexa::Preia(const TTabelPlanexa& comenzi, const TTabelPlanexa& panouri)
{
    TRezultatPereche rezultat;
    CitesteStocul();
    const int fisier = comenzi.Coloana(CampFisier);
    for (int rand = 0; rand < comenzi.Randuri(); ++rand)
        FComenzi.try_emplace(comenzi.Text(rand, fisier));
    CautaGeamuri(panouri);
    AlegeComenzile(comenzi, rezultat);

    FDeFacut = static_cast<qsizetype>(FPastrate.size()) + panouri.Randuri();
    Progres(0);
    TSqlTransaction transaction(FConnection);
    ScrieComenzile(comenzi);
    ScrieGeamurile(panouri, rezultat);
    transaction.Commit();
    for (const TComanda* comanda : FPastrate)
        if (!comanda->Taiate.isEmpty())
            rezultat.Taiate << QStringLiteral("Comanda \"%1\": texte taiate la latimea coloanei: %2")
                                   .arg(comanda->Nume, comanda->Taiate.join(QStringLiteral(", ")));
    return rezultat;
}

} // namespace vitralo
