#include "datamodel/executed/ExecutedOrders.h"

#include "datamodel/sql/BoundValues.h"
#include "platform/numerics/DelphiMath.h"
#include "platform/numerics/FloatText.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/sql/SqlTurn.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace vitralo {

namespace {

// The pane columns that go back to work as they are.
const QStringList CampuriPanou = {QStringLiteral("IDCom"), QStringLiteral("Fisier"), QStringLiteral("Descriere"),
    QStringLiteral("Descriere2"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("NrBuc"),
    QStringLiteral("CodGeam1"), QStringLiteral("CodGeam2"), QStringLiteral("CodGeam3"), QStringLiteral("CodDist1"),
    QStringLiteral("CodDist2"), QStringLiteral("DenTermopan"), QStringLiteral("FormaNereg"),
    QStringLiteral("InCercevea"), QStringLiteral("ObsOchi"), QStringLiteral("NrUmplutura"),
    QStringLiteral("CodUnicElement_Fereastra")};

QVariantList Valori(const QSqlRecord& record, const QStringList& campuri)
{
    QVariantList values;
    for (const QString& camp : campuri)
        values << record.value(camp);
    return values;
}

} // namespace

QStringList LuniPanaAzi(const QDate& minim, const QDate& azi)
{
    QStringList luni;
    if (!minim.isValid() || !azi.isValid())
        return luni;
    const QDate ultima(azi.year(), azi.month(), 1);
    for (QDate d(minim.year(), minim.month(), 1); d <= ultima; d = d.addMonths(1))
        luni << d.toString(QStringLiteral("MM.yyyy"));
    luni.sort();
    return luni;
}

std::optional<QDate> DataMinima(TSqlConnection& connection, const QString& tabel, const QString& coloana)
{
    const QVariant minim = connection.ExecScalar(QStringLiteral("SELECT Min(%1) AS D FROM %2").arg(coloana, tabel));
    if (!minim.isValid() || minim.isNull())
        return std::nullopt;
    const QDate data = minim.toDate();
    if (!data.isValid())
        return std::nullopt;
    return data;
}

std::optional<std::pair<QDate, QDate>> IntervalulLunii(const QString& luna)
{
    const QStringList parti = luna.split(QLatin1Char('.'));
    if (parti.size() != 2 || parti[0].size() != 2 || parti[1].size() != 4)
        return std::nullopt;
    bool lunaOk = false;
    bool anOk = false;
    const int l = parti[0].toInt(&lunaOk);
    const int an = parti[1].toInt(&anOk);
    if (!lunaOk || !anOk || l < 1 || l > 12)
        return std::nullopt;
    const QDate d1(an, l, 1);
    return std::make_pair(d1, d1.addMonths(1));
}

void MutaComenzileInapoiInLucru(TSqlConnection& connection, const QList<qint64>& comenzi)
{
    // The turn the applies take: a second workstation moving the same orders
    // waits for this one, then reads them moved.
    const TSqlTurn turn(connection, TurnOptimizari);
    TSqlTransaction transaction(connection);
    bool cheiDate = false;
    for (qint64 id : comenzi) {
        QSqlQuery antet = connection.Execute(QStringLiteral("SELECT * FROM ComExec WHERE ID = ?"), {id});
        // No longer executed: moved back meanwhile, its panes with it.
        if (!antet.next())
            continue;
        const QVariantList valori = Valori(antet.record(), CampuriAntetComanda());
        antet.finish();
        QSqlQuery panouri =
            connection.Execute(QStringLiteral("SELECT * FROM DimExec WHERE IDCom = ? ORDER BY ID"), {id});
        std::vector<QVariantList> randuri;
        while (panouri.next())
            randuri.push_back(Valori(panouri.record(), CampuriPanou));
        for (const QVariantList& rand : randuri)
            connection.ExecSQL(QStringLiteral("INSERT INTO DimNeexec (%1) VALUES (%2)")
                                   .arg(CampuriPanou.join(QStringLiteral(", ")), SemneParametri(CampuriPanou.size())),
                rand);
        connection.ExecSQL(QStringLiteral("DELETE FROM DimExec WHERE IDCom = ?"), {id});
        if (!connection.ExecScalar(QStringLiteral("SELECT ID FROM ComNeexec WHERE ID = ?"), {id}).isValid()) {
            connection.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (%1) VALUES (%2)")
                                   .arg(CampuriAntetComanda().join(QStringLiteral(", ")),
                                       SemneParametri(CampuriAntetComanda().size())),
                valori);
            cheiDate = true;
        }
        connection.ExecSQL(QStringLiteral("DELETE FROM ComExec WHERE ID = ?"), {id});
    }
    // Headers come back with their own keys: keep the sequence past them so
    // the next new order does not collide.
    if (cheiDate && connection.IsPostgreSQL())
        connection.Execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('comneexec', 'id'), "
                                          "GREATEST((SELECT MAX(ID) FROM ComNeexec), 1))"));
    transaction.Commit();
}

void AdaugaLaPierdereaLunii(std::vector<TTip>& tipuri, const QString& cod, const QString& denumire, qint64 suprafata,
    double vPierdere, double vCapeti)
{
    auto tip = std::find_if(tipuri.begin(), tipuri.end(), [&](const TTip& t) { return t.Cod == cod; });
    if (tip == tipuri.end()) {
        tipuri.push_back({cod, denumire, 0.0, 0, 0});
        tip = tipuri.end() - 1;
    }
    const double s = static_cast<double>(suprafata);
    tip->SupUtil += Round((100.0 - vPierdere - vCapeti) * s / 100.0);
    tip->SupPierd += Round(s * vPierdere / 100.0);
}

void AdaugaLaPierdereaLunii(std::vector<TTip>& tipuri, const TGeamOpti& geam)
{
    qint64 suprafata = 0;
    for (const TOptimizat& folosit : geam.Opti)
        suprafata += static_cast<qint64>(folosit.X) * folosit.Y;
    AdaugaLaPierdereaLunii(tipuri, geam.Cod, geam.Denumire, suprafata, geam.vPierdere, geam.vCapeti);
}

void CalculeazaPierdereaMedie(std::vector<TTip>& tipuri)
{
    for (TTip& tip : tipuri) {
        const qint64 total = tip.SupUtil + tip.SupPierd;
        tip.PierdereMedie = total == 0 ? 0.0 : static_cast<double>(tip.SupPierd) / static_cast<double>(total) * 100.0;
    }
}

QString MesajPierdereMedie(const std::vector<TTip>& tipuri)
{
    QString mesaj;
    for (const TTip& tip : tipuri)
        mesaj += FormatFloat(QStringLiteral("0.00"), tip.PierdereMedie) + QStringLiteral("%  ") + tip.Cod +
            QStringLiteral("  ") + tip.Denumire + QStringLiteral("\r");
    return mesaj;
}

} // namespace vitralo
