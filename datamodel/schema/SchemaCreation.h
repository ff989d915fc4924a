#pragma once

#include "platform/sqldataset/SqlConnection.h"
#include "shared/sql/SqlColumnChange.h"

#include <QString>

#include <functional>

namespace vitralo {

// Creates every table of the database that `tableExists` does not know, in
// creation order, with its key and index. True when "ComNeexec" was missing:
// the sign of a new database.
// Each table is made by the builder `builderOf` gives for its name (the
// first overload builds every table straight from its description).
bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists);
bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists,
    const std::function<TTableBuilder(const QString&)>& builderOf);

} // namespace vitralo
