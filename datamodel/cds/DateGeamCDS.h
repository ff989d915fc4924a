#pragma once

#include "shared/data/KVClientDataSet.h"

namespace vitralo {

// The in-memory datasets that are not tables of the database: the order pair
// taken over from Planexa's export folders and the consumption result.
class TDateGeamCDS {
public:
    TDateGeamCDS();
    TDateGeamCDS(const TDateGeamCDS&) = delete;
    TDateGeamCDS& operator=(const TDateGeamCDS&) = delete;

    // Order headers and panes of a Planexa export; their structure comes from
    // the files, named DataDir5 + "ComGeamOpti.cds" and "DimGeamOpti.cds".
    TKVClientDataSet cdsComGeamOpti {QStringLiteral("cdsComGeamOpti")};
    TKVClientDataSet cdsDimGeamOpti {QStringLiteral("cdsDimGeamOpti")};
    // Consumption rows: created empty and open, without a change log.
    TKVClientDataSet cdsConsum {QStringLiteral("cdsConsum")};
};

// Defines the 24 consumption fields, in their order, on a closed dataset.
void DefineConsumFields(TFieldDefs& defs);

// The program's client-dataset module, set by the main window.
extern TDateGeamCDS* DateGeamCDS;

} // namespace vitralo
