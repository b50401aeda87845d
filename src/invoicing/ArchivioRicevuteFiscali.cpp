/*
 * Turns a fiscal receipt, held as the texts of its boxes, into totals, a print record and database
 * updates. Printing goes through CompilaDocumento, which starts from the general receipt record,
 * lays the archive's own values over it and ends with the declaration for the producer's kind;
 * StampaRicevuta then picks the form. Correction and deletion read the old number and date first,
 * then change the row and the number series inside one transaction. A correction checks its texts
 * before opening that transaction, while the totals take an unreadable text as 0.
 */
#include "invoicing/ArchivioRicevuteFiscali.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/db/Chiavi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevute.h"
#include "printing/StampaRicevuteAcquisto.h"

namespace ArchivioRicevuteFiscali {

namespace {

const QString Tabella = QStringLiteral("RicevuteFiscali");

QString testoDi(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Text that does not parse as a number counts as 0, so a half-typed line adds nothing to the
// totals instead of stopping them.
double valore(const QString &t)
{
    return Formato::leggiNumero(t).value_or(0.0);
}

QString importo(double v)
{
    return Formato::numero(Formato::arrotonda(v, 2), QStringLiteral("###,###,##0.00"));
}

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Ricevuta, Tabella);
}

// Keeps a missing number apart from 0: text that does not parse becomes NULL in the row, where
// valore would give 0.
QVariant numeroOpzionale(const QString &t)
{
    const auto v = Formato::leggiNumero(t);
    return v ? QVariant(*v) : QVariant();
}

} // namespace

// A single line of quantity 10.5, price 2 and rate 4 has an amount of 21 and VAT of 0.84, so the
// three totals are 21, 0.84 and 21.84.
Totali CalcolaTotali(const Righe &righe)
{
    double imponibile = 0;
    double iva = 0;
    for (const RigaTesto &r : righe) {
        const double q = Formato::arrotonda(valore(r.quantita), 2);
        const double a = q * valore(r.prezzo);
        imponibile += a;
        iva += valore(r.aliquota) * a / 100.0;
    }
    // The total is rounded from the unrounded sums, so it can differ by a cent from the two
    // figures beside it: quantity 1 at 0.104 with rate 4 shows 0.10 and 0.00 but a total of 0.11.
    return {importo(imponibile), importo(iva), importo(imponibile + iva)};
}

int TipoProduttore(db::Database &db, qint64 codProduttore)
{
    db::Statement s =
        db.query(QStringLiteral("SELECT Occasionale, Autofattura FROM Produttori WHERE Codice = ?"),
                 {codProduttore});
    // A code with no registry row falls back to 1, for which no declaration is printed.
    if (!s.next())
        return 1;
    // The kind is decided by RicevuteFiscali::Tipo; its value as an int must keep matching the 2
    // and 3 that Dichiarazione tests.
    return int(RicevuteFiscali::Tipo(s.value(0).toLongLong() != 0, testoDi(s.value(1))));
}

// The receipt lines fill slots 1 to 4 of DESCRIZIONE, so both texts start lower: kind 2 at 10,
// kind 3 at 6. The slots a branch skips keep what the record already held, and another kind leaves
// the column as it was.
void Dichiarazione(DocumentoStampa &doc, int tipo)
{
    const QString firma = QStringLiteral("            FIRMA");
    if (tipo == 2) {
        doc.DESCRIZIONE[10] = QStringLiteral("Acquisto   effettuato   presso ");
        doc.DESCRIZIONE[11] = QStringLiteral("soggetto  privato  non titolare ");
        doc.DESCRIZIONE[12] = QStringLiteral("di Partita IVA  in  quanto non");
        doc.DESCRIZIONE[13] = QStringLiteral("soggetto  ad IVA ai sensi degli ");
        doc.DESCRIZIONE[14] = QStringLiteral("Art. 4 e 34  del DPR 26/10/72");
        doc.DESCRIZIONE[15] = QStringLiteral("n. 633 e  successive  modifiche ");
        doc.DESCRIZIONE[17] = firma;
        doc.DESCRIZIONE[19] = QString(31, QLatin1Char('-'));
    } else if (tipo == 3) {
        doc.DESCRIZIONE[6] = QStringLiteral("Il sottoscritto in qualita' di ");
        doc.DESCRIZIONE[7] = QStringLiteral("privato  consumatore  dichiara ");
        doc.DESCRIZIONE[8] = QStringLiteral("di   cedere   al  frantoio in ");
        doc.DESCRIZIONE[9] = QStringLiteral("intestazione, le  quantita' di");
        doc.DESCRIZIONE[10] = QStringLiteral("olio e/o sansa sopra riportare,");
        doc.DESCRIZIONE[11] = QStringLiteral("valutate al prezzo di  mercato,");
        doc.DESCRIZIONE[12] = QStringLiteral("quale molenda per le prestazioni");
        doc.DESCRIZIONE[13] = QStringLiteral("di molitura  olive ricevute.");
        doc.DESCRIZIONE[14] = QString();
        doc.DESCRIZIONE[16] = firma;
        doc.DESCRIZIONE[18] = QString(30, QLatin1Char('-'));
        doc.DESCRIZIONE[19] = QStringLiteral("Produttore occasionale fuori ");
        doc.DESCRIZIONE[20] = QStringLiteral("campo IVA ai sensi dell'Art.2");
    }
}

DocumentoStampa CompilaDocumento(db::Database &db, const Ricevuta &r)
{
    // Only the producer's code is set here, since the number and the lines are written over the
    // record below with the archive's texts.
    RicevuteFiscali::Ricevuta base;
    base.codProduttore = r.codProduttore;
    DocumentoStampa d = RicevuteFiscali::Documento(db, base, Formato::data(r.data));
    d.Destinatario_Riga3.clear();
    {
        // The archive's addressee shows the registry's province of residence.
        db::Statement s =
            db.query(QStringLiteral("SELECT Cap, Citta, Prov FROM Produttori WHERE Codice = ?"),
                     {r.codProduttore});
        const bool c = s.next();
        auto v = [&](int i) {
            return c ? testoDi(s.value(i)) : QString();
        };
        d.Destinatario_Riga3 = v(0) + QStringLiteral(" - ") + v(1) + QLatin1Char(' ') + v(2);
    }
    d.NDOC = r.numero;
    for (int i = 0; i < RicevuteFiscali::Righe; ++i) {
        const RigaTesto &riga = r.righe[size_t(i)];
        d.Quantita[size_t(i + 1)] = riga.quantita;
        d.DESCRIZIONE[size_t(i + 1)] = riga.descrizione;
        d.PrezzoU[size_t(i + 1)] = riga.prezzo;
        d.Aliquota[size_t(i + 1)] = riga.aliquota;
    }
    Dichiarazione(d, TipoProduttore(db, r.codProduttore));
    return d;
}

bool Prestampato()
{
    return INI_File::LeggiINI(SezioneStampa, QStringLiteral("TIPOSTAMPA"),
                              QStringLiteral("Stampanti.ini")) == QLatin1String("PRESTAMPATO");
}

bool StampaRicevuta(db::Database &db, const Ricevuta &r, bool anteprima)
{
    DocumentoStampa d = CompilaDocumento(db, r);
    // The settings are held in a local value, so the preview flag and the switch to text apply to
    // this print alone.
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(SezioneStampa);
    imp.ModoAnteprima = anteprima;
    if (Prestampato()) {
        // The pre-printed form is a text layout: a graphical way prints it as text.
        if (imp.TipoStampa == QLatin1String("GRAFICA"))
            imp.TipoStampa = QStringLiteral("TESTO");
        return Stampa::StampaRicevutaFiscaleModulo(d, false, false, imp);
    }
    return Stampa::StampaRicevutaFiscale(d, false, true, imp);
}

std::vector<qint64> Elenco(db::Database &db)
{
    return db::chiavi(db,
                      QStringLiteral("SELECT ID FROM RicevuteFiscali ORDER BY Data, NRicevuta"));
}

QString Lista()
{
    return QStringLiteral(
        "SELECT r.ID, r.NRicevuta, r.Data, p.Cognome || ' ' || p.Nome AS Produttore"
        " FROM RicevuteFiscali r LEFT JOIN Produttori p ON r.CodProduttore = p.Codice"
        " ORDER BY r.Data, r.NRicevuta");
}

std::optional<qint64> PerNumero(db::Database &db, const QVariant &numero)
{
    // Where several receipts share the number, the order and LIMIT 1 pick the one with the
    // earliest date.
    db::Statement s = db.query(QStringLiteral("SELECT ID FROM RicevuteFiscali WHERE NRicevuta = ?"
                                              " ORDER BY Data, NRicevuta LIMIT 1"),
                               {numero});
    if (!s.next())
        return std::nullopt;
    return s.value(0).toLongLong();
}

bool Elimina(db::Database &db, qint64 id)
{
    db::Transaction tx(db);
    db::Statement s =
        db.query(QStringLiteral("SELECT NRicevuta, Data FROM RicevuteFiscali WHERE ID = ?"), {id});
    if (!s.next())
        return false;
    // Number and date are taken before the delete, because the release below needs them. With an
    // unreadable date the receipt is still deleted but no number is released.
    const qint32 numero = qint32(s.value(0).toLongLong());
    const QDate data = QDate::fromString(testoDi(s.value(1)).left(10), Qt::ISODate);
    // The lots that name this receipt go back to 0 in the same transaction, so none is left
    // pointing at a deleted ID.
    db.execute(QStringLiteral("UPDATE Movimenti SET IDRicevutaFiscale = 0"
                              " WHERE IDRicevutaFiscale = ?"),
               {id});
    db.execute(QStringLiteral("DELETE FROM RicevuteFiscali WHERE ID = ?"), {id});
    if (data.isValid())
        Progressivi::libera(db, serie(db), data, numero);
    tx.commit();
    return true;
}

QString Correggi(db::Database &db, const Correzione &c)
{
    const auto numero = Formato::leggiNumero(c.numero);
    // The limit is the largest qint32, so the cast to nuovo further down cannot overflow; 3.5
    // fails the trunc test.
    if (!numero || *numero < 1 || *numero != std::trunc(*numero) || *numero > 2147483647.0)
        return QStringLiteral(
            "Il numero della ricevuta deve essere un numero intero maggiore di 0");
    const QDate data = Formato::leggiData(c.data);
    if (!data.isValid())
        return QStringLiteral("Data non valida");
    // Blank boxes pass; text typed in quantity or price must parse. The rate is not tested here
    // and is written as text.
    for (const RigaTesto &r : c.righe)
        for (const QString &t : {r.quantita, r.prezzo})
            if (!t.trimmed().isEmpty() && !Formato::leggiNumero(t))
                return QStringLiteral("Quantità e prezzi devono essere numeri");

    db::Transaction tx(db);
    db::Statement s = db.query(
        QStringLiteral("SELECT NRicevuta, Data FROM RicevuteFiscali WHERE ID = ?"), {c.id});
    if (!s.next())
        return QStringLiteral("La ricevuta non è più in archivio");
    const qint32 vecchioNumero = qint32(s.value(0).toLongLong());
    const QDate vecchiaData = QDate::fromString(testoDi(s.value(1)).left(10), Qt::ISODate);
    const qint32 nuovo = qint32(*numero);

    // Handed to the numbering, which calls it with the number to store, so the row and the series
    // change in the same transaction.
    auto scriviRighe = [&](qint32 n) {
        // The values must follow the placeholders of the UPDATE: number and date, then quantity,
        // description, price and rate for each of the four lines, then the ID, 19 in all.
        QVariantList v{n, FUNZIONI::DataSQL(data)};
        for (const RigaTesto &r : c.righe) {
            const QVariant q = numeroOpzionale(r.quantita);
            v << (q.isNull() ? QVariant() : QVariant(qint64(Formato::arrotonda(q.toDouble(), 0))))
              << (r.descrizione.isEmpty() ? QVariant() : QVariant(r.descrizione))
              << numeroOpzionale(r.prezzo)
              << (r.aliquota.isEmpty() ? QVariant() : QVariant(r.aliquota));
        }
        v << c.id;
        db.execute(QStringLiteral("UPDATE RicevuteFiscali SET NRicevuta = ?, Data = ?,"
                                  " Quantita1 = ?, Descrizione1 = ?, Prezzo1 = ?, Aliquota1 = ?,"
                                  " Quantita2 = ?, Descrizione2 = ?, Prezzo2 = ?, Aliquota2 = ?,"
                                  " Quantita3 = ?, Descrizione3 = ?, Prezzo3 = ?, Aliquota3 = ?,"
                                  " Quantita4 = ?, Descrizione4 = ?, Prezzo4 = ?, Aliquota4 = ?"
                                  " WHERE ID = ?"),
                   v);
    };

    // The number is checked free in its series and registered by the numbering, inside this
    // transaction; a refusal undoes everything.
    const Progressivi::Esito e = Progressivi::correggi(
        db, serie(db), {vecchiaData, vecchioNumero, data, nuovo, c.vuotoAmmesso}, scriviRighe);
    if (!e.memorizzato()) {
        tx.rollback();
        return e.messaggio();
    }
    tx.commit();
    return {};
}

} // namespace ArchivioRicevuteFiscali
