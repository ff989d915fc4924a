#include "datamodel/messages/MessageFormat.h"

namespace vitralo {

QString FormatMessage(const QString& pattern, const QStringList& arguments)
{
    QString text;
    text.reserve(pattern.size());
    int next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size()) {
            const QChar kind = pattern[i + 1];
            if (kind == u's' || kind == u'd') {
                if (next < arguments.size())
                    text += arguments[next];
                ++next;
                ++i;
                continue;
            }
            if (kind == u'%') {
                text += u'%';
                ++i;
                continue;
            }
        }
        text += c;
    }
    return text;
}

} // namespace vitralo
