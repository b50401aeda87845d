/*
 * Turns a chosen period into a list of lots and records a pre-printed form number against one of
 * them, as confirmed or as voided. A step reads the number box, checks that the number is free,
 * prints, asks the user, and then writes through conferma or annulla. Both go through registra,
 * which repeats the check, writes the lot and advances the counter in one transaction, then
 * reloads the shared settings. Follow-up documents run only after that commit, so their failure
 * cannot undo the recorded number.
 */
#include "declarations/CorsaModelliF.h"

#include "declarations/SeguitiModelloF.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "invoicing/FatturaLotto.h"
#include "printing/Uscita.h"

#include <QRegularExpression>

namespace CorsaModelliF {

// Both dates must lie in the season before they are compared, so the order check only sees dates
// that passed the first test. An empty text means the period is accepted; anything else is the
// message for the user.
QString controllaPeriodo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    if (!FUNZIONI::DataInCampagna(dal, parametri) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return {};
}

std::vector<qint64> selezione(db::Database &db, const QDate &dal, const QDate &al)
{
    std::vector<qint64> lotti;
    // The upper bound is the day after `al`, compared with a strict less-than, so values carrying
    // a time on the last day are still taken: for 1 to 3 November the query asks for dates before
    // 4 November.
    db::Statement st = db.query(
        QStringLiteral("SELECT \"NMovimento\" FROM \"Movimenti\" WHERE \"Data Molitura\" >= ? "
                       "AND \"Data Molitura\" < ? ORDER BY \"Data Entrata\", "
                       "CAST(\"Numero Pesata\" AS TEXT)"),
        {dal, al.addDays(1)});
    while (st.next())
        lotti.push_back(st.value(0).toLongLong());
    return lotti;
}

bool Corsa::avanti()
{
    // The position never passes the count, which keeps lottoCorrente within the list. An empty
    // selection has position 1 and total 0, so it already counts as being at its end and the
    // position stays at 1.
    if (ultimo())
        return false;
    ++m_posizione;
    return true;
}

QString Corsa::testoPosizione() const
{
    return QStringLiteral("MODELLO 'F' : %1/%2").arg(m_posizione).arg(totale());
}

QString messaggioNumeroNonValido()
{
    return QStringLiteral("Numero modello F non valido: scrivere il numero del modulo, da 1 a 9 "
                          "cifre.");
}

QString messaggioNumeroUsato(qint64 numero, qint64 lotto)
{
    return QStringLiteral("Il numero di modello F %1 è già stato usato (lotto %2).")
        .arg(ModelloF::formatoNumero(numero))
        .arg(lotto);
}

// Looks first among the declared numbers, where the database can compare directly, and only then
// inside the text lists of voided ones. A declared match wins even if a lower lot holds the number
// as voided. The lot being worked on is not excluded, so its own current number also counts as
// used.
std::optional<qint64> lottoConNumero(db::Database &db, qint64 numero)
{
    const QVariant dichiarato =
        db.scalar(QStringLiteral("SELECT \"NMovimento\" FROM \"Movimenti\" WHERE \"NmodelloF\" = ? "
                                 "ORDER BY \"NMovimento\" LIMIT 1"),
                  {numero});
    if (!dichiarato.isNull())
        return dichiarato.toLongLong();
    // The voided numbers are lists of numbers separated by blanks, each as it was typed. Only
    // the few lots holding a list are read, from their own index, and of those only the lists
    // where the number's digits appear (a typed number equal to it, leading zeros or a sign
    // aside, holds them); no order is asked, so that no lot beyond them is read, and the lowest
    // lot wins as it always has.
    static const QRegularExpression separatori(QStringLiteral("\\s+"));
    QString cifre = QString::number(numero);
    // The text search looks for digits alone; the sign is judged later by the whole-number
    // comparison.
    cifre.remove(QLatin1Char('-'));
    db::Statement st = db.query(
        QStringLiteral("SELECT \"NMovimento\", \"ModelliF_Annullati\" FROM \"Movimenti\" WHERE "
                       "\"ModelliF_Annullati\" > '' AND instr(\"ModelliF_Annullati\", ?) > 0"),
        {cifre});
    std::optional<qint64> primo;
    while (st.next()) {
        const qint64 lotto = st.value(0).toLongLong();
        // Rows arrive in no set order, so a lot that cannot lower the result is skipped before its
        // list is split.
        if (primo && lotto >= *primo)
            continue;
        const QStringList numeri = st.value(1).toString().split(separatori, Qt::SkipEmptyParts);
        for (const QString &n : numeri) {
            bool ok = false;
            // The text search only narrows the candidates. For 12, the lists "112 7" and "0012 7"
            // both contain the digits, but only the second has an entry equal to 12. An entry that
            // is not a number gives 0 with `ok` false and must not match.
            if (n.toLongLong(&ok) == numero && ok) {
                primo = lotto;
                break;
            }
        }
    }
    return primo;
}

namespace {

// Stores the next number to offer, so recording 125 leaves 126. Only the first row of the settings
// table is touched, and the call belongs inside the caller's transaction so that counter and lot
// change together.
void scriviContatore(db::Database &db, qint64 numero)
{
    db.execute(QStringLiteral("UPDATE \"Parametri\" SET \"MODELLOF\" = ? WHERE rowid = (SELECT "
                              "rowid FROM \"Parametri\" ORDER BY rowid LIMIT 1)"),
               {ModelloF::formatoNumero(numero + 1)});
}

// Adds one number at the end of the blank-separated list that lottoConNumero splits. A blank list
// yields the number alone, with no leading separator: "118" and 120 give "118 120".
QString accoda(const QVariant &annullati, const QString &numero)
{
    const QString elenco = FUNZIONI::TestoNonNullo(annullati).trimmed();
    return elenco.isEmpty() ? numero : elenco + QLatin1Char(' ') + numero;
}

// The common frame of conferma and annulla: `scrivi` holds the lot's own update and runs only if
// the number is still free. A refusal returns before anything is written and always names the lot
// holding the number, which callers rely on when they build the message.
template<class Scrivi>
Registrazione registra(db::Database &db, qint64 numero, Scrivi scrivi)
{
    Registrazione r;
    db::Transaction t(db);
    if (const auto lotto = lottoConNumero(db, numero)) {
        r.lottoConNumero = lotto;
        return r;
    }
    scrivi();
    scriviContatore(db, numero);
    t.commit();
    r.riuscita = true;
    // Reloading waits for the commit, so the settings in memory take the new counter only once it
    // is really stored.
    ContestoParametri::corrente().ricarica();
    return r;
}

} // namespace

// Example: a lot already "STAMPATO" with number 120 and confirmed with 125 ends with 125 as its
// number, 120 added to its voided list, and the counter at 126.
Registrazione conferma(db::Database &db, qint64 nMovimento, qint64 numero)
{
    return registra(db, numero, [&] {
        db::Statement st = db.query(
            QStringLiteral("SELECT \"ModelloF\", \"NmodelloF\", \"ModelliF_Annullati\" FROM "
                           "\"Movimenti\" WHERE \"NMovimento\" = ?"),
            {nMovimento});
        QVariant annullati;
        if (st.next()) {
            annullati = st.value(2);
            // A lot declared before keeps its former form's number among the voided ones, so
            // that every used form stays recorded.
            const bool stampato =
                FUNZIONI::TestoNonNullo(st.value(0)).trimmed() == QLatin1String("STAMPATO");
            const qint64 precedente = qint64(FUNZIONI::ValoreNumerico(st.value(1)));
            // Both conditions are needed: a number on a lot not marked as printed is not carried
            // over, and zero or less means there is no former number to keep.
            if (stampato && precedente > 0)
                annullati = accoda(annullati, ModelloF::formatoNumero(precedente));
        }
        db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"ModelloF\" = 'STAMPATO', "
                                  "\"NmodelloF\" = ?, \"ModelliF_Annullati\" = ? WHERE "
                                  "\"NMovimento\" = ?"),
                   {numero, annullati, nMovimento});
    });
}

// Touches only the voided list; the lot's declaration state and declared number stay as they were.
// The number is stored as typed, without outer blanks, while the check and the counter use its
// numeric value.
Registrazione annulla(db::Database &db, qint64 nMovimento, qint64 numero,
                      const QString &testoNumero)
{
    return registra(db, numero, [&] {
        const QVariant annullati =
            db.scalar(QStringLiteral("SELECT \"ModelliF_Annullati\" FROM \"Movimenti\" WHERE "
                                     "\"NMovimento\" = ?"),
                      {nMovimento});
        db.execute(QStringLiteral("UPDATE \"Movimenti\" SET \"ModelliF_Annullati\" = ? WHERE "
                                  "\"NMovimento\" = ?"),
                   {accoda(annullati, testoNumero.trimmed()), nMovimento});
    });
}

bool stampaSoppressa(const ContestoParametri &parametri)
{
    // The comparison is exact apart from outer blanks, so "si" in lower case does not suppress
    // printing.
    return FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("StampaSoppressaModelloF")))
               .trimmed() == QLatin1String("SI");
}

bool stampa(const QStringList &righe, Stampa::ImpostazioniStampa impostazioni, bool anteprima)
{
    // The settings are received by value, so forcing the preview flag and the single copy does not
    // alter the caller's own. The copy count is held both as text and as a number, and both must
    // say one.
    impostazioni.ModoAnteprima = anteprima;
    impostazioni.CopieStampa = QStringLiteral("1");
    impostazioni.CopieStampaDiretta = 1;
    if (!Stampa::ScriviFileStampa(righe, impostazioni))
        return false;
    return Stampa::InviaStampa(impostazioni);
}

// Settings and messages are fetched when a follow-up runs, not when this set is built, so each
// call uses those current at that moment. The self-invoice callback is also looked up at each
// call, and nothing happens if none is registered.
Seguiti seguitiProgramma()
{
    Seguiti s;
    s.fattura = [](db::Database &db, qint64 lotto) {
        FatturaLotto::emetti(db, lotto, ContestoParametri::corrente(), Messaggi::corrente());
    };
    s.autofattura = [](db::Database &db, qint64 lotto) {
        if (const auto &f = SeguitiModelloF::autofattura())
            f(db, lotto, ContestoParametri::corrente(), Messaggi::corrente());
    };
    return s;
}

namespace {

// A follow-up that fails is told to the user; the declaration stays recorded.
void seguito(const std::function<void(db::Database &, qint64)> &f, db::Database &db, qint64 lotto,
             Messaggi &messaggi, const QString &cosa)
{
    if (!f)
        return;
    const QString premessa =
        QStringLiteral("Il modello F del lotto %1 è stato registrato, ma %2 non è riuscita")
            .arg(lotto)
            .arg(cosa);
    try {
        f(db, lotto);
    } catch (const db::DbError &e) {
        // The specific handlers stand before the general one because the first matching handler
        // wins. A database error is also registered, while a refused action shows its own message
        // as a warning, without the premise.
        messaggi.errore(Messaggi::conMotivo(
            premessa, ErroriDatabase::Registra(e, QStringLiteral("CorsaModelliF"), cosa)));
    } catch (const AzioneRifiutata &e) {
        messaggi.avviso(e.messaggio());
    } catch (const std::exception &e) {
        messaggi.errore(Messaggi::conMotivo(premessa, QString::fromUtf8(e.what())));
    }
}

} // namespace

Esito eseguiPasso(db::Database &db, const Passo &passo, Messaggi &messaggi,
                  const std::function<bool()> &stampa, const Seguiti &seguiti)
{
    const auto numero = ModelloF::leggiNumero(passo.numeroBox);
    if (!numero) {
        messaggi.avviso(messaggioNumeroNonValido());
        return Esito::Rifiutato;
    }
    // This check comes before printing so that a number already recorded does not consume a form.
    if (const auto lotto = lottoConNumero(db, *numero)) {
        messaggi.avviso(messaggioNumeroUsato(*numero, *lotto));
        return Esito::Rifiutato;
    }
    // Printing is skipped only when it is suppressed and the step is not graphic; a graphic step
    // prints even with suppression on.
    if ((passo.grafica || !passo.soppressa) && !stampa())
        return Esito::NonStampato;

    // With suppression on, the step counts as confirmed without a question, so it can never reach
    // the voiding branch.
    const bool confermato =
        passo.soppressa ||
        messaggi.domanda(
            QStringLiteral("Il modello F è stato stampato correttamente, aggiorno il progressivo?"),
            QStringLiteral("Conferma stampa"), Messaggi::Icona::Informazione);
    if (confermato) {
        // The number may have been taken while the user was printing or answering, so the result
        // of the second check must be handled here as well.
        const Registrazione r = conferma(db, passo.nMovimento, *numero);
        if (!r.riuscita) {
            messaggi.avviso(messaggioNumeroUsato(*numero, *r.lottoConNumero));
            return Esito::Rifiutato;
        }
        // A missing producer and producer 0 both end the step without follow-ups; the confirmation
        // stands in either case.
        if (passo.produttore && *passo.produttore != 0) {
            seguito(seguiti.fattura, db, passo.nMovimento, messaggi,
                    QStringLiteral("la fattura di molitura"));
            seguito(seguiti.autofattura, db, passo.nMovimento, messaggi,
                    QStringLiteral("l'autofattura della sansa"));
        }
        return Esito::Confermato;
    }
    if (!messaggi.domanda(QStringLiteral("Modello 'F' annullato ?"), QStringLiteral("Torchivar"),
                          Messaggi::Icona::Esclamazione, true))
        return Esito::Nessuno;
    // The text of the box goes along with the parsed number because the voided list keeps it as
    // typed.
    const Registrazione r = annulla(db, passo.nMovimento, *numero, passo.numeroBox);
    if (!r.riuscita) {
        messaggi.avviso(messaggioNumeroUsato(*numero, *r.lottoConNumero));
        return Esito::Rifiutato;
    }
    return Esito::Annullato;
}

} // namespace CorsaModelliF
