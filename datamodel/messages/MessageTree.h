#pragma once

#include <QString>

#include <memory>
#include <vector>

namespace vitralo {

// One line of the message tree; owns its children.
struct TMessageNode {
    QString Text;
    TMessageNode* Parent = nullptr; // nullptr for a top-level line
    std::vector<std::unique_ptr<TMessageNode>> Children;
};

// The lines that batch operations collect for the message window: top-level
// lines with optional children, in the order they were added until tidied.
class TMessageTree {
public:
    TMessageTree() = default;
    TMessageTree(const TMessageTree&) = delete;
    TMessageTree& operator=(const TMessageTree&) = delete;

    TMessageNode& AddTop(const QString& text);
    TMessageNode& AddChild(TMessageNode& parent, const QString& text);
    void Clear() { FTop.clear(); }
    // Every line, children included.
    int Count() const;
    bool IsEmpty() const { return FTop.empty(); }
    const std::vector<std::unique_ptr<TMessageNode>>& TopNodes() const { return FTop; }
    // Texts of every line in depth-first order (each parent before its children).
    std::vector<QString> Texts() const;

    // Sorts every level by text, then removes a child line that repeats the
    // sibling right before it when that sibling has no children of its own
    // (the line before it in depth-first order). Top-level lines always stay.
    void SortAndRemoveRepeats();

private:
    std::vector<std::unique_ptr<TMessageNode>> FTop;
};

// What the writers of the tree need from the message window: its tree and a
// way to show it without waiting. The window itself lives in the application.
class IMessageWindow {
public:
    virtual ~IMessageWindow() = default;
    virtual TMessageTree& Tree() = 0;
    virtual void ShowWithoutWaiting() = 0;
};

// The process-wide message window: the one the application installed, else a
// window without display that only keeps the lines.
IMessageWindow& FormListaMesajeVL();
// Installs a window (nullptr: the one without display) and returns the
// previous one; the caller keeps ownership.
IMessageWindow* SetFormListaMesajeVL(IMessageWindow* window);

} // namespace vitralo
