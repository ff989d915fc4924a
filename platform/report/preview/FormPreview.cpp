#include "platform/report/preview/FormPreview.h"

#include "platform/ini/MemIniFile.h"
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

TFormPreview::TFormPreview(const QString& dataRoot, QWidget* parent) : QDialog(parent), m_dataRoot(dataRoot)
{
    setObjectName(QStringLiteral("FormPreview"));
    setWindowTitle(QStringLiteral("Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);

    auto* bar = new QToolBar(this);
    m_trackBar = new QSlider(Qt::Horizontal, bar);
    m_trackBar->setObjectName(QStringLiteral("TrackBar1"));
    m_trackBar->setToolTip(QStringLiteral("Zoom"));
    m_trackBar->setRange(50, 150);
    m_trackBar->setValue(100);
    m_trackBar->setMaximumWidth(160);
    bar->addWidget(m_trackBar);
    connect(m_trackBar, &QSlider::valueChanged, this, [this](int value) {
        SetZoom(value / 100.0);
        if (m_trackBar->hasFocus())
            m_scroll->setFocus();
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
    m_first = page(QStringLiteral("actnPageFirst"), QStringLiteral("|<"), [this] { SetPageNo(1); });
    m_prior = page(QStringLiteral("actnPagePrev"), QStringLiteral("<"), [this] { SetPageNo(m_pageNo - 1); });
    m_next = page(QStringLiteral("actnPageNext"), QStringLiteral(">"), [this] { SetPageNo(m_pageNo + 1); });
    m_last = page(QStringLiteral("actnPageLast"), QStringLiteral(">|"), [this] { SetPageNo(PageCount()); });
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

    m_edit = AddButton(QStringLiteral("tbEdit"), QStringLiteral("Editeaza"), QStringLiteral("Editeaza sablonul"));
    connect(m_edit, &QToolButton::clicked, this, [this] {
        if (!m_templateFile.isEmpty())
            Shell().OpenDocument(m_templateFile);
    });
    bar->addWidget(m_edit);

    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    m_pageLabel = new QLabel(QStringLiteral("Pag."), bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    m_pageLabel->setMinimumWidth(100);
    bar->addWidget(m_pageLabel);
    auto* close = new QPushButton(QStringLiteral("Inchide"), bar);
    close->setObjectName(QStringLiteral("Button1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    bar->addWidget(close);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("frxPreview1"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new TPreviewPageView;
    m_scroll->setWidget(m_view);
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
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
    m_report = std::move(report);
    m_templateFile = templateFile;
    m_edit->setEnabled(!templateFile.isEmpty());
    m_pageNo = m_report.pages.empty() ? 0 : 1;
    PageChanged();
}

void TFormPreview::SetPageNo(int pageNo)
{
    if (m_report.pages.empty())
        return;
    m_pageNo = std::clamp(pageNo, 1, PageCount());
    PageChanged();
}

void TFormPreview::PageChanged()
{
    m_pageLabel->setText(QString::asprintf("Pag. %d / %d", m_pageNo, PageCount()));
    m_first->setEnabled(m_pageNo > 1);
    m_prior->setEnabled(m_pageNo > 1);
    m_next->setEnabled(m_pageNo < PageCount());
    m_last->setEnabled(m_pageNo < PageCount());
    m_view->SetPage(m_pageNo > 0 ? &m_report.pages[static_cast<size_t>(m_pageNo - 1)] : nullptr, m_zoom);
}

void TFormPreview::SetZoom(double zoom)
{
    m_zoom = std::clamp(zoom, 0.1, 10.0);
    const int position = static_cast<int>(std::nearbyint(m_zoom * 100));
    if (m_trackBar->value() != position) {
        const QSignalBlocker block(m_trackBar);
        m_trackBar->setValue(position);
    }
    PageChanged();
}

void TFormPreview::ZoomToWidth()
{
    if (m_pageNo == 0)
        return;
    const QSizeF page = m_view->PageSizeAt100(m_report.pages[static_cast<size_t>(m_pageNo - 1)]);
    const int width = m_scroll->viewport()->width() - 16 - m_scroll->verticalScrollBar()->sizeHint().width();
    SetZoom(width / page.width());
}

void TFormPreview::ZoomToPage()
{
    if (m_pageNo == 0)
        return;
    const QSizeF page = m_view->PageSizeAt100(m_report.pages[static_cast<size_t>(m_pageNo - 1)]);
    const QSize area = m_scroll->viewport()->size() - QSize(16, 16);
    SetZoom(std::min(area.width() / page.width(), area.height() / page.height()));
}

QStringList TFormPreview::ExportPagesForMail(TMailExportKind kind) const
{
    return vitralo::ExportPagesForMail(m_report, MailFolder(), kind);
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
    if (m_report.pages.empty())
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
        PrintReport(m_report, printer);
    } catch (const EReportError& error) {
        ShowMessage(error.Message());
    }
}

void TFormPreview::ExportPdfFromButton()
{
    TMemIniFile ini(PreviewIniName());
    const QString folder = ini.ReadString(kSetari, QStringLiteral("CalePDF"), QString());
    const auto chosen = UserPrompt().SaveFileName(
        QStringLiteral("Export in PDF"), folder, QStringLiteral("File.pdf"), kPdfFilter, QString());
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
    const auto chosen = UserPrompt().SaveFileName(
        QStringLiteral("Export in PDF"), QString(), QStringLiteral("File"), kPdfFilter, QStringLiteral("pdf"));
    if (chosen)
        ExportPdf(PdfFileName(*chosen));
}

void TFormPreview::ExportPdf(const QString& fileName)
{
    try {
        ExportReportPdf(m_report, fileName, TPdfInfo {fileName, {}, {}});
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
    m_scroll->setFocus();
}

void TFormPreview::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (event->spontaneous())
        return;
    const int zoom = m_trackBar->value();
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
        QDialog::keyPressEvent(event);
    }
}

bool TFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            SetZoom(m_zoom + wheel->angleDelta().y() / 1200.0);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vitralo
