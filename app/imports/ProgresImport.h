#pragma once

#include "datamodel/imports/PerechePlanexa.h"

#include <memory>

class QWidget;

namespace vitralo {

class TFormProgress;

// The window that shows how far an import is: made when the first pair
// starts (an import with nothing to do shows none), hidden before a question
// so that the question is not behind it, and at the end.
class TProgresImport {
public:
    explicit TProgresImport(QWidget* parent);
    ~TProgresImport();
    TProgresImport(const TProgresImport&) = delete;
    TProgresImport& operator=(const TProgresImport&) = delete;

    // What the import calls; valid while this object lives.
    TProgresPreluare Legaturi();
    // Nullptr until the first pair starts.
    TFormProgress* Fereastra() const { return FFereastra.get(); }

private:
    QWidget* FParent;
    std::unique_ptr<TFormProgress> FFereastra;
};

} // namespace vitralo
