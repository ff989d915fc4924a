// The import commands of the main window: orders from the design program's
// export folders and an order picked from an order file.

#include "app/imports/ImportCommands.h"
#include "app/imports/ProgresImport.h"
#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/orders/FormComenziExterne.h"
#include "app/orders/FormCreareComanda.h"
#include "app/orders/PanouComenziNoi.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/imports/ExternalOrders.h"
#include "datamodel/orders/PaneCodes.h"
#include "platform/errors/Exceptions.h"
#include "platform/numerics/DateTime.h"
#include "platform/ui/UserPrompt.h"
#include "platform/widgets/DateBox.h"
#include "shared/controls/layout/LayoutKeys.h"

#include <QLineEdit>

namespace vitralo {

namespace {

// An import adds orders: the ones ticked before stay ticked.
void ReincarcaComenzile(TMain& main)
{
    if (auto* tab = main.findChild<TTabComenziInLucru*>())
        tab->ReincarcaComenzilePastrandBifele();
}

// The pane line being typed in the orders tab is written before an import
// starts; false when it was refused (and the user told why).
bool PosteazaGeamuri(TMain& main)
{
    auto* tab = main.findChild<TTabComenziInLucru*>();
    return tab == nullptr || tab->PosteazaGeamuri();
}

void PreiaComenziExterneExecute(TMain& main, TApplicationContext& context)
{
    if (!PosteazaGeamuri(main))
        return;
    TDateGeamSQL& sql = context.Sql();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    // The entry panel's articles, so that its combos can take the picked items.
    const TListeGeamDist liste = tab ? tab->PanelComenziNoi->Liste() : CitesteListeGeamDist(sql.uqUmpluturi);
    const std::vector<TTipTermopan> tipuri = CitesteTipuriTermopan(sql.uqTermopane);
    TFormComenziExterne picker(liste, tipuri, context.Prompt(), &main);
    if (picker.exec() != QDialog::Accepted)
        return;
    TFormCreareComanda dialog(ProgramIniFile(), DateTimeToQDate(Date()), &main);
    dialog.edtNume3->setText(picker.NumeComanda());
    dialog.DateTimePicker1->SetValue(DateTimeToQDate(picker.DataLivrare()));
    if (dialog.exec() != QDialog::Accepted)
        return;
    qint64 id = 0;
    try {
        id = CreeazaComandaExterna(sql.ucVL, dialog.NumeComplet(), dialog.CodIntern(), sql.DataDePeServer(),
            dialog.DataLivrare(), picker.Coduri(),
            DenTermopanNou(picker.DenTermopan(), picker.TextGrosimeAleasa(), picker.Coduri()), picker.Lista());
    } catch (const EDoNotSendException& error) {
        context.Prompt().Ask(error.Message(), {}, TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    if (tab == nullptr)
        return;
    // As after "Comanda Noua": the new order ticked with its panes shown (an
    // entry panel still open closes), and the panel keeps the picked codes.
    tab->ReincarcaComenzile();
    tab->BifeazaComandaDupaId(id);
    tab->PanelComenziNoi->SelecteazaCoduri(picker.IndexuriCoduri());
}

} // namespace

void ConnectImportCommands(TMain& main, TApplicationContext& context)
{
    main.SeteazaComanda(QStringLiteral("PreiaComenzi"), [&main, &context] {
        TFormListaMesajeVL* mesaje = main.FereastraMesaje();
        TFormSetariVL* setari = main.FereastraSetari();
        if (mesaje == nullptr || setari == nullptr || !PosteazaGeamuri(main))
            return;
        TProgresImport progres(&main);
        PreiaComenziExecute(
            context, setari->Setari(), *mesaje, [mesaje] { mesaje->exec(); }, [&main] { ReincarcaComenzile(main); },
            progres.Legaturi());
    });
    main.SeteazaComanda(
        QStringLiteral("PreiaComenziExterne"), [&main, &context] { PreiaComenziExterneExecute(main, context); });
}

} // namespace vitralo
