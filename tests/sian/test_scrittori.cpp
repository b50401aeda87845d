// The register's operation writers, each through the real run (reading, day loop, numbering):
// golden files of the lines each operation code writes, and tables of each writer's edge cases
// on small archives.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "foundation/db/Database.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

using namespace RegistroOli;
using TracciatiSian::Tracciato;

// The tables the writers read, emptied before each fixture.
const char *const TabelleLette[] = {
    "Movimenti",
    "Movimenti_Scarico",
    "Produttori",
    "Fornitori",
    "Clienti Esterni",
    "Sansifici",
    "Posture",
    "DocAcquistoOlive",
    "RicevuteAcquistoOlive",
    "DocAcquisto",
    "RicevuteAcquistoOlio",
    "DocAcquistoOlioTerzi",
    "DocAcquistoOlioTerzi_Tab",
    "DDT Vendita Olio",
    "DDTVenditaOlioPosture",
    "FattureVenditaOlio",
    "FattureVenditaOlio_Tab",
    "TrasferimentoOlio",
    "Movimenti_Carico",
    "DocVenditaOlive",
    "DDTScaricoSansa",
};

void svuota(db::Database &db)
{
    for (const char *t : TabelleLette)
        db.execute(QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(t)));
}

// The fields `colonne` of every staged row in id order, "|"-joined.
QStringList campi(db::Database &db, const QString &colonne)
{
    QStringList righe;
    db::Statement st(db,
                     QStringLiteral("SELECT %1 FROM temp.RegistroOliTel ORDER BY id").arg(colonne));
    const int n = static_cast<int>(colonne.count(QLatin1Char(','))) + 1;
    while (st.next()) {
        QStringList r;
        for (int i = 0; i < n; ++i)
            r << st.value(i).toString();
        righe << r.join(QLatin1Char('|'));
    }
    return righe;
}

// A list shown one item a line, so a failure prints readable text.
std::string righe(const QStringList &l)
{
    return l.join(QLatin1Char('\n')).toStdString();
}

// The writers' messages without the run's naming of their row ("giorno ..., operazione ...: "
// and whether the row is in the file), which MessaggiCheNominanoLaRiga and the golden cases
// check.
QStringList testi(const QStringList &messaggi)
{
    QStringList t;
    for (QString m : messaggi) {
        if (m.startsWith(QLatin1String("giorno ")))
            m = m.mid(m.indexOf(QLatin1String(": ")) + 2);
        for (const char *esito : {" (riga nel file)", " (riga esclusa dal file)"})
            if (m.endsWith(QLatin1String(esito)))
                m.chop(qsizetype(qstrlen(esito)));
        t << m;
    }
    return t;
}

// The staged rows as the operations file carries them.
QByteArray fileOperazioni(db::Database &db, const CartellaProva &cartella)
{
    QStringList linee;
    for (const auto &r : RigheDaInviare(db))
        linee << TracciatiSian::riga(Tracciato::Operazioni, r);
    const QString percorso = cartella.file(QStringLiteral("OPERREGI.txt"));
    EXPECT_EQ(FileSian::Scrivi(percorso, linee), QString());
    QFile f(percorso);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

Opzioni opzioni(const QString &dal, const QString &al, const QStringList &caselle,
                bool sansificio = false)
{
    Opzioni o;
    o.dal = dal;
    o.al = al;
    o.numeroIniziale = QStringLiteral("1");
    o.spuntate = QSet<QString>(caselle.begin(), caselle.end());
    o.sansificio = sansificio;
    o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
    return o;
}

// One golden case: its folder holds `fixture.sql`, whose head names the period ("-- periodo:
// dd/mm/yyyy dd/mm/yyyy"), the ticked boxes ("-- caselle: ChkB0 ...") and the mode ("--
// sansificio: si"), then the rows; `OPERREGI.txt` is the file the run exports and
// `messaggi.txt` the messages it logs.
void casoGolden(const QString &nome)
{
    SCOPED_TRACE(nome.toStdString());
    const QString cartella = QStringLiteral("sian/golden/") + nome + QLatin1Char('/');
    QFile f(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/") + cartella + QStringLiteral("fixture.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing fixture of " << nome.toStdString();
    const QString sql = QString::fromUtf8(f.readAll());
    const auto testa = [&sql](const QString &chiave) {
        const QRegularExpression re(QStringLiteral("^-- %1: *(.*)$").arg(chiave),
                                    QRegularExpression::MultilineOption);
        return re.match(sql).captured(1).trimmed();
    };
    const QStringList periodo = testa(QStringLiteral("periodo")).split(QLatin1Char(' '));
    ASSERT_EQ(periodo.size(), 2);

    ArchivioProva archivio;
    auto db = db::Database::open(archivio.archivioCampagna());
    svuota(*db);
    db->executeScript(sql);
    const Esito e =
        Genera(*db, opzioni(periodo[0], periodo[1],
                            testa(QStringLiteral("caselle")).split(QLatin1Char(' ')),
                            testa(QStringLiteral("sansificio")) == QLatin1String("si")));
    ASSERT_EQ(e.rifiuto, QString());
    confrontaGolden(cartella + QStringLiteral("OPERREGI.txt"), fileOperazioni(*db, archivio));
    QByteArray messaggi;
    for (const QString &m : e.messaggi.elenco()) {
        messaggi += m.toUtf8() + '\n';
        // A row in the file is warned about, never called an error.
        if (m.endsWith(QStringLiteral("(riga nel file)"))) {
            EXPECT_FALSE(m.contains(QStringLiteral("Errore"), Qt::CaseInsensitive))
                << m.toStdString();
        }
    }
    confrontaGolden(cartella + QStringLiteral("messaggi.txt"), messaggi);
}

TEST(ScrittoriSianGolden, UnCasoPerCodice)
{
    const char *const casi[] = {
        "operazione_b0",
        "operazione_b1",
        "operazione_b2",
        "operazione_t1",
        "operazione_t2",
        "operazione_t3",
        "operazione_t4",
        "operazione_t6",
        "operazione_c0_fornitore",
        "operazione_c0_deposito",
        "operazione_c3",
        "operazione_t5",
        "operazione_c4",
        "operazione_c5",
        "operazione_s0_corrispettivo",
        "operazione_s0_ddt",
        "operazione_s0_fattura",
        "operazione_s1_ddt",
        "operazione_s1_fattura",
        "operazione_s4",
        "operazione_s5",
        "operazione_s8",
        "operazione_s9",
        "operazione_t9",
        "operazione_l",
        "operazione_tl",
        "operazione_t7t8",
        "operazione_s7_sfuso",
        "operazione_s7_confezionato",
        "operazione_m1",
        "operazione_o0",
        "operazione_o1",
        "operazione_sp",
        "operazione_q",
        "operazione_g1",
        "operazione_g3_sansificio",
        "operazione_g3_frantoio",
        "operazione_tg3",
        "operazione_g8",
        "operazione_g9_sansificio",
        "operazione_g9_frantoio",
        "operazione_tg9",
    };
    for (const char *caso : casi)
        casoGolden(QString::fromLatin1(caso));
}

// A small archive with three producers and the tanks of each kind the writers meet.
class ScrittoriSian : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        svuota(*db);
        db->executeScript(QStringLiteral(
            "INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES "
            "(42, 'ROSSI', 'MARIO', 9001), (43, 'NERI', 'ELSA', NULL);"
            // ID, type, origin, PSF, MF, bio: extra virgin DOP all flags; lampante with flags;
            // not classified; virgin plain.
            "INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES "
            "(1, 2, 1, 1, 1, 1, 0), (2, 0, 0, 1, 1, 1, 0), (3, 3, 0, 0, 0, 1, 0), "
            "(4, 1, 0, 0, 0, 0, 0);"));
    }

    Esito genera(const QStringList &caselle, const QString &dal = QStringLiteral("01/11/2016"),
                 const QString &al = QStringLiteral("01/11/2016"))
    {
        return Genera(*db, opzioni(dal, al, caselle));
    }

    // A movement: number, producer, intake and milling days and times, kg of olives, class,
    // kind, tank, kg of oil, custody kg.
    void movimento(qint32 n, const QVariant &cliente, const QVariant &entrata,
                   const QVariant &molitura, double kg, const QVariant &qualita = 1,
                   const QVariant &tipoOlive = 0, const QVariant &postura = {},
                   const QVariant &kgOlio = {}, const QVariant &deposito = {},
                   const QVariant &oraMolitura = {}, const QVariant &oraEntrata = {})
    {
        db->execute(
            QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Entrata\", "
                           "\"Data Molitura\", \"Kg Olive\", QualitaOliveID, TipoOlive, IDPostura, "
                           "IDPosturaScarico, \"Kg Olio\", QuantitaBollettaCDeposito, OraMolitura, "
                           "OraEntrata) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {n, cliente, entrata, molitura, kg, qualita, tipoOlive, postura, postura, kgOlio,
             deposito, oraMolitura, oraEntrata});
    }

    ArchivioProva archivio;
    std::shared_ptr<db::Database> db;
};

// B0 groups the own movements milled on the day by class, with AP's gate; B1/B2 one record
// per own movement, coded by its tank's category, its tank fields empty when the tank is
// missing.
TEST_F(ScrittoriSian, MolituraOlivePropri)
{
    movimento(1, 0, "2016-10-30", "2016-11-01", 1000, 1, 0, 1, 150.25, {}, "10:00:00");
    movimento(2, 0, "2016-10-30", "2016-11-01 00:00:00", 600, 2, 0, 2, 90, {}, "10:00:00");
    movimento(3, 0, "2016-10-31", "2016-11-01", 400, 1, 0, 3, 60, {}, "1899-12-30 09:00:00");
    movimento(4, 0, "2016-10-31", "2016-11-01", 300, 1, 0, 4, 0, {}, "11:00:00");
    movimento(5, 0, "2016-10-31", "2016-11-01", 200, 1, 0, 77, 30, {}, "11:00:00");
    movimento(6, 0, "2016-10-31", "2016-11-01", 100, 1, 0, {}, 20, {}, {});
    movimento(7, 42, "2016-10-31", "2016-11-01", 999, 1, 0, 1, 99, {}, "08:00:00");
    movimento(8, 0, "2016-11-01", "2016-11-02", 500, 1, 0, 1, 80, {}, "08:00:00");

    const Esito e = genera({"ChkB0", "ChkB1B2"});
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList({"Postura 77 non trovata",
                           "CAUSALE B1/B2: Non è stata trovata la postura collegata al movimento "
                           "N.5",
                           "Postura  non trovata",
                           "CAUSALE B1/B2: Non è stata trovata la postura collegata al movimento "
                           "N.6"})));
    EXPECT_EQ(
        righe(campi(*db, "numero_operazione, codice_operazione, ora_operazione, scarico_olive, "
                         "carico_olio_sfuso, id_recipiente, categoria_olio, origine_macroarea, "
                         "flag_PSF, flag_EF, flag_bio, flag_bio_fo")),
        righe(QStringList({// no time first, then B0 at 00:00:02 in class order
                           "1|B1|||20|||||||", "2|B0|00:00:02|2000||||1||||",
                           "3|B0|00:00:02|600||||13||||",
                           "4|B2|09:00:00||60|3|3|1|||X|", // not classified: B2
                           "5|B1|10:00:00||150.25|1|2|12|X|X|X|",
                           "6|B1|10:00:00||90|2|4|||||", // lampante: kept, no flags
                           "7|B1|11:00:00||0|4|1|1||||", "8|B1|11:00:00||30|||||||"})));

    // A first class totalling 0 stops B0 for the day, not B1/B2.
    db->execute(QStringLiteral("DELETE FROM Movimenti"));
    movimento(1, 0, "2016-10-30", "2016-11-01", 0, {}, 0, 4, 10, {}, "10:00:00");
    movimento(2, 0, "2016-10-30", "2016-11-01", 500, 1, 0, 4, 70, {}, "10:00:00");
    genera({"ChkB0", "ChkB1B2"});
    EXPECT_EQ(righe(campi(*db, "codice_operazione, carico_olio_sfuso")),
              righe(QStringList({"B1|10", "B1|70"})));
}

// T1 on the intake day, T2 on the milling day, each with the producer's code and the organic
// flag alone; a producer missing or without a code is reported and the record written with 0.
TEST_F(ScrittoriSian, OliveDiProduttori)
{
    movimento(1, 42, "2016-11-01", "2016-11-02", 800, 2, 1, 1, 120, {}, "16:00:00", "09:00:00");
    movimento(2, 43, "2016-11-01", "2016-11-01", 300, 1, 0, 1, 45, {}, "15:00:00", "08:00:00");
    movimento(3, 55, "2016-11-02", {}, 200, 1, 0, {}, {}, {}, {}, "10:00:00");
    movimento(4, 0, "2016-11-01", "2016-11-01", 700, 1, 0, 1, 100, {}, "12:00:00", "07:00:00");

    const Esito e = genera({"ChkT1", "ChkT2"}, "01/11/2016", "02/11/2016");
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList({"Codice soggetto Obbligatorio", "Codice soggetto Obbligatorio",
                           "Produttore 55 non trovato",
                           "Causale T1: Non è stato trovato il produttore collegato al movimento "
                           "N.3",
                           "Codice soggetto Obbligatorio"})));
    EXPECT_EQ(
        righe(campi(*db, "data_operazione, numero_operazione, codice_operazione, "
                         "id_fornitore_cliente_terzista, carico_olive_giornaliero, scarico_olive, "
                         "origine_macroarea, flag_bio, flag_bio_fo, flag_conto_terzi")),
        righe(QStringList({"2016-11-01|1|T1|0|300||1|||X", "2016-11-01|2|T1|9001|800||13|X||X",
                           "2016-11-01|3|T2|0||300|1|||X", "2016-11-02|1|T1|0|200||1|||X",
                           "2016-11-02|2|T2|9001||800|13|X||X"})));
}

// T4 for oil left in custody only, with the tank; a missing tank still writes the record,
// with empty tank fields.
TEST_F(ScrittoriSian, OlioInDeposito)
{
    movimento(1, 42, "2016-10-31", "2016-11-01", 800, 1, 0, 1, 300, 120, "16:00:00");
    movimento(2, 42, "2016-10-31", "2016-11-01", 800, 1, 0, 1, 300, 0, "16:00:00");
    movimento(3, 42, "2016-10-31", "2016-11-01", 800, 1, 0, 88, 300, 50.5, "17:00:00");
    movimento(4, 0, "2016-10-31", "2016-11-01", 800, 1, 0, 1, 300, 90, "17:00:00");

    const Esito e = genera({"ChkT4"});
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList({"Postura 88 non trovata",
                           "Causale T4: Non è stata trovata la postura collegata al movimento "
                           "N.3 del produttore con codice 42"})));
    EXPECT_EQ(
        righe(campi(*db, "numero_operazione, codice_operazione, carico_olio_sfuso, id_recipiente, "
                         "categoria_olio, origine_macroarea, flag_PSF, flag_PSF_fo, "
                         "flag_conto_terzi, id_fornitore_cliente_terzista")),
        righe(QStringList({"1|T4|120|1|2|12|X||X|9001", "2|T4|50.5||||||X|9001"})));
}

// T3 takes the movement's category and flags (with their end-of-operation twins) and no tank;
// T6 the unloading tank's. A row without a kind, a purchase row and a withdrawal row are read
// alike; skipped rows do not take a number.
TEST_F(ScrittoriSian, RitiriDiOlio)
{
    const auto mov = [&](qint32 n, qint32 cliente, const QVariant &tipoOlio, qint32 tipoOlive,
                         bool freddo, bool psf, const QVariant &posturaScarico) {
        db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, TipoOlio, "
                                   "TipoOlive, MolituraFreddo, PSF, IDPosturaScarico) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?)"),
                    {n, cliente, tipoOlio, tipoOlive, freddo, psf, posturaScarico});
    };
    mov(1, 42, 2, 1, true, false, {}); // extra virgin, organic, cold extracted
    mov(2, 42, 0, 1, true, true, {});  // lampante
    mov(3, 43, 3, 1, true, true, {});  // not classified
    mov(4, 42, 2, 0, false, false, 3); // its tank: not classified, organic
    mov(5, 42, 2, 0, false, false, {});
    mov(6, 42, 2, 0, false, false, 66);
    mov(7, 55, 2, 0, false, false, 4);
    const auto scarico = [&](qint32 n, const QVariant &ora, const QVariant &immediato, double olio,
                             qint32 nddt, const QVariant &tipo, qint32 qualita = 1) {
        db->execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, "
                                   "RITIROIMMEDIATO, Olio, NDDT, TipoDocumento, QualitaOliveID) "
                                   "VALUES (?, '2016-11-01', ?, ?, ?, ?, ?, ?)"),
                    {n, ora, immediato, olio, nddt, tipo, qualita});
    };
    scarico(1, "09:00:00", 1, 180, 31, "DDT", 2);
    scarico(2, "09:00:00", 1, 50, 32, {});
    scarico(3, "09:00:00", 1, 40, 33, "DDT");
    scarico(4, "10:00:00", 0, 70, 34, "RICEVUTA");
    scarico(5, "10:00:00", 0, 60, 35, "DDT");     // no unloading tank: nothing, silently
    scarico(6, "10:00:00", 0, 60, 36, "DDT");     // tank missing: two messages, no record
    scarico(99, "10:00:00", 0, 60, 37, "DDT");    // movement missing
    scarico(7, "10:00:00", 0, 25, 38, "FATTURA"); // producer missing: written with 0
    scarico(4, "10:00:00", 0, 30, 34, "DDT");     // a second movement of document 34

    const Esito e = genera({"ChkT3T6"});
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList({"Codice soggetto Obbligatorio", "Postura 66 non trovata",
                           "Causale T6: Non è stata trovata la postura collegata al movimento "
                           "N.6 del produttore con codice 42",
                           "Causale T3/T6: Il movimento numero 99 collegato ad un movimento di "
                           "scarico, non è stato trovato",
                           "Produttore 55 non trovato",
                           "Causale T3 o T6: Non è stato trovato il produttore collegato al "
                           "movimento N.7",
                           "Codice soggetto Obbligatorio"})));
    EXPECT_EQ(
        righe(campi(*db, "numero_operazione, codice_operazione, numero_doc, data_doc, "
                         "id_fornitore_cliente_terzista, id_recipiente, categoria_olio, "
                         "origine_macroarea, carico_olio_sfuso, scarico_olio_sfuso, flag_bio, "
                         "flag_bio_fo, flag_EF, flag_EF_fo, flag_PSF, flag_PSF_fo")),
        righe(QStringList(
            {"1|T3|31|2016-11-01|9001||2|13|180|180|X|X|X|X||",
             "2|T3|32|2016-11-01|9001||4||50|50||||||", "3|T3|33|2016-11-01|0||3|1|40|40||||||",
             "4|T6|34|2016-11-01|9001|3|3|1||70|X|||||", "5|T6|38|2016-11-01|0|4|1|1||25||||||",
             "6|T6|34|2016-11-01|9001|3|3|1||30|X|||||"})));
}

// Each message names its row (day, operation code, document or lot, tank) and says whether the
// row is in the file; the rows left out are counted for the preview. A T5 purchase into a
// packaged tank is written with its error; a withdrawal of a lot that no longer exists and one
// from a tank that does not exist are left out. The wording is kept in a golden file.
TEST_F(ScrittoriSian, MessaggiCheNominanoLaRiga)
{
    db->executeScript(QStringLiteral(
        "INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES "
        "(5, 1, 0, 0, 0, 0, 1);"
        "INSERT INTO Fornitori (Codice, Cognome, CodiceSoggettoSIAN) VALUES (7, 'OLEARIA', 9100);"
        "INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, "
        "CONTOLAVORAZIONE) VALUES (1, 601, '2016-11-01', '08:00:00', 'T5', '7', 0);"
        "INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta, Lotto) VALUES "
        "(1, 5, 10, 'L16A');"
        "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, Olio, NDDT, "
        "RITIROIMMEDIATO) VALUES (99, '2016-11-01', '09:00:00', 20, 12, 0), "
        "(1, '2016-11-01', '10:00:00', 30, 13, 0);"));
    movimento(1, 42, "2016-10-30", "2016-10-31", 500, 1, 0, 66, 80, 80);
    const Esito e = genera({"ChkC0C3T5", "ChkT3T6"});
    EXPECT_EQ(e.escluse, 2);
    EXPECT_EQ(e.righe, 1);
    QByteArray messaggi;
    for (const QString &m : e.messaggi.elenco())
        messaggi += m.toUtf8() + '\n';
    messaggi += RiepilogoRighe(e.righe, e.escluse).toUtf8() + '\n';
    confrontaGolden(QStringLiteral("sian/golden/messaggi_righe/messaggi.txt"), messaggi);
}

// The oil loads' misses: a tank or a subject not found is reported with the document or
// movement and the record written with empty fields; custody oil of the mill's own lots, or
// bought on another day, gives nothing.
TEST_F(ScrittoriSian, CarichiDiOlioNonTrovati)
{
    db->executeScript(QStringLiteral(
        "INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, "
        "CONTOLAVORAZIONE) VALUES (1, 601, '2016-11-01', '08:00:00', 'C3', '99', 0), "
        "(2, 602, '2016-11-01 00:00:00', '08:00:00', 'C5', NULL, 0), "
        "(3, 603, '2016-11-02', '08:00:00', 'C0', '7', 0);"
        "INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta) VALUES (1, 55, 10), "
        "(2, 2, 20), (3, 1, 30);"
        "INSERT INTO Movimenti (NMovimento, ClienteID, OlioAcquistato, DataAcquistoOlio, "
        "\"Data Molitura\", OraMolitura, Molenda, IDPosturaMolenda) VALUES "
        "(1, 0, 50, '2016-11-01', NULL, NULL, 0, NULL), "
        "(2, 42, 50, '2016-11-02', NULL, NULL, 0, NULL), "
        "(3, 43, 0, NULL, '2016-11-01', '12:00:00', 12.5, 77), "
        "(4, 0, 0, NULL, '2016-11-01', '13:00:00', 8, 4);"));

    const Esito e = genera({"ChkC0C3T5", "ChkC4", "ChkC5"});
    EXPECT_EQ(righe(testi(e.messaggi.elenco())),
              righe(QStringList(
                  {"Postura 55 non trovata",
                   "Causale C0/C3/T5: Non è stata trovata la postura collegata al documento di "
                   "acquisto olio terzi N.601",
                   "Fornitore 99 non trovato",
                   "Causale C0/C3/T5: Non è stato trovato il fornitore collegato al documento di "
                   "acquisto olio terzi N.601",
                   "Codice soggetto Obbligatorio", "Postura 77 non trovata",
                   "Causale C4: Non è stata trovata la postura molenda collegata al movimento N.3",
                   "Codice soggetto Obbligatorio", "Produttore 0 non trovato",
                   "Causale C4: Non è stato trovato il produttore collegato al movimento N.4",
                   "Codice soggetto Obbligatorio", "Fornitore 0 non trovato",
                   "Causale C5: Non è stato trovato il fornitore collegato al documento di "
                   "acquisto olio terzi N.602",
                   "Causale C5: Non è stato definito lo stabilimento per il fornitore"})));
    EXPECT_EQ(righe(campi(*db, "codice_operazione, numero_doc, id_fornitore_cliente_terzista, "
                               "id_recipiente, categoria_olio, origine_macroarea, "
                               "carico_olio_sfuso, id_stabilimento_prov_dest")),
              righe(QStringList(
                  {"C3|601|0||||10|", "C5|602||2|4||20|", "C4||0||||12.5|", "C4||0|4|1|1|8|"})));
}

// Sales with no customer code are customers not found: reported, written with code 0, an
// immediate invoice as S0 with its error line. A takings row reports a missing tank by the
// lookup alone. A batch code over 20 characters is staged whole and stops the file.
TEST_F(ScrittoriSian, VenditeSenzaClienteELottoTroppoLungo)
{
    db->executeScript(QStringLiteral(
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN) VALUES "
        "(21, 'OLEARIA SRL', '01234567891', 7001);"
        "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, Ora, IdClienteEsterno, "
        "CausaleScarico) VALUES (1, 410, '2016-11-01', '08:00:00', NULL, 'CE'), "
        "(2, 411, '2016-11-01', '09:00:00', '', 'T9'), "
        "(3, 412, '2016-11-01', '10:00:00', '21', 'S9');"
        "INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita, Lotto) VALUES "
        "(1, 1, 10, NULL), (2, 2, 20, 'T9'), (3, 2, 30, '123456789012345678901');"
        "INSERT INTO FattureVenditaOlio (ID, NFattura, Data, Ora, TipoDoc, IDClienteEsterno) "
        "VALUES (1, 320, '2016-11-01', '11:00:00', 'Fattura', NULL), "
        "(2, 321, '2016-11-01', '12:00:00', 'Corrispettivo', '21');"
        "INSERT INTO FattureVenditaOlio_Tab (IDFattura, IDPostura, Qta, Lotto, Immediata) "
        "VALUES (1, 1, 40, NULL, 'SI'), (2, 99, 50, 'C', 'SI');"));

    const Esito e = genera({"ChkS0", "ChkS1", "ChkS9", "ChkT9"});
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList(
            {// T9 runs among the mill's writers, before the common ones
             "Cliente  non trovato",
             "Causale T9: Non è stato trovato il cliente collegato al ddt restituzione olio "
             "confezionato N.411",
             "Codice soggetto Obbligatorio", "Postura 99 non trovata", "Cliente  non trovato",
             "Causale S1: Non è stato trovato il cliente collegato al ddt di vendita olio N.410",
             "Codice soggetto Obbligatorio", "Cliente  non trovato",
             "Causale S1: Non è stato trovato il cliente collegato alla fattura immediata di "
             "vendita olio N.320",
             "Causale S0: Attenzione! Non è possibile vendere olio sfuso al consumatore finale. Il "
             "cliente associato alla fattura di vendita olio numero 320 non è titolare di "
             "partita IVA",
             "Codice soggetto Obbligatorio",
             "Giorno 01/11/2016, operazione 3, S9: campo 28 (Lotto, posizione 435) "
             "\"123456789012345678901\": più lungo di 20 caratteri"})));
    EXPECT_EQ(righe(campi(*db, "codice_operazione, numero_doc, id_fornitore_cliente_terzista, "
                               "id_recipiente, scarico_olio_sfuso, scarico_olio_conf, lotto")),
              righe(QStringList({"S0|410|0|1|10||", "T9|411|0|||22|T9",
                                 "S9|412||||33|123456789012345678901", "S0|320|0|1|40||",
                                 // takings from a tank not found: bulk, as every sale
                                 "S0||7001||50||"})));
    // The export checks the staged rows the same way and refuses the file.
    EXPECT_EQ(ProblemiDaInviare(*db), QStringList{e.messaggi.elenco().last()});
    EXPECT_EQ(Invio(*db).problemi(), QStringList{e.messaggi.elenco().last()});
}

// Tank operations with empty tanks are tanks not found; an empty or -1 category (no
// selection) stays empty, which the file writes as "00", and never reads as lampante.
TEST_F(ScrittoriSian, OperazioniSuPostureVuote)
{
    db->execute(QStringLiteral("DELETE FROM TrasferimentoOlio"));
    db->executeScript(QStringLiteral(
        "INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, "
        "VecchioTipoOlio, NuovoTipoOlio) VALUES "
        "('2016-11-01', '10:00:00', 'Perdite o cali di olio', NULL, NULL, 5, 2, 2), "
        "('2016-11-01', '11:00:00', 'Trasferimento', 1, NULL, 50, -1, NULL), "
        "('2016-11-01', '12:00:00', 'Cambio Categoria', 4, NULL, 70, -1, 2), "
        "('2016-11-01', '13:00:00', 'Trasferimento a mano', 1, 4, 70, 2, 2);"));

    const Esito e = genera({"ChkM1", "ChkO0O1", "ChkSP"});
    EXPECT_EQ(
        righe(testi(e.messaggi.elenco())),
        righe(QStringList({"Postura  non trovata",
                           "Causale M1: Non è stata trovata la postura destinazione collegata al "
                           "movimento di trasferimento del 01/11/2016",
                           "Postura  non trovata",
                           "Causale SP: Non è stata trovata la postura collegata al movimento "
                           "perdite/cali di olio del 01/11/2016"})));
    EXPECT_EQ(righe(campi(*db, "codice_operazione, id_recipiente, id_recipiente_dest, "
                               "categoria_olio, categoria_olio_fo, origine_macroarea, "
                               "origine_macroarea_fo, flag_bio, flag_bio_fo")),
              righe(QStringList({"SP||||||||", "M1|1||||12|||", "O1|4|||2|1|1||"})));
    QStringList linee;
    for (const auto &r : RigheDaInviare(*db))
        linee << TracciatiSian::riga(Tracciato::Operazioni, r).split(QLatin1Char(';')).at(14);
    EXPECT_EQ(linee, QStringList({"00", "00", "00"}));
}

// A small season with every box ticked: each day's records in time order, ties in writer
// order, numbers restarting each day; a custody purchase row and a withdrawal row of one day
// both give T3/T6. The pomace plant's mode runs only its own writers.
// The small season of two days that meets every writer: own and producers' lots taken in and
// milled with custody and fee, a custody purchase with its document, a withdrawal, transport
// documents, a tank operation and a pomace document.
void piccolaStagione(db::Database &db)
{
    db.executeScript(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES "
        "(7, 'BIANCHI', 'LUCA', 4455);"
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, "
        "Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001');"
        "INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SUD', 6005);"
        // Day 1: own olives in and milled, a producer's lot in, milled, custody and fee.
        "INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Entrata\", OraEntrata, "
        "\"Data Molitura\", OraMolitura, \"Kg Olive\", QualitaOliveID, OliveAcquistate, "
        "IDPostura, IDPosturaScarico, \"Kg Olio\", QuantitaBollettaCDeposito, Molenda, "
        "IDPosturaMolenda, Nocciolino) VALUES "
        "(1, 0, '2016-11-01', '07:00:00', '2016-11-01', '09:00:00', 1000, 1, 0, 1, 1, 150, 0, "
        "0, NULL, 40), "
        "(2, 42, '2016-11-01', '08:00:00', '2016-11-01', '09:00:00', 800, 1, 0, 1, 4, 120, 100, "
        "10, 4, 0);"
        // Day 2: the producer's oil bought by the mill and withdrawn, one row each.
        "UPDATE Movimenti SET OlioAcquistato = 20, DataAcquistoOlio = '2016-11-02', "
        "OraAcquistoOlio = '10:00:00' WHERE NMovimento = 2;"
        "INSERT INTO DocAcquisto (IDMovimento, NDOC, DATADOC, IDPostura) VALUES "
        "(2, 71, '2016-11-02', 1);"
        "INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, RITIROIMMEDIATO, Olio, "
        "NDDT, TipoDocumento) VALUES (2, '2016-11-02', '10:00:00', 0, 20, 71, 'AUTOFATTURA'), "
        "(2, '2016-11-02', '10:00:00', 0, 80, 72, 'DDT');"
        "INSERT INTO \"DDT Vendita Olio\" (ID, NDDT, Data, Ora, IdClienteEsterno, "
        "CausaleScarico, LOTTO) VALUES (1, 501, '2016-11-02', '10:00:00', '21', 'S4', NULL), "
        "(2, 502, '2016-11-02', '09:30:00', '21', 'CE', NULL);"
        "INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita) VALUES (1, 1, 30), "
        "(2, 1, 40);"
        "INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, "
        "VecchioTipoOlio, NuovoTipoOlio) VALUES ('2016-11-02', NULL, 'Trasferimento', 1, 4, 5, "
        "2, 1);"
        "INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, "
        "QuantitaAccertata, CTerzi) VALUES (60, '2016-11-02', '10:00:00', 'CS', 5, 900, 0);"));
}

TEST_F(ScrittoriSian, PiccolaStagione)
{
    piccolaStagione(*db);

    QStringList tutte;
    for (const Causale &c : Causali())
        tutte << QString::fromLatin1(c.casella);
    const Esito e = genera(tutte, "01/11/2016", "02/11/2016");
    EXPECT_EQ(righe(e.messaggi.elenco()), std::string()) << righe(e.messaggi.elenco());
    EXPECT_EQ(
        righe(campi(*db, "data_operazione, numero_operazione, id, codice_operazione")),
        righe(QStringList(
            {"2016-11-01|1|1|AP", "2016-11-01|2|2|B0", "2016-11-01|3|3|T1", "2016-11-01|4|4|B1",
             "2016-11-01|5|5|T2", "2016-11-01|6|6|T4", "2016-11-01|7|7|C4",
             // no time first; at 10:00 the mill's writers before the common
             "2016-11-02|1|8|M1", "2016-11-02|2|9|S1", "2016-11-02|3|10|T6", "2016-11-02|4|11|T6",
             "2016-11-02|5|12|G3", "2016-11-02|6|13|C0", "2016-11-02|7|14|S4"})));

    // The pomace plant's mode: G1, G3, G8 and then the common writers; pits at the day's end.
    Opzioni o = opzioni("01/11/2016", "02/11/2016", tutte, true);
    EXPECT_EQ(Genera(*db, o).rifiuto, QString());
    EXPECT_EQ(righe(campi(*db, "data_operazione, numero_operazione, codice_operazione")),
              righe(QStringList({"2016-11-01|1|G8", "2016-11-01|2|C4", "2016-11-01|3|G9",
                                 "2016-11-02|1|M1", "2016-11-02|2|S1", "2016-11-02|3|C0",
                                 "2016-11-02|4|S4"})));
}

// The run reads only what its ticked writers use: each box ticked alone stages exactly the
// records and messages it stages among all the others, in both modes, so that no writer misses
// a row its read left out (numbers and ids aside, which depend on the others).
TEST_F(ScrittoriSian, OgniCasellaDaSolaComeTraLeAltre)
{
    piccolaStagione(*db);
    QStringList colonne = TracciatiSian::colonne(Tracciato::Operazioni);
    colonne.removeAll(QStringLiteral("id"));
    colonne.removeAll(QStringLiteral("numero_operazione"));
    const QString elenco = colonne.join(QStringLiteral(", "));
    QStringList tutte;
    for (const Causale &c : Causali())
        tutte << QString::fromLatin1(c.casella);
    for (const bool sansificio : {false, true}) {
        SCOPED_TRACE(sansificio ? "sansificio" : "frantoio");
        const Esito insieme = Genera(*db, opzioni("01/11/2016", "02/11/2016", tutte, sansificio));
        QStringList attese = campi(*db, elenco);
        QStringList messaggiAttesi = insieme.messaggi.elenco();
        ASSERT_FALSE(attese.isEmpty());
        QStringList sole, messaggiSoli;
        for (const QString &casella : tutte) {
            SCOPED_TRACE(casella.toStdString());
            const Esito e = Genera(*db, opzioni("01/11/2016", "02/11/2016", {casella}, sansificio));
            ASSERT_EQ(e.rifiuto, QString());
            sole << campi(*db, elenco);
            messaggiSoli << e.messaggi.elenco();
        }
        attese.sort();
        sole.sort();
        messaggiAttesi.sort();
        messaggiSoli.sort();
        EXPECT_EQ(righe(sole), righe(attese));
        EXPECT_EQ(righe(messaggiSoli), righe(messaggiAttesi));
    }
}

} // namespace
