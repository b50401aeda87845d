#include "invoicing/RicevuteFiscali.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "invoicing/CompensoMolitura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaRicevute.h"

#include <QHash>
#include <algorithm>
#include <optional>
#include <set>

namespace RicevuteFiscali {

namespace {

const QString Tabella = QStringLiteral("RicevuteFiscali");

QString testoDi(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

double numero(const QString &t)
{
    return Formato::leggiNumero(t).value_or(0.0);
}

} // namespace

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Ricevuta, Tabella);
}

Impostazioni Impostazioni::leggi(db::Database &db)
{
    Impostazioni i;
    db::Statement s = db.query(QStringLiteral(
        "SELECT \"Iva Normale\", \"IVA Olio\", \"Iva sansa normale\", \"Iva sansa ridotta\","
        " RigaSansaFTMolitura FROM Parametri ORDER BY rowid LIMIT 1"));
    if (s.next()) {
        i.ivaNormale = testoDi(s.value(0));
        i.ivaOlio = testoDi(s.value(1));
        i.ivaSansaNormale = testoDi(s.value(2));
        i.ivaSansaRidotta = testoDi(s.value(3));
        i.rigaSansa = s.value(4).toLongLong() != 0;
    }
    return i;
}

TipoProduttore Tipo(bool occasionale, const QString &autofattura)
{
    if (occasionale)
        return TipoProduttore::Occasionale;
    if (autofattura == QLatin1String("SI"))
        return TipoProduttore::Autofattura;
    return TipoProduttore::Ordinario;
}

qint64 Chilogrammi(double somma)
{
    return qint64(Formato::arrotonda(Formato::arrotonda(somma, 2), 0));
}

std::array<Riga, Righe> Linee(TipoProduttore tipo, const std::array<qint64, Righe> &q,
                              const ValoriRun &valori, const Impostazioni &imp)
{
    // The rate of each slot for an ordinary or self-invoicing producer, and the rate an
    // occasional producer's gross price includes. The pomace of a producer the mill
    // self-invoices takes the reduced rate ("IVA SANSA AUTOFATTURA"), an ordinary producer's
    // the normal one ("IVA SANSA FATTURA"), as on his milling invoice and his pomace
    // self-invoice: one producer's pomace row has one rate on every document.
    const std::array<QString, Righe> aliquote{
        imp.ivaNormale, imp.ivaNormale, imp.ivaOlio,
        tipo == TipoProduttore::Autofattura ? imp.ivaSansaRidotta : imp.ivaSansaNormale};
    const std::array<QString, Righe> lorde{imp.ivaNormale, imp.ivaNormale, imp.ivaOlio,
                                           imp.ivaSansaNormale};
    std::array<Riga, Righe> righe;
    for (int i = 0; i < Righe; ++i) {
        Riga &r = righe[size_t(i)];
        const QString &prezzo = valori.prezzi[size_t(i)];
        // Only a price field holding exactly "0" leaves its line out.
        r.presente = q[size_t(i)] != 0 && prezzo != QLatin1String("0") && (i < 3 || imp.rigaSansa);
        if (!r.presente)
            continue;
        r.descrizione = valori.descrizioni[size_t(i)];
        r.quantita = q[size_t(i)];
        if (tipo == TipoProduttore::Occasionale) {
            const double p = numero(prezzo);
            const double aliquota = numero(lorde[size_t(i)]);
            r.prezzo = i < 2 ? p + p * (aliquota / 100.0) : p + aliquota * p / 100.0;
            r.prezzoTesto = Formato::testoNumero(r.prezzo);
            r.aliquota = QStringLiteral("0");
        } else {
            r.prezzoTesto = prezzo;
            r.prezzo = numero(prezzo);
            r.aliquota = aliquote[size_t(i)];
        }
    }
    return righe;
}

namespace {

// What a lot adds to the pomace quantity: its pomace left at the mill that no pomace
// self-invoice has paid (one lot's pomace, one document).
const QString SansaLasciata =
    QStringLiteral("CASE WHEN m.FatturaCessioneSansa = 'NO' AND m.\"Sansa Ritirata\" = 'NO'"
                   " THEN CAST(m.Sansa AS REAL) END");
// The same, read again by lot when a receipt is stored: a producers' receipt that paid the
// lot's pomace leaves it out too (the run's read leaves those lots out after it, see Prepara).
const QString SansaLasciataOra =
    QStringLiteral("CASE WHEN m.FatturaCessioneSansa = 'NO' AND m.\"Sansa Ritirata\" = 'NO'"
                   " AND COALESCE(m.IDRICEVUTAPRODUTTORE, 0) = 0 THEN CAST(m.Sansa AS REAL) END");

} // namespace

QString SqlLotti()
{
    return QStringLiteral("SELECT m.ClienteID, m.NMovimento,"
                          " CASE WHEN m.Pagamento = 'DENARO' AND m.TipoOlive = 0"
                          " THEN CAST(m.\"Kg Olive\" AS REAL) END,"
                          " CASE WHEN m.Pagamento = 'DENARO' AND m.TipoOlive = 1"
                          " THEN CAST(m.\"Kg Olive\" AS REAL) END,"
                          " CASE WHEN m.Pagamento = 'NATURA' THEN CAST(m.Molenda AS REAL) END,"
                          " ") +
           SansaLasciata +
           QStringLiteral(
               " FROM Movimenti m WHERE m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
               " AND m.\"Stato\" IN ('MOLITO', 'SCARICATO') AND ") +
           CompensoMolitura::senzaFattura(QStringLiteral("m")) + QStringLiteral(" AND ") +
           CompensoMolitura::senzaRicevuta(QStringLiteral("m"));
}

std::vector<Ricevuta> Prepara(db::Database &db, const ValoriRun &valori, qint64 dalProduttore,
                              qint64 alProduttore)
{
    // The producers of the run, in ascending code.
    QString sql = QStringLiteral(
        "SELECT Codice, Occasionale, Autofattura FROM Produttori WHERE"
        " (IFNULL(RicevutaFiscale, 0) <> 0 OR IFNULL(Occasionale, 0) <> 0) AND Codice <> 0");
    QVariantList parametri;
    if (dalProduttore != 0) {
        sql += QStringLiteral(" AND Codice >= ?");
        parametri << dalProduttore;
    }
    if (alProduttore != 0) {
        sql += QStringLiteral(" AND Codice <= ?");
        parametri << alProduttore;
    }
    // Put in code order here, keeping the order of the rows of one code: read in the order
    // the registry holds them rather than through the code index, which for every producer
    // would cost a look-up in the table.
    // The producers as light records: most have no lot in the period and never become a
    // receipt.
    struct Produttore
    {
        qint64 codice = 0;
        TipoProduttore tipo = TipoProduttore::Ordinario;
        std::array<qint64, Righe> quantita{};
        std::vector<qint64> lotti;
    };
    std::vector<Produttore> produttori;
    QHash<qint64, size_t> indice;
    {
        db::Statement s = db.query(sql, parametri);
        while (s.next()) {
            Produttore p;
            p.codice = s.value(0).toLongLong();
            p.tipo = Tipo(s.value(1).toLongLong() != 0, testoDi(s.value(2)));
            produttori.push_back(std::move(p));
        }
    }
    std::stable_sort(produttori.begin(), produttori.end(),
                     [](const Produttore &a, const Produttore &b) { return a.codice < b.codice; });
    indice.reserve(qsizetype(produttori.size()));
    for (size_t i = 0; i < produttori.size(); ++i)
        indice.insert(produttori[i].codice, i);
    if (produttori.empty())
        return {};

    // The period's lots not yet covered: done with, on no fiscal receipt and charged by no
    // milling invoice (one lot, one fee). The WHERE states these conditions word for word as
    // IX_Movimenti_PerRicevuta holds its rows by, so the engine reads the month's uncovered lots
    // from that index alone, never a charged lot nor the lots' wide rows.
    // Each lot comes with what it adds to its producer's four quantities, summed here by
    // producer: grouping them in the engine would sort the month's lots, which costs several
    // times the reading. Each quantity comes as the engine's SUM reads it, a number (a text as
    // far as it reads as one), NULL when the lot adds nothing to it; whole kilograms and their
    // sums are exact as numbers of this kind.
    struct Somme
    {
        std::array<double, Righe> quantita{};
        std::vector<qint64> lotti;
        // An occasional producer's lots with pomace, with it, in the order read: the pomace a
        // producers' receipt paid is taken out after the read.
        std::vector<std::pair<qint64, double>> sansa;
    };
    std::vector<Somme> somme(produttori.size());
    {
        db::Statement s = db.query(
            SqlLotti(), {FUNZIONI::DataSQL(valori.dal), FUNZIONI::DataSQL(valori.al.addDays(1))});
        while (s.next()) {
            // The producer's field as a whole number, however the row holds it.
            const std::optional<qint64> cliente = s.intero(0);
            const auto it = indice.constFind(cliente ? *cliente : s.value(0).toLongLong());
            if (it == indice.constEnd())
                continue;
            Somme &t = somme[*it];
            for (int i = 0; i < Righe; ++i)
                if (const std::optional<double> q = s.numero(i + 2))
                    t.quantita[size_t(i)] += *q;
            t.lotti.push_back(*s.intero(1));
            if (produttori[*it].tipo == TipoProduttore::Occasionale)
                if (const std::optional<double> q = s.numero(Righe + 1))
                    t.sansa.emplace_back(t.lotti.back(), *q);
        }
    }
    // One lot's pomace, one document: an occasional producer's lot whose pomace a producers'
    // receipt paid adds none (read apart, so that the read above stays on its index).
    {
        std::vector<qint64> conSansa;
        for (const Somme &t : somme)
            for (const auto &lotto : t.sansa)
                conSansa.push_back(lotto.first);
        // Those linked to a producers' receipt, which paid their pomace.
        const std::set<qint64> pagati = CompensoMolitura::lottiDove(
            db, conSansa, QStringLiteral("COALESCE(m.IDRICEVUTAPRODUTTORE, 0) <> 0"));
        if (!pagati.empty())
            for (Somme &t : somme) {
                double resto = 0;
                for (const auto &[lotto, kg] : t.sansa)
                    if (!pagati.count(lotto))
                        resto += kg;
                if (!t.sansa.empty())
                    t.quantita[size_t(Righe - 1)] = resto;
            }
    }
    size_t conLotti = 0;
    for (size_t k = 0; k < produttori.size(); ++k) {
        Somme &t = somme[k];
        if (t.lotti.empty())
            continue;
        Produttore &p = produttori[k];
        for (int i = 0; i < Righe; ++i)
            p.quantita[size_t(i)] = Chilogrammi(t.quantita[size_t(i)]);
        std::sort(t.lotti.begin(), t.lotti.end());
        p.lotti = std::move(t.lotti);
        ++conLotti;
    }

    // The lines depend on the producer's kind and on which quantities are not zero: the kind's
    // lines are worked out once, each with a quantity, and a receipt keeps those its
    // quantities fill.
    const Impostazioni imp = Impostazioni::leggi(db);
    std::array<std::optional<std::array<Riga, Righe>>, 4> modelli; // by TipoProduttore
    std::vector<Ricevuta> ricevute;
    ricevute.reserve(conLotti);
    for (Produttore &p : produttori) {
        if (std::all_of(p.quantita.begin(), p.quantita.end(), [](qint64 q) { return q == 0; }))
            continue;
        auto &modello = modelli[size_t(p.tipo)];
        if (!modello)
            modello = Linee(p.tipo, {1, 1, 1, 1}, valori, imp);
        Ricevuta &r = ricevute.emplace_back();
        r.codProduttore = p.codice;
        r.tipo = p.tipo;
        r.quantita = p.quantita;
        r.lotti = std::move(p.lotti);
        for (int i = 0; i < Righe; ++i) {
            const Riga &m = (*modello)[size_t(i)];
            if (m.presente && p.quantita[size_t(i)] != 0) {
                r.righe[size_t(i)] = m;
                r.righe[size_t(i)].quantita = p.quantita[size_t(i)];
            }
        }
    }
    return ricevute;
}

DocumentoStampa Documento(db::Database &db, const Ricevuta &r, const QString &data)
{
    DocumentoStampa d;
    {
        const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
        d.impostaMittente(Stampa::MittenteFrantoio(f));
    }
    {
        db::Statement s = db.query(
            QStringLiteral("SELECT Cognome, Nome, Indirizzo, Cap, Citta, ProvProduzione, CF, PIVA"
                           " FROM Produttori WHERE Codice = ?"),
            {r.codProduttore});
        const bool c = s.next();
        auto v = [&](int i) {
            return c ? testoDi(s.value(i)) : QString();
        };
        d.Destinatario_Riga1 =
            QString::number(r.codProduttore) + QLatin1Char(' ') + v(0) + QLatin1Char(' ') + v(1);
        d.Destinatario_Riga2 = v(2);
        d.Destinatario_Riga3 = v(3) + QStringLiteral(" - ") + v(4) + QLatin1Char(' ') + v(5);
        d.Destinatario_Riga4 = v(6);
        d.Destinatario_Riga5 = v(7);
    }
    d.NDOC = QString::number(r.numero);
    d.DataDoc = data;
    for (int i = 0; i < Righe; ++i) {
        const Riga &riga = r.righe[size_t(i)];
        if (!riga.presente)
            continue;
        d.Quantita[size_t(i + 1)] = QString::number(riga.quantita);
        d.DESCRIZIONE[size_t(i + 1)] = riga.descrizione;
        d.PrezzoU[size_t(i + 1)] = riga.prezzoTesto;
        d.Aliquota[size_t(i + 1)] = riga.aliquota;
    }
    return d;
}

qint64 CodiceCampo(const QString &testo)
{
    const QString parola = FUNZIONI::EstraiCampo(testo.trimmed(), 1, QLatin1Char(' '));
    if (!FUNZIONI::CampoValido(parola, -1))
        return 0;
    return qint64(Formato::arrotonda(Formato::leggiNumero(parola).value_or(0), 0));
}

CampoProduttore ValidaProduttore(db::Database &db, const QString &testo, bool primo)
{
    CampoProduttore c;
    c.codice = CodiceCampo(testo);
    if (c.codice == 0 || Formato::leggiNumeroIniziale(testo.trimmed()) == 0) {
        c.codice = 0;
        c.testo =
            primo ? QStringLiteral("0 Primo produttore") : QStringLiteral("0 Ultimo produttore");
        return c;
    }
    db::Statement s = db.query(
        QStringLiteral("SELECT Cognome, Nome FROM Produttori WHERE Codice = ?"), {c.codice});
    if (!s.next()) {
        c.trovato = false;
        c.testo = testo;
        return c;
    }
    c.testo = QString::number(c.codice) + QLatin1Char(' ') + testoDi(s.value(0)) +
              QLatin1Char(' ') + testoDi(s.value(1));
    return c;
}

std::optional<QString> TestoProduttore(db::Database &db, const QString &testo, bool primo,
                                       Messaggi &messaggi)
{
    const CampoProduttore c = ValidaProduttore(db, testo, primo);
    if (!c.trovato) {
        messaggi.avviso(QStringLiteral("Codice produttore inesistente!"));
        return std::nullopt;
    }
    return c.testo;
}

bool StampaRicevuta(db::Database &db, const Ricevuta &r, const QString &data)
{
    DocumentoStampa d = Documento(db, r, data);
    return Stampa::StampaRicevutaFiscale(d, false, true, Stampa::ImpostaStampa(CodiceStampa));
}

qint32 NumeroProposto(db::Database &db)
{
    return Progressivi::proponi(
        db, Progressivi::Famiglia::Ricevuta,
        Progressivi::tabellaFamiglia(Progressivi::Famiglia::Ricevuta, Tabella));
}

QString ControllaNumeri(db::Database &db, const QDate &data, double primo, int quante,
                        qint32 *prossimo)
{
    if (primo < 1)
        return QStringLiteral("Il numero della prima ricevuta deve essere maggiore di 0");
    // The whole run must hold numbers a receipt can have before anything else is looked at.
    if (const QString fuori = Progressivi::controllaIntervallo(primo, quante); !fuori.isEmpty())
        return fuori;
    const Progressivi::Serie s = serie(db);
    const QDate ultima = Progressivi::dataUltimoDocumento(db, s, data);
    if (ultima.isValid() && data < ultima)
        return Progressivi::messaggioDataAnteriore(ultima);
    for (int i = 0; i < quante; ++i) {
        const qint32 n = static_cast<qint32>(primo) + i;
        if (const auto occupante = Progressivi::documentoConNumero(db, s, data, n)) {
            const qint32 libero = Progressivi::prossimoNellAnno(db, s, data);
            if (prossimo)
                *prossimo = libero;
            return QStringLiteral("Il numero %1 è già usato (%2 del %3): il prossimo numero "
                                  "libero è %4.")
                .arg(n)
                .arg(occupante->descrizione, Formato::data(occupante->data))
                .arg(libero);
        }
    }
    return {};
}

namespace {

// The pomace quantity of `lotti` as the run sums it, read now.
qint64 SansaOra(db::Database &db, const std::vector<qint64> &lotti)
{
    double somma = 0;
    for (qint64 lotto : lotti)
        somma += db.scalar(QStringLiteral("SELECT TOTAL(") + SansaLasciataOra +
                               QStringLiteral(") FROM Movimenti m WHERE m.NMovimento = ?"),
                           {lotto})
                     .toDouble();
    return Chilogrammi(somma);
}

} // namespace

Esito Memorizza(db::Database &db, const std::vector<Ricevuta> &ricevute, const QDate &data,
                bool vuotoAmmesso)
{
    Esito esito;
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const Progressivi::Serie s = serie(db);

    // Each receipt's lots must still be charged by nothing, as stored now inside this write
    // transaction: a receipt one of whose lots another receipt or a milling invoice took
    // meanwhile (on this workstation or another) is left out, and the receipts after it take
    // the numbers on, so that leaving one out leaves no hole.
    std::vector<std::size_t> libere;
    std::vector<Progressivi::Documento> documenti;
    qint64 numero = ricevute.empty() ? 0 : ricevute.front().numero;
    for (std::size_t i = 0; i < ricevute.size(); ++i) {
        const Ricevuta &r = ricevute[i];
        QString motivo;
        for (qint64 lotto : r.lotti) {
            const CompensoMolitura::Stato stato = CompensoMolitura::stato(db, lotto);
            if (stato != CompensoMolitura::Stato::DaAddebitare) {
                motivo = CompensoMolitura::motivo(db, lotto, stato);
                break;
            }
        }
        // The pomace quantity as the lots add it up now: a self-invoice stored meanwhile paid
        // some of it.
        if (motivo.isEmpty() && r.quantita[3] != 0 && SansaOra(db, r.lotti) != r.quantita[3])
            motivo = QStringLiteral("la sansa di un suo lotto è stata pagata nel frattempo con un "
                                    "documento di cessione");
        if (!motivo.isEmpty()) {
            esito.scartate << Messaggi::conMotivo(
                QStringLiteral("produttore %1").arg(r.codProduttore), motivo);
            continue;
        }
        libere.push_back(i);
        Progressivi::Documento d;
        d.data = data;
        d.numero = static_cast<qint32>(std::min(numero++, Progressivi::NumeroMassimo));
        d.proposto = true;
        d.stampato = false;
        // The numbers the user chose to leave without a document lie before the first one.
        d.vuotoAmmesso = documenti.empty() && vuotoAmmesso;
        documenti.push_back(d);
    }

    std::vector<qint64> id(libere.size(), 0);
    const std::vector<Progressivi::Esito> esiti =
        Progressivi::memorizzaLotto(tx, s, documenti, [&](std::size_t k, qint32 n) {
            const Ricevuta &r = ricevute[libere[k]];
            // A new ID past every ID of the table and of the lots' marks, so a deleted
            // receipt's ID never comes back to adopt lots left stamped with it.
            id[k] =
                db.scalar(QStringLiteral(
                              "SELECT MAX(IFNULL((SELECT MAX(ID) FROM RicevuteFiscali), 0),"
                              " IFNULL((SELECT MAX(IDRicevutaFiscale) FROM Movimenti), 0)) + 1"))
                    .toLongLong();
            QVariantList v{id[k], n, FUNZIONI::DataSQL(data), r.codProduttore};
            for (const Riga &riga : r.righe) {
                if (riga.presente)
                    v << riga.quantita << riga.descrizione << riga.prezzo << riga.aliquota;
                else
                    v << QVariant() << QVariant() << QVariant() << QVariant();
            }
            db.execute(QStringLiteral(
                           "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore,"
                           " Quantita1, Descrizione1, Prezzo1, Aliquota1,"
                           " Quantita2, Descrizione2, Prezzo2, Aliquota2,"
                           " Quantita3, Descrizione3, Prezzo3, Aliquota3,"
                           " Quantita4, Descrizione4, Prezzo4, Aliquota4)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       v);
            for (qint64 lotto : r.lotti)
                db.execute(QStringLiteral("UPDATE Movimenti SET IDRicevutaFiscale = ?"
                                          " WHERE NMovimento = ?"),
                           {id[k], lotto});
        });
    for (std::size_t k = 0; k < esiti.size(); ++k) {
        const Ricevuta &r = ricevute[libere[k]];
        if (!esiti[k].memorizzato()) {
            esito.scartate << Messaggi::conMotivo(
                QStringLiteral("produttore %1").arg(r.codProduttore), esiti[k].messaggio());
            continue;
        }
        esito.memorizzate.push_back(esiti[k].numero);
        esito.riservate.push_back(libere[k]);
        esito.numeri.push_back(esiti[k].numero);
        esito.id.push_back(id[k]);
    }
    esito.spostate = Progressivi::avvisoNumeriSpostati(esiti, QStringLiteral("ricevute"));
    tx.commit();
    return esito;
}

QString MessaggioEsito(const Esito &esito)
{
    QStringList righe;
    if (!esito.scartate.isEmpty())
        righe << QStringLiteral("Ricevute non emesse (non vengono stampate):") << esito.scartate;
    if (!esito.spostate.isEmpty())
        righe << esito.spostate;
    return righe.join(QLatin1Char('\n'));
}

CorsaStampa::Ritiro Ritira(db::Database &db, const Esito &esito, std::size_t da, std::size_t a,
                           const QDate &data)
{
    std::vector<std::size_t> quali;
    for (std::size_t k = da; k < a; ++k)
        quali.push_back(k);
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<Progressivi::Documento> documenti;
    for (std::size_t k : quali)
        documenti.push_back({data, esito.numeri.at(k), true, true});
    const CorsaStampa::Ritiro r =
        CorsaStampa::ritiraDocumenti(db, serie(db), documenti, [&](std::size_t j) {
            const qint64 id = esito.id.at(quali[j]);
            db.execute(QStringLiteral("UPDATE Movimenti SET IDRicevutaFiscale = 0"
                                      " WHERE IDRicevutaFiscale = ?"),
                       {id});
            db.execute(QStringLiteral("DELETE FROM RicevuteFiscali WHERE ID = ?"), {id});
        });
    tx.commit();
    return r;
}

} // namespace RicevuteFiscali
