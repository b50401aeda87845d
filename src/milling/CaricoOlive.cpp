/*
 * Stores one olive intake from the texts typed in a window, as a row in Movimenti and a matching
 * row in Movimenti_Carico. Salva drives the work in a loop: fill in missing numbers, run the
 * checks, then write both rows in one transaction. A weighing number already in use leads to a
 * question, and the answer sends the loop round again. The checks and the later conversions read
 * the boxes through the same rules, so a text that passed Controllo can be converted without
 * testing it again.
 */
#include "milling/CaricoOlive.h"

#include "foundation/Ambiente.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Limiti.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <cmath>

namespace CaricoOlive {

namespace {

// The boxes' labels as the window shows them, for the messages.
const QString CasellaKg = QStringLiteral("Quantità (Kg)");
const QString CasellaPesata = QStringLiteral("Numero Pesata");
const QString CasellaNBC = QStringLiteral("Numero Bolla di carico");

const Formato::RegolaNumero RegolaKg{true, true, QStringLiteral("chili"), 1.0,
                                     double(KgMassimiLotto)};
// Weighing and intake-note numbers run from 1 to the highest number the archive keeps.
const Formato::RegolaNumero RegolaNumeroDoc{true, true, {}, 1.0, 2147483647.0};
// The fees start from 0 and have no upper bound, unlike the quantities and document numbers above.
const Formato::RegolaNumero RegolaCompenso{false, false, {}, 0.0, std::nullopt};

// Controllo and KgOlive both read the quantity here, so they cannot disagree on what is
// acceptable. Only the message for a figure above the maximum is replaced.
Formato::LetturaCasella leggiKg(const QString &t)
{
    Formato::LetturaCasella l = Formato::leggiCasella(t, CasellaKg, RegolaKg);
    if (l.errore == Formato::ErroreNumero::SopraMassimo)
        l.messaggio = Limiti::controllaKg(*Formato::leggiNumero(t), QStringLiteral("Un lotto"),
                                          QStringLiteral("olive"), CasellaKg);
    return l;
}

// A whole number typed in a box (weighing, intake note); nothing for an empty text, a text that
// is no number, a number with a decimal part (never cut behind the user's back) or one below 1.
std::optional<qint64> intero(const QString &testo)
{
    // The box name is left empty because the message is discarded here; the rule's upper bound
    // also keeps the cast below in range.
    const auto l = Formato::leggiCasella(testo, {}, RegolaNumeroDoc);
    if (!l.ok() || !l.valore)
        return std::nullopt;
    return static_cast<qint64>(*l.valore);
}

QString testo(qint64 n)
{
    return QString::number(n);
}

// The search covers the whole of Movimenti, whatever the producer or the entry day. The query
// selects a constant, so a null result can only mean that no row matched.
bool pesataOccupata(db::Database &db, qint64 numero)
{
    return !db.scalar(QStringLiteral("SELECT 1 FROM Movimenti WHERE \"Numero Pesata\" = ? LIMIT 1"),
                      {numero})
                .isNull();
}

} // namespace

std::optional<qint64> KgOlive(const QString &t)
{
    const auto l = leggiKg(t);
    if (!l.ok() || !l.valore)
        return std::nullopt;
    return static_cast<qint64>(*l.valore);
}

QString ProponiNBC(db::Database &db, const QString &attuale)
{
    if (!attuale.trimmed().isEmpty())
        return attuale;
    // MAX is null both when the table is empty and when no row has an NBC. The result is cut to a
    // whole number before adding 1, so 41 gives 42.
    const QVariant max = db.scalar(QStringLiteral("SELECT MAX(NBC) FROM Movimenti"));
    if (max.isNull())
        return QStringLiteral("1");
    return testo(static_cast<qint64>(std::floor(max.toDouble())) + 1);
}

QString ProponiPesata(db::Database &db, const QString &attuale, const ContestoParametri &parametri)
{
    // Blank and "0" both ask for a proposal. A text such as "abc" gives no number and is returned
    // unchanged, so that Controllo can refuse it.
    const auto typed = Formato::leggiNumero(attuale);
    if (!attuale.trimmed().isEmpty() && (!typed || *typed != 0))
        return attuale;
    // The step is rounded to a whole number first, so a setting of 0.4 becomes 0 and then 1. A
    // step of 0 would propose the last weighing number again.
    qint64 passo = static_cast<qint64>(Formato::arrotonda(
        FUNZIONI::ValoreNumerico(parametri.valore(QStringLiteral("PassoPesata"))), 0));
    if (passo == 0)
        passo = 1;
    // The last weighing of the latest entry day (not the highest number).
    db::Statement st = db.query(QStringLiteral("SELECT NPesata FROM Movimenti_Carico ORDER BY "
                                               "\"Data Entrata\" DESC, NPesata DESC LIMIT 1"));
    if (!st.next())
        return QStringLiteral("1");
    // If the latest day ends at 15 and an earlier day reached 120, a step of 1 proposes 16. That
    // number may already be taken; Salva finds out when it writes.
    const double ultimo = FUNZIONI::ValoreNumerico(st.value(0));
    return Formato::testoNumero(ultimo + double(passo));
}

void ProponiNumeri(db::Database &db, Dati &dati, const ContestoParametri &parametri)
{
    dati.nbc = ProponiNBC(db, dati.nbc);
    dati.nPesata = ProponiPesata(db, dati.nPesata, parametri);
}

// Stops at the first failure and leaves msgErr untouched on success. Salva depends on this check
// having passed before it dereferences the converted quantity and numbers.
bool Controllo(const Dati &dati, QString &msgErr, const ContestoParametri &parametri)
{
    if (!FUNZIONI::DataValida(dati.dataEntrata) ||
        !FUNZIONI::DataInCampagna(dati.dataEntrata, parametri)) {
        msgErr = QStringLiteral("Data di Carico non valida");
        return false;
    }
    // An empty box keeps its own request; a typed text is refused naming the box and why.
    const auto casella = [&msgErr](const Formato::LetturaCasella &l, const QString &vuoto) {
        if (l.ok())
            return true;
        msgErr = l.errore == Formato::ErroreNumero::Vuoto ? vuoto : l.messaggio;
        return false;
    };
    if (!casella(leggiKg(dati.kgOlive), QStringLiteral("Inserire quantità di olive da caricare")))
        return false;
    if (!casella(Formato::leggiCasella(dati.nPesata, CasellaPesata, RegolaNumeroDoc),
                 QStringLiteral("Inserire numero scontrino di pesata")))
        return false;
    if (!casella(Formato::leggiCasella(dati.nbc, CasellaNBC, RegolaNumeroDoc),
                 QStringLiteral("Inserire numero bolletta di pesata")))
        return false;
    // The shown text is tested, not the position: tipoOlive starts at 0, which is also a valid
    // choice, so it cannot tell that nothing was chosen.
    if (dati.tipoOliveTesto.isEmpty()) {
        msgErr = QStringLiteral("Specificare il tipo di Olive");
        // A new archive names no olive kind: the list offers only empty rows until the office
        // names them.
        if (parametri.valore(QStringLiteral("TipoOliveA")).toString().trimmed().isEmpty() &&
            parametri.valore(QStringLiteral("TipoOliveB")).toString().trimmed().isEmpty())
            msgErr += QStringLiteral(": i tipi di olive non sono ancora stati indicati. Indicarli "
                                     "in Parametri > Parametri di base, scheda \"Olive\", colonna "
                                     "\"Descrizione\" delle righe TIPO 1 e TIPO 2, poi riaprire "
                                     "il carico.");
        return false;
    }
    if (!FUNZIONI::CampoValido(dati.provProduzione, 0)) {
        msgErr = QStringLiteral("Inserire provincia di produzione delle olive caricate");
        return false;
    }
    // The fees agreed by hand may stay empty; a text there is a number, never read as 0.
    if (!casella(Formato::leggiCasella(dati.euro, QStringLiteral("Corr. (Euro)"), RegolaCompenso),
                 {}) ||
        !casella(
            Formato::leggiCasella(dati.kgOlio, QStringLiteral("Olio/Olive (Kg)"), RegolaCompenso),
            {}))
        return false;
    return true;
}

// Skipped boxes leave no gap: "12", "", "7", "", "" becomes "12,7". Box 1 is not tested, so if it
// is empty and box 2 holds "7" the list is ",7".
QString ElencoCestelli(const std::array<QString, 5> &cestelli)
{
    QString elenco = cestelli[0];
    for (int i = 1; i < 5; ++i)
        if (FUNZIONI::CampoValido(cestelli[i], -1))
            elenco += QLatin1Char(',') + cestelli[i];
    return elenco;
}

namespace {

enum class Scrittura { Fatta, Occupata };

// The lot and its weighing, inside the caller's transaction.
Scrittura scrivi(db::Transaction &tx, const Dati &dati, qint64 kg, qint64 &nMovimento)
{
    db::Database &db = tx.database();
    const qint64 pesata = *intero(dati.nPesata);
    const qint64 nbc = *intero(dati.nbc);
    if (pesataOccupata(db, pesata))
        return Scrittura::Occupata;
    const QDate entrata = Formato::leggiData(dati.dataEntrata);
    // The clock is read once so that the lot and its weighing carry the same time.
    const QTime ora = Ambiente::adesso().time();
    // Any position other than 0 is stored as 1, and the same value sets the BIO flag.
    const int tipo = dati.tipoOlive == 0 ? 0 : 1;
    db.execute(
        QStringLiteral(
            "INSERT INTO Movimenti (ClienteID, \"Data Entrata\", OraEntrata, \"Kg Olive\", "
            "NBC, Cestelli, QualitaOliveID, \"Numero Pesata\", AltrePesate, Prov, "
            "TipoOlive, BIO, Stato, ModelloF, IDTerreno, CorrispettivoManualeDenaro, "
            "CorrispettivoManualeNatura, OliveAcquistate) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'CARICATO', 'NESSUNO', ?, ?, ?, 0)"),
        {dati.produttore, entrata, ora, kg, nbc, ElencoCestelli(dati.cestelli), dati.qualitaOliveID,
         pesata, dati.altrePesate, dati.provProduzione, tipo, tipo != 0, dati.terreno,
         FUNZIONI::ValoreNumerico2(dati.euro), FUNZIONI::ValoreNumerico2(dati.kgOlio)});
    // Must be read before the second insert, which would replace it with the id of the weighing
    // row.
    nMovimento = db.lastInsertRowId();
    // Always five entries, with null for a box that is not valid, so each value stays in its own
    // Cestello column: "12", "", "7" binds 12, null, 7, null, null.
    QVariantList cestelli;
    for (const QString &c : dati.cestelli)
        cestelli << (FUNZIONI::CampoValido(c, -1) ? QVariant(FUNZIONI::ValoreNumerico2(c))
                                                  : QVariant());
    db.execute(QStringLiteral(
                   "INSERT INTO Movimenti_Carico (Nmovimento, NPesata, \"Data Entrata\", "
                   "OraEntrata, Ora, \"Kg Olive\", OliveAcquistate, Cestello1, Cestello2, "
                   "Cestello3, Cestello4, Cestello5, NRicevutaCaricoOlive, QualitaOliveID, Prov, "
                   "CodProduttore, Molisci, Molito) "
                   "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
               QVariantList{nMovimento, pesata, entrata, ora, ora, kg} + cestelli +
                   QVariantList{nbc, dati.qualitaOliveID, dati.provProduzione, dati.produttore});
    return Scrittura::Fatta;
}

} // namespace

// The proposed numbers and any answer stay in dati even when the save ends refused, cancelled or
// in error.
Esito Salva(db::Database &db, Dati &dati, const ContestoParametri &parametri, Messaggi &messaggi)
{
    Esito esito;
    for (;;) {
        // Repeated on every round because the answer to the question may be "0", which is replaced
        // by a new proposal. An answer that is no number is refused by the checks below and ends
        // the save.
        ProponiNumeri(db, dati, parametri);
        QString msgErr;
        if (!Controllo(dati, msgErr, parametri)) {
            messaggi.informazione(msgErr);
            esito.stato = Esito::Stato::Rifiutato;
            return esito;
        }
        const qint64 kg = *KgOlive(dati.kgOlive);
        Scrittura fatto = Scrittura::Occupata;
        qint64 nMovimento = 0;
        try {
            db::Transaction tx(db);
            fatto = scrivi(tx, dati, kg, nMovimento);
            if (fatto == Scrittura::Fatta)
                tx.commit();
        } catch (const db::DbError &e) {
            // Another workstation stored the same number between the check and the insert:
            // the unique index refuses it, and the user is asked as for a number found taken.
            if (!e.isUniqueViolation() || !pesataOccupata(db, *intero(dati.nPesata))) {
                // A unique violation also ends here when the weighing number is not found in the
                // archive, since asking for another number would not resolve it.
                messaggi.errore(ErroriDatabase::Registra(e, QStringLiteral("FrmCarico"),
                                                         QStringLiteral("CmdOk_Click")));
                esito.stato = Esito::Stato::Errore;
                return esito;
            }
            fatto = Scrittura::Occupata;
        }
        // The transaction has ended by this point, so it is not held open while the user answers
        // the question below.
        if (fatto == Scrittura::Fatta) {
            esito.stato = Esito::Stato::Salvato;
            esito.nMovimento = nMovimento;
            esito.kgOlive = kg;
            return esito;
        }
        // If 120 is taken, 121 is offered without checking that it is free; the next round does
        // that.
        const qint64 proposta = *intero(dati.nPesata) + 1;
        const auto risposta = messaggi.input(
            QStringLiteral("Il numero di pesata esiste inserito già presente in archivio. "
                           "Inserire nuovo numero di pesata :"),
            QStringLiteral("Numero Pesata"), testo(proposta));
        if (!risposta || risposta->trimmed().isEmpty()) {
            esito.stato = Esito::Stato::Annullato;
            return esito;
        }
        dati.nPesata = risposta->trimmed();
    }
}

} // namespace CaricoOlive
