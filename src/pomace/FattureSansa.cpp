/*
 * Turns the pomace sale documents not yet invoiced into invoices, stores them and prints them.
 * esegui drives the run: Controllo checks the typed texts, richiesta converts them, prepara groups
 * the documents into invoices in memory, riserva numbers and stores them and marks their
 * documents, and only then does printing start. ritira undoes the storing for invoices that are
 * taken back. The Preparazione is shared by all these later steps: riserva writes the final
 * numbers into it, and the printed document is built from it afterwards, so the order of the calls
 * matters.
 */
#include "pomace/FattureSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/CorseInCorso.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaFattura.h"

#include <cmath>
#include <map>
#include <tuple>

namespace FattureSansa {

namespace {

// prepara compares these with descriptions already trimmed and put in capitals, so they must stay
// in capitals without outer blanks.
const QString DescrizioneSansa = QStringLiteral("SANSA");
const QString DescrizioneNocciolino = QStringLiteral("NOCCIOLINO DI SANSA");

QString messaggioLimite()
{
    return QStringLiteral("Limite di %1 righe per documento raggiunto. Le righe aggiuntive non "
                          "verranno riportate")
        .arg(RigheMassime);
}

// Text that cannot be read as a number becomes 0, so a value that must be present has to be
// checked before it is converted here.
double numeroDi(const QString &testo)
{
    return Formato::leggiNumero(testo).value_or(0.0);
}

QString testoNumero(double v)
{
    return Formato::testoNumero(v);
}

// Text starting with an ISO date is read from its first ten characters, which drops a time; for
// other values the variant's own conversion is tried, and the result may be an invalid date.
QDate dataDi(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : v.toDate();
}

// The documents of one row: one reason, addressee, description and unit price.
struct Gruppo
{
    double prezzo = 0;
    // Both sums are kept because prepara decides only when the whole group is read which of the
    // two goes on the invoice row.
    double quantita = 0, accertata = 0;
    std::vector<DDT> ddt;
};

// An invoice's key: addressee, reason, description (trimmed, capitals).
using Chiave = std::tuple<qint64, QString, QString>;

} // namespace

QString tuttiISansifici()
{
    return QStringLiteral("0 Tutti i sansifici");
}

QString codiceStampa()
{
    return QStringLiteral("CAT0:FATTURA_VENDITA_SANSA");
}

// The code is the first word of the entry: "12 Rossi" gives 12. The entry of tuttiISansifici
// starts with 0 and so gives 0, as do an empty text, a first word that is no number and a negative
// one; prepara takes 0 as no plant filter.
qint64 codiceSansificio(const QString &testo)
{
    const QString primo = testo.trimmed().section(QLatin1Char(' '), 0, 0);
    bool ok = false;
    const qint64 codice = primo.toLongLong(&ok);
    return ok && codice > 0 ? codice : 0;
}

// The tests run in the order below and the first failure decides both the message and the field to
// return to. The two period dates are tested singly before they are compared, so the comparison
// works on dates already accepted as within the season.
EsitoControllo Controllo(const Ingressi &in, const ContestoParametri &p)
{
    auto rifiuta = [](const char *testo, Campo campo) {
        return EsitoControllo{false, QString::fromUtf8(testo), campo};
    };
    if (!FUNZIONI::DataInCampagna(in.dal, p))
        return rifiuta("Data Iniziale non valida!", Campo::DataDal);
    if (!FUNZIONI::DataInCampagna(in.al, p))
        return rifiuta("Data Finale non Valida!", Campo::DataAl);
    if (Formato::leggiData(in.al) < Formato::leggiData(in.dal))
        return rifiuta("Data Iniziale Maggiore di quella Finale!", Campo::DataDal);
    if (!FUNZIONI::DataInCampagna(in.dataFattura, p))
        return rifiuta("Data Fattura non Valida!", Campo::DataFattura);
    if (const QString numero = CorsaStampa::controllaPrimoNumero(
            in.ultimo, QStringLiteral("Inserire inizio Numerazione fatturazione!"));
        !numero.isEmpty())
        return EsitoControllo{false, numero, Campo::Ultimo};
    if (!Formato::leggiNumero(in.prezzoSansa))
        return rifiuta("Inserire Prezzo Unitario Sansa Continuo!", Campo::PrezzoSansa);
    return {};
}

// Expects texts that Controllo has accepted: the conversions here report no failure, and an
// unreadable number would silently become 0. Reason and VAT code are trimmed, and the reason is
// also put in capitals, as prepara compares it exactly.
Richiesta richiesta(const Ingressi &in, const ContestoParametri &p)
{
    Richiesta r;
    r.dal = Formato::leggiData(in.dal);
    r.al = Formato::leggiData(in.al);
    r.dataFattura = Formato::leggiData(in.dataFattura);
    r.causale = in.causale.trimmed().toUpper();
    r.sansificio = codiceSansificio(in.sansificio);
    r.primoNumero = static_cast<qint32>(numeroDi(in.ultimo));
    r.prezzoSansa = numeroDi(in.prezzoSansa);
    r.prezzoNocciolino = numeroDi(in.prezzoNocciolino);
    r.usaPrezzoDDT = in.usaPrezzoDDT;
    r.elencoDDT = in.elencoDDT;
    r.iva = FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("Iva sansa normale"))).trimmed();
    // This is the text printed after the number, not the series the number is drawn from, which
    // serie gives. A setting of "0" means no text, the same as an empty one.
    const QString serie =
        FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("Serie_FATTURESCARICOSANSA"))).trimmed();
    r.serie = serie == QLatin1String("0") ? QString() : serie;
    return r;
}

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Fattura,
                                       QStringLiteral("FatturaScaricoSansa"));
}

qint32 proponiNumero(db::Database &db)
{
    return Progressivi::proponi(
        db, Progressivi::Famiglia::Fattura,
        Progressivi::tabellaFamiglia(Progressivi::Famiglia::Fattura,
                                     QStringLiteral("FatturaScaricoSansa")));
}

// Builds the invoices in memory and writes nothing to the database. The numbers given here are
// provisional, counted up from the run's first number; riserva may change them. With no document
// found, the result has no invoices and the plant's own details are not read.
Preparazione prepara(db::Database &db, const Richiesta &r)
{
    Preparazione p;
    p.serie = r.serie;
    QString sql = QStringLiteral(
        "SELECT rowid, NDDT, Data, IdSansificio, CausaleScarico, Descrizione, Quantita, "
        "QuantitaAccertata, PrezzoUnitario FROM DDTScaricoSansa WHERE Data >= ? AND Data < ? "
        "AND COALESCE(Fatturato, 0) = 0");
    // The upper bound is the day after the last and is excluded, so a document of the last day
    // stored with a time is still taken: up to 31 October means before 1 November.
    QVariantList valori{r.dal, r.al.addDays(1)};
    if (r.causale == QLatin1String("TUTTE")) {
        sql += QStringLiteral(" AND CausaleScarico IN ('CS', 'CE', 'AU')");
    } else {
        sql += QStringLiteral(" AND CausaleScarico = ?");
        valori << r.causale;
    }
    // A plant is an addressee of CS documents only: a customer with the same code is not it.
    if (r.sansificio > 0) {
        sql += QStringLiteral(" AND CausaleScarico = 'CS' AND IdSansificio = ?");
        valori << r.sansificio;
    }
    sql += QStringLiteral(" ORDER BY NDDT, Data");

    // The outer key makes an invoice, the inner one, the document's unit price, makes a row. Three
    // documents of plant 5 for SANSA, two at 0.10 and one at 0.12, give one invoice with two rows.
    // Being sorted maps, they also fix the order: invoices are numbered by addressee, then reason,
    // then description, and rows go by rising price.
    std::map<Chiave, std::map<double, Gruppo>> fatture;
    {
        db::Statement st = db.query(sql, valori);
        while (st.next()) {
            DDT d;
            d.rowid = st.value(0).toLongLong();
            d.nddt = st.value(1).toLongLong();
            d.data = dataDi(st.value(2));
            // Columns 3 to 8 are kept exactly as read, before any trimming or conversion. riserva
            // selects the same six columns in the same order as its columns 0 to 5 and compares
            // them one by one, so the two queries must change together.
            for (int c = 3; c <= 8; ++c)
                d.valori << st.value(c);
            const qint64 destinatario = std::llround(st.value(3).toDouble());
            const QString causale = st.value(4).toString().trimmed().toUpper();
            const QString descrizione = st.value(5).toString().trimmed().toUpper();
            // Grouping goes by the document's price even when the run's price will be charged, so
            // documents with different prices stay on separate rows that may then show the same
            // price. A Null price counts as 0.
            Gruppo &g = fatture[{destinatario, causale, descrizione}][st.value(8).toDouble()];
            g.prezzo = st.value(8).toDouble();
            g.quantita += st.value(6).toDouble();
            g.accertata += st.value(7).toDouble();
            g.ddt.push_back(std::move(d));
        }
    }
    if (fatture.empty())
        return p;
    p.frantoio = InfoFrantoio::leggi(db);

    // Counted in 64 bits and capped when stored, so that a first number near the maximum cannot
    // overflow the 32-bit field while counting up.
    qint64 numero = r.primoNumero;
    for (auto &[chiave, gruppi] : fatture) {
        const auto &[destinatario, causale, descrizione] = chiave;
        Fattura f;
        f.numero = static_cast<qint32>(std::min(numero++, Progressivi::NumeroMassimo));
        f.data = r.dataFattura;
        f.destinatario = destinatario;
        f.causale = causale;
        f.descrizione = descrizione;
        // An addressee missing from its registry does not stop the invoice: it is still prepared,
        // with a warning, and documento leaves its addressee lines empty.
        f.anagrafica = DDTSansa::destinatario(db, causale, destinatario);
        if (!f.anagrafica)
            p.avvisi << QStringLiteral("Soggetto con codice %1 non trovato nella tabella %2")
                            .arg(destinatario)
                            .arg(causale == QLatin1String("CS")
                                     ? QStringLiteral("Sansifici")
                                     : QStringLiteral("Clienti Esterni"));
        for (auto &[prezzoDDT, g] : gruppi) {
            ++p.gruppi;
            double prezzo = r.prezzoSansa;
            // With the documents' own prices the description plays no part. Otherwise it picks the
            // price: the second description has its own, and any text other than the two known
            // ones takes the SANSA price with a warning.
            if (r.usaPrezzoDDT) {
                prezzo = g.prezzo;
            } else if (descrizione == DescrizioneNocciolino) {
                prezzo = r.prezzoNocciolino;
            } else if (descrizione != DescrizioneSansa) {
                p.avvisi << QStringLiteral("Attenzione il campo descrizione nei ddt deve essere "
                                           "SANSA o NOCCIOLINO DI SANSA. Uso prezzo SANSA");
            }
            if (int(f.righe.size()) >= RigheMassime) {
                // Left off: its documents stay to invoice.
                p.avvisi << messaggioLimite();
                // Skipping here also skips adding the group's documents to f.ddt, and that list is
                // what riserva marks as invoiced.
                continue;
            }
            Riga riga;
            // The verified weight wins when there is one: a document of 1000 verified at 980 is
            // invoiced for 980, and one with a verified weight of 0 or Null for 1000. The choice
            // is made on the group's sums.
            riga.quantita = g.accertata > 0 ? g.accertata : g.quantita;
            riga.descrizione = descrizione;
            // Rounded before the row is stored in the invoice, so totals, print and archive all
            // use the same three-decimal price: 0.1234 becomes 0.123.
            riga.prezzoU = Formato::arrotonda(prezzo, 3);
            riga.iva = r.iva;
            f.righe.push_back(riga);
            f.ddt.insert(f.ddt.end(), g.ddt.begin(), g.ddt.end());
        }
        if (f.righe.empty()) {
            // An invoice without rows is dropped and its number handed to the next one, so no hole
            // is left.
            --numero;
            continue;
        }
        // The documents were added group by group, that is by price; sorting puts the references
        // below in order of number and date.
        std::sort(f.ddt.begin(), f.ddt.end(), [](const DDT &a, const DDT &b) {
            return std::tie(a.nddt, a.data) < std::tie(b.nddt, b.data);
        });
        // The references use the rows left after the priced ones. A document whose reference no
        // longer fits stays in f.ddt, so it is still marked as invoiced; only its line is left
        // out.
        if (r.elencoDDT) {
            for (const DDT &d : f.ddt) {
                if (int(f.righe.size()) >= RigheMassime) {
                    p.avvisi << messaggioLimite();
                    continue;
                }
                Riga riga;
                riga.descrizione =
                    QStringLiteral("Rif. DDT N. %1 DEL %2").arg(d.nddt).arg(Formato::data(d.data));
                riga.riferimento = true;
                f.righe.push_back(riga);
            }
        }
        // The invoice goes into the list before its totals are worked out because documento finds
        // it by index. The totals thus come from the same document that is printed, not from a
        // second calculation.
        p.fatture.push_back(std::move(f));
        p.fatture.back().totali = FatturaMolitura::totali(p.documento(p.fatture.size() - 1));
    }
    return p;
}

// Builds the print record afresh from the invoice's present state, so a call after riserva carries
// the number finally assigned. An index beyond the list throws.
DocumentoStampa Preparazione::documento(std::size_t i) const
{
    const Fattura &f = fatture.at(i);
    DocumentoStampa d;
    d.impostaMittente(Stampa::MittenteFrantoio(frantoio));
    if (f.anagrafica) {
        const DDTSansa::Destinatario &a = *f.anagrafica;
        d.Destinatario_Riga1 = QString::number(f.destinatario) + QLatin1Char(' ') + a.ragioneS;
        d.Destinatario_Riga2 = a.indirizzo;
        d.Destinatario_Riga3 = a.cap + QLatin1Char(' ') + a.citta + QLatin1Char(' ') + a.prov;
        d.Destinatario_Riga4 = a.cf;
        d.Destinatario_Riga5 = a.piva;
    }
    d.SERIEDOC = serie.isEmpty() ? QString() : QStringLiteral("/") + serie;
    d.NDOC = QString::number(f.numero);
    d.DataDoc = Formato::data(f.data);
    for (std::size_t k = 0; k < f.righe.size(); ++k) {
        const Riga &r = f.righe[k];
        // The record's rows count from 1, the vector from 0.
        const int n = int(k) + 1;
        d.DESCRIZIONE[n] = r.descrizione;
        // A reference row has a description only; quantity, price and VAT code stay unset, so that
        // no zeros are printed beside it.
        if (r.riferimento)
            continue;
        d.Quantita[n] = testoNumero(r.quantita);
        d.PrezzoU[n] = testoNumero(r.prezzoU);
        d.Aliquota[n] = r.iva;
    }
    return d;
}

// Stores the whole run in one transaction and returns what was kept. e.esiti has one entry for
// each invoice of p, in the same order, while riservate, id and memorizzate hold the stored ones
// only. Changes p as well: each stored invoice receives its final number.
Esito riserva(db::Database &db, Preparazione &p)
{
    Esito e;
    e.esiti.resize(p.fatture.size());
    // The write lock is taken before the documents are read again, so another workstation cannot
    // change or invoice them between the check and the marking.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Each document as stored now: still there, not invoiced, as the run read it.
    auto motivo = [&](std::size_t i) -> QString {
        for (const DDT &d : p.fatture[i].ddt) {
            db::Statement st = db.query(
                QStringLiteral("SELECT IdSansificio, CausaleScarico, Descrizione, Quantita, "
                               "QuantitaAccertata, PrezzoUnitario, COALESCE(Fatturato, 0) FROM "
                               "DDTScaricoSansa WHERE rowid = ?"),
                {d.rowid});
            QString come;
            if (!st.next()) {
                come = QStringLiteral("eliminato");
            } else if (st.value(6).toDouble() != 0) {
                come = QStringLiteral("fatturato");
            } else {
                // The raw stored values are compared, so any difference in the six columns counts,
                // even one that would not alter the invoice. The loop stops at the first.
                for (int c = 0; c < 6 && come.isEmpty(); ++c)
                    if (st.value(c) != d.valori.at(c))
                        come = QStringLiteral("modificato");
            }
            if (!come.isEmpty())
                return QStringLiteral("il DDT n. %1 del %2 è stato %3 nel frattempo")
                    .arg(d.nddt)
                    .arg(Formato::data(d.data), come);
        }
        return {};
    };
    QStringList nonEmesse;
    auto nonEmessa = [&](std::size_t i, const QString &perche) {
        nonEmesse << Messaggi::conMotivo(
            QStringLiteral("Destinatario %1").arg(p.fatture[i].destinatario), perche);
    };
    // An invoice whose documents changed meanwhile is left out; the others are numbered one by
    // one from the run's first number, so that leaving one out leaves no hole.
    std::vector<std::size_t> ammesse;
    for (std::size_t i = 0; i < p.fatture.size(); ++i) {
        const QString perche = motivo(i);
        if (perche.isEmpty()) {
            ammesse.push_back(i);
            continue;
        }
        e.esiti[i].stato = Progressivi::Esito::Stato::Escluso;
        e.esiti[i].motivo = perche;
        e.esiti[i].numeroRichiesto = p.fatture[i].numero;
        nonEmessa(i, perche);
    }
    std::vector<Progressivi::Documento> documenti;
    if (!p.fatture.empty()) {
        // Numbers are dealt again over the admitted invoices: with three invoices from 10 and the
        // second left out, the first asks for 10 and the third for 11.
        qint64 n = p.fatture.front().numero;
        for (std::size_t i : ammesse)
            documenti.push_back({p.fatture[i].data,
                                 static_cast<qint32>(std::min(n++, Progressivi::NumeroMassimo)),
                                 true, false});
        // The numbers the user chose to leave without a document lie before the first one.
        if (!documenti.empty())
            documenti.front().vuotoAmmesso = p.vuotoAmmesso;
    }
    // Here and in scrivi, k counts the admitted invoices, not those of p; ammesse[k] leads back to
    // the invoice. With invoices 0 and 2 admitted, k = 1 is invoice 2.
    std::vector<qint64> id(ammesse.size(), 0);
    auto scrivi = [&](std::size_t k, qint32 numero) {
        Fattura &f = p.fatture[ammesse[k]];
        // The assigned number may differ from the one prepared. It is written back so that the
        // printed document and a later ritira use the number actually stored.
        f.numero = numero;
        QStringList campi{QStringLiteral("NFattura"),      QStringLiteral("Data"),
                          QStringLiteral("IdSansificio"),  QStringLiteral("CausaleScarico"),
                          QStringLiteral("TotImponibile"), QStringLiteral("TotIVA"),
                          QStringLiteral("TotDoc"),        QStringLiteral("Flag_Export")};
        QVariantList valori{numero,
                            f.data,
                            f.destinatario,
                            f.causale,
                            f.totali.imponibile,
                            f.totali.iva,
                            f.totali.documento,
                            0};
        // The first row's columns have no suffix and the next ones start at 2: Descrizione,
        // Descrizione2, Descrizione3. Names and values are appended in step, since the statement
        // pairs them by position.
        for (std::size_t r = 0; r < f.righe.size(); ++r) {
            const Riga &riga = f.righe[r];
            const QString n = r == 0 ? QString() : QString::number(r + 1);
            campi << QStringLiteral("Descrizione") + n;
            valori << riga.descrizione;
            if (riga.riferimento)
                continue;
            campi << QStringLiteral("Quantita") + n << QStringLiteral("PrezzoU") + n
                  << QStringLiteral("IVA") + n;
            valori << riga.quantita << riga.prezzoU << riga.iva;
        }
        QStringList segnaposti;
        for (qsizetype c = 0; c < campi.size(); ++c)
            segnaposti << QStringLiteral("?");
        db.execute(
            QStringLiteral("INSERT INTO FatturaScaricoSansa (%1) VALUES (%2)")
                .arg(campi.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", "))),
            valori);
        // The rowid is kept because ritira deletes the invoice by it.
        id[k] = db.lastInsertRowId();
        for (const DDT &d : f.ddt)
            db.execute(QStringLiteral("UPDATE DDTScaricoSansa SET Fatturato = 1 WHERE rowid = ?"),
                       {d.rowid});
    };
    const std::vector<Progressivi::Esito> esiti =
        Progressivi::memorizzaLotto(db, serie(db), documenti, scrivi);
    // The outcomes are in the order of ammesse and are copied to the place of their invoice in p.
    // An invoice not stored is reported and enters none of the three lists, which therefore stay
    // aligned: the same position in each means the same invoice.
    for (std::size_t k = 0; k < esiti.size(); ++k) {
        e.esiti[ammesse[k]] = esiti[k];
        if (!esiti[k].memorizzato()) {
            nonEmessa(ammesse[k], esiti[k].messaggio());
            continue;
        }
        e.riservate.push_back(ammesse[k]);
        e.id.push_back(id[k]);
        e.memorizzate.push_back(esiti[k].numero);
    }
    tx.commit();
    QStringList righe;
    if (!nonEmesse.isEmpty())
        righe << QStringLiteral("Fatture non emesse (non vengono stampate, i loro DDT restano da "
                                "fatturare):")
              << nonEmesse;
    if (const QString spostati =
            Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("fatture"));
        !spostati.isEmpty())
        righe << spostati;
    e.rapporto = righe.join(QLatin1Char('\n'));
    return e;
}

// Takes back the stored invoices from position da up to but not including a. The positions count
// in esito.riservate, not in p.fatture. Deleting the rows, freeing the documents and handling the
// numbers share one transaction, so no document stays marked for an invoice that is gone.
CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Esito &esito,
                           std::size_t da, std::size_t a)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t k = da; k < a; ++k) {
        const Fattura &f = p.fatture.at(esito.riservate.at(k));
        documenti.push_back({f.data, f.numero, true, true});
    }
    const CorsaStampa::Ritiro r =
        CorsaStampa::ritiraDocumenti(db, serie(db), documenti, [&](std::size_t j) {
            // j counts from the start of the range: with da = 2, j = 0 is the third stored
            // invoice.
            const std::size_t k = da + j;
            db.execute(QStringLiteral("DELETE FROM FatturaScaricoSansa WHERE rowid = ?"),
                       {esito.id.at(k)});
            // Going back to 0 restores the earlier state, because riserva admits only documents
            // whose mark was 0 or Null.
            for (const DDT &d : p.fatture[esito.riservate[k]].ddt)
                db.execute(
                    QStringLiteral("UPDATE DDTScaricoSansa SET Fatturato = 0 WHERE rowid = ?"),
                    {d.rowid});
        });
    tx.commit();
    return r;
}

bool stampaFattura(DocumentoStampa &documento)
{
    return Stampa::StampaFattura(documento, false, true, false,
                                 Stampa::ImpostaStampa(codiceStampa()));
}

// Each early return before riserva leaves the archive as it was and sets the field the window
// should go back to. From riserva on the invoices are already stored, so every later way out has
// to pass through stampaRiservati, which receives the call that takes them back, unless nothing
// was stored.
Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &parametri,
                 Messaggi &messaggi, const Osservatore &o)
{
    Risultato ris;
    const EsitoControllo c = Controllo(in, parametri);
    if (!c.ok) {
        messaggi.informazione(c.messaggio);
        ris.campo = c.campo;
        return ris;
    }
    const Richiesta r = richiesta(in, parametri);
    Preparazione prep = prepara(db, r);
    if (prep.fatture.empty()) {
        messaggi.informazione(QStringLiteral(
            "Nessun DDT di vendita Sansa in archivio da fatturare, assicurarsi di aver registrato "
            "la bolletta di ritorno con la quantita accertata di sansa."));
        ris.fine = Fine::NienteDaFatturare;
        ris.campo = Campo::DataDal;
        return ris;
    }
    // Numbers and date are checked before anything prints.
    const QString numerazione = FatturazioneMoliture::controllaNumerazione(
        db, serie(db), r.dataFattura, r.primoNumero, prep.fatture.size(), &ris.inizio);
    if (!numerazione.isEmpty()) {
        messaggi.avviso(numerazione);
        // The field is chosen from the opening words of the message, so rewording it in
        // controllaNumerazione would send the user to the number instead of the date.
        ris.campo =
            numerazione.startsWith(QLatin1String("La data")) ? Campo::DataFattura : Campo::Ultimo;
        return ris;
    }
    const CorsaStampa::Inizio inizio = CorsaStampa::confermaInizio(
        db, serie(db), r.dataFattura, r.primoNumero, in.ultimoProposto, messaggi);
    if (!inizio.prosegui) {
        // When the user declines to go on, the next number is handed back for the window to offer.
        ris.inizio = inizio.prossimo;
        ris.campo = Campo::Ultimo;
        return ris;
    }
    // Set before riserva, which passes the user's consent on to the first numbered invoice.
    prep.vuotoAmmesso = inizio.vuotoAmmesso;
    if (!Campagna::confermaDataDocumento(r.dataFattura, parametri, messaggi)) {
        ris.campo = Campo::DataFattura;
        return ris;
    }
    for (const QString &a : prep.avvisi)
        messaggi.avviso(a);

    // The run takes its documents and numbers before anything prints, so that what prints is
    // what the archive holds: a run started meanwhile on another workstation leaves them out.
    ris.esito = riserva(db, prep);
    if (!ris.esito.rapporto.isEmpty())
        messaggi.avviso(ris.esito.rapporto);
    // Every invoice can have been left out, for instance when another run took the documents
    // first; the report just shown says why, and there is nothing to print.
    if (ris.esito.riservate.empty()) {
        ris.fine = Fine::NienteDaFatturare;
        ris.campo = Campo::DataDal;
        return ris;
    }
    // A cancel or a failed print (the print engine has told the user) takes back the invoices
    // not printed, so that their numbers are offered again; those printed are asked about.
    // Recorded while it prints and asks: a run that never ends is named at the next start.
    const CorseInCorso::Registrazione registrazione(
        db, GLOBALI::stato().NumeroTerminale, QStringLiteral("Fatture della sansa"),
        QStringLiteral("archivio delle fatture della sansa"), ris.esito.memorizzate, r.dataFattura);
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Fatture della sansa"),
        static_cast<int>(ris.esito.riservate.size()), o, messaggi,
        QStringLiteral("Annullare l'operazione di stampa?"),
        [&](int k) {
            // k counts the stored invoices, so riservate turns it into the position in prep; using
            // k directly would print the wrong invoice as soon as one is left out.
            DocumentoStampa d = prep.documento(ris.esito.riservate[static_cast<std::size_t>(k)]);
            return o.stampa ? o.stampa(d) : stampaFattura(d);
        },
        QStringLiteral("La stampa è stata eseguita correttamente, salvare i documenti in "
                       "archivio?"),
        [&](int da, int a) {
            return ritira(db, prep, ris.esito, static_cast<std::size_t>(da),
                          static_cast<std::size_t>(a));
        });
    ris.stampate = fine.stampate;
    if (const QString testo = CorsaStampa::messaggioFineCorsa(
            QStringLiteral("Fatture"), fine, QStringLiteral("archivio delle fatture della sansa"));
        !testo.isEmpty())
        messaggi.avviso(testo);
    // Confirmed means stored for good, whatever the count; without confirmation, no invoice
    // printed is a cancelled run, and at least one printed is a run printed but not confirmed.
    ris.fine = fine.confermata       ? Fine::Memorizzata
               : fine.stampate == 0 ? Fine::Annullata
                                    : Fine::NonConfermata;
    return ris;
}

} // namespace FattureSansa
