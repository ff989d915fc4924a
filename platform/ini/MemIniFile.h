#pragma once

#include "platform/numerics/DateTime.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vitralo {

// An ini file held in memory: read whole when made, written back whole by
// UpdateFile. Sections and keys are matched without regard to case and keep
// their order; values are taken as they stand (no quotes or escapes removed);
// blanks around keys and values are dropped. Comments, blank lines and every
// line not changed are written back as they were read. Reads a UTF-8 file
// (with or without byte-order mark), UTF-16 with a mark, or else Windows-1250;
// writes UTF-8, keeping a UTF-8 mark that was there.
class TMemIniFile {
public:
    // A missing file gives an empty ini; one that exists but cannot be read
    // raises EFOpenError.
    explicit TMemIniFile(const QString& fileName);

    const QString& FileName() const { return FFileName; }

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const;
    // Decimal, or hexadecimal after "0x"; the default for anything else.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // Any integer but 0 is true; a text that is no integer gives the default.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // With the program format's decimal separator; the default for bad text.
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    // As WriteDate writes it, or an older file's short date of any desktop
    // locale (ReadDateOfAnyOrder); the default for a text that is no date,
    // or whose order cannot be told.
    TDateTime ReadDate(const QString& section, const QString& ident, TDateTime defaultValue) const;

    // A line break, or an '=' in a key, would change the file's structure:
    // such writes raise std::invalid_argument.
    void WriteString(const QString& section, const QString& ident, const QString& value);
    void WriteInteger(const QString& section, const QString& ident, int value);
    void WriteBool(const QString& section, const QString& ident, bool value); // "1" / "0"
    void WriteFloat(const QString& section, const QString& ident, double value); // FloatToStr
    void WriteDate(const QString& section, const QString& ident, TDateTime value); // yyyy-MM-dd

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
    QStringList ReadSections() const;
    // The keys of a section, in file order.
    QStringList ReadSection(const QString& section) const;
    // "key=value" lines of a section, in file order.
    QStringList ReadSectionValues(const QString& section) const;

    void EraseSection(const QString& section);
    void DeleteKey(const QString& section, const QString& ident);
    void Clear();

    // Writes the whole file through a temporary that replaces it when
    // complete; EFCreateError when that fails.
    void UpdateFile();

    // The file's text as UpdateFile would write it.
    QString Text() const;

private:
    struct TLine {
        QString raw; // as read or as last written, without its line break
        QString eol; // its line break as read; empty: the file's usual one
        QString key; // trimmed; empty for comments and blank lines
        QString value; // trimmed
        bool isEntry = false;
    };
    struct TSection {
        TLine header; // the "[name]" line
        QString name;
        bool preamble = false; // lines before the first header: no section
        std::vector<TLine> lines;
    };

    void Parse(const QString& text);
    TSection* FindSection(const QString& name);
    const TSection* FindSection(const QString& name) const;
    static TLine* FindEntry(TSection& section, const QString& ident);
    static const TLine* FindEntry(const TSection& section, const QString& ident);
    TSection& SectionForWrite(const QString& name);

    QString FFileName;
    std::vector<TSection> FSections; // sections_[0] holds lines before any header
    QString FLineBreak = QStringLiteral("\n");
    bool FUtf8Bom = false;
};

} // namespace vitralo
