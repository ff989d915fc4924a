#pragma once

#include "app/editors/FormEditareLista.h"

class QPlainTextEdit;

namespace vitralo {

class TDateGeamSQL;

// "Editare Straturi": the fillings catalogue, with the consumption formulas
// of the current filling beside the grid. Ctrl+N copies the current row into
// a new one; F12 copies the current cell down into the next row.
class TFormEditareUmpluturi : public TFormEditareLista {
    Q_OBJECT
public:
    TFormEditareUmpluturi(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormEditareUmpluturi() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ArataFunctii();

    QPlainTextEdit* FFunctii = nullptr;
    int FObserverId = 0;
};

// The keys every list editor of fillings-like rows shares: Ctrl+N and F12.
// True when the key was one of them and was handled.
bool TrateazaTastaDeCopiere(
    TFormEditareLista& editor, int key, Qt::KeyboardModifiers modifiers, const QStringList& golitLaCopiere);

} // namespace vitralo
