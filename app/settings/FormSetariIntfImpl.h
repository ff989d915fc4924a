#pragma once

#include "shared/product/IFormSetari.h"

namespace vitralo {

class IUserPrompt;
class TOptiGeamBaza;
class TSetariModel;

// The settings the optimisation window reads, over the settings the settings
// window edits: one is made for each optimisation request and shared through
// std::shared_ptr. The settings, the result and the prompt outlive it.
class TFormSetariIntfImpl : public IFormSetari {
public:
    TFormSetariIntfImpl(TSetariModel& setari, TOptiGeamBaza& opti, IUserPrompt& prompt);

    int32_t NivelMax() override;
    bool SunetSfarsitOpti() override;
    QString FiserSunetSfarsitOpti() override;
    // The cutting-table programs of the result (ExportaCNC.h).
    void ExportaCNC() override;
    int32_t GetNrUltimeiOpti() override;
    void SetNrUltimeiOpti(int32_t value) override;
    void SalveazaSetari() override;

private:
    TSetariModel& FSetari;
    TOptiGeamBaza& FOpti;
    IUserPrompt& FPrompt;
};

} // namespace vitralo
