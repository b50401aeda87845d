/*
 * Collects a supplier, a receipt period, a document date and a first number, and drives one
 * billing run from them. The billing rules sit in AcquistoOliveFatturazione, while the window
 * passes texts in, shows its messages and decides whether to go on. CmbStampa_Click carries the
 * run through in a fixed order: check the texts, prepare the documents in memory, settle number
 * and date with the user, store under the workstation's mark, then print and ask for confirmation.
 * The constructor looks for that same mark, so a run broken off between storing and confirming is
 * cleared at the next opening. The proposed first number is remembered there too, for the command
 * to compare with what the box holds later.
 */
#include "trade/ui/FrmFatturaRicevuteAcquistoOlive.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/DataLavoro.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Misure.h"
#include "foundation/ui/Pulsanti.h"
#include "trade/AcquistoOliveFatturazione.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace F = AcquistoOliveFatturazione;

namespace {
// Serves both as the window's object name and as the module named in guarded calls and database
// error reports, so the two stay alike.
const QString ModuloFatturazione = QStringLiteral("FrmFatturaRicevuteAcquistoOlive");
}

FrmFatturaRicevuteAcquistoOlive::FrmFatturaRicevuteAcquistoOlive(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(ModuloFatturazione);
    setWindowTitle(QStringLiteral("Fatturazione Acquisto Olive"));
    // Builds an input box with this window as its event filter, which is what gives it select-all
    // on focus and, for the supplier box, the check on leaving. A box created without this helper
    // would have neither. The sample text given to adattaCasella is one digit longer than a date.
    const auto casella = [this](const char *nome, bool conMaschera) {
        auto *c = new QLineEdit(this);
        c->setObjectName(QString::fromUtf8(nome));
        if (conMaschera)
            c->setInputMask(QStringLiteral("99/99/9999;_"));
        Misure::adattaCasella(c, QStringLiteral("00/00/00000"));
        c->installEventFilter(this);
        return c;
    };
    txtFornitore = casella("txtFornitore", false);
    Misure::adattaCasella(txtFornitore, QStringLiteral("99999 AZIENDA AGRICOLA ROSSI MARIO"));
    TxtDataDal = casella("TxtDataDal", true);
    TxtDataAl = casella("TxtDataAl", true);
    txtDataDoc = casella("txtDataDoc", true);
    txtInizioNumerazione = casella("txtInizioNumerazione", false);
    LblAvanzamento = new QLabel(this);
    LblAvanzamento->setObjectName(QStringLiteral("LblAvanzamento"));
    CmbStampa = Controlli::pulsante(this, "CmbStampa", QStringLiteral("Stampa"));
    CmdChiudi = Controlli::pulsante(this, "CmdChiudi", QStringLiteral("&Chiudi"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Fornitore:"), txtFornitore);
    form->addRow(QStringLiteral("Rif. Ricevute dalla data:"), TxtDataDal);
    form->addRow(QStringLiteral("alla data:"), TxtDataAl);
    form->addRow(QStringLiteral("Data Fatturazione:"), txtDataDoc);
    form->addRow(QStringLiteral("Inizio N° Fatturazione:"), txtInizioNumerazione);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch();
    pulsanti->addWidget(CmbStampa);
    pulsanti->addWidget(CmdChiudi);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(new QLabel(
        QStringLiteral("NOTA: Verranno utilizzati i prezzi  impostati in parametri."), this));
    layout->addWidget(LblAvanzamento);
    layout->addLayout(pulsanti);

    txtFornitore->setText(QStringLiteral("TUTTI"));
    // The three dates start equal, so an untouched window bills a single day: with a work date of
    // 15/03/2024 the period runs from 15/03/2024 to 15/03/2024 and the documents bear that date.
    const QDate oggi = GLOBALI::dataLavoroOOggi();
    for (QLineEdit *c : {TxtDataDal, TxtDataAl, txtDataDoc})
        c->setText(Formato::data(oggi));

    db::Database &db = ArchivioAperto::corrente().database();
    // What a run of this workstation left unconfirmed is removed first: its receipts were
    // never billed.
    const QStringList interrotte = F::eliminaInterrotte(db, F::marca());
    if (!interrotte.isEmpty())
        Messaggi::corrente().informazione(
            QStringLiteral("Sono stati eliminati i documenti di una fatturazione precedente non "
                           "confermata (le loro ricevute restano da fatturare):\n") +
            interrotte.join(QLatin1Char('\n')));
    // Proposed only after the removal above, so that the number is worked out from the store
    // without the documents of the interrupted run.
    txtInizioNumerazione->setText(QString::number(F::proponiInizio(db)));
    // Read back from the box because CmbStampa_Click compares texts, not numbers. With 12
    // proposed, retyping "12" still counts as the proposal, while "012" counts as a number chosen
    // by the user.
    m_inizioProposto = txtInizioNumerazione->text();

    Guardia::collega(CmbStampa, &QPushButton::clicked, this, [this] { CmbStampa_Click(); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
}

QWidget *FrmFatturaRicevuteAcquistoOlive::Crea(QWidget *principale, const QString &)
{
    return new FrmFatturaRicevuteAcquistoOlive(principale);
}

// Writes the text returned by the check back into the box whether or not the supplier was found,
// so later reads in the run see that text and not the raw typing. On failure the focus returns to
// the box.
bool FrmFatturaRicevuteAcquistoOlive::controllaFornitore()
{
    const auto e =
        F::controllaFornitore(ArchivioAperto::corrente().database(), txtFornitore->text());
    txtFornitore->setText(e.testo);
    if (!e.trovato)
        txtFornitore->setFocus();
    return e.trovato;
}

// Runs the supplier check when its box loses the focus and selects a box's whole text when it
// gains it. No event is consumed here; each one goes on to QDialog.
bool FrmFatturaRicevuteAcquistoOlive::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == txtFornitore && evento->type() == QEvent::FocusOut) {
        Guardia::esegui(ModuloFatturazione, QStringLiteral("txtFornitore_Validate"),
                        [this] { controllaFornitore(); });
    } else if (evento->type() == QEvent::FocusIn) {
        // Selecting is put off to the next turn of the event loop, since the mouse press that gave
        // the focus would otherwise clear the selection. With the box as context object, the call
        // is dropped if the box is destroyed first.
        if (auto *c = qobject_cast<QLineEdit *>(oggetto))
            QTimer::singleShot(0, c, &QLineEdit::selectAll);
    }
    return QDialog::eventFilter(oggetto, evento);
}

// Disabling CmbStampa does more than grey the button: CmbStampa_Click tests that state, so it also
// turns away a call coming from F12. Each call with true needs its matching false on every way out
// of the printing step.
void FrmFatturaRicevuteAcquistoOlive::blocca(bool bloccato)
{
    for (QWidget *w :
         std::initializer_list<QWidget *>{txtFornitore, TxtDataDal, TxtDataAl, txtDataDoc,
                                          txtInizioNumerazione, CmbStampa, CmdChiudi})
        w->setEnabled(!bloccato);
}

// Up to F::memorizza every refusal just returns false, with the boxes still enabled and filled for
// a correction. From there on the documents are in the store, which is why all questions about
// number and date come earlier.
bool FrmFatturaRicevuteAcquistoOlive::CmbStampa_Click()
{
    // F12 calls this method without going through the button, so the lock has to be tested here as
    // well.
    if (!CmbStampa->isEnabled())
        return false;
    // The supplier field's check also when the command comes with the focus still in it.
    if (txtFornitore->hasFocus() && !controllaFornitore())
        return false;
    Messaggi &msg = Messaggi::corrente();
    // The raw texts are checked together before any of them is parsed; the conversions below rely
    // on this having returned an empty message.
    const QString errore =
        F::Controllo({txtFornitore->text(), TxtDataDal->text(), TxtDataAl->text(),
                      txtDataDoc->text(), txtInizioNumerazione->text()},
                     ContestoParametri::corrente());
    if (!errore.isEmpty()) {
        msg.informazione(errore);
        return false;
    }
    db::Database &db = ArchivioAperto::corrente().database();
    // Looked up once more because the run needs the supplier's code, which the window does not
    // keep from the earlier check.
    const auto fornitore = F::controllaFornitore(db, txtFornitore->text());
    // Stays a double until the range check has passed. Casting a value beyond qint32, such as
    // 3000000000, would be undefined, so the cast is left to the call to prepara. Text that is not
    // a number becomes 0 and goes through the same check.
    const double primo = Formato::leggiNumero(txtInizioNumerazione->text()).value_or(0);
    if (const QString fuori = Progressivi::controllaIntervallo(primo); !fuori.isEmpty()) {
        msg.informazione(fuori);
        return false;
    }
    F::Preparazione p =
        F::prepara(db, ContestoParametri::corrente(), Formato::leggiData(TxtDataDal->text()),
                   Formato::leggiData(TxtDataAl->text()), fornitore.codice,
                   Formato::leggiData(txtDataDoc->text()), static_cast<qint32>(primo));
    // No receipt read at all is a different outcome from receipts read but all left out, which the
    // empty document list further down reports with their list.
    if (p.ricevuteLette == 0) {
        msg.informazione(QStringLiteral("Nessuna ricevuta di acquisto olive da fatturare"));
        return false;
    }
    // One message for each missing supplier; the run then goes on with the documents that could be
    // prepared.
    for (std::size_t i = 0; i < p.fornitoriAssenti.size(); ++i)
        msg.mostra({QStringLiteral("Errore. Fornitore Non Trovato"), QString()});
    // Built here but shown at one of two points: at once when nothing can be billed, otherwise
    // after storing, when it is certain that the other receipts were billed.
    const QString escluse =
        p.escluse.isEmpty()
            ? QString()
            : QStringLiteral("Queste ricevute non sono state fatturate e restano da fatturare:\n") +
                  p.escluse.join(QLatin1Char('\n'));
    if (p.documenti.empty()) {
        msg.informazione(escluse);
        return false;
    }
    if (const QString numeri = F::controllaNumeri(db, p); !numeri.isEmpty()) {
        msg.informazione(numeri);
        return false;
    }
    // A first number typed past the series' next one is asked about; the proposed one moves
    // down in the store when numbers were taken back meanwhile.
    p.primoProposto = txtInizioNumerazione->text().trimmed() == m_inizioProposto;
    // The question is put at most once, for the first self-invoice in the list, and the loop then
    // ends. Documents of another type are passed over, and nothing is asked when the proposed
    // number was kept. With 41 proposed and 45 typed, the first self-invoice's own number and date
    // go to chiediVuoto.
    for (const auto &d : p.documenti) {
        if (d.tipo != AcquistoOlive::Autofattura || p.primoProposto)
            continue;
        const Progressivi::Vuoto v = Progressivi::chiediVuoto(
            db, AcquistoOlive::numerazione.serieAutofatture(db), d.data, d.numero, msg);
        if (v == Progressivi::Vuoto::Rifiutato)
            return false;
        // The consent travels inside the preparation, so F::memorizza receives it with the
        // documents.
        p.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
        break;
    }
    // front() needs at least one document, which the early return on an empty list guarantees.
    if (!Campagna::confermaDataDocumento(p.documenti.front().data, ContestoParametri::corrente(),
                                         msg))
        return false;
    // The same mark must go to both storing and confirming, and it is the one the constructor
    // searches for when it removes unconfirmed documents.
    const QString marca = F::marca();
    try {
        // Storing can fail in two ways: a refusal comes back as text and is shown as a warning, a
        // database error arrives as an exception and is recorded. Neither needs an unlock, because
        // blocca(true) comes later.
        if (const QString rifiuto = F::memorizza(db, p, marca); !rifiuto.isEmpty()) {
            msg.avviso(rifiuto);
            return false;
        }
    } catch (const db::DbError &e) {
        msg.errore(
            ErroriDatabase::Registra(e, ModuloFatturazione, QStringLiteral("CmbStampa_Click")));
        return false;
    }
    if (!escluse.isEmpty())
        msg.informazione(escluse);
    // Locked before printing starts, because the progress callback lets the event loop run in the
    // middle of this method.
    blocca(true);
    const AcquistoOlive::Frantoio frantoio = InfoFrantoio::leggi(db);
    const QString serie = AcquistoOlive::serieDocumento(ContestoParametri::corrente());
    CorsaStampa::Avanzamento avanzamento;
    avanzamento.avanzamento = [this](int posizione, int totale) {
        LblAvanzamento->setText(
            QStringLiteral("Stampa del documento %1 di %2").arg(posizione).arg(totale));
        // Lets the progress label repaint between documents. User input is held back, so no key or
        // click is handled while the run is halfway through.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    bool si = false;
    try {
        // The mill's data and the series are read once before the run and captured by the lambda,
        // so every document of the run is printed with the same heading.
        si = F::stampaEConferma(db, p, marca, avanzamento, msg, [&](const F::Documento &d) {
            return F::stampa(d, frantoio, serie);
        });
    } catch (const db::DbError &e) {
        LblAvanzamento->clear();
        blocca(false);
        msg.errore(
            ErroriDatabase::Registra(e, ModuloFatturazione, QStringLiteral("CmbStampa_Click")));
        return false;
    }
    LblAvanzamento->clear();
    blocca(false);
    // Only a confirmed run closes the window; after any other answer it stays open, unlocked
    // again.
    if (si)
        close();
    return si;
}

// F12 starts the run from any box. Enter moves to the next field and is kept from QDialog, which
// would otherwise press the default button and could start billing from a half-filled window.
void FrmFatturaRicevuteAcquistoOlive::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F12) {
        Guardia::esegui(ModuloFatturazione, QStringLiteral("CmbStampa_Click"),
                        [this] { CmbStampa_Click(); });
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
