// The address book for the accounting package, checked byte for byte.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "export/RubricaContabile.h"
#include "foundation/db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

namespace R = RubricaContabile;

// The registers of the tests and the five prefixes.
GiornaleContabile::Parametri prepara(db::Database &db)
{
    GiornaleContabile::Parametri p = GiornaleContabile::leggiParametri(db);
    p.valori.insert("Clienti", "401");
    p.valori.insert("FornitoriProduttori", "402");
    p.valori.insert("ClientiEsterni", "403");
    p.valori.insert("Fornitori", "404");
    p.valori.insert("Sansifici", ""); // empty: "0"
    db.execute("DELETE FROM \"Produttori\"");
    // With both codes and every value; without codes, first name and other values; one
    // whose address holds ";" and a line break; one with a six-digit code.
    db.execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", "
               "\"CodPassepartout\", \"CodPassepartout_Fornitore\", \"Indirizzo\", \"Cap\", "
               "\"Citta\", \"Prov\", \"PIVA\", \"CF\", \"Telefono\", \"Fax\") VALUES "
               "(1, 'ROSSI', 'MARIO', '45', '12', 'VIA ROMA 1', '70100', 'BARI', 'BA', "
               "'01234567890', 'RSSMRA60A01A662X', '080123', '080124'), "
               "(2, 'BIANCHI', NULL, NULL, '', NULL, '', NULL, NULL, NULL, NULL, NULL, NULL), "
               "(3, 'VERDI', 'ANNA', '123456', '7', 'VIA A;B' || char(13, 10) || 'C', NULL, "
               "NULL, NULL, NULL, NULL, NULL, NULL)");
    db.execute("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\", \"CodPassepartout\", "
               "\"Indirizzo\", \"Cap\", \"Citta\", \"Prov\", \"PIVA\", \"CF\", \"Telefono\", "
               "\"Fax\") VALUES (5, 'OLEARIA SRL', '301', 'VIA MARE 2', '70121', 'BARI', "
               "'BA', '09876543210', '', '080999', '')");
    db.execute("INSERT INTO \"Fornitori\" (\"Codice\", \"Cognome\", \"Nome\", "
               "\"CodPassepartout\") VALUES (1, 'NERI', 'LUCA', '8')");
    db.execute("INSERT INTO \"Sansifici\" (\"Codice\", \"RagioneS\", \"CodPassepartout\") "
               "VALUES (4, 'SANSIFICIO SUD', '9')");
    return p;
}

class Rubrica : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(a.archivioCampagna());
        p = prepara(*db);
    }
    ArchivioProva a;
    db::DatabasePtr db;
    GiornaleContabile::Parametri p;
};

TEST_F(Rubrica, TuttiIRegistri)
{
    const R::Contenuto c = R::componi(*db, {true, true, true, true}, p);
    confrontaGolden("export/golden/rubrica/rubr_velgari.csv", c.testo);
    EXPECT_EQ(c.righe, 9);
    ASSERT_EQ(c.corretti.size(), 1);
    EXPECT_TRUE(c.corretti[0].contains("VERDI ANNA"));
    EXPECT_EQ(R::messaggioEsportati(c.righe), "Esportazione completata con successo. Esportati: 9");
}

TEST_F(Rubrica, NessunRegistroSoloIntestazione)
{
    const R::Contenuto c = R::componi(*db, {false, false, false, false}, p);
    EXPECT_EQ(c.testo,
              "_PCCOD;_PCDES;_PCCAL;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCCFI;"
              "_PCLON;_PCPRN;_PCTEL;_PCFAX;_PCINT1;_PCLIS\r\n");
    EXPECT_EQ(c.righe, 0);
}

TEST_F(Rubrica, FileNonScrivibileSegnalatoSenzaToccareIlPrecedente)
{
    const R::Contenuto c = R::componi(*db, {true, false, false, false}, p);
    EXPECT_TRUE(R::scrivi(a.file("rubr.csv"), c).isEmpty());
    EXPECT_EQ(a.leggi("rubr.csv"), c.testo);
    const QString errore = R::scrivi(a.file("manca/rubr.csv"), c);
    EXPECT_TRUE(errore.contains("rubr.csv")) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(a.file("manca/rubr.csv")));
}

// The export written as it is composed: with subjects enough for the file to go out in several
// blocks, the same bytes as the file composed whole; a refused export and a folder that does not
// exist leave the file before as it was and nothing beside it.
TEST_F(Rubrica, EsportaScriveMentreCompone)
{
    db->execute("WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < 3999)"
                " INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", "
                "\"CodPassepartout\", \"CodPassepartout_Fornitore\", \"Indirizzo\") "
                "SELECT i, 'PRODUTTORE ' || i, 'NOME', i, i + 100000, 'VIA DEGLI ULIVI ' || i "
                "FROM n");
    const R::Contenuto composto = R::componi(*db, {true, true, true, true}, p);
    ASSERT_GT(composto.testo.size(), 300 * 1024);
    R::Contenuto c;
    EXPECT_TRUE(R::esporta(*db, {true, true, true, true}, p, a.file("rubr.csv"), c).isEmpty());
    EXPECT_EQ(a.leggi("rubr.csv"), composto.testo);
    EXPECT_EQ(c.righe, composto.righe);
    EXPECT_EQ(c.corretti, composto.corretti);

    // Two subjects given the same account: refused, the file before kept.
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '1011' WHERE \"Codice\" = 1012");
    const QString rifiuto = R::esporta(*db, {true, true, true, true}, p, a.file("rubr.csv"), c);
    EXPECT_TRUE(rifiuto.contains("40101011")) << rifiuto.toStdString();
    EXPECT_EQ(a.leggi("rubr.csv"), composto.testo);
    EXPECT_EQ(QDir(QFileInfo(a.file("rubr.csv")).path()).entryList({"rubr*"}, QDir::Files),
              QStringList{"rubr.csv"});
    const QString errore =
        R::esporta(*db, {false, true, false, false}, p, a.file("manca/rubr.csv"), c);
    EXPECT_TRUE(errore.contains("rubr.csv")) << errore.toStdString();
}

// The mill's own code 0 is no subject of its accounts; names go without the blanks they were
// stored with; an empty phone or fax stays empty (never "0").
TEST_F(Rubrica, FrantoioEsclusoNomiPulitiTelefonoVuoto)
{
    db->execute("DELETE FROM \"Produttori\"");
    db->execute("INSERT INTO \"Produttori\" (\"Codice\", \"Cognome\", \"Nome\", "
                "\"CodPassepartout\", \"CodPassepartout_Fornitore\", \"Telefono\", \"Fax\") "
                "VALUES (0, 'FRANTOIO', NULL, '0', '0', NULL, NULL), "
                "(6, '  GIALLI  ', ' ', '6', '6', '', NULL), "
                "(7, 'NERI ', 'PIO  ', '7', '7', '080 1', ' ')");
    db->execute("INSERT INTO \"Clienti Esterni\" (\"Codice\", \"RagioneS\", \"CodPassepartout\") "
                "VALUES (0, 'FRANTOIO', '0')");
    const R::Contenuto c = R::componi(*db, {true, true, false, false}, p);
    EXPECT_EQ(c.righe, 5); // two per producer 6 and 7, one for customer 5
    EXPECT_FALSE(c.testo.contains("FRANTOIO"));
    EXPECT_FALSE(c.testo.contains("00000;"));
    EXPECT_TRUE(c.testo.contains("\r\n40200006;GIALLI;FORNITORE PRODUTTORE;0;0;0;0;NIT;I;0;;;;;;;1;"
                                 "\r\n"))
        << c.testo.toStdString();
    EXPECT_TRUE(c.testo.contains("\r\n40100007;NERI PIO;PRODUTTORE;0;0;0;0;NIT;I;0;;;;080 1; ;;1;"
                                 "\r\n"))
        << c.testo.toStdString();
    EXPECT_TRUE(R::rifiuto(c).isEmpty());
}

// Two lines under one account code would overwrite each other in the package; a code holding
// ";" or a line break would break its line. Either way the file is not written and the subjects
// are named.
TEST_F(Rubrica, CodiciDoppiONonScrivibiliRifiutati)
{
    struct Caso
    {
        const char *cosa;
        const char *prefissoFornitori; // of producers as suppliers
        const char *codiceCliente;     // CodPassepartout of customer 5
        const char *nominato;          // in the refusal
    };
    const Caso casi[] = {
        {"prefissi vuoti: produttore due volte", "", "301",
         "000012: FORNITORE PRODUTTORE 1 ROSSI MARIO, PRODUTTORE 1 ROSSI MARIO"},
        {"cliente con il codice di un produttore", "402", "12",
         "40100012: PRODUTTORE 1 ROSSI MARIO, CLIENTE 5 OLEARIA SRL"},
        {"codice con punto e virgola", "402", "3;1", "CLIENTE 5 OLEARIA SRL"},
        {"codice con a capo", "402", "31\r\n", "CLIENTE 5 OLEARIA SRL"},
    };
    db->execute("DELETE FROM \"Produttori\" WHERE \"Codice\" <> 1");
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '12'");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        GiornaleContabile::Parametri q = p;
        q.valori.insert("FornitoriProduttori", c.prefissoFornitori);
        if (QByteArray(c.prefissoFornitori).isEmpty()) {
            q.valori.insert("Clienti", "");
        } else {
            q.valori.insert("ClientiEsterni", "401");
        }
        db->execute("UPDATE \"Clienti Esterni\" SET \"CodPassepartout\" = ?",
                    {QString::fromUtf8(c.codiceCliente)});
        const R::Contenuto contenuto = R::componi(*db, {true, true, false, false}, q);
        const QString errore = R::scrivi(a.file("rubr.csv"), contenuto);
        EXPECT_TRUE(errore.startsWith("Rubrica non esportata, nessun file è stato scritto."))
            << errore.toStdString();
        EXPECT_TRUE(errore.contains(QStringLiteral("\n- ") + QString::fromUtf8(c.nominato)))
            << errore.toStdString();
        EXPECT_FALSE(QFile::exists(a.file("rubr.csv")));
    }
}

// Every holder of each code given more than once, whatever the register, in the order the file
// meets them; a code given once is named nowhere. One prefix for producers as customers and as
// suppliers and for customers: producer 1's two accounts and customer 5 share one code, producer
// 2's supplier account and producer 3's customer account another.
TEST_F(Rubrica, OgniTitolareDiUnCodiceDoppioNellOrdineDelFile)
{
    GiornaleContabile::Parametri q = p;
    q.valori.insert("FornitoriProduttori", "401");
    q.valori.insert("ClientiEsterni", "401");
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '12', "
                "\"CodPassepartout_Fornitore\" = '12' WHERE \"Codice\" = 1");
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '7', "
                "\"CodPassepartout_Fornitore\" = '8' WHERE \"Codice\" = 2");
    db->execute("UPDATE \"Produttori\" SET \"CodPassepartout\" = '8', "
                "\"CodPassepartout_Fornitore\" = '9' WHERE \"Codice\" = 3");
    db->execute("UPDATE \"Clienti Esterni\" SET \"CodPassepartout\" = '12'");
    const QStringList attesi = {
        "40100008: FORNITORE PRODUTTORE 2 BIANCHI, PRODUTTORE 3 VERDI ANNA",
        "40100012: FORNITORE PRODUTTORE 1 ROSSI MARIO, PRODUTTORE 1 ROSSI MARIO, CLIENTE 5 "
        "OLEARIA SRL"};
    EXPECT_EQ(R::componi(*db, {true, true, true, true}, q).codiciDoppi, attesi);
    R::Contenuto c;
    EXPECT_FALSE(R::esporta(*db, {true, true, true, true}, q, a.file("rubr.csv"), c).isEmpty());
    EXPECT_EQ(c.codiciDoppi, attesi);
    EXPECT_FALSE(QFile::exists(a.file("rubr.csv")));
    // Without the customers, the code producer 1 gives twice is still named, its third holder not.
    EXPECT_EQ(R::componi(*db, {true, false, false, false}, q).codiciDoppi,
              (QStringList{attesi[0], "40100012: FORNITORE PRODUTTORE 1 ROSSI MARIO, "
                                      "PRODUTTORE 1 ROSSI MARIO"}));
}

QString tabella(db::Database &db, const QString &sql)
{
    QStringList righe;
    db::Statement st = db.query(sql);
    while (st.next()) {
        QStringList v;
        for (const QVariant &x : st.row())
            v << (x.isNull() ? QStringLiteral("<null>") : x.toString());
        righe << v.join(QLatin1Char('|'));
    }
    return righe.join(QLatin1Char('\n'));
}

QString istantanea(db::Database &db)
{
    return tabella(db, "SELECT * FROM \"Produttori\" ORDER BY \"Codice\"") + "\n" +
           tabella(db, "SELECT * FROM \"Clienti Esterni\" ORDER BY \"Codice\"") + "\n" +
           tabella(db, "SELECT * FROM \"Fornitori\" ORDER BY \"Codice\"") + "\n" +
           tabella(db, "SELECT * FROM \"Sansifici\" ORDER BY \"Codice\"");
}

TEST_F(Rubrica, RiletturaDelFileEsportatoNonCambiaNulla)
{
    // The producer whose address held ";" is left out: its line comes back changed.
    db->execute("DELETE FROM \"Produttori\" WHERE \"Codice\" = 3");
    p.valori.insert("Sansifici", "405");
    const R::Contenuto c = R::componi(*db, {true, true, true, true}, p);
    const QString prima = istantanea(*db);
    const R::Importazione i = R::importa(*db, c.testo, p);
    EXPECT_TRUE(i.rifiuto.isEmpty());
    EXPECT_EQ(istantanea(*db), prima);
    // BIANCHI (no VAT number, no fiscal code) twice and the subjects without either.
    EXPECT_EQ(i.importate + qint32(i.scartate.size()), c.righe);
}

TEST_F(Rubrica, ImportazioneRigaPerRiga)
{
    const QByteArray intestazione =
        "_PCDES;_PCCOD;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCCFI;_PCTEL;_PCFAX;_PCALTRO\r\n";
    struct Caso
    {
        const char *cosa;
        QByteArray riga;
        const char *lettura; // what the check reads afterwards
        const char *atteso;
        int importate;
        const char *motivo = ""; // in the reason of the line left out, when one is
    };
    // One character over the field's declared size (a text of 255).
    const QByteArray lungo(256, 'A');
    const Caso casi[] = {
        {"nuovo produttore per partita iva", "GIALLI PIO;40100033;;;;;NIT555;;;;x\r\n",
         "SELECT \"Codice\", \"Cognome\", \"Nome\", \"Cap\", \"Prov\", \"Citta\", "
         "\"CodPassepartout\" FROM \"Produttori\" WHERE \"PIVA\" = '555'",
         "4|GIALLI PIO||00000|00|0|00033", 1},
        {"aggiornato per codice fiscale, partita iva tenuta",
         "ROSSI MARIO;40200099;VIA NUOVA;0;0;0;NIT;RSSMRA60A01A662X;0;0;x\r\n",
         "SELECT \"Cognome\", \"Nome\", \"Indirizzo\", \"Cap\", \"PIVA\", "
         "\"CodPassepartout_Fornitore\" FROM \"Produttori\" WHERE \"Codice\" = 1",
         "ROSSI|MARIO|VIA NUOVA|70100|01234567890|00099", 1},
        {"nome diverso sostituisce cognome e nome",
         "ROSSI SRL;40100045;;;;;NIT01234567890;;;;x\r\n",
         "SELECT \"Cognome\", \"Nome\" FROM \"Produttori\" WHERE \"Codice\" = 1", "ROSSI SRL|", 1},
        {"apostrofo nel codice fiscale", "D'ORO;40400001;;;;;NIT;DR'O;;;x\r\n",
         "SELECT \"Cognome\", \"CF\" FROM \"Fornitori\" WHERE \"Codice\" = 2", "D'ORO|DR'O", 1},
        {"prefisso sconosciuto", "X;99900001;;;;;NIT1;;;;x\r\n",
         "SELECT COUNT(*) FROM \"Produttori\"", "3", 0},
        {"senza partita iva ne codice fiscale", "X;40100001;;;;;NIT;;;;x\r\n",
         "SELECT COUNT(*) FROM \"Produttori\"", "3", 0},
        {"riga corta e riga vuota", "X;40100001;;\r\n\r\n", "SELECT COUNT(*) FROM \"Produttori\"",
         "3", 0},
        {"cliente esterno", "NUOVA SPA;40300002;;;;;NIT777;;;;x\r\n",
         "SELECT \"Codice\", \"RagioneS\", \"Cap\" FROM \"Clienti Esterni\" WHERE \"PIVA\" = "
         "'777'",
         "6|NUOVA SPA|", 1},
        {"indirizzo oltre la dimensione del campo, nuovo soggetto",
         "NUOVA SPA;40300002;" + lungo + ";;;;NIT777;;;;x\r\n",
         "SELECT COUNT(*) FROM \"Clienti Esterni\"", "1", 0, "Indirizzo"},
        {"nome oltre la dimensione del campo, soggetto esistente",
         lungo + ";40300005;VIA NUOVA;;;;NIT09876543210;;;;x\r\n",
         "SELECT \"RagioneS\", \"Indirizzo\" FROM \"Clienti Esterni\"", "OLEARIA SRL|VIA MARE 2", 0,
         "RagioneS"},
        {"conto oltre la dimensione del campo", "GIALLI PIO;401" + lungo + ";;;;;NIT555;;;;x\r\n",
         "SELECT COUNT(*) FROM \"Produttori\"", "3", 0, "CodPassepartout"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        ArchivioProva archivio;
        const db::DatabasePtr d = db::Database::open(archivio.archivioCampagna());
        const GiornaleContabile::Parametri prefissi = prepara(*d);
        const R::Importazione i = R::importa(*d, intestazione + c.riga, prefissi);
        EXPECT_TRUE(i.rifiuto.isEmpty()) << i.rifiuto.toStdString();
        EXPECT_EQ(i.importate, c.importate);
        EXPECT_EQ(tabella(*d, c.lettura).toStdString(), c.atteso);
        if (*c.motivo) {
            ASSERT_FALSE(i.scartate.empty());
            EXPECT_EQ(i.scartate.front().riga, 2);
            EXPECT_TRUE(i.scartate.front().motivo.contains(c.motivo))
                << i.scartate.front().motivo.toStdString();
        }
    }
}

} // namespace

namespace {

TEST_F(Rubrica, FileRifiutatoOAnnullatoNonScriveNulla)
{
    const QString prima = istantanea(*db);
    struct Caso
    {
        const char *cosa;
        QByteArray file;
        const char *nelRifiuto;
    };
    const Caso casi[] = {
        {"senza intestazione", "", "intestazione"},
        {"colonna mancante",
         "_PCCOD;_PCDES;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCCFI;_PCTEL;_PCFAX\r\nX;40100001\r\n",
         "_PCNPI"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.cosa);
        const R::Importazione i = R::importa(*db, c.file, p);
        EXPECT_TRUE(i.rifiuto.contains(c.nelRifiuto)) << i.rifiuto.toStdString();
        EXPECT_EQ(i.importate, 0);
    }
    // Cancelled at the second line: the first one's new producer is not kept.
    const QByteArray file =
        "_PCCOD;_PCDES;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCCFI;_PCTEL;_PCFAX\r\n"
        "40100001;A;;;;;NIT1;;;\r\n40100002;B;;;;;NIT2;;;\r\n";
    int chiesto = 0;
    const R::Importazione i = R::importa(*db, file, p, [&] { return ++chiesto == 2; });
    EXPECT_TRUE(i.annullata);
    EXPECT_EQ(istantanea(*db), prima);
}

TEST_F(Rubrica, PrefissoCondivisoVaAiProduttori)
{
    p.valori.insert("ClientiEsterni", "401");
    const R::Importazione i =
        R::importa(*db,
                   "_PCCOD;_PCDES;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCCFI;_PCTEL;_PCFAX\r\n"
                   "40100001;NUOVO;;;;;NIT888;;;\r\n",
                   p);
    EXPECT_EQ(i.importate, 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM \"Produttori\" WHERE \"PIVA\" = '888'").toInt(), 1);
    EXPECT_EQ(db->scalar("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE \"PIVA\" = '888'").toInt(),
              0);
    EXPECT_EQ(R::messaggioImportati(i), "Importazione completata. Importati: 1");
}

} // namespace
