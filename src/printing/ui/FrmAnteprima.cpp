#include "printing/ui/FrmAnteprima.h"

#include "foundation/Globali.h"
#include "printing/Uscita.h"
#include "printing/ui/Righello.h"
#include "printing/ui/StampantiQt.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Lines read in one step while the window stays responsive.
constexpr qint64 RighePerPasso = 40000;
// The most lines read of a first page that is to fill its sheet before the sheet is shown.
constexpr int PrimaPaginaMassima = 1000;

} // namespace

FrmAnteprima::FrmAnteprima(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmAnteprima"));
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // Owned by the window that asked: shown as a dialog's kind of window, which the window
    // manager keeps above its owner (a plain window would go behind the maximised main window
    // at the first click there), with its buttons to minimise, maximise and close.
    if (parent)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);

    mnstampa = menuBar()->addAction(QStringLiteral("Stampa"));
    mnstampa->setObjectName(QStringLiteral("mnstampa"));
    mnchiudi = menuBar()->addAction(QStringLiteral("Chiudi"));
    mnchiudi->setObjectName(QStringLiteral("mnchiudi"));

    // Moving from sheet to sheet.
    auto *pagine = addToolBar(QStringLiteral("Pagine"));
    pagine->setObjectName(QStringLiteral("BarraPagine"));
    pagine->setMovable(false);
    const auto azione = [&](const char *nome, const QString &testo, const QString &suggerimento,
                            const QKeySequence &tasto) {
        QAction *a = pagine->addAction(testo);
        a->setObjectName(QString::fromLatin1(nome));
        a->setToolTip(suggerimento);
        a->setShortcut(tasto);
        return a;
    };
    mnprima = azione("mnprima", QStringLiteral("|<"), QStringLiteral("Prima pagina (Ctrl+Home)"),
                     QKeySequence(Qt::CTRL | Qt::Key_Home));
    mnprecedente = azione("mnprecedente", QStringLiteral("<"),
                          QStringLiteral("Pagina precedente (Ctrl+PgSu)"),
                          QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    mnsuccessiva = azione("mnsuccessiva", QStringLiteral(">"),
                          QStringLiteral("Pagina successiva (Ctrl+PgGiù)"),
                          QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    mnultima = azione("mnultima", QStringLiteral(">|"), QStringLiteral("Ultima pagina (Ctrl+End)"),
                      QKeySequence(Qt::CTRL | Qt::Key_End));
    LblPagina = new QLabel(this);
    LblPagina->setObjectName(QStringLiteral("LblPagina"));
    statusBar()->addWidget(LblPagina, 1);

    auto *centro = new QWidget(this);
    auto *griglia = new QGridLayout(centro);
    griglia->setContentsMargins(0, 0, 0, 0);
    griglia->setSpacing(0);

    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);

    TxtBody = new QTextEdit(centro);
    TxtBody->setObjectName(QStringLiteral("TxtBody"));
    TxtBody->setAcceptRichText(false);
    TxtBody->setLineWrapMode(QTextEdit::NoWrap);
    TxtBody->setFont(font);
    FrameRighelloO = new Righello(Righello::Verso::Orizzontale, centro);
    FrameRighelloV = new Righello(Righello::Verso::Verticale, centro);
    FrameRighelloO->impostaFont(font);
    FrameRighelloV->impostaFont(font);

    // The cancel button outside the visible area: Esc closes the preview.
    CmdNascosto = new QPushButton(QStringLiteral("Chiudi"), centro);
    CmdNascosto->setObjectName(QStringLiteral("CmdNascosto"));
    CmdNascosto->setShortcut(QKeySequence(Qt::Key_Escape));
    CmdNascosto->setGeometry(-1000, -1000, 10, 10);

    griglia->addWidget(FrameRighelloO, 0, 1);
    griglia->addWidget(FrameRighelloV, 1, 0);
    griglia->addWidget(TxtBody, 1, 1);
    setCentralWidget(centro);
    resize(1000, 700);

    connect(mnstampa, &QAction::triggered, this, &FrmAnteprima::mnstampa_Click);
    connect(mnchiudi, &QAction::triggered, this, &QWidget::close);
    connect(mnprima, &QAction::triggered, this, [this] { mostraFoglio(0); });
    connect(mnprecedente, &QAction::triggered, this, [this] { mostraFoglio(m_foglio - 1); });
    connect(mnsuccessiva, &QAction::triggered, this, [this] { mostraFoglio(m_foglio + 1); });
    connect(mnultima, &QAction::triggered, this, [this] { mostraFoglio(fogli() - 1); });
    m_lettura.setInterval(0);
    connect(&m_lettura, &QTimer::timeout, this, &FrmAnteprima::leggiAncora);
    connect(CmdNascosto, &QPushButton::clicked, this, &QWidget::close);
    connect(TxtBody->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &FrmAnteprima::aggiornaRighelli);
    connect(TxtBody->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &FrmAnteprima::aggiornaRighelli);
    aggiornaRighelli();
}

FrmAnteprima::~FrmAnteprima() = default;

void FrmAnteprima::carica(const QString &file, const Stampa::ImpostazioniStampa &impostazioni)
{
    m_file = file;
    m_impostazioni = impostazioni;
    m_impostazioni.ModoAnteprima = false;
    m_lettura.stop();
    m_foglio = -1;
    m_misuratore = Stampa::Misuratore();
    m_stampante.reset();

    // The measure the file's writer handed over lays the sheets out once and for all.
    // Otherwise the first page of the file lays out the first sheet at once; the whole file is
    // then measured in steps (the widest line and the longest page may come later) and the
    // sheets laid out again when that changes them.
    QString errore;
    Stampa::MisuraInScrittura consegnata;
    if (Stampa::LeggiMisura(file, consegnata)) {
        impagina(consegnata.misura());
        indicizza();
        m_misura.reset();
        mostraFoglio(0);
        aggiornaStato();
        m_lettura.start();
        return;
    }
    Stampa::TestoDaStampare inizio(file);
    Stampa::Misuratore primaPagina;
    if (inizio.apri(errore)) {
        Stampa::RigaTesto riga;
        // A page that is to fill its sheet is read whole, a listing's as far as it is fitted.
        const int prima = Stampa::ImpostazioniTestoDi(m_impostazioni).paginaPerFoglio
                              ? PrimaPaginaMassima
                              : Stampa::RighePaginaAdattata;
        for (int n = 0; n <= prima; ++n) {
            const auto voce = inizio.prossima(riga);
            if (voce != Stampa::TestoDaStampare::Voce::Riga)
                break;
            primaPagina.riga(riga);
        }
    }
    impagina(primaPagina.misura());
    indicizza();
    m_misura = std::make_unique<Stampa::TestoDaStampare>(file);
    if (!m_misura->apri(errore))
        m_misura.reset();
    mostraFoglio(0);
    aggiornaStato();
    m_lettura.start();
}

void FrmAnteprima::impagina(const Stampa::MisuraTesto &misura)
{
    // Laid out for the program's current printer, as StampantiQt prints on it.
    const QString stampante = Stampa::StampanteAttuale();
    if (!m_stampante) {
        m_stampante = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(stampante),
                                                 QPrinter::HighResolution);
        m_stampante->setFullPage(false);
    }
    m_impaginazione = StampantiQt::Prepara(*m_stampante, stampante,
                                           Stampa::ImpostazioniTestoDi(m_impostazioni), misura);
}

void FrmAnteprima::indicizza()
{
    m_indice = std::make_unique<Stampa::IndiceFogli>(m_file, m_impaginazione.righeFoglio);
    QString errore;
    if (!m_indice->apri(errore))
        return;
    // Enough for the first two sheets of any layout.
    m_indice->avanza(2 * qint64(m_impaginazione.righeFoglio) + 2 * Stampa::RighePaginaAdattata);
}

void FrmAnteprima::leggiAncora()
{
    if (m_misura) {
        // Measuring the whole file.
        Stampa::RigaTesto riga;
        for (qint64 n = 0; n < RighePerPasso; ++n) {
            const auto voce = m_misura->prossima(riga);
            if (voce == Stampa::TestoDaStampare::Voce::Riga) {
                m_misuratore.riga(riga);
            } else if (voce == Stampa::TestoDaStampare::Voce::FinePagina) {
                m_misuratore.finePagina();
            } else {
                m_misura.reset();
                const int righe = m_impaginazione.righeFoglio;
                impagina(m_misuratore.misura());
                if (m_impaginazione.righeFoglio != righe) {
                    indicizza();
                    mostraFoglio(std::min(m_foglio, fogli() - 1));
                }
                break;
            }
        }
    } else if (m_indice && !m_indice->completo()) {
        m_indice->avanza(RighePerPasso);
    } else {
        m_lettura.stop();
    }
    aggiornaStato();
}

qsizetype FrmAnteprima::fogli() const
{
    return m_indice ? m_indice->fogli() : 0;
}

bool FrmAnteprima::lettoTutto() const
{
    return !m_misura && (!m_indice || m_indice->completo());
}

void FrmAnteprima::mostraFoglio(qsizetype n)
{
    if (!m_indice || n < 0 || n >= m_indice->fogli())
        return;
    std::vector<Stampa::RigaTesto> righe;
    if (!m_indice->righe(n, righe))
        return;
    m_foglio = n;
    // Each stretch of a line at its pitch: a condensed stretch narrower, as on paper.
    TxtBody->clear();
    QTextCursor cursore(TxtBody->document());
    QTextCharFormat normale;
    normale.setFontStretch(100);
    for (size_t r = 0; r < righe.size(); ++r) {
        if (r > 0)
            cursore.insertBlock();
        const Stampa::RigaTesto &riga = righe[r];
        for (qsizetype i = 0; i < riga.tratti.size(); ++i) {
            QTextCharFormat formato = normale;
            formato.setFontStretch(int(std::lround(riga.tratti[i].passo * 100)));
            cursore.insertText(riga.tratto(i).toString(), formato);
        }
    }
    TxtBody->moveCursor(QTextCursor::Start);
    aggiornaStato();
}

void FrmAnteprima::aggiornaStato()
{
    const bool tutto = lettoTutto();
    QString testo = QStringLiteral("Pagina %1 di %2").arg(m_foglio + 1).arg(fogli());
    if (!tutto) {
        const qint64 letti = m_misura ? m_misura->posizione() : m_indice->letti();
        const qint64 totale = std::max<qint64>(1, m_misura ? m_misura->dimensione()
                                                            : m_indice->dimensione());
        testo = QStringLiteral("Pagina %1 di %2+ (lettura del file: %3%)")
                    .arg(m_foglio + 1)
                    .arg(fogli())
                    .arg(m_misura ? letti * 50 / totale : 50 + letti * 50 / totale);
    }
    testo += QStringLiteral(" - %1")
                 .arg(m_impaginazione.orizzontale ? QStringLiteral("orizzontale")
                                                  : QStringLiteral("verticale"));
    if (m_impaginazione.scala < 1)
        testo += QStringLiteral(", ridotta al %1%").arg(int(m_impaginazione.scala * 100));
    LblPagina->setText(testo);
    mnprima->setEnabled(m_foglio > 0);
    mnprecedente->setEnabled(m_foglio > 0);
    mnsuccessiva->setEnabled(m_foglio + 1 < fogli());
    mnultima->setEnabled(m_foglio + 1 < fogli());
}

void FrmAnteprima::impostaFormChiamante(QWidget *finestra)
{
    m_formChiamante = finestra;
}

void FrmAnteprima::mnstampa_Click()
{
    // The file as it was written goes out, whatever was typed into the box.
    GLOBALI::stato().ModoAnteprima = false;
    Stampa::InviaStampa(m_impostazioni);
    close();
}

void FrmAnteprima::closeEvent(QCloseEvent *event)
{
    m_lettura.stop();
    event->accept();
    emit chiusa();
    if (m_formChiamante) {
        if (auto *dialogo = qobject_cast<QDialog *>(m_formChiamante.data()))
            dialogo->setModal(true);
        m_formChiamante->show();
    }
}

void FrmAnteprima::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the preview wherever the focus is, as the hidden cancel button does.
    if (event->key() == Qt::Key_Escape) {
        CmdNascosto->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void FrmAnteprima::aggiornaRighelli()
{
    const int margine = int(TxtBody->document()->documentMargin()) + TxtBody->frameWidth();
    FrameRighelloO->impostaMargine(margine + FrameRighelloV->sizeHint().width());
    FrameRighelloO->impostaScostamento(TxtBody->horizontalScrollBar()->value());
    FrameRighelloV->impostaMargine(margine);
    FrameRighelloV->impostaScostamento(TxtBody->verticalScrollBar()->value());
}
