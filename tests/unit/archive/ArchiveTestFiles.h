/*
 * Gives the archive tests their file access: making files with known contents and times, then
 * reading back what the archive code wrote.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

namespace vitralo::testing {

inline void WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // The marker text tells an absent file from an empty one, which reads as no bytes.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

inline void SetModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    // Append opens the file without truncating it, so only the time changes.
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
}

inline QStringList FilesBelow(const QString& folder)
{
    QStringList names;
    QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (info.isDir()) {
            for (const QString& inner : FilesBelow(info.absoluteFilePath()))
                names << info.fileName() + QLatin1Char('/') + inner;
            // A trailing slash marks a folder, so an empty folder shows too: {"Date/",
            // "Date/a.cds"}.
            names << info.fileName() + QLatin1Char('/');
        } else {
            names << info.fileName();
        }
    }
    names.sort();
    return names;
}

} // namespace vitralo::testing
