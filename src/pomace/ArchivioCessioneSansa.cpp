/*
 * Serves two archives kept in one table, DocCessioneSansa, and told apart by the TIPODOC condition
 * that condizione() supplies to the browsing, searching and listing queries. A correction travels
 * as box texts: controlla() has to pass them before documento() turns them into figures, because
 * documento() replaces what it cannot read with 0 instead of refusing it. registraCorrezione()
 * works inside a transaction of the caller's, while elimina() opens its own to keep the document,
 * the lots and the numbering in step.
 */
#include "pomace/ArchivioCessioneSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Chiavi.h"
#include "foundation/db/Database.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/LettureFattura.h"

#include <cmath>

namespace ArchivioCessioneSansa {

namespace {

const QString MascheraTotali = QStringLiteral("###,###,##0.00");

// The upper bound keeps accepted values within the numbering's range before they are narrowed to
// an integer. Unreadable text fails, and so does 12.5, whose floor is 12.
bool interoDa(const QString &testo, double minimo)
{
    const auto n = Formato::leggiNumero(testo);
    return n && std::floor(*n) == *n && *n >= minimo && *n <= double(Progressivi::NumeroMassimo);
}

} // namespace

const Configurazione &configurazione(Archivio archivio)
{
    static const Configurazione autofatture{
        QStringLiteral("FrmArchivioAutofattureCessioneSansa"),
        QStringLiteral(" Archivio Autofatture Cessione Sansa/Olio"),
        QStringLiteral("Autofattura "),
        QStringLiteral("N° AutoFattura :"),
        QStringLiteral("Tot. Autofattura :"),
        QStringLiteral("Eliminare l'Autofattura Corrente ?"),
        5};
    static const Configurazione fatture{QStringLiteral("FrmArchivioFattureCessioneSansa"),
                                        QStringLiteral(" Archivio Fatture Cessione Sansa/Olio"),
                                        QStringLiteral("Fattura "),
                                        QStringLiteral("N° Fattura :"),
                                        QStringLiteral("Tot. Fattura :"),
                                        QStringLiteral("Eliminare la Fattura Corrente ?"),
                                        15};
    return archivio == Archivio::Autofatture ? autofatture : fatture;
}

QString condizione(Archivio archivio)
{
    // The text must begin with the bare column name, since lista() writes "d." straight in front
    // of it. A second column added here would stay unqualified in that join.
    return archivio == Archivio::Autofatture
               ? QStringLiteral("TIPODOC IN ('AUTOFATTURA', 'RICEVUTA')")
               : QStringLiteral("TIPODOC = 'FATTURA'");
}

std::vector<qint64> elenco(db::Database &db, Archivio archivio)
{
    // Receipts carry number 0, so several of one day tie on date and number; rowid settles their
    // order.
    return db::chiavi(
        db,
        QStringLiteral("SELECT rowid FROM DocCessioneSansa WHERE %1 ORDER BY DATADOC, "
                       "NDOC, rowid")
            .arg(condizione(archivio)),
        {});
}

std::optional<qint64> perNumero(db::Database &db, Archivio archivio, qint64 numero,
                                const QDate &data)
{
    QString sql = QStringLiteral("SELECT rowid FROM DocCessioneSansa WHERE %1 AND NDOC = ?")
                      .arg(condizione(archivio));
    QVariantList valori{numero};
    if (data.isValid()) {
        // The half-open range takes in the whole day, so a time stored after the date does not
        // hide the document.
        sql += QStringLiteral(" AND DATADOC >= ? AND DATADOC < ?");
        valori << data << data.addDays(1);
    }
    sql += QStringLiteral(" ORDER BY DATADOC, NDOC, rowid LIMIT 1");
    const auto r = db::chiavi(db, sql, valori);
    if (r.empty())
        return std::nullopt;
    return r.front();
}

CessioneSansa::Documento documento(const Testi &t, bool prezzoSansaIvaInclusa)
{
    CessioneSansa::Documento d;
    d.tipo = t.tipo;
    d.numero = static_cast<qint32>(Formato::leggiNumero(t.numero).value_or(0));
    d.data = Formato::leggiData(t.data);
    d.produttore = static_cast<qint64>(Formato::leggiNumero(t.codice).value_or(0));
    for (std::size_t i = 0; i < 3; ++i) {
        const Testi::Riga &r = t.righe[i];
        CessioneSansa::Riga &riga = d.righe[i];
        riga.descrizione = r.descrizione;
        // Rounding comes before the test for zero: 0.004 becomes 0, and the row turns into a
        // description line whose price and rate are not read.
        riga.quantita = Formato::arrotonda(Formato::leggiNumero(r.quantita).value_or(0), 2);
        riga.prezzata = riga.quantita != 0;
        if (!riga.prezzata) {
            riga.quantita = 0;
            continue;
        }
        riga.prezzoU = Formato::leggiNumero(r.prezzo).value_or(0);
        // An empty or unreadable rate leaves the row's initial value in place, which keeps "no
        // rate" distinct from a typed 0.
        if (const auto a = Formato::leggiNumero(r.aliquota))
            riga.aliquota = *a;
    }
    d.descrizioni = t.descrizioni;
    d.intestazioni = t.intestazioni;
    // Has to follow the loop, as the totals are worked out from the rows filled there. The
    // document's kind takes part in deciding whether the prices already include VAT.
    CessioneSansa::aggiornaTotali(d,
                                  CessioneSansa::prezziIvaInclusa(t.tipo, prezzoSansaIvaInclusa));
    return d;
}

Rifiuto controlla(db::Database &db, Archivio archivio, const Testi &t, const QString &campagna)
{
    const bool autofattura = t.tipo == CessioneSansa::Tipo::Autofattura;
    const QString numeroErrato = archivio == Archivio::Autofatture
                                     ? QStringLiteral("N° Autofattura Non Valido!")
                                     : QStringLiteral("N° Fattura Non Valido!");
    // The fallback of -1 makes an empty or unreadable number fail too: a receipt passes only with
    // a text that reads as 0.
    if (t.tipo == CessioneSansa::Tipo::Ricevuta) {
        // The receipt form has no number of the mill's.
        if (Formato::leggiNumero(t.numero).value_or(-1) != 0)
            return {QStringLiteral("Una ricevuta non ha numero: lasciare 0 nel numero."),
                    QStringLiteral("NDOC")};
    } else if (!interoDa(t.numero, autofattura ? 1 : 0)) {
        return {numeroErrato, QStringLiteral("NDOC")};
    }
    const QDate d = Formato::leggiData(t.data);
    const auto anni = Campagna::anni(campagna);
    // Any day of either calendar year of the season is accepted: with 2023 and 2024 as its years,
    // 1 January 2023 passes and 1 January 2025 does not. A season that yields no years is refused
    // with the same message.
    if (!d.isValid() || !anni || (d.year() != anni->primo && d.year() != anni->secondo))
        return {QStringLiteral("Data Non Valida!"), QStringLiteral("DATADOC")};
    if (!interoDa(t.codice, 0))
        return {QStringLiteral("Codice Non Valido!"), QStringLiteral("ProduttoreID")};
    // Dereferencing the number relies on interoDa() having accepted the same text just above.
    if (!LettureFattura::produttore(db, static_cast<qint64>(*Formato::leggiNumero(t.codice))))
        return {QStringLiteral("Il produttore %1 non è in archivio: indicare il codice di un "
                               "produttore.")
                    .arg(t.codice.trimmed()),
                QStringLiteral("ProduttoreID")};
    // The first row's fields have no suffix, so a bad price in the second row is reported on
    // "PrezzoU2" and one in the first on "PrezzoU".
    const QString suffissi[] = {QString(), QStringLiteral("2"), QStringLiteral("3")};
    for (std::size_t i = 0; i < 3; ++i) {
        const Testi::Riga &r = t.righe[i];
        const std::pair<const QString *, const char *> campi[] = {
            {&r.quantita, "Quantita"}, {&r.prezzo, "PrezzoU"}, {&r.aliquota, "IVA"}};
        for (const auto &[testo, campo] : campi)
            if (!testo->trimmed().isEmpty() && !Formato::leggiNumero(*testo))
                return {QStringLiteral("Indicare nella riga %1 quantità, prezzo e IVA come "
                                       "numeri, o lasciarli vuoti.")
                            .arg(i + 1),
                        QString::fromLatin1(campo) + suffissi[i]};
    }
    return {};
}

Progressivi::Esito registraCorrezione(db::Database &db, CessioneSansa::Tipo tipo,
                                      const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi)
{
    if (tipo == CessioneSansa::Tipo::Autofattura)
        return Progressivi::correggi(db, CessioneSansa::serie(db), correzione, scrivi);
    // No series is consulted here, so the number is written as asked and the outcome is filled in
    // by hand. The caller can then read the result in the same way for every kind.
    scrivi(correzione.numero);
    Progressivi::Esito e;
    e.stato = Progressivi::Esito::Stato::Memorizzato;
    e.numero = correzione.numero;
    e.numeroRichiesto = correzione.numero;
    return e;
}

bool esportato(db::Database &db, qint64 rowid)
{
    return FUNZIONI::ValoreNumerico(
               db.scalar(QStringLiteral("SELECT Flag_Export FROM DocCessioneSansa WHERE rowid = ?"),
                         {rowid})) != 0;
}

bool elimina(db::Database &db, qint64 rowid)
{
    // Immediate mode takes SQLite's write lock before the row is read, so no other connection can
    // change the document between the reading and the delete.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    QDate data;
    qint64 numero = 0;
    QString tipo;
    QVariant produttore;
    {
        db::Statement st = db.query(QStringLiteral("SELECT DATADOC, NDOC, TIPODOC, ProduttoreID "
                                                   "FROM DocCessioneSansa WHERE rowid = ?"),
                                    {rowid});
        if (!st.next())
            return false;
        data = Formato::giorno(st.value(0));
        numero = st.value(1).toLongLong();
        tipo = st.value(2).toString();
        produttore = st.value(3);
    }
    // Must come before the UPDATE on the lots: its NOT EXISTS looks for a document with this
    // number and producer, and would find this very one while the row is still there.
    db.execute(QStringLiteral("DELETE FROM DocCessioneSansa WHERE rowid = ?"), {rowid});
    // A lot marked with this self-invoice's number (the one issued for the lot after its
    // declaration) names it no longer and is to pay again, unless a document of that number to
    // its producer is still stored.
    if (numero > 0)
        db.execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'NO' WHERE "
                                  "TRIM(FATTURACESSIONESANSA) = ? AND ClienteID = ? AND NOT EXISTS "
                                  "(SELECT 1 FROM DocCessioneSansa d WHERE d.NDOC = ? AND "
                                  "d.ProduttoreID = Movimenti.ClienteID)"),
                   {QString::number(numero), produttore, numero});
    // Only self-invoices take their number from the mill's series. Releasing the number of a
    // producer's invoice would touch a number that belongs to another document.
    if (CessioneSansa::daTesto(tipo) == CessioneSansa::Tipo::Autofattura && numero > 0 &&
        data.isValid())
        Progressivi::libera(db, CessioneSansa::serie(db), data, static_cast<qint32>(numero));
    tx.commit();
    return true;
}

Lista lista(db::Database &db, Archivio archivio)
{
    Lista l;
    const QString dove = condizione(archivio);
    // The self-invoices are most of the archive: the list and its footers read them from their
    // own index alone, in producer order, so that each producer's name is sought beside the last
    // one's, and the list is then sorted by date and number (left to itself the engine would seek
    // the kind index and read each document's wide row, then look every name up wherever it
    // lies). The invoices are a few rows, sought by their kind.
    // An archive that has not (yet) been given the index, opened without the opening's index
    // step, is read without naming it: the same list, read as the engine chooses.
    const bool conIndice =
        archivio == Archivio::Autofatture &&
        db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = "
                                 "'IX_DocCessioneSansa_ListaAutofatture'"))
            .isValid();
    // SQLite refuses a statement whose INDEXED BY names an index that is absent or unusable for
    // the query, hence the lookup above and the empty text otherwise.
    const QString indice =
        conIndice ? QStringLiteral(" INDEXED BY IX_DocCessioneSansa_ListaAutofatture") : QString();
    // The query is handed back as text and not run here. The left join keeps documents whose
    // producer is not in the registry, so the rows agree with the count in the footer; COALESCE
    // stops one missing name part from making the whole name NULL.
    l.sql = QStringLiteral(
                "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, TRIM(COALESCE(p.Cognome, '') || ' ' "
                "|| COALESCE(p.Nome, '')) AS Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
                "DocCessioneSansa d%1 LEFT JOIN Produttori p ON p.Codice = d.ProduttoreID WHERE "
                "d.%2 ORDER BY d.DATADOC, d.NDOC, d.rowid")
                .arg(indice, dove);
    db::Statement st =
        db.query(QStringLiteral("SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc) "
                                "FROM DocCessioneSansa%1 WHERE %2")
                     .arg(indice, dove));
    st.next();
    l.piedi = {QStringLiteral("Tot Doc :"),
               QString::number(st.value(0).toLongLong()),
               QString(),
               Formato::numero(st.value(1).toDouble(), MascheraTotali),
               Formato::numero(st.value(2).toDouble(), MascheraTotali),
               Formato::numero(st.value(3).toDouble(), MascheraTotali)};
    return l;
}

DocumentoStampa documentoStampa(db::Database &db, const ContestoParametri &parametri,
                                const CessioneSansa::Documento &documento)
{
    FatturaMolitura::Produttore p;
    if (const auto letto = LettureFattura::produttore(db, documento.produttore))
        p = *letto;
    // Set after the copy, which would overwrite it. A document whose producer is not found still
    // prints its code.
    p.codice = documento.produttore;
    QString serie =
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("Serie_AUTOCESSIONESANSA")))
            .trimmed();
    // A series set to "0" means none and is blanked. "A" does not read as a number, falls back to
    // -1 and is kept.
    if (Formato::leggiNumero(serie).value_or(-1) == 0)
        serie.clear();
    return CessioneSansa::documentoStampa(documento, InfoFrantoio::leggi(db), p, serie);
}

Intervallo intervallo(const std::vector<qint32> &numeri, const QString &finale)
{
    const auto r = ArchivioFattureMolitura::intervallo(numeri, finale);
    Intervallo i;
    i.quante = r.quante;
    // The counting is shared with the milling invoices; only the message is replaced by this
    // archive's own wording.
    if (!r.errore.isEmpty())
        i.errore = QStringLiteral("Numero Autofattura Finale non valido!");
    return i;
}

} // namespace ArchivioCessioneSansa
