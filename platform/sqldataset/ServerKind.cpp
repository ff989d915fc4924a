#include "platform/sqldataset/ServerKind.h"

#include <array>
#include <utility>

namespace vitralo {

namespace {

constexpr std::array<std::pair<TServerKind, const char*>, 4> providerNames = {{
    {TServerKind::SQLite, "SQLite"},
    {TServerKind::PostgreSQL, "PostgreSQL"},
    {TServerKind::MySQL, "MySQL"},
    {TServerKind::SqlServer, "SQL Server"},
}};

} // namespace

TServerKind ServerKindOf(const QString& providerName)
{
    for (const auto& [kind, name] : providerNames) {
        if (providerName == QLatin1String(name))
            return kind;
    }
    return TServerKind::Unknown;
}

QString ProviderNameOf(TServerKind kind)
{
    for (const auto& [known, name] : providerNames) {
        if (known == kind)
            return QString::fromLatin1(name);
    }
    return {};
}

} // namespace vitralo
