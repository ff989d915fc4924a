#include "datamodel/booking/OptimisationBooking.h"

#include "datamodel/sql/BoundValues.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/product/CodeTexts.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <array>
#include <memory>

namespace vitralo {

namespace {

const QString Litere[3] = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// The columns an executed pane takes from its line as they are.
const QStringList CampuriCopiate = {QStringLiteral("IDCom"), QStringLiteral("Fisier"), QStringLiteral("Descriere"),
    QStringLiteral("Descriere2"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NrBuc"),
    QStringLiteral("CodGeam1"), QStringLiteral("Taiat1"), QStringLiteral("CodGeam2"), QStringLiteral("Taiat2"),
    QStringLiteral("CodGeam3"), QStringLiteral("Taiat3"), QStringLiteral("CodDist1"), QStringLiteral("CodDist2"),
    QStringLiteral("DenTermopan"), QStringLiteral("ObsOchi"), QStringLiteral("NrUmplutura"),
    QStringLiteral("CodUnicElement_Fereastra")};

// Where the columns are in the rows of one query, by name (any letter case),
// each found once: looking a name up among a record's fields for every value
// cost more than the values themselves on orders of thousands of lines.
class TPozitiiColoane {
public:
    explicit TPozitiiColoane(QSqlRecord record) : FRecord(std::move(record)) { }
    int operator()(const QString& name) const
    {
        auto found = FPozitii.constFind(name);
        if (found == FPozitii.cend())
            found = FPozitii.insert(name, FRecord.indexOf(name));
        return *found;
    }

private:
    QSqlRecord FRecord;
    mutable QHash<QString, int> FPozitii;
};

// A pane line as read, its values by column name (any letter case).
struct TLinie {
    QSqlRecord Record;
    std::shared_ptr<const TPozitiiColoane> Pozitii;
    QVariant operator[](const QString& name) const { return Record.value((*Pozitii)(name)); }
    QString Text(const QString& name) const { return (*this)[name].toString(); }
    int Int(const QString& name) const { return (*this)[name].toInt(); }
};

QVariantList Valori(const QList<qint64>& ids)
{
    QVariantList values;
    for (qint64 id : ids)
        values << id;
    return values;
}

// The panes of the orders in the order the pane view shows them: by order
// file and description, compared by code units, lines of equal keys in the
// order they were entered.
std::vector<TLinie> LiniileComenzilor(TSqlConnection& connection, const QList<qint64>& comenzi)
{
    std::vector<TLinie> linii;
    if (comenzi.isEmpty())
        return linii;
    QSqlQuery query = connection.Execute(
        QStringLiteral("SELECT * FROM DimNeexec WHERE IDCom IN (%1) ORDER BY ID").arg(SemneParametri(comenzi.size())),
        Valori(comenzi));
    std::shared_ptr<const TPozitiiColoane> pozitii;
    while (query.next()) {
        if (!pozitii)
            pozitii = std::make_shared<const TPozitiiColoane>(query.record());
        linii.push_back({query.record(), pozitii});
    }
    std::stable_sort(linii.begin(), linii.end(), [](const TLinie& a, const TLinie& b) {
        const int fisier = QString::compare(a.Text(QStringLiteral("Fisier")), b.Text(QStringLiteral("Fisier")));
        if (fisier != 0)
            return fisier < 0;
        return QString::compare(a.Text(QStringLiteral("Descriere")), b.Text(QStringLiteral("Descriere"))) < 0;
    });
    return linii;
}

QString Strat(const char* prefix, int k) { return QString::fromLatin1(prefix) + QString::number(k); }

QString MarcaX(const QString& value) { return value.isEmpty() ? QString() : QStringLiteral("X"); }

// Cut on every layer that has a glass code.
bool TaiataIntreaga(const TLinie& linie)
{
    const int nrBuc = linie.Int(QStringLiteral("NrBuc"));
    for (int k = 1; k <= 3; ++k)
        if (!linie.Text(Strat("CodGeam", k)).isEmpty() && linie.Int(Strat("Taiat", k)) < nrBuc)
            return false;
    return true;
}

// Counts as cut the pieces the line gave of the optimised glass codes, in one
// statement that finds the line only while the plan still fits it: the same
// glass, none of those pieces counted as cut meanwhile, and at least as many
// still ordered. A count raised meanwhile stays to cut.
void RezervaPieseleDate(TSqlConnection& connection, const TLinieDeOptimizat& linie, const QSet<QString>& coduri)
{
    QStringList atribuiri;
    QVariantList valori;
    QStringList conditii {QStringLiteral("ID = ?")};
    QVariantList valoriConditii {linie.ID};
    for (int k = 1; k <= 3; ++k) {
        const QString& cod = linie.CodGeam[k - 1];
        const int date = linie.DeTaiat[k - 1];
        if (cod.isEmpty() || date <= 0 || !coduri.contains(cod))
            continue;
        const int taiat = linie.Taiat[k - 1] + date;
        // Reckoned from the line as read, which the conditions pin, never
        // from a column the statement sets: MySQL would read its new value.
        atribuiri << Strat("Taiat", k) + QStringLiteral(" = ?") << Strat("DeTaiat", k) + QStringLiteral(" = NrBuc - ?");
        valori << taiat << taiat;
        conditii << Strat("CodGeam", k) + QStringLiteral(" = ?") << Strat("Taiat", k) + QStringLiteral(" = ?")
                 << QStringLiteral("NrBuc >= ?");
        valoriConditii << cod << linie.Taiat[k - 1] << taiat;
    }
    if (atribuiri.isEmpty())
        return;
    QSqlQuery query =
        connection.Execute(QStringLiteral("UPDATE DimNeexec SET %1 WHERE %2")
                               .arg(atribuiri.join(QStringLiteral(", ")), conditii.join(QStringLiteral(" AND "))),
            valori + valoriConditii);
    if (query.numRowsAffected() != 1)
        throw EComenziSchimbate();
}

} // namespace

TCerereOptimizare CerereaDeOptimizare(TSqlConnection& connection, const QList<qint64>& comenzi)
{
    TCerereOptimizare cerere;
    // Read once per order, not once per line.
    QHash<qint64, QVariant> coduriOferta;
    const auto codOferta = [&connection, &coduriOferta](const QVariant& idCom) {
        auto found = coduriOferta.constFind(idCom.toLongLong());
        if (found == coduriOferta.cend())
            found = coduriOferta.insert(idCom.toLongLong(),
                connection.ExecScalar(QStringLiteral("SELECT CodUnicOferta FROM ComNeexec WHERE ID = ?"), {idCom}));
        return *found;
    };
    int n = 1;
    for (const TLinie& linie : LiniileComenzilor(connection, comenzi)) {
        const QVariant codUnicOferta = codOferta(linie[QStringLiteral("IDCom")]);
        TLinieDeOptimizat& citita = cerere.Linii.emplace_back();
        citita.ID = linie[QStringLiteral("ID")].toLongLong();
        citita.IDCom = linie[QStringLiteral("IDCom")].toLongLong();
        int celMaiMare = 0;
        for (int k = 1; k <= 3; ++k) {
            const QString cod = linie.Text(Strat("CodGeam", k));
            const int deTaiat = linie.Int(Strat("DeTaiat", k));
            celMaiMare = std::max(celMaiMare, deTaiat);
            if (cod.isEmpty())
                continue;
            citita.CodGeam[k - 1] = cod;
            citita.Taiat[k - 1] = linie.Int(Strat("Taiat", k));
            citita.DeTaiat[k - 1] = std::max(deTaiat, 0);
            for (int i = 0; i < deTaiat; ++i) {
                TPiesaDeOptimizat piesa;
                piesa.NrCrt = n + i;
                piesa.Fata = Litere[k - 1];
                piesa.Fisier = linie.Text(QStringLiteral("Fisier"));
                piesa.Descriere = linie.Text(QStringLiteral("Descriere"));
                piesa.Descriere2 = linie.Text(QStringLiteral("Descriere2"));
                piesa.CodGeam = cod;
                piesa.X = linie.Int(QStringLiteral("X"));
                piesa.Y = linie.Int(QStringLiteral("Y"));
                piesa.DenTermopan = linie.Text(QStringLiteral("DenTermopan"));
                piesa.FormaNereg = MarcaX(linie.Text(QStringLiteral("FormaNereg")));
                if (codUnicOferta.isValid())
                    piesa.CodBare =
                        PaneCodeText(codUnicOferta.toInt(), linie.Int(QStringLiteral("CodUnicElement_Fereastra")) + i,
                            linie.Int(QStringLiteral("NrUmplutura")));
                piesa.CodDist1 = linie.Text(QStringLiteral("CodDist1"));
                piesa.CodDist2 = linie.Text(QStringLiteral("CodDist2"));
                piesa.CodGeam1 = linie.Text(QStringLiteral("CodGeam1"));
                piesa.CodGeam2 = linie.Text(QStringLiteral("CodGeam2"));
                piesa.CodGeam3 = linie.Text(QStringLiteral("CodGeam3"));
                piesa.ObsOchi = linie.Text(QStringLiteral("ObsOchi"));
                cerere.Piese.push_back(std::move(piesa));
            }
        }
        n += celMaiMare;
    }
    return cerere;
}

void MutaComandaInExecutate(TSqlConnection& connection, qint64 id, TDateTime acum)
{
    QSqlQuery order = connection.Execute(QStringLiteral("SELECT * FROM ComNeexec WHERE ID = ?"), {id});
    if (!order.next())
        return;
    const QSqlRecord comanda = order.record();
    const QDate start2000(2000, 1, 1);
    QDate incepere = comanda.value(QStringLiteral("DataIncepere")).toDate();
    if (!incepere.isValid() || incepere < start2000) {
        incepere = DateTimeToQDate(acum);
        connection.ExecSQL(QStringLiteral("UPDATE ComNeexec SET DataIncepere = ? WHERE ID = ?"), {incepere, id});
    }
    if (connection.ExecScalar(QStringLiteral("SELECT ID FROM ComExec WHERE ID = ?"), {id}).isValid())
        return;
    QVariantList values;
    for (const QString& field : CampuriAntetComanda())
        values << comanda.value(field);
    const QDate creare = comanda.value(QStringLiteral("DataCreare")).toDate();
    if (!creare.isValid() || creare.year() < 2000)
        values[CampuriAntetComanda().indexOf(QStringLiteral("DataCreare"))] = incepere;
    values << incepere;
    connection.ExecSQL(QStringLiteral("INSERT INTO ComExec (%1, DataIncepere) VALUES (%2)")
                           .arg(CampuriAntetComanda().join(QStringLiteral(", ")), SemneParametri(values.size())),
        values);
}

void AplicaRezultatOptimizare(TSqlConnection& connection, const std::vector<TLinieDeOptimizat>& linii,
    const QSet<QString>& coduriOptimizate, TDateTime acum)
{
    TSqlTransaction transaction(connection);
    QList<qint64> comenzi;
    for (const TLinieDeOptimizat& linie : linii) {
        if (!comenzi.contains(linie.IDCom))
            comenzi << linie.IDCom;
        RezervaPieseleDate(connection, linie, coduriOptimizate);
    }
    // The lines as they stand now: a line cut on every layer moves, whatever
    // happened to it meanwhile; one deleted meanwhile, given no pieces, is passed.
    QHash<qint64, TLinie> actuale;
    for (TLinie& linie : LiniileComenzilor(connection, comenzi))
        actuale.insert(linie[QStringLiteral("ID")].toLongLong(), std::move(linie));
    // The orders whose panes this booking moved: each is copied once, and
    // only these may leave the work.
    QSet<qint64> comenziMutate;
    for (const TLinieDeOptimizat& data : linii) {
        const auto gasita = actuale.constFind(data.ID);
        if (gasita == actuale.cend() || !TaiataIntreaga(*gasita))
            continue;
        const TLinie& linie = *gasita;
        const qint64 idCom = linie[QStringLiteral("IDCom")].toLongLong();
        if (!comenziMutate.contains(idCom)) {
            MutaComandaInExecutate(connection, idCom, acum);
            comenziMutate.insert(idCom);
        }
        QVariantList executat;
        for (const QString& field : CampuriCopiate)
            executat << linie[field];
        executat << MarcaX(linie.Text(QStringLiteral("FormaNereg")))
                 << MarcaX(linie.Text(QStringLiteral("InCercevea")));
        connection.ExecSQL(QStringLiteral("INSERT INTO DimExec (%1, FormaNereg, InCercevea) VALUES (%2)")
                               .arg(CampuriCopiate.join(QStringLiteral(", ")), SemneParametri(executat.size())),
            executat);
        connection.ExecSQL(QStringLiteral("DELETE FROM DimNeexec WHERE ID = ?"), {data.ID});
    }
    // An order whose last panes moved leaves the work. Any other order stays,
    // one still without panes too: it may have just been created, here or on
    // another workstation, and be waiting for its panes to be typed.
    for (const qint64 idCom : std::as_const(comenziMutate))
        connection.ExecSQL(QStringLiteral("DELETE FROM ComNeexec WHERE ID = ? AND NOT EXISTS "
                                          "(SELECT 1 FROM DimNeexec WHERE DimNeexec.IDCom = ?)"),
            {idCom, idCom});
    transaction.Commit();
}

} // namespace vitralo
