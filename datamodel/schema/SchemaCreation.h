#pragma once

#include "platform/sqldataset/SqlConnection.h"

#include <QString>

#include <functional>

namespace vitralo {

// Creates every table of the database that `tableExists` does not know, in
// creation order, with its key and index. True when "ComNeexec" was missing:
// the sign of a new database.
bool CreateMissingTables(TSqlConnection& connection, const std::function<bool(const QString&)>& tableExists);

} // namespace vitralo
