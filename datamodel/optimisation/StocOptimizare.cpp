#include "datamodel/optimisation/StocOptimizare.h"

#include "datamodel/optimisation/ConditiiStoc.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/sql/SqlTurn.h"

#include <QSqlQuery>

namespace vitralo {

namespace {

QString Marca(bool value) { return value ? QStringLiteral("X") : QString(); }

std::vector<TRandStoc> RanduriStoc(TSqlConnection& connection, bool coli, const QString& cod)
{
    const QString sql = QStringLiteral("SELECT X, Y, NrBuc, CodRest, VechimeRest FROM StocGeam WHERE Cod = ? AND %1 "
                                       "AND %2 AND X > 0 AND Y > 0 ORDER BY %3, ID")
                            .arg(coli ? MarcaSetata("Coala") : MarcaGoala("Coala"), MarcaGoala("Exclus"),
                                coli ? QStringLiteral("X * Y") : QStringLiteral("X + Y"));
    QSqlQuery query = connection.Execute(sql, {cod});
    std::vector<TRandStoc> rows;
    while (query.next())
        rows.push_back({query.value(0).toInt(), query.value(1).toInt(), query.value(2).toInt(), query.value(3).toInt(),
            query.value(4).toInt()});
    return rows;
}

} // namespace

void NormalizeazaStocul(TSqlConnection& connection)
{
    connection.ExecSQL(QStringLiteral("UPDATE StocGeam SET XplusY = X + Y, XoriY = X * Y, "
                                      "Coala = CASE WHEN %1 THEN '' ELSE 'X' END, "
                                      "Exclus = CASE WHEN %2 THEN '' ELSE 'X' END")
                           .arg(MarcaGoala("Coala"), MarcaGoala("Exclus")));
}

bool ExistaColiInStoc(TSqlConnection& connection, const QString& cod)
{
    return connection
               .ExecScalar(QStringLiteral("SELECT COUNT(*) FROM StocGeam WHERE Cod = ? AND %1 AND %2")
                               .arg(MarcaSetata("Coala"), MarcaGoala("Exclus")),
                   {cod})
               .toInt() > 0;
}

int BucatiInStoc(TSqlConnection& connection, const QString& cod, bool coli)
{
    return connection
        .ExecScalar(QStringLiteral("SELECT SUM(NrBuc) FROM StocGeam WHERE Cod = ? AND %1 AND %2")
                        .arg(coli ? MarcaSetata("Coala") : MarcaGoala("Coala"), MarcaGoala("Exclus")),
            {cod})
        .toInt();
}

std::vector<TRandStoc> ColiDinStoc(TSqlConnection& connection, const QString& cod)
{
    return RanduriStoc(connection, true, cod);
}

std::vector<TRandStoc> ResturiDinStoc(TSqlConnection& connection, const QString& cod)
{
    return RanduriStoc(connection, false, cod);
}

std::optional<TUmplutura> CautaUmplutura(TSqlConnection& connection, const QString& cod)
{
    QSqlQuery query =
        connection.Execute(QStringLiteral("SELECT Denumire, Grosime FROM umpluturi WHERE Cod_Mag = ?"), {cod});
    if (!query.next())
        return std::nullopt;
    return TUmplutura {query.value(0).toString(), query.value(1).toDouble()};
}

int CodCicluProdComanda(TSqlConnection& connection, const QString& fisier)
{
    return connection
        .ExecScalar(QStringLiteral("SELECT CodCicluProd FROM ComNeexec WHERE Fisier = ? ORDER BY ID"), {fisier})
        .toInt();
}

std::optional<TSetariGeamRand> CitesteSetariGeam(TSqlConnection& connection, const QString& cod)
{
    QSqlQuery query = connection.Execute(
        QStringLiteral("SELECT RefolosireResturi, AruncaXsauY, AruncaXsiY, LatMinTaiere, GrosimeDisc, Rotire, "
                       "SlefuireLowE, DirPrimaTaietura FROM SetariOptiGeam WHERE Cod = ?"),
        {cod});
    if (!query.next())
        return std::nullopt;
    TSetariGeamRand setari;
    setari.RefolosireResturi = query.value(0).toInt();
    setari.AruncaXsauY = query.value(1).toInt();
    setari.AruncaXsiY = query.value(2).toInt();
    setari.LatMinTaiere = query.value(3).toInt();
    setari.GrosimeDisc = query.value(4).toDouble();
    setari.Rotire = !query.value(5).toString().isEmpty();
    setari.SlefuireLowE = !query.value(6).toString().isEmpty();
    setari.DirPrimaTaietura = query.value(7).toInt();
    return setari;
}

void SalveazaSetariGeamuri(TSqlConnection& connection, const std::vector<TSetariGeamDeSalvat>& geamuri)
{
    // Two workstations asked for the settings of the same new glass add its
    // row one after the other: the second finds it and updates it.
    const TSqlTurn turn(connection, QStringLiteral("SetariOptiGeam"));
    TSqlTransaction transaction(connection);
    for (const TSetariGeamDeSalvat& geam : geamuri) {
        if (!connection.ExecScalar(QStringLiteral("SELECT Cod FROM SetariOptiGeam WHERE Cod = ?"), {geam.Cod})
                 .isValid())
            connection.ExecSQL(
                QStringLiteral("INSERT INTO SetariOptiGeam (Cod, Denumire) VALUES (?, ?)"), {geam.Cod, geam.Denumire});
        const TSetariGeamRand& s = geam.Setari;
        connection.ExecSQL(QStringLiteral("UPDATE SetariOptiGeam SET RefolosireResturi = ?, AruncaXsauY = ?, "
                                          "AruncaXsiY = ?, LatMinTaiere = ?, GrosimeDisc = ?, Rotire = ?, "
                                          "SlefuireLowE = ?, DirPrimaTaietura = ? WHERE Cod = ?"),
            {s.RefolosireResturi, s.AruncaXsauY, s.AruncaXsiY, s.LatMinTaiere, s.GrosimeDisc, Marca(s.Rotire),
                Marca(s.SlefuireLowE), s.DirPrimaTaietura, geam.Cod});
    }
    transaction.Commit();
}

} // namespace vitralo
