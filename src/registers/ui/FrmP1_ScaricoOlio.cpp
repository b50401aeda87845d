/*
 * Keeps one producer's oil sales: a list, an entry frame for the row shown, and the totals of oil
 * produced, sold and left. The window is either browsing or entering, and impostaStato is the one
 * place that switches between them. FinestraScheda loads and stores the record, while the
 * overrides here check it, complete it and choose the save options. The buyer lives outside the
 * bound fields, in m_acquirente, which follows both the record shown and the picker's
 * confirmations. Queries, checks and printing are left to ProspettoP1.
 */
#include "registers/ui/FrmP1_ScaricoOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/db/DataSource.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "invoicing/ui/SceltaCliente.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/ProspettoP1.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

FrmP1_ScaricoOlio::FrmP1_ScaricoOlio(qint64 produttore, QWidget *parent)
    : FinestraScheda(ArchivioSchede(QStringLiteral("P1_ScaricoOlio"), QStringLiteral("ID")), parent)
    , m_produttore(produttore)
{
    setObjectName(QStringLiteral("FrmP1_ScaricoOlio"));
    setWindowTitle(QStringLiteral("P1 Scarico Olio"));
    setPoliticaChiusura(Politica::Scarta);

    TDBGrid1 = new ElencoRicerca(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // ID identifies the rows but is not among the columns set below, so the user does not see it
    // in the list.
    TDBGrid1->setCampoChiave(QStringLiteral("ID"));
    TDBGrid1->setColonne({{QStringLiteral("Data"), QStringLiteral("Data")},
                          {QStringLiteral("NDoc"), QStringLiteral("N. Doc.")},
                          {QStringLiteral("Quantita"), QStringLiteral("Quantita")},
                          {QStringLiteral("Acquirente"), QStringLiteral("Acquirente")}});
    TDBGrid1->setCampioni(
        {{QStringLiteral("Data"), QStringLiteral("00/00/0000")},
         {QStringLiteral("NDoc"), QStringLiteral("0000000")},
         {QStringLiteral("Quantita"), QStringLiteral("0000000,00")},
         {QStringLiteral("Acquirente"), QStringLiteral("00000 MMMMMMMMMMMMMMMMMMMMMMMMMMMMMM")}});

    // The entry frame.
    Frame = new QGroupBox(this);
    Frame->setObjectName(QStringLiteral("Frame"));
    TxtData = new QLineEdit(Frame);
    TxtData->setObjectName(QStringLiteral("TxtData"));
    // With this mask the text keeps its slashes when no digit is typed: a blank date reads "//",
    // not an empty string. Testing the box with isEmpty would therefore not detect a missing date.
    TxtData->setInputMask(QStringLiteral("99/99/9999"));
    Misure::adattaCasella(TxtData, QStringLiteral("00/00/00000"));
    TxtNDoc = new QLineEdit(Frame);
    TxtNDoc->setObjectName(QStringLiteral("TxtNDoc"));
    Misure::adattaCasella(TxtNDoc, QStringLiteral("0000000000"));
    TxtQuantita = new QLineEdit(Frame);
    TxtQuantita->setObjectName(QStringLiteral("TxtQuantita"));
    Misure::adattaCasella(TxtQuantita, QStringLiteral("0000000000,00"));
    Acquirente = new SceltaCliente(Frame);
    Acquirente->setObjectName(QStringLiteral("FrameRicerca"));
    Acquirente->txtcodice()->setAccessibleName(QStringLiteral("ACQUIRENTE"));
    // The field has its own label here; the candidates show while the field has the focus.
    if (auto *l = Acquirente->findChild<QLabel *>(QStringLiteral("LblCliente")))
        l->hide();
    // Room for about seven text lines: a font height of 16 pixels gives 112. The fixed height
    // stops the candidates from stretching the entry frame when they appear.
    Acquirente->elenco()->griglia()->setFixedHeight(
        Acquirente->elenco()->griglia()->fontMetrics().height() * 7);
    Acquirente->elenco()->griglia()->hide();
    Acquirente->layout()->setAlignment(Acquirente->elenco(), Qt::AlignTop);
    CmdSalva = Controlli::pulsante(Frame, "CmdSalva", QStringLiteral("Salva"));
    CmdAnnulla = Controlli::pulsante(Frame, "CmdAnnulla", QStringLiteral("Annulla"));
    auto *campi = new QGridLayout(Frame);
    auto etichetta = [&](const QString &testo, QWidget *buddy, int riga) {
        auto *l = new QLabel(testo, Frame);
        l->setBuddy(buddy);
        campi->addWidget(l, riga, 0, Qt::AlignTop);
    };
    etichetta(QStringLiteral("DATA :"), TxtData, 0);
    campi->addWidget(TxtData, 0, 1, Qt::AlignLeft);
    etichetta(QStringLiteral("NDOC :"), TxtNDoc, 1);
    campi->addWidget(TxtNDoc, 1, 1, Qt::AlignLeft);
    etichetta(QStringLiteral("QUANTITA' :"), TxtQuantita, 2);
    campi->addWidget(TxtQuantita, 2, 1, Qt::AlignLeft);
    etichetta(QStringLiteral("ACQUIRENTE :"), Acquirente->txtcodice(), 3);
    campi->addWidget(Acquirente, 3, 1, Qt::AlignTop);
    // Row 5 holds nothing and takes the spare height, so that rows 0 to 4 stay together at the top
    // of the frame.
    campi->setRowStretch(5, 1);
    auto *rigaSalva = new QHBoxLayout;
    rigaSalva->addStretch();
    rigaSalva->addWidget(CmdSalva);
    rigaSalva->addWidget(CmdAnnulla);
    campi->addLayout(rigaSalva, 4, 0, 1, 2);
    // Only these three boxes are bound to record fields. The buyer is not: mostraAcquirente copies
    // it out of the record and primaDiScrivere passes it back before the write.
    legaData(TxtData, QStringLiteral("Data"));
    lega(TxtNDoc, QStringLiteral("NDoc"));
    lega(TxtQuantita, QStringLiteral("Quantita"));

    // The buttons.
    CmdNuovo = Controlli::pulsante(this, "CmdNuovo", QStringLiteral("Nuovo"));
    CmdModifica = Controlli::pulsante(this, "CmdModifica", QStringLiteral("Modifica"));
    CmdElimina = Controlli::pulsante(this, "CmdElimina", QStringLiteral("Elimina"));
    CmdStampa = Controlli::pulsante(this, "CmdStampa", QStringLiteral("Stampa Prospetto"));
    CmdAnteprima = Controlli::pulsante(this, "CmdAnteprima", QStringLiteral(" Anteprima"),
                                       QStringLiteral("Anteprima del prospetto (F11)"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("Chiudi"));
    auto *pulsanti = new QHBoxLayout;
    for (QPushButton *b : {CmdNuovo, CmdModifica, CmdElimina})
        pulsanti->addWidget(b);
    pulsanti->addStretch();
    for (QPushButton *b : {CmdStampa, CmdAnteprima, CmdChiudi})
        pulsanti->addWidget(b);

    // The buyer range of the list.
    Frame2 = new QGroupBox(QStringLiteral("Visualizza"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    TxtCodFrom = new QLineEdit(Frame2);
    TxtCodFrom->setObjectName(QStringLiteral("TxtCodFrom"));
    TxtCodTO = new QLineEdit(Frame2);
    TxtCodTO->setObjectName(QStringLiteral("TxtCodTO"));
    for (QLineEdit *c : {TxtCodFrom, TxtCodTO})
        Misure::adattaCasella(c, QStringLiteral("0000000000"));
    CmdVisualizza =
        Controlli::pulsante(Frame2, "CmdVisualizza", QStringLiteral("Visualizza Movimenti"));
    auto *intervallo = new QFormLayout(Frame2);
    intervallo->addRow(QStringLiteral("Dal Acquir. Cod. : "), TxtCodFrom);
    intervallo->addRow(QStringLiteral("Al Acquir. Cod. : "), TxtCodTO);
    intervallo->addRow(CmdVisualizza);

    // The producer's oil.
    auto *frame1 = new QGroupBox(this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    TxtOlioProdotto = Controlli::casellaNumero(frame1, "TxtOlioProdotto", true);
    TxtOlioProdotto->setText(QStringLiteral("0"));
    TxtOlioScaricato = Controlli::casellaNumero(frame1, "TxtOlioScaricato", true);
    TxtOlioScaricato->setText(QStringLiteral("0"));
    TxtGiacenza = Controlli::casellaNumero(frame1, "TxtGiacenza", true);
    TxtGiacenza->setText(QStringLiteral("0"));
    auto *olio = new QFormLayout(frame1);
    olio->addRow(QStringLiteral("Olio Prodotto :"), TxtOlioProdotto);
    olio->addRow(QStringLiteral("Olio Scaricato :"), TxtOlioScaricato);
    olio->addRow(QStringLiteral("Giacenza :"), TxtGiacenza);

    auto *destra = new QVBoxLayout;
    destra->addWidget(Frame2);
    destra->addWidget(frame1);
    destra->addStretch();
    auto *sotto = new QHBoxLayout;
    sotto->addWidget(Frame, 1);
    sotto->addLayout(destra);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(TDBGrid1, 1);
    layout->addLayout(sotto);
    layout->addLayout(pulsanti);

    Guardia::collega(CmdNuovo, &QPushButton::clicked, this, &FrmP1_ScaricoOlio::CmdNuovo_Click);
    Guardia::collega(CmdModifica, &QPushButton::clicked, this,
                     &FrmP1_ScaricoOlio::CmdModifica_Click);
    Guardia::collega(CmdElimina, &QPushButton::clicked, this, &FrmP1_ScaricoOlio::CmdElimina_Click);
    Guardia::collega(CmdSalva, &QPushButton::clicked, this, &FrmP1_ScaricoOlio::CmdSalva_Click);
    Guardia::collega(CmdAnnulla, &QPushButton::clicked, this, &FrmP1_ScaricoOlio::CmdAnnulla_Click);
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this,
                     &FrmP1_ScaricoOlio::CmdVisualizza_Click);
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { CmdStampa_Click(false); });
    Guardia::collega(CmdAnteprima, &QPushButton::clicked, this, [this] { CmdStampa_Click(true); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QWidget::close);
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    Guardia::collega(f11, &QShortcut::activated, this, [this] {
        // The shortcut belongs to the window, not to the button, so it has to test the button's
        // state itself. Without this F11 would open a preview during an entry, when impostaStato
        // has disabled the button.
        if (CmdAnteprima->isVisible() && CmdAnteprima->isEnabled())
            CmdStampa_Click(true);
    });
    Guardia::collega(Acquirente, &SceltaCliente::confermato, this,
                     &FrmP1_ScaricoOlio::acquirenteConfermato);
    // Whenever the base shows a record the buyer is taken from it, which replaces a choice not yet
    // saved.
    connect(this, &FinestraScheda::schedaMostrata, this, &FrmP1_ScaricoOlio::mostraAcquirente);
    // A successful save refreshes the totals through this signal, which is why CmdSalva_Click does
    // not do it.
    connect(this, &FinestraScheda::salvata, this, [this] { AggiornaMagazzino(); });
    // After the picker's own filter, so that an empty box is seen before it confirms.
    Acquirente->txtcodice()->installEventFilter(this);
    for (QLineEdit *c : {TxtNDoc, TxtQuantita})
        connect(c, &QLineEdit::editingFinished, this, [c] { normalizzaNumero(c); });
    ConvenzioniTastiera::installa(this);

    // The connections above are already in place, so a record shown while the list loads also
    // brings its buyer with it. The first statement carries no buyer range and the window starts
    // in browsing.
    setElenco(TDBGrid1);
    const auto q = ProspettoP1::elenco(m_produttore);
    TDBGrid1->setStatementoFisso(q.sql, q.parametri);
    impostaStato(false);
    AggiornaMagazzino();
    resize(900, 620);
    FUNZIONI::CentraForm(this, parent);
}

QWidget *FrmP1_ScaricoOlio::Crea(QWidget *principale, const QString &argomento)
{
    // An argument that reads as no number gives producer 0 rather than an error: "abc" becomes 0
    // and "12" becomes 12.
    const qint64 produttore = qint64(Formato::leggiNumero(argomento).value_or(0));
    auto *f = new FrmP1_ScaricoOlio(produttore, principale);
    // Replaces the plain title set by the constructor with one made for this producer. The window
    // is returned without being shown.
    f->setWindowTitle(ProspettoP1::didascalia(ArchivioAperto::corrente().database(), produttore));
    return f;
}

void FrmP1_ScaricoOlio::impostaStato(bool inserimento)
{
    // The two groups of buttons are complements: Nuovo, Modifica and Elimina while browsing, Salva
    // and Annulla while entering. Disabling the frame leaves the shown row readable but not
    // editable. Chiudi is not touched, so it stays usable in both states.
    m_inserimento = inserimento;
    for (QPushButton *b : {CmdNuovo, CmdModifica, CmdElimina})
        b->setVisible(!inserimento);
    CmdSalva->setVisible(inserimento);
    CmdAnnulla->setVisible(inserimento);
    Frame->setEnabled(inserimento);
    // While a row is entered the list and its range stay where they are: Salva or Annulla
    // ends the entry.
    TDBGrid1->setEnabled(!inserimento);
    Frame2->setEnabled(!inserimento);
    CmdStampa->setEnabled(!inserimento);
    CmdAnteprima->setEnabled(!inserimento);
    // This must come after the frame is enabled, because a disabled widget does not take the
    // focus. The date is selected so that typing replaces it.
    if (inserimento) {
        TxtData->setFocus();
        TxtData->selectAll();
    }
}

void FrmP1_ScaricoOlio::CmdNuovo_Click()
{
    // The base may refuse a new record; the window then stays in the state it was in.
    if (!nuovo())
        return;
    impostaStato(true);
}

void FrmP1_ScaricoOlio::CmdModifica_Click()
{
    // The selected row is the one shown: its fields are what the entry changes.
    if (!haScheda() || isNuova())
        return;
    impostaStato(true);
}

void FrmP1_ScaricoOlio::CmdAnnulla_Click()
{
    // The record is dropped first, and the frame is locked afterwards.
    scarta();
    impostaStato(false);
}

void FrmP1_ScaricoOlio::CmdSalva_Click()
{
    // Repeated here because a save may start while a box still has the focus, before its
    // editingFinished signal has been sent.
    normalizzaNumero(TxtNDoc);
    normalizzaNumero(TxtQuantita);
    // A refused save leaves the entry open with what was typed, so the user can correct it and
    // press Salva again.
    if (!salva())
        return;
    impostaStato(false);
}

void FrmP1_ScaricoOlio::CmdElimina_Click()
{
    // No signal is connected for a delete, so the totals are refreshed here, and only when a row
    // has really gone.
    if (elimina(QStringLiteral("Vuoi Eliminare il movimento selezionato?"),
                QStringLiteral("Torchivar P1")))
        AggiornaMagazzino();
}

void FrmP1_ScaricoOlio::CmdVisualizza_Click()
{
    // The range narrows the list alone: AggiornaMagazzino and the printed statement do not use it,
    // so the totals still cover the producer's sales to buyers outside the range.
    const auto q = ProspettoP1::elenco(
        m_produttore, ProspettoP1::Acquirenti{ProspettoP1::codiceAcquirente(TxtCodFrom->text()),
                                              ProspettoP1::codiceAcquirente(TxtCodTO->text())});
    TDBGrid1->setStatementoFisso(q.sql, q.parametri);
}

void FrmP1_ScaricoOlio::CmdStampa_Click(bool anteprima)
{
    // The caller has to be set before the print starts. It is needed for the preview only.
    if (anteprima)
        ServiziStampaUi::ImpostaFormChiamante(this);
    // Neither the producer nor the range is passed, since the statement covers all producers.
    ProspettoP1::stampa(ArchivioAperto::corrente().database(), anteprima);
}

void FrmP1_ScaricoOlio::AggiornaMagazzino()
{
    // The figures are read from the archive, not from the boxes, so a quantity being typed does
    // not count until it is saved.
    const ProspettoP1::Totali t =
        ProspettoP1::totali(ArchivioAperto::corrente().database(), m_produttore);
    TxtOlioProdotto->setText(Formato::testoNumero(t.prodotto));
    TxtOlioScaricato->setText(Formato::testoNumero(t.scaricato));
    TxtGiacenza->setText(Formato::testoNumero(t.giacenza()));
}

bool FrmP1_ScaricoOlio::ControlloScheda(const Scheda &scheda, QString &MsgErr)
{
    // An empty message means the record is valid. On failure the date box is the one marked,
    // whatever the message says, so a new check on another field would need its own segnalaCampo.
    MsgErr = ProspettoP1::controllo(scheda);
    if (MsgErr.isEmpty())
        return true;
    segnalaCampo(TxtData);
    return false;
}

void FrmP1_ScaricoOlio::primaDiScrivere(Scheda &scheda)
{
    // Neither the producer nor the buyer has a bound box, so without this step the record would be
    // written without what the window knows of them.
    ProspettoP1::completa(scheda, m_produttore, m_acquirente);
}

ArchivioSchede::Opzioni FrmP1_ScaricoOlio::opzioniSalvataggio() const
{
    // The row's number is a counter the user never sees: one taken meanwhile moves on.
    ArchivioSchede::Opzioni o;
    o.codiceOccupato = ArchivioSchede::CodiceOccupato::ProssimoLibero;
    return o;
}

void FrmP1_ScaricoOlio::mostraAcquirente()
{
    // A null value stands for two cases, no record shown and a record without a buyer, and both
    // empty the field.
    const QVariant codice =
        haScheda() ? scheda().valore(QStringLiteral("CodAcquirente")) : QVariant();
    if (codice.isNull()) {
        m_acquirente.reset();
        Acquirente->txtcodice()->clear();
        Acquirente->TxtRagioneS()->clear();
        return;
    }
    Acquirente->imposta(codice.toLongLong());
    // Assigned last, so that the record's own code stands even if imposta makes the picker confirm
    // something else.
    m_acquirente = codice.toLongLong();
}

void FrmP1_ScaricoOlio::acquirenteConfermato()
{
    // The flag is set by eventFilter when the field loses the focus, and is used once. Leaving the
    // box blank sets it and ends here; leaving it with "12" clears it and goes on to the picker's
    // code.
    if (m_acquirenteVuoto) {
        // An empty field chooses no one (not the first customer listed).
        m_acquirenteVuoto = false;
        m_acquirente.reset();
        Acquirente->txtcodice()->clear();
        Acquirente->TxtRagioneS()->clear();
        return;
    }
    m_acquirente = Acquirente->codice();
    if (!m_acquirente) {
        // No customer matches what was typed: no buyer, and the field says so.
        Acquirente->txtcodice()->clear();
        Acquirente->TxtRagioneS()->clear();
    }
}

bool FrmP1_ScaricoOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Qt runs the filter installed last first, so this code sees the field before the picker's own
    // filter does. Acquirente is read for every watched object, so it must exist before this
    // window filters any event.
    if (oggetto == Acquirente->txtcodice()) {
        if (evento->type() == QEvent::FocusIn) {
            Acquirente->elenco()->griglia()->show();
            Acquirente->txtcodice()->selectAll();
        }
        // Spaces alone count as empty. Qt has already moved the focus when this event arrives, so
        // focusWidget() gives the new holder and tells a click in the candidates from a real
        // leaving.
        if (evento->type() == QEvent::FocusOut) {
            m_acquirenteVuoto = Acquirente->txtcodice()->text().trimmed().isEmpty();
            // A click in the candidates keeps them in sight.
            if (QApplication::focusWidget() != Acquirente->elenco()->griglia())
                Acquirente->elenco()->griglia()->hide();
        }
        // The field is enabled only during an entry, so F2 asks for a new row while one is open,
        // and nuovo() decides whether it goes ahead. The key is consumed either way.
        if (evento->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
            Guardia::esegui(objectName(), QStringLiteral("txtcodice_KeyDown"),
                            [this] { CmdNuovo_Click(); });
            return true;
        }
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

void FrmP1_ScaricoOlio::normalizzaNumero(QLineEdit *casella)
{
    // An empty box stays empty, "abc" becomes "0" and a readable number is left exactly as typed.
    // setText does not send editingFinished, so the correction does not call itself again.
    const QString testo = casella->text().trimmed();
    if (!testo.isEmpty() && !Formato::leggiNumero(testo))
        casella->setText(QStringLiteral("0"));
}
