#include "app/mainwindow/ValoriProdus.h"

#include "platform/ini/MemIniFile.h"

namespace vitralo {

namespace {

const QString SectiuneVitralo = QStringLiteral("Vitralo");
const QString SectiuneOptimizare = QStringLiteral("OptimizareGeam");
const QString SectiuneGeneral = QStringLiteral("General");

// The ini class answers a default for a text that is no number: two
// different defaults tell such a text from a stored value.
std::optional<int> Intreg(const TMemIniFile& ini, const QString& section, const QString& key)
{
    const int a = ini.ReadInteger(section, key, 0);
    return a == ini.ReadInteger(section, key, 1) ? std::optional<int>(a) : std::nullopt;
}

std::optional<bool> Boolean(const TMemIniFile& ini, const QString& section, const QString& key)
{
    const bool a = ini.ReadBool(section, key, false);
    return a == ini.ReadBool(section, key, true) ? std::optional<bool>(a) : std::nullopt;
}

} // namespace

TValoriProdus CitesteValoriProdus(const TMemIniFile& ini)
{
    TValoriProdus valori;
    valori.clbComenzi = Intreg(ini, SectiuneVitralo, QStringLiteral("clbComenzi"));
    valori.dbgfComExec = Intreg(ini, SectiuneVitralo, QStringLiteral("dbgfComExec"));
    valori.cbxAfiseazaCoord = Boolean(ini, SectiuneOptimizare, QStringLiteral("cbxAfiseazaCoord"));
    valori.cbxAfiseazaDim = Boolean(ini, SectiuneOptimizare, QStringLiteral("cbxAfiseazaDim"));
    valori.cbxWindowStyle = ini.ReadString(SectiuneGeneral, QStringLiteral("cbxWindowStyle"), valori.cbxWindowStyle);
    return valori;
}

void ScrieValoriProdus(TMemIniFile& ini, const TValoriProdus& valori)
{
    if (valori.clbComenzi)
        ini.WriteInteger(SectiuneVitralo, QStringLiteral("clbComenzi"), *valori.clbComenzi);
    if (valori.dbgfComExec)
        ini.WriteInteger(SectiuneVitralo, QStringLiteral("dbgfComExec"), *valori.dbgfComExec);
    if (valori.cbxAfiseazaCoord)
        ini.WriteBool(SectiuneOptimizare, QStringLiteral("cbxAfiseazaCoord"), *valori.cbxAfiseazaCoord);
    if (valori.cbxAfiseazaDim)
        ini.WriteBool(SectiuneOptimizare, QStringLiteral("cbxAfiseazaDim"), *valori.cbxAfiseazaDim);
    ini.WriteString(SectiuneGeneral, QStringLiteral("cbxWindowStyle"), valori.cbxWindowStyle);
}

} // namespace vitralo
