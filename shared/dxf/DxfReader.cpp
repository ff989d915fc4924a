// Reading ASCII DXF text into a drawing list. Only the ENTITIES sections are
// read, and of them only lines, polylines, arcs and circles. The text comes
// from outside: every read is bounded by the line count and nothing raises on
// malformed text.
#include "platform/errors/Exceptions.h"
#include "platform/ini/FileErrors.h"
#include "shared/dxf/Dxf.h"
#include "shared/dxf/DxfStringList.h"
#include "shared/dxf/DxfText.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace vitralo {

namespace {

// A drawing for a glass table is a few kilobytes; anything this large is not one.
constexpr qint64 MarimeMaximaDXF = 64 * 1024 * 1024;

void SkipToGroupCode(TPXDXFStringList& lista, int cod)
{
    while (lista.Position < lista.Count()) {
        if (lista.ReadLnAsInteger() == cod) {
            lista.Step(-1);
            return;
        }
        lista.Step(1);
    }
}

// Reads the groups of one entity until the next group code 0 or the end.
template <class Citeste> void CitesteGrupuri(TPXDXFStringList& lista, Citeste citeste)
{
    while (lista.Position < lista.Count()) {
        const int cod = lista.ReadLnAsInteger();
        if (cod == 0) {
            lista.Step(-1);
            return;
        }
        if (!citeste(cod))
            lista.Step(1);
    }
}

void ReadDXFLine(TPXDXF& dxf, TPXDXFStringList& lista)
{
    auto linie = std::make_unique<TPXDXFLine>();
    TPXDXFLine& l = *linie;
    dxf.Append(std::move(linie));
    CitesteGrupuri(lista, [&](int cod) {
        switch (cod) {
        case 10:
            l.FX1 = lista.ReadLnAsFloat();
            return true;
        case 20:
            l.FY1 = lista.ReadLnAsFloat();
            return true;
        case 11:
            l.FX2 = lista.ReadLnAsFloat();
            return true;
        case 21:
            l.FY2 = lista.ReadLnAsFloat();
            return true;
        default:
            return false;
        }
    });
}

void ReadDXFCircle(TPXDXF& dxf, TPXDXFStringList& lista)
{
    auto cerc = std::make_unique<TPXDXFCircle>();
    TPXDXFCircle& c = *cerc;
    dxf.Append(std::move(cerc));
    CitesteGrupuri(lista, [&](int cod) {
        switch (cod) {
        case 10:
            c.FCX = lista.ReadLnAsFloat();
            return true;
        case 20:
            c.FCY = lista.ReadLnAsFloat();
            return true;
        case 40:
            c.FR = lista.ReadLnAsFloat();
            return true;
        default:
            return false;
        }
    });
}

void ReadDXFArc(TPXDXF& dxf, TPXDXFStringList& lista)
{
    auto arc = std::make_unique<TPXDXFArc>();
    TPXDXFArc& a = *arc;
    dxf.Append(std::move(arc));
    CitesteGrupuri(lista, [&](int cod) {
        switch (cod) {
        case 10:
            a.FXCenter = lista.ReadLnAsFloat();
            return true;
        case 20:
            a.FYCenter = lista.ReadLnAsFloat();
            return true;
        case 40:
            a.FRadius = lista.ReadLnAsFloat();
            return true;
        case 50:
            a.FSAngle = lista.ReadLnAsFloat();
            return true;
        case 51:
            a.FEAngle = lista.ReadLnAsFloat();
            return true;
        case 230:
            a.FExtrusionZ = lista.ReadLnAsFloat();
            return true;
        default:
            return false;
        }
    });
    a.ResetExtrusions();
}

// Every segment is straight: widths, bulges and Z are passed over. Vertices are
// kept in single precision, as the drawing's points are.
void ReadDXFPolyline(TPXDXF& dxf, TPXDXFStringList& lista)
{
    float x = 0, y = 0;
    bool areX = false, areY = false;
    int n = 0;
    float primX = 0, primY = 0, antX = 0, antY = 0;
    bool inchisa = false;
    while (lista.Position < lista.Count()) {
        const int cod = lista.ReadLnAsInteger();
        if (cod == 0) {
            lista.Step(-1);
            if (inchisa && n > 2)
                dxf.Append(std::make_unique<TPXDXFLine>(antX, antY, primX, primY));
            return;
        }
        if (cod == 10) {
            x = static_cast<float>(lista.ReadLnAsFloat());
            areX = true;
        } else if (cod == 20) {
            y = static_cast<float>(lista.ReadLnAsFloat());
            areY = true;
        } else if (cod == 70) {
            if (lista.ReadLnAsFloat() == 1)
                inchisa = true;
        } else {
            lista.Step(1);
        }
        if (areX && areY) {
            ++n;
            if (n == 1) {
                primX = x;
                primY = y;
            } else {
                dxf.Append(std::make_unique<TPXDXFLine>(antX, antY, x, y));
            }
            antX = x;
            antY = y;
            areX = areY = false;
        }
    }
}

void ReadEntitiesSection(TPXDXF& dxf, TPXDXFStringList& lista)
{
    dxf.FUnknownEnt.clear();
    if (!lista.LocateNext(u"0"))
        return;
    while (lista.Position < lista.Count()) {
        const int cod = lista.ReadLnAsInteger();
        const QString nume = lista.ReadLnAsString();
        if (cod != 0)
            continue;
        if (nume == QLatin1String("LINE"))
            ReadDXFLine(dxf, lista);
        else if (nume == QLatin1String("LWPOLYLINE") || nume == QLatin1String("POLYLINE"))
            ReadDXFPolyline(dxf, lista);
        else if (nume == QLatin1String("ARC"))
            ReadDXFArc(dxf, lista);
        else if (nume == QLatin1String("CIRCLE"))
            ReadDXFCircle(dxf, lista);
        else if (nume == QLatin1String("ENDSEC") || nume.isEmpty())
            return;
        else
            SkipToGroupCode(lista, 0);
    }
}

void ReadSection(TPXDXF& dxf, TPXDXFStringList& lista)
{
    if (!lista.LocateNext(u"2"))
        return;
    lista.Step(1);
    if (lista.ReadLnAsString() == QLatin1String("ENTITIES"))
        ReadEntitiesSection(dxf, lista);
}

void ParseDXF(TPXDXF& dxf, TPXDXFStringList& lista)
{
    lista.Position = 0;
    while (lista.LocateNext(u"0", u"SECTION")) {
        lista.Step(2);
        ReadSection(dxf, lista);
    }
}

QByteArray CitesteTot(QIODevice& AStream)
{
    const QString prea = QStringLiteral("The DXF text is larger than 64 MiB.");
    if (!AStream.isSequential()) {
        const qint64 ramas = AStream.size() - AStream.pos();
        if (ramas > MarimeMaximaDXF)
            throw EDoNotSendException(prea);
        return AStream.read(std::max<qint64>(ramas, 0));
    }
    // A pipe or socket: read in pieces, never past the limit.
    QByteArray octeti;
    char bucata[64 * 1024];
    for (;;) {
        const qint64 citit = AStream.read(bucata, sizeof bucata);
        if (citit <= 0 && !AStream.waitForReadyRead(30000))
            break;
        if (citit > 0)
            octeti.append(bucata, citit);
        if (octeti.size() > MarimeMaximaDXF)
            throw EDoNotSendException(prea);
    }
    return octeti;
}

} // namespace

void TPXDXF::LoadFromStream(QIODevice& AStream)
{
    const QByteArray octeti = CitesteTot(AStream);
    Clear();
    TPXDXFStringList lista(DxfDecodeText(octeti));
    ParseDXF(*this, lista);
}

void TPXDXF::LoadFromFile(const QString& AFile)
{
    QFile fisier(AFile);
    if (!fisier.open(QIODevice::ReadOnly))
        throw EFOpenError(fisier);
    LoadFromStream(fisier);
}

void TPXDXF::AddFromStream(QIODevice& AStream, const QStringList& ATransform)
{
    TPXDXF citit;
    citit.LoadFromStream(AStream);
    CutPasteEntities(citit, ATransform);
}

void TPXDXF::AddFromStream(QIODevice& AStream, const std::function<void(TPXDXF&)>& ATransformProc)
{
    TPXDXF citit;
    citit.LoadFromStream(AStream);
    if (ATransformProc)
        ATransformProc(citit);
    for (auto& entitate : citit.FEntities)
        Append(std::move(entitate));
    citit.Clear();
}

void TPXDXF::CutPasteEntities(TPXDXF& ADXF, const QStringList& ATransform)
{
    ADXF.Transform(ATransform);
    if (&ADXF == this)
        return;
    for (auto& entitate : ADXF.FEntities)
        Append(std::move(entitate));
    ADXF.Clear();
}

} // namespace vitralo
