// The start of the print tools: command line, hand-over, Report folder, print and its failures.
#include "ConsegnaProva.h"
#include "StrumentiProva.h"

#include "consegna/DatiStampa.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace printtools;

namespace {

// A small document layout of the tests' own, with a field the data may lack.
QByteArray layoutProva(const QString &campoNumero = QStringLiteral("NDOC"))
{
    // "%1" is the only placeholder in the JSON, so arg() puts campoNumero into the master text and
    // nowhere else. The default gives "[TbDoc.NDOC]", which the test document fills. "NUMERO"
    // gives "[TbDoc.NUMERO]", a layout that still reads well and fails only when the data is
    // joined to it.
    return QStringLiteral(R"({"format": "torchivar-layout", "version": 1, "title": "Prova",
        "data": {"master": "TbDoc", "detail": "TbDoc_Tab"}, "pageNumbers": "master",
        "bands": [
          {"type": "master", "height": 20, "newPage": true, "objects": [
            {"type": "text", "x": 0, "y": 0, "w": 100, "h": 8, "text": "Documento n. [TbDoc.%1]"}]},
          {"type": "detail", "height": 6, "objects": [
            {"type": "text", "x": 0, "y": 0, "w": 100, "h": 6, "text": "[TbDoc_Tab.DESCRIZIONE]"}]}
        ]})")
        .arg(campoNumero)
        .toUtf8();
}

// The starting point of most tests here: a folder of its own with one document, one waiting
// hand-over and the layout FATTURA.frf. A test that needs another state changes it in its body,
// before it calls avvia().
struct ProvaAvvio : ::testing::Test
{
    ProvaAvvio()
        : consegna(prova.cartella())
    {
        // The number F-117 is what the print test looks for in the PDF text.
        consegna.aggiungiDocumento(1, ConsegnaProva::documentoCompleto(QStringLiteral("F-117")),
                                   ConsegnaProva::righeCompleto());
        // A start that claims needs the state ATTESA, and a claim uses it up. A test that starts a
        // tool more than once therefore calls impostaConsegna again between the starts.
        consegna.impostaConsegna(7, QStringLiteral("ATTESA"));
        prova.scriviLayout(QStringLiteral("FATTURA.frf"), layoutProva());
    }
    // Must stay declared before consegna: members are built in this order, and consegna takes the
    // path of the folder prova creates. They are destroyed in reverse, so consegna is gone before
    // the temporary folder is removed.
    StrumentiProva prova;
    ConsegnaProva consegna;
};

// One command line that must be refused. nome becomes the last part of the test's name, so it may
// hold letters and digits but no blanks.
struct CasoModo
{
    const char *nome;
    QStringList parametri;
};

// GoogleTest finds this overload by the argument's type and uses it to name the parameter in its
// output; without it a failure would show the bytes of the struct.
void PrintTo(const CasoModo &caso, std::ostream *os)
{
    *os << caso.nome;
}

// WithParamInterface and not TestWithParam, because ProvaAvvio already derives from
// ::testing::Test and a second Test base would make the class ambiguous.
class ModoRifiutatoTest : public ProvaAvvio, public ::testing::WithParamInterface<CasoModo>
{
};

TEST_P(ModoRifiutatoTest, MostraIlMessaggioDellAvvioAutonomoENonToccaLaConsegna)
{
    // Both tools start in the same folder, one after the other, so the state checked at the end
    // covers both refusals.
    for (Strumento s : {Strumento::Documenti, Strumento::Registri}) {
        // MessaggiProva only appends; without clearing, the second round would compare a list of
        // two messages with a list of one.
        prova.messaggi.testi.clear();
        EXPECT_EQ(prova.avvia(s, GetParam().parametri), EsitoAvvio::ModoRifiutato);
        EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioAvvioAutonomo});
    }
    EXPECT_TRUE(prova.pdf.isEmpty());
    // Both are counts from zero, so a sum of zero means that neither a preview nor the designer
    // was opened.
    EXPECT_EQ(prova.anteprime + prova.designer, 0);
    // The hand-over stays for the tool the main program started.
    EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("ATTESA"));
}

// The mode has to match to the letter: lower case, mixed case, a trailing blank and a longer word
// that begins with STAMPA are all refused, as is an empty command line. The valid layout name
// beside each wrong mode shows that the mode alone is the reason.
INSTANTIATE_TEST_SUITE_P(
    Avvio, ModoRifiutatoTest,
    ::testing::Values(CasoModo{"SenzaParametri", {}},
                      CasoModo{"Minuscolo", {QStringLiteral("stampa"), QStringLiteral("FATTURA")}},
                      CasoModo{"Misto", {QStringLiteral("Anteprima"), QStringLiteral("FATTURA")}},
                      CasoModo{"ConSpazio", {QStringLiteral("STAMPA "), QStringLiteral("FATTURA")}},
                      CasoModo{"Altro", {QStringLiteral("STAMPARE"), QStringLiteral("FATTURA")}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(ProvaAvvio, StampaSenzaEstensioneCaricaIlFileFrfEMarcaLetta)
{
    // Further parameters are ignored.
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti,
                    {QStringLiteral("STAMPA"), QStringLiteral("FATTURA"), QStringLiteral("ALTRO")}),
        EsitoAvvio::Stampato);
    // A message here would mean a failed or doubtful print; its text goes into the failure output,
    // as the result code alone would not tell the cause.
    EXPECT_TRUE(prova.messaggi.testi.isEmpty()) << prova.messaggi.testi.join(' ').toStdString();
    // ASSERT and not EXPECT: first() on the next line needs a list that is not empty.
    ASSERT_EQ(prova.pdf.size(), 1);
    EXPECT_TRUE(testoPdf(prova.pdf.first()).contains(QStringLiteral("Documento n. F-117")));
    // The tool's word on the print, for the main program waiting for it.
    EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("STAMPATA"));
}

// A print the tool claimed and could not make is said in the hand-over, with the tool's own
// message, before that message shows: the main program never takes it for a print done.
TEST_F(ProvaAvvio, StampaNonRiuscitaLoScriveNellaConsegna)
{
    // One way for a print to fail after the claim. layout is the name given on the command line,
    // stampante says whether there is a default printer, messaggio is how the reason begins.
    struct Caso
    {
        const char *nome;
        const char *layout;
        bool stampante;
        const char *messaggio;
    };
    const Caso casi[] = {
        {"modulo danneggiato", "ROTTO", true, "Modulo di stampa ROTTO non valido"},
        {"modulo mancante", "NESSUNO", true,
         "Modulo di stampa non trovato nella cartella Report: NESSUNO"},
        {"nessuna stampante", "FATTURA", false,
         "Nessuna stampante predefinita: stampa non eseguita."},
    };
    // Valid JSON with a foreign format name, so the file is found and read but refused as a
    // layout.
    prova.scriviLayout(QStringLiteral("ROTTO.frf"), "{\"format\": \"altro\"}");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Each failed start leaves the hand-over at FALLITA, so every case needs a new waiting
        // one. The number 30 is the sequence by which the outcome is looked up below.
        consegna.impostaConsegna(30, QStringLiteral("ATTESA"));
        // The flag is the reverse of the case's field: it is true only in the third case, whose
        // layout is a good one, so that the printer is the only thing missing.
        prova.nessunaStampante = !c.stampante;
        prova.messaggi.testi.clear();
        EXPECT_EQ(prova.avvia(Strumento::Documenti,
                              {QStringLiteral("STAMPA"), QString::fromLatin1(c.layout)}),
                  EsitoAvvio::Errore);
        EXPECT_TRUE(prova.pdf.isEmpty());
        EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("FALLITA"));
        // Reads the outcome through a connection of its own, as the main program would, and not
        // through the tool's result.
        auto dati = DatiStampa::Apri(DatiStampa::PercorsoIn(prova.cartella()));
        const auto esito = DatiStampa::Esito(*dati, 30);
        // Guards the two uses of esito below: without an outcome for sequence 30 there is nothing
        // to dereference.
        ASSERT_TRUE(esito.has_value());
        EXPECT_FALSE(esito->stampata);
        // Only the beginning is compared, because the message for a damaged layout may go on with
        // the details of what is wrong in it.
        EXPECT_TRUE(esito->motivo.startsWith(QString::fromUtf8(c.messaggio)))
            << esito->motivo.toStdString();
    }
}

TEST_F(ProvaAvvio, IlNomeDelModuloSiCercaSenzaBadareAlleMaiuscole)
{
    // A second file whose own name mixes cases: the names below differ from the file on disk as
    // well as from each other, both with the extension and without it.
    prova.scriviLayout(QStringLiteral("RegSansa.frf"), layoutProva());
    for (const char *nome : {"fattura.FRF", "FATTURA.frf", "REGSANSA.FRF", "regsansa"}) {
        // A print that succeeds leaves STAMPATA, and the next name would then find nothing
        // waiting.
        consegna.impostaConsegna(8, QStringLiteral("ATTESA"));
        EXPECT_EQ(
            prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QLatin1String(nome)}),
            EsitoAvvio::Stampato)
            << nome;
    }
    // The list is not cleared between the rounds: four names, one job each, make four files.
    EXPECT_EQ(prova.pdf.size(), 4);
}

TEST_F(ProvaAvvio, UnNomeConPercorsoERifiutato)
{
    // A layout beside the program folder, which must never be reached.
    QFile fuori(QDir(prova.cartella()).filePath(QStringLiteral("fuori.frf")));
    // The file has to exist and hold a good layout. If it were missing, a name that got through
    // the check would still fail as not found, and the result code would look the same.
    ASSERT_TRUE(fuori.open(QIODevice::WriteOnly));
    fuori.write(layoutProva());
    fuori.close();
    const QString assoluto = QFileInfo(fuori).absoluteFilePath();
    // Each name leaves the Report folder by another way: up one level with either slash, an
    // absolute path, a subfolder, a drive letter without a slash, and the parent folder alone. The
    // backslash and the drive letter are refused on every platform the test runs on, not just on
    // Windows.
    for (const QString &nome : {QStringLiteral("../fuori.frf"), QStringLiteral("..\\fuori.frf"),
                                assoluto, QStringLiteral("sotto/FATTURA.frf"),
                                QStringLiteral("C:FATTURA.frf"), QStringLiteral("..")}) {
        prova.messaggi.testi.clear();
        // Makes the cases independent of each other: whatever the previous refusal did to the
        // hand-over, this start finds one waiting.
        consegna.impostaConsegna(8, QStringLiteral("ATTESA"));
        EXPECT_EQ(prova.avvia(Strumento::Documenti, {QStringLiteral("ANTEPRIMA"), nome}),
                  EsitoAvvio::Errore)
            << nome.toStdString();
        ASSERT_EQ(prova.messaggi.testi.size(), 1);
        // The wording tells this refusal from "non trovato": the name itself is rejected, not the
        // lack of a file.
        EXPECT_TRUE(prova.messaggi.testi.first().startsWith(
            QStringLiteral("Nome del modulo di stampa non valido")));
    }
    EXPECT_EQ(prova.anteprime, 0);
}

TEST_F(ProvaAvvio, UnModuloMancanteELaSuaStampaNonParte)
{
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("NESSUNO")}),
        EsitoAvvio::Errore);
    // The message repeats the name as it was given, with no extension added. The whole list is
    // compared, so a second message would fail the test too.
    EXPECT_EQ(
        prova.messaggi.testi,
        QStringList{QStringLiteral("Modulo di stampa non trovato nella cartella Report: NESSUNO")});
    EXPECT_TRUE(prova.pdf.isEmpty());
}

TEST_F(ProvaAvvio, UnModuloIllegibileEDetto)
{
    // The format name is right and only the version is unknown, so the message has to speak of the
    // version and not of a foreign file.
    prova.scriviLayout(QStringLiteral("ROTTO.frf"),
                       "{\"format\": \"torchivar-layout\", \"version\": 9}");
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("ROTTO")}),
        EsitoAvvio::Errore);
    ASSERT_EQ(prova.messaggi.testi.size(), 1);
    EXPECT_TRUE(prova.messaggi.testi.first().contains(QStringLiteral("versione del modulo")));
}

TEST_F(ProvaAvvio, PreparazioneFallitaNonStampaNullaInEntrambiGliStrumenti)
{
    // A field the hand-over does not hold.
    prova.scriviLayout(QStringLiteral("SBAGLIATO.frf"), layoutProva(QStringLiteral("NUMERO")));
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("SBAGLIATO")}),
        EsitoAvvio::Errore);
    // A print shows the bare message, compared in full; the preview at the end of this test shows
    // the same beginning followed by the reason.
    EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioErrorePreparazione});

    // The register tool checks the preparation as well, rather than print half a register.
    prova.messaggi.testi.clear();
    // The failed print above used up the fixture's hand-over. Without a new one the register tool
    // would stop at NienteInAttesa and never reach the preparation.
    consegna.impostaConsegna(8, QStringLiteral("ATTESA"));
    // Two fields in one text, of which Inesistente is the one the preview's message must name.
    prova.scriviLayout(QStringLiteral("REG.frf"), R"({"format": "torchivar-layout", "version": 1,
        "data": {"master": "TbRegistroMolitura"}, "bands": [{"type": "master", "height": 6,
        "objects": [{"type": "text", "x": 0, "y": 0, "w": 30, "h": 6,
        "text": "[TbRegistroMolitura.Giorno] [TbRegistroMolitura.Inesistente]"}]}]})");
    // Gives the master table a row. An empty one also ends in MessaggioErrorePreparazione, as
    // UnaConsegnaVuotaNonStampaUnaPaginaBianca shows, and the test would then pass without the
    // wrong field being looked at.
    consegna.aggiungiGiornoRegistro(3, 100, 10, QStringLiteral("1"));
    EXPECT_EQ(prova.avvia(Strumento::Registri, {QStringLiteral("STAMPA"), QStringLiteral("REG")}),
              EsitoAvvio::Errore);
    EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioErrorePreparazione});
    EXPECT_TRUE(prova.pdf.isEmpty());

    // The preview says why.
    prova.messaggi.testi.clear();
    consegna.impostaConsegna(9, QStringLiteral("ATTESA"));
    EXPECT_EQ(
        prova.avvia(Strumento::Registri, {QStringLiteral("ANTEPRIMA"), QStringLiteral("REG")}),
        EsitoAvvio::Errore);
    ASSERT_EQ(prova.messaggi.testi.size(), 1);
    // startsWith, since the reason follows the fixed message; the next check finds the missing
    // field's name in it.
    EXPECT_TRUE(prova.messaggi.testi.first().startsWith(MessaggioErrorePreparazione));
    EXPECT_TRUE(prova.messaggi.testi.first().contains(QStringLiteral("Inesistente")));
    EXPECT_EQ(prova.anteprime, 0);
}

TEST_F(ProvaAvvio, UnaConsegnaVuotaNonStampaUnaPaginaBianca)
{
    // Empties the document table while the hand-over still waits: the claim succeeds, the layout
    // is good, and just the master rows are missing.
    consegna.db().execute(QStringLiteral("DELETE FROM DOC"));
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("FATTURA")}),
        EsitoAvvio::Errore);
    EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioErrorePreparazione});
    EXPECT_TRUE(prova.pdf.isEmpty());
}

// A plain TEST, because the fixture would already have created the database. The first half runs
// in a folder with a layout and no DatiStampa.db, the second with a database that lacks one table.
TEST(AvvioStampa, SenzaArchivioDiStampaOTabellaLoDiceENonStampa)
{
    StrumentiProva prova;
    prova.scriviLayout(QStringLiteral("FATTURA.frf"), layoutProva());
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("FATTURA")}),
        EsitoAvvio::Errore);
    ASSERT_EQ(prova.messaggi.testi.size(), 1);
    EXPECT_TRUE(prova.messaggi.testi.first().contains(QStringLiteral("DatiStampa.db")));

    // Creates the database in the same folder, so the second start gets past the first failure.
    ConsegnaProva consegna(prova.cartella());
    // The layout used below names just TbDoc and TbDoc_Tab, yet the register tool must fail on
    // this table: a claim reads the tool's tables, not only those the layout prints.
    consegna.db().execute(QStringLiteral("DROP TABLE TotaliRegAttMol"));
    prova.messaggi.testi.clear();
    EXPECT_EQ(
        prova.avvia(Strumento::Registri, {QStringLiteral("STAMPA"), QStringLiteral("FATTURA")}),
        EsitoAvvio::Errore);
    ASSERT_EQ(prova.messaggi.testi.size(), 1);
    EXPECT_TRUE(prova.messaggi.testi.first().contains(QStringLiteral("TotaliRegAttMol")));
    EXPECT_TRUE(prova.pdf.isEmpty());
    // A claim that could not read everything marks nothing.
    EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("ATTESA"));
}

// A state in which the hand-over is no longer to be taken, paired with the mode that tries to take
// it.
struct CasoNienteInAttesa
{
    const char *nome;
    const char *stato;
    const char *modo;
};

void PrintTo(const CasoNienteInAttesa &caso, std::ostream *os)
{
    *os << caso.nome;
}

class NienteInAttesaTest : public ProvaAvvio,
                           public ::testing::WithParamInterface<CasoNienteInAttesa>
{
};

TEST_P(NienteInAttesaTest, NonStampaNullaENonMarcaNulla)
{
    // A tool that starts after its hand-over was read by another start, or given up by the
    // main program, must not print what the tables hold: it may be the next document.
    consegna.impostaConsegna(7, QLatin1String(GetParam().stato));
    // Neither start may change the state, so the second tool meets the same hand-over as the first
    // and must give the same answer.
    for (Strumento s : {Strumento::Documenti, Strumento::Registri}) {
        prova.messaggi.testi.clear();
        EXPECT_EQ(prova.avvia(s, {QLatin1String(GetParam().modo), QStringLiteral("FATTURA")}),
                  EsitoAvvio::NienteInAttesa);
        EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioNienteInAttesa});
    }
    EXPECT_TRUE(prova.pdf.isEmpty());
    EXPECT_EQ(prova.anteprime, 0);
    // State and sequence are both as they were set above: a start that finds nothing waiting
    // writes neither.
    EXPECT_EQ(consegna.statoConsegna(), QLatin1String(GetParam().stato));
    EXPECT_EQ(consegna.db().scalar(QStringLiteral("SELECT Sequenza FROM Consegna")).toInt(), 7);
}

// Two states times two modes, each tried with both tools: eight starts in all. PERSONALIZZA is not
// among them, because the designer does not need a waiting hand-over.
INSTANTIATE_TEST_SUITE_P(
    Avvio, NienteInAttesaTest,
    ::testing::Values(CasoNienteInAttesa{"GiaLettaStampa", "LETTA", "STAMPA"},
                      CasoNienteInAttesa{"GiaLettaAnteprima", "LETTA", "ANTEPRIMA"},
                      CasoNienteInAttesa{"AnnullataStampa", "ANNULLATA", "STAMPA"},
                      CasoNienteInAttesa{"AnnullataAnteprima", "ANNULLATA", "ANTEPRIMA"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(ProvaAvvio, DueStrumentiInsiemeUnoSoloLaPrende)
{
    // Two starts claim the same hand-over at once, each with its own connection: every round
    // exactly one of them gets it, and it reads the document of that round.
    for (int giro = 1; giro <= 20; ++giro) {
        // Writes the round into the document, so that the rows a claim returns can be matched to
        // the sequence it returns. In round 3 the claim must hold sequence 103 and NDOC 3.
        consegna.db().execute(QStringLiteral("UPDATE DOC SET NDOC = ?"), {giro});
        consegna.impostaConsegna(100 + giro, QStringLiteral("ATTESA"));
        // A starting gate: each thread raises the count and then spins until it is 2. Without it
        // the first thread could finish its claim before the second exists, and nothing would
        // overlap.
        std::atomic<int> pronti{0};
        // Each thread writes only its own element and the test reads them after both joins, so no
        // lock is needed. An empty element means that this thread did not get the hand-over.
        std::optional<Consegna> prese[2];
        auto rivendica = [&](int i) {
            ++pronti;
            while (pronti < 2) {
            }
            prese[i] = rivendicaConsegna(prova.cartella(), Strumento::Documenti);
        };
        std::thread primo(rivendica, 0);
        std::thread secondo(rivendica, 1);
        primo.join();
        secondo.join();
        // Unequal booleans mean exactly one winner; both or neither fails. It has to be an ASSERT,
        // because the next line dereferences prese[1] whenever prese[0] is empty.
        ASSERT_NE(bool(prese[0]), bool(prese[1])) << "round " << giro;
        const Consegna &presa = prese[0] ? *prese[0] : *prese[1];
        EXPECT_EQ(presa.sequenza, 100 + giro);
        const Tabella *doc = presa.dati.tabella(QStringLiteral("TbDoc"));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->valore(0, doc->colonna(QStringLiteral("NDOC"))).toInt(), giro);
        // The claim alone ends at LETTA. STAMPATA and FALLITA come from a whole start through
        // avvia(), which this test does not make.
        EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("LETTA"));
    }
}

TEST_F(ProvaAvvio, AnteprimaEPersonalizza)
{
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("ANTEPRIMA"), QStringLiteral("FATTURA")}),
        EsitoAvvio::Anteprima);
    EXPECT_EQ(prova.anteprime, 1);
    // The one document with its rows fits on one page.
    EXPECT_EQ(prova.pagineAnteprima, 1);
    EXPECT_TRUE(prova.pdf.isEmpty());

    // The designer opens a layout, or a new one to be saved in Report, and leaves the hand-over.
    consegna.impostaConsegna(9, QStringLiteral("ATTESA"));
    // The designer is started twice on a single waiting hand-over, which works only because it
    // does not claim it.
    EXPECT_EQ(prova.avvia(Strumento::Documenti,
                          {QStringLiteral("PERSONALIZZA"), QStringLiteral("FATTURA")}),
              EsitoAvvio::Designer);
    // There is no NUOVO.frf in Report. STAMPA ends in an error for such a name, while PERSONALIZZA
    // takes it for a new layout and shows no message.
    EXPECT_EQ(prova.avvia(Strumento::Documenti,
                          {QStringLiteral("PERSONALIZZA"), QStringLiteral("NUOVO")}),
              EsitoAvvio::Designer);
    EXPECT_EQ(prova.designer, 2);
    EXPECT_EQ(consegna.statoConsegna(), QStringLiteral("ATTESA"));
    EXPECT_TRUE(prova.messaggi.testi.isEmpty());
}

// Does not use ProvaAvvio: a damaged file is met once per folder, so the test builds a folder for
// each combination itself.
class ConsegnaDanneggiataTest : public ::testing::TestWithParam<ConsegnaProva::Danno>
{
};

TEST_P(ConsegnaDanneggiataTest, MessaDaParteRicreataEDettaUnaVolta)
{
    // Each mode of both tools meets the damaged file once: a print (nothing to print, the
    // main program must send it again) and the designer (it opens without data).
    for (const char *modo : {"STAMPA", "ANTEPRIMA", "PERSONALIZZA"}) {
        for (Strumento s : {Strumento::Documenti, Strumento::Registri}) {
            SCOPED_TRACE(std::string(modo) + (s == Strumento::Documenti ? " doc" : " reg"));
            // A new folder every round, as the first start repairs the file. Three modes, two
            // tools and three kinds of damage give 18 folders.
            StrumentiProva prova;
            prova.scriviLayout(QStringLiteral("FATTURA.frf"), layoutProva());
            const QString percorso = DatiStampa::PercorsoIn(prova.cartella());
            // Keeps the bytes of the damaged file, to be compared below with the file that was set
            // aside.
            const QByteArray danneggiato = ConsegnaProva::danneggia(percorso, GetParam());
            const bool designer = QLatin1String(modo) == QLatin1String("PERSONALIZZA");

            // The designer can open without data, so it goes on after the repair; print and
            // preview have lost what they were to show and end in an error.
            EXPECT_EQ(prova.avvia(s, {QLatin1String(modo), QStringLiteral("FATTURA")}),
                      designer ? EsitoAvvio::Designer : EsitoAvvio::Errore);
            ASSERT_EQ(prova.messaggi.testi.size(), 1);
            const QString &testo = prova.messaggi.testi.first();
            EXPECT_EQ(testo, QStringLiteral("L'archivio dei dati di stampa \"%1\" era "
                                            "danneggiato: è stato messo da parte come "
                                            "\"DatiStampa_danneggiato.db\" e ricreato vuoto. "
                                            "Ripetere la stampa dal programma principale.")
                                 .arg(QDir::toNativeSeparators(percorso)));
            EXPECT_TRUE(prova.pdf.isEmpty());
            EXPECT_EQ(prova.anteprime, 0);
            QFile messo(QDir(prova.cartella()).filePath(DatiStampa::NomeFileDanneggiato));
            ASSERT_TRUE(messo.open(QIODevice::ReadOnly));
            // The file is set aside byte for byte, not repaired in place, so whatever can still be
            // read from it is kept.
            EXPECT_EQ(messo.readAll(), danneggiato);
            auto nuova = db::Database::open(percorso);
            EXPECT_TRUE(DatiStampa::Integra(*nuova));
            // The new file starts as already read. With ATTESA the next start would claim an empty
            // hand-over instead of saying that nothing is waiting.
            EXPECT_EQ(DatiStampa::Stato(*nuova), DatiStampa::StatoLetta);
            // Gives up the test's own handle before the tool opens the same file again.
            nuova.reset();

            // Said once: the next start finds a whole file with nothing waiting.
            prova.messaggi.testi.clear();
            const EsitoAvvio poi = prova.avvia(s, {QLatin1String(modo), QStringLiteral("FATTURA")});
            // The designer says nothing the second time, since it needs no waiting hand-over; the
            // other modes say that nothing is waiting, and no longer speak of damage.
            if (designer) {
                EXPECT_EQ(poi, EsitoAvvio::Designer);
                EXPECT_TRUE(prova.messaggi.testi.isEmpty());
            } else {
                EXPECT_EQ(poi, EsitoAvvio::NienteInAttesa);
                EXPECT_EQ(prova.messaggi.testi, QStringList{MessaggioNienteInAttesa});
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Danni, ConsegnaDanneggiataTest,
                         ::testing::Values(ConsegnaProva::Danno::NonSQLite,
                                           ConsegnaProva::Danno::Troncato,
                                           ConsegnaProva::Danno::AltreColonne),
                         [](const auto &caso) {
                             return std::string(ConsegnaProva::nomeDanno(caso.param));
                         });

TEST_F(ProvaAvvio, SenzaStampantePredefinitaLoDice)
{
    // Layout and hand-over are those of a print that works, so the missing printer is the only
    // cause left.
    prova.nessunaStampante = true;
    EXPECT_EQ(
        prova.avvia(Strumento::Documenti, {QStringLiteral("STAMPA"), QStringLiteral("FATTURA")}),
        EsitoAvvio::Errore);
    EXPECT_EQ(prova.messaggi.testi,
              QStringList{QStringLiteral("Nessuna stampante predefinita: stampa non eseguita.")});
}

} // namespace
