// The waste-water register: the checks in order, both layouts byte for byte over entries and
// exits, the water of a lot with one term empty, the transport form by the form's own rule, and
// the documents into the storage tank or with a missing customer or parcel.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "registers/RegistroAcqueReflue.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace {

using RegistroAcqueReflue::Richiesta;

// Checks the waste-water register from request to paper: the tests put lots and documents into a
// test archive, hand the register a typed request and compare its lines, messages and print
// settings with fixed values. SetUp supplies the tank's holder, two customers and a parcel for
// each; lotto() and ddt() add movements, and stagione() combines them into the season behind both
// goldens. gtest builds a new fixture for each test, so a test that loops over cases has to delete
// the rows or messages of the case before.
class RegistroAcqueRefluoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.db().execute(QStringLiteral(
            "UPDATE Parametri SET AcqueReflueNatura = 'AC. VEGETAZ.',"
            " AcqueReflueStatoFisico = 'LIQUIDO', StoccaggioDenominazione = 'DEPOSITO VERDI',"
            " StoccaggioIndirizzo = 'VIA DEL LAGO 3'"));
        // The second name alone has 64 characters, more than fit between the recipient cell at
        // column 40 and the form cell at column 99, so the full layout meets a recipient too long
        // for its cell.
        a.db().execute(QStringLiteral(
            "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo) VALUES"
            " (1, 'AZIENDA AGRICOLA IL POGGIO', 'VIA DEI CAMPI 4'),"
            " (2, 'SOCIETA AGRICOLA COOPERATIVA DELLE COLLINE UMBRE E DEL TRASIMENO',"
            " 'LOCALITA PIAN DI MORRANO 120')"));
        // Parcel 1 has no SubParticella and parcel 2 has one, so the season prints a parcel of
        // either kind.
        a.db().execute(QStringLiteral(
            "INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, Foglio, Particella,"
            " SubParticella, Superficie) VALUES (1, 3, 1, '12', '345', NULL, 2.5),"
            " (2, 3, 2, '7', '88', '3', 1)"));
    }

    // The two water terms are QVariant so that a test can store NULL, which is not the same input
    // as 0.
    void lotto(const QString &data, const QVariant &acque, const QVariant &plus)
    {
        a.lotto({{QStringLiteral("Data Molitura"), data},
                 {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                 {QStringLiteral("AcqueReflue"), acque},
                 {QStringLiteral("Plus"), plus}});
    }

    // With both flags left false this is an ordinary delivery to a customer's parcel. Documents
    // that go into or out of the storage tank pass customer -1 and parcel 0, which match no row of
    // SetUp.
    void ddt(int numero, const QString &data, double quantita, int cliente, int terreno,
             const QString &trasporto, bool invio = false, bool scarico = false)
    {
        a.db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (NDDT, Data, Quantita,"
                                      " IdClienteEsterno, IDTERRENO, Causale, TrasportoAMezzo,"
                                      " InvioVascaStoccaggio, ScaricoStoccaggio)"
                                      " VALUES (?, ?, ?, ?, ?, 'SPANDIM.', ?, ?, ?)"),
                       {numero, data, quantita, cliente, terreno, trasporto, invio, scarico});
    }

    // A season's worth of movements over four days.
    void stagione()
    {
        // The register shows a tenth of these figures: (30 + 5) / 10 gives 3,50 Mc, and the next
        // lot 20 / 10 gives 2,00 Mc.
        lotto(QStringLiteral("2024-11-10"), 30, 5);
        lotto(QStringLiteral("2024-11-10"), 20, QVariant()); // empty Plus still counts
        // Number 2 is inserted before number 1, so insertion order and number order differ and the
        // golden pins down which one the register follows.
        ddt(2, QStringLiteral("2024-11-10"), 40, 1, 1, QStringLiteral("MITTENTE"));
        ddt(1, QStringLiteral("2024-11-10"), 12.5, 1, 1, QStringLiteral("VETTORE"));
        // 11/11: nothing. 12/11: into the storage tank, and out of it (not listed).
        ddt(3, QStringLiteral("2024-11-12"), 100, -1, 0, QStringLiteral("MITTENTE"), true);
        ddt(4, QStringLiteral("2024-11-12"), 60, -1, 0, QStringLiteral("VETTORE"), false, true);
        // 13/11: a lot milled with a time, a long recipient, a missing customer and parcel.
        lotto(QStringLiteral("2024-11-13 09:30:00"), 10, 0);
        ddt(5, QStringLiteral("2024-11-13"), 15, 2, 2, QStringLiteral("DESTINATARIO"));
        // Customer 77 and parcel 99 exist in neither table; this document causes the two messages
        // that StampaComeGolden expects.
        ddt(6, QStringLiteral("2024-11-13"), 5, 77, 99, QStringLiteral("MITTENTE"));
    }

    // Builds the request as text, the way it is typed: dates as dd/MM/yyyy and the opening stock
    // with a decimal comma, so that parsing is tested too.
    static Richiesta richiesta(const char *dal, const char *al, const char *giacenza = "0",
                               bool ridotta = false)
    {
        return {QString::fromLatin1(dal), QString::fromLatin1(al), QString::fromLatin1(giacenza),
                ridotta};
    }

    ArchivioRegistri a;
};

TEST_F(RegistroAcqueRefluoTest, ControlloInOrdine)
{
    // An empty message means the request is accepted. The row with both "abc" and a 2023 start
    // shows the order: the opening stock is judged before the dates. A negative stock passes, a
    // period of one day passes, and 31/02 is refused because no such day exists.
    const std::pair<Richiesta, const char *> casi[] = {
        {richiesta("01/11/2024", "30/11/2024", "12,5"), ""},
        {richiesta("01/11/2024", "30/11/2024", "-3"), ""},
        {richiesta("01/11/2024", "30/11/2024", ""), "Giacenza Iniziale Non Valida!"},
        {richiesta("01/11/2023", "30/11/2024", "abc"), "Giacenza Iniziale Non Valida!"},
        {richiesta("01/11/2023", "30/11/2024"), "Data Errata!"},
        {richiesta("01/11/2024", "31/02/2025"), "Data Errata!"},
        {richiesta("01/11/2024", "__/__/____"), "Data Errata!"},
        {richiesta("30/11/2024", "01/11/2024"), "Data Iniziale Maggiore Di Quella Finale!"},
        {richiesta("05/01/2025", "05/01/2025"), ""},
    };
    for (const auto &[r, atteso] : casi) {
        SCOPED_TRACE(
            qPrintable(r.dal + QLatin1Char(' ') + r.al + QLatin1Char(' ') + r.giacenzaIniziale));
        EXPECT_EQ(RegistroAcqueReflue::controllo(r, ContestoParametri::corrente()),
                  QString::fromLatin1(atteso));
    }
}

TEST_F(RegistroAcqueRefluoTest, StampaComeGolden)
{
    // Both layouts print the same rows, so the season is inserted once, outside the loop.
    stagione();
    const std::pair<bool, const char *> casi[] = {
        {true, "registers/golden/acque_reflue_ridotta.txt"},
        {false, "registers/golden/acque_reflue_completa.txt"},
    };
    for (const auto &[ridotta, golden] : casi) {
        SCOPED_TRACE(golden);
        const Stampa::ImpostazioniStampa c = Stampa::ImpostazioniCorrenti();
        ASSERT_TRUE(RegistroAcqueReflue::stampa(
            a.db(), richiesta("09/11/2024", "13/11/2024", "12,5", ridotta),
            RegistroAcqueReflue::impostazioni(c, c.StampanteCorrente, false)));
        confrontaGolden(QString::fromLatin1(golden), a.fileStampa());
        // Only the document of a customer and parcel that are missing is reported.
        EXPECT_EQ(a.messaggi.testi_mostrati(),
                  (QStringList{QStringLiteral("Errore cliente legato al ddt di scarico acque reflue"
                                              " non trovato"),
                               QStringLiteral("Errore terreno non trovato")}));
        // Without this the second layout would find the first one's two messages still in the list
        // and the comparison would fail.
        a.messaggi.pulisci();
    }
    // One print for each layout; the size is asserted first because the next lines index into the
    // list. Entry 0 belongs to the pass with ridotta set.
    ASSERT_EQ(a.stampanti.impostazioni.size(), 2u);
    EXPECT_EQ(a.stampanti.impostazioni[0].dimensione, 6.5);
    EXPECT_EQ(a.stampanti.impostazioni[0].orientamento, 2);
}

TEST_F(RegistroAcqueRefluoTest, PeriodoSenzaMovimenti)
{
    stagione();
    // The season ends on 13/11, the day before this period. The opening stock still prints as
    // 0,00: it comes from the request and is not worked out from earlier movements.
    const QStringList righe =
        RegistroAcqueReflue::componi(a.db(), richiesta("14/11/2024", "20/11/2024")).righe;
    ASSERT_EQ(righe.size(), 19); // heading, table head, form feed
    EXPECT_EQ(righe.back(), Stampa::FineModulo);
    EXPECT_EQ(righe[10], QStringLiteral("  GIACENZA INIZIALE : 0,00(Mc)"));
}

// Each of a lot's two terms counts, an empty one as 0; no water, no entry row.
TEST_F(RegistroAcqueRefluoTest, AcquaDiUnLotto)
{
    // A null expected text stands for a lot that gives no row. The sum is divided by ten: (33.3 +
    // 1.7) / 10 prints 3,50.
    const std::tuple<QVariant, QVariant, const char *> casi[] = {
        {20, QVariant(), "     2,00"},
        {QVariant(), 5, "     0,50"},
        {33.3, 1.7, "     3,50"},
        {QVariant(), QVariant(), nullptr},
        {0, 0, nullptr},
    };
    for (const auto &[acque, plus, atteso] : casi) {
        SCOPED_TRACE(atteso ? atteso : "none");
        // Lots of earlier cases share the same date and would add to this one's water.
        a.db().execute(QStringLiteral("DELETE FROM Movimenti"));
        lotto(QStringLiteral("2024-11-10"), acque, plus);
        const QStringList righe =
            RegistroAcqueReflue::componi(a.db(), richiesta("10/11/2024", "10/11/2024", "0", true))
                .righe;
        if (!atteso) {
            EXPECT_EQ(righe.size(), 19);
            continue;
        }
        // One movement makes 21 lines against the 19 of an empty register, with its row at index
        // 18.
        ASSERT_EQ(righe.size(), 21);
        // Skips the two blanks of the margin, then takes 13 characters of date cell and 9 of
        // quantity.
        EXPECT_EQ(righe[18].mid(2, 22),
                  QStringLiteral("|10/11/2024 |") + QString::fromLatin1(atteso));
    }
}

// The form printed with each document: "T1" by carrier or into the storage tank, else "T2".
TEST_F(RegistroAcqueRefluoTest, ModelloDiTrasporto)
{
    // The storage flag outweighs the carrier: MITTENTE alone gives T2, MITTENTE with the flag
    // gives T1.
    const std::tuple<const char *, bool, const char *> casi[] = {
        {"VETTORE", false, "T1"}, {"MITTENTE", false, "T2"},    {"DESTINATARIO", false, "T2"},
        {"MITTENTE", true, "T1"}, {"DESTINATARIO", true, "T1"},
    };
    for (const auto &[trasporto, invio, atteso] : casi) {
        SCOPED_TRACE(trasporto + std::string(invio ? " storage" : ""));
        a.db().execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue"));
        ddt(1, QStringLiteral("2024-11-10"), 10, invio ? -1 : 1, invio ? 0 : 1,
            QString::fromLatin1(trasporto), invio);
        const QStringList righe =
            RegistroAcqueReflue::componi(a.db(), richiesta("10/11/2024", "10/11/2024")).righe;
        ASSERT_EQ(righe.size(), 21);
        EXPECT_EQ(righe[18].mid(99, 3), QStringLiteral("|") + QString::fromLatin1(atteso));
    }
}

// A document into the storage tank names the tank's holder, no parcel and no warning; it lowers
// the stock. One out of the storage tank is neither listed nor counted.
TEST_F(RegistroAcqueRefluoTest, DocumentiDellaVascaDiStoccaggio)
{
    ddt(3, QStringLiteral("2024-11-12"), 100, -1, 0, QStringLiteral("MITTENTE"), true);
    ddt(4, QStringLiteral("2024-11-12"), 60, -1, 0, QStringLiteral("VETTORE"), false, true);
    const RegistroAcqueReflue::Registro r =
        RegistroAcqueReflue::componi(a.db(), richiesta("12/11/2024", "12/11/2024", "20"));
    EXPECT_TRUE(r.avvisi.isEmpty());
    // Two documents went in, yet the count is that of a single row: number 4, out of the tank, has
    // none.
    ASSERT_EQ(r.righe.size(), 21);
    const QString riga = r.righe[18];
    EXPECT_EQ(riga.mid(40, 33), QStringLiteral("|DEPOSITO VERDI - VIA DEL LAGO 3 "));
    // The four parcel cells stay blank.
    EXPECT_EQ(riga.mid(149, 42), QStringLiteral("|      |                |     |          |"));
    // The 100 of document 3 prints as 10,00 and the opening 20 falls to 10,00. Had the 60 of
    // document 4 counted as well, the stock would differ.
    EXPECT_TRUE(riga.endsWith(QStringLiteral("|    10,00|    10,00 |"))) << qPrintable(riga);
}

} // namespace
