#pragma once

#include "app/settings/SetariModel.h"

#include <QString>

namespace vitralo {

class IShell;
class TDataSet;

// What the consumption export reads from the settings window: the field
// names and sizes, the export folder and the chosen format.
struct TSetariExportConsum {
    TFormatExportConsum Format;
    QString FormatExport = QStringLiteral("FoxPro"); // the format box's text
};

// The position column: below 20 characters the first letter of the product
// and the position number, keeping the rightmost characters; otherwise the
// product cut to the size.
QString PozitieExport(const QString& produs, int pozitie, int marime);

// Rounded to three decimals, halves to even.
double RotunjireTreiZecimale(double value);

// An order name usable as a file name inside the export folder: separators,
// ".." and control characters each become "_".
QString NumeFisierExport(const QString& nume);

// The converter program beside the running program.
QString ProgramLentrix();

// Writes the consumption rows as a client-dataset file of thirteen fields,
// named and sized by the settings, as the export folder + the order name +
// ".cds", and starts the converter on it without waiting. Only the formats
// "FoxPro" and "dBase III" export; any other writes nothing and returns an
// empty name. A size that is not a whole number fails before anything is
// written, naming the field. The consumption dataset's filter is switched
// off at the end, also on failure. Returns the file written.
QString ExportaConsum(const QString& fileName, TDataSet& cdsConsum, const TSetariExportConsum& setari, IShell& shell,
    const QString& lentrix = ProgramLentrix());

} // namespace vitralo
