#include "updater/UpdateInfo.h"

#include "updater/UpdateError.h"

#include <QList>

namespace vitralo {

// TODO(merge): read and write the client-dataset packet through TKVClientDataSet once
// the dataset files have landed; until then a plain "field=value" stand-in.
TUpdateInfo CitesteUpdateInfo(const QByteArray& packet)
{
    TUpdateInfo info;
    bool release = false;
    bool crc = false;
    for (const QByteArray& rawLine : packet.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0)
            continue;
        const QByteArray name = line.left(equals);
        const QString value = QString::fromUtf8(line.mid(equals + 1));
        if (name == "Release")
            info.Release = value.toInt(&release);
        else if (name == "CaleUpdate")
            info.CaleUpdate = value;
        else if (name == "FisierIstoric")
            info.FisierIstoric = value;
        else if (name == "Fisier")
            info.Fisier = value;
        else if (name == "CRC_Fisier")
            info.CRC_Fisier = value.toInt(&crc);
    }
    if (!release || !crc)
        throw EUpdateError("The update description is damaged.");
    return info;
}

QByteArray ScrieUpdateInfo(const TUpdateInfo& info)
{
    return "Release=" + QByteArray::number(info.Release) + "\nCaleUpdate=" + info.CaleUpdate.toUtf8() +
           "\nFisierIstoric=" + info.FisierIstoric.toUtf8() + "\nFisier=" + info.Fisier.toUtf8() +
           "\nCRC_Fisier=" + QByteArray::number(info.CRC_Fisier) + "\n";
}

}  // namespace vitralo
