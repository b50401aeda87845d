// The archive windows of the hand-over documents and of the producers' receipts: browsing
// writes nothing, the range reprint stops at the final number, a correction stores its printed
// totals, the print form follows the kind, a receipt deleted frees its lots.
#include "ArchivioSansa.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "pomace/CessioneSansa.h"
#include "pomace/ui/ComandiSansa.h"
#include "pomace/ui/FrmArchivioCessioneSansa.h"
#include "pomace/ui/FrmArchivioRicevuteProduttori.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using CessioneSansa::Tipo;

// Each test gets its own archive. SetUp fills it through the archive's own connection, then opens
// the file as the program's current archive, which is what the windows read. A test arms a script
// with AttesaModale, opens the window by name, and judges the outcome from the recorded prints,
// the scripted messages and the database.
class FinestreCessione : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The open archive and the globals outlive a single test, so both are reset before this
        // test's paths and rows go in.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = archivio.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        // The tables start empty so that counters such as "1 di 4" depend on the documents added
        // below and nothing else.
        archivio.db().execute(QStringLiteral("DELETE FROM DocCessioneSansa"));
        archivio.db().execute(QStringLiteral("DELETE FROM RicevuteProduttori"));
        archivio.produttore(7, QStringLiteral("ROSSI"), QStringLiteral("ANNA"));
        // The series comes back in the prints as "/A", as in "S5/A"; the receipt form and the
        // producer's invoice must print without it.
        archivio.imposta(QStringLiteral("Serie_AUTOCESSIONESANSA"), QStringLiteral("A"));
        // Stored totals that disagree with the rows: showing must not rewrite them.
        documento(Tipo::Autofattura, 5, QDate(2024, 11, 10), 99);
        // The receipt form has number 0 and a date between self-invoices 5 and 6. In date order
        // the archive therefore reads 5, receipt, 6, 9, and a reprint from 5 to 6 has to take the
        // unnumbered form along.
        documento(Tipo::Ricevuta, 0, QDate(2024, 11, 11), 99);
        documento(Tipo::Autofattura, 6, QDate(2024, 11, 12), 99);
        // Number 9 lies beyond the final number 6 used in the reprint test, so printing it would
        // show that the range did not stop.
        documento(Tipo::Autofattura, 9, QDate(2024, 11, 13), 99);
        // A fifth document that the self-invoice window must leave out: its counter says 4, while
        // the invoice window counts this one alone.
        documento(Tipo::Fattura, 0, QDate(2024, 11, 12), 99);
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        // The print services keep a bare pointer to a member of this fixture; TearDown has to
        // clear it before the member is destroyed.
        Stampa::servizi().stampanti = &stampanti;
        // The tests open windows by name through ComandiFinestre, so the pomace commands are
        // registered before a test body runs.
        ComandiSansa::registra();
    }
    // Undoes SetUp while the members still exist: the pointer to the fake printers goes first, and
    // the archive is closed before the object that owns its folder is destroyed.
    void TearDown() override
    {
        Stampa::servizi().stampanti = nullptr;
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    // Writes a document whose first row is worth 52,50 plus 11,55 VAT, 64,05 in all, while its
    // three stored totals equal `totale`. With 99 passed in, a test can tell whether a window
    // shows the rows' figures or the stored ones.
    void documento(Tipo tipo, qint32 numero, const QDate &data, double totale)
    {
        CessioneSansa::Documento d;
        d.tipo = tipo;
        d.numero = numero;
        d.data = data;
        d.produttore = 7;
        d.righe[0] = {true, 150, QStringLiteral("SANSA"), 0.35, 22.0};
        // The third row has a description and no quantity. It must still print, at DESCRIZIONE[3],
        // because the print arrays count rows from 1 and `righe` from 0.
        d.righe[2].descrizione = QStringLiteral("DI AGRICOLTURA BIOLOGICA");
        d.totImponibile = d.totIva = d.totDoc = totale;
        // A self-invoice is written from inside Progressivi::memorizza, so its number is
        // registered in the series together with the row. The other kinds take no number from the
        // mill's series and are written directly.
        if (tipo == Tipo::Autofattura)
            Progressivi::memorizza(archivio.db(), CessioneSansa::serie(archivio.db()),
                                   {data, numero, false, false},
                                   [&](qint32) { CessioneSansa::scrivi(archivio.db(), d); });
        else
            CessioneSansa::scrivi(archivio.db(), d);
    }
    // Hashes the archive file's bytes, so a rewrite that leaves the visible values alike but
    // changes the file is noticed too. A file that cannot be opened gives an empty array.
    QByteArray impronta()
    {
        QFile f(archivio.archivioCampagna());
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }
    // The connection the windows use, not the one in `archivio`; it is valid from the end of SetUp
    // until the current archive is closed.
    db::Database &db() { return ArchivioAperto::corrente().database(); }

    ArchivioSansa archivio;
    MessaggiScriptati messaggi;
    StampantiFinte stampanti;
};

// Browsing and a range reprint write nothing; the counter, the producer and the printed totals
// show; the range stops at the final number; each document prints in its kind's form.
TEST_F(FinestreCessione, AutofattureSfoglioEStampaIntervallo)
{
    // Taken before the window opens and compared at the end, after browsing, a preview and four
    // prints.
    const QByteArray prima = impronta();
    QStringList stampate;
    // The script has to be armed before ComandiFinestre::apri, further down, since it runs while
    // the window is open. The window is closed from inside it, and aspetta() is asserted before
    // the recorded prints are judged.
    auto attesa = AttesaModale::su<FrmArchivioCessioneSansa>([&](FrmArchivioCessioneSansa *f) {
        fotografa(f, QStringLiteral("FrmArchivioAutofattureCessioneSansa"));
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        // Replaces the window's print step with a recorder. An entry is "A" for a preview or "S"
        // for a print, then number and series, kind, and whether prices include VAT: "S5/A
        // AUTOFATTURA netti".
        f->stampa = [&](DocumentoStampa &d, Tipo tipo, bool ivaInclusa, bool anteprima) {
            stampate << QStringLiteral("%1%2%3 %4 %5")
                            .arg(anteprima ? QStringLiteral("A") : QStringLiteral("S"), d.NDOC,
                                 d.SERIEDOC, CessioneSansa::testo(tipo),
                                 ivaInclusa ? QStringLiteral("ivainclusa")
                                            : QStringLiteral("netti"));
            EXPECT_EQ(d.DESCRIZIONE[3], QStringLiteral("DI AGRICOLTURA BIOLOGICA"));
            return true;
        };
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Autofattura 1 di 4"));
        EXPECT_EQ(f->Destinatario->TxtCognome->text(), QStringLiteral("ROSSI"));
        EXPECT_TRUE(f->Destinatario->TxtCognome->isReadOnly());
        // 150 x 0,35 = 52,50 and 22% of it is 11,55, total 64,05: the figures come from the rows,
        // although 99 is stored in each total.
        EXPECT_EQ(f->TxtTotImponibile->text(), QStringLiteral("52,50"));
        EXPECT_EQ(f->TxtTotIva->text(), QStringLiteral("11,55"));
        EXPECT_EQ(f->TxtTotAutofattura->text(), QStringLiteral("64,05"));
        // F11 is the preview key and gives the first recorded entry, "A5/A".
        QTest::keyClick(f, Qt::Key_F11);

        // A final number that is not a number keeps the dialog open, printing nothing.
        auto errato = AttesaModale::su<FrmArchivioAutofattureCessioneSansaStampa>(
            [&](FrmArchivioAutofattureCessioneSansaStampa *d) {
                // The dialog starts on the single print, where the final number has no use; its
                // box is enabled once the multiple print is chosen.
                EXPECT_FALSE(d->TxtNumeroFinale->isEnabled());
                d->OptStampaMultipla->setChecked(true);
                EXPECT_TRUE(d->TxtNumeroFinale->isEnabled());
                d->TxtNumeroFinale->setText(QStringLiteral("sei"));
                QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
                EXPECT_TRUE(d->isVisible());
                // The same dialog accepts the corrected number. The leading zero is harmless: "06"
                // is read as 6.
                d->TxtNumeroFinale->setText(QStringLiteral("06"));
                QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
            });
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(errato->eseguita());
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Numero Autofattura Finale non valido!")));
        // After a range the window stays on the last document printed, number 6, which is third
        // because the receipt form counts as second.
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Autofattura 3 di 4"));

        // The second dialog is confirmed with its starting choice, so it prints the current
        // document alone: number 6 once more.
        auto singola = AttesaModale::su<FrmArchivioAutofattureCessioneSansaStampa>(
            [](FrmArchivioAutofattureCessioneSansaStampa *d) {
                QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
            });
        QTest::mouseClick(f->CmdStampa, Qt::LeftButton);
        EXPECT_TRUE(singola->eseguita());
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioAutofattureCessioneSansa"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    // In order: the F11 preview, the range 5, receipt form, 6, and the single reprint of 6. The
    // receipt form shows no number and prices including VAT.
    EXPECT_EQ(stampate, (QStringList{QStringLiteral("A5/A AUTOFATTURA netti"),
                                     QStringLiteral("S5/A AUTOFATTURA netti"),
                                     QStringLiteral("S RICEVUTA ivainclusa"),
                                     QStringLiteral("S6/A AUTOFATTURA netti"),
                                     QStringLiteral("S6/A AUTOFATTURA netti")}));
    // The connection is closed before hashing, so that whatever it still has to write on closing
    // is counted as well.
    ArchivioAperto::corrente().chiudi();
    EXPECT_EQ(impronta(), prima);
}

// The invoice archive holds only producers' invoices; a correction is checked, then stored
// with the totals its print computes; delete asks, then asks again for an exported one.
TEST_F(FinestreCessione, FattureCorrezioneEdEliminazione)
{
    // Marks the invoice as exported before the window reads it, which is what makes the deletion
    // ask its second question.
    db().execute(QStringLiteral("UPDATE DocCessioneSansa SET Flag_Export = 1 WHERE TIPODOC = "
                                "'FATTURA'"));
    QStringList stampate;
    auto attesa = AttesaModale::su<FrmArchivioCessioneSansa>([&](FrmArchivioCessioneSansa *f) {
        // The brackets make an empty number visible: the producer's invoice numbered 0 is recorded
        // as "[]".
        f->stampa = [&](DocumentoStampa &d, Tipo tipo, bool, bool) {
            stampate
                << QStringLiteral("[%1%2] %3").arg(d.NDOC, d.SERIEDOC, CessioneSansa::testo(tipo));
            return true;
        };
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        // Producer 99 was never added. F12 must refuse the correction and print nothing, leaving
        // the window in correction so that the code can be put right.
        f->Destinatario->txtcodice->setText(QStringLiteral("99"));
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il produttore 99 non è in archivio")));
        EXPECT_TRUE(stampate.isEmpty());
        f->Destinatario->txtcodice->setText(QStringLiteral("7"));
        // The values are typed key by key rather than set, because the window's key handling is
        // under test: the dot in "0.038" has to arrive as a comma.
        for (auto [casella, testo] :
             {std::pair{f->TxtQta[0], "1000"}, std::pair{f->TxtPrezzoU[0], "0.038"},
              std::pair{f->TxtAliquota[0], "10"}}) {
            casella->clear();
            QTest::keyClicks(casella, QString::fromLatin1(testo));
        }
        EXPECT_EQ(f->TxtPrezzoU[0]->text(), QStringLiteral("0,038"));
        // 1000 x 0,038 = 38,00, plus 10% VAT 3,80, makes 41,80; the total follows the boxes before
        // anything is stored.
        EXPECT_EQ(f->TxtTotAutofattura->text(), QStringLiteral("41,80"));
        QTest::keyClick(f, Qt::Key_F12);

        // The answers are queued in the order of the questions: yes to the deletion, no to the
        // warning about the export. The second answer must keep the document.
        messaggi.rispondiSi();
        messaggi.rispondiNo();
        QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
        EXPECT_TRUE(messaggi.contiene(QStringLiteral(
            "Il documento è già stato esportato in contabilità. Eliminarlo comunque?")));
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 1"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioFattureCessioneSansa"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_EQ(stampate, QStringList{QStringLiteral("[] FATTURA")});
    // The stored 99 has given way to the computed totals in all three columns. SQLite writes a
    // real number as text with its decimal point, hence "38.0".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TotImponibile || '/' || TotIVA || '/' || TotDoc "
                                         "FROM DocCessioneSansa WHERE TIPODOC = 'FATTURA'"))
                  .toString(),
              QStringLiteral("38.0/3.8/41.8"));
    // The self-invoices were not touched.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocCessioneSansa WHERE TotDoc = 99"))
                  .toLongLong(),
              4);
}

// A receipt deleted from its archive frees exactly its lots and releases its number; the
// reprint leaves the number line out; the totals are the rows' figures.
TEST_F(FinestreCessione, RicevutaEliminataLiberaILotti)
{
    const auto serie = Progressivi::serieDocumento(db(), Progressivi::Famiglia::RicevutaAcquisto,
                                                   QStringLiteral("RicevuteProduttori"));
    // The receipts' IDs are 11 and 12, their numbers 1 and 2. Keeping them apart shows whether
    // lots are freed by ID, as they must be, or by number.
    for (qint32 n : {1, 2})
        Progressivi::memorizza(db(), serie, {QDate(2024, 11, 10 + n), n, true, false}, [&](qint32) {
            db().execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                        "CodProduttore, Quantita1, Descrizione1, Prezzo1, "
                                        "Aliquota1) VALUES (?, ?, ?, 7, 1, 'SANSA', 0.125, "
                                        "'50')"),
                         {10 + n, n, QDate(2024, 11, 10 + n)});
        });
    // Lots 1 and 2 belong to receipt 11, lot 3 to receipt 12, which must keep it.
    for (qint64 n : {1, 2, 3})
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                    "IDRICEVUTAPRODUTTORE) VALUES (?, 7, ?)"),
                     {n, n == 3 ? 12 : 11});
    QList<bool> numeri;
    auto attesa =
        AttesaModale::su<FrmArchivioRicevuteProduttori>([&](FrmArchivioRicevuteProduttori *f) {
            fotografa(f, QStringLiteral("FrmArchivioRicevuteProduttori"));
            EXPECT_LE(f->frameGeometry().width(), 1366);
            EXPECT_LE(f->frameGeometry().height(), 768);
            f->stampa = [&](DocumentoStampa &d, bool stampaNumero, bool) {
                numeri << stampaNumero;
                EXPECT_EQ(d.Mittente_Riga1, QStringLiteral("7 ROSSI ANNA"));
                return true;
            };
            EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
            // 1 x 0,125 gives 0,12 with halves to even; VAT at 50% is 0,0625, shown as 0,06. The
            // total is 0,1875 rounded once to 0,19, not the sum of the two rounded figures, 0,18.
            EXPECT_EQ(f->TxtTotImponibile->text(), QStringLiteral("0,12"));
            EXPECT_EQ(f->TxtTotIva->text(), QStringLiteral("0,06"));
            EXPECT_EQ(f->TxtTotRicevuta->text(), QStringLiteral("0,19"));
            QTest::keyClick(f, Qt::Key_F11);
            QTest::keyClick(f, Qt::Key_F12);
            // A single no leaves the receipt in place; the yes queued afterwards deletes it, and
            // the window moves to the one that remains.
            messaggi.rispondiNo();
            QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
            EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 2"));
            messaggi.rispondiSi();
            QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
            EXPECT_TRUE(messaggi.contiene(QStringLiteral("Eliminare la ricevuta corrente?")));
            EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ricevuta 1 di 1"));
            QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
        });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioRicevuteProduttori"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_EQ(numeri, (QList<bool>{false, false}));
    // The inner SELECT puts the lots in order before they are joined. Lots 1 and 2 go back to 0,
    // the value for no receipt, and lot 3 keeps 12.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat(IDRICEVUTAPRODUTTORE) FROM (SELECT "
                                         "IDRICEVUTAPRODUTTORE FROM Movimenti ORDER BY "
                                         "NMovimento)"))
                  .toString(),
              QStringLiteral("0,0,12"));
    EXPECT_FALSE(Progressivi::documentoConNumero(db(), serie, QDate(2024, 11, 11), 1));
}

// An empty receipts archive: the seven document buttons are disabled, the list stays at hand
// and opens on the receipts' list.
TEST_F(FinestreCessione, RicevuteArchivioVuotoListaDisponibile)
{
    std::vector<int> tipi;
    // Stands in for the documents' list and notes the kind it is asked to open. It holds a
    // reference to the local `tipi`, so it is replaced with an empty handler at the end of the
    // test.
    ElencoDocumenti::registra(
        [&](QWidget *, const ElencoDocumenti::Apertura &a) { tipi.push_back(a.tipo); });
    auto attesa =
        AttesaModale::su<FrmArchivioRicevuteProduttori>([&](FrmArchivioRicevuteProduttori *f) {
            EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ricevuta 0 di 0"));
            // The button's name is added to the failure message, since the same check runs for
            // seven of them.
            for (QPushButton *b : {f->CmdStampa, f->CmdAnteprima, f->CmdModifica, f->cmdelimina,
                                   f->CmdRicerca, f->CmdAvanti, f->CmdIndietro})
                EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
            EXPECT_TRUE(f->CmdVisualizza->isEnabled());
            QTest::mouseClick(f->CmdVisualizza, Qt::LeftButton);
            QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
        });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioRicevuteProduttori"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_EQ(tipi, std::vector<int>{11});
    ElencoDocumenti::registra({});
}

} // namespace
