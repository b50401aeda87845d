// Tank operations: what a transfer and a category change store, the refusals (equal, unknown and
// cancelled tanks, bad quantity and date), the categories kept when a change leaves the tanks,
// an operation deleted meanwhile, and the list's query.
#include "SupportoPosture.h"
#include "registries/ArchivioAnagrafiche.h"

#include "tanks/CustodiaRiportata.h"
#include "tanks/OperazioniPosture.h"

#include "foundation/Parametri.h"

#include <gtest/gtest.h>

namespace {

using namespace OperazioniPosture;
using SupportoPosture::conta;

// A fixed time handed to Salva, so the stored Ora can be compared exactly: a new operation must
// read back as 10:15:00.
const QTime Ora(10, 15);

// GoogleTest builds a new fixture for each test, so each one starts again from these three tanks
// and no operations. Many expected numbers below (IDs, stocks, categories) depend on that starting
// state.
class OperazioniPostureTest : public ::testing::Test
{
protected:
    OperazioniPostureTest()
    {
        // The opening quantities matter to the stock checks: tank 3 starts with 840.5 kg, which
        // counts as 840, while tanks 7 and 8 start with nothing, so an ordinary unload from them
        // is refused until oil has been moved in.
        auto &db = archivio.db();
        // Tank 3: extra virgin, not organic; tank 7: virgin, organic; tank 8: lampante.
        SupportoPosture::inserisci(db,
                                   {3, QStringLiteral("SILOS TRE"), 2,
                                    QStringLiteral("Extravergine"), 840.5, false, false, 840.5});
        SupportoPosture::inserisci(
            db,
            {7, QStringLiteral("SILOS SETTE"), 1, QStringLiteral("Vergine"), {}, true, true, 0});
        SupportoPosture::inserisci(
            db,
            {8, QStringLiteral("SILOS OTTO"), 0, QStringLiteral("Lampante"), {}, false, false, 0});
    }

    // Builds the operation as a user would type it, with tank numbers and quantity as text. The
    // cause is not set here: tests that save the result unchanged rely on Nuova starting as a
    // transfer. The default of 500 kg stays below tank 3's 840, so the stock check does not
    // interfere.
    Operazione trasferimento(const QString &s, const QString &c, const QString &qta = "500")
    {
        Operazione op = Nuova(QDate(2016, 11, 2));
        op.IDPosturaS = s;
        op.IDPosturaC = c;
        op.Quantita = qta;
        return op;
    }

    // The tests address the result by position, so the order of the selected columns is part of
    // the contract: 2 is the quantity, 3 and 4 the unload and load tanks, 6 and 7 the old and new
    // category, 8 the olive kind. A missing operation gives an empty list, which must not be
    // indexed.
    QVariantList rigaSalvata(qint32 id)
    {
        db::Statement st(archivio.db(),
                         QStringLiteral("SELECT Data, Ora, Quantita, IDPosturaS, IDPosturaC, "
                                        "Causale, VecchioTipoOlio, NuovoTipoOlio, TipoOlive, Lotto "
                                        "FROM TrasferimentoOlio WHERE ID = ?"),
                         {id});
        return st.next() ? st.row() : QVariantList();
    }

    // Returns the category's number and its name together, because a category change has to write
    // both and they must agree.
    QVariantList postura(qint32 id)
    {
        db::Statement st(archivio.db(),
                         QStringLiteral("SELECT IDTipoOlio, TipoOlio FROM Posture WHERE ID = ?"),
                         {id});
        return st.next() ? st.row() : QVariantList();
    }

    ArchivioAnagrafiche archivio;
};

TEST_F(OperazioniPostureTest, TrasferimentoSalvaPostureCategorieETipoOlive)
{
    // The numbers are typed untidily on purpose: "03" and " 7 " must resolve to tanks 3 and 7, and
    // the quantity uses a decimal comma. 500,5 lies halfway between two whole numbers and goes to
    // the even one, 500.
    Operazione op =
        trasferimento(QStringLiteral("03"), QStringLiteral(" 7 "), QStringLiteral("500,5"));
    op.Lotto = QStringLiteral("L-16");
    const Esito e = Salva(archivio.db(), op, Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    EXPECT_EQ(e.id, 1); // the first operation of an empty table
    const QVariantList r = rigaSalvata(1);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_EQ(r[0].toString(), "2016-11-02");
    EXPECT_EQ(r[1].toString(), "10:15:00");
    EXPECT_DOUBLE_EQ(r[2].toDouble(), 500); // whole kilograms, half to even
    EXPECT_EQ(r[3].toInt(), 3);
    EXPECT_EQ(r[4].toInt(), 7);
    EXPECT_EQ(r[5].toString(), "Trasferimento");
    EXPECT_EQ(r[6].toInt(), 2); // the unload tank's category
    EXPECT_EQ(r[7].toInt(), 1); // the load tank's category
    EXPECT_EQ(r[8].toInt(), 1); // the load tank holds organic oil
    EXPECT_EQ(r[9].toString(), "L-16");
}

TEST_F(OperazioniPostureTest, NuovaOperazioneDopoIlPiuAlto)
{
    // The row is stored with ID 5 and nothing below it, so the expected 6 shows that a new ID is
    // the highest one plus one, not the row count plus one or the first gap.
    SupportoPosture::operazione(archivio.db(), 5, "2016-11-01", "Separazione Morchie", 3, 0, 10);
    const Esito e = Salva(archivio.db(), trasferimento("3", "7"), Ora, archivio.messaggi);
    EXPECT_EQ(e.id, 6);
}

TEST_F(OperazioniPostureTest, PerditaDopoTrasferimentoNonPrendeLaPosturaCarico)
{
    // Starts from a transfer that already names load tank 7 and then changes only the cause, as
    // when the form keeps a value typed earlier. The leftover tank must not reach the table: the
    // load is stored as 0, and the new category and olive kind as null.
    Operazione op = trasferimento("3", "7");
    op.Causale = PerditeOCali;
    const Esito e = Salva(archivio.db(), op, Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    const QVariantList r = rigaSalvata(e.id);
    EXPECT_EQ(r[4].toInt(), 0);
    EXPECT_EQ(r[5].toString(), "Perdite o cali di olio");
    EXPECT_EQ(r[6].toInt(), 2);
    EXPECT_TRUE(r[7].isNull());
    EXPECT_TRUE(r[8].isNull());
}

TEST_F(OperazioniPostureTest, CambioCategoriaScriveIdENomeSuPosturaEOperazione)
{
    Operazione op = trasferimento("3", "");
    op.Causale = CambioCategoria;
    // The old category matches what tank 3 holds now (2). It is stored with the operation as the
    // record of what the oil was before the change.
    op.VecchioTipoOlio = 2;
    op.NuovoTipoOlio = 0;
    // The answer has to be prepared before Salva runs, because the question is asked in the middle
    // of the save and decides whether anything is written.
    archivio.messaggi.rispondiSi();
    const Esito e = Salva(archivio.db(), op, Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    EXPECT_TRUE(archivio.messaggi.contiene(
        "Attenzione. Verrà modificata la categoria olio della postura 3. Assicurarsi di aver già "
        "trasmesso tutti i movimenti precedendi al SIAN. Continuare con il cambio di categoria?"));
    EXPECT_EQ(postura(3), (QVariantList{0, QStringLiteral("Lampante")}));
    // A category change involves one tank only: it is stored on the unload side and the load side
    // stays 0.
    const QVariantList r = rigaSalvata(e.id);
    EXPECT_EQ(r[3].toInt(), 3);
    EXPECT_EQ(r[4].toInt(), 0);
    EXPECT_EQ(r[5].toString(), "Cambio Categoria");
    EXPECT_EQ(r[6].toInt(), 2);
    EXPECT_EQ(r[7].toInt(), 0);

    // Deleting the operation leaves the tank's new category.
    Elimina(archivio.db(), e.id);
    EXPECT_EQ(conta(archivio.db(), "TrasferimentoOlio"), 0);
    EXPECT_EQ(postura(3), (QVariantList{0, QStringLiteral("Lampante")}));
}

// The producers' custody a season close carried over in the tank goes with its category: every
// carried row of the tank, drawn or not, takes the new category, and what each still held is noted
// under the change (the warehouse's own oil moves only by the rest of its quantity). Made again on
// the same tank the change keeps its notes; moved to another tank it notes that one's; deleted,
// its notes go and the rows keep the category, as the tank does.
TEST_F(OperazioniPostureTest, CambioCategoriaPortaConSeLaCustodiaRiportata)
{
    auto &db = archivio.db();
    // Inserts a carried row and returns its ID, read back as the highest in the table. That works
    // because nothing else adds rows to this table between the two statements.
    const auto riga = [&](qint64 produttore, qint32 postura, int categoria, double kg) {
        db.execute(QStringLiteral("INSERT INTO CustodiaRiportata (Produttore, IDPostura, TipoOlio, "
                                  "Quantita, DataRiporto) VALUES (?, ?, ?, ?, '2016-09-30')"),
                   {produttore, postura, categoria, kg});
        return db.scalar(QStringLiteral("SELECT MAX(ID) FROM CustodiaRiportata")).toLongLong();
    };
    // Draws oil from one carried row, so that what the row still holds differs from the quantity
    // it was created with.
    const auto preleva = [&](qint64 id, double kg) {
        CustodiaRiportata::registraScarico(db, id, 90, 1, QDate(2016, 10, 20),
                                           QStringLiteral("09:00:00"), kg);
    };
    // Two producers share tank 3, and producer 5 also has a row in tank 8. That third row shows
    // that a change follows the tank and not the producer.
    const qint64 cinque = riga(5, 3, 2, 300);
    const qint64 sei = riga(6, 3, 2, 100);
    riga(5, 8, 0, 50);
    // Leaves 260 of producer 5's 300 kg, so the note must record the remainder and not the
    // original quantity.
    preleva(cinque, 40);
    // Ordered by ID, so the list follows the order in which the rows were inserted and can be
    // compared as a whole.
    const auto categorie = [&](qint32 postura) {
        QVariantList v;
        db::Statement st(db,
                         QStringLiteral("SELECT TipoOlio FROM CustodiaRiportata WHERE "
                                        "IDPostura = ? ORDER BY ID"),
                         {postura});
        while (st.next())
            v << st.value(0).toInt();
        return v;
    };
    // TOTAL is SQLite's sum that gives 0.0 instead of null when no row matches, so an operation
    // without notes reads as zero.
    const auto notato = [&](qint32 id) {
        return db.scalar(QStringLiteral("SELECT TOTAL(Olio) FROM CustodiaRiportataCambi WHERE "
                                        "IDOperazione = ?"),
                         {id})
            .toDouble();
    };

    Operazione op = trasferimento("3", "", "840");
    op.Causale = CambioCategoria;
    op.VecchioTipoOlio = 2;
    op.NuovoTipoOlio = 1;
    archivio.messaggi.rispondiSi();
    const Esito e = Salva(db, op, Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    EXPECT_EQ(categorie(3), (QVariantList{1, 1}));
    EXPECT_EQ(categorie(8), (QVariantList{0}));
    // Producer 5 has 300 - 40 = 260 kg left and producer 6 still has 100, so 360 kg are noted
    // under the change.
    EXPECT_DOUBLE_EQ(notato(e.id), 260 + 100);
    // The two maps go from category to kilograms: the 360 kg of custody leave category 2 and enter
    // category 1. The operation's 840 kg do not appear here, since only the producers' part is
    // counted.
    auto s = CustodiaRiportata::spostatiDaiCambi(db);
    EXPECT_EQ(s.uscito, (std::map<qint64, double>{{2, 360}}));
    EXPECT_EQ(s.entrato, (std::map<qint64, double>{{1, 360}}));
    // Looks up producer 6 under the new category: the row is found there and its 100 kg are
    // intact, so changing category does not count as a draw.
    const auto righe = CustodiaRiportata::righe(db, 6, 1, true);
    ASSERT_EQ(righe.size(), 1u);
    EXPECT_DOUBLE_EQ(righe[0].residuo(), 100);

    // Made again after a draw: the same tank keeps what it held at the change.
    preleva(sei, 60);
    // The operation was built in memory and not read with Leggi, so its ID and the unload tank it
    // was stored with are filled in by hand. The ID makes Salva change the stored operation
    // instead of adding another.
    op.ID = e.id;
    op.IDPosturaSLetta = 3;
    op.NuovoTipoOlio = 0;
    archivio.messaggi.rispondiSi();
    ASSERT_EQ(Salva(db, op, Ora, archivio.messaggi).stato, Esito::Stato::Salvata);
    EXPECT_EQ(categorie(3), (QVariantList{0, 0}));
    // The draw of 60 kg left only 260 + 40 = 300 kg in the tank, yet the note stays at 360: it
    // records the moment of the change and is not recomputed when the same tank is saved again.
    EXPECT_DOUBLE_EQ(notato(e.id), 360);
    // On another tank: that tank's rows go, and its oil is noted instead.
    op.IDPosturaS = QStringLiteral("8");
    // The tank read earlier is still 3 while the operation now names 8, so this counts as a move.
    // The 360 kg noted for tank 3 are replaced by tank 8's 50. Tank 8 was opened empty and the
    // operation says 840 kg, yet it is saved: the stock limit on transfers does not apply to a
    // category change.
    op.NuovoTipoOlio = 1;
    archivio.messaggi.rispondiSi();
    ASSERT_EQ(Salva(db, op, Ora, archivio.messaggi).stato, Esito::Stato::Salvata);
    EXPECT_EQ(categorie(8), (QVariantList{1}));
    EXPECT_EQ(categorie(3), (QVariantList{0, 0}));
    EXPECT_DOUBLE_EQ(notato(e.id), 50);
    // A quantity below the carried oil moves no own oil, and never less than none.
    db.execute(QStringLiteral("UPDATE TrasferimentoOlio SET Quantita = 30 WHERE ID = ?"), {e.id});
    s = CustodiaRiportata::spostatiDaiCambi(db);
    EXPECT_EQ(s.entrato, (std::map<qint64, double>{{1, 30}}));

    // Elimina returns the text of its refusal, so an empty string means the operation was deleted.
    EXPECT_TRUE(Elimina(db, e.id).isEmpty());
    EXPECT_EQ(conta(db, "CustodiaRiportataCambi"), 0);
    EXPECT_EQ(categorie(8), (QVariantList{1}));
    EXPECT_TRUE(CustodiaRiportata::spostatiDaiCambi(db).entrato.empty());
    archivio.messaggi.pulisci();
}

TEST_F(OperazioniPostureTest, CambioCategoriaInSansificioUsaLaCategoriaOtto)
{
    archivio.db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 1"));
    // The parameters are held in a shared context, so changing the table is not enough: without
    // the reload Salva would still work with the mill's list of categories.
    ContestoParametri::corrente().ricarica();
    Operazione op = trasferimento("8", "");
    op.Causale = CambioCategoria;
    op.VecchioTipoOlio = -1; // the old category is not in the pomace plant's list
    op.NuovoTipoOlio = 8;
    archivio.messaggi.rispondiSi();
    const Esito e = Salva(archivio.db(), op, Ora, archivio.messaggi);
    // The setting is put back before the first assertion. A failed ASSERT leaves the test at once,
    // and the shared context would then keep the pomace plant's setting for the tests that follow.
    archivio.db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 0"));
    ContestoParametri::corrente().ricarica();
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    archivio.messaggi.pulisci();
    EXPECT_EQ(postura(8), (QVariantList{8, QStringLiteral("Olio di sansa greggio")}));
    // An old category of -1 does not block the change and is stored as it is.
    EXPECT_EQ(rigaSalvata(e.id)[6].toInt(), -1);
}

TEST_F(OperazioniPostureTest, CambioCategoriaConNoNonSalvaNulla)
{
    Operazione op = trasferimento("3", "");
    op.Causale = CambioCategoria;
    op.NuovoTipoOlio = 1;
    // Answering no ends with Annullata, a different outcome from Rifiutata: the data was valid and
    // the user stopped. Neither the operation nor the tank's new category may be left behind.
    archivio.messaggi.rispondiNo();
    EXPECT_EQ(Salva(archivio.db(), op, Ora, archivio.messaggi).stato, Esito::Stato::Annullata);
    archivio.messaggi.pulisci();
    EXPECT_EQ(conta(archivio.db(), "TrasferimentoOlio"), 0);
    EXPECT_EQ(postura(3), (QVariantList{2, QStringLiteral("Extravergine")}));
}

// --- refusals: nothing is written ---------------------------------------------------------

struct CasoRifiuto
{
    // Also used as the suffix of the generated test's name, so it must be unique in the table and
    // made of characters GoogleTest accepts there, without spaces.
    const char *nome;
    int causale;
    // Kept as typed text, because several cases are about input that does not convert to a number
    // or a date.
    QString scarico, carico, data, quantita;
    // Matters only to the category changes; the other cases pass 1 as a filler.
    qint32 nuovaCategoria;
    QString messaggio;
};

// GoogleTest finds this function by the argument's type and uses it to describe a failing case.
// Without it the structure would be printed as raw bytes.
void PrintTo(const CasoRifiuto &c, std::ostream *os)
{
    *os << c.nome;
}

// Joins the tanks of the base fixture with the case table, so each refusal runs on its own
// archive.
class Rifiuti : public OperazioniPostureTest, public ::testing::WithParamInterface<CasoRifiuto>
{
};

TEST_P(Rifiuti, MessaggioENienteScritto)
{
    const CasoRifiuto &c = GetParam();
    Operazione op = Nuova(QDate(2016, 11, 2));
    op.Causale = c.causale;
    op.IDPosturaS = c.scarico;
    op.IDPosturaC = c.carico;
    op.Data = c.data;
    op.Quantita = c.quantita;
    op.NuovoTipoOlio = c.nuovaCategoria;
    EXPECT_EQ(Salva(archivio.db(), op, Ora, archivio.messaggi).stato, Esito::Stato::Rifiutata);
    // Compares the whole list, so a refusal must show exactly one message: the first check that
    // fails ends the save.
    EXPECT_EQ(archivio.messaggi.testi_mostrati(), QStringList{c.messaggio});
    archivio.messaggi.pulisci();
    EXPECT_EQ(conta(archivio.db(), "TrasferimentoOlio"), 0);
    // The category changes in the table that name an existing tank use tank 3, so this also proves
    // that a refused change leaves the tank alone.
    EXPECT_EQ(postura(3), (QVariantList{2, QStringLiteral("Extravergine")}));
}

// Tanks are compared as numbers, so "5" and "05" coincide, and so do two empty fields, both read
// as 0. Tank 5 does not exist, yet this message is expected: the comparison comes before the
// search for the tanks.
const QString Coincidono = QStringLiteral("Errore le posture di carico e scarico coincidono.");
// A valid date in the typed day/month/year form, for the cases that must fail for some other
// reason.
const QString Data = QStringLiteral("02/11/2016");

// Each case should break one rule only, otherwise an earlier check would answer with another
// message. Quantities are judged after rounding: 0,4 becomes 0 kg and is not valid, while 900 is
// valid but exceeds tank 3's 840. The stock is checked for losses as well as transfers. Category 8
// is refused here although the pomace plant test accepts it, because the allowed list depends on
// the installation.
INSTANTIATE_TEST_SUITE_P(
    Casi, Rifiuti,
    ::testing::Values(
        CasoRifiuto{"StessoNumeroConZeri", Trasferimento, "5", "05", Data, "1", 1, Coincidono},
        CasoRifiuto{"StessoNumeroConSpazi", Trasferimento, " 7", "7", Data, "1", 1, Coincidono},
        CasoRifiuto{"PerditaEntrambeVuote", PerditeOCali, "", "", Data, "1", 1, Coincidono},
        CasoRifiuto{"CaricoSconosciuto", Trasferimento, "3", "99", Data, "1", 1,
                    "Postura Carico non trovata"},
        CasoRifiuto{"ScelteAnnullata", Trasferimento, "-1", "7", Data, "1", 1,
                    "Postura Scarico non trovata"},
        CasoRifiuto{"ScaricoNonNumerico", SeparazioneMorchie, "tre", "", Data, "1", 1,
                    "Postura Scarico non trovata"},
        CasoRifiuto{"ConversioneScaricoSconosciuto", ConversioneLampante, "42", "", Data, "1", 1,
                    "Postura Scarico non trovata"},
        CasoRifiuto{"QuantitaNonNumerica", Trasferimento, "3", "7", Data, "12,x", 1,
                    "Quantità non valida"},
        CasoRifiuto{"QuantitaNegativa", Trasferimento, "3", "7", Data, "-5", 1,
                    "Quantità non valida"},
        CasoRifiuto{"QuantitaCheSiArrotondaANulla", Trasferimento, "3", "7", Data, "0,0000001", 1,
                    "Quantità non valida"},
        CasoRifiuto{"MenoDiMezzoChilo", PerditeOCali, "3", "", Data, "0,4", 1,
                    "Quantità non valida"},
        CasoRifiuto{"QuantitaFuoriMisura", PerditeOCali, "3", "", Data, "1000000000000000", 1,
                    "Un'operazione non può superare 1.000.000 kg di olio: correggere il campo "
                    "\"Quantità (Kg)\"."},
        // Tank 3 holds 840 kg (its opening 840,5 in whole kilograms, half to even).
        CasoRifiuto{"SopraLaGiacenza", Trasferimento, "3", "7", Data, "900", 1,
                    "La postura 3 (SILOS TRE) ha una giacenza di 840 kg: non se ne possono "
                    "scaricare 900 kg."},
        CasoRifiuto{"PerditaDaPosturaVuota", PerditeOCali, "7", "", Data, "1", 1,
                    "La postura 7 (SILOS SETTE) ha una giacenza di 0 kg: non se ne possono "
                    "scaricare 1 kg."},
        CasoRifiuto{"DataInesistente", Trasferimento, "3", "7", "31/02/2016", "1", 1,
                    "Data non valida"},
        CasoRifiuto{"DataIncompleta", Trasferimento, "3", "7", "02/11/", "1", 1, "Data non valida"},
        CasoRifiuto{"DataVuota", Trasferimento, "3", "7", "", "1", 1, "Data non valida"},
        CasoRifiuto{"CambioSenzaPostura", CambioCategoria, "99", "", Data, "1", 1,
                    "Specificare la postura"},
        CasoRifiuto{"CambioSenzaCategoria", CambioCategoria, "3", "", Data, "1", -1,
                    "Specificare la nuova tipologia di olio per la postura"},
        // A category offered to no installation, or to pomace plants only, holds no mill's oil.
        CasoRifiuto{"CambioVersoCategoriaDiNessuno", CambioCategoria, "3", "", Data, "1", 5,
                    "Specificare la nuova tipologia di olio per la postura"},
        CasoRifiuto{"CambioVersoCategoriaDelSansificio", CambioCategoria, "3", "", Data, "1", 8,
                    "Specificare la nuova tipologia di olio per la postura"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- change of a stored operation ---------------------------------------------------------

TEST_F(OperazioniPostureTest, ModificaSenzaCambiarePostureTieneLeCategorie)
{
    // Stored when the tanks had other categories.
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 100, 5, 4,
                                0);
    // Leggi turns the row back into form text, with the date as day/month/year. The stored
    // categories 5 and 4 differ from what the tanks hold now (2 and 1), so a save that wrongly
    // read them again from the tanks would show.
    auto op = Leggi(archivio.db(), 4);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->Data, "01/11/2016");
    EXPECT_EQ(op->Quantita, "100");
    EXPECT_EQ(op->IDPosturaS, "3");
    EXPECT_EQ(op->IDPosturaC, "7");
    EXPECT_EQ(op->VecchioTipoOlio, 5);
    EXPECT_EQ(op->NuovoTipoOlio, 4);
    op->Quantita = QStringLiteral("120");
    ASSERT_EQ(Salva(archivio.db(), *op, Ora, archivio.messaggi).stato, Esito::Stato::Salvata);
    QVariantList r = rigaSalvata(4);
    EXPECT_EQ(r[1].toString(), "08:00:00"); // the time of a stored operation never changes
    EXPECT_DOUBLE_EQ(r[2].toDouble(), 120);
    EXPECT_EQ(r[6].toInt(), 5);
    EXPECT_EQ(r[7].toInt(), 4);
    EXPECT_EQ(r[8].toInt(), 0);

    // A new load tank gives its category and olive kind; the unload side stays.
    op = Leggi(archivio.db(), 4);
    // Only the side whose tank changed is refreshed: tank 8 gives category 0 and olive kind 0,
    // while the unload category stays at the stored 5 although tank 3 now holds 2.
    op->IDPosturaC = QStringLiteral("8");
    ASSERT_EQ(Salva(archivio.db(), *op, Ora, archivio.messaggi).stato, Esito::Stato::Salvata);
    r = rigaSalvata(4);
    EXPECT_EQ(r[4].toInt(), 8);
    EXPECT_EQ(r[6].toInt(), 5);
    EXPECT_EQ(r[7].toInt(), 0);
    EXPECT_EQ(r[8].toInt(), 0);
}

// A changed operation gives back its own stored unload before the stock is checked: 800 of the
// 840 kg may become 840, a further operation finds 0 left.
TEST_F(OperazioniPostureTest, ModificaRestituisceIlProprioScarico)
{
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 800);
    auto op = Leggi(archivio.db(), 4);
    ASSERT_TRUE(op);
    // With 800 kg already unloaded, tank 3 has 40 left. Giving back the operation's own 800 makes
    // 840 available, so 840 passes and 841 does not.
    op->Quantita = QStringLiteral("840");
    ASSERT_EQ(Salva(archivio.db(), *op, Ora, archivio.messaggi).stato, Esito::Stato::Salvata);
    op->Quantita = QStringLiteral("841");
    EXPECT_EQ(Salva(archivio.db(), *op, Ora, archivio.messaggi).stato, Esito::Stato::Rifiutata);
    EXPECT_TRUE(archivio.messaggi.contiene("ha una giacenza di 840 kg: non se ne possono "
                                           "scaricare 841 kg."));
    // A new operation has nothing to give back: tank 3 is now at 840 - 840 = 0, so even 1 kg is
    // refused.
    EXPECT_EQ(Salva(archivio.db(), trasferimento("3", "8", "1"), Ora, archivio.messaggi).stato,
              Esito::Stato::Rifiutata);
    EXPECT_TRUE(archivio.messaggi.contiene("ha una giacenza di 0 kg"));
    archivio.messaggi.pulisci();
    // The refused attempt at 841 must not have touched the row, which still holds the last
    // accepted quantity.
    EXPECT_DOUBLE_EQ(rigaSalvata(4)[2].toDouble(), 840);
    // The oil moved into tank 7 may leave it again.
    EXPECT_EQ(Salva(archivio.db(), trasferimento("7", "8", "840"), Ora, archivio.messaggi).stato,
              Esito::Stato::Salvata);
}

// A transfer's oil sold from the tank it loaded: deleting the transfer would leave that tank
// below zero, so it is refused naming the tank; once the sale is gone it may be deleted.
TEST_F(OperazioniPostureTest, EliminazioneDiUnTrasferimentoGiaVendutoRifiutata)
{
    auto &db = archivio.db();
    const Esito e = Salva(db, trasferimento("3", "7"), Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    // The sale is written directly to its table. Tank 7 received 500 kg and now holds 500 - 400 =
    // 100, less than the 500 the delete would take back.
    db.execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, Qta) "
                              "VALUES (1, 1, 7, 400)"));
    // The refusal names the tank, what it holds, what the delete would take and what to
    // correct first.
    EXPECT_EQ(Elimina(db, e.id),
              QStringLiteral("La postura 7 (SILOS SETTE) contiene 100 kg: questa operazione ne "
                             "toglierebbe 500 kg. L'olio che manca è già stato scaricato da "
                             "documenti successivi: correggere o eliminare prima quei documenti "
                             "(vendite, ritiri, trasferimenti, operazioni della postura; li elenca "
                             "la finestra della postura 7, con un clic sulle voci di scarico), poi "
                             "ripetere."));
    EXPECT_EQ(conta(db, "TrasferimentoOlio"), 1);
    db.execute(QStringLiteral("DELETE FROM FattureVenditaOlio_Tab"));
    EXPECT_EQ(Elimina(db, e.id), QString());
    EXPECT_EQ(conta(db, "TrasferimentoOlio"), 0);
}

// The same oil sold, then the transfer changed: a lower quantity or another load tank would
// take from tank 7 oil it no longer holds, and is refused as the delete is, with the operation
// left as it was; lowering it to what the tank still holds passes.
TEST_F(OperazioniPostureTest, ModificaDiUnTrasferimentoGiaVendutoRifiutata)
{
    auto &db = archivio.db();
    const Esito e = Salva(db, trasferimento("3", "7"), Ora, archivio.messaggi);
    ASSERT_EQ(e.stato, Esito::Stato::Salvata);
    db.execute(QStringLiteral("INSERT INTO FattureVenditaOlio_Tab (ID, IDFattura, IDPostura, Qta) "
                              "VALUES (1, 1, 7, 400)"));
    struct Caso
    {
        const char *nome;
        const char *quantita;
        const char *carico;
        const char *toglierebbe; // empty: stored
    };
    // Tank 7 holds 100 kg. Going from 500 to 50 would take back 450, and moving the load to tank 8
    // would take all 500, so both are refused; going to 400 takes exactly 100 and leaves zero,
    // which is allowed. The accepted case has to come last, because it changes the stored quantity
    // the other two start from.
    const Caso casi[] = {
        {"ridotto a 50 kg", "50", "7", "450"},
        {"spostato nella postura 8", "500", "8", "500"},
        {"ridotto a quanto resta", "400", "7", ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Read again for each case, so a refused edit does not carry over into the next one.
        auto op = Leggi(db, e.id);
        ASSERT_TRUE(op);
        const QVariantList prima = rigaSalvata(e.id);
        op->Quantita = QString::fromLatin1(c.quantita);
        op->IDPosturaC = QString::fromLatin1(c.carico);
        const Esito salvato = Salva(db, *op, Ora, archivio.messaggi);
        // Tests the first character: an empty text marks the case that must be stored.
        if (*c.toglierebbe == 0) {
            EXPECT_EQ(salvato.stato, Esito::Stato::Salvata);
            EXPECT_DOUBLE_EQ(rigaSalvata(e.id)[2].toDouble(), 400);
            continue;
        }
        EXPECT_EQ(salvato.stato, Esito::Stato::Rifiutata);
        // Messages are not cleared between cases. The two refusals expect different quantities,
        // 450 and 500, so the first message cannot satisfy the second check.
        EXPECT_TRUE(archivio.messaggi.contiene(
            QStringLiteral("La postura 7 (SILOS SETTE) contiene 100 kg: questa operazione ne "
                           "toglierebbe %1 kg. L'olio che manca è già stato scaricato da "
                           "documenti successivi")
                .arg(QString::fromLatin1(c.toglierebbe))));
        EXPECT_EQ(rigaSalvata(e.id), prima);
    }
}

TEST_F(OperazioniPostureTest, OperazioneEliminataNelFrattempo)
{
    SupportoPosture::operazione(archivio.db(), 4, "2016-11-01", "Trasferimento", 3, 7, 100);
    auto op = Leggi(archivio.db(), 4);
    ASSERT_TRUE(op);
    // The copy in op outlives the row, as when another user deletes the operation while this form
    // is open. Salva must answer Scomparsa and must not insert the operation again, hence the
    // count of 0 at the end.
    Elimina(archivio.db(), 4); // another workstation
    EXPECT_FALSE(Leggi(archivio.db(), 4));
    EXPECT_EQ(Salva(archivio.db(), *op, Ora, archivio.messaggi).stato, Esito::Stato::Scomparsa);
    EXPECT_TRUE(archivio.messaggi.contiene("Operazione non più presente in archivio"));
    EXPECT_EQ(conta(archivio.db(), "TrasferimentoOlio"), 0);
}

TEST_F(OperazioniPostureTest, LetturaDiValoriNull)
{
    // Only the ID and the cause are filled in, so the other columns are null. Reading must still
    // succeed, with an empty date, "0" for quantity and tanks, and the cause's text turned back
    // into its constant.
    SupportoPosture::riga(archivio.db(), "TrasferimentoOlio", {"ID", "Causale"},
                          {9, QStringLiteral("Separazione Morchie")});
    const auto op = Leggi(archivio.db(), 9);
    ASSERT_TRUE(op);
    EXPECT_EQ(op->Data, "");
    EXPECT_EQ(op->Quantita, "0");
    EXPECT_EQ(op->IDPosturaS, "0");
    EXPECT_EQ(op->IDPosturaC, "0");
    EXPECT_EQ(op->Causale, SeparazioneMorchie);
    EXPECT_EQ(op->NuovoTipoOlio, 0);
}

TEST_F(OperazioniPostureTest, ElencoConNomiDellePostureEOrdine)
{
    auto &db = archivio.db();
    // IDs are given against the order of time, so sorting by ID would fail the test. The list goes
    // by date and then by hour: 3 (2 November, 07:00), 2 (same day, 09:00), 1 (3 November).
    SupportoPosture::operazione(db, 1, "2016-11-03", "Trasferimento", 3, 7, 10);
    // Tank 99 has no row in the archive. The operation must still be listed, with an empty name,
    // just as a load tank of 0 gives an empty name.
    SupportoPosture::operazione(db, 2, "2016-11-02", "Perdite o cali di olio", 99, 0, 5, {}, {}, {},
                                "09:00:00");
    SupportoPosture::operazione(db, 3, "2016-11-02", "Separazione Morchie", 8, 0, 1, {}, {}, {},
                                "07:00:00");
    db::Statement st(db, SqlElenco());
    QStringList righe;
    while (st.next())
        righe << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(st.value("ID").toString(), st.value("Caus").toString(),
                          st.value("DescrPosturaS").toString(),
                          st.value("DescrPosturaC").toString(), st.value("Quantita").toString());
    EXPECT_EQ(righe,
              (QStringList{"3|Separazione Morchie|SILOS OTTO||1", "2|Perdite o cali di olio|||5",
                           "1|Trasferimento|SILOS TRE|SILOS SETTE|10"}));
}

TEST(NumeroPostura, NumeriInteriVuotoComeZero)
{
    // Surrounding spaces and leading zeros are ignored, and empty text counts as 0, meaning no
    // tank. -1 is a valid number here; it is refused later, when no such tank is found.
    EXPECT_EQ(NumeroPostura(" 05 "), 5);
    EXPECT_EQ(NumeroPostura(""), 0);
    EXPECT_EQ(NumeroPostura("-1"), -1);
    EXPECT_FALSE(NumeroPostura("5,5"));
    EXPECT_FALSE(NumeroPostura("abc"));
    // Eleven digits do not fit a 32-bit number (at most 2147483647), so the text is rejected
    // instead of being cut down to some other tank's number.
    EXPECT_FALSE(NumeroPostura("99999999999"));
}

} // namespace
