#include "platform/clock/LocalTimeZone.h"

#include <QtGlobal>

#include <ctime>

namespace vitralo {

void PinLocalTimeZone()
{
    if (qEnvironmentVariableIsSet("TZ"))
        return;
    qputenv("TZ", ":/etc/localtime");
    tzset();
}

} // namespace vitralo
