// The register windows offscreen: opened as their menu items open them, previewed and printed
// through the fake print services.
#include "ArchivioRegistri.h"

#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ImpostazioniStampa.h"
#include "registers/FigureMolitura.h"
#include "registers/ui/FrmRegistroCTerzi.h"
#include "registers/ui/FrmRegistroMolitura.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestreRegistri : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ComandiFinestre::RegistraComandiModuli();
        for (const char *d : {"2024-11-19", "2024-11-20"})
            a.lotto({{"ClienteID", 5},
                     {"Data Entrata", d},
                     {"Data Molitura", d},
                     {"Kg Olive", 900},
                     {"Kg Olio", 130},
                     {"Stato", "MOLITO"},
                     {"LINEA", "A"},
                     {"Consumo", 20}});
    }
    // Shows the window again as the preview does when it closes, and lets its activation run.
    static void riattiva(QWidget *f)
    {
        f->hide();
        f->show();
        QTest::qWait(30);
    }
    ArchivioRegistri a;
};

TEST_F(FinestreRegistri, RegistroMolituraAnteprimaERitorno)
{
    bool controllato = false;
    auto attesa = AttesaModale::su<FrmRegistroMolitura>([&](FrmRegistroMolitura *f) {
        QTest::qWait(30);
        auto *giorno = f->findChild<QLineEdit *>(QStringLiteral("TxtTotOliveMoliteA"));
        auto *mese = f->findChild<QLineEdit *>(QStringLiteral("TxtTotOliveMoliteM"));
        auto *ore = f->findChild<QLineEdit *>(QStringLiteral("TxtNoreA"));
        EXPECT_EQ(giorno->text(), QStringLiteral("900"));
        EXPECT_EQ(mese->text(), QStringLiteral("1800"));
        EXPECT_EQ(ore->text(), QStringLiteral("3"));
        f->Txtdata()->setDate(QDate(2024, 11, 21));
        EXPECT_EQ(giorno->text(), QStringLiteral("0"));
        f->TxtDataFrom()->setText(QStringLiteral("01/11/2024"));
        f->TxtDataTo()->setText(QStringLiteral("30/11/2024"));
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        // The next print of the program does not go to the preview for it.
        EXPECT_FALSE(Stampa::ImpostazioniCorrenti().ModoAnteprima);
        riattiva(f);
        EXPECT_EQ(f->Txtdata()->date(), QDate(2024, 11, 20));
        EXPECT_EQ(giorno->text(), QStringLiteral("900"));
        EXPECT_EQ(f->CmbMese()->count(), 12);
        EXPECT_FALSE(f->inCorso());
        controllato = true;
        f->close();
    });
    ComandiFinestre::apri(QStringLiteral("FrmRegistroMolitura"), nullptr);
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(controllato);
    EXPECT_TRUE(a.fileStampa().contains("REGISTRO GIORNALIERO"));
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
}

// The monthly register proposes the working date's month when the mill milled in it, else the
// last month before it with millings (never a month of zeros ahead of the season's work), else
// the working date's own month.
TEST_F(FinestreRegistri, MeseMensileProposto)
{
    struct Caso
    {
        const char *nome;
        QDate dataLavoro;
        const char *proposto;
    };
    const Caso casi[] = {
        {"mese_con_moliture", QDate(2024, 11, 20), "NOVEMBRE - 2024"},
        {"mese_dopo_senza_moliture", QDate(2025, 1, 10), "NOVEMBRE - 2024"},
        {"prima_delle_moliture", QDate(2024, 10, 2), "OTTOBRE - 2024"},
        {"fuori_campagna", QDate(2026, 3, 1), "NOVEMBRE - 2024"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        GLOBALI::stato().DataLavoro = c.dataLavoro;
        FrmRegistroMolitura f;
        f.resize(1366, 768);
        f.show();
        QTest::qWait(30);
        f.CmbTipoStampa()->setCurrentText(QStringLiteral("MENSILE"));
        EXPECT_EQ(f.CmbMese()->currentText(), QString::fromLatin1(c.proposto));
        if (c.dataLavoro == QDate(2025, 1, 10))
            fotografa(&f, QStringLiteral("FrmRegistroMolitura_mensile"));
        f.close();
    }
}

// The capacity warning comes at each activation and only then, not at each closed message box;
// the month list keeps each month once; a missing meter constant empties the reading boxes.
TEST_F(FinestreRegistri, AttivazioniRipetute)
{
    a.capacita({0, 0, 0, 0, 0});
    a.contatore(QStringLiteral("1000"), QString());
    FrmRegistroMolitura f;
    f.show();
    QTest::qWait(30);
    riattiva(&f);
    riattiva(&f);
    const QStringList testi = a.messaggi.testi_mostrati();
    EXPECT_EQ(testi.count(FigureMolitura::MessaggioPotenzialita), 3);
    a.messaggi.pulisci();
    EXPECT_EQ(f.CmbMese()->count(), 12);
    EXPECT_EQ(f.CmbMese()->itemText(0), QStringLiteral("SETTEMBRE - 2024"));
    EXPECT_EQ(f.CmbMese()->itemText(4), QStringLiteral("GENNAIO - 2025"));
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("TxtTotLetturaContatoreA"))->text(),
              QString());
    EXPECT_EQ(f.findChild<QLineEdit *>(QStringLiteral("TxtNoreA"))->text(), QStringLiteral("0"));

    // "MENSILE" shows the month in place of the dates.
    f.CmbTipoStampa()->setCurrentText(QStringLiteral("MENSILE"));
    EXPECT_TRUE(f.CmbMese()->isVisible());
    EXPECT_FALSE(f.TxtDataFrom()->isVisible());
    f.CmbTipoStampa()->setCurrentText(QStringLiteral("COMPLETA"));
    EXPECT_FALSE(f.CmbMese()->isVisible());
    EXPECT_TRUE(f.TxtDataTo()->isVisible());

    // The daily register checks the span first, then the meter constant.
    f.TxtDataFrom()->setText(QStringLiteral("01/11/2023"));
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data Iniziale non valida!")));
    f.TxtDataFrom()->setText(QStringLiteral("01/11/2024"));
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(FigureMolitura::MessaggioCostanteK));
    EXPECT_TRUE(a.stampanti.lavori.isEmpty());
    fotografa(&f, QStringLiteral("FrmRegistroMolitura"));
}

TEST_F(FinestreRegistri, RegistroCTerziStampaDefinitiva)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.db().execute(QStringLiteral("INSERT INTO ArchivioRegistroCTerzi (Prog, datalavorazione,"
                                  " KgOlive) VALUES (6, '2024-11-18', 100)"));
    FrmRegistroCTerzi f;
    EXPECT_EQ(f.TxtProg()->text(), QStringLiteral("7"));
    EXPECT_EQ(f.TxtData()->text(), QStringLiteral("20/11/2024"));
    f.show();
    fotografa(&f, QStringLiteral("FrmRegistroCTerzi"));

    // A preview neither asks nor stores.
    QTest::keyClick(&f, Qt::Key_F11);
    EXPECT_EQ(a.anteprima.mostrati.size(), 1);
    EXPECT_EQ(f.TxtProg()->text(), QStringLiteral("7"));

    // No (the default) stores nothing.
    a.messaggi.rispondiNo();
    QTest::keyClick(&f, Qt::Key_F12);
    ASSERT_TRUE(a.messaggi.contiene(QStringLiteral("Stampa Definitiva?")));
    EXPECT_EQ(a.messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_EQ(f.TxtProg()->text(), QStringLiteral("7"));
    EXPECT_EQ(a.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ArchivioRegistroCTerzi")).toInt(),
              1);

    a.messaggi.rispondiSi();
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Stampa Definitiva?")));
    EXPECT_EQ(f.TxtProg()->text(), QStringLiteral("8"));
    EXPECT_EQ(a.db()
                  .scalar(QStringLiteral("SELECT Cliente FROM ArchivioRegistroCTerzi WHERE"
                                         " Prog = 7"))
                  .toString(),
              QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(a.stampanti.stampanti.size(), 2);

    // The same date again: printed, not stored twice.
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("già stato stampato in definitiva")));
    EXPECT_EQ(f.TxtProg()->text(), QStringLiteral("8"));

    f.TxtProg()->setText(QStringLiteral("A"));
    f.CmdStampa_Click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Progressivo Non Valido!")));
    f.CMBGUIDA_Click();
    EXPECT_TRUE(a.messaggi.contiene(
        QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!")));
}

} // namespace
