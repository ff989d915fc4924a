// Runs the classic optimiser over bin-packing instances as the optimisation
// window would (one glass type, stock sheets through the callback, the sweep
// of 2 x effort variants) and prints one JSON line per instance.
//
//   bench_optimiser [--instances DIR] [--instance SET/NAME]... [--time MS]
//                   [--rate LAYOUTS_PER_MS] [--effort 1..8] [--kerf MM]
//                   [--min-strip MM] [--waste-either MM] [--waste-both MM]
//                   [--no-rotate] [--first-cut any|horizontal|vertical]
//                   [--stages N] [--bin-copies] [--engine classic|beam|both]
//                   [--state-rate STATES_PER_MS] [--beam-min-time MS]
//                   [--sheet-estimate] [--trees FILE]
//
// The engines get the arguments the optimisation window passes: no estimate
// of the sheets a glass needs (0). --sheet-estimate passes the area lower
// bound instead, which adds a horizontal-first pass per sheet on instances
// above 15 sheets (a run the window never makes).
// Every plan is checked: panes inside their stock, apart by the kerf, cut
// within the stage limit, each requested piece placed once or counted as
// unplaced; the faults go to stderr and the exit code is 2.
// --trees appends each instance's cut trees to FILE as text, one line per
// sheet, after a line "instance SET/NAME".
//
// --engine: "Clasic", "Beam (nou)" or "Ambele - pastreaza cel mai bun" as
// the optimisation window runs them (the beam with at least --beam-min-time
// ms per sheet, 1000 as in the window; 0 compares the engines at equal time).
// --rate 0 limits every stock rectangle by the clock (--time ms); a positive
// rate limits it to time x rate layouts, which makes the results repeatable.

#include "bench/optimiser/AllocationCounter.h"
#include "bench/optimiser/BenchInstance.h"
#include "optimisation/engine/OptiGeamBeam.h"
#include "optimisation/model/CutTreeText.h"
#include "optimisation/model/PlanValidity.h"
#include "optimisation/stream/OptimizareStream.h"
#include "platform/process/ProcessStart.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

using namespace vitralo;

namespace {

struct Optiuni {
    QString folder = QStringLiteral(VITRALO_BENCH_INSTANCES);
    std::vector<QString> instante;
    int timp = 100;
    int rata = 100;
    int rataStari = 20;
    int timpMinimBeam = 1000;
    std::string motor = "classic";
    int efort = 8;
    int etape = 0;
    bool coliLimitate = false;
    bool estimareColi = false;
    std::string fisierArbori;
    TSetariProfile setari;
};

Optiuni CitesteOptiunile(int argc, char** argv)
{
    Optiuni o;
    o.setari.Rotire = true;
    o.setari.RefolosireResturi = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto valoare = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::runtime_error("missing value after " + a);
            return argv[++i];
        };
        if (a == "--instances")
            o.folder = QString::fromStdString(valoare());
        else if (a == "--instance")
            o.instante.push_back(QString::fromStdString(valoare()));
        else if (a == "--time")
            o.timp = std::stoi(valoare());
        else if (a == "--rate")
            o.rata = std::stoi(valoare());
        else if (a == "--beam-min-time")
            o.timpMinimBeam = std::stoi(valoare());
        else if (a == "--state-rate")
            o.rataStari = std::stoi(valoare());
        else if (a == "--engine") {
            o.motor = valoare();
            if (o.motor != "classic" && o.motor != "beam" && o.motor != "both")
                throw std::runtime_error("--engine takes classic, beam or both");
        } else if (a == "--effort")
            o.efort = std::stoi(valoare());
        else if (a == "--kerf")
            o.setari.GrosimeDisc = std::stod(valoare());
        else if (a == "--min-strip")
            o.setari.LatMinTaiere = std::stoi(valoare());
        else if (a == "--waste-either")
            o.setari.AruncaXsauY = std::stoi(valoare());
        else if (a == "--waste-both")
            o.setari.AruncaXsiY = std::stoi(valoare());
        else if (a == "--no-rotate")
            o.setari.Rotire = false;
        else if (a == "--stages")
            o.etape = std::stoi(valoare());
        else if (a == "--bin-copies")
            o.coliLimitate = true;
        else if (a == "--sheet-estimate")
            o.estimareColi = true;
        else if (a == "--trees")
            o.fisierArbori = valoare();
        else if (a == "--first-cut") {
            const std::string v = valoare();
            if (v == "any")
                o.setari.DirPrimaTaietura = TDirPrimaTaietura::ptIndiferent;
            else if (v == "horizontal")
                o.setari.DirPrimaTaietura = TDirPrimaTaietura::ptOrizontal;
            else if (v == "vertical")
                o.setari.DirPrimaTaietura = TDirPrimaTaietura::ptVertical;
            else
                throw std::runtime_error("--first-cut takes any, horizontal or vertical");
        } else
            throw std::runtime_error("unknown option " + a);
    }
    return o;
}

std::string Json(const QString& s)
{
    std::string r = "\"";
    for (char c : s.toStdString()) {
        if (c == '"' || c == '\\')
            r += '\\';
        r += c;
    }
    return r + "\"";
}

// Runs one instance and prints its line; false when a plan is not valid.
bool RuleazaInstanta(const Optiuni& o, const QString& prefix, const QString& nume)
{
    const bench::Instanta inst = bench::CitesteInstanta(prefix, nume);
    TOptiGeamBaza baza;
    bench::AdaugaInstanta(baza, inst, o.setari);
    const TArrayOfTCoala coli = bench::ColiDin(inst, !o.coliLimitate);

    TOptiGeam clasic;
    TOptiGeamBeam beam;
    for (TOptiGeam* m : {static_cast<TOptiGeam*>(&clasic), static_cast<TOptiGeam*>(&beam)}) {
        m->OnGetListaColi = [&coli](const QString&, const QString&, TSursaGeam, TArrayOfTCoala& l) { l = coli; };
        m->Initializari(&baza, o.etape, nullptr, false);
        m->SetEfort(o.efort);
    }
    GlobalIncercariPeMs = o.rata;
    GlobalStariPeMs = o.rataStari;

    const std::int64_t limita = inst.LimitaInferioara();
    const std::uint64_t alocariInainte = bench::AlocariPanaAcum();
    const auto start = std::chrono::steady_clock::now();
    if (o.motor != "beam")
        clasic.OptimizeazaGeamDupaIndex(0, o.timp, 10, o.estimareColi ? int(limita) : 0, false);
    const auto mijloc = std::chrono::steady_clock::now();
    if (o.motor != "classic" && !clasic.swStopOptiComplet)
        beam.OptimizeazaGeamDupaIndex(0, std::max(o.timp, o.timpMinimBeam), 10, 0, false);
    const auto sfarsit = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(sfarsit - start).count();
    const double msClasic = std::chrono::duration<double, std::milli>(mijloc - start).count();
    const double msBeam = std::chrono::duration<double, std::milli>(sfarsit - mijloc).count();
    const std::uint64_t alocari = bench::AlocariPanaAcum() - alocariInainte;

    // The plan as stored, dated 0: comparable across runs and machines.
    baza.ListaGeamuri[0].DataOpti = 0;
    QByteArray inregistrare;
    WriteOptimizare(inregistrare, baza.ListaGeamuri[0]);
    const QByteArray amprenta = QCryptographicHash::hash(inregistrare, QCryptographicHash::Sha256).toHex();

    const TGeamOpti& g = baza.ListaGeamuri[0];
    int plasate = 0;
    for (const TOptimizat& opt : g.Opti)
        PentruFiecareNod(opt.PasTaiere.get(), [&](const TPasTaiere& n) { plasate += n.Geam ? 1 : 0; });
    TVerificarePlan verificare = VerificaPlan(g, o.etape);
    const std::size_t neplasate = g.ListaInit.size() - std::size_t(plasate);
    if (verificare.Neplasate.size() != neplasate)
        verificare.Erori.push_back(std::to_string(verificare.Neplasate.size()) + " pieces missing from the plan, " +
            std::to_string(neplasate) + " reported unplaced");
    for (const std::string& e : verificare.Erori)
        std::cerr << nume.toStdString() << ": " << e << "\n";
    if (!o.fisierArbori.empty()) {
        std::ofstream arbori(o.fisierArbori, std::ios::app);
        arbori << "instance " << nume.toStdString() << "\n" << TextPlan(g.Opti);
        if (!arbori)
            throw std::runtime_error("cannot write " + o.fisierArbori);
    }
    const std::int64_t incercari = clasic.NrIncercTotal;
    const std::int64_t stari = beam.NrStariTotal;
    // Area of the used stock not covered by panes, whatever the waste limits call an offcut.
    const double arieFolosita = g.SupTotalIntratMP() * 1000000.0;
    const double neacoperit =
        arieFolosita > 0 ? 100.0 * (arieFolosita - double(inst.ArieTotalaPiese())) / arieFolosita : 0.0;
    std::printf(
        "{\"instance\":%s,\"items\":%zu,\"sheets\":%d,\"lower_bound\":%lld,\"unplaced\":%zu,"
        "\"unused_pct\":%.2f,\"waste_pct\":%.4f,\"offcut_pct\":%.4f,\"offcuts\":%d,\"cuts\":%d,\"cut_length\":%d,"
        "\"layouts\":%lld,\"wall_ms\":%.1f,\"layouts_per_ms\":%.1f,\"states\":%lld,\"states_per_ms\":%.1f,"
        "\"allocations\":%llu,\"allocations_per_layout\":%.5f,\"engine\":\"%s\",\"effort\":%d,"
        "\"time_ms\":%d,\"rate\":%d,\"state_rate\":%d,\"sheet_estimate\":%lld,\"valid\":%s,\"faults\":%zu,"
        "\"stream_sha256\":\"%s\"}\n",
        Json(nume).c_str(), g.ListaInit.size(), g.vNrColiIn, static_cast<long long>(limita), neplasate, neacoperit,
        g.vPierdere, g.vCapeti, g.vNrCapetiOut, g.vNrTai, g.vLungTai, static_cast<long long>(incercari), ms,
        msClasic > 0 ? incercari / msClasic : 0.0, static_cast<long long>(stari), msBeam > 0 ? stari / msBeam : 0.0,
        static_cast<unsigned long long>(alocari),
        incercari + stari > 0 ? double(alocari) / double(incercari + stari) : 0.0, o.motor.c_str(), o.efort, o.timp,
        o.rata, o.rataStari, static_cast<long long>(o.estimareColi ? limita : 0),
        verificare.Erori.empty() ? "true" : "false", verificare.Erori.size(), amprenta.constData());
    std::fflush(stdout);
    return verificare.Erori.empty();
}

} // namespace

int main(int argc, char** argv)
{
    vitralo::PrepareProcess(argv); // as the programs run
    QCoreApplication app(argc, argv);
    try {
        const Optiuni o = CitesteOptiunile(argc, argv);
        const QDir folder(o.folder);
        std::vector<QString> prefixe;
        if (o.folder.isEmpty())
            throw std::runtime_error("no instance folder: give --instances DIR or configure VITRALO_BENCH_INSTANCES");
        if (o.instante.empty())
            prefixe = bench::PrefixeleDin(o.folder);
        else
            for (const QString& n : o.instante)
                prefixe.push_back(folder.filePath(n));
        if (prefixe.empty())
            throw std::runtime_error("no instances in " + o.folder.toStdString());
        bool toateValide = true;
        for (const QString& p : prefixe)
            toateValide = RuleazaInstanta(o, p, folder.relativeFilePath(p)) && toateValide;
        if (!toateValide)
            return 2;
    } catch (const std::exception& e) {
        std::cerr << "bench_optimiser: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
