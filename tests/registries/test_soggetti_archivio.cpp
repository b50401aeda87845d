// Codes of new subjects saved from two workstations, the supplier made from a customer, the
// search statements of the three registries and the linked-producer list of the suppliers.
#include "ArchivioAnagrafiche.h"

#include "registries/ClientiEsterni.h"
#include "registries/Fornitori.h"
#include "registries/Vettori.h"

#include <gtest/gtest.h>

namespace {

// Two workstations propose the same new code; the second saves after the first.
struct DueStazioni
{
    // The archive must come before the second connection, because members are built in declaration
    // order and the line below asks this one for its path. They are destroyed in reverse, so the
    // second connection goes first.
    ArchivioAnagrafiche archivio;
    db::DatabasePtr seconda = db::Database::open(archivio.archivioCampagna());

    // Both sheets get the same code before either is saved, then the saves run one after the other
    // on different connections. The pair keeps that order: callers read the first as the winner
    // and the second as the one that found its code taken.
    std::pair<EsitoScheda, EsitoScheda> salvaEntrambe(const ArchivioSchede &a,
                                                      const ArchivioSchede::Opzioni &opzioni,
                                                      const QString &campo)
    {
        Scheda prima = a.nuova();
        Scheda dopo = a.nuova();
        // The proposal is read while nothing is saved yet, so both connections have to give the
        // same number. Asking again after the first save would already see the new row and there
        // would be no clash to test.
        const auto codice = a.prossimoCodice(archivio.db());
        EXPECT_EQ(codice, a.prossimoCodice(*seconda));
        // The loop runs over pointers so that the fields land in the two sheets themselves and not
        // in copies. Comparing the pointer with the first sheet picks the text that later tells
        // whose row was written.
        for (Scheda *s : {&prima, &dopo}) {
            s->imposta(QStringLiteral("Codice"), *codice);
            s->imposta(campo, s == &prima ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA"));
        }
        // This save has to finish before the next one starts: its row is what makes the second
        // sheet's code an occupied one.
        EsitoScheda e1 = a.salva(archivio.db(), prima, opzioni);
        EsitoScheda e2 = a.salva(*seconda, dopo, opzioni);
        return {e1, e2};
    }
};

TEST(CodiceNuovo, VettoreGiaPresoPrendeIlSuccessivoEAvvisa)
{
    DueStazioni stazioni;
    // An empty table makes the proposed code 1, so the first save keeps 1 and the second has to
    // move to 2.
    stazioni.archivio.db().execute("DELETE FROM Vettori");
    const auto &d = Vettori::Descrizione();
    // The options take the check and the rule for an occupied code from the registry's own
    // description, so the test follows what that registry declares. The customer test below also
    // passes a message for duplicates, since there the save is refused.
    ArchivioSchede::Opzioni o;
    o.controllo = d.controllo;
    o.codiceOccupato = d.codiceOccupato;

    const auto [e1, e2] = stazioni.salvaEntrambe(d.archivio(), o, QStringLiteral("RagioneS"));

    ASSERT_TRUE(e1.ok);
    ASSERT_TRUE(e2.ok) << e2.messaggio.toStdString();
    EXPECT_EQ(e1.chiave.toLongLong(), 1);
    EXPECT_EQ(e2.chiave.toLongLong(), 2);
    // The second user typed one code and got another, so a successful save must still carry a
    // warning.
    EXPECT_FALSE(e2.avvisi.isEmpty());
    // The row is read through the first connection although the second wrote it, which shows that
    // the save was committed and that code 2 holds the second sheet's text.
    EXPECT_EQ(
        stazioni.archivio.db().scalar("SELECT RagioneS FROM Vettori WHERE Codice = 2").toString(),
        QStringLiteral("SECONDA"));
}

TEST(CodiceNuovo, MezzoGiaPresoPrendeIlSuccessivo)
{
    DueStazioni stazioni;
    stazioni.archivio.db().execute("DELETE FROM MezziTrasporto");
    // A single row with code 10 shows that the proposal follows the highest code and does not fill
    // the gap from 1: both stations propose 11, the first keeps it and the second gets 12.
    stazioni.archivio.db().execute("INSERT INTO MezziTrasporto (Codice, Targa) VALUES (10, 'X')");

    const auto &d = MezziTrasporto::Descrizione();
    ArchivioSchede::Opzioni o;
    o.controllo = d.controllo;
    o.codiceOccupato = d.codiceOccupato;

    const auto [e1, e2] = stazioni.salvaEntrambe(d.archivio(), o, QStringLiteral("Targa"));

    ASSERT_TRUE(e1.ok && e2.ok);
    EXPECT_EQ(e1.chiave.toLongLong(), 11);
    EXPECT_EQ(e2.chiave.toLongLong(), 12);
    EXPECT_FALSE(e2.avvisi.isEmpty());
}

TEST(CodiceNuovo, ClienteGiaPresoRifiutatoConIlMessaggio)
{
    DueStazioni stazioni;
    const auto &d = ClientiEsterni::Descrizione();
    ArchivioSchede::Opzioni o;
    // The sheets hold just a code and a name, while the customer check also wants a tax number, an
    // address and more. A check that accepts everything lets the save get as far as the occupied
    // code, which is what is tested here.
    o.controllo = [](const Scheda &, QString &) {
        return true;
    };
    o.codiceOccupato = d.codiceOccupato;
    o.messaggioDuplicato = d.messaggioDuplicato;

    const auto [e1, e2] = stazioni.salvaEntrambe(d.archivio(), o, QStringLiteral("RagioneS"));

    ASSERT_TRUE(e1.ok);
    EXPECT_FALSE(e2.ok);
    EXPECT_EQ(e2.messaggio,
              QStringLiteral("Codice produttore esiste già in archivio. Modificare e riprovare"));
    EXPECT_EQ(e2.icona, Messaggi::Icona::Critico);
    // A refusal alone would not show that the stored row is intact. Looking it up by the first
    // save's key proves that the second sheet did not overwrite it.
    EXPECT_EQ(stazioni.archivio.db()
                  .scalar("SELECT RagioneS FROM \"Clienti Esterni\" WHERE Codice = ?", {e1.chiave})
                  .toString(),
              QStringLiteral("PRIMA"));
}

// --- A supplier made from a customer ---

Scheda ClienteOleario()
{
    // The sheet is filled in memory and has no code, so the supplier is made from these fields
    // alone and no customer row is needed. ISTAT and Stabilimento are filled on purpose: the test
    // expects them to stay behind.
    Scheda c = Scheda::nuova(ClientiEsterni::Tabella);
    c.imposta("RagioneS", "OLEARIA SPA");
    c.imposta("Indirizzo", "VIA ROMA 1");
    c.imposta("Citta", "ROMA");
    c.imposta("Prov", "RM");
    c.imposta("Cap", "00100");
    c.imposta("PIVA", "01234567897");
    c.imposta("Telefono", "06 123");
    c.imposta("ISTAT", "058091");
    c.imposta("Stabilimento", "ST1");
    return c;
}

TEST(GeneraFornitore, CopiaIlClienteConIlCodiceSuccessivo)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    db.execute("DELETE FROM Fornitori");
    // Codes 1 to 11 make the next one 12. Going past 9 matters: compared as text, "9" ranks above
    // "11" and the next code would come out as 10.
    for (int i = 1; i <= 11; ++i)
        db.execute("INSERT INTO Fornitori (Codice, Cognome) VALUES (?, 'X')", {i});

    const EsitoScheda esito = ClientiEsterni::GeneraFornitore(db, ClienteOleario());

    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_EQ(esito.chiave.toLongLong(), 12);
    EXPECT_EQ(ClientiEsterni::MessaggioFornitoreGenerato(12),
              QStringLiteral("Forntiore 12 generato"));
    // The values below are read by position, so the order of this column list and the indexes 0 to
    // 12 must change together.
    auto q = db.query("SELECT Cognome, Nome, Autofattura, \"Destinazione Merci\", "
                      "CodPassepartout, Indirizzo, Citta, Prov, Cap, PIVA, Telefono, ISTAT, "
                      "Stabilimento FROM Fornitori WHERE Codice = 12");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "OLEARIA SPA");
    EXPECT_EQ(q.value(1).toString(), "");
    // This value and the next two do not come from the customer: the flag and the goods
    // destination are fixed texts, and the accounting code is the new supplier's own code, 12.
    EXPECT_EQ(q.value(2).toString(), "NO");
    EXPECT_EQ(q.value(3).toString(), "IDEM");
    EXPECT_EQ(q.value(4).toString(), "12");
    EXPECT_EQ(q.value(5).toString(), "VIA ROMA 1");
    EXPECT_EQ(q.value(6).toString(), "ROMA");
    EXPECT_EQ(q.value(7).toString(), "RM");
    EXPECT_EQ(q.value(8).toString(), "00100");
    EXPECT_EQ(q.value(9).toString(), "01234567897");
    EXPECT_EQ(q.value(10).toString(), "06 123");
    // Only the listed fields are copied.
    EXPECT_TRUE(q.value(11).isNull());
    EXPECT_TRUE(q.value(12).isNull());

    // Nothing is looked for: asking again makes another supplier.
    const EsitoScheda ancora = ClientiEsterni::GeneraFornitore(db, ClienteOleario());
    ASSERT_TRUE(ancora.ok);
    EXPECT_EQ(ancora.chiave.toLongLong(), 13);
}

TEST(GeneraFornitore, ScritturaRifiutataRiportataSenzaNulla)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const int prima = db.scalar("SELECT COUNT(*) FROM Fornitori").toInt();
    // A temporary trigger belongs to the connection that creates it, so the supplier must be
    // generated through this same one. ABORT undoes the failing statement but leaves an open
    // transaction open, which is why the test also checks that none is left behind.
    db.execute("CREATE TEMP TRIGGER blocca BEFORE INSERT ON main.Fornitori "
               "BEGIN SELECT RAISE(ABORT, 'scrittura bloccata'); END");

    const EsitoScheda esito = ClientiEsterni::GeneraFornitore(db, ClienteOleario());

    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains("scrittura bloccata")) << esito.messaggio.toStdString();
    EXPECT_FALSE(db.inTransaction());
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Fornitori").toInt(), prima);
}

// --- Search statements ---

struct CasoRicerca
{
    const char *nome;
    // A pointer to the function is stored, not the description itself, so the description is
    // fetched when the test runs and not while the static case table is being built.
    const DescrizioneSoggetti &(*registro)();
    QString testo;
    QList<qint64> codici; // in the list's order
};

// Without this overload GoogleTest would print the raw bytes of the structure in its messages;
// with it a failing case shows its name.
void PrintTo(const CasoRicerca &c, std::ostream *os)
{
    *os << c.nome;
}

class Ricerca : public ::testing::TestWithParam<CasoRicerca>
{
};

TEST_P(Ricerca, CodiciTrovati)
{
    const CasoRicerca &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    const DescrizioneSoggetti &d = c.registro();
    // The name has to be quoted because the customers' table, "Clienti Esterni", contains a space.
    const QString tabella = db::Database::quoteIdentifier(d.tabella);
    // Suppliers keep the searched name in a different column from customers and carriers, so the
    // same rows can be loaded into whichever table the case uses.
    const QString nome =
        d.tabella == Fornitori::Tabella ? QStringLiteral("Cognome") : QStringLiteral("RagioneS");
    const bool sian = d.codiceSian;
    db.execute(QStringLiteral("DELETE FROM %1").arg(tabella));
    // The names come in near pairs. If "%" were a wildcard, "10%" would also find "100 OLI"; if
    // "_" were one, "A_" would also find "A*B" and "AXB". Row 9 has a NULL name, which an empty
    // search must still list.
    const QList<std::pair<int, QVariant>> righe = {
        {7, "ROSSI"}, {12, "ROSSINI"}, {70, "7A SRL"}, {3, "10% SCONTO"}, {4, "100 OLI"},
        {5, "A_B"},   {6, "A*B"},      {8, "AXB"},     {9, QVariant()},   {10, "BIANCHI"}};
    for (const auto &[codice, ragione] : righe)
        db.execute(QStringLiteral("INSERT INTO %1 (Codice, %2) VALUES (?, ?)").arg(tabella, nome),
                   {codice, ragione});
    // The SIAN code 7 is put on the row with code 12, so a search for 7 that looks at both codes
    // finds 7 and 12. Registries without that code skip the update.
    if (sian)
        db.execute(
            QStringLiteral("UPDATE %1 SET CodiceSoggettoSIAN = 7 WHERE Codice = 12").arg(tabella));

    const StatementoRicerca st = ComponiRicerca(d.ricerca, c.testo);
    QList<qint64> trovati;
    auto q = db.query(st.sql, st.parametri);
    while (q.next())
        trovati << q.value(QStringLiteral("Codice")).toLongLong();
    // Comparing lists checks the order of the rows as well as which ones were found.
    EXPECT_EQ(trovati, c.codici);
}

const QList<qint64> kTutti = {3, 4, 5, 6, 7, 8, 9, 10, 12, 70};

// Digits alone are taken as a number, so "007" equals 7, and code 70 is not found although its
// name starts with 7. One letter is enough to search by name: "7a" finds "7A SRL". Carriers have
// no SIAN code, so "007" gives them one row, not two.
INSTANTIATE_TEST_SUITE_P(
    Casi, Ricerca,
    ::testing::Values(
        CasoRicerca{"ClienteCodiceOSian", &ClientiEsterni::Descrizione, "7", {7, 12}},
        CasoRicerca{"ClienteZeriIniziali", &ClientiEsterni::Descrizione, "007", {7, 12}},
        CasoRicerca{"ClienteCifreELettera", &ClientiEsterni::Descrizione, "7a", {70}},
        CasoRicerca{"ClientePrefisso", &ClientiEsterni::Descrizione, "ros", {7, 12}},
        CasoRicerca{"ClientePercentualeLetterale", &ClientiEsterni::Descrizione, "10%", {3}},
        CasoRicerca{"ClienteSottolineatoLetterale", &ClientiEsterni::Descrizione, "A_", {5}},
        CasoRicerca{"ClienteAsteriscoLetterale", &ClientiEsterni::Descrizione, "A*", {6}},
        CasoRicerca{"ClienteVuotoTutti", &ClientiEsterni::Descrizione, "", kTutti},
        CasoRicerca{"FornitoreSian", &Fornitori::Descrizione, "007", {7, 12}},
        CasoRicerca{"FornitorePrefissoCognome", &Fornitori::Descrizione, "ROSSIN", {12}},
        CasoRicerca{"FornitoreAsterisco", &Fornitori::Descrizione, "A*", {6}},
        CasoRicerca{"VettoreSoloCodice", &Vettori::Descrizione, "007", {7}},
        CasoRicerca{"VettorePrefisso", &Vettori::Descrizione, "B", {10}},
        CasoRicerca{"VettoreVuotoTutti", &Vettori::Descrizione, "", kTutti}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- The linked producer of a supplier ---

struct CasoProduttore
{
    const char *nome;
    QString testo;
    QList<qint64> codici;
};

void PrintTo(const CasoProduttore &c, std::ostream *os)
{
    *os << c.nome;
}

class ProduttoreCollegato : public ::testing::TestWithParam<CasoProduttore>
{
};

TEST_P(ProduttoreCollegato, ElencoDelTesto)
{
    const CasoProduttore &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    db.execute("DELETE FROM Produttori");
    // Code 123 is inserted first but expected last, so a list in insertion or code order would
    // fail. The expected order is by surname, then first name: MONTE ALDO, MONTE BRUNO, MONTE%
    // ALDO, MONTEROSSO ALBERTO, ROSSI MARIO.
    const QList<std::tuple<int, QString, QString>> righe = {{123, "ROSSI", "MARIO"},
                                                            {2, "MONTE", "ALDO"},
                                                            {3, "MONTEROSSO", "ALBERTO"},
                                                            {4, "MONTE", "BRUNO"},
                                                            {5, "MONTE%", "ALDO"}};
    for (const auto &[codice, cognome, nome] : righe)
        db.execute("INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (?, ?, ?)",
                   {codice, cognome, nome});

    const StatementoRicerca st = Fornitori::RicercaProduttore(c.testo);
    QList<qint64> trovati;
    auto q = db.query(st.sql, st.parametri);
    while (q.next())
        trovati << q.value(QStringLiteral("Codice")).toLongLong();
    EXPECT_EQ(trovati, c.codici);
}

// The first word is a prefix of the surname and the second a prefix of the first name. "MONTE AL"
// drops BRUNO and keeps 2, 5 and 3; ALBERTO comes after both ALDO rows because MONTEROSSO sorts
// after the other surnames.
INSTANTIATE_TEST_SUITE_P(Casi, ProduttoreCollegato,
                         ::testing::Values(CasoProduttore{"Codice", "123", {123}},
                                           CasoProduttore{"CodiceZeriIniziali", "0123", {123}},
                                           CasoProduttore{"Cognome", "MONTE", {2, 4, 5, 3}},
                                           CasoProduttore{"CognomeENome", "MONTE AL", {2, 5, 3}},
                                           CasoProduttore{
                                               "TerzaParolaIgnorata", "MONTE AL XYZ", {2, 5, 3}},
                                           CasoProduttore{"PercentualeLetterale", "MONTE%", {5}},
                                           CasoProduttore{"Vuoto", "", {2, 4, 5, 3, 123}}),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// This plain test can share the fixture's name because the parameterised cases are registered
// under "Casi/ProduttoreCollegato", a separate suite.
TEST(ProduttoreCollegato, ImportaIDatiDelProduttore)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    db.execute("DELETE FROM Produttori");
    // Two values are chosen to differ from the expected result: Fax is NULL and the goods
    // destination is 'ALTROVE', so the test can tell a copied field from one that is set or
    // cleared.
    db.execute("INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, ISTAT, "
               "Telefono, Fax, PIVA, CF, DestinazioneMerci) VALUES (4, 'VERDI', 'ANNA', 'VIA A', "
               "'00100', 'ROMA', 'RM', '058091', '06', NULL, '01234567897', 'VRDNNA80A41H501X', "
               "'ALTROVE')");
    Scheda f = Scheda::nuova(Fornitori::Tabella);
    // An old value is put in first so that the NULL fax of the producer has something to replace.
    // An import that skipped NULL fields would leave "VECCHIO" here.
    f.imposta("Fax", "VECCHIO");

    ASSERT_TRUE(Fornitori::ImportaProduttore(db, 4, f));

    EXPECT_EQ(f.testo("Cognome"), "VERDI");
    EXPECT_EQ(f.testo("Nome"), "ANNA");
    EXPECT_EQ(f.testo("Citta"), "ROMA");
    EXPECT_EQ(f.testo("ISTAT"), "058091");
    EXPECT_EQ(f.testo("CF"), "VRDNNA80A41H501X");
    EXPECT_EQ(f.testo("Fax"), "");
    // The producer's own destination is not taken over: the supplier gets the fixed text, while
    // the link to the producer is kept as its code.
    EXPECT_EQ(f.testo("Destinazione Merci"), "IDEM");
    EXPECT_EQ(f.testo("CodProdCollegato"), "4");
    // Code 99 is not in the table, and the import reports that by its return value.
    EXPECT_FALSE(Fornitori::ImportaProduttore(db, 99, f));
}

} // namespace
