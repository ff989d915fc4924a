#include "shared/exchange/XlsxExport.h"

#include "platform/dataset/DataSet.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/numerics/FloatText.h"
#include "shared/exchange/Sheet.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

namespace vitralo {

namespace {

constexpr int A4Paper = 9;
constexpr double PageMargin = 0.4;
constexpr double WidthFactor = 1.1;
constexpr double MaxColumnWidth = 255;
constexpr int MaxCellText = 32767;

enum class TExportCell { Number, Date, Base64, Text, DisplayText };

TExportCell ExportCellOf(TFieldType type)
{
    switch (type) {
    case ftInteger:
    case ftFloat:
    case ftBCD:
        return TExportCell::Number;
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        return TExportCell::Date;
    case ftBlob:
        return TExportCell::Base64;
    case ftMemo:
    case ftWideMemo:
        return TExportCell::Text;
    default:
        return TExportCell::DisplayText;
    }
}

int LongestLine(const QString& text)
{
    int longest = 0;
    for (const QStringView line : QStringView(text).split(u'\n'))
        longest = std::max(longest, static_cast<int>(line.trimmed().size()));
    return longest;
}

void Check(lxw_error error, int row, int col)
{
    if (error != LXW_NO_ERROR)
        throw Exception(QStringLiteral("Cell %1%2: %3")
                            .arg(ExcelColumnLetters(col + 1))
                            .arg(row + 1)
                            .arg(QString::fromUtf8(lxw_strerror(error))));
}

// Why the workbook `fileName` could not be written through its temporary.
Exception CannotWrite(const QString& fileName, const QString& tempName)
{
    return Exception(FileErrorMessage(
        TFileAction::Create, fileName, FileErrorReason(tempName, TFileAction::Write, QFileDevice::WriteError)));
}

// The workbook `fileName`, written through the temporary `tempName` and
// closed (and so written) exactly once.
class TWorkbook {
public:
    TWorkbook(const QString& fileName, const QString& tempName)
        : FFileName(fileName), FTempName(tempName), FBook(NewBook(tempName))
    {
        if (!FBook)
            throw CannotWrite(fileName, tempName);
    }
    ~TWorkbook()
    {
        if (FBook)
            workbook_close(FBook);
    }
    TWorkbook(const TWorkbook&) = delete;
    TWorkbook& operator=(const TWorkbook&) = delete;

    lxw_workbook* get() const { return FBook; }
    void Close()
    {
        if (workbook_close(std::exchange(FBook, nullptr)) != LXW_NO_ERROR)
            throw CannotWrite(FFileName, FTempName);
    }

private:
    // Rows are written in order and each goes to disk when the next begins,
    // so a list of 100,000 records does not sit in memory cell by cell.
    static lxw_workbook* NewBook(const QString& tempName)
    {
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        return workbook_new_opt(QFile::encodeName(tempName).constData(), &options);
    }

    QString FFileName;
    QString FTempName;
    lxw_workbook* FBook;
};

} // namespace

QString MimeBase64(const QByteArray& bytes)
{
    const QByteArray base64 = bytes.toBase64();
    QString text;
    text.reserve(base64.size() + base64.size() / 76 * 2);
    for (qsizetype at = 0; at < base64.size(); at += 76) {
        if (at > 0)
            text += QStringLiteral("\r\n");
        text += QString::fromLatin1(base64.mid(at, 76));
    }
    return text;
}

void WriteDataSetToExcel(TDataSet& dataSet, const QString& fileName, const QStringList& fieldNames)
{
    std::vector<TField*> fields;
    for (const QString& name : fieldNames)
        fields.push_back(&dataSet.FieldByName(name));

    const QFileInfo target(fileName);
    QTemporaryFile temporary(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!temporary.open())
        throw Exception(FileErrorMessage(TFileAction::Create, fileName,
            FileErrorReason(temporary.fileTemplate(), TFileAction::Create, temporary.error())));
    temporary.close();

    TWorkbook book(fileName, temporary.fileName());
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), nullptr);
    lxw_format* dateFormat = workbook_add_format(book.get());
    format_set_num_format(dateFormat, "DD/MM/YYYY");
    worksheet_set_paper(sheet, A4Paper);
    worksheet_set_margins(sheet, PageMargin, PageMargin, PageMargin, PageMargin);
    // The library's setters take no header or footer margin of 0; its sheet
    // record holds them as plain fields.
    sheet->margin_header = 0;
    sheet->margin_footer = 0;

    std::vector<int> widths(fields.size(), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
        const QString name = fields[i]->FieldName();
        Check(worksheet_write_string(sheet, 0, lxw_col_t(i), name.toUtf8().constData(), nullptr), 0, int(i));
        widths[i] = static_cast<int>(name.size());
    }

    lxw_row_t row = 1;
    dataSet.First();
    while (!dataSet.Eof()) {
        if (row >= lxw_row_t(TSheet::MaxRows))
            throw Exception(QStringLiteral("More than %1 rows").arg(TSheet::MaxRows));
        for (size_t i = 0; i < fields.size(); ++i) {
            const TField& field = *fields[i];
            const lxw_col_t col = lxw_col_t(i);
            const TExportCell kind = ExportCellOf(field.DataType());
            QString text;
            switch (kind) {
            case TExportCell::Number:
                if (!field.IsNull()) {
                    Check(worksheet_write_number(sheet, row, col, field.AsFloat(), nullptr), int(row), int(i));
                    text = FloatToStr(field.AsFloat());
                }
                break;
            case TExportCell::Date:
                if (!field.IsNull()) {
                    Check(worksheet_write_number(sheet, row, col, field.AsDateTime(), dateFormat), int(row), int(i));
                    text = QStringLiteral("DD/MM/YYYY");
                }
                break;
            case TExportCell::Base64:
                text = MimeBase64(field.AsBytes());
                break;
            case TExportCell::Text:
            case TExportCell::DisplayText:
                text = kind == TExportCell::Text ? field.AsString() : field.DisplayText();
                break;
            }
            if (kind != TExportCell::Number && kind != TExportCell::Date && !text.isEmpty()) {
                if (text.size() > MaxCellText)
                    Check(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED, int(row), int(i));
                Check(worksheet_write_string(sheet, row, col, text.toUtf8().constData(), nullptr), int(row), int(i));
            }
            if (field.DataType() != ftMemo)
                widths[i] = std::max(widths[i], LongestLine(text));
        }
        ++row;
        dataSet.Next();
    }

    for (size_t i = 0; i < fields.size(); ++i) {
        const double width = std::min(MaxColumnWidth, widths[i] * WidthFactor);
        worksheet_set_column(sheet, lxw_col_t(i), lxw_col_t(i), width, nullptr);
    }
    book.Close();

    // rename() replaces an existing file in one step.
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(fileName).constData()) != 0)
        throw Exception(FileErrorMessage(TFileAction::Create, fileName,
            FileErrorReason(fileName, TFileAction::Create, QFileDevice::RenameError, errno)));
    temporary.setAutoRemove(false);
}

} // namespace vitralo
