#include "platform/ini/MemIniFile.h"
#include "platform/ini/FileErrors.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/ProgramFormat.h"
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

// A date written under one desktop locale is read under every other as the
// same date. Older files hold the short date of the locale that wrote them,
// which the reader cannot know: such a text is read in every order a short
// date has (day, month, year; month, day, year; year, month, day), and it is
// the date all those readings agree on, or the key's default when they
// differ; never another date.
TEST_F(MemIniFileTest, DatesComeBackAsWrittenUnderEveryOtherDesktopLocale)
{
    FakeClock clock;
    clock.SetCurrentDateTime(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    const QDate dates[] = {{2026, 2, 11}, {2026, 11, 2}, {1970, 5, 1}, {1950, 6, 1}, {2080, 1, 1}, {1899, 12, 30},
        {1, 1, 1}, {9999, 12, 31}};
    const char* desktops[] = {"en_US", "de_DE", "ro_RO", "en_GB", "ko_KR", "bg_BG"};
    const auto read = [this](const QString& key) {
        const TDateTime value = TMemIniFile(Path()).ReadDate("Updates", key, -1);
        return value == -1 ? std::string("(default)") : DateTimeToQDate(value).toString(Qt::ISODate).toStdString();
    };
    for (const char* writer : desktops) {
        {
            ScopedProgramLocale locale {QLocale(QString::fromLatin1(writer))};
            TMemIniFile ini(Path());
            for (const QDate& date : dates)
                ini.WriteDate("Updates", date.toString(Qt::ISODate), QDateToDateTime(date));
            ini.UpdateFile();
        }
        EXPECT_EQ(TMemIniFile(Path()).ReadString("Updates", "2026-02-11", "").toStdString(), "2026-02-11") << writer;
        for (const char* reader : desktops) {
            SCOPED_TRACE(std::string("written under ") + writer + ", read under " + reader);
            ScopedProgramLocale locale {QLocale(QString::fromLatin1(reader))};
            for (const QDate& date : dates)
                EXPECT_EQ(read(date.toString(Qt::ISODate)), date.toString(Qt::ISODate).toStdString());
        }
    }

    const struct {
        const char* older;
        const char* read;
    } older[] = {
        {"14.12.2026", "2026-12-14"}, // a day above 12 is no month
        {"12/14/2026", "2026-12-14"},
        {"2026. 12. 14.", "2026-12-14"},
        {"14.12.2026 \u0433.", "2026-12-14"},
        {"05.05.2026", "2026-05-05"}, // the same either way
        {"2/11/2026", "(default)"}, // 11 February under en_US, 2 November under ro_RO
        {"11.02.2026", "(default)"},
        // Two-digit years, in the fifty-year window.
        {"12/14/26", "2026-12-14"},
        {"31.12.99", "1999-12-31"},
        {"05.01.27", "(default)"}, // also 27 January 2005, year first
        {"14.12", "(default)"},
        {"31.04.2026", "(default)"},
        {"14 Dec 2026", "(default)"},
        {"2026-12-14 10:30", "(default)"},
    };
    {
        TMemIniFile ini(Path());
        for (const auto& o : older)
            ini.WriteString("Updates", QString::fromUtf8(o.older), QString::fromUtf8(o.older));
        ini.UpdateFile();
    }
    for (const char* reader : desktops) {
        ScopedProgramLocale locale {QLocale(QString::fromLatin1(reader))};
        for (const auto& o : older)
            EXPECT_EQ(read(QString::fromUtf8(o.older)), o.read) << o.older << " read under " << reader;
    }
}
