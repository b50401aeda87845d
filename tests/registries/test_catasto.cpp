// Land parcels: the capacity, the waste water spread this season, the save (ID drawn at write,
// owner kept, a parcel deleted meanwhile, the numeric refusals), the delete check, the lists of
// the installation settings, the owner search and the totals.
#include "ArchivioAnagrafiche.h"

#include "registries/Catasto.h"

#include <gtest/gtest.h>

namespace {

using Catasto::Terreno;

// A parcel stored directly, as another workstation or an older program version left it.
void inserisciTerreno(db::Database &db, qint32 id, int tipo, qint64 proprietario,
                      double superficie = 0, double capacita = 0, const QString &alias = {})
{
    // The row goes straight into the table without passing through Catasto::Salva, so a test can
    // store an ID twice or a total that does not follow from the other fields.
    db.execute(QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, Alias, "
                              "Superficie, CapacitaTotale) VALUES (?, ?, ?, ?, ?, ?)"),
               {id, tipo, proprietario, alias, superficie, capacita});
}

// Stores one waste water row for a parcel, with the quantity in hectolitres. Every row gets the
// same NDDT, so the tests tell rows apart only by parcel, quantity and the storage flag.
void inserisciScarico(db::Database &db, qint32 terreno, double ettolitri, bool daStoccaggio)
{
    db.execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (NDDT, IDTERRENO, Quantita, "
                              "ScaricoStoccaggio) VALUES (1, ?, ?, ?)"),
               {terreno, ettolitri, daStoccaggio});
}

// Counts the whole table, whatever the owner or ID, so a refused save or delete can be shown to
// have added or removed nothing.
qint64 righeCatasto(db::Database &db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Catasto")).toLongLong();
}

// --- capacity -----------------------------------------------------------------------------

struct CasoCapacita
{
    // Also used as the suffix of the generated test name, so it must be unique in the suite and
    // hold only letters, digits or underscores.
    const char *nome;
    // Texts as typed in the editor, with a decimal comma; empty or non-numeric text counts as zero
    // in this calculation.
    QString superficie, capacita, anni, storico;
    // Already a number in cubic metres, the unit that SmaltitoAnnoCorrente returns.
    double annoCorrente;
    double totale, residua;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name on
// failure instead of the raw bytes of the struct.
void PrintTo(const CasoCapacita &c, std::ostream *os)
{
    *os << c.nome;
}

class CapacitaTerreno : public ::testing::TestWithParam<CasoCapacita>
{
};

// The total is area by capacity per hectare by years, and the residual takes away the earlier and
// the current spreading. In the first case 2,5 x 80 x 2 gives 400, and 400 - 50 - 30 leaves 320.
TEST_P(CapacitaTerreno, TotaleEResidua)
{
    const CasoCapacita &c = GetParam();
    const Catasto::Capacita r =
        Catasto::CalcolaCapacita(c.superficie, c.capacita, c.anni, c.storico, c.annoCorrente);
    // The comparison tolerates only the last few bits of a double, so a total rounded to 4,13
    // would fail against the expected 4,1292.
    EXPECT_DOUBLE_EQ(r.totale, c.totale);
    EXPECT_DOUBLE_EQ(r.residua, c.residua);
}

// In the third case 1,235 becomes 1,24 and 3,333 becomes 3,33; their product 4,1292 stays as it is
// in the total, while the residual shows 4,13. The fourth case gives 10 - 20 - 5 = -15: an
// overspread parcel keeps its negative residual and is not brought up to zero.
INSTANTIATE_TEST_SUITE_P(
    Casi, CapacitaTerreno,
    ::testing::Values(
        CasoCapacita{"EsempioDueAnni", "2,50", "80", "2", "50", 30, 400, 320},
        CasoCapacita{"Vuoti", "", "", "", "", 0, 0, 0},
        // Each box is rounded to 2 decimals; the total is not, the residual takes it rounded.
        CasoCapacita{"TotaleNonArrotondato", "1,235", "3,333", "1", "0", 0, 1.24 * 3.33, 4.13},
        CasoCapacita{"ResiduaNegativa", "1", "10", "1", "20", 5, 10, -15},
        CasoCapacita{"TestoNonNumericoComeZero", "abc", "80", "2", "x", 0, 0, 0}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Only this parcel's rows with the storage flag off count: 125 + 38 = 163 hectolitres, and ten
// hectolitres make a cubic metre, hence 16,3.
TEST(SmaltitoAnnoCorrente, EttolitriNonDaStoccaggioInMetriCubi)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 1, Catasto::ClienteEsterno, 4);
    inserisciTerreno(db, 2, Catasto::ClienteEsterno, 4);
    inserisciScarico(db, 1, 125, false);
    inserisciScarico(db, 1, 38, false);
    inserisciScarico(db, 1, 500, true); // from the storage tank: not counted
    inserisciScarico(db, 2, 70, false); // another parcel
    EXPECT_DOUBLE_EQ(Catasto::SmaltitoAnnoCorrente(db, 1), 16.3);
    // Parcel 3 has neither a row in Catasto nor any discharge; the sum over no rows must come back
    // as 0.
    EXPECT_DOUBLE_EQ(Catasto::SmaltitoAnnoCorrente(db, 3), 0);

    // The parcel as the editor shows it: 400 total, 50 earlier, 16,3 this season.
    const auto c = Catasto::CalcolaCapacita("2,5", "80", "2", "50", 16.3);
    // 400 - 50 - 16,3 = 333,7. The season's figure enters as a number, next to the four texts of
    // the editor.
    EXPECT_DOUBLE_EQ(c.residua, 333.7);
}

// --- save ---------------------------------------------------------------------------------

TEST(SalvaTerreno, NuovoVuotoPrendeIlProssimoID)
{
    // The stored parcel has ID 7 and not 1, so the expected 8 shows that the new ID follows the
    // highest one present and is not a count of the rows.
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 7, Catasto::Produttore, 1);
    Terreno t;
    t.TipoProprietario = Catasto::Fornitore;
    t.IDProprietario = 12;

    // The parcel has no ID yet, which makes this an insert. On success the drawn ID comes back
    // both in the result's key and in t itself, so a later save of the same object would address
    // the stored row.
    const EsitoScheda esito = Catasto::Salva(db, t);

    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
    EXPECT_EQ(esito.chiave.toInt(), 8);
    EXPECT_EQ(t.ID, std::optional<qint32>(8));
    auto st = db.query(QStringLiteral("SELECT * FROM Catasto WHERE ID = 8"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("TipoProprietario").toInt(), 2);
    EXPECT_EQ(st.value("IDProprietario").toInt(), 12);
    // Text fields never filled in must compare equal to an empty string, while the two lookup IDs
    // further down are expected to be null.
    for (const char *campo :
         {"Comune", "Prov", "Cap", "Localita", "Alias", "Foglio", "Particella", "SubParticella",
          "Conduzione", "SestoImpianto", "Irriguo", "StatoSanitario", "TipoRaccolta", "UPO"})
        EXPECT_EQ(st.value(QString::fromLatin1(campo)), QVariant(QString())) << campo;
    EXPECT_EQ(st.value("Superficie").toDouble(), 0);
    EXPECT_EQ(st.value("CapAssorbimento").toDouble(), 0);
    // The years are 1 on an untouched parcel, unlike the area and the capacity, which are 0; the
    // total is still 0 because the area is.
    EXPECT_EQ(st.value("AnniSpargimento").toInt(), 1);
    EXPECT_EQ(st.value("CapacitaTotale").toDouble(), 0);
    EXPECT_TRUE(st.value("IDVarieta").isNull());
    EXPECT_TRUE(st.value("IDFormaAllevamento").isNull());
    EXPECT_FALSE(st.next());
}

TEST(SalvaTerreno, ValoriScrittiERiletti)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // The editor holds descriptions and the parcel stores IDs, so the lookup rows must exist
    // before the save. The different IDs 3 and 5 would reveal a swap of variety and training form.
    db.execute("INSERT INTO Varieta (ID, Descrizione) VALUES (3, 'LECCINO')");
    db.execute("INSERT INTO FormeAllevamento (ID, Descrizione) VALUES (5, 'VASO')");
    Terreno t;
    t.TipoProprietario = Catasto::ClienteEsterno;
    t.IDProprietario = 4;
    t.Comune = QStringLiteral("ROMA");
    // The apostrophes check that the text is stored and read back unchanged and does not end the
    // SQL string early.
    t.Alias = QStringLiteral("Uliveto 'grande'");
    t.Superficie = QStringLiteral("1,235");
    t.CapAssorbimento = QStringLiteral("3,333");
    t.AnniSpargimento = QStringLiteral("1");
    t.StoricoAcqueReflue = QStringLiteral("2,5");
    t.AnnoImpianto = QStringLiteral("1998");
    t.Conduzione = QStringLiteral("PROPRIETA");
    // Lower case on purpose: the lookup ignores case, and reading the parcel again gives the
    // table's own spelling, LECCINO.
    t.Varieta = QStringLiteral("leccino");
    t.FormaAllevamento = QStringLiteral("VASO");
    t.UPO = QStringLiteral("UPO-1");

    ASSERT_TRUE(Catasto::Salva(db, t).ok);

    auto st = db.query(QStringLiteral("SELECT Superficie, CapAssorbimento, CapacitaTotale, "
                                      "Conduzione, IDVarieta, IDFormaAllevamento FROM Catasto"));
    ASSERT_TRUE(st.next());
    // The area is stored rounded, 1,235 as 1,24, unlike the capacity per hectare. The total uses
    // both factors rounded: 1,24 x 3,33 x 1 = 4,1292, stored as 4,13.
    EXPECT_DOUBLE_EQ(st.value(0).toDouble(), 1.24);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 3.333); // stored as typed, not rounded
    EXPECT_DOUBLE_EQ(st.value(2).toDouble(), 4.13);  // the total rounded to 2 decimals
    // The editor's word PROPRIETA is stored as the single letter P.
    EXPECT_EQ(st.value(3).toString(), QStringLiteral("P"));
    EXPECT_EQ(st.value(4).toInt(), 3);
    EXPECT_EQ(st.value(5).toInt(), 5);

    // The ID can be dereferenced because the successful save above has filled it in.
    const auto letto = Catasto::Leggi(db, *t.ID);
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->Alias, t.Alias);
    EXPECT_EQ(letto->Superficie, QStringLiteral("1,24"));
    EXPECT_EQ(letto->CapAssorbimento, QStringLiteral("3,333"));
    EXPECT_EQ(letto->StoricoAcqueReflue, QStringLiteral("2,5"));
    EXPECT_EQ(letto->Varieta, QStringLiteral("LECCINO"));
    EXPECT_EQ(letto->FormaAllevamento, QStringLiteral("VASO"));
    EXPECT_EQ(letto->TipoProprietario, 3);
    EXPECT_EQ(letto->IDProprietario, 4);
}

TEST(SalvaTerreno, NulliMostratiComeVuotiOZero)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Only the key and the owner are given. An area or planting year without a value is shown as
    // empty text, whereas capacity, earlier spreading and years are shown as 0.
    db.execute("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario) VALUES (4, 1, 1)");
    const auto t = Catasto::Leggi(db, 4);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Superficie, QString());
    EXPECT_EQ(t->AnnoImpianto, QString());
    EXPECT_EQ(t->CapAssorbimento, QStringLiteral("0"));
    EXPECT_EQ(t->StoricoAcqueReflue, QStringLiteral("0"));
    EXPECT_EQ(t->AnniSpargimento, QStringLiteral("0"));
    EXPECT_EQ(t->Varieta, QString());
    // An ID with no row gives an empty optional, so callers must test the result before using it.
    EXPECT_FALSE(Catasto::Leggi(db, 5));
}

TEST(SalvaTerreno, ModificaTieneIlProprietarioELaVarietaNonTrovata)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    db.execute("INSERT INTO Varieta (ID, Descrizione) VALUES (3, 'LECCINO')");
    db.execute("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario, IDVarieta) "
               "VALUES (9, 2, 7, 3)");
    auto t = Catasto::Leggi(db, 9);
    ASSERT_TRUE(t);
    // Whatever an opener may have set, the parcel keeps its owner.
    t->TipoProprietario = Catasto::Produttore;
    // The save must ignore both owner changes, because the owner of an existing parcel is fixed:
    // the row is expected to stay with kind 2 and code 7.
    t->IDProprietario = 0;
    t->Alias = QStringLiteral("NUOVO ALIAS");
    // A description missing from the table does not clear the link: the row keeps variety 3, the
    // ID it had before the edit.
    t->Varieta = QStringLiteral("NON IN TABELLA");

    const EsitoScheda esito = Catasto::Salva(db, *t);

    ASSERT_TRUE(esito.ok);
    EXPECT_EQ(esito.chiave.toInt(), 9);
    auto st = db.query("SELECT TipoProprietario, IDProprietario, Alias, IDVarieta FROM Catasto");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 2);
    EXPECT_EQ(st.value(1).toInt(), 7);
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("NUOVO ALIAS"));
    EXPECT_EQ(st.value(3).toInt(), 3);
    EXPECT_FALSE(st.next());
}

TEST(SalvaTerreno, DueEditorAperteSuDuePostazioniPrendonoIDDiversi)
{
    ArchivioAnagrafiche archivio;
    // A second connection to the same archive file plays the other workstation, so each save must
    // see what the other one has committed.
    auto altra = db::Database::open(archivio.archivioCampagna());
    inserisciTerreno(archivio.db(), 3, Catasto::Produttore, 1);
    // Both editors are open on a new parcel: nothing is drawn yet.
    Terreno qui;
    qui.TipoProprietario = Catasto::Produttore;
    qui.Alias = QStringLiteral("QUI");
    Terreno la = qui;
    la.Alias = QStringLiteral("LA");

    // The parcel prepared second is saved first and gets 4, the one prepared first gets 5. The
    // order of the writes decides, since the ID is drawn inside the save; drawing it when the
    // editor opens would give both the same one.
    ASSERT_TRUE(Catasto::Salva(*altra, la).ok);
    ASSERT_TRUE(Catasto::Salva(archivio.db(), qui).ok);

    EXPECT_EQ(la.ID, std::optional<qint32>(4));
    EXPECT_EQ(qui.ID, std::optional<qint32>(5));
    EXPECT_EQ(archivio.db().scalar("SELECT COUNT(DISTINCT ID) FROM Catasto").toInt(), 3);
}

TEST(SalvaTerreno, TerrenoEliminatoNelFrattempoNonSovrascriveNulla)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 6, Catasto::Produttore, 1, 0, 0, QStringLiteral("ORIGINALE"));
    // The parcel is read before the other connection deletes it, so t describes a row that no
    // longer exists when it is saved.
    auto t = Catasto::Leggi(db, 6);
    ASSERT_TRUE(t);
    auto altra = db::Database::open(archivio.archivioCampagna());
    altra->execute("DELETE FROM Catasto WHERE ID = 6");
    // Another workstation then stores a new parcel, with the same ID.
    inserisciTerreno(*altra, 6, Catasto::Fornitore, 2, 0, 0, QStringLiteral("ALTRO"));
    t->Alias = QStringLiteral("MODIFICATO");

    // The row now under ID 6 has another owner and alias, so finding the ID again is not enough to
    // accept the save. It must be refused with a message, neither overwriting the new parcel nor
    // inserting the old one again.
    const EsitoScheda esito = Catasto::Salva(db, *t);

    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains(QStringLiteral("eliminato")))
        << esito.messaggio.toStdString();
    EXPECT_EQ(righeCatasto(db), 1);
    EXPECT_EQ(db.scalar("SELECT Alias FROM Catasto").toString(), QStringLiteral("ALTRO"));
}

TEST(SalvaTerreno, IDDoppiDiArchiviVecchiRiscriveSoloLaRigaLetta)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Nothing in the table prevents two rows with the same ID, so the ID alone does not identify a
    // parcel.
    inserisciTerreno(db, 5, Catasto::Produttore, 1, 0, 0, QStringLiteral("PRIMO"));
    inserisciTerreno(db, 5, Catasto::Produttore, 2, 0, 0, QStringLiteral("SECONDO"));
    // With a duplicate ID the read gives the first row stored. The save must then change that row
    // only; an update by ID alone would rename SECONDO as well.
    auto t = Catasto::Leggi(db, 5);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Alias, QStringLiteral("PRIMO"));
    t->Alias = QStringLiteral("CAMBIATO");
    ASSERT_TRUE(Catasto::Salva(db, *t).ok);
    // Ordering by rowid gives the rows in the order they were inserted, since the ID cannot tell
    // them apart.
    auto st = db.query("SELECT Alias FROM Catasto ORDER BY rowid");
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("CAMBIATO"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("SECONDO"));
}

struct CasoRifiuto
{
    const char *nome;
    // Texts as typed in the editor. Fields without a member here keep the defaults of Terreno, so
    // a refusal can come only from one of these four.
    QString capacita, storico, anni, upo;
    // The field name the result carries for a refusal, which is distinct from the label shown to
    // the user.
    QString campo;     // empty: saved
    QString etichetta; // the label the refusal names
};

void PrintTo(const CasoRifiuto &c, std::ostream *os)
{
    *os << c.nome;
}

// Holds no state: the archive is created in the test body, so each case starts from its own copy
// with no parcels in it.
class RifiutoTerreno : public ::testing::TestWithParam<CasoRifiuto>
{
};

// Saving is stricter than the capacity calculation: text that is not a number counts as zero there
// but is refused here, with the field and its label named. Empty text is still accepted.
TEST_P(RifiutoTerreno, CampoNominatoENienteScritto)
{
    const CasoRifiuto &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    Terreno t;
    t.TipoProprietario = Catasto::Produttore;
    t.CapAssorbimento = c.capacita;
    t.StoricoAcqueReflue = c.storico;
    t.AnniSpargimento = c.anni;
    t.UPO = c.upo;

    const EsitoScheda esito = Catasto::Salva(db, t);

    if (c.campo.isEmpty()) {
        EXPECT_TRUE(esito.ok) << esito.messaggio.toStdString();
        EXPECT_EQ(righeCatasto(db), 1);
        return;
    }
    EXPECT_FALSE(esito.ok);
    EXPECT_EQ(esito.campo, c.campo);
    EXPECT_TRUE(esito.messaggio.contains(c.etichetta)) << esito.messaggio.toStdString();
    // A refused parcel must stay without an ID; otherwise the next attempt, after the user
    // corrects the field, would look for a stored row instead of inserting one.
    EXPECT_FALSE(t.ID);
    EXPECT_EQ(righeCatasto(db), 0);
}

// The years must be a whole number that fits the field, so 2,5 and 40000 are both refused. U.P.O.
// is tested on both sides of its limit: 51 characters are refused and 50 are saved. A dot before
// the decimal comma, as in 1.234,5, is accepted, but a second comma, as in 12,5,3, is not.
INSTANTIATE_TEST_SUITE_P(
    Casi, RifiutoTerreno,
    ::testing::Values(
        CasoRifiuto{"CapacitaNonNumerica",
                    "ottanta",
                    "0",
                    "1",
                    {},
                    "CapAssorbimento",
                    QStringLiteral("\"Capacità (Mc/ha)\"")},
        CasoRifiuto{"StoricoNonNumerico",
                    "80",
                    "12,5,3",
                    "1",
                    {},
                    "StoricoAcqueReflue",
                    QStringLiteral("\"Q.tà Smalt. Anni Prec\"")},
        CasoRifiuto{"AnniDecimali",
                    "80",
                    "0",
                    "2,5",
                    {},
                    "AnniSpargimento",
                    QStringLiteral("\"Anni spargimento\"")},
        CasoRifiuto{"AnniNonNumerici",
                    "80",
                    "0",
                    "due",
                    {},
                    "AnniSpargimento",
                    QStringLiteral("\"Anni spargimento\"")},
        CasoRifiuto{"AnniOltreIlCampo",
                    "80",
                    "0",
                    "40000",
                    {},
                    "AnniSpargimento",
                    QStringLiteral("\"Anni spargimento\"")},
        CasoRifiuto{"UPOTroppoLungo", "80", "0", "1", QString(51, QLatin1Char('U')), "UPO",
                    QStringLiteral("\"U.P.O.\"")},
        CasoRifiuto{"VuotiComeZero", "", "", "", {}, {}, {}},
        CasoRifiuto{
            "NumeriConVirgola", "1.234,5", "7,25", "3", QString(50, QLatin1Char('U')), {}, {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- delete -------------------------------------------------------------------------------

struct CasoRiferimento
{
    const char *nome;
    QString inserimento; // a row naming parcel 5
    // The name the message gives to the place holding the reference; it need not be the table's
    // name.
    QString etichetta;
};

void PrintTo(const CasoRiferimento &c, std::ostream *os)
{
    *os << c.nome;
}

class EliminaTerreno : public ::testing::TestWithParam<CasoRiferimento>
{
};

// Parcel 5 is named by one other row and parcel 6 by none, so the same archive shows both the
// refusal and the deletion.
TEST_P(EliminaTerreno, RifiutatoDaOgniRiferimento)
{
    const CasoRiferimento &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 5, Catasto::Produttore, 1);
    inserisciTerreno(db, 6, Catasto::Produttore, 1);
    db.execute(c.inserimento);

    // The check can be asked alone, without deleting anything. Elimina must refuse by itself too,
    // so that a caller who skips the check cannot leave a row pointing to a missing parcel.
    const EsitoEliminazione prima = Catasto::ControllaRiferimenti(db, 5);
    const EsitoEliminazione esito = Catasto::Elimina(db, 5);

    EXPECT_FALSE(prima.ok);
    EXPECT_FALSE(esito.ok);
    // The whole message is compared, and each case puts a reference in one place only, so exactly
    // one label follows the colon.
    EXPECT_EQ(esito.messaggio,
              QStringLiteral("Impossibile eliminare. Riferimenti presenti in: ") + c.etichetta);
    EXPECT_EQ(righeCatasto(db), 2);
    // A parcel that nothing names goes.
    EXPECT_TRUE(Catasto::Elimina(db, 6).ok);
    EXPECT_EQ(righeCatasto(db), 1);
}

// Each case stores a row naming parcel 5 in a different table. A further table that refers to
// parcels needs its own case here as well as in the check.
INSTANTIATE_TEST_SUITE_P(
    Casi, EliminaTerreno,
    ::testing::Values(
        CasoRiferimento{"Movimenti", "INSERT INTO Movimenti (ClienteID, IDTerreno) VALUES (1, 5)",
                        "Movimenti"},
        CasoRiferimento{"ScaricoAcqueReflue",
                        "INSERT INTO DDTScaricoAcqueReflue (NDDT, IDTERRENO) VALUES (3, 5)",
                        "DDT scarico acque reflue"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// --- lists, owners, totals ----------------------------------------------------------------

TEST(ListaVarie, ValoriDelleImpostazioni)
{
    ArchivioAnagrafiche archivio;
    // 132 characters in all. The cut at 119 falls before the split, so after "A," there is room
    // for 117 of the 130 letters.
    const QString lungo = QStringLiteral("A,") + QString(130, QLatin1Char('B'));
    archivio.scrivi("Config.ini", QStringLiteral("[VARIE]\r\nIrriguo=SI,NO,A GOCCIA\r\n"
                                                 "StatoSanitario=,BUONO\r\nTipoRaccolta=%1\r\n")
                                      .arg(lungo)
                                      .toUtf8());
    EXPECT_EQ(
        Catasto::ListaVarie("Irriguo"),
        QStringList({QStringLiteral("SI"), QStringLiteral("NO"), QStringLiteral("A GOCCIA")}));
    // A "," in first place is no separator: one value, the empty text before it.
    EXPECT_EQ(Catasto::ListaVarie("StatoSanitario"), QStringList({QString()}));
    // The value is cut at 119 characters.
    EXPECT_EQ(Catasto::ListaVarie("TipoRaccolta"),
              QStringList({QStringLiteral("A"), QString(117, QLatin1Char('B'))}));
    // A missing key gives a list with one empty text, not an empty list, just as a value starting
    // with a comma does.
    EXPECT_EQ(Catasto::ListaVarie("Mancante"), QStringList({QString()}));
}

struct CasoProprietario
{
    const char *nome;
    // Kind of owner, which decides the table searched: 1 producers, 2 suppliers, 3 external
    // clients.
    int tipo;
    QString testo;
    // The expected codes in the order the search returns them; the lists are compared element by
    // element.
    QList<qint64> codici;
};

void PrintTo(const CasoProprietario &c, std::ostream *os)
{
    *os << c.nome;
}

class RicercaProprietario : public ::testing::TestWithParam<CasoProprietario>
{
};

TEST_P(RicercaProprietario, CodiciTrovati)
{
    const CasoProprietario &c = GetParam();
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Both tables get the same people, so the cases for producers and suppliers can share their
    // expected codes.
    for (const char *tabella : {"Produttori", "Fornitori"}) {
        const QString sql =
            QStringLiteral("INSERT INTO %1 (Codice, Cognome, Nome) VALUES (?, ?, ?)")
                .arg(QString::fromLatin1(tabella));
        db.execute(sql, {12, QStringLiteral("BIANCHI"), QStringLiteral("ANNA")});
        // Mixed case, to be found by "ros" as well; BROSSI below contains the same letters but
        // does not start with them and must stay out.
        db.execute(sql, {20, QStringLiteral("Rossini"), QStringLiteral("LUCA")});
        db.execute(sql, {21, QStringLiteral("ROSSI"), QStringLiteral("MARIO")});
        db.execute(sql, {22, QStringLiteral("BROSSI"), QStringLiteral("PIO")});
        // Searching "10%" must find this row alone. If the percent sign acted as a wildcard, 1000
        // ROSSI would match too.
        db.execute(sql, {23, QStringLiteral("10% ROSSI"), QStringLiteral("X")});
        db.execute(sql, {24, QStringLiteral("1000 ROSSI"), QStringLiteral("Y")});
    }
    // Code 12 exists here as well as in the other two tables, so it is the search by name that
    // tells them apart: "ros" gives 12 among the clients but 21 and 20 among the producers.
    db.execute("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES (12, 'ROSAI SRL'), "
               "(13, 'ALFA SPA')");

    // The kind supplies the candidate statements and the typed text settles which one runs and
    // with what parameters. A number searches by code, other text by the start of the name.
    const StatementoRicerca s = ComponiRicerca(Catasto::StatementiProprietari(c.tipo), c.testo);
    auto st = db.query(s.sql, s.parametri);
    QList<qint64> trovati;
    while (st.next())
        trovati << st.value("Codice").toLongLong();
    EXPECT_EQ(trovati, c.codici);
}

// "012" finds code 12, so codes are compared as numbers and not as text. Empty text returns
// everyone by name: the two names starting with digits come first, with "10%" before "1000", then
// BIANCHI, BROSSI, ROSSI and Rossini.
INSTANTIATE_TEST_SUITE_P(
    Casi, RicercaProprietario,
    ::testing::Values(CasoProprietario{"ProduttorePerCodice", 1, "12", {12}},
                      CasoProprietario{"ZeriInTesta", 2, "012", {12}},
                      CasoProprietario{"InizioCognomeSenzaMaiuscole", 1, "ros", {21, 20}},
                      CasoProprietario{"PercentualeComeCarattere", 2, "10%", {23}},
                      CasoProprietario{"TuttiInOrdineDiNome", 1, "", {23, 24, 12, 22, 21, 20}},
                      CasoProprietario{"ClientePerRagioneSociale", 3, "ros", {12}},
                      CasoProprietario{"ClientePerCodice", 3, "13", {13}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Rounding is applied to the result: the areas add up to 3,505 and give 3,5, the capacities to
// 500,004 and give 500. An owner is kind and code together, so the producer with code 4 must not
// add his 9 to either sum.
TEST(TotaliProprietario, SommeDelProprietarioArrotondate)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    inserisciTerreno(db, 1, Catasto::ClienteEsterno, 4, 1.005, 100.004);
    inserisciTerreno(db, 2, Catasto::ClienteEsterno, 4, 2.5, 400);
    inserisciTerreno(db, 3, Catasto::Produttore, 4, 9, 9); // the same code, another kind
    const Catasto::Totali t = Catasto::TotaliProprietario(db, Catasto::ClienteEsterno, 4);
    EXPECT_DOUBLE_EQ(t.superficie, 3.5);
    EXPECT_DOUBLE_EQ(t.capacita, 500);
    // No supplier parcel is stored, so both sums run over no rows and must read as 0.
    const Catasto::Totali nessuno = Catasto::TotaliProprietario(db, Catasto::Fornitore, 4);
    EXPECT_EQ(nessuno.superficie, 0);
    EXPECT_EQ(nessuno.capacita, 0);
}

} // namespace
