/*
 * Browses, searches, checks, corrects, deletes and prints the invoices stored in
 * FatturaScaricoSansa, which are handed around as rowids in order of date and number. An invoice's
 * lines lie side by side in numbered columns of its row, and campo() gives their names both to the
 * check and to the print record. The recipient's code may belong to either of two registries, so
 * it has a meaning only together with CausaleScarico. Correction and delete pass through the same
 * numbering series, so that the stored rows and the registered numbers stay in step.
 */
#include "pomace/ArchivioFattureSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Chiavi.h"
#include "foundation/db/Database.h"
#include "invoicing/LettureFattura.h"
#include "pomace/DDTSansa.h"
#include "pomace/FattureSansa.h"
#include "printing/Numeri.h"

#include <cmath>

namespace ArchivioFattureSansa {

namespace {

// The numbering's highest number is the ceiling for recipient codes as well as for invoice
// numbers, since both are checked here.
bool interoDa(const QString &testo, double minimo)
{
    const auto n = Formato::leggiNumero(testo);
    return n && std::floor(*n) == *n && *n >= minimo && *n <= double(Progressivi::NumeroMassimo);
}

Progressivi::Serie serieFatture(db::Database &db)
{
    return FattureSansa::serie(db);
}

} // namespace

std::vector<qint64> elenco(db::Database &db)
{
    return db::chiavi(
        db, QStringLiteral("SELECT rowid FROM FatturaScaricoSansa ORDER BY Data, NFattura"), {});
}

std::vector<qint64> nelPeriodo(db::Database &db, const QDate &dal, const QDate &al)
{
    // The last day is included: for a period ending on 31 October the bound is "before 1
    // November", which also covers a date stored with a time.
    return db::chiavi(db,
                      QStringLiteral("SELECT rowid FROM FatturaScaricoSansa WHERE Data >= ? AND "
                                     "Data < ? ORDER BY Data, NFattura"),
                      {dal, al.addDays(1)});
}

std::optional<qint64> perNumero(db::Database &db, qint64 numero, const QDate &data)
{
    QString sql = QStringLiteral("SELECT rowid FROM FatturaScaricoSansa WHERE NFattura = ?");
    QVariantList valori{numero};
    if (data.isValid()) {
        sql += QStringLiteral(" AND Data >= ? AND Data < ?");
        valori << data << data.addDays(1);
    }
    // When more than one invoice bears the number, the earliest by date is the one returned.
    sql += QStringLiteral(" ORDER BY Data, NFattura LIMIT 1");
    const auto r = db::chiavi(db, sql, valori);
    if (r.empty())
        return std::nullopt;
    return r.front();
}

QString campo(const QString &base, int riga)
{
    // Row 1 uses the bare name and the later ones add their number: "Quantita", then "Quantita2",
    // "Quantita3".
    return riga <= 1 ? base : base + QString::number(riga);
}

FatturaMolitura::Totali totali(const std::vector<Riga> &righe)
{
    DocumentoStampa d;
    // The texts are laid into a print record so that the invoice totals come from the shared
    // routine. The record's rows count from 1, hence k + 1, and rows beyond the printable maximum
    // are left out of the sums.
    for (std::size_t k = 0; k < righe.size() && k < std::size_t(FattureSansa::RigheMassime); ++k) {
        const int n = int(k) + 1;
        d.Quantita[n] = righe[k].quantita;
        d.PrezzoU[n] = righe[k].prezzo;
        d.Aliquota[n] = righe[k].aliquota;
    }
    return FatturaMolitura::totali(d);
}

QString causaleAnagrafica(const QString &causale)
{
    // Only "CS" has a registry of its own; every other reason, "AU" included, is looked up under
    // "CE".
    return causale.trimmed().toUpper() == QLatin1String("CS") ? QStringLiteral("CS")
                                                              : QStringLiteral("CE");
}

Rifiuto controlla(const QString &numero, const QString &data, const QString &causale,
                  const QString &codice, const std::vector<Riga> &righe, const QString &campagna)
{
    if (!interoDa(numero, 1))
        return {QStringLiteral("N° Fattura Non Valido!"), QStringLiteral("NFattura")};
    const QDate d = Formato::leggiData(data);
    const auto anni = Campagna::anni(campagna);
    if (!d.isValid() || !anni || (d.year() != anni->primo && d.year() != anni->secondo))
        return {QStringLiteral("Data Non Valida!"), QStringLiteral("Data")};
    const QString c = causale.trimmed().toUpper();
    if (c != QLatin1String("CS") && c != QLatin1String("CE") && c != QLatin1String("AU"))
        return {QStringLiteral("Causale Scarico Non Valida!"), QStringLiteral("CausaleScarico")};
    // Only the form of the code is judged, as no database is passed in to look the recipient up.
    if (!interoDa(codice, 0))
        return {QStringLiteral("Codice Non Valido!"), QStringLiteral("IdSansificio")};
    // Starts at the first row past the printable ones, since k counts from 0. Such a row may exist
    // as long as its description, quantity and price are blank.
    for (std::size_t k = FattureSansa::RigheMassime; k < righe.size(); ++k) {
        const Riga &r = righe[k];
        if (!r.descrizione.trimmed().isEmpty() || !r.quantita.trimmed().isEmpty() ||
            !r.prezzo.trimmed().isEmpty())
            return {QStringLiteral("Una fattura stampa al massimo %1 righe: svuotare la riga %2.")
                        .arg(FattureSansa::RigheMassime)
                        .arg(k + 1),
                    campo(QStringLiteral("Descrizione"), int(k) + 1)};
    }
    for (std::size_t k = 0; k < righe.size(); ++k) {
        const Riga &r = righe[k];
        // Blank texts pass, because a row holding just a description has neither quantity nor
        // price.
        for (const QString &t : {r.quantita, r.prezzo})
            if (!t.trimmed().isEmpty() && !Formato::leggiNumero(t))
                return {QStringLiteral("Indicare nella riga %1 quantità e prezzo come numeri.")
                            .arg(k + 1),
                        campo(QStringLiteral("Quantita"), int(k) + 1)};
    }
    return {};
}

Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi)
{
    return Progressivi::correggi(db, serieFatture(db), correzione, scrivi);
}

bool elimina(db::Database &db, qint64 rowid)
{
    db::Transaction tx(db);
    QDate data;
    qint64 numero = 0;
    {
        // Date and number are read before the delete because they are needed afterwards to release
        // the number.
        db::Statement st = db.query(
            QStringLiteral("SELECT Data, NFattura FROM FatturaScaricoSansa WHERE rowid = ?"),
            {rowid});
        if (!st.next())
            return false;
        data = Formato::giorno(st.value(0));
        numero = st.value(1).toLongLong();
    }
    db.execute(QStringLiteral("DELETE FROM FatturaScaricoSansa WHERE rowid = ?"), {rowid});
    // Without a positive number and a valid date there is nothing to release. The release shares
    // the delete's transaction, so neither is committed without the other.
    if (numero > 0 && data.isValid())
        Progressivi::libera(db, serieFatture(db), data, static_cast<qint32>(numero));
    tx.commit();
    return true;
}

std::optional<qint64> cerca(db::Database &db, const RicercaArchivi::Criteri &c, qint64 dopo)
{
    // A base condition that lets each criterion simply append its own AND.
    QString condizione = QStringLiteral("NFattura >= 0");
    QVariantList valori;
    if (!c.Numero.trimmed().isEmpty()) {
        condizione += QStringLiteral(" AND NFattura = ?");
        // Text that is no number becomes -1, which the base condition rules out: the search finds
        // nothing instead of ignoring the criterion.
        valori << Formato::leggiNumero(c.Numero).value_or(-1);
    }
    if (const QDate d = Formato::leggiData(c.Data); d.isValid()) {
        condizione += QStringLiteral(" AND Data >= ? AND Data < ?");
        valori << d << d.addDays(1);
    }
    if (!c.CodiceCliente.trimmed().isEmpty()) {
        // The same code can exist in both registries, so the reason is tested along with it.
        // Filling in both the client's and the pomace mill's code asks for two exclusive reasons
        // and finds nothing.
        condizione += QStringLiteral(" AND IdSansificio = ? AND CausaleScarico IN ('CE', 'AU')");
        valori << Formato::leggiNumero(c.CodiceCliente).value_or(-1);
    }
    if (!c.CodiceSansificio.trimmed().isEmpty()) {
        condizione += QStringLiteral(" AND IdSansificio = ? AND CausaleScarico = 'CS'");
        valori << Formato::leggiNumero(c.CodiceSansificio).value_or(-1);
    }
    const auto trovate = db::chiavi(db,
                                    QStringLiteral("SELECT rowid FROM FatturaScaricoSansa WHERE ") +
                                        condizione + QStringLiteral(" ORDER BY Data, NFattura"),
                                    valori);
    if (trovate.empty())
        return std::nullopt;
    // Forward from the invoice shown, in the archive's order; then again from the first.
    const std::vector<qint64> ordine = elenco(db);
    // With the archive in the order 4, 9, 2, 7 and matches 9 and 7, a search from 9 gives 7 and
    // one from 7 goes round to 9. An invoice not in the archive, as when none is shown, starts
    // from the first match; a sole match is returned again.
    const auto qui = std::find(ordine.begin(), ordine.end(), dopo);
    if (qui != ordine.end())
        for (auto it = qui + 1; it != ordine.end(); ++it)
            if (std::find(trovate.begin(), trovate.end(), *it) != trovate.end())
                return *it;
    return trovate.front();
}

Lista lista(db::Database &db)
{
    Lista l;
    // Both registries are joined on the same code and the reason picks the name, so a code present
    // in both does not show the wrong recipient.
    l.sql = QStringLiteral(
        "SELECT f.NFattura, f.Data, CASE WHEN f.CausaleScarico = 'CS' THEN s.RagioneS ELSE "
        "c.RagioneS END AS Destinatario, f.TotImponibile, f.TotIVA, f.TotDoc FROM "
        "FatturaScaricoSansa f LEFT JOIN Sansifici s ON s.Codice = f.IdSansificio LEFT JOIN "
        "\"Clienti Esterni\" c ON c.Codice = f.IdSansificio ORDER BY f.Data, f.NFattura");
    db::Statement st = db.query(QStringLiteral(
        "SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc) FROM FatturaScaricoSansa"));
    st.next();
    const QString maschera = QStringLiteral("###,###,##0.00");
    // The six footers stand under the query's six columns; the empty one falls under the
    // recipient.
    l.piedi = {QStringLiteral("Tot Doc :"),
               QString::number(st.value(0).toLongLong()),
               QString(),
               Formato::numero(st.value(1).toDouble(), maschera),
               Formato::numero(st.value(2).toDouble(), maschera),
               Formato::numero(st.value(3).toDouble(), maschera)};
    return l;
}

std::optional<DocumentoStampa> documento(db::Database &db, const ContestoParametri &parametri,
                                         qint64 rowid)
{
    // The order of this list is a contract with the code below, which reads by position: 0 to 3
    // are the heading fields and each row then takes four columns.
    QStringList colonne{QStringLiteral("NFattura"), QStringLiteral("Data"),
                        QStringLiteral("IdSansificio"), QStringLiteral("CausaleScarico")};
    for (int n = 1; n <= FattureSansa::RigheMassime; ++n)
        for (const char *base : {"Descrizione", "Quantita", "PrezzoU", "IVA"})
            colonne << campo(QString::fromLatin1(base), n);
    db::Statement st = db.query(QStringLiteral("SELECT %1 FROM FatturaScaricoSansa WHERE rowid = ?")
                                    .arg(colonne.join(QStringLiteral(", "))),
                                {rowid});
    if (!st.next())
        return std::nullopt;
    DocumentoStampa d;
    const FatturaMolitura::Frantoio m = InfoFrantoio::leggi(db);
    d.impostaMittente(Stampa::MittenteFrantoio(m));
    const qint64 codice = std::llround(st.value(2).toDouble());
    // When no recipient is found the address lines stay blank and the invoice is still printed.
    if (const auto a =
            DDTSansa::destinatario(db, causaleAnagrafica(st.value(3).toString()), codice)) {
        d.Destinatario_Riga1 = QString::number(codice) + QLatin1Char(' ') + a->ragioneS;
        d.Destinatario_Riga2 = a->indirizzo;
        d.Destinatario_Riga3 =
            a->cap + QStringLiteral(" - ") + a->citta + QLatin1Char(' ') + a->prov;
        d.Destinatario_Riga4 = a->cf;
        d.Destinatario_Riga5 = a->piva;
    }
    const QString serie =
        FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("Serie_FATTURESCARICOSANSA")))
            .trimmed();
    // A series "A" prints as "/A" after the number; an empty one or "0" prints nothing.
    d.SERIEDOC =
        serie.isEmpty() || serie == QLatin1String("0") ? QString() : QStringLiteral("/") + serie;
    d.NDOC = QString::number(st.value(0).toLongLong());
    d.DataDoc = Formato::data(Formato::giorno(st.value(1)));
    for (int n = 1; n <= FattureSansa::RigheMassime; ++n) {
        // Row 1 starts at column 4 and row 3 at column 12, in the order description, quantity,
        // price, rate.
        const int c = 4 + (n - 1) * 4;
        d.DESCRIZIONE[n] = st.value(c).toString();
        const double quantita = st.value(c + 1).toDouble();
        // The description is already set, so a row without quantity prints as text alone, with no
        // price, rate or unit.
        if (quantita == 0)
            continue;
        d.Quantita[n] = Formato::testoNumero(quantita);
        // A price that was never stored prints blank, while a stored 0 goes through the number
        // format.
        d.PrezzoU[n] =
            st.value(c + 2).isNull() ? QString() : Formato::testoNumero(st.value(c + 2).toDouble());
        d.Aliquota[n] = st.value(c + 3).toString();
        d.UM[n] = QStringLiteral("K.G.");
    }
    return d;
}

} // namespace ArchivioFattureSansa
