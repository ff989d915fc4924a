#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace vitralo::testing {

// A dBase table as an independent reader (Debian's python3-dbfread) sees it:
// "fields": [{name, type, length, decimals}], "records": [{name: value}] with
// dates as "yyyy-mm-dd", numbers as numbers, memos as texts. The test fails
// when the reader refuses the file.
struct TDbfReadBack {
    QJsonArray fields;
    QJsonArray records;
    QString encoding;
};

TDbfReadBack ReadDbfIndependently(const QString& dbfPath);

} // namespace vitralo::testing
