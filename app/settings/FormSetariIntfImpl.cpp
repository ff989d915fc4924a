#include "app/settings/FormSetariIntfImpl.h"

#include "app/settings/ExportaCNC.h"
#include "app/settings/SetariModel.h"

namespace vitralo {

TFormSetariIntfImpl::TFormSetariIntfImpl(TSetariModel& setari, TOptiGeamBaza& opti, IUserPrompt& prompt)
    : FSetari(setari), FOpti(opti), FPrompt(prompt)
{
}

int32_t TFormSetariIntfImpl::NivelMax() { return FSetari.NivelMax(); }

bool TFormSetariIntfImpl::SunetSfarsitOpti() { return FSetari.SunetSfarsitOpti; }

QString TFormSetariIntfImpl::FiserSunetSfarsitOpti() { return FSetari.FisierSunetSfarsitOpti; }

void TFormSetariIntfImpl::ExportaCNC() { vitralo::ExportaCNC(FSetari, FOpti, FPrompt); }

int32_t TFormSetariIntfImpl::GetNrUltimeiOpti() { return FSetari.NrUltimeiOpti(); }

void TFormSetariIntfImpl::SetNrUltimeiOpti(int32_t value) { FSetari.SetNrUltimeiOpti(value); }

void TFormSetariIntfImpl::SalveazaSetari() { FSetari.Salveaza(); }

} // namespace vitralo
