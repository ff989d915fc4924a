#include "app/startup/ProgramVitralo.h"

#include "app/archive/ArchiveCommands.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "platform/instance/SingleInstanceGuard.h"
#include "shared/product/DataFolders.h"

namespace vitralo {

TProgramVitralo::TProgramVitralo(TApplicationContext& context, TOptiuniMain optiuni)
    : FContext(context), FOptiuni(std::move(optiuni))
{
}

TProgramVitralo::~TProgramVitralo()
{
    FContext.EliberareInstanta = nullptr;
    FSetari.reset();
    FMesaje.reset();
    FMain.reset();
}

bool TProgramVitralo::VerificaInstantaUnica()
{
    FInstanta = std::make_unique<TSingleInstanceGuard>(SingleInstanceName(QStringLiteral("Vitralo"), DataRoot5()));
    if (!FInstanta->TryAcquire())
        return false;
    FContext.EliberareInstanta = [this] { FInstanta->Release(); };
    return true;
}

bool TProgramVitralo::Porneste()
{
    // Before the database is touched, so that two first starts never create
    // or migrate it twice.
    if (!VerificaInstantaUnica())
        return false;
    if (!RecupereazaRestaurareLaPornire(DataRoot5(), FContext.Prompt()))
        return false;

    FMain = std::make_unique<TMain>(FContext, FOptiuni);
    if (FMain->TerminareCeruta())
        return false;
    QObject::connect(
        FInstanta.get(), &TSingleInstanceGuard::ActivationRequested, FMain.get(), [this] { FMain->AduInFata(); });

    FMesaje = std::make_unique<TFormListaMesajeVL>();
    FSetari = std::make_unique<TFormSetariVL>(FContext.Sql(), FContext.OptiGeamBazaCurenta(), FContext.Prompt());
    FMain->SeteazaFerestre(FSetari.get(), FMesaje.get());
    ConnectAreaCommands(*FMain, FContext);
    return true;
}

} // namespace vitralo
