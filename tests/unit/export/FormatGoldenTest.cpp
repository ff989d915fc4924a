// Every cutting-table format written for small hand-built plans and compared
// byte for byte with the reference files in tests/data/export/<case>/.
#include "ExportPlans.h"
#include "shared/product/DataFolders.h"
#include "support/ExportGolden.h"
#include "support/ScriptedUi.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace vitralo;
using namespace vitralo::testing;

namespace {

QString FolderComenzi() { return DataRoot5() + QStringLiteral("ComandaUtilaje/"); }

struct CazFormat {
    const char* caz;
    const char* format;
    TGeamOpti (*plan)();
    TSetariGauri gauri = {};
    bool lowE = false;
    int programBavelloni = 1;
};

TGeamOpti Mic() { return PlanMic(); }

TGeamOpti Adanc() { return PlanAdanc(5); }

const CazFormat Cazuri[] = {
    {"bottero", "Bottero", Mic},
    {"bottero-deep", "Bottero", Adanc},
    {"elco", "Picola ELCO EM19", Mic},
    {"elco-deep", "Picola ELCO EM19", Adanc},
    {"turomas", "Turomas", Mic},
    {"cms", "CMS", Mic},
    {"mach3", "Mach3", Mic},
    {"euromec", "Euromec CutterNC", Mic},
    {"euromec-lowe", "Euromec CutterNC", Mic, {}, true},
    {"bavelloni", "Bavelloni CUT", Mic, {}, false, 9998},
    {"dxf-per-geam", "DXF per geam", Mic, {20, 5}},
    {"dxf-comasat", "DXF comasat", Mic},
};

class FormatGolden : public ::testing::TestWithParam<CazFormat> { };

TEST_P(FormatGolden, WritesTheReferenceFiles)
{
    const CazFormat& caz = GetParam();
    QDir(FolderComenzi()).removeRecursively();
    TGeamOpti geam = caz.plan();
    geam.Setari.SlefuireLowE = caz.lowE;
    NrProgramBavelloni = caz.programBavelloni;
    QString fisiere;
    ScriptedUserPrompt prompt;
    for (int i = 0; i < 20; ++i)
        prompt.Answer(TMsgResult::OK);
    GenereazaComandaUtilaj(geam, QString::fromLatin1(caz.format), caz.gauri, fisiere);
    const QStringList mesaje = prompt.Messages();

    const QString dir = QStringLiteral("export/") + QLatin1String(caz.caz) + QLatin1Char('/');
    QStringList scrise = QDir(FolderComenzi()).entryList(QDir::Files, QDir::Name);
    for (const QString& nume : scrise)
        ExpectMatchesGolden(dir + nume, ReadWholeFile(FolderComenzi() + nume));

    // The returned list and the messages shown are part of the reference too.
    QString lista = fisiere;
    lista.replace(FolderComenzi(), QStringLiteral("<ComandaUtilaje>/"));
    QString rezumat =
        QStringLiteral("files:") + lista + QStringLiteral("|\nmessages:\n") + mesaje.join(QLatin1Char('\n'));
    if (caz.programBavelloni != 1)
        rezumat += QStringLiteral("\ncounter after: %1").arg(NrProgramBavelloni);
    ExpectMatchesGolden(dir + QStringLiteral("summary.txt"), rezumat.toUtf8());

    QStringList desene;
    for (const QString& nume : scrise) {
        if (nume.endsWith(QLatin1String(".DXF")))
            desene << FolderComenzi() + nume;
    }
    if (!desene.isEmpty() && DxfAuditAvailable()) {
        EXPECT_EQ(DxfAuditErrors(desene), QString());
    }
    NrProgramBavelloni = 1;
}

INSTANTIATE_TEST_SUITE_P(Export, FormatGolden, ::testing::ValuesIn(Cazuri), [](const auto& info) {
    QString nume = QString::fromLatin1(info.param.caz);
    nume.remove(QLatin1Char('-'));
    return nume.toStdString();
});

} // namespace
