#include "datamodel/orders/CoduriUnitati.h"

#include "platform/dataset/DataSet.h"
#include "platform/dataset/Field.h"
#include "platform/sqldataset/SqlConnection.h"

#include <algorithm>

namespace vitralo {

namespace {

// The last unit a line names: a line without a count names one.
const QString UltimulElement =
    QStringLiteral("COALESCE(CodUnicElement_Fereastra, 0) + CASE WHEN NrBuc > 1 THEN NrBuc ELSE 1 END - 1");

} // namespace

int UrmatorulElement(TSqlConnection& connection, qint64 idCom, qint64 faraLinia)
{
    const int inLucru = connection
                            .ExecScalar(QStringLiteral("SELECT MAX(%1) FROM DimNeexec WHERE IDCom = ? AND ID <> ?")
                                            .arg(UltimulElement),
                                {idCom, faraLinia})
                            .toInt();
    const int executate =
        connection.ExecScalar(QStringLiteral("SELECT MAX(%1) FROM DimExec WHERE IDCom = ?").arg(UltimulElement), {idCom})
            .toInt();
    return std::max({inLucru, executate, 0}) + 1;
}

bool ElementeLibere(TSqlConnection& connection, qint64 idCom, qint64 idLinie, int element, int nrBuc)
{
    const int ultimul = element + std::max(nrBuc, 1) - 1;
    const QString suprapuse =
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDCom = ? AND ID <> ? AND "
                       "COALESCE(CodUnicElement_Fereastra, 0) <= ? AND %2 >= ?")
            .arg(QStringLiteral("%1"), UltimulElement);
    return connection.ExecScalar(suprapuse.arg(QStringLiteral("DimNeexec")), {idCom, idLinie, ultimul, element})
               .toInt() == 0 &&
        connection.ExecScalar(suprapuse.arg(QStringLiteral("DimExec")), {idCom, qint64 {-1}, ultimul, element})
            .toInt() == 0;
}

void DaElementulLiniei(TSqlConnection& connection, TDataSet& linie)
{
    TField& element = linie.FieldByName(QStringLiteral("CodUnicElement_Fereastra"));
    TField& nrBuc = linie.FieldByName(QStringLiteral("NrBuc"));
    const TField& id = linie.FieldByName(QStringLiteral("ID"));
    const qint64 idCom = linie.FieldByName(QStringLiteral("IDCom")).AsLargeInt();
    const qint64 idLinie = id.IsNull() ? -1 : id.AsLargeInt();
    const bool nou = linie.State() == dsInsert;
    if (!nou && nrBuc.AsInteger() == nrBuc.OldValue().toInt() && element.AsInteger() == element.OldValue().toInt())
        return;
    // An imported line without a number keeps it when edited: its codes are the design program's.
    if (!nou && element.AsInteger() < 1)
        return;
    if (element.AsInteger() >= 1 && ElementeLibere(connection, idCom, idLinie, element.AsInteger(), nrBuc.AsInteger()))
        return;
    element.SetAsInteger(UrmatorulElement(connection, idCom, idLinie));
}

} // namespace vitralo
