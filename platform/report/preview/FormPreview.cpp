#include "platform/report/preview/FormPreview.h"

#include "platform/ini/MemIniFile.h"
#include "platform/report/EditTemplate.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/preview/HelpFile.h"
#include "platform/report/preview/PreviewPageView.h"
#include "platform/report/preview/PrintReport.h"
#include "platform/report/preview/WindowPlacement.h"
#include "platform/ui/Shell.h"
#include "platform/ui/UserPrompt.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace vitralo {
namespace {

constexpr int kHelpContext = 10155;
const QString kSetari = QStringLiteral("Setari");
const QString kPdfFilter = QStringLiteral("Fisiere PDF (*.pdf)|*.pdf");

} // namespace

TFormPreview::TFormPreview(const QString& dataRoot, QWidget* parent) : QDialog(parent), FDataRoot(dataRoot)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    FTrackBar = new QSlider(Qt::Horizontal, bar);
    FTrackBar->setObjectName(QStringLiteral("TrackBar1"));
    FTrackBar->setToolTip(QStringLiteral("Zoom"));
    FTrackBar->setRange(50, 150);
    FTrackBar->setValue(100);
    FTrackBar->setMaximumWidth(160);
    bar->addWidget(FTrackBar);
    connect(FTrackBar, &QSlider::valueChanged, this, [this](int value) {
        SetZoom(value / 100.0);
        if (FTrackBar->hasFocus())
            FScroll->setFocus();
    });
    bar->addWidget(
        AddButton(QStringLiteral("ToolButton7"), QStringLiteral("Latime"), QStringLiteral("Zoom pe latime")));
    bar->addWidget(
        AddButton(QStringLiteral("ToolButton8"), QStringLiteral("Pagina"), QStringLiteral("Zoom pe pagina")));
    connect(findChild<QToolButton*>(QStringLiteral("ToolButton7")), &QToolButton::clicked, this,
        &TFormPreview::ZoomToWidth);
    connect(
        findChild<QToolButton*>(QStringLiteral("ToolButton8")), &QToolButton::clicked, this, &TFormPreview::ZoomToPage);
    bar->addSeparator();
    auto page = [&](const QString& name, const QString& text, auto move) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, move);
        return action;
    };
    FFirst = page(QStringLiteral("actnPageFirst"), QStringLiteral("|<"), [this] { SetPageNo(1); });
    FPrior = page(QStringLiteral("actnPagePrev"), QStringLiteral("<"), [this] { SetPageNo(FPageNo - 1); });
    FNext = page(QStringLiteral("actnPageNext"), QStringLiteral(">"), [this] { SetPageNo(FPageNo + 1); });
    FLast = page(QStringLiteral("actnPageLast"), QStringLiteral(">|"), [this] { SetPageNo(PageCount()); });
    bar->addSeparator();

    QToolButton* print =
        AddButton(QStringLiteral("ToolButtonPrint"), QStringLiteral("Tipareste"), QStringLiteral("Tipareste"));
    connect(print, &QToolButton::clicked, this, &TFormPreview::Print);
    bar->addWidget(print);

    QToolButton* mail = AddButton(QStringLiteral("ToolButtonEMail"), QStringLiteral("eMail"), QStringLiteral("eMail"));
    auto* mailMenu = new QMenu(mail);
    mailMenu->setObjectName(QStringLiteral("PopupMenuEMail"));
    QAction* sendMail = mailMenu->addAction(QStringLiteral("Program email implicit"));
    mailMenu->setDefaultAction(sendMail);
    connect(sendMail, &QAction::triggered, this, &TFormPreview::SendByMail);
    QAction* planexaPdf = mailMenu->addAction(QStringLiteral("Planexa PDF"));
    planexaPdf->setObjectName(QStringLiteral("PlanexaPDF1"));
    connect(planexaPdf, &QAction::triggered, this, [this] { ExportPagesForMail(TMailExportKind::Pdf); });
    QAction* planexaJpeg = mailMenu->addAction(QStringLiteral("Planexa JPEG"));
    planexaJpeg->setObjectName(QStringLiteral("PlanexaJPEG1"));
    connect(planexaJpeg, &QAction::triggered, this, [this] { ExportPagesForMail(TMailExportKind::Jpeg); });
    mail->setMenu(mailMenu);
    mail->setPopupMode(QToolButton::MenuButtonPopup);
    connect(mail, &QToolButton::clicked, this, &TFormPreview::SendByMail);
    bar->addWidget(mail);

    QToolButton* save =
        AddButton(QStringLiteral("ToolButtonSave"), QStringLiteral("Salveaza"), QStringLiteral("Salveaza"));
    auto* saveMenu = new QMenu(save);
    saveMenu->setObjectName(QStringLiteral("PopupMenuSave"));
    QAction* exportPdf = saveMenu->addAction(QStringLiteral("Export in PDF"));
    exportPdf->setObjectName(QStringLiteral("ExportinPDF1"));
    connect(exportPdf, &QAction::triggered, this, &TFormPreview::ExportPdfFromMenu);
    save->setMenu(saveMenu);
    save->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(save);

    QToolButton* pdf = AddButton(QStringLiteral("ToolButtonPDF"), QStringLiteral("PDF"), QStringLiteral("PDF"));
    connect(pdf, &QToolButton::clicked, this, &TFormPreview::ExportPdfFromButton);
    bar->addWidget(pdf);

    FEdit = AddButton(QStringLiteral("tbEdit"), QStringLiteral("Editeaza"), QStringLiteral("Editeaza sablonul"));
    connect(FEdit, &QToolButton::clicked, this, [this] { EditTemplate(Shell(), UserPrompt(), FTemplateFile); });
    bar->addWidget(FEdit);

    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    FPageLabel = new QLabel(QStringLiteral("Pag."), bar);
    FPageLabel->setObjectName(QStringLiteral("lblPagina"));
    FPageLabel->setMinimumWidth(100);
    bar->addWidget(FPageLabel);
    auto* close = new QPushButton(QStringLiteral("Inchide"), bar);
    close->setObjectName(QStringLiteral("Button1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(close);

    FScroll = new QScrollArea(this);
    FScroll->setObjectName(QStringLiteral("frxPreview1"));
    FScroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FScroll->setBackgroundRole(QPalette::Dark);
    FView = new TPreviewPageView;
    FScroll->setWidget(FView);
    FScroll->viewport()->installEventFilter(this);
    FScroll->installEventFilter(this);
    FScroll->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(FScroll, 1);
    resize(900, 700);
    PageChanged();
}

TFormPreview::~TFormPreview() = default;

QToolButton* TFormPreview::AddButton(const QString& name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

void TFormPreview::SetReport(TPreparedReport report, const QString& templateFile)
{
    FReport = std::move(report);
    FTemplateFile = templateFile;
    FEdit->setEnabled(!templateFile.isEmpty());
    FPageNo = FReport.pages.empty() ? 0 : 1;
    PageChanged();
}

void TFormPreview::SetPageNo(int pageNo)
{
    if (FReport.pages.empty())
        return;
    FPageNo = std::clamp(pageNo, 1, PageCount());
    PageChanged();
}

void TFormPreview::PageChanged()
{
    FPageLabel->setText(QString::asprintf("Pag. %d / %d", FPageNo, PageCount()));
    FFirst->setEnabled(FPageNo > 1);
    FPrior->setEnabled(FPageNo > 1);
    FNext->setEnabled(FPageNo < PageCount());
    FLast->setEnabled(FPageNo < PageCount());
    // The view's new size may bring or take scroll bars, which resize the
    // viewport and call here again: that call has nothing more to do.
    if (FInPageChanged)
        return;
    FInPageChanged = true;
    std::vector<const TPreparedPage*> pages;
    if (FPageNo > 0) {
        const QSizeF first = FView->PageSizeAt100(FReport.pages[static_cast<size_t>(FPageNo - 1)]) * FZoom;
        const int across = TPreviewPageView::PagesAcross(first.width(), FScroll->viewport()->width());
        for (int i = FPageNo; i < FPageNo + across && i <= PageCount(); ++i)
            pages.push_back(&FReport.pages[static_cast<size_t>(i - 1)]);
    }
    FView->SetPages(std::move(pages), FZoom);
    FInPageChanged = false;
}

int TFormPreview::PagesShown() const { return FView->PagesShown(); }

bool TFormPreview::TurnsPastTheEdge(bool forward)
{
    QScrollBar* bar = FScroll->verticalScrollBar();
    if (forward && bar->value() >= bar->maximum() && FPageNo + PagesShown() <= PageCount()) {
        SetPageNo(FPageNo + PagesShown());
        bar->setValue(bar->minimum());
        return true;
    }
    if (!forward && bar->value() <= bar->minimum() && FPageNo > 1) {
        SetPageNo(FPageNo - PagesShown());
        bar->setValue(bar->maximum());
        return true;
    }
    return false;
}

bool TFormPreview::PagingKey(const QKeyEvent& key)
{
    QScrollBar* bar = FScroll->verticalScrollBar();
    const bool ctrl = key.modifiers() & Qt::ControlModifier;
    switch (key.key()) {
    case Qt::Key_PageDown:
        if (!TurnsPastTheEdge(true))
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        return true;
    case Qt::Key_PageUp:
        if (!TurnsPastTheEdge(false))
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        return true;
    case Qt::Key_Home:
        // Ctrl: the report's beginning, else the top of the page.
        if (ctrl)
            SetPageNo(1);
        bar->setValue(bar->minimum());
        return true;
    case Qt::Key_End:
        // Ctrl: the report's end, else the bottom of the page.
        if (ctrl)
            SetPageNo(PageCount());
        bar->setValue(bar->maximum());
        return true;
    default:
        return false;
    }
}

void TFormPreview::SetZoom(double zoom)
{
    FZoom = std::clamp(zoom, 0.1, 10.0);
    const int position = static_cast<int>(std::nearbyint(FZoom * 100));
    if (FTrackBar->value() != position) {
        const QSignalBlocker block(FTrackBar);
        FTrackBar->setValue(position);
    }
    PageChanged();
}

void TFormPreview::ZoomToWidth()
{
    if (FPageNo == 0)
        return;
    const QSizeF page = FView->PageSizeAt100(FReport.pages[static_cast<size_t>(FPageNo - 1)]);
    const int width = FScroll->viewport()->width() - 16 - FScroll->verticalScrollBar()->sizeHint().width();
    SetZoom(width / page.width());
}

void TFormPreview::ZoomToPage()
{
    if (FPageNo == 0)
        return;
    const QSizeF page = FView->PageSizeAt100(FReport.pages[static_cast<size_t>(FPageNo - 1)]);
    const int margins = 2 * TPreviewPageView::Margin();
    const QSize area = FScroll->viewport()->size() - QSize(margins, margins);
    SetZoom(std::min(area.width() / page.width(), area.height() / page.height()));
}

QStringList TFormPreview::ExportPagesForMail(TMailExportKind kind) const
{
    return vitralo::ExportPagesForMail(FReport, MailFolder(), kind);
}

void TFormPreview::SendByMail()
{
    const QStringList files = ExportPagesForMail(TMailExportKind::Pdf);
    if (files.isEmpty())
        return;
    if (!SendFilesByMail(files))
        ShowMessage(QStringLiteral("Programul de email nu poate fi pornit."));
}

void TFormPreview::Print()
{
    if (FReport.pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    printer.setFromTo(1, PageCount());
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setMinMax(1, PageCount());
    if (dialog.exec() != QDialog::Accepted)
        return;
    try {
        PrintReport(FReport, printer);
    } catch (const EReportError& error) {
        ShowMessage(error.Message());
    }
}

QString TFormPreview::ProposedPdfName() const
{
    QStringList parts;
    for (const QString& part : {FReport.subject, FReport.name})
        if (!part.trimmed().isEmpty())
            parts << part.trimmed();
    QString name = parts.isEmpty() ? QStringLiteral("Raport") : parts.join(QStringLiteral(" - "));
    // An order's name may hold a separator or a character other systems
    // refuse in file names; the PDF must still land where the dialog shows.
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (c.unicode() < 32 || refused.contains(c))
            c = u'_';
    return name + QStringLiteral(".pdf");
}

void TFormPreview::ExportPdfFromButton()
{
    TMemIniFile ini(PreviewIniName());
    const QString folder = ini.ReadString(kSetari, QStringLiteral("CalePDF"), QString());
    const auto chosen =
        UserPrompt().SaveFileName(QStringLiteral("Export in PDF"), folder, ProposedPdfName(), kPdfFilter, QString());
    if (!chosen)
        return;
    const QString file = PdfFileName(*chosen);
    ini.WriteString(kSetari, QStringLiteral("CalePDF"), QFileInfo(file).absolutePath());
    try {
        ini.UpdateFile();
    } catch (const std::exception&) {
        // The folder is only a convenience; the export goes on.
    }
    ExportPdf(file);
}

void TFormPreview::ExportPdfFromMenu()
{
    // Where the button saved last is the likeliest place for this copy too.
    const QString folder = TMemIniFile(PreviewIniName()).ReadString(kSetari, QStringLiteral("CalePDF"), QString());
    const auto chosen = UserPrompt().SaveFileName(
        QStringLiteral("Export in PDF"), folder, ProposedPdfName(), kPdfFilter, QStringLiteral("pdf"));
    if (chosen)
        ExportPdf(PdfFileName(*chosen));
}

void TFormPreview::ExportPdf(const QString& fileName)
{
    try {
        ExportReportPdf(FReport, fileName, TPdfInfo {fileName, {}, {}});
    } catch (const EReportError& error) {
        ShowMessage(error.Message());
    }
}

void TFormPreview::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    if (QFileInfo::exists(PreviewIniName())) {
        RestoreWindowPlacement(*this, objectName(), TMemIniFile(PreviewIniName()));
    } else {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    SetZoom(TMemIniFile(ZoomIniName()).ReadInteger(kSetari, QStringLiteral("TrackBar1"), 100) / 100.0);
    FScroll->setFocus();
}

void TFormPreview::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    const int zoom = FTrackBar->value();
    SetReport({});
    try {
        TMemIniFile placement(PreviewIniName());
        SaveWindowPlacement(*this, objectName(), placement);
        placement.UpdateFile();
        TMemIniFile zoomIni(ZoomIniName());
        zoomIni.WriteInteger(kSetari, QStringLiteral("TrackBar1"), zoom);
        zoomIni.UpdateFile();
    } catch (const std::exception&) {
        // A layout that cannot be kept is not worth an error on closing.
    }
}

void TFormPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        accept();
        return;
    case Qt::Key_F1:
        ShowHelpContext(kHelpContext);
        return;
    default:
        // The page keys work wherever the keyboard is in the window.
        if (!PagingKey(*event))
            QDialog::keyPressEvent(event);
    }
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    // The window takes the page keys before the pages' own scrolling does.
    if (watched == FScroll && event->type() == QEvent::KeyPress && PagingKey(*static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == FScroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            SetZoom(FZoom + wheel->angleDelta().y() / 1200.0);
            return true;
        }
        const int delta = wheel->angleDelta().y();
        if (delta != 0 && TurnsPastTheEdge(delta < 0))
            return true;
    }
    // A wider or narrower view takes more or fewer pages side by side.
    if (watched == FScroll->viewport() && event->type() == QEvent::Resize)
        PageChanged();
    return QDialog::eventFilter(watched, event);
}

} // namespace vitralo
