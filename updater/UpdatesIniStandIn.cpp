#include "updater/UpdatesIniStandIn.h"

#include "updater/UpdateError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace vitralo {

namespace {

QStringList ReadLines(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace("\r\n", "\n");
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

bool IsSection(const QString& line, QString* name)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith('[') || !trimmed.endsWith(']'))
        return false;
    *name = trimmed.mid(1, trimmed.size() - 2).trimmed();
    return true;
}

bool IsKey(const QString& line, const QString& key, QString* value)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0 || line.left(equals).trimmed().compare(key, Qt::CaseInsensitive) != 0)
        return false;
    *value = line.mid(equals + 1).trimmed();
    return true;
}

}  // namespace

QString CitesteValoareIni(const QString& fileName, const QString& section, const QString& key)
{
    bool inSection = false;
    for (const QString& line : ReadLines(fileName)) {
        QString name;
        QString value;
        if (IsSection(line, &name))
            inSection = name.compare(section, Qt::CaseInsensitive) == 0;
        else if (inSection && IsKey(line, key, &value))
            return value;
    }
    return {};
}

void ScrieValoareIni(const QString& fileName, const QString& section, const QString& key, const QString& value)
{
    QStringList lines = ReadLines(fileName);
    qsizetype sectionStart = -1;
    qsizetype insertAt = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        QString old;
        if (IsSection(lines[i], &name)) {
            if (sectionStart >= 0)
                break;
            if (name.compare(section, Qt::CaseInsensitive) == 0) {
                sectionStart = i;
                insertAt = i + 1;
            }
        } else if (sectionStart >= 0) {
            if (IsKey(lines[i], key, &old)) {
                lines[i] = key + "=" + value;
                insertAt = -2;
                break;
            }
            if (!lines[i].trimmed().isEmpty())
                insertAt = i + 1;
        }
    }
    if (sectionStart < 0) {
        lines << "[" + section + "]" << key + "=" + value;
    } else if (insertAt >= 0) {
        lines.insert(insertAt, key + "=" + value);
    }

    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EUpdateError(QString("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
    file.write((lines.join("\r\n") + "\r\n").toUtf8());
    if (!file.commit())
        throw EUpdateError(QString("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}

}  // namespace vitralo
