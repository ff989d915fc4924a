#pragma once
// Test bodies of the filter row's date ranges in SQL form, shared by the
// sqlite, pg and mariadb test programs of the area "filter": the server takes
// both forms of the filter and finds the days typed.

#include "DatabaseFixture.h"
#include "FarDayOrders.h"
#include "platform/sqldataset/SqlQuery.h"
#include "shared/controls/filter/FilterTexts.h"
#include "shared/sql/SqlColumnTypes.h"

#include <QStringList>

#include <string>

namespace vitralo::testing {

class FilterDatesOnServer : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Conn().ExecSQL(
            QStringLiteral("CREATE TABLE Zile (Cod VARCHAR(10), Zi %1, Moment %2)")
                .arg(SqlColumnType(GetParam(), ftDate, false, 0), SqlColumnType(GetParam(), ftDateTime, false, 0)));
        Conn().AddColumnSpellings({"Cod", "Zi", "Moment"});
        for (const auto& [cod, moment] : FarDayOrders())
            Conn().ExecSQL("INSERT INTO Zile (Cod, Zi, Moment) VALUES (?, ?, ?)", {cod, moment.date(), moment});
    }

    // The orders the server finds with the filter's parametrised text and,
    // separately, with its text of literals.
    std::pair<std::string, std::string> Found(const TFilterTexts& texts)
    {
        const auto codes = [this](const QString& where, const QVariantList& params) {
            TSqlQuery query(&Conn(), QStringLiteral("uqZile"));
            query.SetSQL(QStringLiteral("SELECT Cod FROM Zile WHERE ") + where + QStringLiteral(" ORDER BY Cod"));
            for (qsizetype i = 0; i + 1 < params.size(); i += 2)
                query.SetParam(params[i].toString(), params[i + 1]);
            query.Open();
            QStringList found;
            for (query.First(); !query.Eof(); query.Next())
                found << query.FieldByName(QStringLiteral("Cod")).AsString();
            return found.join(QLatin1Char(' ')).toStdString();
        };
        return {codes(texts.WithParams, texts.Params), codes(texts.Local, {})};
    }
};

// A range with a far bound finds the days typed, on a date column and on a
// date-time one: from 1900 or 1899 to an order's day, from a day to the last
// day there is.
TEST_P(FilterDatesOnServer, RangesWithAFarBoundFindTheDaysTyped)
{
    const QDate day(2026, 12, 14);
    const struct {
        QVariant from, to;
        const char* found;
    } cases[] = {
        {QDate(1900, 1, 1), day, "C D E"},
        {QDate(1899, 12, 31), day, "B C D E"},
        {QDate(1900, 1, 1), {}, "C"},
        {day, QDate(9999, 12, 31), "D E F G"},
        {{}, QDate(9999, 12, 31), "G"},
        {day, day, "D E"},
        {QDate(1, 1, 1), QDate(9999, 12, 31), "A B C D E F G"},
        {QDate(999, 12, 31), QDate(1, 1, 1), ""},
    };
    TFilterOptions sqlForm;
    sqlForm.FiltrareFormatSQL = true;
    for (const auto& [field, type] : {std::pair("Zi", ftDate), std::pair("Moment", ftDateTime)})
        for (const auto& c : cases) {
            const TFilterTexts texts =
                BuildFilterTexts({{QString::fromLatin1(field), type, c.from, c.to, QString(), false}}, sqlForm);
            SCOPED_TRACE(texts.Local.toStdString());
            const auto [withParams, literals] = Found(texts);
            EXPECT_EQ(withParams, c.found) << texts.WithParams.toStdString();
            EXPECT_EQ(literals, c.found);
        }
}

} // namespace vitralo::testing
