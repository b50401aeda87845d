// The statement P1 window offscreen, opened as the producer's window opens it: entry of new rows,
// the buyer picker, Modifica of the selected row, the date check, delete, totals and the range.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ElencoRicerca.h"
#include "invoicing/ui/SceltaCliente.h"
#include "registers/ui/FrmP1_ScaricoOlio.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the P1 window through clicks and key events, then checks each step in its widgets and, by
// separate SQL, in the P1_ScaricoOlio table. The first test hands its steps to AttesaModale before
// opening the window by name, and the steps close the window themselves; the second builds the
// window directly and runs its steps in line. Within a test the steps build on each other: rows,
// selection and range left by one block are what the next one counts on.
class FinestraP1 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Needed by the first test, which opens the window by its name.
        ComandiFinestre::RegistraComandiModuli();
        a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        // This lot of 200 is the whole oil produced, so the stock shown is 200 less the quantities
        // unloaded.
        a.lotto({{"ClienteID", 5}, {"Kg Olio", 200}, {"Stato", "MOLITO"}});
        // The names go in as bound parameters, so the apostrophe in L'ULIVO SRL cannot end an SQL
        // string.
        for (const auto &[codice, nome] :
             {std::pair{3, "OLEARIA SUD"}, std::pair{7, "L'ULIVO SRL"}})
            a.db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) "
                                          "VALUES (?, ?)"),
                           {codice, QString::fromUtf8(nome)});
    }
    // The fields stay QVariant so that a NULL can be told from a zero or an empty value.
    struct Riga
    {
        QVariant data, ndoc, quantita, acquirente;
    };
    // Reads the table rather than the grid, so the window's range does not affect the result. The
    // order by ID is what lets the tests address rows by index.
    QList<Riga> righe()
    {
        QList<Riga> r;
        db::Statement st = a.db().query(QStringLiteral(
            "SELECT Data, NDoc, Quantita, CodAcquirente FROM P1_ScaricoOlio ORDER BY ID"));
        while (st.next())
            r.push_back({st.value(0), st.value(1), st.value(2), st.value(3)});
        return r;
    }
    // Types the buyer and leaves the field, as the user does.
    static void acquirente(FrmP1_ScaricoOlio *f, const QString &testo)
    {
        QLineEdit *c = f->Acquirente->txtcodice();
        c->setFocus();
        c->clear();
        QTest::keyClicks(c, testo);
        // Moving the focus away is what makes the field resolve the typed text to a customer, so
        // CodiceAcquirente() is read only after this.
        f->TxtNDoc->setFocus();
        // Runs the event loop briefly, so that events posted by the focus change are handled
        // before the caller's checks.
        QTest::qWait(10);
    }
    static void digita(QLineEdit *casella, const QString &testo)
    {
        casella->setFocus();
        // With the old text selected, the first key typed replaces it instead of adding to it.
        casella->selectAll();
        QTest::keyClicks(casella, testo);
    }
    ArchivioRegistri a;
};

TEST_F(FinestraP1, InserimentoModificaEliminazione)
{
    // An ASSERT_ inside the lambda returns from the lambda alone; this flag, set near its end,
    // shows that the steps got that far.
    bool controllato = false;
    auto attesa = AttesaModale::su<FrmP1_ScaricoOlio>([&](FrmP1_ScaricoOlio *f) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->windowTitle(), QStringLiteral("P1 -  5 (ROSSI MARIO) - "));
        EXPECT_EQ(f->TxtOlioProdotto->text(), QStringLiteral("200"));
        EXPECT_EQ(f->TxtGiacenza->text(), QStringLiteral("200"));
        EXPECT_FALSE(f->Frame->isEnabled());

        // A new row with a decimal comma and a buyer by code.
        QTest::mouseClick(f->CmdNuovo, Qt::LeftButton);
        EXPECT_TRUE(f->inInserimento());
        EXPECT_TRUE(f->CmdSalva->isVisible());
        EXPECT_FALSE(f->CmdNuovo->isVisible());
        digita(f->TxtData, QStringLiteral("20112024"));
        digita(f->TxtNDoc, QStringLiteral("4"));
        digita(f->TxtQuantita, QStringLiteral("12,5"));
        acquirente(f, QStringLiteral("7"));
        EXPECT_EQ(f->CodiceAcquirente(), std::optional<qint64>(7));
        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);
        EXPECT_FALSE(f->inInserimento());
        EXPECT_EQ(f->TxtOlioScaricato->text(), QStringLiteral("12,5"));
        // 200 - 12.5 = 187.5.
        EXPECT_EQ(f->TxtGiacenza->text(), QStringLiteral("187,5"));

        // New clears the buyer; a name prefix holding a quote finds its customer.
        QTest::mouseClick(f->CmdNuovo, Qt::LeftButton);
        EXPECT_EQ(f->CodiceAcquirente(), std::nullopt);
        EXPECT_TRUE(f->Acquirente->txtcodice()->text().isEmpty());
        digita(f->TxtData, QStringLiteral("21112024"));
        digita(f->TxtNDoc, QStringLiteral("5"));
        // Text that is not a number is accepted and stored as 0, as the check on the second row
        // shows.
        digita(f->TxtQuantita, QStringLiteral("abc"));
        acquirente(f, QStringLiteral("L'U"));
        EXPECT_EQ(f->CodiceAcquirente(), std::optional<qint64>(7));
        EXPECT_EQ(f->Acquirente->txtcodice()->text(), QStringLiteral("7"));
        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);

        // A third row: a buyer that matches no one leaves the row without a buyer.
        QTest::mouseClick(f->CmdNuovo, Qt::LeftButton);
        digita(f->TxtNDoc, QStringLiteral("6"));
        digita(f->TxtQuantita, QStringLiteral("30"));
        acquirente(f, QStringLiteral("NESSUNO"));
        EXPECT_EQ(f->CodiceAcquirente(), std::nullopt);
        EXPECT_TRUE(f->Acquirente->txtcodice()->text().isEmpty());
        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);
        EXPECT_EQ(f->TDBGrid1->righe(), 3);
        const QList<Riga> r = righe();
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[0].data.toDate(), QDate(2024, 11, 20));
        EXPECT_DOUBLE_EQ(r[0].quantita.toDouble(), 12.5);
        EXPECT_EQ(r[0].acquirente.toLongLong(), 7);
        EXPECT_DOUBLE_EQ(r[1].quantita.toDouble(), 0);
        EXPECT_FALSE(r[1].quantita.isNull());
        EXPECT_EQ(r[1].acquirente.toLongLong(), 7);
        EXPECT_TRUE(r[2].data.isNull());
        EXPECT_TRUE(r[2].acquirente.isNull());
        // 12.5 + 0 + 30 = 42.5.
        EXPECT_EQ(f->TxtOlioScaricato->text(), QStringLiteral("42,5"));

        // Modifica changes the selected row, loaded whole, and only it.
        const qint64 primo = a.db()
                                 .scalar(QStringLiteral("SELECT ID FROM P1_ScaricoOlio WHERE "
                                                        "NDoc = 4"))
                                 .toLongLong();
        ASSERT_TRUE(f->TDBGrid1->posiziona(primo));
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        EXPECT_EQ(f->TxtData->text(), QStringLiteral("20/11/2024"));
        EXPECT_EQ(f->TxtNDoc->text(), QStringLiteral("4"));
        EXPECT_EQ(f->TxtQuantita->text(), QStringLiteral("12,5"));
        EXPECT_EQ(f->CodiceAcquirente(), std::optional<qint64>(7));
        digita(f->TxtQuantita, QStringLiteral("15,25"));
        acquirente(f, QStringLiteral("3"));
        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);
        const QList<Riga> dopo = righe();
        EXPECT_DOUBLE_EQ(dopo[0].quantita.toDouble(), 15.25);
        EXPECT_EQ(dopo[0].acquirente.toLongLong(), 3);
        EXPECT_EQ(dopo[0].ndoc.toLongLong(), 4);
        EXPECT_EQ(dopo[1].acquirente.toLongLong(), 7);
        EXPECT_TRUE(dopo[2].acquirente.isNull());
        // Only the first row changed: 15.25 + 0 + 30 = 45.25.
        EXPECT_EQ(f->TxtOlioScaricato->text(), QStringLiteral("45,25"));

        // A date that does not exist is refused and nothing is written.
        ASSERT_TRUE(f->TDBGrid1->posiziona(primo));
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        // setText() skips key handling, so the impossible date reaches the save exactly as
        // written.
        f->TxtData->setText(QStringLiteral("31/02/2024"));
        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data non valida")));
        // The refusal leaves the row open for editing, hence the Annulla below before the next
        // steps.
        EXPECT_TRUE(f->inInserimento());
        EXPECT_EQ(righe()[0].data.toDate(), QDate(2024, 11, 20));
        QTest::mouseClick(f->CmdAnnulla, Qt::LeftButton);
        EXPECT_FALSE(f->inInserimento());

        // The buyer range: rows without a buyer fall outside it.
        f->TxtCodFrom->setText(QStringLiteral("3"));
        f->TxtCodTO->setText(QStringLiteral("3"));
        QTest::mouseClick(f->CmdVisualizza, Qt::LeftButton);
        EXPECT_EQ(f->TDBGrid1->righe(), 1);
        f->TxtCodTO->setText(QStringLiteral("100"));
        QTest::mouseClick(f->CmdVisualizza, Qt::LeftButton);
        EXPECT_EQ(f->TDBGrid1->righe(), 2);

        // Delete: No (the default) keeps the row, Yes removes it; the range stays.
        ASSERT_TRUE(f->TDBGrid1->posiziona(primo));
        // The answer is set before the click, because the question is asked while the click is
        // being handled.
        a.messaggi.rispondiNo();
        QTest::mouseClick(f->CmdElimina, Qt::LeftButton);
        ASSERT_FALSE(a.messaggi.messaggi.empty());
        // A reference into the recorder's list, so it is read before pulisci() is called.
        const auto &domanda = a.messaggi.messaggi.back();
        EXPECT_EQ(domanda.testo, QStringLiteral("Vuoi Eliminare il movimento selezionato?"));
        EXPECT_EQ(domanda.titolo, QStringLiteral("Torchivar P1"));
        EXPECT_EQ(domanda.predefinita, Messaggi::Risposta::No);
        a.messaggi.pulisci();
        EXPECT_EQ(righe().size(), 3);
        a.messaggi.rispondiSi();
        QTest::mouseClick(f->CmdElimina, Qt::LeftButton);
        a.messaggi.pulisci();
        EXPECT_EQ(righe().size(), 2);
        // Two rows remain in the table, but the range 3 to 100 still holds and shows only the one
        // with buyer 7.
        EXPECT_EQ(f->TDBGrid1->righe(), 1);
        // The totals ignore the range: the 30 belongs to the row without a buyer, which the grid
        // does not show. The stock is 200 - 30 = 170.
        EXPECT_EQ(f->TxtOlioScaricato->text(), QStringLiteral("30"));
        EXPECT_EQ(f->TxtGiacenza->text(), QStringLiteral("170"));

        // The statement previewed.
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        f->show();
        fotografa(f, QStringLiteral("FrmP1_ScaricoOlio"));
        controllato = true;
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    // The last argument is the producer code, which the window title shows.
    ComandiFinestre::apri(QStringLiteral("FrmP1_ScaricoOlio"), nullptr, QStringLiteral("5"));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(controllato);
}

// F2 in the buyer field starts a new row; Modifica with no row selected does nothing.
TEST_F(FinestraP1, TastoF2EModificaSenzaRiga)
{
    FrmP1_ScaricoOlio f(5);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    EXPECT_EQ(f.TDBGrid1->righe(), 0);
    // The table is still empty here, so there is no row to select.
    QTest::mouseClick(f.CmdModifica, Qt::LeftButton);
    EXPECT_FALSE(f.inInserimento());
    QTest::mouseClick(f.CmdNuovo, Qt::LeftButton);
    QTest::mouseClick(f.CmdAnnulla, Qt::LeftButton);
    EXPECT_FALSE(f.inInserimento());
    EXPECT_TRUE(righe().isEmpty());
    QTest::mouseClick(f.CmdNuovo, Qt::LeftButton);
    // A document number alone is enough for a row to be saved.
    digita(f.TxtNDoc, QStringLiteral("9"));
    QTest::mouseClick(f.CmdSalva, Qt::LeftButton);
    ASSERT_EQ(righe().size(), 1);
    QTest::mouseClick(f.CmdModifica, Qt::LeftButton);
    f.Acquirente->txtcodice()->setFocus();
    QTest::keyClick(f.Acquirente->txtcodice(), Qt::Key_F2);
    EXPECT_TRUE(f.inInserimento());
    // inInserimento() is true during a Modifica too, so isNuova() is what tells a new row from an
    // edit; the emptied number shows that the 9 was not carried over.
    EXPECT_TRUE(f.isNuova());
    EXPECT_TRUE(f.TxtNDoc->text().isEmpty());
}

} // namespace
