/*
 * Shows a prepared report in a preview widget and prints it on request. The widget asks for its
 * pages through paintRequested, which disegnaReport answers by drawing the window's own report on
 * the printer it is given. The navigation buttons end in vaiA, and aggiornaStato then brings the
 * label and the buttons in line with the page shown. Printing takes another road:
 * stampaSuStampante gets the report and the services, not the preview's printer.
 */
#include "printtools/FinestraAnteprima.h"

#include "printtools/AvvioStampa.h"
#include "printtools/DisegnoReport.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QToolBar>

namespace printtools {

namespace {
// The tool bar owns the new action. An empty key sequence, as for CmdAdatta, leaves it without a
// shortcut.
QAction *azione(QToolBar *barra, const QString &nome, const QString &testo,
                const QKeySequence &tasto)
{
    QAction *a = barra->addAction(testo);
    a->setObjectName(nome);
    a->setShortcut(tasto);
    return a;
}
} // namespace

// The report is moved into the window, while servizi is kept by reference and must outlive it.
FinestraAnteprima::FinestraAnteprima(ReportPreparato report, const QString &titolo,
                                     ServiziStampa &servizi, QWidget *parent)
    : QMainWindow(parent)
    , m_report(std::move(report))
    , m_servizi(servizi)
    , m_stampante(QPrinter::HighResolution)
{
    setObjectName(QStringLiteral("FrmAnteprima"));
    setWindowTitle(titolo.isEmpty() ? QStringLiteral("Anteprima di stampa")
                                    : QStringLiteral("Anteprima di stampa - %1").arg(titolo));
    // The preview draws on a PDF-format printer: it sets the paper, never prints.
    m_stampante.setOutputFormat(QPrinter::PdfFormat);
    // The paper must be set before updatePreview, since the widget lays out its pages for this
    // printer.
    impostaStampante(m_stampante, m_report);

    QToolBar *barra = addToolBar(QStringLiteral("Anteprima"));
    barra->setMovable(false);
    CmdPrimaPagina = azione(barra, QStringLiteral("CmdPrimaPagina"), QStringLiteral("<< Prima"),
                            QKeySequence(Qt::Key_Home));
    CmdPaginaPrecedente = azione(barra, QStringLiteral("CmdPaginaPrecedente"),
                                 QStringLiteral("< Precedente"), QKeySequence(Qt::Key_PageUp));
    m_lblPagina = new QLabel(this);
    m_lblPagina->setObjectName(QStringLiteral("LblPagina"));
    m_lblPagina->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(m_lblPagina);
    CmdPaginaSuccessiva = azione(barra, QStringLiteral("CmdPaginaSuccessiva"),
                                 QStringLiteral("Successiva >"), QKeySequence(Qt::Key_PageDown));
    CmdUltimaPagina = azione(barra, QStringLiteral("CmdUltimaPagina"), QStringLiteral("Ultima >>"),
                             QKeySequence(Qt::Key_End));
    barra->addSeparator();
    CmdZoomPiu =
        azione(barra, QStringLiteral("CmdZoomPiu"), QStringLiteral("Zoom +"), QKeySequence::ZoomIn);
    CmdZoomMeno = azione(barra, QStringLiteral("CmdZoomMeno"), QStringLiteral("Zoom -"),
                         QKeySequence::ZoomOut);
    CmdAdatta =
        azione(barra, QStringLiteral("CmdAdatta"), QStringLiteral("Pagina intera"), QKeySequence());
    barra->addSeparator();
    CmdStampa =
        azione(barra, QStringLiteral("CmdStampa"), QStringLiteral("&Stampa"), QKeySequence::Print);
    CmdChiudi = azione(barra, QStringLiteral("CmdChiudi"), QStringLiteral("&Chiudi"),
                       QKeySequence(Qt::Key_Escape));

    m_anteprima = new QPrintPreviewWidget(&m_stampante, this);
    m_anteprima->setObjectName(QStringLiteral("Anteprima"));
    setCentralWidget(m_anteprima);

    // Connected before updatePreview below, which emits paintRequested to collect the pages;
    // without a receiver the preview would have nothing to show.
    connect(m_anteprima, &QPrintPreviewWidget::paintRequested, this,
            [this](QPrinter *p) { disegnaReport(m_report, *p); });
    // The widget can change its page by scrolling, without passing through vaiA.
    connect(m_anteprima, &QPrintPreviewWidget::previewChanged, this,
            &FinestraAnteprima::aggiornaStato);
    connect(CmdPrimaPagina, &QAction::triggered, this, &FinestraAnteprima::primaPagina);
    connect(CmdPaginaPrecedente, &QAction::triggered, this, &FinestraAnteprima::paginaPrecedente);
    connect(CmdPaginaSuccessiva, &QAction::triggered, this, &FinestraAnteprima::paginaSuccessiva);
    connect(CmdUltimaPagina, &QAction::triggered, this, &FinestraAnteprima::ultimaPagina);
    // The lambdas drop the checked flag of triggered; connected directly, it would arrive as the
    // zoom factor of zoomIn and zoomOut.
    connect(CmdZoomPiu, &QAction::triggered, m_anteprima, [this] { m_anteprima->zoomIn(); });
    connect(CmdZoomMeno, &QAction::triggered, m_anteprima, [this] { m_anteprima->zoomOut(); });
    connect(CmdAdatta, &QAction::triggered, m_anteprima, &QPrintPreviewWidget::fitInView);
    connect(CmdStampa, &QAction::triggered, this, &FinestraAnteprima::stampa);
    connect(CmdChiudi, &QAction::triggered, this, &QWidget::close);

    m_anteprima->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_anteprima->updatePreview();
    m_anteprima->fitToWidth();
    resize(900, 1000);
    aggiornaStato();
}

FinestraAnteprima::~FinestraAnteprima() = default;

int FinestraAnteprima::pagine() const
{
    return m_anteprima->pageCount();
}

int FinestraAnteprima::paginaCorrente() const
{
    return m_anteprima->currentPage();
}

void FinestraAnteprima::vaiA(int pagina)
{
    // The inner max keeps the upper bound at 1 when there are no pages, as std::clamp needs its
    // bounds in order. Stepping past an end stays there: with 5 pages, 6 becomes 5 and 0 becomes
    // 1.
    m_anteprima->setCurrentPage(std::clamp(pagina, 1, std::max(1, pagine())));
    aggiornaStato();
}

void FinestraAnteprima::primaPagina()
{
    vaiA(1);
}

void FinestraAnteprima::paginaPrecedente()
{
    vaiA(paginaCorrente() - 1);
}

void FinestraAnteprima::paginaSuccessiva()
{
    vaiA(paginaCorrente() + 1);
}

void FinestraAnteprima::ultimaPagina()
{
    vaiA(pagine());
}

void FinestraAnteprima::stampa()
{
    stampaSuStampante(m_report, m_servizi);
}

void FinestraAnteprima::aggiornaStato()
{
    const int n = pagine();
    const int c = paginaCorrente();
    m_lblPagina->setText(QStringLiteral("Pagina %1 di %2").arg(c).arg(n));
    // On page 1 of 3 only the forward buttons work, on page 1 of 1 none of the four does. A
    // disabled action ignores its shortcut too.
    CmdPrimaPagina->setEnabled(c > 1);
    CmdPaginaPrecedente->setEnabled(c > 1);
    CmdPaginaSuccessiva->setEnabled(c < n);
    CmdUltimaPagina->setEnabled(c < n);
}

void FinestraAnteprima::closeEvent(QCloseEvent *evento)
{
    evento->accept();
    // Receivers connected directly run while the close event is still being handled, so they must
    // not delete the window on the spot; deleteLater is the way.
    emit chiusa();
}

} // namespace printtools
