#include "shared/utils/NlsText.h"

#include "platform/numerics/NumericErrors.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/unorm2.h>
#include <unicode/usearch.h>
#include <unicode/utf16.h>

#include <memory>

namespace vitralo {

bool NlsFindAvailable = true;

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};
struct SearchCloser {
    void operator()(UStringSearch* search) const { usearch_close(search); }
};

// Primary strength: letters compare by base letter only, so case and
// accents are ignored.
UCollator* RootCollator()
{
    thread_local std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UCollator, CollatorCloser> opened(ucol_open("", &status));
        if (U_FAILURE(status))
            return std::unique_ptr<UCollator, CollatorCloser>();
        ucol_setStrength(opened.get(), UCOL_PRIMARY);
        return opened;
    }();
    return collator.get();
}

struct NlsUnavailable { };

int LinguisticFind(const QString& text, const QString& value, bool startsWith, int& foundLength)
{
    UCollator* collator = RootCollator();
    if (collator == nullptr)
        throw NlsUnavailable {};
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UStringSearch, SearchCloser> search(usearch_openFromCollator(
        reinterpret_cast<const UChar*>(value.utf16()), static_cast<int32_t>(value.size()),
        reinterpret_cast<const UChar*>(text.utf16()), static_cast<int32_t>(text.size()), collator, nullptr, &status));
    if (U_FAILURE(status))
        throw NlsUnavailable {};
    const int32_t position = usearch_first(search.get(), &status);
    if (U_FAILURE(status))
        throw NlsUnavailable {};
    if (position == USEARCH_DONE || (startsWith && position != 0))
        return -1;
    foundLength = usearch_getMatchedLength(search.get());
    return position;
}

int PlainFind(const QString& text, const QString& value, bool startsWith, int& foundLength)
{
    int position = -1;
    if (startsWith) {
        position = text.left(value.size()).compare(value, Qt::CaseInsensitive) == 0 ? 0 : -1;
    } else {
        position = static_cast<int>(text.toUpper().indexOf(value.toUpper()));
    }
    if (position >= 0)
        foundLength = static_cast<int>(value.size());
    return position;
}

} // namespace

int FindTextNls(const QString& text, const QString& value, bool startsWith, int& foundLength)
{
    foundLength = 0;
    if (text.isEmpty() || value.isEmpty())
        return -1;
    if (NlsFindAvailable) {
        try {
            return LinguisticFind(text, value, startsWith, foundLength);
        } catch (const NlsUnavailable&) {
            NlsFindAvailable = false;
        }
    }
    return PlainFind(text, value, startsWith, foundLength);
}

QString RemoveDiacritics(const QString& text)
{
    // ICU would pass a lone surrogate through; the original refused it.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate())
            throw EConvertError(QStringLiteral("Invalid Unicode (%1) in string at position %2").arg(QString(c)).arg(i));
    }
    if (text.isEmpty())
        return QString();

    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    if (U_FAILURE(status))
        throw EConvertError(QStringLiteral("Unknown error code %1").arg(static_cast<int>(status)));
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = static_cast<int32_t>(text.size());
    const int32_t needed = unorm2_normalize(nfd, source, length, nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        throw EConvertError(QStringLiteral("Unknown error code %1").arg(static_cast<int>(status)));
    std::u16string decomposed(static_cast<size_t>(needed), u'\0');
    status = U_ZERO_ERROR;
    unorm2_normalize(nfd, source, length, reinterpret_cast<UChar*>(decomposed.data()), needed, &status);
    if (U_FAILURE(status))
        throw EConvertError(QStringLiteral("Unknown error code %1").arg(static_cast<int>(status)));

    QString result;
    result.reserve(needed);
    int32_t i = 0;
    while (i < needed) {
        const int32_t start = i;
        UChar32 codePoint = 0;
        U16_NEXT(decomposed.data(), i, needed, codePoint);
        const int8_t category = u_charType(codePoint);
        if (category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK)
            continue;
        result.append(QStringView(decomposed.data() + start, i - start));
    }
    return result;
}

} // namespace vitralo
