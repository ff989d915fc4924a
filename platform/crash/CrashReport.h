#pragma once

#include <QDateTime>
#include <QString>

namespace vitralo {

// One report of an error that no handler dealt with, or of a frozen window.
struct TCrashReport {
    QString kind; // what happened: "Unhandled exception", "User interface freeze"
    QString errorClass; // the exception's type, when there is one
    QString message;
    QString stack; // StackText of where it happened
    QDateTime time; // UTC
};

// The first lines of every report: a separator that starts it in the report
// file, and the program with its version.
QString ReportHeader(const QString& program, const QString& version);

// The whole report as appended to the file and sent: the header, then
// "Label: value" lines, then the stack, then an empty line.
QString CrashReportText(const QString& header, const TCrashReport& report);

// "2026-12-13 04:10:22 UTC".
QString ReportTimeText(const QDateTime& time);

} // namespace vitralo
