#pragma once
// Prepared reports sent to a printer.
#include "platform/report/PreparedReport.h"

class QPrinter;

namespace vitralo {

// Prints every page, or the printer's page range when one is set.
void PrintReport(const TPreparedReport& report, QPrinter& printer);

} // namespace vitralo
