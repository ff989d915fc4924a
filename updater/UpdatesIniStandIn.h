#pragma once

#include <QString>

namespace vitralo {

// TODO(merge): replace with the in-memory ini class of platform/ini once it lands.
QString CitesteValoareIni(const QString& fileName, const QString& section, const QString& key);
void ScrieValoareIni(const QString& fileName, const QString& section, const QString& key, const QString& value);

}  // namespace vitralo
