#include "app/startup/CrashReporterConfig.h"

#include "platform/ini/MemIniFile.h"
#include "shared/product/ProgramVersion.h"

namespace vitralo {

TCrashReporterConfig VitraloCrashReporterConfig(const QString& dataRoot)
{
    TCrashReporterConfig config;
    config.program = QStringLiteral("Vitralo");
    const TProgramVersion& version = ProgramVersion();
    config.version = QStringLiteral("%1.%2").arg(ProgramVersionText(version)).arg(version.build);
    config.reportFile = dataRoot + QStringLiteral("CrashReports.txt");
    try {
        const TMemIniFile ini(dataRoot + QStringLiteral("Vitralo.ini"));
        config.sendAddress = ini.ReadString(QStringLiteral("CrashReports"), QStringLiteral("Address"), QString());
    } catch (const std::exception&) {
        config.sendAddress.clear();
    }
    return config;
}

} // namespace vitralo
