#include "platform/ini/MemIniFile.h"
#include "platform/ini/FileErrors.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/ProgramFormat.h"
#include "support/DesktopLocales.h"
#include "support/FakeClock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vitralo;

namespace {

class MemIniFileTest : public ::testing::Test {
protected:
    QString Path(const QString& name = QStringLiteral("test.ini")) const { return Dir.filePath(name); }

    void WriteBytes(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray ReadBytes(const QString& name = QStringLiteral("test.ini")) const
    {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir Dir;
};

} // namespace

TEST_F(MemIniFileTest, SectionsAndKeysIgnoreCaseAndValuesStayAsWritten)
{
    WriteBytes("[Setari]\r\nNumeFirma = \"Sticla SRL\" \r\nCale=C:\\Date\\x.ini\r\n");
    TMemIniFile ini(Path());
    EXPECT_EQ(ini.ReadString("SETARI", "numefirma", "-"), "\"Sticla SRL\"");
    EXPECT_EQ(ini.ReadString("setari", "CALE", "-"), "C:\\Date\\x.ini");
    EXPECT_EQ(ini.ReadString("setari", "lipsa", "implicit"), "implicit");
    EXPECT_EQ(ini.ReadString("Alta", "Cale", "implicit"), "implicit");
    EXPECT_TRUE(ini.SectionExists("sEtArI"));
    EXPECT_TRUE(ini.ValueExists("Setari", "cale"));
    EXPECT_FALSE(ini.ValueExists("Setari", "nu"));
}

TEST_F(MemIniFileTest, BooleansIntegersAndFloats)
{
    WriteBytes("[S]\nA=1\nB=0\nC=-3\nD=x\nE=0x1F\nF=2,5\nG=2.5\n");
    ScopedDecimalSeparator comma(u',');
    TMemIniFile ini(Path());
    EXPECT_TRUE(ini.ReadBool("S", "A", false));
    EXPECT_FALSE(ini.ReadBool("S", "B", true));
    EXPECT_TRUE(ini.ReadBool("S", "C", false)); // any non-zero integer
    EXPECT_TRUE(ini.ReadBool("S", "D", true)); // not an integer: the default
    EXPECT_FALSE(ini.ReadBool("S", "D", false));
    EXPECT_EQ(ini.ReadInteger("S", "C", 0), -3);
    EXPECT_EQ(ini.ReadInteger("S", "E", 0), 31);
    EXPECT_EQ(ini.ReadInteger("S", "D", 9), 9);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "F", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "G", 7), 7.0); // not in the program format

    ini.WriteBool("S", "A", false);
    ini.WriteBool("S", "New", true);
    ini.WriteFloat("S", "F", 0.75);
    EXPECT_EQ(ini.ReadString("S", "A", ""), "0");
    EXPECT_EQ(ini.ReadString("S", "New", ""), "1");
    EXPECT_EQ(ini.ReadString("S", "F", ""), "0,75");
}

TEST_F(MemIniFileTest, ChangingOneKeyLeavesEveryOtherLineByteIdentical)
{
    const QByteArray original = "; comentariu \xC8\x99i diacritice\r\n"
                                "[Fereastra]\r\n"
                                "  Left = 10  \r\n"
                                "Top=20\r\n"
                                "\r\n"
                                "[Grila]\r\n"
                                "Coloane=Cod;Denumire;Pre\xC8\x9B\r\n"
                                "Width=100";
    WriteBytes(original);
    TMemIniFile ini(Path());
    ini.WriteInteger("fereastra", "top", 25);
    ini.WriteInteger("Fereastra", "Left", 10); // same value: the line keeps its blanks
    ini.UpdateFile();
    QByteArray expected = original;
    expected.replace("Top=20", "Top=25");
    EXPECT_EQ(ReadBytes(), expected);
}

TEST_F(MemIniFileTest, NewKeysAndSectionsKeepOrderAndLayout)
{
    WriteBytes("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    TMemIniFile ini(Path());
    ini.WriteString("A", "z", "3");
    ini.WriteString("C", "w", "4");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n"));
    EXPECT_EQ(ini.ReadSections(), QStringList({"A", "B", "C"}));
    EXPECT_EQ(ini.ReadSection("a"), QStringList({"x", "z"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList({"x=1", "z=3"}));
}

TEST_F(MemIniFileTest, EraseSectionDeleteKeyAndClear)
{
    WriteBytes("[A]\nx=1\ny=2\n[B]\nz=3\n");
    TMemIniFile ini(Path());
    ini.DeleteKey("a", "X");
    ini.DeleteKey("missing", "x");
    EXPECT_EQ(ini.ReadSection("A"), QStringList({"y"}));
    ini.EraseSection("b");
    EXPECT_FALSE(ini.SectionExists("B"));
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(), QByteArray("[A]\ny=2\n"));
    ini.Clear();
    EXPECT_TRUE(ini.ReadSections().isEmpty());
}

TEST_F(MemIniFileTest, ReadsUtf8WithBomUtf16AndWindows1250AndWritesUtf8)
{
    const QString expected = QString::fromUtf16(u"Plăcuță");
    const QByteArray utf16 =
        QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(u"[S]\r\nK=Plăcuță\r\n"), 32);
    const struct {
        QByteArray bytes;
        QByteArray written;
    } cases[] = {
        {"\xEF\xBB\xBF[S]\nK=Pl\xC4\x83"
         "cu\xC8\x9B\xC4\x83\n",
            "\xEF\xBB\xBF[S]\nK=Pl\xC4\x83"
            "cu\xC8\x9B\xC4\x83\n"},
        {"[S]\nK=Pl\xC4\x83"
         "cu\xC8\x9B\xC4\x83\n",
            "[S]\nK=Pl\xC4\x83"
            "cu\xC8\x9B\xC4\x83\n"},
        {"[S]\nK=Pl\xE3"
         "cu\xFE\xE3\n",
            "[S]\nK=Pl\xC4\x83"
            "cu\xC5\xA3\xC4\x83\n"},
        {utf16,
            "[S]\r\nK=Pl\xC4\x83"
            "cu\xC8\x9B\xC4\x83\r\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(c.bytes);
        TMemIniFile ini(Path());
        const QString read = ini.ReadString("S", "K", "");
        // Windows-1250 has only the cedilla form of t.
        EXPECT_TRUE(read == expected || read == QString::fromUtf16(u"Plăcuţă")) << read.toStdString();
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(), c.written);
    }
}

TEST_F(MemIniFileTest, DamagedFilesAreReadAsFarAsTheyGoAndKeepEveryLine)
{
    const struct {
        const char* what;
        QByteArray bytes;
        const char* key; // in section S
        QString value;
        QByteArray written; // after K is set to "nou"
    } cases[] = {
        {"CRLF and a byte-order mark", "\xEF\xBB\xBF[S]\r\nK=1\r\nL=Pl\xC4\x83\r\n", "L", QString::fromUtf16(u"Plă"),
            "\xEF\xBB\xBF[S]\r\nK=nou\r\nL=Pl\xC4\x83\r\n"},
        {"a key repeated: the first counts", "[S]\nK=1\nL=a\nK=2\nL=b\n", "L", "a", "[S]\nK=nou\nL=a\nK=2\nL=b\n"},
        {"a section repeated: the first counts", "[S]\nL=a\n[S]\nK=1\nL=b\n", "L", "a",
            "[S]\nL=a\nK=nou\n[S]\nK=1\nL=b\n"},
        {"cut inside a header", "[S]\nL=a\n[T", "L", "a", "[S]\nL=a\n[T\nK=nou\n"},
        {"cut inside a letter", "[S]\nL=Pl\xC4\x83\nM=\xC4", "L", QString::fromUtf16(u"Plă"),
            "[S]\nL=Pl\xC4\x83\nM=\nK=nou\n"},
        {"binary garbage", QByteArray("[S]\nL=a\n\x00\x01\xFF=\x02\n", 13), "L", "a",
            QByteArray("[S]\nL=a\n\x00\x01\xCB\x99=\x02\nK=nou\n", 21)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(c.bytes);
        TMemIniFile ini(Path());
        EXPECT_EQ(ini.ReadString("S", c.key, "?"), c.value);
        ini.WriteString("S", "K", "nou");
        ini.UpdateFile();
        EXPECT_EQ(ReadBytes(), c.written);
    }
}

TEST_F(MemIniFileTest, MissingFileIsEmptyAndCreatedWhenWritten)
{
    TMemIniFile ini(Path("new.ini"));
    EXPECT_FALSE(ini.SectionExists("S"));
    EXPECT_FALSE(QFile::exists(Path("new.ini")));
    ini.WriteString("S", "K", "v");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes("new.ini"), QByteArray("[S]\nK=v\n"));
}

TEST_F(MemIniFileTest, WritesThatWouldBreakTheFileAreRefused)
{
    TMemIniFile ini(Path());
    EXPECT_THROW(ini.WriteString("S", "K", "two\r\nlines"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "a=b", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S", "", "v"), std::invalid_argument);
    EXPECT_THROW(ini.WriteString("S]x", "K", "v"), std::invalid_argument);
    EXPECT_FALSE(ini.SectionExists("S"));
}

TEST_F(MemIniFileTest, UnreadableOrUnwritableFilesRaise)
{
    // A folder where the file should be: it can be neither read nor replaced.
    ASSERT_TRUE(QDir(Dir.path()).mkdir("folder.ini"));
    EXPECT_THROW(TMemIniFile ini(Path("folder.ini")), EFOpenError);

    TMemIniFile ini(Dir.filePath("no/such/folder/x.ini"));
    ini.WriteString("S", "K", "v");
    EXPECT_THROW(ini.UpdateFile(), EFCreateError);
}

TEST_F(MemIniFileTest, UpdateFileReplacesTheFileWhole)
{
    WriteBytes("[S]\nK=old\n");
    TMemIniFile ini(Path());
    ini.WriteString("S", "K", "new");
    ini.UpdateFile();
    EXPECT_EQ(ReadBytes(), QByteArray("[S]\nK=new\n"));
    // No temporary is left beside it.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::Files), QStringList({"test.ini"}));
}

// A date written under any desktop locale is read back as the same date: four
// digits of year in the locale's order. The two-digit years of older files are
// read by the fifty-year window, and a text that is no date whole gives the
// default.
TEST_F(MemIniFileTest, DatesComeBackAsWrittenUnderEveryDesktopLocale)
{
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    const QDate dates[] = {{2026, 12, 14}, {1970, 5, 1}, {1950, 6, 1}, {2080, 1, 1}, {1899, 12, 30}, {9999, 12, 31}};
    const struct {
        const char* locale;
        const char* written; // as 2026-12-14 is written
        const char* older; // an older file's two-digit year
        QDate read;
    } cases[] = {
        {"en_US", "12/14/2026", "1/5/27", {2027, 1, 5}},
        {"de_DE", "14.12.2026", "05.01.27", {2027, 1, 5}},
        {"ro_RO", "14.12.2026", "05.01.27", {2027, 1, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(c.locale))};
        {
            TMemIniFile ini(Path());
            for (const QDate& date : dates)
                ini.WriteDate("Updates", date.toString(Qt::ISODate), QDateToDateTime(date));
            ini.WriteString("Updates", "Older", QString::fromLatin1(c.older));
            ini.WriteString("Updates", "DayAndMonth", "14.12");
            ini.WriteString("Updates", "Impossible", "31.04.2026");
            ini.UpdateFile();
        }
        const TMemIniFile ini(Path());
        const auto read = [&ini](const QString& key) {
            const TDateTime value = ini.ReadDate("Updates", key, -1);
            return value == -1 ? std::string("(default)") : DateTimeToQDate(value).toString(Qt::ISODate).toStdString();
        };
        EXPECT_EQ(ini.ReadString("Updates", "2026-12-14", "").toStdString(), c.written);
        for (const QDate& date : dates)
            EXPECT_EQ(read(date.toString(Qt::ISODate)), date.toString(Qt::ISODate).toStdString())
                << "written " << ini.ReadString("Updates", date.toString(Qt::ISODate), "").toStdString();
        EXPECT_EQ(read("Older"), c.read.toString(Qt::ISODate).toStdString()) << c.older;
        EXPECT_EQ(read("DayAndMonth"), "(default)") << "no year: no date";
        EXPECT_EQ(read("Impossible"), "(default)");
    }
}
