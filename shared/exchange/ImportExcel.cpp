#include "shared/exchange/ImportExcel.h"

#include "platform/dataset/DataSetControlsOff.h"
#include "platform/dataset/DataSetError.h"
#include "platform/dataset/FieldValue.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exception.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/FloatText.h"
#include "platform/ui/UserPrompt.h"
#include "shared/data/DataSetUtils.h"
#include "shared/exchange/ExchangeChoosers.h"
#include "shared/exchange/ExchangeIniFolder.h"
#include "shared/exchange/WorkbookReader.h"
#include "shared/utils/FileUtils.h"
#include "shared/utils/TextUtils.h"

#include <QRegularExpression>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace vitralo {

namespace {

const QString ExcelFilter = QStringLiteral("Excel (*.xls, *.xlsx)|*.xls;*.xlsx");
constexpr double Date1904Offset = 1462;

bool HasName(const QStringList& names, const QString& name) { return names.contains(name, Qt::CaseInsensitive); }

bool IsStringKey(const TField& field) { return field.DataType() == ftString || field.DataType() == ftWideString; }

[[noreturn]] void CannotConvert(const TCell& cell, const QString& type)
{
    const QString from = cell.Kind == TCellKind::Boolean ? QStringLiteral("Boolean") : QStringLiteral("UnicodeString");
    throw Exception(QStringLiteral("Could not convert variant of type (%1) into type (%2)").arg(from, type));
}

double CellNumber(const TSheet& sheet, int row, int col)
{
    const TCell& cell = sheet.Cell(row, col);
    switch (cell.Kind) {
    case TCellKind::Number:
    case TCellKind::Date:
    case TCellKind::Boolean:
        return cell.Number;
    default:
        break;
    }
    double number = 0;
    if (!TryStrToFloat(cell.Text.trimmed(), number))
        throw Exception(QStringLiteral("'%1' is not a valid floating point value").arg(cell.Text));
    return number;
}

// A value in the stored form of the field, for searches; nothing when it does not convert.
QVariant AsFieldValue(const TField& field, const QVariant& value)
{
    return ConvertFieldValue(field.DataType(), field.Size(), value);
}

// Raises the failure again with the cell's place before its message, keeping its class.
[[noreturn]] void RaiseCellError(const std::exception& error, int row, int col)
{
    const QString message =
        QStringLiteral("Cell %1%2: %3").arg(ExcelColumnLetters(col)).arg(row).arg(ExceptionMessage(error));
    if (dynamic_cast<const EDatabaseError*>(&error))
        throw EDatabaseError(message);
    throw Exception(message);
}

// Keeps the sort order and filter of a client dataset while the import
// searches it in key order, and puts them back on every path.
class TSearchOrder {
public:
    explicit TSearchOrder(TMemDataSet& table)
        : table_(table),
          indexName_(table.IndexName()),
          indexFieldNames_(table.IndexFieldNames()),
          filtered_(table.Filtered())
    {
    }
    ~TSearchOrder()
    {
        try {
            if (table_.Filtered() != filtered_)
                table_.SetFiltered(filtered_);
            if (!indexName_.isEmpty())
                table_.SetIndexName(indexName_);
            else
                table_.SetIndexFieldNames(indexFieldNames_);
        } catch (...) {
            // The order was valid before; a failure here leaves the search order.
        }
    }
    TSearchOrder(const TSearchOrder&) = delete;
    TSearchOrder& operator=(const TSearchOrder&) = delete;

private:
    TMemDataSet& table_;
    QString indexName_;
    QString indexFieldNames_;
    bool filtered_;
};

class TExcelImport {
public:
    TExcelImport(TDataSet& dataSet, TSheet& sheet, const TImportRequest& request)
        : dataSet_(dataSet),
          sheet_(sheet),
          request_(request),
          keys_(SplitFieldNames(request.KeyFieldNames)),
          renumbered_(SplitFieldNames(request.RenumberedFieldNames))
    {
    }

    int Run()
    {
        if (!ChooseImportColumns())
            return 0;
        if (keys_.isEmpty() && !request_.AppendOnly)
            return 0;
        for (const QString& key : keys_)
            if (!HasName(offered_, key))
                return 0;

        startRow_ = ImportStartRow(sheet_);
        for (int row = startRow_; row <= sheet_.RowCount(); ++row)
            pending_.insert(row);
        if (!request_.AppendOnly)
            UpdateMatchingRecords();
        if (add_ || request_.AppendOnly)
            AppendPendingRows();
        return count_;
    }

private:
    // The dataset field a column's header names; nullptr when none.
    TField* HeaderField(int col) const { return dataSet_.FindField(sheet_.CellText(1, col)); }

    bool ChooseImportColumns()
    {
        auto ini = OpenMemIniRetry(ExchangeIniFolder() + QStringLiteral("ImportExcel.ini"));
        const QString section = dataSet_.Name();
        const QStringList excluded = request_.ExcludedFieldNames.split(QLatin1Char(';'));
        TImportColumnsChoice choice;
        QStringList itemFields;
        for (int col = 1; col <= sheet_.ColCount(); ++col) {
            const TField* field = HeaderField(col);
            if (!field)
                continue;
            if (TextInArray(field->FieldName(), excluded, false, true)) {
                offered_ << field->FieldName();
                continue;
            }
            const bool ticked =
                HasName(keys_, field->FieldName()) || ini->ReadBool(section, field->FieldName(), request_.DefaultTick);
            choice.Items.push_back({field->DisplayLabel(), ticked});
            itemFields << field->FieldName();
        }
        choice.All = std::all_of(
            choice.Items.begin(), choice.Items.end(), [](const TChooserItem& item) { return item.Checked; });
        choice.OptionsEnabled = !request_.AppendOnly;
        choice.Update = request_.AppendOnly ? false : request_.Update;
        choice.Add = request_.AppendOnly ? true : request_.Add;
        if (!ExchangeChoosers().ChooseImportColumns(choice))
            return false;

        for (qsizetype i = 0; i < itemFields.size(); ++i) {
            const bool ticked = choice.Items.at(static_cast<size_t>(i)).Checked;
            offered_ << itemFields[i];
            if (ticked)
                imported_ << itemFields[i];
            ini->WriteBool(section, itemFields[i], ticked);
        }
        ini->UpdateFile();
        update_ = choice.Update;
        add_ = choice.Add;
        return true;
    }

    // A column's cell goes into the field; a failure cancels the record
    // being filled and is raised with the cell's place.
    void FillFromRow(int row, bool skipKeys)
    {
        for (int col = 1; col <= sheet_.ColCount(); ++col) {
            const QString header = sheet_.CellText(1, col);
            if (!HasName(imported_, header) || (skipKeys && HasName(keys_, header)))
                continue;
            TField* field = dataSet_.FindField(header);
            if (!field)
                continue;
            try {
                CellIntoField(sheet_, row, col, *field);
            } catch (const std::exception& error) {
                dataSet_.Cancel();
                RaiseCellError(error, row, col);
            }
        }
    }

    void PostRecord()
    {
        try {
            PostWithKeyViolationText(dataSet_);
        } catch (...) {
            dataSet_.Cancel();
            throw;
        }
    }

    void ImportRowIntoRecord(int row)
    {
        dataSet_.Edit();
        FillFromRow(row, true);
        PostRecord();
        ++count_;
    }

    struct TKeyColumn {
        int Col;
        TField* Field;
    };

    QVariant KeyCellValue(const TKeyColumn& key, int row) const
    {
        return IsStringKey(*key.Field) ? QVariant(sheet_.CellText(row, key.Col)) : sheet_.CellValue(row, key.Col);
    }

    bool RowMatchesRecord(const std::vector<TKeyColumn>& keys, int row) const
    {
        for (const TKeyColumn& key : keys) {
            QVariant value;
            try {
                value = AsFieldValue(*key.Field, KeyCellValue(key, row));
            } catch (const std::exception&) {
                return false;
            }
            if (CompareFieldValues(value, key.Field->Value()) != 0)
                return false;
        }
        return true;
    }

    void UpdateMatchingRecords()
    {
        if (dataSet_.State() == dsEdit || dataSet_.State() == dsInsert)
            PostWithKeyViolationText(dataSet_);

        std::vector<TKeyColumn> keys;
        for (int col = 1; col <= sheet_.ColCount(); ++col) {
            const QString header = sheet_.CellText(1, col);
            if (HasName(keys_, header))
                if (TField* field = dataSet_.FindField(header))
                    keys.push_back({col, field});
        }
        if (keys.empty())
            return;
        QStringList keyNames;
        for (const TKeyColumn& key : keys)
            keyNames << key.Field->FieldName();

        auto* table = dynamic_cast<TMemDataSet*>(&dataSet_);
        std::optional<TSearchOrder> order;
        if (table) {
            order.emplace(*table);
            table->SetFiltered(false);
            table->SetIndexFieldNames(keyNames.join(QLatin1Char(';')));
        }
        QStringList stringKeys;
        for (const TKeyColumn& key : keys)
            if (IsStringKey(*key.Field))
                stringKeys << key.Field->FieldName();
        if (!stringKeys.isEmpty())
            EliminaNULL(dataSet_, stringKeys.join(QLatin1Char(';')));

        for (int row = startRow_; row <= sheet_.RowCount(); ++row) {
            QVariantList values;
            for (const TKeyColumn& key : keys) {
                try {
                    values << AsFieldValue(*key.Field, KeyCellValue(key, row));
                } catch (const std::exception& error) {
                    RaiseCellError(error, row, key.Col);
                }
            }
            const bool found = table ? table->FindKey(values)
                                     : dataSet_.Locate(keyNames.join(QLatin1Char(';')),
                                           values.size() == 1 ? values.first() : QVariant(values));
            if (!found)
                continue;
            pending_.erase(row);
            if (!update_)
                continue;
            // The records next to the found one that carry the same key are
            // gathered first: a post may move an edited record among its equals.
            std::vector<TBookmark> matching {dataSet_.GetBookmark()};
            const int foundRecNo = dataSet_.RecNo();
            dataSet_.Next();
            while (!dataSet_.Eof() && RowMatchesRecord(keys, row)) {
                matching.push_back(dataSet_.GetBookmark());
                dataSet_.Next();
            }
            dataSet_.SetRecNo(foundRecNo);
            dataSet_.Prior();
            while (!dataSet_.Bof() && RowMatchesRecord(keys, row)) {
                matching.push_back(dataSet_.GetBookmark());
                dataSet_.Prior();
            }
            for (const TBookmark bookmark : matching) {
                dataSet_.GotoBookmark(bookmark);
                ImportRowIntoRecord(row);
            }
        }
    }

    QVariant NextFreeKeyValue(TField& field, const QVariant& cellValue, int& counter)
    {
        if (cellValue.isValid() && !cellValue.isNull() &&
            !dataSet_.Locate(field.FieldName(), AsFieldValue(field, cellValue)))
            return cellValue;
        while (dataSet_.Locate(field.FieldName(), AsFieldValue(field, counter)))
            ++counter;
        return counter;
    }

    void AppendPendingRows()
    {
        for (const int row : pending_) {
            ++count_;
            for (int col = 1; col <= sheet_.ColCount(); ++col) {
                const QString header = sheet_.CellText(1, col);
                if (!HasName(renumbered_, header))
                    continue;
                TField* field = dataSet_.FindField(header);
                if (!field)
                    continue;
                try {
                    int& counter = counters_[field->FieldName().toLower()];
                    sheet_.SetCellValue(row, col, NextFreeKeyValue(*field, sheet_.CellValue(row, col), counter));
                } catch (const std::exception& error) {
                    RaiseCellError(error, row, col);
                }
            }
            dataSet_.Append();
            FillFromRow(row, false);
            PostRecord();
        }
    }

    TDataSet& dataSet_;
    TSheet& sheet_;
    const TImportRequest& request_;
    QStringList keys_;
    QStringList renumbered_;
    std::map<QString, int> counters_;
    QStringList offered_;
    QStringList imported_;
    bool update_ = false;
    bool add_ = false;
    int startRow_ = 2;
    std::set<int> pending_;
    int count_ = 0;
};

} // namespace

QStringList SplitFieldNames(const QString& names)
{
    if (names.isEmpty())
        return {};
    QStringList list = names.split(QLatin1Char(';'));
    if (list.last().isEmpty())
        list.removeLast();
    return list;
}

int ImportStartRow(const TSheet& sheet)
{
    for (int col = 1; col <= sheet.ColCount(); ++col)
        if (sheet.CellText(2, col) != sheet.CellText(1, col))
            return 2;
    return 3;
}

void CellIntoField(const TSheet& sheet, int row, int col, TField& field)
{
    const TCell& cell = sheet.Cell(row, col);
    switch (field.DataType()) {
    case ftInteger:
    case ftFloat:
    case ftBCD:
        if (cell.Kind == TCellKind::Empty || sheet.CellText(row, col).isEmpty())
            field.Clear();
        else
            field.SetValue(CellNumber(sheet, row, col));
        return;
    case ftDate:
    case ftDateTime:
    case ftTimeStamp: {
        const QString text = sheet.CellText(row, col);
        if (cell.Kind == TCellKind::Empty ||
            (cell.Kind == TCellKind::Text && (text == QStringLiteral("0") || text == QStringLiteral("0.0")))) {
            field.Clear();
            return;
        }
        if (cell.Kind != TCellKind::Date && cell.Kind != TCellKind::Number)
            CannotConvert(cell, QStringLiteral("Date"));
        field.SetAsDateTime(cell.Number + (sheet.Date1904() ? Date1904Offset : 0));
        return;
    }
    case ftBlob: {
        QByteArray base64 = sheet.CellText(row, col).toLatin1();
        base64.replace("\r", "").replace("\n", "").replace(" ", "");
        const auto decoded = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw Exception(QStringLiteral("The text is not Base64"));
        field.SetAsBytes(*decoded);
        return;
    }
    default:
        field.SetValue(sheet.CellValue(row, col));
        return;
    }
}

int ImportExcelIntoDataSet(TDataSet& dataSet, const QString& fileName, const TImportRequest& request)
{
    TDataSetControlsOff controlsOff(dataSet);
    std::optional<TSheet> sheet = ReadFirstSheet(fileName);
    if (!sheet)
        return 0;
    TExcelImport import(dataSet, *sheet, request);
    const int count = import.Run();
    controlsOff.Restore();
    return count;
}

int ImportDataSetFromExcel(TDataSet& dataSet, const TImportRequest& request)
{
    if (!dataSet.Active())
        return 0;
    const std::optional<QString> fileName = UserPrompt().OpenFileName(QString(), QString(), ExcelFilter);
    if (!fileName || fileName->isEmpty())
        return 0;
    return ImportExcelIntoDataSet(dataSet, *fileName, request);
}

int ImportDataSetFromExcel(TDataSet& dataSet, const QString& keyFieldNames, const QString& renumberedFieldNames,
    const QString& excludedFieldNames, bool appendOnly, bool update, bool add, bool defaultTick)
{
    return ImportDataSetFromExcel(
        dataSet, {keyFieldNames, renumberedFieldNames, excludedFieldNames, appendOnly, update, add, defaultTick});
}

} // namespace vitralo
