#include "datamodel/messages/MessageTree.h"
#include "app/messages/FormListaMesajeVL.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

namespace vitralo {
namespace {

std::vector<QString> Lines(std::initializer_list<const char*> texts)
{
    std::vector<QString> lines;
    for (const char* text : texts)
        lines.push_back(QString::fromUtf8(text));
    return lines;
}

TEST(MessageTree, SortsEveryLevelAndKeepsRepeatedTopLines)
{
    TMessageTree tree;
    auto& folder = tree.AddTop("Folder B");
    tree.AddChild(folder, "comanda 2");
    tree.AddChild(folder, "Comanda 1");
    tree.AddTop("Nu exista articolul cu codul 'X'");
    tree.AddTop("Folder A");
    tree.AddTop("Nu exista articolul cu codul 'X'");
    tree.SortAndRemoveRepeats();
    EXPECT_EQ(tree.Texts(),
        Lines({"Folder A", "Folder B", "Comanda 1", "comanda 2", "Nu exista articolul cu codul 'X'",
            "Nu exista articolul cu codul 'X'"}));
}

TEST(MessageTree, RepeatedChildrenCollapseOnlyNextToAChildlessTwin)
{
    TMessageTree tree;
    auto& folder = tree.AddTop("Folder");
    tree.AddChild(folder, "eroare");
    tree.AddChild(folder, "alt");
    tree.AddChild(folder, "eroare");
    tree.AddChild(folder, "eroare");
    // "grup" has children: the twin after it is preceded by its last child.
    auto& group = tree.AddChild(folder, "grup");
    tree.AddChild(group, "x");
    tree.AddChild(group, "x");
    tree.AddChild(folder, "grup");
    auto& other = tree.AddTop("Folder");
    tree.AddChild(other, "eroare");
    tree.SortAndRemoveRepeats();
    EXPECT_EQ(tree.Texts(), Lines({"Folder", "alt", "eroare", "grup", "x", "grup", "Folder", "eroare"}));
    EXPECT_EQ(tree.Count(), 8);
}

TEST(MessageTree, GlobalWindowWithoutDisplayKeepsLines)
{
    FormListaMesajeVL().Tree().Clear();
    FormListaMesajeVL().Tree().AddTop("linie");
    EXPECT_EQ(FormListaMesajeVL().Tree().Count(), 1);
    FormListaMesajeVL().Tree().Clear();
}

QStringList ViewTexts(const QTreeWidget& view)
{
    QStringList texts;
    for (int i = 0; i < view.topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view.topLevelItem(i);
        texts << item->text(0);
        for (int c = 0; c < item->childCount(); ++c)
            texts << "  " + item->child(c)->text(0);
    }
    return texts;
}

TEST(FormListaMesajeVL, ShowsTheTidiedTreeAndBecomesTheGlobalWindow)
{
    {
        TFormListaMesajeVL form;
        EXPECT_EQ(&FormListaMesajeVL(), static_cast<IMessageWindow*>(&form));
        EXPECT_EQ(form.windowTitle(), "Mesaje");
        EXPECT_EQ(form.size(), QSize(535, 301));
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(form.TreeView()->indentation(), 19);

        auto& tree = FormListaMesajeVL().Tree();
        auto& folder = tree.AddTop("/import/b");
        tree.AddChild(folder, "Comanda 7 importata");
        tree.AddChild(folder, "Comanda 7 importata");
        tree.AddChild(folder, "Comanda 3 importata");
        tree.AddTop("/import/a");
        FormListaMesajeVL().ShowWithoutWaiting();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(ViewTexts(*form.TreeView()),
            QStringList({"/import/a", "/import/b", "  Comanda 3 importata", "  Comanda 7 importata"}));
        form.hide();
    }
    EXPECT_TRUE(FormListaMesajeVL().Tree().IsEmpty());
}

} // namespace
} // namespace vitralo
