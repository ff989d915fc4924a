#include "shared/dxf/Dxf.h"

#include "platform/files/SaveFile.h"
#include "platform/ini/FileErrors.h"
#include "shared/dxf/DxfText.h"

#include <QIODevice>
#include <QSaveFile>

#include <algorithm>
#include <stdexcept>

namespace vitralo {

TPXDXF::TPXDXF() = default;

void TPXDXF::Clear() { FEntities.clear(); }

int TPXDXF::Count() const { return static_cast<int>(FEntities.size()); }

TPXDXFEntity& TPXDXF::GetEntity(int I) const
{
    if (I < 0 || I >= Count())
        throw std::out_of_range(QStringLiteral("Argument out of range (%1)").arg(I).toStdString());
    return *FEntities[static_cast<size_t>(I)];
}

void TPXDXF::Append(std::unique_ptr<TPXDXFEntity> AEntity)
{
    if (AEntity)
        FEntities.push_back(std::move(AEntity));
}

void TPXDXF::SaveToStream(QIODevice& AStream, double AScale) const
{
    QStringList linii {
        QStringLiteral("  0"), QStringLiteral("SECTION"), QStringLiteral("  2"), QStringLiteral("ENTITIES")};
    for (const auto& entitate : FEntities)
        entitate->SaveToStringList(linii, AScale);
    linii << QStringLiteral("  0") << QStringLiteral("ENDSEC") << QStringLiteral("  0") << QStringLiteral("EOF");

    QString text;
    for (const QString& linie : linii)
        text += linie + QStringLiteral("\r\n");
    const QByteArray octeti = DxfAnsiBytes(text);
    if (AStream.write(octeti) != octeti.size())
        throw EFileStreamError(QStringLiteral("Stream write error. %1").arg(AStream.errorString()));
}

void TPXDXF::SaveToFile(const QString& AFile, double AScale) const
{
    // Put in the old file's place only when whole.
    QSaveFile fisier(AFile);
    if (!fisier.open(QIODevice::WriteOnly))
        throw EFCreateError(fisier);
    SaveToStream(fisier, AScale);
    if (!CommitWhole(fisier))
        throw EFCreateError(fisier);
}

void TPXDXF::SetProfileType(TDXFProfile AProfileType)
{
    struct Aspect {
        const char* strat;
        int culoare;
    };
    static constexpr Aspect aspecte[] = {{"toc", 1}, {"cercevea", 6}, {"bandou", 1}, {"geam", 4}, {"bagheta", 30}};
    const Aspect& aspect = aspecte[static_cast<int>(AProfileType)];
    for (const auto& entitate : FEntities) {
        entitate->FLayer = QString::fromLatin1(aspect.strat);
        entitate->FColor = aspect.culoare;
    }
}

void TPXDXF::AddEntities(const TPXDXFBase& ADXF, const QStringList& ATransform)
{
    const auto* sursa = dynamic_cast<const TPXDXF*>(&ADXF);
    if (!sursa)
        throw std::invalid_argument("Invalid class typecast");
    std::vector<std::unique_ptr<TPXDXFEntity>> copii;
    copii.reserve(sursa->FEntities.size());
    for (const auto& entitate : sursa->FEntities)
        copii.push_back(entitate->Clone());
    for (auto& copie : copii)
        Append(std::move(copie));
    Transform(ATransform);
}

TRectDXF TPXDXF::GetLimits() const
{
    if (FEntities.empty())
        return TRectDXF::Empty();
    TRectDXF limite = FEntities.front()->GetLimits();
    for (size_t i = 1; i < FEntities.size(); ++i) {
        const TRectDXF r = FEntities[i]->GetLimits();
        limite.Left = std::min(limite.Left, r.Left);
        limite.Right = std::max(limite.Right, r.Right);
        limite.Bottom = std::min(limite.Bottom, r.Bottom);
        limite.Top = std::max(limite.Top, r.Top);
    }
    return limite;
}

void TPXDXF::Translate(double ADepXDXF, double ADepYDXF)
{
    for (const auto& entitate : FEntities)
        entitate->Translate(ADepXDXF, ADepYDXF);
}

void TPXDXF::Transform(const QStringList& ATransform)
{
    for (const QString& comanda : ATransform) {
        if (comanda == QLatin1String("X")) {
            MirrorX();
        } else if (comanda == QLatin1String("Y")) {
            MirrorY();
        } else if (comanda == QLatin1String("D")) {
            Mirror45();
        } else if (comanda.startsWith(QLatin1Char('T'))) {
            const qsizetype virgula = comanda.indexOf(QLatin1Char(','));
            double dx = 0, dy = 0;
            if (virgula >= 0) {
                dx = DxfTextToFloat(QStringView(comanda).mid(1, virgula - 1), 0);
                dy = DxfTextToFloat(QStringView(comanda).mid(virgula + 1), 0);
            }
            Translate(dx, dy);
        } else {
            throw Exception(QStringLiteral("Unknown TPXDXF.Add() transform command \"%1\"").arg(comanda));
        }
    }
}

void TPXDXF::MirrorX()
{
    for (const auto& entitate : FEntities)
        entitate->MirrorX();
}

void TPXDXF::MirrorY()
{
    for (const auto& entitate : FEntities)
        entitate->MirrorY();
}

void TPXDXF::Mirror45()
{
    for (const auto& entitate : FEntities)
        entitate->Mirror45();
}

void TPXDXF::MirrorCenterX()
{
    const double dreapta = GetLimits().Right;
    for (const auto& entitate : FEntities) {
        entitate->MirrorX();
        entitate->Translate(dreapta, 0);
    }
}

void TPXDXF::MirrorCenterY()
{
    // The lower limit, so every y becomes Bottom - y.
    const double jos = GetLimits().Bottom;
    for (const auto& entitate : FEntities) {
        entitate->MirrorY();
        entitate->Translate(0, jos);
    }
}

void TPXDXF::AddGlass(double X1, double Y1, double X2, double Y2) { AddGlass4(X1, Y1, X2, Y1, X2, Y2, X1, Y2); }

void TPXDXF::AddGlass4(double X1, double Y1, double X2, double Y2, double X3, double Y3, double X4, double Y4)
{
    constexpr int culoareGeam = 4;
    Append(std::make_unique<TPXDXFLine>(X1, Y1, X2, Y2, culoareGeam));
    Append(std::make_unique<TPXDXFLine>(X2, Y2, X3, Y3, culoareGeam));
    Append(std::make_unique<TPXDXFLine>(X3, Y3, X4, Y4, culoareGeam));
    Append(std::make_unique<TPXDXFLine>(X4, Y4, X1, Y1, culoareGeam));
}

void TPXDXF::DrawLINE(double X1, double Y1, double X2, double Y2)
{
    Append(std::make_unique<TPXDXFLine>(X1, Y1, X2, Y2));
}

void TPXDXF::DrawPOLYLINE(const TArrayOfTPointF& Points, int PLType)
{
    if (Points.size() < 3)
        return;
    for (size_t i = 0; i + 1 < Points.size(); ++i)
        DrawLINE(Points[i].X, Points[i].Y, Points[i + 1].X, Points[i + 1].Y);
    if (PLType == 1)
        DrawLINE(Points.back().X, Points.back().Y, Points.front().X, Points.front().Y);
}

void TPXDXF::DrawARC(double XCenter, double YCenter, double Radius, double SAngle, double EAngle)
{
    auto arc = std::make_unique<TPXDXFArc>();
    arc->FXCenter = XCenter;
    arc->FYCenter = YCenter;
    arc->FRadius = Radius;
    arc->FSAngle = SAngle;
    arc->FEAngle = EAngle;
    Append(std::move(arc));
}

void TPXDXF::DrawCIRCLE(double CX, double CY, double R)
{
    auto cerc = std::make_unique<TPXDXFCircle>();
    cerc->FCX = CX;
    cerc->FCY = CY;
    cerc->FR = R;
    Append(std::move(cerc));
}

void TPXDXF::DrawTEXT(double X, double Y, double AHeight, const QString& AText)
{
    auto text = std::make_unique<TPXDXFText>();
    text->FX = X;
    text->FY = Y;
    text->FHeight = AHeight;
    text->FText = AText;
    Append(std::move(text));
}

} // namespace vitralo
