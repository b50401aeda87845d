// Times the payment of the producers for their pomace and in-kind oil on a large season, beside
// raw SQLite doing the same reads and writes: the preparation of a month's batch for every
// producer, the store of 1,000 confirmed documents (numbers registered, lots marked), the
// document of one lot after its processing declaration, the preparation of the producers'
// receipts over the season for every occasional producer, and the opening of the three archives
// on their first document with the counter and of their lists with the footers. Targets: each
// within 3x raw; under 100 ms where a user waits (the store of a whole batch: the ratio alone).
//
// Usage: bench_cessione_sansa [lots] [folder] [elenchi]. Defaults: 50,000 lots, the season kept in
// the system's temporary folder for later runs; with "elenchi", only the producers' receipts over
// the season and the self-invoices' list with its footers.
#include "Confronto.h"
#include "RegistroNumeri.h"
#include "SerieGrezza.h"
#include "Stagione.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/CompensoMolitura.h"
#include "pomace/ArchivioCessioneSansa.h"
#include "pomace/ArchivioRicevuteProduttori.h"
#include "pomace/AutofatturaLotto.h"
#include "pomace/AutofattureSansa.h"
#include "pomace/CessioneSansa.h"
#include "pomace/RicevuteProduttori.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int Volte = 15;
constexpr int Documenti = 20000;
constexpr int Ricevute = 5000;
constexpr std::size_t Lotto = 1000;

// The day the season's documents added below are dated: the last of the season.
const QDate UltimoGiorno(2025, 1, 31);

// Answers Yes to the date question of a document and stops the run on anything else, so that a
// step that would tell the user something never passes unseen.
class MessaggiBench : public Messaggi
{
public:
    Risposta mostra(const Messaggio &m) override
    {
        if (m.pulsanti == Pulsanti::SiNo)
            return Risposta::Si;
        throw std::runtime_error(m.testo.toStdString());
    }
    std::optional<QString> input(const QString &richiesta, const QString &,
                                 const QString &) override
    {
        throw std::runtime_error(richiesta.toStdString());
    }
};

// Tops the season up to 20,000 hand-over documents (self-invoices numbered through their series
// on the season's last day, receipt forms, producers' invoices) and 5,000 producers' receipts.
// A season whose own self-invoices are already that many (ten seasons) still gets a tenth of
// that mix, so that each archive has documents to open.
void completa(db::Database &db)
{
    db::Transaction tx(db);
    const qint64 produttori =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori")).toLongLong();
    const qint64 presenti =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")).toLongLong();
    std::vector<CessioneSansa::Documento> altri;
    std::vector<Progressivi::Documento> numerati;
    std::vector<CessioneSansa::Documento> autofatture;
    const qint32 primo = CessioneSansa::proponiNumero(db);
    const qint64 fine = std::max<qint64>(Documenti, presenti + Documenti / 10);
    for (qint64 n = presenti; n < fine; ++n) {
        CessioneSansa::Documento d;
        d.tipo = n % 10 < 7   ? CessioneSansa::Tipo::Autofattura
                 : n % 10 < 8 ? CessioneSansa::Tipo::Ricevuta
                              : CessioneSansa::Tipo::Fattura;
        d.data = UltimoGiorno;
        d.produttore = 1 + n % std::max<qint64>(produttori, 1);
        d.righe[0] = {true, 500.0 + double(n % 300), CessioneSansa::DescrizioneSansa, 0.01, 10.0};
        d.righe[1] = {true, 5.0 + double(n % 20), CessioneSansa::DescrizioneMolenda, 7.0, 4.0};
        d.descrizioni[9] = CessioneSansa::rigaCampagna(QStringLiteral("2024/2025"));
        CessioneSansa::aggiornaTotali(d, d.tipo == CessioneSansa::Tipo::Ricevuta);
        if (d.tipo == CessioneSansa::Tipo::Autofattura) {
            numerati.push_back({d.data, qint32(primo + numerati.size()), true, false});
            autofatture.push_back(d);
        } else {
            d.numero = d.tipo == CessioneSansa::Tipo::Fattura ? qint32(n) : 0;
            altri.push_back(d);
        }
    }
    for (const auto &d : altri)
        CessioneSansa::scrivi(db, d);
    if (!numerati.empty()) {
        const auto esiti = Progressivi::memorizzaLotto(
            db, CessioneSansa::serie(db), numerati, [&](std::size_t k, qint32 numero) {
                autofatture[k].numero = numero;
                CessioneSansa::scrivi(db, autofatture[k]);
            });
        for (const auto &e : esiti)
            if (!e.memorizzato())
                throw std::runtime_error(e.messaggio().toStdString());
    }
    qint64 id =
        db.scalar(QStringLiteral("SELECT IFNULL(MAX(ID), 0) FROM RicevuteProduttori")).toLongLong();
    qint64 numero =
        db.scalar(QStringLiteral("SELECT IFNULL(MAX(NRicevuta), 0) FROM RicevuteProduttori"))
            .toLongLong();
    for (qint64 n =
             db.scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")).toLongLong();
         n < Ricevute; ++n)
        db.execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                  "CodProduttore, Quantita1, Descrizione1, Prezzo1, Aliquota1, "
                                  "TotImponibile, TotIVA, TotRicevuta) VALUES (?, ?, ?, ?, ?, "
                                  "'SANSA VERGINE DI OLIVA', 0.011, '0', ?, 0, ?)"),
                   {++id, ++numero, UltimoGiorno, 10 * (1 + n % 500), 800 + n % 300,
                    (800 + n % 300) * 0.011, (800 + n % 300) * 0.011});
    tx.commit();
}

// The values of a hand-over document in the order of its INSERT.
QVariantList valoriDocumento(const CessioneSansa::Documento &d)
{
    auto testoONull = [](const QString &t) {
        return t.isEmpty() ? QVariant() : QVariant(t);
    };
    QVariantList v{d.numero, CessioneSansa::testo(d.tipo), d.data, d.produttore};
    for (const auto &r : d.righe) {
        if (r.prezzata)
            v << r.quantita << r.descrizione << r.prezzoU
              << (r.aliquota ? QVariant(*r.aliquota) : QVariant());
        else
            v << QVariant() << testoONull(r.descrizione) << QVariant() << QVariant();
    }
    for (int i = 4; i <= 10; ++i)
        v << testoONull(d.descrizioni[size_t(i)]);
    for (int i = 1; i <= 5; ++i)
        v << testoONull(d.intestazioni[size_t(i)]);
    v << d.totImponibile << d.totIva << d.totDoc;
    return v;
}

const char *const InserisciDocumento =
    "INSERT INTO \"DocCessioneSansa\" (NDOC, TIPODOC, DATADOC, ProduttoreID, Quantita, "
    "Descrizione, PrezzoU, IVA, Quantita2, Descrizione2, PrezzoU2, IVA2, Quantita3, Descrizione3, "
    "PrezzoU3, IVA3, Descrizione4, Descrizione5, Descrizione6, Descrizione7, Descrizione8, "
    "Descrizione9, Descrizione10, Header1, Header2, Header3, Header4, Header5, TotImponibile, "
    "TotIVA, TotDoc, Flag_Export) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)";
const char *const AncoraDaPagare =
    "SELECT COUNT(*) FROM Movimenti WHERE NMovimento = ? AND (\"FATTURACESSIONESANSA\" = 'NO' "
    "AND COALESCE(\"IDRICEVUTAPRODUTTORE\", 0) = 0)";
// The store's and the receipts' check that no milling invoice or fiscal receipt charged a lot's
// pomace, the program's statement for `n` lots: the document's lots as one list, the receipts'
// in blocks of 500.
QByteArray sansaGiaAddebitata(std::size_t n)
{
    QByteArray segni;
    for (std::size_t i = 0; i < n; ++i)
        segni += i == 0 ? "?" : ", ?";
    return "SELECT EXISTS (SELECT 1 FROM \"Movimenti\" m NOT INDEXED WHERE " +
           CompensoMolitura::sansaAddebitata(QStringLiteral("m")).toUtf8() +
           " AND m.\"NMovimento\" IN (" + segni + "))";
}
// The producers' receipts' read of the season, with whether a milling invoice or fiscal receipt
// charged each lot's pomace.
const QByteArray RicevuteStagione =
    "SELECT p.Codice, p.Cognome, p.Nome, p.Indirizzo, p.Cap, p.Citta, p.ProvProduzione, p.CF, "
    "p.PIVA, m.NMovimento, m.Sansa, m.Molenda, m.\"Sansa Ritirata\", m.Pagamento, " +
    CompensoMolitura::sansaAddebitata(QStringLiteral("m")).toUtf8() +
    " FROM Produttori p CROSS JOIN Movimenti m ON m.ClienteID = p.Codice WHERE "
    "COALESCE(p.Occasionale, 0) <> 0 AND p.Codice <> 0 AND m.Stato IN ('MOLITO', 'SCARICATO') "
    "AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ? AND (m.\"FATTURACESSIONESANSA\" "
    "= 'NO' AND COALESCE(m.\"IDRICEVUTAPRODUTTORE\", 0) = 0) ORDER BY p.Codice, m.NMovimento";
// Whether column `i` of the row holds the text `atteso`.
bool testoE(sqlite3_stmt *r, int i, QByteArrayView atteso)
{
    return sqlite3_column_type(r, i) == SQLITE_TEXT &&
           QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(r, i)),
                          sqlite3_column_bytes(r, i)) == atteso;
}
QVariantList valoriLotti(const std::vector<qint64> &lotti, std::size_t da, std::size_t a)
{
    QVariantList v;
    for (std::size_t i = da; i < a; ++i)
        v << lotti[i];
    return v;
}

const char *const Tabella =
    "SELECT name FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)";
const char *const Parametri = "SELECT * FROM \"Parametri\" LIMIT 1";
const char *const UltimaData =
    "SELECT MAX(\"DataDoc\") FROM \"DocCessioneSansa\" WHERE COALESCE(\"TipoDoc\", '') COLLATE "
    "NOCASE IN (?) AND \"DataDoc\" >= ?";
const char *const UltimaDataChiusi =
    "SELECT MAX(\"Data\") FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND "
    "COALESCE(\"Tipo\", '') COLLATE NOCASE IN (?) AND \"Data\" >= ?";
const char *const Occupante =
    "SELECT \"DataDoc\" FROM \"DocCessioneSansa\" WHERE COALESCE(\"TipoDoc\", '') COLLATE NOCASE "
    "IN (?) AND \"DataDoc\" >= ? AND \"NDoc\" = ? LIMIT 1";
const char *const OccupanteChiusi =
    "SELECT \"Data\" FROM \"NumeriDocumentoChiusi\" WHERE \"Tabella\" = ? AND COALESCE(\"Tipo\", "
    "'') COLLATE NOCASE IN (?) AND \"Data\" >= ? AND \"Numero\" = ? LIMIT 1";
// The producer of a lot, as the lot's document reads it: the first row of the code.
const char *const LeggiProduttore =
    "SELECT p.\"Codice\" AS p_Codice, p.\"Cognome\" AS p_Cognome, p.\"Nome\" AS p_Nome, "
    "p.\"Indirizzo\" AS p_Indirizzo, p.\"Cap\" AS p_Cap, p.\"Citta\" AS p_Citta, p.\"Prov\" AS "
    "p_Prov, p.\"CF\" AS p_CF, p.\"PIVA\" AS p_PIVA, p.\"Sconto\" AS p_Sconto, p.\"Autofattura\" "
    "AS p_Autofattura, p.\"CertBio\" AS p_CertBio, p.\"EnteCertBio\" AS p_EnteCertBio FROM "
    "\"Produttori\" p WHERE p.\"Codice\" = ? ORDER BY p.rowid LIMIT 1";

// What the numbering reads and writes to store one self-invoice of the series `chiave`, counted
// from `inizio`, in the registration year `anno`, then `scrivi`, then the check that the
// document holds its number.
void memorizzaNumerato(bench::StatementiGrezzi &g, const QString &chiave, const QString &inizio,
                       int anno, qint32 numero, const std::function<void()> &scrivi)
{
    const QString tipo = QStringLiteral("AUTOFATTURA");
    const QString tabella = QStringLiteral("DocCessioneSansa");
    const QString chiusi = QStringLiteral("NumeriDocumentoChiusi");
    g.corri(Tabella, {chiusi});
    g.corri(UltimaData, {tipo, inizio});
    g.corri(UltimaDataChiusi, {tabella, tipo, inizio});
    g.corri(Tabella, {chiusi});
    g.corri(Occupante, {tipo, inizio, numero});
    g.corri(OccupanteChiusi, {tabella, tipo, inizio, numero});
    g.corri(bench::RegistroNumeri::Dimentica, {chiave, anno, numero});
    g.corri(bench::RegistroNumeri::Registra, {chiave, anno, numero});
    scrivi();
    g.corri(Tabella, {chiusi});
    g.corri(Occupante, {tipo, inizio, numero});
}

void leggiTutto(sqlite3 *h, const char *sql)
{
    bench::QueryGrezza q(h, sql);
    while (q.next())
        for (int c = 0; c < q.columnCount(); ++c)
            q.value(c);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int lotti = argc > 1 ? std::atoi(argv[1]) : 50000;
    const QString cartella =
        argc > 2 ? QString::fromLocal8Bit(argv[2])
                 : QDir::temp().filePath(QStringLiteral("torchivar_bench_cessione_sansa"));
    const bool soloElenchi = argc > 3 && QByteArray(argv[3]) == "elenchi";
    try {
        const QString modello = bench::stagioneInCartella(cartella, "cessione_sansa", lotti,
                                                          [](db::Database &db) { completa(db); });
        const QString percorso = bench::copiaDiLavoro(modello);
        auto db = db::Database::open(percorso);
        sqlite3 *h = db->handle();
        // The numbering's registries and the closed numbers' indexes are there before any
        // step, as in an archive that has stored a numbered document: both sides of each step
        // read them, and neither makes them inside a transaction that a round rolls back (a
        // schema change there would make every prepared statement compile again at each round).
        bench::esegui(h, bench::RegistroNumeri::Crea);
        bench::esegui(h, bench::RegistroNumeri::CreaChiusi);
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiNumero);
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiData);
        ContestoParametri parametri;
        parametri.carica(*db);
        parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
        MessaggiBench messaggi;
        Messaggi::installa(&messaggi);
        std::printf(
            "Lotti: %lld, documenti cessione: %lld, ricevute produttori: %lld, occasionali: "
            "%lld\n\n",
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM RicevuteProduttori")).toLongLong(),
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori WHERE "
                                      "COALESCE(Occasionale, 0) <> 0"))
                .toLongLong());

        bench::intestazione("Cessione sansa");

        const Progressivi::Serie serie = CessioneSansa::serie(*db);
        const QDate ultima =
            std::max(UltimoGiorno, Progressivi::dataUltimoDocumento(*db, serie, UltimoGiorno));
        bench::StatementiGrezzi grezzo(h);
        auto leggiLista = [&](const QString &sql) {
            db::Statement st = db->query(sql);
            while (st.next())
                for (int c = 0; c < st.columnCount(); ++c)
                    st.value(c);
        };
        // The producers' receipts over the season for every occasional producer.
        const auto ricevuteDellaStagione = [&] {
            RicevuteProduttori::Ingressi ricevute;
            ricevute.dal = QStringLiteral("01/09/2024");
            ricevute.al = ultima.toString(QStringLiteral("dd/MM/yyyy"));
            ricevute.data = ricevute.al;
            ricevute.ultimo = RicevuteProduttori::primoNumero(*db);
            ricevute.prezzoSansa = QStringLiteral("0,01");
            ricevute.prezzoMolenda = QStringLiteral("7");
            if (const auto c = RicevuteProduttori::controllo(ricevute, parametri); !c.ok)
                throw std::runtime_error(c.messaggio.toStdString());
            std::size_t quanteRicevute = 0;
            const QByteArray dalGiorno = QByteArray("2024-09-01");
            const QByteArray alGiorno = ultima.addDays(1).toString(Qt::ISODate).toUtf8();
            const auto corsaRicevute = bench::confronta(
                "Ricevute produttori della stagione (preparazione)", Volte,
                [&] {
                    quanteRicevute = RicevuteProduttori::prepara(*db, ricevute, parametri).size();
                },
                [&] {
                    // The program's read, each lot's fields typed as it reads them and the
                    // producer's only at a new producer.
                    bench::QueryGrezza &q = grezzo.prepara(
                        RicevuteStagione.constData(),
                        {QString::fromLatin1(dalGiorno), QString::fromLatin1(alGiorno)});
                    sqlite3_stmt *r = q.handle();
                    qint64 produttore = -1;
                    std::vector<qint64> conSansa, conOlio;
                    double sansaTotale = 0, olioTotale = 0;
                    while (q.next()) {
                        if (sqlite3_column_int64(r, 0) != produttore) {
                            produttore = sqlite3_column_int64(r, 0);
                            for (int c = 1; c <= 8; ++c)
                                q.value(c);
                        }
                        const qint64 lotto = sqlite3_column_int64(r, 9);
                        const double sansa = sqlite3_column_double(r, 10);
                        const double molenda = sqlite3_column_double(r, 11);
                        if (testoE(r, 12, "NO") && sansa != 0 && sqlite3_column_int64(r, 14) == 0) {
                            sansaTotale += sansa;
                            conSansa.push_back(lotto);
                        }
                        if (testoE(r, 13, "NATURA") && molenda != 0) {
                            olioTotale += molenda;
                            conOlio.push_back(lotto);
                        }
                    }
                    if (sansaTotale < 0 || olioTotale < 0)
                        throw std::runtime_error("quantità negative");
                });
            std::printf("   (%zu ricevute)\n", quanteRicevute);
            bench::entroObiettivo("Ricevute produttori della stagione (preparazione)",
                                  corsaRicevute);
        };
        // The self-invoices' archive list with its footers.
        const auto listaAutofattureConTotali = [&] {
            const auto listaAutofatture = bench::confronta(
                "Lista autofatture con totali", Volte,
                [&] {
                    leggiLista(ArchivioCessioneSansa::lista(
                                   *db, ArchivioCessioneSansa::Archivio::Autofatture)
                                   .sql);
                },
                [&] {
                    grezzo.corri(
                        "SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc) FROM "
                        "DocCessioneSansa INDEXED BY IX_DocCessioneSansa_ListaAutofatture "
                        "WHERE TIPODOC IN ('AUTOFATTURA', 'RICEVUTA')");
                    grezzo.corri(
                        "SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, "
                        "TRIM(COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '')) AS "
                        "Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
                        "DocCessioneSansa d INDEXED BY IX_DocCessioneSansa_ListaAutofatture "
                        "LEFT JOIN Produttori p ON p.Codice = d.ProduttoreID WHERE d.TIPODOC "
                        "IN ('AUTOFATTURA', 'RICEVUTA') ORDER BY d.DATADOC, d.NDOC, d.rowid");
                });
            bench::entroObiettivo("Lista autofatture con totali", listaAutofatture);
        };
        if (soloElenchi) {
            ricevuteDellaStagione();
            listaAutofattureConTotali();
            return bench::esito();
        }

        // The batch: a month's unpaid lots of every producer.
        AutofattureSansa::Ingressi mese;
        mese.dal = QStringLiteral("01/11/2024");
        mese.al = QStringLiteral("30/11/2024");
        mese.dataAutofattura = ultima.toString(QStringLiteral("dd/MM/yyyy"));
        mese.ultimo = AutofattureSansa::primoNumero(*db);
        mese.prezzoSansa = QStringLiteral("0,01");
        mese.prezzoMolenda = QStringLiteral("7");
        if (const auto c = AutofattureSansa::controllo(mese, parametri); !c.ok)
            throw std::runtime_error(c.messaggio.toStdString());
        AutofattureSansa::Preparazione preparazione;
        const auto prepara = bench::confronta(
            "Autofatture di un mese (preparazione)", Volte,
            [&] { preparazione = AutofattureSansa::prepara(*db, mese, parametri); },
            [&] {
                // The lots with whether a milling invoice or a fiscal receipt charged their
                // pomace, as the step reads them.
                const QByteArray sql =
                    QByteArrayLiteral("SELECT NMovimento, ClienteID, Sansa, Molenda, \"Kg Olive\", "
                                      "\"Kg Olio\", ") +
                    CompensoMolitura::sansaAddebitata().toUtf8() +
                    QByteArrayLiteral(
                        " FROM Movimenti WHERE \"Sansa Ritirata\" = 'NO' AND (Pagamento = "
                        "'DENARO' OR Pagamento = 'NATURA') AND ClienteID <> 0 AND \"Data "
                        "Molitura\" >= '2024-11-01' AND \"Data Molitura\" < '2024-12-01' AND "
                        "\"FATTURACESSIONESANSA\" = 'NO' AND COALESCE(\"IDRICEVUTAPRODUTTORE\", "
                        "0) = 0 AND COALESCE(BIO, 0) = 0 AND COALESCE(MolituraFreddo, 0) = 0 AND "
                        "COALESCE(PSF, 0) = 0");
                bench::QueryGrezza righe(h, sql.constData());
                // Put in producer and lot order, as the step puts them.
                struct Letto
                {
                    qint64 produttore, lotto;
                    double q[4];
                };
                std::vector<Letto> letti;
                while (righe.next()) {
                    Letto l{righe.intero(1), righe.intero(0), {0, 0, 0, 0}};
                    for (int c = 0; c < 4; ++c)
                        l.q[c] = righe.value(c + 2).toDouble();
                    // A lot whose pomace was charged, with no oil to pay, is left out.
                    if (righe.intero(6) != 0 && l.q[1] == 0)
                        continue;
                    letti.push_back(l);
                }
                std::sort(letti.begin(), letti.end(), [](const Letto &a, const Letto &b) {
                    return a.produttore != b.produttore ? a.produttore < b.produttore
                                                        : a.lotto < b.lotto;
                });
                std::vector<qint64> gruppi;
                for (const Letto &l : letti)
                    if (gruppi.empty() || gruppi.back() != l.produttore)
                        gruppi.push_back(l.produttore);
                leggiTutto(h, "SELECT * FROM \"InfoFrantoio\" LIMIT 1");
                // The producers of the groups: the registry read once, the rows of their codes
                // kept.
                bench::QueryGrezza p(
                    h, "SELECT p.\"Codice\" AS p_Codice, p.\"Cognome\" AS p_Cognome, "
                       "p.\"Nome\" AS p_Nome, p.\"Indirizzo\" AS p_Indirizzo, p.\"Cap\" AS "
                       "p_Cap, p.\"Citta\" AS p_Citta, p.\"Prov\" AS p_Prov, p.\"CF\" AS p_CF, "
                       "p.\"PIVA\" AS p_PIVA, p.\"Sconto\" AS p_Sconto, p.\"Autofattura\" AS "
                       "p_Autofattura, p.\"CertBio\" AS p_CertBio, p.\"EnteCertBio\" AS "
                       "p_EnteCertBio FROM \"Produttori\" p ORDER BY p.rowid");
                while (p.next())
                    if (std::binary_search(gruppi.begin(), gruppi.end(), p.intero(0)))
                        for (int c = 1; c < p.columnCount(); ++c)
                            p.value(c);
            });
        std::printf("   (%d produttori, %zu documenti)\n", preparazione.gruppi,
                    preparazione.documenti.size());
        bench::entroObiettivo("Autofatture di un mese (preparazione)", prepara);

        // The store of 1,000 documents of a batch over the whole season, its commit included.
        AutofattureSansa::Ingressi stagione = mese;
        stagione.dal = QStringLiteral("01/09/2024");
        stagione.al = ultima.toString(QStringLiteral("dd/MM/yyyy"));
        AutofattureSansa::Preparazione mille = AutofattureSansa::prepara(*db, stagione, parametri);
        if (mille.documenti.size() < Lotto)
            throw std::runtime_error("meno di 1.000 documenti da memorizzare");
        mille.documenti.resize(Lotto);
        // Each round commits, as the office's store does; the round's documents, registrations
        // and marks are undone untimed before the next one, so that every round stores the same
        // documents on the same lots.
        const qint64 documentiPrima =
            db->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM DocCessioneSansa"))
                .toLongLong();
        const qint64 numeriPrima =
            db->scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM NumeriDocumento"))
                .toLongLong();
        auto ripristina = [&] {
            db::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM DocCessioneSansa WHERE rowid > ?"),
                        {documentiPrima});
            db->execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE rowid > ?"),
                        {numeriPrima});
            for (const auto &d : mille.documenti)
                for (qint64 l : d.lotti)
                    db->execute(QStringLiteral("UPDATE Movimenti SET FATTURACESSIONESANSA = 'NO' "
                                               "WHERE NMovimento = ?"),
                                {l});
            tx.commit();
        };
        auto memorizzaMille = [&] {
            const QStringList scarti = AutofattureSansa::riserva(*db, mille).nonEmessi;
            if (!scarti.isEmpty())
                throw std::runtime_error(scarti.first().toStdString());
        };
        // The series as the numbering reads it on this season (its own table, counted from the
        // first day of the season's numbering year, 2024).
        const QString chiave = serie.chiave;
        const QString inizioSerie = QStringLiteral("2024-01-01");
        const int annoSerie = 2024;
        const auto memorizza = bench::confronta(
            "Memorizza 1.000 documenti (numeri e lotti)", 5, memorizzaMille,
            [&] {
                bench::esegui(h, "BEGIN IMMEDIATE");
                auto marca = [&](const AutofattureSansa::Pronto &d) {
                    for (qint64 l : d.lotti)
                        grezzo.corri("UPDATE Movimenti SET FATTURACESSIONESANSA = 'SI' WHERE "
                                     "NMovimento = ?",
                                     {l});
                };
                auto controlla = [&](const AutofattureSansa::Pronto &d) {
                    for (qint64 l : d.lotti)
                        if (grezzo.corri(AncoraDaPagare, {l}).toLongLong() != 1)
                            throw std::runtime_error("lotto già pagato");
                    if (!d.lottiSansa.empty() &&
                        grezzo
                            .corri(sansaGiaAddebitata(d.lottiSansa.size()).constData(),
                                   valoriLotti(d.lottiSansa, 0, d.lottiSansa.size()))
                            .toBool())
                        throw std::runtime_error("sansa già addebitata");
                };
                for (const auto &d : mille.documenti)
                    if (d.documento.tipo != CessioneSansa::Tipo::Autofattura) {
                        controlla(d);
                        grezzo.corri(InserisciDocumento, valoriDocumento(d.documento));
                        marca(d);
                    }
                grezzo.corri(Parametri);
                grezzo.corri(bench::RegistroNumeri::Crea);
                grezzo.corri(bench::RegistroNumeri::CreaChiusi);
                grezzo.corri(Parametri);
                for (const auto &d : mille.documenti)
                    if (d.documento.tipo == CessioneSansa::Tipo::Autofattura) {
                        controlla(d);
                        memorizzaNumerato(
                            grezzo, chiave, inizioSerie, annoSerie, d.documento.numero, [&] {
                                grezzo.corri(InserisciDocumento, valoriDocumento(d.documento));
                                marca(d);
                            });
                    }
                bench::esegui(h, "COMMIT");
            },
            ripristina);
        ripristina();
        // A batch store: within 3x raw, and one second per 1,000 documents.
        bench::entroLimiti("Memorizza 1.000 documenti (numeri e lotti)", memorizza, 3, 1000);

        // The document of one lot after its processing declaration: an unpaid lot of a
        // producer who self-invoices, milled on the day of the series' latest self-invoice (so
        // that its document may follow it), stored and marked, committed as the program
        // commits it; the document, its number's registration and the lot's mark are undone
        // untimed before each round.
        parametri.imposta(QStringLiteral("ACS_dopo_ModelloF"), QStringLiteral("SI"));
        parametri.imposta(QStringLiteral("FCS_dopo_ModelloF"), QStringLiteral("SI"));
        parametri.imposta(QStringLiteral("PrezzoFatturazioneSansa"), 0.01);
        parametri.imposta(QStringLiteral("Prezzo Molenda"), 7.0);
        const qint64 lotto =
            db->scalar(QStringLiteral("SELECT m.NMovimento FROM Movimenti m JOIN Produttori p ON "
                                      "p.Codice = m.ClienteID WHERE p.Autofattura = 'SI' AND "
                                      "m.\"Sansa Ritirata\" = 'NO' AND m.Sansa > 0 AND ") +
                       CessioneSansa::condizioneDaPagare(QStringLiteral("m")) +
                       QStringLiteral(" ORDER BY m.NMovimento DESC LIMIT 1"))
                .toLongLong();
        db->execute(
            QStringLiteral("UPDATE Movimenti SET \"Data Molitura\" = ? WHERE NMovimento = ?"),
            {ultima, lotto});
        bench::esegui(h, bench::RegistroNumeri::Crea);
        bench::esegui(h, bench::RegistroNumeri::CreaChiusi);
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiNumero);
        bench::esegui(h, bench::RegistroNumeri::IndiceChiusiData);
        const QVariant segnoPrima = db->scalar(
            QStringLiteral("SELECT FATTURACESSIONESANSA FROM Movimenti WHERE NMovimento = ?"),
            {lotto});
        const auto annullaDocumento = [&] {
            db::Transaction tx(*db);
            db->execute(QStringLiteral("DELETE FROM DocCessioneSansa WHERE rowid > ?"),
                        {documentiPrima});
            db->execute(QStringLiteral("DELETE FROM NumeriDocumento WHERE rowid > ?"),
                        {numeriPrima});
            db->execute(QStringLiteral(
                            "UPDATE Movimenti SET FATTURACESSIONESANSA = ? WHERE NMovimento = ?"),
                        {segnoPrima, lotto});
            tx.commit();
        };
        auto emetti = [&] {
            const auto e = AutofatturaLotto::emetti(
                *db, lotto, parametri, messaggi,
                [](DocumentoStampa &, CessioneSansa::Tipo, bool) { return true; });
            if (e.risultato != AutofatturaLotto::Risultato::Emessa)
                throw std::runtime_error("documento del lotto non emesso");
        };
        // The raw side reads the numbering's settings and series as the program does: the
        // whole self-invoice family when one counter numbers it (a fresh archive's default), the
        // hand-over table alone otherwise, each table with its closed numbers.
        static const bench::TabellaSerie famiglia[] = {
            {"DocAcquisto", "NDoc", "DataDoc", {QStringLiteral("AUTOFATTURA")}},
            {"DocAcquistoOlioTerzi", "NDoc", "Data", {QStringLiteral("AUTOFATTURA")}},
            {"DocAcquistoOlive", "NDoc", "DataDoc", {QStringLiteral("AUTOFATTURA")}},
            {"DocCessioneSansa", "NDoc", "DataDoc", {QStringLiteral("AUTOFATTURA")}},
            {"DocVarie", "NDoc", "DataDoc", {QStringLiteral("AUTOFATTURA")}}};
        const QString chiusi = QStringLiteral("NumeriDocumentoChiusi");
        // The settings' row read whole; whether one counter numbers the family.
        const auto numeratoreUnico = [&] {
            bench::QueryGrezza &p = grezzo.prepara(Parametri);
            bool unico = false;
            if (p.next())
                for (int c = 0; c < p.columnCount(); ++c) {
                    const QVariant v = p.value(c);
                    if (qstricmp(sqlite3_column_name(p.handle(), c), "NumeratoreUnico") == 0)
                        unico = v.toString().trimmed().toUpper() == QLatin1String("SI") ||
                                v.toLongLong() != 0;
                }
            return unico;
        };
        // The series as the numbering reads it after its settings: the tables, and whether the
        // closed numbers are there.
        const auto serieGrezza = [&](bool &conChiusi) {
            grezzo.corri(Parametri);
            const bool unico = numeratoreUnico();
            conChiusi = !grezzo.corri(Tabella, {chiusi}).isNull();
            std::vector<bench::TabellaSerie> tabelle;
            for (const bench::TabellaSerie &t : famiglia)
                if (unico || qstrcmp(t.nome, "DocCessioneSansa") == 0)
                    tabelle.push_back(t);
            return tabelle;
        };
        auto emettiGrezzo = [&] {
            const QString giorno = ultima.toString(Qt::ISODate);
            bench::esegui(h, "BEGIN IMMEDIATE");
            const qint64 produttore =
                grezzo
                    .corri("SELECT ClienteID, \"Data Molitura\", Sansa, Molenda, \"Sansa "
                           "Ritirata\", Pagamento, (\"FATTURACESSIONESANSA\" = 'NO' AND "
                           "COALESCE(\"IDRICEVUTAPRODUTTORE\", 0) = 0) FROM Movimenti WHERE "
                           "NMovimento = ?",
                           {lotto})
                    .toLongLong();
            grezzo.corri(LeggiProduttore, {produttore});
            // The proposal: the series' latest date, then the highest number of that day in
            // each table (and its closed numbers), then the series' highest number.
            bool conChiusi = false;
            std::vector<bench::TabellaSerie> tabelle = serieGrezza(conChiusi);
            bench::SerieGrezza(grezzo, tabelle, inizioSerie).ultimaData(conChiusi);
            grezzo.corri(Tabella, {chiusi});
            // The latest document of that day, as the numbering seeks it: the series' start kept
            // off the date index, the day as a range of it besides its first ten characters.
            const QString giornoDopo = ultima.addDays(1).toString(Qt::ISODate);
            for (const bench::TabellaSerie &t : tabelle) {
                const QByteArray delGiorno =
                    QStringLiteral("SELECT MAX(\"%1\") FROM \"%2\" WHERE COALESCE(\"TipoDoc\", "
                                   "'') COLLATE NOCASE IN (?) AND +\"%3\" >= ? AND \"%3\" >= ? "
                                   "AND \"%3\" < ? AND substr(\"%3\", 1, 10) = ?")
                        .arg(QLatin1String(t.numero), QLatin1String(t.nome), QLatin1String(t.data))
                        .toUtf8();
                grezzo.corri(delGiorno.constData(),
                             {t.tipi.first(), inizioSerie, giorno, giornoDopo, giorno});
                if (conChiusi)
                    grezzo.corri("SELECT MAX(\"Numero\") FROM \"NumeriDocumentoChiusi\" WHERE "
                                 "\"Tabella\" = ? AND COALESCE(\"Tipo\", '') COLLATE NOCASE IN "
                                 "(?) AND \"Data\" >= ? AND \"Data\" >= ? AND \"Data\" < ? AND "
                                 "substr(\"Data\", 1, 10) = ?",
                                 {QString::fromLatin1(t.nome), t.tipi.first(), inizioSerie, giorno,
                                  giornoDopo, giorno});
            }
            tabelle = serieGrezza(conChiusi);
            const qint32 numero =
                qint32(bench::SerieGrezza(grezzo, tabelle, inizioSerie).massimo(conChiusi) + 1);
            // The store: the lot still unpaid, the registries, the series' latest date and the
            // number free, the number registered, the document written and the lot marked,
            // then the number checked held.
            if (grezzo.corri(AncoraDaPagare, {lotto}).toLongLong() != 1)
                throw std::runtime_error("lotto già pagato");
            grezzo.corri(bench::RegistroNumeri::Crea);
            grezzo.corri(bench::RegistroNumeri::CreaChiusi);
            grezzo.corri(bench::RegistroNumeri::IndiceChiusiNumero);
            grezzo.corri(bench::RegistroNumeri::IndiceChiusiData);
            numeratoreUnico();
            conChiusi = !grezzo.corri(Tabella, {chiusi}).isNull();
            bench::SerieGrezza numeri(grezzo, tabelle, inizioSerie);
            numeri.ultimaData(conChiusi);
            if (numeri.occupato(conChiusi, numero))
                throw std::runtime_error("numero occupato");
            CessioneSansa::Documento d;
            d.tipo = CessioneSansa::Tipo::Autofattura;
            d.numero = numero;
            d.data = ultima;
            d.produttore = produttore;
            d.righe[0] = {true, 1000, CessioneSansa::DescrizioneSansa, 0.01, 10.0};
            d.righe[1] = {true, 10, CessioneSansa::DescrizioneMolenda, 7.0, 4.0};
            d.righe[2].descrizione = CessioneSansa::rigaCampagna(QStringLiteral("2024/2025"));
            CessioneSansa::aggiornaTotali(d, false);
            grezzo.corri(bench::RegistroNumeri::Dimentica, {chiave, annoSerie, numero});
            grezzo.corri(bench::RegistroNumeri::Registra, {chiave, annoSerie, numero});
            grezzo.corri(InserisciDocumento, valoriDocumento(d));
            grezzo.corri("UPDATE Movimenti SET FATTURACESSIONESANSA = ? WHERE NMovimento = ?",
                         {QString::number(numero), lotto});
            if (!numeri.occupato(conChiusi, numero))
                throw std::runtime_error("numero non memorizzato");
            grezzo.corri("SELECT * FROM \"InfoFrantoio\" LIMIT 1");
            bench::esegui(h, "COMMIT");
        };
        const auto perLotto = bench::confronta("Documento di un lotto (proposta, memorizza, segno)",
                                               Volte, emetti, emettiGrezzo, annullaDocumento);
        annullaDocumento();
        bench::entroObiettivo("Documento di un lotto (proposta, memorizza, segno)", perLotto);

        ricevuteDellaStagione();

        // The three archives opened on their first document with the counter, and their lists
        // with the footers.
        auto primoDocumento = [&](const std::vector<qint64> &righe) {
            if (righe.empty())
                throw std::runtime_error("archivio vuoto");
            db::Statement st = db->query(
                QStringLiteral("SELECT * FROM DocCessioneSansa WHERE rowid = ?"), {righe.front()});
            while (st.next())
                for (int c = 0; c < st.columnCount(); ++c)
                    st.value(c);
        };
        const auto aperturaAutofatture = bench::confronta(
            "Apertura archivio autofatture", Volte,
            [&] {
                primoDocumento(ArchivioCessioneSansa::elenco(
                    *db, ArchivioCessioneSansa::Archivio::Autofatture));
            },
            [&] {
                bench::QueryGrezza q(h, "SELECT rowid FROM DocCessioneSansa WHERE TIPODOC IN "
                                        "('AUTOFATTURA', 'RICEVUTA') ORDER BY DATADOC, NDOC, "
                                        "rowid");
                std::vector<qint64> righe;
                while (q.next())
                    righe.push_back(q.intero(0));
                grezzo.corri("SELECT * FROM DocCessioneSansa WHERE rowid = ?", {righe.front()});
            });
        bench::entroObiettivo("Apertura archivio autofatture", aperturaAutofatture);

        const auto aperturaFatture = bench::confronta(
            "Apertura archivio fatture produttori", Volte,
            [&] {
                primoDocumento(
                    ArchivioCessioneSansa::elenco(*db, ArchivioCessioneSansa::Archivio::Fatture));
            },
            [&] {
                bench::QueryGrezza q(h, "SELECT rowid FROM DocCessioneSansa WHERE TIPODOC = "
                                        "'FATTURA' ORDER BY DATADOC, NDOC, rowid");
                std::vector<qint64> righe;
                while (q.next())
                    righe.push_back(q.intero(0));
                grezzo.corri("SELECT * FROM DocCessioneSansa WHERE rowid = ?", {righe.front()});
            });
        bench::entroObiettivo("Apertura archivio fatture produttori", aperturaFatture);

        const auto aperturaRicevute = bench::confronta(
            "Apertura archivio ricevute produttori", Volte,
            [&] {
                const std::vector<qint64> ids = ArchivioRicevuteProduttori::elenco(*db);
                if (ids.empty())
                    throw std::runtime_error("archivio vuoto");
                db::Statement st = db->query(
                    QStringLiteral("SELECT * FROM RicevuteProduttori WHERE ID = ?"), {ids.front()});
                while (st.next())
                    for (int c = 0; c < st.columnCount(); ++c)
                        st.value(c);
            },
            [&] {
                // The key list as the archive keeps it: its statement kept prepared, each key
                // read through its QVariant.
                bench::QueryGrezza &q = grezzo.prepara(
                    "SELECT ID FROM RicevuteProduttori ORDER BY Data, NRicevuta, ID");
                std::vector<qint64> ids;
                while (q.next())
                    ids.push_back(q.value(0).toLongLong());
                grezzo.corri("SELECT * FROM RicevuteProduttori WHERE ID = ?", {ids.front()});
            });
        bench::entroObiettivo("Apertura archivio ricevute produttori", aperturaRicevute);

        listaAutofattureConTotali();

        const auto listaFatture = bench::confronta(
            "Lista fatture produttori con totali", Volte,
            [&] {
                leggiLista(
                    ArchivioCessioneSansa::lista(*db, ArchivioCessioneSansa::Archivio::Fatture)
                        .sql);
            },
            [&] {
                grezzo.corri("SELECT COUNT(*), SUM(TotImponibile), SUM(TotIVA), SUM(TotDoc) FROM "
                             "DocCessioneSansa WHERE TIPODOC = 'FATTURA'");
                grezzo.corri("SELECT d.NDOC AS NDoc, d.DATADOC AS DataDoc, "
                             "TRIM(COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '')) AS "
                             "Produttore, d.TotImponibile, d.TotIVA, d.TotDoc FROM "
                             "DocCessioneSansa d LEFT JOIN Produttori p ON p.Codice = "
                             "d.ProduttoreID WHERE d.TIPODOC = 'FATTURA' ORDER BY d.DATADOC, "
                             "d.NDOC, d.rowid");
            });
        bench::entroObiettivo("Lista fatture produttori con totali", listaFatture);

        const auto listaRicevute = bench::confronta(
            "Lista ricevute produttori", Volte,
            [&] { leggiLista(ArchivioRicevuteProduttori::lista()); },
            [&] {
                grezzo.corri("SELECT r.ID, r.NRicevuta, r.Data, CASE WHEN p.Codice IS NULL THEN "
                             "'' ELSE COALESCE(p.Cognome, '') || ' ' || COALESCE(p.Nome, '') END "
                             "AS Produttore FROM RicevuteProduttori r LEFT JOIN Produttori p ON "
                             "p.Codice = r.CodProduttore ORDER BY r.Data, r.NRicevuta, r.ID");
            });
        bench::entroObiettivo("Lista ricevute produttori", listaRicevute);
        return bench::esito();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
