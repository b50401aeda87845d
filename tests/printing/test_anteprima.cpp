// The text preview window.
#include "SupportoStampa.h"

#include "printing/ui/FrmAnteprima.h"
#include "printing/ui/ServiziStampaUi.h"

#include <QDialog>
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
    EXPECT_EQ(f->TxtBody->toPlainText(), QStringLiteral("\x12\nFATTURA N. 15 è pronta\n\x0c\n"));
    EXPECT_TRUE(f->TxtBody->font().fixedPitch());

    // Esc closes the preview, prints nothing and brings the calling window back.
    QTest::keyClick(f, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([] { return ServiziStampaUi::AnteprimaAperta() == nullptr; }));
    EXPECT_TRUE(chiamante.isVisible());
    EXPECT_TRUE(diretta.scritto.isEmpty());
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

} // namespace
