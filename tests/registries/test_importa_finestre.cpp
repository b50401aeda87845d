// The import windows and the registry listing window, offscreen: each main path.
#include "ArchivioAnagrafiche.h"

#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "registries/ui/FrmImportaSoggetti.h"
#include "registries/ui/FrmStampaAnagrafica.h"
#include "support/StampaFinta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using ImportaSoggetti::Tracciato;

// Saves a picture of the window when the environment asks for one (to look at a layout).
void fotografa(QWidget &w, const char *nome)
{
    // An unset variable reads as empty, so an ordinary run leaves here and skips the size checks
    // below as well.
    const QByteArray cartella = qgetenv("TORCHIVAR_FOTO_FINESTRE");
    if (cartella.isEmpty())
        return;
    w.resize(w.sizeHint().expandedTo(w.minimumSize()));
    w.show();
    // Lets the pending layout and paint events run, so that the measures and the picture are those
    // of the finished window.
    QCoreApplication::processEvents();
    // The window with its frame must fit a screen of 1366 by 768.
    EXPECT_LE(w.frameGeometry().width(), 1366);
    EXPECT_LE(w.frameGeometry().height(), 768);
    w.grab().save(QString::fromLocal8Bit(cartella) + QLatin1Char('/') + QLatin1String(nome) +
                  QStringLiteral(".png"));
}

// Puts recorders in place of the message list and the file dialog, so that the import windows run
// without anyone at the screen. Tests set scelto to decide what the dialog returns and read
// registro, mostrati and richieste afterwards.
class FinestreImportazione : public ::testing::Test
{
protected:
    FinestreImportazione()
    {
        // FOLIGNO is left as the sole town. Its ISTAT code 054018 is what the SIAN lines give in
        // two pieces, 054 and 018, so a producer's town can come from nowhere else.
        a.db().executeScript(
            QStringLiteral("DELETE FROM Produttori; DELETE FROM Comuni;"
                           "INSERT INTO Comuni (Descrizione, SiglaProv, CAP, ISTAT) VALUES "
                           "('FOLIGNO', 'PG', '06034', '054018');"));
        // Lines pile up in registro while mostrati counts the calls, so two lines handed over
        // together give two entries and a count of one.
        FrmImportaSoggetti::registraMessaggi([this](const QStringList &m) {
            registro << m;
            ++mostrati;
        });
        FrmImportaSoggetti::impostaSceltaFile(
            [this](QWidget *, const QString &proposto, const QString &filtro) {
                // Name and filter are joined with a bar so that one string comparison checks both.
                // While scelto is empty the answer is that of a cancelled dialog.
                richieste << proposto + QLatin1Char('|') + filtro;
                return scelto;
            });
    }
    ~FinestreImportazione() override
    {
        // Both callbacks are static and capture this fixture, so they must be emptied before it
        // goes; a later import would otherwise call into a destroyed object.
        FrmImportaSoggetti::registraMessaggi({});
        FrmImportaSoggetti::impostaSceltaFile({});
    }

    QString scrivi(const QString &nome, const QByteArray &contenuto)
    {
        // Opening for writing only truncates a file of the same name. The QFile closes on return,
        // so the window finds the whole content on disk.
        const QString percorso = a.file(nome);
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
        return percorso;
    }

    int produttori()
    {
        return a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Produttori")).toInt();
    }

    ArchivioAnagrafiche a;
    QStringList registro;
    int mostrati = 0;
    QStringList richieste;
    QString scelto;
};

// Runs one SIAN file twice: the first run adds the valid producer and reports the wrong line, the
// second adds nobody.
TEST_F(FinestreImportazione, SianConMessaggiEPoiCompletata)
{
    FrmImportaSoggetti f(Tracciato::Sian);
    EXPECT_EQ(f.windowTitle(), "Importazione Soggetti SIAN");
    EXPECT_EQ(f.TxtPercorsoImporta->text(), a.percorso() + "/soggetti_sian.csv");
    EXPECT_TRUE(f.OptProduttori->isChecked());
    EXPECT_EQ(f.CmbPagamento->currentText(), "DENARO");
    fotografa(f, "FrmImportaSoggettiSian");

    // The heading line is not imported. The first data line has an identifier of 11 digits and is
    // accepted; the second has 4 and is reported without stopping the import.
    f.TxtPercorsoImporta->setText(
        scrivi("soggetti.csv", "INTESTAZIONE\n"
                               "10,01234567890,X,ROSSI MARIO,VIA ROMA 1,X,018,X,054,X,X\r\n"
                               "11,0123,X,SBAGLIATO,VIA ROMA 1,X,018,X,054,X,X\r\n"));
    // Moved away from the default DENARO, so that NATURA in the stored row proves the choice was
    // used.
    f.CmbPagamento->setCurrentText("NATURA");
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    // Both notes come in a single call at the end of the run, not one call per line.
    EXPECT_EQ(mostrati, 1);
    EXPECT_EQ(registro, (QStringList{"Nuova anagrafica per il produttore ROSSI MARIO "
                                     "IdFiscale=01234567890",
                                     "Identificativo Fiscale 0123 non valido"}));
    EXPECT_TRUE(a.messaggi.contiene("Importazione completata."));
    // The table was emptied, so the first producer gets code 1. In SQL a null on either side of ||
    // makes the result null, so one comparison covers both columns.
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT Citta || ' ' || Pagamento FROM Produttori "
                                         "WHERE Codice = 1"))
                  .toString(),
              "FOLIGNO NATURA");
    EXPECT_TRUE(f.CmdImporta->isEnabled());
    EXPECT_FALSE(f.CmdAnnulla->isEnabled());

    // The same file again: nothing new to say but the wrong identifier.
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    EXPECT_EQ(mostrati, 2);
    EXPECT_TRUE(a.messaggi.contiene("Importazione completata."));
    // The producer is recognised on the second run and not added again, so the count stays at one.
    EXPECT_EQ(produttori(), 1);
}

TEST_F(FinestreImportazione, FileMancanteESfoglia)
{
    FrmImportaSoggetti f(Tracciato::Pressaverde);
    EXPECT_EQ(f.windowTitle(), "Importazione Pressaverde");
    // This layout proposes no path on opening, and an empty path is refused like a missing file,
    // before any message list is shown.
    EXPECT_TRUE(f.TxtPercorsoImporta->text().isEmpty());
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    EXPECT_TRUE(a.messaggi.contiene("Il file specificato non esiste"));
    EXPECT_EQ(mostrati, 0);

    // A cancelled dialog leaves the proposed bare name; a chosen file its path.
    QTest::mouseClick(f.CmdSfogliaImporta, Qt::LeftButton);
    EXPECT_EQ(f.TxtPercorsoImporta->text(), "pressaverde.csv");
    scelto = a.file("altro.csv");
    QTest::mouseClick(f.CmdSfogliaImporta, Qt::LeftButton);
    EXPECT_EQ(f.TxtPercorsoImporta->text(), scelto);
    // The second request proposes the bare name again.
    EXPECT_EQ(richieste, (QStringList{"pressaverde.csv|File CSV (*.csv)",
                                      "pressaverde.csv|File CSV (*.csv)"}));
}

TEST_F(FinestreImportazione, BrivoContaIProduttoriAggiunti)
{
    FrmImportaSoggetti f(Tracciato::Brivo);
    EXPECT_EQ(f.windowTitle(), "Importazione Brivo");
    // Tested with isHidden() because the window has not been shown: isVisible() would be false for
    // every child, whereas isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(f.FraDestinazione->isHidden());
    EXPECT_TRUE(f.CmbPagamento->isHidden());
    EXPECT_EQ(f.TxtPercorsoImporta->text(), a.percorso() + "/PROD.txt");
    fotografa(f, "FrmImportaBrivo");
    QTest::mouseClick(f.CmdSfogliaImporta, Qt::LeftButton);
    EXPECT_EQ(richieste, QStringList{"PROD.txt|File di testo (*.txt)"});

    // Thirteen semicolons make the 14 fields needed, empty ones included. The blank second line is
    // a single field, so it is reported by its number and skipped, and the count comes to 2. There
    // is no heading: the first line is already a producer.
    f.TxtPercorsoImporta->setText(
        scrivi("PROD.txt", "ROSSI MARIO;M;FOL;X;150365;VIA ROMA;1;FOL;X;PG;06034;;;\r\n"
                           "\r\n"
                           "BIANCHI ANNA;F;;X;;VIA PO;2;;X;;;;;\r\n"));
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    EXPECT_EQ(registro, QStringList{"Riga 2: campi insufficienti (ne servono 14)."});
    EXPECT_TRUE(a.messaggi.contiene("Importazione completata. Importati: 2"));
    EXPECT_EQ(produttori(), 2);
}

// Interrupts a run twice, first answering No and then Yes. The 2000 rows keep the import busy long
// enough for the interruption to reach it.
TEST_F(FinestreImportazione, ImportazioneLungaAnnullata)
{
    QByteArray file;
    for (int i = 0; i < 2000; ++i)
        file +=
            QStringLiteral("PRODUTTORE N%1;M;;;;VIA ROMA;1;;;PG;06034;;;\r\n").arg(i).toLatin1();
    FrmImportaSoggetti f(Tracciato::Brivo);
    f.show();
    f.TxtPercorsoImporta->setText(scrivi("PROD.txt", file));
    bool bloccati = false;
    // The click on CmdImporta returns when the import is over, so the test has to act from inside
    // it. The zero timer fires when the running import lets events through, and the state of the
    // controls is noted then because afterwards it would be too late.
    QTimer::singleShot(0, &f, [&] {
        // Meanwhile the other controls are locked.
        bloccati = !f.CmdImporta->isEnabled() && !f.TxtPercorsoImporta->isEnabled() &&
                   f.CmdAnnulla->isEnabled() && f.inCorso();
        QTest::mouseClick(f.CmdAnnulla, Qt::LeftButton);
    });
    // Turned down, the import goes on to its end.
    a.messaggi.rispondiNo();
    // The answer was queued beforehand since the question comes up during this click.
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    EXPECT_TRUE(bloccati);
    EXPECT_TRUE(
        a.messaggi.contiene("Interrompere l'importazione? Nessun soggetto verrà registrato."));
    // The question is the first message of the test, hence index 0. With No as the default, a
    // stray Enter lets the import continue.
    EXPECT_EQ(a.messaggi.messaggi.at(0).predefinita, Messaggi::Risposta::No);
    EXPECT_TRUE(a.messaggi.contiene("Importazione completata. Importati: 2000"));
    EXPECT_EQ(produttori(), 2000);

    // Closing the window while it runs asks the same; confirmed, nothing of this run stays.
    QTimer::singleShot(0, &f, [&] {
        f.close();
        // Even when confirmed, the close is refused while the import is running: the window must
        // outlive the run that is still using it.
        EXPECT_TRUE(f.isVisible());
    });
    a.messaggi.rispondiSi();
    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    EXPECT_TRUE(
        a.messaggi.contiene("Interrompere l'importazione? Nessun soggetto verrà registrato."));
    EXPECT_TRUE(a.messaggi.contiene("Importazione annullata."));
    // Counts over both runs: the completed one had nothing to report and the cancelled one shows
    // no list.
    EXPECT_EQ(mostrati, 0);
    // These are the rows of the first run, which cancelling the second does not undo.
    EXPECT_EQ(produttori(), 2000);
    // The controls must be unlocked after a cancelled run just as after a completed one.
    EXPECT_TRUE(f.CmdImporta->isEnabled());
    EXPECT_FALSE(f.inCorso());
}

// Swaps the shared preview and printer services for fakes that record what they receive, so the
// listing window can be driven without a real printer.
class FinestraListato : public ::testing::Test
{
protected:
    // The member initialiser copies the services before the body replaces the pointers; taken
    // later, the copy would hold the fakes.
    FinestraListato()
        : originali(Stampa::servizi())
    {
        Avvio::ValoriInizialiFinestraPrincipale(GLOBALI::stato(), QString());
        // Set after the start values, so that they cannot overwrite it.
        GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
        Stampa::servizi().anteprima = &anteprima;
        Stampa::servizi().stampanti = &stampanti;
        Stampa::ImpostaStampanteAttuale(QString());
        // ROSSI's single movement, 1000 kg of olives, is the source of the total checked after the
        // preview. BIANCHI has none.
        a.db().executeScript(QStringLiteral(
            "DELETE FROM Produttori; DELETE FROM Movimenti;"
            "INSERT INTO Produttori (Codice, Cognome, Nome, Autofattura) VALUES "
            "(1, 'ROSSI', 'MARIO', 'SI'), (2, 'BIANCHI', 'ANNA', 'NO');"
            "INSERT INTO Movimenti (NMovimento, ClienteID, \"Kg Olive\", \"Kg Olio\", Stato) "
            "VALUES (1, 1, 1000, 150, 'MOLITO');"));
    }
    ~FinestraListato() override
    {
        // The fakes are members of this fixture, so the shared services must stop pointing at them
        // before they are destroyed.
        Stampa::servizi() = originali;
        Stampa::ImpostaStampanteAttuale(QString());
    }

    ArchivioAnagrafiche a;
    AnteprimaFinta anteprima;
    StampantiFinte stampanti;
    Stampa::ServiziStampa originali;
};

TEST_F(FinestraListato, ControlliPerRegistro)
{
    // What the window must offer for one registry: the number of sort orders and which of the
    // three optional boxes appears. Producers have a fourth order; for SANSIFICI and VETTORI no
    // box is shown.
    struct Caso
    {
        const char *registro;
        int voci;
        bool produttori, fornitori, clienti;
    };
    const Caso casi[] = {{"PRODUTTORI", 4, true, false, false},
                         {"FORNITORI", 3, false, true, false},
                         {"CLIENTI ESTERNI", 3, false, false, true},
                         {"SANSIFICI", 3, false, false, false},
                         {"VETTORI", 3, false, false, false}};
    for (const Caso &c : casi) {
        // Adds the registry to any failure message, since the same checks run for five of them.
        SCOPED_TRACE(c.registro);
        FrmStampaAnagrafica f(QString::fromLatin1(c.registro));
        EXPECT_EQ(f.windowTitle(), " Stampa Anagrafica");
        // The registry name is put in small letters inside the sentence: "CLIENTI ESTERNI" gives
        // "Stampa Anagrafica clienti esterni ordinata per :".
        EXPECT_EQ(f.LblDescrizione->text(), "Stampa Anagrafica " +
                                                QString::fromLatin1(c.registro).toLower() +
                                                " ordinata per :");
        EXPECT_EQ(f.CmbOrdina->count(), c.voci);
        EXPECT_FALSE(f.CmbOrdina->isEditable());
        EXPECT_EQ(f.CmbOrdina->currentText(), "Ragione Sociale");
        EXPECT_EQ(!f.ChkTotaliProduttori->isHidden(), c.produttori);
        EXPECT_EQ(!f.ChkFornitoreCampiCalcolati->isHidden(), c.fornitori);
        EXPECT_EQ(!f.ChkTotOlioAcquistato->isHidden(), c.clienti);
        if (c.produttori)
            fotografa(f, "FrmStampaAnagrafica");
    }
    // A name that is not a known registry makes the constructor throw, so no window comes into
    // being for it.
    EXPECT_THROW(FrmStampaAnagrafica f(QStringLiteral("Produttori; --")), std::invalid_argument);
}

// F11 shows the preview and keeps the window open for another choice; F12 prints and closes it.
TEST_F(FinestraListato, AnteprimaRestaStampaChiude)
{
    FrmStampaAnagrafica f(QStringLiteral("PRODUTTORI"));
    f.show();
    // With this box ticked the preview also stores the totals in Produttori, which is why the
    // table is read back below.
    f.ChkTotaliProduttori->setChecked(true);
    QTest::keyClick(&f, Qt::Key_F11);
    ASSERT_EQ(anteprima.mostrati.size(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT TotOliveMolite FROM Produttori WHERE Codice = "
                                         "1"))
                  .toDouble(),
              1000);

    QTest::mouseClick(f.CmdGuida, Qt::LeftButton);
    EXPECT_TRUE(a.messaggi.contiene("Guida in linea non disponibile"));

    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_EQ(stampanti.lavori.size(), 1);
    EXPECT_FALSE(f.isVisible());
    // Printing ends the dialog as accepted, so a caller can tell it from a window simply closed.
    // The object is local and can still be asked after closing.
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

} // namespace
