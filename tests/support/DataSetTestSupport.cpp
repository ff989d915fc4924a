#include "support/DataSetTestSupport.h"

namespace vitralo::testing {

std::unique_ptr<TMemDataSet> MakeTable(const QStringList& rows)
{
    auto table = std::make_unique<TMemDataSet>(QStringLiteral("cdsTest"));
    table->FieldDefs().Add(QStringLiteral("Cod"), ftWideString, 10);
    table->FieldDefs().Add(QStringLiteral("Nume"), ftWideString, 30);
    table->FieldDefs().Add(QStringLiteral("Nr"), ftInteger);
    table->FieldDefs().Add(QStringLiteral("Pret"), ftFloat);
    table->FieldDefs().Add(QStringLiteral("Data"), ftDateTime);
    table->CreateDataSet();
    for (const QString& row : rows) {
        const QStringList values = row.split(QLatin1Char('|'));
        table->Append();
        for (int i = 0; i < values.size() && i < table->FieldCount(); ++i)
            if (!values[i].isEmpty())
                table->Fields(i).SetAsString(values[i]);
        table->Post();
    }
    table->MergeChangeLog();
    table->First();
    return table;
}

QStringList Column(TDataSet& dataSet, const QString& field)
{
    QStringList values;
    const TBookmark bookmark = dataSet.GetBookmark();
    dataSet.First();
    while (!dataSet.Eof()) {
        const TField& f = dataSet.FieldByName(field);
        values << (f.IsNull() ? QStringLiteral("<null>") : f.AsString());
        dataSet.Next();
    }
    if (dataSet.BookmarkValid(bookmark))
        dataSet.GotoBookmark(bookmark);
    return values;
}

} // namespace vitralo::testing
