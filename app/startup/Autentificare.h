#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vitralo {

class IUserPrompt;
class TSqlQuery;

// The two texts a login dialog collects.
struct TDateLogin {
    QString utilizator;
    QString parola;
};

// The dialog that asks for a user name and a password; tests script it.
class ILoginDialog {
public:
    virtual ~ILoginDialog() = default;
    // Shows the dialog modally; the typed texts on OK, nothing otherwise. A
    // dialog shown again keeps what was typed before.
    virtual std::optional<TDateLogin> Arata() = 0;
};

using TFabricaLogin = std::function<std::unique_ptr<ILoginDialog>()>;

inline const QString MesajLoginInvalid = QStringLiteral("Utilizator sau parolă invalidă");

struct TRezultatAutentificare {
    bool reusit = false;
    // The logged-in user; empty when nobody logged in (an empty users table).
    QString utilizator;
};

// Logs a user in against the users query (refreshed, or opened when closed).
// Nobody is asked when the table is empty or holds one user without a
// password; otherwise the dialog is shown until a user name (matched
// exactly, letter case included) and its password fit, or it is closed
// without OK. A wrong pair is told with MesajLoginInvalid.
TRezultatAutentificare Autentificare(TSqlQuery& utilizatori, const TFabricaLogin& dialog, IUserPrompt& prompt);

// The window caption: TitluProgram(), followed by " - " and the user's name
// when somebody is logged in.
QString TitluCuUtilizator(const QString& utilizator);

// "Vitralo " + the version text + " free".
QString TitluProgram();

} // namespace vitralo
