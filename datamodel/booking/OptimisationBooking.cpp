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

} // namespace

std::vector<TPiesaDeOptimizat> PieseDeOptimizat(TSqlConnection& connection, const QList<qint64>& comenzi)
{
    std::vector<TPiesaDeOptimizat> piese;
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
        int celMaiMare = 0;
        for (int k = 1; k <= 3; ++k) {
            const QString cod = linie.Text(Strat("CodGeam", k));
            const int deTaiat = linie.Int(Strat("DeTaiat", k));
            celMaiMare = std::max(celMaiMare, deTaiat);
            if (cod.isEmpty())
                continue;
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
                piese.push_back(std::move(piesa));
            }
        }
        n += celMaiMare;
    }
    return piese;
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

void AplicaRezultatOptimizare(
    TSqlConnection& connection, const QList<qint64>& comenzi, const QSet<QString>& coduriOptimizate, TDateTime acum)
{
    TSqlTransaction transaction(connection);
    const std::vector<TLinie> linii = LiniileComenzilor(connection, comenzi);
    // The orders whose panes this booking moved: each is copied once, and
    // only these may leave the work.
    QSet<qint64> comenziMutate;
    for (const TLinie& linie : linii) {
        const qint64 id = linie[QStringLiteral("ID")].toLongLong();
        std::array<int, 3> taiat {};
        bool taiataIntreaga = true;
        QStringList set;
        QVariantList values;
        for (int k = 1; k <= 3; ++k) {
            const QString cod = linie.Text(Strat("CodGeam", k));
            taiat[k - 1] = linie.Int(Strat("Taiat", k));
            if (!cod.isEmpty() && coduriOptimizate.contains(cod)) {
                taiat[k - 1] += linie.Int(Strat("DeTaiat", k));
                set << Strat("Taiat", k) + QStringLiteral(" = ?") << Strat("DeTaiat", k) + QStringLiteral(" = 0");
                values << taiat[k - 1];
            }
            if (!cod.isEmpty() && taiat[k - 1] < linie.Int(QStringLiteral("NrBuc")))
                taiataIntreaga = false;
        }
        if (!set.isEmpty()) {
            values << id;
            connection.ExecSQL(
                QStringLiteral("UPDATE DimNeexec SET %1 WHERE ID = ?").arg(set.join(QStringLiteral(", "))), values);
        }
        if (!taiataIntreaga)
            continue;
        const qint64 idCom = linie[QStringLiteral("IDCom")].toLongLong();
        if (!comenziMutate.contains(idCom)) {
            MutaComandaInExecutate(connection, idCom, acum);
            comenziMutate.insert(idCom);
        }
        QVariantList executat;
        for (const QString& field : CampuriCopiate) {
            const QString taiatK = field.startsWith(QStringLiteral("Taiat")) ? field : QString();
            executat << (taiatK.isEmpty() ? linie[field] : QVariant(taiat[taiatK.right(1).toInt() - 1]));
        }
        executat << MarcaX(linie.Text(QStringLiteral("FormaNereg")))
                 << MarcaX(linie.Text(QStringLiteral("InCercevea")));
        connection.ExecSQL(QStringLiteral("INSERT INTO DimExec (%1, FormaNereg, InCercevea) VALUES (%2)")
                               .arg(CampuriCopiate.join(QStringLiteral(", ")), SemneParametri(executat.size())),
            executat);
        connection.ExecSQL(QStringLiteral("DELETE FROM DimNeexec WHERE ID = ?"), {id});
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
