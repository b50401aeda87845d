// Saving a tank: the refusals in their order, the checks made at save time, the fields as
// stored and read back.
#include "ArchivioPosture.h"

#include "foundation/Parametri.h"
#include "tanks/Postura.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a tank form that Salva accepts as a new tank, so a test changes just the fields it is
// about and a refusal can come from nothing else. Numbers stay as typed text, because their
// parsing is part of what Salva is tested for. The default ID 5 avoids tank 1 and tank number 9,
// which the refusal cases use as taken.
Postura::DatiPostura valida(const QString &id = QStringLiteral("5"))
{
    Postura::DatiPostura d;
    d.ID = id;
    d.Descrizione = QStringLiteral("SILOS NUOVO");
    d.Capacita = QStringLiteral("1500");
    d.TipoOlio = QStringLiteral("Extravergine");
    d.IDTipoOlio = 2;
    d.IDOrigine = 0;
    d.EsistenzaI = QStringLiteral("0");
    return d;
}

// One refusal case: modifica spoils a fresh valid form, nuova is handed to Salva to tell a new
// tank from an edit, and messaggio is the exact text expected. The nome becomes part of the test's
// name, so it has to be unique and made of letters, digits or underscores.
struct CasoRifiuto
{
    const char *nome;
    std::function<void(Postura::DatiPostura &)> modifica;
    bool nuova;
    const char *messaggio; // empty: saved
};

// GoogleTest prints the parameter through this operator when a case fails; without it the report
// would show the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const CasoRifiuto &c)
{
    return os << c.nome;
}

// Each case also breaks the checks that come after the one it expects, to show the order.
const CasoRifiuto Casi[] = {
    {"IDVuoto",
     [](auto &d) {
         // A lone space has to count as no ID. The description is cleared too, so getting the ID
         // message proves that the ID is looked at first.
         d.ID = QStringLiteral(" ");
         d.Descrizione.clear();
     },
     true, "Inserire un ID per la postura"},
    {"IDEsistente",
     [](auto &d) {
         d.ID = QStringLiteral("1");
         d.Descrizione.clear();
     },
     true, "ID Postura già esistente"},
    {"IDEsistenteInModificaNonControllato", [](auto &d) { d.ID = QStringLiteral("1"); }, false, ""},
    {"DescrizioneVuota",
     [](auto &d) {
         d.Descrizione = QStringLiteral("  ");
         d.TipoOlio.clear();
     },
     true, "Inserire descrizione"},
    {"TipoOlioVuoto",
     [](auto &d) {
         d.TipoOlio.clear();
         d.Capacita = QStringLiteral("x");
     },
     true, "Inserire tipo olio"},
    // Only a category the installation is offered may hold oil: not one offered to nobody
    // (5), nor a pomace plant's at a mill (8), nor an id with no category (4).
    {"CategoriaDiNessuno",
     [](auto &d) {
         // Category 5 and the capacity "x" are both wrong; the category message shows that the
         // category is checked before the capacity is parsed.
         d.IDTipoOlio = 5;
         d.Capacita = QStringLiteral("x");
     },
     true,
     "Scegliere la categoria dell'olio dall'elenco: la categoria indicata non è tra quelle "
     "che il frantoio può tenere in postura."},
    {"CategoriaDelSansificio", [](auto &d) { d.IDTipoOlio = 8; }, true,
     "Scegliere la categoria dell'olio dall'elenco: la categoria indicata non è tra quelle "
     "che il frantoio può tenere in postura."},
    {"CategoriaInesistente", [](auto &d) { d.IDTipoOlio = 4; }, true,
     "Scegliere la categoria dell'olio dall'elenco: la categoria indicata non è tra quelle "
     "che il frantoio può tenere in postura."},
    {"CategoriaLampante", [](auto &d) { d.IDTipoOlio = 0; }, true, ""},
    {"SenzaCategoria", [](auto &d) { d.IDTipoOlio = QVariant(); }, true, ""},
    {"CapacitaNonNumerica",
     [](auto &d) {
         // The ID "A" is not a number either, yet the capacity message is expected. The numeric
         // check on the ID therefore comes late, well after the check for an ID already in use.
         d.Capacita = QStringLiteral("mille");
         d.ID = QStringLiteral("A");
     },
     true, "Inserire Capacità della postura"},
    {"IDNonNumerico",
     [](auto &d) {
         // The text starts with a valid number, so a parser that stopped at the first non-digit
         // would read 5 and save. The whole text must be a number, and this is decided before the
         // opening stock "x" is looked at.
         d.ID = QStringLiteral("5 OR 1=1");
         d.EsistenzaI = QStringLiteral("x");
     },
     true, "ID non valido"},
    {"IDZero", [](auto &d) { d.ID = QStringLiteral("0"); }, true, "ID non valido"},
    {"IDDecimale", [](auto &d) { d.ID = QStringLiteral("5,5"); }, true, "ID non valido"},
    {"EsistenzaNonNumerica", [](auto &d) { d.EsistenzaI = QStringLiteral("cento"); }, true,
     "Esistenza iniziale non valida"},
    {"EsistenzaVuotaZero", [](auto &d) { d.EsistenzaI.clear(); }, true, ""},
    {"IDNominatoDaUnDocumento", [](auto &d) { d.ID = QStringLiteral("9"); }, true,
     "ID Postura già esistente"},
    {"CapacitaConVirgola", [](auto &d) { d.Capacita = QStringLiteral("1.500,5"); }, true, ""},
};

class Rifiuti : public ::testing::TestWithParam<CasoRifiuto>
{
protected:
    void SetUp() override
    {
        a.postura(1);
        // No tank 9 is stored here, but this movement names it. A new tank 9 would inherit the
        // movement's oil, so IDNominatoDaUnDocumento expects the number to count as taken.
        a.inserisci(QStringLiteral("Movimenti"),
                    {{QStringLiteral("NMovimento"), 1}, {QStringLiteral("IDPosturaMolenda"), 9}});
    }
    ArchivioPosture a;
};

TEST_P(Rifiuti, InOrdine)
{
    const CasoRifiuto &c = GetParam();
    Postura::DatiPostura d = valida();
    c.modifica(d);
    // Counting before and after catches a refusal that still writes and an edit that inserts. From
    // 1 tank, an accepted new one must give 2, while a refusal or an accepted edit must leave 1.
    const int prima = a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Posture")).toInt();
    const Postura::EsitoSalvataggio e = Postura::Salva(a.db(), d, c.nuova);
    EXPECT_EQ(e.messaggio, QString::fromUtf8(c.messaggio));
    // The first character of an empty C string is its terminator, so this expects ok exactly when
    // no message is expected. A null messaggio would break the test; cases that save use "".
    EXPECT_EQ(e.ok, !*c.messaggio);
    const int dopo = a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Posture")).toInt();
    EXPECT_EQ(dopo, prima + (e.ok && c.nuova ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Salva, Rifiuti, ::testing::ValuesIn(Casi),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(SalvaPostura, IDCreatoDaUnAltraPostazioneDopoLApertura)
{
    ArchivioPosture a;
    a.postura(1);
    // The window proposed 2; another workstation stores tank 2 before the save.
    auto altra = db::Database::open(a.archivioCampagna());
    // The row arrives through a second connection after the form's number was chosen, so Salva can
    // refuse it only by looking in the archive at save time.
    altra->execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita) VALUES (2, "
                                  "'ALTRA', 100)"));
    const Postura::EsitoSalvataggio e = Postura::Salva(a.db(), valida(QStringLiteral("2")), true);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("ID Postura già esistente"));
    // The other workstation's description must still be there: a save that replaced the row and
    // then reported a refusal would pass the two checks above.
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT Descrizione FROM Posture WHERE ID = 2")),
              QVariant(QStringLiteral("ALTRA")));
}

// Follows one tank from typed text to stored row and back. The inputs are written unlike their
// stored form: "007" becomes 7, "1.500,5" loses its thousands point and comes back as "1500,5",
// and a null opening stock comes back as "0".
TEST(SalvaPostura, CampiScrittiERiletti)
{
    ArchivioPosture a;
    Postura::DatiPostura d = valida(QStringLiteral("007"));
    d.Capacita = QStringLiteral("1.500,5");
    d.EsistenzaI = QString();
    d.DataEsistenzaI = QStringLiteral("01/10/2024");
    d.DataFineContratto = QString(); // the empty mask
    d.PSF = true;
    d.bio = true;
    d.CodiceFornitoreDeposito = QStringLiteral("12");
    const Postura::EsitoSalvataggio e = Postura::Salva(a.db(), d, true);
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    EXPECT_EQ(e.id, 7);
    // Cached columns are never written by the tank window.
    EXPECT_TRUE(a.db().scalar(QStringLiteral("SELECT Carico FROM Posture WHERE ID = 7")).isNull());
    const auto letta = Postura::Leggi(a.db(), 7);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->ID, QStringLiteral("7"));
    EXPECT_EQ(letta->Capacita, QStringLiteral("1500,5"));
    EXPECT_EQ(letta->EsistenzaI, QStringLiteral("0"));
    EXPECT_EQ(letta->DataEsistenzaI, QStringLiteral("01/10/2024"));
    EXPECT_TRUE(letta->DataFineContratto.isEmpty());
    // The form shows an empty string for a missing date whether the column holds NULL or empty
    // text, so the column itself is read to prove that NULL was stored.
    EXPECT_TRUE(a.db()
                    .scalar(QStringLiteral("SELECT DataFineContratto FROM Posture WHERE ID = 7"))
                    .isNull());
    // PSF and bio were set and MF was left alone, so a mix-up between the two cold-extraction
    // columns would show here.
    EXPECT_TRUE(letta->PSF);
    EXPECT_FALSE(letta->MF);
    EXPECT_TRUE(letta->bio);
    EXPECT_EQ(letta->IDTipoOlio.toInt(), 2);
    EXPECT_EQ(letta->CodiceFornitoreDeposito, QStringLiteral("12"));
}

TEST(SalvaPostura, OrigineNullSiLeggeItalia)
{
    ArchivioPosture a;
    a.postura(1);
    const auto letta = Postura::Leggi(a.db(), 1);
    ASSERT_TRUE(letta);
    EXPECT_EQ(letta->IDOrigine, 0);
    EXPECT_FALSE(Postura::Leggi(a.db(), 2));
}

TEST(SalvaPostura, CategorieDelModo)
{
    ArchivioPosture a;
    QStringList frantoio, sansificio;
    for (const auto &c : Postura::Categorie(a.db(), false))
        frantoio << QString::number(c.Id);
    for (const auto &c : Postura::Categorie(a.db(), true))
        sansificio << QString::number(c.Id);
    EXPECT_EQ(frantoio.join(QLatin1Char(',')), QStringLiteral("0,1,2,3"));
    EXPECT_EQ(sansificio.join(QLatin1Char(',')), QStringLiteral("8"));

    // What a tank may hold follows the installation's mode.
    struct Caso
    {
        bool sansificio;
        int categoria;
        bool offerta;
    };
    // Category 2 belongs to the mill and 8 to the pomace plant, so each is tried in both modes and
    // must change sides; 5 is refused in both.
    for (const Caso &c : {Caso{false, 2, true}, Caso{false, 5, false}, Caso{false, 8, false},
                          Caso{true, 8, true}, Caso{true, 2, false}, Caso{true, 5, false}}) {
        SCOPED_TRACE(QStringLiteral("sansificio %1, categoria %2")
                         .arg(c.sansificio)
                         .arg(c.categoria)
                         .toStdString());
        a.db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = ?"), {c.sansificio});
        // The UPDATE goes straight to the table, behind the back of the shared parameters, so they
        // are reloaded before offerta and Salva are asked about the new mode.
        ContestoParametri::corrente().ricarica();
        EXPECT_EQ(Postura::offerta(a.db(), c.categoria), c.offerta);
        // The formula gives each case its own ID, 22, 25, 28, 38, 32 and 35 in turn, so a tank
        // saved by one case cannot make a later one fail as a duplicate.
        Postura::DatiPostura d = valida(QString::number(20 + c.categoria + 10 * c.sansificio));
        d.IDTipoOlio = c.categoria;
        EXPECT_EQ(Postura::Salva(a.db(), d, true).ok, c.offerta);
    }
    // The current parameters outlive this test's archive, so the mill mode is put back for the
    // tests that run afterwards in the same process.
    a.db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 0"));
    ContestoParametri::corrente().ricarica();
}

} // namespace

// A tank's cold-extraction marks declare every kilogram in it: while it holds oil they stay as
// they are (the refusal names the tank, its oil and its kind); an empty tank takes either.
TEST(SalvaPostura, MarchiAFreddoSoloAPosturaVuota)
{
    ArchivioPosture a;
    a.postura(3, 1000, 360, QStringLiteral("SILOS 3"));
    struct Caso
    {
        const char *nome;
        bool mf, psf;
        const char *messaggio; // empty: saved
    };
    const QString piena = QStringLiteral(
        "La postura 3 (SILOS 3) contiene 360 kg di olio %1: \"Estratto a Freddo\" e \"Prima "
        "Spremitura a Freddo\" si possono cambiare solo a postura vuota.");
    const Caso casi[] = {
        {"estratto a freddo su olio comune", true, false, "non estratto a freddo"},
        {"prima spremitura su olio comune", false, true, "non estratto a freddo"},
        {"nessun cambio", false, false, ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        Postura::DatiPostura d = valida(QStringLiteral("3"));
        d.Descrizione = QStringLiteral("SILOS 3");
        // The form repeats the stored opening stock, so the marks are what differs between the
        // refused cases and the accepted one.
        d.EsistenzaI = QStringLiteral("360");
        d.MF = c.mf;
        d.PSF = c.psf;
        const auto e = Postura::Salva(a.db(), d, false);
        const QString atteso = *c.messaggio ? piena.arg(QString::fromUtf8(c.messaggio)) : QString();
        EXPECT_EQ(e.messaggio, atteso);
        EXPECT_EQ(e.ok, atteso.isEmpty());
        EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT MF FROM Posture WHERE ID = 3")).toInt(), 0);
    }
    // Emptied (its opening stock taken away), the tank takes the mark; then, holding oil
    // again, it keeps it and names its oil as cold-extracted.
    Postura::DatiPostura d = valida(QStringLiteral("3"));
    d.Descrizione = QStringLiteral("SILOS 3");
    d.EsistenzaI = QStringLiteral("0");
    // Both the stored row and the form now say 0, and there are no movements, so the tank is empty
    // when the mark is saved.
    a.db().execute(QStringLiteral("UPDATE Posture SET EsistenzaI = 0 WHERE ID = 3"));
    d.MF = true;
    ASSERT_TRUE(Postura::Salva(a.db(), d, false).ok);
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT MF FROM Posture WHERE ID = 3")).toInt(), 1);
    a.db().execute(QStringLiteral("UPDATE Posture SET EsistenzaI = 40 WHERE ID = 3"));
    d.MF = false;
    d.EsistenzaI = QStringLiteral("40");
    // The form clears MF, yet the expected message still calls the oil cold-extracted: the wording
    // has to follow the mark stored with the oil, not the one being asked for.
    const auto e = Postura::Salva(a.db(), d, false);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio, QStringLiteral("La postura 3 (SILOS 3) contiene 40 kg di olio estratto "
                                          "a freddo: \"Estratto a Freddo\" e \"Prima Spremitura a "
                                          "Freddo\" si possono cambiare solo a postura vuota."));
}
