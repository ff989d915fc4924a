#include "updater/HistoryText.h"

#include <QStringDecoder>

#include <optional>

namespace vitralo {

namespace {

// TODO(merge): FromAnsi of platform/codepage once it lands.
QString FromAnsiStandIn(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1250");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

}  // namespace

QString TextIstoric(const QByteArray& bytes)
{
    // Only a byte-order mark names an encoding here; the decoder drops the mark.
    if (const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*encoding).decode(bytes);
    return FromAnsiStandIn(bytes);
}

}  // namespace vitralo
