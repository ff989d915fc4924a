#include "datamodel/imports/ExternalOrders.h"

#include "datamodel/orderfile/FisiereVLR.h"
#include "datamodel/orders/OrderCommands.h"
#include "datamodel/sql/BoundValues.h"
#include "platform/dataset/Field.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/sqldataset/SqlConnection.h"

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

qint64 CreeazaComandaExterna(TSqlConnection& connection, const QString& fisier, const QString& codIntern,
    TDateTime dataCreare, const QDate& dataLivrare, const TCoduriStraturi& coduri, const QString& denTermopan,
    const QByteArray& lista)
{
    // Every piece is read before anything is written.
    TMemDataSet piese;
    piese.LoadFromBytes(lista);
    std::vector<QVariantList> linii;
    int element = 1;
    for (piese.First(); !piese.Eof(); piese.Next()) {
        const auto valoare = [&piese](const char* camp) {
            const TField* field = piese.FindField(QString::fromLatin1(camp));
            return field ? field->AsInteger() : 0;
        };
        const int nrBuc = valoare("NrBuc");
        if (nrBuc <= 0 || valoare("X") <= 0 || valoare("Y") <= 0)
            continue;
        const TField* descriere = piese.FindField(QStringLiteral("Descriere"));
        QVariantList linie {fisier, descriere ? descriere->AsString() : QString(), valoare("X"), valoare("Y"), nrBuc};
        for (size_t k = 0; k < 3; ++k) {
            const bool areGeam = !coduri[k].isEmpty();
            linie << coduri[k] << (areGeam ? QVariant(0) : QVariant()) << (areGeam ? QVariant(nrBuc) : QVariant());
        }
        linie << coduri[3] << coduri[4] << denTermopan << element;
        // Each line's units take the element numbers after the one before.
        element += nrBuc;
        linii.push_back(std::move(linie));
    }

    TSqlTransaction transaction(connection);
    const qint64 id = CreeazaComanda(connection, fisier, codIntern, dataCreare, dataLivrare);
    for (QVariantList& linie : linii) {
        linie.prepend(id);
        connection.ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, Descriere, X, Y, NrBuc, CodGeam1, "
                                          "Taiat1, DeTaiat1, CodGeam2, Taiat2, DeTaiat2, CodGeam3, Taiat3, DeTaiat3, "
                                          "CodDist1, CodDist2, DenTermopan, CodUnicElement_Fereastra) VALUES (%1)")
                               .arg(SemneParametri(linie.size())),
            linie);
    }
    transaction.Commit();
    return id;
}

} // namespace vitralo
