#include "datamodel/messages/MessageTree.h"

#include <algorithm>

namespace vitralo {

namespace {

int CountNodes(const std::vector<std::unique_ptr<TMessageNode>>& nodes)
{
    int count = 0;
    for (const auto& node : nodes)
        count += 1 + CountNodes(node->Children);
    return count;
}

void CollectTexts(const std::vector<std::unique_ptr<TMessageNode>>& nodes, std::vector<QString>& texts)
{
    for (const auto& node : nodes) {
        texts.push_back(node->Text);
        CollectTexts(node->Children, texts);
    }
}

bool TextBefore(const std::unique_ptr<TMessageNode>& a, const std::unique_ptr<TMessageNode>& b)
{
    const int folded = a->Text.compare(b->Text, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0;
    return a->Text < b->Text;
}

void SortLevel(std::vector<std::unique_ptr<TMessageNode>>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), TextBefore);
    for (auto& node : nodes)
        SortLevel(node->Children);
}

// Children of one parent. The line before a child in depth-first order is its
// previous sibling only when that sibling has no children; otherwise it is a
// deeper line with another parent and the child stays.
void RemoveRepeatedChildren(std::vector<std::unique_ptr<TMessageNode>>& children)
{
    for (size_t i = children.size(); i-- > 1;) {
        const TMessageNode& before = *children[i - 1];
        if (before.Children.empty() && before.Text == children[i]->Text)
            children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
        else
            RemoveRepeatedChildren(children[i]->Children);
    }
    if (!children.empty())
        RemoveRepeatedChildren(children[0]->Children);
}

class THeadlessMessageWindow : public IMessageWindow {
public:
    TMessageTree& Tree() override { return FTree; }
    void ShowWithoutWaiting() override { }

private:
    TMessageTree FTree;
};

THeadlessMessageWindow& HeadlessWindow()
{
    static THeadlessMessageWindow window;
    return window;
}

IMessageWindow* InstalledWindow = nullptr;

} // namespace

TMessageNode& TMessageTree::AddTop(const QString& text)
{
    auto node = std::make_unique<TMessageNode>();
    node->Text = text;
    FTop.push_back(std::move(node));
    return *FTop.back();
}

TMessageNode& TMessageTree::AddChild(TMessageNode& parent, const QString& text)
{
    auto node = std::make_unique<TMessageNode>();
    node->Text = text;
    node->Parent = &parent;
    parent.Children.push_back(std::move(node));
    return *parent.Children.back();
}

int TMessageTree::Count() const { return CountNodes(FTop); }

std::vector<QString> TMessageTree::Texts() const
{
    std::vector<QString> texts;
    CollectTexts(FTop, texts);
    return texts;
}

void TMessageTree::SortAndRemoveRepeats()
{
    SortLevel(FTop);
    for (auto& node : FTop)
        RemoveRepeatedChildren(node->Children);
}

IMessageWindow& FormListaMesajeVL() { return InstalledWindow ? *InstalledWindow : HeadlessWindow(); }

IMessageWindow* SetFormListaMesajeVL(IMessageWindow* window)
{
    IMessageWindow* previous = InstalledWindow;
    InstalledWindow = window;
    return previous;
}

} // namespace vitralo
