#pragma once

#include "optimisation/model/GeamOpti.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QIODevice;

namespace vitralo {

// Corner holes of the DXF formats.
struct TSetariGauri {
    double DistGaura = 0; // centre's distance from both edges of its pane corner, mm
    double Raza = 0; // hole radius, mm; no holes unless above 0
};

struct TCerc {
    double X = 0;
    double Y = 0;
    double R = 0;
};
using TArrayOfTCerc = std::vector<TCerc>;

// Shows a message of the export in a plain message box; writing goes on after it.
void AfiseazaMesajCNC(const QString& AText);

// The process-wide Bavelloni program number, 1 to 9999; the settings window
// sets it before an export and reads it back after.
extern int NrProgramBavelloni;

// Writes the programs of one glass type in one format into "ComandaUtilaje" of
// the data root and returns the written paths in AFisiere, each after a CR LF
// where the format says so. An empty result writes nothing and creates no
// folder; an unknown format name writes nothing. File errors reach the caller.
void GenereazaComandaUtilaj(
    const TGeamOpti& AGeam, const QString& AFormat, const TSetariGauri& AGauri, QString& AFisiere);

// The names of the formats, in the order they are looked up.
QStringList FormateDebitareCNC();

// NrOpti followed by as much of the code as keeps the name at 8 characters.
QString NumeFisierOptimizare(const TGeamOpti& AGeam);

// Deletes the file, creates it anew and runs the writer on it; a writer that
// fails leaves no half-written program behind.
void ScrieFisierComanda(const QString& AFisier, const std::function<void(QIODevice&)>& AScriere);

// Refuses, as a failed file creation, a file name taken from data that would
// leave its folder or hold characters file names cannot.
void VerificaNumeFisier(const QString& AFolder, const QString& ANume);

} // namespace vitralo
