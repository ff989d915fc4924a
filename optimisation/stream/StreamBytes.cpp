#include "optimisation/stream/StreamBytes.h"

#include "optimisation/stream/OptimizareStream.h"
#include "platform/codepage/CodePage.h"

#include <QtEndian>

#include <bit>

namespace vitralo::optistream {

void TStreamWriter::Int(std::int32_t AValue)
{
    char buffer[4];
    qToLittleEndian(AValue, buffer);
    FOut.append(buffer, 4);
}

void TStreamWriter::Double(double AValue)
{
    char buffer[8];
    qToLittleEndian(std::bit_cast<std::uint64_t>(AValue), buffer);
    FOut.append(buffer, 8);
}

void TStreamWriter::Byte(std::uint8_t AValue) { FOut.append(static_cast<char>(AValue)); }

void TStreamWriter::Text(const QString& AValue)
{
    const QByteArray bytes = ToAnsi(AValue);
    Int(static_cast<std::int32_t>(bytes.size()));
    FOut.append(bytes);
}

void TStreamReader::Fail(const QString& AReason) const
{
    throw EOptimizareDeteriorata(
        QStringLiteral("Optimizarea salvata este deteriorata: %1 (octetul %2).").arg(AReason).arg(FPos));
}

const char* TStreamReader::Take(qsizetype ASize)
{
    if (ASize > Left())
        Fail(QStringLiteral("inregistrarea se termina prea devreme"));
    const char* at = FData.constData() + FPos;
    FPos += ASize;
    return at;
}

std::int32_t TStreamReader::Int() { return qFromLittleEndian<std::int32_t>(Take(4)); }

double TStreamReader::Double() { return std::bit_cast<double>(qFromLittleEndian<std::uint64_t>(Take(8))); }

std::uint8_t TStreamReader::Byte() { return static_cast<std::uint8_t>(*Take(1)); }

bool TStreamReader::Bool(const char* AWhat)
{
    const std::uint8_t value = Byte();
    if (value > 1)
        Fail(QStringLiteral("valoare logica %1 la %2").arg(value).arg(QLatin1String(AWhat)));
    return value == 1;
}

QString TStreamReader::Text()
{
    const std::int32_t size = Int();
    if (size < 0 || size > Left())
        Fail(QStringLiteral("lungime de text %1 peste sfarsitul inregistrarii").arg(size));
    return FromAnsi(QByteArray(Take(size), size));
}

int TStreamReader::Count(const char* AWhat, int AMinBytes)
{
    const std::int32_t count = Int();
    if (count < 0 || static_cast<qsizetype>(count) > Left() / AMinBytes)
        Fail(QStringLiteral("numarul %1 de %2 nu incape in inregistrare").arg(count).arg(QLatin1String(AWhat)));
    return count;
}

} // namespace vitralo::optistream
