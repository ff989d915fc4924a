#pragma once

#include <QString>

namespace vitralo {

// The database servers whose SQL the program writes. SQL Server is a dialect
// of the texts only: there is no connection to one.
enum class TServerKind { Unknown, SQLite, PostgreSQL, MySQL, SqlServer };

// The kind a provider name stands for ("SQLite", "PostgreSQL", "MySQL",
// "SQL Server", compared exactly: the ini files and connections spell them
// so); any other text is Unknown.
TServerKind ServerKindOf(const QString& providerName);

// The provider name of a kind; empty for Unknown.
QString ProviderNameOf(TServerKind kind);

} // namespace vitralo
