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
    const TPreparedReport& Report() const { return FReport; }

    int PageNo() const { return FPageNo; } // the first page shown, from 1; 0 without pages
    // How many pages stand side by side from PageNo: as many whole pages as
    // the view's width takes at the zoom in force, at least one.
    int PagesShown() const;
    int PageCount() const { return static_cast<int>(FReport.pages.size()); }
    void SetPageNo(int pageNo);
    double Zoom() const { return FZoom; }
    void SetZoom(double zoom);
    void ZoomToWidth();
    // The zoom at which one whole page fits the view; as many pages as fit
    // then stand side by side.
    void ZoomToPage();

    QString PreviewIniName() const { return FDataRoot + QStringLiteral("Preview.ini"); }
    QString ZoomIniName() const { return FDataRoot + QStringLiteral("Preview1.ini"); }
    QString MailFolder() const { return FDataRoot + QStringLiteral("eMail/"); }

    QStringList ExportPagesForMail(TMailExportKind kind) const;
    void SendByMail();
    void Print();
    // The name a PDF of the report is proposed under: its subject and its
    // name, without characters a file name cannot hold.
    QString ProposedPdfName() const;
    // From the tool button: the save dialog at the remembered folder.
    void ExportPdfFromButton();
    // From the menu: the save dialog without remembering the folder.
    void ExportPdfFromMenu();

    QLabel* PageLabel() const { return FPageLabel; }
    QSlider* ZoomSlider() const { return FTrackBar; }
    QAction* FirstAction() const { return FFirst; }
    QAction* PriorAction() const { return FPrior; }
    QAction* NextAction() const { return FNext; }
    QAction* LastAction() const { return FLast; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void PageChanged();
    // Past the end of the pages shown (forward), the next ones from their
    // top; past their top (backward), the ones before from their bottom. The
    // wheel and PageDown/PageUp go on this way; true when it turned.
    bool TurnsPastTheEdge(bool forward);
    // The keys a report viewer pages with; true when the key was one of them.
    bool PagingKey(const QKeyEvent& key);
    void ExportPdf(const QString& fileName);
    QToolButton* AddButton(const QString& name, const QString& text, const QString& hint);

    QString FDataRoot;
    TPreparedReport FReport;
    QString FTemplateFile;
    int FPageNo = 0;
    double FZoom = 1;
    QSlider* FTrackBar = nullptr;
    QLabel* FPageLabel = nullptr;
    QAction* FFirst = nullptr;
    QAction* FPrior = nullptr;
    QAction* FNext = nullptr;
    QAction* FLast = nullptr;
    QToolButton* FEdit = nullptr;
    QScrollArea* FScroll = nullptr;
    TPreviewPageView* FView = nullptr;
    bool FInPageChanged = false;
};

} // namespace vitralo
