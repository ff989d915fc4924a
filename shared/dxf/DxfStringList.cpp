#include "shared/dxf/DxfStringList.h"

#include "shared/dxf/DxfText.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace vitralo {

namespace {

QStringView Taiat(QStringView linie)
{
    qsizetype inceput = 0;
    qsizetype sfarsit = linie.size();
    while (inceput < sfarsit && linie[inceput].unicode() <= 32)
        ++inceput;
    while (sfarsit > inceput && linie[sfarsit - 1].unicode() <= 32)
        --sfarsit;
    return linie.mid(inceput, sfarsit - inceput);
}

} // namespace

TPXDXFStringList::TPXDXFStringList(QString AText) : FText(std::move(AText))
{
    // Lines end at CR LF, LF or CR; a last line without an end counts too.
    const qsizetype n = FText.size();
    qsizetype inceput = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = FText[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        FLinii.push_back({static_cast<uint32_t>(inceput), static_cast<uint32_t>(i - inceput)});
        if (c == u'\r' && i + 1 < n && FText[i + 1] == u'\n')
            ++i;
        inceput = i + 1;
    }
    if (inceput < n)
        FLinii.push_back({static_cast<uint32_t>(inceput), static_cast<uint32_t>(n - inceput)});
}

QStringView TPXDXFStringList::Line(int AIndex) const
{
    if (AIndex < 0 || AIndex >= Count())
        return {};
    const Interval& linie = FLinii[static_cast<size_t>(AIndex)];
    return Taiat(QStringView(FText).mid(linie.inceput, linie.lungime));
}

bool TPXDXFStringList::LocateNext(QStringView AText1)
{
    if (Position < 0)
        Position = 0;
    while (Position < Count() && Line(Position) != AText1)
        ++Position;
    return Position < Count();
}

bool TPXDXFStringList::LocateNext(QStringView AText1, QStringView AText2)
{
    if (Position < 0)
        Position = 0;
    while (Position + 1 < Count() && !IsSelectedLine(AText1, AText2))
        ++Position;
    return Position + 1 < Count();
}

bool TPXDXFStringList::IsSelectedLine(QStringView AText1, QStringView AText2) const
{
    return Position >= 0 && Position + 1 < Count() && Line(Position) == AText1 && Line(Position + 1) == AText2;
}

QStringView TPXDXFStringList::SelectedLine() const { return Line(Position); }

int TPXDXFStringList::ReadLnAsInteger()
{
    const QStringView linie = SelectedLine();
    Step(1);
    QByteArray ascii = linie.toLatin1();
    const char* inceput = ascii.constData();
    const char* sfarsit = inceput + ascii.size();
    if (inceput != sfarsit && *inceput == '+')
        ++inceput;
    int valoare = 0;
    const auto [capat, eroare] = std::from_chars(inceput, sfarsit, valoare);
    if (eroare != std::errc() || capat != sfarsit || inceput == sfarsit)
        return 0;
    return valoare;
}

double TPXDXFStringList::ReadLnAsFloat()
{
    const double valoare = DxfTextToFloat(SelectedLine(), 0);
    Step(1);
    return valoare;
}

QString TPXDXFStringList::ReadLnAsString()
{
    QString linie = SelectedLine().toString();
    Step(1);
    return linie;
}

void TPXDXFStringList::Step(int AStep)
{
    // Kept within the text's reach so that no number of steps can overflow.
    const long long noua = static_cast<long long>(Position) + AStep;
    Position = static_cast<int>(std::clamp<long long>(noua, -1, static_cast<long long>(Count()) + 1));
}

} // namespace vitralo
