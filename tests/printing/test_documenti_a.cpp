// The receipt, sale invoice, accompanying invoice, takings, self-invoice and producer receipt
// layouts: their pages against golden files, and the rules of each that a page shows.
#include "DocumentiProva.h"
#include "SupportoStampa.h"

#include "printing/LayoutDocumenti.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/StampaFattureVendita.h"
#include "printing/StampaRicevute.h"

#include <functional>

namespace {

using Stampa::ImpostazioniStampa;
using Preparazione = std::function<void(DocumentoStampa &)>;
using Stampa_ = std::function<bool(DocumentoStampa &, const ImpostazioniStampa &)>;

// One golden case: how the record is filled is kept apart from how it is printed, so one record
// can go through several layouts and one layout can print several records.
struct CasoGolden
{
    const char *nome; // the case's folder under printing/golden/
    // Turned into the "SI" or "NO" text of IntestazioneStampa before the print.
    bool intestazione;
    Preparazione documento;
    Stampa_ stampa;
};

// GoogleTest finds this overload by the argument's type and uses it to name the case in its
// output. Without it a failing case would show up as a dump of raw bytes.
void PrintTo(const CasoGolden &caso, std::ostream *os)
{
    *os << caso.nome;
}

// The print functions take different flags, so each wrapper fixes its own and leaves the common
// signature of Stampa_. These objects must stay defined above the tables that use them: the tables
// copy them during static initialisation, which runs in order of definition within the file.
const Stampa_ RicevutaFiscale = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaRicevutaFiscale(d, false, true, imp);
};
const Stampa_ FatturaVendita = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaFatturaVendita(d, false, imp);
};
const Stampa_ Accompagnatoria = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaFatturaAccompagnatoria(d, false, false, false, imp);
};
const Stampa_ VenditaOlio = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaRicevutaVenditaOlio(d, false, true, imp);
};
// Takes the same flags as VenditaOlio, and the golden cases run both over the same record, so
// their pages can differ only through the layout called.
const Stampa_ Corrispettivo = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaCorrispettivo(d, false, true, imp);
};
// Builds the print step for one pair of flags, as the golden cases need all four combinations of
// prices with or without VAT and invoice or receipt form.
Stampa_ autofattura(bool prezziIvaInclusa, bool ricevutaPrivato)
{
    // The flags are captured by value because the returned function outlives this call; references
    // to the parameters would dangle by the time a case runs.
    return [=](DocumentoStampa &d, const ImpostazioniStampa &imp) {
        return Stampa::StampaAutofattura(d, false, prezziIvaInclusa, true, ricevutaPrivato, imp);
    };
}
Stampa_ ricevutaProduttore(bool stampaNumero)
{
    // Same reason as in autofattura for the copy: stampaNumero is gone when the test calls this.
    return [=](DocumentoStampa &d, const ImpostazioniStampa &imp) {
        return Stampa::StampaRicevutaProduttore(d, stampaNumero, imp);
    };
}
// Among the golden cases it serves the three-rate one alone.
const Stampa_ Fattura = [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
    return Stampa::StampaFattura(d, false, true, false, imp);
};

// Each name is both the golden folder and the suffix of the test name, so it must be unique and
// hold only letters, digits and underscores. A new row needs a folder of the same name with its
// tabulato.txt.
const CasoGolden CasiGolden[] = {
    {"ricevuta_fiscale_intestazione_si", true, fatturaIn, RicevutaFiscale},
    {"ricevuta_fiscale_intestazione_no", false, fatturaIn, RicevutaFiscale},
    // The sale invoice and the accompanying invoice print their sender block on any paper.
    {"fattura_vendita", false, fatturaIn, FatturaVendita},
    {"accompagnatoria_vettore", false, accompagnatoriaDiProva, Accompagnatoria},
    {"accompagnatoria_mittente", true,
     [](DocumentoStampa &d) {
         // The shared record is filled first and then changed, so that nothing the preparation
         // writes can replace the value this case is about.
         accompagnatoriaDiProva(d);
         d.Trasporto = QStringLiteral("MITTENTE");
     },
     Accompagnatoria},
    {"accompagnatoria_numero_ricevuta_iva_inclusa", true, accompagnatoriaDiProva,
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         // Called directly because the Accompagnatoria wrapper holds these last two flags at
         // false.
         return Stampa::StampaFatturaAccompagnatoria(d, false, true, true, imp);
     }},
    {"ricevuta_vendita_olio_intestazione_si", true, venditaOlioDiProva, VenditaOlio},
    {"ricevuta_vendita_olio_intestazione_no", false, venditaOlioDiProva, VenditaOlio},
    {"corrispettivo_intestazione_si", true, venditaOlioDiProva, Corrispettivo},
    {"corrispettivo_intestazione_no", false, venditaOlioDiProva, Corrispettivo},
    {"autofattura_imponibile_intestazione_si", true, autofatturaDiProva, autofattura(false, false)},
    {"autofattura_importo_intestazione_no", false, autofatturaDiProva, autofattura(true, false)},
    {"autofattura_ricevuta_importo_intestazione_si", true, autofatturaDiProva,
     autofattura(true, true)},
    {"autofattura_ricevuta_imponibile_intestazione_no", false, autofatturaDiProva,
     autofattura(false, true)},
    {"ricevuta_produttore_numero_intestazione_si", true, ricevutaProduttoreDiProva,
     ricevutaProduttore(true)},
    {"ricevuta_produttore_senza_numero_intestazione_no", false, ricevutaProduttoreDiProva,
     ricevutaProduttore(false)},
    // Mended: the twelfth row of the accompanying invoice, and a third VAT rate in every layout
    // with a summary.
    {"accompagnatoria_dodici_righe", true,
     [](DocumentoStampa &d) {
         accompagnatoriaDiProva(d);
         conRighe(d, 12);
     },
     Accompagnatoria},
    {"fattura_tre_aliquote", true, fatturaTreAliquote, Fattura},
    {"ricevuta_fiscale_tre_aliquote", true, fatturaTreAliquote, RicevutaFiscale},
    {"fattura_vendita_tre_aliquote", true, fatturaTreAliquote, FatturaVendita},
    {"accompagnatoria_tre_aliquote", true,
     [](DocumentoStampa &d) {
         // The three rates go on top of the complete accompanying record, so the page still shows
         // its transport data along with the third VAT group.
         accompagnatoriaDiProva(d);
         treAliquote(d);
     },
     Accompagnatoria},
    {"autofattura_tre_aliquote", true,
     [](DocumentoStampa &d) {
         autofatturaDiProva(d);
         treAliquote(d);
     },
     autofattura(false, false)},
};

// ProvaStampa is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class GoldenDocumenti : public ProvaStampa, public ::testing::WithParamInterface<CasoGolden>
{
};

// A print to the preview, which only records it.
class Documenti : public ProvaStampa
{
protected:
    Documenti() { imp.ModoAnteprima = true; }
};

// Runs one row of CasiGolden: sets the paper, fills a fresh record, prints it as a preview and
// compares the print file left behind with the golden one.
TEST_P(GoldenDocumenti, PaginaComeIlModulo)
{
    const CasoGolden &caso = GetParam();
    imp.ModoAnteprima = true;
    imp.IntestazioneStampa = caso.intestazione ? QStringLiteral("SI") : QStringLiteral("NO");
    DocumentoStampa d;
    caso.documento(d);
    // A refused print stops the case here, before a file that this print did not produce could be
    // compared.
    ASSERT_TRUE(caso.stampa(d, imp));
    // The page must reach the preview exactly once, whatever its text.
    EXPECT_EQ(anteprima.mostrati.size(), 1);
    confrontaGolden(QStringLiteral("printing/golden/%1/tabulato.txt").arg(QLatin1String(caso.nome)),
                    fileStampa());
}

INSTANTIATE_TEST_SUITE_P(Documenti, GoldenDocumenti, ::testing::ValuesIn(CasiGolden),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Each layout with a VAT summary, as a page of a computed record.
struct CasoRiepilogo
{
    const char *nome;
    // Takes the record as const, so it can't work out the VAT groups itself: CalcolaRiepilogoIVA
    // must have filled them before this is called.
    std::function<QStringList(const DocumentoStampa &)> pagina;
};

void PrintTo(const CasoRiepilogo &caso, std::ostream *os)
{
    *os << caso.nome;
}

const CasoRiepilogo CasiRiepilogo[] = {
    {"Fattura",
     [](const DocumentoStampa &d) {
         return Stampa::LayoutFattura(d, true);
     }},
    {"RicevutaFiscale",
     [](const DocumentoStampa &d) {
         return Stampa::LayoutRicevutaFiscale(d, true);
     }},
    {"FatturaVendita",
     [](const DocumentoStampa &d) {
         return Stampa::LayoutFatturaVendita(d);
     }},
    {"Accompagnatoria",
     [](const DocumentoStampa &d) {
         return Stampa::LayoutFatturaAccompagnatoria(d, false);
     }},
    {"Autofattura",
     [](const DocumentoStampa &d) {
         return Stampa::LayoutAutofattura(d, true, false, false);
     }},
};

class TerzoGruppoIva : public ::testing::TestWithParam<CasoRiepilogo>
{
protected:
    // Gives the summary line holding the third VAT group. With no match, or more than one, it
    // returns an empty string, so the caller's comparison fails instead of checking a line picked
    // by chance.
    QString rigaTotaleIva(const QStringList &righe)
    {
        const QStringList r = righe.filter(QStringLiteral("TOTALE IVA"));
        return r.size() == 1 ? r.first() : QString();
    }
};

TEST_P(TerzoGruppoIva, StampatoSottoIlSecondoConLeSueCelle)
{
    // Starts from the standard invoice and gives it three rates, so the third group has something
    // to print in every layout of the table.
    DocumentoStampa d = fatturaDiProva();
    treAliquote(d);
    ASSERT_EQ(Stampa::CalcolaRiepilogoIVA(d, false, true), Stampa::RiepilogoCompleto);
    // Makes sure the 5 per cent rate landed in group 3, since the order of the groups decides
    // which line shows it: 100,00 at 5 per cent gives the 5,00 of tax expected below.
    ASSERT_EQ(d.Rip_AliquotaIVA3, QStringLiteral("5"));
    const QString riga = rigaTotaleIva(GetParam().pagina(d));
    // N3 of the notes, then the group's taxable amount, rate and tax as group 2 prints them.
    EXPECT_EQ(riga.mid(30), QStringLiteral("|  100,00 | 5  |    5,00 |TOTALE IVA           |"));
}

TEST_P(TerzoGruppoIva, SenzaTerzoGruppoLaRigaResta)
{
    DocumentoStampa d = fatturaDiProva();
    ASSERT_EQ(Stampa::CalcolaRiepilogoIVA(d, false, true), Stampa::RiepilogoCompleto);
    ASSERT_TRUE(d.Rip_Imponibile3.isEmpty());
    // The first 30 columns are left out of the comparison. The empty cells keep widths of 9, 4 and
    // 9 characters, the same as the filled ones, so the bars stay in line when there is no third
    // group.
    const QString riga = rigaTotaleIva(GetParam().pagina(d));
    EXPECT_EQ(riga.mid(30), QStringLiteral("|         |    |         |TOTALE IVA           |"));
}

INSTANTIATE_TEST_SUITE_P(Riepiloghi, TerzoGruppoIva, ::testing::ValuesIn(CasiRiepilogo),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Row 12 adds a line to the page only when it has something to show: 56 lines with eleven rows, 57
// with twelve. The whole page is compared in the middle step, so a stray blank row would be
// noticed too.
TEST(FatturaAccompagnatoria, LaDodicesimaRigaSiStampaSoloQuandoHaQualcosa)
{
    DocumentoStampa d;
    accompagnatoriaDiProva(d);
    conRighe(d, 11);
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    const QStringList undici = Stampa::LayoutFatturaAccompagnatoria(d, false);
    ASSERT_EQ(undici.size(), 56);

    // A price alone makes no amount without a quantity: nothing to print.
    d.PrezzoU[12] = QStringLiteral("3");
    // The summary is computed again after each change to the rows, because the layout prints from
    // the record as it stands.
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    EXPECT_EQ(Stampa::LayoutFatturaAccompagnatoria(d, false), undici);

    conRighe(d, 12);
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    const QStringList dodici = Stampa::LayoutFatturaAccompagnatoria(d, false);
    ASSERT_EQ(dodici.size(), 57);
    // Indexes start at 0, so row 12 is the page's 36th line and the fixed text about Italian
    // origin follows it directly.
    EXPECT_TRUE(dodici[35].contains(QStringLiteral("RIGA 12"))) << dodici[35].toStdString();
    EXPECT_TRUE(dodici[36].contains(QStringLiteral("PRODOTTO DI ORIGINE ITALIANA")));
}

TEST_F(Documenti, FatturaAccompagnatoriaIlVettoreSoloConTrasportoAMezzoVettoreOIncaricato)
{
    // The lower-case "vettore" is there to show that the match is case-sensitive: it counts as any
    // other value and the carrier is not printed.
    for (const char *trasporto : {"VETTORE", "INCARICATO", "MITTENTE", "DESTINATARIO", "vettore"}) {
        // A fresh record for each value, since the print empties Vettore in the record itself and
        // the next pass would start without a carrier.
        DocumentoStampa d;
        accompagnatoriaDiProva(d);
        d.Trasporto = QLatin1String(trasporto);
        ASSERT_TRUE(Stampa::StampaFatturaAccompagnatoria(d, false, false, false, imp));
        const bool stampato =
            d.Trasporto == QLatin1String("VETTORE") || d.Trasporto == QLatin1String("INCARICATO");
        EXPECT_EQ(d.Vettore.isEmpty(), !stampato) << trasporto;
        EXPECT_EQ(fileStampa().contains("TRASPORTI ROSSI"), stampato) << trasporto;
    }
}

// The amount comes from the full price, not the printed one: 1000 x 1,2345 = 1.234,50, while the
// rounded 1,23 would give 1.230,00. VAT at 4 per cent is 49,38, which makes the total 1.283,88.
TEST(FatturaVendita, GliImportiTengonoIPuntiDelleMigliaeIlPrezzoDueDecimali)
{
    DocumentoStampa d;
    d.Quantita[1] = QStringLiteral("1000");
    d.DESCRIZIONE[1] = QStringLiteral("OLIO EXTRAVERGINE");
    d.PrezzoU[1] = QStringLiteral("1,2345");
    d.Aliquota[1] = QStringLiteral("4");
    Stampa::CalcolaRiepilogoIVA(d, false, true);
    const QStringList vendita = Stampa::LayoutFatturaVendita(d);
    EXPECT_TRUE(vendita[25].contains(QStringLiteral("|    1,23 |      1.234,50 |")))
        << vendita[25].toStdString();
    EXPECT_TRUE(vendita[47].contains(QStringLiteral("|1.234,50 | 4  |")));
    EXPECT_TRUE(vendita[53].endsWith(QStringLiteral("(euro)      1.283,88 |")));
    // The invoice and the fiscal receipt print the same total without thousands points.
    EXPECT_TRUE(
        Stampa::LayoutFattura(d, true)[53].endsWith(QStringLiteral("(euro)       1283,88 |")));
    EXPECT_TRUE(Stampa::LayoutRicevutaFiscale(d, true)[53].endsWith(
        QStringLiteral("(euro)       1283,88 |")));
    // Its title sits in columns 59 to 76, the bar at 78, whatever the paper.
    EXPECT_EQ(vendita[2], QStringLiteral("|") + QString(57, QLatin1Char(' ')) +
                              QStringLiteral("FATTURA DI VENDITA |"));
}

// Of 40 characters 28 survive. With the opening bar and the blank after the text they fill the 30
// columns compared, so a 29th character would take the place of the blank.
TEST(RicevutaVenditaOlio, DelleNoteStampaIPrimi28Caratteri)
{
    DocumentoStampa d;
    venditaOlioDiProva(d);
    d.Annotazioni = QString(40, QLatin1Char('n'));
    const QStringList r = Stampa::LayoutRicevutaVenditaOlio(d, true);
    ASSERT_EQ(r.size(), 50);
    EXPECT_EQ(r[47].left(30),
              QStringLiteral("|") + QString(28, QLatin1Char('n')) + QLatin1Char(' '));
}

// Both prints share one record and their order matters: the receipt overwrites TipoDoc, so the
// takings print has to come first to show that it leaves the caller's value alone.
TEST_F(Documenti, CorrispettivoLasciaIlTipoDelChiamanteELaRicevutaLoImposta)
{
    DocumentoStampa d;
    venditaOlioDiProva(d);
    d.TipoDoc = QStringLiteral("CORRISPETTIVO");
    ASSERT_TRUE(Stampa::StampaCorrispettivo(d, false, true, imp));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("CORRISPETTIVO"));
    ASSERT_TRUE(Stampa::StampaRicevutaVenditaOlio(d, false, true, imp));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("RICEVUTA"));
}

// Tries both sides of the limit: 32 characters fit whole and the 33rd is dropped. The 33 columns
// read from the page include the blank after the name, which an uncut name would fill.
TEST(RicevutaProduttore, IlPrimoDestinatarioTagliatoA32Caratteri)
{
    DocumentoStampa d;
    ricevutaProduttoreDiProva(d);
    d.Destinatario_Riga1 = QString(32, QLatin1Char('D'));
    EXPECT_EQ(Stampa::LayoutRicevutaProduttore(d, true, false)[10].mid(42, 33),
              QString(32, QLatin1Char('D')) + QLatin1Char(' '));
    d.Destinatario_Riga1 = QString(33, QLatin1Char('D'));
    EXPECT_EQ(Stampa::LayoutRicevutaProduttore(d, true, false)[10].mid(42, 33),
              QString(32, QLatin1Char('D')) + QLatin1Char(' '));
}

// Which layouts empty a note of exactly 208 characters in the record: all but the producer's
// receipt.
TEST_F(Documenti, Regola208ApplicataDaOgniLayoutTranneLaRicevutaDelProduttore)
{
    const std::pair<const char *, Stampa_> casi[] = {
        {"RicevutaFiscale", RicevutaFiscale},
        {"FatturaVendita", FatturaVendita},
        {"Accompagnatoria", Accompagnatoria},
        {"VenditaOlio", VenditaOlio},
        {"Corrispettivo", Corrispettivo},
        {"Autofattura", autofattura(false, false)},
        {"RicevutaProduttore", ricevutaProduttore(true)},
    };
    for (const auto &[nome, stampa] : casi) {
        // Built anew for each layout, because the one before may have emptied the note in its
        // record.
        DocumentoStampa d = fatturaDiProva();
        // The string is 209 characters long with its leading blank, yet the rule for 208 must
        // still apply, so the blank does not count towards the length.
        d.Annotazioni = QStringLiteral(" ") + QString(208, QLatin1Char('x'));
        ASSERT_TRUE(stampa(d, imp)) << nome;
        // Checks both directions: the note must be emptied by the other layouts and must survive
        // the producer's receipt.
        EXPECT_EQ(d.Annotazioni.isEmpty(),
                  QLatin1String(nome) != QLatin1String("RicevutaProduttore"))
            << nome;
    }
}

TEST_F(Documenti, AutofatturaQuattroAliquoteRifiutateSenzaScrivereNulla)
{
    // A known earlier print file is put in place so that a refused print which overwrote or
    // emptied it would be noticed.
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    DocumentoStampa d;
    autofatturaDiProva(d);
    treAliquote(d);
    // Row 4 brings in the fourth rate, 1 x 10 at 10 per cent, one more than the summary can hold.
    d.Quantita[4] = QStringLiteral("1");
    d.PrezzoU[4] = QStringLiteral("10");
    d.Aliquota[4] = QStringLiteral("10");
    EXPECT_FALSE(Stampa::StampaAutofattura(d, false, false, true, false, imp));
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioTroppeAliquote()));
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
    // The producer's receipt shows the document total only, which covers every rate.
    EXPECT_TRUE(Stampa::StampaRicevutaProduttore(d, false, imp));
    EXPECT_EQ(d.TOT_Fattura, QStringLiteral("457,50"));
}

// The receipt form needs both a producer without a VAT number and the parameter switched on. A
// number made only of blanks counts as missing, a boolean true works like 1, and an invalid value
// counts as off.
TEST(Autofattura, FormaRicevutaPerUnProduttoreSenzaPartitaIvaQuandoIParametriLaChiedono)
{
    struct Caso
    {
        const char *piva;
        // Held as a QVariant so that an integer, a boolean and an invalid value can all be tried
        // as the stored parameter.
        QVariant ricevutaAutofattura;
        bool ricevuta;
    };
    const Caso casi[] = {
        {"", 1, true},  {"  ", true, true},      {"01234567890", 1, false},
        {"", 0, false}, {"", QVariant(), false},
    };
    for (const Caso &c : casi) {
        // A new parameter set for each case, so no value carries over from the one before.
        ContestoParametri parametri;
        parametri.imposta(QStringLiteral("RicevutaAutofattura"), c.ricevutaAutofattura);
        EXPECT_EQ(Stampa::RicevutaPrivato(QLatin1String(c.piva), parametri), c.ricevuta)
            << c.piva << " " << c.ricevutaAutofattura.toString().toStdString();
    }
}

} // namespace
