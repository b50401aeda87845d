// The program's message boxes: a long report shows in a scrolling box inside the screen, with
// the same words, buttons and default answer as a short message.
#include "foundation/ui/MessaggiBox.h"
#include "support/AttesaModale.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

namespace {

using R = Messaggi::Risposta;
using P = Messaggi::Pulsanti;

// Joins the lines without a final line break, so righe(3) is exactly three lines.
QString righe(int n)
{
    QStringList r;
    for (int i = 1; i <= n; ++i)
        r << QStringLiteral("Lotto %1: fattura emessa").arg(i);
    return r.join(u'\n');
}

// What the user does in the window: a key, or a click on the button with that caption.
struct Caso
{
    const char *nome;
    QString testo;
    P pulsanti;
    // The answer whose button Return is expected to press.
    R predefinita;
    // Empty keeps the standard captions; otherwise one caption for each button, in button order.
    QStringList testiPulsanti;
    QStringList attesi; // the captions shown, in order
    std::function<void(QWidget *)> azione;
    R risposta;
    // True when the text must appear in a QPlainTextEdit, false when a plain QMessageBox must show
    // it.
    bool lungo;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Caso &caso, std::ostream *uscita)
{
    *uscita << caso.nome;
}

// The key goes to the window, not to a chosen button, so the window's own default and Escape
// handling decides the answer.
std::function<void(QWidget *)> tasto(Qt::Key k)
{
    return [k](QWidget *w) { QTest::keyClick(w, k); };
}

// The caption is captured by value because the action runs long after the argument is gone. It is
// compared with text(), which keeps the "&" of the shortcut.
std::function<void(QWidget *)> clic(const QString &testo)
{
    return [testo](QWidget *w) {
        for (QPushButton *b : w->findChildren<QPushButton *>())
            if (b->text() == testo) {
                b->click();
                // Stops here because the click may already have ended the window.
                return;
            }
        ADD_FAILURE() << "no button " << testo.toStdString();
    };
}

class FinestraMessaggio : public ::testing::TestWithParam<Caso>
{
};

TEST_P(FinestraMessaggio, StesseParoleStessiPulsantiDentroLoSchermo)
{
    const Caso &caso = GetParam();
    Messaggi::Messaggio m;
    m.testo = caso.testo;
    m.titolo = QStringLiteral("Fatturazione");
    m.icona = Messaggi::Icona::Informazione;
    m.pulsanti = caso.pulsanti;
    m.predefinita = caso.predefinita;
    m.testiPulsanti = caso.testiPulsanti;

    // Prepared before mostra(), which does not return until the window is answered; the checks and
    // the user's action therefore have to run from this function.
    auto attesa = AttesaModale([&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), "Fatturazione");
        QStringList didascalie;
        for (QPushButton *b : w->findChildren<QPushButton *>())
            didascalie << b->text();
        // An equal count, together with each expected caption being found, leaves no room for an
        // extra button.
        EXPECT_EQ(didascalie.size(), caso.attesi.size());
        for (const QString &atteso : caso.attesi)
            EXPECT_TRUE(didascalie.contains(atteso)) << atteso.toStdString();
        auto *scatola = w->findChild<QPlainTextEdit *>();
        if (!caso.lungo) {
            EXPECT_NE(qobject_cast<QMessageBox *>(w), nullptr);
            EXPECT_EQ(scatola, nullptr);
        } else if (scatola) {
            EXPECT_EQ(scatola->toPlainText(), caso.testo);
            EXPECT_TRUE(scatola->isReadOnly());
            // A maximum above zero means the text is taller than the visible part of the box.
            EXPECT_GT(scatola->verticalScrollBar()->maximum(), 0) << "the words scroll";
            // The window and every button lie inside the screen.
            const QRect area = w->screen()->availableGeometry();
            EXPECT_TRUE(area.contains(w->frameGeometry()))
                << w->frameGeometry().height() << " of " << area.height();
            for (QPushButton *b : w->findChildren<QPushButton *>()) {
                EXPECT_TRUE(b->isVisible());
                // The button's corner is mapped to global coordinates, the ones
                // availableGeometry() uses.
                EXPECT_TRUE(area.contains(QRect(b->mapToGlobal(QPoint()), b->size())));
            }
        } else {
            ADD_FAILURE() << "a long message without its scrolling box";
        }
        // Comes last, since it answers the window that the checks above look at.
        caso.azione(w);
        return true;
    });
    MessaggiBox box;
    EXPECT_EQ(box.mostra(m), caso.risposta);
    // Without this, a function that was not called would leave its checks unmade and unnoticed.
    EXPECT_TRUE(attesa.eseguita());
}

const QStringList SiNo{"&Sì", "&No"};

// Texts of 3 and 20 lines stay in a plain box, those of 60 and 400 scroll. The single line of 4000
// characters scrolls too, so counting line breaks is not enough to choose. Escape answers No with
// two buttons even when Sì is the default, and Annulla when there are three. Custom captions do
// not change the answers: "&Esci", in third place, still returns Annulla.
INSTANTIATE_TEST_SUITE_P(
    Casi, FinestraMessaggio,
    ::testing::Values(
        Caso{"BreveInUnMessaggio", righe(3), P::Ok, R::Ok, {}, {"OK"}, tasto(Qt::Key_Return),
             R::Ok, false},
        Caso{"VentiRigheInUnMessaggio", righe(20), P::Ok, R::Ok, {}, {"OK"},
             tasto(Qt::Key_Return), R::Ok, false},
        Caso{"LungoOk", righe(400), P::Ok, R::Ok, {}, {"OK"}, tasto(Qt::Key_Return), R::Ok, true},
        Caso{"LungoInvioDaIlNoPredefinito", righe(60), P::SiNo, R::No, {}, SiNo,
             tasto(Qt::Key_Return), R::No, true},
        Caso{"LungoSi", righe(60), P::SiNo, R::No, {}, SiNo, clic("&Sì"), R::Si, true},
        Caso{"LungoEscNelSiNo", righe(60), P::SiNo, R::Si, {}, SiNo, tasto(Qt::Key_Escape),
             R::No, true},
        Caso{"LungoEscAnnulla", righe(60), P::SiNoAnnulla, R::Si, {}, {"&Sì", "&No", "Annulla"},
             tasto(Qt::Key_Escape), R::Annulla, true},
        Caso{"LungoConDidascalieProprie",
             righe(60),
             P::SiNoAnnulla,
             R::Si,
             {"&Riprova", "&Scegli cartella...", "&Esci"},
             {"&Riprova", "&Scegli cartella...", "&Esci"},
             clic("&Esci"),
             R::Annulla,
             true},
        Caso{"UnaRigaCheVaACapoMoltoVolte", QString(4000, u'x'), P::OkAnnulla, R::Ok, {},
             {"OK", "Annulla"}, tasto(Qt::Key_Return), R::Ok, true}),
    [](const auto &caso) { return std::string(caso.param.nome); });

} // namespace
