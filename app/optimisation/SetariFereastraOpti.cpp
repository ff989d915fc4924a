#include "app/optimisation/SetariFereastraOpti.h"

#include "app/optimisation/RulareOptimizare.h"
#include "platform/ini/MemIniFile.h"

#include <algorithm>

namespace vitralo {

int AlgoritmSetat(const TMemIniFile& ini)
{
    const int algoritm = ini.ReadInteger(SectiuneOptimizareGeam, QStringLiteral("Algoritm"), 1);
    return algoritm == 1 || algoritm == 2 ? algoritm : 1;
}

void TSetariFereastraOpti::Citeste(const TMemIniFile& ini)
{
    const QString timp = ini.ReadString(SectiuneOptimizareGeam, QStringLiteral("edtTimpPerCoala"), edtTimpPerCoala);
    if (TimpPerCoalaValid(timp))
        edtTimpPerCoala = timp;
    Algoritm = AlgoritmSetat(ini);
    Efort = std::clamp(ini.ReadInteger(SectiuneOptimizareGeam, QStringLiteral("Efort"), Efort), 1, 8);
    IncercariPeMs = std::max(0, ini.ReadInteger(SectiuneOptimizareGeam, QStringLiteral("IncercariPeMs"), 0));
    StariPeMs = std::max(0, ini.ReadInteger(SectiuneOptimizareGeam, QStringLiteral("StariPeMs"), 0));
    cbxNuModificaStocul =
        ini.ReadBool(SectiuneOptimizareGeam, QStringLiteral("cbxNuModificaStocul"), cbxNuModificaStocul);
    btnDetalii = ini.ReadBool(SectiuneOptimizareGeam, QStringLiteral("btnDetalii"), btnDetalii);
}

void TSetariFereastraOpti::Scrie(TMemIniFile& ini) const
{
    ini.WriteString(SectiuneOptimizareGeam, QStringLiteral("edtTimpPerCoala"), edtTimpPerCoala);
    ini.WriteInteger(SectiuneOptimizareGeam, QStringLiteral("Algoritm"), Algoritm);
    ini.WriteInteger(SectiuneOptimizareGeam, QStringLiteral("Efort"), Efort);
    ini.WriteInteger(SectiuneOptimizareGeam, QStringLiteral("IncercariPeMs"), IncercariPeMs);
    ini.WriteInteger(SectiuneOptimizareGeam, QStringLiteral("StariPeMs"), StariPeMs);
    ini.WriteBool(SectiuneOptimizareGeam, QStringLiteral("cbxNuModificaStocul"), cbxNuModificaStocul);
    ini.WriteBool(SectiuneOptimizareGeam, QStringLiteral("btnDetalii"), btnDetalii);
}

int CitesteCoefEstimareTimp(const TMemIniFile& ini)
{
    return ini.ReadInteger(SectiuneOptimizareGeam, QStringLiteral("CoefEstimareTimp"), 25000);
}

void ScrieCoefEstimareTimp(TMemIniFile& ini, int coef)
{
    ini.WriteInteger(SectiuneOptimizareGeam, QStringLiteral("CoefEstimareTimp"), coef);
}

} // namespace vitralo
