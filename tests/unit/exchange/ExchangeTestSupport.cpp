#include "ExchangeTestSupport.h"

#include "shared/archive/ZipFile.h"

namespace vitralo::testing {

QByteArray ZipPart(const QString& zipFileName, const QString& part)
{
    TZipFile zip;
    zip.Open(zipFileName, TZipMode::zmRead);
    for (int i = 0; i < zip.FileCount(); ++i)
        if (zip.FileName(i) == part) {
            QByteArray bytes;
            zip.Read(i, [&bytes](const char* data, std::size_t size) { bytes.append(data, qsizetype(size)); });
            return bytes;
        }
    return {};
}

QByteArray ArticlePicture()
{
    QByteArray bytes;
    for (int i = 0; i < 100; ++i)
        bytes.append(char(i * 7));
    return bytes;
}

std::unique_ptr<TMemDataSet> MakeArticles()
{
    auto table = std::make_unique<TMemDataSet>(QStringLiteral("cdsArticole"));
    auto& defs = table->FieldDefs();
    defs.Add("Cod", ftWideString, 10);
    defs.Add("Nr", ftInteger);
    defs.Add("Pret", ftFloat);
    defs.Add("Bcd", ftBCD);
    defs.Add("Valoare", ftCurrency);
    defs.Add("Mic", ftSmallint);
    defs.Add("Data", ftDateTime);
    defs.Add("Zi", ftDate);
    defs.Add("Nota", ftMemo);
    defs.Add("Poza", ftBlob);
    defs.Add("Activ", ftBoolean);
    table->CreateDataSet();
    table->FieldByName("Cod").SetDisplayLabel("Cod articol");
    table->Append();
    table->FieldByName("Cod").SetValue(QString::fromUtf8("Ş-1"));
    table->FieldByName("Nr").SetValue(7);
    table->FieldByName("Pret").SetValue(12.5);
    table->FieldByName("Bcd").SetValue(0.25);
    table->FieldByName("Valoare").SetValue(1234.5);
    table->FieldByName("Mic").SetValue(3);
    table->FieldByName("Data").SetValue(QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    table->FieldByName("Zi").SetValue(QDate(2023, 1, 2));
    table->FieldByName("Nota").SetValue(QStringLiteral("o notă lungă"));
    table->FieldByName("Poza").SetValue(ArticlePicture());
    table->FieldByName("Activ").SetValue(true);
    table->Post();
    table->Append();
    table->FieldByName("Cod").SetValue("gol");
    table->Post();
    table->First();
    return table;
}

} // namespace vitralo::testing

#include "platform/numerics/DateTime.h"

#include <QFile>

#include <xlsxwriter.h>

namespace vitralo::testing {

void WriteWorkbook(const QString& fileName, const QList<QVariantList>& rows)
{
    lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant& value = rows[r][c];
            const auto row = lxw_row_t(r);
            const auto col = lxw_col_t(c);
            switch (value.typeId()) {
            case QMetaType::UnknownType:
                break;
            case QMetaType::QString:
                worksheet_write_string(sheet, row, col, value.toString().toUtf8().constData(), nullptr);
                break;
            case QMetaType::Bool:
                worksheet_write_boolean(sheet, row, col, value.toBool(), nullptr);
                break;
            case QMetaType::QDate:
                worksheet_write_number(sheet, row, col, QDate(1899, 12, 30).daysTo(value.toDate()), date);
                break;
            case QMetaType::QDateTime: {
                const QDateTime moment = value.toDateTime();
                worksheet_write_number(sheet, row, col,
                    QDate(1899, 12, 30).daysTo(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0,
                    date);
                break;
            }
            default:
                worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
                break;
            }
        }
    workbook_close(book);
}

} // namespace vitralo::testing
