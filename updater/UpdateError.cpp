#include "updater/UpdateError.h"

namespace vitralo {

QString ExceptionText(const std::exception& error)
{
    if (const auto* updateError = dynamic_cast<const EUpdateError*>(&error))
        return updateError->Message();
    return QString::fromUtf8(error.what());
}

}  // namespace vitralo
