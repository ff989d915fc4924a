#include "app/reports/Etichete.h"

#include "optimisation/model/OptiGeamBaza.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "shared/product/CodeTexts.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <array>

namespace vitralo {

namespace {

// Puts a dataset back on its row, also when filling fails.
class TRandPastrat {
public:
    explicit TRandPastrat(TDataSet& dataSet) : FDataSet(dataSet), FRecNo(dataSet.Active() ? dataSet.RecNo() : 0) { }
    ~TRandPastrat()
    {
        if (FRecNo > 0 && FDataSet.Active())
            FDataSet.SetRecNo(FRecNo);
    }
    TRandPastrat(const TRandPastrat&) = delete;
    TRandPastrat& operator=(const TRandPastrat&) = delete;

private:
    TDataSet& FDataSet;
    int FRecNo;
};

// What a label takes from its order.
struct TDateComanda {
    int32_t CodUnicOferta = 0;
    QVariant DataLivrare;
    QVariant CodCicluProd;
};

// The orders by their key: two orders in work may share a name.
QHash<qint64, TDateComanda> ComenziDupaID(TDataSet& comenzi)
{
    QHash<qint64, TDateComanda> result;
    if (!comenzi.Active())
        return result;
    TRandPastrat pastrat(comenzi);
    TField& id = comenzi.FieldByName(QStringLiteral("ID"));
    TField& cod = comenzi.FieldByName(QStringLiteral("CodUnicOferta"));
    TField& livrare = comenzi.FieldByName(QStringLiteral("DataLivrare"));
    TField& ciclu = comenzi.FieldByName(QStringLiteral("CodCicluProd"));
    for (comenzi.First(); !comenzi.Eof(); comenzi.Next())
        result.insert(id.AsLargeInt(), {cod.AsInteger(), livrare.Value(), ciclu.Value()});
    return result;
}

QString Marcaj(const QString& text) { return text.isEmpty() ? QString() : QStringLiteral("X"); }

void AdaugaGoale(TMemDataSet& etichete, int goale)
{
    TField& empty = etichete.FieldByName(QStringLiteral("EmptyLabel"));
    for (int i = 0; i < goale; ++i) {
        etichete.Append();
        empty.SetAsString(QStringLiteral("X"));
        etichete.Post();
    }
}

// The pane fields the labels read, found once.
struct TCampuriPanou {
    explicit TCampuriPanou(TDataSet& p)
        : IDCom(p.FieldByName(QStringLiteral("IDCom"))),
          Fisier(p.FieldByName(QStringLiteral("Fisier"))),
          Descriere(p.FieldByName(QStringLiteral("Descriere"))),
          Descriere2(p.FieldByName(QStringLiteral("Descriere2"))),
          X(p.FieldByName(QStringLiteral("X"))),
          Y(p.FieldByName(QStringLiteral("Y"))),
          DenTermopan(p.FieldByName(QStringLiteral("DenTermopan"))),
          FormaNereg(p.FieldByName(QStringLiteral("FormaNereg"))),
          ObsOchi(p.FieldByName(QStringLiteral("ObsOchi"))),
          Element(p.FieldByName(QStringLiteral("CodUnicElement_Fereastra"))),
          NrBuc(p.FieldByName(QStringLiteral("NrBuc"))),
          NrUmplutura(p.FieldByName(QStringLiteral("NrUmplutura")))
    {
    }
    TField& IDCom;
    TField& Fisier;
    TField& Descriere;
    TField& Descriere2;
    TField& X;
    TField& Y;
    TField& DenTermopan;
    TField& FormaNereg;
    TField& ObsOchi;
    TField& Element;
    TField& NrBuc;
    TField& NrUmplutura;
};

void CopiazaComune(const TCampuriPanou& p, TMemDataSet& e)
{
    e.FieldByName(QStringLiteral("Fisier")).SetValue(p.Fisier.Value());
    e.FieldByName(QStringLiteral("Descriere")).SetValue(p.Descriere.Value());
    e.FieldByName(QStringLiteral("Descriere2")).SetValue(p.Descriere2.Value());
    e.FieldByName(QStringLiteral("X")).SetValue(p.X.Value());
    e.FieldByName(QStringLiteral("Y")).SetValue(p.Y.Value());
    e.FieldByName(QStringLiteral("DenTermopan")).SetValue(p.DenTermopan.Value());
    e.FieldByName(QStringLiteral("ObsOchi")).SetValue(p.ObsOchi.Value());
    e.FieldByName(QStringLiteral("CodUnicElement_Fereastra")).SetValue(p.Element.Value());
    e.FieldByName(QStringLiteral("FormaNereg")).SetAsString(Marcaj(p.FormaNereg.AsString()));
    e.FieldByName(QStringLiteral("NrComanda")).SetAsString(CifreDeInceput(p.Fisier.AsString()));
}

} // namespace

QStringList ValoriDistincte(TDataSet& dataSet, const QStringList& fields)
{
    QStringList values;
    if (!dataSet.Active())
        return values;
    TRandPastrat pastrat(dataSet);
    std::vector<TField*> found;
    for (const QString& name : fields)
        found.push_back(&dataSet.FieldByName(name));
    QSet<QString> seen;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        for (TField* field : found) {
            const QString value = field->AsString();
            if (!value.isEmpty() && !seen.contains(value)) {
                seen.insert(value);
                values.append(value);
            }
        }
    return values;
}

void CompleteazaEticTerm(
    TDataSet& panouri, TDataSet& comenzi, int goale, const std::optional<QStringList>& tipuri, TMemDataSet& eticTerm)
{
    const QHash<qint64, TDateComanda> dupaID = ComenziDupaID(comenzi);
    const std::optional<QSet<QString>> alese =
        tipuri ? std::optional<QSet<QString>>(QSet<QString>(tipuri->begin(), tipuri->end())) : std::nullopt;
    eticTerm.EmptyDataSet();
    AdaugaGoale(eticTerm, goale);
    TRandPastrat pastrat(panouri);
    const TCampuriPanou p(panouri);
    TField& sprosuri = panouri.FieldByName(QStringLiteral("Sprosuri"));
    TField& inCercevea = panouri.FieldByName(QStringLiteral("InCercevea"));
    TField& codBare = eticTerm.FieldByName(QStringLiteral("CodBare"));
    for (panouri.First(); !panouri.Eof(); panouri.Next()) {
        if (alese && !alese->contains(p.DenTermopan.AsString()))
            continue;
        const auto comanda = dupaID.constFind(p.IDCom.AsLargeInt());
        const int bucati = p.NrBuc.AsInteger();
        for (int k = 1; k <= bucati; ++k) {
            eticTerm.Append();
            CopiazaComune(p, eticTerm);
            const QString forma = Marcaj(p.FormaNereg.AsString());
            const QString spros = Marcaj(sprosuri.AsString());
            eticTerm.FieldByName(QStringLiteral("Sprosuri")).SetAsString(spros);
            eticTerm.FieldByName(QStringLiteral("InCercevea")).SetAsString(Marcaj(inCercevea.AsString()));
            eticTerm.FieldByName(QStringLiteral("FormaNeregSauSprosuri"))
                .SetAsString(forma.isEmpty() && spros.isEmpty() ? QString() : QStringLiteral("X"));
            if (comanda != dupaID.constEnd()) {
                const int32_t element = p.Element.AsInteger() + k - 1;
                const int32_t umplutura = p.NrUmplutura.AsInteger();
                codBare.SetAsString(umplutura < 1 ? FileCodeText(comanda->CodUnicOferta, element)
                                                  : PaneCodeText(comanda->CodUnicOferta, element, umplutura));
                eticTerm.FieldByName(QStringLiteral("DataLivrare")).SetValue(comanda->DataLivrare);
                eticTerm.FieldByName(QStringLiteral("CodCicluProd")).SetValue(comanda->CodCicluProd);
            }
            eticTerm.Post();
        }
    }
}

void CompleteazaEticGeam(
    TDataSet& panouri, TDataSet& comenzi, int goale, const QStringList& coduri, TMemDataSet& eticGeam)
{
    const QHash<qint64, TDateComanda> dupaID = ComenziDupaID(comenzi);
    const QSet<QString> alese(coduri.begin(), coduri.end());
    eticGeam.EmptyDataSet();
    AdaugaGoale(eticGeam, goale);
    TRandPastrat pastrat(panouri);
    const TCampuriPanou p(panouri);
    const std::array<TField*, 3> straturi = {&panouri.FieldByName(QStringLiteral("CodGeam1")),
        &panouri.FieldByName(QStringLiteral("CodGeam2")), &panouri.FieldByName(QStringLiteral("CodGeam3"))};
    TField& codGeam = eticGeam.FieldByName(QStringLiteral("CodGeam"));
    TField& codBare = eticGeam.FieldByName(QStringLiteral("CodBare"));
    for (panouri.First(); !panouri.Eof(); panouri.Next()) {
        const auto comanda = dupaID.constFind(p.IDCom.AsLargeInt());
        const int bucati = p.NrBuc.AsInteger();
        for (int k = 1; k <= bucati; ++k)
            for (TField* strat : straturi) {
                const QString cod = strat->AsString();
                if (cod.trimmed().isEmpty() || !alese.contains(cod))
                    continue;
                eticGeam.Append();
                CopiazaComune(p, eticGeam);
                codGeam.SetAsString(cod);
                if (comanda != dupaID.constEnd())
                    codBare.SetAsString(
                        PaneCodeText(comanda->CodUnicOferta, p.Element.AsInteger() + k - 1, p.NrUmplutura.AsInteger()));
                eticGeam.Post();
            }
    }
}

} // namespace vitralo
