/*
 * Drives a batch that turns the oil sale documents of a period into stored, printed invoices.
 * corsa() copies the boxes into one Richiesta and takes it through FattureDifferiteOlio in a fixed
 * order: check, plan, confirm, store, print, then the question that keeps or undoes the run.
 * m_numeroProposto is the state shared between attempts: it holds the number last offered and
 * travels beside the one in the box. A refusal that carries a next number renews both through
 * proponiNumero, ready for the next attempt.
 */
#include "trade/ui/FrmCumulaFattureOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Pulsanti.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/LavoroUnico.h"
#include "printing/StampaFattura.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString ModuloCumula = QStringLiteral("FrmCumulaFattureOlio");

// Looked up on each call, so the window holds no database reference of its own between runs.
db::Database &archivioCumula()
{
    return ArchivioAperto::corrente().database();
}

} // namespace

FrmCumulaFattureOlio::FrmCumulaFattureOlio(QWidget *parent)
    : FinestraCorsa({.nomeGuida = QStringLiteral("CMBGUIDA"),
                     .testoGuida = {},
                     .nomeStampa = QStringLiteral("CmbStampa"),
                     .testoStampa = QStringLiteral("Stampa"),
                     .progresso = Progresso::SoloBarra,
                     .guida = Guida::InFondo},
                    parent)
{
    setObjectName(ModuloCumula);
    setWindowTitle(QStringLiteral("Fatture Differite Vendita Olio"));
    setModal(true);
    // The mask accepts digits only, and an unfilled box still returns its slashes, so its text is
    // not empty: test such a date by parsing it. The event filter gives these boxes their
    // behaviour on focus.
    const auto casellaData = [this](const char *nome) {
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setInputMask(QStringLiteral("99/99/9999;_"));
        t->installEventFilter(this);
        return t;
    };
    TxtDataDal = casellaData("TxtDataDal");
    TxtDataAl = casellaData("TxtDataAl");
    TxtDataFattura = casellaData("TxtDataFattura");
    TxtNProssimaFattura = new QLineEdit(this);
    TxtNProssimaFattura->setObjectName(QStringLiteral("TxtNProssimaFattura"));
    TxtNotaTesta = new QPlainTextEdit(this);
    TxtNotaTesta->setObjectName(QStringLiteral("TxtNotaTesta"));
    TxtNotaTesta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on instead of typing a tab character, matching what eventFilter does with Enter in
    // this box.
    TxtNotaTesta->setTabChangesFocus(true);
    TxtNotaTesta->setFixedHeight(TxtNotaTesta->fontMetrics().height() * 4);
    TxtNotaTesta->installEventFilter(this);
    TxtNotaRiga = new QLineEdit(this);
    TxtNotaRiga->setObjectName(QStringLiteral("TxtNotaRiga"));
    TxtNotaRiga->setMaxLength(20);
    LblNota = new QLabel(
        QStringLiteral("NOTA: Verranno utilizzati i prezzi  impostati in parametri."), this);
    LblNota->setObjectName(QStringLiteral("LblNota"));

    auto *g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Stampa Fatture differite dalla data :"), this), 0, 0);
    g->addWidget(TxtDataDal, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("alla data :"), this), 0, 2);
    g->addWidget(TxtDataAl, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Inizio Numerazione Fatturazione :"), this), 1, 0);
    g->addWidget(TxtNProssimaFattura, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Data Fatturazione :"), this), 1, 2);
    g->addWidget(TxtDataFattura, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nota di testa:"), this), 2, 0, Qt::AlignTop);
    g->addWidget(TxtNotaTesta, 2, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Nota di riga:"), this), 3, 0);
    g->addWidget(TxtNotaRiga, 3, 1);
    auto *radice = new QVBoxLayout(this);
    radice->addLayout(g);
    radice->addWidget(LblNota);
    chiudiLayout(radice);
    // %v and %m are QProgressBar's current value and maximum: with 3 and 12 the bar reads "Stampa
    // fattura 3 di 12".
    Bar1->setFormat(QStringLiteral("Stampa fattura %v di %m"));

    // The period and the invoice date proposed on the working day.
    for (QLineEdit *d : {TxtDataDal, TxtDataAl, TxtDataFattura})
        d->setText(Formato::data(GLOBALI::stato().DataLavoro));

    // The proposal is kept apart from the box: a number typed over it changes the text but not
    // m_numeroProposto.
    m_numeroProposto = FattureDifferiteOlio::proponiNumero(archivioCumula());
    TxtNProssimaFattura->setText(QString::number(m_numeroProposto));
}

QWidget *FrmCumulaFattureOlio::Crea(QWidget *principale, const QString &)
{
    return new FrmCumulaFattureOlio(principale);
}

// Texts go out as typed, with only the first number trimmed; judging them is left to controllo,
// which corsa() calls first.
FattureDifferiteOlio::Richiesta FrmCumulaFattureOlio::richiesta() const
{
    FattureDifferiteOlio::Richiesta r;
    r.dal = TxtDataDal->text();
    r.al = TxtDataAl->text();
    r.primoNumero = TxtNProssimaFattura->text().trimmed();
    r.dataFattura = TxtDataFattura->text();
    r.notaTesta = TxtNotaTesta->toPlainText();
    r.notaRiga = TxtNotaRiga->text();
    return r;
}

bool FrmCumulaFattureOlio::corsa()
{
    Messaggi &m = Messaggi::corrente();
    db::Database &db = archivioCumula();
    const FattureDifferiteOlio::Richiesta r = richiesta();
    if (const QString msg = FattureDifferiteOlio::controllo(db, r); !msg.isEmpty()) {
        m.informazione(msg);
        return false;
    }
    // Nothing is stored yet at this point. The empty plan is tested before the plan's error, so a
    // period with nothing to invoice gets the plain message whatever errore holds.
    const FattureDifferiteOlio::Piano piano = FattureDifferiteOlio::prepara(db, r);
    if (piano.fatture.empty()) {
        m.informazione(FattureDifferiteOlio::MessaggioNessuno);
        return false;
    }
    if (!piano.errore.isEmpty()) {
        m.mostra({piano.errore, QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione});
        proponiNumero(piano.prossimo);
        return false;
    }
    // The confirmation gets both the typed number, inside r, and the proposed one. When it says
    // not to go on, its next number becomes the proposal, unless it is 0 or less.
    if (const CorsaStampa::Inizio inizio =
            FattureDifferiteOlio::confermaInizio(db, r, m_numeroProposto, m);
        !inizio.prosegui) {
        proponiNumero(inizio.prossimo);
        return false;
    }
    // The settings are obtained once, before anything is stored, and serve each invoice of the
    // run.
    const Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QString::fromLatin1(FattureDifferiteOlio::CodiceStampa));
    // Declared outside the try because the ids are needed for printing and for the undo. A
    // database error is recorded and leaves the proposed number alone, while a refusal (salvato
    // false) brings its own message and next number.
    FattureDifferiteOlio::Esito esito;
    try {
        esito = FattureDifferiteOlio::memorizza(db, r, m_numeroProposto);
    } catch (const db::DbError &e) {
        m.mostra({ErroriDatabase::Registra(e, ModuloCumula, QStringLiteral("CmbStampa_Click")),
                  QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
        return false;
    }
    if (!esito.salvato) {
        m.mostra({esito.messaggio, QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione});
        proponiNumero(esito.prossimo);
        return false;
    }
    // A notice does not stop the run: the invoices are already in the archive.
    if (!esito.avviso.isEmpty())
        m.informazione(esito.avviso);

    // Each stored invoice printed in number order.
    // The invoices go out together, as one print job; one the job did not print is named.
    QStringList nonStampate;
    // Names an invoice for the user by its number, falling back on the record ID when the query
    // gives null.
    const auto numero = [&db](qint32 id) {
        const QVariant n = db.scalar(
            QStringLiteral("SELECT NFattura FROM FattureVenditaOlio WHERE ID = ?"), {id});
        return n.isNull() ? QString::number(id) : n.toString();
    };
    {
        Stampa::LavoroUnico lavoro(QStringLiteral("Fatture differite olio"));
        std::vector<qint32> passate;
        int k = 0;
        for (const qint32 id : esito.ids) {
            avanza(++k, int(esito.ids.size()));
            bool ok = false;
            // ok turns true only if stampa returns true, so an invoice whose printing is broken
            // off by an error is listed as not printed.
            Guardia::esegui(ModuloCumula, QStringLiteral("StampaFattura"),
                            [&] { ok = FattureDifferiteOlio::stampa(db, id, imp); });
            if (ok)
                passate.push_back(id);
            else
                nonStampate << numero(id);
        }
        // The job reports only how many were lost, and they are taken to be the last ones passed.
        // With 5 passed and 2 lost, i starts at 3 and names passate[3] and passate[4]. The count
        // must not exceed passate.size(), since the subtraction is unsigned.
        const int perse = lavoro.invia();
        for (std::size_t i = passate.size() - std::size_t(perse); i < passate.size(); ++i)
            nonStampate << numero(passate[i]);
    }
    if (!nonStampate.isEmpty())
        m.mostra({QStringLiteral("Non sono state stampate le fatture n. %1.")
                      .arg(nonStampate.join(QStringLiteral(", "))),
                  QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione});
    // Asked even when some invoices failed to print, after their numbers have been shown, so the
    // user decides knowing which are missing.
    if (m.domanda(QStringLiteral("Fattura/e mandata/e in stampa, Salvare in archivio?"),
                  QStringLiteral("Torchivar"), Messaggi::Icona::Informazione))
        return true;
    // The undo is given the ids stored by this run, not the period, so it does not depend on what
    // the boxes say.
    try {
        FattureDifferiteOlio::annulla(db, esito.ids);
    } catch (const db::DbError &e) {
        m.mostra({ErroriDatabase::Registra(e, ModuloCumula, QStringLiteral("Annulla")),
                  QStringLiteral("Torchivar"), Messaggi::Icona::Critico});
    }
    return false;
}

void FrmCumulaFattureOlio::proponiNumero(qint32 numero)
{
    // The series' next number offered after a refusal counts as proposed.
    if (numero <= 0)
        return;
    // Member and box change together, so the next run sees the offered number as the proposal.
    m_numeroProposto = numero;
    TxtNProssimaFattura->setText(QString::number(numero));
}

bool FrmCumulaFattureOlio::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        for (QLineEdit *d : {TxtDataDal, TxtDataAl, TxtDataFattura})
            if (oggetto == d) {
                // A date that does not parse is replaced by the working day as soon as the box
                // gets the focus.
                if (!Formato::leggiData(d->text()).isValid())
                    d->setText(Formato::data(GLOBALI::stato().DataLavoro));
                // Selecting is put off to the next turn of the event loop: this filter runs before
                // the box handles the focus itself, and that handling, or the mouse click behind
                // it, would alter the selection.
                QTimer::singleShot(0, d, [d] { d->selectAll(); });
            }
    }
    // Enter is consumed here, so it moves to the next widget and types no line break in the note.
    if (oggetto == TxtNotaTesta && evento->type() == QEvent::KeyPress) {
        const int tasto = static_cast<QKeyEvent *>(evento)->key();
        if (tasto == Qt::Key_Return || tasto == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return FinestraCorsa::eventFilter(oggetto, evento);
}
