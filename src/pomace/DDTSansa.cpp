/*
 * Keeps the rules of pomace transport documents: reasons, addressees, numbering, checks, storage
 * and print data. A small table of reasons drives the rest, since the reason decides which
 * registry the addressee comes from and whether the document is a sale or a return. A document
 * arrives mostly as typed text. Controllo tests it, chiediNumero settles a number typed by hand,
 * and salva parses it again and stores it in one transaction. For a return, salva also marks the
 * lots it covers, and that mark makes sansaDaRestituire refuse them next time. documentoStampa
 * later rebuilds the print record from the stored row.
 */
#include "pomace/DDTSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Limiti.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/LettureFattura.h"

#include <cmath>

namespace DDTSansa {

namespace {

// Sales and returns share one table, and this column tells them apart; both numbering tables below
// filter on it.
const QString CampoCausale = QStringLiteral("CausaleScarico");

QString vuotoSeNullo(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// The text of a stored number as a box shows it ("" for Null).
QString testoCampo(const QVariant &v)
{
    // Null is answered before the conversion, so it can never come out as a figure. Text that is
    // no number, such as "12/A", is returned unchanged.
    if (v.isNull())
        return {};
    bool ok = false;
    const double n = v.toDouble(&ok);
    return ok ? Formato::testoNumero(n) : v.toString();
}

// The head of the addressee read of each registry: code, name, address fields and default
// destination under the same names.
QString selezioneDestinatario(const Causale &c)
{
    // destinatario reads the columns by position, 0 to 8, so both queries must keep the same
    // order. IFNULL is needed because joining a Null to a text in SQL gives Null: a producer
    // without a first name would otherwise lose the surname too.
    if (c.restituzione)
        return QStringLiteral("SELECT Codice, IFNULL(Cognome,'') || ' ' || IFNULL(Nome,'') AS "
                              "RagioneS, Indirizzo, Citta, Prov, Cap, PIVA, CF, "
                              "DestinazioneMerci AS Destinazione FROM Produttori");
    // The table name has to be quoted, as "Clienti Esterni" contains a space.
    return QStringLiteral("SELECT Codice, RagioneS, Indirizzo, Citta, Prov, Cap, PIVA, CF, "
                          "\"Destinazione Merci\" AS Destinazione FROM ") +
           db::Database::quoteIdentifier(c.tabella);
}

// A stored date ("yyyy-mm-dd", with or without a time after it).
QDate dataArchivio(const QVariant &v)
{
    // Cutting at 10 characters drops the time: "2023-11-05 00:00:00" is read as 2023-11-05. Null
    // or any other form gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

} // namespace

const std::vector<Causale> &causali()
{
    // Built once, at the first call, and never changed, so the pointers that causale returns into
    // it stay valid until the program ends. The order matters: the first entry is the fallback for
    // an unknown reason in testoSerie and ricercaDestinatari. "CE" and "AU" use the same registry
    // and series setting.
    static const std::vector<Causale> elenco{
        {QStringLiteral("CS"), QStringLiteral("Sansifici"), QStringLiteral("Serie_DDTSCARICOSANSA"),
         false},
        {QStringLiteral("CE"), QStringLiteral("Clienti Esterni"),
         QStringLiteral("Serie_DDTSCARICOSANSA"), false},
        {QStringLiteral("AU"), QStringLiteral("Clienti Esterni"),
         QStringLiteral("Serie_DDTSCARICOSANSA"), false},
        {QStringLiteral("RP"), QStringLiteral("Produttori"),
         QStringLiteral("Serie_DDTRESTITUZIONESANSA"), true},
    };
    return elenco;
}

// The match is exact, so "rp" is not found. The result is null for an unknown code and must be
// tested before use.
const Causale *causale(const QString &codice)
{
    for (const Causale &c : causali())
        if (c.codice == codice)
            return &c;
    return nullptr;
}

const Progressivi::TabellaSerie &tabellaVendita()
{
    // Has the same table, number and date columns as the returns; the list of reasons is what
    // separates the two sets. A new sale reason must be added here as well as in causali, or its
    // documents would be left out of the series.
    static const Progressivi::TabellaSerie t{
        QStringLiteral("DdtScaricoSansa"),
        QStringLiteral("NDDT"),
        QStringLiteral("Data"),
        QStringLiteral("DDT scarico sansa"),
        CampoCausale,
        {QStringLiteral("CS"), QStringLiteral("CE"), QStringLiteral("AU")}};
    return t;
}

const Progressivi::TabellaSerie &tabellaRestituzione()
{
    static const Progressivi::TabellaSerie t{
        QStringLiteral("DdtScaricoSansa"),        QStringLiteral("NDDT"), QStringLiteral("Data"),
        QStringLiteral("DDT restituzione sansa"), CampoCausale,           {QStringLiteral("RP")}};
    return t;
}

Progressivi::Serie serie(db::Database &db, const QString &codice)
{
    const Causale *c = causale(codice);
    // An unknown reason is treated as a sale rather than refused; Controllo is where it gets
    // rejected.
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::DDT,
                                       c && c->restituzione ? tabellaRestituzione()
                                                            : tabellaVendita());
}

qint32 proponiNumero(db::Database &db, const QString &codice)
{
    return Progressivi::proponi(db, serie(db, codice));
}

QString testoSerie(const ContestoParametri &parametri, const QString &codice)
{
    const Causale *c = causale(codice);
    const QString campo = c ? c->impostazioneSerie : causali().front().impostazioneSerie;
    const QString testo = vuotoSeNullo(parametri.valore(campo));
    // The slash belongs to the series: a setting of "B" gives "/B", and an empty or Null one gives
    // nothing, so no bare slash follows the number.
    return testo.isEmpty() ? QString() : QStringLiteral("/") + testo;
}

// The same code can belong to different subjects in different registries, so a code means
// something only together with its reason. An unknown reason or a code that is not there gives
// nothing.
std::optional<Destinatario> destinatario(db::Database &db, const QString &codice, qint64 numero)
{
    const Causale *c = causale(codice);
    if (!c)
        return std::nullopt;
    db::Statement st =
        db.query(selezioneDestinatario(*c) + QStringLiteral(" WHERE Codice = ?"), {numero});
    if (!st.next())
        return std::nullopt;
    Destinatario d;
    d.codice = st.value(0).toLongLong();
    // Removes the blank that the query leaves at either end when a producer has no surname or no
    // first name.
    d.ragioneS = vuotoSeNullo(st.value(1)).trimmed();
    d.indirizzo = vuotoSeNullo(st.value(2));
    d.citta = vuotoSeNullo(st.value(3));
    d.prov = vuotoSeNullo(st.value(4));
    d.cap = vuotoSeNullo(st.value(5));
    d.piva = vuotoSeNullo(st.value(6));
    d.cf = vuotoSeNullo(st.value(7));
    d.destinazione = vuotoSeNullo(st.value(8));
    return d;
}

StatementiDestinatario ricercaDestinatari(const QString &codice)
{
    const Causale *c = causale(codice);
    if (!c)
        c = &causali().front();
    // The pieces are tails to append to `select`: by code, by text or the whole registry. The
    // tails by code and by text narrow the list and therefore need a value bound.
    StatementiDestinatario s;
    s.select = selezioneDestinatario(*c);
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY Codice");
    // Producers are searched by surname alone and sorted by surname and first name; the other
    // registries use the company name for both.
    s.perTesto =
        (c->restituzione ? QStringLiteral(" WHERE Cognome") : QStringLiteral(" WHERE RagioneS")) +
        QLatin1String(FUNZIONI::ClausolaLike) +
        (c->restituzione ? QStringLiteral(" ORDER BY Cognome, Nome")
                         : QStringLiteral(" ORDER BY RagioneS"));
    s.tutti = QStringLiteral(" ORDER BY Codice");
    return s;
}

// Returns 0 both for an unknown reason and for an empty registry; vendita takes 0 as "no
// addressee".
qint64 primoDestinatario(db::Database &db, const QString &codice)
{
    const Causale *c = causale(codice);
    if (!c)
        return 0;
    return db
        .scalar(QStringLiteral("SELECT Codice FROM %1 ORDER BY Codice LIMIT 1")
                    .arg(db::Database::quoteIdentifier(c->tabella)))
        .toLongLong();
}

QTime leggiOra(const QString &testo)
{
    // Accepts a point as separator: "9.30" becomes "9:30" and is read as 09:30. The first format
    // that fits wins. A text such as "25:00" fits none and gives an invalid time, which Controllo
    // turns into a message.
    const QString t = testo.trimmed().replace(QLatin1Char('.'), QLatin1Char(':'));
    for (const char *formato : {"H:mm:ss", "H:mm", "HH:mm:ss", "HH:mm"}) {
        const QTime o = QTime::fromString(t, QLatin1String(formato));
        if (o.isValid())
            return o;
    }
    return {};
}

// Returns the message for the first problem found, or an empty text when the document can be
// stored. It works on the document and the season alone, without the database, so the state of the
// lots and the sequence of numbers are left to salva.
QString Controllo(const Documento &d, const QString &campagna)
{
    const auto numero = Formato::leggiNumero(d.numero);
    // leggiNumero also takes decimals, hence the test for a whole number: 12.5 differs from its
    // floor, 12, and is refused. The range test follows.
    if (!numero || *numero != std::floor(*numero) ||
        !Progressivi::controllaIntervallo(*numero).isEmpty())
        return QStringLiteral("N° DDT non valido!");
    const QDate data = Formato::leggiData(d.data);
    const auto anni = Campagna::anni(campagna);
    // Either calendar year of the season will do, in any month: with 2023 and 2024, a date in 2022
    // is refused. If the season gives no years, the date just has to be valid.
    if (!data.isValid() || (anni && data.year() != anni->primo && data.year() != anni->secondo))
        return QStringLiteral("Data Documento non valida!");
    if (!leggiOra(d.ora).isValid())
        return QStringLiteral("Ora documento non valida!");
    if (!causale(d.causale))
        return QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco "
                              "per selezionare le causali possibili");
    if (!Formato::leggiNumero(d.codice))
        return QStringLiteral("Selezionare destinatario DDT");
    if (d.destinazione.trimmed().isEmpty())
        return QStringLiteral("Inserire la destinazione merci");
    // Case and outer blanks do not count for the comparison, so "sansa " passes; salva stores the
    // text trimmed but in the case it was typed.
    const QString descrizione = d.descrizione.trimmed().toUpper();
    if (descrizione != QLatin1String("SANSA") &&
        descrizione != QLatin1String("NOCCIOLINO DI SANSA"))
        return QStringLiteral("Descrizione della merce non valida");
    if (d.um.trimmed().isEmpty())
        return QStringLiteral("Unità di misura non valida");
    // A quantity that leaves nothing (0 or less, once rounded as stored) is no discharge.
    const auto quantita = quantitaDocumento(d.quantita);
    if (!quantita)
        return MessaggioQuantita;
    // The figure is in the document's own unit: the bound of kilograms holds for any of them.
    if (const QString m = Limiti::controllaQuantita(
            *quantita, Limiti::KgMassimi, QStringLiteral("Un documento"), d.um.trimmed(),
            QStringLiteral("sansa"), QStringLiteral("Quantità"));
        !m.isEmpty())
        return m;
    // The price may be left empty, as the return proposals leave it; salva then stores 0. A price
    // that is present must be readable, not negative and within the limit.
    if (!d.prezzo.trimmed().isEmpty()) {
        const auto prezzo = Formato::leggiNumero(d.prezzo);
        if (!prezzo || *prezzo < 0)
            return QStringLiteral("Il prezzo unitario non è valido: scrivere un numero non "
                                  "negativo nel campo \"Prezzo U.\".");
        if (const QString m = Limiti::controllaPrezzo(*prezzo, QStringLiteral("Prezzo U."));
            !m.isEmpty())
            return m;
    }
    if (d.causaleTrasporto.trimmed().isEmpty())
        return QStringLiteral("Causale del trasporto non valida");
    if (d.trasporto.trimmed().isEmpty())
        return QStringLiteral("Inserire addetto al trasporto");
    return {};
}

// Works in two ways: with a lot number it judges that lot alone, with 0 it gathers the producer's
// free lots. The outcome is either a list of lots with their total weight or a reason for refusal
// in `rifiuto`, which callers must test before trusting the figures.
SansaDaRestituire sansaDaRestituire(db::Database &db, qint64 produttore, qint64 nMovimento)
{
    SansaDaRestituire r;
    if (nMovimento != 0) {
        // The milling's own return: its lot, whose producer took the pomace back at milling.
        db::Statement st =
            db.query(QStringLiteral("SELECT ClienteID, Sansa, ") + CompensoMolitura::sansaCeduta() +
                         QStringLiteral(", ") + CompensoMolitura::sansaAddebitata() +
                         QStringLiteral(", NDDTRITIROSANSA FROM Movimenti WHERE NMovimento = ?"),
                     {nMovimento});
        // The tests follow the column order of the query: 0 producer, 1 weight, 2 handed over, 3
        // charged, 4 return document number. The first that applies decides the message, so a lot
        // both handed over and charged is reported as handed over. An inserted column would shift
        // these positions.
        if (!st.next())
            r.rifiuto = QStringLiteral("Il lotto %1 non è più in archivio.").arg(nMovimento);
        else if (st.value(0).toLongLong() != produttore)
            r.rifiuto = QStringLiteral("Il lotto %1 non è del produttore a cui si restituisce la "
                                       "sansa.")
                            .arg(nMovimento);
        else if (st.value(2).toLongLong() != 0)
            r.rifiuto = QStringLiteral("La sansa del lotto %1 è già stata ceduta al frantoio con "
                                       "un'autofattura o una ricevuta: non si può restituire.")
                            .arg(nMovimento);
        else if (st.value(3).toLongLong() != 0)
            r.rifiuto = QStringLiteral("La sansa del lotto %1 è già addebitata su una fattura o "
                                       "ricevuta di molitura: non si può restituire.")
                            .arg(nMovimento);
        else if (const double n = FUNZIONI::ValoreNumerico(st.value(4)); n != 0)
            r.rifiuto = QStringLiteral("La sansa del lotto %1 è già stata restituita con il DDT "
                                       "N. %2.")
                            .arg(nMovimento)
                            .arg(Formato::testoNumero(n));
        else {
            // The weight is not tested here, unlike in the search by producer, which requires more
            // than 0. A lot with no weight is accepted with 0 kg, and salva then stops on the
            // quantity.
            r.lotti.push_back(nMovimento);
            r.kg = Formato::arrotonda(FUNZIONI::ValoreNumerico(st.value(1)), 2);
        }
        return r;
    }
    db::Statement st = db.query(
        QStringLiteral("SELECT NMovimento, Sansa FROM Movimenti WHERE ClienteID = ? AND Sansa > 0 "
                       "AND ") +
            CompensoMolitura::sansaLibera() + QStringLiteral(" ORDER BY NMovimento"),
        {produttore});
    double kg = 0;
    while (st.next()) {
        r.lotti.push_back(st.value(0).toLongLong());
        kg += FUNZIONI::ValoreNumerico(st.value(1));
    }
    // The sum is rounded once, at the end: two lots of 100.004 kg give 200.008 and so 200.01,
    // where rounding them one by one would give 200.
    r.kg = Formato::arrotonda(kg, 2);
    // Without lots the total is 0 and the message is set, so a return for this producer cannot be
    // saved.
    if (r.lotti.empty())
        r.rifiuto = QStringLiteral("Il produttore %1 non ha sansa da restituire: la sansa dei suoi "
                                   "lotti è stata ritirata, ceduta al frantoio, addebitata su una "
                                   "fattura o ricevuta di molitura o già restituita.")
                        .arg(produttore);
    return r;
}

// Used by both Controllo and salva, so the quantity checked is the quantity stored. Gives nothing
// when the text is no number or when rounding leaves nothing to discharge.
std::optional<double> quantitaDocumento(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    if (!n)
        return std::nullopt;
    return Limiti::quantitaDocumento(*n, Limiti::DecimaliSansa);
}

// Does not call Controllo: apart from the quantity, unreadable figures fall back to 0 or Null
// instead of stopping the save, so the caller has to run Controllo first.
Esito salva(db::Database &db, const Documento &d)
{
    Esito esito;
    const QDate data = Formato::leggiData(d.data);
    const qint32 numero = static_cast<qint32>(Formato::leggiNumero(d.numero).value_or(0));
    const auto letta = quantitaDocumento(d.quantita);
    if (!letta) {
        esito.messaggio = MessaggioQuantita;
        return esito;
    }
    const double quantita = *letta;
    // Three decimals are kept: 0.0456 is stored as 0.046.
    const double prezzo = Formato::arrotonda(Formato::leggiNumero(d.prezzo).value_or(0), 3);
    const QTime ora = leggiOra(d.ora);
    const qint64 codice = static_cast<qint64>(Formato::leggiNumero(d.codice).value_or(0));
    // The number of packages is optional: text that cannot be read is stored as Null, and a
    // decimal figure is cut to its whole part, so 2.7 becomes 2.
    const QVariant colli = Formato::leggiNumero(d.colli)
                               ? QVariant(static_cast<qint64>(*Formato::leggiNumero(d.colli)))
                               : QVariant();

    // Opened before the lots are read, so that the check, the new number, the document and the
    // marks on the lots belong together. Any return before the commit below leaves with nothing
    // committed.
    db::Transaction tx(db);
    // A return gives back the pomace of lots that still hold it, read as they stand now: one
    // lot's pomace, one document.
    const bool restituzione = d.causale == QLatin1String("RP");
    SansaDaRestituire daRestituire;
    if (restituzione) {
        // For a return the addressee's code is the producer's code. A nonzero nMovimento restricts
        // the check to the lot just milled.
        daRestituire = sansaDaRestituire(db, codice, d.nMovimento);
        if (!daRestituire.rifiuto.isEmpty()) {
            esito.messaggio = daRestituire.rifiuto;
            return esito;
        }
        // The quantity must match exactly, since every lot in the list gets marked as returned and
        // a part would leave the rest untraceable. With 200.25 and 150 kg free, 350.25 is accepted
        // and 350 refused, with the lots named. Rounding both sides to two decimals makes the
        // comparison of doubles dependable.
        if (Formato::arrotonda(quantita, 2) != daRestituire.kg) {
            QStringList lotti;
            for (qint64 l : daRestituire.lotti)
                lotti << QString::number(l);
            esito.messaggio =
                QStringLiteral("La sansa da restituire è di %1 kg (%2 %3): indicare questa "
                               "quantità.")
                    .arg(Formato::testoNumero(daRestituire.kg),
                         lotti.size() == 1 ? QStringLiteral("lotto") : QStringLiteral("lotti"),
                         lotti.join(QStringLiteral(", ")));
            return esito;
        }
    }
    const Progressivi::Serie s = serie(db, d.causale);
    Progressivi::Documento numerato{data, numero, d.numeroProposto, false};
    numerato.vuotoAmmesso = d.vuotoAmmesso;
    // The insertion runs inside the numbering, which passes in the number to use. `n` can differ
    // from the typed or proposed `numero`, so the document and the lots must both take `n`.
    const Progressivi::Esito e = Progressivi::memorizza(db, s, numerato, [&](qint32 n) {
        // The quantity is written twice, so the ascertained quantity starts out equal to the
        // declared one. CausaleScarico takes the short reason code, Causale the wording of the
        // transport reason.
        db.execute(
            QStringLiteral(
                "INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, "
                "Descrizione, UM, Quantita, QuantitaAccertata, NBolletta, PrezzoUnitario, "
                "Fatturato, DestinazioneMerci, Causale, AMezzo, Vettore, AspettoBeni, NColli, "
                "Annotazioni, CTerzi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, "
                "?, ?, ?, ?, ?)"),
            {n, data, ora, d.causale, static_cast<double>(codice), d.descrizione.trimmed(),
             d.um.trimmed(), quantita, quantita, BollettaDaRegistrare, prezzo, d.destinazione,
             d.causaleTrasporto, d.trasporto, d.vettore, d.aspettoBeni, colli, d.annotazioni,
             d.contoTerzi});
        // Identifies the new row for documentoStampa, which looks documents up by rowid.
        esito.rowid = db.lastInsertRowId();
        // The list is empty for a sale, so no lot is touched. For a return, the number written
        // here is what sansaDaRestituire finds later and refuses.
        for (qint64 lotto : daRestituire.lotti)
            db.execute(QStringLiteral("UPDATE Movimenti SET NDDTRITIROSANSA = ?, "
                                      "\"Sansa Ritirata\" = 'SI' WHERE NMovimento = ?"),
                       {n, lotto});
    });
    // Copied before the outcome is tested, so a message from the numbering reaches the caller even
    // when the document is stored.
    esito.messaggio = e.messaggio();
    if (!e.memorizzato()) {
        // Gives the caller the next number to offer. For a date earlier than the last document,
        // the general message is replaced by one that names that document's date.
        esito.prossimo = e.prossimo;
        if (e.stato == Progressivi::Esito::Stato::DataAnteriore)
            esito.messaggio = Progressivi::messaggioDataAnteriore(e.dataUltimoDocumento);
        return esito;
    }
    tx.commit();
    esito.salvato = true;
    esito.numero = e.numero;
    return esito;
}

// True means that saving can go on. False means that the user refused to leave a gap: the document
// then already carries a new proposed number, and the caller should show it again instead of
// saving.
bool chiediNumero(db::Database &db, Documento &d, Messaggi &messaggi)
{
    // Consent to a gap holds for one number, so an earlier answer is dropped before each new
    // check.
    d.vuotoAmmesso = false;
    const QDate data = Formato::leggiData(d.data);
    const qint32 numero = static_cast<qint32>(Formato::leggiNumero(d.numero).value_or(0));
    // No question is needed for a number the program proposed. Unusable numbers, dates or reasons
    // also pass through, as reporting them is the task of Controllo.
    if (d.numeroProposto || numero <= 0 || !data.isValid() || !causale(d.causale))
        return true;
    const Progressivi::Serie s = serie(db, d.causale);
    const Progressivi::Vuoto v = Progressivi::chiediVuoto(db, s, data, numero, messaggi);
    if (v == Progressivi::Vuoto::Rifiutato) {
        d.numero = QString::number(Progressivi::prossimoNellAnno(db, s, data));
        d.numeroProposto = true;
        return false;
    }
    // Recorded in the document because salva passes it on to the numbering; without it the agreed
    // gap would not be known there.
    d.vuotoAmmesso = v == Progressivi::Vuoto::Ammesso;
    return true;
}

std::optional<DocumentoStampa> documentoStampa(db::Database &db, const ContestoParametri &parametri,
                                               qint64 rowid)
{
    // Looks the row up by rowid, because sales and returns share this table and a number alone
    // need not point to a single document.
    db::Statement st =
        db.query(QStringLiteral("SELECT NDDT, Data, CausaleScarico, IdSansificio, Descrizione, UM, "
                                "Quantita, DestinazioneMerci, Causale, AMezzo, Vettore, NColli, "
                                "AspettoBeni, Annotazioni FROM DDTScaricoSansa WHERE rowid = ?"),
                 {rowid});
    if (!st.next())
        return std::nullopt;
    // The stored reason decides both the registry in which IdSansificio is looked up and the
    // series printed after the number.
    const QString codiceCausale = vuotoSeNullo(st.value(2));
    DocumentoStampa doc;
    const FatturaMolitura::Frantoio m = InfoFrantoio::leggi(db);
    doc.impostaMittente(Stampa::MittenteFrantoio(m));
    // A missing addressee leaves its lines empty: never another subject's.
    if (const auto dest = destinatario(db, codiceCausale, st.value(3).toLongLong())) {
        doc.Destinatario_Riga1 = dest->ragioneS;
        doc.Destinatario_Riga2 = dest->indirizzo;
        doc.Destinatario_Riga3 =
            dest->cap + QStringLiteral(" - ") + dest->citta + QLatin1Char(' ') + dest->prov;
        doc.Destinatario_Riga4 = dest->cf;
        doc.Destinatario_Riga5 = dest->piva;
    }
    doc.SERIEDOC = testoSerie(parametri, codiceCausale);
    doc.DataDoc = Formato::data(dataArchivio(st.value(1)));
    doc.NDOC = testoCampo(st.value(0));
    // Prints at most 33 characters of the destination; the stored text keeps its full length.
    doc.DestinazioneMerci = vuotoSeNullo(st.value(7)).left(33);
    // Goods go on print row 1, as a document carries a single kind. The price is not read from the
    // table, so it never reaches this record.
    doc.Quantita[1] = testoCampo(st.value(6));
    doc.DESCRIZIONE[1] = vuotoSeNullo(st.value(4));
    doc.UM[1] = vuotoSeNullo(st.value(5));
    doc.CAUSALE = vuotoSeNullo(st.value(8));
    doc.Trasporto = vuotoSeNullo(st.value(9));
    doc.Vettore = vuotoSeNullo(st.value(10));
    doc.NColli = testoCampo(st.value(11));
    doc.AspettoBeni = vuotoSeNullo(st.value(12));
    doc.Annotazioni = vuotoSeNullo(st.value(13));
    return doc;
}

} // namespace DDTSansa
