#include "shared/product/CaleSetariIni.h"

namespace vitralo {

QString CaleSetariIni;

} // namespace vitralo
