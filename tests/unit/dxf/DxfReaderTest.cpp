#include "platform/errors/Exceptions.h"
#include "shared/dxf/Dxf.h"
#include "shared/dxf/DxfStringList.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

using namespace vitralo;

namespace {

// DXF text from lines separated by '|', ended by CR LF.
QByteArray Dxf(const char* linii)
{
    QByteArray text(linii);
    text.replace('|', "\r\n");
    return text + "\r\n";
}

QByteArray Entitati(const char* linii) { return Dxf("0|SECTION|2|ENTITIES|") + Dxf(linii) + Dxf("0|ENDSEC|0|EOF"); }

TPXDXF Citeste(const QByteArray& text)
{
    QByteArray copie = text;
    QBuffer buffer(&copie);
    buffer.open(QIODevice::ReadOnly);
    TPXDXF dxf;
    dxf.LoadFromStream(buffer);
    return dxf;
}

QByteArray Scrie(const TPXDXF& dxf)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    dxf.SaveToStream(buffer, 1.0);
    return buffer.data();
}

template <class T> const T& Ent(const TPXDXF& dxf, int i) { return dynamic_cast<const T&>(dxf.GetEntity(i)); }

} // namespace

TEST(DxfReader, RoundTripsLinesCirclesAndArcs)
{
    TPXDXF scris;
    scris.DrawLINE(0.5, 1, 3210, 2250);
    scris.DrawCIRCLE(20, 30, 4.25);
    scris.DrawARC(-5, 6, 10, 45, 300);
    const QByteArray text = Scrie(scris);
    const TPXDXF citit = Citeste(text);
    ASSERT_EQ(citit.Count(), 3);
    EXPECT_EQ(Scrie(citit), text);
}

TEST(DxfReader, OnlyEntitiesSectionsAreRead)
{
    const TPXDXF doarAntet = Citeste(Dxf("0|SECTION|2|HEADER|9|$ACADVER|1|AC1009|0|ENDSEC|"
                                         "0|SECTION|2|TABLES|0|LINE|10|1|0|ENDSEC|0|EOF"));
    EXPECT_EQ(doarAntet.Count(), 0);

    // Text after ENDSEC is not read, a second ENTITIES section is.
    const TPXDXF doua = Citeste(Dxf("0|SECTION|2|ENTITIES|0|LINE|10|1|0|ENDSEC|0|CIRCLE|40|9|"
                                    "0|SECTION|2|BLOCKS|0|ENDSEC|"
                                    "0|SECTION|2|ENTITIES|0|CIRCLE|40|2|0|ENDSEC|0|EOF"));
    ASSERT_EQ(doua.Count(), 2);
    EXPECT_EQ(Ent<TPXDXFLine>(doua, 0).FX1, 1);
    EXPECT_EQ(Ent<TPXDXFCircle>(doua, 1).FR, 2);
}

TEST(DxfReader, EntityEdgeCases)
{
    const TPXDXF linie = Citeste(Entitati("0|LINE|8|strat|10|5|20|6"));
    ASSERT_EQ(linie.Count(), 1);
    EXPECT_EQ(Ent<TPXDXFLine>(linie, 0).FX1, 5);
    EXPECT_EQ(Ent<TPXDXFLine>(linie, 0).FX2, 0);
    EXPECT_EQ(Ent<TPXDXFLine>(linie, 0).FY2, 0);

    const TPXDXF cerc = Citeste(Entitati("0|CIRCLE|8|alt|62|3|10|1|20|2|40|3"));
    EXPECT_EQ(cerc.GetEntity(0).FLayer, "0");
    EXPECT_EQ(cerc.GetEntity(0).FColor, 0);

    const TPXDXF arc = Citeste(Entitati("0|ARC|10|5|20|0|40|1|50|0|51|90|230|-1"));
    const auto& a = Ent<TPXDXFArc>(arc, 0);
    EXPECT_EQ(a.FXCenter, -5);
    EXPECT_EQ(a.FSAngle, 90);
    EXPECT_EQ(a.FEAngle, 180);
    EXPECT_EQ(a.FExtrusionZ, 1);

    const TPXDXF necunoscut = Citeste(Entitati("0|SPLINE|10|1|20|1|0|CIRCLE|40|7"));
    ASSERT_EQ(necunoscut.Count(), 1);
    EXPECT_EQ(Ent<TPXDXFCircle>(necunoscut, 0).FR, 7);
}

TEST(DxfReader, PolylinesBecomeStraightLines)
{
    struct Caz {
        const char* text;
        int linii;
    };
    const Caz cazuri[] = {
        {"0|LWPOLYLINE|90|4|70|1|10|0|20|0|10|10|20|0|42|0.5|10|10|20|10|10|0|20|10", 4},
        {"0|LWPOLYLINE|70|129|10|0|20|0|10|10|20|0|10|10|20|10|10|0|20|10", 3},
        {"0|LWPOLYLINE|70|1|10|0|20|0|10|10|20|0", 1},
        {"0|POLYLINE|66|1|70|1|0|VERTEX|10|1|20|1|0|VERTEX|10|2|20|2|0|SEQEND", 0},
    };
    for (const Caz& c : cazuri)
        EXPECT_EQ(Citeste(Entitati(c.text)).Count(), c.linii) << c.text;

    const TPXDXF simplu = Citeste(Entitati("0|LWPOLYLINE|10|0.1|20|0|10|1|20|1"));
    EXPECT_EQ(Ent<TPXDXFLine>(simplu, 0).FX1, static_cast<double>(0.1f));
    EXPECT_NEAR(Ent<TPXDXFLine>(simplu, 0).FX1, 0.100000001490116, 1e-15);
}

TEST(DxfReader, DamagedTextNeverRaises)
{
    const char* const cazuri[] = {
        "",
        "\r\n\r\n",
        "0|SECTION",
        "0|SECTION|2",
        "0|SECTION|2|ENTITIES",
        "0|SECTION|2|ENTITIES|0|LINE|10",
        "0|SECTION|2|ENTITIES|0|LINE|10|abc|20|1e999|11|nan|21|inf",
        "0|SECTION|2|ENTITIES|x|LINE|10|7",
        "0|SECTION|2|ENTITIES|0|ARC|230|-1",
        "0|SECTION|2|ENTITIES|0|LWPOLYLINE|10",
        "0|SECTION|2|ENTITIES|99999999999999999999|CIRCLE",
        "0|SECTION|0|SECTION|0|SECTION",
    };
    for (const char* c : cazuri)
        EXPECT_NO_THROW(Citeste(Dxf(c))) << c;

    // A group-code line that is not a number counts as 0; bad values read as 0.
    const TPXDXF numeric = Citeste(Dxf("0|SECTION|2|ENTITIES|0|POINT|x|LINE|10|7|20|abc"));
    ASSERT_EQ(numeric.Count(), 1);
    EXPECT_EQ(Ent<TPXDXFLine>(numeric, 0).FX1, 7);
    EXPECT_EQ(Ent<TPXDXFLine>(numeric, 0).FY1, 0);
}

TEST(DxfReader, LineEndsAndByteOrderMarks)
{
    const TPXDXF lf = Citeste("0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n40\n5\n0\nENDSEC");
    const TPXDXF cr = Citeste("0\rSECTION\r2\rENTITIES\r0\rCIRCLE\r40\r5\r0\rENDSEC");
    const TPXDXF bom = Citeste("\xEF\xBB\xBF  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nCIRCLE\r\n 40\r\n5\r\n");
    for (const TPXDXF* d : {&lf, &cr, &bom}) {
        ASSERT_EQ(d->Count(), 1);
        EXPECT_EQ(Ent<TPXDXFCircle>(*d, 0).FR, 5);
    }
}

TEST(DxfReader, LoadStartsEmptyAndAFailedOpenKeepsTheList)
{
    TPXDXF dxf;
    dxf.DrawLINE(0, 0, 1, 1);
    EXPECT_THROW(dxf.LoadFromFile(QStringLiteral("/nonexistent/x.dxf")), std::runtime_error);
    EXPECT_EQ(dxf.Count(), 1);

    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("c.dxf"));
    TPXDXF cerc;
    cerc.DrawCIRCLE(1, 2, 3);
    cerc.SaveToFile(cale, 1);
    dxf.LoadFromFile(cale);
    ASSERT_EQ(dxf.Count(), 1);
    EXPECT_EQ(Ent<TPXDXFCircle>(dxf, 0).FR, 3);
}

TEST(DxfReader, AddFromStreamTransformsOnlyWhatArrives)
{
    TPXDXF dxf;
    dxf.DrawLINE(1, 0, 2, 0);
    QByteArray text = Entitati("0|LINE|10|3|20|0|11|4|21|0");
    QBuffer buffer(&text);
    buffer.open(QIODevice::ReadOnly);
    dxf.AddFromStream(buffer, QStringList {QStringLiteral("X")});
    ASSERT_EQ(dxf.Count(), 2);
    EXPECT_EQ(Ent<TPXDXFLine>(dxf, 0).FX1, 1);
    EXPECT_EQ(Ent<TPXDXFLine>(dxf, 1).FX1, -3);

    buffer.seek(0);
    dxf.AddFromStream(buffer, [](TPXDXF& citit) { citit.Translate(0, 5); });
    ASSERT_EQ(dxf.Count(), 3);
    EXPECT_EQ(Ent<TPXDXFLine>(dxf, 2).FY1, 5);

    buffer.seek(0);
    EXPECT_THROW(dxf.AddFromStream(buffer, QStringList {QStringLiteral("?")}), std::runtime_error);
    EXPECT_EQ(dxf.Count(), 3);
}

TEST(DxfReader, CursorOperations)
{
    TPXDXFStringList lista(QStringLiteral(" a \r\nb\r\n0\r\nSECTION\r\n7"));
    EXPECT_TRUE(lista.LocateNext(u"0", u"SECTION"));
    EXPECT_EQ(lista.Position, 2);
    EXPECT_TRUE(lista.IsSelectedLine(u"0", u"SECTION"));
    EXPECT_FALSE(lista.LocateNext(u"x", u"y"));
    EXPECT_EQ(lista.Position, 4); // the last line
    EXPECT_EQ(lista.ReadLnAsInteger(), 7);
    EXPECT_EQ(lista.SelectedLine(), QString());
    EXPECT_FALSE(lista.LocateNext(u"a"));
    lista.Position = 0;
    EXPECT_EQ(lista.ReadLnAsString(), "a");
    EXPECT_EQ(lista.ReadLnAsFloat(), 0);
}

namespace {

// A device that reads like a pipe: no size known in advance; with `fara
// sfarsit` it never runs dry.
class Teava : public QIODevice {
public:
    Teava(QByteArray date, bool faraSfarsit) : FDate(std::move(date)), FFaraSfarsit(faraSfarsit) { }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (FFaraSfarsit)
            return std::min<qint64>(maxSize, FDate.size()) > 0 ? (memset(data, 'x', maxSize), maxSize) : 0;
        const qint64 n = std::min<qint64>(maxSize, FDate.size() - FPozitie);
        memcpy(data, FDate.constData() + FPozitie, n);
        FPozitie += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FDate;
    bool FFaraSfarsit;
    qint64 FPozitie = 0;
};

} // namespace

TEST(DxfReader, ReadsFromADeviceWithoutASize)
{
    Teava teava(Entitati("0|CIRCLE|40|6"), false);
    teava.open(QIODevice::ReadOnly);
    TPXDXF dxf;
    dxf.LoadFromStream(teava);
    ASSERT_EQ(dxf.Count(), 1);
    EXPECT_EQ(Ent<TPXDXFCircle>(dxf, 0).FR, 6);

    // A stream that never ends is refused at the limit, and the list is kept.
    Teava nesfarsita("x", true);
    nesfarsita.open(QIODevice::ReadOnly);
    EXPECT_THROW(dxf.LoadFromStream(nesfarsita), EDoNotSendException);
    EXPECT_EQ(dxf.Count(), 1);
}
