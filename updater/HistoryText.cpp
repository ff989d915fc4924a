#include "updater/HistoryText.h"

#include "platform/codepage/CodePage.h"

#include <QStringDecoder>

#include <optional>

namespace vitralo {

QString TextIstoric(const QByteArray& bytes)
{
    // Only a byte-order mark names an encoding here; the decoder drops the mark.
    if (const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes))
        return QStringDecoder(*encoding).decode(bytes);
    return FromAnsi(bytes);
}

} // namespace vitralo
