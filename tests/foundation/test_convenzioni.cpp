/*
 * Exercises the keyboard conventions of data-entry windows and the centring of a child window,
 * using real widgets and simulated keys. The fixture builds a window, marks one field as numeric,
 * installs the conventions and waits until it is on screen; each test then moves the focus, types,
 * and reads back the text or the focused widget. Focus has to be set before typing, because the
 * conventions react to it and to the keys. The last test stands apart and places a window inside
 * an MDI area.
 */
#include "foundation/ui/CentraForm.h"
#include "foundation/ui/ConvenzioniTastiera.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A small data-entry window: three fields, a multi-line box and a button.
class Finestra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&finestra);
        // Creates the fields through pointers to the members. Creation order is also Qt's default
        // tab order, which the Enter test follows: primo, prezzo, terzo.
        for (auto **campo : {&primo, &prezzo, &terzo}) {
            *campo = new QLineEdit(&finestra);
            layout->addWidget(*campo);
        }
        note = new QPlainTextEdit(&finestra);
        layout->addWidget(note);
        ok = new QPushButton(QStringLiteral("Ok"), &finestra);
        layout->addWidget(ok);
        ConvenzioniTastiera::segnaNumerico(prezzo);
        ConvenzioniTastiera::installa(&finestra);
        finestra.show();
        finestra.activateWindow();
        // Some platforms never make a test window active, so being exposed is accepted as well. A
        // fatal failure here skips the test's body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&finestra) ||
                    QTest::qWaitForWindowExposed(&finestra));
    }

    void metteFuoco(QWidget *w)
    {
        // QLineEdit selects its text by itself when focus comes from the Tab key. OtherFocusReason
        // avoids that, so a selection seen by a test comes from the conventions. Pending events
        // are then processed, in case work was put off until after the focus change.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }

    // Owns the widgets below as their parent; the pointers are not deleted separately.
    QWidget finestra;
    QLineEdit *primo = nullptr;
    QLineEdit *prezzo = nullptr;
    QLineEdit *terzo = nullptr;
    QPlainTextEdit *note = nullptr;
    QPushButton *ok = nullptr;
};

TEST_F(Finestra, InvioPassaAlCampoSuccessivo)
{
    metteFuoco(primo);
    QTest::keyClick(primo, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), prezzo);
    // The keypad's Enter is a different key code from Return, and both must move on.
    QTest::keyClick(prezzo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(QApplication::focusWidget(), terzo);
    // The multi-line box keeps Enter as a new line.
    metteFuoco(note);
    QTest::keyClicks(note, QStringLiteral("a"));
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), note);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("a\n"));
}

TEST_F(Finestra, PuntoDiventaVirgolaSoloNeiCampiNumerici)
{
    metteFuoco(prezzo);
    QTest::keyClicks(prezzo, QStringLiteral("12.5"));
    EXPECT_EQ(prezzo->text(), QStringLiteral("12,5"));
    // The keypad point is translated too. A second comma is accepted, since the convention
    // replaces the character and does not validate the number.
    QTest::keyClick(prezzo, Qt::Key_Period, Qt::KeypadModifier);
    EXPECT_EQ(prezzo->text(), QStringLiteral("12,5,"));

    metteFuoco(primo);
    QTest::keyClicks(primo, QStringLiteral("a.b"));
    EXPECT_EQ(primo->text(), QStringLiteral("a.b"));
}

TEST_F(Finestra, IlCampoSelezionaIlTestoQuandoPrendeIlFuoco)
{
    terzo->setText(QStringLiteral("ROSSI MARIO"));
    // Puts the focus elsewhere first, so that terzo really gains it on the next line.
    metteFuoco(primo);
    metteFuoco(terzo);
    EXPECT_EQ(terzo->selectedText(), QStringLiteral("ROSSI MARIO"));
    // Typing replaces the whole old text.
    QTest::keyClicks(terzo, QStringLiteral("BIANCHI"));
    EXPECT_EQ(terzo->text(), QStringLiteral("BIANCHI"));
}

TEST_F(Finestra, CampiAggiuntiDopoHannoLeConvenzioni)
{
    // Created after installa ran on the window: the conventions must also reach widgets added
    // later, and marking a field as numeric must work after installation.
    auto *nuovo = new QLineEdit(&finestra);
    finestra.layout()->addWidget(nuovo);
    ConvenzioniTastiera::segnaNumerico(nuovo);
    QApplication::processEvents();
    // A hidden widget cannot take the keyboard focus, so the field must be visible before
    // metteFuoco.
    nuovo->show();
    metteFuoco(nuovo);
    QTest::keyClicks(nuovo, QStringLiteral("1.5"));
    EXPECT_EQ(nuovo->text(), QStringLiteral("1,5"));
}

TEST_F(Finestra, InvioNellaCellaDiUnaGrigliaConfermaLaCella)
{
    auto *griglia = new QTableWidget(2, 2, &finestra);
    finestra.layout()->addWidget(griglia);
    // This is the second installation on the same window, after the one in SetUp. It must not make
    // one Enter count twice.
    ConvenzioniTastiera::installa(&finestra);
    griglia->show();
    QApplication::processEvents();
    griglia->setCurrentCell(0, 0);
    // A new QTableWidget has no items, so item(0, 0) is null; the lambda creates the item that
    // editItem needs.
    griglia->editItem(griglia->item(0, 0) ? griglia->item(0, 0) : [&] {
        griglia->setItem(0, 0, new QTableWidgetItem);
        return griglia->item(0, 0);
    }());
    QApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral("12"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(griglia->item(0, 0)->text(), QStringLiteral("12"));
    // Enter stores the text and stays on the cell; it must not travel on as it does between plain
    // fields.
    EXPECT_EQ(griglia->currentRow(), 0);
    EXPECT_EQ(griglia->currentColumn(), 0);
}

TEST(CentraForm, NellAreaMdiConIMarginiInTwip)
{
    QMainWindow principale;
    principale.resize(1000, 800);
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    auto *figlia = new QWidget;
    QMdiSubWindow *sotto = area->addSubWindow(figlia);
    sotto->resize(400, 300);
    principale.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principale));

    // Receives the inner widget, yet the frame that addSubWindow put around it is what has to
    // move.
    FUNZIONI::CentraForm(figlia, &principale);
    // In the middle of the work area, with no margin that would push it off centre.
    const QRect vista = area->viewport()->rect();
    EXPECT_EQ(sotto->pos(), QPoint((vista.width() - 400) / 2, (vista.height() - 300) / 2));
    // A twip is 1/1440 of an inch, so at 96 dots 1050 × 96 / 1440 = 70, and 350 gives 23.3, cut to
    // 23. Other resolutions are not compared.
    const int margineV = FUNZIONI::TwipInPixel(&principale, 1050);
    const int margineO = FUNZIONI::TwipInPixel(&principale, 350);
    // At 96 dots per inch 1050 twips are 70 pixels and 350 are 23.
    if (principale.logicalDpiY() == 96) {
        EXPECT_EQ(margineV, 70);
        EXPECT_EQ(margineO, 23);
    }
}

} // namespace
