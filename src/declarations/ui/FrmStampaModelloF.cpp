/*
 * Walks a list of lots one at a time, showing each lot's declaration in a window that looks like
 * the paper form and printing or skipping it. NuovoMODELLOF fills the boxes from the archive for
 * the lot m_corsa stands on; printing and preview read the boxes back, so a number typed by the
 * user is what goes out. CmdStampa_Click hands the step to CorsaModelliF::eseguiPasso, and its
 * outcome decides whether the walk advances, reloads the lot or waits for another number. The
 * constructor only builds widgets and loads settings, so a window needs Avvia, or at least
 * Ricomincia, before it shows a lot.
 */
#include "declarations/ui/FrmStampaModelloF.h"

#include "declarations/ui/FrmModelliF.h"
#include "declarations/ui/RitornoFinestra.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Guardia.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "printing/Uscita.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// One string serves as object name, as key in the list of open windows and as module name for
// Guardia, so the three cannot drift apart.
const QString ModuloDichiarazione = QStringLiteral("FrmStampaModelloF");

// A boxed, read-only value. The parent owns the label, and the minimum height keeps the box
// visible at the same size even when its text is empty.
QLabel *valore(QWidget *padre, const char *nome)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QLatin1String(nome));
    l->setFrameShape(QFrame::Box);
    l->setMinimumHeight(22);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// Captions use 85% of the inherited font, so 10 points become 8.5. The minimum height is computed
// from the reduced font, which is why the font is set first: with a line spacing of 13 it gives 13
// * 2 + 4 = 30 pixels.
QLabel *didascalia(QWidget *padre, const QString &testo)
{
    auto *l = new QLabel(testo, padre);
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    l->setFont(f);
    // Room for a caption on two lines, standing on its value.
    l->setMinimumHeight(QFontMetrics(f).lineSpacing() * 2 + 4);
    // Bottom alignment keeps a one-line caption next to its value when its neighbours in the row
    // take two lines.
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}
} // namespace

FrmStampaModelloF::FrmStampaModelloF(std::vector<qint64> lotti, QWidget *parent)
    : QWidget(parent)
    , m_corsa(std::move(lotti))
{
    setObjectName(ModuloDichiarazione);
    setWindowFlag(Qt::FramelessWindowHint);
    // A child widget does not paint its own background by default; without this the white palette
    // colour set below would have no effect inside the MDI area.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    costruisci();
    // Wide enough for every caption of the processing box on two lines.
    setMinimumWidth(960);
    // The settings of the run, kept for every declaration of it.
    m_imp = Stampa::ImpostaStampa(QStringLiteral("CAT3"));
    Stampa::SelezionaStampante(m_imp);
    // Default follow-ups; impostaSeguiti can replace them at any time before a declaration is
    // confirmed, since they are read at each print.
    m_seguiti = CorsaModelliF::seguitiProgramma();
}

// Uses the first QMdiArea found under the main window; without one the window becomes a top-level
// window owned by the main window, and with a null main window it stands alone. The object deletes
// itself on close, so the returned pointer must not be deleted by the caller or used after
// closing.
FrmStampaModelloF *FrmStampaModelloF::Avvia(QWidget *principale, std::vector<qint64> lotti)
{
    auto *w = new FrmStampaModelloF(std::move(lotti));
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea *area = principale ? principale->findChild<QMdiArea *>() : nullptr;
    if (area) {
        QMdiSubWindow *sotto = area->addSubWindow(w, Qt::FramelessWindowHint);
        sotto->setAttribute(Qt::WA_DeleteOnClose);
        // The content and its MDI frame are separate widgets. Closing the content destroys only
        // the content, so its destruction has to close the frame too, or an empty frame would stay
        // in the area.
        QObject::connect(w, &QObject::destroyed, sotto, &QWidget::close);
        sotto->adjustSize();
    } else if (principale) {
        // Changing the parent resets the window flags and hides the widget, so the frameless flag
        // is given again and show() has to come later.
        w->setParent(principale, Qt::Window | Qt::FramelessWindowHint);
    }
    ComandiFinestre::segnaAperta(ModuloDichiarazione, w);
    w->Ricomincia();
    FUNZIONI::CentraForm(w, principale);
    w->show();
    w->raise();
    w->activateWindow();
    // Attached last, after the window has been filled and shown, because from here on a return to
    // the window restarts the walk.
    w->seguiRitorni();
    return w;
}

// Runs once, from the constructor. The key filter is installed at the very end because
// findChildren sees only widgets that already exist; one created later would miss the Enter, F12
// and F11 shortcuts.
void FrmStampaModelloF::costruisci()
{
    auto *radice = new QVBoxLayout(this);
    auto *testata = new QGridLayout;
    auto *titoloModello = new QLabel(
        QStringLiteral("DICHIARAZIONE DI LAVORAZIONE DELLE OLIVE DI PRODUZIONE DI OLIO"), this);
    QFont grassetto = titoloModello->font();
    grassetto.setBold(true);
    titoloModello->setFont(grassetto);
    testata->addWidget(titoloModello, 0, 0, 1, 2);
    testata->addWidget(new QLabel(QStringLiteral("CAMPAGNA  "), this), 1, 0);
    LblCampagna = valore(this, "LblCampagna");
    testata->addWidget(LblCampagna, 2, 0);
    testata->addWidget(new QLabel(QStringLiteral("MODELLO F N° :"), this), 1, 2);
    LblNModelloF = new QLineEdit(this);
    LblNModelloF->setObjectName(QStringLiteral("LblNModelloF"));
    // The limit holds for setText as well as for typing: a longer number coming from the archive
    // would be cut to nine characters.
    LblNModelloF->setMaxLength(9);
    testata->addWidget(LblNModelloF, 2, 2);
    testata->setColumnStretch(1, 1);
    radice->addLayout(testata);

    // Adds a titled box below the previous ones, so the order of the calls is the order on the
    // page. It returns the group, parent for the labels, together with its grid.
    auto riquadro = [this, radice](const QString &titolo) {
        auto *g = new QGroupBox(titolo, this);
        auto *l = new QGridLayout(g);
        radice->addWidget(g);
        return std::pair{g, l};
    };
    // Each field takes two grid rows, the caption on riga and the value on riga + 1, so a second
    // line of fields starts two rows further down: riga 2 puts the value on row 3.
    auto campo = [](QGridLayout *l, QWidget *g, int riga, int colonna, const QString &testo,
                    const char *nome, int estensione = 1) {
        l->addWidget(didascalia(g, testo), riga, colonna, 1, estensione);
        QLabel *v = valore(g, nome);
        l->addWidget(v, riga + 1, colonna, 1, estensione);
        return v;
    };
    {
        auto [g, l] = riquadro(QStringLiteral("PRODUTTORE DELLE OLIVE"));
        LblCognomeProd = campo(l, g, 0, 0, QStringLiteral("COGNOME"), "LblCognomeProd");
        LblNomeProd = campo(l, g, 0, 1, QStringLiteral("NOME"), "LblNomeProd");
        LblCFProd = campo(l, g, 0, 2, QStringLiteral("CODICE FISCALE/PARTITA IVA"), "LblCFProd");
        LblProvProd =
            campo(l, g, 0, 3, QStringLiteral("PROVINCIA DI PRODUZ. OLIVE"), "LblProvProd");
    }
    {
        auto [g, l] = riquadro(QStringLiteral("ACQUIRENTE DELLE OLIVE"));
        LblCognomeAcq = campo(l, g, 0, 0, QStringLiteral("COGNOME"), "LblCognomeAcq");
        LblNomeAcq = campo(l, g, 0, 1, QStringLiteral("NOME"), "LblNomeAcq");
        // Spans columns 2 and 3, to line up with PROV and C.A.P. on the line below.
        LblCFAcq = campo(l, g, 0, 2, QStringLiteral("CODICE FISCALE/PARTITA IVA"), "LblCFAcq", 2);
        LblINdirizzoAcq =
            campo(l, g, 2, 0, QStringLiteral("INDIRIZZO E NUMERO CIVICO"), "LblINdirizzoAcq");
        LblComuneAcq = campo(l, g, 2, 1, QStringLiteral("COMUNE"), "LblComuneAcq");
        LblProvAcq = campo(l, g, 2, 2, QStringLiteral("PROV"), "LblProvAcq");
        LblCapAcq = campo(l, g, 2, 3, QStringLiteral("C.A.P."), "LblCapAcq");
    }
    {
        // Grid of seven columns: headings on row 0, captions on row 1, values on row 2, then the
        // pomace fields on rows 3 and 4. The headings cover columns 0-1 and 5-6, over the fields
        // they group.
        auto [g, l] = riquadro(QStringLiteral("DATI DEL FRANTOIO"));
        // The headings over two columns each, on one line.
        for (const auto &[testo, colonna] : {std::pair{QStringLiteral("ENTRATA OLIVE"), 0},
                                             std::pair{QStringLiteral("DESTINAZIONE OLIO"), 5}}) {
            QLabel *intestazione = didascalia(g, testo);
            intestazione->setWordWrap(false);
            l->addWidget(intestazione, 0, colonna, 1, 2, Qt::AlignHCenter);
        }
        LblDataEntrata = campo(l, g, 1, 0, QStringLiteral("DATA"), "LblDataEntrata");
        LblQuantitaEntrata =
            campo(l, g, 1, 1, QStringLiteral("QUANTITA' Kg."), "LblQuantitaEntrata");
        LblDataMolitura = campo(l, g, 1, 2, QStringLiteral("DATA DI MOLITURA"), "LblDataMolitura");
        LblOliveMolite =
            campo(l, g, 1, 3, QStringLiteral("QUANTITA' OLIVE MOLITE Kg."), "LblOliveMolite");
        LblOlioProdotto =
            campo(l, g, 1, 4, QStringLiteral("QUANTITA' OLIO PRODOTTO     Kg."), "LblOlioProdotto");
        LblOlioRestituito =
            campo(l, g, 1, 5, QStringLiteral("RESTITUITO AL PRODUTTORE Kg."), "LblOlioRestituito");
        LblOlioCeduto =
            campo(l, g, 1, 6, QStringLiteral("CEDUTO AL FRANTOIANO A TITOLO DI MOLENDA Kg."),
                  "LblOlioCeduto");
        // Takes two columns: the caption covers both, "Kg." sits at the right of the first and the
        // value fills the second. Starting columns 0, 2 and 4 therefore use columns 0 to 5 without
        // overlapping.
        auto sansa = [&](int colonna, const QString &testo, const char *nome) {
            l->addWidget(didascalia(g, testo), 3, colonna, 1, 2);
            l->addWidget(new QLabel(QStringLiteral("Kg."), g), 4, colonna, Qt::AlignRight);
            QLabel *v = valore(g, nome);
            l->addWidget(v, 4, colonna + 1);
            return v;
        };
        LblSansaProdotta = sansa(0, QStringLiteral("SANSA PRODOTTA"), "LblSansaProdotta");
        LblSansaRitirata =
            sansa(2, QStringLiteral("SANSA RITIRATA DAL PRODUTTORE"), "LblSansaRitirata");
        LblSansaCeduta = sansa(4, QStringLiteral("SANSA CEDUTA AL FRANTOIANO"), "LblSansaCeduta");
        for (int c = 0; c < 7; ++c)
            l->setColumnStretch(c, 1);
    }

    FramePulsanti = new QFrame(this);
    FramePulsanti->setObjectName(QStringLiteral("FramePulsanti"));
    auto *barra = new QHBoxLayout(FramePulsanti);
    CmdStampa =
        Controlli::pulsante(FramePulsanti, "CmdStampa", QStringLiteral("Stampa Modello 'F'"),
                            QStringLiteral("Stampa il modello F corrente (F12)"));
    SSCommand1 = Controlli::pulsante(FramePulsanti, "SSCommand1", QStringLiteral("Salta >>"),
                                     QStringLiteral("Salta il modello F corrente senza stamparlo"));
    CmdChiudi = Controlli::pulsante(FramePulsanti, "CmdChiudi", QStringLiteral("&Chiudi"));
    LblModelloFCorrente = new QLabel(FramePulsanti);
    LblModelloFCorrente->setObjectName(QStringLiteral("LblModelloFCorrente"));
    barra->addWidget(CmdStampa);
    barra->addWidget(SSCommand1);
    barra->addWidget(CmdChiudi);
    barra->addStretch();
    barra->addWidget(LblModelloFCorrente);
    radice->addWidget(FramePulsanti);

    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(); });
    Guardia::collega(SSCommand1, &QPushButton::clicked, this, [this] { SSCommand1_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, [this] { CmdChiudi_Click(); });
    // Enter, F12 and F11 anywhere in the window.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

// Kept out of the constructor so that Avvia can choose the moment; a window built directly does
// not restart when the user comes back to it.
void FrmStampaModelloF::seguiRitorni()
{
    new RitornoFinestra(this, [this] {
        Guardia::esegui(ModuloDichiarazione, QStringLiteral("Form_Activate"),
                        [this] { Ricomincia(); });
    });
}

// The position must be reset before the reload, which reads the current lot from m_corsa. A number
// typed but not yet confirmed is overwritten.
void FrmStampaModelloF::Ricomincia()
{
    m_corsa.ricomincia();
    NuovoMODELLOF();
}

// Reloads the lot m_corsa stands on without moving the walk, so it serves both a new lot and the
// same one again after a cancellation.
void FrmStampaModelloF::NuovoMODELLOF()
{
    LblModelloFCorrente->setText(m_corsa.testoPosizione());
    db::Database &db = ArchivioAperto::corrente().database();
    const auto p = ModelloF::prepara(db, m_corsa.lottoCorrente());
    // When the lot yields no declaration, empty boxes replace the previous lot's values and the
    // number box shows the archive's counter instead.
    const ModelloF::Caselle c = p ? p->caselle : ModelloF::Caselle{};
    // The producer's id appears in no box, so it is kept here for CmdStampa_Click.
    m_produttore = p ? p->produttore : std::nullopt;
    if (!p)
        LblNModelloF->setText(ModelloF::formatoNumero(ModelloF::contatore(db)));
    else
        LblNModelloF->setText(c.numero);
    // Pairs each label with its text. The pointers refer to the local c and are valid only within
    // this function. A new box must be added here and in caselle(), otherwise it stays blank on
    // screen or is missing from the printed data.
    const std::pair<QLabel *, const QString *> valori[] = {{LblCampagna, &c.campagna},
                                                           {LblCognomeProd, &c.cognomeProd},
                                                           {LblNomeProd, &c.nomeProd},
                                                           {LblCFProd, &c.cfProd},
                                                           {LblProvProd, &c.provProd},
                                                           {LblCognomeAcq, &c.cognomeAcq},
                                                           {LblNomeAcq, &c.nomeAcq},
                                                           {LblCFAcq, &c.cfAcq},
                                                           {LblINdirizzoAcq, &c.indirizzoAcq},
                                                           {LblComuneAcq, &c.comuneAcq},
                                                           {LblProvAcq, &c.provAcq},
                                                           {LblCapAcq, &c.capAcq},
                                                           {LblDataEntrata, &c.dataEntrata},
                                                           {LblQuantitaEntrata, &c.quantitaEntrata},
                                                           {LblDataMolitura, &c.dataMolitura},
                                                           {LblOliveMolite, &c.oliveMolite},
                                                           {LblOlioProdotto, &c.olioProdotto},
                                                           {LblOlioRestituito, &c.olioRestituito},
                                                           {LblOlioCeduto, &c.olioCeduto},
                                                           {LblSansaProdotta, &c.sansaProdotta},
                                                           {LblSansaRitirata, &c.sansaRitirata},
                                                           {LblSansaCeduta, &c.sansaCeduta}};
    for (const auto &[etichetta, testo] : valori)
        etichetta->setText(*testo);
}

// The reverse of NuovoMODELLOF: collects the texts as displayed, without going back to the
// archive, so an edited number is included.
ModelloF::Caselle FrmStampaModelloF::caselle() const
{
    ModelloF::Caselle c;
    c.campagna = LblCampagna->text();
    c.numero = LblNModelloF->text();
    c.cognomeProd = LblCognomeProd->text();
    c.nomeProd = LblNomeProd->text();
    c.cfProd = LblCFProd->text();
    c.provProd = LblProvProd->text();
    c.cognomeAcq = LblCognomeAcq->text();
    c.nomeAcq = LblNomeAcq->text();
    c.cfAcq = LblCFAcq->text();
    c.indirizzoAcq = LblINdirizzoAcq->text();
    c.comuneAcq = LblComuneAcq->text();
    c.provAcq = LblProvAcq->text();
    c.capAcq = LblCapAcq->text();
    c.dataEntrata = LblDataEntrata->text();
    c.quantitaEntrata = LblQuantitaEntrata->text();
    c.dataMolitura = LblDataMolitura->text();
    c.oliveMolite = LblOliveMolite->text();
    c.olioProdotto = LblOlioProdotto->text();
    c.olioRestituito = LblOlioRestituito->text();
    c.olioCeduto = LblOlioCeduto->text();
    c.sansaProdotta = LblSansaProdotta->text();
    c.sansaRitirata = LblSansaRitirata->text();
    c.sansaCeduta = LblSansaCeduta->text();
    return c;
}

// Sends the declaration shown, as a picture of the window when the type is "GRAFICA" and as text
// lines otherwise. The result goes back to eseguiPasso, which receives this method as a callback;
// false means it was not printed.
bool FrmStampaModelloF::stampa()
{
    Messaggi &messaggi = Messaggi::corrente();
    QString errore;
    // Chosen again at every print because a follow-up document may have selected another printer
    // since the last one. It must come before StampanteAttuale, which reads the selection.
    Stampa::SelezionaStampante(m_imp);
    const QString stampante = Stampa::StampanteAttuale();
    if (m_imp.TipoStampa == QLatin1String("GRAFICA")) {
        Stampa::ServizioStampanti *stampanti = Stampa::servizi().stampanti;
        // The button bar is hidden only while the picture is taken, so that it does not appear on
        // the printed form.
        FramePulsanti->hide();
        const QImage immagine = grab().toImage();
        FramePulsanti->show();
        if (!stampanti || stampante.isEmpty()) {
            messaggi.errore(
                QStringLiteral("Nessuna stampante installata: la stampa non è stata eseguita."));
            return false;
        }
        if (!stampanti->stampaImmagine(stampante, immagine, errore)) {
            messaggi.errore(QStringLiteral("Stampa non riuscita sulla stampante %1: %2")
                                .arg(stampante, errore));
            return false;
        }
        return true;
    }
    return CorsaModelliF::stampa(righe(), m_imp);
}

// Built from the boxes on screen, while the mill's data and the column positions are read from the
// archive at each call, so a changed column applies from the next print or preview.
QStringList FrmStampaModelloF::righe() const
{
    db::Database &db = ArchivioAperto::corrente().database();
    const ModelloF::Dati d = ModelloF::dati(caselle(), InfoFrantoio::leggi(db));
    return ModelloF::righe(ModelloF::leggiColonne(db), d);
}

// Gathers the step from the screen and the run, then lets eseguiPasso decide whether and when to
// call stampa(). Only a confirmed step moves the walk on; after the last lot it ends the run.
void FrmStampaModelloF::CmdStampa_Click()
{
    db::Database &db = ArchivioAperto::corrente().database();
    CorsaModelliF::Passo passo;
    passo.nMovimento = m_corsa.lottoCorrente();
    passo.numeroBox = LblNModelloF->text();
    passo.produttore = m_produttore;
    passo.soppressa = CorsaModelliF::stampaSoppressa(ContestoParametri::corrente());
    passo.grafica = m_imp.TipoStampa == QLatin1String("GRAFICA");
    const auto esito = CorsaModelliF::eseguiPasso(
        db, passo, Messaggi::corrente(), [this] { return stampa(); }, m_seguiti);
    switch (esito) {
    case CorsaModelliF::Esito::Confermato:
        if (m_corsa.avanti())
            NuovoMODELLOF();
        else
            fine();
        break;
    case CorsaModelliF::Esito::Annullato:
        // Same lot again: the boxes are reloaded from the archive, dropping what was typed.
        NuovoMODELLOF();
        break;
    case CorsaModelliF::Esito::Rifiutato:
        // The declaration stays as it is; the whole number is selected so that typing replaces it.
        LblNModelloF->setFocus();
        LblNModelloF->selectAll();
        break;
    default:
        break;
    }
}

// Moves on without calling eseguiPasso, so the lot is neither printed nor confirmed. Past the last
// lot it returns to the period window if there is one, without the choice between windows made by
// fine().
void FrmStampaModelloF::SSCommand1_Click()
{
    if (m_corsa.avanti()) {
        NuovoMODELLOF();
        return;
    }
    FrmModelliF *periodo = FrmModelliF::istanza();
    close();
    if (periodo)
        periodo->mostraDiNuovo();
}

// Ends the run at once, the same way as after the last confirmed lot; the remaining lots are left
// alone.
void FrmStampaModelloF::CmdChiudi_Click()
{
    fine();
}

// The first of the two names found ends the search, even if its object is no longer there. With
// FrmModelliF opened before FrmMovimenti, the period window is shown again and the lot desk is not
// refreshed; with neither open, the window just closes.
void FrmStampaModelloF::fine()
{
    close();
    // Of the lot desk and the period window, the one opened first is acted on.
    for (const QString &nome : ComandiFinestre::aperteInOrdine()) {
        if (nome == QLatin1String("FrmMovimenti")) {
            if (ContestoLotto *lotti = ContestoLotto::corrente())
                lotti->aggiorna();
            return;
        }
        if (nome == QLatin1String("FrmModelliF")) {
            if (FrmModelliF *periodo = FrmModelliF::istanza())
                periodo->mostraDiNuovo();
            return;
        }
    }
}

// Shows the text lines even when the print type is "GRAFICA", and leaves the walk on the same lot.
void FrmStampaModelloF::Anteprima()
{
    CorsaModelliF::stampa(righe(), m_imp, true);
}

// The filter is installed on the children only, so keys that reach the window itself are passed
// through the same checks here. Keys it does not handle go on to the base class.
void FrmStampaModelloF::keyPressEvent(QKeyEvent *evento)
{
    if (!eventFilter(this, evento))
        QWidget::keyPressEvent(evento);
}

// Returning true stops the key before the focused widget sees it, so Enter prints even when the
// focus is on "Salta >>" or "&Chiudi".
bool FrmStampaModelloF::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        // Key_Return is the main Enter key and Key_Enter the one on the numeric keypad; Qt reports
        // them separately.
        if (tasto == Qt::Key_F12 || tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            Guardia::esegui(ModuloDichiarazione, QStringLiteral("Form_KeyDown"),
                            [this] { CmdStampa_Click(); });
            return true;
        }
        if (tasto == Qt::Key_F11) {
            Guardia::esegui(ModuloDichiarazione, QStringLiteral("Form_KeyDown"),
                            [this] { Anteprima(); });
            return true;
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}
