/*
 * Runs an archive window that shows one document at a time, taking from a Descrizione the texts,
 * queries and options that differ between archives. Buttons and function keys lead to handlers
 * that test the button's state; search, list and print then go on only if assesta returns true.
 * When a card is shown, schedaMostrata calls aggiorna, which renews the counter, the buttons and
 * the editing frames. Moves by key go through vaiADocumento within the order already loaded, while
 * rileggi loads the keys again. m_modifica is the shared editing state, which the frames in
 * m_cornici follow.
 */
#include "foundation/ui/FinestraArchivio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Guardia.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/FrmArchiviRicercaAvanzata.h"
#include "foundation/ui/Pulsanti.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

FinestraArchivio::FinestraArchivio(const ArchivioSchede &archivio, Descrizione descrizione,
                                   QWidget *parent)
    : FinestraScheda(archivio, parent)
    , m_descrizione(std::move(descrizione))
{
    using Controlli::pulsante;
    LblCurrentRecord = new QLabel(this);
    LblCurrentRecord->setObjectName(QStringLiteral("LblCurrentRecord"));
    CmdIndietro =
        pulsante(this, "CmdIndietro", QStringLiteral("<"), QStringLiteral("Documento precedente"));
    CmdAvanti =
        pulsante(this, "CmdAvanti", QStringLiteral(">"), QStringLiteral("Documento successivo"));
    // Read from the member, since the parameter has already been moved from.
    const Descrizione::Testi &t = m_descrizione.testi;
    CmdRicerca = pulsante(this, "CmdRicerca", t.ricerca);
    CmdVisualizza = pulsante(this, "CmdVisualizza", QStringLiteral("Lista"),
                             QStringLiteral("Visualizza l'archivio in formato lista"));
    CmdModifica = pulsante(this, "CmdModifica", t.modifica,
                           QStringLiteral("Consente la modifica del documento corrente"));
    cmdelimina = pulsante(this, "cmdelimina", t.elimina,
                          QStringLiteral("Elimina il documento dall'archivio"));
    // This button and CMBGUIDA exist only when the description wants them, so code that uses
    // either one tests the pointer first.
    if (m_descrizione.anteprima)
        CmdAnteprima = pulsante(this, "CmdAnteprima", QStringLiteral("Anteprima"),
                                QStringLiteral("Anteprima di stampa (F11)"));
    CmdStampa =
        pulsante(this, "CmdStampa", t.stampa, QStringLiteral("Stampa il documento corrente (F12)"));
    if (m_descrizione.guida)
        CMBGUIDA = pulsante(this, "CMBGUIDA", t.guida);
    CmdChiudi = pulsante(this, "CmdChiudi", t.chiudi);

    setPoliticaSpostamento(Politica::ControllaEScrivi);
    setPoliticaChiusura(Politica::ControllaEScrivi);
    setPulsanteChiudi(CmdChiudi);
    Guardia::collega(CmdIndietro, &QPushButton::clicked, this, [this] { Indietro(); });
    Guardia::collega(CmdAvanti, &QPushButton::clicked, this, [this] { Avanti(); });
    Guardia::collega(CmdRicerca, &QPushButton::clicked, this, [this] { CmdRicerca_Click(); });
    Guardia::collega(CmdVisualizza, &QPushButton::clicked, this, [this] { CmdVisualizza_Click(); });
    Guardia::collega(CmdModifica, &QPushButton::clicked, this, [this] { CmdModifica_Click(); });
    Guardia::collega(cmdelimina, &QPushButton::clicked, this, [this] { cmdelimina_Click(); });
    if (CmdAnteprima)
        Guardia::collega(CmdAnteprima, &QPushButton::clicked, this,
                         [this] { StampaDocumento(true); });
    // Goes through comandoStampa, as F12 does, so that button and key share one path.
    Guardia::collega(CmdStampa, &QPushButton::clicked, this, [this] { comandoStampa(); });
    if (CMBGUIDA)
        Guardia::collega(CMBGUIDA, &QPushButton::clicked, this,
                         [this] { Messaggi::corrente().informazione(m_descrizione.testoGuida); });
    Guardia::collega(CmdChiudi, &QPushButton::clicked, this, &QDialog::close);
    connect(this, &FinestraScheda::schedaMostrata, this, [this] { aggiorna(); });
}

// The layout is returned without a parent: the caller must add it to the window's own layout,
// which then owns it. Buttons that were not created are skipped, and the stretch pushes CmdChiudi
// to the far end.
QHBoxLayout *FinestraArchivio::rigaPulsanti()
{
    auto *riga = new QHBoxLayout;
    for (QPushButton *p : {CmdIndietro, CmdAvanti, CmdRicerca, CmdVisualizza, CmdModifica,
                           cmdelimina, CmdAnteprima, CmdStampa, CMBGUIDA})
        if (p)
            riga->addWidget(p);
    riga->addStretch();
    riga->addWidget(CmdChiudi);
    return riga;
}

// Loads the keys again and asks for the card `voluta`, if given. When ricaricaOrdine returns
// false, aggiorna is called here so that the counter and buttons still match the new order.
void FinestraArchivio::rileggi(std::optional<qint64> voluta)
{
    if (!ricaricaOrdine(chiavi(), voluta))
        aggiorna();
}

// Also reached with no card at all, from rileggi, so the key may be null here.
void FinestraArchivio::aggiorna()
{
    LblCurrentRecord->setText(ordine().vuoto() && !m_descrizione.contatoreVuoto.isEmpty()
                                  ? m_descrizione.contatoreVuoto
                                  : contatore(parolaContatore()));
    abilitaPulsanti();
    // Another document shown ends the corrections when the window says so; the same one
    // shown again (after a save) keeps them.
    const QVariant chiave = haScheda() ? chiaveCorrente() : QVariant();
    // In the Documento mode, going from key 12 to 15 ends editing, while 12 shown again after a
    // save keeps it. The comparison has to come before m_chiaveMostrata takes the new key.
    if (m_descrizione.fineModifica == Descrizione::FineModifica::Documento &&
        chiave != m_chiaveMostrata)
        m_modifica = false;
    m_chiaveMostrata = chiave;
    abilitaModifica(m_modifica);
    mostraDocumento();
}

// The handlers test these enabled states again, so this is also what stops a command that comes
// from the keyboard or from code.
void FinestraArchivio::abilitaPulsanti()
{
    const bool vuoto = ordine().vuoto();
    for (QPushButton *b :
         {CmdStampa, CmdAnteprima, CmdModifica, cmdelimina, CmdRicerca, CmdAvanti, CmdIndietro})
        if (b)
            b->setEnabled(!vuoto);
    // On an empty archive the list opens only if listaSuVuoto allows it, and in either case only
    // once a list window is registered.
    CmdVisualizza->setEnabled((!vuoto || m_descrizione.listaSuVuoto) && listaDisponibile());
}

bool FinestraArchivio::listaDisponibile() const
{
    return ElencoDocumenti::disponibile();
}

// False when the key is not in the loaded order or the move itself fails; the archive is not read
// again here.
bool FinestraArchivio::vaiADocumento(qint64 chiave)
{
    const int p = ordine().posizioneDi(chiave);
    return p >= 0 && vaiAPosizione(p);
}

// The enabled state is tested because this can be called without the button, for which a disabled
// state would otherwise mean nothing.
void FinestraArchivio::Avanti()
{
    if (CmdAvanti->isEnabled())
        spostaConFrecce(OrdineChiavi::Mossa::Successivo);
}

void FinestraArchivio::Indietro()
{
    if (CmdIndietro->isEnabled())
        spostaConFrecce(OrdineChiavi::Mossa::Precedente);
}

// Editing ends only after a move that took place: at the last document, or after a refused move,
// the frames stay open.
void FinestraArchivio::spostaConFrecce(OrdineChiavi::Mossa mossa)
{
    if (sposta(mossa) && m_descrizione.fineModifica == Descrizione::FineModifica::Frecce)
        chiudiModifica();
}

// Only closes the frames and clears the flag; it neither writes nor discards the card.
void FinestraArchivio::chiudiModifica()
{
    m_modifica = false;
    abilitaModifica(false);
}

// A null frame becomes an empty list, so that the loops over m_cornici never meet a null pointer.
void FinestraArchivio::setCorniceModifica(QWidget *cornice, QWidget *primoCampo)
{
    setCorniceModifica(cornice ? std::vector<QWidget *>{cornice} : std::vector<QWidget *>{},
                       primoCampo);
}

// The frames are not owned, must not be null and must outlive their use here. They take the
// current editing state at once, so it does not matter whether a card was shown before this call.
void FinestraArchivio::setCorniceModifica(std::vector<QWidget *> cornici, QWidget *primoCampo)
{
    m_cornici = std::move(cornici);
    m_primoCampo = primoCampo;
    for (QWidget *cornice : m_cornici)
        cornice->setEnabled(m_modifica);
}

// Changes the widgets only. Callers set m_modifica themselves, and aggiorna applies it again for
// each card.
void FinestraArchivio::abilitaModifica(bool attiva)
{
    for (QWidget *cornice : m_cornici)
        cornice->setEnabled(attiva);
}

void FinestraArchivio::CmdModifica_Click()
{
    if (!CmdModifica->isEnabled() || !modificabile())
        return;
    m_modifica = true;
    abilitaModifica(true);
    // The focus comes after the frames are enabled, since a disabled field cannot take it.
    if (QWidget *campo = primoCampoModifica())
        campo->setFocus(Qt::OtherFocusReason);
}

// Only a DbError is logged, shown and turned into false; other exceptions pass on to the caller.
bool FinestraArchivio::eliminaSegnalando(const QString &modulo,
                                         const std::function<void()> &elimina)
{
    try {
        elimina();
    } catch (const db::DbError &e) {
        Messaggi::corrente().errore(
            ErroriDatabase::Registra(e, modulo, QStringLiteral("cmdelimina_Click")));
        return false;
    }
    return true;
}

// A card not yet saved has no document to delete, so it stops here. The window's own veto,
// eliminabile, comes before the question, so the user is not asked about a deletion that would be
// denied.
void FinestraArchivio::cmdelimina_Click()
{
    if (!cmdelimina->isEnabled() || !haScheda() || isNuova())
        return;
    if (!eliminabile(chiaveCorrente().toLongLong()))
        return;
    if (!Messaggi::corrente().domanda(m_descrizione.domandaElimina, m_descrizione.titoloElimina,
                                      m_descrizione.iconaElimina, true))
        return;
    // The key is copied before scarta, because the deletion below must not depend on the card once
    // it has been discarded.
    const qint64 chiave = chiaveCorrente().toLongLong();
    if (!confermaEliminazione(chiave))
        return;
    scarta();
    // After a failed deletion neither the reload nor dopoEliminazione runs.
    if (!eliminaDocumento(chiave))
        return;
    // The archive read again from its first document.
    rileggi();
    dopoEliminazione();
}

// Fetched at each call and not stored, so the window uses the archive that is open at that moment.
db::Database &FinestraArchivio::database()
{
    return ArchivioAperto::corrente().database();
}

// The description must provide `elenco`; the assertion checks this in debug builds only.
std::vector<qint64> FinestraArchivio::chiavi()
{
    Q_ASSERT(m_descrizione.elenco);
    return m_descrizione.elenco(database());
}

// With no module name a database error travels up to the caller; with one, eliminaSegnalando
// reports it and the result is false.
bool FinestraArchivio::eliminaDocumento(qint64 chiave)
{
    Q_ASSERT(m_descrizione.elimina);
    if (m_descrizione.moduloElimina.isEmpty()) {
        m_descrizione.elimina(database(), chiave);
        return true;
    }
    return eliminaSegnalando(m_descrizione.moduloElimina,
                             [&] { m_descrizione.elimina(database(), chiave); });
}

// Returns the keys of the matching documents: none, one or several. A description with perNumero
// replaces the query and gives at most one.
std::vector<qint64> FinestraArchivio::trovaNumero(const QVariant &numero)
{
    if (m_descrizione.perNumero) {
        if (const auto trovata = m_descrizione.perNumero(database(), numero))
            return {*trovata};
        return {};
    }
    // Needs `ricerca` to be set when perNumero is not; CmdRicerca_Click calls this only in the
    // branch where it is.
    const RicercaArchivi::Origine &r = *m_descrizione.ricerca;
    std::vector<qint64> trovate;
    // Table and field names cannot be bound, so they are put into the text, while the number is
    // bound. The cast drops decimals: 12.7 would search for 12.
    db::Statement s =
        database().query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(archivio().campoChiave(), r.Tabella, r.CampoRicercaNumerico),
                         {static_cast<qint64>(FUNZIONI::ValoreNumerico(numero))});
    while (s.next())
        trovate.push_back(s.value(0).toLongLong());
    return trovate;
}

// Finds nothing by itself, in which case CmdRicerca_Click answers "Non trovato."
std::optional<qint64> FinestraArchivio::trovaAvanzata(const RicercaArchivi::Criteri &)
{
    return std::nullopt;
}

void FinestraArchivio::CmdRicerca_Click()
{
    // The current card is settled before the search dialog opens; if that fails, the search does
    // not start.
    if (!CmdRicerca->isEnabled() || !assesta())
        return;
    if (m_descrizione.ricerca) {
        // Only a number found moves; a search without a match says nothing.
        const auto numero = FrmArchiviRicerca::Cerca(this, *m_descrizione.ricerca);
        if (numero)
            vaiATrovata(trovaNumero(*numero));
        return;
    }
    auto *dialogo = FrmArchiviRicercaAvanzata::istanza();
    // Any result but 1 ends the search, and the criteria are read from the dialog only after it
    // returns.
    if (dialogo->ShowForm(this) != 1)
        return;
    const auto trovata = trovaAvanzata(dialogo->criteri);
    if (!trovata) {
        Messaggi::corrente().informazione(QStringLiteral("Non trovato."));
        return;
    }
    // The match may lie outside the loaded order; the keys are then read again with it as the
    // wanted card.
    if (!vaiADocumento(*trovata))
        rileggi(*trovata);
}

void FinestraArchivio::CmdVisualizza_Click()
{
    if (CmdVisualizza->isEnabled() && assesta())
        apriLista();
}

// For lists whose query returns the key itself. The same field name serves both ways: to find the
// opener's row in the list and to read the key from the picked row.
void FinestraArchivio::Descrizione::Lista::perChiave(const QString &campo)
{
    chiave = {{campo, campo}};
    // The name is captured by value, because the function is called long after this one has
    // returned. A null key means no document, so the window does not move.
    documento = [campo](db::Database &, const QVariantMap &campi) -> std::optional<qint64> {
        const QVariant trovata = campi.value(campo);
        if (trovata.isNull())
            return std::nullopt;
        return trovata.toLongLong();
    };
}

// For lists that show number and date but no key: the document is looked up again by those two
// fields. If several share them, the earliest stored date and time wins.
void FinestraArchivio::Descrizione::Lista::perNumeroEData(const QString &tabella,
                                                          const QString &campoChiave,
                                                          const QString &campoNumero,
                                                          const QString &campoData)
{
    chiave = {{campoNumero, campoNumero}, {campoData, campoData}};
    // Only the day is compared: a stored "2024-03-05 10:30:00" is cut to "2024-03-05", as is the
    // value from the list, so a differing time does not prevent a match.
    const QString sql = QStringLiteral("SELECT %2 FROM \"%1\" WHERE \"%3\" = ? AND "
                                       "substr(\"%4\", 1, 10) = ? ORDER BY \"%4\", \"%3\" LIMIT 1")
                            .arg(tabella, campoChiave, campoNumero, campoData);
    documento = [sql, campoNumero, campoData](db::Database &db,
                                              const QVariantMap &campi) -> std::optional<qint64> {
        // A listed day may come as a date and time or its text: its first ten characters.
        const QVariant trovata =
            db.scalar(sql, {campi.value(campoNumero), campi.value(campoData).toString().left(10)});
        if (!trovata.isValid() || trovata.isNull())
            return std::nullopt;
        return trovata.toLongLong();
    };
}

// The series is asked for at each correction, from the database in use then, not when the
// description is built.
FinestraArchivio::Descrizione::Numerazione FinestraArchivio::Descrizione::Numerazione::inSerie(
    const QString &campoNumero, const QString &campoData, const QString &assente,
    std::function<Progressivi::Serie(db::Database &)> serie)
{
    Numerazione n{.campoNumero = campoNumero, .campoData = campoData, .assente = assente};
    n.registra = [serie = std::move(serie)](db::Database &db, const Correzione &c,
                                            const std::function<void(qint32)> &scrivi) {
        return Progressivi::correggi(db, serie(db), c.estremi, scrivi);
    };
    return n;
}

// Passes on only the correction's `estremi`; the window's function has no access here to the two
// cards that Correzione also carries.
FinestraArchivio::Descrizione::Numerazione FinestraArchivio::Descrizione::Numerazione::perModulo(
    const QString &campoNumero, const QString &campoData, const QString &assente,
    RegistraCorrezione registra)
{
    Numerazione n{.campoNumero = campoNumero, .campoData = campoData, .assente = assente};
    n.registra = [registra](db::Database &db, const Correzione &c,
                            const std::function<void(qint32)> &scrivi) {
        return registra(db, c.estremi, scrivi);
    };
    return n;
}

// The description is built anew at each opening, so its query and values reflect the present
// state.
void FinestraArchivio::apriLista()
{
    Q_ASSERT(m_descrizione.lista);
    Descrizione::Lista lista = m_descrizione.lista(database());
    ElencoDocumenti::Apertura &a = lista.apertura;
    // Pairs go from the list's field to the card's field, which may have different names. With no
    // card the key stays empty.
    if (haScheda())
        for (const auto &[campoLista, campo] : lista.chiave)
            a.chiave.insert(campoLista, scheda().valore(campo));
    // Without `documento` vaiA stays empty. With it, a picked row that yields no key, or a key
    // outside the loaded order, leaves the window where it was.
    if (lista.documento)
        a.vaiA = [this, documento = std::move(lista.documento)](const QVariantMap &campi) {
            if (const auto chiave = documento(database(), campi))
                vaiADocumento(*chiave);
        };
    ElencoDocumenti::apri(this, a);
}

// Archives without numbering take the base class's plain write; the others go through
// scriviNumerata, which calls back to register a changed number or date.
EsitoScheda FinestraArchivio::scriviScheda(db::Database &db, Scheda &scheda,
                                           const ArchivioSchede::Opzioni &opzioni)
{
    if (!m_descrizione.numerazione)
        return FinestraScheda::scriviScheda(db, scheda, opzioni);
    const Descrizione::Numerazione &n = *m_descrizione.numerazione;
    // The date is confirmed before the numbered write begins; a refusal returns a default
    // EsitoScheda with nothing written here.
    if (n.confermaData && !confermaDataDocumento(scheda, n.campoData))
        return {};
    return scriviNumerata(
        db, scheda, opzioni, n.campoNumero, n.assente,
        [&](const Scheda &letta, const std::function<void(qint32)> &scrivi) {
            // The correction is worked out inside the callback because it compares the card being
            // saved with `letta`, which only scriviNumerata supplies.
            return n.registra(
                db, {letta, scheda, correzione(letta, scheda, n.campoData, n.campoNumero)}, scrivi);
        });
}

// The order matters: primaDiStampare comes before the button's state is read, and assesta comes
// last, so an unavailable print does not touch the card. A window without a preview button gets
// false for a preview.
bool FinestraArchivio::prontaStampa(bool anteprima)
{
    if (!primaDiStampare())
        return false;
    QPushButton *pulsante = anteprima ? CmdAnteprima : CmdStampa;
    return pulsante && pulsante->isEnabled() && haScheda() && !isNuova() && assesta();
}

// The document is printed only after prontaStampa has agreed; false covers both a print not
// started and one that stampaDocumento reports as failed.
bool FinestraArchivio::StampaDocumento(bool anteprima)
{
    return prontaStampa(anteprima) && stampaDocumento(anteprima);
}

void FinestraArchivio::comandoStampa()
{
    StampaDocumento(false);
}

void FinestraArchivio::keyPressEvent(QKeyEvent *evento)
{
    // F11 and F12 wherever the focus is, each doing nothing while its button is disabled.
    if (evento->key() == Qt::Key_F11 || evento->key() == Qt::Key_F12) {
        const bool anteprima = evento->key() == Qt::Key_F11;
        // Run through Guardia under the button's handler name, as the key does not pass through
        // the guarded click connection.
        Guardia::esegui(Guardia::dettaglio::nome(this),
                        anteprima ? QStringLiteral("CmdAnteprima_Click")
                                  : QStringLiteral("CmdStampa_Click"),
                        [this, anteprima] {
                            if (anteprima)
                                StampaDocumento(true);
                            else
                                comandoStampa();
                        });
        // The key is used up even when nothing was printed, so the base class does not handle it
        // as well.
        return;
    }
    // Applies to an Enter that the focused widget did not accept. Left to the base dialog, it
    // could press the default button instead of moving to the next field.
    if (m_descrizione.invioAvanza &&
        (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    FinestraScheda::keyPressEvent(evento);
}
