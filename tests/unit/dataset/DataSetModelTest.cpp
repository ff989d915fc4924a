#include "platform/dataset/DataSetModel.h"
#include "platform/dataset/DataSetError.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/DataSetTestSupport.h"
#include "support/QStringPrint.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace vitralo;
using vitralo::testing::Column;
using vitralo::testing::MakeTable;

namespace {

// A table some rows of which (by Cod) another workstation changed or deleted
// since they were read: their posts are refused as the SQL engine refuses
// them, and read again they are what the other left.
class TTableChangedElsewhere : public TMemDataSet {
public:
    TTableChangedElsewhere(const QStringList& rows) : TMemDataSet(QStringLiteral("cdsTest"))
    {
        FieldDefs().Add(QStringLiteral("Cod"), ftWideString, 10);
        FieldDefs().Add(QStringLiteral("Nume"), ftWideString, 30);
        FieldDefs().Add(QStringLiteral("Nr"), ftInteger);
        CreateDataSet();
        for (const QString& row : rows) {
            const QStringList values = row.split(QLatin1Char('|'));
            AppendRecord({values[0], values[1], values[2].toInt()});
        }
        First();
    }
    void AppendRecord(const QVariantList& values)
    {
        Append();
        for (int i = 0; i < values.size(); ++i)
            Fields(i).SetValue(values[i]);
        Post();
    }
    // The rows as stored now; a code mapped to nothing was deleted.
    std::map<QString, std::optional<QVariantList>> Elsewhere;

protected:
    void InternalPost(bool inserting, TRecordValues& values, const TRecordValues& oldValues) override
    {
        if (!inserting && Elsewhere.count(oldValues[0].toString()) > 0)
            throw ERecordChanged();
        TMemDataSet::InternalPost(inserting, values, oldValues);
    }
    std::optional<TRecordValues> InternalRefreshRecord(const TRecordValues& values) override
    {
        const auto stored = Elsewhere.find(values[0].toString());
        if (stored == Elsewhere.end())
            return values;
        if (!stored->second)
            return std::nullopt;
        return TRecordValues(stored->second->begin(), stored->second->end());
    }
};

} // namespace

TEST(DataSetModel, FollowsTheDatasetAndEditsThroughIt)
{
    ScopedDecimalSeparator dot(u'.');
    auto table = MakeTable({"A|Alfa|1|1.5", "B|Beta|2"});
    table->FieldByName("Data").SetVisible(false);
    table->FieldByName("Nume").SetDisplayLabel("Denumire");
    TDataSetModel model(*table);
    ASSERT_EQ(model.rowCount(), 2);
    ASSERT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Denumire");
    EXPECT_EQ(model.data(model.index(0, 3)).toString(), "1.5");
    EXPECT_EQ(model.data(model.index(1, 3)).toString(), "");

    EXPECT_TRUE(model.setData(model.index(1, 2), "7"));
    table->SetRecNo(2);
    EXPECT_EQ(table->FieldByName("Nr").AsInteger(), 7);
    EXPECT_FALSE(model.setData(model.index(0, 2), "not a number"));
    EXPECT_FALSE(model.LastError().isEmpty());
    EXPECT_EQ(table->State(), dsBrowse);

    table->Append();
    table->FieldByName("Cod").SetAsString("C");
    table->Post();
    EXPECT_EQ(model.rowCount(), 3);
    table->SetFilter("Cod = 'C'");
    table->SetFiltered(true);
    EXPECT_EQ(model.rowCount(), 1);
    table->Close();
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DataSetModel, TableViewShowsAndEditsADataset)
{
    auto table = MakeTable({"A|Alfa|1", "B|Beta|2"});
    TDataSetModel model(*table);
    QTableView view;
    view.setModel(&model);
    view.resize(500, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.model()->data(view.model()->index(1, 1)).toString(), "Beta");

    const QModelIndex cell = model.index(1, 1);
    view.setCurrentIndex(cell);
    view.edit(cell);
    auto* editor = view.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, "Gama");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    table->SetRecNo(2);
    EXPECT_EQ(table->FieldByName("Nume").AsString(), "Gama");
    EXPECT_EQ(model.data(cell).toString(), "Gama");
}

TEST(DataSetModel, BuffersARowUntilItIsLeftAndTouchesOnlyTheRowsThatChange)
{
    auto table = MakeTable({"A|Alfa|1", "B|Beta|2", "C|Gama|3"});
    table->SetIndexFieldNames("Cod");
    TDataSetModel model(*table);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    EXPECT_TRUE(model.setData(model.index(0, 1), "Alfa 2"));
    EXPECT_EQ(table->State(), dsEdit) << "a cell edit is not posted by itself";
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), "Alfa 2");
    EXPECT_EQ(model.EditingRow(), 0);
    EXPECT_TRUE(model.setData(model.index(0, 2), "5"));
    EXPECT_TRUE(model.MoveToRow(2)) << "leaving the row posts it";
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(table->FieldByName("Cod").AsString(), "C");

    table->SetRecNo(2);
    table->Insert();
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.CurrentRow(), 1);
    EXPECT_EQ(model.headerData(1, Qt::Vertical).toString(), "*");
    EXPECT_EQ(model.data(model.index(2, 0)).toString(), "B") << "the rows below move down";
    EXPECT_TRUE(model.setData(model.index(1, 0), "D"));
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "D");
    EXPECT_TRUE(model.PostRow());
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.data(model.index(3, 0)).toString(), "D") << "sorted into its place";
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), "B");
    EXPECT_EQ(model.CurrentRow(), 3);

    table->Append();
    EXPECT_EQ(model.rowCount(), 5);
    model.CancelRow();
    EXPECT_EQ(model.rowCount(), 4);
    table->Delete();
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 2);
    EXPECT_EQ(removed.count(), 2);

    // A value the field cannot take leaves the record as it was.
    EXPECT_FALSE(model.setData(model.index(0, 2), "x"));
    EXPECT_FALSE(model.LastError().isEmpty());
    EXPECT_EQ(table->State(), dsBrowse);
}

// A row refused as changed elsewhere leaves edit state and shows what is
// stored now, in its place in the order, or leaves the view when it was
// deleted; the other rows stay where they were.
TEST(DataSetModel, ARowRefusedAsChangedElsewhereIsShownAsStoredAndTheOthersStay)
{
    TTableChangedElsewhere table({"A|Alfa|1", "B|Beta|2", "C|Gama|3"});
    table.SetIndexFieldNames("Nr");
    TDataSetModel model(table);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    table.Elsewhere["B"] = QVariantList {"B", "Beta", 9};
    table.Elsewhere["C"] = std::nullopt;

    EXPECT_TRUE(model.setData(model.index(1, 1), "Beta 2"));
    EXPECT_FALSE(model.PostRow());
    EXPECT_EQ(model.LastError(), MesajRandModificat);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(table.FieldByName("Cod").AsString(), "B") << "still the current row";
    EXPECT_EQ(table.FieldByName("Nume").AsString(), "Beta");
    EXPECT_EQ(table.FieldByName("Nr").AsInteger(), 9);
    EXPECT_EQ(Column(table, "Cod"), QStringList({"A", "C", "B"})) << "moved where its order puts it";
    EXPECT_EQ(model.data(model.index(2, 2)).toString(), "9");
    EXPECT_EQ(model.EditingRow(), -1);

    ASSERT_TRUE(table.Locate("Cod", "C"));
    table.Edit();
    table.FieldByName("Nume").SetAsString("Gama 2");
    EXPECT_THROW(table.Post(), ERecordChanged);
    EXPECT_EQ(table.State(), dsBrowse);
    EXPECT_EQ(Column(table, "Cod"), QStringList({"A", "B"}));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(resets.count(), 0) << "the view is not built anew";
}

// A grid reads dates as the user writes them (the program's short date form,
// as the order list shows them), not in the stored yyyy-MM-dd form.
TEST(DataSetModel, DatesShowInTheShortDateForm)
{
    TFormatSettings& format = ProgramFormat();
    const TFormatSettings saved = format;
    format.ShortDateFormat = QStringLiteral("dd.MM.yyyy");
    format.TimeSeparator = u':';
    TMemDataSet table(QStringLiteral("cdsDate"));
    table.FieldDefs().Add(QStringLiteral("Zi"), ftDate);
    table.FieldDefs().Add(QStringLiteral("Moment"), ftDateTime);
    table.CreateDataSet();
    const struct {
        QVariant zi, moment;
        const char *ziText, *momentText;
    } cases[] = {
        {QDate(2026, 12, 2), QDateTime(QDate(2026, 12, 2), QTime(0, 0)), "02.12.2026", "02.12.2026"},
        {QDate(1999, 1, 31), QDateTime(QDate(2024, 2, 29), QTime(7, 5, 9)), "31.01.1999", "29.02.2024 07:05:09"},
        {QVariant(), QVariant(), "", ""},
    };
    for (const auto& c : cases) {
        table.Append();
        table.Fields(0).SetValue(c.zi);
        table.Fields(1).SetValue(c.moment);
        table.Post();
    }
    TDataSetModel model(table);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(model.data(model.index(row, 0)).toString().toStdString(), cases[row].ziText) << row;
        EXPECT_EQ(model.data(model.index(row, 1)).toString().toStdString(), cases[row].momentText) << row;
    }
    // Editing still works on the stored value.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole).toDate(), QDate(2026, 12, 2));
    format = saved;
}
