// The mill's company data: the six required fields, the mill as producer and customer of code 0,
// the save as one transaction, and the window's OK, F10 and Esc.
#include "registries/ArchivioAnagrafiche.h"

#include "foundation/InfoFrantoio.h"
#include "registries/Produttori.h"
#include "shell/DatiFrantoio.h"
#include "shell/ui/FrmINFO.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tests how the mill's own data is checked, saved and read back, first by calling the functions
// directly and then through the window. A complete record is the common starting point: each test
// alters the fields it is about and leaves the rest valid, so a refusal can come only from the
// altered ones. A save touches three places, the producer and the external customer of code 0 and
// the mill's own row, and the tests read these tables directly to see what was written. Write
// failures are provoked with a temporary trigger on the last table.
DatiFrantoio::Dati completi()
{
    DatiFrantoio::Dati d;
    d.Codice = "F123";
    d.RagioneSociale = "OLEIFICIO ROSSI SRL";
    d.Indirizzo = "VIA ROMA 1";
    d.Sede = "SPOLETO";
    d.Prov = "PG";
    d.Cap = "06049";
    d.PIVA = "01234567897";
    d.CF = "01234567897";
    d.telefono = "0743 123456";
    d.fax = "0743 654321";
    d.CFCuaa = true;
    d.id_deposito = "DEP01";
    return d;
}

QString campo(db::Database &db, const QString &sql)
{
    return db.scalar(sql).toString();
}

// A required field, picked through a pointer to member so that one test body can blank any of
// them, with the message its absence must give.
struct CasoRichiesto
{
    const char *nome;
    QString DatiFrantoio::Dati::*campo;
    const char *messaggio;
};

// Lets GoogleTest print the case by name in its output instead of dumping the bytes of the
// structure. It is found because it lives in the same namespace as the type.
void PrintTo(const CasoRichiesto &c, std::ostream *os)
{
    *os << c.nome;
}

class ControlloRichiesti : public ::testing::TestWithParam<CasoRichiesto>
{
};

TEST_P(ControlloRichiesti, PrimoCampoVuotoDaIlSuoMessaggio)
{
    const auto &c = GetParam();
    DatiFrantoio::Dati d = completi();
    d.*(c.campo) = "   "; // blanks only count as empty
    QString msg;
    EXPECT_FALSE(DatiFrantoio::Controllo(d, msg));
    EXPECT_EQ(msg, QString::fromUtf8(c.messaggio));
}

INSTANTIATE_TEST_SUITE_P(
    SeiCampi, ControlloRichiesti,
    ::testing::Values(CasoRichiesto{"RagioneSociale", &DatiFrantoio::Dati::RagioneSociale,
                                    "Inserire La Ragione Sociale del Frantoio!"},
                      CasoRichiesto{"Indirizzo", &DatiFrantoio::Dati::Indirizzo,
                                    "Inserire l'indirizzo del Frantoio!"},
                      CasoRichiesto{"Sede", &DatiFrantoio::Dati::Sede,
                                    "Inserire la Locaità (Città,Paese) del Frantoio!"},
                      CasoRichiesto{"Cap", &DatiFrantoio::Dati::Cap, "Inserire il CAP!"},
                      CasoRichiesto{"Prov", &DatiFrantoio::Dati::Prov, "Inserire la Provincia!"},
                      CasoRichiesto{"PIVA", &DatiFrantoio::Dati::PIVA,
                                    "Inserire la Partita I.V.A. del Frantoio!"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(DatiFrantoio, OrdineDeiControlliEPartitaIvaSoloAvviso)
{
    DatiFrantoio::Dati d = completi();
    // With both fields empty only the first in the checking order is reported, and the postal code
    // comes before the province.
    d.Cap.clear();
    d.Prov.clear();
    QString msg;
    EXPECT_FALSE(DatiFrantoio::Controllo(d, msg));
    EXPECT_EQ(msg, "Inserire il CAP!");

    // An invalid VAT number is only a notice: the save goes through.
    d = completi();
    // Five digits where an Italian VAT number has eleven. The notice comes from its own function,
    // so neither Controllo nor Salva stops on it.
    d.PIVA = "12345";
    EXPECT_EQ(DatiFrantoio::AvvisoPartitaIva(d.PIVA), "Partita IVA non corretta !");
    // An empty number gives no notice here; Controllo already reports it as a missing required
    // field.
    EXPECT_TRUE(DatiFrantoio::AvvisoPartitaIva("").isEmpty());
    EXPECT_TRUE(DatiFrantoio::Controllo(d, msg));
    ArchivioAnagrafiche archivio;
    EXPECT_TRUE(DatiFrantoio::Salva(archivio.db(), d).ok);
    EXPECT_EQ(campo(archivio.db(), "SELECT PIVA FROM InfoFrantoio"), "12345");
}

TEST(DatiFrantoio, PrimaConfermaCreaProduttoreEClienteZero)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Clears whatever the archive may hold under code 0, so that the save has to insert both rows
    // rather than update them.
    db.execute("DELETE FROM Produttori WHERE Codice = 0");
    db.execute("DELETE FROM \"Clienti Esterni\" WHERE Codice = 0");

    const EsitoScheda esito = DatiFrantoio::Salva(db, completi());
    ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();

    db::Statement p = db.query(
        "SELECT Cognome, Indirizzo, Citta, Prov, Cap, PIVA, CF, Telefono, Fax, ProvProduzione, "
        "DestinazioneMerci, MOLITURA, Pagamento, Autofattura, Linea FROM Produttori "
        "WHERE Codice = 0");
    ASSERT_TRUE(p.next());
    // In the order of the SELECT above. The first nine come from the record and the tenth repeats
    // the province; the last five are not in the record at all but are values the save gives to a
    // new producer.
    const QStringList attesi = {"OLEIFICIO ROSSI SRL",
                                "VIA ROMA 1",
                                "SPOLETO",
                                "PG",
                                "06049",
                                "01234567897",
                                "01234567897",
                                "0743 123456",
                                "0743 654321",
                                "PG",
                                "IDEM",
                                "CONTINUO",
                                "X",
                                "X",
                                "NESSUNA"};
    for (int i = 0; i < attesi.size(); ++i)
        EXPECT_EQ(p.value(i).toString(), attesi[i]) << "colonna " << i;
    // A second producer of code 0 would show up here.
    EXPECT_FALSE(p.next());

    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = 0").toInt(), 1);
    EXPECT_EQ(campo(db, "SELECT RagioneS FROM \"Clienti Esterni\" WHERE Codice = 0"),
              "OLEIFICIO ROSSI SRL");
    EXPECT_EQ(campo(db, "SELECT \"Destinazione Merci\" FROM \"Clienti Esterni\" WHERE Codice = 0"),
              "IDEM");

    // The mill's row is updated in place, not added to, and reading it back gives a record equal
    // to the one saved.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM InfoFrantoio").toInt(), 1);
    EXPECT_EQ(DatiFrantoio::Leggi(db), completi());
}

TEST(DatiFrantoio, ConfermeSuccessiveAggiornanoSoloIlProduttore)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    ASSERT_TRUE(DatiFrantoio::Salva(db, completi()).ok);
    // A field the window does not write stays as the registry left it.
    db.execute("UPDATE Produttori SET Annotazioni = 'NOTA' WHERE Codice = 0");

    DatiFrantoio::Dati d = completi();
    d.Indirizzo = "VIA NUOVA 7";
    ASSERT_TRUE(DatiFrantoio::Salva(db, d).ok);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Produttori WHERE Codice = 0").toInt(), 1);
    EXPECT_EQ(campo(db, "SELECT Indirizzo FROM Produttori WHERE Codice = 0"), "VIA NUOVA 7");
    EXPECT_EQ(campo(db, "SELECT Annotazioni FROM Produttori WHERE Codice = 0"), "NOTA");
    // The customer is created once and then left alone: after the second save it still has the
    // first address, while the producer and the mill's row have the new one.
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = 0").toInt(), 1);
    EXPECT_EQ(campo(db, "SELECT Indirizzo FROM \"Clienti Esterni\" WHERE Codice = 0"),
              "VIA ROMA 1");
    EXPECT_EQ(campo(db, "SELECT Indirizzo FROM InfoFrantoio"), "VIA NUOVA 7");
}

// The mill as producer 0 takes its town's ISTAT code from the towns' table; a town the table
// does not hold leaves it empty, and the row can still be edited in the producers' registry.
TEST(DatiFrantoio, IstatDelProduttoreZeroDalComune)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Taken from the towns' table itself, so the test does not depend on a code written here.
    const QString spoleto =
        campo(db, "SELECT ISTAT FROM Comuni WHERE Descrizione = 'SPOLETO' LIMIT 1");
    // Without this guard a missing town would give an empty code, and the first case would pass
    // while proving nothing.
    ASSERT_EQ(spoleto.size(), 6);
    struct Caso
    {
        const char *nome;
        const char *sede;
        QString istat;
    };
    for (const Caso &c : {Caso{"ComuneDellElenco", "Spoleto", spoleto},
                          Caso{"ComuneFuoriElenco", "BORGO NUOVO DI NESSUNDOVE", QString()}}) {
        SCOPED_TRACE(c.nome);
        DatiFrantoio::Dati d = completi();
        // The name is in mixed case while the table has SPOLETO, so the search must not depend on
        // case. Both cases save into the same archive: the second must also empty the code left by
        // the first.
        d.Sede = c.sede;
        const EsitoScheda esito = DatiFrantoio::Salva(db, d);
        ASSERT_TRUE(esito.ok) << esito.messaggio.toStdString();
        EXPECT_EQ(campo(db, "SELECT ISTAT FROM Produttori WHERE Codice = 0"), c.istat);
        // Reads the producer back through the registry and runs the registry's own check, which
        // would otherwise refuse the row when someone edits it there.
        const auto produttore = Produttori::Archivio().leggi(db, 0);
        ASSERT_TRUE(produttore);
        QString msg;
        EXPECT_TRUE(Produttori::Controllo(*produttore, msg)) << msg.toStdString();
    }
}

TEST(DatiFrantoio, ArchivioSenzaRigaLaAggiunge)
{
    ArchivioAnagrafiche archivio;
    // With no row to update, a plain UPDATE would change nothing and report no error; the save has
    // to add the row.
    archivio.db().execute("DELETE FROM InfoFrantoio");
    ASSERT_TRUE(DatiFrantoio::Salva(archivio.db(), completi()).ok);
    EXPECT_EQ(DatiFrantoio::Leggi(archivio.db()), completi());
}

TEST(DatiFrantoio, ScritturaFallitaAnnullaTutto)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // With both rows gone, anything found under code 0 afterwards can only be left over from the
    // failed save.
    db.execute("DELETE FROM Produttori WHERE Codice = 0");
    db.execute("DELETE FROM \"Clienti Esterni\" WHERE Codice = 0");
    const DatiFrantoio::Dati prima = DatiFrantoio::Leggi(db);
    // The last write of the three fails.
    db.execute("CREATE TEMP TRIGGER blocca BEFORE UPDATE ON InfoFrantoio "
               "BEGIN SELECT RAISE(ABORT, 'scrittura impedita'); END");

    const EsitoScheda esito = DatiFrantoio::Salva(db, completi());
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains("scrittura impedita")) << esito.messaggio.toStdString();
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Produttori WHERE Codice = 0").toInt(), 0);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM \"Clienti Esterni\" WHERE Codice = 0").toInt(), 0);
    EXPECT_EQ(DatiFrantoio::Leggi(db), prima);
    // The connection must be out of the transaction after the failure too, or the next save would
    // find one still open.
    EXPECT_FALSE(db.inTransaction());
}

TEST(DatiFrantoio, TestoPiuLungoDelCampoRifiutato)
{
    ArchivioAnagrafiche archivio;
    DatiFrantoio::Dati d = completi();
    // Eleven characters, one more than allowed, to hit the limit exactly.
    d.id_deposito = "12345678901"; // the field takes 10
    const EsitoScheda esito = DatiFrantoio::Salva(archivio.db(), d);
    EXPECT_FALSE(esito.ok);
    EXPECT_TRUE(esito.messaggio.contains("10 caratteri")) << esito.messaggio.toStdString();
    // The refusal must leave the producer unwritten as well. The name is part of the condition
    // because the archive may already have a producer of code 0.
    EXPECT_EQ(archivio.db()
                  .scalar("SELECT COUNT(*) FROM Produttori WHERE Codice = 0 AND "
                          "Cognome = 'OLEIFICIO ROSSI SRL'")
                  .toInt(),
              0);
}

// --- the window ---

std::unique_ptr<FrmINFO> apri()
{
    // The window must be active before a test sends keys, since focus changes and shortcuts depend
    // on it.
    auto f = std::make_unique<FrmINFO>();
    f->show();
    f->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
    return f;
}

// Fills the six required fields and the telephone. The other controls keep what the window loaded,
// so a test that compares the whole record cannot rely on this alone.
void compila(FrmINFO &f, const DatiFrantoio::Dati &d)
{
    f.TxtRagioneS->setText(d.RagioneSociale);
    f.TxtIndirizzo->setText(d.Indirizzo);
    f.TxtSede->setText(d.Sede);
    f.TxtProv->setText(d.Prov);
    f.TxtCap->setText(d.Cap);
    f.TxtPIVA->setText(d.PIVA);
    f.TxtTelefono->setText(d.telefono);
}

TEST(FrmINFO, EscNonScriveNulla)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    db.execute("DELETE FROM Produttori WHERE Codice = 0");
    const DatiFrantoio::Dati prima = DatiFrantoio::Leggi(db);
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), " Dati Anagrafici del Frantoio");
    compila(*f, completi());
    f->TxtTelefono->setFocus();
    // Typed through the keyboard, so that the window sees a real edit in progress when Esc
    // arrives.
    QTest::keyClicks(f->TxtTelefono, "999");
    QTest::keyClick(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(DatiFrantoio::Leggi(db), prima);
    EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM Produttori WHERE Codice = 0").toInt(), 0);
}

TEST(FrmINFO, F10SalvaSenzaAvvisoDellaPartitaIva)
{
    ArchivioAnagrafiche archivio;
    auto f = apri();
    DatiFrantoio::Dati d = completi();
    d.PIVA = "12345";
    compila(*f, d);
    // The cursor is in the VAT field when F10 is pressed: the save must go through without the
    // notice that leaving this field normally gives.
    f->TxtPIVA->setFocus();
    QTest::keyClick(f->TxtPIVA, Qt::Key_F10);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(archivio.messaggi.messaggi.empty());
    EXPECT_EQ(campo(archivio.db(), "SELECT Cognome FROM Produttori WHERE Codice = 0"),
              "OLEIFICIO ROSSI SRL");
}

TEST(FrmINFO, UscendoDallaPartitaIvaErrataAvvisa)
{
    ArchivioAnagrafiche archivio;
    auto f = apri();
    compila(*f, completi());
    f->TxtPIVA->setFocus();
    // Selecting the text makes the typed digits replace the valid number instead of being added to
    // it.
    f->TxtPIVA->selectAll();
    QTest::keyClicks(f->TxtPIVA, "12345");
    // The notice is tied to leaving the field, so Tab is what sets it off. The wrong number is
    // kept as typed.
    QTest::keyClick(f->TxtPIVA, Qt::Key_Tab);
    EXPECT_TRUE(archivio.messaggi.contiene("Partita IVA non corretta !"));
    EXPECT_EQ(f->TxtPIVA->text(), "12345");
}

TEST(FrmINFO, ControlloRifiutatoOSalvataggioFallitoLasciaLaFinestraAperta)
{
    ArchivioAnagrafiche archivio;
    auto f = apri();
    compila(*f, completi());
    // A refused check stops before any write: the window stays open with the message of the
    // missing field.
    f->TxtRagioneS->setText("  ");
    QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(archivio.messaggi.contiene("Inserire La Ragione Sociale del Frantoio!"));

    f->TxtRagioneS->setText("OLEIFICIO ROSSI SRL");
    // The trigger is temporary and so exists only on this connection; the window's save meets it
    // because it works on the archive's own connection.
    archivio.db().execute("CREATE TEMP TRIGGER blocca BEFORE UPDATE ON InfoFrantoio "
                          "BEGIN SELECT RAISE(ABORT, 'disco pieno'); END");
    QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(archivio.messaggi.contiene("disco pieno"));
    EXPECT_EQ(archivio.messaggi.messaggi.back().icona, Messaggi::Icona::Critico);
    EXPECT_EQ(f->TxtRagioneS->text(), "OLEIFICIO ROSSI SRL");

    // Once the obstacle is gone the same window saves without anything being retyped, which also
    // shows that the failed attempt left nothing behind to block it.
    archivio.db().execute("DROP TRIGGER blocca");
    QTest::mouseClick(f->CmdOK, Qt::LeftButton);
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(campo(archivio.db(), "SELECT RagioneSociale FROM InfoFrantoio"),
              "OLEIFICIO ROSSI SRL");
}

} // namespace

// What the window stores is what every document, register and SIAN file reads of the mill: a
// fresh archive holds its own first row with the code only, and the CUAA follows the check box.
TEST(DatiFrantoio, LettoUgualeDaOgniDocumento)
{
    ArchivioAnagrafiche archivio;
    auto &db = archivio.db();
    // Read before any save, to fix what documents find in a fresh archive: a row that exists, with
    // code "0" and no company name.
    const InfoFrantoio::Dati nuovo = InfoFrantoio::leggi(db);
    EXPECT_TRUE(nuovo.trovato);
    EXPECT_EQ(nuovo.codice, QStringLiteral("0"));
    EXPECT_TRUE(nuovo.ragioneSociale.isEmpty());

    for (const bool cfCuaa : {true, false}) {
        SCOPED_TRACE(cfCuaa ? "CUAA codice fiscale" : "CUAA partita IVA");
        DatiFrantoio::Dati d = completi();
        // The complete record has the same number as tax code and VAT number. They must differ
        // here, or the check on the CUAA would pass whichever of the two was used.
        d.CF = "RSSMRA80A01G478X";
        d.CFCuaa = cfCuaa;
        d.CertBio = "IT-BIO-001";
        d.EnteCertBio = "ENTE BIO";
        ASSERT_TRUE(DatiFrantoio::Salva(db, d).ok);
        const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
        EXPECT_EQ(f.codice, d.Codice);
        EXPECT_EQ(f.ragioneSociale, d.RagioneSociale);
        EXPECT_EQ(f.indirizzo, d.Indirizzo);
        // Postal code, town and province joined by single spaces, as the third line of the
        // address.
        EXPECT_EQ(f.riga3(), QStringLiteral("06049 SPOLETO PG"));
        EXPECT_EQ(f.piva, d.PIVA);
        EXPECT_EQ(f.cf, d.CF);
        EXPECT_EQ(f.idDeposito, d.id_deposito);
        EXPECT_EQ(f.certBio, d.CertBio);
        EXPECT_EQ(f.enteCertBio, d.EnteCertBio);
        // The check box selects the tax code when set and the VAT number when cleared. The second
        // round overwrites the first in the same archive, so a stale choice would be noticed.
        EXPECT_EQ(f.cuaa(), cfCuaa ? d.CF : d.PIVA);
        EXPECT_EQ(DatiFrantoio::Leggi(db), d);
    }
}
