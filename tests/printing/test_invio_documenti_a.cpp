// How the receipt, sale invoice, accompanying invoice, takings, self-invoice and producer
// receipt layouts go out on "GRAFICA": the hand-over, the tool, the queued documents and the
// columns the default layouts read.
#include "DocumentiProva.h"
#include "SupportoStampa.h"

#include "consegna/DatiStampa.h"
#include "consegna/LetturaConsegna.h"
#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattureVendita.h"
#include "printing/StampaRicevute.h"

#include <QFile>
#include <functional>

namespace {

using Stampa::ImpostazioniStampa;
using Stampa_ = std::function<bool(DocumentoStampa &, const ImpostazioniStampa &)>;

// Prints test documents with the mode "GRAFICA" and checks what reaches the hand-over database,
// how the tool is started and what the text file holds. A print writes its text file, puts the
// document in DOC and its lines in DOC_TAB, then starts the tool, whose progress is kept in
// Consegna; a queued print stops before the start. The fixture puts strumento in the tool's place
// through the shared services, so this must be done before the first print. The queries open the
// hand-over afresh and see only what the print stored.
class InvioGrafico : public ProvaStampa
{
protected:
    InvioGrafico()
    {
        // The services keep a plain pointer to this member, so no print may start the tool after
        // the fixture is destroyed.
        Stampa::servizi().avvio = &strumento;
        imp.TipoStampa = QStringLiteral("GRAFICA");
        imp.FileStampaGrafica = QStringLiteral("DOCUMENTO.FRF");
        imp.CopieStampa = QStringLiteral("1");
    }

    // For queries that give a single value, such as a count or one column of the only document.
    QVariant campo(const QString &sql) { return Stampa::ApriDatiStampa()->scalar(sql); }
    int documenti() { return campo(QStringLiteral("SELECT COUNT(*) FROM DOC")).toInt(); }
    QStringList numeri()
    {
        QStringList n;
        auto dati = Stampa::ApriDatiStampa();
        // Ordered by ID, so that the list also shows the order in which documents were queued.
        db::Statement s = dati->query(QStringLiteral("SELECT NDOC FROM DOC ORDER BY ID"));
        while (s.next())
            n << s.value(0).toString();
        return n;
    }

    // Every start of the tool found its hand-over waiting.
    void TearDown() override
    {
        // There is one entry for each start, empty when the tool found nothing to claim. A test
        // that starts no tool passes through here without a check.
        for (const auto &letta : strumento.rivendicate)
            EXPECT_TRUE(letta.has_value());
    }

    StrumentoCheLegge strumento;
};

struct CasoInvio
{
    const char *nome;
    Stampa_ stampa;
    const char *tipo; // the kind handed over
};

// GoogleTest finds this function by the argument's type and uses it to name the case in a failure,
// instead of dumping the bytes of the struct.
void PrintTo(const CasoInvio &caso, std::ostream *os)
{
    *os << caso.nome;
}

// The print functions take different flags, so each lambda brings one of them to the common
// Stampa_ signature. A new layout needs just a row here to go through the same checks.
const CasoInvio CasiInvio[] = {
    // The four the settings route "GRAFICA" through the text output hand over themselves too.
    {"RicevutaFiscale",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         // The first flag asks for queueing. It is false here, as the test expects the tool to
         // start.
         return Stampa::StampaRicevutaFiscale(d, false, true, imp);
     },
     "RICEVUTA"},
    {"RicevutaVenditaOlio",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         return Stampa::StampaRicevutaVenditaOlio(d, false, true, imp);
     },
     "RICEVUTA"},
    {"Corrispettivo",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         // The kind is set on the document before the call; the other rows leave it as the test
         // document has it.
         d.TipoDoc = QStringLiteral("CORRISPETTIVO");
         return Stampa::StampaCorrispettivo(d, false, true, imp);
     },
     "CORRISPETTIVO"},
    {"RicevutaProduttore",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         return Stampa::StampaRicevutaProduttore(d, true, imp);
     },
     "RICEVUTA"},
    {"FatturaVendita",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         return Stampa::StampaFatturaVendita(d, false, imp);
     },
     "FATTURA"},
    {"FatturaAccompagnatoria",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         return Stampa::StampaFatturaAccompagnatoria(d, false, false, false, imp);
     },
     "FATTURA"},
    {"Autofattura",
     [](DocumentoStampa &d, const ImpostazioniStampa &imp) {
         return Stampa::StampaAutofattura(d, false, false, true, false, imp);
     },
     "AUTOFATTURA"},
};

class GraficaDiOgniLayout : public InvioGrafico, public ::testing::WithParamInterface<CasoInvio>
{
};

TEST_P(GraficaDiOgniLayout, ConsegnaUnSoloDocumentoEAvviaLoStrumentoSenzaInviareIlTesto)
{
    // What an earlier print left in the hand-over is replaced.
    {
        // The inner block closes this connection before the print opens the database for itself.
        auto dati = Stampa::ApriDatiStampa();
        Stampa::ScriviDatiStampa(*dati, fatturaDiProva());
        Stampa::ScriviDatiStampa(*dati, fatturaDiProva());
    }
    DocumentoStampa d = fatturaDiProva();
    ASSERT_TRUE(GetParam().stampa(d, imp));
    // Comparing the whole list proves there was one start only, with the layout's file name taken
    // from the settings.
    EXPECT_EQ(strumento.avvii,
              QStringList{Stampa::PercorsoProgrammaStampa(Stampa::ProgrammaDocumenti) +
                          QStringLiteral(" STAMPA DOCUMENTO.FRF")});
    // Two documents were there before: adding instead of replacing would give 3.
    EXPECT_EQ(documenti(), 1);
    EXPECT_EQ(campo(QStringLiteral("SELECT TipoDoc FROM DOC")).toString(),
              QLatin1String(GetParam().tipo));
    // Claimed, and printed by the tool's word.
    EXPECT_EQ(campo(QStringLiteral("SELECT Stato FROM Consegna")).toString(),
              DatiStampa::StatoStampata);
    // The text file is written all the same, and sent nowhere.
    EXPECT_TRUE(fileStampa().startsWith("\x12\r\n"));
    EXPECT_TRUE(fileStampa().endsWith("\x0c\r\n"));
    // Neither the preview nor the direct output received anything.
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    EXPECT_TRUE(diretta.scritto.isEmpty());
}

// The case's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Layout, GraficaDiOgniLayout, ::testing::ValuesIn(CasiInvio),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// The same document under its own number, so that numeri() can tell the copies apart.
DocumentoStampa numerato(int n)
{
    DocumentoStampa d = fatturaDiProva();
    d.NDOC = QString::number(n);
    return d;
}

TEST_F(InvioGrafico, AccodaAggiungeLeRicevuteAllaConsegnaSenzaAvviareLoStrumento)
{
    // A normal print comes first: it leaves document 1 in the hand-over, already read by the tool,
    // for the queued ones to be added to.
    DocumentoStampa d = numerato(1);
    ASSERT_TRUE(Stampa::StampaRicevutaFiscale(d, false, true, imp));
    ASSERT_EQ(strumento.avvii.size(), 1);

    d = numerato(2);
    EXPECT_TRUE(Stampa::StampaRicevutaFiscale(d, true, true, imp));
    d = numerato(3);
    EXPECT_TRUE(Stampa::StampaRicevutaVenditaOlio(d, true, true, imp));
    EXPECT_EQ(numeri(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    // Three copies of the same document with 11 lines each.
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM DOC_TAB")).toInt(), 33);
    EXPECT_EQ(strumento.avvii.size(), 1);
    // Nothing waits for a tool: the next print does not wait for one (the row still tells the
    // last print's outcome).
    EXPECT_EQ(campo(QStringLiteral("SELECT Stato FROM Consegna")).toString(),
              DatiStampa::StatoStampata);
    EXPECT_TRUE(anteprima.mostrati.isEmpty());

    // The takings document empties the hand-over first.
    d = numerato(4);
    EXPECT_TRUE(Stampa::StampaCorrispettivo(d, true, true, imp));
    EXPECT_EQ(numeri(), QStringList{QStringLiteral("4")});
    EXPECT_EQ(strumento.avvii.size(), 1);
}

TEST_F(InvioGrafico, AccodaAttendeCheLaConsegnaPrecedenteSiaLetta)
{
    {
        auto dati = Stampa::ApriDatiStampa();
        // The document and its waiting mark are committed together, so the hand-over is never seen
        // with one and without the other.
        db::Transaction tr(*dati);
        Stampa::ScriviDatiStampa(*dati, numerato(41));
        DatiStampa::SegnaInAttesa(*dati);
        tr.commit();
    }
    // Nothing will ever read document 41, so the print would wait out the full time before
    // refusing. The value is shared beyond this test and is put back right after the call.
    Stampa::ImpostaTempoAttesaLettura(200);
    DocumentoStampa d = numerato(42);
    EXPECT_FALSE(Stampa::StampaRicevutaFiscale(d, true, true, imp));
    Stampa::ImpostaTempoAttesaLettura(60000);
    EXPECT_TRUE(messaggi.contiene(Stampa::MessaggioPrecedenteNonLetta));
    // The refused print neither added 42 nor touched the document still waiting.
    EXPECT_EQ(numeri(), QStringList{QStringLiteral("41")});
    EXPECT_TRUE(strumento.avvii.isEmpty());
}

TEST_F(InvioGrafico, AccodaNonCambiaLeAltreVieDiStampa)
{
    // Queueing has a meaning for "GRAFICA" only: in text mode with preview, each of the two prints
    // is shown at once in spite of the flag.
    imp.TipoStampa = QStringLiteral("TESTO");
    imp.ModoAnteprima = true;
    DocumentoStampa d = numerato(5);
    EXPECT_TRUE(Stampa::StampaRicevutaFiscale(d, true, true, imp));
    EXPECT_TRUE(Stampa::StampaCorrispettivo(d, true, true, imp));
    EXPECT_EQ(anteprima.mostrati.size(), 2);
    EXPECT_TRUE(strumento.avvii.isEmpty());
    // The hand-over database is not even created.
    EXPECT_FALSE(QFile::exists(Stampa::PercorsoDatiStampa()));
}

TEST_F(InvioGrafico, LaFormaRicevutaDellAutofatturaPassaAlloStrumento)
{
    // Both passes use the same hand-over, so the second also has to turn the stored "SI" into
    // "NO".
    for (const bool ricevuta : {true, false}) {
        DocumentoStampa d;
        autofatturaDiProva(d);
        ASSERT_TRUE(Stampa::StampaAutofattura(d, false, true, true, ricevuta, imp));
        EXPECT_EQ(campo(QStringLiteral("SELECT RicevutaPrivato FROM DOC")).toString(),
                  ricevuta ? QStringLiteral("SI") : QStringLiteral("NO"));
        // The text file says the same.
        EXPECT_EQ(fileStampa().contains("DATA RICEVUTA      :"), ricevuta);
    }
    // Every other document is no receipt form.
    DocumentoStampa d = fatturaDiProva();
    ASSERT_TRUE(Stampa::StampaRicevutaFiscale(d, false, true, imp));
    EXPECT_EQ(campo(QStringLiteral("SELECT RicevutaPrivato FROM DOC")).toString(),
              QStringLiteral("NO"));
}

TEST_F(InvioGrafico, UnaFatturaDiDodiciRigheConsegnaLaDodicesima)
{
    DocumentoStampa d;
    accompagnatoriaDiProva(d);
    // Eleven lines first, then twelve on the same document. The second count must be 12 and not
    // 23, as each print replaces the lines of the one before.
    conRighe(d, 11);
    ASSERT_TRUE(Stampa::StampaFatturaAccompagnatoria(d, false, false, false, imp));
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM DOC_TAB")).toInt(), 11);

    conRighe(d, 12);
    ASSERT_TRUE(Stampa::StampaFatturaAccompagnatoria(d, false, false, false, imp));
    auto dati = Stampa::ApriDatiStampa();
    db::Statement righe = dati->query(
        QStringLiteral("SELECT DESCRIZIONE, Quantita, UM, Imponibile FROM DOC_TAB ORDER BY rowid"));
    QList<QVariantList> tutte;
    while (righe.next())
        tutte.append(righe.row());
    // Stops the test here if a line is missing, because index 11 below would be out of range.
    ASSERT_EQ(tutte.size(), 12);
    EXPECT_EQ(tutte[11], (QVariantList{QStringLiteral("RIGA 12"), QStringLiteral("1"),
                                       QStringLiteral("Kg"), QStringLiteral("10,00")}));
    // Twelve lines of 10,00 each, so the total includes the last one.
    EXPECT_EQ(dati->scalar(QStringLiteral("SELECT Tot_Imponibile FROM DOC")).toString(),
              QStringLiteral("120,00"));
    // The text page prints it too.
    EXPECT_TRUE(fileStampa().contains("RIGA 12"));
}

TEST_F(InvioGrafico, UnaConsegnaDiUnaVersionePrecedenteRiceveLaNuovaColonna)
{
    {
        // A DOC table with three columns and no RicevutaPrivato. The block closes it before the
        // print, which must add what is missing to the existing table for the query below to work.
        auto vecchio =
            db::Database::open(Stampa::PercorsoDatiStampa(), db::Database::OpenMode::Create);
        vecchio->execute(QStringLiteral("CREATE TABLE DOC (ID INTEGER PRIMARY KEY, NDOC "
                                        "VARCHAR(50), TipoDoc VARCHAR(50))"));
    }
    DocumentoStampa d;
    autofatturaDiProva(d);
    ASSERT_TRUE(Stampa::StampaAutofattura(d, false, false, true, true, imp));
    EXPECT_EQ(campo(QStringLiteral("SELECT RicevutaPrivato FROM DOC")).toString(),
              QStringLiteral("SI"));
}

} // namespace
