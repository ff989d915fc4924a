#include "shared/product/MessageTable.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace vitralo {

namespace {

using Table = std::array<QString, MessageTableLast + 1>;

// Texts exactly as users have always seen them, spelling included.
Table BuildTable()
{
    static constexpr std::pair<int, const char16_t*> entries[] = {
        {0, u"Nu este gasit!"},
        {2, u"Nu este o cale de export din Planexa!"},
        {3, u"Nu exista date pentru import!"},
        {4, u"Nu este definita nici o cale de import!"},
        {5, u"Nu poate fi sters fisierul: %s!"},
        {6, u"Au fost importate: "},
        {7, u"\"%s\" nu poate fi sters!"},
        {17, u"Cod"},
        {18, u"Denumire"},
        {19, u"Resturi Stoc"},
        {20, u"Geamuri inexistente in stocul pentru optimizare"},
        {21, u"Geam"},
        {22, u"TipDist"},
        {23, u"Coli Stoc"},
        {24, u"Coli Ramase"},
        {25, u"Rest"},
        {26, u"Coala"},
        {27, u"Nr. coala: "},
        {28, u"Nr. rest: "},
        {29, u"Cod rest: "},
        {30, u"Nr. Geamuri = %d"},
        {31, u"Solutii in %d ms.:"},
        {32, u"Mai exista un fisier cu acest nume!"},
        {34, u"Sterg comenzile selectate?"},
        {35, u"Nu exista valuta '%s'"},
        {36, u"Nu exista articolul cu codul '%s'"},
        {37, u"Nu se gaseste coala in stoc!"},
        {38, u"Nu se gaseste restul in stoc!"},
        {39, u"%s - Nu exista functia: %s"},
        {40, u"%s - Eroare de sintaxa: %s"},
        {41, u"%s - Functia %s necesita %s parametrii !"},
        {44, u"%s - Nu exista articolul cu codul: %s"},
        {46, u"%s - Parametrul %s din %s trebuie sa fie numar intreg !"},
        {47, u"%s - Parametrul %s din %s trebuie sa fie numar real cu punct !"},
        {49, u"S"},
        {50, u"P"},
        {51, u"buc"},
        {52, u"mp"},
        {53, u"buc."},
        {55, u"Geam %s depaseste dimensiunea colilor si este eliminat din optimizare!"},
        {56, u"Urmeaza un test. Opriti orice program care consuma din resursele microprocesorului!"},
        {59, u"Nr. etichete goale:"},
        {60, u"Versiune de optimizare neconoscuta!"},
        {61, u"Arhiva nu poate fi creata"},
        {62, u"Arhiveaza"},
    };
    Table table;
    for (const auto& [index, text] : entries)
        table[static_cast<std::size_t>(index)] = QString::fromUtf16(text);
    return table;
}

const Table& Texts()
{
    static const Table table = BuildTable();
    return table;
}

} // namespace

bool MessageTableHas(int index)
{
    return index >= 0 && index <= MessageTableLast && !Texts()[static_cast<std::size_t>(index)].isNull();
}

const QString& MessageTable(int index)
{
    if (!MessageTableHas(index))
        throw std::out_of_range("MessageTable: no text at index " + std::to_string(index));
    return Texts()[static_cast<std::size_t>(index)];
}

} // namespace vitralo
