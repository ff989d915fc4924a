// "Optimizare": the ticked orders' pieces optimised in the optimisation
// window, and an accepted result booked into the orders. "Determina timp
// optim": the optimisation window's timing mode proposing a time per sheet.

#include "app/mainwindow/AreaCommands.h"
#include "app/mainwindow/MainForm.h"
#include "app/messages/FormListaMesajeVL.h"
#include "app/optimisation/FormOptiGeam.h"
#include "app/optimisation/FormSetariOptiGeam.h"
#include "app/optimisation/ListaGeamuriOpti.h"
#include "app/optimisation/SetariFereastraOpti.h"
#include "app/orders/TabComenziInLucru.h"
#include "app/rights/TimingTest.h"
#include "app/settings/FormSetariIntfImpl.h"
#include "app/settings/FormSetariVL.h"
#include "app/startup/ApplicationContext.h"
#include "datamodel/booking/OptimisationBooking.h"
#include "platform/ini/MemIniFile.h"
#include "platform/numerics/DateTime.h"
#include "shared/controls/layout/LayoutKeys.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSet>

namespace vitralo {

namespace {

// The main window's two display ticks go to the optimisation window while
// it is open and come back when it closes, whatever happened meanwhile.
class TBifeAfisare {
public:
    TBifeAfisare(TMain& main, TFormOptiGeam& form)
        : FCoord(main.findChild<QCheckBox*>(QStringLiteral("cbxAfiseazaCoord"))),
          FDim(main.findChild<QCheckBox*>(QStringLiteral("cbxAfiseazaDim"))),
          FOptiCoord(form.cbxOptiAfiseazaCoord),
          FOptiDim(form.cbxOptiAfiseazaDim)
    {
        Copiaza(FCoord, FOptiCoord);
        Copiaza(FDim, FOptiDim);
    }
    ~TBifeAfisare()
    {
        Copiaza(FOptiCoord, FCoord);
        Copiaza(FOptiDim, FDim);
    }
    TBifeAfisare(const TBifeAfisare&) = delete;
    TBifeAfisare& operator=(const TBifeAfisare&) = delete;

private:
    static void Copiaza(const QCheckBox* din, QCheckBox* in)
    {
        if (din != nullptr && in != nullptr)
            in->setChecked(din->isChecked());
    }
    QCheckBox* FCoord;
    QCheckBox* FDim;
    QCheckBox* FOptiCoord;
    QCheckBox* FOptiDim;
};

// Orders cut to the end are in the executed tabs now, the plans among the optimisations.
void ReincarcaDupaRezervare(TMain& main, TTabComenziInLucru& tab)
{
    for (const auto& pas : main.Evenimente().incarcareLuni)
        pas();
    tab.ReincarcaComenzile();
}

void OptimizareExecute(TMain& main, TApplicationContext& context)
{
    if (!main.AreDreptOptimizare()) {
        context.Prompt().Ask(MesajFaraDrept(TDreptUtilizator::Optimizare), QString(), TMsgIcon::None, TMsgButtons::OK);
        return;
    }
    auto* tab = main.findChild<TTabComenziInLucru*>();
    TFormSetariVL* setari = main.FereastraSetari();
    if (tab == nullptr || setari == nullptr)
        return;
    // A pane line being typed counts: it is posted first (a refused post has said why).
    if (!tab->PosteazaGeamuri())
        return;
    QList<qint64> comenzi;
    for (const TFisiere& comanda : tab->Fisiere)
        if (comanda.Ales)
            comenzi << comanda.IDCom;
    if (comenzi.isEmpty()) {
        context.Prompt().Ask(
            QStringLiteral("Nu este selectata nici o comanda!"), {}, TMsgIcon::Warning, TMsgButtons::OK);
        return;
    }
    TSqlConnection& conexiune = context.Sql().ucVL;
    // What the optimisation is given is what its booking counts as cut.
    const TCerereOptimizare cerere = CerereaDeOptimizare(conexiune, comenzi);
    // Nothing left to cut: no window, no message.
    if (cerere.Piese.empty())
        return;
    TMessageTree* tree = main.FereastraMesaje() ? &main.FereastraMesaje()->Tree() : nullptr;
    if (tree)
        tree->Clear();
    TOptiGeamBaza& baza = context.OptiGeamBazaCurenta();
    bool aplicat = false;
    bool refuzat = false;
    {
        TFormOptiGeam form(conexiune, context.Prompt(), context.Shell(), context.Clock(), &main);
        UmpleDimOpti(form.cdsDimOpti(), cerere.Piese);
        form.Initializari(baza, false, &TFormSetariOptiGeam::ShowAndAppend, tree,
            std::make_shared<TFormSetariIntfImpl>(setari->Setari(), baza, context.Prompt()));
        // The orders are booked with the stock they take, in one transaction,
        // before anything is exported or shown: a crash afterwards never
        // leaves them to be cut a second time.
        form.RezervaComenzile = [&conexiune, &baza, &cerere, &refuzat] {
            QSet<QString> coduri;
            for (const TGeamOpti& geam : baza.ListaGeamuri)
                coduri << geam.Cod;
            try {
                AplicaRezultatOptimizare(conexiune, cerere.Linii, coduri, Now());
            } catch (const EComenziSchimbate&) {
                refuzat = true;
                throw;
            }
        };
        // The glass codes left out are read before the window opens, and are
        // not shown again with the next batch's lines.
        if (tree && !tree->IsEmpty() && main.FereastraMesaje()) {
            // Left open by an earlier batch it would not become modal.
            main.FereastraMesaje()->hide();
            main.FereastraMesaje()->exec();
            tree->Clear();
        }
        const TBifeAfisare bife(main, form);
        form.exec();
        aplicat = form.Aplicat();
    }
    // Booked even when the export or the preview failed afterwards and the
    // window was left through "Iesire".
    if (aplicat)
        ReincarcaDupaRezervare(main, *tab);
    // Refused because another workstation changed the orders: the list and
    // the ticked orders' panes show them as they are now, to be optimised again.
    else if (refuzat)
        tab->ReincarcaComenzilePastrandBifele();
}

std::vector<TPiesaDeOptimizat> PieseDeTest()
{
    std::vector<TPiesaDeOptimizat> piese;
    for (const TPiesaTest& test : PieseTestTimp()) {
        TPiesaDeOptimizat& piesa = piese.emplace_back();
        piesa.Fisier = QStringLiteral("C");
        piesa.Descriere = QStringLiteral("G");
        piesa.CodGeam = QStringLiteral("F");
        piesa.Fata = QStringLiteral("A");
        piesa.X = test.X;
        piesa.Y = test.Y;
    }
    return piese;
}

void Determinatimpoptim1Click(TMain& main, TApplicationContext& context)
{
    context.Prompt().Ask(MesajInainteDeTest, {}, TMsgIcon::Information, TMsgButtons::OK);
    // The window stores its time per sheet when it goes; a test that counted
    // nothing must leave the user's time as it was, not the test's own.
    TSetariFereastraOpti stocate;
    if (!CaleIniProgram.isEmpty())
        stocate.Citeste(TMemIniFile(ProgramIniFile()));
    TFormOptiGeam form(context.Sql().ucVL, context.Prompt(), context.Shell(), context.Clock(), &main);
    UmpleDimOpti(form.cdsDimOpti(), PieseDeTest());
    form.Initializari(context.OptiGeamBazaCurenta(), true, {}, nullptr, nullptr);
    // The window runs the test when shown and closes by itself.
    form.exec();
    const std::optional<int> propus = TimpOptimPropus(form.Rulare().testMedie, form.Rulare().testNr);
    if (!propus) {
        form.edtTimpPerCoala->setText(stocate.edtTimpPerCoala);
        return;
    }
    context.Prompt().Ask(MesajTimpOptim(*propus), {}, TMsgIcon::Information, TMsgButtons::OK);
    form.edtTimpPerCoala->setText(QString::number(*propus));
}

} // namespace

void ConnectOptimisationCommands(TMain& main, TApplicationContext& context)
{
    main.SeteazaComanda(QStringLiteral("Optimizare"), [&main, &context] { OptimizareExecute(main, context); });
    main.SeteazaComanda(
        QStringLiteral("Determinatimpoptim1"), [&main, &context] { Determinatimpoptim1Click(main, context); });
}

} // namespace vitralo
