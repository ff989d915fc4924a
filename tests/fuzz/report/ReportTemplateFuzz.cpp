// libFuzzer target for report templates; built with clang only when the build
// is configured with -DVITRALO_FUZZ=ON. Any input must be read or refused with
// a report error, never crash; a template that is read has its expressions
// and sums found.
#include "platform/report/ReportAggregates.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        vitralo::TReportTemplate t = vitralo::ParseReportTemplate(xml, QStringLiteral("fuzz.fr3"));
        vitralo::TReportAggregates aggregates(t);
        vitralo::ForEachBand(t, [](const vitralo::TBandDef& band) {
            for (const auto& object : band.objects)
                (void)vitralo::FindExpressions(object.text);
        });
    } catch (const vitralo::EReportError&) {
    }
    return 0;
}
