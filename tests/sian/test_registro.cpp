// The register's generation run on small archives: its refusals, the numbering, the day
// boundaries, the olive intake writers, the per-connection staging, the record helpers, and
// the naming and writing of the files.
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

using namespace RegistroOli;
using RecordSian::Record;
using TracciatiSian::Tracciato;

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

// An own-account movement: bought or not, its class, kg, seller, kind and purchase number.
void movimento(db::Database &db, qint32 n, const QString &data, double kg, const QVariant &qualita,
               bool acquistate = false, const QVariant &venditore = {},
               const QVariant &tipoOlive = {}, const QVariant &nDoc = {}, qint32 cliente = 0)
{
    riga(db, QStringLiteral("Movimenti"),
         {"NMovimento", "ClienteID", "Data Entrata", "Kg Olive", "QualitaOliveID",
          "OliveAcquistate", "CodVenditoreOlive", "TipoOlive", "NDocAcquistoOlive"},
         {n, cliente, data, kg, qualita, acquistate ? 1 : 0, venditore, tipoOlive, nDoc});
}

class RegistroSian : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db = db::Database::open(archivio.archivioCampagna());
        db->executeScript(QStringLiteral(
            "DELETE FROM Movimenti; DELETE FROM Fornitori; DELETE FROM DocAcquistoOlive; "
            "DELETE FROM RicevuteAcquistoOlive;"));
        riga(*db, QStringLiteral("Fornitori"), {"Codice", "Cognome", "Nome", "CodiceSoggettoSIAN"},
             {7, "BIANCHI", "LUCA", 4455});
        riga(*db, QStringLiteral("Fornitori"), {"Codice", "Cognome", "Nome"}, {8, "VERDI", "ANNA"});
    }

    Opzioni opzioni(const QString &dal, const QString &al, const QString &primo = "1")
    {
        Opzioni o;
        o.dal = dal;
        o.al = al;
        o.numeroIniziale = primo;
        o.spuntate = {QStringLiteral("ChkAP"), QStringLiteral("ChkA1")};
        o.testata = {QStringLiteral("01234567890"), QStringLiteral("12345")};
        return o;
    }

    // "day|number|id|code|kg|origin" of every staged row in id order.
    QStringList staged(db::Database &d)
    {
        QStringList righe;
        db::Statement st(
            d, QStringLiteral("SELECT data_operazione, numero_operazione, id, codice_operazione, "
                              "carico_olive_giornaliero, origine_macroarea FROM RegistroOliTel "
                              "ORDER BY id"));
        while (st.next())
            righe << QStringLiteral("%1|%2|%3|%4|%5|%6")
                         .arg(st.value(0).toString(), st.value(1).toString(),
                              st.value(2).toString(), st.value(3).toString(),
                              st.value(4).toString(), st.value(5).toString());
        return righe;
    }

    ArchivioProva archivio;
    std::shared_ptr<db::Database> db;
};

TEST_F(RegistroSian, RifiutaPeriodoENumeroNonValidi)
{
    struct Caso
    {
        const char *dal, *al, *primo, *rifiuto;
    };
    const Caso casi[] = {
        {"31/02/2016", "01/03/2016", "1", "Data non valida"},
        {"01/11/2016", "", "1", "Data non valida"},
        {"05/11/2016", "04/11/2016", "1", "La data iniziale è successiva alla data finale"},
        {"01/11/2016", "04/11/2016", "-1", "Numero operazione iniziale non valido"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.rifiuto);
        const Esito e = Genera(*db, opzioni(c.dal, c.al, c.primo));
        EXPECT_EQ(e.rifiuto, QString::fromUtf8(c.rifiuto));
        EXPECT_EQ(e.righe, 0);
    }
}

// The intake of own olives: AP per class (no class first), A1 per bought movement, day by
// day; a day with a time of day counts; days without records give nothing; numbers restart
// every day at the first number, ids run over the period.
TEST_F(RegistroSian, OliveProprieEAcquistateGiornoPerGiorno)
{
    movimento(*db, 1, "2016-11-01", 300, 1);
    movimento(*db, 2, "2016-11-01 17:45:00", 200, 2);
    movimento(*db, 3, "2016-11-01", 50, 1);
    movimento(*db, 4, "2016-11-01", 120, QVariant(), true, 7, 1, 55);
    riga(*db, QStringLiteral("DocAcquistoOlive"), {"NDoc", "DATADOC", "NMovimento"},
         {901, "2016-11-01", 4});
    movimento(*db, 5, "2016-11-03", 80, 4);
    movimento(*db, 6, "2016-11-03", 999, 1, false, {}, {}, {}, 42); // a producer's olives
    movimento(*db, 7, "2016-11-04", 80, 1);                         // outside the period

    struct Caso
    {
        const char *primo;
        QStringList attese;
    };
    const Caso casi[] = {
        {"1",
         {"2016-11-01|1|1|AP|350|1", "2016-11-01|2|2|AP|200|13", "2016-11-01|3|3|A1|120|1",
          "2016-11-03|1|4|AP|80|1"}},
        {"5",
         {"2016-11-01|5|1|AP|350|1", "2016-11-01|6|2|AP|200|13", "2016-11-01|7|3|A1|120|1",
          "2016-11-03|5|4|AP|80|1"}},
        {"",
         {"2016-11-01|0|1|AP|350|1", "2016-11-01|1|2|AP|200|13", "2016-11-01|2|3|A1|120|1",
          "2016-11-03|0|4|AP|80|1"}},
        {"12abc",
         {"2016-11-01|12|1|AP|350|1", "2016-11-01|13|2|AP|200|13", "2016-11-01|14|3|A1|120|1",
          "2016-11-03|12|4|AP|80|1"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.primo);
        const Esito e = Genera(*db, opzioni("01/11/2016", "03/11/2016", c.primo));
        EXPECT_EQ(e.rifiuto, QString());
        EXPECT_TRUE(e.messaggi.isEmpty()) << e.messaggi.elenco().join('\n').toStdString();
        EXPECT_EQ(staged(*db), c.attese);
    }
}

// A1: the supplier's code, the document or else the receipt, the organic flag; misses are
// reported and the record is written all the same, with code 0 and no document.
// The export written both ways, each checked against the golden file: straight from the
// staged rows, and from the lines the window's one read checked and laid out before the save
// dialog (no problem found, so the file may be saved).
void esportaEConfronta(db::Database &db, const QString &percorso, const QString &golden)
{
    ASSERT_EQ(ScriviDaInviare(db, percorso), QString());
    QFile diretto(percorso);
    ASSERT_TRUE(diretto.open(QIODevice::ReadOnly));
    confrontaGolden(golden, diretto.readAll());
    diretto.close();
    ASSERT_TRUE(QFile::remove(percorso));

    Invio invio(db);
    EXPECT_EQ(invio.problemi(), QStringList());
    ASSERT_EQ(invio.salva(percorso), QString());
    QFile salvato(percorso);
    ASSERT_TRUE(salvato.open(QIODevice::ReadOnly));
    confrontaGolden(golden, salvato.readAll());
    salvato.close();
    // The checked lines were moved into place: a second save of the same export writes them
    // again from the staged rows.
    const QString copia = percorso + QStringLiteral(".copia");
    ASSERT_EQ(invio.salva(copia), QString());
    QFile seconda(copia);
    ASSERT_TRUE(seconda.open(QIODevice::ReadOnly));
    confrontaGolden(golden, seconda.readAll());
}

TEST_F(RegistroSian, AcquistiConFornitoreEDocumento)
{
    movimento(*db, 1, "2016-11-02", 100, 1, true, 7, 1, 55);   // invoice
    movimento(*db, 2, "2016-11-02", 110, 2, true, 7, 2, 66);   // receipt only
    movimento(*db, 3, "2016-11-02", 120, 1, true, {}, {}, {}); // no supplier, no document
    movimento(*db, 4, "2016-11-02", 130, 1, true, 8, {}, 77);  // supplier without code
    riga(*db, QStringLiteral("DocAcquistoOlive"), {"NDoc", "DATADOC", "NMovimento"},
         {901, "2016-11-02", 1});
    riga(*db, QStringLiteral("DocAcquistoOlive"), {"NDoc", "DATADOC", "NMovimento"},
         {902, "2016-11-03", 1});
    riga(*db, QStringLiteral("RicevuteAcquistoOlive"), {"NRicevuta", "Data"}, {66, "2016-10-30"});
    riga(*db, QStringLiteral("RicevuteAcquistoOlive"), {"NRicevuta", "Data"}, {77, "2016-10-31"});

    const Esito e = Genera(*db, opzioni("02/11/2016", "02/11/2016"));
    // Each message names the day and operation of its row, which is in the file.
    QStringList testi;
    for (const QString &m : e.messaggi.elenco()) {
        EXPECT_TRUE(m.startsWith("giorno 02/11/2016, operazione A1, ")) << m.toStdString();
        EXPECT_TRUE(m.endsWith(" (riga nel file)")) << m.toStdString();
        testi << m.mid(m.indexOf(": ") + 2).chopped(int(qstrlen(" (riga nel file)")));
    }
    EXPECT_EQ(testi,
              QStringList({"Fornitore 0 non trovato",
                           "CAUSALE A1: Non è stato trovato il fornitore collegato al movimento di "
                           "acquisto olive N.3",
                           "Codice soggetto Obbligatorio",
                           "CAUSALE A1: Il documento di acquisto olive collegato al movimento n.3 "
                           "non è stato trovato",
                           "Codice soggetto Obbligatorio"}));
    QStringList righe;
    db::Statement st(*db, QStringLiteral("SELECT numero_operazione, id_fornitore_cliente_terzista, "
                                         "numero_doc, data_doc, flag_bio, origine_macroarea "
                                         "FROM RegistroOliTel ORDER BY id"));
    while (st.next()) {
        QStringList campi;
        for (int i = 0; i < 6; ++i)
            campi << st.value(i).toString();
        righe << campi.join('|');
    }
    EXPECT_EQ(righe, QStringList({"1|4455|901|2016-11-02|X|1", "2|4455|66|2016-10-30||13",
                                  "3|0||||1", "4|0|77|2016-10-31||1"}));

    // The staged AP and A1 lines, as the export writes them.
    esportaEConfronta(*db, archivio.file(QStringLiteral("a1.txt")),
                      QStringLiteral("sian/golden/operazione_a1/OPERREGI.txt"));
}

// The run finds a supplier by the code its row reads as, the first row of the registry holding
// that code winning, however the codes are stored: a number past 32 bits reads as its low bits,
// a fraction as its whole part, a text as 0.
TEST_F(RegistroSian, FornitoreCercatoComeIlRegistroLoLegge)
{
    struct Fornitore
    {
        QVariant codice;
        int sian;
    };
    struct Caso
    {
        const char *nome;
        std::vector<Fornitore> registro; // in table order
        QVariant venditore;
        const char *atteso; // the A1 row's subject code
    };
    const Caso casi[] = {
        {"whole number first", {{7, 4455}, {7.25, 1111}}, 7, "4455"},
        {"fraction first", {{7.25, 1111}, {7, 4455}}, 7, "1111"},
        {"past 32 bits first", {{4294967303LL, 1111}, {7, 4455}}, 7, "1111"},
        {"past 32 bits after", {{7, 4455}, {4294967303LL, 1111}}, 7, "4455"},
        {"text read as 0", {{QStringLiteral("BIANCO"), 2222}, {7, 4455}}, 0, "2222"},
        {"none", {{8, 4455}}, 7, "0"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db->executeScript(QStringLiteral("DELETE FROM Fornitori; DELETE FROM Movimenti;"));
        for (const Fornitore &f : c.registro)
            riga(*db, QStringLiteral("Fornitori"), {"Codice", "Cognome", "CodiceSoggettoSIAN"},
                 {f.codice, "ROSSI", f.sian});
        // Twice on the day: the second finds what the first found.
        movimento(*db, 1, "2016-11-02", 100, 1, true, c.venditore, 1, 55);
        movimento(*db, 2, "2016-11-02", 100, 1, true, c.venditore, 1, 56);
        Opzioni o = opzioni("02/11/2016", "02/11/2016");
        o.spuntate = {QStringLiteral("ChkA1")};
        Genera(*db, o);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(id_fornitore_cliente_terzista, "
                                            "'|') FROM RegistroOliTel"))
                      .toString(),
                  QStringLiteral("%1|%1").arg(QString::fromLatin1(c.atteso)));
    }
}

// The layout problems the run tells come after the writers' messages, in the rows' order, each
// row named by its day and its number as staged (numbered from the first number, again each
// day): the very messages the export's checks give on the staged rows.
TEST_F(RegistroSian, ProblemiDelTracciatoNominatiComeLeRigheNumerate)
{
    riga(*db, QStringLiteral("Fornitori"), {"Codice", "Cognome", "Nome", "CodiceSoggettoSIAN"},
         {9, "NERI", "PIA", "44;55"});
    movimento(*db, 1, "2016-11-02", 100, 1, true, 9, 1, {});
    movimento(*db, 2, "2016-11-02", 110, 1, true, 7, 1, {});
    movimento(*db, 3, "2016-11-02", 115, 2, true, 9, 1, {});
    movimento(*db, 4, "2016-11-03", 120, 2, true, 9, 1, {});

    const Esito e = Genera(*db, opzioni("02/11/2016", "03/11/2016", "5"));
    QStringList delTracciato;
    bool dopoGliAltri = true;
    for (const QString &m : e.messaggi.elenco()) {
        if (m.startsWith(QLatin1String("Giorno ")))
            delTracciato << m;
        else
            dopoGliAltri = dopoGliAltri && delTracciato.isEmpty();
    }
    EXPECT_TRUE(dopoGliAltri);
    EXPECT_EQ(delTracciato, ProblemiDaInviare(*db));
    // The rows with the supplier's code the file cannot hold, as numbered.
    QStringList nomi;
    db::Statement st(*db, QStringLiteral("SELECT data_operazione, numero_operazione FROM "
                                         "RegistroOliTel WHERE id_fornitore_cliente_terzista = "
                                         "'44;55' ORDER BY id"));
    while (st.next())
        nomi << QStringLiteral("Giorno %1, operazione %2, A1: ")
                    .arg(QDate::fromString(st.value(0).toString().left(10), Qt::ISODate)
                             .toString(QStringLiteral("dd/MM/yyyy")),
                         st.value(1).toString());
    EXPECT_EQ(nomi, QStringList({"Giorno 02/11/2016, operazione 5, A1: ",
                                 "Giorno 02/11/2016, operazione 7, A1: ",
                                 "Giorno 03/11/2016, operazione 5, A1: "}));
    ASSERT_FALSE(delTracciato.isEmpty());
    for (const QString &m : delTracciato)
        EXPECT_TRUE(std::any_of(nomi.begin(), nomi.end(), [&m](const QString &n) {
            return m.startsWith(n);
        })) << m.toStdString();
    for (const QString &n : nomi)
        EXPECT_TRUE(std::any_of(delTracciato.begin(), delTracciato.end(), [&n](const QString &m) {
            return m.startsWith(n);
        })) << n.toStdString();
}

TEST_F(RegistroSian, GiornoSenzaOlivePropriePositive)
{
    // The first group (no class) totals 0: the whole day gives no AP, as the gate reads it.
    movimento(*db, 1, "2016-11-02", 0, QVariant());
    movimento(*db, 2, "2016-11-02", 300, 1);
    movimento(*db, 3, "2016-11-03", 300, 1);
    movimento(*db, 4, "2016-11-03", 200, 2);
    const Esito e = Genera(*db, opzioni("02/11/2016", "03/11/2016"));
    EXPECT_EQ(staged(*db), QStringList({"2016-11-03|1|1|AP|300|1", "2016-11-03|2|2|AP|200|13"}));
    esportaEConfronta(*db, archivio.file(QStringLiteral("ap.txt")),
                      QStringLiteral("sian/golden/operazione_ap/OPERREGI.txt"));
}

// A cancelled run leaves the rows of the previous one; each connection stages its own.
TEST_F(RegistroSian, AnnullamentoEPostazioniSeparate)
{
    movimento(*db, 1, "2016-11-02", 300, 1);
    movimento(*db, 2, "2016-11-03", 300, 2);
    ASSERT_EQ(Genera(*db, opzioni("02/11/2016", "02/11/2016")).righe, 1);

    int chiamate = 0;
    const Esito annullato =
        Genera(*db, opzioni("02/11/2016", "03/11/2016"), [&](int giorno, int giorni) {
            EXPECT_EQ(giorni, 2);
            ++chiamate;
            return giorno < 1;
        });
    EXPECT_TRUE(annullato.annullato);
    EXPECT_EQ(chiamate, 2);
    EXPECT_EQ(staged(*db), QStringList({"2016-11-02|1|1|AP|300|1"}));

    auto altra = db::Database::open(archivio.archivioCampagna());
    ASSERT_EQ(Genera(*altra, opzioni("03/11/2016", "03/11/2016")).righe, 1);
    EXPECT_EQ(staged(*altra), QStringList({"2016-11-03|1|1|AP|300|13"}));
    EXPECT_EQ(staged(*db), QStringList({"2016-11-02|1|1|AP|300|1"}));
    // The archive's own table is left alone.
    db::Statement st(*db, QStringLiteral("SELECT COUNT(*) FROM main.RegistroOliTel"));
    st.next();
    EXPECT_EQ(st.value(0).toLongLong(), 0);
}

// Between two days the run holds no lock on the archive: another workstation saves meanwhile,
// and the run goes on.
TEST_F(RegistroSian, AltraPostazioneScriveTraDueGiorni)
{
    movimento(*db, 1, "2016-11-02", 300, 1);
    movimento(*db, 2, "2016-11-03", 300, 2);
    auto altra =
        db::Database::open(archivio.archivioCampagna(), db::Database::OpenMode::ReadWrite, 200);
    const Esito e = Genera(*db, opzioni("02/11/2016", "03/11/2016"), [&](int giorno, int) {
        if (giorno == 1) {
            EXPECT_NO_THROW(movimento(*altra, 3, "2016-11-05", 300, 1));
        }
        return true;
    });
    EXPECT_EQ(e.righe, 2);
    EXPECT_EQ(staged(*db), QStringList({"2016-11-02|1|1|AP|300|1", "2016-11-03|1|2|AP|300|13"}));
}

// The send mark through a run of clicks: after each, the rows the export reads are exactly the
// ticked ones, each with its mark, and the count agrees; a new run ticks every new row, whatever
// the previous rows' marks were; another connection's marks are its own.
TEST_F(RegistroSian, SegnoDiInvioComeEsportato)
{
    for (qint32 n = 1; n <= 3; ++n)
        movimento(*db, n, QStringLiteral("2016-11-0%1").arg(n + 1), 300, 1);
    ASSERT_EQ(Genera(*db, opzioni("02/11/2016", "04/11/2016")).righe, 3);
    auto altra = db::Database::open(archivio.archivioCampagna());
    const auto rowid = [this](qint64 id) {
        db::Statement st(*db, QStringLiteral("SELECT rowid FROM temp.RegistroOliTel WHERE id = ?"),
                         {id});
        return st.next() ? st.value(0).toLongLong() : -1;
    };
    const auto spunta = [&](qint64 id, bool invia) {
        AggiornaCella(*db, rowid(id), QStringLiteral("invia"), invia ? 1 : 0);
    };
    struct Caso
    {
        const char *nome;
        std::function<void()> clic;
        QList<qint64> inviate; // ids, in id order
        qint64 righe;
    };
    const Caso casi[] = {
        {"as staged", [] {}, {1, 2, 3}, 3},
        {"one cleared", [&] { spunta(2, false); }, {1, 3}, 3},
        {"every row deselected", [&] { SelezionaTutte(*db, false); }, {}, 3},
        {"one ticked", [&] { spunta(3, true); }, {3}, 3},
        {"ticked again", [&] { spunta(3, true); }, {3}, 3},
        {"cleared, ticked and cleared",
         [&] {
             spunta(1, false);
             spunta(1, true);
             spunta(1, false);
         },
         {3},
         3},
        {"every row selected, one cleared",
         [&] {
             SelezionaTutte(*db, true);
             spunta(1, false);
         },
         {2, 3},
         3},
        {"a new run over fewer rows",
         [&] { ASSERT_EQ(Genera(*db, opzioni("02/11/2016", "03/11/2016")).righe, 2); },
         {1, 2},
         2},
        {"another connection deselects its own",
         [&] {
             ASSERT_EQ(Genera(*altra, opzioni("02/11/2016", "02/11/2016")).righe, 1);
             SelezionaTutte(*altra, false);
         },
         {1, 2},
         2},
    };
    const int iId = TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("id"));
    const int iInvia = TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("invia"));
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        c.clic();
        QList<qint64> inviate;
        for (const TracciatiSian::Riga &r : RigheDaInviare(*db)) {
            inviate << r[size_t(iId)].toLongLong();
            EXPECT_EQ(r[size_t(iInvia)].toLongLong(), 1);
        }
        EXPECT_EQ(inviate, c.inviate);
        const Conteggio conta = Conta(*db);
        EXPECT_EQ(conta.righe, c.righe);
        EXPECT_EQ(conta.daInviare, c.inviate.size());
    }
    EXPECT_TRUE(RigheDaInviare(*altra).empty());
    EXPECT_EQ(Conta(*altra).righe, 1);
}

// The export's one read among rows of every kind: rows of usual values, rows with a value the
// file holds only through the general encoder, rows with problems before and after others. Its
// problems are the checks' own, row by row, and its file is the one written from the staged
// rows, byte for byte.
TEST_F(RegistroSian, InvioTraRigheDiOgniTipo)
{
    for (qint32 n = 1; n <= 4; ++n)
        movimento(*db, n, QStringLiteral("2016-11-0%1").arg(n + 1), 300.25 * n, n % 2 ? 1 : 2);
    const auto rowid = [this](qint64 id) {
        db::Statement st(*db, QStringLiteral("SELECT rowid FROM temp.RegistroOliTel WHERE id = ?"),
                         {id});
        return st.next() ? st.value(0).toLongLong() : -1;
    };
    struct Modifica
    {
        qint64 id;
        const char *colonna;
        QVariant valore;
    };
    struct Caso
    {
        const char *nome;
        std::vector<Modifica> modifiche;
        int problemi;
    };
    const Caso casi[] = {
        {"as staged", {}, 0},
        {"texts beyond ASCII and a date with a time",
         {{2, "lotto", QStringLiteral("perché")},
          {3, "note", QStringLiteral("OLIO € 5")},
          {4, "data_doc", "2016-11-05 10:00:00"}},
         0},
        {"a problem between usual rows", {{2, "numero_doc", "12;3"}}, 1},
        {"problems on the first and the last row, the last also beyond ASCII",
         {{1, "flag_bio", "S"}, {4, "lotto", QStringLiteral("perché;")}},
         2},
    };
    const QString diretto = archivio.file(QStringLiteral("diretto.txt"));
    const QString salvato = archivio.file(QStringLiteral("salvato.txt"));
    const auto leggi = [](const QString &percorso) {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_EQ(Genera(*db, opzioni("02/11/2016", "05/11/2016")).righe, 4);
        for (const Modifica &m : c.modifiche)
            AggiornaCella(*db, rowid(m.id), QString::fromLatin1(m.colonna), m.valore);
        Invio invio(*db);
        EXPECT_EQ(invio.problemi(), ProblemiDaInviare(*db));
        EXPECT_EQ(invio.problemi().size(), c.problemi) << invio.problemi().join('\n').toStdString();
        if (c.problemi > 0)
            continue;
        ASSERT_EQ(ScriviDaInviare(*db, diretto), QString());
        ASSERT_EQ(invio.salva(salvato), QString());
        EXPECT_EQ(leggi(salvato), leggi(diretto));
        EXPECT_EQ(leggi(salvato).count("\r\n"), 4);
    }
}

// Ties keep the writers' order, a record without a time comes first, ids go past 32,767.
// The dates the register window proposes: after a send, the day after it; with nothing sent
// yet, the season's first day, unless the working date lies before it or there is no season.
TEST(DateSian, DalProposto)
{
    struct Caso
    {
        const char *nome;
        const char *ultimo;
        const char *campagna;
        const char *al;
        const char *dal;
    };
    const Caso casi[] = {
        {"PrimoInvio", "", "2016/2017", "15/11/2016", "01/09/2016"},
        {"PrimoInvioSecondoAnno", "", "2016/2017", "20/02/2017", "01/09/2016"},
        {"LavoroPrimaDellaCampagna", "", "2016/2017", "20/08/2016", "20/08/2016"},
        {"CampagnaNonValida", "", "2016", "15/11/2016", "15/11/2016"},
        {"DopoUnInvio", "31/10/2016", "2016/2017", "15/11/2016", "01/11/2016"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const Date d = DateProposte(QString::fromLatin1(c.ultimo), QString::fromLatin1(c.al),
                                    QString::fromLatin1(c.al),
                                    InizioCampagna(QString::fromLatin1(c.campagna)));
        EXPECT_EQ(d.dal, QString::fromLatin1(c.dal));
        EXPECT_EQ(d.al, QString::fromLatin1(c.al));
    }
}

// One series across the seasons' turn: a send recorded from a closed season's copy advances the
// mill's current archive too, whose counter only rises and whose last date only moves on; the
// copy proposes the higher of the two counters.
TEST(SerieSian, InvioDallaCampagnaChiusa)
{
    struct Caso
    {
        const char *nome;
        const char *progressivo, *data;         // the current archive's, before the send
        const char *proposto;                   // what the copy (at "2") proposes
        const char *inviato, *allaData;         // what the copy records
        const char *progressivoDopo, *dataDopo; // the current archive's, after it
    };
    const Caso casi[] = {
        {"SerieFermaAllaChiusura", "2", "11/11/2026", "2", "3", "12/11/2026", "3", "12/11/2026"},
        {"CorrenteGiaOltre", "5", "20/11/2026", "5", "6", "12/11/2026", "6", "20/11/2026"},
        {"CorrenteMaiInviato", "", "", "2", "3", "12/11/2026", "3", "12/11/2026"},
        {"ProgressivoAPiuCifre", "10", "11/11/2026", "10", "11", "12/11/2026", "11", "12/11/2026"},
    };
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto apri = [&](const char *nome) {
            const QString file = cartella.filePath(QLatin1String(c.nome) + QLatin1String(nome));
            auto db = db::Database::open(file, db::Database::OpenMode::Create);
            db->execute("CREATE TABLE Parametri (SIANREGISTRO_PROGINVIO TEXT, "
                        "DataUltimoInvioSian TEXT)");
            return db;
        };
        auto chiusa = apri("_chiusa.tvr");
        auto corrente = apri("_corrente.tvr");
        chiusa->execute("INSERT INTO Parametri VALUES ('2', '11/11/2026')");
        corrente->execute("INSERT INTO Parametri VALUES (?, ?)",
                          {QString::fromLatin1(c.progressivo), QString::fromLatin1(c.data)});
        // The progressive the copy's send panel proposes.
        EXPECT_EQ(ProgressivoDellaSerie(QStringLiteral("2"), corrente.get()), c.proposto);
        RegistraInvio(*chiusa, QString::fromLatin1(c.inviato), QString::fromLatin1(c.allaData),
                      corrente.get());
        const auto riga = [](db::Database &db) {
            db::Statement st(db, "SELECT SIANREGISTRO_PROGINVIO, DataUltimoInvioSian FROM "
                                 "Parametri");
            return st.next() ? st.value(0).toString() + u'|' + st.value(1).toString() : QString();
        };
        EXPECT_EQ(riga(*corrente), QLatin1String(c.progressivoDopo) + u'|' + c.dataDopo);
        EXPECT_EQ(riga(*chiusa), QLatin1String(c.inviato) + u'|' + c.allaData);
        EXPECT_FALSE(corrente->inTransaction());
    }
}

TEST(NumerazioneSian, OrdineENumeriOltre16Bit)
{
    RecordSian::Testata t{QStringLiteral("X"), QStringLiteral("1")};
    std::vector<Record> records;
    const QDate d1(2016, 11, 1), d2(2016, 11, 2);
    records.push_back(RecordSian::NuovoRecord(t, "B0", 1, d1, "00:00:02"));
    records.push_back(RecordSian::NuovoRecord(t, "AP", 2, d1, "00:00:01"));
    records.push_back(RecordSian::NuovoRecord(t, "A1", 3, d1, "00:00:01"));
    records.push_back(RecordSian::NuovoRecord(t, "S0", 4, d1, ""));
    for (qint32 i = 0; i < 40000; ++i)
        records.push_back(RecordSian::NuovoRecord(t, "AP", i + 1, d2, "10:00:00"));
    Numera(records, 1);
    QStringList primi;
    for (int i = 0; i < 4; ++i)
        primi << records[static_cast<std::size_t>(i)].valore("codice_operazione").toString() +
                     QLatin1Char(':') +
                     records[static_cast<std::size_t>(i)].valore("numero_operazione").toString();
    EXPECT_EQ(primi, QStringList({"S0:1", "AP:2", "A1:3", "B0:4"}));
    EXPECT_EQ(records.back().valore("id").toInt(), 40004);
    EXPECT_EQ(records.back().valore("numero_operazione").toInt(), 40000);
}

// A day's records are given in the order and with the numbers Numera gives them, whatever their
// times (none, short, longer than eight characters, not ASCII), days and count: a busy day whose
// values pass the first megabyte, kept partly in a temporary file, and then a small day in the
// same object, as the run uses it day after day.
TEST(NumerazioneSian, GiornoGrandeComeNumera)
{
    using RecordSian::Colonna;
    RecordSian::Testata t{QStringLiteral("X"), QStringLiteral("1")};
    const QDate giorni[] = {QDate(2016, 11, 2), QDate(2016, 11, 2), QDate(2016, 11, 2),
                            QDate(2016, 11, 3), QDate()};
    const char *const ore[] = {"",    "00:00:01",      "10:00:00", "10:00:00.5",
                               "9:5", "ore 9\xc3\xa8", "10:00:00", "00:00:01x"};
    const auto posto = [](Colonna c) {
        return static_cast<std::size_t>(c);
    };
    RecordGiorno giorno;
    qint32 id = 1;
    for (const int quanti : {3000, 50}) {
        SCOPED_TRACE(quanti);
        std::vector<Record> attesi;
        for (int i = 0; i < quanti; ++i) {
            Record r = RecordSian::NuovoRecord(t, i % 2 ? "AP" : "B0", (i * 7) % 11, giorni[i % 5],
                                               QString::fromUtf8(ore[(i / 5) % 8]));
            // About 700 bytes each: the busy day passes the megabyte kept in memory.
            r.imposta(Colonna::note, QString(600, QLatin1Char('a' + i % 26)) + QString::number(i));
            attesi.push_back(r);
            giorno.aggiungi(std::move(r));
        }
        const qint32 primoId = id;
        giorno.numera(5, id);
        EXPECT_EQ(id, primoId + quanti);
        Numera(attesi, 5);
        std::size_t k = 0;
        giorno.perOgni([&](const db::ValoreColonna *v, const QStringList &problemi) {
            ASSERT_LT(k, attesi.size());
            const Record &a = attesi[k++];
            const auto testo = [&](Colonna c) {
                const db::ValoreColonna &x = v[posto(c)];
                return x.tipo == db::ValoreColonna::Tipo::Testo
                           ? QString::fromUtf8(x.testo.data(), x.testo.size())
                           : QString();
            };
            EXPECT_EQ(v[posto(Colonna::id)].intero,
                      a.valore(Colonna::id).toLongLong() + primoId - 1);
            EXPECT_EQ(v[posto(Colonna::numero_operazione)].intero,
                      a.valore(Colonna::numero_operazione).toLongLong());
            EXPECT_EQ(testo(Colonna::note), a.valore(Colonna::note).toString());
            EXPECT_EQ(testo(Colonna::ora_operazione), a.valore(Colonna::ora_operazione).toString());
            EXPECT_EQ(testo(Colonna::data_operazione),
                      a.valore(Colonna::data_operazione).toDate().toString(Qt::ISODate));
            // The note is longer than the file takes: its problem names the row as numbered.
            ASSERT_FALSE(problemi.isEmpty());
            EXPECT_TRUE(problemi.front().startsWith(NomeRiga(a.riga()) + QStringLiteral(": ")))
                << problemi.front().toStdString();
        });
        EXPECT_EQ(k, attesi.size());
        giorno.svuota();
    }
}

// Every column a writer sets by place is the staged column of that name.
TEST(RecordSian, ColonneAlPostoDelNome)
{
    using RecordSian::Colonna;
    const std::pair<Colonna, const char *> colonne[] = {
        {Colonna::cuaa_impresa, "cuaa_impresa"},
        {Colonna::id_stabilimento_deposito, "id_stabilimento_deposito"},
        {Colonna::numero_operazione, "numero_operazione"},
        {Colonna::data_operazione, "data_operazione"},
        {Colonna::numero_doc, "numero_doc"},
        {Colonna::data_doc, "data_doc"},
        {Colonna::codice_operazione, "codice_operazione"},
        {Colonna::id_fornitore_cliente_terzista, "id_fornitore_cliente_terzista"},
        {Colonna::id_committente, "id_committente"},
        {Colonna::carico_olive_giornaliero, "carico_olive_giornaliero"},
        {Colonna::scarico_olive, "scarico_olive"},
        {Colonna::id_recipiente, "id_recipiente"},
        {Colonna::id_recipiente_dest, "id_recipiente_dest"},
        {Colonna::id_stabilimento_prov_dest, "id_stabilimento_prov_dest"},
        {Colonna::categoria_olio, "categoria_olio"},
        {Colonna::categoria_olio_fo, "categoria_olio_fo"},
        {Colonna::origine_macroarea, "origine_macroarea"},
        {Colonna::origine_specifica, "origine_specifica"},
        {Colonna::origine_macroarea_fo, "origine_macroarea_fo"},
        {Colonna::origine_specifica_fo, "origine_specifica_fo"},
        {Colonna::carico_sansa, "carico_sansa"},
        {Colonna::scarico_sansa, "scarico_sansa"},
        {Colonna::carico_olio_sfuso, "carico_olio_sfuso"},
        {Colonna::scarico_olio_sfuso, "scarico_olio_sfuso"},
        {Colonna::carico_olio_conf, "carico_olio_conf"},
        {Colonna::scarico_olio_conf, "scarico_olio_conf"},
        {Colonna::perdite_cali, "perdite_cali"},
        {Colonna::lotto, "lotto"},
        {Colonna::note, "note"},
        {Colonna::flag_conto_terzi, "flag_conto_terzi"},
        {Colonna::flag_PSF, "flag_PSF"},
        {Colonna::flag_PSF_fo, "flag_PSF_fo"},
        {Colonna::flag_EF, "flag_EF"},
        {Colonna::flag_EF_fo, "flag_EF_fo"},
        {Colonna::flag_bio, "flag_bio"},
        {Colonna::flag_bio_fo, "flag_bio_fo"},
        {Colonna::flag_in_conversione, "flag_in_conversione"},
        {Colonna::flag_in_conversione_fo, "flag_in_conversione_fo"},
        {Colonna::flag_non_etichettato, "flag_non_etichettato"},
        {Colonna::flag_non_etichettato_fo, "flag_non_etichettato_fo"},
        {Colonna::data_raccolta_olive, "data_raccolta_olive"},
        {Colonna::ora_raccolta_olive, "ora_raccolta_olive"},
        {Colonna::data_molitura_olive, "data_molitura_olive"},
        {Colonna::ora_molitura_olive, "ora_molitura_olive"},
        {Colonna::annata, "annata"},
        {Colonna::serie_collarini_dal, "serie_collarini_dal"},
        {Colonna::serie_collarini_al, "serie_collarini_al"},
        {Colonna::capacita_confezione, "capacita_confezione"},
        {Colonna::data_certificato, "data_certificato"},
        {Colonna::numero_certificato, "numero_certificato"},
        {Colonna::tipo_record, "tipo_record"},
        {Colonna::ora_operazione, "ora_operazione"},
        {Colonna::invia, "invia"},
        {Colonna::id, "id"},
    };
    ASSERT_EQ(std::size(colonne),
              static_cast<std::size_t>(TracciatiSian::colonne(Tracciato::Operazioni).size()));
    for (const auto &[colonna, nome] : colonne) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(static_cast<int>(colonna),
                  TracciatiSian::indice(Tracciato::Operazioni, QString::fromLatin1(nome)));
        RecordSian::Record r;
        r.imposta(colonna, QStringLiteral("v"));
        EXPECT_EQ(r.valore(QString::fromLatin1(nome)).toString(), QStringLiteral("v"));
    }
}

// The lookups and the derived fields, with their edge cases; a miss gives empty fields.
TEST(RecordSian, RicercheECampiDerivati)
{
    using namespace RecordSian;
    Anagrafiche a;
    a.clienti.insert(0, Soggetto{0, QVariant(), {}, {}, QStringLiteral("FRANTOIO"), {}});
    a.fornitori.insert(5,
                       Soggetto{5, 77, QStringLiteral("BIANCHI"), QStringLiteral("LUCA"), {}, {}});
    a.posture.insert(3, Postura{3, 2, 1, false, false, true, false});  // DOP extra virgin, bio
    a.posture.insert(4, Postura{4, 0, 1, true, true, true, true});     // lampante DOP
    a.posture.insert(5, Postura{5, 2, 2, false, false, false, false}); // origin "-"
    a.posture.insert(8, Postura{8, 8, 0, false, false, true, false});  // crude pomace oil

    QStringList messaggi;
    EXPECT_EQ(CercaPostura(a, "17", messaggi), nullptr);
    EXPECT_EQ(CercaFornitore(a, "", messaggi), nullptr);
    EXPECT_EQ(CercaFornitore(a, "abc", messaggi), nullptr);
    EXPECT_NE(CercaCliente(a, "0", messaggi), nullptr);
    EXPECT_EQ(CercaProduttore(a, "9", messaggi), nullptr);
    EXPECT_EQ(CercaSansificio(a, "9", messaggi), nullptr);
    EXPECT_EQ(messaggi, QStringList({"Postura 17 non trovata", "Fornitore  non trovato",
                                     "Fornitore abc non trovato", "Produttore 9 non trovato",
                                     "Sansificio 9 non trovato"}));

    const Postura *miss = CercaPostura(a, "99", messaggi);
    EXPECT_EQ(CodiceSoggetto(nullptr), "0");
    EXPECT_EQ(CategoriaPostura(miss), QString());
    EXPECT_EQ(GetOrigineMacroareaPostura(miss), QString());
    EXPECT_FALSE(IsPosturaConfezionata(miss));
    EXPECT_FALSE(IsPosturaLampante(miss));
    EXPECT_EQ(DenominazioneFornitore(CercaFornitore(a, "5", messaggi)), "BIANCHI  LUCA");

    struct Caso
    {
        const char *codice;
        bool mancante;
    };
    for (const Caso &c : {Caso{"", true}, Caso{" 0 ", true}, Caso{"0", true}, Caso{"00", false},
                          Caso{"12", false}}) {
        SCOPED_TRACE(c.codice);
        Record r;
        r.imposta("id_fornitore_cliente_terzista", c.codice);
        QStringList m;
        ControllaCodiceSoggetto(r, m);
        EXPECT_EQ(m, c.mancante ? QStringList{"Codice soggetto Obbligatorio "} : QStringList());
    }
    for (const auto &[argomento, atteso] : std::vector<std::pair<QString, QString>>{
             {"0", "4"}, {"4", "8"}, {"2", "2"}, {" 3 ", "3"}}) {
        SCOPED_TRACE(argomento.toStdString());
        EXPECT_EQ(CategoriaOlioSian(argomento), atteso);
    }
    EXPECT_EQ(GetOrigineMacroareaPostura(&a.posture[3]), "12");
    EXPECT_EQ(GetOrigineMacroareaPostura(&a.posture[4]), "");
    EXPECT_EQ(GetOrigineMacroareaPostura(&a.posture[5]), "1");
    EXPECT_EQ(GetOrigineMacroareaOlive(2), "13");
    EXPECT_EQ(GetOrigineMacroareaOlive(4), "1");
    EXPECT_EQ(GetOrigineMacroareaOlive(QVariant()), "1");

    struct Flag
    {
        qint32 postura;
        const char *codice;
        const char *bio, *bioFo;
    };
    for (const Flag &f : {Flag{3, "O1", "X", "X"}, Flag{3, "S1", "X", ""}, Flag{8, "O1", "", ""},
                          Flag{99, "O1", "", ""}}) {
        SCOPED_TRACE(std::string(f.codice) + " " + std::to_string(f.postura));
        Record r;
        r.imposta("codice_operazione", f.codice);
        ImpostaFlagPostura(a.posture.contains(f.postura) ? &a.posture[f.postura] : nullptr, r);
        EXPECT_EQ(r.valore("flag_bio").toString(), f.bio);
        EXPECT_EQ(r.valore("flag_bio_fo").toString(), f.bioFo);
    }
    EXPECT_EQ(LitriOlioConfezionato(91.6), 100);
    EXPECT_EQ(LitriOlioConfezionato(QVariant()), 0);
}

// Lines made one at a time reach the file whole and in order, over many of the writer's
// buffers; a run that fails midway leaves the earlier file as it was and nothing beside it.
TEST(FileSianScrittura, RigheUnaAllaVolta)
{
    CartellaProva cartella;
    const QString percorso = cartella.file(QStringLiteral("invio.txt"));
    constexpr int Righe = 20000;
    const auto linea = [](int i) {
        return QStringLiteral("%1 perché").arg(i, 6, 10, QLatin1Char('0')) + QString(40, 'x');
    };
    ASSERT_EQ(FileSian::Scrivi(percorso,
                               [&](const FileSian::Riga &scrivi) {
                                   for (int i = 0; i < Righe; ++i)
                                       scrivi(linea(i));
                               }),
              QString());
    QByteArray atteso;
    for (int i = 0; i < Righe; ++i)
        atteso += QByteArray::number(i).rightJustified(6, '0') + " perch\xe9" +
                  QByteArray(40, 'x') + "\r\n";
    EXPECT_EQ(cartella.leggi(QStringLiteral("invio.txt")), atteso);

    const QDir dir(cartella.percorso());
    const QStringList file = dir.entryList(QDir::Files | QDir::Hidden);
    EXPECT_THROW(FileSian::Scrivi(percorso,
                                  [](const FileSian::Riga &scrivi) {
                                      for (int i = 0; i < Righe; ++i)
                                          scrivi(QStringLiteral("nuova"));
                                      throw std::runtime_error("lettura interrotta");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(cartella.leggi(QStringLiteral("invio.txt")), atteso);
    EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), file);
}

// Lines already written to a temporary file reach their place whole: a new file readable by
// all, a replaced one keeping its permissions, a link's target replaced through the link, a
// missing folder reported with the lines still at hand for another try.
TEST(FileSianScrittura, FileGiaScrittoMessoAlPosto)
{
    CartellaProva cartella;
    const QByteArray righe = "prima riga\r\nseconda riga\r\n";
    const auto scritte = [&](QTemporaryFile &t) {
        return t.open() && t.write(righe) == righe.size();
    };
    const QFileDevice::Permissions letturaScrittura =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
        QFileDevice::WriteUser;
    struct Caso
    {
        const char *nome;
        bool esistente; // a file written first, with the permissions below
        QFileDevice::Permissions permessi;
        bool collegamento; // the export's name then a link to it
    };
    const Caso casi[] = {
        {"new file", false, {}, false},
        {"replaced, owner only", true, letturaScrittura, false},
        {"replaced through a link", true, letturaScrittura, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const QString percorso = cartella.file(QStringLiteral("invio_%1.txt").arg(&c - casi));
        const QString scritto = c.collegamento ? percorso + QStringLiteral(".bersaglio") : percorso;
        if (c.esistente) {
            ASSERT_EQ(FileSian::Scrivi(scritto, {QStringLiteral("vecchia riga")}), QString());
            ASSERT_TRUE(QFile::setPermissions(scritto, c.permessi));
        }
        if (c.collegamento) {
            ASSERT_TRUE(QFile::link(scritto, percorso));
        }
        QTemporaryFile temporaneo;
        ASSERT_TRUE(scritte(temporaneo));
        ASSERT_EQ(FileSian::Sposta(temporaneo, percorso), QString());
        EXPECT_EQ(cartella.leggi(QFileInfo(scritto).fileName()), righe);
        EXPECT_EQ(QFileInfo(percorso).isSymLink(), c.collegamento);
#ifdef Q_OS_UNIX
        EXPECT_EQ(QFileInfo(scritto).permissions(),
                  !c.esistente ? letturaScrittura | QFileDevice::ReadGroup | QFileDevice::ReadOther
                               : c.permessi);
#endif
    }

    QTemporaryFile temporaneo;
    ASSERT_TRUE(scritte(temporaneo));
    const QString mancante = cartella.file(QStringLiteral("manca/invio.txt"));
    EXPECT_TRUE(FileSian::Sposta(temporaneo, mancante).startsWith("Impossibile scrivere il file"));
    EXPECT_FALSE(QFile::exists(mancante));
    const QString altro = cartella.file(QStringLiteral("altro.txt"));
    ASSERT_EQ(FileSian::Sposta(temporaneo, altro), QString());
    EXPECT_EQ(cartella.leggi(QStringLiteral("altro.txt")), righe);
}

// The name rule with a scripted dialog, and a file that cannot be written.
TEST(FileSianNome, NomeCartellaEScrittura)
{
    CartellaProva cartella;
    struct Caso
    {
        const char *progressivo;
        const char *nome;
        const char *box;
    };
    for (const Caso &c : {Caso{"7", "01234567890_20141115_00007_OPERREGI.txt", "7"},
                          Caso{"123456", "01234567890_20141115_123456_OPERREGI.txt", "123456"},
                          Caso{"", "01234567890_20141115_00001_OPERREGI.txt", "1"}}) {
        SCOPED_TRACE(c.progressivo);
        QString progressivo = QString::fromLatin1(c.progressivo);
        QString proposto;
        const QString percorso = FileSian::NomeFileInvio(
            "01234567890", QDate(2014, 11, 15), progressivo, FileSian::Operazioni,
            [&](const QString &, const QString &nome) {
                proposto = nome;
                return QStringLiteral("/dati/Invii/prova.txt");
            });
        EXPECT_EQ(proposto, QString::fromLatin1(c.nome));
        EXPECT_EQ(percorso, "/dati/Invii/" + QString::fromLatin1(c.nome));
        EXPECT_EQ(progressivo, QString::fromLatin1(c.box));
    }
    EXPECT_EQ(INI_File::LeggiINI("SIAN", "CARTELLA_REGISTROOLI", "Config.ini"), "/dati/Invii");

    // The next dialog starts there; cancelling gives nothing and leaves the key.
    QString iniziale;
    QString progressivo = "3";
    EXPECT_EQ(FileSian::NomeFileInvio("X", QDate(2014, 11, 15), progressivo, FileSian::Posture,
                                      [&](const QString &cartellaIniziale, const QString &) {
                                          iniziale = cartellaIniziale;
                                          return QString();
                                      }),
              QString());
    EXPECT_EQ(INI_File::LeggiINI("SIAN", "CARTELLA_POSTURE", "Config.ini"), QString());

    const QString errore =
        FileSian::Scrivi(cartella.file("manca/del/tutto/invio.txt"), {QStringLiteral("riga")});
    EXPECT_TRUE(errore.startsWith("Impossibile scrivere il file \"")) << errore.toStdString();
    EXPECT_TRUE(errore.contains("invio.txt"));
    EXPECT_FALSE(QFile::exists(cartella.file("manca/del/tutto/invio.txt")));

    struct Invio
    {
        const char *data, *progressivo, *messaggio;
    };
    for (const Invio &i : {Invio{"15/11/2014", "", ""}, Invio{"15/11/2014", "4", ""},
                           Invio{"31/11/2014", "4", "Data invio non valida"},
                           Invio{"15/11/2014", "0", "Progressivo invio non valido"},
                           Invio{"15/11/2014", "2,5", "Progressivo invio non valido"}}) {
        SCOPED_TRACE(std::string(i.data) + " " + i.progressivo);
        EXPECT_EQ(FileSian::ControllaInvio(i.data, i.progressivo), QString::fromUtf8(i.messaggio));
    }
    EXPECT_EQ(FileSian::ProgressivoSuccessivo(""), "1");
    EXPECT_EQ(FileSian::ProgressivoSuccessivo("40"), "41");
}

// The run's messages are kept out of memory and read back whole and in order: across the
// blocks written to the file, with texts beyond ASCII, line breaks and empty ones, in a copy
// told more after it was taken, and appended to another run's.
TEST(SegnalazioniRegistro, RilettiInteriEInOrdine)
{
    Segnalazioni vuote;
    EXPECT_TRUE(vuote.isEmpty());
    EXPECT_TRUE(vuote.elenco().isEmpty());

    QStringList attese;
    Segnalazioni s;
    // Enough to fill several of the file's blocks.
    for (int i = 0; i < 3000; ++i) {
        QString m = QStringLiteral("giorno %1, operazione è%2: ").arg(i).arg(i % 7) +
                    QString(i % 50, QChar(u'à'));
        if (i % 500 == 3)
            m = i % 1000 == 3 ? QString() : QStringLiteral("due\nrighe\r\n");
        attese << m;
        s << m;
    }
    EXPECT_EQ(s.size(), attese.size());
    const Segnalazioni copia = s;
    s << QStringLiteral("dopo la copia");
    EXPECT_EQ(s.elenco(), attese + QStringList{QStringLiteral("dopo la copia")});
    EXPECT_EQ(copia.elenco(), attese);
    // Read twice: the first reading leaves them in place, and more may be told after it.
    s << QStringList{QStringLiteral("ultima")};
    EXPECT_EQ(s.elenco().last(), QStringLiteral("ultima"));
    EXPECT_EQ(s.elenco().size(), attese.size() + 2);

    Segnalazioni altre;
    altre << QStringLiteral("prima");
    altre << copia;
    EXPECT_EQ(altre.elenco(), QStringList{QStringLiteral("prima")} + attese);
    int letti = 0;
    altre.perOgni([&](const QString &m) { EXPECT_EQ(m, letti++ ? attese[letti - 2] : "prima"); });
    EXPECT_EQ(letti, attese.size() + 1);
}

} // namespace
