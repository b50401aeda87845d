// The register of processing for third parties: its rows, its layout byte for byte, the print
// with the withdrawn-oil listing, and the definitive archive.
#include "ArchivioRegistri.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"
#include "registers/ElenchiRegistri.h"
#include "registers/OlioRitirato.h"
#include "registers/RegistroCTerzi.h"
#include "support/Golden.h"

#include <array>
#include <functional>

#include <gtest/gtest.h>

using namespace RegistroCTerzi;

namespace {

// The milling day of the four lots that make up the fixture's register; scelte() carries the same
// day as text.
const QDate Giorno(2024, 11, 5);

// Follows the third-party register from the lots to the definitive archive. SetUp stores six lots,
// four of them milled on Giorno; righe() turns a day's lots into numbered rows, InviaReport()
// prints them with or without the withdrawn-oil listing, and memorizza() archives the printed
// rows. Once a day is archived, InviaReport() prints the stored rows again, and proponi() moves on
// to the next number. The tests therefore depend on call order: propose, print, store, and days in
// ascending order. The last test checks the season totals of the archive by themselves.
class CTerzi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Producer 5 has both a fiscal code and a VAT number, producer 6 a VAT number alone, and
        // producer 0, the mill itself, neither: the three cases of the code column.
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO ANTONIO GIUSEPPE LUIGI"),
                     QStringLiteral("RSSMRA60A01D653X"), QStringLiteral("01122334455"),
                     QStringLiteral("VIA DELLE OLIVE LUNGHE 123"),
                     QStringLiteral("SANTA MARIA DEGLI ANGELI"));
        a.produttore(6, QStringLiteral("BIANCHI"), QStringLiteral("ANNA"), QString(),
                     QStringLiteral("09876543210"));
        a.produttore(0, QStringLiteral("OLEIFICIO"), QStringLiteral("PROVA"));
        // Withdrawn in part on its milling day, and in part bought by the mill then.
        const qint64 ritiratoSubito = a.lotto({{"ClienteID", 5},
                                               {"Numero Pesata", 10},
                                               {"Data Entrata", "2024-11-04"},
                                               {"Data Molitura", "2024-11-05"},
                                               {"Kg Olive", 800},
                                               {"Kg Olio", 100},
                                               {"Molenda", 10},
                                               {"CDEPOSITO", 60},
                                               {"OlioAcquistato", 20},
                                               {"OlioRitirato", 10},
                                               {"Data Scarico", "2024-11-05"},
                                               {"NDDTSCARICO", 7},
                                               {"Stato", "SCARICATO"},
                                               {"Sansa", 300},
                                               {"Sansa Ritirata", "SI"},
                                               {"CPROPRIO", 30},
                                               {"NDocAcquistoOlive", "A12"},
                                               {"NBollettaCDeposito", 3}});
        // The two documents agree with the lot's own columns, 10 withdrawn and 20 bought. The
        // second carries a time of day, so it counts for the 5th only if dates are compared
        // without their time.
        scarico(ritiratoSubito, "2024-11-05", 10, 7, "DDT");
        scarico(ritiratoSubito, "2024-11-05 18:00:00", 20, 4, "AUTOFATTURA");
        // Withdrawn the day after.
        const qint64 ritiratoDopo = a.lotto({{"ClienteID", 6},
                                             {"Numero Pesata", 9},
                                             {"Data Entrata", "2024-11-04"},
                                             {"Data Molitura", "2024-11-05 16:00:00"},
                                             {"Kg Olive", 600.5},
                                             {"Kg Olio", 80.5},
                                             {"Molenda", 8},
                                             {"CPROPRIO", 8},
                                             {"CDEPOSITO", 0.5},
                                             {"OlioRitirato", 72},
                                             {"Data Scarico", "2024-11-06"},
                                             {"NDDTSCARICO", 8},
                                             {"Stato", "SCARICATO"},
                                             {"Sansa", 200},
                                             {"Sansa Ritirata", "NO"}});
        // Leaves the lot as it stands after the 6th: 80.5 of oil less the fee of 8 is 72.5, and 72
        // withdrawn leaves the 0.5 in CDEPOSITO. The register of the 5th has to show the 72.5.
        scarico(ritiratoDopo, "2024-11-06", 72, 8, "DDT");
        // The mill's own lot.
        a.lotto({{"ClienteID", 0},
                 {"Numero Pesata", 11},
                 {"Data Entrata", "2024-11-05"},
                 {"Data Molitura", "2024-11-05"},
                 {"Kg Olive", 300},
                 {"Kg Olio", 40},
                 {"CPROPRIO", 40},
                 {"Stato", "MOLITO"},
                 {"Sansa", 100},
                 {"Sansa Ritirata", "NO"}});
        // A merged lot of an unknown producer.
        a.lotto({{"ClienteID", 99},
                 {"Numero Pesata", 12},
                 {"Cumulativo", 1},
                 {"CumNPesate", "12-13-14"},
                 {"Data Entrata", "2024-11-05"},
                 {"Data Molitura", "2024-11-05"},
                 {"Kg Olive", 900},
                 {"Kg Olio", 120},
                 {"Molenda", 12},
                 {"CPROPRIO", 12},
                 {"CDEPOSITO", 108},
                 {"Stato", "MOLITO"},
                 {"Sansa", 350}});
        // Not in the register: still in intake, milled on another day.
        a.lotto({{"ClienteID", 5},
                 {"Data Entrata", "2024-11-05"},
                 {"Kg Olive", 50},
                 {"Stato", "CARICATO"}});
        // Besides being left out of the 5th, this lot is the whole register of the 6th, which
        // DuePostazioniStessaProposta stores from its second connection.
        a.lotto({{"ClienteID", 5},
                 {"Data Entrata", "2024-11-05"},
                 {"Data Molitura", "2024-11-06"},
                 {"Kg Olive", 70},
                 {"Kg Olio", 9},
                 {"Stato", "MOLITO"}});
    }
    // An unloading row of a lot: a withdrawal document's ("DDT") or a purchase's.
    void scarico(qint64 lotto, const char *data, double olio, int numero, const char *tipo)
    {
        // Writes the document row and nothing else. The lot's OlioRitirato, OlioAcquistato and
        // "Data Scarico" do not follow by themselves, so a caller keeps them in step when it
        // creates or updates the lot.
        a.db().execute(QStringLiteral("INSERT INTO Movimenti_Scarico (NMovimento, DataScarico,"
                                      " Olio, NDDT, TipoDocumento) VALUES (?, ?, ?, ?, ?)"),
                       {lotto, QString::fromLatin1(data), olio, numero, QString::fromLatin1(tipo)});
    }
    // The defaults print the 5th with the withdrawn-oil listing, the mill's lots included,
    // numbered from 1. Tests for another day overwrite s.data afterwards.
    Scelte scelte(bool olio = true, bool escludi = false, qint64 primo = 1)
    {
        Scelte s;
        s.data = QStringLiteral("05/11/2024");
        s.primo = primo;
        s.olioRitirato = olio;
        s.escludiFrantoio = escludi;
        return s;
    }
    ArchivioRegistri a;
};

TEST_F(CTerzi, RegoleDelleRighe)
{
    // Starting from 7 shows that numbering follows the number passed in and not the position in
    // the list.
    const std::vector<Riga> r = righe(a.db(), Giorno, false, 7);
    ASSERT_EQ(r.size(), 4u);
    // dataRitiro says only whether a withdrawal date is present; the date itself is not compared.
    struct Atteso
    {
        qint64 prog;
        const char *cliente;
        const char *cfPiva;
        const char *nPesata;
        double olioRitirato;
        bool dataRitiro;
        double nScarico;
        double cProprio;
        double cDeposito;
        double acquistato;
        double totale;
        double ceduta;
        double restituita;
    };
    // The first lot worked out: 100 of oil less 10 withdrawn, 20 bought and 10 of fee leaves 60 in
    // custody, and 10 + 60 + 20 gives the 90 still held. Lots taken in on the 4th come before
    // those of the 5th, ahead of the weighing order. Pomace goes to `ceduta` when "Sansa Ritirata"
    // is NO, and to `restituita` when it is SI or was not given.
    const Atteso attesi[] = {
        // Weighing 10 sorts before 9 (text order); withdrawn and bought on the day: the fee
        // own, the rest in custody, the bought oil apart, the withdrawn oil no longer held.
        {7, "ROSSI MARIO ANTONIO GIUSEPPE LUIGI", "RSSMRA60A01D653X", "10", 10, true, 7, 10, 60, 20,
         90, 0, 300},
        // Withdrawn later: nothing withdrawn, custody = oil less fee, total = oil.
        {8, "BIANCHI ANNA", "09876543210", "9", 0, false, 0, 8, 72.5, 0, 80.5, 200, 0},
        // The mill's own olives: all the oil its own, none in custody.
        {9, "OLEIFICIO PROVA", "", "11", 0, false, 0, 40, 0, 0, 40, 100, 0},
        // Unknown producer: empty producer fields; a merged lot prints its weighings.
        {10, "", "", "12-13-14", 0, false, 0, 12, 108, 0, 120, 0, 350},
    };
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        const Atteso &e = attesi[i];
        EXPECT_EQ(r[i].prog, e.prog);
        EXPECT_EQ(r[i].cliente, QLatin1String(e.cliente));
        EXPECT_EQ(r[i].cfPiva, QLatin1String(e.cfPiva));
        EXPECT_EQ(r[i].nPesata, QLatin1String(e.nPesata));
        EXPECT_EQ(r[i].olioRitirato, e.olioRitirato);
        EXPECT_EQ(!r[i].dataRitiro.isNull(), e.dataRitiro);
        EXPECT_EQ(r[i].nScarico, e.nScarico);
        EXPECT_EQ(r[i].cProprio, e.cProprio);
        EXPECT_EQ(r[i].cDeposito, e.cDeposito);
        EXPECT_EQ(r[i].acquistato, e.acquistato);
        EXPECT_EQ(r[i].totaleGiacenza, e.totale);
        EXPECT_EQ(r[i].sansaCeduta, e.ceduta);
        EXPECT_EQ(r[i].sansaRestituita, e.restituita);
    }
    EXPECT_EQ(r[0].nDocAcquistoOlive, QStringLiteral("A12"));
    // A lot without a purchase document for its olives reads as "0", not as an empty text.
    EXPECT_EQ(r[1].nDocAcquistoOlive, QStringLiteral("0"));

    // Leaving out the mill closes the numbering up: the three rows left are 1, 2 and 3, with no
    // gap where the mill's lot stood.
    const std::vector<Riga> senzaFrantoio = righe(a.db(), Giorno, true, 1);
    ASSERT_EQ(senzaFrantoio.size(), 3u);
    for (const Riga &x : senzaFrantoio)
        EXPECT_NE(x.clienteID, 0);
    EXPECT_EQ(senzaFrantoio.back().prog, 3);
}

// A hand-worked season of two days: each lot's oil at the end of its milling day under exactly
// one of own account, custody and bought (the fee shown again on its own), the withdrawn oil
// apart; the same figures printed, stored by the definitive print and printed again from the
// archive, whatever happened to the lots after their day.
TEST_F(CTerzi, GiacenzeDiOgniLottoSottoUnSoloConto)
{
    // SetUp has no producer 7; without this row the lots below would print with empty producer
    // fields.
    a.produttore(7, QStringLiteral("VERDI"), QStringLiteral("GINO"));
    // Weighings run from 101 and keep three digits, so their text order is also the order of
    // insertion, and the expected arrays can follow the lots as written.
    int pesata = 100;
    auto lotto = [&](qint64 cliente, const char *molitura, double olio, double molenda,
                     double proprio, double deposito, double acquistato, double ritirato,
                     const char *stato) {
        // Intake and milling share one date, so weighing alone orders the rows of a day. The
        // olives are just six times the oil; no figure compared in this test depends on them.
        return a.lotto({{"ClienteID", cliente},
                        {"Numero Pesata", ++pesata},
                        {"Data Entrata", molitura},
                        {"Data Molitura", molitura},
                        {"Kg Olive", olio * 6},
                        {"Kg Olio", olio},
                        {"Molenda", molenda},
                        {"CPROPRIO", proprio},
                        {"CDEPOSITO", deposito},
                        {"OlioAcquistato", acquistato},
                        {"OlioRitirato", ritirato},
                        {"Stato", stato},
                        {"Sansa", 0}});
    };
    // 10/11: custody with its fee in oil; bought whole by a self-invoice at milling; the mill's
    // own olives; withdrawn 40 that day and 50 the day after; bought 50 two days later.
    const qint64 custodia = lotto(5, "2024-11-10", 200, 20, 20, 180, 0, 0, "MOLITO");
    // Bought whole: the lot's CPROPRIO holds the 150 too, but the register must show it under
    // bought alone, with own account at 0, or the same oil would be counted twice.
    const qint64 comprato = lotto(6, "2024-11-10", 150, 0, 150, 0, 150, 0, "SCARICATO");
    scarico(comprato, "2024-11-10", 150, 1, "AUTOFATTURA");
    lotto(0, "2024-11-10", 263.6, 0, 263.6, 0, 0, 0, "MOLITO");
    // The lot carries its final state, 90 withdrawn. At the end of the 10th only 40 had gone, so
    // the row must read 100 - 40 - 10 = 50 in custody and 60 held.
    const qint64 ritirato = lotto(7, "2024-11-10", 100, 10, 10, 0, 0, 90, "SCARICATO");
    scarico(ritirato, "2024-11-10", 40, 3, "DDT");
    scarico(ritirato, "2024-11-11", 50, 4, "DDT");
    // The helper lambda takes no unloading date or document number, so the last withdrawal is
    // written onto the lot here.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET \"Data Scarico\" = '2024-11-11',"
                                  " NDDTSCARICO = 4 WHERE NMovimento = ?"),
                   {ritirato});
    // The lot already records 50 as own and bought, but the purchase is dated the 12th. On the
    // 10th the row must still show all 120 in custody, with nothing own and nothing bought.
    const qint64 dopo = lotto(5, "2024-11-10", 120, 0, 50, 70, 50, 0, "MOLITO");
    scarico(dopo, "2024-11-12", 50, 2, "RICEVUTA");
    // 11/11: bought whole at milling; custody paid in money.
    const qint64 comprato2 = lotto(6, "2024-11-11", 180, 0, 180, 0, 180, 0, "SCARICATO");
    scarico(comprato2, "2024-11-11", 180, 2, "AUTOFATTURA");
    // With no fee in oil, the whole 306 stays in custody and own account is 0.
    lotto(7, "2024-11-11", 306, 0, 0, 306, 0, 0, "MOLITO");

    // The seven oil figures of a row or of a total, in one shape so that both can be compared with
    // the same function. The total held is own plus custody plus bought; the fee is already inside
    // own account and is not added again.
    struct Conti
    {
        double olio, ritirato, proprio, deposito, molenda, acquistato, totale;
    };
    auto conti = [](const Riga &r) {
        return Conti{r.olioProdotto, r.olioRitirato, r.cProprio,      r.cDeposito,
                     r.cMolenda,     r.acquistato,   r.totaleGiacenza};
    };
    // Position 0 of the totals is the olives, which Conti leaves out; 1 to 7 follow the order of
    // its fields.
    auto contiTotali = [](const Totali &t) {
        return Conti{t[1], t[2], t[3], t[4], t[5], t[6], t[7]};
    };
    // Compares with a few units of rounding tolerance, since sums such as 833.6 are built up from
    // fractions that a double cannot hold exactly. EXPECT lets the remaining figures be reported
    // after one differs.
    auto uguali = [](const Conti &x, const Conti &y) {
        EXPECT_DOUBLE_EQ(x.olio, y.olio);
        EXPECT_DOUBLE_EQ(x.ritirato, y.ritirato);
        EXPECT_DOUBLE_EQ(x.proprio, y.proprio);
        EXPECT_DOUBLE_EQ(x.deposito, y.deposito);
        EXPECT_DOUBLE_EQ(x.molenda, y.molenda);
        EXPECT_DOUBLE_EQ(x.acquistato, y.acquistato);
        EXPECT_DOUBLE_EQ(x.totale, y.totale);
    };
    // Oil, withdrawn, own, custody, fee, bought, total held.
    const Conti giorno10[] = {
        {200, 0, 20, 180, 20, 0, 200},     {150, 0, 0, 0, 0, 150, 150},
        {263.6, 0, 263.6, 0, 0, 0, 263.6}, {100, 40, 10, 50, 10, 0, 60},
        {120, 0, 0, 120, 0, 0, 120},
    };
    const Conti giorno11[] = {{180, 0, 0, 0, 0, 180, 180}, {306, 0, 0, 306, 0, 0, 306}};
    // Sums of the five rows: 200 + 150 + 263.6 + 100 + 120 = 833.6 of oil. Less the 40 withdrawn,
    // 793.6 is held, which is also 293.6 own + 350 custody + 150 bought.
    const Conti totale10{833.6, 40, 293.6, 350, 30, 150, 793.6};
    const Conti totale11{486, 0, 0, 306, 0, 180, 486};
    // The two days together: 833.6 + 486 = 1319.6 produced and 793.6 + 486 = 1279.6 held.
    const Conti stagione{1319.6, 40, 293.6, 656, 30, 330, 1279.6};

    // The days have different numbers of rows, hence a pointer with a count. `stagione` is the
    // season up to and including the day, so for the first day it equals the day's own total.
    struct Data
    {
        const char *data;
        QDate giorno;
        const Conti *righe;
        size_t quante;
        Conti totale;
        Conti stagione;
    };
    const Data giorni[] = {
        {"10/11/2024", {2024, 11, 10}, giorno10, std::size(giorno10), totale10, totale10},
        {"11/11/2024", {2024, 11, 11}, giorno11, std::size(giorno11), totale11, stagione},
    };
    // The order of the days matters: the 11th finds its season total only because the 10th was
    // stored at the end of the pass before, and the archive refuses a date earlier than its
    // latest.
    for (const Data &g : giorni) {
        SCOPED_TRACE(g.data);
        // The proposal is read anew on each pass, as storing a day uses up its numbers.
        Scelte s = scelte(false, false, proponi(a.db()));
        s.data = QString::fromLatin1(g.data);
        const Invio stampato = InviaReport(a.db(), s, impostazioni(false));
        ASSERT_TRUE(stampato.inviato);
        // Asserted before the loop, which indexes the printed rows by the expected count.
        ASSERT_EQ(stampato.righe.size(), g.quante);
        for (size_t i = 0; i < g.quante; ++i) {
            SCOPED_TRACE(i);
            uguali(conti(stampato.righe[i]), g.righe[i]);
        }
        uguali(contiTotali(totali(stampato.righe)), g.totale);
        // The archive's totals leave out the day asked for, so the printed rows are added by hand
        // to reach the season. This gives the same result whether or not the day is already
        // stored.
        Totali sommati = totaliArchivio(a.db(), g.giorno);
        for (size_t i = 0; i < sommati.size(); ++i)
            sommati[i] += totali(stampato.righe)[i];
        uguali(contiTotali(sommati), g.stagione);
        // Kept now, because the reprint below writes the print file again.
        const QByteArray foglio = a.fileStampa();

        // The oil stock at that date lists the same oil for the day's lots: their own and their
        // custody oil, neither the oil withdrawn nor the oil bought.
        const auto giacenza = ElenchiRegistri::prepara(
            a.db(), ElenchiRegistri::Elenco::GiacenzaOlio, QString::fromLatin1(g.data));
        ASSERT_TRUE(giacenza.rifiuto.isEmpty());
        double giacente = 0;
        const std::unique_ptr<Tabulato::Righe> elenco = giacenza.lettura()(a.db());
        // The stock listing can also hold lots of other days, such as those of SetUp. Column 4 is
        // matched with the day and column 5 is the oil added up.
        while (elenco->avanti())
            if (elenco->valore(4).toString() == QLatin1String(g.data))
                giacente += elenco->valore(5).toDouble();
        // For the 10th this is 293.6 + 350 = 643.6, for the 11th 0 + 306.
        EXPECT_DOUBLE_EQ(giacente, g.totale.proprio + g.totale.deposito);

        // The definitive print stores the printed figures; the reprint reads them back.
        ASSERT_TRUE(memorizza(a.db(), g.giorno, stampato.righe).memorizzata);
        // The choices are the same as before storing, so any difference in rows or bytes would
        // come from the archive.
        const Invio ristampa = InviaReport(a.db(), s, impostazioni(false));
        ASSERT_TRUE(ristampa.ristampa);
        ASSERT_EQ(ristampa.righe.size(), g.quante);
        for (size_t i = 0; i < g.quante; ++i)
            uguali(conti(ristampa.righe[i]), g.righe[i]);
        EXPECT_EQ(a.fileStampa(), foglio);
    }

    // What happens after a day does not change it: withdrawn the last of the first lot's
    // custody, the 10th reads as it was printed.
    a.db().execute(QStringLiteral("UPDATE Movimenti SET CDEPOSITO = 0, OlioRitirato = 180,"
                                  " \"Data Scarico\" = '2024-11-20', Stato = 'SCARICATO'"
                                  " WHERE NMovimento = ?"),
                   {custodia});
    scarico(custodia, "2024-11-20", 180, 9, "DDT");
    // The lot now says 0 in custody and 180 withdrawn, but that document is dated the 20th. The
    // row of the 10th must still give 180 in custody and nothing withdrawn.
    const std::vector<Riga> ancora = righe(a.db(), QDate(2024, 11, 10), false, 1);
    ASSERT_EQ(ancora.size(), std::size(giorno10));
    for (size_t i = 0; i < ancora.size(); ++i)
        uguali(conti(ancora[i]), giorno10[i]);
    // No row is archived under the 20th, so nothing is left out and both stored days count.
    uguali(contiTotali(totaliArchivio(a.db(), QDate(2024, 11, 20))), stagione);
}

TEST_F(CTerzi, ControlloIngresso)
{
    // The test has its own parameters, so the season used for the date check is the one set here.
    ContestoParametri p;
    p.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
    struct Caso
    {
        const char *prog;
        const char *data;
        const char *messaggio;
    };
    // 05/11/2023 is a real date but lies outside 2024/2025. The last row has both values wrong and
    // shows that the number is judged first.
    const Caso casi[] = {{"1", "05/11/2024", ""},
                         {"A1", "05/11/2024", "Progressivo Non Valido!"},
                         {"", "05/11/2024", "Progressivo Non Valido!"},
                         {"1", "05/11/2023", "Data Errata!"},
                         {"1", "__/__/____", "Data Errata!"},
                         {"x", "05/11/2023", "Progressivo Non Valido!"}};
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.prog) + " " + c.data);
        EXPECT_EQ(controllo(QLatin1String(c.prog), QLatin1String(c.data), p),
                  QLatin1String(c.messaggio));
    }
}

// The register in both forms, with a season archive holding another date; the listing of the
// oil withdrawn that day follows in the same file, sent once.
TEST_F(CTerzi, StampaNormaleEdEstesa)
{
    // Gives the season totals something to carry over from another day, and takes number 1, which
    // is why the prints below start from 2.
    a.db().execute(QStringLiteral("INSERT INTO ArchivioRegistroCTerzi (Prog, datalavorazione,"
                                  " KgOlive, OlioProdotto, TotaleGiacenza) VALUES (1,"
                                  " '2024-11-02', 1000, 150, 150)"));
    for (const bool estesa : {false, true}) {
        SCOPED_TRACE(estesa);
        // Cleared for each form, so that the count of 1 further down concerns this pass alone.
        a.stampanti.stampanti.clear();
        Scelte s = scelte();
        s.estesa = estesa;
        s.primo = 2;
        const Invio invio = InviaReport(a.db(), s, impostazioni(false));
        EXPECT_TRUE(invio.inviato);
        EXPECT_EQ(invio.righe.size(), 4u);
        EXPECT_EQ(a.stampanti.stampanti.size(), 1);
        const QByteArray file = a.fileStampa();
        // Measures the register's rows only, those found before the first "OLIO RITIRATO"; the
        // listing after it has its own width. If the listing were missing, indexOf would give -1
        // and no row would be measured.
        for (const QByteArray &riga : file.split('\n'))
            if (riga.startsWith("|") && !riga.contains("OLIO RITIRATO"))
                if (file.indexOf(riga) < file.indexOf("OLIO RITIRATO")) {
                    EXPECT_EQ(riga.size(), (estesa ? 248 : 206) + 1) << riga.toStdString();
                }
        confrontaGolden(estesa ? QStringLiteral("registers/golden/cterzi_estesa.txt")
                               : QStringLiteral("registers/golden/cterzi_normale.txt"),
                        file);
    }
}

TEST_F(CTerzi, InvioSecondoLeScelte)
{
    {
        SCOPED_TRACE("senza elenco dell'olio ritirato, niente salto pagina");
        Scelte s = scelte(false);
        s.saltoPagina = false;
        EXPECT_TRUE(InviaReport(a.db(), s, impostazioni(false)).inviato);
        EXPECT_FALSE(a.fileStampa().contains("OLIO RITIRATO"));
        // The form feed character: with saltoPagina off the file must not contain one.
        EXPECT_FALSE(a.fileStampa().contains('\x0c'));
        EXPECT_EQ(a.stampanti.stampanti.size(), 1);
    }
    {
        SCOPED_TRACE("solo l'elenco, in una data senza lotti moliti");
        Scelte s = scelte();
        s.data = QStringLiteral("06/11/2024");
        // The lot of producer 6 was unloaded on the 6th but has no custody slip number, and the
        // listing takes only lots that have one. The number 4 brings it in.
        a.db().execute(QStringLiteral("UPDATE Movimenti SET NBollettaCDeposito = 4 WHERE"
                                      " ClienteID = 6"));
        // Removes the one lot milled on the 6th, leaving the register of that day empty while the
        // listing still has a row.
        a.db().execute(QStringLiteral("DELETE FROM Movimenti WHERE \"Data Molitura\" LIKE"
                                      " '2024-11-06%'"));
        const Invio invio = InviaReport(a.db(), s, impostazioni(false));
        // A print counts as sent even when the register has no rows, as long as the listing has
        // some.
        EXPECT_TRUE(invio.inviato);
        EXPECT_TRUE(invio.righe.empty());
        EXPECT_FALSE(a.fileStampa().contains("REGISTRO CONTO TERZI"));
        EXPECT_TRUE(a.fileStampa().contains("OLIO RITIRATO ALLA DATA : 06/11/2024"));
        EXPECT_EQ(a.stampanti.stampanti.size(), 2);
    }
    {
        // With neither rows nor listing the call returns unsent and silent; the next block shows
        // that asking for the listing adds a message.
        SCOPED_TRACE("nessun lotto, senza elenco: nessun messaggio");
        Scelte s = scelte(false);
        s.data = QStringLiteral("10/11/2024");
        EXPECT_FALSE(InviaReport(a.db(), s, impostazioni(false)).inviato);
    }
    {
        SCOPED_TRACE("nessun lotto, con elenco");
        Scelte s = scelte();
        s.data = QStringLiteral("10/11/2024");
        EXPECT_FALSE(InviaReport(a.db(), s, impostazioni(false)).inviato);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Nessun Movimento da Stampare")));
    }
    // The count from the second block is unchanged: the two calls that found nothing sent nothing
    // to the printer.
    EXPECT_EQ(a.stampanti.stampanti.size(), 2);
}

// A producer without a first name (as an import may leave him) is his surname alone, in the
// rows and in the definitive archive: no trailing blank.
TEST_F(CTerzi, SenzaNomeNessunoSpazioInCoda)
{
    // An empty text, not NULL: joining surname, blank and name without a check would leave
    // "BIANCHI ".
    a.db().execute(QStringLiteral("UPDATE Produttori SET Nome = '' WHERE Cognome = 'BIANCHI'"));
    const Invio invio = InviaReport(a.db(), scelte(false, true, 1), impostazioni(false));
    ASSERT_TRUE(invio.inviato);
    ASSERT_TRUE(memorizza(a.db(), Giorno, invio.righe).memorizzata);
    // The LIKE would find the row with a trailing blank as well, so it is the comparison with the
    // exact text that decides.
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT Cliente FROM ArchivioRegistroCTerzi WHERE "
                                         "Cliente LIKE 'BIANCHI%'"))
                  .toString(),
              QStringLiteral("BIANCHI"));
}

TEST_F(CTerzi, ArchivioDefinitivo)
{
    // An empty archive proposes 1.
    EXPECT_EQ(proponi(a.db()), 1);
    // With the mill's lots left out the archive receives only the printed rows.
    const Invio invio = InviaReport(a.db(), scelte(false, true, 1), impostazioni(false));
    ASSERT_TRUE(invio.inviato);
    ASSERT_EQ(invio.righe.size(), 3u);
    EXPECT_TRUE(ostacolo(a.db(), Giorno).isEmpty());
    const Memorizzazione m = memorizza(a.db(), Giorno, invio.righe);
    ASSERT_TRUE(m.memorizzata) << m.messaggio.toStdString();
    // Three rows numbered 1 to 3 make 4 the next; proponi() must find the same number from the
    // archive.
    EXPECT_EQ(m.prossimo, 4);
    EXPECT_EQ(proponi(a.db()), 4);
    // Sorted by number so that the stored rows come back in printed order and can be walked side
    // by side with them.
    db::Statement st = a.db().query(QStringLiteral(
        "SELECT Prog, Cliente, NPesata, OlioRitirato, \"C/Deposito\", TotaleGiacenza, DataRitiro,"
        " NDOCACQUISTOOLIVE FROM ArchivioRegistroCTerzi ORDER BY Prog"));
    for (const Riga &r : invio.righe) {
        ASSERT_TRUE(st.next());
        SCOPED_TRACE(r.prog);
        EXPECT_EQ(st.value(0).toLongLong(), r.prog);
        EXPECT_EQ(st.value(1).toString(), r.cliente);
        EXPECT_EQ(st.value(2).toString(), r.nPesata);
        EXPECT_EQ(st.value(3).toDouble(), r.olioRitirato);
        EXPECT_EQ(st.value(4).toDouble(), r.cDeposito);
        EXPECT_EQ(st.value(5).toDouble(), r.totaleGiacenza);
        // A row without a withdrawal must keep NULL in the archive rather than some default date.
        EXPECT_EQ(st.value(6).isNull(), r.dataRitiro.isNull());
        EXPECT_EQ(st.value(7).toString(), r.nDocAcquistoOlive);
    }
    // Proves that nothing more than the printed rows was stored, the mill's lot in particular.
    EXPECT_FALSE(st.next());

    // The same date again: refused, and its season totals are not doubled.
    const QString gia = ostacolo(a.db(), Giorno);
    EXPECT_EQ(gia, QStringLiteral("Il registro del 05/11/2024 è già stato stampato in "
                                  "definitiva: le lavorazioni non vengono memorizzate di nuovo."));
    // Numbered from 4, which is free, so the refusal that follows can come only from the date.
    const std::vector<Riga> ancora = righe(a.db(), Giorno, true, 4);
    const Memorizzazione due = memorizza(a.db(), Giorno, ancora);
    EXPECT_FALSE(due.memorizzata);
    EXPECT_EQ(due.messaggio, gia);
    // The 5th is the only day stored and totals leave out the day asked for, so the olives come to
    // 0.
    EXPECT_EQ(totaliArchivio(a.db(), Giorno)[0], 0);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toInt(),
              3);

    // A date before the latest archived one.
    const QString prima = ostacolo(a.db(), QDate(2024, 11, 4));
    EXPECT_EQ(prima, QStringLiteral("La data del registro non può essere anteriore al "
                                    "05/11/2024, ultima data stampata in definitiva: le "
                                    "lavorazioni non vengono memorizzate."));
    EXPECT_FALSE(memorizza(a.db(), QDate(2024, 11, 4), righe(a.db(), QDate(2024, 11, 4), false, 4))
                     .memorizzata);
}

// A day already in the definitive archive prints again with its stored numbers and rows, not
// renumbered from the number proposed (which now belongs to the next day's lots), and its
// totals counted once.
TEST_F(CTerzi, RistampaDiUnGiornoDefinitivo)
{
    const Invio prima = InviaReport(a.db(), scelte(false, true, 1), impostazioni(false));
    ASSERT_TRUE(prima.inviato);
    EXPECT_FALSE(prima.ristampa);
    // The bytes are taken before storing, as the reprint below replaces the file.
    const QByteArray stampata = a.fileStampa();
    ASSERT_TRUE(memorizza(a.db(), Giorno, prima.righe).memorizzata);
    ASSERT_EQ(proponi(a.db()), 4);

    // Reprinted with the proposal and the mill's lots included: the stored sheet all the same.
    const Invio ristampa = InviaReport(a.db(), scelte(false, false, 4), impostazioni(false));
    ASSERT_TRUE(ristampa.inviato);
    EXPECT_TRUE(ristampa.ristampa);
    // The numbers show both points at once: they start from 1 although 4 was passed, and there are
    // three of them although the mill's lot was not excluded this time.
    std::vector<qint64> numeri;
    for (const Riga &r : ristampa.righe)
        numeri.push_back(r.prog);
    EXPECT_EQ(numeri, (std::vector<qint64>{1, 2, 3}));
    EXPECT_EQ(a.fileStampa(), stampata);
    // Rows that came out of the archive cannot be stored into it again.
    EXPECT_FALSE(memorizza(a.db(), Giorno, ristampa.righe).memorizzata);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toInt(),
              3);
}

// Two workstations store from the same proposal: the second is refused, naming the number.
TEST_F(CTerzi, DuePostazioniStessaProposta)
{
    // A second connection to the same archive file stands for the other workstation.
    db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    // Both proposals are read before either side stores, so both are 1: this side numbers 1 to 4,
    // the other has the single lot of the 6th as number 1.
    const std::vector<Riga> qui = righe(a.db(), Giorno, false, proponi(a.db()));
    const std::vector<Riga> la = righe(*altra, QDate(2024, 11, 6), false, proponi(*altra));
    ASSERT_TRUE(memorizza(a.db(), Giorno, qui).memorizzata);
    // The 6th is later than the stored 5th, so the date is no obstacle and the clash is over the
    // number alone.
    const Memorizzazione m = memorizza(*altra, QDate(2024, 11, 6), la);
    EXPECT_FALSE(m.memorizzata);
    // The blank after the 1 keeps the text from matching a longer number such as 10.
    EXPECT_TRUE(m.messaggio.contains(QStringLiteral("Il progressivo 1 ")))
        << m.messaggio.toStdString();
    // The four rows of the first store; the refused one left nothing behind.
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toInt(),
              4);
}

TEST_F(CTerzi, RigheOlioRitirato)
{
    a.produttore(7, QStringLiteral("VERDI"), QStringLiteral("GINO"));
    // The values shared by the lots below; each call adds its own or replaces some of these. The
    // map has neither a custody slip number nor an unloading date, the two things that decide
    // whether a lot is listed.
    const QVariantMap base{{"ClienteID", 7},
                           {"Data Entrata", "2024-11-03"},
                           {"Data Molitura", "2024-11-03"},
                           {"Kg Olive", 100},
                           {"Kg Olio", 15},
                           {"Stato", "SCARICATO"}};
    auto lotto = [&](const QVariantMap &altri) {
        QVariantMap m = base;
        for (auto it = altri.begin(); it != altri.end(); ++it)
            m[it.key()] = it.value();
        return a.lotto(m);
    };
    // The first three lots must stay out: a slip number of 0, no slip number at all, and a slip
    // number with an unloading on another day.
    lotto({{"Numero Pesata", 20}, {"NBollettaCDeposito", 0}, {"Data Scarico", "2024-11-07"}});
    lotto({{"Numero Pesata", 21}, {"Data Scarico", "2024-11-07"}});
    lotto({{"Numero Pesata", 22}, {"NBollettaCDeposito", 5}, {"Data Scarico", "2024-11-08"}});
    // Unloaded on the right day with a time attached, and with decimals in both oil figures: the
    // listing must find it by date and cut the figures to whole numbers.
    lotto({{"Numero Pesata", 99},
           {"NBollettaCDeposito", 6},
           {"Data Scarico", "2024-11-07 10:00:00"},
           {"OlioRitirato", 12.7},
           {"OlioAcquistato", 2.9},
           {"NDDTSCARICO", 15}});
    lotto({{"Numero Pesata", 100},
           {"NBollettaCDeposito", 7},
           {"Data Scarico", "2024-11-07"},
           {"ClienteID", 6}});
    // An unknown producer, taken in a day later than the others; the later intake puts it last
    // although "23" would come between "100" and "99" as text.
    lotto({{"Numero Pesata", 23},
           {"NBollettaCDeposito", 8},
           {"Data Scarico", "2024-11-07"},
           {"ClienteID", 99},
           {"Data Entrata", "2024-11-04"}});

    const auto r = OlioRitirato::righeDelGiorno(a.db(), QDate(2024, 11, 7));
    ASSERT_EQ(r.size(), 3u);
    struct Atteso
    {
        const char *cliente;
        const char *cfPiva;
        const char *pesata;
        // A QVariant, so that a withdrawn quantity that is absent can be told from one of 0.
        QVariant ritirato;
        double acquistato;
        double ddt;
    };
    // 12.7 becomes 12 and 2.9 becomes 2: the decimals are dropped, not rounded. A lot without
    // bought oil or document number reads as 0 there, while its withdrawn oil stays null.
    const Atteso attesi[] = {
        {"BIANCHI ANNA", "09876543210", "100", QVariant(), 0, 0}, // 100 before 99, as text
        {"VERDI GINO", "", "99", 12.0, 2, 15},
        {"", "", "23", QVariant(), 0, 0},
    };
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i][0].toString(), QLatin1String(attesi[i].cliente));
        EXPECT_EQ(r[i][1].toString(), QLatin1String(attesi[i].cfPiva));
        EXPECT_EQ(r[i][5].toString(), QLatin1String(attesi[i].pesata));
        EXPECT_EQ(r[i][11].isNull(), attesi[i].ritirato.isNull());
        if (!attesi[i].ritirato.isNull()) {
            EXPECT_EQ(r[i][11].toDouble(), attesi[i].ritirato.toDouble());
        }
        EXPECT_EQ(r[i][12].toDouble(), attesi[i].acquistato);
        EXPECT_EQ(r[i][10].toDouble(), attesi[i].ddt);
    }
    // The fiscal code wins over the VAT number.
    const auto rossi = OlioRitirato::righeDelGiorno(a.db(), Giorno);
    // SetUp's first lot is the only one with a slip number and an unloading on the 5th.
    ASSERT_EQ(rossi.size(), 1u);
    EXPECT_EQ(rossi[0][1].toString(), QStringLiteral("RSSMRA60A01D653X"));

    // Positions and headings have 15 entries against 14 columns, one more than the column count.
    const LayoutTabulato l = OlioRitirato::layout();
    EXPECT_EQ(l.NumeroColonne, 14);
    EXPECT_EQ(l.Posizione.first(), QStringLiteral("2"));
    EXPECT_EQ(l.Posizione.last(), QStringLiteral("197"));
    EXPECT_EQ(l.Posizione.size(), 15);
    EXPECT_EQ(l.Intestazione.size(), 15);
    // Collects the indexes of the totalled columns; 11 and 12 are the withdrawn and bought oil
    // checked above.
    QList<int> totalizzati;
    for (int i = 0; i < l.Totalizza.size(); ++i)
        if (l.Totalizza[i])
            totalizzati << i;
    EXPECT_EQ(totalizzati, (QList<int>{6, 8, 11, 12}));
}

// Each workstation's listing lives in its own connection's TEMP table.
TEST_F(CTerzi, ElenchiDiDuePostazioniSeparati)
{
    db::DatabasePtr altra = db::Database::open(a.archivioCampagna());
    OlioRitirato::Riga qui{};
    qui[0] = QStringLiteral("QUI");
    OlioRitirato::Riga la{};
    la[0] = QStringLiteral("LA");
    // Two rows on one side and one on the other, both written before either is read: a shared
    // table would show mixed names or a wrong count.
    OlioRitirato::scrivi(a.db(), {qui, qui});
    OlioRitirato::scrivi(*altra, {la});
    auto clienti = [](db::Database &d) {
        QStringList c;
        db::Statement st = d.query(OlioRitirato::interrogazione());
        while (st.next())
            c << st.value(0).toString();
        return c;
    };
    EXPECT_EQ(clienti(a.db()), (QStringList{"QUI", "QUI"}));
    EXPECT_EQ(clienti(*altra), (QStringList{"LA"}));
    // The `main.` prefix is needed because SQLite resolves a bare table name to the TEMP table
    // first. The table in the archive file must stay empty.
    EXPECT_EQ(
        a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM main.RegistroOlioRitirato")).toInt(), 0);
}

} // namespace

// The season totals of a day: every archived row of another day (one without a date included)
// and none of the day's, whatever time the dates carry. Kept right as rows are stored, changed
// and deleted, with a value the running totals cannot hold (a third decimal, a text), with rows
// stored past the program's store, and after the running totals were lost and made again on
// opening.
TEST_F(CTerzi, TotaliDellArchivioTranneIlGiorno)
{
    // A row written straight into the archive; `contata` adds it to the running totals as the
    // program's store does, in the same transaction.
    const auto riga = [&](qint64 prog, const QVariant &data, const QVariant &olive, double olio,
                          double sansa, bool contata) {
        // The row and its addition to the running totals are committed together, so no reader can
        // see one without the other.
        db::Transaction tx(a.db());
        // Own account is 1 and the fee 0.5 in each of these rows, so the expected figures also
        // tell how many rows were counted: 4 and 2 mean four rows.
        a.db().execute(QStringLiteral("INSERT INTO ArchivioRegistroCTerzi (Prog, Cliente,"
                                      " datalavorazione, KgOlive, OlioProdotto, \"C/PROPRIO\","
                                      " \"C/Molenda\", SansaRestituita) VALUES (?, 'X', ?, ?, ?,"
                                      " 1, 0.5, ?)"),
                       {prog, data, olive, olio, sansa});
        // The range runs from the day to the day after, for example 2024-11-21 to 2024-11-22.
        // Taking ten characters drops the time, which would otherwise spoil the text bounds.
        if (contata)
            TotaliRegistroCTerzi::Aggiungi(a.db(), data.toString().left(10),
                                           QDate::fromString(data.toString().left(10), Qt::ISODate)
                                               .addDays(1)
                                               .toString(Qt::ISODate));
        tx.commit();
    };
    // Six rows unknown to the running totals: two fall on the 5th, one of them with a time, and
    // row 5 has no date. For the 5th the others count: 1000.25 + 800 + 70 + 20 = 1890.25 of
    // olives.
    riga(1, QStringLiteral("2024-11-03"), 1000.25, 150.1, 10, false);
    riga(2, QStringLiteral("2024-11-04 18:30:00"), 800, 100.2, 20, false);
    riga(3, QStringLiteral("2024-11-05"), 500.5, 60.3, 30, false);
    riga(4, QStringLiteral("2024-11-05 09:00:00"), 300, 40.4, 40, false);
    riga(5, QVariant(), 70, 9.05, 50, false);
    riga(6, QStringLiteral("2024-11-06"), 20, 2.5, 60, false);

    // The cases form a chain: each one works on the archive as the previous ones left it, so they
    // cannot be reordered or removed singly without recomputing the figures that follow.
    struct Caso
    {
        const char *nome;
        // Left empty when a case only asks about another day over the same rows.
        std::function<void()> cambia;
        QDate giorno;
        // Olives, oil produced, own account, fee, pomace returned.
        std::array<double, 5> attesi;
        bool tenuti = true; // read from the running totals, not row by row
    };
    const Caso casi[] = {
        {"righe non contate", {}, Giorno, {1890.25, 261.85, 4, 2, 140}, false},
        {"totali rifatti",
         [&] { TotaliRegistroCTerzi::Completa(a.db()); },
         Giorno,
         {1890.25, 261.85, 4, 2, 140}},
        {"fuori dal 4", {}, QDate(2024, 11, 4), {1890.75, 262.35, 5, 2.5, 190}},
        {"giorno senza righe", {}, QDate(2024, 11, 10), {2690.75, 362.55, 6, 3, 210}},
        {"riga tolta",
         [&] {
             // Row 1 goes with its 1000.25 of olives: 1890.25 becomes 890. `tenuti` stays true, so
             // the running totals have followed the deletion and need not be made again.
             a.db().execute(QStringLiteral("DELETE FROM ArchivioRegistroCTerzi WHERE Prog = 1"));
         },
         Giorno,
         {890, 111.75, 3, 1.5, 130}},
        {"riga cambiata",
         [&] {
             // Olives rise by 100.75, from 890 to 990.75. The NULL counts as 0, so pomace loses
             // the 20 of that row and falls from 130 to 110.
             a.db().execute(QStringLiteral("UPDATE ArchivioRegistroCTerzi SET KgOlive = 900.75,"
                                           " SansaRestituita = NULL WHERE Prog = 2"));
         },
         Giorno,
         {990.75, 111.75, 3, 1.5, 110}},
        {"data cambiata",
         [&] {
             // Row 6 moves onto the excluded day and drops out of its totals: 990.75 - 20 =
             // 970.75. The time in the new date must not keep it outside the 5th.
             a.db().execute(QStringLiteral("UPDATE ArchivioRegistroCTerzi SET datalavorazione ="
                                           " '2024-11-05 20:00:00' WHERE Prog = 6"));
         },
         Giorno,
         {970.75, 109.25, 2, 1, 50}},
        {"giorno memorizzato",
         [&] {
             // This row goes through the program's own store rather than the lambda, and carries a
             // time in its date. It adds 5.5 to the olives, and the case after it leaves the same
             // row out by asking for the 20th.
             Riga r;
             r.prog = 20;
             r.cliente = QStringLiteral("Y");
             r.dataLavorazione = QStringLiteral("2024-11-20 10:00:00");
             r.kgOlive = 5.5;
             r.olioProdotto = 1.25;
             r.cProprio = 1;
             r.cMolenda = 0.5;
             r.sansaRestituita = 3;
             ASSERT_TRUE(memorizza(a.db(), QDate(2024, 11, 20), {r}).memorizzata);
         },
         Giorno,
         {976.25, 110.5, 3, 1.5, 53}},
        {"memorizzato escluso il suo giorno",
         {},
         QDate(2024, 11, 20),
         {1791.25, 212.45, 5, 2.5, 180}},
        {"terzo decimale",
         [&] { riga(7, QStringLiteral("2024-11-21"), 10.125, 1, 0, true); },
         Giorno,
         {986.375, 111.5, 4, 2, 53},
         false},
        {"testo",
         [&] {
             // The row with three decimals is removed first, so the text is the only irregular
             // value left. "12,5 kg" counts as its leading number, 12: 976.25 + 12 = 988.25.
             a.db().execute(QStringLiteral("DELETE FROM ArchivioRegistroCTerzi WHERE Prog = 7"));
             riga(8, QStringLiteral("2024-11-21"), QStringLiteral("12,5 kg"), 1, 0, true);
         },
         Giorno,
         {988.25, 111.5, 4, 2, 53},
         false},
        {"riga regolare contata",
         [&] {
             // Once the irregular row is gone and a regular one is counted, the running totals can
             // be used again: 976.25 + 4 = 980.25.
             a.db().execute(QStringLiteral("DELETE FROM ArchivioRegistroCTerzi WHERE Prog = 8"));
             riga(9, QStringLiteral("2024-11-21"), 4, 0.75, 2, true);
         },
         Giorno,
         {980.25, 111.25, 4, 2, 55}},
        {"riga scritta a mano",
         [&] { riga(10, QStringLiteral("2024-11-22"), 1, 1, 1, false); },
         Giorno,
         {981.25, 112.25, 5, 2.5, 56},
         false},
        {"totali persi e rifatti all'apertura",
         [&] {
             // Opening makes the lost table again from the archive, row 10 included. The figures
             // match the case before, but now they come from the running totals.
             a.db().execute(QStringLiteral("DROP TABLE TotaliRegistroCTerzi"));
             EXPECT_TRUE(AggiornamentoDB::AggiornaFrantoio(a.db()).completato);
         },
         Giorno,
         {981.25, 112.25, 5, 2.5, 56}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Calling an empty std::function would throw.
        if (c.cambia)
            c.cambia();
        const Totali t = totaliArchivio(a.db(), c.giorno);
        // The five totals that the test rows fill in, in the order of `attesi`.
        const std::array<double, 5> letti{t[0], t[1], t[3], t[5], t[10]};
        for (std::size_t i = 0; i < letti.size(); ++i)
            EXPECT_DOUBLE_EQ(letti[i], c.attesi[i]) << i;
        // Withdrawn and custody oil are never written by this test, so any value here would mean a
        // column landed in the wrong place.
        EXPECT_EQ(t[2], 0);
        EXPECT_EQ(t[4], 0);
        // A value comes back only while the running totals match the archive. It is asked for the
        // 5th in every case, whatever day the case totals, because it checks the state of the
        // running totals and not the figures.
        EXPECT_EQ(TotaliRegistroCTerzi::FuoriDalPeriodo(a.db(), QStringLiteral("2024-11-05"),
                                                        QStringLiteral("2024-11-06"))
                      .has_value(),
                  c.tenuti);
    }
}
