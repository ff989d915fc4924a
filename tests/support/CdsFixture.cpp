#include "support/CdsFixture.h"

#include "platform/dataset/DataSetError.h"

#include <QStringList>

namespace vitralo::testing {

namespace {

// Splits a row at unescaped bars; escapes are kept for Unescape.
QStringList SplitRow(const QString& text)
{
    QStringList pieces;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == QLatin1Char('|')) {
            pieces << current;
            current.clear();
        } else {
            current += text[i];
        }
    }
    pieces << current;
    return pieces;
}

// The value of one piece: Null for \N, otherwise the unescaped text.
QVariant PieceValue(QString piece, TFieldType type)
{
    piece = piece.trimmed();
    if (piece == QLatin1String("\\N"))
        return {};
    if (piece.size() >= 2 && piece.startsWith(QLatin1Char('"')) && piece.endsWith(QLatin1Char('"')))
        piece = piece.mid(1, piece.size() - 2);
    QString text;
    for (qsizetype i = 0; i < piece.size(); ++i) {
        if (piece[i] != QLatin1Char('\\') || i + 1 == piece.size()) {
            text += piece[i];
            continue;
        }
        const QChar next = piece[++i];
        text += next == QLatin1Char('n') ? QChar(u'\n')
            : next == QLatin1Char('r')   ? QChar(u'\r')
            : next == QLatin1Char('t')   ? QChar(u'\t')
                                         : next;
    }
    if ((type == ftBlob || type == ftBytes) && text.startsWith(QLatin1String("0x"))) {
        const QByteArray hex = text.mid(2).toLatin1();
        if (hex.size() % 2 != 0 || QByteArray::fromHex(hex).toHex() != hex.toLower())
            throw EDatabaseError(QStringLiteral("invalid hex bytes '%1'").arg(text));
        return QByteArray::fromHex(hex);
    }
    return text;
}

} // namespace

void FillFromDescription(TMemDataSet& table, const QString& description)
{
    table.Close();
    table.FieldDefs().Clear();
    std::vector<TIndexDef> indexes;
    std::vector<std::pair<int, QString>> rows;
    const QStringList lines = description.split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const auto fail = [&](const QString& what) {
            throw EDatabaseError(QStringLiteral("Line %1: %2").arg(n + 1).arg(what));
        };
        const QString keyword = line.section(QLatin1Char(' '), 0, 0).toLower();
        const QString rest = line.section(QLatin1Char(' '), 1).trimmed();
        const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (keyword == QLatin1String("field")) {
            if (words.size() < 2)
                fail(QStringLiteral("a field needs a name and a type"));
            const TFieldType type = FieldTypeFromName(words[1]);
            if (type == ftUnknown)
                fail(QStringLiteral("unknown field type '%1'").arg(words[1]));
            int size = 0;
            bool required = false;
            for (int i = 2; i < words.size(); ++i) {
                bool ok = false;
                const int number = words[i].toInt(&ok);
                if (ok && number >= 0)
                    size = number;
                else if (words[i].compare(QLatin1String("required"), Qt::CaseInsensitive) == 0)
                    required = true;
                else
                    fail(QStringLiteral("unexpected '%1'").arg(words[i]));
            }
            try {
                table.FieldDefs().Add(words[0], type, size, required);
            } catch (const EDatabaseError& error) {
                fail(error.Message());
            }
        } else if (keyword == QLatin1String("index")) {
            if (words.size() < 2)
                fail(QStringLiteral("an index needs a name and its fields"));
            TIndexDef index;
            index.Name = words[0];
            index.Fields = words[1];
            for (int i = 2; i < words.size(); ++i) {
                const QString option = words[i].toLower();
                if (option == QLatin1String("unique"))
                    index.Options |= ixUnique;
                else if (option == QLatin1String("primary"))
                    index.Options |= ixPrimary;
                else if (option == QLatin1String("descending"))
                    index.Options |= ixDescending;
                else if (option == QLatin1String("caseinsensitive"))
                    index.Options |= ixCaseInsensitive;
                else if (option.startsWith(QLatin1String("desc=")))
                    index.DescFields = words[i].mid(5);
                else if (option.startsWith(QLatin1String("nocase=")))
                    index.CaseInsFields = words[i].mid(7);
                else
                    fail(QStringLiteral("unknown index option '%1'").arg(words[i]));
            }
            indexes.push_back(index);
        } else if (keyword == QLatin1String("row")) {
            rows.emplace_back(n + 1, rest);
        } else {
            fail(QStringLiteral("unknown statement '%1'").arg(keyword));
        }
    }
    table.CreateDataSet();
    for (const TIndexDef& index : indexes)
        table.AddIndex(index.Name, index.Fields, index.Options, index.DescFields, index.CaseInsFields);
    for (const auto& [line, text] : rows) {
        try {
            const QStringList pieces = SplitRow(text);
            if (pieces.size() > table.FieldCount())
                throw EDatabaseError(
                    QStringLiteral("%1 values for %2 fields").arg(pieces.size()).arg(table.FieldCount()));
            table.Append();
            for (int i = 0; i < pieces.size(); ++i)
                table.Fields(i).SetValue(PieceValue(pieces[i], table.Fields(i).DataType()));
            table.Post();
        } catch (const EDatabaseError& error) {
            table.Cancel();
            throw EDatabaseError(QStringLiteral("Line %1: %2").arg(line).arg(error.Message()));
        }
    }
    table.MergeChangeLog();
    table.First();
}

} // namespace vitralo::testing
