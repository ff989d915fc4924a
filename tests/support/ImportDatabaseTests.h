#pragma once
// Test bodies of fetching orders from the design program's export folders,
// shared by the sqlite, pg and mariadb test programs of the area "imports".

#include "FileSizeLimit.h"
#include "PlanexaExportFixture.h"
#include "SchemaFixture.h"
#include "ScriptedUi.h"
#include "VlrBytes.h"
#include "datamodel/imports/ExternalOrders.h"
#include "datamodel/imports/PlanexaImport.h"
#include "datamodel/messages/MessageTree.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/sqldataset/SqlConnection.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vitralo::testing {

class ImportTest : public SchemaTest {
protected:
    void SetUp() override
    {
        SchemaTest::SetUp();
        if (IsSkipped() || HasFailure())
            return;
        ASSERT_TRUE(FFolders.isValid());
        QDir().mkpath(Export());
        QDir().mkpath(Data());
        Touch(Export() + "ExportVitralo.sgn");
    }

    QString Export() const { return FFolders.path() + "/export/"; }
    QString Data() const { return FFolders.path() + "/Date/"; }
    static void Touch(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    void Orders(int j, const std::vector<std::pair<const char*, int>>& rows) { ScrieComenziPlanexa(Export(), j, rows); }
    void Panes(int j, const std::vector<std::tuple<const char*, const char*, const char*>>& rows)
    {
        ScrieGeamuriPlanexa(Export(), j, rows);
    }

    TPreluarePlanexa Import(TOptiuniPreluare optiuni = {})
    {
        return TPreluarePlanexa(Conn(), FPrompt, FTree, Data(), optiuni, [] { return 46000.5; });
    }
    QStringList Tree() const
    {
        QStringList texts;
        for (const QString& t : FTree.Texts())
            texts << t;
        return texts;
    }
    int Count(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params).toInt(); }
    QStringList Names()
    {
        QStringList names;
        QSqlQuery q = Conn().Execute("SELECT Fisier FROM ComNeexec ORDER BY ID");
        while (q.next())
            names << q.value(0).toString();
        return names;
    }

    QTemporaryDir FFolders;
    ScriptedUserPrompt FPrompt;
    TMessageTree FTree;
};

TEST_P(ImportTest, PairsZeroAndThreeAreImportedAndReported)
{
    Orders(0, {{"Pop", 0}});
    Panes(0, {{"Pop", "1", "G4,,"}, {"Pop", "2", "G4,G6,"}});
    Orders(3, {{"Ion", 1234}});
    Panes(3, {{"Ion", "1", "G6,,"}});
    Import().PreiaComenzi({"  " + Export() + "  ", ""});

    EXPECT_EQ(Tree(), (QStringList {Export(), "Au fost importate: Pop", "Au fost importate: [1234] Ion"}));
    EXPECT_EQ(Names(), (QStringList {"Pop", "[1234] Ion"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 3);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE Fisier = '[1234] Ion' AND FormaNereg = 'X' "
                    "AND Taiat1 = 0 AND IDCom = (SELECT ID FROM ComNeexec WHERE Fisier = '[1234] Ion')"),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate"), 2);
    EXPECT_EQ(QDir(Export()).entryList(QDir::Files), QStringList {"ExportVitralo.sgn"});
    EXPECT_EQ(QDir(Data()).entryList(QDir::Files), QStringList {}) << "working copies deleted";
}

TEST_P(ImportTest, PanesWithoutTheirOrdersFileStayAndNothingIsImported)
{
    Panes(5, {{"Pop", "1", "G4,,"}});
    Import().PreiaComenzi({Export()});
    EXPECT_EQ(Tree(), QStringList {Export()});
    EXPECT_TRUE(QFile::exists(Export() + "DimGeamOpti5.cds"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
}

TEST_P(ImportTest, FolderProblemsAndAnEmptyListAreReported)
{
    Import().PreiaComenzi({" ", ""});
    EXPECT_EQ(Tree(), QStringList {"Nu este definita nici o cale de import!"});
    FTree.Clear();
    Import().PreiaComenzi({Export()});
    EXPECT_EQ(Tree(), (QStringList {Export(), "Nu exista date pentru import!"}));
    FTree.Clear();
    QFile::remove(Export() + "ExportVitralo.sgn");
    Touch(FFolders.path() + "/file");
    Import().PreiaComenzi({Export(), FFolders.path() + "/none/", FFolders.path() + "/file"});
    const QStringList tree = Tree();
    ASSERT_EQ(tree.size(), 8);
    EXPECT_EQ(tree[1], "Nu este o cale de export din Planexa!");
    EXPECT_EQ(tree[3], "Nu este gasit!");
    EXPECT_EQ(tree[4], "Sistemul nu gaseste calea specificata.");
    EXPECT_EQ(tree[6], "Nu este gasit!");
    EXPECT_EQ(tree[7], "In locul folderului este un fisier.");
}

TEST_P(ImportTest, StockOptionEmptiesUnknownCodesAndExcludesPanesWithoutGlass)
{
    Conn().ExecSQL("INSERT INTO StocGeam (Cod, X, Y, NrBuc) VALUES ('G4', 3210, 2250, 5)");
    Orders(0, {{"Pop", 0}});
    Panes(0, {{"Pop", "1", "G4,G9,"}, {"Pop", "2", "G8,G9,"}});
    Import({true, false}).PreiaComenzi({Export()});
    EXPECT_TRUE(Tree().contains("Excluse"));
    EXPECT_TRUE(Tree().contains("Pop, 2, G8, G9, "));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE CodGeam1 = 'G4' AND CodGeam2 = ''"), 1);
}

TEST_P(ImportTest, StockOptionKeepsACodeOnlyWhenTheStockHoldsItLetterForLetterOnEveryServer)
{
    // The optimisation groups panes by their exact code, so MariaDB's
    // collation, which finds "g4", "G4 " and an accented G4 as "G4", must not
    // decide what the stock holds.
    for (const char* cod : {"G4", "M6", "m6"})
        Conn().ExecSQL("INSERT INTO StocGeam (Cod, X, Y, NrBuc) VALUES (?, 3210, 2250, 5)", {QString::fromUtf8(cod)});
    ASSERT_EQ(Count("SELECT COUNT(*) FROM StocGeam"), 3) << "the stock holds M6 beside m6";
    struct TCaz {
        const char* Fisier;
        const char* Descriere;
        const char* Coduri; // CodGeam1 to CodGeam3, joined by ','
        bool Pastrat;
    };
    const std::vector<TCaz> cazuri = {{"Pop", "0", "G4,,", true}, {"Pop", "1", "g4,,", false},
        {"Pop", "2", "M6,,", true}, {"Pop", "3", "m6,,", true}, {"Pop", "4", "G5,,", false},
        {"Pop", "5", "G4 ,,", false}, {"Pop", "6", "\u011E4,,", false}, {"Ion", "7", "g4,,", false}};
    std::vector<std::tuple<const char*, const char*, const char*>> panes;
    for (const TCaz& caz : cazuri)
        panes.emplace_back(caz.Fisier, caz.Descriere, caz.Coduri);
    Orders(0, {{"Pop", 0}, {"Ion", 0}});
    Panes(0, panes);
    Import({true, true}).PreiaComenzi({Export()});

    for (const TCaz& caz : cazuri) {
        const QString cod = QString::fromUtf8(caz.Coduri).section(',', 0, 0);
        SCOPED_TRACE(cod.toStdString());
        QSqlQuery pane = Conn().Execute("SELECT CodGeam1 FROM DimNeexec WHERE Descriere = ?", {caz.Descriere});
        EXPECT_EQ(pane.next(), caz.Pastrat);
        if (caz.Pastrat) {
            EXPECT_EQ(pane.value(0).toString(), cod);
        }
        EXPECT_EQ(Tree().contains(QStringLiteral("%1, %2, %3, , ").arg(caz.Fisier, caz.Descriere, cod)), !caz.Pastrat);
    }
    EXPECT_EQ(Names(), QStringList {"Pop"}) << "an order whose only glass is g4 has none";
}

TEST_P(ImportTest, HalfASurrogatePairInAFileIsStoredAsAReplacementCharacterOnEveryServer)
{
    const QString lone = "lone" + QString(QChar(0xD800)) + "surrogate";
    const QString stored = QString::fromUtf16(u"lone\uFFFDsurrogate");
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "ComGeamOpti", 0),
        {{"Fisier", ftWideString, 100}, {"Nume", ftWideString, 50}}, {{"Pop", lone}});
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "DimGeamOpti", 0),
        {{"Fisier", ftWideString, 100}, {"Descriere", ftWideString, 50}, {"CodGeam1", ftWideString, 30}},
        {{"Pop", lone, "G4"}});
    Import().PreiaComenzi({Export()});
    EXPECT_EQ(Conn().ExecScalar("SELECT Nume FROM ComNeexec WHERE Fisier = 'Pop'").toString(), stored);
    EXPECT_EQ(Conn().ExecScalar("SELECT Descriere FROM DimNeexec WHERE Fisier = 'Pop'").toString(), stored);

    // An order file picked from a folder: its header texts name the order.
    const QString dosar = FFolders.path() + "/vlr/";
    QDir().mkpath(dosar);
    QFile vlr(dosar + "comanda.vlr");
    ASSERT_TRUE(vlr.open(QIODevice::WriteOnly));
    vlr.write(ComandaExternaVLR(lone, "42"));
    vlr.close();
    const std::vector<TComandaExterna> comenzi = ComenziExterneDinDosar(dosar);
    ASSERT_EQ(comenzi.size(), 1u);
    const qint64 id = CreeazaComandaExterna(Conn(), NumeComandaExterna(comenzi[0]), "CI", 46000, QDate(2026, 1, 5),
        {"G4", "", "", "", ""}, "4-16-4", comenzi[0].Lista);
    EXPECT_EQ(Conn().ExecScalar("SELECT Fisier FROM ComNeexec WHERE ID = ?", {id}).toString(), stored + " - 42");
}

TEST_P(ImportTest, OrderWithoutGlassIsNotKeptNorLoggedNorAnyOfItsPanes)
{
    Orders(0, {{"Pop", 0}, {"Ion", 0}});
    Panes(0, {{"Pop", "1", ",,"}, {"Ion", "1", "G4,,"}});
    Import({false, true}).PreiaComenzi({Export()});
    EXPECT_EQ(Names(), QStringList {"Ion"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate WHERE Fisier = 'Pop'"), 0);
}

TEST_P(ImportTest, NoToTheReimportQuestionDropsThatOrderRowOnly)
{
    Conn().ExecSQL("INSERT INTO ComPreluate (ID, Fisier, Data) VALUES (7, 'Pop', ?)",
        {QDateTime(QDate(2026, 1, 2), QTime(10, 30))});
    Orders(0, {{"Pop", 0}, {"Pop", 0}, {"Ion", 0}});
    Panes(0, {{"Pop", "1", "G4,,"}, {"Ion", "1", "G4,,"}});
    FPrompt.Answer(TMsgResult::No).Answer(TMsgResult::Yes);
    Import().PreiaComenzi({Export()});
    const QStringList asked = FPrompt.Messages();
    ASSERT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith("Comanda \"Pop\" a fost preluata in "));
    EXPECT_TRUE(asked[0].endsWith("\r\n\r\nO preluati din nou?"));
    EXPECT_EQ(Names(), (QStringList {"Pop", "Ion"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 2);
}

TEST_P(ImportTest, AFailureInThePairLeavesNoRowAndKeepsEveryFile)
{
    Orders(0, {{"Pop", 0}, {"Ion", 0}});
    Panes(0, {{"Pop", "1", "G4,,"}, {"Ion", "1", "G4,,"}});
    // The panes go after every order header of the pair was written.
    Conn().Monitor = [](const QString& sql) {
        if (sql.startsWith("INSERT INTO DimNeexec"))
            throw std::runtime_error("injected failure");
    };
    Import().PreiaComenzi({Export()});
    Conn().Monitor = nullptr;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate"), 0);
    EXPECT_TRUE(QFile::exists(Export() + "ComGeamOpti.cds"));
    EXPECT_TRUE(QFile::exists(Export() + "DimGeamOpti.cds"));
    EXPECT_TRUE(QFile::exists(Data() + "ImportEsuat/ComGeamOpti.cds"));
    EXPECT_TRUE(QFile::exists(Data() + "ImportEsuat/DimGeamOpti.cds"));
    ASSERT_EQ(Tree().size(), 2);
    EXPECT_TRUE(Tree()[1].contains("injected failure"));
}

TEST_P(ImportTest, AHalfCopiedPairIsReportedByFileAndStaysInTheExportFolder)
{
    // What a copy cut short leaves: an empty file, a file cut inside a row.
    const struct {
        const char* damaged;
        int keep; // bytes of the whole file kept
    } cases[] = {{"ComGeamOpti.cds", 0}, {"DimGeamOpti.cds", -7}, {"ComGeamOpti.cds", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damaged);
        FTree.Clear();
        Orders(0, {{"Pop", 0}});
        Panes(0, {{"Pop", "1", "G4,,"}, {"Pop", "2", "G6,,"}});
        const QString damaged = Export() + c.damaged;
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        const QByteArray left = whole.left(c.keep >= 0 ? c.keep : whole.size() + c.keep);
        ASSERT_TRUE(file.resize(left.size()));
        file.close();
        Import().PreiaComenzi({Export()});

        EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate"), 0);
        EXPECT_TRUE(QFile::exists(Export() + "ComGeamOpti.cds"));
        EXPECT_TRUE(QFile::exists(Export() + "DimGeamOpti.cds"));
        QFile after(damaged);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), left) << "the damaged file is left as it was";
        ASSERT_EQ(Tree().size(), 2);
        EXPECT_TRUE(Tree()[1].contains("\"" + damaged + "\" este deteriorat sau incomplet ("))
            << Tree()[1].toStdString();
    }
}

TEST_P(ImportTest, AWorkingCopyThatCannotBeMadeIsReportedAndThePairLeftInPlace)
{
    Orders(0, {{"Pop", 0}});
    Panes(0, {{"Pop", "1", "G4,,"}});
    // A file stands where the data folder should be.
    ASSERT_TRUE(QDir(Data()).removeRecursively());
    {
        QFile file(FFolders.path() + "/Date");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    Import().PreiaComenzi({Export()});
    EXPECT_EQ(Tree(),
        (QStringList {Export(),
            "Fisierul \"" + Data() + "DimGeamOpti.cds\" nu poate fi creat: in locul folderului este un fisier."}));
    EXPECT_TRUE(QFile::exists(Export() + "ComGeamOpti.cds"));
    EXPECT_TRUE(QFile::exists(Export() + "DimGeamOpti.cds"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
}

TEST_P(ImportTest, ADataFolderThatFillsUpDuringTheCopyLeavesThePairInPlace)
{
    Orders(0, {{"Pop", 0}});
    Panes(0, std::vector<std::tuple<const char*, const char*, const char*>>(200, {"Pop", "1", "G4,,"}));
    {
        const TFileSizeLimit limit(4096);
        Import().PreiaComenzi({Export()});
    }
    ASSERT_EQ(Tree().size(), 2);
    EXPECT_TRUE(Tree()[1].startsWith("Fisierul \"" + Data() + "DimGeamOpti.cds\" nu poate fi creat: "))
        << Tree()[1].toStdString();
    EXPECT_TRUE(QFile::exists(Export() + "ComGeamOpti.cds"));
    EXPECT_TRUE(QFile::exists(Export() + "DimGeamOpti.cds"));
    EXPECT_EQ(QDir(Data()).entryList(QDir::Files), QStringList {}) << "no cut copy left";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 0);
}

TEST_P(ImportTest, AnExportedFileStillBeingWrittenStaysInTheExportFolder)
{
    Orders(0, {{"Pop", 0}});
    Panes(0, {{"Pop", "1", "G4,,"}});
    Orders(1, {{"Ion", 0}});
    Panes(1, {{"Ion", "1", "G4,,"}});
    Orders(2, {{"Ana", 0}});
    Panes(2, {{"Ana", "1", "G4,,"}});
    const auto grow = [](const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("more rows");
    };
    // The design program goes on writing pair 0 once it was copied, and pair
    // 1 while its orders go to the database.
    TPreluarePlanexa import = Import();
    QString pair;
    import.SetProgres({[&](const QString& text, int) {
                           if (pair != text && text.endsWith("/DimGeamOpti.cds"))
                               grow(Export() + "DimGeamOpti.cds");
    pair = text;
}
, nullptr
} // namespace vitralo::testing
);
Conn().Monitor = [&](const QString& sql) {
    if (pair.endsWith("/DimGeamOpti1.cds") && sql.startsWith("INSERT INTO DimNeexec"))
        grow(Export() + "ComGeamOpti1.cds");
};
import.PreiaComenzi({Export()});
Conn().Monitor = nullptr;

EXPECT_EQ(Tree(),
    (QStringList {Export(), "\"" + Export() + "DimGeamOpti.cds\" se scrie inca; perechea a ramas in dosarul de export.",
        "Au fost importate: Ion",
        "\"" + Export() + "ComGeamOpti1.cds\" s-a schimbat in timpul preluarii si a ramas in dosarul de export.",
        "Au fost importate: Ana"}));
EXPECT_EQ(Names(), (QStringList {"Ion", "Ana"}));
EXPECT_EQ(QDir(Export()).entryList(QDir::Files),
    (QStringList {"ComGeamOpti.cds", "ComGeamOpti1.cds", "DimGeamOpti.cds", "DimGeamOpti1.cds", "ExportVitralo.sgn"}));
EXPECT_EQ(QDir(Data()).entryList(QDir::Files), QStringList {}) << "working copies deleted";
}

TEST_P(ImportTest, TextsWiderThanTheirColumnOrHoldingNulsAreCutTheSameOnEveryServerAndReported)
{
    const QString nul(QChar(u'\0'));
    const QString lungaComanda(210, u'F');
    const QString numeLung = "Client cu nume de 31 caractere!";
    ASSERT_EQ(numeLung.size(), 31);
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "ComGeamOpti", 0),
        {{"Fisier", ftWideString, 300}, {"Vanzator", ftWideString, 50}, {"Nume", ftWideString, 50}},
        {{"Pop", "Ion" + nul + "escu", numeLung}, {lungaComanda, "V", "N"}, {"Ion", "V", "Ion" + nul}});
    ScrieTabelPlanexa(TPreluarePlanexa::FisierExport(Export(), "DimGeamOpti", 0),
        {{"Fisier", ftWideString, 300}, {"Descriere", ftWideString, 50}, {"CodGeam1", ftWideString, 50},
            {"DenTermopan", ftWideString, 100}, {"ObsOchi", ftWideString, 200}, {"X", ftInteger}},
        {{"Pop", "Descriere" + nul + "-lunga-de-tot-aici", QString(31, u'G'), "4-16-4", QVariant(), 1000},
            {lungaComanda, "1", "G4", QString(70, u'T'), QString(100, u'o'), 800},
            {"Ion", "Poz" + nul, "G" + nul + "4", QVariant(), "obs", 700}});
    Import().PreiaComenzi({Export()});

    const QString cutName(200, u'F');
    EXPECT_EQ(Tree(),
        (QStringList {Export(), "Au fost importate: Pop, " + cutName + ", Ion",
            "Comanda \"Pop\": texte taiate la latimea coloanei: Nume, Descriere, CodGeam1",
            "Comanda \"" + cutName + "\": texte taiate la latimea coloanei: Fisier"}));
    EXPECT_EQ(Names(), (QStringList {"Pop", cutName, "Ion"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec WHERE Fisier = 'Pop' AND Vanzator = 'Ionescu' AND Nume = ?",
                  {numeLung.left(30)}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE Fisier = 'Pop' AND Descriere = 'Descriere-lunga-de-t' "
                    "AND CodGeam1 = ? AND DenTermopan = '4-16-4' AND ObsOchi IS NULL",
                  {QString(30, u'G')}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE Fisier = ? AND IDCom = (SELECT ID FROM ComNeexec "
                    "WHERE Fisier = ?) AND DenTermopan = ? AND ObsOchi = ?",
                  {cutName, cutName, QString(70, u'T'), QString(100, u'o')}),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE Fisier = 'Ion' AND Descriere = 'Poz' AND CodGeam1 = 'G4' "
                    "AND Taiat1 = 0"),
        1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComPreluate WHERE Fisier = ?", {cutName}), 1);
    EXPECT_EQ(QDir(Export()).entryList(QDir::Files), QStringList {"ExportVitralo.sgn"});
}

TEST_P(ImportTest, PanesFindTheirOrderWhereverTheyStandInTheFile)
{
    // Orders in one order, their panes interleaved in another, more of them
    // than one statement carries.
    Orders(0, {{"B", 0}, {"A", 7}});
    std::vector<std::string> descrieri;
    std::vector<std::tuple<const char*, const char*, const char*>> panes;
    for (int i = 0; i < 130; ++i)
        descrieri.push_back(std::to_string(i));
    for (int i = 0; i < 130; ++i)
        panes.emplace_back(i % 2 == 0 ? "A" : "B", descrieri[static_cast<size_t>(i)].c_str(), "G4,,");
    Panes(0, panes);
    Import().PreiaComenzi({Export()});

    EXPECT_EQ(Names(), (QStringList {"B", "[7] A"}));
    for (const auto& [fisier, first] : {std::pair {"[7] A", 0}, std::pair {"B", 1}}) {
        QSqlQuery q = Conn().Execute("SELECT D.Descriere FROM DimNeexec D JOIN ComNeexec C ON C.ID = D.IDCom "
                                     "WHERE C.Fisier = ? AND D.Fisier = C.Fisier ORDER BY D.ID",
            {fisier});
        QStringList expected;
        QStringList found;
        for (int i = first; i < 130; i += 2)
            expected << QString::number(i);
        while (q.next())
            found << q.value(0).toString();
        EXPECT_EQ(found, expected) << fisier;
    }
}

TEST_P(ImportTest, AFifoInTheExportFolderIsRefusedAndTheOtherPairsImported)
{
    const QString fifo = Export() + "DimGeamOpti.cds";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    Orders(0, {{"Pop", 0}});
    Orders(2, {{"Ion", 0}});
    Panes(2, {{"Ion", "1", "G4,,"}});
    // Should the import open the FIFO, a writer that comes and goes lets it
    // go on, so that the test fails instead of waiting for ever.
    std::atomic<bool> done {false};
    std::thread unblock([&done, fifo] {
        for (int waited = 0; !done; waited += 50) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (waited < 3000)
                continue;
            const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    Import().PreiaComenzi({Export()});
    done = true;
    unblock.join();

    EXPECT_EQ(Tree(),
        (QStringList {Export(), "\"" + fifo + "\" nu este un fisier obisnuit si nu poate fi preluat!",
            "Au fost importate: Ion"}));
    EXPECT_EQ(Names(), QStringList {"Ion"});
    EXPECT_TRUE(QFileInfo(fifo).exists());
    EXPECT_TRUE(QFile::exists(Export() + "ComGeamOpti.cds"));
}

TEST_P(ImportTest, ExcludedPanesAreListedUpToALimitAndTheRestCounted)
{
    Orders(0, {{"Pop", 0}});
    const qsizetype more = 3;
    std::vector<std::tuple<const char*, const char*, const char*>> panes(
        static_cast<size_t>(TPerechePlanexa::MaxExcluseListate + more), {"Pop", "1", "G9,,"});
    Panes(0, panes);
    Import({true, false}).PreiaComenzi({Export()});
    const QStringList tree = Tree();
    ASSERT_EQ(tree.size(), 3 + TPerechePlanexa::MaxExcluseListate + 1);
    EXPECT_EQ(tree[2], "Excluse");
    EXPECT_EQ(tree[3], "Pop, 1, G9, , ");
    EXPECT_EQ(tree.last(), "... si inca 3 geamuri excluse");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
}

TEST_P(ImportTest, ANameTakenEarlierInThePairIsAskedAboutAgain)
{
    Orders(0, {{"[5] Pop", 0}, {"Pop", 5}});
    Panes(0, {{"[5] Pop", "1", "G4,,"}, {"Pop", "2", "G4,,"}});
    FPrompt.Answer(TMsgResult::No);
    Import().PreiaComenzi({Export()});
    ASSERT_EQ(FPrompt.Messages().size(), 1);
    EXPECT_TRUE(FPrompt.Messages()[0].startsWith("Comanda \"[5] Pop\" a fost preluata in "));
    EXPECT_EQ(Names(), QStringList {"[5] Pop"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 1);
}

TEST_P(ImportTest, PickedOrderFileBecomesOneOrderWithAPanePerValidPiece)
{
    TMemDataSet piese;
    piese.FieldDefs().Add("Descriere", ftWideString, 30);
    for (const char* f : {"X", "Y", "NrBuc"})
        piese.FieldDefs().Add(f, ftInteger);
    piese.CreateDataSet();
    const std::tuple<const char*, int, int, int> rows[] = {
        {"P1", 1000, 500, 2}, {"P2", 800, 0, 1}, {"P3", 700, 400, 1}};
    for (const auto& [descriere, x, y, nrBuc] : rows) {
        piese.Append();
        piese.FieldByName("Descriere").SetAsString(descriere);
        piese.FieldByName("X").SetAsInteger(x);
        piese.FieldByName("Y").SetAsInteger(y);
        piese.FieldByName("NrBuc").SetAsInteger(nrBuc);
        piese.Post();
    }
    const QByteArray lista = piese.SaveToBytes();
    const TCoduriStraturi coduri {"G4", "", "G6", "D16", ""};
    const qint64 id =
        CreeazaComandaExterna(Conn(), "Pop - 42", "CI", 46000, QDate(2026, 1, 5), coduri, "4-16-6", lista);

    EXPECT_EQ(Names(), QStringList {"Pop - 42"});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE IDCom = ? AND Fisier = 'Pop - 42' AND DenTermopan = '4-16-6' "
                    "AND CodDist1 = 'D16' AND Taiat1 = 0 AND DeTaiat1 = NrBuc AND Taiat3 = 0 AND DeTaiat3 = NrBuc "
                    "AND Taiat2 IS NULL AND DeTaiat2 IS NULL",
                  {id}),
        2);

    // A second order of that name writes nothing at all.
    EXPECT_ANY_THROW(
        CreeazaComandaExterna(Conn(), "Pop - 42", "CI", 46000, QDate(2026, 1, 5), coduri, "4-16-6", lista));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 2);
}

} // namespace vitralo::testing
