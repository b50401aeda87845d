// The milling invoice windows offscreen: a batch run of two invoices confirmed, the withdrawal
// document's presets, the cancellation's question, and the archive browsed, corrected and empty.
#include "ArchivioFatture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/ui/FrmAnnullaFatturazione.h"
#include "invoicing/ui/FrmArchivioFattureMolitura.h"
#include "invoicing/ui/FrmFatturaMoliture.h"
#include "support/MessaggiScriptati.h"
#include <QCryptographicHash>
#include <QFile>
#include <QLabel>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test drives a real window against an archive built by the fixture. Two connections reach
// the same season file: the windows go through the shared ArchivioAperto, while the tests seed and
// check rows through a.db(). The two lots belong to different producers, so a run over both gives
// two invoices. Answers to message boxes are scripted through m before the key or click that
// raises them.
class FinestreFatture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        a.produttore(10, QStringLiteral("ROSSI"), QStringLiteral("111"));
        a.produttore(20, QStringLiteral("VERDI"), QStringLiteral("222"));
        a.lotto(1, 10, QDate(2016, 11, 10), QStringLiteral("DENARO"), 1000);
        a.lotto(2, 20, QDate(2016, 11, 12), QStringLiteral("NATURA"), 800, 0, 30);
        // The open archive and the globals are process-wide, so whatever an earlier test left is
        // dropped before this test's paths and date are set.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        // The working date fixes what the windows propose, here an invoice date of 30/11/2016,
        // whatever day the tests run on.
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 30);
        GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
        ArchivioAperto::corrente().apri(
            db::Database::open(a.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    }
    void TearDown() override
    {
        // The shared connection is closed here because the fixture's own archive is destroyed only
        // after TearDown returns.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    ArchivioFatture a;
    MessaggiScriptati m;
};

TEST_F(FinestreFatture, CorsaDiDueFattureConfermataChiudeLaFinestra)
{
    FrmFatturaMoliture w;
    QStringList stampate;
    // Stands in for the printer: it records each document's number in printing order and returns
    // true, so the run goes on as if the page had come out.
    w.stampa = [&](DocumentoStampa &d) {
        stampate << d.NDOC;
        return true;
    };
    w.show();
    // Called directly instead of waiting for the timer to fire, so the boxes are already filled
    // when the next lines read them.
    w.Timer1_Timer();
    EXPECT_EQ(w.TxtUltimo->text(), QStringLiteral("1"));
    EXPECT_EQ(w.TxtDataFattura->text(), QStringLiteral("30/11/2016"));
    EXPECT_EQ(w.TxtPrezzoMolituraOlive0->text(), QStringLiteral("0,12"));
    EXPECT_EQ(w.TxtTipoOliveA->text(), QStringLiteral("PER MOLITURA OLIVE Comun VS/CONTO "));
    // Starting from 1 November takes in both lots, milled on the 10th and the 12th.
    w.TxtDataFrom->setText(QStringLiteral("01/11/2016"));
    // The answer must be in place before F12, because the question is asked and answered inside
    // the key click, which returns only once the run is over.
    m.rispondiSi();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(m.contiene(QStringLiteral("avvenuta correttamente?")));
    EXPECT_EQ(stampate, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 2);
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
    EXPECT_EQ(a.marca(2), QStringLiteral("SI"));
}

// A start number typed past the series' next one is asked about, naming the hole: No leaves
// nothing printed and the box offering the next number, which the window then counts as its
// own proposal (no question again).
TEST_F(FinestreFatture, InizioDigitatoOltreIlProssimoChiedeEPropone)
{
    FrmFatturaMoliture w;
    QStringList stampate;
    w.stampa = [&](DocumentoStampa &d) {
        stampate << d.NDOC;
        return true;
    };
    w.show();
    w.Timer1_Timer();
    w.TxtDataFrom->setText(QStringLiteral("01/11/2016"));
    // The archive holds no invoice, so the next number is 1 and starting from 20 would leave 1 to
    // 19 unused.
    w.TxtUltimo->setText(QStringLiteral("20"));
    m.rispondiNo();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 20 i numeri "
                                          "1–19 restano senza documento. Continuare?")));
    EXPECT_TRUE(stampate.isEmpty());
    EXPECT_EQ(w.TxtUltimo->text(), QStringLiteral("1"));
    EXPECT_TRUE(w.isVisible());

    // The same window is used again with its box untouched, so this run starts from the number
    // that the refusal put back.
    m.rispondiSi();
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_TRUE(m.contiene(QStringLiteral("avvenuta correttamente?")));
    EXPECT_EQ(stampate, (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_F(FinestreFatture, PresetDelDocumentoDiRitiro)
{
    FrmFatturaMoliture w(nullptr, QStringLiteral("DDT|20|12/11/2016"));
    w.Timer1_Timer();
    // The withdrawal's day fills both ends of the period as well as the invoice date, so the run
    // is limited to that single day.
    EXPECT_EQ(w.TxtDataFrom->text(), QStringLiteral("12/11/2016"));
    EXPECT_EQ(w.TxtDataTo->text(), QStringLiteral("12/11/2016"));
    EXPECT_EQ(w.TxtDataFattura->text(), QStringLiteral("12/11/2016"));
    EXPECT_TRUE(w.OptSingoloProduttore->isChecked());
    // The producer's code is read from the item's data, not from the text the combo shows.
    EXPECT_EQ(w.CmbProduttore->currentData().toLongLong(), 20);
    EXPECT_TRUE(w.ChkStampaDettaglioMol->isChecked());
}

// An argument that is not a withdrawal's "DDT|<code>|<date>" presets nothing: no day that
// does not exist in the dates, no producer, no detail lines.
TEST_F(FinestreFatture, ArgomentoNonValidoNonPreimpostaNulla)
{
    // A window opened with an empty argument is the yardstick: its dates are compared with those
    // of each rejected argument, so the defaults are not spelled out here.
    const FrmFatturaMoliture menu(nullptr, QString());
    const auto date = [](const FrmFatturaMoliture &f) {
        return QStringList{f.TxtDataFrom->text(), f.TxtDataTo->text(), f.TxtDataFattura->text()};
    };
    // Each argument breaks one part: a code that is not a number, 31 February, a missing date, and
    // a prefix other than DDT.
    for (const char *argomento :
         {"DDT|X20|12/11/2016", "DDT|20|31/02/2016", "DDT|20", "BOLLA|20|12/11/2016"}) {
        SCOPED_TRACE(argomento);
        const FrmFatturaMoliture w(nullptr, QString::fromLatin1(argomento));
        EXPECT_EQ(date(w), date(menu));
        EXPECT_TRUE(w.OptTuttiProduttori->isChecked());
        EXPECT_FALSE(w.ChkStampaDettaglioMol->isChecked());
    }
}

TEST_F(FinestreFatture, AnnullaChiedeConIConteggi)
{
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                  "\"Data\") VALUES (1, 1, ?)"),
                   {QDate(2016, 11, 30)});
    // Only lot 1 is tied to the invoice. Lot 2 stays uninvoiced, which is why the question below
    // counts one document and one lot.
    a.db().execute(QStringLiteral("UPDATE \"Movimenti\" SET \"FATTURAMOLITURA\" = 'SI', "
                                  "\"IDFatturaMolitura\" = 1 WHERE \"NMovimento\" = 1"));
    FrmAnnullaFatturazione w;
    w.TxtDataFrom->setText(QStringLiteral("01/11/2016"));
    w.ChkAutofattureSansa->setChecked(false);
    m.rispondiNo();
    w.CmdConferma->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Verranno eliminati 1 documenti del 30/11/2016 e "
                                          "tornano da fatturare 1 lotti. Continuare?")));
    // After No the lot must still be marked as invoiced; the same click answered Yes then removes
    // the invoice and sets the mark back to NO.
    EXPECT_EQ(a.marca(1), QStringLiteral("SI"));
    m.rispondiSi();
    w.CmdConferma->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Operazione completata")));
    m.pulisci();
    EXPECT_EQ(a.marca(1), QStringLiteral("NO"));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
}

// Browsing every invoice writes nothing; a correction to a number already used is refused on
// the move, keeps what was typed, and the invoice stays as stored.
TEST_F(FinestreFatture, ArchivioScorsoECorrezioneRifiutata)
{
    for (qint32 n : {1, 2}) {
        Progressivi::memorizza(
            a.db(), FatturazioneMoliture::serie(a.db()), {QDate(2016, 11, 20), n, false, false},
            [&](qint32 numero) {
                // The stored total, 1.3, differs from quantity times price, 10 x 0.125 = 1.25. The
                // window is expected to show 1,25, so a browse that saved its own figure would
                // change the file.
                a.db().execute(
                    QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\", "
                                   "\"ProduttoreID\", \"Quantita1\", \"PrezzoU1\", "
                                   "\"Aliquota1\", \"TotImponibile\") VALUES (?, ?, 10, 10, "
                                   "0.125, 22, 1.3)"),
                    {numero, QDate(2016, 11, 20)});
            });
    }
    // Hashes the whole season file, so a write to any table shows up, not just one to the
    // invoices.
    auto impronta = [this] {
        QFile f(a.archivioCampagna());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    };
    // Taken before the window is built, so that opening it is covered as well as moving through
    // the records.
    const QByteArray prima = impronta();
    FrmArchivioFattureMolitura w;
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 2"));
    EXPECT_TRUE(w.LblTotali->text().contains(QStringLiteral("1,25")));
    w.CmdAvanti->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 2 di 2"));
    w.CmdIndietro->click();
    EXPECT_EQ(impronta(), prima);

    w.CmdModifica->click();
    w.TxtNDoc->setText(QStringLiteral("2"));
    // setText clears the modified flag and does not emit textEdited, so both are supplied by hand,
    // in this order, to look like typing.
    w.TxtNDoc->setModified(true);
    Q_EMIT w.TxtNDoc->textEdited(QStringLiteral("2"));
    // Moving on tries to store the correction first. Number 2 belongs to the second invoice, so
    // the move is refused and the window stays on the first.
    w.CmdAvanti->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Il numero 2 è già usato")));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 2"));
    EXPECT_EQ(w.TxtNDoc->text(), QStringLiteral("2"));
    EXPECT_EQ(
        a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\" WHERE \"NFattura\" = 1")),
        1);
    // The refused number is still pending in the window, so it is discarded before closing.
    w.scarta();
    w.close();
}

// With no invoice stored the archive reads "Fattura 0 di 0" and only "&Chiudi" acts, as the
// other archives: on opening an empty archive and after deleting the last invoice.
TEST_F(FinestreFatture, ArchivioVuotoFatturaZeroDiZeroEPulsantiDisabilitati)
{
    // Shared by both ways of reaching an empty archive, so they are held to the same state.
    auto soloChiudi = [](FrmArchivioFattureMolitura &w) {
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 0 di 0"));
        for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina,
                               w.CmdRicerca, w.CmdVisualizza, w.CmdAvanti, w.CmdIndietro})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(w.CmdChiudi->isEnabled());
        // F11 and F12 reach only disabled buttons: no dialog and no message (the scripted
        // message service fails the test on any message left unchecked).
        QTest::keyClick(&w, Qt::Key_F11);
        QTest::keyClick(&w, Qt::Key_F12);
    };
    {
        FrmArchivioFattureMolitura w;
        w.show();
        SCOPED_TRACE("archivio vuoto all'apertura");
        soloChiudi(w);
        w.close();
    }
    // Inserted after the first window is gone; the invoice is seen by the new window opened below.
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                  "\"Data\", \"ProduttoreID\") VALUES (1, 1, ?, 10)"),
                   {QDate(2016, 11, 30)});
    FrmArchivioFattureMolitura w;
    w.show();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
    // CmdVisualizza is left out of this list, so its state with an invoice present is not checked.
    for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina, w.CmdRicerca,
                           w.CmdAvanti, w.CmdIndietro})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    m.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(m.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM \"FattureMolitura\"")), 0);
    SCOPED_TRACE("dopo l'eliminazione dell'ultima fattura");
    // The window is not reopened: deleting the last invoice must bring it to the empty state by
    // itself.
    soloChiudi(w);
    w.close();
}

} // namespace
