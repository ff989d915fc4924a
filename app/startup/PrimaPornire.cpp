#include "app/startup/PrimaPornire.h"

#include "app/optimisation/SetariFereastraOpti.h"
#include "platform/ini/MemIniFile.h"

namespace vitralo {

namespace {

void ScrieTestOpti(const QString& iniProdus)
{
    TMemIniFile ini(iniProdus);
    ini.WriteBool(QStringLiteral("Vitralo"), QStringLiteral("TestOpti"), true);
    ini.UpdateFile();
}

} // namespace

bool PrimaPornire(const QString& iniProdus, const TPasiPrimaPornire& pasi)
{
    bool testeaza = false;
    {
        const TMemIniFile ini(iniProdus);
        if (ini.ReadBool(QStringLiteral("Vitralo"), QStringLiteral("TestOpti"), false))
            return false;
        testeaza = AlgoritmSetat(ini) != 1;
    }
    if (testeaza && pasi.testTimp) {
        try {
            pasi.testTimp();
        } catch (...) {
            ScrieTestOpti(iniProdus);
            throw;
        }
    }
    ScrieTestOpti(iniProdus);
    if (pasi.faraCaiImport && pasi.cautaPlanexa && pasi.faraCaiImport())
        pasi.cautaPlanexa();
    return true;
}

} // namespace vitralo
