/*
 * Gives document windows for a customer their common parts: address boxes, the choice of a
 * customer, and saving. The derived window creates its boxes and calls collegaNuovoCliente once;
 * from then on the button and F2 both end in nuovoCliente, which hands the chosen code to the
 * window's callback. scriviDocumento takes one of two paths, depending on whether the record is
 * new, and turns a database error on either into a refusal.
 */
#include "invoicing/ui/FinestraDocumentoCliente.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Guardia.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/Pulsanti.h"
#include "registries/ui/Anagrafiche.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString Assente = QStringLiteral("Il documento non è più in archivio.");
}

FinestraDocumentoCliente::FinestraDocumentoCliente(ArchivioSchede archivio, const QString &modulo,
                                                   QWidget *parent)
    : FinestraScheda(std::move(archivio), parent)
    , m_modulo(modulo)
{
    setObjectName(modulo);
}

void FinestraDocumentoCliente::creaIndirizzo(const char *citta, const char *cap, const char *prov,
                                             const char *cf, const char *piva)
{
    TxtCitta = Controlli::casella(this, citta, true);
    TxtCap = Controlli::casella(this, cap, true);
    TxtProv = Controlli::casella(this, prov, true);
    TXTCF = Controlli::casella(this, cf, true);
    TxtPiva = Controlli::casella(this, piva, true);
}

// All five boxes are rewritten each time, so nothing of the previous customer remains when the new
// one lacks a field or there is no customer.
void FinestraDocumentoCliente::mostraIndirizzo(const std::optional<Indirizzo> &indirizzo)
{
    const Indirizzo vuoto;
    const Indirizzo &i = indirizzo ? *indirizzo : vuoto;
    // The null test allows a call before creaIndirizzo has made the boxes.
    const auto metti = [](QLineEdit *casella, const QString &testo) {
        if (casella)
            casella->setText(testo);
    };
    metti(TxtCitta, i.citta);
    metti(TxtCap, i.cap);
    metti(TxtProv, i.prov);
    metti(TXTCF, i.cf);
    metti(TxtPiva, i.piva);
}

// `riga` is the caller's own counter: a call with 3 fills row 3 and leaves 4, whether or not the
// second pair is given.
void FinestraDocumentoCliente::coppia(QGridLayout *griglia, int &riga, const QString &t1,
                                      QWidget *w1, const QString &t2, QWidget *w2)
{
    griglia->addWidget(new QLabel(t1, this), riga, 0);
    griglia->addWidget(w1, riga, 1);
    if (w2) {
        griglia->addWidget(new QLabel(t2, this), riga, 2);
        griglia->addWidget(w2, riga, 3);
    }
    ++riga;
}

void FinestraDocumentoCliente::collegaNuovoCliente(QLineEdit *codice, QPushButton *pulsante,
                                                   std::function<void(qint64)> scelto)
{
    // One box and one callback are kept, so a second call would replace the first.
    m_codiceCliente = codice;
    m_clienteScelto = std::move(scelto);
    Guardia::collega(pulsante, &QPushButton::clicked, this, [this] { nuovoCliente(); });
    codice->installEventFilter(this);
}

void FinestraDocumentoCliente::nuovoCliente()
{
    const auto codice = Anagrafiche::ClientiEsterni(this);
    if (codice && m_clienteScelto)
        m_clienteScelto(*codice);
}

// F2 is consumed once handled; every other event goes on to the base class.
bool FinestraDocumentoCliente::eventFilter(QObject *oggetto, QEvent *evento)
{
    if (oggetto == m_codiceCliente && m_codiceCliente && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        Guardia::esegui(m_modulo, QStringLiteral("NuovoCliente"), [this] { nuovoCliente(); });
        return true;
    }
    return FinestraScheda::eventFilter(oggetto, evento);
}

// `scheda` is replaced only after the new row has been stored and read back. If the store refuses
// or a database error stops it, the new record keeps what the user entered.
EsitoScheda FinestraDocumentoCliente::scriviDocumento(db::Database &db, Scheda &scheda,
                                                      const ArchivioSchede::Opzioni &opzioni,
                                                      const QString &campoNumero,
                                                      const std::function<Memorizzato()> &nuovo,
                                                      const RegistraNumero &registra)
{
    try {
        if (!scheda.isNuova())
            return scriviNumerata(db, scheda, opzioni, campoNumero, Assente, registra);
        const Memorizzato m = nuovo();
        EsitoScheda esito;
        if (!m.salvato) {
            esito.messaggio = m.messaggio;
            esito.icona = Messaggi::Icona::Esclamazione;
            esito.campo = campoNumero;
            return esito;
        }
        // Reading the row back puts the stored values, including those set while storing, into the
        // window's record.
        const auto letta = archivio().leggi(db, m.id);
        if (!letta) {
            esito.messaggio = Assente;
            return esito;
        }
        scheda = *letta;
        esito.ok = true;
        esito.chiave = m.id;
        // The same text field is the refusal when nothing was saved and a notice when the save
        // went through; here it is the notice.
        if (!m.messaggio.isEmpty())
            esito.avvisi << m.messaggio;
        return esito;
    } catch (const db::DbError &e) {
        EsitoScheda rifiuto;
        rifiuto.messaggio = ErroriDatabase::Registra(e, m_modulo, QStringLiteral("Salva"));
        rifiuto.icona = Messaggi::Icona::Critico;
        return rifiuto;
    }
}
