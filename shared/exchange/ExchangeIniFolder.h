#pragma once

#include <QString>

namespace vitralo {

// Folder of "DataSet2Excel.ini" and "ImportExcel.ini", with a trailing
// separator; the main window sets it to the data root at start.
extern QString CaleIniDataSet2Excel;

// CaleIniDataSet2Excel, made the program's folder when still empty.
QString ExchangeIniFolder();

} // namespace vitralo
