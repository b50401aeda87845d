// The master data the service needs: tanks and subjects staged with their warnings, each
// connection its own, and the export marking exactly what it staged.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "foundation/db/Database.h"
#include "sian/FileSian.h"
#include "sian/InviiAnagrafici.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace InviiAnagrafici;
using TracciatiSian::Tracciato;

// Inserts one row with bound values. Names are put in double quotes because a table such as
// Clienti Esterni contains a space; two fields give ("Codice","Cognome") VALUES (?,?). The two
// lists must have the same length and order, and an empty {} in the values stands for NULL. The
// three-argument arg() replaces all the markers in one pass, so inserted text is not searched for
// markers again.
void riga(db::Database &db, const QString &tabella, const QStringList &campi,
          const QVariantList &valori)
{
    QStringList nomi, posti;
    for (const QString &c : campi) {
        nomi << QLatin1Char('"') + c + QLatin1Char('"');
        posti << QStringLiteral("?");
    }
    db.execute(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                   .arg(tabella, nomi.join(QLatin1Char(',')), posti.join(QLatin1Char(','))),
               valori);
}

// Gives each test a season archive without tanks or subjects. The tests insert rows with riga(),
// let a Prepara function stage the unsent ones and collect its warnings, read the staging back
// through RighePosture or RigheAnagrafiche, and then format it, mark it as sent or pass it to
// Invia. Staging belongs to the connection that prepared it, so these steps must use the same one.
class AnagraficheSian : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        // The registers are emptied so that counts and warnings come only from the rows a test
        // inserts. The deposit id is fixed to keep the results independent of the archive's own
        // data.
        db->executeScript(
            QStringLiteral("DELETE FROM Posture; DELETE FROM Fornitori; DELETE FROM Produttori; "
                           "DELETE FROM \"Clienti Esterni\"; DELETE FROM Sansifici; "
                           "UPDATE InfoFrantoio SET id_deposito = '12345';"));
    }

    // Formats the rows, writes them with the real writer and reads the raw bytes back, so a golden
    // comparison also covers encoding and line ends. An empty string from Scrivi means success.
    // TracciatiSian::riga formats a line here; the free riga() above inserts a table row.
    QByteArray file(Tracciato t, const std::vector<TracciatiSian::Riga> &righe)
    {
        QStringList linee;
        for (const auto &r : righe)
            linee << TracciatiSian::riga(t, r);
        const QString percorso = archivio.file(QStringLiteral("invio.txt"));
        EXPECT_EQ(FileSian::Scrivi(percorso, linee), QString());
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Reads the first column of the first row without testing next(), so it is meant for queries
    // that return a row in any case, as COUNT and other plain aggregates do.
    qint64 conta(const QString &sql)
    {
        db::Statement st(*db, sql);
        st.next();
        return st.value(0).toLongLong();
    }

    // Declared before db, so the archive is destroyed after the fixture's handle on its database.
    ArchivioProva archivio;
    std::shared_ptr<db::Database> db;
};

TEST_F(AnagraficheSian, PostureConControlliEMarcatura)
{
    const QStringList campi = {"ID",
                               "Capacita",
                               "EsistenzaI",
                               "DATAESISTENZAI",
                               "IDTipoOlio",
                               "PSF",
                               "MF",
                               "BIO",
                               "CodiceFornitoreAffittuario",
                               "DataFineContratto",
                               "TrasmessaSian"};
    // Supplier 2 has a fiscal code and supplier 3 has none; code 9, used by tank 5, is left out of
    // the table on purpose.
    riga(*db, "Fornitori", {"Codice", "Cognome", "CF"}, {2, "BIANCHI", "BNCLCU70B02F205X"});
    riga(*db, "Fornitori", {"Codice", "Cognome"}, {3, "SENZACF"});
    riga(*db, "Posture", campi, {3, 10000, 2500.5, "2016-11-01", 2, 1, 0, 0, {}, {}, 0});
    riga(*db, "Posture", campi, {4, 5000, 100, "2016-11-01", 0, 0, 0, 0, "2", "2017-12-31", 0});
    riga(*db, "Posture", campi, {5, 5000, 0, {}, 1, 0, 0, 0, "9", {}, 0});
    riga(*db, "Posture", campi, {6, 5000, 10, "2016-11-01", {}, 0, 0, 0, "3", {}, 0});
    riga(*db, "Posture", campi, {7, 5000, 0, "2016-11-01", 1, 0, 0, 0, {}, {}, 1}); // sent

    const Preparazione p = PreparaPosture(*db, "01234567890");
    // Tanks 3, 4, 5 and 6 are staged; 7 already carries the sent flag.
    EXPECT_EQ(p.righe, 4);
    // Warnings follow the tank order. Tank 5 has no stock date and an unknown lessor, and gets no
    // further warning about its missing contract end. Tank 6 has a NULL category, a lessor without
    // fiscal code and no contract end. Tank 4 gives no warning, since category 0 is a value and
    // not a missing one.
    EXPECT_EQ(p.messaggi, QStringList({"Data Esistenza iniziale non impostata sulla postura 5",
                                       "Fornitore 9 non trovato",
                                       "Categoria olio non impostata sulla postura 6",
                                       "Attenzione,CF Affittuario non valido",
                                       "Attenzione,Data Fine contratto non valida"}));
    confrontaGolden(QStringLiteral("sian/golden/posture_preparate/ANAGSILO.txt"),
                    file(Tracciato::Posture, RighePosture(*db)));

    // A tank another workstation adds after the preparation stays unsent.
    auto altra = db::Database::open(archivio.archivioCampagna());
    // Inserted through a second connection after db staged its four rows, so it is visible in the
    // table but absent from db's staging.
    riga(*altra, "Posture", campi, {8, 5000, 0, "2016-11-01", 1, 0, 0, 0, {}, {}, 0});
    EXPECT_EQ(RighePosture(*altra).size(), 0u); // its own staging is empty
    // Marks what this connection staged, not whatever is unsent in the table at this moment.
    SegnaPostureInviate(*db);
    // group_concat returns "8" when tank 8 is the only one left, and conta turns it into the
    // number 8. With two tanks left, a text such as "6,8" would not convert and would give 0, so
    // the check covers both which tank and how many.
    EXPECT_EQ(conta("SELECT group_concat(ID) FROM Posture WHERE TrasmessaSian = 0"), 8);
    // Categories 0 and 4 both become "4", while " 3" comes back with its blank: the function does
    // not trim.
    EXPECT_EQ(CategoriaOlioSianPostura("0"), "4");
    EXPECT_EQ(CategoriaOlioSianPostura("4"), "4");
    EXPECT_EQ(CategoriaOlioSianPostura(" 3"), " 3");
}

// A rented tank carries its lessor's fiscal code and contract end; a lessor missing from the
// suppliers leaves every rent field empty (never another supplier's code) and is named.
TEST_F(AnagraficheSian, PostureInAffitto)
{
    // No case refers to supplier 1, so its fiscal code appearing in a row would show that the
    // lookup fell back on another supplier.
    riga(*db, "Fornitori", {"Codice", "Cognome", "CF"}, {1, "PRIMO", "PRMLCU70B02F205X"});
    riga(*db, "Fornitori", {"Codice", "Cognome", "CF"}, {2, "BIANCHI", "BNCLCU70B02F205X"});
    riga(*db, "Fornitori", {"Codice", "Cognome"}, {3, "SENZACF"});
    struct Caso
    {
        const char *nome;
        // An empty QVariant is inserted as NULL: no lessor, or no contract end.
        QVariant locatore, fine;
        const char *flag, *cf, *data;
        QStringList messaggi;
        const char *golden; // the tank file of the case, when kept
    };
    const Caso casi[] = {
        {"rented", "2", "2017-12-31", "X", "BNCLCU70B02F205X", "31122017", {}, nullptr},
        {"lessor not found",
         "9",
         "2017-12-31",
         "",
         "",
         "",
         {"Fornitore 9 non trovato"},
         "sian/golden/postura_locatore_assente/ANAGSILO.txt"},
        {"lessor without fiscal code or end",
         "3",
         {},
         "X",
         "",
         "",
         {"Attenzione,CF Affittuario non valido", "Attenzione,Data Fine contratto non valida"},
         nullptr},
        {"own tank", {}, {}, "", "", "", {}, nullptr},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case inserts tank 4 again, so the previous one has to go first.
        db->execute("DELETE FROM Posture");
        riga(*db, "Posture",
             {"ID", "Capacita", "EsistenzaI", "DATAESISTENZAI", "IDTipoOlio",
              "CodiceFornitoreAffittuario", "DataFineContratto", "TrasmessaSian"},
             {4, 5000, 100, "2016-11-01", 2, c.locatore, c.fine, 0});
        const Preparazione p = PreparaPosture(*db, "01234567890");
        // The preparation runs once per case on the same connection. A single row here and in the
        // staging below shows that each run replaces the earlier staging instead of adding to it.
        EXPECT_EQ(p.righe, 1);
        EXPECT_EQ(p.messaggi, c.messaggi);
        const auto righe = RighePosture(*db);
        ASSERT_EQ(righe.size(), 1u);
        // Finds the value by column name through the layout's own index, so the checks don't
        // depend on the column order.
        const auto campo = [&](const char *colonna) {
            const QVariant v = righe[0][static_cast<std::size_t>(
                TracciatiSian::indice(Tracciato::Posture, QString::fromLatin1(colonna)))];
            return v.toString();
        };
        EXPECT_EQ(campo("flag_affitto"), c.flag);
        EXPECT_EQ(campo("cf_locatore"), c.cf);
        // From here to the end of the loop body this variable hides the free function riga(),
        // which the loop has already used above.
        const QString riga = TracciatiSian::riga(Tracciato::Posture, righe[0]);
        // Eight characters from offset 72 hold the contract end as day, month and year: 2017-12-31
        // is written 31122017. Without a date, or with a lessor that was not found, the field is
        // eight blanks, so the fields after it keep their place.
        EXPECT_EQ(riga.mid(72, 8), QString::fromLatin1(c.data).leftJustified(8, ' '));
        // IDTipoOlio is 2 in all four cases and is written with two digits at offset 104.
        EXPECT_EQ(riga.mid(104, 2), "02"); // the category follows the stock, rented or not
        if (c.golden)
            confrontaGolden(QString::fromLatin1(c.golden), file(Tracciato::Posture, righe));
    }
}

TEST_F(AnagraficheSian, SoggettiConControlliEMarcatura)
{
    // With this setting on, a subject having both numbers is sent with the fiscal code. That is
    // why supplier 2 is reported below although its VAT number is one that ValidaIdFiscale accepts
    // at the end of the test.
    db->execute("UPDATE Parametri SET SianIgnoraPIVA = 1");
    const QStringList persone = {"Codice",       "Cognome", "Nome",  "CF",   "PIVA",
                                 "Indirizzo",    "Citta",   "ISTAT", "Prov", "CodiceSoggettoSIAN",
                                 "TrasmessoSIAN"};
    const QStringList ditte = {
        "Codice", "RagioneS",           "CF",           "PIVA", "Indirizzo", "Citta", "ISTAT",
        "Prov",   "CodiceSoggettoSIAN", "TrasmessoSIAN"};
    // Code 0 is not exported: it is missing from the five staged rows and stays unsent after the
    // marking.
    riga(*db, "Produttori", persone, {0, "FRANTOIO", {}, {}, {}, "V", "C", {}, {}, {}, 0});
    riga(*db, "Produttori", persone,
         {12,
          "ROSSI",
          "MARIO",
          "RSSMRA80A01H501U",
          "01234567897",
          {},
          "ROMA",
          "058091",
          "RM",
          123,
          0});
    // The VAT number is blanks only and the town is missing although its ISTAT code is there,
    // which gives two separate warnings.
    riga(*db, "Produttori", persone,
         {13, "VERDI", {}, "VRDNNA80A41H501X", "   ", "VIA 2", {}, "058091", "RM", {}, 0});
    // The VAT number is right except for the blanks around it; it is reported, so the check does
    // not trim.
    riga(*db, "Clienti Esterni", ditte,
         {4, "OLEARIA SRL", {}, " 01234567897 ", "VIA 3", "BARI", "0720", "BA", 45, 0});
    riga(*db, "Fornitori", persone,
         {2, "BIANCHI", "LUCA", "BNCLCU70B02F205X", "01234567897", "VIA 4", {}, {}, {}, 8, 0});
    riga(*db, "Sansifici", ditte,
         {5,
          QStringLiteral("SANSIFICIO SANTA LUCÌA"),
          {},
          "01234567897",
          "VIA 5",
          "LECCE",
          "075035",
          "LECCE",
          9,
          0});
    // Already sent, so neither staged nor checked, although nearly all its fields are empty.
    riga(*db, "Sansifici", ditte, {6, "GIA INVIATO", {}, {}, {}, {}, {}, {}, {}, 1});

    const Preparazione p = PreparaAnagrafiche(*db, "01234567890");
    // Producers 12 and 13, client 4, supplier 2 and oil mill 5.
    EXPECT_EQ(p.righe, 5);
    // Warnings come in the order producers, clients, suppliers. The missing town is reported for
    // producer 13 but not for supplier 2, which has no town either. Joining the list into one
    // string makes a failure print readable text.
    EXPECT_EQ(p.messaggi.join('\n').toStdString(),
              QStringList({"Specificare l'indirizzo del produttore 12",
                           "Controllare partita iva e codice fiscale del produttore 13",
                           "Attenzione. Non è stato associato il comune al produttore VERDI ",
                           "Controllare partita iva e codice fiscale del cliente 4",
                           // Sent with its fiscal code (the setting), whose check letter fails.
                           "Controllare partita iva e codice fiscale del fornitore 2"})
                  .join('\n')
                  .toStdString());
    confrontaGolden(QStringLiteral("sian/golden/anagrafiche_preparate/ANAGFCTO.txt"),
                    file(Tracciato::Anagrafiche, RigheAnagrafiche(*db)));

    // Added between preparation and marking, so it is in the table but not in the staging.
    riga(*db, "Produttori", persone, {14, "NUOVO", {}, {}, {}, {}, {}, {}, {}, {}, 0});
    SegnaAnagraficheInviate(*db);
    // Code 0 and the producer added after the preparation stay unsent.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Produttori WHERE COALESCE(TrasmessoSIAN, 0) = 0"), 2);
    // The same count limited to codes 0 and 14: as both counts are 2, the unsent producers are
    // exactly these two. COALESCE counts a NULL flag as unsent.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Produttori WHERE COALESCE(TrasmessoSIAN, 0) = 0 AND "
                    "Codice IN (0, 14)"),
              2);
    // The names go into the SQL as they are, so the one with a space brings its own quotes.
    for (const char *t : {"\"Clienti Esterni\"", "Fornitori", "Sansifici"})
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE COALESCE(TrasmessoSIAN, 0) "
                                       "= 0")
                            .arg(t)),
                  0)
            << t;

    struct Caso
    {
        const char *id;
        bool valido;
    };
    // Lower case is accepted, a leading blank and an empty text are not. For the VAT number
    // 0123456789 the digits in odd places add up to 20 and the doubled ones in even places, less 9
    // when above 9, to 23; 43 needs 7 to reach 50, so a final 7 passes and a final 8 fails.
    for (const Caso &c :
         {Caso{"RSSMRA80A01H501U", true}, Caso{"rssmra80a01h501u", true}, Caso{"01234567897", true},
          Caso{" 01234567897", false}, Caso{"01234567898", false}, Caso{"", false}}) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(ValidaIdFiscale(c.id), c.valido);
    }
}

// The preparation tells each row's layout problems as the file's checks find them on the staged
// rows, and reads an address of blanks of any kind as missing, whatever the values: a name with
// the file's separator, a character the file cannot hold, a name past its width, an address
// with a blank before it, a VAT number as a number.
TEST_F(AnagraficheSian, ProblemiDelTracciatoComeIControlliDelFile)
{
    struct Caso
    {
        const char *cosa;
        QVariant cognome, indirizzo, piva;
        // Kept apart from indirizzoMancante because the two vary independently: a no-break space
        // alone is a missing address that the file can still hold, so only the second flag is set.
        bool problema; // the row has a layout problem
        bool indirizzoMancante;
    };
    const Caso casi[] = {
        {"nome comune", "ROSSI", "VIA 1", {}, false, false},
        {"punto e virgola nel nome", "ROSSI;BIS", "VIA 1", {}, true, false},
        {"carattere fuori dalla codifica",
         QStringLiteral("ROSSI \u2603"),
         "VIA 1",
         {},
         true,
         false},
        {"nome oltre la larghezza", QString(200, QLatin1Char('R')), "VIA 1", {}, true, false},
        {"nome con accento", QStringLiteral("ROSSÌ"), "VIA 1", {}, false, false},
        {"indirizzo con uno spazio davanti", "ROSSI", " VIA 1", {}, false, false},
        {"indirizzo di spazi non ASCII", "ROSSI", QStringLiteral("\u00A0 "), {}, false, true},
        // The ideographic blank is also a character the file cannot hold.
        {"indirizzo di spazi di ogni genere",
         "ROSSI",
         QStringLiteral("\u00A0\u3000 "),
         {},
         true,
         true},
        {"partita IVA numerica", "ROSSI", "VIA 1", 12345678903LL, false, false},
    };
    const QStringList campi = {"Codice",    "Cognome", "Nome",  "CF",  "PIVA",
                               "Indirizzo", "Citta",   "ISTAT", "Prov"};
    int codice = 0;
    // Codes run from 1 in the order of the table, so staged row i belongs to casi[i] and to code i
    // + 1.
    for (const Caso &c : casi)
        riga(*db, "Produttori", campi,
             {++codice, c.cognome, "MARIO", "RSSMRA80A01H501U", c.piva, c.indirizzo, "ROMA",
              "058091", "RM"});
    const Preparazione p = PreparaAnagrafiche(*db, "01234567890");
    // Stops the test on a different count, because the loop over the staged rows uses the same
    // index for casi.
    ASSERT_EQ(p.righe, int(std::size(casi)));
    const auto righe = RigheAnagrafiche(*db);
    // Builds the expected warnings in the order the preparation gives them: first the missing
    // addresses of all producers, here codes 7 and 8, then the layout problems row by row.
    QStringList attesi;
    codice = 0;
    for (const Caso &c : casi) {
        ++codice;
        if (c.indirizzoMancante)
            attesi << QStringLiteral("Specificare l'indirizzo del produttore %1").arg(codice);
    }
    for (std::size_t i = 0; i < righe.size(); ++i) {
        SCOPED_TRACE(casi[i].cosa);
        // Runs the file's own check on the staged row instead of listing texts here. The
        // preparation must report the same problems in the same words.
        const QStringList problemi =
            FileSian::Problemi(Tracciato::Anagrafiche, righe[i], &NomeSoggetto);
        EXPECT_EQ(!problemi.isEmpty(), casi[i].problema);
        attesi << problemi;
    }
    EXPECT_EQ(p.messaggi.join('\n').toStdString(), attesi.join('\n').toStdString());
}

// Each subject's values staged as the file writes them, whatever the register holds: a
// fractional or empty SIAN code, a VAT number of blanks only, short or long town codes, a town
// without its code, a missing first or last name.
TEST_F(AnagraficheSian, ValoriDeiSoggettiComeIlFileLiScrive)
{
    struct Caso
    {
        const char *cosa;
        // The order must be that of campi below, since the values are inserted by position.
        QVariantList
            valori; // Codice, Cognome, Nome, CF, PIVA, Citta, ISTAT, Prov, CodiceSoggettoSIAN
        // codice_soggetto, denominazione, cf, istat_provincia, istat_comune, descrizione_comune,
        // prov: nullptr for Null
        const char *attesi[7];
    };
    const QString cf = QStringLiteral("RSSMRA80A01H501U");
    // How the values are reached: a SIAN code of 1.5 is written with a decimal comma, and an empty
    // one becomes "0". ISTAT code 058091 splits into its first three and last three characters, so
    // a code of "12" gives "12" twice. The province is cut to two letters. A VAT number with
    // blanks around it is taken as it stands, while one made of blanks gives way to the fiscal
    // code.
    const Caso casi[] = {
        {"codice SIAN con decimali",
         {1, "ROSSI", "MARIO", cf, {}, "ROMA", "058091", "RM", 1.5},
         {"1,5", "ROSSI MARIO", "RSSMRA80A01H501U", "058", "091", "ROMA", "RM"}},
        {"codice SIAN testo vuoto",
         {2, "ROSSI", "MARIO", cf, {}, "ROMA", "058091", "RM", ""},
         {"0", "ROSSI MARIO", "RSSMRA80A01H501U", "058", "091", "ROMA", "RM"}},
        {"partita IVA di soli spazi di ogni genere",
         {3, "ROSSI", "MARIO", cf, QStringLiteral("\t \u00A0\u3000"), "ROMA", "058091", "RM", 7},
         {"7", "ROSSI MARIO", "RSSMRA80A01H501U", "058", "091", "ROMA", "RM"}},
        {"partita IVA con spazi attorno",
         {4, "ROSSI", "MARIO", cf, " 01234567897", "ROMA", "058091", "RM", {}},
         {"0", "ROSSI MARIO", " 01234567897", "058", "091", "ROMA", "RM"}},
        {"codice ISTAT corto e provincia lunga",
         {5, "ROSSI", "MARIO", cf, {}, "ROMA", "12", "LECCE", {}},
         {"0", "ROSSI MARIO", "RSSMRA80A01H501U", "12", "12", "ROMA", "LE"}},
        {"comune senza codice ISTAT",
         {6, "ROSSI", "MARIO", cf, {}, "ROMA", {}, {}, {}},
         {"0", "ROSSI MARIO", "RSSMRA80A01H501U", "", "", "ROMA", ""}},
        {"codice ISTAT senza comune",
         {7, "ROSSI", "MARIO", cf, {}, "", "058091", "RM", {}},
         {"0", "ROSSI MARIO", "RSSMRA80A01H501U", nullptr, nullptr, nullptr, nullptr}},
        {"senza cognome",
         {8, {}, "MARIO", cf, {}, "ROMA", "058091", "RM", 3},
         {"3", " MARIO", "RSSMRA80A01H501U", "058", "091", "ROMA", "RM"}},
        {"senza nome",
         {9, "ROSSI", {}, cf, {}, "ROMA", "058091", "RM", 3},
         {"3", "ROSSI ", "RSSMRA80A01H501U", "058", "091", "ROMA", "RM"}},
    };
    // Without Indirizzo each producer also gets a missing-address warning; this test looks at the
    // row count and the values, not at the warnings.
    const QStringList campi = {
        "Codice", "Cognome", "Nome", "CF", "PIVA", "Citta", "ISTAT", "Prov", "CodiceSoggettoSIAN"};
    for (const Caso &c : casi)
        riga(*db, "Produttori", campi, c.valori);
    ASSERT_EQ(PreparaAnagrafiche(*db, "01234567890").righe, int(std::size(casi)));
    const auto righe = RigheAnagrafiche(*db);
    ASSERT_EQ(righe.size(), std::size(casi));
    const char *const colonne[] = {
        "codice_soggetto", "denominazione",      "cf",  "istat_provincia",
        "istat_comune",    "descrizione_comune", "prov"};
    for (std::size_t i = 0; i < std::size(casi); ++i) {
        SCOPED_TRACE(casi[i].cosa);
        for (std::size_t k = 0; k < std::size(colonne); ++k) {
            SCOPED_TRACE(colonne[k]);
            // The position comes from the layout, so colonne has to match only the order of
            // attesi.
            const QVariant v = righe[i][static_cast<std::size_t>(
                TracciatiSian::indice(Tracciato::Anagrafiche, QString::fromLatin1(colonne[k])))];
            // Null needs its own check, because toString() turns it into an empty text. The two
            // differ here: a town without ISTAT code gives empty codes, whereas a missing town
            // makes all four town fields Null.
            if (!casi[i].attesi[k])
                EXPECT_TRUE(v.isNull()) << v.toString().toStdString();
            else
                EXPECT_EQ(v.toString().toStdString(), casi[i].attesi[k]);
        }
    }
}

} // namespace

namespace {

// The send of a master file under a stop between writing it and recording it (a kill, a power
// cut, simulated by a step that throws): nothing is marked and the counter is where it was, so
// the next send of the day takes the same name and replaces the file with one holding every
// row; once recorded, rows and counter move together.
TEST_F(AnagraficheSian, ContatoreEMarcheInsiemeAncheSeInterrotto)
{
    struct Caso
    {
        Tracciato t;
        const char *campo;
        const char *conta; // the unsent rows
    };
    // Each layout has its own counter and its own flag. COALESCE is needed because the rows
    // inserted below don't set the flag.
    const Caso casi[] = {
        {Tracciato::Posture, "SIANPOSTURE_PROGINVIO",
         "SELECT COUNT(*) FROM Posture WHERE COALESCE(TrasmessaSian, 0) = 0"},
        {Tracciato::Anagrafiche, "SIANANAGRAFICHE_PROGINVIO",
         "SELECT COUNT(*) FROM Produttori WHERE COALESCE(TrasmessoSIAN, 0) = 0 AND Codice > 0"},
    };
    riga(*db, "Posture", {"ID", "Capacita", "EsistenzaI", "DATAESISTENZAI"},
         {1, 1000, 0, "2016-11-01"});
    riga(*db, "Produttori", {"Codice", "Cognome", "Nome", "CF"}, {1, "ROSSI", "MARIO", "X"});
    const QString cuaa = QStringLiteral("01234567890");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo);
        const bool posture = c.t == Tracciato::Posture;
        // The counter starts at 7 and Invia receives "8" as the value to record, so the stored
        // value tells whether the recording took place.
        db->execute(QStringLiteral("UPDATE Parametri SET %1 = '7'").arg(c.campo));
        if (posture)
            PreparaPosture(*db, cuaa);
        else
            PreparaAnagrafiche(*db, cuaa);
        const auto righe = posture ? RighePosture(*db) : RigheAnagrafiche(*db);
        // One staged row for each layout, which makes the unsent count go from 1 to 0.
        ASSERT_EQ(righe.size(), 1u);
        QStringList linee;
        for (const auto &r : righe)
            linee << TracciatiSian::riga(c.t, r);
        const QString percorso = archivio.file(QStringLiteral("invio_%1.txt").arg(c.campo));
        const QString contatore =
            QStringLiteral("SELECT %1 FROM Parametri ORDER BY rowid LIMIT 1").arg(c.campo);

        // The last argument runs after the file is written and before anything is recorded. Its
        // exception must come out of Invia, leaving the file in place, the counter at 7 and the
        // row unsent.
        EXPECT_THROW(
            Invia(*db, c.t, percorso, linee, "8", [] { throw std::runtime_error("interrotto"); }),
            std::runtime_error);
        EXPECT_TRUE(QFile::exists(percorso));
        EXPECT_EQ(db->scalar(contatore).toString(), "7");
        EXPECT_EQ(conta(QString::fromLatin1(c.conta)), 1);

        // The next send: the same name, the file replaced, then rows and counter recorded.
        QFile::remove(percorso);
        // No new preparation is needed, as the staged rows outlive the interrupted send. The file
        // was removed just before, so finding it again proves that this call wrote it; an empty
        // string means success.
        EXPECT_EQ(Invia(*db, c.t, percorso, linee, "8"), QString());
        EXPECT_TRUE(QFile::exists(percorso));
        EXPECT_EQ(db->scalar(contatore).toString(), "8");
        EXPECT_EQ(conta(QString::fromLatin1(c.conta)), 0);
    }
}

// The archive held by another workstation past the wait: the file is removed again, since the
// program would hold it unsent, and nothing moves.
TEST_F(AnagraficheSian, ArchivioOccupatoRimuoveIlFile)
{
    riga(*db, "Posture", {"ID", "Capacita", "EsistenzaI", "DATAESISTENZAI"},
         {1, 1000, 0, "2016-11-01"});
    // A second connection with a wait of its own, so the send gives up soon when the archive is
    // held.
    const auto breve =
        db::Database::open(archivio.archivioCampagna(), db::Database::OpenMode::ReadWrite, 100);
    PreparaPosture(*breve, QStringLiteral("01234567890"));
    const auto righe = RighePosture(*breve);
    const QString percorso = archivio.file(QStringLiteral("posture.txt"));
    // Opened after the preparation, so that only the send meets the archive held by the other
    // connection.
    db::Transaction presa(*db);
    // A held archive is reported through the returned text, not by an exception as in the
    // interrupted send above.
    const QString errore = Invia(*breve, Tracciato::Posture, percorso,
                                 {TracciatiSian::riga(Tracciato::Posture, righe.at(0))}, "2");
    // Releases the archive before the checks; the transaction changed nothing itself.
    presa.rollback();
    EXPECT_TRUE(errore.contains("eliminato")) << errore.toStdString();
    EXPECT_FALSE(QFile::exists(percorso));
    EXPECT_EQ(conta("SELECT COUNT(*) FROM Posture WHERE COALESCE(TrasmessaSian, 0) = 0"), 1);
}

} // namespace
