/*
 * Checks, totals, numbers, stores, reads back and prints the documents of the DocVarie table. A
 * document travels as the texts of its boxes: controlla validates them, valori turns them into
 * typed fields for the INSERT, and daValori rebuilds the texts from a stored row. Numbers are
 * taken, moved and released through Progressivi, on the series that serie finds from the type and
 * the two parties. For a new document chiediNumero comes before salvaNuovo, because it records the
 * user's answer that salvaNuovo passes on. For a print, compila fills the structure that stampa
 * then sends out.
 */
#include "invoicing/DocumentiVari.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "invoicing/NumerazioneDocVarie.h"
#include "invoicing/PartiDocumento.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaDDT.h"
#include "printing/StampaFattura.h"

#include <QStringList>
#include <cmath>

namespace DocumentiVari {

namespace {

QString n(int i)
{
    return QString::number(i);
}

// A box's text as a number: empty or not a number counts 0.
double valore(const QString &testo)
{
    return Formato::leggiNumero(testo).value_or(0);
}

// Lets controlla tell an empty box, which is allowed, from a text that is no number; valore counts
// both as 0.
bool numeroOVuoto(const QString &testo)
{
    return testo.trimmed().isEmpty() || Formato::leggiNumero(testo).has_value();
}

// An empty box is stored as Null and not as 0, so reading it back gives an empty box again.
QVariant numeroOppureNullo(const QString &testo)
{
    const auto v = Formato::leggiNumero(testo);
    return v ? QVariant(*v) : QVariant();
}

// Only a text of no characters becomes Null; one made of spaces is kept, which is why valori trims
// the party codes before calling this.
QVariant testoOppureNullo(const QString &testo)
{
    return testo.isEmpty() ? QVariant() : QVariant(testo);
}

// A stored number as its box shows it (decimal comma, no trailing zeros).
QString testoDaNumero(const QVariant &v)
{
    // A stored text that does not convert to a number is shown as it is, so reading a row does not
    // lose it.
    if (v.isNull() || v.toString().isEmpty())
        return {};
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? Formato::testoNumero(d) : v.toString();
}

std::optional<qint32> numeroDocumento(const QString &testo)
{
    const auto v = Formato::leggiNumero(testo);
    // Refuses 0, negatives, fractions such as 12.5 and values above the 32-bit maximum. The upper
    // limit must be tested before the cast below, whose result is undefined for a double out of
    // range.
    if (!v || *v < 1 || *v != std::trunc(*v) || *v > 2147483647.0)
        return std::nullopt;
    return static_cast<qint32>(*v);
}

} // namespace

// Spaces count as empty, while a typed "0" makes the row a used one.
bool Riga::vuota() const
{
    return quantita.trimmed().isEmpty() && descrizione.trimmed().isEmpty() &&
           prezzoU.trimmed().isEmpty() && iva.trimmed().isEmpty();
}

// The 0 for an unknown type also serves controlla as its test that the type is valid.
int righeStampabili(const QString &tipo)
{
    if (tipo == QLatin1String("DDT"))
        return 9;
    if (tipo == QLatin1String("FATTURA") || tipo == QLatin1String("AUTOFATTURA"))
        return 12;
    return 0;
}

Totali totali(const Documento &doc, bool arrotondaAliquota)
{
    double imponibile = 0, iva = 0;
    for (const Riga &r : doc.righe) {
        const double importo = valore(r.quantita) * valore(r.prezzoU);
        double aliquota = valore(r.iva);
        if (arrotondaAliquota)
            aliquota = Formato::arrotonda(aliquota, 2);
        imponibile += importo;
        iva += importo * aliquota / 100.0;
    }
    return {Formato::arrotonda(imponibile, 2), Formato::arrotonda(iva, 2),
            Formato::arrotonda(imponibile + iva, 2)};
}

// Rules run in a fixed order and the first failure ends the check. On success `campo` is left
// untouched, so the caller should look at the returned text first. For a fault in a row `campo`
// receives just "riga"; the row's number, counted from 1, is in the message.
QString controlla(db::Database &db, const Documento &doc, QString *campo)
{
    auto rifiuta = [&](const char *nome, const QString &messaggio) {
        if (campo)
            *campo = QString::fromLatin1(nome);
        return messaggio;
    };
    if (righeStampabili(doc.tipo) == 0)
        return rifiuta("tipo", QStringLiteral("Scegliere il tipo del documento: FATTURA, "
                                              "AUTOFATTURA o DDT."));
    if (doc.mittente.trimmed().isEmpty())
        return rifiuta("mittente", QStringLiteral("Scegliere il mittente del documento."));
    if (doc.destinatario.trimmed().isEmpty())
        return rifiuta("destinatario", QStringLiteral("Scegliere il destinatario del documento."));
    if (!PartiDocumento::leggi(db, doc.mittente))
        return rifiuta(
            "mittente",
            QStringLiteral("Il mittente %1 non è in archivio.").arg(doc.mittente.trimmed()));
    if (!PartiDocumento::leggi(db, doc.destinatario))
        return rifiuta("destinatario", QStringLiteral("Il destinatario %1 non è in archivio.")
                                           .arg(doc.destinatario.trimmed()));
    // The codes are compared as the series comparison in cambiaSerie does, trimmed and without
    // regard to case: "p12 " and "P12" are the same party.
    if (doc.mittente.trimmed().compare(doc.destinatario.trimmed(), Qt::CaseInsensitive) == 0)
        return rifiuta("destinatario",
                       QStringLiteral("Il mittente e il destinatario devono essere diversi."));
    // Must come before the general number test, which also fails for a number this large but would
    // answer with the message about whole numbers above 0.
    if (const auto letto = Formato::leggiNumero(doc.numero); letto && *letto > 2147483647.0)
        return rifiuta("numero", Progressivi::controllaIntervallo(*letto));
    if (!numeroDocumento(doc.numero))
        return rifiuta("numero", QStringLiteral("Il numero del documento deve essere un numero "
                                                "intero maggiore di 0."));
    if (!Formato::leggiData(doc.data).isValid())
        return rifiuta("data", QStringLiteral("La data del documento non è valida."));
    const int massimo = righeStampabili(doc.tipo);
    for (int i = 0; i < Righe; ++i) {
        const Riga &r = doc.righe[static_cast<std::size_t>(i)];
        if (!numeroOVuoto(r.quantita) || !numeroOVuoto(r.prezzoU))
            return rifiuta("riga", QStringLiteral("Riga %1: quantità e prezzo devono essere "
                                                  "numeri.")
                                       .arg(i + 1));
        if (!numeroOVuoto(r.iva))
            return rifiuta(
                "riga",
                QStringLiteral("Riga %1: l'aliquota IVA deve essere un numero.").arg(i + 1));
        // Rows past the printable ones may exist but must be blank. A DDT prints 9, so an entry at
        // index 9 is refused as row 10.
        if (i >= massimo && !r.vuota())
            return rifiuta("riga", QStringLiteral("Il documento di tipo %1 stampa al massimo "
                                                  "%2 righe: la riga %3 non verrebbe stampata.")
                                       .arg(doc.tipo)
                                       .arg(massimo)
                                       .arg(i + 1));
    }
    // Numbers each valid may still give totals no number holds.
    for (const bool arrotonda : {true, false}) {
        // Both ways of counting the rate are tried, since totali is offered in both; a product of
        // two huge but valid numbers can overflow to infinity in either.
        const Totali t = totali(doc, arrotonda);
        if (!std::isfinite(t.imponibile) || !std::isfinite(t.iva) || !std::isfinite(t.documento))
            return rifiuta("riga", QStringLiteral("Gli importi del documento sono troppo grandi: "
                                                  "correggere quantità e prezzi delle righe."));
    }
    return {};
}

std::optional<Progressivi::Serie> serie(db::Database &db, const Documento &doc)
{
    return NumerazioneDocVarie::serie(db, doc.tipo, doc.mittente.trimmed(),
                                      doc.destinatario.trimmed());
}

// The number comes as a parameter, not from doc.numero, because registering it may have settled on
// a different one than the box shows.
QVariantMap valori(const Documento &doc, qint32 numero)
{
    QVariantMap v;
    v.insert(QStringLiteral("NDOC"), numero);
    v.insert(QStringLiteral("DataDoc"), FUNZIONI::DataSQL(Formato::leggiData(doc.data)));
    v.insert(QStringLiteral("TipoDOC"), testoOppureNullo(doc.tipo));
    v.insert(QStringLiteral("CodMittente"), testoOppureNullo(doc.mittente.trimmed()));
    v.insert(QStringLiteral("CodDestinatario"), testoOppureNullo(doc.destinatario.trimmed()));
    // The field names count from 0, so the first row is QUANTITA0 and the last QUANTITA19. All
    // twenty are written, the blank ones as Null.
    for (int i = 0; i < Righe; ++i) {
        const Riga &r = doc.righe[static_cast<std::size_t>(i)];
        v.insert(QStringLiteral("QUANTITA") + n(i), numeroOppureNullo(r.quantita));
        v.insert(QStringLiteral("DESCRIZIONE") + n(i), testoOppureNullo(r.descrizione));
        v.insert(QStringLiteral("PREZZOU") + n(i), numeroOppureNullo(r.prezzoU));
        // The rate is stored as text, exactly as typed, unlike quantity and price; the rounding
        // choice in totali therefore still sees the original digits.
        v.insert(QStringLiteral("IVA") + n(i), testoOppureNullo(r.iva));
    }
    v.insert(QStringLiteral("Note"), testoOppureNullo(doc.note));
    return v;
}

// The inverse of valori, working on any source that returns a field by name. Here `valore` is that
// reader and hides the function of the same name that turns a text into a number.
Documento daValori(const std::function<QVariant(const QString &)> &valore)
{
    Documento d;
    auto testo = [&](const QString &c) {
        return FUNZIONI::TestoNonNullo(valore(c));
    };
    d.tipo = testo(QStringLiteral("TipoDOC"));
    d.numero = testo(QStringLiteral("NDOC"));
    const QVariant data = valore(QStringLiteral("DataDoc"));
    // The date may arrive as a date with time, a date or an ISO text, of which the first ten
    // characters count.
    const QDate giorno = data.typeId() == QMetaType::QDateTime ? data.toDateTime().date()
                         : data.typeId() == QMetaType::QDate
                             ? data.toDate()
                             : QDate::fromString(data.toString().left(10), Qt::ISODate);
    // A date that cannot be read is shown as stored, so that controlla can refuse it instead of it
    // vanishing.
    d.data = giorno.isValid() ? Formato::data(giorno) : data.toString();
    d.mittente = testo(QStringLiteral("CodMittente"));
    d.destinatario = testo(QStringLiteral("CodDestinatario"));
    for (int i = 0; i < Righe; ++i) {
        Riga &r = d.righe[static_cast<std::size_t>(i)];
        r.quantita = testoDaNumero(valore(QStringLiteral("QUANTITA") + n(i)));
        r.descrizione = testo(QStringLiteral("DESCRIZIONE") + n(i));
        r.prezzoU = testoDaNumero(valore(QStringLiteral("PREZZOU") + n(i)));
        r.iva = testo(QStringLiteral("IVA") + n(i));
    }
    d.note = testo(QStringLiteral("Note"));
    return d;
}

// A failed check comes back as Escluso with its reason, before any number is touched. The document
// is changed only at the end, when the save succeeded.
Progressivi::Esito salvaNuovo(db::Database &db, Documento &doc, qint64 *rowid)
{
    Progressivi::Esito esito;
    const QString motivo = controlla(db, doc);
    if (!motivo.isEmpty()) {
        esito.stato = Progressivi::Esito::Stato::Escluso;
        esito.motivo = motivo;
        return esito;
    }
    const auto s = serie(db, doc);
    // Dereferencing is allowed because controlla has already refused every text for which
    // numeroDocumento gives nothing.
    const qint32 richiesto = *numeroDocumento(doc.numero);
    // Not printed yet: a proposed number taken meanwhile moves on to the next free one.
    Progressivi::Documento numerato{Formato::leggiData(doc.data), richiesto, doc.numeroProposto,
                                    false};
    numerato.vuotoAmmesso = doc.vuotoAmmesso;
    // The row is built inside the callback since only there is the final number known. Number and
    // row thus go through the same memorizza call.
    esito = Progressivi::memorizza(db, *s, numerato, [&](qint32 numero) {
        const QVariantMap v = valori(doc, numero);
        QStringList campi, segnaposto;
        QVariantList parametri;
        // Names, placeholders and parameters are filled in one pass, which keeps the three lists
        // in the same order; the INSERT depends on it.
        for (auto it = v.constBegin(); it != v.constEnd(); ++it) {
            campi << db::Database::quoteIdentifier(it.key());
            segnaposto << QStringLiteral("?");
            parametri << it.value();
        }
        db.execute(QStringLiteral("INSERT INTO \"DocVarie\" (") + campi.join(QLatin1Char(',')) +
                       QStringLiteral(") VALUES (") + segnaposto.join(QLatin1Char(',')) +
                       QLatin1Char(')'),
                   parametri);
        // Read straight after the INSERT, before another one on this connection can change the
        // value.
        if (rowid)
            *rowid = db.lastInsertRowId();
    });
    if (esito.memorizzato())
        doc.numero = QString::number(esito.numero);
    return esito;
}

bool chiediNumero(db::Database &db, Documento &doc, Messaggi &messaggi)
{
    // A consent given earlier may have been for another number, so each call starts without one.
    doc.vuotoAmmesso = false;
    const auto numero = numeroDocumento(doc.numero);
    const QDate data = Formato::leggiData(doc.data);
    const auto s = serie(db, doc);
    // A proposed number needs no question. An unusable number, date or series also passes with
    // true, leaving it to the check in salvaNuovo to report the reason.
    if (doc.numeroProposto || !numero || !data.isValid() || !s)
        return true;
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(db, *s, data, *numero, messaggi);
    if (v == Progressivi::Vuoto::Rifiutato) {
        // After a No the box gets the next number of the year and counts as proposed, so a further
        // call does not ask again.
        doc.numero = QString::number(Progressivi::prossimoNellAnno(db, *s, data));
        doc.numeroProposto = true;
        return false;
    }
    doc.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    return true;
}

// Codes that differ only in case or outer spaces are the same party and cause no move; the type is
// compared exactly.
bool cambiaSerie(const Documento &prima, const Documento &dopo)
{
    return prima.tipo != dopo.tipo ||
           prima.mittente.trimmed().compare(dopo.mittente.trimmed(), Qt::CaseInsensitive) != 0 ||
           prima.destinatario.trimmed().compare(dopo.destinatario.trimmed(), Qt::CaseInsensitive) !=
               0;
}

Progressivi::Esito registraCorrezione(db::Database &db, const Documento &prima,
                                      const Documento &dopo,
                                      const std::function<void(qint32)> &scrivi,
                                      const std::optional<Progressivi::VuotiSerie> &vuotoAmmesso)
{
    const QDate dataPrima = Formato::leggiData(prima.data);
    const QDate data = Formato::leggiData(dopo.data);
    // An unreadable number becomes 0, a value numeroDocumento never accepts, so it cannot be
    // mistaken for a real one.
    const qint32 numeroPrima = numeroDocumento(prima.numero).value_or(0);
    const qint32 numero = numeroDocumento(dopo.numero).value_or(0);
    const auto serieDopo = serie(db, dopo);
    const auto seriePrima = serie(db, prima);
    // Without a series for the new state nothing is registered and `scrivi` is not called;
    // controlla is run to supply the reason.
    if (!serieDopo) {
        Progressivi::Esito e;
        e.stato = Progressivi::Esito::Stato::Escluso;
        e.motivo = controlla(db, dopo);
        return e;
    }
    // A type or a party changed moves the document to another series: the correction then
    // frees its number in the old one, asked about when that leaves a hole there.
    Progressivi::Correzione c{dataPrima, numeroPrima, data, numero, vuotoAmmesso};
    // The old series is handed over only for a real move. Left unset, the correction stays within
    // the series of the new state.
    if (cambiaSerie(prima, dopo) && seriePrima)
        c.seriePrecedente = *seriePrima;
    return Progressivi::correggi(db, *serieDopo, c, scrivi);
}

// Does nothing when the series, the number or the date cannot be determined, so elimina can still
// remove a row holding such values.
void libera(db::Database &db, const Documento &doc)
{
    const auto s = serie(db, doc);
    const auto numero = numeroDocumento(doc.numero);
    const QDate data = Formato::leggiData(doc.data);
    if (s && numero && data.isValid())
        Progressivi::libera(db, *s, data, *numero);
}

// The rowid as last key makes the order definite for documents with equal date and number.
// primoConNumero and trova sort alike, so their first match is also the first in this list.
std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> righe;
    db::Statement st = db.query(
        QStringLiteral("SELECT rowid FROM \"DocVarie\" ORDER BY \"DataDoc\", \"NDOC\", rowid"));
    while (st.next())
        righe.push_back(st.value(0).toLongLong());
    return righe;
}

std::optional<Documento> leggi(db::Database &db, qint64 rowid)
{
    db::Statement st =
        db.query(QStringLiteral("SELECT * FROM \"DocVarie\" WHERE rowid = ?"), {rowid});
    if (!st.next())
        return std::nullopt;
    // The reader refers to the local statement, so the document must be built completely before
    // returning, while the statement still stands on the row.
    return daValori([&](const QString &campo) { return st.value(campo); });
}

std::optional<qint64> primoConNumero(db::Database &db, qint64 numero)
{
    const QVariant r = db.scalar(QStringLiteral("SELECT rowid FROM \"DocVarie\" WHERE \"NDOC\" = ? "
                                                "ORDER BY \"DataDoc\", \"NDOC\", rowid LIMIT 1"),
                                 {numero});
    if (r.isNull() || !r.isValid())
        return std::nullopt;
    return r.toLongLong();
}

std::optional<qint64> trova(db::Database &db, const QVariant &numero, const QVariant &data,
                            const QVariant &tipo)
{
    // Brings the key to the ten characters yyyy-mm-dd that the query cuts from the stored date, so
    // a time part on either side does not prevent a match.
    const QVariant giorno =
        data.typeId() == QMetaType::QDate || data.typeId() == QMetaType::QDateTime
            ? QVariant(data.toDate().toString(Qt::ISODate))
            : QVariant(data.toString().left(10));
    // A Null type in the row is read as an empty text, as is a null `tipo`, so documents without a
    // type can be found too.
    const QVariant r =
        db.scalar(QStringLiteral("SELECT rowid FROM \"DocVarie\" WHERE \"NDOC\" = ? AND "
                                 "substr(\"DataDoc\", 1, 10) = ? AND IFNULL(\"TipoDOC\", '') = ? "
                                 "ORDER BY \"DataDoc\", \"NDOC\", rowid LIMIT 1"),
                  {numero, giorno, FUNZIONI::TestoNonNullo(tipo)});
    if (r.isNull() || !r.isValid())
        return std::nullopt;
    return r.toLongLong();
}

void elimina(db::Database &db, qint64 rowid)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // The document is read inside the transaction and before the DELETE, because libera needs its
    // type, parties, date and number to find what to release.
    const auto doc = leggi(db, rowid);
    if (!doc)
        return;
    libera(db, *doc);
    db.execute(QStringLiteral("DELETE FROM \"DocVarie\" WHERE rowid = ?"), {rowid});
    tx.commit();
}

std::optional<DocumentoStampa> compila(db::Database &db, const Documento &doc, QString *motivo)
{
    const auto mittente = PartiDocumento::leggi(db, doc.mittente);
    const auto destinatario = PartiDocumento::leggi(db, doc.destinatario);
    if (!mittente || !destinatario) {
        if (motivo)
            *motivo = !mittente ? QStringLiteral("Il mittente del documento non è in archivio: "
                                                 "impossibile stampare.")
                                : QStringLiteral("Il destinatario del documento non è in "
                                                 "archivio: impossibile stampare.");
        return std::nullopt;
    }
    DocumentoStampa d;
    d.Mittente_Riga1 = mittente->ragioneS;
    d.Mittente_Riga2 = mittente->indirizzo;
    d.Mittente_Riga3 =
        mittente->cap + QLatin1Char(' ') + mittente->citta + QLatin1Char(' ') + mittente->prov;
    d.Mittente_Riga4 = mittente->piva;
    d.Mittente_Riga5 = mittente->cf;
    d.Destinatario_Riga1 = destinatario->ragioneS;
    d.Destinatario_Riga2 = destinatario->indirizzo;
    d.Destinatario_Riga3 = destinatario->cap + QLatin1Char(' ') + destinatario->citta +
                           QLatin1Char(' ') + destinatario->prov;
    d.Destinatario_Riga4 = destinatario->cf;
    d.Destinatario_Riga5 = destinatario->piva;
    // Each of the three types has its own series field in Parametri. This is the text printed
    // after the number, not the numbering series that serie returns.
    const QString campoSerie =
        doc.tipo == QLatin1String("FATTURA")       ? QStringLiteral("Serie_FATTUREVARIE")
        : doc.tipo == QLatin1String("AUTOFATTURA") ? QStringLiteral("Serie_AUTOFATTUREVARIE")
                                                   : QStringLiteral("Serie_DDTVARIE");
    const QString serieTesto = FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT ") + db::Database::quoteIdentifier(campoSerie) +
                  QStringLiteral(" FROM \"Parametri\" LIMIT 1")));
    // With an empty series the slash is left out too; a series "A" is printed as "/A".
    d.SERIEDOC = serieTesto.isEmpty() ? QString() : QLatin1Char('/') + serieTesto;
    d.DataDoc = doc.data;
    d.NDOC = doc.numero;
    d.Annotazioni = doc.note;
    for (int i = 0; i < Righe; ++i) {
        const Riga &r = doc.righe[static_cast<std::size_t>(i)];
        // The print arrays are filled from 1: row 0 goes to place 1 and row 19 to place 20.
        const auto k = static_cast<std::size_t>(i + 1);
        d.Quantita[k] = r.quantita;
        d.DESCRIZIONE[k] = r.descrizione;
        d.PrezzoU[k] = r.prezzoU;
        d.Aliquota[k] = r.iva;
    }
    return d;
}

bool stampa(DocumentoStampa &d, const QString &tipo, bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(QStringLiteral("CAT0:DOC_VARIE"));
    // Set after ImpostaStampa has returned the settings, so the caller's choice of preview
    // prevails over what they contain.
    imp.ModoAnteprima = anteprima;
    if (tipo == QLatin1String("FATTURA"))
        return Stampa::StampaFattura(d, false, true, false, imp);
    if (tipo == QLatin1String("DDT"))
        return Stampa::StampaDDT(d, false, imp);
    return Stampa::StampaAutofattura(d, false, false, true, false, imp);
}

} // namespace DocumentiVari
