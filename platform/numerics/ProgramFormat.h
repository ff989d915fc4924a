#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace vitralo {

// The number and date conventions a text conversion uses.
struct TFormatSettings {
    QChar DecimalSeparator = u'.';
    QChar ThousandSeparator = u',';
    QChar DateSeparator = u'/';
    QChar TimeSeparator = u':';
    // Qt date pattern of the user's short date ("dd.MM.yyyy", "M/d/yyyy").
    QString ShortDateFormat = QStringLiteral("dd/MM/yyyy");
};

// Settings with '.' as decimal mark, ',' for thousands and ISO dates:
// for files and machine texts that must not follow the user's locale.
TFormatSettings InvariantFormat();

// The program's conventions on a desktop of `locale`: its number marks and
// its short date, in the locale's order and separators and always with four
// digits of year ("M/d/yyyy", "dd.MM.yyyy"), or a Romanian office's where the
// locale writes the month in letters; the mark between hour and minute, or
// ':'. The system's locale is what the program starts from; tests give the
// one they test.
TFormatSettings FormatSettingsOf(const QLocale& locale);

// The one process-wide program format. It starts from the system locale;
// tests set what they need.
TFormatSettings& ProgramFormat();

QChar DecimalSeparator();
void SetDecimalSeparator(QChar separator);
void SetThousandSeparator(QChar separator);

// Sets a separator for the lifetime of the object, then puts the old one back.
class ScopedDecimalSeparator {
public:
    explicit ScopedDecimalSeparator(QChar separator);
    ~ScopedDecimalSeparator();
    ScopedDecimalSeparator(const ScopedDecimalSeparator&) = delete;
    ScopedDecimalSeparator& operator=(const ScopedDecimalSeparator&) = delete;

private:
    QChar FSaved;
};

// The program as on a desktop of `locale` for the lifetime of the object: its
// format and the default locale (names of days and months, letter case);
// then both as they were.
class ScopedProgramLocale {
public:
    explicit ScopedProgramLocale(const QLocale& locale);
    ~ScopedProgramLocale();
    ScopedProgramLocale(const ScopedProgramLocale&) = delete;
    ScopedProgramLocale& operator=(const ScopedProgramLocale&) = delete;

private:
    TFormatSettings FSavedFormat;
    QLocale FSavedLocale;
};

} // namespace vitralo
