#pragma once

#include "platform/errors/Exceptions.h"
#include "platform/numerics/DateTime.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace vitralo {

class TMemDataSet;

// One external order file (*.vlr): who made it, the order, its glass type,
// delivery date and remark, and the piece list loaded into `cds`, which the
// caller creates and frees.
struct TFisierVLR {
    TMemDataSet* cds = nullptr;
    QString sCreatDe;
    QString sComanda;
    QString sTipGeam;
    TDateTime dDataLivrare = 0;
    QString sObs;
};

// An order file that ends early or holds counts its bytes cannot back.
class EFisierVLRDeteriorat : public EDoNotSendException {
public:
    using EDoNotSendException::EDoNotSendException;
};

inline const QString FormatVLRNecunoscut = QStringLiteral("Format de fisier necunoscut sau versiune mai noua!");

// Reads an order file. False, after the format message, when the header is
// not "VitraloRecords 01" in either encoding; the record is then unchanged.
// A stream that ends early or whose counts its bytes cannot back raises
// EFisierVLRDeteriorat, a piece list the dataset refuses its EDatabaseError;
// from a file, both come as EFisierVLRDeteriorat naming the file. The record
// is filled only when the whole file was read.
bool CitesteFisierVLR(const QString& fileName, TFisierVLR& record);
bool CitesteFisierVLRDinStream(const QByteArray& data, TFisierVLR& record);

// Where the reader's messages go; unset, they are plain message boxes.
void SetMesajVLRHook(std::function<void(const QString&)> hook);
void AfiseazaMesajVLR(const QString& text);

} // namespace vitralo
