// The tools' field lists: each equals what the main program writes into the hand-over and the
// tool reads, the check of the fields a layout names, and the shipped layouts of each tool.
#include "printtools/CampiStrumento.h"

#include "consegna/DatiStampa.h"
#include "consegna/LetturaConsegna.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace printtools;

namespace {

// Runs once for each tool, as each has its own tables and fields.
class ElencoCampi : public ::testing::TestWithParam<Strumento>
{
};

TEST_P(ElencoCampi, UgualeAlleColonneDellaConsegna)
{
    QTemporaryDir dir;
    const QString percorso = DatiStampa::PercorsoIn(dir.path());
    // The hand-over exactly as the main program creates it, read as the tool reads it.
    DatiStampa::Apri(percorso);
    // Reads the tables without claiming them, so it does not matter that the new hand-over has
    // nothing waiting. An empty table still returns its columns, which is all that is compared.
    const DatiStampa::ConsegnaLetta letta = DatiStampa::LeggiSenzaRivendicare(percorso, GetParam());
    const std::vector<TabellaCampi> &elenco = tabelleStrumento(GetParam());
    // The loop uses one index for both lists, so different lengths must stop the test here.
    ASSERT_EQ(elenco.size(), letta.tabelle.size());
    for (std::size_t i = 0; i < elenco.size(); ++i) {
        EXPECT_EQ(elenco[i].nome, letta.tabelle[i].nome);
        // QStringList compares element by element: the order of the columns counts as well as
        // their names. A column added to the hand-over has to be added to the tool's list at the
        // same place.
        EXPECT_EQ(elenco[i].campi, letta.tabelle[i].colonne) << elenco[i].nome.toStdString();
        // The numeric fields must be part of the table's own fields; a misspelt one would
        // otherwise go unnoticed.
        for (const QString &n : elenco[i].numerici)
            EXPECT_TRUE(elenco[i].campi.contains(n)) << n.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Strumenti, ElencoCampi,
                         ::testing::Values(Strumento::Documenti, Strumento::Registri),
                         [](const auto &caso) {
                             return std::string(caso.param == Strumento::Documenti ? "Documenti"
                                                                                   : "Registri");
                         });

TEST(CampiStrumento, CampiSconosciutiDiUnLayout)
{
    // Mixes names that must pass with names that must be reported. [tbdoc.datadoc] passes because
    // case is ignored, [Page], [Pages] and [nota libera] because they name no table.
    const Layout l = leggiLayout(R"({"format": "torchivar-layout", "version": 1,
      "data": {"master": "TbDoc", "detail": "TbDoc_Tab", "masterKey": "ID", "detailKey": "IDX"},
      "bands": [{"type": "master", "height": 10, "objects": [
        {"type": "text", "x": 0, "y": 0, "w": 50, "h": 5,
         "text": "N. [TbDoc.NDOC] del [tbdoc.datadoc] [Page]/[Pages] [nota libera]"},
        {"type": "text", "x": 0, "y": 5, "w": 50, "h": 5, "text": "[TbDoc.NDCO]",
         "visibleIf": "TbDoc.Pagato=SI", "visibleIfEmpty": "[TbDoc.Annotazioni]"}]},
        {"type": "detailFooter", "height": 10, "objects": [
        {"type": "text", "x": 0, "y": 0, "w": 50, "h": 5,
         "text": "[SUM(TbDoc_Tab.Quantita)] [SUM(TbDoc_Tab.Quantta)] [TbRegistroMolitura.NOre]"},
        {"type": "image", "x": 0, "y": 0, "w": 50, "h": 5, "file": "logo.png"}]}]})");
    // The order matters too: the unknown detailKey comes first, then the objects as they stand in
    // the bands. Of "TbDoc.Pagato=SI" only the part before the sign is checked, and SUM() is
    // looked into. TbRegistroMolitura belongs to the other tool, so it is unknown here.
    EXPECT_EQ(campiSconosciuti(l, Strumento::Documenti),
              (QStringList{QStringLiteral("TbDoc_Tab.IDX"), QStringLiteral("TbDoc.NDCO"),
                           QStringLiteral("TbDoc.Pagato"), QStringLiteral("TbDoc_Tab.Quantta"),
                           QStringLiteral("TbRegistroMolitura.NOre")}));

    Layout registro = l;
    // The copy keeps its keys "ID" and "IDX", but for an unknown table only the table is reported,
    // not its key as well; with no detail table the detail key is not checked.
    registro.master = QStringLiteral("TbMancante");
    registro.dettaglio.clear();
    registro.bande.clear();
    EXPECT_EQ(campiSconosciuti(registro, Strumento::Registri),
              QStringList{QStringLiteral("TbMancante")});
}

TEST(CampiStrumento, OgniLayoutSpeditoAppartieneAUnoStrumento)
{
    const QStringList documenti = layoutPredefinitiDi(Strumento::Documenti);
    const QStringList registri = layoutPredefinitiDi(Strumento::Registri);
    // Lists the layouts built into the program as Qt resources, so a newly shipped file is counted
    // without a change here.
    const QStringList tutti =
        QDir(QStringLiteral(":/report")).entryList({QStringLiteral("*.frf")}, QDir::Files);
    ASSERT_FALSE(tutti.isEmpty());
    // Holds when every shipped layout is in exactly one list; the names below check that some are
    // in the right one.
    EXPECT_EQ(documenti.size() + registri.size(), tutti.size());
    EXPECT_TRUE(registri.contains(QStringLiteral("REGISTRO_MOLITURA.frf")));
    EXPECT_TRUE(registri.contains(QStringLiteral("RegSansa.frf")));
    EXPECT_TRUE(documenti.contains(QStringLiteral("FATTURA_MOLITURA.frf")));
    EXPECT_FALSE(documenti.contains(QStringLiteral("RegSansa.frf")));

    Layout l;
    // Found without extension and in lower case, by the same loose match as a name on the command
    // line.
    EXPECT_TRUE(layoutPredefinito(Strumento::Registri, QStringLiteral("regsansa"), &l));
    EXPECT_FALSE(l.bande.empty());
    // A shipped layout of the other tool is not found, just like a name that is not shipped at
    // all.
    EXPECT_FALSE(layoutPredefinito(Strumento::Documenti, QStringLiteral("RegSansa.frf"), &l));
    EXPECT_FALSE(layoutPredefinito(Strumento::Documenti, QStringLiteral("MIO.frf"), &l));
}

TEST(CampiStrumento, SenzaConsegnaOgniCampoMostraIlSuoNome)
{
    // The tables hold fewer columns than the tool knows: TbDoc has a row, TbDoc_Tab has only ID
    // and no row.
    DatiReport letti;
    letti.aggiungi({QStringLiteral("TbDoc"),
                    {QStringLiteral("ID"), QStringLiteral("NDOC")},
                    {{1, QStringLiteral("45")}}});
    letti.aggiungi({QStringLiteral("TbDoc_Tab"), {QStringLiteral("ID")}, {}});
    const DatiReport d = datiPerAnteprima(letti, Strumento::Documenti);
    // The rows read stay; an empty table gets one row of the fields' names.
    EXPECT_EQ(d.tabella(QStringLiteral("TbDoc"))->valore(0, 1).toString(), QStringLiteral("45"));
    const Tabella *righe = d.tabella(QStringLiteral("TbDoc_Tab"));
    ASSERT_EQ(righe->righe.size(), 1u);
    // DESCRIZIONE was not among the columns read, so the sample row is built from the tool's own
    // field list and not from the empty table.
    EXPECT_EQ(righe->valore(0, righe->colonna(QStringLiteral("DESCRIZIONE"))).toString(),
              QStringLiteral("DESCRIZIONE"));
    // With nothing read at all, every table of the tool is there.
    EXPECT_EQ(datiPerAnteprima({}, Strumento::Registri).tabelle().size(),
              tabelleStrumento(Strumento::Registri).size());
}

} // namespace
