/*
 * Creates orders in ComNeexec with pane lines in DimNeexec, acts on them through the order
 * commands or the pane view, and checks what is stored. OpenView opens the view with no line shown
 * and attaches TGeamuriComenzi; AfiseazaComenzile then filters it, repairs the counts of the shown
 * lines and reports the total through AfisareNrGeamuri. For each layer with a glass code the tests
 * expect DeTaiat to be NrBuc minus Taiat. A second connection with its own view plays another
 * workstation, which shows what happens when two users change the same line.
 */
#pragma once
// Test bodies of the orders in work (commands, order list, pane view rules),
// shared by the sqlite, pg and mariadb test programs of the area "orders".

#include "PostOutcome.h"
#include "SchemaFixture.h"
#include "datamodel/imports/ExternalOrders.h"
#include "datamodel/orders/CoduriUnitati.h"
#include "datamodel/orders/OrderCommands.h"
#include "datamodel/orders/OrderList.h"
#include "datamodel/orders/PaneCodes.h"
#include "datamodel/orders/PaneView.h"
#include "platform/dataset/MemDataSet.h"
#include "platform/errors/Exceptions.h"
#include "platform/numerics/ProgramFormat.h"
#include "platform/sqldataset/SqlQuery.h"

#include <QDate>

#include <memory>

namespace vitralo::testing {

class OrdersTest : public SchemaTest {
protected:
    qint64 Order(const QString& fisier, const QDate& livrare = QDate(2027, 1, 5))
    {
        // CodIntern is the same "CI" for these orders; the order list test relies on it.
        Conn().ExecSQL(QStringLiteral("INSERT INTO ComNeexec (Fisier, CodIntern, DataLivrare) VALUES (?, ?, ?)"),
            {fisier, QStringLiteral("CI"), livrare});
        return Conn().ExecScalar(QStringLiteral("SELECT MAX(ID) FROM ComNeexec")).toLongLong();
    }
    // A pane line; layers as {code, Taiat, DeTaiat}, a Null count written "-".
    qint64 Pane(qint64 order, const QString& fisier, int nrBuc, const QList<QStringList>& layers, int x = 1000)
    {
        // Five values here and three for each of the three layers make the fourteen placeholders
        // of the insert.
        QVariantList values {order, fisier, x, 500, nrBuc};
        for (int k = 0; k < 3; ++k) {
            // A layer that is not given yields an empty list, so its code is empty and both counts
            // are Null. {"G4"} alone is a layer with a code but Null counts.
            const QStringList layer = layers.value(k);
            values << layer.value(0);
            for (int i = 1; i <= 2; ++i)
                values << (layer.value(i, QStringLiteral("-")) == QStringLiteral("-") ? QVariant()
                                                                                      : QVariant(layer[i].toInt()));
        }
        Conn().ExecSQL(QStringLiteral("INSERT INTO DimNeexec (IDCom, Fisier, X, Y, NrBuc, CodGeam1, Taiat1, DeTaiat1, "
                                      "CodGeam2, Taiat2, DeTaiat2, CodGeam3, Taiat3, DeTaiat3) "
                                      "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
            values);
        return Conn().ExecScalar(QStringLiteral("SELECT MAX(ID) FROM DimNeexec")).toLongLong();
    }
    QVariant Value(const QString& sql, const QVariantList& params = {}) { return Conn().ExecScalar(sql, params); }
    int Count(const QString& sql, const QVariantList& params = {}) { return Value(sql, params).toInt(); }
    // "Taiat1/DeTaiat1 Taiat2/DeTaiat2 Taiat3/DeTaiat3" of a stored line, Null as "-".
    QString Counts(qint64 pane)
    {
        // Reads the stored line through the fixture's connection and not through a view, so it
        // also shows what another workstation wrote or failed to write.
        QStringList layers;
        for (int k = 1; k <= 3; ++k) {
            QStringList pair;
            for (const char* column : {"Taiat", "DeTaiat"}) {
                // The column name is put into the text because a bound parameter can only stand
                // for a value.
                const QVariant value =
                    Value(QStringLiteral("SELECT %1%2 FROM DimNeexec WHERE ID = ?").arg(QLatin1String(column)).arg(k),
                        {pane});
                pair << (value.isNull() ? QStringLiteral("-") : value.toString());
            }
            layers << pair.join('/');
        }
        return layers.join(' ');
    }

    // The pane view as the tab opens it on a connection, with the rules attached.
    static void OpenView(
        TSqlConnection& connection, std::unique_ptr<TSqlQuery>& view, std::unique_ptr<TGeamuriComenzi>& rules)
    {
        view = std::make_unique<TSqlQuery>(&connection, QStringLiteral("uqDimNeexecV"));
        view->SetSQL(QStringLiteral("SELECT * FROM DimNeexec"));
        view->KeyFields = QStringLiteral("ID");
        // A condition that is false for each row: nothing is shown until an order is ticked.
        view->SetFilter(QStringLiteral("1=0"));
        view->SetFiltered(true);
        view->Open();
        // The rules work on *view, so they must be destroyed before it. TearDown and TStatie keep
        // that order.
        rules = std::make_unique<TGeamuriComenzi>(*view);
    }
    void OpenView()
    {
        OpenView(Conn(), FView, FRules);
        // Keeps the last status text, so the tests can read the total that the user would see.
        FRules->AfisareNrGeamuri = [this](const QString& text) { FStatus = text; };
    }
    // The pane view of a second workstation on the same database.
    struct TStatie {
        std::unique_ptr<TSqlConnection> Connection;
        std::unique_ptr<TSqlQuery> View;
        std::unique_ptr<TGeamuriComenzi> Rules;
        ~TStatie()
        {
            // The rules go first, then the view they are attached to; the connection is released
            // last, as a member.
            Rules.reset();
            View.reset();
        }
    };
    std::unique_ptr<TStatie> OpenSecondWorkstation()
    {
        auto statie = std::make_unique<TStatie>();
        statie->Connection = Db().NewConnection();
        statie->Connection->Connect();
        OpenView(*statie->Connection, statie->View, statie->Rules);
        return statie;
    }
    // Changes a shown line's pieces as the grid does and says what the user is told.
    static QString TypePieces(TSqlQuery& view, qint64 line, int nrBuc)
    {
        // A line that is filtered out or deleted gives its own text, so a failed search is not
        // mistaken for an accepted change.
        if (!view.Locate("ID", line))
            return QStringLiteral("line not shown");
        view.Edit();
        view.FieldByName("NrBuc").SetAsInteger(nrBuc);
        // An empty answer means that the change was stored; otherwise it is the message of the
        // refused post.
        return PostSays(view);
    }
    static TArrayOfFisiere Ticked(const QList<qint64>& ids)
    {
        TArrayOfFisiere fisiere;
        // The order's texts are left empty; the filter is built from the ID and the tick.
        for (qint64 id : ids)
            fisiere.push_back({id, QString(), QString(), true});
        return fisiere;
    }
    // The panel open on an order with glass codes G4, -, G4 and no type chosen.
    void OpenPanel(qint64 order, const QString& fisier, const TCoduriStraturi& coduri = {"G4", "", "G6", "D16", ""})
    {
        // Captured by value, because the rules call this later, when the arguments of OpenPanel
        // may be gone.
        FRules->Panou = [=]() {
            return std::optional<TValoriPanou>(TValoriPanou {order, fisier, coduri, QString(), "24 mm"});
        };
    }
    // Types a line through the panel as the grid does: append, values, post.
    void TypeLine(int nrBuc, int x = 1000, int y = 500)
    {
        // The panel must be open, or the append is cancelled and there is no new line to take the
        // values.
        FView->Append();
        FView->FieldByName("X").SetAsInteger(x);
        FView->FieldByName("Y").SetAsInteger(y);
        FView->FieldByName("NrBuc").SetAsInteger(nrBuc);
        FView->Post();
    }
    qint64 CurrentId() const { return FView->FieldByName("ID").AsLargeInt(); }

    void TearDown() override
    {
        // The view uses the fixture's connection, so both objects must go before the base class
        // takes it down.
        FRules.reset();
        FView.reset();
        SchemaTest::TearDown();
    }

    std::unique_ptr<TSqlQuery> FView;
    std::unique_ptr<TGeamuriComenzi> FRules;
    QString FStatus;
};

TEST_P(OrdersTest, NewOrderIsRefusedOnlyForTheExactSameName)
{
    const TDateTime created = QDateToDateTime(QDate(2026, 12, 13));
    // The leading blank of " C42" must be stored as it is; neither text is trimmed.
    const qint64 id = CreeazaComanda(Conn(), "C42_Pop", " C42", created, QDate(2027, 2, 1));
    EXPECT_GT(id, 0);
    EXPECT_EQ(Value("SELECT Fisier FROM ComNeexec WHERE ID = ?", {id}).toString(), "C42_Pop");
    EXPECT_EQ(Value("SELECT CodIntern FROM ComNeexec WHERE ID = ?", {id}).toString(), " C42");
    EXPECT_EQ(Value("SELECT DataLivrare FROM ComNeexec WHERE ID = ?", {id}).toDate(), QDate(2027, 2, 1));
    EXPECT_EQ(Value("SELECT DataCreare FROM ComNeexec WHERE ID = ?", {id}).toDate(), QDate(2026, 12, 13));

    try {
        CreeazaComanda(Conn(), "C42_Pop", "x", created, QDate(2027, 2, 1));
        // Reached only if no exception came; without it, an accepted duplicate would pass
        // unnoticed.
        FAIL() << "a second order of the same name";
    } catch (const EDoNotSendException& error) {
        EXPECT_EQ(error.Message(), "Mai exista un fisier cu acest nume!");
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 1) << "nothing written";

    // Other letter case or a trailing blank is another name, whatever the
    // server's collation says.
    const qint64 lower = CreeazaComanda(Conn(), "c42_pop", "", created, QDate(2027, 2, 1));
    const qint64 blank = CreeazaComanda(Conn(), "C42_Pop ", "", created, QDate(2027, 2, 1));
    EXPECT_NE(lower, id);
    EXPECT_NE(blank, lower);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 3);
}

TEST_P(OrdersTest, RenameAndDateChangeTouchOnlyTheChosenOrder)
{
    // A re-import can leave two orders of one name: the ID decides.
    const qint64 chosen = Order("Pop");
    const qint64 twin = Order("Pop");
    const qint64 other = Order("Ion's");
    // Both orders have a pane line with the same Fisier, so a rename that looked for panes by name
    // would change the twin's line too.
    Pane(chosen, "Pop", 1, {{"G4"}});
    Pane(twin, "Pop", 1, {{"G4"}});

    struct Clash {
        qint64 Id;
        QString Name;
    };
    // The first case gives an order the name it already has, and that is refused as well. The
    // second is a name two other orders share.
    for (const Clash& clash : {Clash {other, "Ion's"}, Clash {other, "Pop"}}) {
        try {
            RedenumesteComanda(Conn(), clash.Id, clash.Name);
            FAIL() << clash.Name.toStdString();
        } catch (const EDoNotSendException& error) {
            EXPECT_EQ(error.Message(), "Mai exista o comanda cu acest nume!") << clash.Name.toStdString();
        }
    }

    EXPECT_TRUE(RedenumesteComanda(Conn(), chosen, "Pop's"));
    EXPECT_EQ(Value("SELECT Fisier FROM ComNeexec WHERE ID = ?", {chosen}).toString(), "Pop's");
    EXPECT_EQ(Value("SELECT Fisier FROM ComNeexec WHERE ID = ?", {twin}).toString(), "Pop");
    EXPECT_EQ(Value("SELECT Fisier FROM DimNeexec WHERE IDCom = ?", {chosen}).toString(), "Pop's");
    EXPECT_EQ(Value("SELECT Fisier FROM DimNeexec WHERE IDCom = ?", {twin}).toString(), "Pop");

    EXPECT_TRUE(ModificaDataLivrare(Conn(), twin, QDate(2027, 3, 9)));
    EXPECT_EQ(Value("SELECT DataLivrare FROM ComNeexec WHERE ID = ?", {twin}).toDate(), QDate(2027, 3, 9));
    EXPECT_EQ(Value("SELECT DataLivrare FROM ComNeexec WHERE ID = ?", {chosen}).toDate(), QDate(2027, 1, 5));

    StergeComenzi(Conn(), {twin});
    // The name is free, so the false result can only come from the missing order.
    EXPECT_FALSE(RedenumesteComanda(Conn(), twin, "Nou")) << "a deleted order is not renamed";
    EXPECT_FALSE(ModificaDataLivrare(Conn(), twin, QDate(2027, 3, 9)));
}

TEST_P(OrdersTest, DeleteTakesOrdersWithTheirPanesOrNothing)
{
    const qint64 a = Order("A");
    const qint64 b = Order("B");
    const qint64 kept = Order("C");
    for (qint64 order : {a, b, kept})
        Pane(order, "x", 1, {{"G4"}});
    // An executed order with the same ID as the deleted order A: only the tables of the orders in
    // work may be touched.
    Conn().ExecSQL("INSERT INTO ComExec (ID, Fisier) VALUES (?, 'A')", {a});

    StergeComenzi(Conn(), {a, b});
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec WHERE IDCom <> ?", {kept}), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComExec"), 1) << "executed orders stay";

    // The panes cannot be deleted: the order's deletion is rolled back too.
    Conn().ExecSQL("DROP TABLE DimNeexec");
    EXPECT_THROW(StergeComenzi(Conn(), {kept}), EDatabaseError);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM ComNeexec WHERE ID = ?", {kept}), 1);
    EXPECT_FALSE(Conn().InTransaction());
}

TEST_P(OrdersTest, OrderListIsSortedByDeliveryDateThenName)
{
    // The format belongs to the whole program, so it is saved here and put back for the tests that
    // follow.
    const QString oldFormat = ProgramFormat().ShortDateFormat;
    ProgramFormat().ShortDateFormat = "dd.MM.yyyy";
    const qint64 late = Order("A", QDate(2027, 3, 1));
    const qint64 b = Order("B", QDate(2027, 1, 5));
    const qint64 a = Order("a", QDate(2027, 1, 5));
    TSqlQuery comenzi(&Conn());
    comenzi.SetSQL("SELECT * FROM ComNeexec");
    // Hides all orders, as a filter left behind by another use of the query would.
    comenzi.SetFilter("ID = 0");
    comenzi.SetFiltered(true);
    comenzi.Open();

    std::vector<TElementComanda> lista = CitesteListaComenzi(comenzi);
    // Put back before the first fatal check, which would leave the test and keep the changed
    // format.
    ProgramFormat().ShortDateFormat = oldFormat;
    ASSERT_EQ(lista.size(), 3u) << "the filter is switched off";
    // Two orders share the date. "B" comes before "a" because upper-case letters have lower
    // character codes; the comparison is not an alphabetical one without regard to case.
    EXPECT_EQ(lista[0].Text, "05.01.2027  B");
    EXPECT_EQ(lista[1].Text, "05.01.2027  a");
    EXPECT_EQ(lista[2].Text, "01.03.2027  A");
    EXPECT_EQ(lista[0].Comanda.IDCom, b);
    EXPECT_EQ(lista[1].Comanda.IDCom, a);
    EXPECT_EQ(lista[2].Comanda.IDCom, late);
    EXPECT_EQ(lista[0].Comanda.CodIntern, "CI");
    EXPECT_FALSE(lista[0].Comanda.Ales);

    Order("New", QDate(2026, 12, 1));
    lista = CitesteListaComenzi(comenzi);
    ASSERT_EQ(lista.size(), 4u) << "read again from the server";
    EXPECT_EQ(lista[0].Comanda.Fisier, "New");
    // A missing date leaves its place empty, but the two separating blanks stay.
    EXPECT_EQ(TextElementComanda(QVariant(), "Gol"), "  Gol");

    TArrayOfFisiere fisiere = Ticked({late, a});
    // The first order loses its tick, so only the second ID may be in the filter.
    fisiere[0].Ales = false;
    EXPECT_EQ(FiltruComenzi(fisiere), QStringLiteral("IDCom IN (%1)").arg(a));
    EXPECT_EQ(FiltruComenzi({}), "");
}

TEST_P(OrdersTest, TickingShowsTheOrdersPanesAndTheirCount)
{
    const qint64 a = Order("A");
    const qint64 b = Order("B");
    const qint64 c = Order("C");
    Pane(a, "A", 5, {{"G4", "2", "3"}, {"G6", "0", "5"}});
    Pane(b, "B", 4, {{"G4", "0", "4"}, {}, {"G4", "1", "3"}});
    Pane(c, "C", 9, {{"G4", "0", "9"}});
    OpenView();

    // The result is the number of lines that could not be repaired, so 0 means success and not
    // that nothing was shown.
    EXPECT_EQ(FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a, b}))), 0);
    EXPECT_EQ(FView->RecordCount(), 2);
    // The total adds the pieces still to cut and not the pieces ordered: 3 + 5 for A and 4 + 3 for
    // B make 15.
    EXPECT_EQ(FStatus, "Nr. Geamuri = 15");
    EXPECT_EQ(FView->RecNo(), 1);
    EXPECT_FALSE(FView->ControlsDisabled());

    FView->DisableControls(); // left by another command: the tick resumes it all
    // An empty filter means that no order is ticked. It must show no line, not all of them.
    EXPECT_EQ(FRules->AfiseazaComenzile(QString()), 0);
    EXPECT_EQ(FView->RecordCount(), 0);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 0");
    EXPECT_FALSE(FView->ControlsDisabled());
}

TEST_P(OrdersTest, TickingRepairsTheCountsOfTheShownLines)
{
    const qint64 a = Order("A");
    const qint64 other = Order("B");
    const qint64 nullCut = Pane(a, "A", 4, {{"G4", "-", "-"}, {"", "-", "-"}, {"G6", "-", "7"}});
    const qint64 wrong = Pane(a, "A", 6, {{"G4", "2", "6"}});
    const qint64 right = Pane(a, "A", 6, {{"G4", "2", "4"}});
    const qint64 hidden = Pane(other, "B", 4, {{"G4", "-", "-"}});
    OpenView();
    FView->SetIndexFieldNames("DeTaiat1"); // the repair moves lines in this order

    EXPECT_EQ(FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a}))), 0);
    // With 4 pieces and nothing cut, both coded layers become 0/4, even the third, which had 7
    // still to cut. The second layer has no glass code and keeps its Nulls.
    EXPECT_EQ(Counts(nullCut), "0/4 -/- 0/4");
    // 6 pieces less 2 cut leaves 4, so the stored 6 is corrected.
    EXPECT_EQ(Counts(wrong), "2/4 -/- -/-");
    EXPECT_EQ(Counts(right), "2/4 -/- -/-");
    EXPECT_EQ(Counts(hidden), "-/- -/- -/-") << "lines of unticked orders stay as they are";
    // 4 + 4 for the first line and 4 for each of the other two, counted after the repair.
    EXPECT_EQ(FStatus, "Nr. Geamuri = 16");
}

TEST_P(OrdersTest, ALineThatCannotBeWrittenIsCountedAndKept)
{
    const qint64 a = Order("A");
    const qint64 broken = Pane(a, "A", 4, {{"G4", "-", "-"}});
    const qint64 fine = Pane(a, "A", 3, {{"G4", "-", "-"}});
    OpenView();
    // The server fails the first line's write.
    bool failedOnce = false;
    // The monitor sees the statement text and throws at the first update of a pane line.
    // failedOnce lets the second line through, which shows that the repair goes on after a
    // failure.
    Conn().Monitor = [&failedOnce](const QString& sql) {
        if (!failedOnce && sql.startsWith(QStringLiteral("UPDATE DimNeexec"))) {
            failedOnce = true;
            throw ESqlError(QStringLiteral("injected"), QString(), TSqlFailure::Other);
        }
    };

    const int failed = FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    // Taken off at once, so the statements of the checks below no longer pass through it.
    Conn().Monitor = nullptr;
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(MesajLiniiNeactualizate(failed),
        "1 înregistrări nu au putut fi actualizate (posibil deteriorate). Verificați comanda.");
    EXPECT_EQ(Counts(broken), "-/- -/- -/-");
    EXPECT_EQ(Counts(fine), "0/3 -/- -/-");
    // The failed line must not stay in edit state, or the next move in the view would try to post
    // it again.
    EXPECT_EQ(FView->State(), dsBrowse);
    ASSERT_TRUE(FView->Locate("ID", broken));
    EXPECT_TRUE(FView->FieldByName("Taiat1").IsNull()) << "the line keeps its values";
    // The view's own handlers would react to the repair's posts, so they have to be back after it,
    // even when a line has failed.
    ASSERT_TRUE(FView->BeforePost) << "the handlers are attached again";
    ASSERT_TRUE(FView->AfterPost);
}

// Lines another workstation changed or deleted after this one read them: the
// repair of the next tick reads them again and repairs what is stored, or
// lets a deleted line go, and counts neither among the lines it could not
// write.
TEST_P(OrdersTest, TickingRepairsLinesChangedElsewhereFromWhatIsStored)
{
    const qint64 a = Order("A");
    const qint64 changed = Pane(a, "A", 4, {{"G4", "-", "-"}});
    const qint64 gone = Pane(a, "A", 3, {{"G4", "-", "-"}});
    OpenView();
    std::unique_ptr<TStatie> other = OpenSecondWorkstation();
    // The repair must give 5 - 1 = 4 from these values. From the values read earlier it would be 4
    // - 0, with NrBuc and the cut of the other workstation lost.
    other->Connection->ExecSQL("UPDATE DimNeexec SET NrBuc = 5, Taiat1 = 1 WHERE ID = ?", {changed});
    other->Connection->ExecSQL("DELETE FROM DimNeexec WHERE ID = ?", {gone});

    EXPECT_EQ(FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a}))), 0);
    EXPECT_EQ(Counts(changed), "1/4 -/- -/-") << "the other's count and cut kept";
    // The deleted line leaves the view and does not count as a failure: the result above stays 0.
    EXPECT_EQ(FView->RecordCount(), 1);
    EXPECT_FALSE(FView->Locate("ID", gone));
    ASSERT_TRUE(FView->Locate("ID", changed));
    EXPECT_EQ(FView->FieldByName("NrBuc").AsInteger(), 5);
    EXPECT_EQ(FStatus, "Nr. Geamuri = 4");
}

// Both workstations show the same order. A changes a line's pieces; B, still
// showing the old count, changes it too: B is told, and shown A's count,
// which stays stored. Typed again, B's count is stored, its count still to
// cut with it.
TEST_P(OrdersTest, AStaleChangeOfAPaneLineIsRefusedAndTheLineShownAgain)
{
    const qint64 a = Order("A");
    const qint64 f1 = Pane(a, "A", 4, {{"G4", "0", "4"}});
    const qint64 f2 = Pane(a, "A", 2, {{"G4", "0", "2"}});
    OpenView();
    std::unique_ptr<TStatie> b = OpenSecondWorkstation();
    FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    b->Rules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));

    EXPECT_EQ(TypePieces(*FView, f1, 5), QString());
    // B's view still holds 4 pieces while 5 are stored; the difference is what makes the post
    // fail.
    EXPECT_EQ(TypePieces(*b->View, f1, 6), MesajRandModificat);
    EXPECT_EQ(Value("SELECT NrBuc FROM DimNeexec WHERE ID = ?", {f1}).toInt(), 5) << "A's change is kept";
    EXPECT_EQ(Counts(f1), "0/5 -/- -/-");
    EXPECT_EQ(b->View->State(), dsBrowse);
    // B stays on the same line after it has been read again, so the user can type the count once
    // more without searching.
    EXPECT_EQ(b->View->FieldByName("ID").AsLargeInt(), f1);
    EXPECT_EQ(b->View->FieldByName("NrBuc").AsInteger(), 5) << "B sees A's change";
    EXPECT_EQ(b->View->RecordCount(), 2);

    // Accepted now, because the view holds the stored 5. The pieces still to cut become 6 - 0 = 6.
    EXPECT_EQ(TypePieces(*b->View, f1, 6), QString());
    EXPECT_EQ(Counts(f1), "0/6 -/- -/-");
    EXPECT_EQ(Counts(f2), "0/2 -/- -/-");
}

// A books G4 for the order: the line's first layer is cut. B, still showing
// nothing cut, changes the line's pieces: the count still to cut it computes
// from what it shows is refused, and once the line is shown again it is
// computed from what is cut.
TEST_P(OrdersTest, AStalePieceCountNeverStoresAWrongCountStillToCut)
{
    const qint64 a = Order("A");
    const qint64 f1 = Pane(a, "A", 6, {{"G4", "0", "6"}, {"G6", "0", "6"}});
    std::unique_ptr<TStatie> b = OpenSecondWorkstation();
    b->Rules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    // The booking stores the layer's pieces as cut.
    Conn().ExecSQL("UPDATE DimNeexec SET Taiat1 = ?, DeTaiat1 = 0 WHERE ID = ?", {6, f1});

    // From what B shows, the first layer would get 7 - 0 = 7 still to cut although 6 are already
    // cut.
    EXPECT_EQ(TypePieces(*b->View, f1, 7), MesajRandModificat);
    EXPECT_EQ(Counts(f1), "6/0 0/6 -/-");
    EXPECT_EQ(b->View->FieldByName("Taiat1").AsInteger(), 6);
    EXPECT_EQ(TypePieces(*b->View, f1, 7), QString());
    // Read again, the first layer gives 7 - 6 = 1 and the uncut second layer 7 - 0 = 7.
    EXPECT_EQ(Counts(f1), "6/1 0/7 -/-");
}

TEST_P(OrdersTest, NoLineIsInsertedWhileThePanelIsClosed)
{
    const qint64 a = Order("A");
    OpenView();
    FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    // Panou has not been set at all here. Below, it is set but returns no values. Both count as a
    // closed panel, and the append has to end in browse state without an error.
    FView->Append();
    EXPECT_EQ(FView->State(), dsBrowse);
    FRules->Panou = [] { return std::optional<TValoriPanou>(); };
    FView->Append();
    EXPECT_EQ(FView->State(), dsBrowse);
    EXPECT_FALSE(FRules->swAppendDimNeexec());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 0);
}

TEST_P(OrdersTest, ALineTypedThroughThePanelGetsTheOrderAndCountsOfItsLayers)
{
    const qint64 a = Order("A'B");
    OpenView();
    FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    OpenPanel(a, "A'B");

    FView->Append();
    // True from the append until the post, which marks the line as one being typed through the
    // panel.
    EXPECT_TRUE(FRules->swAppendDimNeexec());
    FView->FieldByName("X").SetAsInteger(1000);
    FView->FieldByName("Y").SetAsInteger(500);
    FView->FieldByName("NrBuc").SetAsInteger(5);
    FView->Post();
    EXPECT_FALSE(FRules->swAppendDimNeexec());
    const qint64 line = CurrentId();
    EXPECT_EQ(Counts(line), "0/5 -/- 0/5") << "codes only in layers 1 and 3";
    EXPECT_EQ(Value("SELECT IDCom FROM DimNeexec WHERE ID = ?", {line}).toLongLong(), a);
    EXPECT_EQ(Value("SELECT Fisier FROM DimNeexec WHERE ID = ?", {line}).toString(), "A'B");
    EXPECT_EQ(Value("SELECT CodGeam3 FROM DimNeexec WHERE ID = ?", {line}).toString(), "G6");
    // The fourth of the five codes is the first spacer; the first three are the glass layers.
    EXPECT_EQ(Value("SELECT CodDist1 FROM DimNeexec WHERE ID = ?", {line}).toString(), "D16");
    // Without a chosen type the name is made from the thickness text and the codes; the empty
    // middle layer adds nothing.
    EXPECT_EQ(Value("SELECT DenTermopan FROM DimNeexec WHERE ID = ?", {line}).toString(), "24 mm, G4+G6");
    // 5 pieces to cut in each of the two coded layers.
    EXPECT_EQ(FStatus, "Nr. Geamuri = 10");

    // A later cut of 2 and more pieces: the pieces to cut follow.
    Conn().ExecSQL("UPDATE DimNeexec SET Taiat1 = 2, DeTaiat1 = 3 WHERE ID = ?", {line});
    // The update went past the view. Without reading again, the edit would start from old values
    // and be refused as stale.
    FView->Refresh();
    ASSERT_TRUE(FView->Locate("ID", line));
    FView->Edit();
    FView->FieldByName("NrBuc").SetAsInteger(7);
    FView->Post();
    // The first layer has 2 pieces cut, so 7 - 2 = 5; the third has none, so 7.
    EXPECT_EQ(Counts(line), "2/5 -/- 0/7");

    // The type chosen in the panel names the line.
    FRules->Panou = [=]() {
        return std::optional<TValoriPanou>(TValoriPanou {a, "A'B", {"G4", "G4"}, "Termopan 4-16-4", "24 mm"});
    };
    TypeLine(2);
    EXPECT_EQ(Value("SELECT DenTermopan FROM DimNeexec WHERE ID = ?", {CurrentId()}).toString(), "Termopan 4-16-4");
}

// Lines typed here name their units one after the other within the order, so
// no two units share a bar code; numbers that came with an import stay.
TEST_P(OrdersTest, TypedLinesNameUnitsNoOtherLineOfTheirOrderNames)
{
    const TDateTime created = QDateToDateTime(QDate(2026, 12, 13));
    const qint64 a = CreeazaComanda(Conn(), "A", "", created, QDate(2027, 2, 1));
    const qint64 b = CreeazaComanda(Conn(), "B", "", created, QDate(2027, 2, 1));
    EXPECT_EQ(Value("SELECT CodUnicOferta FROM ComNeexec WHERE ID = ?", {a}).toLongLong(), a);
    EXPECT_EQ(Value("SELECT CodUnicOferta FROM ComNeexec WHERE ID = ?", {b}).toLongLong(), b);
    // Order A has an executed line naming units 1..3 already.
    Conn().ExecSQL("INSERT INTO DimExec (IDCom, Fisier, NrBuc, CodUnicElement_Fereastra) VALUES (?, 'A', 3, 1)", {a});
    OpenView();
    // The rules number units only through this hook; the tests that leave it out do not check the
    // numbers.
    FRules->NumeroteazaUnitatile = [this](TDataSet& linie) { DaElementulLiniei(Conn(), linie); };
    FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a, b})));
    OpenPanel(a, "A");
    const auto element = [this](qint64 line) {
        return Count("SELECT CodUnicElement_Fereastra FROM DimNeexec WHERE ID = ?", {line});
    };
    TypeLine(4);
    const qint64 f1 = CurrentId();
    TypeLine(2);
    const qint64 f2 = CurrentId();
    TypeLine(1);
    const qint64 u1 = CurrentId();
    // The executed line holds 1 to 3, so 4 pieces take 4 to 7, the next 2 take 8 and 9, and the
    // last line starts at 10.
    EXPECT_EQ(element(f1), 4);
    EXPECT_EQ(element(f2), 8);
    EXPECT_EQ(element(u1), 10);
    OpenPanel(b, "B");
    TypeLine(2);
    EXPECT_EQ(element(CurrentId()), 1) << "each order counts its own units";

    struct Change {
        const char* name;
        qint64 line;
        int nrBuc;
        int expected; // the line's element afterwards
    };
    // The cases build on each other, so their order matters. After the first, the last line holds
    // 10 to 12. In the third, 4 to 8 would run into the line at 8, so the line moves to 13, after
    // 12.
    const Change changes[] = {
        {"the last line grown into free numbers keeps its number", u1, 3, 10},
        {"fewer units keep their number", f1, 3, 4},
        {"units grown over the next line move after the last", f1, 5, 13},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FView->Locate("ID", c.line));
        FView->Edit();
        FView->FieldByName("NrBuc").SetAsInteger(c.nrBuc);
        FView->Post();
        EXPECT_EQ(element(c.line), c.expected);
    }

    // An imported line without a number keeps it when edited.
    const qint64 importata = Pane(a, "A", 2, {{"G4", "0", "2"}});
    // The line was inserted by SQL, so the view has to read it before it can be found.
    FView->Refresh();
    ASSERT_TRUE(FView->Locate("ID", importata));
    FView->Edit();
    FView->FieldByName("NrBuc").SetAsInteger(3);
    FView->Post();
    // COALESCE accepts either form of a missing number, Null or 0.
    EXPECT_EQ(
        Value("SELECT COALESCE(CodUnicElement_Fereastra, 0) FROM DimNeexec WHERE ID = ?", {importata}).toInt(), 0);
    // The moved line now holds 13 to 17, so 18 is next, and 100 units from there are free.
    EXPECT_EQ(UrmatorulElement(Conn(), a), 18);
    EXPECT_TRUE(ElementeLibere(Conn(), a, -1, 18, 100));
    EXPECT_FALSE(ElementeLibere(Conn(), a, -1, 3, 1)) << "the executed line's units count";
}

TEST_P(OrdersTest, APickedOrderNumbersItsLinesUnitsFromOne)
{
    TMemDataSet piese;
    piese.FieldDefs().Add("Descriere", ftWideString, 20);
    for (const char* camp : {"X", "Y", "NrBuc"})
        piese.FieldDefs().Add(camp, ftInteger);
    piese.CreateDataSet();
    // P0 has no pieces and stands between the other two: it must use up no number, so P1 holds 1
    // to 3 and P2 starts at 4.
    for (const auto& [descriere, nrBuc] : {std::pair {"P1", 3}, std::pair {"P0", 0}, std::pair {"P2", 2}}) {
        piese.Append();
        piese.FieldByName("Descriere").SetAsString(descriere);
        piese.FieldByName("X").SetAsInteger(800);
        piese.FieldByName("Y").SetAsInteger(600);
        piese.FieldByName("NrBuc").SetAsInteger(nrBuc);
        piese.Post();
    }
    const qint64 id = CreeazaComandaExterna(Conn(), "Popa - 42", "", QDateToDateTime(QDate(2026, 12, 13)),
        QDate(2027, 1, 5), {"G4", "", "", "", ""}, "4", piese.SaveToBytes());
    EXPECT_EQ(Value("SELECT CodUnicOferta FROM ComNeexec WHERE ID = ?", {id}).toLongLong(), id);
    EXPECT_EQ(Count("SELECT CodUnicElement_Fereastra FROM DimNeexec WHERE Descriere = 'P1'"), 1);
    EXPECT_EQ(Count("SELECT CodUnicElement_Fereastra FROM DimNeexec WHERE Descriere = 'P2'"), 4);
}

TEST_P(OrdersTest, ALineWithoutPiecesOrSizeDisappearsOncePosted)
{
    const qint64 a = Order("A");
    OpenView();
    FRules->AfiseazaComenzile(FiltruComenzi(Ticked({a})));
    OpenPanel(a, "A");
    // An ordinary line that must survive the cases below; it shows that only the line just typed
    // is removed.
    TypeLine(3);
    struct Case {
        int NrBuc, X, Y;
    };
    // No pieces, a width of zero and a negative height: one bad value is enough for the line to
    // go.
    for (const Case& c : {Case {0, 1000, 500}, Case {2, 0, 500}, Case {2, 1000, -1}}) {
        TypeLine(c.NrBuc, c.X, c.Y);
        EXPECT_EQ(Count("SELECT COUNT(*) FROM DimNeexec"), 1) << c.NrBuc << " " << c.X << " " << c.Y;
        EXPECT_EQ(FView->RecordCount(), 1);
        EXPECT_FALSE(FRules->swAppendDimNeexec());
    }
    // The remaining line has 3 pieces in two coded layers.
    EXPECT_EQ(FStatus, "Nr. Geamuri = 6") << "counted again at once";
}

TEST_P(OrdersTest, TypesAreFoundByTheirCodesAndCodesByTheirType)
{
    // S1 is of a kind that is neither glass nor spacer and must appear in neither list.
    Conn().ExecSQL("INSERT INTO umpluturi (Cod_Mag, Denumire, Tip_Profil, Grosime) VALUES "
                   "('G6', 'Float 6', 'Geam', 6), ('G4', 'Float 4', 'Geam', 4), ('D16', 'Dist 16', 'TipDist', 16), "
                   "('S1', 'Silicon', 'Altele', 1)");
    Conn().ExecSQL("INSERT INTO Termopane (Denumire, CodGeam1, CodGeam2, CodDist1) VALUES "
                   "('T4-16-4', 'G4', 'G4', 'D16'), ('T6', 'G6', NULL, NULL)");
    TSqlQuery umpluturi(&Conn());
    umpluturi.SetSQL("SELECT * FROM umpluturi");
    TSqlQuery termopane(&Conn());
    termopane.SetSQL("SELECT * FROM Termopane");

    const TListeGeamDist liste = CitesteListeGeamDist(umpluturi);
    EXPECT_FALSE(umpluturi.Active()) << "left closed as it was found";
    // Both lists begin with an empty entry for "no layer", so G4 and G6 give 3 entries and D16
    // alone gives 2.
    ASSERT_EQ(liste.ListaGeam.size(), 3u);
    EXPECT_EQ(liste.ListaGeam[0].Cod, "");
    EXPECT_EQ(liste.ListaGeam[1].Cod, "G4");
    EXPECT_EQ(liste.ListaGeam[2].Denumire, "Float 6");
    ASSERT_EQ(liste.ListaDist.size(), 2u);
    EXPECT_EQ(liste.ListaDist[1].Grosime, 16);
    // The numbers are positions in the lists, three of glass and then two of spacers: 4 + 4 + 16 =
    // 24. Position 0 is the empty entry and -1 means nothing chosen; both add 0.
    EXPECT_EQ(TextGrosime(GrosimeStraturi(liste, {1, 1, 0, 1, 0})), "24 mm");
    EXPECT_EQ(TextGrosime(GrosimeStraturi(liste, {0, 0, 0, 0, -1})), "0 mm");

    const std::vector<TTipTermopan> tipuri = CitesteTipuriTermopan(termopane);
    EXPECT_EQ(TermopanDupaCoduri(tipuri, {"G4", "G4", "", "D16", ""}), "T4-16-4");
    EXPECT_EQ(TermopanDupaCoduri(tipuri, {"G6", "", "", "", ""}), "T6") << "Null codes match empty combos";
    EXPECT_EQ(TermopanDupaCoduri(tipuri, {"G4", "G6", "", "D16", ""}), "") << "a combination no type has";
    const TTipTermopan* tip = TermopanDupaDenumire(tipuri, "T4-16-4");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->Coduri, (TCoduriStraturi {"G4", "G4", "", "D16", ""}));
    // An empty name is no type, so a panel without a chosen type finds nothing.
    EXPECT_EQ(TermopanDupaDenumire(tipuri, ""), nullptr);

    EXPECT_EQ(DenTermopanNou("", "24 mm", {"G4", "G4", "", "D16", ""}), "24 mm, G4+G4");
    // The first code is written even when empty and the later ones follow with a plus sign, which
    // is why a missing first layer leaves a leading "+".
    EXPECT_EQ(DenTermopanNou("", "10 mm", {"", "G4", "G6"}), "10 mm, +G4+G6");
    // A chosen type gives the name alone; thickness and codes are then ignored.
    EXPECT_EQ(DenTermopanNou("T6", "6 mm", {"G6"}), "T6");
}

} // namespace vitralo::testing
