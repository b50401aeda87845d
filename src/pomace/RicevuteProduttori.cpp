/*
 * Issues numbered receipts to occasional producers for the pomace and oil of their lots, prints
 * them and keeps them in the archive. esegui leads the run: controllo checks the input, prepara
 * groups the lots into receipts in memory, riserva stores them and ties their lots to them, and
 * then documento shapes each one for printing. ritira undoes the stored receipts that the print
 * run gives back. The link between lot and receipt is IDRICEVUTAPRODUTTORE in Movimenti, set by
 * riserva and put back to 0 by ritira. Riserva holds positions in the vector made by prepara, so
 * that vector must not be reordered or shortened until the run ends.
 */
#include "pomace/RicevuteProduttori.h"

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
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/CompensoMolitura.h"
#include "invoicing/LettureFattura.h"
#include "invoicing/RicevuteFiscali.h"
#include "pomace/CessioneSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace RicevuteProduttori {

namespace {

const QString Tabella = QStringLiteral("RicevuteProduttori");

// riserva, ritira and esegui all take the series from here, so the checks, the storing and the
// taking back work on the same numbering.
Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto, Tabella);
}

// Rounds just as controllo does, so the number checked is the number used. An unreadable text
// gives 0, which controllo has already refused by the time a run gets here.
qint32 numeroPrimo(const Ingressi &in)
{
    return static_cast<qint32>(
        Formato::arrotonda(Formato::leggiNumero(in.ultimo.trimmed()).value_or(0), 0));
}

} // namespace

// This is a proposal for the window. esegui checks the numbers again, and riserva may still move
// them when it stores the receipts.
QString primoNumero(db::Database &db)
{
    return QString::number(Progressivi::proponi(
        db, Progressivi::Famiglia::RicevutaAcquisto,
        Progressivi::tabellaFamiglia(Progressivi::Famiglia::RicevutaAcquisto, Tabella)));
}

// Stops at the first failure and names the field to correct. The default value at the end stands
// for a pass, which esegui reads from `ok`.
EsitoControllo controllo(const Ingressi &in, const ContestoParametri &p)
{
    auto rifiuta = [](const QString &testo, Campo campo) {
        return EsitoControllo{false, testo, campo};
    };
    const QString nonValida = QStringLiteral("Data non valida");
    if (!FUNZIONI::DataValida(in.dal))
        return rifiuta(nonValida, Campo::DataDal);
    if (!FUNZIONI::DataValida(in.al))
        return rifiuta(nonValida, Campo::DataAl);
    const qint64 dal = RicevuteFiscali::CodiceCampo(in.dalProduttore);
    const qint64 al = RicevuteFiscali::CodiceCampo(in.alProduttore);
    // A final code of 0 means no upper limit, so 50 to 0 passes, as does 50 to 50, while 50 to 20
    // is refused.
    if (al != 0 && al < dal)
        return rifiuta(QStringLiteral("Errore produttore iniziale maggiore di quello finale"),
                       Campo::DalProduttore);
    if (!FUNZIONI::DataInCampagna(in.data, p))
        return rifiuta(nonValida, Campo::Data);
    const auto primo = Formato::leggiNumero(in.ultimo.trimmed());
    // The number is rounded before it is compared: "0,4" becomes 0 and is refused.
    if (!primo || Formato::arrotonda(*primo, 0) < 1)
        return rifiuta(QStringLiteral("Il numero della prima ricevuta deve essere maggiore di 0"),
                       Campo::Ultimo);
    if (const QString fuori = Progressivi::controllaIntervallo(Formato::arrotonda(*primo, 0));
        !fuori.isEmpty())
        return rifiuta(fuori, Campo::Ultimo);
    // An empty price is accepted here and counts as 0 in prepara; a text that is not a number is
    // refused, since prepara would otherwise silently take it as 0.
    for (const QString *prezzo : {&in.prezzoSansa, &in.prezzoMolenda})
        if (!prezzo->trimmed().isEmpty() && !Formato::leggiNumero(prezzo->trimmed()))
            return rifiuta(QStringLiteral("I prezzi devono essere numeri: correggerli."),
                           Campo::Prezzi);
    return {};
}

// Rounding to two decimals first clears the tiny residues left by adding doubles, but it can also
// decide the kilogram: 101.496 becomes 101.5 and then 102, where a single rounding would give 101.
qint64 chili(double somma)
{
    return static_cast<qint64>(Formato::arrotonda(Formato::arrotonda(somma, 2), 0));
}

// The rate is a percentage added to the price: 0.50 at 4 gives 0.50 + 4 * 0.50 / 100 = 0.52. The
// result is not rounded here.
double prezzoUnitario(double prezzo, double aliquota)
{
    return prezzo + aliquota * prezzo / 100;
}

// An absent rate means the receipt has no such row. A rate of 0 is still named, so a pomace row at
// 0 reads "sansa 0%"; with neither row the note is empty.
QString notaPrezzi(std::optional<double> aliquotaSansa, std::optional<double> aliquotaOlio)
{
    QStringList voci;
    if (aliquotaSansa)
        voci << QStringLiteral("sansa %1%").arg(Formato::testoNumero(*aliquotaSansa));
    if (aliquotaOlio)
        voci << QStringLiteral("olio %1%").arg(Formato::testoNumero(*aliquotaOlio));
    if (voci.isEmpty())
        return {};
    return QStringLiteral("Prezzo unitario maggiorato dell'IVA del bene: ") +
           voci.join(QStringLiteral(", "));
}

// Works in memory and writes nothing to the archive. Receipts come out by producer code with
// consecutive numbers, which stay provisional until riserva stores them.
std::vector<Ricevuta> prepara(db::Database &db, const Ingressi &in, const ContestoParametri &p)
{
    const qint64 dal = RicevuteFiscali::CodiceCampo(in.dalProduttore);
    const qint64 al = RicevuteFiscali::CodiceCampo(in.alProduttore);
    // The occasional producers first, from IX_Produttori_Occasionali alone, then each one's lots
    // through IX_Movimenti_RicevuteProduttoriAddebiti, which holds every field read here: the
    // rows read are those producers' lots, whatever the period, and never the lots' own rows.
    // Left to itself the engine would read every lot milled in the period (the whole season for
    // a season's run) and look its producer up, since it cannot know how few producers are
    // occasional. One lot's pomace, one document: whether a milling invoice or fiscal receipt
    // charged a lot's pomace on its pomace row is read with the lot, from the links the index
    // carries; only a lot on such a document looks the document up.
    QString sql =
        QStringLiteral(
            "SELECT p.Codice, p.Cognome, p.Nome, p.Indirizzo, p.Cap, p.Citta, p.ProvProduzione, "
            "p.CF, p.PIVA, m.NMovimento, m.Sansa, m.Molenda, m.\"Sansa Ritirata\", m.Pagamento, ") +
        CompensoMolitura::sansaAddebitata(QStringLiteral("m")) +
        QStringLiteral(" FROM Produttori p CROSS JOIN Movimenti m ON m.ClienteID = p.Codice WHERE "
                       "COALESCE(p.Occasionale, 0) <> 0 AND p.Codice <> 0 AND m.Stato IN "
                       "('MOLITO', 'SCARICATO') AND m.\"Data Molitura\" >= ? AND m.\"Data "
                       "Molitura\" < ? AND ");
    // The condition completes the "AND " left open at the end of the text. It must bring no
    // parameter mark of its own, because the list below holds just the two dates and then the
    // codes, in the order of their marks. riserva tests the same condition again for each lot.
    sql += CessioneSansa::condizioneDaPagare(QStringLiteral("m"));
    QVariantList par{Formato::leggiData(in.dal), Formato::leggiData(in.al).addDays(1)};
    if (dal != 0) {
        sql += QStringLiteral(" AND p.Codice >= ?");
        par << dal;
    }
    if (al != 0) {
        sql += QStringLiteral(" AND p.Codice <= ?");
        par << al;
    }
    // The grouping below compares a row with the last producer alone, so it relies on this order.
    // Without it, a producer whose lots came apart would get more than one receipt.
    sql += QStringLiteral(" ORDER BY p.Codice, m.NMovimento");

    // The print's conditions: a row only when its price text is not exactly "0".
    const bool conSansa = in.prezzoSansa != QLatin1String("0");
    // The text decides, not its value: an empty price or "0,00" differs from "0", so the row is
    // made with a unit price of 0.
    const bool conOlio = in.prezzoMolenda != QLatin1String("0");
    // A rate that is not set counts as 0 and leaves the price as typed.
    const double aliquotaSansa =
        LettureFattura::aliquota(p, QStringLiteral("Iva sansa normale")).value_or(0);
    const double aliquotaOlio = LettureFattura::aliquota(p, QStringLiteral("IVA Olio")).value_or(0);
    const double prezzoSansa = prezzoUnitario(
        Formato::leggiNumero(in.prezzoSansa.trimmed()).value_or(0), aliquotaSansa);
    const double prezzoOlio = prezzoUnitario(
        Formato::leggiNumero(in.prezzoMolenda.trimmed()).value_or(0), aliquotaOlio);
    const QDate data = Formato::leggiData(in.data);

    // Pomace and oil have separate sums and lot lists because a lot can qualify for one, for both
    // or for neither.
    struct Lettura
    {
        Ricevuta r;
        double sansa = 0, olio = 0;
        std::vector<qint64> lottiSansa, lottiOlio;
    };
    // One per producer read, never moved as more are added: a season's run reads thousands.
    std::deque<Lettura> letti;
    // Each lot's fields typed, with no variant per field: the run reads a season's lots.
    auto intero = [](const db::Statement &st, int i) {
        // When the typed read gives nothing, the generic conversion takes over, so a NULL ends up
        // as 0.
        const auto n = st.intero(i);
        return n ? *n : st.value(i).toLongLong();
    };
    // The bytes must match exactly: "no" or "NO " is not "NO", and a NULL matches nothing.
    auto testoE = [](const db::Statement &st, int i, QByteArrayView atteso) {
        const auto t = st.testoUtf8(i);
        return t && *t == atteso;
    };
    db::Statement st = db.query(sql, par);
    while (st.next()) {
        const qint64 codice = intero(st, 0);
        if (letti.empty() || letti.back().r.produttore != codice) {
            Lettura l;
            l.r.produttore = codice;
            l.r.denominazione = QString::number(codice) + QLatin1Char(' ') +
                                st.value(1).toString() + QLatin1Char(' ') + st.value(2).toString();
            l.r.indirizzo = st.value(3).toString();
            l.r.cap = st.value(4).toString();
            l.r.citta = st.value(5).toString();
            l.r.provProduzione = st.value(6).toString();
            l.r.cf = st.value(7).toString();
            l.r.piva = st.value(8).toString();
            l.r.data = data;
            letti.push_back(std::move(l));
        }
        Lettura &l = letti.back();
        const qint64 lotto = intero(st, 9);
        const double sansa = FUNZIONI::ValoreNumerico(st, 10);
        const double molenda = FUNZIONI::ValoreNumerico(st, 11);
        // Column 14 tells whether the lot's pomace is already charged on another document. The oil
        // test below does not look at it, so a lot with charged pomace can still bring its oil to
        // the receipt.
        if (testoE(st, 12, "NO") && sansa != 0 && intero(st, 14) == 0) {
            l.sansa += sansa;
            l.lottiSansa.push_back(lotto);
        }
        if (testoE(st, 13, "NATURA") && molenda != 0) {
            l.olio += molenda;
            l.lottiOlio.push_back(lotto);
        }
    }

    std::vector<Ricevuta> ricevute;
    ricevute.reserve(letti.size());
    qint32 numero = numeroPrimo(in);
    for (Lettura &l : letti) {
        // The producer's sum is rounded, not each lot: three lots of 10.4 make 31.2 and so 31
        // kilograms, where rounding lot by lot would give 30.
        const qint64 kgSansa = chili(l.sansa);
        const qint64 kgOlio = chili(l.olio);
        // Lots join the receipt through the rows really made. When the pomace row is left out for
        // its price or for a weight of 0, a lot with pomace alone is not listed, and riserva will
        // not tie it to this receipt.
        if (conSansa && kgSansa != 0) {
            l.r.sansa = Riga{kgSansa, in.descrizioneSansa, prezzoSansa, aliquotaSansa};
            l.r.lotti = l.lottiSansa;
            // Kept apart from the full list because riserva checks for charged pomace on these
            // lots and not on those present for their oil.
            l.r.lottiSansa = l.lottiSansa;
        }
        if (conOlio && kgOlio != 0) {
            l.r.olio = Riga{kgOlio, in.descrizioneMolenda, prezzoOlio, aliquotaOlio};
            l.r.lotti.insert(l.r.lotti.end(), l.lottiOlio.begin(), l.lottiOlio.end());
        }
        if (!l.r.sansa && !l.r.olio)
            continue; // nothing to be paid: no receipt, no number
        // std::unique drops equal neighbours only, hence the sort. Pomace lots 5 and 7 with oil
        // lots 7 and 9 give 5, 7, 9, so a lot present in both rows is checked and marked once.
        std::sort(l.r.lotti.begin(), l.r.lotti.end());
        l.r.lotti.erase(std::unique(l.r.lotti.begin(), l.r.lotti.end()), l.r.lotti.end());
        // The number is taken after the empty producers are skipped. Starting from 12, with the
        // second of three producers having nothing to be paid, the other two get 12 and 13.
        l.r.numero = numero++;
        ricevute.push_back(std::move(l.r));
    }
    return ricevute;
}

// The producer is the sender and the mill the addressee, as the goods pass from the first to the
// second.
DocumentoStampa documento(db::Database &db, const Ricevuta &r)
{
    const FatturaMolitura::Frantoio m = InfoFrantoio::leggi(db);
    DocumentoStampa d;
    d.Mittente_Riga1 = r.denominazione;
    d.Mittente_Riga2 = r.indirizzo;
    d.Mittente_Riga3 =
        r.cap + QStringLiteral(" - ") + r.citta + QLatin1Char(' ') + r.provProduzione;
    d.Mittente_Riga4 = Stampa::CodiceFiscaleMittente(r.cf);
    d.Mittente_Riga5 = Stampa::PartitaIvaMittente(r.piva);
    d.Destinatario_Riga1 = m.ragioneSociale;
    d.Destinatario_Riga2 = m.indirizzo;
    d.Destinatario_Riga3 = m.cap + QLatin1Char(' ') + m.sede + QLatin1Char(' ') + m.prov;
    d.Destinatario_Riga4 = m.cf;
    d.Destinatario_Riga5 = m.piva;
    d.NDOC = QString::number(r.numero);
    d.DataDoc = Formato::data(r.data);
    // Places are fixed, 1 for pomace and 2 for oil. The counter advances even when a row is
    // missing, so a receipt for oil alone leaves place 1 untouched and fills place 2.
    int i = 1;
    for (const auto *riga : {&r.sansa, &r.olio}) {
        if (*riga) {
            d.Quantita[i] = QString::number((*riga)->quantita);
            d.DESCRIZIONE[i] = (*riga)->descrizione;
            d.PrezzoU[i] = Formato::testoNumero((*riga)->prezzo);
            // The unit price already contains the tax, so the row shows a rate of 0 and the note
            // below tells which rate was added. riserva stores the same "0".
            d.Aliquota[i] = QStringLiteral("0");
        }
        ++i;
    }
    auto aliquota = [](const std::optional<Riga> &riga) {
        return riga ? std::optional<double>(riga->aliquota) : std::nullopt;
    };
    d.Riga_Descrittiva = notaPrezzi(aliquota(r.sansa), aliquota(r.olio));
    return d;
}

// Stores the receipts and marks their lots in one transaction. On return each receipt holds its
// final number, or 0 when it was left out, and `riservate` and `id` run in parallel: the same
// index in both means the same receipt.
Riserva riserva(db::Database &db, std::vector<Ricevuta> &ricevute, bool vuotoAmmesso)
{
    Riserva r;
    // An immediate transaction takes SQLite's write lock at the start, so what the checks below
    // find cannot be changed by another workstation before the commit.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const QString pagato =
        QStringLiteral("un suo lotto è stato pagato nel frattempo da un'altra postazione");
    const QString addebitata = QStringLiteral("la sansa di un suo lotto è stata addebitata nel "
                                              "frattempo su una fattura o ricevuta di molitura "
                                              "o restituita al produttore");
    // Gives the reason for leaving a receipt out, or an empty string when it can go on. One lot
    // that no longer meets the condition excludes the whole receipt, since its kilograms are
    // already inside the summed rows.
    auto esclusa = [&](const Ricevuta &x) {
        for (qint64 lotto : x.lotti)
            if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento = ? "
                                         "AND ") +
                              CessioneSansa::condizioneDaPagare(),
                          {lotto})
                    .toLongLong() != 1)
                return pagato;
        if (CompensoMolitura::sansaGiaAddebitata(db, x.lottiSansa))
            return addebitata;
        return QString();
    };
    auto nome = [&](const Ricevuta &x) {
        return QStringLiteral("Ricevuta di %1").arg(x.denominazione.trimmed());
    };
    // A receipt whose lot was paid meanwhile is left out; those left are numbered one by one
    // from the run's first number, so that leaving one out leaves no hole.
    std::optional<qint64> numero;
    std::vector<std::size_t> numerate;
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t i = 0; i < ricevute.size(); ++i) {
        Ricevuta &x = ricevute[i];
        // Read before the exclusion test, which sets the number to 0: the run's first number must
        // survive even if the first receipt drops out. With 12, 13 and 14 prepared and 12
        // excluded, the other two are asked for as 12 and 13.
        if (!numero)
            numero = x.numero;
        if (const QString motivo = esclusa(x); !motivo.isEmpty()) {
            r.nonEmesse << nome(x) + QStringLiteral(": ") + motivo + QLatin1Char('.');
            x.numero = 0;
            continue;
        }
        numerate.push_back(i);
        documenti.push_back({x.data,
                             static_cast<qint32>(std::min((*numero)++, Progressivi::NumeroMassimo)),
                             true, false});
        // The numbers the user chose to leave without a document lie before the first one.
        documenti.back().vuotoAmmesso = documenti.size() == 1 && vuotoAmmesso;
    }
    // Indexed like `ricevute`, with 0 for not stored, while the callback's k counts the documents
    // sent. With the second of three receipts excluded, `numerate` is {0, 2} and k = 1 leads to
    // ricevute[2].
    std::vector<qint64> id(ricevute.size(), 0);
    const auto esiti =
        Progressivi::memorizzaLotto(db, serie(db), documenti, [&](std::size_t k, qint32 n) {
            Ricevuta &x = ricevute[numerate[k]];
            // n is the number really assigned, which can differ from the one requested. It is kept
            // in the receipt so that the print shows what the archive holds.
            x.numero = n;
            // The new ID lies above both the highest stored receipt and the highest one that a lot
            // still refers to: 40 in the table and 43 in Movimenti give 44, and 1 when both are
            // empty. Lots still tied to an ID that is no longer in the table are thus not attached
            // to a new receipt. It is read anew for each receipt, after the previous insert.
            const qint64 nuovo =
                db.scalar(QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(ID) FROM "
                                         "RicevuteProduttori), 0), IFNULL((SELECT "
                                         "MAX(IDRICEVUTAPRODUTTORE) FROM Movimenti), 0)) + 1"))
                    .toLongLong();
            // A missing row still yields four values, all NULL, so the statement gets its twelve
            // parameters: four for the heading and four for each row.
            auto v = [](const std::optional<Riga> &riga) {
                return riga ? QVariantList{riga->quantita, riga->descrizione, riga->prezzo,
                                           QStringLiteral("0")}
                            : QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
            };
            QVariantList par{nuovo, n, x.data, x.produttore};
            par << v(x.sansa) << v(x.olio);
            db.execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                      "CodProduttore, Quantita1, Descrizione1, Prezzo1, "
                                      "Aliquota1, Quantita2, Descrizione2, Prezzo2, Aliquota2) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       par);
            for (qint64 lotto : x.lotti)
                db.execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = ? WHERE "
                                          "NMovimento = ?"),
                           {nuovo, lotto});
            // Set as the last step, so a callback interrupted by an exception leaves 0 here and
            // the receipt is not listed as reserved.
            id[numerate[k]] = nuovo;
        });
    for (std::size_t k = 0; k < esiti.size(); ++k) {
        Ricevuta &x = ricevute[numerate[k]];
        // Documents the numbering did not store join the ones excluded above in the user's list,
        // and their number goes back to 0.
        if (!esiti[k].memorizzato()) {
            r.nonEmesse << nome(x) + QStringLiteral(": ") +
                               (esiti[k].stato == Progressivi::Esito::Stato::Escluso
                                    ? esiti[k].motivo
                                    : esiti[k].messaggio());
            x.numero = 0;
            continue;
        }
    }
    r.spostate = Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("ricevute"));
    tx.commit();
    for (std::size_t i = 0; i < id.size(); ++i)
        if (id[i] != 0) {
            r.riservate.push_back(i);
            r.id.push_back(id[i]);
        }
    return r;
}

// Takes back the receipts from `da` up to but not including `a`. These are positions in the
// reserved list, not in `ricevute`: with 0 and 2 reserved, position 1 is the third receipt.
CorsaStampa::Ritiro ritira(db::Database &db, const std::vector<Ricevuta> &ricevute,
                           const Riserva &riserva, std::size_t da, std::size_t a)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<std::size_t> posti;
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t k = da; k < a; ++k) {
        const Ricevuta &x = ricevute.at(riserva.riservate.at(k));
        posti.push_back(k);
        documenti.push_back({x.data, x.numero, true, true});
    }
    const CorsaStampa::Ritiro r =
        CorsaStampa::ritiraDocumenti(db, serie(db), documenti, [&](std::size_t j) {
            const qint64 id = riserva.id.at(posti[j]);
            // The lots are found by the receipt's ID, so every lot tied to it is released. This
            // and the delete share one transaction, so a commit cannot leave lots pointing at a
            // deleted receipt.
            db.execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = 0 WHERE "
                                      "IDRICEVUTAPRODUTTORE = ?"),
                       {id});
            db.execute(QStringLiteral("DELETE FROM RicevuteProduttori WHERE ID = ?"), {id});
        });
    tx.commit();
    return r;
}

// Explains an empty result of prepara, from the widest cause to the narrowest: no occasional
// producer in the codes, no lot of theirs milled in the period, or lots with nothing left to pay.
// The last is deduced from the empty result, not checked, so the filters here must stay in step
// with those of prepara.
QString MotivoNessunaRicevuta(db::Database &db, const Ingressi &in)
{
    const qint64 dal = RicevuteFiscali::CodiceCampo(in.dalProduttore);
    const qint64 al = RicevuteFiscali::CodiceCampo(in.alProduttore);
    QString produttori =
        QStringLiteral("FROM Produttori p WHERE COALESCE(p.Occasionale, 0) <> 0 AND p.Codice <> 0");
    QVariantList par;
    if (dal != 0) {
        produttori += QStringLiteral(" AND p.Codice >= ?");
        par << dal;
    }
    if (al != 0) {
        produttori += QStringLiteral(" AND p.Codice <= ?");
        par << al;
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) ") + produttori, par).toLongLong() == 0)
        return QStringLiteral("nessun produttore occasionale tra i codici indicati (il segno "
                              "\"Produttore Occasionale\" è nell'anagrafica del produttore).");
    const QString periodo = QStringLiteral("dal %1 al %2").arg(in.dal, in.al);
    // The dates go before the codes because the producers' filter, with its marks, stands in the
    // subquery at the end of the statement.
    QVariantList parLotti{Formato::leggiData(in.dal), Formato::leggiData(in.al).addDays(1)};
    parLotti += par;
    const qint64 lotti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti m WHERE m.Stato IN ('MOLITO', "
                                 "'SCARICATO') AND m.\"Data Molitura\" >= ? AND "
                                 "m.\"Data Molitura\" < ? AND m.ClienteID IN (SELECT p.Codice ") +
                      produttori + QLatin1Char(')'),
                  parLotti)
            .toLongLong();
    if (lotti == 0)
        return QStringLiteral("nessun lotto dei produttori occasionali molito %1.").arg(periodo);
    const QString dove = QStringLiteral("su un altro documento (fattura di molitura, ricevuta "
                                        "fiscale o ricevuta già emessa)");
    if (lotti == 1)
        return QStringLiteral("l'unico lotto dei produttori occasionali molito %1 ha già la sansa "
                              "e l'olio %2, o non ha nulla da pagare ai prezzi indicati.")
            .arg(periodo, dove);
    return QStringLiteral("i %1 lotti dei produttori occasionali moliti %2 hanno già la sansa e "
                          "l'olio %3, o non hanno nulla da pagare ai prezzi indicati.")
        .arg(lotti)
        .arg(periodo, dove);
}

// Every return before riserva leaves lots and receipts as they were; `campo` names the field to
// correct when the input is the cause. From riserva on, the receipts are in the archive and a stop
// has to go through ritira.
Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &p,
                 Messaggi &messaggi, const Osservatore &o)
{
    Risultato ris;
    const EsitoControllo c = controllo(in, p);
    if (!c.ok) {
        messaggi.avviso(c.messaggio);
        ris.campo = c.campo;
        return ris;
    }
    std::vector<Ricevuta> ricevute = prepara(db, in, p);
    if (ricevute.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna ricevuta da stampare: ") +
                        MotivoNessunaRicevuta(db, in));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    // Every number of the run free and the date not before the series' last, before printing.
    const Progressivi::Serie s = serie(db);
    const QDate data = Formato::leggiData(in.data);
    // A date equal to the series' last one passes. An invalid date means there is no earlier
    // document to compare with.
    if (const QDate ultima = Progressivi::dataUltimoDocumento(db, s, data);
        ultima.isValid() && data < ultima) {
        messaggi.avviso(Progressivi::messaggioDataAnteriore(ultima));
        ris.campo = Campo::Data;
        return ris;
    }
    // controllo could judge the first number alone; the count is known now, so the whole run is
    // checked: 10 receipts from 95 reach 104.
    if (const QString fuori =
            Progressivi::controllaIntervallo(numeroPrimo(in), qint64(ricevute.size()));
        !fuori.isEmpty()) {
        messaggi.avviso(fuori);
        ris.campo = Campo::Ultimo;
        return ris;
    }
    // Stops at the first number in use and returns the next free one as the new start. No lock is
    // held yet, so a number found free here can still be taken before riserva runs.
    for (const Ricevuta &r : ricevute)
        if (const auto chi = Progressivi::documentoConNumero(db, s, data, r.numero)) {
            ris.inizio = Progressivi::prossimoNellAnno(db, s, data);
            messaggi.avviso(QStringLiteral("Il numero %1 è già usato (%2 del %3): il prossimo "
                                           "numero libero è %4.")
                                .arg(r.numero)
                                .arg(chi->descrizione, Formato::data(chi->data))
                                .arg(ris.inizio));
            ris.campo = Campo::Ultimo;
            return ris;
        }
    const CorsaStampa::Inizio inizio = CorsaStampa::confermaInizio(
        db, s, data, ricevute.front().numero, in.ultimoProposto, messaggi);
    if (!inizio.prosegui) {
        ris.inizio = inizio.prossimo;
        ris.campo = Campo::Ultimo;
        return ris;
    }

    // The run takes its lots and numbers before anything prints, so that what prints is what
    // the archive holds: a run started meanwhile on another workstation leaves them out.
    const Riserva riservate = riserva(db, ricevute, inizio.vuotoAmmesso);
    ris.nonMemorizzate = riservate.nonEmesse;
    {
        QStringList avviso;
        if (!riservate.nonEmesse.isEmpty())
            avviso << QStringLiteral("Ricevute non emesse (non vengono stampate, i loro lotti "
                                     "restano da pagare):")
                   << riservate.nonEmesse;
        if (!riservate.spostate.isEmpty())
            avviso << riservate.spostate;
        if (!avviso.isEmpty())
            messaggi.avviso(avviso.join(QLatin1Char('\n')));
    }
    // Possible when each receipt was excluded or failed to store; the notice above has already
    // given the reasons, and there is nothing to take back.
    if (riservate.riservate.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    // A cancel or a failed print (the print engine has told the user) takes back the receipts
    // not printed; those printed are asked about.
    // Recorded while it prints and asks: a run that never ends is named at the next start.
    std::vector<qint32> numeri;
    // Collected after riserva, because the numbers may have moved there.
    for (std::size_t i : riservate.riservate)
        numeri.push_back(ricevute[i].numero);
    // A named object, so it lives through the printing and the final question until the function
    // returns. An unnamed temporary would be destroyed at the end of this statement, before the
    // first page.
    const CorseInCorso::Registrazione registrazione(
        db, GLOBALI::stato().NumeroTerminale, QStringLiteral("Ricevute dei produttori"),
        QStringLiteral("archivio delle ricevute dei produttori"), numeri, data);
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaRiservati(
        QStringLiteral("Ricevute dei produttori"),
        int(riservate.riservate.size()), o, messaggi,
        QStringLiteral("Annullare l'operazione di stampa delle ricevute?"),
        [&](int k) {
            // k counts the reserved receipts, so it goes through `riservate` to reach the right
            // one. Using it directly on `ricevute` would print excluded receipts.
            DocumentoStampa d = documento(db, ricevute[riservate.riservate[std::size_t(k)]]);
            // A print function supplied by the observer takes the place of the real print, and the
            // settings are then not loaded.
            return o.stampa ? o.stampa(d, in.stampaNumero)
                            : Stampa::StampaRicevutaProduttore(d, in.stampaNumero,
                                                               Stampa::ImpostaStampa(CodiceStampa));
        },
        QStringLiteral("Le ricevute sono state inviate alla stampa, salvare in archivio? "),
        [&](int da, int a) {
            return ritira(db, ricevute, riservate, std::size_t(da), std::size_t(a));
        });
    ris.stampate = fine.stampate;
    if (const QString testo = CorsaStampa::messaggioFineCorsa(
            QStringLiteral("Ricevute"), fine,
            QStringLiteral("archivio delle ricevute dei produttori"));
        !testo.isEmpty())
        messaggi.avviso(testo);
    // Confirmation is looked at first. Without it, the outcome depends on what came out: no
    // receipt printed means cancelled, while for example 3 printed but not confirmed gives
    // NonConfermata.
    ris.fine = fine.confermata      ? Fine::Memorizzata
               : fine.stampate == 0 ? Fine::Annullata
                                    : Fine::NonConfermata;
    return ris;
}

} // namespace RicevuteProduttori
