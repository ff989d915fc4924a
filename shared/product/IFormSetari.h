#pragma once

#include <QString>

#include <cstdint>

namespace vitralo {

// The settings the optimisation window and the main window read without
// knowing the settings window. Holders share it through std::shared_ptr.
class IFormSetari {
public:
    virtual ~IFormSetari() = default;

    // Maximum nesting depth of cuts for the optimisers.
    virtual int32_t NivelMax() = 0;
    // Play a sound when an optimisation ends.
    virtual bool SunetSfarsitOpti() = 0;
    // The sound file to play.
    virtual QString FiserSunetSfarsitOpti() = 0;
    // Writes the cutting-table programs of the current optimisation.
    virtual void ExportaCNC() = 0;
    // Number of the last optimisation (the property NrUltimeiOpti).
    virtual int32_t GetNrUltimeiOpti() = 0;
    virtual void SetNrUltimeiOpti(int32_t value) = 0;
    virtual void SalveazaSetari() = 0;

protected:
    IFormSetari() = default;
    IFormSetari(const IFormSetari&) = default;
    IFormSetari& operator=(const IFormSetari&) = default;
};

} // namespace vitralo
