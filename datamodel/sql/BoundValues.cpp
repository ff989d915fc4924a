#include "datamodel/sql/BoundValues.h"

namespace vitralo {

QString SemneParametri(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

const QStringList& CampuriAntetComanda()
{
    static const QStringList campuri = {QStringLiteral("ID"), QStringLiteral("Vanzator"), QStringLiteral("CodClient"),
        QStringLiteral("Nume"), QStringLiteral("NrOferta"), QStringLiteral("Fisier"), QStringLiteral("DataCreare"),
        QStringLiteral("DataLivrare"), QStringLiteral("CodIntern"), QStringLiteral("CodUnicOferta"),
        QStringLiteral("CodUnicComanda"), QStringLiteral("CodCicluProd")};
    return campuri;
}

} // namespace vitralo
