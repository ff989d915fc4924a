#include "updater/UpdateError.h"

namespace vitralo {

QString ExceptionText(const std::exception& error)
{
    if (const auto* systemError = dynamic_cast<const Exception*>(&error))
        return systemError->Message();
    return QString::fromUtf8(error.what());
}

} // namespace vitralo
