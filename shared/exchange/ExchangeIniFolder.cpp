#include "shared/exchange/ExchangeIniFolder.h"

#include <QCoreApplication>

namespace vitralo {

QString CaleIniDataSet2Excel;

QString ExchangeIniFolder()
{
    if (CaleIniDataSet2Excel.isEmpty())
        CaleIniDataSet2Excel = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    return CaleIniDataSet2Excel;
}

} // namespace vitralo
