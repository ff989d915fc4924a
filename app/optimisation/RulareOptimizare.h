#pragma once
// How the optimisation window runs its two engines, without the window: the
// algorithm in force, the short estimate run before each glass and the time
// estimate it gives, the correction of the estimate's coefficient, the
// calibration of the engines' speed, the busy flag, the stop flags and the
// timing mode. The clock is injected; the engines are reached through
// IMotorOpti so that tests can run a fake one.

#include "platform/clock/Clock.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace vitralo {

class TOptiGeam;
class TOptiGeamBeam;
class TOptiGeamBaza;

// What the controller needs of an engine.
class IMotorOpti {
public:
    virtual ~IMotorOpti() = default;
    virtual void OptimizeazaGeamDupaIndex(
        int IndexGeam, int TimpPerCoala, int MaxRefolosireResturi, int NrAproxColi, bool swEstimareTimp) = 0;
    virtual bool Oprit() const = 0;
    virtual void SetOprit(bool oprit) = 0;
    virtual bool NuMaiExistaColiInStoc() const = 0;
    // Layouts (classic) or states (beam) counted since the engine was prepared; only grows.
    virtual std::int64_t ContorTotal() const = 0;
    // Layouts counted on the current rectangle.
    virtual std::int64_t NrIncerc() const = 0;
    virtual void SetEfort(int efort) = 0;
};

// The two real engines behind the interface.
class TMotorClasic : public IMotorOpti {
public:
    explicit TMotorClasic(TOptiGeam& motor) : FMotor(motor) { }
    void OptimizeazaGeamDupaIndex(int, int, int, int, bool) override;
    bool Oprit() const override;
    void SetOprit(bool oprit) override;
    bool NuMaiExistaColiInStoc() const override;
    std::int64_t ContorTotal() const override;
    std::int64_t NrIncerc() const override;
    void SetEfort(int efort) override;

protected:
    TOptiGeam& FMotor;
};

class TMotorBeam : public TMotorClasic {
public:
    explicit TMotorBeam(TOptiGeamBeam& motor);
    std::int64_t ContorTotal() const override;

private:
    TOptiGeamBeam& FBeam;
};

// Algorithm numbers.
inline constexpr int AlgoritmClasic = 0; // the timing mode only
inline constexpr int AlgoritmBeam = 1;
inline constexpr int AlgoritmAmbele = 2;

// The slider's hint for an effort of 1..8.
QString HintEfort(int efort);
// The whole number of the time-per-sheet text, milliseconds; 0 (or a text
// that is no number, which the edit never keeps) becomes 1.
int CitesteTimpPerCoala(const QString& text);
// A valid time-per-sheet text: a non-zero whole number.
bool TimpPerCoalaValid(const QString& text);
// A time span as "hh:nn:ss".
QString FormatTimp(std::int64_t milisecunde);

class TRulareOptimizare {
public:
    TRulareOptimizare(TOptiGeamBaza& baza, IMotorOpti& clasic, IMotorOpti& beam, IClock& clock);

    // Settings in force.
    int FAlgoritm = AlgoritmBeam;
    int FEfort = 8;
    int FIncercariPeMs = 0;
    int FStariPeMs = 0;
    bool swDeterminaTimpOptim = false;

    // Calibration sums of this window.
    std::int64_t FCalibMsClasic = 0;
    std::int64_t FCalibIncerc = 0;
    std::int64_t FCalibMsBeam = 0;
    std::int64_t FCalibStari = 0;

    // Timing-mode counts of the engines' stops on a rectangle.
    int testNr = 0;
    std::int64_t testMedie = 0;

    // What the window does for the controller (empty: nothing).
    std::function<void(int index)> SelecteazaGeam; // selects the glass's grid row
    std::function<void(std::int64_t ms)> AfiseazaTimpEstimat;
    std::function<void(const QString&)> AfiseazaMesaj;
    std::function<void(const QString&)> AfiseazaNrIncerc;
    std::function<void()> ProceseazaMesaje;
    std::function<void()> EmiteSunetSfarsit; // after a command; the window decides whether it plays
    std::function<int()> CitesteCoefEstimare; // the stored coefficient (25000 when empty)
    std::function<void(int)> ScrieCoefEstimare;

    int AlgoritmActiv() const { return swDeterminaTimpOptim ? AlgoritmClasic : FAlgoritm; }
    IMotorOpti& MotorActiv() { return AlgoritmActiv() == AlgoritmBeam ? FBeam : FClasic; }

    // Hands the calibrated rates and the effort to the engines.
    void TransmiteCalibrarea();
    void CalibreazaClasic(std::int64_t ms, std::int64_t incercari);
    void CalibreazaBeam(std::int64_t ms, std::int64_t stari);

    // Runs glass `index` with the algorithm in force.
    void OptimizeazaGeamCuAlgoritm(int index, int T, int M);
    // The estimate run, then the real run of glass `index`.
    void OptimizeazaGeamulCurent(int index, int T);

    // Engine hooks.
    void LaInceputOptiUnGeam();
    void LaSfarsitOptiUnGeam();
    void LaStopCoala();
    // Elapsed time of the current or last engine call.
    std::int64_t TimpOptiMs() const;
    bool TrebuieSunet() const { return swTrebuieSunet; }
    void SunetEmis() { swTrebuieSunet = false; }

    // Commands; each does nothing while busy and returns whether it ran.
    bool ButtonOptiSel(int index, int T);
    bool ButtonOptiTot(int T);
    // The glass types without a result, in list order; the caller holds the busy flag.
    void OptimizeazaListaGeamuri(int T);
    void Stop();
    bool OptiOprita() const { return FClasic.Oprit() || FBeam.Oprit(); }
    void StergeStop();

    bool InPrelucrare() const { return swInPrelucrare; }
    // Sets the busy flag; false when it was set already.
    bool IncepePrelucrarea();
    void TerminaPrelucrarea();

    // Last figures, for tests and the window.
    std::int64_t UltimaEstimareMs() const { return FUltimaEstimareMs; }
    int UltimulM() const { return FUltimulM; }

private:
    // Runs a command under the busy flag: clears the flags after it and lets
    // the window play the end sound.
    bool Comanda(const std::function<void()>& lucru);
    void Calibreaza(std::int64_t ms, std::int64_t contor, std::int64_t& sumaMs, std::int64_t& sumaContor, int& rata);
    void RuleazaMotor(IMotorOpti& motor, int index, int T, int M, bool clasic);

    TOptiGeamBaza& FBaza;
    IMotorOpti& FClasic;
    IMotorOpti& FBeam;
    IClock& FClock;
    bool swInPrelucrare = false;
    bool swTrebuieSunet = false;
    std::int64_t FInceputApel = 0;
    std::int64_t FSfarsitApel = -1; // -1: the call still runs
    std::int64_t FUltimaEstimareMs = 0;
    int FUltimulM = 0;
};

} // namespace vitralo
