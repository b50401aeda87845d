// The calculator as the office uses it: opened from the main window's menu, the fields typed,
// the town chosen from the towns' list, Calcola, then Chiudi.
#include "ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/ui/ComandiFinestre.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Types `testo` into the focused field `campo` as keys.
void digita(QLineEdit *campo, const QString &testo)
{
    campo->setFocus();
    QTest::keyClicks(campo, testo);
}

TEST(CalcolatoreCodiceFiscale, DalMenuCalcolaERestaAperto)
{
    ArchivioAnagrafiche archivio;
    ComandiFinestre::RegistraComandiModuli();
    MDI principale;
    principale.Timer1->stop(); // the archive is open already
    principale.aggiornaAbilitazioni();
    QAction *voce = principale.voce(QStringLiteral("mncf"));
    ASSERT_NE(voce, nullptr);
    EXPECT_EQ(voce->text(), QStringLiteral("Calcolo Codice Fiscale"));
    EXPECT_TRUE(voce->isEnabled());

    auto attesa = AttesaModale::su<FrmCodiceFiscale>([&](FrmCodiceFiscale *f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" UTILITA' CALCOLO CODICE FISCALE"));
        EXPECT_EQ(f->CmdStampa->text(), QStringLiteral("(F10) Calcola "));
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(QApplication::focusWidget(), f->txtCognome);

        // Enter moves on as Tab does.
        QTest::keyClicks(f->txtCognome, QStringLiteral("Rossi"));
        QTest::keyClick(f->txtCognome, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtNome);
        QTest::keyClicks(f->txtNome, QStringLiteral("Mario"));
        QTest::keyClick(f->txtNome, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), f->txtDataNascita);

        // A birth date that is no date is shown in dark red on leaving, a good one in black.
        QTest::keyClicks(f->txtDataNascita, QStringLiteral("31021980"));
        QTest::keyClick(f->txtDataNascita, Qt::Key_Return);
        EXPECT_EQ(f->txtDataNascita->palette().color(QPalette::Text), QColor(128, 0, 0));
        digita(f->txtDataNascita, QString());
        f->txtDataNascita->selectAll();
        QTest::keyClicks(f->txtDataNascita, QStringLiteral("01011980"));
        QTest::keyClick(f->txtDataNascita, Qt::Key_Return);
        EXPECT_EQ(f->txtDataNascita->palette().color(QPalette::Text), QColor(Qt::black));

        // The sex field proposes M when empty; a typed small letter becomes a capital.
        EXPECT_EQ(QApplication::focusWidget(), f->cboSesso);
        EXPECT_EQ(f->cboSesso->text(), QStringLiteral("M"));
        QTest::keyClicks(f->cboSesso, QStringLiteral("f"));
        EXPECT_EQ(f->cboSesso->text(), QStringLiteral("F"));
        f->cboSesso->selectAll();
        QTest::keyClicks(f->cboSesso, QStringLiteral("m"));
        EXPECT_EQ(f->cboSesso->text(), QStringLiteral("M"));
        QTest::keyClick(f->cboSesso, Qt::Key_Return);

        // The town completes from the towns' list; leaving it fills code and postcode and goes
        // to Calcola.
        EXPECT_EQ(QApplication::focusWidget(), f->Text1);
        QCompleter *elenco = f->Text1->completer();
        ASSERT_NE(elenco, nullptr);
        EXPECT_TRUE(elenco->popup()->isVisible());
        EXPECT_GT(elenco->completionCount(), 7800);
        QTest::keyClicks(f->Text1, QStringLiteral("rom"));
        EXPECT_EQ(elenco->currentCompletion(), QStringLiteral("ROMA"));
        QTest::keyClicks(f->Text1, QStringLiteral("a"));
        elenco->popup()->hide();
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        EXPECT_EQ(f->Text2->text(), QStringLiteral("H501"));
        EXPECT_EQ(f->Text3->text(), QStringLiteral("00100"));
        EXPECT_EQ(QApplication::focusWidget(), f->CmdStampa);

        // Opened from the menu, the window stays open showing the code.
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_EQ(f->txtCodiceFiscale->text(), QStringLiteral("RSSMRA80A01H501U"));
        EXPECT_TRUE(f->isVisible());

        // A town the table does not hold leaves code and postcode as they were.
        digita(f->Text1, QString());
        f->Text1->clear();
        QTest::keyClicks(f->Text1, QStringLiteral("ATLANTIDE"));
        elenco->popup()->hide();
        QTest::keyClick(f->Text1, Qt::Key_Tab);
        EXPECT_EQ(f->Text2->text(), QStringLiteral("H501"));

        QTest::mouseClick(f->CmdGuida, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene(
            QStringLiteral("Guida sensibile al contesto non disponibile in questa versione!")));
        EXPECT_EQ(archivio.messaggi.messaggi.back().icona, Messaggi::Icona::Informazione);
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    voce->trigger();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(GLOBALI::stato().CodiceFiscaleCalcolato, QStringLiteral("RSSMRA80A01H501U"));
    ComandiFinestre::rimuovi(QStringLiteral("FrmCodiceFiscale"));
}

} // namespace
