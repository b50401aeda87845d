/*
 * Lets the user buy the oil a lot holds in custody, as a receipt, a self-invoice or an invoice.
 * The constructor builds the widgets, then fills them from the lot, the parameters and the
 * database; choosing a kind swaps the visible frame and asks for a new number proposal. Saving
 * gathers the boxes into one purchase record, has it checked, settles the tank, stores it and, if
 * asked, prints it. Failure at any of these steps leaves the window open with a false result. The
 * proposed numbers, kept per kind, travel with the record and are updated when a number is refused
 * or taken back.
 */
#include "trade/ui/FrmAcquistoOlio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "lots/ContestoLotto.h"
#include "tanks/ui/FrmSelezionaPostura.h"
#include "trade/AcquistoOlioArchivi.h"
#include "trade/ui/EsitoAcquisto.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both as the window's object name and as the module name given to Guardia and
// EsitoAcquisto, so changing it affects all of these uses.
const QString ModuloAcquistoOlio = QStringLiteral("FrmAcquistoOlio");

// The chooser lives in a function-local static, so it is created at first use and shared by every
// window of this class. While it is empty it tests as false, and registra falls back to
// FrmSelezionaPostura.
FrmAcquistoOlio::Scelta &sceltaPostura()
{
    static FrmAcquistoOlio::Scelta scelta;
    return scelta;
}

} // namespace

// The context is held by reference and must outlive the window. The order of the calls matters:
// carica writes into boxes that costruisci creates, and centring comes last, once the contents are
// in place.
FrmAcquistoOlio::FrmAcquistoOlio(ContestoLotto &contesto, bool immediato, QWidget *parent)
    : QDialog(parent)
    , m_contesto(contesto)
    , m_immediato(immediato)
{
    setObjectName(ModuloAcquistoOlio);
    setWindowTitle(QStringLiteral(" ACQUISTO OLIO PRODOTTO "));
    costruisci();
    carica();
    FUNZIONI::CentraForm(this, parent);
}

QWidget *FrmAcquistoOlio::Crea(QWidget *principale, const QString &argomento)
{
    ContestoLotto *c = ContestoLotto::corrente();
    // Without a current context holding a lot there is nothing to buy, so no window is made and
    // the caller must be ready for a null pointer.
    if (!c || !c->haLotto())
        return nullptr;
    // Only the exact text "IMMEDIATO" turns on the immediate mode; any other argument opens the
    // ordinary purchase. The window is returned without being shown.
    return new FrmAcquistoOlio(*c, argomento == QLatin1String("IMMEDIATO"), principale);
}

void FrmAcquistoOlio::impostaScelta(Scelta scelta)
{
    // Takes effect at the next save that needs a tank, even in windows already open, because
    // registra reads the shared chooser at that moment.
    sceltaPostura() = std::move(scelta);
}

// Creates the widgets and their connections without reading any data. The member pointers do not
// own anything: the widgets belong to the dialog through Qt parenting and are destroyed with it.
void FrmAcquistoOlio::costruisci()
{
    using Controlli::pulsante;
    auto *principale = new QVBoxLayout(this);

    auto *testa = new QFormLayout;
    CmbTipoDOC = new QComboBox(this);
    CmbTipoDOC->setObjectName(QStringLiteral("CmbTipoDOC"));
    TxtQuantitaAcquistata = Controlli::casella(this, QStringLiteral("TxtQuantitaAcquistata"));
    TxtOlioCDeposito = Controlli::casella(this, QStringLiteral("TxtOlioCDeposito"), true);
    CmbTipoOlio = new QComboBox(this);
    CmbTipoOlio->setObjectName(QStringLiteral("CmbTipoOlio"));
    TxtAcidita = Controlli::casella(this, QStringLiteral("TxtAcidita"));
    testa->addRow(QStringLiteral("Tipo Doc. :"), CmbTipoDOC);
    testa->addRow(QStringLiteral("Quantità :"), TxtQuantitaAcquistata);
    testa->addRow(QStringLiteral("Olio disponibile :"), TxtOlioCDeposito);
    testa->addRow(QStringLiteral("Tipo di olio:"), CmbTipoOlio);
    testa->addRow(QStringLiteral("Gradi ° :"), TxtAcidita);
    principale->addLayout(testa);

    FrameRicevuta = new QGroupBox(QStringLiteral("RICEVUTA DI ACQUISTO OLIO"), this);
    FrameRicevuta->setObjectName(QStringLiteral("FrameRicevuta"));
    {
        // The receipt has just a number and a date; price, rate and totals exist only in the other
        // two frames, which is why the price methods choose between two sets of boxes.
        auto *f = new QFormLayout(FrameRicevuta);
        TxtNRicevuta = Controlli::casella(FrameRicevuta, QStringLiteral("TxtNRicevuta"));
        TxtDataRicevuta = Controlli::casellaData(FrameRicevuta, QStringLiteral("TxtDataRicevuta"));
        f->addRow(QStringLiteral("N° Ricevuta :"), TxtNRicevuta);
        f->addRow(QStringLiteral("Data :"), TxtDataRicevuta);
    }
    principale->addWidget(FrameRicevuta);

    // The self-invoice and invoice frames share their shape.
    const auto documento = [this](const QString &titolo, const QString &nome,
                                  const QString &etichettaN, const QString &etichettaData,
                                  const QString &suffisso, const char *nomeAdegua,
                                  QLineEdit *&numero, QLineEdit *&dataDoc, QLineEdit *&prezzo,
                                  QLineEdit *&aliquota, QLineEdit *&imponibile, QLineEdit *&iva,
                                  QLineEdit *&totale, QPushButton *&adegua) {
        // The pointer parameters are references to the members, so each call fills its own set.
        // Object names are made from the suffix: "Fattura" gives TxtNFattura, TxtPrezzoFattura and
        // TxtTotFattura, matching the member names. A new suffix must keep that match.
        auto *frame = new QGroupBox(titolo, this);
        frame->setObjectName(nome);
        auto *g = new QGridLayout(frame);
        numero = Controlli::casella(frame, QStringLiteral("TxtN") + suffisso);
        dataDoc = Controlli::casellaData(frame, QStringLiteral("TxtData") + suffisso);
        prezzo = Controlli::casella(frame, QStringLiteral("TxtPrezzo") + suffisso);
        aliquota = Controlli::casella(frame, QStringLiteral("TxtAliquota") + suffisso);
        imponibile = Controlli::casella(frame, QStringLiteral("TxtTotImponibile") + suffisso, true);
        iva = Controlli::casella(frame, QStringLiteral("TxtTotIVA") + suffisso, true);
        totale = Controlli::casella(frame, QStringLiteral("TxtTot") + suffisso, true);
        adegua = pulsante(frame, nomeAdegua, QStringLiteral("Adegua Prezzo"));
        // Wide enough for a price's and a total's figures, whatever the window's width.
        for (QLineEdit *c : {numero, prezzo, aliquota})
            Misure::adattaCasella(c, QStringLiteral("00.000,0000"));
        for (QLineEdit *c : {imponibile, iva, totale})
            Misure::adattaCasella(c, QStringLiteral("000.000.000,00"));
        g->addWidget(new QLabel(etichettaN, frame), 0, 0);
        g->addWidget(numero, 0, 1);
        g->addWidget(new QLabel(etichettaData, frame), 0, 2);
        g->addWidget(dataDoc, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Prezzo x Kg :"), frame), 1, 0);
        g->addWidget(prezzo, 1, 1);
        g->addWidget(adegua, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("Aliquota IVA :"), frame), 1, 3);
        g->addWidget(aliquota, 1, 4);
        g->addWidget(new QLabel(QStringLiteral("Tot. Imponibile"), frame), 2, 0);
        g->addWidget(imponibile, 2, 1);
        g->addWidget(new QLabel(QStringLiteral("Tot. IVA"), frame), 2, 2);
        g->addWidget(iva, 2, 3);
        g->addWidget(new QLabel(QStringLiteral("Totale documento"), frame), 3, 0);
        g->addWidget(totale, 3, 1);
        return frame;
    };
    FrameAutofattura = documento(
        QStringLiteral("AUTOFATTURA ACQUISTO OLIO"), QStringLiteral("FrameAutofattura"),
        QStringLiteral("N° Autofattura :"), QStringLiteral("Data :"), QStringLiteral("Autofattura"),
        "CmdAdeguaPrezzoAutofattura", TxtNAutofattura, TxtDataAutofattura, TxtPrezzoAutofattura,
        TxtAliquotaAutofattura, TxtTotImponibileAutofattura, TxtTotIVAAutofattura,
        TxtTotAutofattura, CmdAdeguaPrezzoAutofattura);
    FrameFattura = documento(
        QStringLiteral("FATTURA X TERZI "), QStringLiteral("FrameFattura"),
        QStringLiteral("N° Fattura :"), QStringLiteral("Data Fattura :"), QStringLiteral("Fattura"),
        "CmdAdeguaPrezzoFattura", TxtNFattura, TxtDataFattura, TxtPrezzoFattura, TxtAliquotaFattura,
        TxtTotImponibileFattura, TxtTotIVAFattura, TxtTotFattura, CmdAdeguaPrezzoFattura);
    principale->addWidget(FrameAutofattura);
    principale->addWidget(FrameFattura);

    auto *pulsanti = new QHBoxLayout;
    CmdOK = pulsante(this, "CmdOK", QStringLiteral("&OK"),
                     QStringLiteral("Conferma l'operazione d'acquisto, salva il documento in "
                                    "archivio senza stampare (F10)"));
    CmbStampa = pulsante(this, "CmbStampa", QStringLiteral("&Stampa Documento "),
                         QStringLiteral("Stampa il documento (F12)"));
    cmbannulla = pulsante(this, "cmbannulla", QStringLiteral("&Annulla"),
                          QStringLiteral("Annulla il Movimento"));
    CMBGUIDA =
        pulsante(this, "CMBGUIDA", QStringLiteral("&Guida"), QStringLiteral("Guida in Linea ?"));
    for (QPushButton *p : {CmdOK, CmbStampa, cmbannulla, CMBGUIDA})
        pulsanti->addWidget(p);
    principale->addLayout(pulsanti);

    // OK and print share registra and differ only in the flag, as do F10 and F12 in keyPressEvent.
    Guardia::collega(CmdOK, &QPushButton::clicked, this, [this] { registra(false); });
    Guardia::collega(CmbStampa, &QPushButton::clicked, this, [this] { registra(true); });
    // The call is virtual, so the cancel button goes through the same custody oil check as the
    // other ways of closing.
    Guardia::collega(cmbannulla, &QPushButton::clicked, this, [this] { reject(); });
    Guardia::collega(CMBGUIDA, &QPushButton::clicked, this, [] {
        Messaggi::corrente().informazione(QStringLiteral("Guida non disponibile"));
    });
    Guardia::collega(CmdAdeguaPrezzoAutofattura, &QPushButton::clicked, this,
                     [this] { adeguaPrezzo(true); });
    Guardia::collega(CmdAdeguaPrezzoFattura, &QPushButton::clicked, this,
                     [this] { adeguaPrezzo(false); });
    // textActivated is emitted for a choice made by the user, not for a change made by code, so
    // the setCurrentText inside impostaTipo does not call it again.
    Guardia::collega(CmbTipoDOC, &QComboBox::textActivated, this,
                     [this](const QString &t) { impostaTipo(t); });
    // Only these boxes pass through eventFilter. A box given a new rule there must also be added
    // to this list, or the rule never runs.
    for (QLineEdit *c : {TxtQuantitaAcquistata, TxtAcidita, TxtAliquotaAutofattura,
                         TxtAliquotaFattura, TxtPrezzoAutofattura, TxtPrezzoFattura, TxtNFattura})
        c->installEventFilter(this);
}

// Fills the window once, at construction. Both combos must have their entries before one is
// selected, and m_lotto must be read before impostaTipo, which takes the milling date from it.
void FrmAcquistoOlio::carica()
{
    db::Database &db = m_contesto.database();
    // A lot that cannot be read becomes a default Lotto. What is kept here is a snapshot: reject
    // reads the lot again rather than relying on it.
    m_lotto = AcquistoOlio::leggiLotto(db, m_contesto.nMovimento()).value_or(AcquistoOlio::Lotto{});
    const QString deposito = Formato::testoNumero(m_lotto.cDeposito);
    TxtOlioCDeposito->setText(deposito);
    // The purchase starts from the whole custody oil: the quantity box gets the same text as the
    // available oil box, and the user may lower it unless the purchase is immediate.
    TxtQuantitaAcquistata->setText(deposito);

    m_tipi = AcquistoOlio::tipiOlio(db, GLOBALI::ModoSansificio(m_contesto.parametri()));
    for (const auto &v : m_tipi)
        CmbTipoOlio->addItem(v.nome, v.categoria);
    // The combo is filled in the order of m_tipi, so an index found in the list is also the
    // combo's index. The category stored with each entry is what acquisto reads back.
    CmbTipoOlio->setCurrentIndex(AcquistoOlio::voceDi(m_tipi, m_lotto.tipoOlio));
    // A blank acidity is shown as "0", so the "5" used by adeguaPrezzo and eventFilter comes in
    // only after the user has emptied the box.
    TxtAcidita->setText(m_lotto.acidita.trimmed().isEmpty() ? QStringLiteral("0")
                                                            : m_lotto.acidita);

    CmbTipoDOC->addItem(AcquistoOlio::Ricevuta);
    // The second entry depends on the producer's "Autofattura" value, so the user is offered the
    // receipt and one other kind, not all three.
    CmbTipoDOC->addItem(AcquistoOlio::secondoTipo(
        FUNZIONI::TestoNonNullo(m_contesto.produttore(QStringLiteral("Autofattura")))));
    // Only the invoice's rate is set at loading. The self-invoice's rate is read from the same
    // parameter when its box gains focus or its price is adjusted.
    TxtAliquotaFattura->setText(
        FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("Iva Olio"))));
    // Selecting the receipt through this method, rather than relying on the combo's first entry,
    // also hides the other two frames and proposes the first number and date.
    impostaTipo(AcquistoOlio::Ricevuta);
    if (m_immediato) {
        for (QLineEdit *d : {TxtDataRicevuta, TxtDataAutofattura, TxtDataFattura})
            d->setEnabled(false);
        // Bought at milling, the oil has no tank but the purchase's: all of it is bought.
        TxtQuantitaAcquistata->setEnabled(false);
        // Disabling this button also blocks Escape, since keyPressEvent looks at its state. The
        // close box is handled by reject.
        cmbannulla->setEnabled(false);
    }
}

// Runs at loading and at each choice of a kind. Going back to a kind asks for its proposal again
// and overwrites the date, and for receipts and self-invoices also the number, that had been typed
// in its frame.
void FrmAcquistoOlio::impostaTipo(const QString &tipo)
{
    CmbTipoDOC->setCurrentText(tipo);
    FrameRicevuta->setVisible(tipo == AcquistoOlio::Ricevuta);
    FrameAutofattura->setVisible(tipo == AcquistoOlio::Autofattura);
    FrameFattura->setVisible(tipo == AcquistoOlio::Fattura);
    const QString dataMolitura = Formato::data(m_lotto.dataMolitura);
    const auto proposto = AcquistoOlio::numerazione.proponi(m_contesto.database(), tipo);
    // When the series gives no proposal, the box shows 1 but the map is left alone, so a kind that
    // never had a proposal reaches acquisto without one.
    if (proposto)
        m_proposti[tipo] = *proposto;
    if (tipo == AcquistoOlio::Ricevuta) {
        TxtNRicevuta->setText(QString::number(proposto.value_or(1)));
        TxtDataRicevuta->setText(dataMolitura);
    } else if (tipo == AcquistoOlio::Autofattura) {
        TxtNAutofattura->setText(QString::number(proposto.value_or(1)));
        TxtDataAutofattura->setText(dataMolitura);
    } else if (tipo == AcquistoOlio::Fattura) {
        // The invoice gets a date but no number: its number is typed by the user, with eventFilter
        // keeping out characters that are not digits.
        TxtDataFattura->setText(dataMolitura);
    }
}

void FrmAcquistoOlio::calcolaTotali(bool autofattura)
{
    QLineEdit *prezzo = autofattura ? TxtPrezzoAutofattura : TxtPrezzoFattura;
    QLineEdit *aliquota = autofattura ? TxtAliquotaAutofattura : TxtAliquotaFattura;
    const auto p = Formato::leggiNumero(prezzo->text());
    const auto a = Formato::leggiNumero(aliquota->text());
    // Both price and rate must read as numbers. With either one blank or unreadable nothing is
    // calculated and the total boxes are not touched.
    if (!p || !a)
        return;
    // The quantity comes from the box, not from the lot, so the totals follow a partial purchase.
    const auto t =
        AcquistoOlio::totali(AcquistoOlio::valore(TxtQuantitaAcquistata->text()), *p, *a);
    (autofattura ? TxtTotImponibileAutofattura : TxtTotImponibileFattura)
        ->setText(Formato::testoNumero(t.totImponibile));
    (autofattura ? TxtTotIVAAutofattura : TxtTotIVAFattura)
        ->setText(Formato::testoNumero(t.totIva));
    (autofattura ? TxtTotAutofattura : TxtTotFattura)
        ->setText(Formato::testoNumero(t.totDocumento));
}

void FrmAcquistoOlio::adeguaPrezzo(bool autofattura)
{
    // The blanks are filled before any calculation because the acidity feeds the price correction
    // and the quantity feeds the totals.
    if (TxtQuantitaAcquistata->text().trimmed().isEmpty())
        TxtQuantitaAcquistata->setText(TxtOlioCDeposito->text());
    if (TxtAcidita->text().trimmed().isEmpty())
        TxtAcidita->setText(QStringLiteral("5"));
    QLineEdit *prezzo = autofattura ? TxtPrezzoAutofattura : TxtPrezzoFattura;
    // The price box is both the source and the destination: the correction starts from the price
    // now shown and replaces it.
    const double corretto =
        FUNZIONI::PrezzoAcidita(AcquistoOlio::valore(prezzo->text()),
                                AcquistoOlio::valore(TxtAcidita->text()), m_contesto.parametri());
    prezzo->setText(Formato::testoNumero(corretto));
    // The self-invoice's rate may still be empty here, and calcolaTotali would then stop without a
    // result. The invoice already received its rate in carica, so a rate typed there is kept.
    if (autofattura)
        TxtAliquotaAutofattura->setText(
            FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("Iva Olio"))));
    calcolaTotali(autofattura);
}

// Collects the boxes of the chosen kind as plain text, without judging them: checking is left to
// AcquistoOlio::Controllo. Price and rate stay unset for a receipt.
AcquistoOlio::Acquisto FrmAcquistoOlio::acquisto() const
{
    AcquistoOlio::Acquisto a;
    a.nMovimento = m_lotto.nMovimento;
    a.tipo = CmbTipoDOC->currentText();
    a.quantita = TxtQuantitaAcquistata->text();
    a.tipoOlioNome = CmbTipoOlio->currentText();
    // With nothing selected the type stays unset; converting the empty data would give 0, which
    // could pass for a real category.
    if (CmbTipoOlio->currentIndex() >= 0)
        a.tipoOlio = CmbTipoOlio->currentData().toInt();
    a.acidita = TxtAcidita->text();
    a.immediato = m_immediato;
    if (a.tipo == AcquistoOlio::Ricevuta) {
        a.numero = TxtNRicevuta->text();
        a.data = TxtDataRicevuta->text();
    } else if (a.tipo == AcquistoOlio::Autofattura) {
        a.numero = TxtNAutofattura->text();
        a.data = TxtDataAutofattura->text();
        a.prezzo = TxtPrezzoAutofattura->text();
        a.iva = TxtAliquotaAutofattura->text();
    } else {
        a.numero = TxtNFattura->text();
        a.data = TxtDataFattura->text();
        a.prezzo = TxtPrezzoFattura->text();
        a.iva = TxtAliquotaFattura->text();
    }
    // The proposal goes along with the number in the box, so the store receives both what was
    // offered and what the user left or typed.
    if (m_proposti.contains(a.tipo))
        a.proposto = m_proposti.value(a.tipo);
    return a;
}

bool FrmAcquistoOlio::registra(bool stampa)
{
    db::Database &db = m_contesto.database();
    const AcquistoOlio::Acquisto a = acquisto();
    // A non-empty text is the reason for refusal. This check comes before the tank chooser, so the
    // user is not asked for a tank for a purchase that cannot go on.
    const QString errore = AcquistoOlio::Controllo(db, a);
    if (!errore.isEmpty()) {
        Messaggi::corrente().informazione(errore);
        return false;
    }
    // The oil bought stays in the lot's tank; only oil in no tank yet is given one.
    qint64 postura = 0;
    if (const auto propria = AcquistoOlio::posturaLotto(db, a.nMovimento)) {
        postura = *propria;
    } else {
        // A named variable is needed because the chooser takes the kilograms by reference.
        // Whatever it leaves there is not read afterwards; the stored quantity remains the one in
        // the record.
        qint32 kg = AcquistoOlio::kgPostura(AcquistoOlio::valore(a.quantita));
        const QString scelta = sceltaPostura() ? sceltaPostura()(kg, this)
                                               : FrmSelezionaPostura::Seleziona(kg, 0, this);
        // Both "-1" and a blank answer mean that no tank was chosen. The save ends here, before
        // anything is stored.
        if (scelta == QLatin1String("-1") || scelta.trimmed().isEmpty())
            return false;
        postura = scelta.toLongLong();
    }
    // Applies to the lot's own tank as well as to one just chosen, against the oil type selected
    // in the window.
    if (!AcquistoOlio::controllaPostura(db, postura, *a.tipoOlio, Messaggi::corrente()))
        return false;
    const auto e = EsitoAcquisto::memorizza(ModuloAcquistoOlio, QStringLiteral("registra"), [&] {
        return AcquistoOlio::salva(db, a, postura, m_contesto.parametri(), Messaggi::corrente());
    });
    // Two different failures are told apart: no outcome at all ends the save here, while an
    // outcome that is not ok is a refusal that may carry a new number.
    if (!e)
        return false;
    if (!e->ok) {
        // Refused for its number: the box offers the series' next one, as a proposal.
        if (e->prossimo > 0) {
            // Map and box change together so that the next attempt sends the new number as a
            // proposal. If 12 is refused and the next is 13, the following save sends 13 as both
            // number and proposal.
            m_proposti[a.tipo] = e->prossimo;
            (a.tipo == AcquistoOlio::Ricevuta ? TxtNRicevuta : TxtNAutofattura)
                ->setText(QString::number(e->prossimo));
        }
        // The milling date refused by the date rule: the user may now choose another.
        if (m_immediato)
            for (QLineEdit *d : {TxtDataRicevuta, TxtDataAutofattura, TxtDataFattura})
                d->setEnabled(true);
        return false;
    }
    // Printing comes after the store because it works on the stored document. Without the print
    // flag the second operand is not evaluated, so OK never prints.
    if (stampa && !stampaMemorizzato(*e)) {
        // Taken back: the lot is as before the store, the window keeps what was typed.
        m_contesto.rileggiCorrente();
        m_contesto.richiediTotali();
        return false;
    }
    // The lot is read again before the totals are requested, and both happen before the window
    // closes, so whoever opened it finds the new state.
    m_contesto.rileggiCorrente();
    m_contesto.richiediTotali();
    accept();
    return true;
}

// ritiratoSeNonStampato answers true when the document was taken back, so its result is reversed
// here: true from this method means that the purchase stands.
bool FrmAcquistoOlio::stampaMemorizzato(const AcquistoOlio::Esito &e)
{
    db::Database &db = m_contesto.database();
    if (!ControlliAcquisto::ritiratoSeNonStampato(
            e.tipo, QStringLiteral("olio"),
            [&] {
                return AcquistoOlio::stampa(db, e.tipo, e.id,
                                            m_contesto.intestazione().provProduzione);
            },
            [&] { return AcquistoOlioArchivi::ritiraAcquisto(db, e); }, Messaggi::corrente()))
        return true; // printed, or kept in the archive to reprint
    // The number taken back is the series' next again: a proposed one is offered as before.
    if (e.tipo != AcquistoOlio::Fattura && m_proposti.contains(e.tipo)) {
        // If the document was stored as 12 and then taken back, 12 returns to the box and becomes
        // the proposal again. An invoice is left out because its number was typed by the user and
        // is still in its box.
        m_proposti[e.tipo] = e.numero;
        (e.tipo == AcquistoOlio::Ricevuta ? TxtNRicevuta : TxtNAutofattura)
            ->setText(QString::number(e.numero));
    }
    return false;
}

void FrmAcquistoOlio::reject()
{
    // Bought at milling, the oil is in no tank until the purchase puts it in one: the window is
    // not left, by its close box either, while the lot still holds it.
    if (m_immediato && result() != QDialog::Accepted) {
        // The lot is read afresh because m_lotto dates from the opening of the window. If the lot
        // is no longer found, or holds no custody oil, closing is allowed.
        const auto lotto = AcquistoOlio::leggiLotto(m_contesto.database(), m_lotto.nMovimento);
        if (lotto && lotto->cDeposito > 0) {
            Messaggi::corrente().informazione(
                QStringLiteral("L'olio della molitura non è ancora in una postura: confermare "
                               "l'acquisto con OK o Stampa Documento."));
            return;
        }
    }
    QDialog::reject();
}

void FrmAcquistoOlio::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F10:
        // The keys do not go through the buttons, so the call is wrapped in Guardia here, just as
        // collega does for the clicks.
        Guardia::esegui(ModuloAcquistoOlio, QStringLiteral("CmdOK_Click"),
                        [this] { registra(false); });
        return;
    case Qt::Key_F12:
        Guardia::esegui(ModuloAcquistoOlio, QStringLiteral("CmbStampa_Click"),
                        [this] { registra(true); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves to the next field. Passed on to QDialog, it could press the default button
        // and store a half-filled purchase.
        focusNextChild();
        return;
    case Qt::Key_Escape:
        // With cancel disabled Escape is swallowed without a message; otherwise it falls through
        // to QDialog, which calls reject.
        if (!cmbannulla->isEnabled())
            return;
        [[fallthrough]];
    default:
        QDialog::keyPressEvent(e);
    }
}

bool FrmAcquistoOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    // The filter sees events before the box does: returning true stops them there, while the final
    // call to the base class lets them through. An object that is not a line edit gives null and
    // skips every rule.
    auto *c = qobject_cast<QLineEdit *>(oggetto);
    if (c && evento->type() == QEvent::FocusIn) {
        // An emptied quantity goes back to the whole custody oil as soon as the box is entered, so
        // the proposal is there to accept or type over.
        if (c == TxtQuantitaAcquistata && c->text().trimmed().isEmpty())
            c->setText(TxtOlioCDeposito->text());
        if (c == TxtAcidita && c->text().trimmed().isEmpty())
            c->setText(QStringLiteral("5"));
        // The parameter's rate is put back each time this box gains focus, whatever it held
        // before.
        if (c == TxtAliquotaAutofattura)
            c->setText(
                FUNZIONI::TestoNonNullo(m_contesto.parametri().valore(QStringLiteral("Iva Olio"))));
        if (c == TxtQuantitaAcquistata || c == TxtAcidita || c == TxtAliquotaAutofattura ||
            c == TxtAliquotaFattura)
            c->selectAll();
    } else if (c && evento->type() == QEvent::FocusOut) {
        // Leaving a rate box recalculates its own frame. A changed price reaches the totals this
        // way or through the "Adegua Prezzo" button.
        if (c == TxtAliquotaAutofattura)
            calcolaTotali(true);
        if (c == TxtAliquotaFattura)
            calcolaTotali(false);
    } else if (c && evento->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(evento);
        // A point typed in a price, rate or acidity box is the decimal comma.
        if ((c == TxtAcidita || c == TxtPrezzoAutofattura || c == TxtPrezzoFattura ||
             c == TxtAliquotaAutofattura || c == TxtAliquotaFattura) &&
            k->text() == QLatin1String(".")) {
            // Typing 1.5 therefore gives "1,5". The comma goes in at the cursor, replacing any
            // selection, and the event is consumed so that the point is not typed too.
            c->insert(QStringLiteral(","));
            return true;
        }
        // Digits pass, while printable characters such as "A", "/" or a space are swallowed. Keys
        // without text, like the arrows, and control characters, like those of Ctrl+C or Tab, are
        // let through so that editing and moving still work.
        if (c == TxtNFattura && !k->text().isEmpty() && k->key() != Qt::Key_Backspace &&
            !k->text().at(0).isDigit() && k->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(oggetto, evento);
}
