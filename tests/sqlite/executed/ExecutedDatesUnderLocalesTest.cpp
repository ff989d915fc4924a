// Date ranges typed into the executed orders' filter row under every desktop
// locale, in that locale's order: on the orders' creation and delivery days.
#include "app/executed/TabComenziExecutate.h"
#include "app/startup/ApplicationContext.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/widgets/DateBox.h"
#include "shared/controls/grid/DBGrid.h"
#include "shared/controls/grid/DBGridFilter.h"
#include "shared/product/DataFolders.h"
#include "support/FakeClock.h"
#include "support/ProgramIniScope.h"
#include "support/ScriptedUi.h"
#include "support/TypedKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vitralo::testing {
namespace {

QDate LastThirtyFirstBefore(const QDate& today)
{
    QDate day = today.addDays(-1);
    while (day.day() != 31)
        day = day.addDays(-1);
    return day;
}

// Executed orders around `today`: three of today, one of the last 31st
// before it and one two days after it.
class ExecutedDatesUnderLocales : public ::testing::Test {
protected:
    void TearDown() override
    {
        FTab.reset();
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
    }

    void OpenOn(const QDate& today)
    {
        FTab.reset();
        FContext.reset();
        QDir(DataRoot5()).removeRecursively();
        FClock.SetCurrentDateTime(QDateTime(today, QTime(10, 0)));
        FContext = std::make_unique<TApplicationContext>(FPrompt, FShell, FClock);
        ASSERT_TRUE(FContext->Sql().Conecteaza());
        const QDate lastThirtyFirst = LastThirtyFirstBefore(today);
        const struct {
            const char* fisier;
            QDate day;
        } orders[] = {{"Ana", today}, {"Bogdan", today}, {"Cristi", today}, {"Dan", lastThirtyFirst},
            {"Elena", today.addDays(2)}};
        int id = 10;
        for (const auto& order : orders) {
            FContext->Sql().ucVL.ExecSQL(
                "INSERT INTO ComExec (ID, Fisier, CodIntern, DataIncepere, DataCreare, DataLivrare) "
                "VALUES (?, ?, ?, ?, ?, ?)",
                {id, QString::fromLatin1(order.fisier), QStringLiteral("C%1").arg(id), today, order.day, order.day});
            ++id;
        }
        FTab = std::make_unique<TTabComenziExecutate>(*FContext);
        FTab->ReincarcaLuniComExec();
        FTab->cobxLunaComExec()->setCurrentText(today.toString("MM.yyyy"));
        ASSERT_TRUE(FTab->uqComExecV().Active());
        FTab->resize(1000, 520);
        FTab->show();
        FTab->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(FTab.get()));
        ASSERT_TRUE(FTab->dbgfComExec()->FilterVisible());
    }

    std::string Listed()
    {
        QStringList names;
        TSqlQuery& query = FTab->uqComExecV();
        for (query.First(); !query.Eof(); query.Next())
            names << query.FieldByName("Fisier").AsString();
        names.sort();
        return names.join(' ').toStdString();
    }

    // The range typed key by key into the column's "from" and "to" boxes,
    // Enter after each; "" empties a box.
    void TypeRange(const QString& field, const QString& from, const QString& to)
    {
        TDBGridFilter& grid = *FTab->dbgfComExec();
        TDBGrid& orders = *grid.DBGrid();
        const int column = orders.ColumnByFieldName(field);
        orders.scrollTo(orders.model()->index(0, column));
        QTest::qWait(50);
        auto* fromBox = qobject_cast<TDateBox*>(grid.UpperEditor(column));
        auto* toBox = qobject_cast<TDateBox*>(grid.LowerEditor(column));
        ASSERT_TRUE(fromBox && toBox && fromBox->isVisible());
        fromBox->setFocus(Qt::TabFocusReason);
        QTest::qWait(20);
        for (const auto& [box, text] : {std::pair(fromBox, from), std::pair(toBox, to)}) {
            ASSERT_EQ(QApplication::focusWidget(), box);
            TypeKey(Qt::Key_Backspace);
            for (const QChar c : text) {
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
                QTest::qWait(20);
            }
            ASSERT_EQ(box->text(), text);
            TypeKey(Qt::Key_Return);
        }
    }

    // Under `locale`, dates typed in `pattern`: ranges over today, from the
    // last 31st, and to the last day there is list the orders of the days
    // typed, on the creation and the delivery day, with today in a 30-day
    // month and in February.
    void RangesOverTodaysOrdersListThem(const char* name, const char* pattern)
    {
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(name))};
        for (const QDate& today : {QDate(2025, 11, 30), QDate(2026, 2, 10)}) {
            OpenOn(today);
            if (HasFatalFailure())
                return;
            const QDate lastThirtyFirst = LastThirtyFirstBefore(today);
            const auto typed = [&](const QDate& date) {
                return date.isValid() ? date.toString(QString::fromLatin1(pattern)) : QString();
            };
            const struct {
                QDate from, to;
                const char* listed;
            } cases[] = {
                {today.addDays(-1), today.addDays(1), "Ana Bogdan Cristi"},
                {today, today, "Ana Bogdan Cristi"},
                {today, {}, "Ana Bogdan Cristi"},
                {lastThirtyFirst, today, "Ana Bogdan Cristi Dan"},
                {today, QDate(9999, 12, 31), "Ana Bogdan Cristi Elena"},
                {QDate(1899, 12, 31), today, "Ana Bogdan Cristi Dan"},
            };
            for (const char* field : {"DataCreare", "DataLivrare"}) {
                for (const auto& c : cases) {
                    SCOPED_TRACE(
                        std::string(field) + " " + typed(c.from).toStdString() + " - " + typed(c.to).toStdString());
                    TypeRange(QString::fromLatin1(field), typed(c.from), typed(c.to));
                    EXPECT_EQ(Listed(), c.listed);
                    EXPECT_TRUE(FPrompt.Messages().isEmpty()) << FPrompt.Messages().join('\n').toStdString();
                }
                // Emptied, the boxes filter nothing.
                TypeRange(QString::fromLatin1(field), {}, {});
                EXPECT_EQ(Listed(), "Ana Bogdan Cristi Dan Elena");
            }
        }
    }

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    ProgramIniScope FProgramIni;
    std::unique_ptr<TApplicationContext> FContext;
    std::unique_ptr<TTabComenziExecutate> FTab;
};

// en_US and de_DE have short dates of their own with two-digit years.
TEST_F(ExecutedDatesUnderLocales, RangesOverTodaysOrdersUnderEnUs)
{
    RangesOverTodaysOrdersListThem("en_US", "M/d/yyyy");
}

TEST_F(ExecutedDatesUnderLocales, RangesOverTodaysOrdersUnderDeDe)
{
    RangesOverTodaysOrdersListThem("de_DE", "dd.MM.yyyy");
}

TEST_F(ExecutedDatesUnderLocales, RangesOverTodaysOrdersUnderRoRo)
{
    RangesOverTodaysOrdersListThem("ro_RO", "dd.MM.yyyy");
}

} // namespace
} // namespace vitralo::testing
