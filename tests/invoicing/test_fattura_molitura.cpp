// The milling invoice rule: rows, lines, references, the print document and the totals stored.
#include "invoicing/FatturaMolitura.h"
#include "invoicing/RicevuteFiscali.h"

#include "foundation/Formato.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattura.h"
#include "printing/TestiDocumento.h"
#include "printing/Uscita.h"
#include "support/CartellaProva.h"
#include "support/Golden.h"
#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

using namespace FatturaMolitura;

namespace {

// The base producer has a VAT number and leaves the discount and self-invoice mark unset, so a
// test changes just the field it is about on its own copy. The VAT number matters: with
// ricevutaAutofattura on, a self-invoiced producer without one gets the normal pomace rate.
Produttore produttore()
{
    Produttore p;
    p.codice = 12;
    p.cognome = QStringLiteral("ROSSI");
    p.nome = QStringLiteral("MARIO");
    p.indirizzo = QStringLiteral("VIA ROMA 1");
    p.cap = QStringLiteral("70100");
    p.citta = QStringLiteral("BARI");
    p.prov = QStringLiteral("BA");
    p.piva = QStringLiteral("01234567890");
    return p;
}

// The lot belongs to producer 12, the code set in produttore(). The payment text decides the row:
// "DENARO" leads to the olive row, "NATURA" to the fee-in-kind row. Kind 0 is A and 1 is B. Oil,
// pomace and fee quantities stay unset until a test fills them.
Lotto lotto(qint64 n, const char *pagamento, double kgOlive, int tipo = 0)
{
    Lotto l;
    l.nMovimento = n;
    l.clienteId = 12;
    l.pagamento = QString::fromLatin1(pagamento);
    l.kgOlive = kgOlive;
    l.tipoOlive = tipo;
    l.dataMolitura = QDate(2016, 11, 10);
    return l;
}

// Prices differ between kinds A and B, so a row that takes the wrong kind's price is noticed. The
// olive rate and the normal pomace rate are both 22, so a test that must tell them apart has to
// change one, as the 4,5 in FatturaDelLotto does. The descriptions go through descrizioneTipo
// first, because the rows print that text and not the bare kind name.
Impostazioni impostazioni()
{
    Impostazioni i;
    i.prezzoOliveA = 0.12;
    i.prezzoOliveB = 0.15;
    i.descrizioneA = descrizioneTipo(QStringLiteral(" Biologico "));
    i.descrizioneB = descrizioneTipo(QStringLiteral("Comune"));
    i.prezzoMolenda = 4;
    i.prezzoMolendaB = 6;
    i.prezzoSansa = 0.02;
    i.ivaOlive = 22;
    i.ivaOlio = 4;
    i.ivaSansaNormale = 22;
    i.ivaSansaRidotta = 10;
    i.campagna = QStringLiteral("2015/2016");
    return i;
}

// Composes with the fixed number 7 and date 30/11/2016, which DocumentoDiStampa expects on the
// print. The lots are milled on 10/11/2016, so a document that took its date from the lot would
// show.
Fattura batch(const std::vector<Lotto> &lotti, const Impostazioni &imp = impostazioni(),
              const Produttore &p = produttore(), const SceltaLotti &s = {})
{
    return componiLotti(p, lotti, lotti, imp, s, {}, 7, QDate(2016, 11, 30));
}

// The kind's whole name in capitals, within the 34 characters of a row: the words around it
// give way first; kinds named with their "OLIVE" print the word once.
TEST(FatturaMolitura, DescrizioneDelTipo)
{
    const struct
    {
        // Worked lengths against the limit of 34: with "PER " the Dolce line takes 33 and stays
        // whole, while Frantoio would take 36 and drops to 32 without it. Biologiche fits at
        // exactly 34. Ogliarola Barese would still need 40, so " VS/CONTO" goes too and 31 remain.
        // Nocellara del Belice needs 35 even then and loses its last letter.
        const char *tipo, *atteso;
    } casi[] = {
        {"Frantoio", "MOLITURA OLIVE FRANTOIO VS/CONTO "},
        {"Dolce", "PER MOLITURA OLIVE DOLCE VS/CONTO "},
        {"Coratina", "MOLITURA OLIVE CORATINA VS/CONTO "},
        {" Biologico ", "MOLITURA OLIVE BIOLOGICO VS/CONTO "},
        {"OLIVE NORMALI", "MOLITURA OLIVE NORMALI VS/CONTO "},
        {"Olive Biologiche", "MOLITURA OLIVE BIOLOGICHE VS/CONTO "},
        {"Ogliarola Barese", "MOLITURA OLIVE OGLIAROLA BARESE"},
        {"Nocellara del Belice", "MOLITURA OLIVE NOCELLARA DEL BELIC"},
        {"", "PER MOLITURA OLIVE  VS/CONTO "},
        {"OLIVE", "PER MOLITURA OLIVE  VS/CONTO "},
    };
    for (const auto &c : casi) {
        const QString d = descrizioneTipo(QString::fromUtf8(c.tipo));
        EXPECT_EQ(d, QString::fromUtf8(c.atteso)) << c.tipo;
        // The limit is checked on the trimmed text: the Biologiche line is 34 characters plus a
        // trailing space, which would fail if counted.
        EXPECT_LE(d.trimmed().size(), Stampa::LarghezzaDescrizione) << c.tipo;
    }
}

// 10 % off 0,12 is 0,108 on the print and in the row; 1 000 kg store the 108,00 the print shows.
// The season line of each season asked, one after the other and back: a line made for one
// season is never handed out for another.
TEST(FatturaMolitura, RigaDellaCampagnaChiesta)
{
    // The second value repeats the first, and the last returns to it after another season and an
    // empty one. The empty season still yields the prefix with its trailing space.
    for (const char *campagna : {"2015/2016", "2015/2016", "2016/2017", "", "2015/2016"})
        EXPECT_EQ(rigaCampagna(QString::fromLatin1(campagna)),
                  QStringLiteral("Rif. Campagna olearia ") + QLatin1String(campagna));
}

TEST(FatturaMolitura, ScontoSenzaArrotondareEImportiComeStampati)
{
    Produttore p = produttore();
    p.sconto = 10;
    const Fattura f = batch({lotto(1, "DENARO", 1000)}, impostazioni(), p);
    ASSERT_TRUE(f.righe[0].presente);
    EXPECT_DOUBLE_EQ(f.righe[0].prezzoU, 0.108);
    DocumentoStampa d = documento(f, {}, p, {});
    // The print document counts rows from 1 and the invoice from 0, so righe[0] is read back at
    // index 1.
    EXPECT_EQ(d.PrezzoU[1], QStringLiteral("0,108"));
    EXPECT_EQ(d.Quantita[1], QStringLiteral("1000"));
    const Totali t = totali(f);
    // 1000 kg at 0,108 give 108,00; 22 % of that is 23,76, and together 131,76. A unit price
    // rounded to two decimals, 0,11, would give 110,00 instead.
    EXPECT_DOUBLE_EQ(t.imponibile, 108.0);
    EXPECT_DOUBLE_EQ(t.iva, 23.76);
    EXPECT_DOUBLE_EQ(t.documento, 131.76);
    // The figures the print engine writes are the ones stored.
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    EXPECT_EQ(d.Tot_Imponibile, Formato::numero(t.imponibile, QStringLiteral("###,###,##0.00")));
    EXPECT_EQ(d.TOT_Fattura, Formato::numero(t.documento, QStringLiteral("###,###,##0.00")));
}

// One row of the table for ComeLaRegola. Row 2 has no expected value because the lot is of kind A
// and the test requires that row to be absent. The expected price and rate are compared only when
// their row is expected, so a 0 beside an absent row is a filler.
struct CasoRighe
{
    const char *nome;
    double prezzoA;
    double sconto;
    const char *pagamento;
    const char *sansaRitirata;
    const char *autofattura;
    const char *piva;
    bool ricevutaAutofattura;
    bool rigaSansaSempre;
    // Expected: rows present, row 1 price, row 4 rate.
    bool riga1, riga3, riga4;
    double prezzo1;
    double aliquota4;
};

// One producer's pomace row has one rate on his milling invoice and on his fiscal receipt, with
// "IVA SANSA FATTURA" 22 and "IVA SANSA AUTOFATTURA" 10: 10 % for a producer the mill
// self-invoices, 22 % for an ordinary one.
TEST(AliquotaSansa, LaStessaSuFatturaERicevuta)
{
    // The receipt rule takes its rates and prices as text with a decimal comma, the invoice rule
    // as numbers. The two sets must be kept equal by hand, or the comparison below would measure
    // the settings and not the rule.
    RicevuteFiscali::Impostazioni ricevute;
    ricevute.ivaNormale = QStringLiteral("22");
    ricevute.ivaOlio = QStringLiteral("4");
    ricevute.ivaSansaNormale = QStringLiteral("22");
    ricevute.ivaSansaRidotta = QStringLiteral("10");
    ricevute.rigaSansa = true;
    RicevuteFiscali::ValoriRun valori;
    valori.prezzi = {QStringLiteral("0,12"), QStringLiteral("0,12"), QStringLiteral("4"),
                     QStringLiteral("0,02")};
    const struct
    {
        const char *autofattura;
        double aliquota;
    } casi[] = {{"SI", 10}, {"NO", 22}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.autofattura);
        Produttore p = produttore();
        p.autofattura = QString::fromLatin1(c.autofattura);
        // A lot paid in money has no fee-in-kind row, so its pomace row appears only because
        // rigaSansaSempre is set below. The pomace must also be marked as not withdrawn, since
        // withdrawn pomace is not invoiced.
        Lotto l = lotto(1, "DENARO", 1000);
        l.sansa = 400;
        l.sansaRitirata = QStringLiteral("NO");
        Impostazioni imp = impostazioni();
        imp.rigaSansaSempre = true;
        const Fattura f = batch({l}, imp, p);
        ASSERT_TRUE(f.righe[3].presente);
        EXPECT_DOUBLE_EQ(f.righe[3].aliquota, c.aliquota);

        // The quantities follow the row order, so 400 in the last place is the same pomace that
        // the lot above carries, and index 3 is the pomace row on both sides.
        const auto righe = RicevuteFiscali::Linee(RicevuteFiscali::Tipo(false, p.autofattura),
                                                  {1000, 0, 0, 400}, valori, ricevute);
        ASSERT_TRUE(righe[3].presente);
        // The receipt keeps its rate as text, so the expected number is formatted before the
        // comparison.
        EXPECT_EQ(righe[3].aliquota, Formato::testoNumero(c.aliquota));
    }
}

class Righe : public ::testing::TestWithParam<CasoRighe>
{
};

// Each case uses the same 1000 kg of olives, fee of 30 and 400 of pomace. What makes a row appear
// or vanish is therefore the price, payment, withdrawal and option under test, and not a missing
// quantity.
TEST_P(Righe, ComeLaRegola)
{
    const CasoRighe &c = GetParam();
    Impostazioni imp = impostazioni();
    imp.prezzoOliveA = c.prezzoA;
    imp.ricevutaAutofattura = c.ricevutaAutofattura;
    imp.rigaSansaSempre = c.rigaSansaSempre;
    Produttore p = produttore();
    p.sconto = c.sconto;
    p.autofattura = QString::fromLatin1(c.autofattura);
    p.piva = QString::fromLatin1(c.piva);
    Lotto l = lotto(1, c.pagamento, 1000);
    l.molenda = 30;
    l.sansa = 400;
    l.sansaRitirata = QString::fromLatin1(c.sansaRitirata);
    const Fattura f = batch({l}, imp, p);
    EXPECT_EQ(f.righe[0].presente, c.riga1);
    EXPECT_FALSE(f.righe[1].presente);
    EXPECT_EQ(f.righe[2].presente, c.riga3);
    EXPECT_EQ(f.righe[3].presente, c.riga4);
    if (c.riga1) {
        EXPECT_DOUBLE_EQ(f.righe[0].prezzoU, c.prezzo1);
    }
    if (c.riga4) {
        EXPECT_DOUBLE_EQ(f.righe[3].aliquota, c.aliquota4);
        EXPECT_DOUBLE_EQ(f.righe[3].quantita, 400);
        EXPECT_EQ(f.righe[3].descrizione, QStringLiteral("SANSA VERGINE DI OLIVA"));
    }
    // Having a row is what counts, not its amount: with a discount of 100 % the olive row is there
    // at price 0 and the invoice is still priced, whereas a list price of 0 gives no row and an
    // unpriced invoice.
    EXPECT_EQ(f.prezzata(), c.riga1 || c.riga3 || c.riga4);
    // The stored totals are those of the document the invoice prints.
    const Totali daFattura = totali(f);
    const Totali daDocumento = totali(documento(f, {}, p, {}));
    EXPECT_DOUBLE_EQ(daFattura.imponibile, daDocumento.imponibile);
    EXPECT_DOUBLE_EQ(daFattura.iva, daDocumento.iva);
    EXPECT_DOUBLE_EQ(daFattura.documento, daDocumento.documento);
}

// The pomace row needs pomace not withdrawn and either a fee-in-kind row or the option to print it
// each time. SansaSoloConRiga3 lacks both of the latter, and SansaRitirataNonFatturata fails on
// the withdrawal although it has both. For a self-invoiced producer the rate is 10, except when
// ricevutaAutofattura is on and the VAT number is empty: then it is 22. The two SenzaPartitaIva
// cases differ in that option alone.
INSTANTIATE_TEST_SUITE_P(
    FatturaMolitura, Righe,
    ::testing::Values(CasoRighe{"PrezzoPieno", 0.12, 0, "DENARO", "SI", "", "1", false, false, true,
                                false, false, 0.12, 0},
                      CasoRighe{"Sconto100PrezzoZero", 0.12, 100, "DENARO", "SI", "", "1", false,
                                false, true, false, false, 0, 0},
                      CasoRighe{"PrezzoZeroNessunaRiga", 0, 0, "DENARO", "SI", "", "1", false,
                                false, false, false, false, 0, 0},
                      CasoRighe{"SansaSoloConRiga3", 0.12, 0, "DENARO", "NO", "", "1", false, false,
                                true, false, false, 0.12, 0},
                      CasoRighe{"SansaSempre", 0.12, 0, "DENARO", "NO", "", "1", false, true, true,
                                false, true, 0.12, 22},
                      CasoRighe{"NaturaConSansaRidotta", 0.12, 0, "NATURA", "NO", "SI", "1", true,
                                false, false, true, true, 0, 10},
                      CasoRighe{"SenzaPartitaIvaAliquotaNormale", 0.12, 0, "NATURA", "NO", "SI", "",
                                true, false, false, true, true, 0, 22},
                      CasoRighe{"SenzaPartitaIvaSenzaOpzione", 0.12, 0, "NATURA", "NO", "SI", "",
                                false, false, false, true, true, 0, 10},
                      CasoRighe{"SansaRitirataNonFatturata", 0.12, 0, "NATURA", "SI", "", "1",
                                false, true, false, true, false, 0, 0}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Fee in kind: kind A takes the plain wording and price, kind B the organic ones, " MEF" on
// cold-milled lots.
TEST(FatturaMolitura, Riga3PerTipoEMef)
{
    Lotto a = lotto(1, "NATURA", 500);
    a.molenda = 20;
    // Copied after the fee is set, so the two lots differ only in kind and cold milling, the two
    // things that change the row's wording and price.
    Lotto b = a;
    b.tipoOlive = 1;
    b.molituraFreddo = true;
    const Fattura fa = batch({a});
    const Fattura fb = batch({b});
    EXPECT_EQ(fa.righe[2].descrizione, QStringLiteral("OLIO CORR. IN NATURA"));
    EXPECT_DOUBLE_EQ(fa.righe[2].prezzoU, 4);
    EXPECT_EQ(fb.righe[2].descrizione, QStringLiteral("OLIO BIOLOGICO CORR. IN NATURA MEF"));
    EXPECT_DOUBLE_EQ(fb.righe[2].prezzoU, 6);
    // This 4 is the oil rate from ivaOlio, which kind B shares; it is not kind A's price, which
    // happens to be 4 as well.
    EXPECT_DOUBLE_EQ(fb.righe[2].aliquota, 4);
}

TEST(FatturaMolitura, LineeCampagnaEDettaglio)
{
    Lotto l = lotto(1, "DENARO", 10000);
    l.kgOlio = 1850;
    l.sansa = 4000;
    SceltaLotti s;
    s.dettaglio = true;
    Fattura f = batch({l}, impostazioni(), produttore(), s);
    // No lot is marked as cold milled or first pressing, so row 5 stays empty and the season line
    // keeps row 6.
    EXPECT_TRUE(f.descrizione5.isEmpty());
    EXPECT_EQ(f.descrizione6, QStringLiteral("Rif. Campagna olearia 2015/2016"));
    EXPECT_EQ(f.descrizione9, QStringLiteral("OLIVE MOLITE: 10000 KG "));
    // The yield is oil over olives: 1850 / 10000 = 18,5 %. Quantities are written without
    // thousands separators, and the lines without a percentage end in a space.
    EXPECT_EQ(f.descrizione10, QStringLiteral("OLIO OTTENUTO: 1850 KG (18,5%)"));
    EXPECT_EQ(f.descrizione11, QStringLiteral("SANSA OTTENUTA: 4000 KG "));
    // With no olives there is no base for the yield. The whole detail block disappears, although
    // the lot still has its 1850 of oil and 4000 of pomace.
    l.kgOlive = 0;
    f = batch({l}, impostazioni(), produttore(), s);
    EXPECT_TRUE(f.descrizione9.isEmpty() && f.descrizione10.isEmpty() && f.descrizione11.isEmpty());
}

// The cold-process line is the lots' own indication, whatever the run's choice says, and the
// printed invoice carries it whole: over two rows where one is too narrow, the season line
// after it, the detail lines where they were.
TEST(FatturaMolitura, LineaFreddoDaiLottiStampataIntera)
{
    struct Caso
    {
        const char *nome;
        bool freddo, psf;
        int sceltaDellaCorsa;
        QStringList righe; // description rows 5 to 8 as printed
    };
    // In capitals because the rows are read after CalcolaRiepilogoIVA; DocumentoDiStampa reads the
    // same line straight from documento() and finds it in mixed case.
    const QString campagna = QStringLiteral("RIF. CAMPAGNA OLEARIA 2015/2016");
    // Without a cold indication row 5 is blank and the season stays in row 6. With one, the text
    // fills rows 5 and 6 and pushes the season to row 7. Row 8 remains free, so the detail lines
    // can start at row 9 in each case.
    const Caso casi[] = {
        {"standard", false, false, 0, {{}, campagna, {}, {}}},
        {"molitura_a_freddo",
         true,
         false,
         2,
         {QStringLiteral("OLIO OTTENUTO CON"), QStringLiteral("MOLITURA A FREDDO"), campagna, {}}},
        {"prima_spremitura_a_freddo",
         false,
         true,
         1,
         {QStringLiteral("OLIO OTTENUTO CON PRIMA"),
          QStringLiteral("SPREMITURA A FREDDO"),
          campagna,
          {}}},
        // The choice of the run does not decide the text: the lots do.
        {"molitura_a_freddo_scelta_altra",
         true,
         false,
         1,
         {QStringLiteral("OLIO OTTENUTO CON"), QStringLiteral("MOLITURA A FREDDO"), campagna, {}}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Lotto l = lotto(1, "DENARO", 10000);
        l.kgOlio = 1850;
        l.molituraFreddo = c.freddo;
        l.psf = c.psf;
        SceltaLotti s;
        s.tipoMoliture = c.sceltaDellaCorsa;
        s.dettaglio = true;
        // The same lot is passed twice so that the detail line has to show a sum: 10000 + 10000
        // gives the 20000 KG expected below.
        const Fattura f = batch({l, l}, impostazioni(), produttore(), s);
        // The invoice holds the indication as a single text; it is found split over two rows only
        // in the print document.
        EXPECT_EQ(f.descrizione5, Stampa::IndicazioneFreddo(c.freddo, c.psf));
        DocumentoStampa d = documento(f, {}, produttore(), {});
        Stampa::CalcolaRiepilogoIVA(d, false, true);
        QStringList righe;
        for (int i = 5; i <= 8; ++i)
            righe << d.DESCRIZIONE[i];
        EXPECT_EQ(righe, c.righe);
        EXPECT_EQ(d.DESCRIZIONE[9], QStringLiteral("OLIVE MOLITE: 20000 KG "));
        const QString stampata =
            Stampa::LayoutFattura(d, false, Stampa::Origine::Omessa).join(QLatin1Char('\n'));
        // An empty expected row is contained in every text, so this loop really checks only the
        // rows with words; the blank ones are covered by the row comparison above.
        for (const QString &r : c.righe)
            EXPECT_TRUE(stampata.contains(r)) << r.toStdString();
    }
    // Lots of different kinds together print no indication.
    Lotto freddo = lotto(1, "DENARO", 100), psf = lotto(2, "DENARO", 100);
    freddo.molituraFreddo = true;
    psf.psf = true;
    EXPECT_TRUE(batch({freddo, psf}).descrizione5.isEmpty());
}

// References of either kind: a lot without a document (no number, or 0) gives none, a
// document without a date no " del ", and lots without any document leave no reference line.
TEST(FatturaMolitura, RiferimentiDeiDueTipi)
{
    // An empty number or "0" means that the lot has no document, and an invalid date that the
    // document has none.
    struct Documento
    {
        const char *numero;
        QDate data;
    };
    struct Caso
    {
        const char *nome;
        int scelta;
        std::vector<Documento> documenti; // one lot each
        const char *attesa;
    };
    // The prefix is written once and the documents follow, joined by a comma without a space. A
    // skipped first lot must not leave a leading comma, nor a skipped second one a trailing comma.
    // Choice 2 yields nothing even though its lot has a number and a date.
    const Caso casi[] = {
        {"DueDDT",
         0,
         {{"12", {2016, 11, 1}}, {"13", {2016, 11, 2}}},
         "Rif. DDT N.12 del 01/11/2016,13 del 02/11/2016"},
        {"SecondoSenzaDDT", 0, {{"12", {2016, 11, 1}}, {"", {}}}, "Rif. DDT N.12 del 01/11/2016"},
        {"PrimoSenzaDDT", 0, {{"", {}}, {"13", {2016, 11, 2}}}, "Rif. DDT N.13 del 02/11/2016"},
        {"NumeroZero", 0, {{"0", {}}, {"13", {2016, 11, 2}}}, "Rif. DDT N.13 del 02/11/2016"},
        {"NessunDDT", 0, {{"", {}}, {"", {}}}, ""},
        {"DDTSenzaData", 0, {{"12", {}}}, "Rif. DDT N.12"},
        {"Bolle",
         1,
         {{"5", {2016, 10, 30}}, {"6", {2016, 10, 31}}},
         "Rif. DDT N.5 del 30/10/2016,6 del 31/10/2016"},
        {"NessunRiferimento", 2, {{"5", {2016, 10, 30}}}, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<Lotto> lotti;
        for (const Documento &d : c.documenti) {
            // Choice 1 reads the nbc number with the entry date, the other choices fill the
            // unloading pair. Only one pair is set, so a reference taken from the wrong fields
            // would come out empty and fail.
            Lotto l = lotto(qint64(lotti.size()) + 1, "DENARO", 100);
            (c.scelta == 1 ? l.nbc : l.nddtScarico) = QString::fromLatin1(d.numero);
            (c.scelta == 1 ? l.dataEntrata : l.dataScarico) = d.data;
            lotti.push_back(l);
        }
        SceltaLotti s;
        s.riferimenti = c.scelta;
        const Fattura f = batch(lotti, impostazioni(), produttore(), s);
        EXPECT_EQ(f.note, QString::fromLatin1(c.attesa));
        EXPECT_EQ(documento(f, {}, produttore(), {}).Annotazioni, f.note);
    }
}

// A rate whose setting is not set charges 0 and marks its row; only the rows produced count,
// each setting once, and a rate set to 0 is a rate.
TEST(FatturaMolitura, AliquoteMancantiDelleRigheProdotte)
{
    // The normal pomace rate stays set on purpose, so the second part can show that the report
    // follows the rate a row uses and not the mere presence of pomace.
    Impostazioni imp = impostazioni();
    imp.rigaSansaSempre = true;
    imp.ivaOlive.reset();
    imp.ivaOlio.reset();
    imp.ivaSansaRidotta.reset();
    Lotto a = lotto(1, "DENARO", 1000);
    a.sansa = 300;
    a.sansaRitirata = QStringLiteral("NO");
    Lotto b = a;
    b.nMovimento = 2;
    Produttore p = produttore();
    p.autofattura = QStringLiteral("SI");
    // Both lots bring an olive and a pomace row, yet each setting is expected once. The oil rate
    // is unset too but goes unreported, because lots paid in money produce no fee-in-kind row.
    Fattura f = batch({a, b}, imp, p);
    ASSERT_TRUE(f.righe[0].presente && f.righe[3].presente && !f.righe[2].presente);
    EXPECT_TRUE(f.righe[0].aliquotaMancante);
    EXPECT_DOUBLE_EQ(f.righe[0].aliquota, 0);
    EXPECT_EQ(f.aliquoteMancanti(), (std::vector<VoceIva>{VoceIva::Olive, VoceIva::SansaRidotta}));

    // Without self-invoicing the pomace row moves to the normal rate, which is set, and only the
    // olive rate is still reported.
    p.autofattura.clear();
    f = batch({a}, imp, p);
    EXPECT_FALSE(f.righe[3].aliquotaMancante);
    EXPECT_EQ(f.aliquoteMancanti(), std::vector<VoceIva>{VoceIva::Olive});

    // The rates are optional values: 0 is a value that is present, so nothing is left to report.
    imp.ivaOlive = 0;
    EXPECT_TRUE(batch({a}, imp, p).aliquoteMancanti().empty());
}

struct CasoDescrittiva
{
    const char *nome;
    bool provincia;
    bool fornitore;
    const char *codice;
    bool trovato;
    const char *attesa;
};

class Descrittiva : public ::testing::TestWithParam<CasoDescrittiva>
{
};

TEST_P(Descrittiva, PerOpzioni)
{
    const auto &c = GetParam();
    // Stays empty when the supplier is not found, which the rule must tell apart from no supplier
    // being chosen.
    std::optional<Fornitore> f;
    if (c.trovato)
        f = Fornitore{QStringLiteral("BIANCHI"), QStringLiteral("LUCA")};
    EXPECT_EQ(rigaDescrittiva(c.provincia, c.fornitore, QStringLiteral("LE"),
                              QString::fromLatin1(c.codice), f),
              QString::fromLatin1(c.attesa));
}

// With both options on, code "0" means no supplier was chosen and the province line is printed
// alone. Code "3" without a match gives an empty line instead, so the province does not stand in
// for a supplier that could not be found. The case names become test names, so they must be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    FatturaMolitura, Descrittiva,
    ::testing::Values(CasoDescrittiva{"Nessuna", false, false, "3", true, ""},
                      CasoDescrittiva{"Provincia", true, false, "3", true,
                                      "PER MOLITURA OLIVE NELLA PROVINCIA DI LE"},
                      CasoDescrittiva{"Fornitore", false, true, "3", true,
                                      "PER MOLITURA OLIVE RELATIVA AL FORNITORE BIANCHI LUCA"},
                      CasoDescrittiva{"FornitoreNonTrovato", false, true, "3", false, ""},
                      CasoDescrittiva{"EntrambiSenzaFornitore", true, true, "0", false,
                                      "PER MOLITURA OLIVE NELLA PROVINCIA DI LE"},
                      CasoDescrittiva{"Entrambi", true, true, "3", true,
                                      "PER MOLITURA OLIVE RELATIVA AL FORNITORE BIANCHI LUCA - LE"},
                      CasoDescrittiva{"EntrambiNonTrovato", true, true, "3", false, ""}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(FatturaMolitura, DocumentoDiStampa)
{
    Frantoio m;
    m.ragioneSociale = QStringLiteral("FRANTOIO SRL");
    m.cap = QStringLiteral("73100");
    m.sede = QStringLiteral("LECCE");
    m.prov = QStringLiteral("LE");
    m.certBio = QStringLiteral("CERT-F");
    Produttore p = produttore();
    // The address is emptied to show that recipient row 2 is left blank and the town stays in row
    // 3, not moved up.
    p.indirizzo.clear();
    p.certBio = QStringLiteral("CERT-P");
    const Fattura f = batch({lotto(1, "DENARO", 10)});
    DocumentoStampa d = documento(f, m, p, QStringLiteral("A"));
    EXPECT_EQ(d.Mittente_Riga3, QStringLiteral("73100 LECCE LE"));
    EXPECT_EQ(d.Destinatario_Riga1, QStringLiteral("12 ROSSI MARIO"));
    EXPECT_TRUE(d.Destinatario_Riga2.isEmpty());
    EXPECT_EQ(d.Destinatario_Riga3, QStringLiteral("70100 - BARI BA"));
    EXPECT_EQ(d.Header1, QStringLiteral("CERT-F"));
    EXPECT_EQ(d.Header3, QStringLiteral("CERT-P"));
    EXPECT_EQ(d.NDOC, QStringLiteral("7"));
    EXPECT_EQ(d.DataDoc, QStringLiteral("30/11/2016"));
    // The slash belongs to the series: it is added in front of "A", and an empty series leaves the
    // field empty, with no lone slash.
    EXPECT_EQ(d.SERIEDOC, QStringLiteral("/A"));
    EXPECT_EQ(d.Aliquota[1], QStringLiteral("22"));
    EXPECT_EQ(d.DESCRIZIONE[6], QStringLiteral("Rif. Campagna olearia 2015/2016"));
    EXPECT_TRUE(documento(f, m, p, {}).SERIEDOC.isEmpty());
}

// The per-lot invoice: plain fee-in-kind wording whatever the kind, no " MEF", the season line
// in row 5 and the notes, no certificate, reference or descriptive line, the milling date.
TEST(FatturaMolitura, FatturaDelLotto)
{
    // The lot is given all that would change a batch invoice: kind B, cold milling, a document
    // number and a certified producer. The checks below then show that the per-lot rule ignores
    // these, including kind B's price of 6, for which it charges 4.
    Impostazioni imp = impostazioni();
    imp.ivaOlive = 4.5;
    Lotto l = lotto(9, "NATURA", 800, 1);
    l.molituraFreddo = true;
    l.molenda = 25;
    l.sansa = 300;
    l.sansaRitirata = QStringLiteral("NO");
    l.nddtScarico = QStringLiteral("4");
    Produttore p = produttore();
    p.autofattura = QStringLiteral("SI");
    p.certBio = QStringLiteral("CERT-P");
    const Fattura f = componiLotto(p, l, imp, 3);
    EXPECT_EQ(f.data, QDate(2016, 11, 10));
    EXPECT_EQ(f.righe[2].descrizione, QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA"));
    EXPECT_DOUBLE_EQ(f.righe[2].prezzoU, 4);
    EXPECT_DOUBLE_EQ(f.righe[3].aliquota, 10);
    EXPECT_EQ(f.descrizione5, QStringLiteral("Rif. Campagna olearia 2015/2016"));
    EXPECT_EQ(f.note, f.descrizione5);
    const DocumentoStampa d = documento(f, {}, p, {});
    EXPECT_TRUE(d.Header3.isEmpty());
    // The season text is kept in the invoice's note but does not reach the printed annotations,
    // unlike the batch invoice, where RiferimentiDeiDueTipi finds the note there.
    EXPECT_TRUE(d.Annotazioni.isEmpty());
    EXPECT_TRUE(d.DESCRIZIONE[6].isEmpty());

    Lotto denaro = lotto(10, "DENARO", 800, 0);
    const Fattura g = componiLotto(p, denaro, imp, 4);
    EXPECT_DOUBLE_EQ(g.righe[0].aliquota, 4.5);
    // With the olive price at 0 and no fee or pomace on the lot, no row is left, so the invoice is
    // not priced.
    imp.prezzoOliveA = 0;
    EXPECT_FALSE(componiLotto(p, denaro, imp, 5).prezzata());
}

// An invoice as a fresh installation prints it (no print settings but the printer, a file taking
// the raw bytes): the mill named as sender with its VAT number and fiscal code labelled, the
// invoice's number and date, the olive kind whole in capitals.
TEST(FatturaMolitura, StampataSuUnaNuovaInstallazione)
{
    CartellaProva cartella;
    MessaggiScriptati messaggi;
    const QString uscita = cartella.file(QStringLiteral("stampante.prn"));
    // The printer settings must be on disk before ImpostaStampa is called. The printer name is the
    // path of a file in the test folder, so the direct print ends up in a file that can be read
    // back.
    cartella.scrivi(QStringLiteral("Stampanti.ini"),
                    QStringLiteral("[CAT0]\r\nTIPOSTAMPA=DIRETTA\r\nSTAMPANTE=%1\r\n")
                        .arg(uscita)
                        .toUtf8());
    Frantoio m;
    m.ragioneSociale = QStringLiteral("FRANTOIO DEL COLLE");
    m.indirizzo = QStringLiteral("VIA ROMA 1");
    m.cap = QStringLiteral("06039");
    m.sede = QStringLiteral("TREVI");
    m.prov = QStringLiteral("PG");
    m.piva = QStringLiteral("01234567890");
    m.cf = QStringLiteral("98765432109");
    Impostazioni imp = impostazioni();
    imp.descrizioneA = descrizioneTipo(QStringLiteral("Coratina"));
    const Fattura f = batch({lotto(1, "DENARO", 1000), lotto(2, "NATURA", 800)}, imp);
    DocumentoStampa d = documento(f, m, produttore(), QString());
    ASSERT_TRUE(stampa(d, Stampa::ImpostaStampa(CodiceStampa)));
    const QByteArray stampata = cartella.leggi(QStringLiteral("tabulato.txt"));
    // The bytes sent to the printer must equal those kept in tabulato.txt, so the golden
    // comparison below holds for both.
    EXPECT_EQ(cartella.leggi(QStringLiteral("stampante.prn")), stampata);
    confrontaGolden(QStringLiteral("invoicing/golden/fattura_molitura_nuova_installazione.txt"),
                    stampata);
    // Latin-1 maps each byte to one character, so printer control bytes in the output cannot break
    // the conversion before the search.
    const QString testo = QString::fromLatin1(stampata);
    // These texts are also looked for one by one, so a failure names the missing item, and the
    // essentials stay checked when the golden file is replaced.
    for (const char *atteso :
         {"FRANTOIO DEL COLLE", "Partita I.V.A.: 01234567890", "Codice Fiscale: 98765432109",
          "NUMERO FATTURA", "MOLITURA OLIVE CORATINA VS/CONTO", "12 ROSSI MARIO"})
        EXPECT_TRUE(testo.contains(QLatin1String(atteso))) << atteso;
}

} // namespace
