// The text preview window.
#include "SupportoStampa.h"

#include "printing/ui/FrmAnteprima.h"
#include "printing/ui/ServiziStampaUi.h"
#include "support/Scatti.h"
#include "support/SchermoUfficio.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

namespace {

class Anteprima : public ProvaStampa
{
protected:
    Anteprima()
    {
        ServiziStampaUi::Installa();
        Stampa::servizi().diretta = &diretta;
        Stampa::ImpostaStampanteAttuale(QStringLiteral("Laser"));
        // The window asks for a preview, then loads its settings into the job.
        GLOBALI::stato().ModoAnteprima = true;
        imp = Stampa::ImpostazioniCorrenti();
        imp.TipoStampa = QStringLiteral("DIRETTA");
        imp.StampanteCorrente = QStringLiteral("Laser");
        cartella.scrivi(QStringLiteral("tabulato.txt"),
                        "\x12\r\nFATTURA N. 15 \xe8 pronta\r\n\x0c\r\n");
    }
    ~Anteprima() override { ServiziStampaUi::ImpostaFormChiamante(nullptr); }
};

TEST_F(Anteprima, MostraIlFileDiStampaENasconeLaFinestraChiamante)
{
    QDialog chiamante;
    chiamante.show();
    ServiziStampaUi::ImpostaFormChiamante(&chiamante);
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    FrmAnteprima *f = ServiziStampaUi::AnteprimaAperta();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Anteprima di stampa"));
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(chiamante.isVisible());
    // The sheet as it prints: its lines, the pitch and page controls not among them.
    EXPECT_EQ(f->TxtBody->toPlainText(), QStringLiteral("FATTURA N. 15 è pronta"));
    EXPECT_TRUE(f->TxtBody->font().fixedPitch());

    // Esc closes the preview, prints nothing and brings the calling window back.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return ServiziStampaUi::AnteprimaAperta() == nullptr; }));
    EXPECT_TRUE(chiamante.isVisible());
    EXPECT_TRUE(diretta.scritto.isEmpty());
}

// A window in front of the main one (a modal listing) asks for a preview: the preview is its
// child, takes the input and comes to the front, inside the screen.
TEST_F(Anteprima, FigliaDellaFinestraCheLaChiedeEDavanti)
{
    QWidget principale;
    principale.resize(kSchermoUfficio);
    principale.show();
    QDialog chiede(&principale);
    chiede.setModal(true);
    chiede.show();
    chiede.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&chiede));
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    FrmAnteprima *f = ServiziStampaUi::AnteprimaAperta();
    ASSERT_NE(f, nullptr);
    fotografa(f, QStringLiteral("anteprima_figlia"));
    EXPECT_EQ(f->parentWidget(), &chiede);
    EXPECT_TRUE(chiede.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([f] { return QApplication::activeWindow() == f; }));
    EXPECT_TRUE(QRect(QPoint(0, 0), kSchermoUfficio).contains(f->frameGeometry()));
    f->close();
    EXPECT_TRUE(QTest::qWaitFor([] { return ServiziStampaUi::AnteprimaAperta() == nullptr; }));
}

TEST_F(Anteprima, StampaInviaIlFileComeFuScritto)
{
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    FrmAnteprima *f = ServiziStampaUi::AnteprimaAperta();
    ASSERT_NE(f, nullptr);
    f->TxtBody->setPlainText(QStringLiteral("testo cambiato"));
    f->mnstampa->trigger();
    EXPECT_FALSE(GLOBALI::stato().ModoAnteprima);
    EXPECT_EQ(diretta.scritto, QByteArray("\x12\r\nFATTURA N. 15 \xe8 pronta\r\n\x0c\r\n"));
    EXPECT_TRUE(QTest::qWaitFor([] { return ServiziStampaUi::AnteprimaAperta() == nullptr; }));
}

// A register of many sheets: the first sheet shows at once, the rest are found as the file is
// read on, and each sheet is the one the printer path prints: a page of the file per sheet,
// turned and scaled alike, the last sheet holding the last line.
TEST_F(Anteprima, UnFoglioAllaVoltaComeLaStampa)
{
    QFile origine(QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/registers/golden/cterzi_normale.txt"));
    ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
    const QByteArray pagina = origine.readAll();
    QByteArray registro;
    for (int i = 0; i < 30; ++i)
        registro += pagina + "\x0c\r\n";
    cartella.scrivi(QStringLiteral("tabulato.txt"), registro + "ULTIMA RIGA DEL REGISTRO\r\n");
    imp.TipoStampa = QStringLiteral("TESTO");
    ASSERT_TRUE(Stampa::InviaStampa(imp));
    FrmAnteprima *f = ServiziStampaUi::AnteprimaAperta();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->foglioMostrato(), 0);
    EXPECT_TRUE(f->TxtBody->toPlainText().contains(QStringLiteral("REGISTRO CONTO TERZI")));
    EXPECT_FALSE(f->TxtBody->toPlainText().contains(QStringLiteral("ULTIMA RIGA")));
    EXPECT_FALSE(f->mnprecedente->isEnabled());

    fotografa(f, QStringLiteral("AnteprimaRegistroCTerzi"));
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->lettoTutto(); }, 10000));
    // The register's two pages thirty times, and the last line's page.
    EXPECT_EQ(f->fogli(), 61);
    // 207 columns, most of them condensed, on a portrait A4 sheet: turned.
    EXPECT_TRUE(f->impaginazione().orizzontale);
    EXPECT_TRUE(f->LblPagina->text().startsWith(QStringLiteral("Pagina 1 di 61")));
    f->mnultima->trigger();
    EXPECT_EQ(f->foglioMostrato(), 60);
    EXPECT_EQ(f->TxtBody->toPlainText(), QStringLiteral("ULTIMA RIGA DEL REGISTRO"));
    EXPECT_FALSE(f->mnsuccessiva->isEnabled());
    f->mnprecedente->trigger();
    f->mnprecedente->trigger();
    EXPECT_EQ(f->foglioMostrato(), 58);
    EXPECT_TRUE(f->TxtBody->toPlainText().contains(QStringLiteral("REGISTRO CONTO TERZI")));
    f->close();
}

// A register whose pages are counted (the VAT register on the printer): each page, longer than
// a listing's, is shrunk to one sheet as the printer path prints it; the same file without
// that setting runs its pages on over several sheets.
TEST_F(Anteprima, PaginaInteraSuUnFoglio)
{
    QFile origine(
        QStringLiteral(TORCHIVAR_TEST_DATA_DIR "/registers/golden/iva_acquisti_fogli.txt"));
    ASSERT_TRUE(origine.open(QIODevice::ReadOnly));
    cartella.scrivi(QStringLiteral("tabulato.txt"), origine.readAll());
    imp.TipoStampa = QStringLiteral("TESTO");
    for (const bool perFoglio : {true, false}) {
        SCOPED_TRACE(perFoglio);
        imp.PaginaPerFoglio = perFoglio;
        ASSERT_TRUE(Stampa::InviaStampa(imp));
        FrmAnteprima *f = ServiziStampaUi::AnteprimaAperta();
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([f] { return f->lettoTutto(); }, 10000));
        if (perFoglio) {
            EXPECT_EQ(f->fogli(), 2);
            EXPECT_GE(f->impaginazione().righeFoglio, 139);
            EXPECT_FALSE(f->impaginazione().orizzontale);
            f->mnultima->trigger();
            fotografa(f, QStringLiteral("AnteprimaRegistroIVA"));
            const QStringList righe = f->TxtBody->toPlainText().split(QLatin1Char('\n'));
            EXPECT_TRUE(righe.value(1).endsWith(QStringLiteral("PAGINA 2")));
            EXPECT_EQ(righe.last().trimmed(), QString(150, QLatin1Char('*')));
        } else {
            EXPECT_GT(f->fogli(), 2);
        }
        f->close();
        ASSERT_TRUE(QTest::qWaitFor([] { return ServiziStampaUi::AnteprimaAperta() == nullptr; }));
    }
}

} // namespace
