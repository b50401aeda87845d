/*
 * Turns a chosen range of receipts into paper. Controllo checks the range, selezione turns it into
 * an ordered list of lot numbers, and stampa goes through that list, reading each lot with
 * ricevuta and passing the result to the printer layout. The steps share no state: the lot number
 * is what links them, and each lot is read from the database again when its turn comes. selezione
 * does not rely on Controllo having run, since it returns no list for bounds it cannot read.
 */
#include "invoicing/StampaDifferitaRicevute.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "invoicing/RicevutaCDeposito.h"
#include "printing/LavoroUnico.h"

#include <QDate>
#include <QVariant>

namespace StampaDifferitaRicevute {

std::optional<QString> Controllo(const Scelta &s,
                                 const std::function<bool(const QString &)> &dataInCampagna)
{
    return IntervalloDifferito::Controllo(s, QStringLiteral("Ricevuta"), dataInCampagna);
}

// No value means a bound could not be read; an empty vector means the range is valid but holds no
// receipt. Callers must keep the two apart.
std::optional<std::vector<qint64>> selezione(db::Database &db, const Scelta &s)
{
    // COALESCE turns a missing number into 0, so one test drops both cases. The text ends in AND
    // and is valid SQL only once a range condition follows it.
    static const QString conRicevuta = QStringLiteral(
        "SELECT \"NMovimento\" FROM \"Movimenti\" WHERE COALESCE(\"NBollettaCDeposito\", 0) <> 0 "
        "AND ");
    // The lot number comes last so that lots with the same date and receipt number still come out
    // in a fixed order.
    static const QString ordine =
        QStringLiteral(" ORDER BY \"Data Molitura\", \"NBollettaCDeposito\", \"NMovimento\"");
    QString sql;
    QVariantList valori;
    if (s.perData) {
        const QDate dal = Formato::leggiData(s.dal.trimmed());
        const QDate al = Formato::leggiData(s.al.trimmed());
        if (!dal.isValid() || !al.isValid())
            return std::nullopt;
        // The whole last day, whatever time the stored date carries.
        sql = conRicevuta + QStringLiteral("\"Data Molitura\" >= ? AND \"Data Molitura\" < ?") +
              ordine;
        // From 3 to 5 November the bounds become 3 and 6 November: a row stored at 18:30 on the
        // 5th is taken, one at midnight on the 6th is not.
        valori = {dal, al.addDays(1)};
    } else {
        const auto dal = Formato::leggiNumero(s.nDal.trimmed());
        const auto al = Formato::leggiNumero(s.nAl.trimmed());
        if (!dal || !al)
            return std::nullopt;
        sql = conRicevuta + QStringLiteral("\"NBollettaCDeposito\" BETWEEN ? AND ?") + ordine;
        valori = {*dal, *al};
    }
    std::vector<qint64> lotti;
    db::Statement st = db.query(sql, valori);
    while (st.next())
        lotti.push_back(st.value(0).toLongLong());
    return lotti;
}

// Gives no value when the lot has no row. It does not check that the lot holds a receipt number;
// selezione has filtered on that.
std::optional<Ricevuta> ricevuta(db::Database &db, qint64 nMovimento)
{
    db::Statement st =
        db.query(QStringLiteral("SELECT \"NBollettaCDeposito\", \"QuantitaBollettaCDeposito\", "
                                "\"Data Molitura\", \"ClienteID\", \"Acidita\" FROM \"Movimenti\" "
                                "WHERE \"NMovimento\" = ?"),
                 {nMovimento});
    if (!st.next())
        return std::nullopt;
    Ricevuta r;
    auto &t = r.testo;
    t.variante = Stampa::RicevutaCDeposito::Variante::Differita;
    t.numero = Formato::testoNumero(FUNZIONI::ValoreNumerico(st.value(0)));
    t.quantita = Formato::testoNumero(FUNZIONI::ValoreNumerico(st.value(1)));
    // Ten characters keep just the date part of an ISO text: "2024-11-05T08:30:00" is cut to
    // "2024-11-05".
    t.data = Formato::data(
        QDate::fromString(FUNZIONI::TestoNonNullo(st.value(2)).left(10), Qt::ISODate));
    const QString acidita = FUNZIONI::TestoNonNullo(st.value(4));
    t.acidita = acidita.isEmpty() ? QStringLiteral("0") : acidita;
    t.stampaAcidita = true;
    t.produttore = RicevutaCDeposito::produttore(
        db, static_cast<qint64>(FUNZIONI::ValoreNumerico(st.value(3))));
    // An empty producer takes the place of the missing one, and the flag lets stampa report it
    // while still printing the receipt.
    if (!t.produttore) {
        r.produttoreTrovato = false;
        t.produttore = Stampa::ProduttoreRicevuta{};
    }
    return r;
}

// The settings arrive by value, so the changes made to them below never reach the caller.
int stampa(db::Database &db, const std::vector<qint64> &lotti,
           Stampa::ImpostazioniStampa impostazioni, Messaggi &messaggi)
{
    // The receipt has no graphical form: a code set to "GRAFICA" prints it as text.
    if (impostazioni.TipoStampa == QLatin1String("GRAFICA"))
        impostazioni.TipoStampa = QStringLiteral("TESTO");
    impostazioni.ModoAnteprima = false;
    int inviate = 0;
    // The receipts go out together, as one print job.
    Stampa::LavoroUnico lavoro(QStringLiteral("Ricevute C/Deposito"));
    for (const qint64 lotto : lotti) {
        std::optional<Ricevuta> r;
        try {
            r = ricevuta(db, lotto);
        } catch (const db::DbError &e) {
            // One lot that cannot be read does not stop the others; it is not counted.
            messaggi.errore(
                QStringLiteral("La ricevuta del lotto %1 non è stata stampata.\n").arg(lotto) +
                ErroriDatabase::Testo(e));
            continue;
        }
        // A lot whose row is gone is passed over without a message, unlike one whose reading
        // fails.
        if (!r)
            continue;
        if (!r->produttoreTrovato)
            messaggi.errore(ProduttoreMancante);
        if (Stampa::StampaRicevutaCDeposito(r->testo, impostazioni))
            ++inviate;
    }
    // What invia returns is taken off the count, so this must come after the loop. With five lots,
    // one of them unreadable, the loop counts 4 at most; if invia returns 1, the result is 3.
    return inviate - lavoro.invia();
}

QString messaggioConteggio(int ricevute)
{
    return QString::number(ricevute) + QStringLiteral(" ricevuta/e  inviata/e alla stampante");
}

} // namespace StampaDifferitaRicevute
