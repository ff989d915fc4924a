#pragma once

#include "platform/errors/Exception.h"

#include <QString>

namespace vitralo {

// Failure of a dataset operation; the message is the text shown to the user.
class EDatabaseError : public Exception {
public:
    explicit EDatabaseError(const QString& message) : Exception(message) { }
};

// A post refused because a unique key already exists. Engines raise it (or
// report it through TDataSet::IsKeyViolation) so that the one posting routine
// can show the same text for every engine.
class EKeyViolation : public EDatabaseError {
public:
    EKeyViolation() : EDatabaseError(QStringLiteral("Key violation.")) { }
    explicit EKeyViolation(const QString& message) : EDatabaseError(message) { }
};

// What the user is told when an edit is refused because the record changed
// since it was read.
inline const QString MesajRandModificat =
    QStringLiteral("Înregistrarea a fost modificată sau ștearsă pe alt calculator și a fost citită din nou. "
                   "Refaceți modificarea, dacă mai este nevoie.");

// A post refused because the stored record was changed or deleted elsewhere
// (another workstation) after this dataset read it. The dataset has left edit
// state and shows the record as it is stored now (or no longer, when deleted).
class ERecordChanged : public EDatabaseError {
public:
    ERecordChanged() : EDatabaseError(MesajRandModificat) { }
};

// The message of any exception as a QString.
inline QString ExceptionMessage(const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const Exception*>(&error))
        return failure->Message();
    return QString::fromUtf8(error.what());
}

} // namespace vitralo
