#pragma once
// A row of pages of a prepared report on screen at a zoom (1: real size),
// side by side on a grey ground.
#include "platform/report/PreparedReport.h"

#include <QWidget>

#include <vector>

namespace vitralo {

class TPreviewPageView : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPageView(QWidget* parent = nullptr);
    // The pages shown, left to right; none leaves only the grey margin.
    void SetPages(std::vector<const TPreparedPage*> pages, double zoom);
    int PagesShown() const { return static_cast<int>(FPages.size()); }
    // The size of a page at zoom 1 in pixels of this screen.
    QSizeF PageSizeAt100(const TPreparedPage& page) const;
    // How many pages of that width (at the zoom in force) fit side by side,
    // margins included, in a view that wide; at least one.
    static int PagesAcross(double pageWidth, int viewWidth);
    // The grey margin around and between the pages.
    static int Margin();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<const TPreparedPage*> FPages;
    double FZoom = 1;
};

} // namespace vitralo
