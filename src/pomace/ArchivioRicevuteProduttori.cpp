/*
 * Reads, checks, corrects, deletes and lays out for printing the rows of RicevuteProduttori. A
 * correction goes through controlla first, which names the offending box, and then through
 * registraCorrezione, which hands the write to the numbering series; elimina uses that same series
 * to release a number. Lots in Movimenti point at a receipt through IDRICEVUTAPRODUTTORE, so a
 * deletion touches both tables in one transaction. The totals and the print record are worked out
 * from the row texts passed in and write nothing.
 */
#include "pomace/ArchivioRicevuteProduttori.h"

#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Chiavi.h"
#include "foundation/db/Database.h"
#include "invoicing/LettureFattura.h"
#include "pomace/RicevuteProduttori.h"

#include <cmath>

namespace ArchivioRicevuteProduttori {

namespace {

const QString TabellaRicevute = QStringLiteral("RicevuteProduttori");

// Correction and deletion both get their series here, so a number is released in the same series
// in which a correction moves it.
Progressivi::Serie serieRicevute(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto,
                                       TabellaRicevute);
}

// Accepts a number only if rounding down leaves it unchanged: 12 passes, 12.5 does not. Text that
// cannot be read as a number fails too. The upper limit is the largest qint32, the type in which
// the series handles numbers.
bool interoDa(const QString &testo, double minimo)
{
    const auto n = Formato::leggiNumero(testo);
    return n && std::floor(*n) == *n && *n >= minimo && *n <= 2147483647.0;
}

// Takes the first ten characters as an ISO date, so a time part is ignored: "2024-11-05 00:00:00"
// gives 5 November 2024. Other forms are left to QVariant's own conversion, and the result may
// still be invalid, which elimina tests.
QDate dataRicevuta(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : v.toDate();
}

} // namespace

std::vector<qint64> elenco(db::Database &db)
{
    return db::chiavi(
        db, QStringLiteral("SELECT ID FROM RicevuteProduttori ORDER BY Data, NRicevuta, ID"));
}

std::optional<qint64> perNumero(db::Database &db, qint64 numero)
{
    // Sorted as in elenco, so of several receipts with the same number the one that comes first
    // while browsing is found.
    const QVariant id = db.scalar(QStringLiteral("SELECT ID FROM RicevuteProduttori WHERE "
                                                 "NRicevuta = ? ORDER BY Data, NRicevuta, ID "
                                                 "LIMIT 1"),
                                  {numero});
    if (!id.isValid() || id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

Totali totali(const std::array<Riga, 4> &righe)
{
    double imponibile = 0, iva = 0;
    for (const Riga &r : righe) {
        // An empty or unreadable text counts as 0, so a row without quantity or price adds
        // nothing. The product itself is not rounded: 3 at 3.348 stays 10.044, and at 10% its VAT
        // stays 1.0044.
        const double riga = Formato::arrotonda(Formato::leggiNumero(r.quantita).value_or(0), 2) *
                            Formato::leggiNumero(r.prezzo).value_or(0);
        imponibile += riga;
        iva += Formato::leggiNumero(r.aliquota).value_or(0) * riga / 100;
    }
    // Rounded only here, from the full sums. With 10.044 and 1.0044 the figures are 10.04 and
    // 1.00, but the total is 11.05, because 11.0484 is rounded once.
    return {Formato::arrotonda(imponibile, 2), Formato::arrotonda(iva, 2),
            Formato::arrotonda(imponibile + iva, 2)};
}

Rifiuto controlla(const QString &numero, const QString &data, const std::array<Riga, 4> &righe,
                  const QString &campagna)
{
    if (!interoDa(numero, 1))
        return {QStringLiteral("Il numero della ricevuta deve essere un numero intero maggiore "
                               "di 0."),
                QStringLiteral("NRicevuta")};
    const QDate d = Formato::leggiData(data);
    const auto anni = Campagna::anni(campagna);
    // Only the year is compared: for a season of 2024 and 2025, both 1 January 2024 and 31
    // December 2025 pass. A season whose years cannot be read refuses every date.
    if (!d.isValid() || !anni || (d.year() != anni->primo && d.year() != anni->secondo))
        return {QStringLiteral("Data non valida"), QStringLiteral("Data")};
    for (std::size_t i = 0; i < righe.size(); ++i) {
        // Rows count from 1 in the messages and in the returned field name, so a bad quantity at
        // index 2 is reported as "Quantita3".
        const QString n = QString::number(i + 1);
        const Riga &r = righe[i];
        if (!r.quantita.trimmed().isEmpty() && !interoDa(r.quantita, 0))
            return {QStringLiteral("Indicare nella riga %1 la quantità in chili interi, o "
                                   "lasciarla vuota.")
                        .arg(n),
                    QStringLiteral("Quantita") + n};
        if (!r.prezzo.trimmed().isEmpty() && !Formato::leggiNumero(r.prezzo))
            return {QStringLiteral("Indicare nella riga %1 il prezzo come numero, o lasciarlo "
                                   "vuoto.")
                        .arg(n),
                    QStringLiteral("Prezzo") + n};
        if (!r.aliquota.trimmed().isEmpty() && !Formato::leggiNumero(r.aliquota))
            return {QStringLiteral("Indicare nella riga %1 l'aliquota come numero, o lasciarla "
                                   "vuota.")
                        .arg(n),
                    QStringLiteral("Aliquota") + n};
    }
    return {};
}

Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi)
{
    return Progressivi::correggi(db, serieRicevute(db), correzione, scrivi);
}

bool elimina(db::Database &db, qint64 id)
{
    // The write lock is taken before the read, so the date and number released below are those of
    // the row being deleted.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    QDate data;
    qint64 numero = 0;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT Data, NRicevuta FROM RicevuteProduttori WHERE ID = ?"), {id});
        // Nothing has been written yet at this point, so leaving without a commit changes nothing.
        if (!st.next())
            return false;
        data = dataRicevuta(st.value(0));
        numero = st.value(1).toLongLong();
    }
    // 0 means no receipt. The lots are detached before the row goes, so none keeps pointing at a
    // deleted receipt.
    db.execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 0 WHERE "
                              "IDRICEVUTAPRODUTTORE = ?"),
               {id});
    db.execute(QStringLiteral("DELETE FROM RicevuteProduttori WHERE ID = ?"), {id});
    // The series needs a positive number and a date; a receipt lacking either is still deleted,
    // with nothing to release.
    if (numero > 0 && data.isValid())
        Progressivi::libera(db, serieRicevute(db), data, static_cast<qint32>(numero));
    tx.commit();
    return true;
}

QString lista()
{
    // The LEFT JOIN keeps receipts whose producer is no longer registered. In SQL, joining text
    // with NULL gives NULL, so without COALESCE a missing first name would blank the surname too.
    return QStringLiteral(
        "SELECT r.ID, r.NRicevuta, r.Data, CASE WHEN p.Codice IS NULL THEN '' ELSE "
        "COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '') END AS Produttore FROM "
        "RicevuteProduttori r LEFT JOIN Produttori p ON p.Codice = r.CodProduttore ORDER BY "
        "r.Data, r.NRicevuta, r.ID");
}

DocumentoStampa documento(db::Database &db, const QString &numero, const QDate &data,
                          qint64 produttore, const std::array<Riga, 4> &righe)
{
    DocumentoStampa d;
    // The code is printed even when the producer is 0 or not found; the other sender lines then
    // keep their defaults.
    d.Mittente_Riga1 = QString::number(produttore) + QLatin1Char(' ');
    if (produttore != 0)
        if (const auto p = LettureFattura::produttore(db, produttore)) {
            d.Mittente_Riga1 += p->cognome + QLatin1Char(' ') + p->nome;
            d.Mittente_Riga2 = p->indirizzo;
            d.Mittente_Riga3 =
                p->cap + QStringLiteral(" - ") + p->citta + QLatin1Char(' ') + p->prov;
            d.Mittente_Riga4 = Stampa::CodiceFiscaleMittente(p->cf);
            d.Mittente_Riga5 = Stampa::PartitaIvaMittente(p->piva);
        }
    const FatturaMolitura::Frantoio m = InfoFrantoio::leggi(db);
    d.Destinatario_Riga1 = m.ragioneSociale;
    d.Destinatario_Riga2 = m.indirizzo;
    d.Destinatario_Riga3 = m.cap + QLatin1Char(' ') + m.sede + QLatin1Char(' ') + m.prov;
    d.Destinatario_Riga4 = m.cf;
    d.Destinatario_Riga5 = m.piva;
    d.NDOC = numero.trimmed();
    d.DataDoc = Formato::data(data);
    for (std::size_t i = 0; i < righe.size(); ++i) {
        // The print record's rows are filled from 1, so index 0 of the array goes to slot 1.
        const int n = int(i) + 1;
        d.Quantita[n] = righe[i].quantita;
        d.DESCRIZIONE[n] = righe[i].descrizione;
        d.PrezzoU[n] = righe[i].prezzo;
        d.Aliquota[n] = righe[i].aliquota;
    }
    // Row 1 is the pomace's, row 2 the oil's, each at the rate the settings raise it by.
    const ContestoParametri &parametri = ContestoParametri::corrente();
    // Tells two cases apart: an empty quantity gives no rate at all, while a filled row whose
    // setting yields no rate gives 0. The rate comes from the settings, not from the row's own
    // box.
    auto aliquota = [&](std::size_t riga, const char *campo) -> std::optional<double> {
        if (righe[riga].quantita.trimmed().isEmpty())
            return std::nullopt;
        return LettureFattura::aliquota(parametri, QString::fromLatin1(campo)).value_or(0);
    };
    d.Riga_Descrittiva = RicevuteProduttori::notaPrezzi(aliquota(0, "Iva sansa normale"),
                                                        aliquota(1, "IVA Olio"));
    return d;
}

} // namespace ArchivioRicevuteProduttori
