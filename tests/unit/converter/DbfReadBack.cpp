#include "DbfReadBack.h"

#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

namespace vitralo::testing {

namespace {

const char* const ReaderScript = R"PY(
import json, sys, datetime
from dbfread import DBF
table = DBF(sys.argv[1], char_decode_errors='strict')
def plain(v):
    if isinstance(v, (datetime.date, datetime.datetime)):
        return v.isoformat()
    if isinstance(v, bytes):
        return v.decode('cp1250')
    return v
out = {
    'encoding': table.encoding,
    'fields': [{'name': f.name, 'type': f.type, 'length': f.length, 'decimals': f.decimal_count}
               for f in table.fields],
    'records': [{k: plain(v) for k, v in r.items()} for r in table],
}
print(json.dumps(out))
)PY";

} // namespace

TDbfReadBack ReadDbfIndependently(const QString& dbfPath)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(ReaderScript), dbfPath});
    const bool finished = reader.waitForFinished(60000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    const QJsonObject root = QJsonDocument::fromJson(reader.readAllStandardOutput()).object();
    return {root.value("fields").toArray(), root.value("records").toArray(), root.value("encoding").toString()};
}

} // namespace vitralo::testing
