#include "platform/ini/MemIniFile.h"

#include "platform/codepage/CodePage.h"
#include "platform/files/SaveFile.h"
#include "platform/ini/FileErrors.h"
#include "platform/numerics/DateTime.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"
#include "platform/numerics/TypedDate.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

#include <stdexcept>

namespace vitralo {

namespace {

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// How many bytes at the end begin a UTF-8 letter that the file lacks the
// rest of; 0 when the end is whole.
qsizetype IncompleteUtf8Tail(const QByteArray& bytes)
{
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue; // a continuation byte: look further back for its lead
        const qsizetype length = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
        return length > back ? back : 0;
    }
    return 0;
}

QString Decode(const QByteArray& bytes, bool& utf8Bom)
{
    utf8Bom = false;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        utf8Bom = true;
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    }
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // A UTF-8 file cut inside its last letter is still UTF-8: read as the
    // code page, every letter of it would change when it is written again.
    const qsizetype cut = IncompleteUtf8Tail(bytes);
    if (cut > 0) {
        QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        text = whole(QByteArrayView(bytes).chopped(cut));
        if (!whole.hasError())
            return text;
    }
    return FromAnsi(bytes);
}

void CheckNoLineBreak(const QString& text, const char* what)
{
    if (text.contains(u'\n') || text.contains(u'\r'))
        throw std::invalid_argument(std::string("An ini ") + what + " cannot hold a line break");
}

} // namespace

TMemIniFile::TMemIniFile(const QString& fileName) : FFileName(fileName)
{
    FSections.push_back(TSection {});
    FSections.front().preamble = true;
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(file);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(file);
    Parse(Decode(bytes, FUtf8Bom));
}

void TMemIniFile::Parse(const QString& text)
{
    if (text.contains(QStringLiteral("\r\n")))
        FLineBreak = QStringLiteral("\r\n");
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text.at(end) != u'\n' && text.at(end) != u'\r')
            ++end;
        TLine line;
        line.raw = text.mid(start, end - start);
        qsizetype next = end;
        if (next < text.size()) {
            if (text.at(next) == u'\r' && next + 1 < text.size() && text.at(next + 1) == u'\n')
                next += 2;
            else
                next += 1;
        }
        line.eol = text.mid(end, next - end);
        start = next;

        const QString trimmed = line.raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']') && trimmed.size() >= 2) {
            TSection section;
            section.header = line;
            section.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            FSections.push_back(std::move(section));
            continue;
        }
        if (!trimmed.isEmpty() && !trimmed.startsWith(u';')) {
            const qsizetype equals = trimmed.indexOf(u'=');
            if (equals > 0) {
                line.isEntry = true;
                line.key = trimmed.left(equals).trimmed();
                line.value = trimmed.mid(equals + 1).trimmed();
            }
        }
        FSections.back().lines.push_back(std::move(line));
    }
}

TMemIniFile::TSection* TMemIniFile::FindSection(const QString& name)
{
    for (TSection& section : FSections) {
        if (!section.preamble && SameName(section.name, name))
            return &section;
    }
    return nullptr;
}

const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& name) const
{
    return const_cast<TMemIniFile*>(this)->FindSection(name);
}

TMemIniFile::TLine* TMemIniFile::FindEntry(TSection& section, const QString& ident)
{
    for (TLine& line : section.lines) {
        if (line.isEntry && SameName(line.key, ident))
            return &line;
    }
    return nullptr;
}

const TMemIniFile::TLine* TMemIniFile::FindEntry(const TSection& section, const QString& ident)
{
    return FindEntry(const_cast<TSection&>(section), ident);
}

QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TSection* found = FindSection(section);
    if (found == nullptr)
        return defaultValue;
    const TLine* line = FindEntry(*found, ident);
    return line == nullptr ? defaultValue : line->value;
}

int TMemIniFile::ReadInteger(const QString& section, const QString& ident, int defaultValue) const
{
    QString text = ReadString(section, ident, QString());
    if (text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        text = u'$' + text.mid(2);
    return StrToIntDef(text, defaultValue);
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

double TMemIniFile::ReadFloat(const QString& section, const QString& ident, double defaultValue) const
{
    const QString text = ReadString(section, ident, QString());
    return text.isEmpty() ? defaultValue : StrToFloatDef(text, defaultValue);
}

TDateTime TMemIniFile::ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const
{
    const std::optional<QDate> date =
        ReadDateOfAnyOrder(ReadString(section, ident, QString()), DateTimeToQDate(vitralo::Date()));
    return date ? QDateToDateTime(*date) : defaultValue;
}

TMemIniFile::TSection& TMemIniFile::SectionForWrite(const QString& name)
{
    if (TSection* found = FindSection(name))
        return *found;
    CheckNoLineBreak(name, "section name");
    if (name.contains(u']'))
        throw std::invalid_argument("An ini section name cannot hold ']'");
    // A blank line between sections, as the file is usually laid out.
    TSection& last = FSections.back();
    const bool fileEmpty = FSections.size() == 1 && last.lines.empty();
    const bool endsBlank = !last.lines.empty() ? last.lines.back().raw.trimmed().isEmpty() : last.preamble;
    if (!fileEmpty && !endsBlank) {
        TLine blank;
        blank.eol = FLineBreak;
        last.lines.push_back(blank);
    }
    TSection section;
    section.name = name;
    section.header.raw = u'[' + name + u']';
    section.header.eol = FLineBreak;
    FSections.push_back(std::move(section));
    return FSections.back();
}

void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    CheckNoLineBreak(ident, "key");
    CheckNoLineBreak(value, "value");
    const QString key = ident.trimmed();
    if (key.isEmpty() || key.contains(u'=') || key.startsWith(u';') || key.startsWith(u'['))
        throw std::invalid_argument("Invalid ini key");
    TSection& target = SectionForWrite(section);
    const QString newValue = value.trimmed();
    if (TLine* line = FindEntry(target, key)) {
        if (line->value == newValue)
            return; // unchanged: the line keeps its bytes
        line->value = newValue;
        line->raw = line->key + u'=' + newValue;
        return;
    }
    TLine line;
    line.isEntry = true;
    line.key = key;
    line.value = newValue;
    line.raw = key + u'=' + newValue;
    line.eol = FLineBreak;
    // After the last entry, so that blank lines before the next section stay there.
    auto position = target.lines.end();
    while (position != target.lines.begin() && std::prev(position)->raw.trimmed().isEmpty())
        --position;
    target.lines.insert(position, std::move(line));
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, int value)
{
    WriteString(section, ident, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::WriteFloat(const QString& section, const QString& ident, double value)
{
    WriteString(section, ident, FloatToStr(value));
}

void TMemIniFile::WriteDate(const QString& section, const QString& ident, TDateTime value)
{
    // The same under every desktop locale: a file read under another is read alike.
    WriteString(section, ident, QLocale::c().toString(DateTimeToQDate(value), QStringLiteral("yyyy-MM-dd")));
}

bool TMemIniFile::SectionExists(const QString& section) const { return FindSection(section) != nullptr; }

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const TSection* found = FindSection(section);
    return found != nullptr && FindEntry(*found, ident) != nullptr;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const TSection& section : FSections) {
        if (section.preamble)
            continue;
        bool seen = false;
        for (const QString& name : names)
            seen = seen || SameName(name, section.name);
        if (!seen)
            names.append(section.name);
    }
    return names;
}

QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    if (const TSection* found = FindSection(section)) {
        for (const TLine& line : found->lines) {
            if (line.isEntry)
                keys.append(line.key);
        }
    }
    return keys;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList values;
    if (const TSection* found = FindSection(section)) {
        for (const TLine& line : found->lines) {
            if (line.isEntry)
                values.append(line.key + u'=' + line.value);
        }
    }
    return values;
}

void TMemIniFile::EraseSection(const QString& section)
{
    for (auto it = FSections.begin(); it != FSections.end();) {
        if (!it->preamble && SameName(it->name, section))
            it = FSections.erase(it);
        else
            ++it;
    }
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TSection* found = FindSection(section);
    if (found == nullptr)
        return;
    for (auto it = found->lines.begin(); it != found->lines.end(); ++it) {
        if (it->isEntry && SameName(it->key, ident)) {
            found->lines.erase(it);
            return;
        }
    }
}

void TMemIniFile::Clear()
{
    FSections.erase(FSections.begin() + 1, FSections.end());
    FSections.front().lines.clear();
}

QString TMemIniFile::Text() const
{
    std::vector<const TLine*> lines;
    for (const TSection& section : FSections) {
        if (!section.preamble)
            lines.push_back(&section.header);
        for (const TLine& line : section.lines)
            lines.push_back(&line);
    }
    QString text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i]->raw;
        // Only the file's own last line may lack a line break.
        if (!lines[i]->eol.isEmpty())
            text += lines[i]->eol;
        else if (i + 1 < lines.size())
            text += FLineBreak;
    }
    return text;
}

void TMemIniFile::UpdateFile()
{
    QByteArray bytes = FUtf8Bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += Text().toUtf8();
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        throw EFCreateError(file);
    if (file.write(bytes) != bytes.size() || !CommitWhole(file))
        throw EFCreateError(file);
}

} // namespace vitralo
