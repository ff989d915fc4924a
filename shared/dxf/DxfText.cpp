#include "shared/dxf/DxfText.h"

#include "platform/codepage/CodePage.h"
#include "shared/utils/NumberText.h"

#include <QStringDecoder>

#include <cmath>

namespace vitralo {

QString DxfFloatText(double value) { return FloatToTextSep(u'.', value); }

double DxfTextToFloat(QStringView text, double implicit)
{
    // Long texts are not numbers; the guard keeps a damaged file cheap to read.
    if (text.isEmpty() || text.size() > 400)
        return implicit;
    const double valoare = DotTextToFloatOr(text.toString(), implicit);
    return std::isfinite(valoare) ? valoare : implicit;
}

QByteArray DxfAnsiBytes(const QString& text) { return ToAnsi(text); }

QString DxfDecodeText(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    return FromAnsi(bytes);
}

} // namespace vitralo
