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
        : FTable(table),
          FIndexName(table.IndexName()),
          FIndexFieldNames(table.IndexFieldNames()),
          FFiltered(table.Filtered())
    {
    }
    ~TSearchOrder()
    {
        try {
            if (FTable.Filtered() != FFiltered)
                FTable.SetFiltered(FFiltered);
            if (!FIndexName.isEmpty())
                FTable.SetIndexName(FIndexName);
            else
                FTable.SetIndexFieldNames(FIndexFieldNames);
        } catch (...) {
            // The order was valid before; a failure here leaves the search order.
        }
    }
    TSearchOrder(const TSearchOrder&) = delete;
    TSearchOrder& operator=(const TSearchOrder&) = delete;

private:
    TMemDataSet& FTable;
    QString FIndexName;
    QString FIndexFieldNames;
    bool FFiltered;
};

class TExcelImport {
public:
    TExcelImport(TDataSet& dataSet, TSheet& sheet, const TImportRequest& request)
        : FDataSet(dataSet),
          FSheet(sheet),
          FRequest(request),
          FKeys(SplitFieldNames(request.KeyFieldNames)),
          FRenumbered(SplitFieldNames(request.RenumberedFieldNames))
    {
    }

    int Run()
    {
        if (!ChooseImportColumns())
            return 0;
        if (FKeys.isEmpty() && !FRequest.AppendOnly)
            return 0;
        for (const QString& key : FKeys)
            if (!HasName(FOffered, key))
                return 0;

        FStartRow = ImportStartRow(FSheet);
        for (int row = FStartRow; row <= FSheet.RowCount(); ++row)
            FPending.insert(row);
        if (!FRequest.AppendOnly)
            UpdateMatchingRecords();
        if (FAdd || FRequest.AppendOnly)
            AppendPendingRows();
        return FCount;
    }

private:
    // The dataset field a column's header names; nullptr when none.
    TField* HeaderField(int col) const { return FDataSet.FindField(FSheet.CellText(1, col)); }

    bool ChooseImportColumns()
    {
        auto ini = OpenMemIniRetry(ExchangeIniFolder() + QStringLiteral("ImportExcel.ini"));
        const QString section = FDataSet.Name();
        const QStringList excluded = FRequest.ExcludedFieldNames.split(QLatin1Char(';'));
        TImportColumnsChoice choice;
        QStringList itemFields;
        for (int col = 1; col <= FSheet.ColCount(); ++col) {
            const TField* field = HeaderField(col);
            if (!field)
                continue;
            if (TextInArray(field->FieldName(), excluded, false, true)) {
                FOffered << field->FieldName();
                continue;
            }
            const bool ticked =
                HasName(FKeys, field->FieldName()) || ini->ReadBool(section, field->FieldName(), FRequest.DefaultTick);
            choice.Items.push_back({field->DisplayLabel(), ticked});
            itemFields << field->FieldName();
        }
        choice.All = std::all_of(
            choice.Items.begin(), choice.Items.end(), [](const TChooserItem& item) { return item.Checked; });
        choice.OptionsEnabled = !FRequest.AppendOnly;
        choice.Update = FRequest.AppendOnly ? false : FRequest.Update;
        choice.Add = FRequest.AppendOnly ? true : FRequest.Add;
        if (!ExchangeChoosers().ChooseImportColumns(choice))
            return false;

        for (qsizetype i = 0; i < itemFields.size(); ++i) {
            const bool ticked = choice.Items.at(static_cast<size_t>(i)).Checked;
            FOffered << itemFields[i];
            if (ticked)
                FImported << itemFields[i];
            ini->WriteBool(section, itemFields[i], ticked);
        }
        ini->UpdateFile();
        FUpdate = choice.Update;
        FAdd = choice.Add;
        return true;
    }

    // A column's cell goes into the field; a failure cancels the record
    // being filled and is raised with the cell's place.
    void FillFromRow(int row, bool skipKeys)
    {
        for (int col = 1; col <= FSheet.ColCount(); ++col) {
            const QString header = FSheet.CellText(1, col);
            if (!HasName(FImported, header) || (skipKeys && HasName(FKeys, header)))
                continue;
            TField* field = FDataSet.FindField(header);
            if (!field)
                continue;
            try {
                CellIntoField(FSheet, row, col, *field);
            } catch (const std::exception& error) {
                FDataSet.Cancel();
                RaiseCellError(error, row, col);
            }
        }
    }

    void PostRecord()
    {
        try {
            PostWithKeyViolationText(FDataSet);
        } catch (...) {
            FDataSet.Cancel();
            throw;
        }
    }

    void ImportRowIntoRecord(int row)
    {
        FDataSet.Edit();
        FillFromRow(row, true);
        PostRecord();
        ++FCount;
    }

    struct TKeyColumn {
        int Col;
        TField* Field;
    };

    QVariant KeyCellValue(const TKeyColumn& key, int row) const
    {
        return IsStringKey(*key.Field) ? QVariant(FSheet.CellText(row, key.Col)) : FSheet.CellValue(row, key.Col);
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
        if (FDataSet.State() == dsEdit || FDataSet.State() == dsInsert)
            PostWithKeyViolationText(FDataSet);

        std::vector<TKeyColumn> keys;
        for (int col = 1; col <= FSheet.ColCount(); ++col) {
            const QString header = FSheet.CellText(1, col);
            if (HasName(FKeys, header))
                if (TField* field = FDataSet.FindField(header))
                    keys.push_back({col, field});
        }
        if (keys.empty())
            return;
        QStringList keyNames;
        for (const TKeyColumn& key : keys)
            keyNames << key.Field->FieldName();

        auto* table = dynamic_cast<TMemDataSet*>(&FDataSet);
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
            EliminaNULL(FDataSet, stringKeys.join(QLatin1Char(';')));

        for (int row = FStartRow; row <= FSheet.RowCount(); ++row) {
            QVariantList values;
            for (const TKeyColumn& key : keys) {
                try {
                    values << AsFieldValue(*key.Field, KeyCellValue(key, row));
                } catch (const std::exception& error) {
                    RaiseCellError(error, row, key.Col);
                }
            }
            const bool found = table ? table->FindKey(values)
                                     : FDataSet.Locate(keyNames.join(QLatin1Char(';')),
                                           values.size() == 1 ? values.first() : QVariant(values));
            if (!found)
                continue;
            FPending.erase(row);
            if (!FUpdate)
                continue;
            // The records next to the found one that carry the same key are
            // gathered first: a post may move an edited record among its equals.
            std::vector<TBookmark> matching {FDataSet.GetBookmark()};
            const int foundRecNo = FDataSet.RecNo();
            FDataSet.Next();
            while (!FDataSet.Eof() && RowMatchesRecord(keys, row)) {
                matching.push_back(FDataSet.GetBookmark());
                FDataSet.Next();
            }
            FDataSet.SetRecNo(foundRecNo);
            FDataSet.Prior();
            while (!FDataSet.Bof() && RowMatchesRecord(keys, row)) {
                matching.push_back(FDataSet.GetBookmark());
                FDataSet.Prior();
            }
            for (const TBookmark bookmark : matching) {
                FDataSet.GotoBookmark(bookmark);
                ImportRowIntoRecord(row);
            }
        }
    }

    QVariant NextFreeKeyValue(TField& field, const QVariant& cellValue, int& counter)
    {
        if (cellValue.isValid() && !cellValue.isNull() &&
            !FDataSet.Locate(field.FieldName(), AsFieldValue(field, cellValue)))
            return cellValue;
        while (FDataSet.Locate(field.FieldName(), AsFieldValue(field, counter)))
            ++counter;
        return counter;
    }

    void AppendPendingRows()
    {
        for (const int row : FPending) {
            ++FCount;
            for (int col = 1; col <= FSheet.ColCount(); ++col) {
                const QString header = FSheet.CellText(1, col);
                if (!HasName(FRenumbered, header))
                    continue;
                TField* field = FDataSet.FindField(header);
                if (!field)
                    continue;
                try {
                    int& counter = FCounters[field->FieldName().toLower()];
                    FSheet.SetCellValue(row, col, NextFreeKeyValue(*field, FSheet.CellValue(row, col), counter));
                } catch (const std::exception& error) {
                    RaiseCellError(error, row, col);
                }
            }
            FDataSet.Append();
            FillFromRow(row, false);
            PostRecord();
        }
    }

    TDataSet& FDataSet;
    TSheet& FSheet;
    const TImportRequest& FRequest;
    QStringList FKeys;
    QStringList FRenumbered;
    std::map<QString, int> FCounters;
    QStringList FOffered;
    QStringList FImported;
    bool FUpdate = false;
    bool FAdd = false;
    int FStartRow = 2;
    std::set<int> FPending;
    int FCount = 0;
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
