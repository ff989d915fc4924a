#include "platform/crash/CrashReport.h"

#include <QTimeZone>

namespace vitralo {

QString ReportHeader(const QString& program, const QString& version)
{
    return QStringLiteral("==== Crash report ====\nProgram: %1 %2\n").arg(program, version);
}

QString CrashReportText(const QString& header, const TCrashReport& report)
{
    QString text = header;
    text += QStringLiteral("Time: %1\n").arg(ReportTimeText(report.time));
    text += QStringLiteral("Kind: %1\n").arg(report.kind);
    if (!report.errorClass.isEmpty())
        text += QStringLiteral("Class: %1\n").arg(report.errorClass);
    // A message of several lines stays readable and never starts a label line.
    QString message = report.message;
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\n  "));
    text += QStringLiteral("Message: %1\n").arg(message);
    text += QStringLiteral("Stack:\n%1\n").arg(report.stack);
    return text;
}

QString ReportTimeText(const QDateTime& time)
{
    return time.toTimeZone(QTimeZone::utc()).toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) + QStringLiteral(" UTC");
}

} // namespace vitralo
