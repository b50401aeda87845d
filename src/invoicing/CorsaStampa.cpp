/*
 * Guides the printing of numbered documents, from the check of the first number to the closing
 * message. It serves two orders of work: confermaEMemorizza stores after the user's approval,
 * while stampaRiservati prints documents already in the archive and takes back those not printed
 * or not approved. The numbers removed and those that had to stay pass from Ritiro into
 * FineRiservata, which messaggioFineCorsa turns into text. Printing, storing and deleting come in
 * as functions, so the same steps work for different kinds of document.
 */
#include "invoicing/CorsaStampa.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "printing/LavoroUnico.h"

#include <cmath>

namespace CorsaStampa {

// Progressivi::ritira decides what may go; this records its decision as document numbers, not
// positions.
Ritiro ritiraDocumenti(db::Database &db, const Progressivi::Serie &serie,
                       const std::vector<Progressivi::Documento> &documenti,
                       const std::function<void(std::size_t)> &elimina)
{
    // Flags set during the withdrawal and read afterwards, so that ritirate follows the order of
    // documenti whatever order the deletions take.
    std::vector<bool> ritirato(documenti.size(), false);
    const std::vector<std::size_t> tenuti =
        Progressivi::ritira(db, serie, documenti, [&](std::size_t j) {
            elimina(j);
            ritirato[j] = true;
        });
    Ritiro r;
    for (std::size_t j = 0; j < documenti.size(); ++j)
        if (ritirato[j])
            r.ritirate.push_back(documenti[j].numero);
    for (std::size_t j : tenuti)
        r.tenute.push_back(documenti[j].numero);
    return r;
}

Inizio confermaInizio(db::Database &db, const Progressivi::Serie &serie, const QDate &data,
                      qint32 primo, bool proposto, Messaggi &messaggi)
{
    Inizio inizio;
    // A number the window proposed goes through without the question about a gap.
    if (proposto)
        return inizio;
    switch (Progressivi::chiediVuoto(db, serie, data, primo, messaggi)) {
    case Progressivi::Vuoto::Nessuno:
        break;
    case Progressivi::Vuoto::Ammesso:
        inizio.vuotoAmmesso = true;
        break;
    case Progressivi::Vuoto::Rifiutato:
        inizio.prosegui = false;
        inizio.prossimo = Progressivi::prossimoNellAnno(db, serie, data);
        break;
    }
    return inizio;
}

QString controllaPrimoNumero(const QString &testo, const QString &errato)
{
    const auto primo = Formato::leggiNumero(testo);
    // 7 goes on to the range check; 0, -3 and 7.5 give errato. The empty case is tested first
    // because *primo needs a value.
    if (!primo || *primo < 1 || std::floor(*primo) != *primo)
        return errato;
    return Progressivi::controllaIntervallo(*primo);
}

// True when every document went through, false at the first failed print or confirmed cancel.
bool stampaTutti(int totale, const Avanzamento &o, Messaggi &messaggi,
                 const QString &domandaAnnulla, const std::function<bool(int)> &stampa)
{
    for (int i = 0; i < totale; ++i) {
        // Comes before the cancel test, so a cancel clicked while the window processes its events
        // here stops this very document.
        if (o.avanzamento)
            o.avanzamento(i + 1, totale);
        if (o.annullaRichiesto && o.annullaRichiesto()) {
            // Withdrawn before asking: after a "No" the run goes on, and the old request would
            // otherwise raise the question again at the next document.
            if (o.ritiraAnnulla)
                o.ritiraAnnulla();
            if (messaggi.domanda(domandaAnnulla, QStringLiteral("Torchivar"),
                                 Messaggi::Icona::Esclamazione))
                return false;
        }
        if (!stampa(i))
            return false;
    }
    return true;
}

// False covers both a "No" and a database error. Documents memorizza reports as not stored give a
// warning, and the result is still true.
bool confermaEMemorizza(Messaggi &messaggi, const QString &domanda,
                        const std::function<QStringList()> &memorizza, const QString &perdita,
                        const QString &modulo, const QString &intestazione,
                        QStringList &nonMemorizzati)
{
    if (!messaggi.domanda(domanda, QStringLiteral("Torchivar"), Messaggi::Icona::Informazione))
        return false;
    try {
        nonMemorizzati = memorizza();
    } catch (const db::DbError &e) {
        messaggi.errore(Messaggi::conMotivo(
            perdita, ErroriDatabase::Registra(e, modulo, QStringLiteral("memorizza"))));
        return false;
    }
    if (!nonMemorizzati.isEmpty())
        messaggi.avviso(intestazione + nonMemorizzati.join(QLatin1Char('\n')));
    return true;
}

FineRiservata stampaRiservati(const QString &lavoro, int totale, const Avanzamento &o,
                              Messaggi &messaggi, const QString &domandaAnnulla,
                              const std::function<bool(int)> &stampa, const QString &domanda,
                              const std::function<Ritiro(int, int)> &ritira)
{
    FineRiservata fine;
    int passate = 0;
    {
        // The documents the pass hands over go out together, as one job, once it ends.
        Stampa::LavoroUnico unico(lavoro);
        // The result is not needed: a cancel leaves passate short with fallita unset, while a
        // failed print sets fallita.
        stampaTutti(totale, o, messaggi, domandaAnnulla, [&](int i) {
            if (!stampa(i)) {
                fine.fallita = true;
                return false;
            }
            ++passate;
            return true;
        });
        // Documents passed so far were just handed over; the joint job goes out here. Those it
        // could not print are taken off the end of the count: 5 passed and 2 not printed give 3,
        // and ritira then starts at position 3.
        const int nonStampate = unico.invia();
        if (nonStampate > 0)
            fine.fallita = true;
        fine.stampate = passate - nonStampate;
    }
    if (fine.stampate < totale) {
        const Ritiro r = ritira(fine.stampate, totale);
        fine.tenute = r.tenute;
        // After a plain cancel the numbers taken back are not listed, so the closing message does
        // not mention them.
        if (fine.fallita)
            fine.nonStampate = r.ritirate;
        if (fine.stampate == 0)
            return fine;
    }
    // An empty question counts as a yes, which stampaDocumento relies on.
    fine.confermata = domanda.isEmpty() || messaggi.domanda(domanda, QStringLiteral("Torchivar"),
                                                            Messaggi::Icona::Informazione);
    if (!fine.confermata) {
        // These exist on paper but no longer in the archive, hence distruggere. The kept numbers
        // are appended, since the first withdrawal may have left some in tenute.
        const Ritiro r = ritira(0, fine.stampate);
        fine.distruggere = r.ritirate;
        fine.tenute.insert(fine.tenute.end(), r.tenute.begin(), r.tenute.end());
    }
    return fine;
}

// A run of one, without progress, cancel or final question, so stampate ends as 1 or 0.
FineRiservata stampaDocumento(const QString &lavoro, Messaggi &messaggi,
                              const std::function<bool()> &stampa,
                              const std::function<Ritiro()> &ritira, const QString &documenti,
                              const QString &archivio)
{
    QString motivo;
    const FineRiservata fine = stampaRiservati(
        lavoro, 1, {}, messaggi, {}, [&](int) { return stampa(); }, {},
        [&](int, int) {
            // FineRiservata receives the numbers but not the reason, so it is copied out here for
            // the message below.
            Ritiro r = ritira();
            motivo = r.motivo;
            return r;
        });
    if (fine.stampate == 1)
        return fine;
    QStringList righe;
    if (const QString testo = messaggioFineCorsa(documenti, fine, archivio); !testo.isEmpty())
        righe << testo;
    if (!motivo.isEmpty())
        righe << motivo
              << QStringLiteral("Il documento resta in archivio senza essere stato stampato: "
                                "ristamparlo dall'%1.")
                     .arg(archivio);
    if (!righe.isEmpty())
        messaggi.avviso(righe.join(QLatin1Char('\n')));
    return fine;
}

// Gives an empty text when both lists are empty; callers use that to show nothing.
QString messaggioRitiro(const QString &documenti, const std::vector<qint32> &distruggere,
                        const std::vector<qint32> &tenute, const QString &archivio)
{
    QStringList righe;
    if (!distruggere.empty())
        righe << QStringLiteral("%1 stampate e non salvate in archivio, n. %2: distruggere le "
                                "copie stampate, perché questi documenti non sono in archivio e "
                                "i loro numeri possono essere assegnati ad altri documenti.")
                     .arg(documenti, Progressivi::elencoNumeri(distruggere));
    if (!tenute.empty())
        righe << QStringLiteral("%1 rimaste in archivio, n. %2: un'altra postazione ha già "
                                "emesso numeri successivi, e toglierle lascerebbe un vuoto nella "
                                "numerazione. Se non sono state stampate correttamente, "
                                "ristamparle dall'%3.")
                     .arg(documenti, Progressivi::elencoNumeri(tenute), archivio);
    return righe.join(QLatin1Char('\n'));
}

QString messaggioFineCorsa(const QString &documenti, const FineRiservata &fine,
                           const QString &archivio)
{
    if (!fine.fallita)
        return messaggioRitiro(documenti, fine.distruggere, fine.tenute, archivio);
    QStringList righe;
    righe << (fine.stampate == 0
                  ? QStringLiteral("La stampa non è riuscita: non è stato stampato nessun "
                                   "documento.")
                  : QStringLiteral("La stampa non è riuscita dopo %1 documenti stampati: i "
                                   "successivi non sono stati stampati.")
                        .arg(fine.stampate));
    if (!fine.nonStampate.empty())
        righe << QStringLiteral("%1 non stampate, n. %2: tolte dall'archivio.")
                     .arg(documenti, Progressivi::elencoNumeri(fine.nonStampate));
    // A failed run may also have kept numbers, or printed copies to destroy after a "No", so that
    // text follows the failure's own.
    if (const QString resto = messaggioRitiro(documenti, fine.distruggere, fine.tenute, archivio);
        !resto.isEmpty())
        righe << resto;
    return righe.join(QLatin1Char('\n'));
}

} // namespace CorsaStampa
