// The processing lines window, its monthly details and the yield bands window on a season
// archive: lines shown by the number in use, the update, the daily capacity, the effective
// consumption, and what is written when each window closes.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ModelloModificabile.h"
#include "lots/LineeLavorazione.h"
#include "milling/ui/FrmContatori.h"
#include "milling/ui/FrmContatoriMensile.h"
#include "milling/ui/FrmResaMese.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmParametri.h"
#include "support/AttesaModale.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from the same archive: three lines in use, a general meter starting at 1000
// with K at 1, and two November lots on line B, whose own meter starts at 5000. A test that needs
// other settings changes the rows before it calls apri(), because the first load of the window
// already computes the figures. The two lots add up to a consumption of 200.75, 1500 kg of olives,
// 4.75 of diesel and 240 kg of oil, and most expected values below come from these totals.
class FinestraLinee : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db().execute(QStringLiteral("UPDATE Parametri SET NContaKW = 3, CostanteK = '1', "
                                    "ExtraConsumo = '0', LetturaInizialeENEL = '1000', "
                                    "CampagnaOlearia = '2023/2024'"));
        // No WHERE clause is needed because ContaKW holds a single row, with one numbered column
        // for each line; the digit 2 stands for line B.
        db().execute(QStringLiteral("UPDATE ContaKW SET LetturaI2 = 5000, KgOliveOra2 = 1000"));
        lotto("B", "2023-11-15", 120.5, 1000, 3.5, 150);
        lotto("B", "2023-11-20", 80.25, 500, 1.25, 90);
        // The reload comes last, so that the parameters held in memory follow the rows just
        // changed with direct SQL.
        ContestoParametri::corrente().ricarica();
    }

    db::Database &db() { return archivio.db(); }

    // The four numbers go in the order of the bound columns: consumption, olives, diesel, oil.
    // They share one type, so swapping two of them still compiles and only shows up as wrong
    // totals.
    void lotto(const char *linea, const char *data, double consumo, double kg, double gasolio,
               double olio)
    {
        db().execute(QStringLiteral("INSERT INTO Movimenti (LINEA, \"Data Molitura\", Consumo, "
                                    "\"Kg Olive\", ConsumoGasolio, \"Kg Olio\", Stato) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {QString::fromUtf8(linea), QString::fromUtf8(data), consumo, kg, gasolio, olio,
                      QStringLiteral("MOLITO")});
    }

    // A column name cannot be bound as a parameter, so it is put into the SQL text, and the
    // callers pass literals. The result is meaningful only while ContaKW has its one row.
    QVariant contaKW(const char *campo)
    {
        return db().scalar(QStringLiteral("SELECT %1 FROM ContaKW").arg(QLatin1String(campo)));
    }

    // The return type has to be void, because ASSERT_TRUE leaves through a plain return; that ends
    // this helper and not the calling test.
    void apri()
    {
        finestra = std::make_unique<FrmContatori>();
        finestra->show();
        finestra->activateWindow();
        // Keyboard focus depends on the window being active, and so does the focusWidget() check
        // of the per-cent test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(finestra.get()));
        // The deferred load shows the lines in use and runs the update once.
        QTRY_VERIFY_WITH_TIMEOUT(
            !finestra->Timer1->isActive() && !finestra->TxtLetturaA[1]->text().isEmpty(), 5000);
    }

    static void digita(QLineEdit *e, const QString &testo)
    {
        e->setFocus();
        e->selectAll();
        // Delete empties the box even when testo is empty; keyClicks() alone would then type
        // nothing and the old text would stay.
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, testo);
        // The focus is still in the box after typing, so the signal that Return or a loss of focus
        // would give is sent by hand.
        Q_EMIT e->editingFinished();
    }

    ArchivioAnagrafiche archivio;
    // Declared after archivio so that it is destroyed first, while the archive still exists.
    std::unique_ptr<FrmContatori> finestra;
};

TEST_F(FinestraLinee, TreLineePoiQuattroEChiusuraScriveContaKW)
{
    apri();
    // With three lines in use, index 2 (line C) is the last one shown; indexes 3 and 4 exist as
    // widgets but stay hidden.
    EXPECT_TRUE(finestra->TxtN[2]->isVisible());
    EXPECT_FALSE(finestra->TxtN[3]->isVisible());
    EXPECT_FALSE(finestra->CmbTipo[4]->isVisible());
    EXPECT_EQ(finestra->IndexLineaCorrente(), QStringLiteral("0"));
    // The colour marks the boxes of the current line, here line A at index 0. The daily capacity
    // box does not take it, even on the current line.
    EXPECT_TRUE(finestra->TxtLetturaI[0]->styleSheet().contains(QStringLiteral("#FFFFBF")));
    EXPECT_FALSE(finestra->TxtPotenzialita[0]->styleSheet().contains(QStringLiteral("#FFFFBF")));
    // The update ran: line B's meter and the general meter.
    EXPECT_EQ(finestra->TxtLetturaA[1]->text(), QStringLiteral("5201"));
    // 120.5 + 80.25 = 200.75 is shown rounded as 201. The same amount takes the meter from 5000 to
    // 5201 and, with K at 1, the general meter from 1000 to 1201.
    EXPECT_EQ(finestra->TxtConsumo[1]->text(), QStringLiteral("201"));
    EXPECT_EQ(finestra->TxtLetturaGeneraleA->text(), QStringLiteral("1201"));

    // A step of the up-down shows line D and runs the update again.
    lotto("D", "2023-12-01", 40, 100, 0, 10);
    QTest::keyClick(finestra->UpDown1, Qt::Key_Up);
    EXPECT_EQ(finestra->TxtNLinee->text(), QStringLiteral("4"));
    EXPECT_TRUE(finestra->TxtN[3]->isVisible());
    // Line D has no initial reading, so its consumption of 40 is also its final reading, stored
    // below as LetturaF4.
    EXPECT_EQ(finestra->TxtConsumo[3]->text(), QStringLiteral("40"));
    // The up-down never goes past five lines.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(finestra->UpDown1, Qt::Key_Up);
    // Four more steps from 4 would give 8 without the limit.
    EXPECT_EQ(finestra->TxtNLinee->text(), QStringLiteral("5"));

    digita(finestra->TxtKgOliveOra[0], QStringLiteral("1500"));
    digita(finestra->TxtOreGiorno[0], QStringLiteral("20"));
    // The capacity follows from the other two boxes: 1500 kg an hour for 20 hours makes 30000.
    EXPECT_EQ(finestra->TxtPotenzialita[0]->text(), QStringLiteral("30000"));
    // The opposite direction: the hours are typed first so that the capacity has a divisor, and
    // 24000 / 16 gives 1500 kg an hour.
    digita(finestra->TxtOreGiorno[2], QStringLiteral("16"));
    digita(finestra->TxtPotenzialita[2], QStringLiteral("24000"));
    EXPECT_EQ(finestra->TxtKgOliveOra[2]->text(), QStringLiteral("1500"));
    // A point in the pomace yield is the decimal comma; in the hourly kilograms it stays.
    digita(finestra->TxtResaSansa[0], QStringLiteral("4.5"));
    EXPECT_EQ(finestra->TxtResaSansa[0]->text(), QStringLiteral("4,5"));

    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_DOUBLE_EQ(contaKW("KgOliveOra1").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(contaKW("Potenzialita1").toDouble(), 30000);
    // The hourly figure of line C was computed and not typed, yet it has to be stored like the
    // others.
    EXPECT_DOUBLE_EQ(contaKW("KgOliveOra3").toDouble(), 1500);
    // The box shows 4,5, but a text with a comma would convert to 0 here, so the stored value has
    // to be one that reads as 4.5.
    EXPECT_DOUBLE_EQ(contaKW("ResaSansa1").toDouble(), 4.5);
    EXPECT_DOUBLE_EQ(contaKW("LetturaF2").toDouble(), 5201);
    EXPECT_DOUBLE_EQ(contaKW("LetturaF4").toDouble(), 40);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT NContaKW FROM Parametri")).toInt(), 5);
    // The parameters in memory must agree with the row just written, or other users of the context
    // would still count three lines.
    EXPECT_EQ(LineeLavorazione::lineeInUso(ContestoParametri::corrente()), 5);
}

// A per-cent box of a line in use takes 0 to 100: above or below, the close is refused naming
// the box and its line, the focus goes there and nothing is written until it is mended.
TEST_F(FinestraLinee, PercentualiDelleLineeTraZeroECento)
{
    apri();
    const struct
    {
        // A pointer to member picks the array of boxes, so one table can cover different columns
        // of the window; linea then picks the box within the array.
        std::array<QLineEdit *, 5> FrmContatori::*caselle;
        int linea;
        const char *testo;
        const char *nome;
    } casi[] = {
        {&FrmContatori::TxtResaSansa, 0, "150", "Sansa % della linea A"},
        {&FrmContatori::TxtResaNocciolino, 2, "100,5", "Nocciolino % della linea C"},
        {&FrmContatori::TxtPlus, 1, "-3", "Acqua % Plus della linea B"},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        // The window is dereferenced first because unique_ptr has no ->* operator.
        QLineEdit *casella = ((*finestra).*c.caselle)[size_t(c.linea)];
        digita(casella, QString::fromLatin1(c.testo));
        // Cleared after typing and before the click, so that the message found below can only come
        // from the refused close.
        archivio.messaggi.pulisci();
        QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
        EXPECT_TRUE(finestra->isVisible());
        EXPECT_TRUE(archivio.messaggi.contiene(QString::fromUtf8(c.nome)))
            << archivio.messaggi.testi_mostrati().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(QApplication::focusWidget(), casella);
        // From the second round on, the pomace box already holds a valid 100. A 0 in the archive
        // therefore shows that a refused close does not write the correct boxes either.
        EXPECT_EQ(contaKW("ResaSansa1").toDouble(), 0);
        // The mended box stays valid for the later rounds, which would otherwise be stopped by it
        // again. The value 100 also proves that the upper limit is included.
        digita(casella, QStringLiteral("100"));
    }
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_DOUBLE_EQ(contaKW("ResaSansa1").toDouble(), 100);
    EXPECT_EQ(contaKW("ResaNocciolino3").toString(), QStringLiteral("100"));
}

TEST_F(FinestraLinee, ConsumoEffettivoPerK)
{
    // This must come before apri(), whose first update already divides by K: 201 / 10 gives the
    // 20,1 expected next.
    db().execute(QStringLiteral("UPDATE Parametri SET CostanteK = '10'"));
    apri();
    EXPECT_EQ(finestra->TxtTotConsumo->text(), QStringLiteral("20,1"));
    finestra->ChkCostanteK->click();
    // The K boxes appear only while the check box is on, and show the general figures multiplied
    // by K: 1000 x 10 = 10000 and 20,1 x 10 = 201.
    EXPECT_TRUE(finestra->TxtLetturaGeneraleIK->isVisible());
    EXPECT_EQ(finestra->TxtLetturaGeneraleIK->text(), QStringLiteral("10000"));
    EXPECT_EQ(finestra->TxtTotConsumoK->text(), QStringLiteral("201"));
    // A cleared initial reading leaves its product empty.
    digita(finestra->TxtLetturaGeneraleI, QString());
    EXPECT_TRUE(finestra->TxtLetturaGeneraleIK->text().isEmpty());
    finestra->ChkCostanteK->click();
    EXPECT_FALSE(finestra->TxtLetturaGeneraleIK->isVisible());
    // Typing the initial reading shows initial + the lines' consumption until the next update.
    digita(finestra->TxtLetturaGeneraleI, QStringLiteral("2000"));
    // Until the update runs, the lines' 201 is added undivided: 2000 + 201. The update then
    // applies K and gives 2000 + 20,1.
    EXPECT_EQ(finestra->TxtLetturaGeneraleA->text(), QStringLiteral("2201"));
    QTest::mouseClick(finestra->CmdAggiorna, Qt::LeftButton);
    EXPECT_EQ(finestra->TxtLetturaGeneraleA->text(), QStringLiteral("2020,1"));
    finestra->close();
}

// A K never typed shows empty, is not stored by the window, and the figures count it as 1.
TEST_F(FinestraLinee, CostanteKNonImpostataRestaVuota)
{
    db().execute(QStringLiteral("UPDATE Parametri SET CostanteK = NULL"));
    apri();
    EXPECT_TRUE(finestra->TxtConstanteKGenerale->text().isEmpty());
    EXPECT_EQ(finestra->TxtTotConsumo->text(), QStringLiteral("201"));
    finestra->ChkCostanteK->click();
    EXPECT_EQ(finestra->TxtTotConsumoK->text(), QStringLiteral("201"));
    QTest::mouseClick(finestra->CmdAggiorna, Qt::LeftButton);
    EXPECT_TRUE(finestra->TxtConstanteKGenerale->text().isEmpty());
    QTest::mouseClick(finestra->CmdChiudi, Qt::LeftButton);
    // The column must still be NULL: an empty text or a 1 written at the close would turn an unset
    // K into a set one.
    EXPECT_TRUE(db().scalar(QStringLiteral("SELECT CostanteK FROM Parametri")).isNull());
}

TEST_F(FinestraLinee, DettagliMeseDellaLineaSelezionata)
{
    apri();
    // A click in a box of a line makes that line the current one, and CmdVedi later opens the
    // details of the current line.
    QTest::mouseClick(finestra->TxtConsumoMin[1], Qt::LeftButton);
    EXPECT_EQ(finestra->IndexLineaCorrente(), QStringLiteral("1"));
    EXPECT_TRUE(finestra->TxtConsumoMin[1]->styleSheet().contains(QStringLiteral("#FFFFBF")));
    EXPECT_FALSE(finestra->TxtConsumoMin[0]->styleSheet().contains(QStringLiteral("#FFFFBF")));
    QString titolo, olive, ore, litri;
    // The callback is handed over before the click that opens the details. It copies the texts
    // out, so the checks below do not touch the dialog after it has closed, and it ends by closing
    // the dialog itself.
    auto attesa = AttesaModale::su<FrmContatoriMensile>([&](FrmContatoriMensile *d) {
        titolo = d->windowTitle();
        olive = d->TxtOliveMolite[10]->text();
        ore = d->TxtNOre[10]->text();
        litri = d->TxtLitri[10]->text();
        d->TxtCoefficiente->setFocus();
        d->TxtCoefficiente->selectAll();
        QTest::keyClicks(d->TxtCoefficiente, QStringLiteral("2.5"));
        d->CmbResaCasuale->setCurrentText(QStringLiteral("SI"));
        QTest::mouseClick(d->CmdChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(finestra->CmdVedi, Qt::LeftButton);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(titolo, QStringLiteral(" Dettagli Linea B"));
    EXPECT_EQ(olive, QStringLiteral("1500"));
    // 1500 kg at the 1000 kg an hour set for line B make 1.5 hours, shown as 2.
    EXPECT_EQ(ore, QStringLiteral("2"));
    EXPECT_EQ(litri, QStringLiteral("4,75"));
    EXPECT_DOUBLE_EQ(contaKW("ConsumoLTQL2").toDouble(), 2.5);
    // This CmbResaCasuale is stored as AttivaConsumo, while the box of the same name in the yield
    // bands window is stored as ResaCasuale.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT AttivaConsumo FROM Parametri")).toString(),
              QStringLiteral("SI"));
    finestra->close();
}

TEST_F(FinestraLinee, ResaMeseRicalcolataEBandeScritte)
{
    FrmResaMese resa;
    resa.show();
    auto *m = resa.DataResaMese;
    // An assertion that stops the test, since row 10 is read right after it.
    ASSERT_EQ(m->righe(), 12);
    // November: 240 kg of oil from 1500 kg of olives.
    EXPECT_EQ(m->riga(10).valori.value(0).toString(), QStringLiteral("NOVEMBRE"));
    EXPECT_DOUBLE_EQ(m->riga(10).valori.value(3).toDouble(), 16.0);
    // The month name and the computed yield are read only; columns 1 and 2, the lowest and highest
    // yield, take input.
    EXPECT_FALSE(m->flags(m->index(10, 0)).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(m->flags(m->index(10, 3)).testFlag(Qt::ItemIsEditable));
    ASSERT_TRUE(m->setData(m->index(10, 1), QStringLiteral("15,5")));
    ASSERT_TRUE(m->setData(m->index(10, 2), QStringLiteral("19")));
    resa.CmbResaCasuale->setCurrentText(QStringLiteral("SI"));
    resa.close();
    EXPECT_FALSE(resa.isVisible());
    // Joining the two columns in SQL compares them as stored, so the decimal comma of 15,5 has to
    // survive the write.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT ResaMIN || '/' || ResaMAX FROM ResaMese "
                                         "WHERE Mese = 'NOVEMBRE'"))
                  .toString(),
              QStringLiteral("15,5/19"));
    EXPECT_EQ(ContestoParametri::corrente().valore(QStringLiteral("ResaCasuale")).toString(),
              QStringLiteral("SI"));
}

TEST_F(FinestraLinee, FinestreRegistrateEPulsantiDeiParametriAttivi)
{
    // The windows are registered before the parameters window is built, whose button is then
    // expected to be enabled.
    ComandiFinestre::RegistraComandiModuli();
    EXPECT_TRUE(ComandiFinestre::disponibile(QStringLiteral("FrmContatori")));
    EXPECT_TRUE(ComandiFinestre::disponibile(QStringLiteral("FrmResaMese")));
    FrmParametri parametri;
    EXPECT_TRUE(parametri.CmdContatori->isEnabled());
}

TEST_F(FinestraLinee, ContaKWMancanteArchivioDanneggiato)
{
    db().execute(QStringLiteral("DELETE FROM ContaKW"));
    // The missing row is reported by the constructor itself, before any show() or deferred load.
    EXPECT_THROW(FrmContatori f, LineeLavorazione::RigaMancante);
}

} // namespace
