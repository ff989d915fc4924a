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
        QDate lastThirtyFirst = today.addDays(-1);
        while (lastThirtyFirst.day() != 31)
            lastThirtyFirst = lastThirtyFirst.addDays(-1);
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

    ScriptedUserPrompt FPrompt;
    ScriptedShell FShell;
    FakeClock FClock;
    ProgramIniScope FProgramIni;
    std::unique_ptr<TApplicationContext> FContext;
    std::unique_ptr<TTabComenziExecutate> FTab;
};

// Under en_US and de_DE, whose own short dates have two-digit years, as under
// ro_RO: ranges over today, from the last 31st, and to the last day there is
// list the orders of the days typed, on the creation and the delivery day,
// with today in a 30-day month and in February.
TEST_F(ExecutedDatesUnderLocales, RangesOverTodaysOrdersListThem)
{
    const struct {
        const char* locale;
        const char* pattern; // the order a user of that locale types in
    } locales[] = {{"en_US", "M/d/yyyy"}, {"de_DE", "dd.MM.yyyy"}, {"ro_RO", "dd.MM.yyyy"}};
    for (const auto& l : locales) {
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(l.locale))};
        const QString pattern = QString::fromLatin1(l.pattern);
        for (const QDate& today : {QDate(2025, 11, 30), QDate(2026, 2, 10)}) {
            OpenOn(today);
            if (HasFatalFailure())
                return;
            QDate lastThirtyFirst = today.addDays(-1);
            while (lastThirtyFirst.day() != 31)
                lastThirtyFirst = lastThirtyFirst.addDays(-1);
            const auto typed = [&](const QDate& date) { return date.isValid() ? date.toString(pattern) : QString(); };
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
                    SCOPED_TRACE(std::string(l.locale) + " " + field + " " + typed(c.from).toStdString() + " - " +
                        typed(c.to).toStdString());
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
}

} // namespace
} // namespace vitralo::testing
