/*
 * Turns a period's unpaid lots into one payment document per producer, stores them, prints them
 * and keeps them or takes them back. The run goes through the input check, the preparation in
 * memory, the numbering checks, the storing, the printing and the final question, in that order,
 * and writes nothing before the storing. The Preparazione is the shared state: storing may change
 * its numbers, while the Riserva refers to its documents by place, so that list must not be
 * reordered or shortened between storing and taking back. A lot's FATTURACESSIONESANSA mark and
 * its document row change together in one transaction, both ways.
 */
#include "pomace/AutofattureSansa.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/CorseInCorso.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/LettureFattura.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace AutofattureSansa {

using CessioneSansa::Tipo;

QString primoNumero(db::Database &db)
{
    return QString::number(CessioneSansa::proponiNumero(db));
}

namespace {

// A price box: nothing when empty, the number otherwise (nullopt also for a text that is no
// number, which the check refuses first).
std::optional<double> prezzo(const QString &testo)
{
    return Formato::leggiNumero(testo.trimmed());
}

// Case and surrounding spaces don't matter: " si " counts as yes. Whatever else the box holds,
// empty included, counts as no.
bool si(const QString &testo)
{
    return testo.trimmed().toUpper() == QLatin1String("SI");
}

} // namespace

// Stops at the first refusal, whose field tells the window where to go back. The prices and the
// first number are read again later by prepara and esegui with a fallback value, so this check
// must come before them.
EsitoControllo controllo(const Ingressi &in, const ContestoParametri &p)
{
    auto rifiuta = [](const QString &testo, Campo campo) {
        return EsitoControllo{false, testo, campo};
    };
    if (!FUNZIONI::DataInCampagna(in.dal, p))
        return rifiuta(QStringLiteral("Data Iniziale non valida!"), Campo::DataDal);
    if (!FUNZIONI::DataInCampagna(in.al, p))
        return rifiuta(QStringLiteral("Data Finale non Valida!"), Campo::DataAl);
    // controllaPrimoNumero answers with the refusal's text, and an empty text means the number is
    // accepted.
    if (const QString numero = CorsaStampa::controllaPrimoNumero(
            in.ultimo, QStringLiteral("Inserire inizio numerazione Autofatture!"));
        !numero.isEmpty())
        return rifiuta(numero, Campo::Ultimo);
    if (!FUNZIONI::DataInCampagna(in.dataAutofattura, p))
        return rifiuta(QStringLiteral("Data Autofattura non Valida!"), Campo::DataAutofattura);
    // Only a missing or unreadable price is refused. A price of 0 passes, and prepara then writes
    // no pomace line.
    if (!prezzo(in.prezzoSansa))
        return rifiuta(QStringLiteral("Inserire il prezzo della Sansa Ciclo Continuo!"),
                       Campo::PrezzoSansa);
    // Compared only after both dates have passed their own checks above. Equal dates pass and make
    // a period of one day.
    if (Formato::leggiData(in.al) < Formato::leggiData(in.dal))
        return rifiuta(QStringLiteral("Data Iniziale Maggiore di quella Finale!"), Campo::DataDal);
    if (in.unSoloProduttore && !in.produttore)
        return rifiuta(QStringLiteral("Scegliere il produttore dall'elenco."), Campo::Produttore);
    // Unlike the pomace price, this one may stay empty: prepara then takes it as 0 and leaves out
    // the oil line. What is refused is a text that can't be read as a number.
    if (!in.prezzoMolenda.trimmed().isEmpty() && !prezzo(in.prezzoMolenda))
        return rifiuta(QStringLiteral("Il prezzo dell'olio non è un numero: correggerlo o "
                                      "lasciarlo vuoto."),
                       Campo::PrezzoMolenda);
    return {};
}

// Two steps: the document gives a place in `produttori`, and the pair there holds the code first
// and the producer second. Both look-ups use at(), so a wrong index throws instead of reading past
// the end.
const FatturaMolitura::Produttore &Preparazione::produttore(std::size_t i) const
{
    return produttori.at(documenti.at(i).produttore).second;
}

int Preparazione::autofatture() const
{
    int n = 0;
    // The comparison adds 1 for a self-invoice and 0 for the other kinds.
    for (const Pronto &d : documenti)
        n += d.documento.tipo == Tipo::Autofattura;
    return n;
}

namespace {

// What one producer is owed over the period. `sansa` sums the lots of `lottiSansa`, while the
// other three quantities sum every lot of `lotti`, so the pomace may come from fewer lots than the
// olives and the oil.
struct Gruppo
{
    qint64 produttore = 0;
    double sansa = 0, molenda = 0, olive = 0, olio = 0;
    std::vector<qint64> lotti;
    std::vector<qint64> lottiSansa; // those whose pomace the group pays
};

// Reads the lots to pay with one query, sorts them in memory and folds them into one group per
// producer, in code order. prepara relies on that order when it looks the producers up.
std::vector<Gruppo> leggiGruppi(db::Database &db, const Ingressi &in)
{
    // The row loop reads these columns by position (0 the lot, 1 the producer, 6 the
    // charged-pomace flag), so a column added or moved here must be followed there.
    QString sql =
        QStringLiteral(
            "SELECT NMovimento, ClienteID, Sansa, Molenda, \"Kg Olive\", \"Kg Olio\", ") +
        CompensoMolitura::sansaAddebitata() +
        QStringLiteral(" FROM Movimenti WHERE \"Sansa Ritirata\" = 'NO' AND (Pagamento = 'DENARO' "
                       "OR Pagamento = 'NATURA') AND "
                       "ClienteID <> 0 AND \"Data Molitura\" >= ? AND \"Data Molitura\" < ? AND ");
    sql += CessioneSansa::condizioneDaPagare();
    // The end is exclusive and one day later, so a lot of the last day counts even if its date
    // carries a time: a period from the 1st to the 10th reads from the 1st up to, not including,
    // the 11th. The values follow the order of the question marks: the two dates, then the
    // producer if one is chosen. The unpaid condition sits between them and must therefore bring
    // no question mark of its own.
    QVariantList par{Formato::leggiData(in.dal), Formato::leggiData(in.al).addDays(1)};
    if (in.unSoloProduttore) {
        sql += QStringLiteral(" AND ClienteID = ?");
        par << *in.produttore;
    }
    // A run is either organic or not, never both, since organic documents carry certificates and
    // an extra description. A lot with no BIO value counts as not organic.
    sql += in.biologiche ? QStringLiteral(" AND COALESCE(BIO, 0) <> 0")
                         : QStringLiteral(" AND COALESCE(BIO, 0) = 0");
    // A null flag counts as 0. The three cases don't overlap, and a lot with both flags set
    // belongs to none of them; another value adds no filter on the milling type.
    switch (in.tipoMoliture) {
    case 0:
        sql += QStringLiteral(" AND COALESCE(MolituraFreddo, 0) = 0 AND COALESCE(PSF, 0) = 0");
        break;
    case 1:
        sql += QStringLiteral(" AND COALESCE(MolituraFreddo, 0) = 0 AND COALESCE(PSF, 0) <> 0");
        break;
    case 2:
        sql += QStringLiteral(" AND COALESCE(MolituraFreddo, 0) <> 0 AND COALESCE(PSF, 0) = 0");
        break;
    default:
        break;
    }
    // The lots come in the index's order and are put in producer and lot order here: a sort of
    // the period's lots by the engine costs more than reading them. Each producer's quantities
    // are then summed in lot order.
    struct Letto
    {
        qint64 produttore, lotto;
        double sansa, molenda, olive, olio;
        bool sansaAddebitata;
    };
    std::vector<Letto> letti;
    {
        // The statement lives only in this inner block, so it is closed before the sorting and
        // grouping start.
        db::Statement st = db.query(sql, par);
        // The codes and the quantities read as stored, with no variant per field.
        auto intero = [&st](int colonna) {
            // When the column does not give an integer directly, the stored value is converted
            // instead, and one that can't be converted becomes 0.
            const std::optional<qint64> n = st.intero(colonna);
            return n ? *n : st.value(colonna).toLongLong();
        };
        while (st.next()) {
            Letto l{intero(1),
                    intero(0),
                    FUNZIONI::ValoreNumerico(st, 2),
                    FUNZIONI::ValoreNumerico(st, 3),
                    FUNZIONI::ValoreNumerico(st, 4),
                    FUNZIONI::ValoreNumerico(st, 5),
                    intero(6) != 0};
            // One lot's pomace, one document: the pomace a milling invoice or fiscal receipt
            // charged is not paid again here; a lot with nothing else to pay is left out.
            if (l.sansaAddebitata && l.molenda == 0)
                continue;
            letti.push_back(l);
        }
    }
    // The grouping below compares each lot with the last group only, so one producer's lots must
    // be adjacent. The lot number as second key fixes the order of the sums and of the lots in the
    // document.
    std::sort(letti.begin(), letti.end(), [](const Letto &a, const Letto &b) {
        return std::tie(a.produttore, a.lotto) < std::tie(b.produttore, b.lotto);
    });
    std::vector<Gruppo> gruppi;
    for (const Letto &l : letti) {
        if (gruppi.empty() || gruppi.back().produttore != l.produttore)
            gruppi.push_back(Gruppo{l.produttore});
        Gruppo &g = gruppi.back();
        g.lotti.push_back(l.lotto);
        // With lot A (pomace 300, olives 1000) and lot B (pomace 200 already charged, in-kind oil
        // 20, olives 800), the group gets pomace 300, oil 20 and olives 1800, with A and B in
        // `lotti` but only A in `lottiSansa`.
        if (!l.sansaAddebitata) {
            g.lottiSansa.push_back(l.lotto);
            g.sansa += l.sansa;
        }
        g.molenda += l.molenda;
        g.olive += l.olive;
        g.olio += l.olio;
    }
    return gruppi;
}

QString testo(const ContestoParametri &p, const char *campo)
{
    return FUNZIONI::TestoNonNullo(p.valore(QString::fromLatin1(campo)));
}

} // namespace

// Builds every document in memory and writes nothing to the archive. Groups without a known
// producer, or of a kind the user switched off, give no document but still count in `gruppi`,
// which is how esegui tells a period without lots from one without documents.
Preparazione prepara(db::Database &db, const Ingressi &in, const ContestoParametri &p)
{
    Preparazione prep;
    std::vector<Gruppo> gruppi = leggiGruppi(db, in);
    prep.gruppi = int(gruppi.size());
    if (gruppi.empty())
        return prep;
    const FatturaMolitura::Frantoio mulino = InfoFrantoio::leggi(db);
    const bool ricevutaAutofattura =
        FUNZIONI::ValoreNumerico(p.valore(QStringLiteral("RicevutaAutofattura"))) != 0;
    const bool ivaInclusaSansa = CessioneSansa::prezzoSansaIvaInclusa(p);
    const auto ridotta = LettureFattura::aliquota(p, QStringLiteral("Iva sansa ridotta"));
    const auto normale = LettureFattura::aliquota(p, QStringLiteral("Iva sansa normale"));
    const auto olio = LettureFattura::aliquota(p, QStringLiteral("IVA Olio"));
    const double prezzoSansa = prezzo(in.prezzoSansa).value_or(0);
    const double prezzoMolenda = prezzo(in.prezzoMolenda).value_or(0);
    const QDate data = Formato::leggiData(in.dataAutofattura);
    const auto molitura = static_cast<CessioneSansa::Molitura>(in.tipoMoliture);
    // Numbers given here are provisional: riserva assigns them again when it stores the documents.
    qint32 numero = static_cast<qint32>(Formato::leggiNumero(in.ultimo.trimmed()).value_or(1));
    // The same on every document: built once, shared by all.
    const QString freddo = CessioneSansa::rigaFreddo(molitura);
    const QString campagna = CessioneSansa::rigaCampagna(testo(p, "CampagnaOlearia"));

    // The producers of the batch read together, not one statement per document, in code order
    // as the groups come: each group's producer is sought on from the last one found, and taken
    // from the list as read, with no table of them built.
    std::vector<qint64> codici;
    codici.reserve(gruppi.size());
    for (const Gruppo &g : gruppi)
        codici.push_back(g.produttore);
    prep.produttori = LettureFattura::produttoriInOrdine(db, codici);
    auto &anagrafica = prep.produttori;
    auto prossimo = anagrafica.begin();

    for (Gruppo &g : gruppi) {
        // Works because groups and producers are both in ascending code order. With groups 3, 7
        // and 9 and producers 3 and 9, the search for 7 stops at 9 and the group is skipped; the
        // search for 9 then starts there and finds it at once.
        prossimo = std::lower_bound(prossimo, anagrafica.end(), g.produttore,
                                    [](const auto &a, qint64 c) { return a.first < c; });
        if (prossimo == anagrafica.end() || prossimo->first != g.produttore)
            continue;
        const FatturaMolitura::Produttore *produttore = &prossimo->second;
        const Tipo tipo = CessioneSansa::tipo(produttore->autofattura, produttore->piva,
                                              ricevutaAutofattura, CessioneSansa::Corsa::Periodo);
        // `stampaFattureTerzi` governs the producers' own invoices, `stampaAutofatture` both
        // self-invoices and receipts. The skip comes before a number is taken, so a document left
        // out here uses none up.
        if (tipo == Tipo::Nessuno || (tipo == Tipo::Fattura && !si(in.stampaFattureTerzi)) ||
            (tipo != Tipo::Fattura && !si(in.stampaAutofatture)))
            continue;
        Pronto pr;
        pr.lotti = std::move(g.lotti);
        pr.lottiSansa = std::move(g.lottiSansa);
        CessioneSansa::Documento &d = pr.documento;
        d.tipo = tipo;
        d.data = data;
        d.produttore = g.produttore;
        // Receipts and producers' invoices don't advance the counter: a self-invoice, a receipt
        // and another self-invoice starting from 10 give 10, none and 11.
        if (tipo == Tipo::Autofattura)
            d.numero = numero++;
        // The rounding only decides whether there is a line: 0.004 rounds to 0.00 and gives none.
        // The line itself carries the unrounded quantity. The reduced VAT rate goes with
        // self-invoices, the normal one with receipts and producers' invoices.
        if (Formato::arrotonda(g.sansa, 2) > 0 && prezzoSansa != 0)
            d.righe[0] = {true, g.sansa, in.descrizioneSansa, prezzoSansa,
                          tipo == Tipo::Autofattura ? ridotta : normale};
        if (Formato::arrotonda(g.molenda, 2) > 0 && prezzoMolenda != 0)
            d.righe[1] = {true, g.molenda, in.descrizioneMolenda, prezzoMolenda, olio};
        // The third line is given a description alone, with no quantity or price. The headings
        // pair the mill's certificate and body with the producer's.
        if (in.biologiche) {
            d.righe[2].descrizione = CessioneSansa::DescrizioneBiologica;
            d.intestazioni[1] = mulino.certBio;
            d.intestazioni[2] = mulino.enteCertBio;
            d.intestazioni[3] = produttore->certBio;
            d.intestazioni[4] = produttore->enteCertBio;
        }
        d.descrizioni[4] = freddo;
        // Olives and oil cover all the group's lots, including those whose pomace was charged
        // elsewhere, so the kilos stated here need not match the pomace line.
        d.descrizioni[6] = CessioneSansa::rigaOlive(g.olive);
        d.descrizioni[7] = CessioneSansa::rigaOlio(g.olio, g.olive);
        d.descrizioni[9] = campagna;
        // Must follow the filling of the lines, because the totals are worked out from them.
        // Whether the prices include VAT depends on the document's kind as well as on the setting.
        CessioneSansa::aggiornaTotali(d, CessioneSansa::prezziIvaInclusa(tipo, ivaInclusaSansa));
        // Each producer has one group: his document names his place in the run's list.
        pr.produttore = std::size_t(prossimo - anagrafica.begin());
        prep.documenti.push_back(std::move(pr));
    }
    return prep;
}

namespace {

// Document `i` of `p` as a message names it.
QString nome(const Preparazione &p, std::size_t i)
{
    const Pronto &d = p.documenti[i];
    const FatturaMolitura::Produttore &produttore = p.produttore(i);
    const QString chi = QStringLiteral("%1 %2 %3")
                            .arg(produttore.codice)
                            .arg(produttore.cognome, produttore.nome)
                            .trimmed();
    switch (d.documento.tipo) {
    case Tipo::Autofattura:
        // A self-invoice left out before its print holds no number.
        return d.documento.numero > 0
                   ? QStringLiteral("Autofattura n. %1 di %2").arg(d.documento.numero).arg(chi)
                   : QStringLiteral("Autofattura di %1").arg(chi);
    case Tipo::Ricevuta:
        return QStringLiteral("Ricevuta di %1").arg(chi);
    default:
        return QStringLiteral("Fattura del produttore %1").arg(chi);
    }
}

const QString PagatoNelFrattempo =
    QStringLiteral("un suo lotto è stato pagato nel frattempo da un'altra postazione");

} // namespace

// The immediate transaction takes the write lock at its start, so no other workstation can pay a
// lot between the check that it is unpaid and the mark. Receipts and producers' invoices are
// stored during the loop, self-invoices together after it, once it is known which of them remain.
Riserva riserva(db::Database &db, Preparazione &p)
{
    Riserva r;
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // Repeats the unpaid condition used by the preparation, since time has passed. A lot deleted
    // meanwhile counts 0 and fails too, and one failing lot leaves out the whole document, because
    // its quantities are sums over all its lots.
    auto ancoraDaPagare = [&](const Pronto &d) {
        for (qint64 lotto : d.lotti)
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento = ? "
                                         "AND ") +
                              CessioneSansa::condizioneDaPagare(),
                          {lotto})
                    .toLongLong() != 1)
                return false;
        // Nor may a milling invoice or fiscal receipt have charged the pomace it pays.
        return !CompensoMolitura::sansaGiaAddebitata(db, d.lottiSansa);
    };
    // One place per prepared document; 0 means not stored, as the rowids SQLite assigns start from
    // 1.
    std::vector<qint64> id(p.documenti.size(), 0);
    auto scrivi = [&](std::size_t i) {
        Pronto &d = p.documenti[i];
        CessioneSansa::scrivi(db, d.documento);
        // The rowid is how the row is found again, by ritira to delete it and by esegui to fill in
        // the producer's number.
        id[i] = db.lastInsertRowId();
        for (qint64 lotto : d.lotti)
            db.execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE "
                                      "NMovimento = ?"),
                       {lotto});
    };
    auto nonEmesso = [&](std::size_t i, const QString &motivo) {
        Pronto &d = p.documenti[i];
        // Cleared before the message is composed, so that `nome` doesn't quote a number the
        // document never got.
        if (d.documento.tipo == Tipo::Autofattura)
            d.documento.numero = 0;
        r.nonEmessi << nome(p, i) + QStringLiteral(": ") + motivo;
    };

    // A document whose lot was paid meanwhile is left out; the self-invoices left are numbered
    // one by one from the run's first number, so that leaving one out leaves no hole.
    std::optional<qint64> numero;
    std::vector<std::size_t> numerati;
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t i = 0; i < p.documenti.size(); ++i) {
        Pronto &d = p.documenti[i];
        const bool autofattura = d.documento.tipo == Tipo::Autofattura;
        // Taken from the first self-invoice even if that one is then left out. With 10, 11 and 12
        // prepared and the first one's lot paid meanwhile, the other two ask for 10 and 11.
        if (autofattura && !numero)
            numero = d.documento.numero;
        if (!ancoraDaPagare(d)) {
            nonEmesso(i, PagatoNelFrattempo + QLatin1Char('.'));
            continue;
        }
        if (!autofattura) {
            scrivi(i);
            continue;
        }
        numerati.push_back(i);
        // The counter is 64-bit and capped at the series' maximum, so the narrowing to 32 bits
        // can't overflow.
        documenti.push_back({d.documento.data,
                             static_cast<qint32>(std::min((*numero)++, Progressivi::NumeroMassimo)),
                             true, false});
        // The numbers the user chose to leave without a document lie before the first one.
        documenti.back().vuotoAmmesso = documenti.size() == 1 && p.vuotoAmmesso;
    }
    if (!numerati.empty()) {
        // `k` is a place in `documenti`, which runs parallel to `numerati`; the latter leads back
        // to the prepared document. The number received may differ from the one asked for, and
        // must be set before scrivi so that the stored row and the print carry the same one.
        const std::vector<Progressivi::Esito> esiti = Progressivi::memorizzaLotto(
            db, CessioneSansa::serie(db), documenti, [&](std::size_t k, qint32 n) {
                p.documenti[numerati[k]].documento.numero = n;
                scrivi(numerati[k]);
            });
        for (std::size_t k = 0; k < esiti.size(); ++k) {
            if (!esiti[k].memorizzato()) {
                nonEmesso(numerati[k], esiti[k].stato == Progressivi::Esito::Stato::Escluso
                                           ? esiti[k].motivo
                                           : esiti[k].messaggio());
                continue;
            }
        }
        r.spostati = Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("autofatture"));
    }
    tx.commit();
    // Collected by place, not in the order of storing: a self-invoice at place 0 and a receipt at
    // place 1 are stored receipt first but printed self-invoice first.
    for (std::size_t i = 0; i < id.size(); ++i)
        if (id[i] != 0) {
            r.riservati.push_back(i);
            r.id.push_back(id[i]);
        }
    return r;
}

// The rows and the marks of their lots are undone in one transaction, so a lot can't become
// payable while its document is still stored. `da` equal to `a` takes nothing back.
CorsaStampa::Ritiro ritira(db::Database &db, const Preparazione &p, const Riserva &riserva,
                           std::size_t da, std::size_t a)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // `k` is a place in `riservati`, not in the documents: `id` is read with it directly, the lots
    // through `riservati`.
    auto elimina = [&](std::size_t k) {
        db.execute(QStringLiteral("DELETE FROM DocCessioneSansa WHERE rowid = ?"),
                   {riserva.id.at(k)});
        for (qint64 lotto : p.documenti[riserva.riservati[k]].lotti)
            db.execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'NO' WHERE "
                                      "NMovimento = ?"),
                       {lotto});
    };
    // The receipts and the producers' invoices hold no number of the mill's series: they go.
    std::vector<std::size_t> numerati;
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t k = da; k < a; ++k) {
        const CessioneSansa::Documento &d = p.documenti.at(riserva.riservati.at(k)).documento;
        if (d.tipo != Tipo::Autofattura) {
            elimina(k);
            continue;
        }
        numerati.push_back(k);
        documenti.push_back({d.data, d.numero, true, true});
    }
    // ritiraDocumenti calls back with a place in `documenti`, and `numerati` turns it into a place
    // in `riservati`. A self-invoice it doesn't call back for keeps its row and its lots' marks.
    const CorsaStampa::Ritiro r = CorsaStampa::ritiraDocumenti(
        db, CessioneSansa::serie(db), documenti, [&](std::size_t j) { elimina(numerati[j]); });
    tx.commit();
    return r;
}

namespace {

// The producer's number of his invoice, asked in a single-producer run: empty (or Esc) leaves it
// blank (0); a text that is not a whole number from 0 is asked again.
qint32 numeroFatturaProduttore(Messaggi &messaggi)
{
    for (;;) {
        const auto t =
            messaggi.input(QStringLiteral("Inserire il numero dell'fattura del produttore:"),
                           QStringLiteral("Stampa fattura x terzi"), QString());
        if (!t || t->trimmed().isEmpty())
            return 0;
        bool ok = false;
        // Read as 64-bit so that a number too large for the field is still compared with the
        // maximum and asked again, rather than cut. Texts such as "abc" or "12/A" leave `ok` false
        // and are asked again too.
        const qint64 n = t->trimmed().toLongLong(&ok);
        if (ok && n >= 0 && n <= Progressivi::NumeroMassimo)
            return static_cast<qint32>(n);
        messaggi.avviso(QStringLiteral("Il numero della fattura del produttore deve essere un "
                                       "numero intero da 0 in su: inserirlo di nuovo o lasciarlo "
                                       "vuoto."));
    }
}

} // namespace

// Returns before the storing leave the archive unchanged. Those for refused inputs, numbering or
// date keep the default `Rifiutata`, with `campo` naming the box to go back to.
Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &p,
                 Messaggi &messaggi, const Osservatore &o)
{
    Risultato ris;
    const EsitoControllo c = controllo(in, p);
    if (!c.ok) {
        messaggi.informazione(c.messaggio);
        ris.campo = c.campo;
        return ris;
    }
    Preparazione prep = prepara(db, in, p);
    // Tested before the empty document list, which would also be true here: no lots in the period
    // and lots without a document to print are two different endings.
    if (prep.gruppi == 0) {
        messaggi.avviso(QStringLiteral("Nessuna Autofattura da emettere alla data indicata!"));
        ris.fine = Fine::NienteDaEmettere;
        ris.campo = Campo::DataDal;
        return ris;
    }
    if (prep.documenti.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna Autofattura/fattura da stampare"));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    const QDate data = Formato::leggiData(in.dataAutofattura);
    // A run of receipts and producers' invoices alone skips the numbering checks, as it takes no
    // number from the mill's series.
    if (const int n = prep.autofatture(); n > 0) {
        const qint32 primo =
            static_cast<qint32>(Formato::leggiNumero(in.ultimo.trimmed()).value_or(1));
        // An empty answer means the numbering is accepted. The field is chosen by how the message
        // begins, so rewording a message that starts with "La data" also changes which box the
        // user is sent to.
        const QString numerazione = FatturazioneMoliture::controllaNumerazione(
            db, CessioneSansa::serie(db), data, primo, std::size_t(n), &ris.inizio);
        if (!numerazione.isEmpty()) {
            messaggi.avviso(numerazione);
            ris.campo = numerazione.startsWith(QLatin1String("La data")) ? Campo::DataAutofattura
                                                                         : Campo::Ultimo;
            return ris;
        }
        const CorsaStampa::Inizio inizio = CorsaStampa::confermaInizio(
            db, CessioneSansa::serie(db), data, primo, in.ultimoProposto, messaggi);
        if (!inizio.prosegui) {
            ris.inizio = inizio.prossimo;
            ris.campo = Campo::Ultimo;
            return ris;
        }
        // Handed to riserva, which allows the gap before the first self-invoice only.
        prep.vuotoAmmesso = inizio.vuotoAmmesso;
    }
    // Asked before anything prints: a "No" leaves the run undone and the window as it was.
    if (!Campagna::confermaDataDocumento(data, p, messaggi)) {
        ris.campo = Campo::DataAutofattura;
        return ris;
    }

    // The run takes its lots and numbers before anything prints, so that what prints is what
    // the archive holds: a run started meanwhile on another workstation leaves them out.
    const Riserva riservati = riserva(db, prep);
    ris.nonMemorizzati = riservati.nonEmessi;
    {
        QStringList avviso;
        if (!riservati.nonEmessi.isEmpty())
            avviso << QStringLiteral("Documenti non emessi (non vengono stampati, i loro lotti "
                                     "restano da pagare):")
                   << riservati.nonEmessi;
        if (!riservati.spostati.isEmpty())
            avviso << riservati.spostati;
        if (!avviso.isEmpty())
            messaggi.avviso(avviso.join(QLatin1Char('\n')));
    }
    if (riservati.riservati.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna Autofattura/fattura da stampare"));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    const bool ivaInclusaSansa = CessioneSansa::prezzoSansaIvaInclusa(p);
    // A cancel or a failed print (the print engine has told the user) takes back the documents
    // not printed; those printed are asked about.
    // Recorded while it prints and asks: a run that never ends is named at the next start.
    std::vector<qint32> numeri;
    // Read after riserva, because storing may have moved the numbers. The registration is a local
    // object and lasts until this function returns, through the printing, the question and any
    // taking back.
    for (std::size_t i : riservati.riservati)
        if (prep.documenti[i].documento.tipo == Tipo::Autofattura)
            numeri.push_back(prep.documenti[i].documento.numero);
    const CorseInCorso::Registrazione registrazione(
        db, GLOBALI::stato().NumeroTerminale, QStringLiteral("Autofatture cessione sansa"),
        QStringLiteral("archivio delle autofatture cessione sansa"), numeri, data);
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Autofatture cessione sansa"),
        int(riservati.riservati.size()), o, messaggi,
        QStringLiteral("Annullare l'operazione di stampa delle autofatture?"),
        [&](int k) {
            // `k` counts the stored documents and `i` is the place among the prepared ones. They
            // differ as soon as one was left out: with place 1 left out of three, `k` 1 is
            // document 2.
            const std::size_t i = riservati.riservati[std::size_t(k)];
            Pronto &d = prep.documenti[i];
            if (d.documento.tipo == Tipo::Fattura && in.unSoloProduttore) {
                // The producer's own number, asked as his invoice comes to print.
                d.documento.numero = numeroFatturaProduttore(messaggi);
                // The row was stored before the number was known, so it is updated here, ahead of
                // the print. In a run over several producers nothing is asked and the row stays as
                // stored.
                db.execute(QStringLiteral("UPDATE DocCessioneSansa SET NDOC = ? WHERE rowid = ?"),
                           {d.documento.numero, riservati.id[std::size_t(k)]});
            }
            DocumentoStampa s = CessioneSansa::documentoStampa(d.documento, InfoFrantoio::leggi(db),
                                                               prep.produttore(i));
            const bool inclusa = CessioneSansa::prezziIvaInclusa(d.documento.tipo, ivaInclusaSansa);
            // The caller's print is used when given, otherwise the standard one. The returned bool
            // tells the run whether the document went out.
            return o.stampa ? o.stampa(s, d.documento.tipo, inclusa)
                            : CessioneSansa::stampa(s, d.documento.tipo, inclusa);
        },
        QStringLiteral("La stampa delle autofatture cessione sansa è definitiva ?"),
        [&](int da, int a) {
            return ritira(db, prep, riservati, std::size_t(da), std::size_t(a));
        });
    ris.stampate = fine.stampate;
    if (const QString testo = CorsaStampa::messaggioFineCorsa(
            QStringLiteral("Autofatture"), fine,
            QStringLiteral("archivio delle autofatture cessione sansa"));
        !testo.isEmpty())
        messaggi.avviso(testo);
    // Confirmation is tested first; without it, the count of printed documents separates a run
    // stopped before its first print from one the user did not confirm.
    ris.fine = fine.confermata      ? Fine::Memorizzata
               : fine.stampate == 0 ? Fine::Annullata
                                    : Fine::NonConfermata;
    return ris;
}

} // namespace AutofattureSansa
