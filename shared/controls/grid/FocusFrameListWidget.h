#pragma once

#include <QListWidget>

namespace vitralo {

// A list that shows it has the keyboard as the data grids do: its current
// item framed with dots, and while it holds no items, its first row's place.
class TFocusFrameListWidget : public QListWidget {
public:
    explicit TFocusFrameListWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vitralo
