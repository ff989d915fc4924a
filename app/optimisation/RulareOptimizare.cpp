#include "app/optimisation/RulareOptimizare.h"

#include "optimisation/engine/OptiGeam.h"
#include "optimisation/engine/OptiGeamBeam.h"
#include "optimisation/model/OptiGeamBaza.h"
#include "platform/numerics/FloatText.h"

#include <algorithm>
#include <cmath>

namespace vitralo {

void TMotorClasic::OptimizeazaGeamDupaIndex(
    int IndexGeam, int TimpPerCoala, int MaxRefolosireResturi, int NrAproxColi, bool swEstimareTimp)
{
    FMotor.OptimizeazaGeamDupaIndex(IndexGeam, TimpPerCoala, MaxRefolosireResturi, NrAproxColi, swEstimareTimp);
}
bool TMotorClasic::Oprit() const { return FMotor.swStopOptiComplet; }
void TMotorClasic::SetOprit(bool oprit) { FMotor.swStopOptiComplet = oprit; }
bool TMotorClasic::NuMaiExistaColiInStoc() const { return FMotor.swNuMaiExistaColiInStoc(); }
std::int64_t TMotorClasic::ContorTotal() const { return FMotor.NrIncercTotal; }
std::int64_t TMotorClasic::NrIncerc() const { return FMotor.NrIncerc; }
void TMotorClasic::SetEfort(int efort) { FMotor.SetEfort(efort); }

TMotorBeam::TMotorBeam(TOptiGeamBeam& motor) : TMotorClasic(motor), FBeam(motor) { }
std::int64_t TMotorBeam::ContorTotal() const { return FBeam.NrStariTotal; }

QString HintEfort(int efort)
{
    return QStringLiteral("Efort %1 din %2: baleiajul incearca PierdereMin %3..%4, adica %5 combinatii pe geam. Mai "
                          "mult efort inseamna praguri mai stricte, deci cautare mai lunga si plan cel putin la fel "
                          "de bun; mai putin efort inseamna optimizare mai rapida.")
        .arg(efort)
        .arg(8)
        .arg(9 - efort)
        .arg(8)
        .arg(2 * efort);
}

int CitesteTimpPerCoala(const QString& text)
{
    bool ok = false;
    const int valoare = text.trimmed().toInt(&ok);
    return ok && valoare != 0 ? valoare : 1;
}

bool TimpPerCoalaValid(const QString& text)
{
    bool ok = false;
    const int valoare = text.trimmed().toInt(&ok);
    return ok && valoare != 0;
}

QString FormatTimp(std::int64_t milisecunde)
{
    const std::int64_t secunde = std::max<std::int64_t>(0, milisecunde) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(secunde / 3600 % 24, 2, 10, QLatin1Char('0'))
        .arg(secunde / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(secunde % 60, 2, 10, QLatin1Char('0'));
}

TRulareOptimizare::TRulareOptimizare(TOptiGeamBaza& baza, IMotorOpti& clasic, IMotorOpti& beam, IClock& clock)
    : FBaza(baza), FClasic(clasic), FBeam(beam), FClock(clock)
{
}

void TRulareOptimizare::TransmiteCalibrarea()
{
    GlobalIncercariPeMs = FIncercariPeMs;
    GlobalStariPeMs = FStariPeMs;
    FClasic.SetEfort(FEfort);
    FBeam.SetEfort(FEfort);
}

void TRulareOptimizare::Calibreaza(
    std::int64_t ms, std::int64_t contor, std::int64_t& sumaMs, std::int64_t& sumaContor, int& rata)
{
    // A rate once measured stays for good: it is stored and read back by every later window.
    if (rata > 0)
        return;
    sumaMs += ms;
    sumaContor += contor;
    if (sumaMs >= 2000 && sumaContor > 0)
        rata = static_cast<int>(std::clamp<std::int64_t>(sumaContor / sumaMs, 1, 100000000));
}

void TRulareOptimizare::CalibreazaClasic(std::int64_t ms, std::int64_t incercari)
{
    Calibreaza(ms, incercari, FCalibMsClasic, FCalibIncerc, FIncercariPeMs);
}

void TRulareOptimizare::CalibreazaBeam(std::int64_t ms, std::int64_t stari)
{
    Calibreaza(ms, stari, FCalibMsBeam, FCalibStari, FStariPeMs);
}

void TRulareOptimizare::RuleazaMotor(IMotorOpti& motor, int index, int T, int M, bool clasic)
{
    const std::int64_t start = FClock.NowMs();
    const std::int64_t contor = motor.ContorTotal();
    motor.OptimizeazaGeamDupaIndex(index, T, M, 0, false);
    const std::int64_t ms = FClock.NowMs() - start;
    if (clasic)
        CalibreazaClasic(ms, motor.ContorTotal() - contor);
    else
        CalibreazaBeam(ms, motor.ContorTotal() - contor);
}

void TRulareOptimizare::OptimizeazaGeamCuAlgoritm(int index, int T, int M)
{
    TransmiteCalibrarea();
    const int algoritm = AlgoritmActiv();
    if (algoritm == AlgoritmClasic || algoritm == AlgoritmAmbele) {
        RuleazaMotor(FClasic, index, T, M, true);
        if (algoritm == AlgoritmClasic || OptiOprita())
            return;
    }
    RuleazaMotor(FBeam, index, std::max(T, 1000), M, false);
}

void TRulareOptimizare::OptimizeazaGeamulCurent(int index, int T)
{
    if (index < 0 || index >= static_cast<int>(FBaza.ListaGeamuri.size()))
        return;
    const double baza = AlgoritmActiv() == AlgoritmBeam ? std::max(T, 1000) : T;
    const int E = static_cast<int>(std::nearbyint(baza / 50.0));
    const std::int64_t start = FClock.NowMs();
    TransmiteCalibrarea();
    if (E >= 1)
        MotorActiv().OptimizeazaGeamDupaIndex(index, E, 0, 0, true);
    // The engines clear their stop flag when a run starts: a Stop pressed
    // during the estimate must end the glass here.
    if (OptiOprita())
        return;

    const int c = CitesteCoefEstimare ? CitesteCoefEstimare() : 25000;
    const double est = static_cast<double>(FClock.NowMs() - start) * c / 1000.0; // ms
    FUltimaEstimareMs = static_cast<std::int64_t>(est);
    if (AfiseazaTimpEstimat)
        AfiseazaTimpEstimat(FUltimaEstimareMs);

    // The sheets the estimate used bound the offcut reuse of the real run.
    const TGeamOpti& geam = FBaza.ListaGeamuri[static_cast<std::size_t>(index)];
    const int folosite = geam.StocColi - geam.ColiRamase;
    FUltimulM = folosite != 0 && geam.ColiRamase != 0 ? folosite : 100;
    OptimizeazaGeamCuAlgoritm(index, T, FUltimulM);

    const double timpOpti = static_cast<double>(TimpOptiMs());
    if (!OptiOprita() && timpOpti > 10000.0 && est > 1000.0) {
        const int corectat = static_cast<int>(std::nearbyint(c * ((3.0 * est + timpOpti) / 4.0) / est));
        if (ScrieCoefEstimare)
            ScrieCoefEstimare(corectat);
    }
    if ((FClasic.NuMaiExistaColiInStoc() || FBeam.NuMaiExistaColiInStoc()) && AfiseazaMesaj)
        AfiseazaMesaj(QStringLiteral("Nu mai exista coli in stoc pentru ") + geam.Cod + QStringLiteral(" !"));
}

void TRulareOptimizare::LaInceputOptiUnGeam()
{
    FInceputApel = FClock.NowMs();
    FSfarsitApel = -1;
    swTrebuieSunet = true;
}

void TRulareOptimizare::LaSfarsitOptiUnGeam() { FSfarsitApel = FClock.NowMs(); }

std::int64_t TRulareOptimizare::TimpOptiMs() const
{
    return (FSfarsitApel >= 0 ? FSfarsitApel : FClock.NowMs()) - FInceputApel;
}

void TRulareOptimizare::LaStopCoala()
{
    const std::int64_t nrIncerc = MotorActiv().NrIncerc();
    if (AfiseazaNrIncerc)
        AfiseazaNrIncerc(FormatFloat(QStringLiteral("#,###,##0"), static_cast<double>(nrIncerc)));
    if (swDeterminaTimpOptim) {
        ++testNr;
        testMedie += nrIncerc;
    }
    if (ProceseazaMesaje)
        ProceseazaMesaje();
}

bool TRulareOptimizare::IncepePrelucrarea()
{
    if (swInPrelucrare)
        return false;
    swInPrelucrare = true;
    return true;
}

void TRulareOptimizare::TerminaPrelucrarea()
{
    StergeStop();
    swInPrelucrare = false;
}

bool TRulareOptimizare::Comanda(const std::function<void()>& lucru)
{
    if (!IncepePrelucrarea())
        return false;
    try {
        lucru();
    } catch (...) {
        TerminaPrelucrarea();
        throw;
    }
    TerminaPrelucrarea();
    if (EmiteSunetSfarsit)
        EmiteSunetSfarsit();
    return true;
}

bool TRulareOptimizare::ButtonOptiSel(int index, int T)
{
    return Comanda([&] {
        if (swDeterminaTimpOptim)
            OptimizeazaGeamCuAlgoritm(index, T, 0);
        else
            OptimizeazaGeamulCurent(index, T);
    });
}

bool TRulareOptimizare::ButtonOptiTot(int T)
{
    return Comanda([&] {
        for (int i = 0; i < static_cast<int>(FBaza.ListaGeamuri.size()); ++i) {
            if (SelecteazaGeam)
                SelecteazaGeam(i);
            OptimizeazaGeamulCurent(i, T);
            if (OptiOprita())
                break;
        }
    });
}

void TRulareOptimizare::OptimizeazaListaGeamuri(int T)
{
    for (int i = 0; i < static_cast<int>(FBaza.ListaGeamuri.size()); ++i) {
        if (SelecteazaGeam)
            SelecteazaGeam(i);
        if (FBaza.ListaGeamuri[static_cast<std::size_t>(i)].Opti.empty())
            OptimizeazaGeamulCurent(i, T);
        if (OptiOprita())
            break;
    }
}

void TRulareOptimizare::Stop()
{
    FClasic.SetOprit(true);
    FBeam.SetOprit(true);
}

void TRulareOptimizare::StergeStop()
{
    FClasic.SetOprit(false);
    FBeam.SetOprit(false);
}

} // namespace vitralo
