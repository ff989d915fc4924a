#pragma once

#include "platform/ini/MemIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

// Reads and writes one key of section "Updates" of an "Updates.ini".
inline void SetUpdatesKey(const QString& fileName, const QString& key, const QString& value)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    vitralo::TMemIniFile ini(fileName);
    ini.WriteString("Updates", key, value);
    ini.UpdateFile();
}

inline QString UpdatesKey(const QString& fileName, const QString& key)
{
    return vitralo::TMemIniFile(fileName).ReadString("Updates", key, "<missing>");
}
