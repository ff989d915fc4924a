// Templates are untrusted: every broken one is refused with a message that
// names the template, the line and the fault; a good one is read whole.
#include "platform/report/ReportTemplate.h"
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

QString ErrorOf(const QByteArray& xml)
{
    try {
        ParseReportTemplate(xml, QStringLiteral("Test.fr3"));
    } catch (const EReportError& error) {
        return error.Message();
    }
    return {};
}

TEST(ReportTemplate, BrokenTemplatesAreRefusedWithTheirFault)
{
    struct Case {
        const char* xml;
        const char* fault;
    };
    const Case cases[] = {
        {"", "lipseste elementul <report>"},
        {"<raport/>", "elementul radacina trebuie sa fie <report>"},
        {"<report></report>", "lipseste elementul <page>"},
        {"<report><page><masterData dataset='A' height='5'><text>x</text></masterData>", "Premature end"},
        {"<report><page width='abc'/></report>", "atributul width=\"abc\""},
        {"<report><page width='1e9'/></report>", "atributul width=\"1e9\""},
        {"<report><page left='150' right='100'/></report>", "marginile nu lasa loc"},
        {"<report><page><masterData height='5'/></page></report>", "nu are atributul dataset"},
        {"<report><page><group><masterData dataset='A'/></group></page></report>", "nu are atributul condition"},
        {"<report><page><group condition='A.x'><header/></group></page></report>", "grupul nu are <masterData>"},
        {"<report><page><masterData dataset='A' height='5'><ellipse/></masterData></page></report>",
            "element necunoscut <ellipse>"},
        {"<report><page><masterData dataset='A' height='5'><text name='T' top='3' "
         "height='4'/></masterData></page></report>",
            "obiectul \"T\" iese din banda"},
        {"<report><page><masterData dataset='A'><detailData dataset='B' masterFields='X;Y' detailFields='X'/>"
         "</masterData></page></report>",
            "masterFields si detailFields"},
        {"<report><page><masterData dataset='A' height='9'><picture file='../etc/x.png' height='5'/></masterData>"
         "</page></report>",
            "trebuie sa fie un nume de fisier din dosarul sablonului"},
        {"<report><page><masterData dataset='A' height='9'><object name='O' height='5'/></masterData></page></report>",
            "obiectul \"O\" nu are atributul type"},
        {"<report><page><pageHeader height='200'/><pageFooter height='90'/></page></report>",
            "antetul si subsolul paginii"},
        {"<report><page><masterData dataset='A' height='5'><text color='nothing'/></masterData></page></report>",
            "culoarea color=\"nothing\""},
    };
    for (const auto& c : cases) {
        const QString message = ErrorOf(c.xml);
        EXPECT_TRUE(message.startsWith(QStringLiteral("Sablonul de raport \"Test.fr3\" este gresit (linia ")))
            << c.xml << " -> " << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.fault))) << c.xml << " -> " << message.toStdString();
    }
}

TEST(ReportTemplate, DeepNestingIsRefused)
{
    QByteArray xml = "<report><page>";
    for (int i = 0; i < 40; ++i)
        xml += "<group condition='1'>";
    EXPECT_TRUE(ErrorOf(xml).contains(QStringLiteral("prea multe niveluri")));
}

TEST(ReportTemplate, AGoodTemplateIsReadWhole)
{
    const QByteArray xml = R"(<report title="T">
  <script>function f(x) { return x * 2; }</script>
  <page width="100" height="150" left="5" top="6" right="7" bottom="8" columns="2" columnGap="3" flow="down">
    <pageHeader height="10"><text name="H" width="50" height="5" align="right" valign="center" fontStyle="bold italic">Antet</text></pageHeader>
    <group condition="A.g">
      <header height="5"/>
      <masterData name="M" dataset="A" height="6" onBeforePrint="Band.Visible = true;">
        <text name="V" width="10" height="6" format="0.00" dateFormat="dd.mm.yyyy" visible="A.x > 0" text="[A.x]"/>
        <barcode name="B" width="30" height="6" text="[A.c]" showText="0"/>
        <object name="O" type="Vitralo Sheet" width="20" height="6" ImageScale="0.05"/>
        <detailData name="D" dataset="B" masterFields="k" detailFields="ka" height="4"/>
      </masterData>
      <footer height="5"/>
    </group>
    <summary height="4"/>
  </page>
</report>)";
    const TReportTemplate t = ParseReportTemplate(xml, QStringLiteral("T.fr3"));
    EXPECT_EQ(t.name, "T");
    EXPECT_EQ(t.title, "T");
    EXPECT_TRUE(t.script.contains(QStringLiteral("function f")));
    EXPECT_EQ(t.page.width, 100);
    EXPECT_EQ(t.page.marginBottom, 8);
    EXPECT_EQ(t.page.columns, 2);
    EXPECT_EQ(t.page.flow, TColumnFlow::Down);
    ASSERT_TRUE(t.page.pageHeader);
    const auto& h = t.page.pageHeader->objects.at(0);
    EXPECT_EQ(h.text, "Antet");
    EXPECT_EQ(h.align, Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_TRUE(h.font.bold && h.font.italic && !h.font.underline);
    ASSERT_EQ(t.page.sections.size(), 1u);
    const auto& group = t.page.sections[0];
    ASSERT_TRUE(group.isGroup());
    EXPECT_EQ(group.condition, "A.g");
    ASSERT_TRUE(group.groupHeader && group.groupFooter && group.inner->data);
    const auto& data = *group.inner->data;
    EXPECT_EQ(data.dataSet, "A");
    EXPECT_EQ(data.band.onBeforePrint, "Band.Visible = true;");
    ASSERT_EQ(data.band.objects.size(), 3u);
    EXPECT_EQ(data.band.objects[0].format, "0.00");
    EXPECT_EQ(data.band.objects[0].visible, "A.x > 0");
    EXPECT_FALSE(data.band.objects[1].showText);
    EXPECT_EQ(data.band.objects[2].type, "Vitralo Sheet");
    EXPECT_EQ(data.band.objects[2].properties.value("ImageScale"), "0.05");
    ASSERT_EQ(data.details.size(), 1u);
    EXPECT_EQ(data.details[0]->masterFields, QStringList {"k"});
    EXPECT_EQ(data.details[0]->detailFields, QStringList {"ka"});
    EXPECT_TRUE(t.page.summary);
}

TEST(ReportTemplate, AMissingFileIsNamedAndLeavesNoReportLoaded)
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("Bun.fr3"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<report><page/></report>");
    file.close();
    TReport report;
    report.LoadFromFile(good);
    EXPECT_TRUE(report.HasTemplate());
    const QString missing = dir.filePath(QStringLiteral("Lipsa.fr3"));
    try {
        report.LoadFromFile(missing);
        FAIL() << "no error";
    } catch (const EReportError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Sablonul de raport \"%1\" nu exista.").arg(missing));
    }
    EXPECT_FALSE(report.HasTemplate());
    EXPECT_THROW(report.Prepare(), EReportError);
}

TEST(ReportTemplate, ShippedTemplatesLoad)
{
    const QDir folder(QStringLiteral(VITRALO_SOURCE_DIR "/templates"));
    const auto files = folder.entryList({QStringLiteral("*.fr3")});
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files)
        EXPECT_NO_THROW(LoadReportTemplate(folder.filePath(name))) << name.toStdString();
}

} // namespace
} // namespace vitralo
