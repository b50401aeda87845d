// The transport document, the olive intake ticket, the purchase receipts and the pre-printed
// fiscal receipt: their lines (golden files, one folder per case) and how each goes out.
#include "SupportoStampa.h"

#include "consegna/LetturaConsegna.h"
#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaDDT.h"
#include "printing/StampaRicevuteAcquisto.h"

#include <QFile>
#include <functional>

namespace {

// Each test prints with a fake printer, a fake tool and a fake raw port; nothing is shown.
class DocumentiTesto : public ProvaStampa
{
protected:
    DocumentiTesto()
    {
        Stampa::servizi().stampanti = &stampanti;
        Stampa::servizi().avvio = &strumento;
        imp.StampanteCorrente = QStringLiteral("UFFICIO");
        imp.FileStampaGrafica = QStringLiteral("DDT.FRF");
    }
    bool consegnato() const { return QFile::exists(Stampa::PercorsoDatiStampa()); }

    StampantiFinte stampanti;
    StrumentoCheLegge strumento;
};

DocumentoStampa ddtDiProva()
{
    DocumentoStampa d = fatturaDiProva();
    d.NDOC = QStringLiteral("27");
    d.SERIEDOC = QStringLiteral("/D");
    d.DataDoc = QStringLiteral("12/11/2024");
    d.DestinazioneMerci = QStringLiteral("MAGAZZINO DI VIA FLAMINIA 40 - SPOLETO (PG)");
    d.Quantita[1] = QStringLiteral("1250");
    d.UM[1] = QStringLiteral("KG");
    d.DESCRIZIONE[1] = QStringLiteral("OLIO EXTRAVERGINE DI OLIVA");
    d.Quantita[2] = QStringLiteral("3");
    d.UM[2] = QStringLiteral("NR");
    d.DESCRIZIONE[2] = QStringLiteral("LATTE DA 5 LITRI");
    d.Quantita[10] = QStringLiteral("99");
    d.DESCRIZIONE[10] = QStringLiteral("DECIMA RIGA, FUORI DAL MODULO");
    d.Annotazioni = QStringLiteral("Consegna entro le ore 12.");
    d.CAUSALE = QStringLiteral("RESTITUZIONE OLIO DA MOLITURA");
    d.Trasporto = QStringLiteral("DESTINATARIO");
    d.Vettore = QStringLiteral("TRASPORTI UMBRI S.N.C.");
    d.AspettoBeni = QStringLiteral("LATTE");
    d.NColli = QStringLiteral("3");
    return d;
}

DocumentoStampa bollettaDiProva()
{
    DocumentoStampa d = fatturaDiProva();
    d.Destinatario_Riga5 = QStringLiteral("0");
    d.TipoDoc = QStringLiteral("FATTURA");
    d.NDOC = QStringLiteral("145");
    d.DataDoc = QStringLiteral("04/11/2024");
    d.DESCRIZIONE[1] = QStringLiteral("318");
    d.Quantita[1] = QStringLiteral("1250");
    // The five crate boxes joined with single blanks: 3, 4 and three empty ones.
    d.DESCRIZIONE[2] = QStringLiteral("3 4   ");
    return d;
}

DocumentoStampa ricevutaAcquistoDiProva(const QString &quantita, const QString &descrizione)
{
    DocumentoStampa d;
    d.Mittente_Riga1 = QStringLiteral("OLEIFICIO MONTEVERDE S.R.L.");
    d.Mittente_Riga2 = QStringLiteral("NON STAMPATA");
    d.NDOC = QStringLiteral("8");
    d.DataDoc = QStringLiteral("06/11/2024");
    d.Destinatario_Riga1 = QStringLiteral("BIANCHI LUCIA");
    d.Destinatario_Riga2 = QStringLiteral("VIA DEL POGGIO 7 - TREVI (PG)");
    d.Destinatario_Riga3 = QStringLiteral("NON STAMPATA");
    d.Destinatario_Riga4 = QStringLiteral("BNCLCU70B41L402Y");
    d.Destinatario_Riga5 = QStringLiteral("02345678901");
    d.Quantita[1] = quantita;
    d.DESCRIZIONE[1] = descrizione;
    d.Gradi_Acidita = QStringLiteral("0,35");
    return d;
}

// A pre-printed receipt using all twenty rows: rows 1 to 5 with quantities read in every way
// the form reads them, descriptions up to row 20, rates 22 and 10.
DocumentoStampa ricevutaModuloDiProva()
{
    DocumentoStampa d = fatturaDiProva();
    for (int i = 1; i <= 20; ++i) {
        d.Quantita[i].clear();
        d.PrezzoU[i].clear();
        d.Aliquota[i].clear();
        d.DESCRIZIONE[i] = QStringLiteral("DESCRIZIONE RIGA %1").arg(i);
    }
    const struct
    {
        int riga;
        const char *quantita, *prezzo, *aliquota;
    } righe[] = {
        {1, "12", "10", "22"},   // " Kg" and the quantity right-aligned
        {2, "1.500", "1", "22"}, // counts 1,5 for the unit: " Kg"
        {3, "0,5", "4", "10"},   // counts 0: no unit, the amount all the same
        {5, "2", "3,5", "10"},   // row 4 stays empty: nine blank columns
    };
    for (const auto &r : righe) {
        d.Quantita[r.riga] = QLatin1String(r.quantita);
        d.PrezzoU[r.riga] = QLatin1String(r.prezzo);
        d.Aliquota[r.riga] = QLatin1String(r.aliquota);
    }
    return d;
}

struct CasoGolden
{
    const char *nome;
    std::function<bool(Stampa::ImpostazioniStampa &)> stampa;
};

void PrintTo(const CasoGolden &c, std::ostream *os)
{
    *os << c.nome;
}

class Golden : public DocumentiTesto, public ::testing::WithParamInterface<CasoGolden>
{
};

// Each case printed as a preview: the print file it leaves is its golden file.
TEST_P(Golden, FileDiStampa)
{
    imp.ModoAnteprima = true;
    ASSERT_TRUE(GetParam().stampa(imp));
    EXPECT_EQ(anteprima.mostrati.size(), 1);
    confrontaGolden(
        QStringLiteral("printing/golden/%1/tabulato.txt").arg(QLatin1String(GetParam().nome)),
        fileStampa());
}

bool ddt(Stampa::ImpostazioniStampa &imp, const char *intestazione, const DocumentoStampa &base)
{
    imp.IntestazioneStampa = QLatin1String(intestazione);
    DocumentoStampa d = base;
    return Stampa::StampaDDT(d, false, imp);
}

INSTANTIATE_TEST_SUITE_P(
    Documenti, Golden,
    ::testing::Values(
        CasoGolden{"ddt_intestazione_si",
                   [](auto &imp) {
                       return ddt(imp, "SI", ddtDiProva());
                   }},
        CasoGolden{"ddt_intestazione_no",
                   [](auto &imp) {
                       return ddt(imp, "NO", ddtDiProva());
                   }},
        // A 70-character note pushes its closing bar to the next line, uncut.
        CasoGolden{"ddt_nota_lunga",
                   [](auto &imp) {
                       DocumentoStampa d = ddtDiProva();
                       d.Annotazioni = QString(70, QLatin1Char('n'));
                       return ddt(imp, "SI", d);
                   }},
        CasoGolden{"bolletta_carico",
                   [](auto &imp) {
                       DocumentoStampa d = bollettaDiProva();
                       return Stampa::StampaBollettaCarico(d, imp);
                   }},
        CasoGolden{"ricevuta_acquisto_olio",
                   [](auto &imp) {
                       DocumentoStampa d = ricevutaAcquistoDiProva(
                           QStringLiteral("320"), QStringLiteral("OLIO EXTRAVERGINE DI OLIVA"));
                       return Stampa::StampaRicevutaAcquistoOlio(d, false, imp);
                   }},
        CasoGolden{"ricevuta_acquisto_olive",
                   [](auto &imp) {
                       DocumentoStampa d = ricevutaAcquistoDiProva(QStringLiteral("1850"),
                                                                   QStringLiteral("OLIVE DA OLIO"));
                       return Stampa::StampaRicevutaAcquistoOlive(d, false, imp);
                   }},
        CasoGolden{"ricevuta_modulo_righe_1_20",
                   [](auto &imp) {
                       DocumentoStampa d = ricevutaModuloDiProva();
                       return Stampa::StampaRicevutaFiscaleModulo(d, false, false, imp);
                   }},
        // A 34-character description pushes the rest of its row to the next line.
        CasoGolden{"ricevuta_modulo_descrizione_lunga",
                   [](auto &imp) {
                       DocumentoStampa d = ricevutaModuloDiProva();
                       d.DESCRIZIONE[1] = QString(34, QLatin1Char('D'));
                       return Stampa::StampaRicevutaFiscaleModulo(d, false, false, imp);
                   }}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- the transport document ---

TEST(LayoutDDT, NoveRigheETabelleIncorniciateAncheSuCartaPrestampata)
{
    const DocumentoStampa d = ddtDiProva();
    const QStringList si = Stampa::LayoutDDT(d, true);
    ASSERT_EQ(si.size(), 56);
    EXPECT_EQ(si.last(), QString(QChar(12)));
    EXPECT_FALSE(si.join(QLatin1Char('\n')).contains(QStringLiteral("DECIMA RIGA")));
    // Item row 1: quantity from column 8, unit from 20, description from 28.
    EXPECT_EQ(si[29].mid(7, 4), QStringLiteral("1250"));
    EXPECT_EQ(si[29].mid(19, 2), QStringLiteral("KG"));
    EXPECT_EQ(si[29].mid(27, 26), QStringLiteral("OLIO EXTRAVERGINE DI OLIVA"));

    const QStringList no = Stampa::LayoutDDT(d, false);
    ASSERT_EQ(no.size(), 56);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(no[i].isEmpty()) << i;
    EXPECT_EQ(no[10], QString(39, QLatin1Char(' ')) + QStringLiteral("Spett.le") +
                          QString(30, QLatin1Char(' ')));
    EXPECT_TRUE(no[18].startsWith(QStringLiteral("   N.DDT    : 27 /D")));
    // The tables and the transport block keep their bars.
    for (int i = 23; i < 55; ++i)
        EXPECT_TRUE(no[i].startsWith(QLatin1Char('|')) || no[i].startsWith(QLatin1Char('+'))) << i;
}

class DDT : public DocumentiTesto
{
};

TEST_F(DDT, GraficaConsegnaUnSoloDocumentoENonInviaNulla)
{
    imp.TipoStampa = QStringLiteral("GRAFICA");
    imp.IntestazioneStampa = QStringLiteral("SI");
    DocumentoStampa d = ddtDiProva();
    ASSERT_TRUE(Stampa::StampaDDT(d, false, imp));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("DDT"));
    // The text file is written all the same, and neither printed, shown nor sent raw.
    EXPECT_TRUE(fileStampa().startsWith("\x12\r\n+---"));
    EXPECT_TRUE(stampanti.lavori.isEmpty());
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    EXPECT_TRUE(diretta.scritto.isEmpty());
    ASSERT_EQ(strumento.avvii.size(), 1);
    EXPECT_EQ(strumento.avvii[0], Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaDocumenti) +
                                      QStringLiteral(" STAMPA DDT.FRF ") +
                                      Stampa::NomeLavoro(imp.Documento));
    ASSERT_TRUE(strumento.letta().has_value());
    auto dati = db::Database::open(Stampa::PercorsoDatiStampa());
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT COUNT(*) FROM DOC")).toInt(), 1);
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT TipoDoc FROM DOC")).toString(),
              QStringLiteral("DDT"));
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT NDOC FROM DOC")).toString(),
              QStringLiteral("27"));
}

TEST_F(DDT, TestoEDirettaEsconoDalFileSenzaConsegna)
{
    imp.TipoStampa = QStringLiteral("TESTO");
    DocumentoStampa d = ddtDiProva();
    ASSERT_TRUE(Stampa::StampaDDT(d, false, imp));
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_EQ(stampanti.lavori[0].size(), 54);

    imp.TipoStampa = QStringLiteral("DIRETTA");
    imp.StampanteCorrente = cartella.file(QStringLiteral("porta"));
    ASSERT_TRUE(Stampa::StampaDDT(d, false, imp));
    EXPECT_EQ(diretta.scritto, fileStampa());
    EXPECT_TRUE(strumento.avvii.isEmpty());
    EXPECT_FALSE(consegnato());
}

// --- the text-only layouts ---

struct CasoSoloTesto
{
    const char *nome;
    std::function<bool(DocumentoStampa &, Stampa::ImpostazioniStampa &)> stampa;
};

void PrintTo(const CasoSoloTesto &c, std::ostream *os)
{
    *os << c.nome;
}

class SoloTesto : public DocumentiTesto, public ::testing::WithParamInterface<CasoSoloTesto>
{
};

// Set to "GRAFICA", a text-only layout still prints its text through the printer, and neither
// starts a tool nor touches the hand-over.
TEST_P(SoloTesto, GraficaStampaIlTesto)
{
    imp.TipoStampa = QStringLiteral("GRAFICA");
    DocumentoStampa d = ricevutaModuloDiProva();
    ASSERT_TRUE(GetParam().stampa(d, imp));
    EXPECT_EQ(stampanti.stampanti, QStringList{QStringLiteral("UFFICIO")});
    EXPECT_FALSE(stampanti.lavori.isEmpty());
    EXPECT_TRUE(strumento.avvii.isEmpty());
    EXPECT_FALSE(consegnato());
}

INSTANTIATE_TEST_SUITE_P(
    Documenti, SoloTesto,
    ::testing::Values(CasoSoloTesto{"BollettaCarico",
                                    [](auto &d, auto &imp) {
                                        return Stampa::StampaBollettaCarico(d, imp);
                                    }},
                      CasoSoloTesto{"RicevutaAcquistoOlio",
                                    [](auto &d, auto &imp) {
                                        return Stampa::StampaRicevutaAcquistoOlio(d, false, imp);
                                    }},
                      CasoSoloTesto{"RicevutaAcquistoOlive",
                                    [](auto &d, auto &imp) {
                                        return Stampa::StampaRicevutaAcquistoOlive(d, false, imp);
                                    }},
                      CasoSoloTesto{"RicevutaFiscaleModulo",
                                    [](auto &d, auto &imp) {
                                        return Stampa::StampaRicevutaFiscaleModulo(d, false, false,
                                                                                   imp);
                                    }}),
    [](const auto &caso) { return std::string(caso.param.nome); });

class BollettaCarico : public DocumentiTesto
{
};

// Set to "DIRETTA", the ticket prints through the printer as "TESTO"; the program's own print
// way is left as it was.
TEST_F(BollettaCarico, StampaComeTestoSenzaToccareLoStato)
{
    imp.TipoStampa = QStringLiteral("DIRETTA");
    GLOBALI::stato().TipoStampa = QStringLiteral("DIRETTA");
    DocumentoStampa d = bollettaDiProva();
    ASSERT_TRUE(Stampa::StampaBollettaCarico(d, imp));
    EXPECT_TRUE(diretta.scritto.isEmpty());
    // Both copies on one sheet: one job.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_EQ(stampanti.lavori[0].size(), 2 * (29 + 6));
    EXPECT_EQ(imp.TipoStampa, QStringLiteral("TESTO"));
    EXPECT_EQ(GLOBALI::stato().TipoStampa, QStringLiteral("DIRETTA"));
    EXPECT_EQ(d.TipoDoc, QStringLiteral("FATTURA"));
}

TEST(LayoutBollettaCarico, CestelliDallaColonna39)
{
    const QStringList r = Stampa::LayoutBollettaCarico(bollettaDiProva());
    // Control line, then each copy: 29 lines and six empty ones; then the end of page.
    ASSERT_EQ(r.size(), 1 + 2 * 35 + 1);
    const QString valori = r[1 + 18];
    EXPECT_EQ(valori.mid(38, 7), QStringLiteral(" 3 4   "));
    EXPECT_EQ(valori.mid(27, 11), QStringLiteral("|    1250 |"));
    EXPECT_EQ(r.mid(1, 35), r.mid(36, 35));
}

// --- the purchase receipts ---

TEST(LayoutRicevuteAcquisto, SenzaSaltoPaginaEOliveInDueCopie)
{
    const DocumentoStampa d =
        ricevutaAcquistoDiProva(QStringLiteral("1850"), QStringLiteral("OLIVE DA OLIO"));
    const QStringList olio = Stampa::LayoutRicevutaAcquistoOlio(d);
    ASSERT_EQ(olio.size(), 1 + 27 + 6);
    EXPECT_NE(olio.last(), QString(QChar(12)));
    EXPECT_FALSE(olio.join(QString()).contains(QStringLiteral("NON STAMPATA")));
    for (const QString &riga : olio.mid(2, 26))
        EXPECT_EQ(riga.size(), 68) << riga.toStdString();

    const QStringList olive = Stampa::LayoutRicevutaAcquistoOlive(d);
    EXPECT_FALSE(olive.contains(QString(QChar(12))));
    // Each copy: an empty line, the mill's name, 26 lines of the box, three empty lines.
    ASSERT_EQ(olive.size(), 1 + 2 * 31);
    EXPECT_EQ(olive.mid(1, 31), olive.mid(32, 31));
    EXPECT_TRUE(olive[1].isEmpty());
    EXPECT_TRUE(olive[29].isEmpty() && olive[30].isEmpty() && olive[31].isEmpty());
}

// --- the pre-printed fiscal receipt ---

TEST(LayoutRicevutaFiscaleModulo, UnitaQuantitaETotaleDueVolte)
{
    DocumentoStampa d = ricevutaModuloDiProva();
    Stampa::CalcolaRiepilogoIVA(d, false, false);
    const QStringList r = Stampa::LayoutRicevutaFiscaleModulo(d);
    ASSERT_EQ(r.size(), 48);
    EXPECT_EQ(r.last(), QString(QChar(12)));
    EXPECT_EQ(r[11].mid(31, 9), QStringLiteral(" Kg    12"));
    EXPECT_EQ(r[12].mid(31, 9), QStringLiteral(" Kg 1.500"));
    EXPECT_EQ(r[13].mid(31, 9), QStringLiteral("      0,5"));
    EXPECT_EQ(r[14].mid(31, 9), QString(9, QLatin1Char(' ')));
    EXPECT_EQ(r[41].mid(44, 11), r[46].mid(44, 11));
    EXPECT_EQ(r[41].mid(44, 11), QStringLiteral("    1986,30"));
}

struct CasoRifiuto
{
    const char *nome;
    std::vector<const char *> aliquote; // one row of 10 at each, "" for no rate
    QString messaggio;
};

void PrintTo(const CasoRifiuto &c, std::ostream *os)
{
    *os << c.nome;
}

class RicevutaModuloRifiutata : public DocumentiTesto,
                                public ::testing::WithParamInterface<CasoRifiuto>
{
};

// The form has two VAT rows: a receipt it cannot show whole is refused and nothing is written.
TEST_P(RicevutaModuloRifiutata, NienteScrittoNeInviato)
{
    cartella.scrivi(QStringLiteral("tabulato.txt"), "precedente\r\n");
    DocumentoStampa d = ricevutaModuloDiProva();
    for (int i = 1; i <= 5; ++i)
        d.Quantita[i].clear();
    int riga = 0;
    for (const char *a : GetParam().aliquote) {
        ++riga;
        d.Quantita[riga] = QStringLiteral("1");
        d.PrezzoU[riga] = QStringLiteral("10");
        d.Aliquota[riga] = QLatin1String(a);
    }
    EXPECT_FALSE(Stampa::StampaRicevutaFiscaleModulo(d, false, false, imp));
    ASSERT_EQ(messaggi.messaggi.size(), 1u);
    EXPECT_TRUE(messaggi.contiene(GetParam().messaggio));
    EXPECT_EQ(fileStampa(), QByteArray("precedente\r\n"));
    EXPECT_TRUE(stampanti.lavori.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Documenti, RicevutaModuloRifiutata,
    ::testing::Values(
        CasoRifiuto{"TreAliquote", {"22", "10", "4"}, Stampa::MessaggioTreAliquoteModulo},
        // Rows without a rate make a group of their own once they carry an amount.
        CasoRifiuto{
            "DueAliquoteEUnaRigaSenza", {"22", "10", ""}, Stampa::MessaggioTreAliquoteModulo},
        CasoRifiuto{"QuattroAliquote", {"22", "10", "5", "4"}, Stampa::MessaggioTroppeAliquote()}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
