#include "app/orders/DialogRules.h"

#include "platform/ini/MemIniFile.h"
#include "platform/numerics/FloatText.h"
#include "platform/numerics/IntText.h"

namespace vitralo {

QString NumarUrmator(const QString& numar)
{
    int32_t value = 0;
    if (!TryStrToInt(numar.trimmed(), value) || value == -1)
        return numar;
    return QString::number(static_cast<qint64>(value) + 1);
}

TNumerotareComanda CitesteNumerotare(const QString& iniFile, const QString& prefixImplicit)
{
    const TMemIniFile ini(iniFile);
    return {ini.ReadString(SectiuneComandaNoua, CheieNume1, prefixImplicit),
        NumarUrmator(ini.ReadString(SectiuneComandaNoua, CheieNume2, QStringLiteral("0")))};
}

void ScrieNumerotare(const QString& iniFile, const TNumerotareComanda& numerotare)
{
    TMemIniFile ini(iniFile);
    ini.WriteString(SectiuneComandaNoua, CheieNume1, numerotare.Prefix);
    ini.WriteString(SectiuneComandaNoua, CheieNume2, numerotare.Numar);
    ini.UpdateFile();
}

QString NumeComplet(const QString& prefix, const QString& numar, const QString& nume)
{
    return prefix.trimmed() + numar.trimmed() + QLatin1Char('_') + nume.trimmed();
}

QString CodIntern(const QString& prefix, const QString& numar) { return prefix + numar; }

void BifeazaGrupa(const QStringList& items, std::vector<bool>& ticks, int index)
{
    if (index < 0 || index >= items.size() || static_cast<size_t>(items.size()) > ticks.size())
        return;
    const QString& item = items[index];
    if (item.isEmpty() || item.front() == QLatin1Char(' '))
        return;
    for (int i = index + 1; i < items.size() && items[i].startsWith(QLatin1Char(' ')); ++i)
        ticks[static_cast<size_t>(i)] = ticks[static_cast<size_t>(index)];
}

std::optional<QVariant> ValoareCitita(const QString& text, int tip)
{
    if (tip == TipIntreg) {
        int32_t value = 0;
        if (!TryStrToInt(text, value))
            return std::nullopt;
        return QVariant(value);
    }
    if (tip == TipReal) {
        double value = 0;
        if (!TryStrToFloat(text, value))
            return std::nullopt;
        return QVariant(value);
    }
    return QVariant();
}

} // namespace vitralo
