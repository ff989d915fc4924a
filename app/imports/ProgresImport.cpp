#include "app/imports/ProgresImport.h"

#include "app/archive/FormProgress.h"

#include <QLabel>

namespace vitralo {

TProgresImport::TProgresImport(QWidget* parent) : FParent(parent) { }

TProgresImport::~TProgresImport() = default;

TProgresPreluare TProgresImport::Legaturi()
{
    return {[this](const QString& text, int percent) {
                if (!FFereastra)
                    FFereastra = std::make_unique<TFormProgress>(text, FParent);
                FFereastra->Label1()->setText(text);
                FFereastra->show();
                FFereastra->AfiseazaProgres(percent);
            },
        [this] {
            if (FFereastra)
                FFereastra->hide();
        }};
}

} // namespace vitralo
