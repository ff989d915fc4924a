#include "app/reports/ComenziMeniu.h"

#include "app/reports/FereastraRapoarte.h"
#include "app/reports/ModulRapoarte.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/messages/MessageTree.h"
#include "shared/product/DataFolders.h"

namespace vitralo {

std::shared_ptr<TModulRapoarte> ConecteazaComenziRapoarte(
    QWidget& fereastra, TApplicationContext& context, TLegaturiMeniu legaturi)
{
    auto modul = std::make_shared<TModulRapoarte>(context, ReportsDir5(), DataRoot5(),
        PrevizualizareInFereastra(&fereastra, DataRoot5()), AlegeriCuDialoguri(&fereastra), FormListaMesajeVL());
    const std::shared_ptr<TModulRapoarte> m = modul; // each command keeps the module alive
    TApplicationContext* c = &context;
    const auto tab = legaturi.TabCurent;
    using TCuContext = void (*)(TApplicationContext&, TModulRapoarte&, const TTabCurent&);
    const std::pair<const char*, TCuContext> cuContext[] = {
        {"ListConsumpepozitie1", ListConsumpepozitie},
        {"ListConsumpecomanda1", ListConsumpecomanda},
        {"Consumpecomenzicumulate1", Consumpecomenzicumulate},
        {"Consumpetipuridetermopane1", Consumpetipuridetermopane},
        {"Proformatermopan1", Proformatermopan},
        {"Exportaconsumulcomenziiselectate1", Exportaconsumulcomenziiselectate},
        {"Exportaconsumulpetermopan1", Exportaconsumulpetermopan},
        {"Exportaconsumultotalalcomenziiselectate1", Exportaconsumultotalalcomenziiselectate},
    };
    for (const auto& [nume, comanda] : cuContext)
        legaturi.SeteazaComanda(QString::fromLatin1(nume), [c, m, tab, comanda = comanda] { comanda(*c, *m, tab()); });
    legaturi.SeteazaComanda(QStringLiteral("ListEtichetetermopan1"), [m, tab] { ListEtichetetermopan(*m, tab(), 1); });
    legaturi.SeteazaComanda(QStringLiteral("ListEtichetetermopan2"), [m, tab] { ListEtichetetermopan(*m, tab(), 2); });
    legaturi.SeteazaComanda(QStringLiteral("Etichetegeam1"), [m, tab] { Etichetegeam(*m, tab()); });
    legaturi.SeteazaComanda(QStringLiteral("Dimensiunitermopane1"), [m, tab] { Dimensiunitermopane(*m, tab()); });
    legaturi.SeteazaComanda(QStringLiteral("Dimensiunidistantieri1"), [m, tab] { Dimensiunidistantieri(*m, tab()); });
    legaturi.SeteazaComanda(QStringLiteral("Modificare1"), [c, m] { Modificare(*c, *m); });
    return modul;
}

} // namespace vitralo
