#include "shared/controls/filter/FilterTexts.h"
#include "platform/numerics/ProgramFormat.h"
#include "shared/controls/filter/FilterConditions.h"
#include "shared/controls/filter/LocalFilter.h"
#include "support/CaseNames.h"
#include "support/DataSetTestSupport.h"
#include "support/DesktopLocales.h"
#include "support/FakeClock.h"
#include "support/FarDayOrders.h"
#include "support/ScriptedUi.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
QT_END_NAMESPACE

namespace vitralo {
namespace {

class ShortDate {
public:
    explicit ShortDate(const QString& pattern) : FSaved(ProgramFormat().ShortDateFormat)
    {
        ProgramFormat().ShortDateFormat = pattern;
    }
    ~ShortDate() { ProgramFormat().ShortDateFormat = FSaved; }

private:
    QString FSaved;
};

TFilterColumn Column(const QString& name, TFieldType type, QVariant v1, QVariant v2, QString cond = CondAvandInclus)
{
    return {name, type, std::move(v1), std::move(v2), std::move(cond), false};
}

struct TextCase {
    const char* what;
    TFilterColumn column;
    QString local;
    QString withParams;
    QVariantList params;
};

class FilterTextCases : public ::testing::TestWithParam<TextCase> { };

TEST_P(FilterTextCases, LocalAndParametrisedPieces)
{
    ShortDate dates("dd.MM.yyyy");
    const TextCase& c = GetParam();
    const TFilterTexts texts = BuildFilterTexts({c.column}, TFilterOptions {});
    EXPECT_EQ(texts.Local, c.local) << c.what;
    EXPECT_EQ(texts.WithParams, c.withParams) << c.what;
    EXPECT_EQ(texts.Params, c.params) << c.what;
}

const QDateTime Midnight(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

INSTANTIATE_TEST_SUITE_P(EachTypeAndCondition, FilterTextCases,
    ::testing::Values(TextCase {"contains", Column("Denumire", ftWideString, {}, "Ab"), "(LOWER(Denumire) LIKE '%ab%')",
                          "(LOWER(Denumire) LIKE :1000)", {1000, "%ab%"}},
        TextCase {"starts with", Column("Denumire", ftString, {}, " Ab ", CondIncepandCu),
            "(LOWER(Denumire) LIKE 'ab%')", "(LOWER(Denumire) LIKE :1000)", {1000, "ab%"}},
        TextCase {"ends with", Column("Denumire", ftString, {}, "Ab", CondTerminaduSeCu),
            "(LOWER(Denumire) LIKE '%ab')", "(LOWER(Denumire) LIKE :1000)", {1000, "%ab"}},
        TextCase {"does not contain", Column("Denumire", ftString, {}, "Ab", CondDiferitDe),
            "NOT(LOWER(Denumire) LIKE '%ab%')", "NOT(LOWER(Denumire) LIKE :1000)", {1000, "%ab%"}},
        TextCase {"empty needs no value", Column("Denumire", ftString, {}, {}, CondVid),
            "((Denumire IS NULL) OR (Denumire=''))", "((Denumire IS NULL) OR (Denumire=''))", {}},
        TextCase {"not empty ignores the value", Column("Denumire", ftString, {}, "x", CondNonVid),
            "(NOT(Denumire IS NULL) AND (Denumire<>''))", "(NOT(Denumire IS NULL) AND (Denumire<>''))", {}},
        TextCase {"quote doubled", Column("Nume", ftWideString, {}, "O'Neil"), "(LOWER(Nume) LIKE '%o''neil%')",
            "(LOWER(Nume) LIKE :1000)", {1000, "%o'neil%"}},
        TextCase {"accented capital lower-cased", Column("Nume", ftWideString, {}, QString::fromUtf8("ȘTEFAN")),
            QString::fromUtf8("(LOWER(Nume) LIKE '%ștefan%')"), "(LOWER(Nume) LIKE :1000)",
            {1000, QString::fromUtf8("%ștefan%")}},
        TextCase {"text without value gives nothing", Column("Nume", ftWideString, {}, "  "), "", "", {}},
        TextCase {"memo of a client dataset compared as typed",
            TFilterColumn {"Obs", ftMemo, {}, "Ab", CondAvandInclus, true}, "(Obs LIKE '%Ab%')",
            "(LOWER(Obs) LIKE :1000)", {1000, "%ab%"}},
        TextCase {"integer range", Column("Cod", ftInteger, "5", "10"), "((Cod >= 5) and (Cod <= 10))",
            "((Cod >= :1000) and (Cod <= :1001))", {1000, 5LL, 1001, 10LL}},
        TextCase {
            "integer lower only", Column("Cod", ftInteger, "", "10"), "(Cod = 10)", "(Cod = :1000)", {1000, 10LL}},
        TextCase {"integer upper only negative", Column("Cod", ftLargeint, "-10", ""), "(Cod = -10)", "(Cod = :1000)",
            {1000, -10LL}},
        TextCase {"integer beyond 32 bits", Column("Cod", ftLargeint, "", "+5000000000"), "(Cod = 5000000000)",
            "(Cod = :1000)", {1000, 5000000000LL}},
        TextCase {"integer rejects a decimal", Column("Cod", ftInteger, "", "2.5"), "", "", {}},
        TextCase {"integer rejects hex and blanks inside", Column("Cod", ftInteger, "$10", "1 0"), "", "", {}},
        TextCase {"number single value", Column("Pret", ftFloat, {}, "2.5"),
            "((Pret >= 2.4999999999) and (Pret <= 2.5000000001))", "((Pret >= :1000) and (Pret <= :1001))",
            {1000, 2.5 - 1e-10, 1001, 2.5 + 1e-10}},
        TextCase {"number decimal comma", Column("Pret", ftFloat, {}, "2,5"),
            "((Pret >= 2.4999999999) and (Pret <= 2.5000000001))", "((Pret >= :1000) and (Pret <= :1001))",
            {1000, 2.5 - 1e-10, 1001, 2.5 + 1e-10}},
        TextCase {"number zero keeps full precision", Column("Pret", ftCurrency, {}, "0"),
            "((Pret >= -1e-10) and (Pret <= 1e-10))", "((Pret >= :1000) and (Pret <= :1001))",
            {1000, -1e-10, 1001, 1e-10}},
        TextCase {"number bad text gives nothing", Column("Pret", ftFloat, {}, "1.2.3"), "", "", {}},
        TextCase {"date single day", Column("Data", ftDate, QDate(2024, 3, 5), {}), "(Data = '05.03.2024')",
            "(Data = :1000)", {1000, QDate(2024, 3, 5)}},
        TextCase {"date range holds its last day", Column("Data", ftDate, QDate(2024, 3, 1), QDate(2024, 3, 5)),
            "((Data >= '01.03.2024') and (Data < '06.03.2024'))", "((Data >= :1000) and (Data < :1001))",
            {1000, QDate(2024, 3, 1), 1001, QDate(2024, 3, 6)}},
        TextCase {"date range of one day is that day", Column("Data", ftDate, QDate(2024, 2, 29), QDate(2024, 2, 29)),
            "((Data >= '29.02.2024') and (Data < '01.03.2024'))", "((Data >= :1000) and (Data < :1001))",
            {1000, QDate(2024, 2, 29), 1001, QDate(2024, 3, 1)}},
        TextCase {"date lower only", Column("Data", ftDate, {}, QDate(2024, 3, 5)), "(Data = '05.03.2024')",
            "(Data = :1000)", {1000, QDate(2024, 3, 5)}},
        TextCase {"date of 1900 is that day", Column("Data", ftDate, QDate(1900, 1, 1), {}), "(Data = '01.01.1900')",
            "(Data = :1000)", {1000, QDate(1900, 1, 1)}},
        TextCase {"date range from 1900", Column("Data", ftDate, QDate(1900, 1, 1), QDate(2026, 12, 14)),
            "((Data >= '01.01.1900') and (Data < '15.12.2026'))", "((Data >= :1000) and (Data < :1001))",
            {1000, QDate(1900, 1, 1), 1001, QDate(2026, 12, 15)}},
        TextCase {"date range from 1899", Column("Data", ftDate, QDate(1899, 12, 31), QDate(2026, 12, 14)),
            "((Data >= '31.12.1899') and (Data < '15.12.2026'))", "((Data >= :1000) and (Data < :1001))",
            {1000, QDate(1899, 12, 31), 1001, QDate(2026, 12, 15)}},
        TextCase {"date range to the last day there is",
            Column("Data", ftDate, QDate(2026, 12, 14), QDate(9999, 12, 31)), "(Data >= '14.12.2026')",
            "(Data >= :1000)", {1000, QDate(2026, 12, 14)}},
        TextCase {"date last day there is alone", Column("Data", ftDate, {}, QDate(9999, 12, 31)),
            "(Data = '31.12.9999')", "(Data = :1000)", {1000, QDate(9999, 12, 31)}},
        TextCase {"date-time range from 1899", Column("Moment", ftDateTime, QDate(1899, 12, 31), QDate(2026, 12, 14)),
            "((Moment >= '31.12.1899') and (Moment < '15.12.2026'))", "((Moment >= :1000) and (Moment < :1001))",
            {1000, Midnight(1899, 12, 31), 1001, Midnight(2026, 12, 15)}},
        TextCase {"date-time range to the last day there is",
            Column("Moment", ftDateTime, QDate(2026, 12, 14), QDate(9999, 12, 31)), "(Moment >= '14.12.2026')",
            "(Moment >= :1000)", {1000, Midnight(2026, 12, 14)}},
        TextCase {"date-time last day there is alone", Column("Moment", ftTimeStamp, QDate(9999, 12, 31), {}),
            "(Moment >= '31.12.9999')", "(Moment >= :1000)", {1000, Midnight(9999, 12, 31)}},
        TextCase {"date-time same day is the whole day",
            Column("Moment", ftDateTime, QDate(2024, 3, 5), QDate(2024, 3, 5)),
            "((Moment >= '05.03.2024') and (Moment < '06.03.2024'))", "((Moment >= :1000) and (Moment < :1001))",
            {1000, Midnight(2024, 3, 5), 1001, Midnight(2024, 3, 6)}},
        TextCase {"date-time lower only", Column("Moment", ftTimeStamp, {}, QDate(2024, 12, 31)),
            "((Moment >= '31.12.2024') and (Moment < '01.01.2025'))", "((Moment >= :1000) and (Moment < :1001))",
            {1000, Midnight(2024, 12, 31), 1001, Midnight(2025, 1, 1)}},
        TextCase {"date-time range includes the lower day",
            Column("Moment", ftDateTime, QDate(2024, 3, 1), QDate(2024, 3, 5)),
            "((Moment >= '01.03.2024') and (Moment < '06.03.2024'))", "((Moment >= :1000) and (Moment < :1001))",
            {1000, Midnight(2024, 3, 1), 1001, Midnight(2024, 3, 6)}}),
    ::vitralo::testing::DescribedCaseName());

TEST(FilterTexts, ColumnsJoinAndParametersRestartAtEveryBuild)
{
    const std::vector<TFilterColumn> columns {Column("Cod", ftInteger, "1", "2"), Column("Nume", ftWideString, {}, "a"),
        Column("Pret", ftFloat, {}, ""), Column("Obs", ftString, {}, "b")};
    for (int build = 0; build < 2; ++build) {
        const TFilterTexts texts = BuildFilterTexts(columns, TFilterOptions {});
        EXPECT_EQ(texts.Local,
            "((((Cod >= 1) and (Cod <= 2))) AND ((LOWER(Nume) LIKE '%a%'))) AND "
            "((LOWER(Obs) LIKE '%b%'))");
        EXPECT_EQ(texts.WithParams,
            "((((Cod >= :1000) and (Cod <= :1001))) AND ((LOWER(Nume) LIKE :1002))) AND "
            "((LOWER(Obs) LIKE :1003))");
        EXPECT_EQ(texts.Params, QVariantList({1000, 1LL, 1001, 2LL, 1002, "%a%", 1003, "%b%"}));
    }
}

TEST(FilterTexts, SqlFormUsesTheAliasAndIsoDates)
{
    TFilterOptions options;
    options.FiltrareFormatSQL = true;
    options.TableSQLAlias = "t";
    const TFilterTexts texts = BuildFilterTexts({Column("Data", ftDate, QDate(2024, 3, 5), {})}, options);
    EXPECT_EQ(texts.Local, "(t.Data = '2024-03-05')") << "a date column: the day";
    EXPECT_EQ(texts.WithParams, "(t.Data = :1000)");
    const TFilterTexts moments = BuildFilterTexts({Column("Moment", ftDateTime, QDate(2024, 3, 5), {})}, options);
    EXPECT_EQ(moments.Local, "((t.Moment >= '2024-03-05 00:00:00') and (t.Moment < '2024-03-06 00:00:00'))")
        << "a date-time column: from the day's first moment";
    // Local filtering alone keeps the bare field name.
    options.FiltrareFormatSQL = false;
    EXPECT_EQ(BuildFilterTexts({Column("Cod", ftInteger, "3", {})}, options).Local, "(Cod = 3)");
}

TEST(FilterTexts, OnlySimpleFilterReadsTheUpperValueAndCancellingIgnoresEmptyConditions)
{
    TFilterOptions simple;
    simple.OnlySimpleFilter = true;
    EXPECT_EQ(BuildFilterTexts({Column("Nume", ftString, "x", {})}, simple).Local, "(LOWER(Nume) LIKE '%x%')");
    EXPECT_EQ(BuildFilterTexts({Column("Cod", ftInteger, "4", {})}, simple).Local, "((Cod >= 4) and (Cod <= 4))");
    TFilterOptions cancelling;
    cancelling.Cancelling = true;
    EXPECT_EQ(BuildFilterTexts({Column("Nume", ftString, {}, {}, CondVid)}, cancelling).Local, "");
}

TEST(FilterTexts, EventTextGetsNationalLiteralsExceptForSQLite)
{
    const QString local = "((LOWER(Nume) LIKE '%ab%')) AND (((Obs IS NULL) OR (Obs='')))";
    EXPECT_EQ(PrefixUnicodeLiterals(local, ServerKindOf("")),
        "((LOWER(Nume) LIKE N'%ab%')) AND (((Obs IS NULL) OR (Obs=N'')))");
    EXPECT_EQ(PrefixUnicodeLiterals(local, ServerKindOf("SQLite")), local);
    EXPECT_EQ(PrefixUnicodeLiterals("(Data = '05.03.2024')", ServerKindOf("")), "(Data = '05.03.2024')");
}

TEST(FilterTexts, ExtraFiltersJoinInParentheses)
{
    EXPECT_EQ(JoinExtraFilters("(A = 1)", "B = 2", ""), "((A = 1)) and (B = 2)");
    EXPECT_EQ(JoinExtraFilters("", "B = 2", "C = 3"), "(B = 2) and (C = 3)");
    EXPECT_EQ(JoinExtraFilters("", "", ""), "");
}

TEST(FilterConditions, ButtonCyclesThroughSixCaptions)
{
    QString c = CondAvandInclus;
    QStringList seen;
    for (int i = 0; i < 6; ++i) {
        c = NextCondition(c);
        seen << c;
    }
    EXPECT_EQ(seen, QStringList({"terminadu-se cu", "diferit de", "vid", "non vid", "incepand cu", "avand inclus"}));
    EXPECT_EQ(NextCondition("altceva"), "altceva");
    EXPECT_FALSE(ConditionNeedsValue(CondVid));
    EXPECT_TRUE(ConditionNeedsValue(CondDiferitDe));
}

TEST(FilterTexts, MonthBoundsTakeTheWholeMonthOnly)
{
    using testing::Column;
    ShortDate dates("dd.MM.yyyy");
    // Records on the last day of February and the first of March, late in the day.
    auto table = testing::MakeTable(
        {"A|a|1|1|2024-02-29 23:30:00", "B|b|2|2|2024-03-01 08:00:00", "C|c|3|3|2024-01-31 00:00:00"});
    const TDateBounds feb = MonthFilterBounds(2, 2024);
    EXPECT_EQ(feb.Upper, QDate(2024, 2, 1));
    EXPECT_EQ(feb.Lower, QDate(2024, 2, 29));
    for (TFieldType type : {ftDateTime, ftDate}) {
        const TFilterTexts texts = BuildFilterTexts({vitralo::Column("Data", type, feb.Upper, feb.Lower)}, {});
        ScriptedUserPrompt prompt;
        ASSERT_TRUE(ApplyLocalFilter(*table, texts.Local)) << texts.Local.toStdString();
        EXPECT_EQ(Column(*table, "Cod"), QStringList({"A"})) << texts.Local.toStdString();
    }
    const TDateBounds dec = MonthFilterBounds(12, 2024);
    EXPECT_EQ(dec.Upper, QDate(2024, 12, 1));
    EXPECT_EQ(dec.Lower, QDate(2024, 12, 31));
}

// A range holds both its days on a date column as on a date-time one: the
// orders of its last day are listed, and a range of one day lists that day's.
TEST(FilterTexts, DateRangesHoldTheirLastDay)
{
    using testing::Column;
    ShortDate dates("dd.MM.yyyy");
    auto table = testing::MakeTable(
        {"A|a|1|1|2026-11-30", "B|b|2|2|2026-12-01", "C|c|3|3|2026-12-14", "D|d|4|4|2026-12-14", "E|e|5|5|2026-12-15"});
    const struct {
        QVariant from, to;
        QStringList listed;
    } cases[] = {
        {QDate(2026, 12, 14), QDate(2026, 12, 14), {"C", "D"}},
        {QDate(2026, 12, 1), QDate(2026, 12, 14), {"B", "C", "D"}},
        {QDate(2026, 11, 30), QDate(2026, 12, 1), {"A", "B"}},
        {QDate(2026, 12, 14), {}, {"C", "D"}},
        {{}, QDate(2026, 12, 14), {"C", "D"}},
    };
    for (TFieldType type : {ftDate, ftDateTime})
        for (const auto& c : cases) {
            const TFilterTexts texts = BuildFilterTexts({vitralo::Column("Data", type, c.from, c.to)}, {});
            ScriptedUserPrompt prompt;
            ASSERT_TRUE(ApplyLocalFilter(*table, texts.Local)) << texts.Local.toStdString();
            EXPECT_EQ(Column(*table, "Cod"), c.listed) << texts.Local.toStdString();
        }
}

// The far-day orders on a date column, Zi, and a date-time column, Moment.
std::unique_ptr<TMemDataSet> FarDaysTable()
{
    auto table = std::make_unique<TMemDataSet>(QStringLiteral("cdsZile"));
    table->FieldDefs().Add(QStringLiteral("Cod"), ftWideString, 10);
    table->FieldDefs().Add(QStringLiteral("Zi"), ftDate);
    table->FieldDefs().Add(QStringLiteral("Moment"), ftDateTime);
    table->CreateDataSet();
    for (const auto& [cod, moment] : testing::FarDayOrders()) {
        table->Append();
        table->FieldByName("Cod").SetAsString(cod);
        table->FieldByName("Zi").SetValue(moment.date());
        table->FieldByName("Moment").SetValue(moment);
        table->Post();
    }
    table->MergeChangeLog();
    return table;
}

// A range with a far bound filters the days typed, on a date column as on a
// date-time one: from 1900 or 1899 to an order's day, from a day to the last
// day there is; no message is shown, the filter is the one typed.
TEST(FilterTexts, RangesWithAFarBoundHoldTheDaysTyped)
{
    using testing::Column;
    ShortDate dates("dd.MM.yyyy");
    auto table = FarDaysTable();
    const QDate day(2026, 12, 14);
    const struct {
        QVariant from, to;
        QStringList listed;
    } cases[] = {
        {QDate(1900, 1, 1), day, {"C", "D", "E"}},
        {QDate(1899, 12, 31), day, {"B", "C", "D", "E"}},
        {QDate(1899, 12, 30), QDate(1899, 12, 30), {"A"}},
        {QDate(1900, 1, 1), {}, {"C"}},
        {day, QDate(9999, 12, 31), {"D", "E", "F", "G"}},
        {QDate(9999, 12, 31), QDate(9999, 12, 31), {"G"}},
        {{}, QDate(9999, 12, 31), {"G"}},
        {QDate(1, 1, 1), QDate(9999, 12, 31), {"A", "B", "C", "D", "E", "F", "G"}},
    };
    for (const char* field : {"Zi", "Moment"}) {
        const TFieldType type = table->FieldByName(field).DataType();
        for (const auto& c : cases) {
            const TFilterTexts texts =
                BuildFilterTexts({vitralo::Column(QString::fromLatin1(field), type, c.from, c.to)}, {});
            ScriptedUserPrompt prompt;
            ASSERT_TRUE(ApplyLocalFilter(*table, texts.Local)) << texts.Local.toStdString();
            EXPECT_EQ(Column(*table, "Cod"), c.listed) << texts.Local.toStdString();
            EXPECT_EQ(prompt.Messages().join('\n'), "");
        }
    }
}

// Under every desktop locale the filter's dates are read back as the dates
// typed: a range over today's orders lists them.
TEST(FilterTexts, DateRangesUnderEveryDesktopLocale)
{
    using testing::Column;
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    auto table = FarDaysTable();
    const QDate today(2026, 12, 14);
    for (const QLocale& desktop : testing::DesktopLocales()) {
        ScopedProgramLocale locale(desktop);
        for (const char* field : {"Zi", "Moment"}) {
            const TFieldType type = table->FieldByName(field).DataType();
            for (const auto& [from, to] : {std::pair(today.addDays(-1), today.addDays(1)), std::pair(today, today)}) {
                const TFilterTexts texts =
                    BuildFilterTexts({vitralo::Column(QString::fromLatin1(field), type, from, to)}, {});
                SCOPED_TRACE(testing::LocaleName(desktop) + " " + texts.Local.toStdString());
                ScriptedUserPrompt prompt;
                ASSERT_TRUE(ApplyLocalFilter(*table, texts.Local));
                EXPECT_EQ(
                    Column(*table, "Cod"), (from == today ? QStringList {"D", "E"} : QStringList {"D", "E", "F"}));
            }
        }
    }
}

TEST(LocalFilter, RejectedTextKeepsTheOldFilterAndShowsOneMessage)
{
    using testing::Column;
    auto table = testing::MakeTable({"A|a|1|1|", "B|b|2|2|"});
    ScriptedUserPrompt prompt;
    ASSERT_TRUE(ApplyLocalFilter(*table, "Nr = 2"));
    prompt.Answer(TMsgResult::OK);
    EXPECT_FALSE(ApplyLocalFilter(*table, "Nr = 2,5"));
    EXPECT_EQ(prompt.Messages().size(), 1);
    EXPECT_EQ(table->Filter(), "Nr = 2");
    EXPECT_TRUE(table->Filtered());
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"B"}));
}

TEST(LocalFilter, DecimalCommaNumberFilterFindsTheRecord)
{
    using testing::Column;
    auto table = testing::MakeTable({"A|a|1|2.5|", "B|b|2|2.6|"});
    ScriptedUserPrompt prompt;
    ScopedDecimalSeparator comma(u',');
    const TFilterTexts texts = BuildFilterTexts({vitralo::Column("Pret", ftFloat, {}, "2,5")}, {});
    ASSERT_TRUE(ApplyLocalFilter(*table, texts.Local));
    EXPECT_EQ(Column(*table, "Cod"), QStringList({"A"}));
}

} // namespace
} // namespace vitralo
