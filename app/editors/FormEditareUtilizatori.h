#pragma once

#include "app/editors/FormEditareLista.h"

#include <QVariant>

namespace vitralo {

class TDateGeamSQL;

// "Editare Utilizatori": the users, whose passwords are stored only as their
// digest. While it is open, every post of a user row goes through the user
// rules (digest of a new password, the lone user's right to edit users).
class TFormEditareUtilizatori : public TFormEditareLista {
    Q_OBJECT
public:
    TFormEditareUtilizatori(TDateGeamSQL& data, IUserPrompt& prompt, QWidget* parent = nullptr);
    ~TFormEditareUtilizatori() override;

private:
    void UtilizatoriBeforePost(TDataSet& users);

    TDateGeamSQL& FData;
    QVariant FParolaStocata;
};

} // namespace vitralo
