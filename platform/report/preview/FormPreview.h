#pragma once
// The window every prepared report is shown in: zoom, page navigation,
// printing, PDF, and handing the pages to the mail program. Placement and
// zoom are kept in "Preview.ini" and "Preview1.ini" of the data root; mail
// files go to its "eMail" folder.
#include "platform/report/PreparedReport.h"
#include "platform/report/preview/MailExport.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSlider;
class QToolButton;

namespace vitralo {

class TPreviewPageView;

class TFormPreview : public QDialog {
    Q_OBJECT
public:
    // dataRoot ends with '/'.
    explicit TFormPreview(const QString& dataRoot, QWidget* parent = nullptr);
    ~TFormPreview() override;

    // The pages to show from the first; templateFile is what the edit
    // button opens (none: the button is disabled).
    void SetReport(TPreparedReport report, const QString& templateFile = {});
    const TPreparedReport& Report() const { return m_report; }

    int PageNo() const { return m_pageNo; } // from 1; 0 without pages
    int PageCount() const { return static_cast<int>(m_report.pages.size()); }
    void SetPageNo(int pageNo);
    double Zoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void ZoomToWidth();
    void ZoomToPage();

    QString PreviewIniName() const { return m_dataRoot + QStringLiteral("Preview.ini"); }
    QString ZoomIniName() const { return m_dataRoot + QStringLiteral("Preview1.ini"); }
    QString MailFolder() const { return m_dataRoot + QStringLiteral("eMail/"); }

    QStringList ExportPagesForMail(TMailExportKind kind) const;
    void SendByMail();
    void Print();
    // From the tool button: the save dialog at the remembered folder.
    void ExportPdfFromButton();
    // From the menu: the save dialog from the name "File".
    void ExportPdfFromMenu();

    QLabel* PageLabel() const { return m_pageLabel; }
    QSlider* ZoomSlider() const { return m_trackBar; }
    QAction* FirstAction() const { return m_first; }
    QAction* PriorAction() const { return m_prior; }
    QAction* NextAction() const { return m_next; }
    QAction* LastAction() const { return m_last; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PageChanged();
    void ExportPdf(const QString& fileName);
    QToolButton* AddButton(const QString& name, const QString& text, const QString& hint);

    QString m_dataRoot;
    TPreparedReport m_report;
    QString m_templateFile;
    int m_pageNo = 0;
    double m_zoom = 1;
    QSlider* m_trackBar = nullptr;
    QLabel* m_pageLabel = nullptr;
    QAction* m_first = nullptr;
    QAction* m_prior = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    QToolButton* m_edit = nullptr;
    QScrollArea* m_scroll = nullptr;
    TPreviewPageView* m_view = nullptr;
};

} // namespace vitralo
