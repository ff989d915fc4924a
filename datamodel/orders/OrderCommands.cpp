#include "datamodel/orders/OrderCommands.h"

#include "platform/errors/Exceptions.h"
#include "platform/sqldataset/SqlConnection.h"
#include "platform/sqldataset/SqlQuery.h"

#include <QSqlQuery>

namespace vitralo {

namespace {

// The server compares by its collation (MariaDB ignores case and trailing
// blanks), so its answer only narrows the candidates.
bool ExistaNume(TSqlConnection& connection, const QString& fisier)
{
    QSqlQuery query = connection.Execute(QStringLiteral("SELECT Fisier FROM ComNeexec WHERE Fisier = ?"), {fisier});
    while (query.next())
        if (query.value(0).toString() == fisier)
            return true;
    return false;
}

bool ComandaExista(TSqlConnection& connection, qint64 id)
{
    return connection.ExecScalar(QStringLiteral("SELECT ID FROM ComNeexec WHERE ID = ?"), {id}).isValid();
}

} // namespace

qint64 CreeazaComanda(TSqlConnection& connection, const QString& fisier, const QString& codIntern, TDateTime dataCreare,
    const QDate& dataLivrare)
{
    TSqlTransaction transaction(connection);
    if (ExistaNume(connection, fisier))
        throw EDoNotSendException(MesajFisierExistent);
    // Through a query, so the generated key comes back the same way on every server.
    TSqlQuery comanda(&connection);
    comanda.SetSQL(QStringLiteral("SELECT * FROM ComNeexec WHERE 1=0"));
    comanda.KeyFields = QStringLiteral("ID");
    comanda.Open();
    comanda.Append();
    comanda.FieldByName(QStringLiteral("Fisier")).SetAsString(fisier);
    comanda.FieldByName(QStringLiteral("CodIntern")).SetAsString(codIntern);
    comanda.FieldByName(QStringLiteral("DataCreare")).SetAsDateTime(dataCreare);
    comanda.FieldByName(QStringLiteral("DataLivrare")).SetValue(dataLivrare);
    comanda.Post();
    const qint64 id = comanda.FieldByName(QStringLiteral("ID")).AsLargeInt();
    // An order typed here has no offer code of the design program: its key
    // stands in, so that its units' bar codes differ from every other
    // order's typed here.
    connection.ExecSQL(QStringLiteral("UPDATE ComNeexec SET CodUnicOferta = ? WHERE ID = ?"), {id, id});
    transaction.Commit();
    return id;
}

bool RedenumesteComanda(TSqlConnection& connection, qint64 id, const QString& numeNou)
{
    TSqlTransaction transaction(connection);
    if (ExistaNume(connection, numeNou))
        throw EDoNotSendException(MesajComandaExistenta);
    if (!ComandaExista(connection, id))
        return false;
    connection.ExecSQL(QStringLiteral("UPDATE ComNeexec SET Fisier = ? WHERE ID = ?"), {numeNou, id});
    connection.ExecSQL(QStringLiteral("UPDATE DimNeexec SET Fisier = ? WHERE IDCom = ?"), {numeNou, id});
    transaction.Commit();
    return true;
}

bool ModificaDataLivrare(TSqlConnection& connection, qint64 id, const QDate& dataLivrare)
{
    TSqlTransaction transaction(connection);
    if (!ComandaExista(connection, id))
        return false;
    connection.ExecSQL(QStringLiteral("UPDATE ComNeexec SET DataLivrare = ? WHERE ID = ?"), {dataLivrare, id});
    transaction.Commit();
    return true;
}

void StergeComenzi(TSqlConnection& connection, const QList<qint64>& ids)
{
    TSqlTransaction transaction(connection);
    for (qint64 id : ids) {
        connection.ExecSQL(QStringLiteral("DELETE FROM ComNeexec WHERE ID = ?"), {id});
        connection.ExecSQL(QStringLiteral("DELETE FROM DimNeexec WHERE IDCom = ?"), {id});
    }
    transaction.Commit();
}

} // namespace vitralo
