#include "datamodel/imports/ExternalOrders.h"

#include "datamodel/orderfile/FisiereVLR.h"
#include "platform/dataset/MemDataSet.h"

#include <QDir>
#include <QRegularExpression>

namespace vitralo {

namespace {

// Silences the reader's messages while a folder is listed; the plain
// message boxes come back however the listing ends.
class TFaraMesajeVLR {
public:
    TFaraMesajeVLR()
    {
        SetMesajVLRHook([](const QString&) {});
    }
    ~TFaraMesajeVLR() { SetMesajVLRHook(nullptr); }
    TFaraMesajeVLR(const TFaraMesajeVLR&) = delete;
    TFaraMesajeVLR& operator=(const TFaraMesajeVLR&) = delete;
};

} // namespace

std::vector<TComandaExterna> ComenziExterneDinDosar(const QString& folder)
{
    std::vector<TComandaExterna> comenzi;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return comenzi;
    QStringList toate = dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    toate = toate.filter(QRegularExpression(QStringLiteral("\\.vlr$"), QRegularExpression::CaseInsensitiveOption));
    TFaraMesajeVLR liniste;
    for (const QString& nume : toate) {
        TMemDataSet lista;
        TFisierVLR fisier;
        fisier.cds = &lista;
        try {
            if (!CitesteFisierVLR(dir.filePath(nume), fisier))
                continue;
        } catch (const std::exception&) {
            continue;
        }
        comenzi.push_back({nume, fisier.sCreatDe, fisier.sComanda, fisier.sTipGeam, fisier.dDataLivrare, fisier.sObs,
            lista.SaveToBytes()});
    }
    return comenzi;
}

QString NumeComandaExterna(const TComandaExterna& comanda)
{
    return comanda.CreatDe + QStringLiteral(" - ") + comanda.Comanda;
}

} // namespace vitralo
