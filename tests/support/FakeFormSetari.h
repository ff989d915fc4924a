#pragma once

#include "shared/product/IFormSetari.h"

namespace vitralo::testing {

// The settings interface as far as saving a plan uses it.
class FakeFormSetari : public IFormSetari {
public:
    int32_t NivelMax() override { return 100; }
    bool SunetSfarsitOpti() override { return Sunet; }
    QString FiserSunetSfarsitOpti() override { return FisierSunet; }
    void ExportaCNC() override { ++Exporturi; }
    int32_t GetNrUltimeiOpti() override { return NrUltimeiOpti; }
    void SetNrUltimeiOpti(int32_t value) override { NrUltimeiOpti = value; }
    void SalveazaSetari() override { ++Salvari; }
    int32_t NrUltimeiOpti = 0;
    int Salvari = 0;
    int Exporturi = 0;
    bool Sunet = false;
    QString FisierSunet;
};

} // namespace vitralo::testing
