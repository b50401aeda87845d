// The reference tables' logic: rows added, changed and deleted, keys drawn at the write, the
// towns in capitals, deletes refused while a parcel or a producer names the row.
#include "ArchivioAnagrafiche.h"

#include "registries/ElencoComuni.h"
#include "registries/TabelleRiferimento.h"

#include <gtest/gtest.h>

namespace {

using TabelleRiferimento::Riga;
using TabelleRiferimento::Tabella;

const TabelleRiferimento::Descrizione &descr(Tabella t)
{
    return TabelleRiferimento::descrizione(t);
}

// The stored row with `rowid`: its values in the description's columns.
std::optional<Riga> rigaMemorizzata(db::Database &db, Tabella t, qint64 rowid)
{
    // The whole table is read again through leggi, so the callers compare with what the database
    // holds and not with the row they have in memory. A rowid that is gone gives an empty
    // optional, which is how the delete check below sees success.
    for (const Riga &r : TabelleRiferimento::leggi(db, descr(t)))
        if (r.rowid == rowid)
            return r;
    return std::nullopt;
}

// The cast to int lets the count be compared with plain int literals and sums without a
// signed/unsigned mismatch.
int righe(db::Database &db, Tabella t)
{
    return int(TabelleRiferimento::leggi(db, descr(t)).size());
}

// One table's full life cycle as data. The three value lists follow the column order of the
// table's description, so a column added there needs a value in each list here.
struct CasoTabella
{
    const char *nome;
    Tabella tabella;
    QVariantList nuova;    // the values typed on a new row (a Null for a key column)
    QVariantList scritta;  // what is stored
    QVariantList cambiata; // typed over the stored row
    // Also the switch for the key checks: when it is empty the test inserts no row 41 and expects
    // no drawn key.
    QString chiave;        // the key field, empty for the towns
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoTabella; without it a failure would print the raw bytes of the parameter.
void PrintTo(const CasoTabella &c, std::ostream *os)
{
    *os << c.nome;
}

// GoogleTest builds a new fixture object for each case, so one table's rows do not carry over
// through this member to the next case.
class PerTabella : public ::testing::TestWithParam<CasoTabella>
{
protected:
    ArchivioAnagrafiche archivio;
};

TEST_P(PerTabella, AggiungeCambiaElimina)
{
    const auto &c = GetParam();
    auto &db = archivio.db();
    const auto &d = descr(c.tabella);
    // Counted before row 41 goes in, which is why the last check of the test expects one row more
    // for the tables with a key.
    const int prima = righe(db, c.tabella);
    // An existing highest key: the new one follows it, whatever order the rows are in.
    if (!c.chiave.isEmpty())
        db.execute(QStringLiteral("INSERT INTO %1 (%2, Descrizione) VALUES (41, 'ESISTENTE')")
                       .arg(d.nome, c.chiave));

    Riga nuova;
    nuova.valori = c.nuova;
    // The row is passed to be filled in: on success scrivi leaves in it the rowid, the key and the
    // values as stored, and the checks below read them from there.
    const EsitoScheda scritta = TabelleRiferimento::scrivi(db, d, nuova);
    ASSERT_TRUE(scritta.ok) << scritta.messaggio.toStdString();
    ASSERT_NE(nuova.rowid, 0);
    if (!c.chiave.isEmpty()) {
        // The highest key is 41, so the draw gives 41 + 1 = 42. The row and the outcome must both
        // report it.
        EXPECT_EQ(nuova.chiave.toLongLong(), 42);
        EXPECT_EQ(scritta.chiave.toLongLong(), 42);
    }
    auto letta = rigaMemorizzata(db, c.tabella, nuova.rowid);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->valori, c.scritta);
    EXPECT_EQ(nuova.valori, c.scritta); // the grid shows what was stored
    EXPECT_EQ(letta->chiave, nuova.chiave);

    // The row now has a rowid, so this second scrivi changes the stored row instead of adding one.
    // For Varieta the list repeats key 42 in its first column.
    nuova.valori = c.cambiata;
    ASSERT_TRUE(TabelleRiferimento::scrivi(db, d, nuova).ok);
    letta = rigaMemorizzata(db, c.tabella, nuova.rowid);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->valori, nuova.valori);
    EXPECT_EQ(letta->chiave, nuova.chiave); // a change keeps the key

    const EsitoEliminazione eliminata = TabelleRiferimento::elimina(db, d, nuova);
    ASSERT_TRUE(eliminata.ok) << eliminata.messaggio.toStdString();
    EXPECT_FALSE(rigaMemorizzata(db, c.tabella, nuova.rowid));
    // For Colture the count is prima + 1 (row 41 stays, row 42 is gone); for the towns, where no
    // extra row was inserted, it is back to prima.
    EXPECT_EQ(righe(db, c.tabella), prima + (c.chiave.isEmpty() ? 0 : 1));
}

// The lambda turns nome into the last part of the test name, so the names must be unique within
// the suite and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, PerTabella,
    ::testing::Values(
        CasoTabella{"Colture", Tabella::Colture, {"Olivo"}, {"Olivo"}, {"Olivo da olio"}, "Codice"},
        // Towns go in capitals; an empty cell is stored as Null.
        CasoTabella{"Comuni",
                    Tabella::Comuni,
                    {QStringLiteral("città di prova"), "z999", "12345", "xx", ""},
                    {QStringLiteral("CITTÀ DI PROVA"), "Z999", "12345", "XX", QVariant()},
                    {QStringLiteral("CITTÀ NUOVA"), "Z998", "12345", "XX", "999999"},
                    ""},
        CasoTabella{"Varieta",
                    Tabella::Varieta,
                    {QVariant(), "Leccino"},
                    {42, "Leccino"},
                    {42, "Frantoio"},
                    "ID"},
        CasoTabella{"FormeAllevamento",
                    Tabella::FormeAllevamento,
                    {"Vaso"},
                    {"Vaso"},
                    {"Vaso policonico"},
                    "ID"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(TabelleRiferimento, ComuniInMaiuscoloEListaDeiNomiLettaDiNuovo)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const auto &d = descr(Tabella::Comuni);
    // Asking for the names before the write matters: it shows the name is absent from the current
    // list, so finding it at the end proves that scrivi had the list renewed.
    EXPECT_FALSE(ElencoComuni::corrente().nomi().contains(QStringLiteral("ZONA \"NUOVA\"")));
    Riga r;
    // The double quotes inside the name check that it is stored and listed as it is, with the
    // letters alone changed to capitals.
    r.valori = {QStringLiteral("zona \"nuova\""), "z001", "00000", "rm", "058999"};
    ASSERT_TRUE(TabelleRiferimento::scrivi(db, d, r).ok);
    // Three columns are checked in one string: the name, then RM, then Z001. In SQL a Null in one
    // of them would make the whole result Null and fail the comparison.
    EXPECT_EQ(db.scalar("SELECT Descrizione || SiglaProv || CodiceFiscale FROM Comuni WHERE "
                        "rowid = ?",
                        {r.rowid})
                  .toString(),
              QStringLiteral("ZONA \"NUOVA\"RMZ001"));
    // The town boxes see the new name.
    EXPECT_TRUE(ElencoComuni::corrente().nomi().contains(QStringLiteral("ZONA \"NUOVA\"")));
}

TEST(TabelleRiferimento, MacroareeSoloDescrizioni)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const auto &d = descr(Tabella::QualitaOlive);
    auto righeLette = TabelleRiferimento::leggi(db, d);
    // An ASSERT, because front() on an empty vector just below would be undefined behaviour.
    ASSERT_EQ(righeLette.size(), 4u);
    Riga prima = righeLette.front();
    EXPECT_EQ(prima.chiave.toInt(), 1);

    // The key shown in the grid is never written, even when the row says otherwise.
    prima.valori = {99, "A - Eccellente"};
    // The row is found by its rowid, so the 99 in the key column has no effect: the new
    // description lands on key 1.
    ASSERT_TRUE(TabelleRiferimento::scrivi(db, d, prima).ok);
    EXPECT_EQ(db.scalar("SELECT Descrizione FROM QualitaOlive WHERE ID = 1").toString(),
              "A - Eccellente");
    // No row matches, so scalar gives a null value. A result of 1 would mean that the key had been
    // moved to 99.
    EXPECT_TRUE(db.scalar("SELECT 1 FROM QualitaOlive WHERE ID = 99").isNull());

    Riga nuova;
    nuova.valori = {QVariant(), "E - Nuova"};
    // This table accepts changes to its descriptions but neither new rows nor deletes, so the
    // count stays at the 4 rows it started with.
    EXPECT_FALSE(TabelleRiferimento::scrivi(db, d, nuova).ok);
    EXPECT_FALSE(TabelleRiferimento::elimina(db, d, prima).ok);
    EXPECT_EQ(righe(db, Tabella::QualitaOlive), 4);
}

struct CasoInUso
{
    const char *nome;
    Tabella tabella;
    const char *riferimento; // the statement that makes a row name key 7
    QString etichetta;
};

void PrintTo(const CasoInUso &c, std::ostream *os)
{
    *os << c.nome;
}

class InUso : public ::testing::TestWithParam<CasoInUso>
{
protected:
    ArchivioAnagrafiche archivio;
};

TEST_P(InUso, NonSiElimina)
{
    const auto &c = GetParam();
    auto &db = archivio.db();
    const auto &d = descr(c.tabella);
    // Both the table and its key column come from the description, so one statement serves the
    // three tables of the suite.
    db.execute(QStringLiteral("INSERT INTO %1 (%2, Descrizione) VALUES (7, 'In uso')")
                   .arg(d.nome, d.chiave));
    db.execute(QString::fromUtf8(c.riferimento));
    // Taking the last row relies on key 7 being the last one leggi returns; the ASSERT after it
    // stops the test if another row comes out.
    const Riga r = TabelleRiferimento::leggi(db, d).back();
    ASSERT_EQ(r.chiave.toInt(), 7);

    const EsitoEliminazione esito = TabelleRiferimento::elimina(db, d, r);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, "Impossibile eliminare. Riferimenti presenti in: " + c.etichetta);
    EXPECT_EQ(esito.etichette, QStringList{c.etichetta});
    // The refusal must leave the row in place, not merely report a failure after deleting it.
    EXPECT_TRUE(rigaMemorizzata(db, c.tabella, r.rowid));
}

// The first two cases use different columns of the same Catasto table, so each checks that its own
// column is looked at; both give the same label.
INSTANTIATE_TEST_SUITE_P(
    Casi, InUso,
    ::testing::Values(
        CasoInUso{"Varieta", Tabella::Varieta, "INSERT INTO Catasto (ID, IDVarieta) VALUES (1, 7)",
                  "Catasto"},
        CasoInUso{"FormaAllevamento", Tabella::FormeAllevamento,
                  "INSERT INTO Catasto (ID, IDFormaAllevamento) VALUES (1, 7)", "Catasto"},
        CasoInUso{"Coltura", Tabella::Colture,
                  "INSERT INTO Produttori (Codice, Cognome, CodColtura) VALUES (5, 'ROSSI', 7)",
                  "Produttori"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(TabelleRiferimento, UnaVarietaNonUsataSiEliminaAncheSeUnAltraLoE)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const auto &d = descr(Tabella::Varieta);
    db.execute("INSERT INTO Varieta (ID, Descrizione) VALUES (7, 'In uso'), (8, 'Libera')");
    // The 8 stands in the column of another reference table. It equals the key of the variety
    // deleted below, but must not count as a use of it.
    db.execute("INSERT INTO Catasto (ID, IDVarieta, IDFormaAllevamento) VALUES (1, 7, 8)");
    const Riga libera = TabelleRiferimento::leggi(db, d).back();
    ASSERT_EQ(libera.chiave.toInt(), 8);
    EXPECT_TRUE(TabelleRiferimento::elimina(db, d, libera).ok);
}

TEST(TabelleRiferimento, TestoTroppoLungoRifiutatoNominandoIlCampo)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const int prima = righe(db, Tabella::Comuni);
    Riga r;
    // Z0001 has five characters where the column takes four. The other values fit, so the refusal
    // can come from this one alone.
    r.valori = {"NUOVO", "Z0001", "00000", "RM", ""};
    const EsitoScheda esito = TabelleRiferimento::scrivi(db, descr(Tabella::Comuni), r);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.messaggio, "Il campo \"CODICE FISCALE\" accetta al massimo 4 caratteri: il "
                               "testo immesso ne ha 5. Accorciarlo e riprovare.");
    // The message shows the user the column's heading, while campo carries the database name of
    // the column.
    EXPECT_EQ(esito.campo, "CodiceFiscale");
    // A refused row keeps rowid 0, so it still counts as new and can be corrected and written
    // again.
    EXPECT_EQ(r.rowid, 0);
    EXPECT_EQ(righe(db, Tabella::Comuni), prima);
}

TEST(TabelleRiferimento, RigaEliminataNelFrattempoNonVieneRiscritta)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const auto &d = descr(Tabella::Colture);
    const int prima = righe(db, Tabella::Colture);
    Riga r;
    r.valori = {"Olivo"};
    ASSERT_TRUE(TabelleRiferimento::scrivi(db, d, r).ok);
    // Another workstation deletes it.
    db.execute("DELETE FROM Colture WHERE rowid = ?", {r.rowid});
    // The row still holds the rowid of the deleted record, so scrivi tries a change that finds
    // nothing. It must report this and not fall back to an insert, which would bring the row back.
    r.valori = {"Vite"};
    const EsitoScheda esito = TabelleRiferimento::scrivi(db, d, r);
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.icona, Messaggi::Icona::Critico);
    EXPECT_TRUE(esito.messaggio.startsWith("La riga non è più in archivio"));
    EXPECT_EQ(righe(db, Tabella::Colture), prima);
}

} // namespace
