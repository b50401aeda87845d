// The pomace invoice archive window: browsing writes nothing, a correction stores its printed
// totals and its number through the series, the print-range dialog and the range print, delete.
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
#include "pomace/FattureSansa.h"
#include "pomace/ui/ComandiSansa.h"
#include "pomace/ui/FrmArchivioFattureSansa.h"
#include "pomace/ui/FrmStampaDocumenti.h"

#include <QCryptographicHash>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test drives the real window over an archive holding three invoices. The window's work runs
// inside the call that opens it, so the callback given to AttesaModale is registered first and
// does the clicking; checks on the database follow once the window has closed.
class FinestraFattureSansa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The open archive and GLOBALI are shared by the whole process, so both are reset here and
        // again in TearDown to keep one test's state out of the next.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = archivio.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        // The counters such as "Fattura 1 di 3" and the numbers proposed later hold only if the
        // three invoices below are alone in the table.
        archivio.db().execute(QStringLiteral("DELETE FROM FatturaScaricoSansa"));
        // Plant and customer share code 4 on purpose: the name shown can then be right only if the
        // reason (CS or CE) chooses the table it is looked up in.
        archivio.sansificio(4, QStringLiteral("OLEARIA SUD"));
        archivio.cliente(4, QStringLiteral("AZIENDA CAMPI"));
        // As the run stores them; the first with totals not rounded to cents.
        fattura(1, QDate(2024, 11, 10), QStringLiteral("CS"), 100.3149);
        fattura(2, QDate(2024, 11, 12), QStringLiteral("CE"), 20);
        fattura(3, QDate(2024, 11, 20), QStringLiteral("CS"), 20);
        // The window works on a second connection to the same file, separate from the one the
        // fixture uses to insert the rows.
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        // The services keep a plain pointer to a member of this fixture, so TearDown must clear it
        // before the fixture is destroyed.
        Stampa::servizi().stampanti = &stampanti;
        ComandiSansa::registra();
    }
    void TearDown() override
    {
        Stampa::servizi().stampanti = nullptr;
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    // Inserts through the series rather than with a bare INSERT, so the number is also known to
    // Progressivi; the checks for used and released numbers depend on it. VAT and document total
    // are stored as 0, which means any other figure the window shows has been worked out from the
    // row.
    void fattura(qint32 numero, const QDate &data, const QString &causale, double imponibile)
    {
        Progressivi::memorizza(
            archivio.db(), FattureSansa::serie(archivio.db()), {data, numero, true, false},
            [&](qint32 n) {
                archivio.db().execute(
                    QStringLiteral("INSERT INTO FatturaScaricoSansa (NFattura, Data, "
                                   "CausaleScarico, IdSansificio, Descrizione, Quantita, PrezzoU, "
                                   "IVA, TotImponibile, TotIVA, TotDoc) VALUES (?, ?, ?, 4, "
                                   "'SANSA', 1000, 0.1003149, '10', ?, 0, 0)"),
                    {n, data, causale, imponibile});
            });
    }
    // Hashes the whole archive file, so a change in any table shows, not just one in the invoices.
    QByteArray impronta()
    {
        QFile f(archivio.archivioCampagna());
        return f.open(QIODevice::ReadOnly)
                   ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
                   : QByteArray();
    }
    // The window's connection, to be used for checks after it closes; archivio.db() is the
    // fixture's own.
    db::Database &db() { return ArchivioAperto::corrente().database(); }

    ArchivioSansa archivio;
    MessaggiScriptati messaggi;
    StampantiFinte stampanti;
};

// Showing and browsing every invoice writes nothing; the totals shown are the printed ones.
TEST_F(FinestraFattureSansa, SfogliareNonScrive)
{
    // Taken after SetUp has opened the archive, so only the window's work and the closing of the
    // archive are compared.
    const QByteArray prima = impronta();
    auto attesa = AttesaModale::su<FrmArchivioFattureSansa>([&](FrmArchivioFattureSansa *f) {
        fotografa(f, QStringLiteral("FrmArchivioFattureSansa"));
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 3"));
        EXPECT_EQ(f->TxtCognome->text(), QStringLiteral("OLEARIA SUD"));
        EXPECT_TRUE(f->TxtCognome->isReadOnly());
        // 1000 x 0,1003149 gives 100,3149, printed as 100,31; 10% of it is 10,03 and the sum
        // 110,34.
        EXPECT_EQ(f->TxtTotImponibile->text(), QStringLiteral("100,31"));
        EXPECT_EQ(f->TxtTotIva->text(), QStringLiteral("10,03"));
        EXPECT_EQ(f->TxtTotDocumento->text(), QStringLiteral("110,34"));
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        // Same code 4 as the first invoice, but reason CE takes the name from the customers.
        EXPECT_EQ(f->TxtCognome->text(), QStringLiteral("AZIENDA CAMPI"));
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        // One click more than there are invoices: on the last one the button must stay at 3 of 3.
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 3 di 3"));
        QTest::mouseClick(f->CmdIndietro, Qt::LeftButton);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioFattureSansa"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    // Closed before hashing, so that anything written on closing is caught too.
    ArchivioAperto::corrente().chiudi();
    EXPECT_EQ(impronta(), prima);
}

// A correction is checked, its number must be free in the series, and it stores the printed
// totals of its rows; delete asks with No as default and releases the number.
TEST_F(FinestraFattureSansa, CorrezioneEdEliminazione)
{
    auto attesa = AttesaModale::su<FrmArchivioFattureSansa>([&](FrmArchivioFattureSansa *f) {
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        f->TxtNDoc->setText(QStringLiteral("2"));
        // Moving on is what stores a correction; when the number is refused the window must stay
        // on the same invoice.
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il numero 2 è già usato")));
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 3"));
        // Drops the refusal so that the later checks see only new messages.
        messaggi.pulisci();
        f->TxtNDoc->setText(QStringLiteral("7"));
        // 1 x 0,125 rounds half to even to 0,12, VAT is 0,01 and the total 0,13; rounding half up
        // would give 0,14.
        f->TxtQuantita[0]->setText(QStringLiteral("1"));
        f->TxtPrezzoUnitario[0]->setText(QStringLiteral("0,125"));
        EXPECT_EQ(f->TxtTotDocumento->text(), QStringLiteral("0,13"));
        // The answer is queued before the click because the question is asked during it.
        messaggi.rispondiSi();
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        // With 2 and 3 still in use, moving 1 to 7 leaves 1 and 4 to 6 empty.
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Correggendo il numero 1 in 7 i numeri 1, "
                                                     "4–6 restano senza documento. Continuare?")));
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 2 di 3"));

        messaggi.rispondiNo();
        QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 2 di 3"));
        messaggi.rispondiSi();
        QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Eliminare la Fattura Corrente ?")));
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 2"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioFattureSansa"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    // Joined as text so that an unrounded amount, such as 0.125, would show.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TotImponibile || '/' || TotIVA || '/' || TotDoc "
                                         "FROM FatturaScaricoSansa WHERE NFattura = 7"))
                  .toString(),
              QStringLiteral("0.12/0.01/0.13"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM FatturaScaricoSansa WHERE "
                                         "NFattura = 2"))
                  .toLongLong(),
              0);
    // One past the highest number, 7: the gaps left by the correction and the deletion are not
    // offered again.
    EXPECT_EQ(FattureSansa::proponiNumero(db()), 8);
    // The row being gone is not enough: the series must no longer hold number 2 either.
    EXPECT_FALSE(
        Progressivi::documentoConNumero(db(), FattureSansa::serie(db()), QDate(2024, 11, 12), 2));
}

// The dialog's own cases, then the current invoice and a range printed in date and number
// order, each its own print; an empty range is said.
TEST_F(FinestraFattureSansa, StampaCorrenteEPeriodo)
{
    // One dialog serves all the cases, so each opening must start again from the current-invoice
    // option and empty dates, whatever the previous case left.
    FrmStampaDocumenti dialogo;
    struct Caso
    {
        const char *nome;
        bool periodo;
        QString dal, al;
        bool annulla;
        // 1 when the print is confirmed, 2 when the dialog is cancelled.
        int esito;
        bool messaggio;
    };
    // Dates count only with the range option, so "x" passes for the current invoice. A reversed
    // range is accepted without a message, while 31/02/2024 is refused and leaves the dialog open
    // to be cancelled.
    const Caso casi[] = {
        {"corrente", false, QStringLiteral("x"), QString(), false, 1, false},
        {"periodo", true, QStringLiteral("01/11/2024"), QStringLiteral("15/11/2024"), false, 1,
         false},
        {"periodo capovolto", true, QStringLiteral("30/11/2024"), QStringLiteral("01/11/2024"),
         false, 1, false},
        {"data errata poi annulla", true, QStringLiteral("31/02/2024"),
         QStringLiteral("01/11/2024"), true, 2, true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        auto attesa = AttesaModale::su<FrmStampaDocumenti>([&](FrmStampaDocumenti *d) {
            EXPECT_TRUE(d->Option1->isChecked());
            // The slashes are removed first, since a box holding only separators and blanks counts
            // as empty.
            EXPECT_TRUE(d->TxtDallaData->text().remove(QLatin1Char('/')).trimmed().isEmpty());
            if (c.periodo)
                QTest::mouseClick(d->OptStampaDocumentiDallaDataAllaData, Qt::LeftButton);
            d->TxtDallaData->setText(c.dal);
            d->TxtAllaData->setText(c.al);
            QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
            if (c.annulla)
                QTest::mouseClick(d->CmdAnnulla, Qt::LeftButton);
        });
        EXPECT_EQ(dialogo.ShowForm(), c.esito);
        EXPECT_TRUE(attesa->eseguita());
        // Messages are not cleared between cases, so the one case that expects this message has to
        // stay last.
        EXPECT_EQ(messaggi.contiene(QStringLiteral("Data non valida")), c.messaggio);
        if (c.esito == 1) {
            EXPECT_EQ(dialogo.StampaDocumentiDallaDataAllaData, c.periodo);
            if (c.periodo) {
                // The dates come back as typed: the reversed range is not swapped here.
                EXPECT_EQ(dialogo.DallaData, c.dal);
                EXPECT_EQ(dialogo.AllaData, c.al);
            }
        }
    }

    QStringList stampate;
    auto attesa = AttesaModale::su<FrmArchivioFattureSansa>([&](FrmArchivioFattureSansa *f) {
        // Stands in for the printer and notes each invoice as A (preview) or S (print) followed by
        // its number.
        f->stampa = [&](DocumentoStampa &d, bool anteprima) {
            stampate << (anteprima ? QStringLiteral("A") : QStringLiteral("S")) + d.NDOC;
            return true;
        };
        QTest::keyClick(f, Qt::Key_F11);
        // Must exist before F12 is pressed, because the dialog opens and closes within that key
        // press.
        auto corrente = AttesaModale::su<FrmStampaDocumenti>(
            [](FrmStampaDocumenti *d) { QTest::mouseClick(d->CmdStampa, Qt::LeftButton); });
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(corrente->eseguita());
        // The limits are the dates of the first and the last invoice, so both ends must be
        // included for all three to print.
        auto periodo = AttesaModale::su<FrmStampaDocumenti>([](FrmStampaDocumenti *d) {
            d->OptStampaDocumentiDallaDataAllaData->setChecked(true);
            d->TxtDallaData->setText(QStringLiteral("10/11/2024"));
            d->TxtAllaData->setText(QStringLiteral("20/11/2024"));
            QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
        });
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(periodo->eseguita());
        auto vuoto = AttesaModale::su<FrmStampaDocumenti>([](FrmStampaDocumenti *d) {
            d->OptStampaDocumentiDallaDataAllaData->setChecked(true);
            d->TxtDallaData->setText(QStringLiteral("01/12/2024"));
            d->TxtAllaData->setText(QStringLiteral("31/12/2024"));
            QTest::mouseClick(d->CmdStampa, Qt::LeftButton);
        });
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(vuoto->eseguita());
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Nessun documento trovato")));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(QStringLiteral("FrmArchivioFattureSansa"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    // A1 comes from F11, the first S1 from printing the current invoice, and S1, S2, S3 from the
    // range; the December range adds nothing.
    EXPECT_EQ(stampate,
              (QStringList{QStringLiteral("A1"), QStringLiteral("S1"), QStringLiteral("S1"),
                           QStringLiteral("S2"), QStringLiteral("S3")}));
}

} // namespace
