#pragma once
// One page of a prepared report on screen at a zoom (1: real size).
#include "platform/report/PreparedReport.h"

#include <QWidget>

namespace vitralo {

class TPreviewPageView : public QWidget {
    Q_OBJECT
public:
    explicit TPreviewPageView(QWidget* parent = nullptr);
    void SetPage(const TPreparedPage* page, double zoom);
    // The size of a page at zoom 1 in pixels of this screen.
    QSizeF PageSizeAt100(const TPreparedPage& page) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TPreparedPage* FPage = nullptr;
    double FZoom = 1;
};

} // namespace vitralo
