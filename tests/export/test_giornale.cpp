// The journal files of the accounting export: value formats, the entries of each document kind
// checked byte for byte, the documents left out, and the files and marks of a run that
// succeeds, fails or is cancelled.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "export/GiornaleContabile.h"
#include "foundation/db/Database.h"
#include "registries/Soggetti.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <thread>

namespace G = GiornaleContabile;

namespace {

TEST(FormatoGiornale, ValoriComeLiLeggeLaContabilita)
{
    struct Caso
    {
        const char *cosa;
        QString ottenuto;
        const char *atteso;
    };
    const Caso casi[] = {
        {"importo con decimali", G::importo(1234.5), "1234,50"},
        {"mezzo centesimo per eccesso", G::importo(0.125), "0,13"},
        {"mezzo centesimo negativo", G::importo(-0.125), "-0,13"},
        {"zero", G::importo(0), "0,00"},
        {"quasi zero negativo", G::importo(-0.001), "0,00"},
        {"dare positivo", G::dare(14.8), "14,80"},
        {"dare negativo", G::dare(-3), "-3,00"},
        {"avere positivo", G::avere(234.8), "-234,80"},
        {"avere zero", G::avere(0), "-0,00"},
        {"avere negativo senza doppio segno", G::avere(-5.5), "5,50"},
        {"aliquota intera", G::aliquota(20), "20"},
        {"aliquota con decimali", G::aliquota(10.5), "10,5"},
        {"aliquota zero", G::aliquota(0), "0"},
        {"codice numerico", G::contoSoggetto("4101", QVariant("12")), "410100012"},
        {"codice lungo", G::contoSoggetto("41", QVariant("1234567")), "411234567"},
        {"codice non numerico", G::contoSoggetto("41", QVariant("AB1")), "41AB1"},
        {"codice vuoto", G::contoSoggetto("41", QVariant("")), "4100000"},
        {"codice nullo", G::contoSoggetto("41", QVariant()), "4100000"},
        {"parametro vuoto", G::parametro(QVariant("")), "0"},
        {"parametro nullo", G::parametro(QVariant()), "0"},
        {"parametro", G::parametro(QVariant("V01")), "V01"},
        {"data", G::data(QVariant("2016-11-30 00:00:00")), "30112016"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        EXPECT_EQ(c.ottenuto, QString::fromUtf8(c.atteso));
    }
}

// The run's list of documents, kept as differences between rowids: every list given back as it
// was added, whatever the tables' order, the rowids' order or their size.
TEST(DocumentiGiornale, RestituitiComeAggiunti)
{
    using Elenco = std::vector<std::pair<QString, qint64>>;
    const qint64 grande = std::numeric_limits<qint64>::max();
    const qint64 minimo = std::numeric_limits<qint64>::min();
    struct Caso
    {
        const char *cosa;
        Elenco documenti;
    };
    const Caso casi[] = {
        {"nessuno", {}},
        {"uno", {{"FattureMolitura", 7}}},
        {"crescenti e decrescenti",
         {{"FattureMolitura", 5},
          {"FattureMolitura", 300},
          {"FattureMolitura", 2},
          {"FattureMolitura", 2},
          {"FattureMolitura", 1LL << 40}}},
        {"una tabella dopo l'altra",
         {{"DocAcquisto", 900},
          {"DocAcquisto", 901},
          {"FatturaScaricoSansa", 3},
          {"DocAcquisto", 4},
          {"Sansifici", 0}}},
        {"estremi", {{"T", grande}, {"T", minimo}, {"T", 0}, {"T", -1}, {"T", grande}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        G::Documenti d;
        for (const auto &[tabella, rowid] : c.documenti)
            d.aggiungi(tabella, rowid);
        EXPECT_EQ(d.size(), c.documenti.size());
        EXPECT_EQ(d.empty(), c.documenti.empty());
        Elenco letti;
        for (const auto &[tabella, rowid] : d)
            letti.emplace_back(tabella, rowid);
        EXPECT_EQ(letti, c.documenti);
    }
}

const QDate kDal(2016, 11, 1);
const QDate kAl(2016, 11, 30);

class Giornale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(a.archivioCampagna());
        QStringList set;
        QVariantList valori;
        for (const QString &c : G::campiParametri()) {
            set << db::Database::quoteIdentifier(c) + QStringLiteral(" = ?");
            valori << c;
        }
        if (db->scalar("SELECT COUNT(*) FROM \"Parametri_Passepartout\"").toInt() == 0)
            db->execute("INSERT INTO \"Parametri_Passepartout\" DEFAULT VALUES");
        db->execute(QStringLiteral("UPDATE \"Parametri_Passepartout\" SET ") +
                        set.join(QStringLiteral(", ")),
                    valori);
        // The subjects, each with his accounting codes: two producers, two suppliers, a
        // customer and a pomace plant.
        db->execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"CodPassepartout\", "
                    "\"CodPassepartout_Fornitore\") VALUES (1, 'ROSSI', '45', '12'), "
                    "(2, 'BIANCHI', '46', '13')");
        db->execute("INSERT INTO \"Fornitori\" (\"Codice\", \"CodPassepartout\") VALUES (1, '7'), "
                    "(3, '8')");
        db->execute("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"CodPassepartout\") VALUES "
                    "(5, '301')");
        db->execute("INSERT INTO \"Sansifici\" (\"Codice\", \"CodPassepartout\") VALUES (4, '9')");
        r.dal = kDal;
        r.al = kAl;
        r.registrazione = QDate(2016, 12, 31);
        r.percorsoTestate = a.file("pnt.csv");
        r.percorsoRighe = a.file("pnr.csv");
    }

    void tutte() { r.sezioni.fill(true); }
    G::Esito esporta(const std::function<bool()> &annulla = {},
                     const std::function<void(G::Sezione, int, int)> &avanzamento = {})
    {
        return G::esporta(*db, r, G::leggiParametri(*db), annulla, avanzamento);
    }
    void golden(const QString &caso)
    {
        confrontaGolden("export/golden/" + caso + "/pnt.csv", a.leggi("pnt.csv"));
        confrontaGolden("export/golden/" + caso + "/pnr.csv", a.leggi("pnr.csv"));
    }
    int marcati(const QString &tabella)
    {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE \"Flag_Export\" = 1")
                         .arg(db::Database::quoteIdentifier(tabella)))
            .toInt();
    }

    void molitura(qint64 id, qint64 numero, const QDate &d, qint64 produttore, double q1, double p1,
                  double a1, double q2 = 0, double p2 = 0, double a2 = 0)
    {
        db->execute("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", \"Data\", "
                    "\"ProduttoreID\", \"Quantita1\", \"PrezzoU1\", \"Aliquota1\", \"Quantita2\", "
                    "\"PrezzoU2\", \"Aliquota2\", \"Flag_Export\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                    "?, ?, 0)",
                    {id, numero, d, produttore, q1, p1, a1, q2, p2, a2});
    }
    void cessione(qint64 numero, const QString &tipo, const QDate &d, qint64 produttore, double q1,
                  double p1, double a1, double q2, double p2, double a2, double q3 = 0,
                  double p3 = 0, double a3 = 0)
    {
        db->execute("INSERT INTO \"DocCessioneSansa\" (\"NDOC\", \"TIPODOC\", \"DATADOC\", "
                    "\"ProduttoreID\", \"Quantita\", \"PrezzoU\", \"IVA\", \"Quantita2\", "
                    "\"PrezzoU2\", \"IVA2\", \"Quantita3\", \"PrezzoU3\", \"IVA3\", "
                    "\"Flag_Export\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                    {numero, tipo, d, produttore, q1, p1, a1, q2, p2, a2, q3, p3, a3});
    }
    void olioTerzi(qint64 id, qint64 numero, const QDate &d, const QString &fornitore,
                   bool ivaInclusa, std::initializer_list<std::array<double, 3>> righe)
    {
        db->execute("INSERT INTO \"DocAcquistoOlioTerzi\" (\"ID\", \"NDOC\", \"Data\", "
                    "\"TipoDoc\", \"IDClienteEsterno\", \"IvaInclusa\", \"FLAG_EXPORT\") VALUES "
                    "(?, ?, ?, 'FATTURA', ?, ?, 0)",
                    {id, numero, d, fornitore, ivaInclusa ? 1 : 0});
        for (const auto &x : righe)
            db->execute("INSERT INTO \"DocAcquistoOlioTerzi_Tab\" (\"IDDoc\", \"Qta\", "
                        "\"PrezzoU\", \"Aliq\") VALUES (?, ?, ?, ?)",
                        {id, x[0], x[1], x[2]});
    }
    void olive(qint64 numero, const QString &tipo, const QDate &d, qint64 fornitore,
               std::initializer_list<std::array<double, 3>> linee, const QString &note = {})
    {
        QVariantList v = {numero, tipo, d, fornitore, note};
        std::vector<std::array<double, 3>> l(linee);
        l.resize(3, {0, 0, 0});
        for (const auto &x : l)
            v << x[0] << x[1] << QString::number(x[2]);
        db->execute("INSERT INTO \"DocAcquistoOlive\" (\"NDoc\", \"TipoDoc\", \"DATADOC\", "
                    "\"IDPRODUTTORE\", \"Note\", \"QUANTITA\", \"PREZZOU\", \"IVA\", "
                    "\"QUANTITA2\", \"PREZZOU2\", \"IVA2\", \"QUANTITA3\", \"PREZZOU3\", \"IVA3\", "
                    "\"FLAG_EXPORT\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                    v);
    }

    ArchivioProva a;
    db::DatabasePtr db;
    G::Richiesta r;
};

// An export with nothing to write touches no file: a pair written before keeps the documents
// it holds, which are marked and would never be exported again.
TEST_F(Giornale, NienteDaEsportareNonToccaIFile)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    struct Caso
    {
        const char *cosa;
        bool sezione;
        const char *precedente; // the heads file already there, or nullptr
    };
    const Caso casi[] = {
        {"nessuna sezione, nessun file", false, nullptr},
        {"nessuna sezione, file precedenti", false, "vecchia testata"},
        {"sezione senza documenti nel periodo", true, "vecchia testata"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        QFile::remove(a.file("pnt.csv"));
        QFile::remove(a.file("pnr.csv"));
        if (c.precedente) {
            a.scrivi("pnt.csv", c.precedente);
            a.scrivi("pnr.csv", "vecchie righe");
        }
        r.sezioni[G::FattureMolitura] = c.sezione;
        r.dal = c.sezione ? QDate(2016, 11, 20) : kDal;
        r.contrassegna = true;
        const G::Esito e = esporta();
        EXPECT_EQ(e.stato, G::Esito::NienteDaEsportare);
        EXPECT_EQ(e.documenti, 0);
        EXPECT_EQ(e.errore, G::messaggioNienteDaEsportare(r));
        EXPECT_EQ(QFile::exists(a.file("pnt.csv")), c.precedente != nullptr);
        if (c.precedente) {
            EXPECT_EQ(a.leggi("pnt.csv"), c.precedente);
            EXPECT_EQ(a.leggi("pnr.csv"), "vecchie righe");
        }
        EXPECT_EQ(QDir(a.percorso()).entryList({"*.csv"}).size(), c.precedente ? 2 : 0);
    }
    EXPECT_EQ(marcati("FattureMolitura"), 0);
}

// The worked examples of each kind, in one run: the progressive number runs on across the
// sections, the edges of the range are in, a day outside is not.
TEST_F(Giornale, OgniSezioneNellOrdineDellEsportazione)
{
    molitura(1, 12, QDate(2016, 11, 1), 1, 1000, 0.12, 20);
    // Lines 1 and 2 at different rates: one service row at the first rate.
    molitura(2, 13, QDate(2016, 11, 30), 1, 100, 0.12, 20, 50, 0.2, 10);
    molitura(3, 14, QDate(2016, 12, 1), 1, 100, 0.12, 20);
    cessione(7, "AUTOFATTURA", QDate(2016, 11, 10), 1, 2000, 0.05, 10, 30, 4, 4);
    // An invoice numbered 0 and a third line; only in-kind oil.
    cessione(0, "FATTURA", QDate(2016, 11, 11), 2, 0, 0.05, 10, 10, 4, 4, 100, 0.1, 10);
    db->execute("INSERT INTO \"DocAcquisto\" (\"NDOC\", \"TIPODOC\", \"DATADOC\", "
                "\"IDPRODUTTORE\", \"QUANTITA\", \"PREZZOU\", \"IVA\", \"QUANTITA2\", "
                "\"PREZZOU2\", \"IVA2\", \"Flag_Export\") VALUES (3, 'autofattura', ?, 1, 100, "
                "5.5, 4, 10, 6, 4, 0)",
                {QDate(2016, 11, 12)});
    olioTerzi(1, 21, QDate(2016, 11, 13), "1", false, {{100, 3, 4}, {50, 3.2, 4}});
    // The seller of olives is a supplier (code 3); producer 3 does not exist.
    olive(5, "AUTOFATTURA", QDate(2016, 11, 14), 3, {{1000, 0.5, 4}, {200, 0.6, 4}});
    // A batch's document still awaiting confirmation.
    olive(6, "AUTOFATTURA", QDate(2016, 11, 14), 3, {{1, 1, 4}}, "*attesa");
    db->execute("INSERT INTO \"FattureVenditaOlio\" (\"ID\", \"NFattura\", \"Data\", "
                "\"IDClienteEsterno\", \"TotDoc\", \"TotIVA\", \"IvaInclusa\", \"TipoDoc\", "
                "\"FLAG_EXPORT\") VALUES (9, 30, ?, '5', 416, 16, 0, 'FATTURA', 0)",
                {QDate(2016, 11, 15)});
    db->execute("INSERT INTO \"FattureVenditaOlio_Tab\" (\"IDFattura\", \"Qta\", \"PrezzoU\", "
                "\"Aliq\") VALUES (9, 100, 3, 4), (9, 25, 4, 4)");
    db->execute("INSERT INTO \"FatturaScaricoSansa\" (\"NFattura\", \"Data\", \"IdSansificio\", "
                "\"Quantita\", \"PrezzoU\", \"IVA\", \"Quantita4\", \"PREZZOU4\", \"IVA4\", "
                "\"Flag_Export\") VALUES (40, ?, 4, 10000, 0.01, '22', 500, 0.02, '10', 0)",
                {QDate(2016, 11, 16)});
    tutte();
    const G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
    EXPECT_EQ(e.documenti, 9);
    EXPECT_TRUE(e.scartati.empty());
    golden("sezioni");
}

TEST_F(Giornale, RigheNegativeScritteEBilanciate)
{
    // A negative second line of an olive purchase, a negative line of a milling invoice.
    olive(5, "FATTURA", QDate(2016, 11, 14), 1, {{100, 1, 10}, {-20, 1, 10}});
    molitura(1, 1, QDate(2016, 11, 2), 1, 10, 1, 20);
    db->execute("UPDATE \"FattureMolitura\" SET \"Quantita3\" = -5, \"PrezzoU3\" = 1, "
                "\"Aliquota3\" = 20");
    tutte();
    ASSERT_EQ(esporta().stato, G::Esito::Esportato);
    golden("negative");
}

// The rows of a document whose prices include VAT add up to its totals.
TEST_F(Giornale, PrezziIvaInclusaScorporati)
{
    db->execute("INSERT INTO \"FattureVenditaOlio\" (\"ID\", \"NFattura\", \"Data\", "
                "\"IDClienteEsterno\", \"TotDoc\", \"TotIVA\", \"IvaInclusa\", \"TipoDoc\", "
                "\"FLAG_EXPORT\") VALUES (9, 31, ?, '5', 520, 20, 1, 'RICEVUTA', 0)",
                {QDate(2016, 11, 15)});
    db->execute("INSERT INTO \"FattureVenditaOlio_Tab\" (\"IDFattura\", \"Qta\", \"PrezzoU\", "
                "\"Aliq\") VALUES (9, 100, 5.2, 4)");
    olioTerzi(1, 21, QDate(2016, 11, 13), "1", true, {{10, 11, 10}});
    tutte();
    ASSERT_EQ(esporta().stato, G::Esito::Esportato);
    const QList<QByteArray> righe = a.leggi("pnr.csv").split('\n');
    // Purchase: 100 net and 10 VAT out of 110; sale: 500 net and 20 VAT out of 520.
    EXPECT_EQ(righe.at(1), "1;31122016;Fornitori00007;-110,00;;;\r");
    EXPECT_EQ(righe.at(2), "1;31122016;AFR_AcquistoOlioTerzi_Olio;100,00;100,00;10,00;10\r");
    EXPECT_EQ(righe.at(3), "1;31122016;IvaNsCredito;10,00;;;\r");
    EXPECT_EQ(righe.at(4), "2;31122016;ClientiEsterni00301;520,00;;;\r");
    EXPECT_EQ(righe.at(5), "2;31122016;FE_VenditaOlio_Olio;-500,00;500,00;20,00;4\r");
    EXPECT_EQ(righe.at(6), "2;31122016;IvaNsDebito;-20,00;;;\r");
}

// Each document books its own detail rows and no other's: one with two rows, one with none
// between them, one with a single row, read in the order of the documents and not of their
// IDs; a document outside the period lends none of its rows.
TEST_F(Giornale, RigheDiDettaglioDiOgniDocumento)
{
    olioTerzi(3, 21, QDate(2016, 11, 13), "1", false, {{100, 3, 4}, {50, 2, 10}});
    olioTerzi(1, 22, QDate(2016, 11, 14), "1", false, {});
    olioTerzi(2, 23, QDate(2016, 11, 15), "1", false, {{10, 1, 4}});
    olioTerzi(4, 24, QDate(2016, 12, 1), "1", false, {{7, 7, 4}});
    r.sezioni[G::AcquistoOlioTerzi] = true;
    ASSERT_EQ(esporta().stato, G::Esito::Esportato);
    const QList<QByteArray> righe = a.leggi("pnr.csv").split('\n');
    const QList<QByteArray> attese = {
        "1;31122016;Fornitori00007;-422,00;;;\r",
        "1;31122016;AFR_AcquistoOlioTerzi_Olio;300,00;300,00;12,00;4\r",
        "1;31122016;AFR_AcquistoOlioTerzi_Olio;100,00;100,00;10,00;10\r",
        "1;31122016;IvaNsCredito;22,00;;;\r",
        "2;31122016;Fornitori00007;-0,00;;;\r",
        "2;31122016;IvaNsCredito;0,00;;;\r",
        "3;31122016;Fornitori00007;-10,40;;;\r",
        "3;31122016;AFR_AcquistoOlioTerzi_Olio;10,00;10,00;0,40;4\r",
        "3;31122016;IvaNsCredito;0,40;;;\r",
        "",
    };
    EXPECT_EQ(righe.mid(1).join('\n').toStdString(), attese.join('\n').toStdString());
}

TEST_F(Giornale, SoggettoMancanteSaltatoESegnalato)
{
    molitura(1, 12, QDate(2016, 11, 5), 99, 1000, 0.12, 20);
    molitura(2, 13, QDate(2016, 11, 6), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    const G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato);
    EXPECT_EQ(e.documenti, 1);
    ASSERT_EQ(e.scartati.size(), 1u);
    EXPECT_EQ(e.scartati[0].motivo,
              "Errore. Un produttore usato in un documento è stato cancellato o modificato "
              "(documento n. 12 del 05/11/2016): documento non esportato.");
    // The document written takes number 1; the skipped one stays unmarked.
    EXPECT_TRUE(a.leggi("pnt.csv").contains("\r\n1;31122016;0;CausaleVendite;;V;SezionaleIVA_FE;13;"
                                            "06112016\r\n"));
    EXPECT_EQ(
        db->scalar("SELECT \"Flag_Export\" FROM \"FattureMolitura\" WHERE \"ID\" = 1").toInt(), 0);
    EXPECT_EQ(marcati("FattureMolitura"), 1);
}

// A subject without an account of his own (no accounting code, or an account the address book
// gives another subject too) would be booked where the accountant cannot tell him apart: the
// run names him and writes and marks nothing; once he has his code the same run goes through.
// An archive of an older version, whose subjects have no accounting code: the journal is refused
// naming them; in one step each subject without a code is given his own registry code (a code
// already typed stays, the mill's own row is left alone), and the journal then books each
// subject on an account of his own.
TEST_F(Giornale, CodiciContabiliDatiInUnPassoAChiNonLiHa)
{
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = NULL, "
                "\"CodPassepartout_Fornitore\" = ''");
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '777' WHERE \"Codice\" = 2");
    for (const char *tabella : {"Fornitori", "Clienti Esterni", "Sansifici"})
        db->execute(QStringLiteral("UPDATE %1 SET \"CodPassepartout\" = NULL")
                        .arg(db::Database::quoteIdentifier(QString::fromLatin1(tabella))));
    db->execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\") VALUES (0, 'FRANTOIO')");
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    molitura(2, 13, QDate(2016, 11, 6), 2, 1000, 0.12, 20);
    olive(5, "AUTOFATTURA", QDate(2016, 11, 14), 3, {{1000, 0.5, 4}});
    tutte();
    G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::SoggettiSenzaConto);
    EXPECT_TRUE(e.errore.contains("- produttore 1 ROSSI: nessun codice contabile"));
    EXPECT_FALSE(e.errore.contains("produttore 2 BIANCHI"));
    EXPECT_TRUE(e.errore.contains("- fornitore 3: nessun codice contabile"));

    // Two producers, two suppliers, the customer and the plant: the mill's row is not one.
    EXPECT_EQ(Soggetti::SenzaCodiceContabile(*db), 6);
    EXPECT_EQ(Soggetti::DaiCodiciContabili(*db), 6);
    EXPECT_EQ(Soggetti::SenzaCodiceContabile(*db), 0);
    const auto codici = [this](const char *sql) {
        QStringList t;
        db::Statement st = db->query(QString::fromLatin1(sql));
        while (st.next())
            t << st.value(0).toString() + u'=' + st.value(1).toString() + u'/' +
                     st.value(2).toString();
        return t;
    };
    EXPECT_EQ(codici("SELECT Codice, CodPassepartout, CodPassepartout_Fornitore FROM Produttori "
                     "ORDER BY Codice"),
              (QStringList{"0=/", "1=1/1", "2=777/2"}));
    EXPECT_EQ(codici("SELECT Codice, CodPassepartout, '' FROM Fornitori ORDER BY Codice"),
              (QStringList{"1=1/", "3=3/"}));
    EXPECT_EQ(codici("SELECT Codice, CodPassepartout, '' FROM \"Clienti Esterni\" UNION ALL "
                     "SELECT Codice, CodPassepartout, '' FROM Sansifici"),
              (QStringList{"5=5/", "4=4/"}));

    e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
    EXPECT_EQ(e.documenti, 3);
    const QString righe = QString::fromLatin1(a.leggi("pnr.csv"));
    for (const char *conto : {";Clienti00001;", ";Clienti00777;", ";Fornitori00003;"})
        EXPECT_TRUE(righe.contains(QLatin1String(conto))) << conto;
}

TEST_F(Giornale, SoggettoSenzaContoProprioRifiutatoPrimaDiScrivere)
{
    struct Caso
    {
        const char *cosa;
        const char *guasto;   // the statement that takes the subject's own account away
        const char *nominato; // the line naming him
        const char *riparo;   // the statement that gives it back
    };
    const Caso casi[] = {
        {"produttore senza codice cliente",
         "UPDATE \"Produttori\" SET \"CodPassepartout\" = NULL WHERE \"Codice\" = 2",
         "- produttore 2 BIANCHI: nessun codice contabile\n",
         "UPDATE \"Produttori\" SET \"CodPassepartout\" = '46' WHERE \"Codice\" = 2"},
        {"produttore senza codice fornitore",
         "UPDATE \"Produttori\" SET \"CodPassepartout_Fornitore\" = '  ' WHERE \"Codice\" = 1",
         "- produttore 1 ROSSI: nessun codice contabile\n",
         "UPDATE \"Produttori\" SET \"CodPassepartout_Fornitore\" = '12' WHERE \"Codice\" = 1"},
        {"conto dato anche a un altro produttore",
         "INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", \"CodPassepartout\", "
         "\"CodPassepartout_Fornitore\") VALUES (7, 'VERDI', 'ANNA', '00045', '70')",
         "- produttore 1 ROSSI: il conto Clienti00045 è dato a più soggetti (PRODUTTORE 1 "
         "ROSSI, PRODUTTORE 7 VERDI ANNA)\n",
         "UPDATE \"Produttori\" SET \"CodPassepartout\" = '71' WHERE \"Codice\" = 7"},
        {"fornitore senza codice",
         "UPDATE \"Fornitori\" SET \"CodPassepartout\" = '' WHERE \"Codice\" = 3",
         "- fornitore 3: nessun codice contabile\n",
         "UPDATE \"Fornitori\" SET \"CodPassepartout\" = '8' WHERE \"Codice\" = 3"},
    };
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    molitura(2, 13, QDate(2016, 11, 6), 2, 1000, 0.12, 20);
    molitura(3, 14, QDate(2016, 11, 7), 2, 500, 0.12, 20);
    cessione(7, "AUTOFATTURA", QDate(2016, 11, 10), 1, 2000, 0.05, 10, 0, 0, 0);
    olive(5, "AUTOFATTURA", QDate(2016, 11, 14), 3, {{1000, 0.5, 4}});
    a.scrivi("pnt.csv", "vecchia testata");
    a.scrivi("pnr.csv", "vecchie righe");
    tutte();
    r.contrassegna = true;
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        db->execute(QString::fromUtf8(c.guasto));
        const G::Esito e = esporta();
        EXPECT_EQ(e.stato, G::Esito::SoggettiSenzaConto);
        EXPECT_EQ(e.documenti, 0);
        // Named once, however many of his documents there are.
        EXPECT_EQ(e.errore.count(QString::fromUtf8(c.nominato)), 1) << e.errore.toStdString();
        EXPECT_EQ(e.errore.count(QStringLiteral("\n- ")), 1) << e.errore.toStdString();
        EXPECT_TRUE(e.errore.contains("\"Codici Contabilità\", F7")) << e.errore.toStdString();
        EXPECT_EQ(a.leggi("pnt.csv"), "vecchia testata");
        EXPECT_EQ(a.leggi("pnr.csv"), "vecchie righe");
        EXPECT_EQ(QDir(a.percorso()).entryList({"pn*"}, QDir::Files).size(), 2);
        EXPECT_EQ(marcati("FattureMolitura") + marcati("DocCessioneSansa") +
                      marcati("DocAcquistoOlive"),
                  0);
        db->execute(QString::fromUtf8(c.riparo));
    }
    const G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
    EXPECT_EQ(e.documenti, 5);
    EXPECT_FALSE(a.leggi("pnr.csv").contains("00000;"));
}

// A season's worth of subjects without codes is named in part, with how many more there are.
TEST(FormatoGiornale, SoggettiSenzaContoNominatiInParte)
{
    QStringList soggetti;
    for (int i = 1; i <= 32; ++i)
        soggetti << QStringLiteral("produttore %1: nessun codice contabile").arg(i);
    const QString m = G::messaggioSenzaConto(soggetti);
    EXPECT_TRUE(m.contains("\n- produttore 30: nessun codice contabile\n")) << m.toStdString();
    EXPECT_FALSE(m.contains("produttore 31:"));
    EXPECT_TRUE(m.contains("\n- ... e altri 2 soggetti\n")) << m.toStdString();
}

TEST_F(Giornale, ParametroConSeparatoreRifiutato)
{
    struct Caso
    {
        const char *valore;
        bool rifiutato;
    };
    const Caso casi[] = {{"40;1", true}, {"40\r\n", true}, {"40\n", true}, {"40.1", false}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.valore);
        db->execute("UPDATE \"Parametri_Passepartout\" SET \"Fornitori\" = ?",
                    {QString::fromUtf8(c.valore)});
        const auto p = G::parametroNonScrivibile(G::leggiParametri(*db));
        EXPECT_EQ(p.has_value(), c.rifiutato);
        if (p) {
            EXPECT_EQ(*p, "Fornitori");
        }
    }
}

TEST_F(Giornale, ParametriSenzaRigaLaCreano)
{
    db->execute("DELETE FROM \"Parametri_Passepartout\"");
    const G::Parametri p = G::leggiParametri(*db);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM \"Parametri_Passepartout\"").toInt(), 1);
    EXPECT_EQ(p[QStringLiteral("CausaleVendite")], "0");
}

TEST_F(Giornale, ContrassegnoEscludeDallaCorsaSeguente)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    // Without the tick the same lines come again and nothing is marked.
    ASSERT_EQ(esporta().documenti, 1);
    const QByteArray prima = a.leggi("pnr.csv");
    ASSERT_EQ(esporta().documenti, 1);
    EXPECT_EQ(a.leggi("pnr.csv"), prima);
    EXPECT_EQ(marcati("FattureMolitura"), 0);
    // With the tick the document is marked and the next run finds nothing.
    r.contrassegna = true;
    ASSERT_EQ(esporta().documenti, 1);
    EXPECT_EQ(marcati("FattureMolitura"), 1);
    EXPECT_EQ(esporta().documenti, 0);
}

TEST_F(Giornale, FileNonScrivibileLasciaLaCoppiaPrecedente)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    a.scrivi("pnt.csv", "vecchia testata");
    a.scrivi("pnr.csv", "vecchie righe");
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    struct Caso
    {
        const char *cosa;
        QString testate;
        QString righe;
    };
    // The second path a missing folder, or a folder where the file should be.
    QDir(a.percorso()).mkdir("cartella.csv");
    const Caso casi[] = {
        {"cartella mancante", a.file("pnt.csv"), a.file("manca/pnr.csv")},
        {"destinazione occupata", a.file("pnt.csv"), a.file("cartella.csv")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        r.percorsoTestate = c.testate;
        r.percorsoRighe = c.righe;
        const G::Esito e = esporta();
        EXPECT_EQ(e.stato, G::Esito::ErroreFile);
        EXPECT_TRUE(e.errore.contains(QDir::toNativeSeparators(c.righe))) << e.errore.toStdString();
        EXPECT_EQ(a.leggi("pnt.csv"), "vecchia testata");
        EXPECT_EQ(a.leggi("pnr.csv"), "vecchie righe");
        EXPECT_EQ(marcati("FattureMolitura"), 0);
        EXPECT_FALSE(QFile::exists(a.file("pnt.csv.tmp")));
        EXPECT_FALSE(QFile::exists(a.file("pnt.csv.bak")));
    }
}

TEST_F(Giornale, MarcaDiUnAltraPostazioneAnnullaTutto)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    molitura(2, 13, QDate(2016, 11, 6), 1, 1000, 0.12, 20);
    a.scrivi("pnt.csv", "vecchia testata");
    a.scrivi("pnr.csv", "vecchie righe");
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    // Another workstation exports invoice 13 while this run composes its files.
    G::Contenuto c = G::componi(*db, r, G::leggiParametri(*db));
    ASSERT_EQ(c.documenti.size(), 2u);
    const db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    altra->execute("UPDATE \"FattureMolitura\" SET \"Flag_Export\" = 1 WHERE \"ID\" = 2");
    const G::Esito e = G::registra(*db, r, std::move(c));
    EXPECT_EQ(e.stato, G::Esito::MarcheNonRegistrate);
    EXPECT_EQ(e.documenti, 0);
    EXPECT_EQ(marcati("FattureMolitura"), 1); // only the other workstation's
    EXPECT_EQ(a.leggi("pnt.csv"), "vecchia testata");
    EXPECT_EQ(a.leggi("pnr.csv"), "vecchie righe");
}

TEST_F(Giornale, AnnullatoNonScriveNeContrassegna)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    molitura(2, 13, QDate(2016, 11, 6), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    int chiesto = 0;
    const G::Esito e = esporta([&] { return ++chiesto == 2; });
    EXPECT_EQ(e.stato, G::Esito::Annullato);
    EXPECT_FALSE(QFile::exists(a.file("pnt.csv")));
    EXPECT_FALSE(QFile::exists(a.file("pnr.csv")));
    EXPECT_EQ(marcati("FattureMolitura"), 0);
}

// The document numbers in the heads files of the folder (the pair in place and every pair
// kept aside), leaving out the files renamed as not to be imported.
QStringList numeriNeiFile(const QString &cartella)
{
    QStringList numeri;
    const QStringList file = QDir(cartella).entryList({"pnt*.csv"}, QDir::Files, QDir::Name);
    for (const QString &f : file) {
        if (f.contains("NON_IMPORTARE"))
            continue;
        QFile testo(QDir(cartella).filePath(f));
        if (!testo.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> righe = testo.readAll().split('\n');
        for (qsizetype i = 1; i < righe.size(); ++i)
            if (!righe[i].isEmpty())
                numeri << QString::fromLatin1(righe[i].split(';').value(7));
    }
    numeri.sort();
    return numeri;
}

// The file rules of a series of exports, each step checked against the rule no export may
// break: every marked document is in exactly one file of the folder.
TEST_F(Giornale, OgniDocumentoContrassegnatoInUnSoloFile)
{
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    r.percorsoTestate = a.file("pnt1_velgari.csv");
    r.percorsoRighe = a.file("pnr1_velgari.csv");
    struct Passo
    {
        const char *cosa;
        std::vector<qint64> nuove; // invoice numbers added before the run
        G::Esito::Stato stato;
        const char *inPosizione; // the numbers of the pair in place after the run
        int coppie;              // the pairs in the folder after the run
    };
    const Passo passi[] = {
        {"prima esportazione", {12, 13}, G::Esito::Esportato, "12,13", 1},
        {"niente di nuovo", {}, G::Esito::NienteDaEsportare, "12,13", 1},
        {"documenti nuovi", {14}, G::Esito::Esportato, "14", 2},
        {"altri documenti nuovi", {15, 16}, G::Esito::Esportato, "15,16", 3},
        {"di nuovo niente", {}, G::Esito::NienteDaEsportare, "15,16", 3},
    };
    qint64 id = 0;
    for (const Passo &p : passi) {
        SCOPED_TRACE(p.cosa);
        for (const qint64 numero : p.nuove)
            molitura(++id, numero, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
        const G::Esito e = esporta();
        EXPECT_EQ(e.stato, p.stato) << e.errore.toStdString();
        QStringList attesi;
        for (const QByteArray &n : QByteArray(p.inPosizione).split(','))
            attesi << QString::fromLatin1(n);
        QStringList inPosizione;
        const QList<QByteArray> righe = a.leggi("pnt1_velgari.csv").split('\n');
        for (qsizetype i = 1; i < righe.size(); ++i)
            if (!righe[i].isEmpty())
                inPosizione << QString::fromLatin1(righe[i].split(';').value(7));
        EXPECT_EQ(inPosizione, attesi);
        EXPECT_EQ(QDir(a.percorso()).entryList({"pnt1_velgari*.csv"}).size(), p.coppie);
        EXPECT_EQ(QDir(a.percorso()).entryList({"pnr1_velgari*.csv"}).size(), p.coppie);
        // Each pair kept aside is named by the run that replaced it, the same for both files.
        if (p.stato == G::Esito::Esportato && p.coppie > 1) {
            EXPECT_TRUE(QFileInfo(e.testatePrecedenti).fileName().startsWith("pnt1_velgari_2"));
            EXPECT_EQ(QFileInfo(e.testatePrecedenti).fileName().mid(3),
                      QFileInfo(e.righePrecedenti).fileName().mid(3));
            EXPECT_TRUE(
                G::messaggioPrecedenti(e).contains(QDir::toNativeSeparators(e.testatePrecedenti)));
        }
        QStringList tutti;
        for (qint64 n = 12; n < 12 + id; ++n)
            tutti << QString::number(n);
        EXPECT_EQ(numeriNeiFile(a.percorso()), tutti);
        EXPECT_EQ(marcati("FattureMolitura"), id);
    }
}

// Two workstations export the same documents at the same moment, each on its own connection:
// one writes and marks them, the other writes nothing and says why.
TEST_F(Giornale, DuePostazioniInsiemeUnaSolaScrive)
{
    for (qint64 i = 1; i <= 40; ++i)
        molitura(i, 100 + i, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    G::Esito esiti[2];
    {
        std::vector<std::thread> postazioni;
        for (int k = 0; k < 2; ++k)
            postazioni.emplace_back([&, k] {
                const db::DatabasePtr c = db::Database::open(a.archivioCampagna());
                esiti[k] = G::esporta(*c, r, G::leggiParametri(*c));
            });
        for (std::thread &t : postazioni)
            t.join();
    }
    int scritti = 0;
    for (const G::Esito &e : esiti) {
        if (e.stato == G::Esito::Esportato) {
            ++scritti;
            EXPECT_EQ(e.documenti, 40);
        } else {
            EXPECT_TRUE(e.stato == G::Esito::MarcheNonRegistrate ||
                        e.stato == G::Esito::NienteDaEsportare)
                << e.errore.toStdString();
        }
    }
    EXPECT_EQ(scritti, 1);
    EXPECT_EQ(marcati("FattureMolitura"), 40);
    EXPECT_EQ(numeriNeiFile(a.percorso()).size(), 40);
    EXPECT_EQ(QDir(a.percorso()).entryList({"pnt*.csv"}).size(), 1);
    EXPECT_TRUE(QDir(a.percorso()).entryList({"*.in_corso", "*.tmp", "*.bak"}).isEmpty());
}

// While another workstation holds the archive past the wait, the run is told and leaves the
// files and the marks as they were.
TEST_F(Giornale, ArchivioOccupatoNonScrive)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    a.scrivi("pnt.csv", "vecchia testata");
    a.scrivi("pnr.csv", "vecchie righe");
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    const db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    db::Transaction presa(*altra);
    const db::DatabasePtr questa =
        db::Database::open(a.archivioCampagna(), db::Database::OpenMode::ReadWrite, 100);
    const G::Esito e = G::esporta(*questa, r, G::leggiParametri(*questa));
    EXPECT_EQ(e.stato, G::Esito::Occupato);
    EXPECT_TRUE(e.errore.contains("Un altro posto di lavoro")) << e.errore.toStdString();
    presa.rollback();
    EXPECT_EQ(a.leggi("pnt.csv"), "vecchia testata");
    EXPECT_EQ(a.leggi("pnr.csv"), "vecchie righe");
    EXPECT_EQ(QDir(a.percorso()).entryList({"pnt*", "pnr*"}, QDir::Files).size(), 2);
    EXPECT_EQ(marcati("FattureMolitura"), 0);
}

// The program stopped (a kill, a power cut) with the new files in place and the marks not yet
// committed: nothing is marked, and the next export renames those files as not to be imported,
// says so, and exports their documents again.
TEST_F(Giornale, InterrottoTraFileEContrassegniLoDiceLaVoltaDopo)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    a.scrivi("pnt.csv", "vecchia testata");
    a.scrivi("pnr.csv", "vecchie righe");
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    G::Richiesta interrotta = r;
    interrotta.dopoFase = [](G::Fase f) {
        if (f == G::Fase::FileInPosizione)
            std::_Exit(0);
    };
    const QString archivio = a.archivioCampagna();
    EXPECT_EXIT(
        {
            const db::DatabasePtr c = db::Database::open(archivio);
            G::esporta(*c, interrotta, G::leggiParametri(*c));
            std::_Exit(1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(marcati("FattureMolitura"), 0);
    const QByteArray scritte = a.leggi("pnt.csv");
    EXPECT_TRUE(scritte.contains(";12;05112016")) << scritte.toStdString();

    // Another document meanwhile; the next run finds the interrupted one.
    molitura(2, 13, QDate(2016, 11, 6), 1, 1000, 0.12, 20);
    const G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
    EXPECT_EQ(e.documenti, 2);
    EXPECT_TRUE(e.avviso.contains("NON importarli")) << e.avviso.toStdString();
    const QStringList rinominati = QDir(a.percorso()).entryList({"*NON_IMPORTARE*"});
    ASSERT_EQ(rinominati.size(), 2);
    EXPECT_TRUE(e.avviso.contains(rinominati[0]));
    EXPECT_EQ(QFile(a.file(rinominati.filter("pnt")[0])).size(), scritte.size());
    EXPECT_EQ(marcati("FattureMolitura"), 2);
    EXPECT_EQ(numeriNeiFile(a.percorso()), (QStringList{"12", "13"}));
    EXPECT_TRUE(QDir(a.percorso()).entryList({"*.in_corso"}).isEmpty());

    // A note left by a run whose commit went through (stopped just after it) is only removed.
    molitura(3, 14, QDate(2016, 11, 7), 1, 1000, 0.12, 20);
    const auto impronta = [&](const char *nome) {
        return QCryptographicHash::hash(a.leggi(nome), QCryptographicHash::Sha256).toHex();
    };
    a.scrivi("pnt.csv.in_corso",
             impronta("pnt.csv") + '\n' + impronta("pnr.csv") + "\nFattureMolitura\t1\n");
    const G::Esito dopo = esporta();
    EXPECT_EQ(dopo.stato, G::Esito::Esportato);
    EXPECT_TRUE(dopo.avviso.isEmpty());
    EXPECT_FALSE(QFile::exists(a.file("pnt.csv.in_corso")));
    EXPECT_EQ(QDir(a.percorso()).entryList({"*NON_IMPORTARE*"}).size(), 2);
    EXPECT_EQ(numeriNeiFile(a.percorso()), (QStringList{"12", "13", "14"}));
}

// A note of many documents read to its end, one line at a time, its last line with or
// without a line break: only a document still unmarked, wherever it is listed, tells that
// the stopped run's marks were lost and its files are not to be imported.
TEST_F(Giornale, NotaLettaFinoAllUltimoDocumento)
{
    struct Caso
    {
        const char *cosa;
        const char *fine; // after the last document
        bool ultimoMarcato;
        bool rinominati;
    };
    const Caso casi[] = {
        {"tutti marcati", "\n", true, false},
        {"ultimo non marcato", "\n", false, true},
        {"ultimo non marcato, senza a capo finale", "", false, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        db->execute("DELETE FROM \"FattureMolitura\"");
        for (const QString &f : QDir(a.percorso()).entryList({"pn*"}))
            ASSERT_TRUE(QFile::remove(a.file(f)));
        for (qint64 i = 1; i <= 3; ++i)
            molitura(i, 10 + i, QDate(2016, 11, int(i)), 1, 1000, 0.12, 20);
        r.sezioni[G::FattureMolitura] = true;
        r.contrassegna = true;
        ASSERT_EQ(esporta().stato, G::Esito::Esportato);
        if (!c.ultimoMarcato)
            db->execute("UPDATE \"FattureMolitura\" SET \"Flag_Export\" = 0 WHERE \"ID\" = 3");
        const auto impronta = [&](const char *nome) {
            return QCryptographicHash::hash(a.leggi(nome), QCryptographicHash::Sha256).toHex();
        };
        a.scrivi("pnt.csv.in_corso", impronta("pnt.csv") + '\n' + impronta("pnr.csv") +
                                         "\nFattureMolitura\t1\nFattureMolitura\t2\n"
                                         "FattureMolitura\t3" +
                                         c.fine);
        const G::Esito e = esporta();
        EXPECT_EQ(QDir(a.percorso()).entryList({"*NON_IMPORTARE*"}).size(), c.rinominati ? 2 : 0);
        EXPECT_EQ(e.avviso.contains("NON importarli"), c.rinominati) << e.avviso.toStdString();
        EXPECT_FALSE(QFile::exists(a.file("pnt.csv.in_corso")));
    }
}

// The program stopped while it moved the previous pair aside, its heads file under the dated
// name and its rows file still in place: the next run completes that move under the same stamp
// before anything else, says so, and puts its own pair in place. With or without the marks.
TEST_F(Giornale, SpostamentoInterrottoCompletatoConLaStessaData)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    const QString archivio = a.archivioCampagna();
    for (const bool contrassegna : {false, true}) {
        SCOPED_TRACE(contrassegna ? "con i contrassegni" : "senza contrassegni");
        for (const QString &f : QDir(a.percorso()).entryList({"pn*"}, QDir::Files))
            QFile::remove(a.file(f));
        a.scrivi("pnt.csv", "vecchia testata");
        a.scrivi("pnr.csv", "vecchie righe");
        r.contrassegna = contrassegna;
        G::Richiesta interrotta = r;
        interrotta.dopoFase = [](G::Fase f) {
            if (f == G::Fase::PrimoSpostato)
                std::_Exit(0);
        };
        EXPECT_EXIT(
            {
                const db::DatabasePtr c = db::Database::open(archivio);
                G::esporta(*c, interrotta, G::leggiParametri(*c));
                std::_Exit(1);
            },
            ::testing::ExitedWithCode(0), "");
        ASSERT_FALSE(QFile::exists(a.file("pnt.csv")));
        ASSERT_EQ(a.leggi("pnr.csv"), "vecchie righe");
        EXPECT_EQ(marcati("FattureMolitura"), 0);

        const G::Esito e = esporta();
        ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
        EXPECT_EQ(e.documenti, 1);
        const QStringList testate = QDir(a.percorso()).entryList({"pnt_2*.csv"}, QDir::Files);
        const QStringList righe = QDir(a.percorso()).entryList({"pnr_2*.csv"}, QDir::Files);
        ASSERT_EQ(testate.size(), 1);
        ASSERT_EQ(righe.size(), 1);
        EXPECT_EQ(testate[0].mid(3), righe[0].mid(3));
        EXPECT_EQ(a.leggi(testate[0]), "vecchia testata");
        EXPECT_EQ(a.leggi(righe[0]), "vecchie righe");
        EXPECT_TRUE(e.avviso.contains("lo spostamento è stato completato"))
            << e.avviso.toStdString();
        EXPECT_TRUE(e.avviso.contains(QDir::toNativeSeparators(a.file(righe[0]))));
        // The pair in place is the run's own, and nothing else was moved.
        EXPECT_TRUE(a.leggi("pnt.csv").contains(";12;05112016"));
        EXPECT_TRUE(e.testatePrecedenti.isEmpty());
        EXPECT_EQ(QDir(a.percorso()).entryList({"pn*.csv"}, QDir::Files).size(), 4);
        EXPECT_TRUE(QDir(a.percorso()).entryList({"*.in_corso"}).isEmpty());
        EXPECT_EQ(marcati("FattureMolitura"), contrassegna ? 1 : 0);
    }
}

// A season's files are written as they are composed, a block at a time: with documents enough
// for several blocks, every document is in the files once, and the note of the run (read while
// the files are in place and the marks not yet committed) holds the fingerprints of the files
// as they stand.
TEST_F(Giornale, FileGrandiScrittiMentreSiCompongono)
{
    db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 4000)"
                " INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", \"Data\","
                " \"ProduttoreID\", \"Quantita1\", \"PrezzoU1\", \"Aliquota1\","
                " \"Flag_Export\") SELECT i, i, '2016-11-05', 1, 1000, 0.12, 20, 0 FROM n");
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    QByteArray nota;
    r.dopoFase = [&](G::Fase f) {
        if (f == G::Fase::FileInPosizione)
            nota = a.leggi("pnt.csv.in_corso");
    };
    const G::Esito e = esporta();
    ASSERT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
    EXPECT_EQ(e.documenti, 4000);
    const QByteArray testate = a.leggi("pnt.csv");
    const QByteArray righe = a.leggi("pnr.csv");
    ASSERT_GT(testate.size() + righe.size(), 512 * 1024);
    EXPECT_EQ(testate.count("\r\n"), 4001);
    EXPECT_TRUE(testate.endsWith(";4000;05112016\r\n")) << testate.right(80).toStdString();
    const auto impronta = [](const QByteArray &b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
    };
    EXPECT_TRUE(nota.startsWith(impronta(testate) + '\n' + impronta(righe) + '\n'));
    EXPECT_EQ(marcati("FattureMolitura"), 4000);
    EXPECT_EQ(QDir(a.percorso()).entryList(QDir::Files).filter("pn").size(), 2);
}

// Every account and causale the documents use must be set: each missing one is named with where
// it is set, and nothing is written or marked. One the documents do not use is not asked for.
TEST_F(Giornale, ParametriMancantiNominati)
{
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    cessione(7, "AUTOFATTURA", QDate(2016, 11, 10), 1, 2000, 0.05, 10, 0, 0, 0);
    r.contrassegna = true;
    struct Caso
    {
        G::Sezione sezione;
        const char *vuoto;
        const char *nominato; // nullptr: not needed by these documents
    };
    const Caso casi[] = {
        {G::FattureMolitura, "CausaleVendite", "Vendite: Causale Vendite"},
        {G::FattureMolitura, "Clienti", "Contropartite generali: Produttori"},
        {G::FattureMolitura, "IvaNsDebito", "IVA: Iva ns/Debito"},
        {G::FattureMolitura, "SezionaleIVA_FE", "IVA: Sezionale Fatture di Vendita"},
        {G::FattureMolitura, "FE_Molitura_PrestazioneServizio",
         "Vendite, Fatture Molitura: Prestazione servizio"},
        {G::FattureMolitura, "FE_Molitura_Sansa", nullptr},
        {G::CessioneSansa, "CausaleAcquisti", "Acquisti: Causale Acquisti"},
        {G::CessioneSansa, "FornitoriProduttori", "Contropartite generali: Fornitori Produttori"},
        {G::CessioneSansa, "IvaNsCredito", "IVA: Iva ns/Credito"},
        {G::CessioneSansa, "SezionaleIVA_AR", "IVA: Sezionale Autofatture Acquisto"},
        {G::CessioneSansa, "AFR_CessioneSansa_Sansa",
         "Acquisti, Autofatture/Fatture Cessione Sansa: Sansa"},
        {G::CessioneSansa, "SezionaleIVA_FR", nullptr},
        {G::CessioneSansa, "AFR_CessioneSansa_Molenda", nullptr},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.vuoto);
        db->execute(QStringLiteral("UPDATE \"Parametri_Passepartout\" SET %1 = NULL")
                        .arg(db::Database::quoteIdentifier(c.vuoto)));
        r.sezioni.fill(false);
        r.sezioni[c.sezione] = true;
        r.contrassegna = c.nominato != nullptr; // a run that passes leaves the next one work
        const G::Esito e = esporta();
        if (c.nominato) {
            EXPECT_EQ(e.stato, G::Esito::ParametriMancanti);
            EXPECT_EQ(e.errore, G::messaggioParametriMancanti({QString::fromLatin1(c.vuoto)}));
            EXPECT_TRUE(e.errore.contains(QStringLiteral("\n- ") + c.nominato + "\n"));
            EXPECT_TRUE(e.errore.contains("Parametri Contabilità"));
            EXPECT_FALSE(QFile::exists(a.file("pnt.csv")));
        } else {
            EXPECT_EQ(e.stato, G::Esito::Esportato) << e.errore.toStdString();
            QFile::remove(a.file("pnt.csv"));
            QFile::remove(a.file("pnr.csv"));
        }
        EXPECT_EQ(marcati("FattureMolitura") + marcati("DocCessioneSansa"), 0);
        db->execute(QStringLiteral("UPDATE \"Parametri_Passepartout\" SET %1 = ?")
                        .arg(db::Database::quoteIdentifier(c.vuoto)),
                    {QString::fromLatin1(c.vuoto)});
    }
    // A fresh archive's empty parameters: every one the milling invoice needs, in the order of
    // the table.
    db->execute("UPDATE \"Parametri_Passepartout\" SET \"CausaleVendite\" = NULL, \"Clienti\" = "
                "NULL, \"IvaNsDebito\" = '', \"SezionaleIVA_FE\" = ' ', "
                "\"FE_Molitura_PrestazioneServizio\" = NULL");
    r.sezioni.fill(false);
    r.sezioni[G::FattureMolitura] = true;
    const G::Esito e = esporta();
    EXPECT_EQ(e.errore, "Esportazione non eseguita: i documenti da esportare usano questi "
                        "parametri di contabilità, che sono vuoti:\n"
                        "- IVA: Sezionale Fatture di Vendita\n"
                        "- IVA: Iva ns/Debito\n"
                        "- Contropartite generali: Produttori\n"
                        "- Vendite: Causale Vendite\n"
                        "- Vendite, Fatture Molitura: Prestazione servizio\n"
                        "Impostarli con il pulsante \"Parametri Contabilità\" (o dal menù "
                        "Parametri > Parametri Export) e ripetere l'esportazione. Nessun file è "
                        "stato scritto e nessun documento è stato contrassegnato.");
}

// A subject's accounting code or a document number that would add a field or split the line:
// the run names it and writes and marks nothing.
TEST_F(Giornale, ValoreCheRompeLaRigaRifiutato)
{
    db->execute("UPDATE \"Produttori\" SET \"Nome\" = 'MARIO' WHERE \"Codice\" = 1");
    molitura(1, 12, QDate(2016, 11, 5), 1, 1000, 0.12, 20);
    r.sezioni[G::FattureMolitura] = true;
    r.contrassegna = true;
    struct Caso
    {
        const char *codice;
        const char *nominato;
    };
    const Caso casi[] = {
        {"4;5", "il codice contabile \"4;5\" del produttore 1 ROSSI MARIO"},
        {"45\n", "il codice contabile \"45<a capo>\" del produttore 1 ROSSI MARIO"},
        {"4\r\n5", "il codice contabile \"4<a capo>5\" del produttore 1 ROSSI MARIO"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.codice);
        db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = ? WHERE \"Codice\" = 1",
                    {QString::fromUtf8(c.codice)});
        const G::Esito e = esporta();
        EXPECT_EQ(e.stato, G::Esito::ValoreNonScrivibile);
        EXPECT_TRUE(
            e.errore.contains(QStringLiteral("\n- ") + QString::fromUtf8(c.nominato) + "\n"))
            << e.errore.toStdString();
        EXPECT_FALSE(QFile::exists(a.file("pnt.csv")));
        EXPECT_EQ(marcati("FattureMolitura"), 0);
    }
}

} // namespace
