#include "support/ReportTestSupport.h"

#include "platform/report/Report.h"

#include <QDateTime>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>

namespace vitralo::testing {

std::unique_ptr<TMemDataSet> MakeReportTable(const QString& name, const QStringList& fields, const QStringList& rows)
{
    auto table = std::make_unique<TMemDataSet>(name);
    for (const QString& field : fields) {
        if (field.endsWith(QStringLiteral(":i")))
            table->FieldDefs().Add(field.chopped(2), ftInteger);
        else if (field.endsWith(QStringLiteral(":f")))
            table->FieldDefs().Add(field.chopped(2), ftFloat);
        else if (field.endsWith(QStringLiteral(":d")))
            table->FieldDefs().Add(field.chopped(2), ftDate);
        else if (field.endsWith(QStringLiteral(":t")))
            table->FieldDefs().Add(field.chopped(2), ftDateTime);
        else
            table->FieldDefs().Add(field, ftWideString, 100);
    }
    table->CreateDataSet();
    for (const QString& row : rows) {
        const QStringList values = row.split(QLatin1Char('|'));
        table->Append();
        for (int i = 0; i < values.size() && i < table->FieldCount(); ++i)
            if (!values[i].isEmpty()) {
                const TFieldType type = table->Fields(i).DataType();
                if (type == ftDate || type == ftDateTime) // ISO texts, whatever the program's date format
                    table->Fields(i).SetValue(QDateTime::fromString(values[i], Qt::ISODate));
                else
                    table->Fields(i).SetAsString(values[i]);
            }
        table->Post();
    }
    table->First();
    return table;
}

QStringList PageTexts(const TPreparedPage& page)
{
    std::vector<const TReportItem*> items;
    for (const auto& item : page.items)
        if (item.kind == TReportObjectKind::Text)
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](const TReportItem* a, const TReportItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList texts;
    for (const auto* item : items)
        texts.append(item->text);
    return texts;
}

const TReportItem* FindItem(const TPreparedPage& page, const QString& name)
{
    for (const auto& item : page.items)
        if (item.name == name)
            return &item;
    return nullptr;
}

std::vector<const TReportItem*> FindItems(const TPreparedPage& page, const QString& name)
{
    std::vector<const TReportItem*> found;
    for (const auto& item : page.items)
        if (item.name == name)
            found.push_back(&item);
    return found;
}

std::unique_ptr<TMemDataSet> ConsumptionRows(int rows)
{
    QStringList lines;
    for (int i = 0; i < rows; ++i)
        lines << QStringLiteral("%1|M%2|Material %2|%3|buc").arg(101 + i * 3 / rows).arg(i).arg(0.5 + i);
    return MakeReportTable(QStringLiteral("Consum"), {"FisierCom", "Cod_Mag", "Denumire", "Cantitate:f", "UM"}, lines);
}

std::unique_ptr<TReport> ConsumptionReport(TDataSet& consum)
{
    auto report = std::make_unique<TReport>();
    report->LoadFromFile(QStringLiteral(VITRALO_SOURCE_DIR "/templates/ConsumExemplu.fr3"));
    report->RegisterDataSet(QStringLiteral("Consum"), &consum);
    return report;
}

QString PdfInfo(const QString& fileName, const QString& key)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {fileName});
    process.waitForFinished(30000);
    const auto match = QRegularExpression(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption)
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

QString PdfText(const QString& fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& fileName)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {fileName});
    process.waitForFinished(30000);
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                           .match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace vitralo::testing
