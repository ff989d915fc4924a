#include "datamodel/optimisation/AplicareOptimizare.h"

#include "datamodel/optimisation/ConditiiStoc.h"
#include "datamodel/schema/TableDescriptions.h"
#include "platform/sqldataset/SqlConnection.h"
#include "shared/sql/SqlTurn.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace vitralo {

namespace {

// The text cut to the width of its column in the optimisations table.
QString CutLaColoana(const QString& text, const char* column)
{
    const TColumnDescription* descriere =
        FindTableDescription(QStringLiteral("Optimizari"))->FindColumn(QLatin1String(column));
    return descriere != nullptr && descriere->Size > 0 ? text.left(descriere->Size) : text;
}

void FolosesteColoala(TSqlConnection& connection, const QString& cod, const TFoaieFolosita& foaie, QStringList& mesaje)
{
    // Only a sheet row that still holds pieces and takes part in the optimisation.
    const QVariant id = connection.ExecScalar(
        QStringLiteral("SELECT ID FROM StocGeam WHERE Cod = ? AND X = ? AND Y = ? AND %1 AND %2 AND NrBuc > 0 "
                       "ORDER BY ID")
            .arg(MarcaSetata("Coala"), MarcaGoala("Exclus")),
        {cod, foaie.X, foaie.Y});
    if (!id.isValid()) {
        mesaje << MesajColoaLipsa;
        return;
    }
    connection.ExecSQL(QStringLiteral("UPDATE StocGeam SET NrBuc = NrBuc - 1 WHERE ID = ?"), {id});
}

void FolosesteRestul(TSqlConnection& connection, const QString& cod, const TFoaieFolosita& foaie, QStringList& mesaje)
{
    // Among offcut rows only: the one with the number used first, excluded rows last.
    QSqlQuery query = connection.Execute(
        QStringLiteral("SELECT ID, NrBuc, VechimeRest FROM StocGeam WHERE Cod = ? AND X = ? AND Y = ? AND %1 "
                       "ORDER BY CASE WHEN CodRest = ? THEN 0 ELSE 1 END, CASE WHEN %2 THEN 0 ELSE 1 END, ID")
            .arg(MarcaGoala("Coala"), MarcaGoala("Exclus")),
        {cod, foaie.X, foaie.Y, foaie.CodRest});
    if (!query.next()) {
        mesaje << MesajRestLipsa;
        return;
    }
    const QVariant id = query.value(0);
    const int nrBuc = query.value(1).toInt();
    const int vechime = query.value(2).toInt();
    query.finish();
    if (nrBuc < 2) {
        connection.ExecSQL(QStringLiteral("DELETE FROM StocGeam WHERE ID = ?"), {id});
        return;
    }
    connection.ExecSQL(QStringLiteral("UPDATE StocGeam SET VechimeRest = ?, NrBuc = ? WHERE ID = ?"),
        {vechime - vechime / nrBuc, nrBuc - 1, id});
}

// Enters the new offcuts of the plan; returns their numbers.
std::vector<std::vector<int>> AdaugaResturiNoiInStoc(TSqlConnection& connection, const TPlanGeam& plan)
{
    QSet<int> folositeInRulare;
    for (const TFoaieFolosita& foaie : plan.Foi)
        folositeInRulare.insert(foaie.CodRest);
    std::vector<std::vector<int>> coduri;
    int candidat = 1;
    for (const TFoaieFolosita& foaie : plan.Foi) {
        std::vector<int>& coduriFoaie = coduri.emplace_back();
        for (const TRestNou& rest : foaie.ResturiNoi) {
            QSqlQuery existent = connection.Execute(
                QStringLiteral("SELECT ID, CodRest FROM StocGeam WHERE Cod = ? AND X = ? AND Y = ? AND %1 "
                               "ORDER BY CodRest, ID")
                    .arg(MarcaGoala("Coala")),
                {plan.Cod, rest.X, rest.Y});
            if (existent.next()) {
                const QVariant id = existent.value(0);
                coduriFoaie.push_back(existent.value(1).toInt());
                existent.finish();
                connection.ExecSQL(
                    QStringLiteral("UPDATE StocGeam SET NrBuc = COALESCE(NrBuc, 0) + 1 WHERE ID = ?"), {id});
                continue;
            }
            QSet<int> inStoc;
            QSqlQuery coduriStoc = connection.Execute(
                QStringLiteral("SELECT CodRest FROM StocGeam WHERE Cod = ? AND %1").arg(MarcaGoala("Coala")),
                {plan.Cod});
            while (coduriStoc.next())
                inStoc.insert(coduriStoc.value(0).toInt());
            int k = candidat;
            while (inStoc.contains(k) || folositeInRulare.contains(k))
                ++k;
            candidat = k + 1;
            coduriFoaie.push_back(k);
            connection.ExecSQL(
                QStringLiteral("INSERT INTO StocGeam (Cod, Denumire, X, Y, NrBuc, CodRest, Coala, Exclus, XplusY, "
                               "XoriY) VALUES (?, ?, ?, ?, 1, ?, '', '', ?, ?)"),
                {plan.Cod, plan.Denumire, rest.X, rest.Y, k, rest.X + rest.Y, rest.X * rest.Y});
        }
    }
    return coduri;
}

} // namespace

std::vector<std::vector<int>> AplicaGeamInStoc(TSqlConnection& connection, const TPlanGeam& plan, QStringList& mesaje)
{
    for (const TFoaieFolosita& foaie : plan.Foi) {
        if (foaie.Coala)
            FolosesteColoala(connection, plan.Cod, foaie, mesaje);
        else
            FolosesteRestul(connection, plan.Cod, foaie, mesaje);
    }
    // Every offcut row of the code ages by the sheets the plan used, once per row.
    connection.ExecSQL(QStringLiteral("UPDATE StocGeam SET VechimeRest = COALESCE(VechimeRest, 0) + ? "
                                      "WHERE Cod = ? AND %1")
                           .arg(MarcaGoala("Coala")),
        {plan.ColiFolosite, plan.Cod});
    return AdaugaResturiNoiInStoc(connection, plan);
}

int NrOptiMaxim(TSqlConnection& connection)
{
    return connection.ExecScalar(QStringLiteral("SELECT MAX(NrOpti) FROM Optimizari")).toInt();
}

void SalveazaOptimizareGeam(
    TSqlConnection& connection, const TPlanGeam& plan, int nrOpti, TDateTime data, const QByteArray& opti)
{
    connection.ExecSQL(QStringLiteral("INSERT INTO Optimizari (NrOpti, Data, CodGeam, DenumireGeam, Comenzi, Opti) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
        {nrOpti, DateTimeToQDate(data), CutLaColoana(plan.Cod, "CodGeam"), CutLaColoana(plan.Denumire, "DenumireGeam"),
            CutLaColoana(plan.Comenzi, "Comenzi"), opti});
}

TAplicareOptimizare AplicaSiSalveazaOptimizarea(TSqlConnection& connection, const std::vector<TPlanGeam>& planuri,
    bool modificaStocul, int nrUltimeiOpti, TDateTime acum, const TScrieOptimizarea& scrie,
    const TRezervaComenzile& rezervaComenzile)
{
    TAplicareOptimizare rezultat;
    rezultat.Planuri.resize(planuri.size());
    // Workstations sharing a server apply one at a time: each reads the stock
    // and the last number as the one before it left them.
    const TSqlTurn turn(connection, TurnOptimizari);
    TSqlTransaction transaction(connection);
    if (modificaStocul)
        for (std::size_t i = 0; i < planuri.size(); ++i)
            rezultat.Planuri[i].CoduriResturi = AplicaGeamInStoc(connection, planuri[i], rezultat.Mesaje);
    int nr = std::max(NrOptiMaxim(connection), nrUltimeiOpti);
    for (std::size_t i = 0; i < planuri.size(); ++i) {
        rezultat.Planuri[i].NrOpti = ++nr;
        SalveazaOptimizareGeam(connection, planuri[i], nr, acum, scrie(i, rezultat.Planuri[i], acum));
    }
    if (rezervaComenzile)
        rezervaComenzile();
    transaction.Commit();
    rezultat.NrUltimeiOpti = nr;
    return rezultat;
}

} // namespace vitralo
