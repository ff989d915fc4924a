// "Preia Comenzi Externe" through the real main window: the picked order
// ends as a new order does, ticked with its panes shown, and the entry
// panel keeps the composition picked for it.

#include "app/mainwindow/MainForm.h"
#include "app/orders/FormComenziExterne.h"
#include "app/orders/FormCreareComanda.h"
#include "app/orders/PanouComenziNoi.h"
#include "app/orders/TabComenziInLucru.h"
#include "shared/controls/combo/KVComboBox.h"
#include "support/ModalWindow.h"
#include "support/ProgramFixture.h"
#include "support/VlrBytes.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vitralo::testing {
namespace {

// Prepares what the command needs: two materials, a composition made of them, a waiting order A
// with 3 pieces, and an external order file in a folder of its own.
class ExternalOrderCommand : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        QDir().mkpath(DataRoot5());
        QFile ini(DataRoot5() + QStringLiteral("Vitralo.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // TestOpti=1 marks the first-start work as done, so the window under test does not begin
        // with the timing test.
        ini.write("[Vitralo]\nTestOpti=1\n");
        ini.close();
        Baza([](TSqlConnection& c) {
            c.ExecSQL(QStringLiteral("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES "
                                     "('G4', 'Float 4', 'Geam', 4), ('D16', 'Distantier 16', 'TipDist', 16)"));
            // The composition is glass G4, spacer D16, glass G4, with the third glass and second
            // spacer empty. Its thickness is 4 + 16 + 4, the 24 mm expected in the panel.
            c.ExecSQL(QStringLiteral("INSERT INTO Termopane (Denumire, CodGeam1, CodGeam2, CodGeam3, CodDist1, "
                                     "CodDist2) VALUES ('4-16-4', 'G4', 'G4', '', 'D16', '')"));
            c.ExecSQL(QStringLiteral("INSERT INTO ComNeexec (ID, Fisier, DataLivrare) VALUES (1, 'A', '2027-01-05')"));
            c.ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, X, Y, NrBuc, CodGeam1, Taiat1, DeTaiat1) "
                                     "VALUES (1, 'A', 900, 500, 3, 'G4', 0, 3)"));
        });
        // A fatal failure in SetUp keeps the test body from running, so the test does not start
        // without its order file.
        ASSERT_TRUE(FFolder.isValid());
        QFile vlr(FFolder.filePath(QStringLiteral("pop.vlr")));
        ASSERT_TRUE(vlr.open(QIODevice::WriteOnly));
        vlr.write(ComandaExternaVLR(QStringLiteral("Pop"), QStringLiteral("42")));
        vlr.close();
    }

    QTemporaryDir FFolder;
};

TEST_F(ExternalOrderCommand, ThePickedOrderIsTickedWithItsPanesAndThePanelKeepsThePickedCodes)
{
    TMain& main = Start();
    auto* tab = main.findChild<TTabComenziInLucru*>();
    ASSERT_NE(tab, nullptr);
    // Order A is being filled in when the picker is asked for.
    tab->BifeazaComanda(0, true);
    main.Actiune(QStringLiteral("ModificaComanda"))->trigger();
    ASSERT_TRUE(tab->PanouVizibil());

    // Both window handlers are set up before the command is triggered, because the picker and the
    // order form open and close during that call. The picker goes to the folder, chooses the
    // composition and confirms; the order form is accepted as it stands.
    LaFereastra<TFormComenziExterne> picker([this](TFormComenziExterne& form) {
        form.ShellTreeView1Click(FFolder.path());
        form.cbxDenTermopan()->setCurrentText(QStringLiteral("4-16-4"));
        form.btnOKClick();
    });
    LaFereastra<TFormCreareComanda> comanda([](TFormCreareComanda& form) { form.btnOK->click(); });
    main.Actiune(QStringLiteral("PreiaComenziExterne"))->trigger();
    // Checked first, so that a window that did not open is reported as such and not as a missing
    // order.
    ASSERT_TRUE(picker.Vazuta());
    ASSERT_TRUE(comanda.Vazuta());

    // The ID is given by the program, so the order is found by its name, which ends in the "Pop"
    // and "42" of the file. No match converts to 0, which the next check refuses.
    const qint64 id =
        Conn().ExecScalar(QStringLiteral("SELECT ID FROM ComNeexec WHERE Fisier LIKE '%Pop - 42'")).toLongLong();
    ASSERT_GT(id, 0);
    ASSERT_EQ(tab->Fisiere.size(), 2U);
    // Order A was ticked at the start, so this also proves that the new order replaces the old
    // ticks instead of adding to them.
    for (const TFisiere& element : tab->Fisiere)
        EXPECT_EQ(element.Ales, element.IDCom == id) << element.Fisier.toStdString();
    EXPECT_EQ(tab->uqDimNeexecV.RecordCount(), 2) << "the file's two pieces";
    // 6 pieces with two panes each make 12. Order A's pieces would raise the figure if it were
    // still ticked.
    EXPECT_EQ(main.PanouStare(1)->text(), QStringLiteral("Nr. Geamuri = 12")) << "(4 + 2) pieces on two layers";
    EXPECT_FALSE(tab->PanouVizibil()) << "the panel left open for order A is closed";
    EXPECT_TRUE(main.Meniu(QStringLiteral("Actiuni1"))->menuAction()->isEnabled());

    TPanouComenziNoi& panou = *tab->PanelComenziNoi;
    // The three glass codes come first and then the two spacers; an empty text marks a layer the
    // composition does not have.
    EXPECT_EQ(panou.Coduri(), (TCoduriStraturi {"G4", "G4", "", "D16", ""}));
    EXPECT_EQ(panou.edtDenGeam2->text(), QStringLiteral("Float 4"));
    EXPECT_EQ(panou.edtDenDist1->text(), QStringLiteral("Distantier 16"));
    EXPECT_EQ(panou.cbxDenTermopan->currentText(), QStringLiteral("4-16-4"));
    EXPECT_EQ(panou.lblGrosime->text(), QStringLiteral("24 mm"));
    // The whole path must go through without a message to the user.
    EXPECT_TRUE(FPrompt.Messages().isEmpty()) << FPrompt.Messages().join('\n').toStdString();
}

} // namespace
} // namespace vitralo::testing
