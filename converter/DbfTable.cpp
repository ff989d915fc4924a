/*
 * Builds a dBase III table in memory and writes it as a .dbf file, with a .dbt file beside it when
 * a column is a memo. The constructor checks the columns and fixes the record length; AppendRecord
 * then turns each row into fixed-width bytes, and memo values go into a separate block buffer with
 * only their block number in the record. Save assembles headers and buffers and replaces the files
 * on disk. Columns cannot change after construction, and bad input throws an Exception.
 */
#include "converter/DbfTable.h"

#include "platform/codepage/CodePage.h"
#include "platform/errors/Exception.h"
#include "platform/files/FileErrorText.h"
#include "platform/files/SaveFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>
#include <memory>

namespace vitralo {

namespace {

constexpr int HeaderSize = 32;
constexpr int ColumnHeaderSize = 32;
constexpr int MemoBlockSize = 512;
// Ends each memo and also closes the .dbf file after its last record.
constexpr char MemoEndMark = 0x1A;
constexpr unsigned char LanguageWindows1250 = 0xC8;

// Low byte first: 0x0161 is stored as 61 01. Bits above the sixteenth are dropped, so callers keep
// the value in range, and both bytes must already exist in the array.
void PutUInt16(QByteArray& bytes, int offset, quint32 value)
{
    bytes[offset] = static_cast<char>(value & 0xFF);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutUInt32(QByteArray& bytes, int offset, quint32 value)
{
    PutUInt16(bytes, offset, value & 0xFFFF);
    PutUInt16(bytes, offset + 2, value >> 16);
}

QString ColumnError(const TDbfColumn& column, const QString& text)
{
    return QStringLiteral("Field %1: %2").arg(column.Name, text);
}

void CheckColumn(const TDbfColumn& column)
{
    // Ten characters at most, because the name has eleven bytes in the column header and the last
    // must stay zero to end it.
    if (column.Name.isEmpty() || column.Name.size() > 10)
        throw Exception(QStringLiteral("Invalid dBase field name '%1'").arg(column.Name));
    // Only printable ASCII without the space passes, so each character becomes exactly one byte in
    // the header.
    for (const QChar c : column.Name)
        if (c.unicode() < 0x21 || c.unicode() > 0x7E)
            throw Exception(QStringLiteral("Invalid dBase field name '%1'").arg(column.Name));
    bool valid = false;
    switch (column.Type) {
    case 'C':
        // The length is stored in a single header byte, which 254 still fits.
        valid = column.Length >= 1 && column.Length <= 254 && column.Decimals == 0;
        break;
    case 'N':
        // Decimals need room for the point and one digit before it: length 5 with 3 decimals holds
        // "1.234", length 4 with 3 is refused.
        valid = column.Length >= 1 && column.Length <= 19 && column.Decimals >= 0 &&
            (column.Decimals == 0 || column.Decimals <= column.Length - 2);
        break;
    case 'D':
        valid = column.Length == 8 && column.Decimals == 0;
        break;
    case 'L':
        valid = column.Length == 1 && column.Decimals == 0;
        break;
    case 'M':
        valid = column.Length == 10 && column.Decimals == 0;
        break;
    default:
        break;
    }
    if (!valid)
        throw Exception(ColumnError(column, QStringLiteral("invalid dBase field type or size")));
}

// The text must not be longer than `length`; callers make sure of that first.
QByteArray RightAligned(const QByteArray& text, int length)
{
    return QByteArray(length - static_cast<int>(text.size()), ' ') + text;
}

// Writes the bytes beside the file of that name, to the disk, not yet in its place.
std::unique_ptr<QSaveFile> WrittenBeside(const QString& path, const QByteArray& bytes)
{
    auto file = std::make_unique<QSaveFile>(path);
    // The flush brings out write errors such as a full disk here, before any file is committed.
    // When this throws, the QSaveFile is destroyed uncommitted and the old file stays.
    if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size() || !file->flush())
        throw Exception(FileErrorMessage(TFileAction::Create, *file));
    return file;
}

} // namespace

// Only the last suffix is replaced, so "a.b.dbf" gives "a.b.dbt" in the same folder.
QString DbtPathOf(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".dbt");
}

TDbfTable::TDbfTable(std::vector<TDbfColumn> columns, const QDate& lastUpdate)
    : columns_(std::move(columns)), lastUpdate_(lastUpdate)
{
    for (size_t i = 0; i < columns_.size(); ++i) {
        CheckColumn(columns_[i]);
        // Compares with the earlier columns only, which covers each pair once. Names that differ
        // just in case count as duplicates.
        for (size_t j = 0; j < i; ++j)
            if (columns_[j].Name.compare(columns_[i].Name, Qt::CaseInsensitive) == 0)
                throw Exception(QStringLiteral("Duplicate dBase field name '%1'").arg(columns_[i].Name));
        recordLength_ += columns_[i].Length;
    }
    // The header keeps the record length in 16 bits.
    if (recordLength_ > 0xFFFF)
        throw Exception(QStringLiteral("dBase record too long"));
    // Block 0 is reserved for the memo file's header, which DbtBytes fills in, so the first memo
    // lands in block 1.
    if (HasMemo())
        memo_ = QByteArray(MemoBlockSize, '\0');
}

bool TDbfTable::HasMemo() const
{
    for (const TDbfColumn& column : columns_)
        if (column.Type == 'M')
            return true;
    return false;
}

// Takes one value per column, in column order. The record is built apart and added only when every
// value has converted, so a throw leaves records_ and recordCount_ in step.
void TDbfTable::AppendRecord(const std::vector<QVariant>& values)
{
    if (values.size() != columns_.size())
        throw Exception(
            QStringLiteral("dBase record with %1 values for %2 fields").arg(values.size()).arg(columns_.size()));
    QByteArray record(1, ' '); // not deleted
    for (size_t i = 0; i < columns_.size(); ++i)
        record += ColumnBytes(columns_[i], values[i]);
    records_ += record;
    ++recordCount_;
}

// Each branch returns exactly column.Length bytes or throws. Records have no separators, so one
// byte too many or too few would shift everything after it.
QByteArray TDbfTable::ColumnBytes(const TDbfColumn& column, const QVariant& value)
{
    const bool empty = !value.isValid() || value.isNull();
    switch (column.Type) {
    case 'C': {
        // The length is checked on the converted bytes, since those are what the column stores.
        const QByteArray text = empty ? QByteArray() : ToAnsi(value.toString());
        if (text.size() > column.Length)
            throw Exception(ColumnError(column, QStringLiteral("text longer than %1 characters").arg(column.Length)));
        return text + QByteArray(column.Length - static_cast<int>(text.size()), ' ');
    }
    case 'N': {
        if (empty)
            return QByteArray(column.Length, ' ');
        QByteArray text;
        // Integers skip the conversion to double, which would lose digits beyond 2^53. Their
        // decimals are written as zeros: 12 with two decimals becomes "12.00".
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
            value.typeId() == QMetaType::UInt || value.typeId() == QMetaType::ULongLong) {
            text = QByteArray::number(value.toLongLong());
            if (column.Decimals > 0)
                text += '.' + QByteArray(column.Decimals, '0');
        } else {
            bool ok = false;
            // Text that reads as a number is accepted too. NaN and infinity are refused because
            // the column could only hold them as words.
            const double number = value.toDouble(&ok);
            if (!ok || !std::isfinite(number))
                throw Exception(ColumnError(column, QStringLiteral("'%1' is not a number").arg(value.toString())));
            text = QByteArray::number(number, 'f', column.Decimals);
        }
        // Checked after formatting, so the sign, the point and rounding all count: 999.996 with
        // length 6 and two decimals becomes "1000.00", seven characters, and throws.
        if (text.size() > column.Length)
            throw Exception(ColumnError(column,
                QStringLiteral("value %1 does not fit %2 characters")
                    .arg(QString::fromLatin1(text))
                    .arg(column.Length)));
        return RightAligned(text, column.Length);
    }
    case 'D': {
        // A date with a time loses its time part. Values that give no valid date are written as
        // blanks, like empty ones.
        const QDate date = empty                     ? QDate()
            : value.typeId() == QMetaType::QDateTime ? value.toDateTime().date()
                                                     : value.toDate();
        if (!date.isValid())
            return QByteArray(column.Length, ' ');
        // Beyond four year digits the text would no longer fill exactly eight bytes.
        if (date.year() < 0 || date.year() > 9999)
            throw Exception(ColumnError(column, QStringLiteral("date out of range")));
        return date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    }
    case 'L':
        // An unknown value is written as "?", which keeps it apart from false.
        return empty ? QByteArray("?") : QByteArray(value.toBool() ? "T" : "F");
    case 'M': {
        if (empty)
            return QByteArray(column.Length, ' ');
        // Byte arrays are stored as they are; other values are converted to the ANSI code page as
        // text.
        const QByteArray memo =
            value.typeId() == QMetaType::QByteArray ? value.toByteArray() : ToAnsi(value.toString());
        if (memo.isEmpty())
            return QByteArray(column.Length, ' ');
        // A dBase III memo ends at its first 0x1A: such bytes cannot be kept.
        if (memo.contains(MemoEndMark))
            throw Exception(ColumnError(column, QStringLiteral("the value holds the memo end byte 0x1A")));
        return MemoReference(memo);
    }
    default:
        throw Exception(ColumnError(column, QStringLiteral("invalid dBase field type")));
    }
}

// Appends the memo as whole blocks and returns its block number as ten right-aligned characters. A
// first memo of 600 bytes gets block 512 / 512 = 1; with two end marks it is 602 bytes, padded by
// 422 to 1024, so the next memo gets block 3.
QByteArray TDbfTable::MemoReference(const QByteArray& memo)
{
    const qint64 block = memo_.size() / MemoBlockSize;
    QByteArray data = memo + QByteArray(2, MemoEndMark);
    // The outer modulo makes the padding 0 when the data already fills its blocks, as 510 bytes
    // plus the two marks do.
    const qint64 padding = (MemoBlockSize - data.size() % MemoBlockSize) % MemoBlockSize;
    data += QByteArray(padding, '\0');
    // Tested in 64 bits and before appending, so the sum cannot overflow and a refused memo leaves
    // the buffer unchanged.
    if (qint64(memo_.size()) + data.size() > qint64(0x7FFFFFFF) - MemoBlockSize)
        throw Exception(QStringLiteral("dBase memo file too large"));
    memo_ += data;
    return RightAligned(QByteArray::number(block), 10);
}

QByteArray TDbfTable::DbfBytes() const
{
    // The extra byte is the 0x0D that ends the column list: three columns give 32 + 96 + 1 = 129.
    const int headerLength = HeaderSize + ColumnHeaderSize * static_cast<int>(columns_.size()) + 1;
    QByteArray bytes(headerLength, '\0');
    // The first byte tells readers whether a memo file belongs to the table.
    bytes[0] = static_cast<char>(HasMemo() ? 0x83 : 0x03);
    // One byte holds the years since 1900, so 2026 is stored as 126. The date must be valid and no
    // later than 2155.
    bytes[1] = static_cast<char>(lastUpdate_.year() - 1900);
    bytes[2] = static_cast<char>(lastUpdate_.month());
    bytes[3] = static_cast<char>(lastUpdate_.day());
    PutUInt32(bytes, 4, static_cast<quint32>(recordCount_));
    PutUInt16(bytes, 8, static_cast<quint32>(headerLength));
    PutUInt16(bytes, 10, static_cast<quint32>(recordLength_));
    bytes[29] = static_cast<char>(LanguageWindows1250);
    int offset = HeaderSize;
    for (const TDbfColumn& column : columns_) {
        const QByteArray name = column.Name.toLatin1();
        // The rest of the name area keeps the zeros the array was filled with, and these end the
        // name.
        for (int i = 0; i < name.size(); ++i)
            bytes[offset + i] = name[i];
        bytes[offset + 11] = column.Type;
        bytes[offset + 16] = static_cast<char>(column.Length);
        bytes[offset + 17] = static_cast<char>(column.Decimals);
        offset += ColumnHeaderSize;
    }
    // After the loop the offset stands on the last header byte.
    bytes[offset] = 0x0D;
    return bytes + records_ + QByteArray(1, MemoEndMark);
}

QByteArray TDbfTable::DbtBytes() const
{
    if (!HasMemo())
        return {};
    // Works on a copy, so memo_ keeps its blank header block and more records can follow.
    QByteArray bytes = memo_;
    PutUInt32(bytes, 0, static_cast<quint32>(memo_.size() / MemoBlockSize)); // next free block
    bytes[16] = 0x03;
    return bytes;
}

void TDbfTable::Save(const QString& dbfPath) const
{
    // A table points into its memo file: both are written whole before either
    // takes the place of an old one, so a full disk leaves the old pair as it was.
    std::vector<std::unique_ptr<QSaveFile>> files;
    // The memo file is written and later committed before the table that points into it.
    if (HasMemo())
        files.push_back(WrittenBeside(DbtPathOf(dbfPath), DbtBytes()));
    files.push_back(WrittenBeside(dbfPath, DbfBytes()));
    for (const auto& file : files)
        if (!CommitWhole(*file))
            throw Exception(FileErrorMessage(TFileAction::Create, *file));
    const QString staleMemos = DbtPathOf(dbfPath);
    // A table without memo columns must not leave an older table's memo file beside it. The
    // removal comes after the commits, so a failed write does not cost the old table its memos.
    if (!HasMemo() && QFileInfo::exists(staleMemos) && !QFile::remove(staleMemos))
        throw Exception(QStringLiteral("Cannot delete file \"%1\"").arg(staleMemos));
}

} // namespace vitralo
