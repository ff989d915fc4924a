#include "app/startup/Autentificare.h"

#include "platform/sqldataset/SqlQuery.h"
#include "platform/ui/UserPrompt.h"
#include "shared/product/PasswordDigest.h"
#include "shared/product/ProgramVersion.h"

namespace vitralo {

namespace {

const QString CampUtilizator = QStringLiteral("UserName");
const QString CampParola = QStringLiteral("Password");

bool ParolaPotrivita(TSqlQuery& utilizatori, const TDateLogin& login)
{
    for (utilizatori.First(); !utilizatori.Eof(); utilizatori.Next())
        if (utilizatori.FieldByName(CampUtilizator).AsString() == login.utilizator)
            // Digests written elsewhere may be upper case.
            return utilizatori.FieldByName(CampParola)
                       .AsString()
                       .compare(HashPasswordText(login.parola), Qt::CaseInsensitive) == 0;
    return false;
}

} // namespace

TRezultatAutentificare Autentificare(TSqlQuery& utilizatori, const TFabricaLogin& dialog, IUserPrompt& prompt)
{
    if (utilizatori.Active())
        utilizatori.Refresh();
    else
        utilizatori.Open();

    const int randuri = utilizatori.RecordCount();
    if (randuri == 0)
        return {true, QString()};
    utilizatori.First();
    if (randuri == 1 && utilizatori.FieldByName(CampParola).AsString().isEmpty())
        return {true, utilizatori.FieldByName(CampUtilizator).AsString()};

    const std::unique_ptr<ILoginDialog> fereastra = dialog();
    while (const std::optional<TDateLogin> login = fereastra->Arata()) {
        if (ParolaPotrivita(utilizatori, *login))
            return {true, login->utilizator};
        prompt.Ask(MesajLoginInvalid, QString(), TMsgIcon::None, TMsgButtons::OK);
    }
    return {};
}

QString TitluProgram() { return QStringLiteral("Vitralo ") + ProgramVersionText() + QStringLiteral(" free"); }

QString TitluCuUtilizator(const QString& utilizator)
{
    return utilizator.isEmpty() ? TitluProgram() : TitluProgram() + QStringLiteral(" - ") + utilizator;
}

} // namespace vitralo
