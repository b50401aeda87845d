// The print record and its VAT summary.
#include "SupportoStampa.h"

#include "printing/RiepilogoIVA.h"

namespace {

// The row's three texts as the record takes them, with decimals after a comma. Nothing here
// converts them, so the parsing is under test together with the arithmetic.
struct Riga
{
    const char *quantita, *prezzo, *aliquota;
};

// One table case: the rows put into a new record, the VAT mode, and the texts the computation must
// leave there. Results are compared as printed text, so rounding to two decimals, thousands dots
// and blanked zeros are checked along with the amounts.
struct CasoRiepilogo
{
    const char *nome;
    // The first entry fills row 1 of the record; rows past the last entry stay as the record was
    // constructed.
    std::vector<Riga> righe;
    bool ivaInclusa;
    // Groups 1 to 3: taxable, rate, tax as printed (empty when blanked).
    std::array<std::array<const char *, 3>, 3> gruppi;
    std::array<const char *, 3> totali; // Tot_Imponibile, Tot_IVA, TOT_Fattura
};

// Failing cases are named by their name, not by their bytes.
void PrintTo(const CasoRiepilogo &c, std::ostream *os)
{
    *os << c.nome;
}

class Riepilogo : public ::testing::TestWithParam<CasoRiepilogo>
{
};

// Fills a new record from the case, computes once and reads the results back from the same record.
// Everything is an EXPECT, so one wrong group does not hide the others or the totals.
TEST_P(Riepilogo, GruppiETotali)
{
    const CasoRiepilogo &c = GetParam();
    DocumentoStampa d;
    // Rows of the record count from 1 while the vector counts from 0, hence the i + 1 on each
    // field.
    for (size_t i = 0; i < c.righe.size(); ++i) {
        d.Quantita[i + 1] = QString::fromUtf8(c.righe[i].quantita);
        d.PrezzoU[i + 1] = QString::fromUtf8(c.righe[i].prezzo);
        d.Aliquota[i + 1] = QString::fromUtf8(c.righe[i].aliquota);
    }
    EXPECT_EQ(Stampa::CalcolaRiepilogoIVA(d, c.ivaInclusa, false), Stampa::RiepilogoCompleto);
    // Groups come out from the highest rate down, not in row order: in DueAliquoteSenzaIva the 4 %
    // row is entered first, yet 10 % is group 1. The expected table must follow that order.
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(d.ripImponibile(g), QString::fromUtf8(c.gruppi[g - 1][0])) << "group " << g;
        EXPECT_EQ(d.ripAliquota(g), QString::fromUtf8(c.gruppi[g - 1][1])) << "group " << g;
        EXPECT_EQ(d.ripImposta(g), QString::fromUtf8(c.gruppi[g - 1][2])) << "group " << g;
    }
    // The totals add up the groups: in IvaInclusaTreAliquote 100,18 + 100,00 + 50,00 gives 250,18
    // and 8,82 + 5,50 gives 14,32, together 264,50.
    EXPECT_EQ(d.Tot_Imponibile, QString::fromUtf8(c.totali[0]));
    EXPECT_EQ(d.Tot_IVA, QString::fromUtf8(c.totali[1]));
    EXPECT_EQ(d.TOT_Fattura, QString::fromUtf8(c.totali[2]));
}

// With VAT included the taxable amount is rounded to cents and the tax makes up the rest: 100,00 /
// 1,22 = 81,967 gives 81,97, and 18,03 brings it back to 100,00. Without it the tax is added on
// top, as 50,00 at 10 % giving 5,00.
INSTANTIATE_TEST_SUITE_P(
    CasiDelRiepilogo, Riepilogo,
    ::testing::Values(
        // The group of the empty rows (rate 0) takes a place and prints empty.
        CasoRiepilogo{"IvaInclusaVenti",
                      {{"1", "120,00", "20"}},
                      true,
                      {{{"100,00", "20", "20,00"}, {"", "", ""}, {"", "", ""}}},
                      {"100,00", "20,00", "120,00"}},
        CasoRiepilogo{"IvaInclusaVentidue",
                      {{"1", "100,00", "22"}},
                      true,
                      {{{"81,97", "22", "18,03"}, {"", "", ""}, {"", "", ""}}},
                      {"81,97", "18,03", "100,00"}},
        CasoRiepilogo{"DueAliquoteSenzaIva",
                      {{"1", "100,00", "4"}, {"1", "50,00", "10"}},
                      false,
                      {{{"50,00", "10", "5,00"}, {"100,00", "4", "4,00"}, {"", "", ""}}},
                      {"150,00", "9,00", "159,00"}},
        // Prices including VAT: each row divides by 1 + its rate / 100, and the document's total
        // is what was charged. Whole rates divide by "1," and their two digits, as always.
        CasoRiepilogo{"IvaInclusaQuattro",
                      {{"1", "104,00", "4"}},
                      true,
                      {{{"100,00", "4", "4,00"}, {"", "", ""}, {"", "", ""}}},
                      {"100,00", "4,00", "104,00"}},
        CasoRiepilogo{"IvaInclusaDieci",
                      {{"2", "55,00", "10"}},
                      true,
                      {{{"100,00", "10", "10,00"}, {"", "", ""}, {"", "", ""}}},
                      {"100,00", "10,00", "110,00"}},
        // A rate with decimals keeps them in the divisor: 105,50 at 5,5 % is 100,00 and 5,50
        // (dividing by 1,06 gave 99,53 and 5,47, a total of 105,00 for 105,50 charged).
        CasoRiepilogo{"IvaInclusaCinqueVirgolaCinque",
                      {{"1", "105,50", "5,5"}},
                      true,
                      {{{"100,00", "5,5", "5,50"}, {"", "", ""}, {"", "", ""}}},
                      {"100,00", "5,50", "105,50"}},
        // 109,00 at 8,8 % divides by 1,088: 100,18 and 8,82, the 109,00 charged (dividing by
        // 1,09 gave 100,00 and 8,80, a total of 108,80).
        CasoRiepilogo{"IvaInclusaOttoVirgolaOtto",
                      {{"1", "109,00", "8,8"}},
                      true,
                      {{{"100,18", "8,8", "8,82"}, {"", "", ""}, {"", "", ""}}},
                      {"100,18", "8,82", "109,00"}},
        // A row without a rate is all taxable amount.
        CasoRiepilogo{"IvaInclusaSenzaAliquota",
                      {{"1", "50,00", ""}},
                      true,
                      {{{"50,00", "", ""}, {"", "", ""}, {"", "", ""}}},
                      {"50,00", "0,00", "50,00"}},
        CasoRiepilogo{"IvaInclusaTreAliquote",
                      {{"1", "105,50", "5,5"}, {"1", "109,00", "8,8"}, {"1", "50,00", ""}},
                      true,
                      {{{"100,18", "8,8", "8,82"}, {"100,00", "5,5", "5,50"}, {"50,00", "", ""}}},
                      {"250,18", "14,32", "264,50"}},
        CasoRiepilogo{"MigliaiaNeiTotali",
                      {{"1000", "1,5", "22"}, {"3", "1.000,00", "22"}},
                      false,
                      {{{"4.500,00", "22", "990,00"}, {"", "", ""}, {"", "", ""}}},
                      {"4.500,00", "990,00", "5.490,00"}},
        // Nothing to pay: the totals still show zero.
        CasoRiepilogo{"DocumentoVuoto",
                      {},
                      false,
                      {{{"", "", ""}, {"", "", ""}, {"", "", ""}}},
                      {"0,00", "0,00", "0,00"}}),
    [](const ::testing::TestParamInfo<CasoRiepilogo> &caso) {
        // GoogleTest builds the test's name from this text, so each nome must be unique and made
        // of letters and digits, without spaces.
        return std::string(caso.param.nome);
    });

// Row amounts are quantity times unit price, written back into IMPONIBILE with two decimals. A row
// whose quantity is missing or zero must print nothing, even when it has a price or a rate.
TEST(RiepilogoIVA, ImportiDelleRigheEVuotiPerLeRigheSenzaQuantita)
{
    DocumentoStampa d;
    d.Quantita[1] = QStringLiteral("2");
    d.PrezzoU[1] = QStringLiteral("3,50");
    // 1000 times 1,5 is 1500, which must come back with its thousands dot as 1.500,00.
    d.Quantita[2] = QStringLiteral("1000");
    d.PrezzoU[2] = QStringLiteral("1,5");
    d.Quantita[3] = QStringLiteral("0");
    d.PrezzoU[3] = QStringLiteral("4");
    d.Aliquota[3] = QStringLiteral("22");
    d.PrezzoU[4] = QStringLiteral("4");         // no quantity
    d.IMPONIBILE[15] = QStringLiteral("99,00"); // beyond row 12: kept as the window set it
    // The status is not looked at here; only what the call writes into the rows matters.
    Stampa::CalcolaRiepilogoIVA(d, false, false);
    EXPECT_EQ(d.IMPONIBILE[1], QStringLiteral("7,00"));
    EXPECT_EQ(d.IMPONIBILE[2], QStringLiteral("1.500,00"));
    EXPECT_EQ(d.Quantita[3], QString()); // "0" is blanked too
    EXPECT_EQ(d.IMPONIBILE[3], QString());
    EXPECT_EQ(d.Quantita[4], QString());
    EXPECT_EQ(d.IMPONIBILE[4], QString());
    // This rate was never set: the check is that the computation does not put a visible zero into
    // an empty row.
    EXPECT_EQ(d.Aliquota[4], QString());
    EXPECT_EQ(d.IMPONIBILE[15], QStringLiteral("99,00"));
}

// The summary has room for three groups. A fourth rate with amounts changes the returned status,
// but the record is still filled in, so a caller has to look at the status to know that a group is
// left out.
TEST(RiepilogoIVA, UnaQuartaAliquotaConImportiRifiutaIlDocumentoMaITotaliLaContano)
{
    DocumentoStampa d;
    // The lowest rate but one is entered last, so that the group dropped is not simply the last
    // one entered.
    const char *aliquote[] = {"22", "10", "4", "5"};
    for (int i = 0; i < 4; ++i) {
        d.Quantita[i + 1] = QStringLiteral("1");
        d.PrezzoU[i + 1] = QStringLiteral("100");
        d.Aliquota[i + 1] = QString::fromLatin1(aliquote[i]);
    }
    EXPECT_EQ(Stampa::CalcolaRiepilogoIVA(d, false, false), Stampa::RiepilogoTroppeAliquote);
    EXPECT_EQ(d.Rip_AliquotaIVA1, QStringLiteral("22"));
    // Sorted from the highest, the rates are 22, 10, 5 and 4: the third place goes to 5, and 4 is
    // the one without a group.
    EXPECT_EQ(d.Rip_AliquotaIVA3, QStringLiteral("5"));
    // The totals count all four rows: 4 times 100 is 400,00, and 22 + 10 + 5 + 4 is 41,00. Adding
    // only the three printed groups would give 300,00 and 37,00.
    EXPECT_EQ(d.Tot_Imponibile, QStringLiteral("400,00"));
    EXPECT_EQ(d.Tot_IVA, QStringLiteral("41,00"));
    EXPECT_EQ(d.TOT_Fattura, QStringLiteral("441,00"));
}

// The rows left empty form a group of their own at rate 0, so three real rates make four groups.
// The extra one has no amounts and must not cause the refusal tested above.
TEST(RiepilogoIVA, TreAliquoteEIlGruppoDelleRigheVuoteSonoAmmesse)
{
    DocumentoStampa d;
    const char *aliquote[] = {"22", "10", "4"};
    for (int i = 0; i < 3; ++i) {
        d.Quantita[i + 1] = QStringLiteral("1");
        d.PrezzoU[i + 1] = QStringLiteral("100");
        d.Aliquota[i + 1] = QString::fromLatin1(aliquote[i]);
    }
    EXPECT_EQ(Stampa::CalcolaRiepilogoIVA(d, false, false), Stampa::RiepilogoCompleto);
    EXPECT_EQ(d.Tot_IVA, QStringLiteral("36,00"));
}

// A record used for a second document must not print groups of the first. The clearing is shared
// between two calls: InizializzaDocumento empties the input rows, and CalcolaRiepilogoIVA
// overwrites all three groups, unused ones included.
TEST(RiepilogoIVA, UnRecordRiusatoMostraSoloIPropriGruppi)
{
    DocumentoStampa d;
    const char *aliquote[] = {"22", "10", "4"};
    for (int i = 0; i < 3; ++i) {
        d.Quantita[i + 1] = QStringLiteral("1");
        d.PrezzoU[i + 1] = QStringLiteral("100");
        d.Aliquota[i + 1] = QString::fromLatin1(aliquote[i]);
    }
    Stampa::CalcolaRiepilogoIVA(d, false, false);
    // The third group has to be filled first, or finding it empty at the end would prove nothing.
    ASSERT_EQ(d.Rip_AliquotaIVA3, QStringLiteral("4"));

    Stampa::InizializzaDocumento(d);
    // The summary of the previous document stays until the next computation overwrites it.
    EXPECT_EQ(d.Rip_AliquotaIVA3, QStringLiteral("4"));
    d.Quantita[1] = QStringLiteral("1");
    d.PrezzoU[1] = QStringLiteral("50");
    d.Aliquota[1] = QStringLiteral("22");
    Stampa::CalcolaRiepilogoIVA(d, false, false);
    EXPECT_EQ(d.Rip_AliquotaIVA1, QStringLiteral("22"));
    // Only one rate is left, so groups 2 and 3 must be written as empty, not skipped.
    EXPECT_EQ(d.Rip_Imponibile2, QString());
    EXPECT_EQ(d.Rip_AliquotaIVA3, QString());
    EXPECT_EQ(d.Rip_Imposta3, QString());
    // 50 plus 22 % is 61,00. Quantities left over in rows 2 and 3 would have raised this total.
    EXPECT_EQ(d.TOT_Fattura, QStringLiteral("61,00"));
}

TEST(RiepilogoIVA, DescrizioniInMaiuscoloTagliateA34SoloSeRichiesto)
{
    const QString quaranta = QStringLiteral("molitura olive biologiche del lotto 1234");
    // The text must be longer than 34 characters, or the cut could not be seen.
    ASSERT_EQ(quaranta.size(), 40);
    DocumentoStampa d;
    d.DESCRIZIONE[1] = quaranta;
    d.DESCRIZIONE[18] = QStringLiteral("riga diciotto");
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    // Of the 40 characters the first 34 stay, ending in the middle of a word: "MOLITURA OLIVE
    // BIOLOGICHE DEL LOTT".
    EXPECT_EQ(d.DESCRIZIONE[1], quaranta.toUpper().left(34));
    // Descriptions are treated down to row 18 too, further than the rows whose amounts are
    // computed.
    EXPECT_EQ(d.DESCRIZIONE[18], QStringLiteral("RIGA DICIOTTO"));

    // A second record, because the first call has already changed the descriptions of d in place.
    DocumentoStampa e;
    e.DESCRIZIONE[1] = quaranta;
    Stampa::CalcolaRiepilogoIVA(e, false, false);
    EXPECT_EQ(e.DESCRIZIONE[1], quaranta);
}

// The function compares text, not value. Only certain spellings of zero become empty; other input
// comes back as it was.
TEST(RiepilogoIVA, VuotoSeZero)
{
    // Blanks around a zero are ignored, so " 0 " is emptied, yet " 12 " keeps its blanks. "00" and
    // "0,0" are zero in value but stay, because they are not among the recognised spellings.
    const std::pair<const char *, const char *> casi[] = {
        {" 0 ", ""},    {"0,00", ""},       {"0.00", ""},     {"00", "00"},
        {"0,0", "0,0"}, {"0,001", "0,001"}, {" 12 ", " 12 "}, {"", ""}};
    for (const auto &[testo, atteso] : casi)
        EXPECT_EQ(Stampa::VuotoSeZero(QString::fromLatin1(testo)), QString::fromLatin1(atteso))
            << testo;
}

// Fixes which fields the reset touches. Header, footer, document type and computed fields must
// survive it, so a caller that wants those changed has to overwrite them itself.
TEST(RiepilogoIVA, InizializzaDocumentoSvuotaSoloCioCheLaFinestraRiempie)
{
    DocumentoStampa d = fatturaDiProva();
    // These fields get a visible value before the reset; left empty, they could not show whether
    // the reset kept them.
    d.Header1 = QStringLiteral("intestazione");
    d.Footer5 = QStringLiteral("piede");
    d.TipoDoc = QStringLiteral("FATTURA");
    d.UM[1] = QStringLiteral("Kg");
    d.IMPONIBILE[1] = QStringLiteral("156,25");
    d.NColli = QStringLiteral("3");
    d.Gradi_Acidita = QStringLiteral("0,3");
    d.Rip_Imponibile1 = QStringLiteral("156,25");
    d.PSF[3] = QStringLiteral("SI");
    Stampa::InizializzaDocumento(d);
    // A sample from each cleared part: sender, recipient, document number, notes and three of the
    // row columns.
    EXPECT_TRUE(d.Mittente_Riga1.isEmpty());
    EXPECT_TRUE(d.Destinatario_Riga5.isEmpty());
    EXPECT_TRUE(d.NDOC.isEmpty());
    EXPECT_TRUE(d.Annotazioni.isEmpty());
    EXPECT_TRUE(d.Quantita[1].isEmpty());
    EXPECT_TRUE(d.DESCRIZIONE[2].isEmpty());
    EXPECT_TRUE(d.PSF[3].isEmpty());
    // From here on the values must have survived. UM and IMPONIBILE are row columns too, but
    // unlike Quantita and DESCRIZIONE they are not emptied.
    EXPECT_EQ(d.Header1, QStringLiteral("intestazione"));
    EXPECT_EQ(d.Footer5, QStringLiteral("piede"));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("FATTURA"));
    EXPECT_EQ(d.UM[1], QStringLiteral("Kg"));
    EXPECT_EQ(d.IMPONIBILE[1], QStringLiteral("156,25"));
    EXPECT_EQ(d.NColli, QStringLiteral("3"));
    EXPECT_EQ(d.Gradi_Acidita, QStringLiteral("0,3"));
    EXPECT_EQ(d.Rip_Imponibile1, QStringLiteral("156,25"));
    // Compared with a newly built invoice, since d itself has been through the reset.
    EXPECT_EQ(d.Riga_Descrittiva, fatturaDiProva().Riga_Descrittiva);
}

} // namespace
