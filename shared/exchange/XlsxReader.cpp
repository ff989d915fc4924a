#include "shared/archive/ZipFile.h"
#include "shared/exchange/WorkbookError.h"
#include "shared/exchange/WorkbookReader.h"

#include "platform/files/FileErrorText.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <vector>

namespace vitralo {

namespace {

[[noreturn]] void Damaged(const QString& fileName, const QString& what)
{
    QString detail = what;
    while (detail.endsWith(u'.'))
        detail.chop(1);
    throw EWorkbookError(QStringLiteral("Fisierul Excel \"%1\" este deteriorat: %2.").arg(fileName, detail));
}

class TXlsxPackage {
public:
    TXlsxPackage(const QString& fileName, const TWorkbookLimits& limits) : FFileName(fileName), FLimits(limits)
    {
        try {
            FZip.Open(fileName, TZipMode::zmRead);
        } catch (const std::exception&) {
            // A file that cannot be read says why; one that reads is damaged.
            const QString reason = FileStateReason(fileName, TFileAction::Open);
            if (!reason.isEmpty())
                throw EWorkbookError(FileErrorMessage(TFileAction::Open, fileName, reason));
            Damaged(fileName, QStringLiteral("nu se poate citi ca arhiva zip"));
        }
        for (int i = 0; i < FZip.FileCount(); ++i)
            FIndex.insert(FZip.FileName(i).toLower(), i);
    }

    bool Has(const QString& part) const { return FIndex.contains(part.toLower()); }

    QByteArray Part(const QString& part) const
    {
        const auto it = FIndex.constFind(part.toLower());
        if (it == FIndex.constEnd())
            Damaged(FFileName, QStringLiteral("lipseste partea %1").arg(part));
        const TZipHeader& header = FZip.FileInfo(*it);
        // The size in the directory is checked again while unpacking, so a
        // part that claims little and unpacks to much is stopped as well.
        if (header.UncompressedSize > quint64(FLimits.MaxPartBytes))
            throw EWorkbookError(QStringLiteral("Fisierul Excel \"%1\" este prea mare: partea %2 are %3 octeti.")
                                     .arg(FFileName, part)
                                     .arg(header.UncompressedSize));
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(header.UncompressedSize));
        try {
            FZip.Read(*it, [&bytes](const char* data, std::size_t size) { bytes.append(data, qsizetype(size)); });
        } catch (const EZipException& error) {
            Damaged(FFileName, error.Message());
        }
        return bytes;
    }

    const QString& FileName() const { return FFileName; }
    const TWorkbookLimits& Limits() const { return FLimits; }

private:
    QString FFileName;
    TWorkbookLimits FLimits;
    TZipFile FZip;
    QHash<QString, int> FIndex;
};

QString ResolveTarget(const QString& base, const QString& target)
{
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : base + target;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part == QStringLiteral(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (!part.isEmpty() && part != QStringLiteral("."))
            parts << part;
    }
    return parts.join(QLatin1Char('/'));
}

// The target of the package's officeDocument relationship, empty when none.
QString OfficeDocumentTarget(const QByteArray& xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("Relationship") &&
            reader.attributes().value("Type").endsWith(QStringLiteral("/officeDocument")))
            return reader.attributes().value("Target").toString();
    }
    return {};
}

// Texts of the xml store characters that XML cannot hold (CR among them)
// as "_xHHHH_"; "_x005F_" escapes a literal '_'.
QString UnescapeText(const QString& text)
{
    if (!text.contains(QStringLiteral("_x")))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('_') && i + 6 < text.size() && text[i + 1] == QLatin1Char('x') &&
            text[i + 6] == QLatin1Char('_')) {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                result += QChar(code);
                i += 6;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

// Reads the text of a <si> or <is> element: its <t> texts and those of its
// runs, phonetic runs left out. The reader stands on the start element.
QString ReadRichText(QXmlStreamReader& reader)
{
    QString text;
    int depth = 1;
    bool phonetic = false;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            if (reader.name() == QStringLiteral("rPh"))
                phonetic = true;
            else if (reader.name() == QStringLiteral("t") && !phonetic) {
                text += UnescapeText(reader.readElementText(QXmlStreamReader::IncludeChildElements));
                --depth;
            }
        } else if (reader.isEndElement()) {
            --depth;
            if (reader.name() == QStringLiteral("rPh"))
                phonetic = false;
        }
    }
    return text;
}

void CheckXml(const QXmlStreamReader& reader, const TXlsxPackage& package, const QString& part)
{
    if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        Damaged(package.FileName(), QStringLiteral("%1: %2").arg(part, reader.errorString()));
}

std::vector<QString> ReadSharedStrings(const TXlsxPackage& package, const QString& part)
{
    std::vector<QString> strings;
    if (part.isEmpty() || !package.Has(part))
        return strings;
    QXmlStreamReader reader(package.Part(part));
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == QStringLiteral("si")) {
            if (static_cast<int>(strings.size()) >= package.Limits().MaxSharedStrings)
                throw EWorkbookError(
                    QStringLiteral("Fisierul Excel \"%1\" are prea multe texte.").arg(package.FileName()));
            strings.push_back(ReadRichText(reader));
        }
    }
    CheckXml(reader, package, part);
    return strings;
}

// For every cell style: whether its number format shows a date.
std::vector<bool> ReadDateStyles(const TXlsxPackage& package, const QString& part)
{
    std::vector<bool> dateStyles;
    if (part.isEmpty() || !package.Has(part))
        return dateStyles;
    QHash<int, QString> formats;
    QXmlStreamReader reader(package.Part(part));
    bool inCellXfs = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            const auto name = reader.name();
            if (name == QStringLiteral("numFmt"))
                formats.insert(
                    reader.attributes().value("numFmtId").toInt(), reader.attributes().value("formatCode").toString());
            else if (name == QStringLiteral("cellXfs"))
                inCellXfs = true;
            else if (name == QStringLiteral("xf") && inCellXfs) {
                if (static_cast<int>(dateStyles.size()) >= package.Limits().MaxCells)
                    Damaged(package.FileName(), QStringLiteral("prea multe stiluri de celula"));
                const int id = reader.attributes().value("numFmtId").toInt();
                dateStyles.push_back(IsDateNumberFormat(id, formats.value(id)));
            }
        } else if (reader.isEndElement() && reader.name() == QStringLiteral("cellXfs")) {
            inCellXfs = false;
        }
    }
    CheckXml(reader, package, part);
    return dateStyles;
}

// "B12" -> column 2, row 12; false for anything else.
bool ParseCellReference(QStringView reference, int& row, int& col)
{
    qsizetype at = 0;
    qint64 column = 0;
    while (at < reference.size() && reference[at].isLetter()) {
        const char16_t c = reference[at].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            return false;
        column = column * 26 + (c - u'A' + 1);
        if (column > TSheet::MaxCols)
            return false;
        ++at;
    }
    bool ok = false;
    const int number = reference.mid(at).toInt(&ok);
    if (column == 0 || !ok || number < 1 || number > TSheet::MaxRows)
        return false;
    row = number;
    col = static_cast<int>(column);
    return true;
}

void ReadSheetCells(const TXlsxPackage& package, const QString& part, const std::vector<QString>& strings,
    const std::vector<bool>& dateStyles, TSheet& sheet)
{
    QXmlStreamReader reader(package.Part(part));
    int row = 0;
    int col = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == QStringLiteral("row")) {
            bool ok = false;
            const int number = reader.attributes().value("r").toInt(&ok);
            row = ok ? number : row + 1;
            if (row < 1 || row > TSheet::MaxRows)
                Damaged(package.FileName(), QStringLiteral("numar de rand %1").arg(row));
            col = 0;
            continue;
        }
        if (reader.name() != QStringLiteral("c"))
            continue;
        const auto attributes = reader.attributes();
        const QString type = attributes.value("t").toString();
        const int style = attributes.value("s").toInt();
        if (attributes.hasAttribute("r")) {
            if (!ParseCellReference(attributes.value("r"), row, col))
                Damaged(package.FileName(), QStringLiteral("referinta de celula %1").arg(attributes.value("r")));
        } else {
            row = std::max(row, 1);
            if (++col > TSheet::MaxCols)
                Damaged(package.FileName(), QStringLiteral("prea multe coloane"));
        }

        QString value;
        QString inlineText;
        bool hasInline = false;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement() && reader.name() == QStringLiteral("c"))
                break;
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QStringLiteral("v"))
                value = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (reader.name() == QStringLiteral("is")) {
                inlineText = ReadRichText(reader);
                hasInline = true;
            }
        }

        TCell cell;
        if (type == QStringLiteral("s")) {
            bool ok = false;
            const qlonglong index = value.toLongLong(&ok);
            if (!ok || index < 0 || index >= qlonglong(strings.size()))
                Damaged(package.FileName(), QStringLiteral("textul cu numarul %1").arg(value));
            cell = {TCellKind::Text, 0, strings[size_t(index)]};
        } else if (type == QStringLiteral("inlineStr")) {
            cell = {TCellKind::Text, 0, hasInline ? inlineText : value};
        } else if (type == QStringLiteral("str")) {
            cell = {TCellKind::Text, 0, UnescapeText(value)};
        } else if (type == QStringLiteral("b")) {
            cell = {TCellKind::Boolean, value.trimmed() == QStringLiteral("1") ? 1.0 : 0.0, {}};
        } else if (type == QStringLiteral("e")) {
            cell = {TCellKind::Error, 0, value};
        } else if (type == QStringLiteral("d")) {
            if (!value.isEmpty()) {
                const auto serial = SerialFromDateText(value, sheet.Date1904());
                if (!serial)
                    Damaged(package.FileName(), QStringLiteral("data %1").arg(value));
                cell = {TCellKind::Date, *serial, {}};
            }
        } else if (!value.isEmpty()) {
            bool ok = false;
            const double number = value.toDouble(&ok);
            if (!ok)
                Damaged(package.FileName(), QStringLiteral("numarul %1").arg(value));
            const bool date = style >= 0 && style < int(dateStyles.size()) && dateStyles[size_t(style)];
            cell = {date ? TCellKind::Date : TCellKind::Number, number, {}};
        }
        if (cell.Kind == TCellKind::Empty)
            continue;
        if (sheet.CellCount() >= package.Limits().MaxCells)
            throw EWorkbookError(
                QStringLiteral("Fisierul Excel \"%1\" are prea multe celule.").arg(package.FileName()));
        sheet.SetCell(row, col, std::move(cell));
    }
    CheckXml(reader, package, part);
}

} // namespace

bool IsDateNumberFormat(int numFmtId, const QString& formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) ||
        (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 50 && numFmtId <= 58))
        return true;
    if (numFmtId < 164)
        return false;
    // Letters of a date or time outside quoted texts, escapes and [colour] parts.
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar c = formatCode[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (bracket) {
            bracket = c != QLatin1Char(']');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            bracket = true;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c)) {
            return true;
        }
    }
    return false;
}

std::optional<double> SerialFromDateText(const QString& text, bool date1904)
{
    QString normalised = text.trimmed();
    normalised.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime moment = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!moment.isValid()) {
        const QDate date = QDate::fromString(normalised, Qt::ISODate);
        if (!date.isValid())
            return std::nullopt;
        moment = QDateTime(date, QTime(0, 0));
    }
    double serial =
        double(QDate(1899, 12, 30).daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
    if (date1904)
        serial -= Date1904Offset;
    return serial;
}

std::optional<TSheet> ReadXlsxFirstSheet(const QString& fileName, const TWorkbookLimits& limits)
{
    const TXlsxPackage package(fileName, limits);
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    if (package.Has(QStringLiteral("_rels/.rels"))) {
        const QString target = OfficeDocumentTarget(package.Part(QStringLiteral("_rels/.rels")));
        if (!target.isEmpty())
            workbookPart = ResolveTarget(QString(), target);
    }
    const QString folder = workbookPart.contains(QLatin1Char('/'))
        ? workbookPart.left(workbookPart.lastIndexOf(QLatin1Char('/')) + 1)
        : QString();
    const QString relsPart = folder + QStringLiteral("_rels/") +
        workbookPart.mid(workbookPart.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral(".rels");

    QString firstSheetId;
    bool date1904 = false;
    {
        QXmlStreamReader reader(package.Part(workbookPart));
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement())
                continue;
            if (reader.name() == QStringLiteral("workbookPr")) {
                const auto value = reader.attributes().value("date1904");
                date1904 = value == QStringLiteral("1") || value == QStringLiteral("true");
            } else if (reader.name() == QStringLiteral("sheet") && firstSheetId.isEmpty()) {
                for (const auto& attribute : reader.attributes())
                    if (attribute.name() == QStringLiteral("id"))
                        firstSheetId = attribute.value().toString();
                if (firstSheetId.isEmpty())
                    Damaged(fileName, QStringLiteral("o foaie fara legatura"));
            }
        }
        CheckXml(reader, package, workbookPart);
    }
    if (firstSheetId.isEmpty())
        return std::nullopt;

    QString sharedStringsPart;
    QString stylesPart;
    QString sheetPart;
    {
        QXmlStreamReader reader(package.Part(relsPart));
        while (!reader.atEnd()) {
            reader.readNext();
            if (!reader.isStartElement() || reader.name() != QStringLiteral("Relationship"))
                continue;
            const auto attributes = reader.attributes();
            const QString target = ResolveTarget(folder, attributes.value("Target").toString());
            const auto type = attributes.value("Type");
            if (attributes.value("Id") == firstSheetId)
                sheetPart = target;
            else if (type.endsWith(QStringLiteral("/sharedStrings")))
                sharedStringsPart = target;
            else if (type.endsWith(QStringLiteral("/styles")))
                stylesPart = target;
        }
        CheckXml(reader, package, relsPart);
    }
    if (sheetPart.isEmpty())
        Damaged(fileName, QStringLiteral("lipseste prima foaie"));

    TSheet sheet;
    sheet.SetDate1904(date1904);
    ReadSheetCells(
        package, sheetPart, ReadSharedStrings(package, sharedStringsPart), ReadDateStyles(package, stylesPart), sheet);
    return sheet;
}

std::optional<TSheet> ReadFirstSheet(const QString& fileName, const TWorkbookLimits& limits)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EWorkbookError(FileErrorMessage(TFileAction::Open, file));
    const QByteArray signature = file.read(4);
    file.close();
    if (signature == QByteArray("PK\x03\x04", 4))
        return ReadXlsxFirstSheet(fileName, limits);
    return ReadXlsFirstSheet(fileName, limits);
}

} // namespace vitralo
