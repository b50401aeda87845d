// The listing window under its five names and the window of the olives still to mill on a
// line, offscreen, opened by name as the menus and the lot desk open them.
#include "ArchivioRegistri.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "printing/ui/ServiziStampaUi.h"
#include "registers/ui/FrmElencoRegistro.h"
#include "registers/ui/FrmP2_DeterminazioneKgOlive.h"
#include "shell/ui/ComandiModuli.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace {

class FinestreElenchi : public ::testing::Test
{
protected:
    void SetUp() override { ComandiFinestre::RegistraComandiModuli(); }

    static void fuoco(QWidget *w)
    {
        QFocusEvent e(QEvent::FocusIn);
        QCoreApplication::sendEvent(w, &e);
    }
    ArchivioRegistri a;
};

// Each name opens the one window with its caption and date boxes; the boxes hold the working
// date at load, and the single-date ones take it again on focus when they hold no date.
TEST_F(FinestreElenchi, CinqueNomiUnaFinestra)
{
    struct Caso
    {
        const char *nome;
        const char *titolo;
        bool intervallo;
        bool dataAllApertura;
        bool dataAlFuoco;
    };
    const Caso casi[] = {
        {"FrmOlioRitirato", " Stampa Olio Ritirato", false, true, true},
        {"FrmGiacenzaOlive", " Giacenza Olive", false, true, true},
        {"FrmGiacenzaOlio", " Giacenza Olio", false, true, true},
        {"FrmRegistroMolitureFreddo", " Registro Moliture a Freddo", true, true, false},
        {"FrmRegistroCaricoOlio", " Registro Carico Olio", false, true, true},
        {"FrmRegistroCaricoOlive", " Registro Carico Olive", true, true, false},
    };
    const QString oggi = QStringLiteral("20/11/2024");
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        bool visto = false;
        auto attesa = AttesaModale::su<FrmElencoRegistro>([&](FrmElencoRegistro *f) {
            visto = true;
            EXPECT_EQ(f->objectName(), QString::fromLatin1(c.nome));
            EXPECT_EQ(f->windowTitle(), QString::fromLatin1(c.titolo));
            EXPECT_EQ(f->TxtDataTo != nullptr, c.intervallo);
            EXPECT_EQ(f->TxtData->objectName(),
                      c.intervallo ? QStringLiteral("TxtDataFrom") : QStringLiteral("TxtData"));
            EXPECT_EQ(f->TxtData->text() == oggi, c.dataAllApertura);
            EXPECT_TRUE(f->CMBGUIDA->isVisible());
            f->TxtData->clear();
            fuoco(f->TxtData);
            EXPECT_EQ(f->TxtData->text() == oggi, c.dataAlFuoco);
            // A valid date is kept.
            f->TxtData->setText(QStringLiteral("05/11/2024"));
            fuoco(f->TxtData);
            EXPECT_EQ(f->TxtData->text(), QStringLiteral("05/11/2024"));
            if (QString::fromLatin1(c.nome) == QLatin1String("FrmGiacenzaOlive"))
                fotografa(f, QStringLiteral("FrmElencoRegistro"));
            if (c.intervallo)
                fotografa(f, QStringLiteral("FrmElencoRegistro_intervallo"));
            f->CMBGUIDA->click();
            EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Guida non disponibile")));
            f->close();
        });
        ASSERT_TRUE(ComandiFinestre::apri(QString::fromLatin1(c.nome), nullptr));
        ASSERT_TRUE(attesa->aspetta());
        EXPECT_TRUE(visto);
    }
}

// F11 previews with the window as the calling window (hidden while the preview shows), F12
// prints; an invalid date is refused with nothing sent.
TEST_F(FinestreElenchi, OlioRitiratoAnteprimaEStampa)
{
    a.produttore(5, QStringLiteral("ROSSI"), QStringLiteral("MARIO"), QString(),
                 QStringLiteral("01122334455"));
    a.lotto({{"ClienteID", 5},
             {"Data Entrata", "2024-11-18"},
             {"Data Molitura", "2024-11-19"},
             {"Kg Olive", 900},
             {"Kg Olio", 130},
             {"OlioRitirato", 129.6},
             {"Data Scarico", "2024-11-20"},
             {"NDDTSCARICO", 3},
             {"Stato", "SCARICATO"}});
    bool visto = false;
    auto attesa = AttesaModale::su<FrmElencoRegistro>([&](FrmElencoRegistro *f) {
        visto = true;
        fuoco(f->TxtData);
        QTest::keyClick(f, Qt::Key_F11);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        EXPECT_EQ(ServiziStampaUi::FormChiamante(), f);
        EXPECT_FALSE(f->inCorso());
        EXPECT_TRUE(f->CmdStampa->isEnabled());
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());
        EXPECT_TRUE(a.fileStampa().contains("OLIO RITIRATO ALLA DATA : 20/11/2024"));
        EXPECT_TRUE(a.fileStampa().contains("ROSSI MARIO"));

        f->TxtData->setText(QStringLiteral("31/02/2024"));
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Data non valida")));
        EXPECT_TRUE(a.stampanti.lavori.isEmpty());

        f->TxtData->setText(QStringLiteral("20/11/2024"));
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_EQ(a.stampanti.lavori.size(), 1);
        EXPECT_EQ(a.anteprima.mostrati.size(), 1);
        f->close();
    });
    ASSERT_TRUE(ComandiFinestre::apri(QStringLiteral("FrmOlioRitirato"), nullptr));
    ASSERT_TRUE(attesa->aspetta());
    EXPECT_TRUE(visto);
}

// A print window whose run records what it saw, and tries to start again, to close and to
// print from within the run.
class StampaDiProva : public FinestraStampa
{
public:
    StampaDiProva()
        : FinestraStampa(QStringLiteral("StampaDiProva"), QStringLiteral(" Prova"))
    {}
    struct Corsa
    {
        bool anteprima, flagAnteprima, chiamante, pulsantiAttivi, chiusa;
    };
    std::vector<Corsa> corse;
    bool esito = true;

protected:
    bool esegui(bool anteprima) override
    {
        corse.push_back({anteprima, GLOBALI::stato().ModoAnteprima,
                         ServiziStampaUi::FormChiamante() == this, CmdStampa->isEnabled(), false});
        QTest::keyClick(this, Qt::Key_F12);
        CmdAnteprima_Click();
        close();
        corse.back().chiusa = !isVisible();
        return esito;
    }
};

TEST_F(FinestreElenchi, FinestraStampaDuranteLaCorsa)
{
    StampaDiProva f;
    f.setChiudiDopoStampa(true);
    f.show();
    QTest::keyClick(&f, Qt::Key_F11);
    ASSERT_EQ(f.corse.size(), 1u);
    EXPECT_TRUE(f.corse[0].anteprima);
    EXPECT_TRUE(f.corse[0].flagAnteprima);
    EXPECT_TRUE(f.corse[0].chiamante);
    EXPECT_FALSE(f.corse[0].pulsantiAttivi);
    EXPECT_FALSE(f.corse[0].chiusa);
    // A preview leaves the window open, its buttons back and the flag down.
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.CmdStampa->isEnabled());
    EXPECT_FALSE(GLOBALI::stato().ModoAnteprima);

    // A print that did not go out keeps the window; one that went out closes it.
    f.esito = false;
    f.CmdStampa->click();
    ASSERT_EQ(f.corse.size(), 2u);
    EXPECT_FALSE(f.corse[1].anteprima);
    EXPECT_FALSE(f.corse[1].flagAnteprima);
    EXPECT_FALSE(f.corse[1].chiamante);
    EXPECT_TRUE(f.isVisible());
    f.esito = true;
    QTest::keyClick(&f, Qt::Key_F12);
    EXPECT_EQ(f.corse.size(), 3u);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Accepted);
}

class FinestraP2 : public FinestreElenchi
{
protected:
    void SetUp() override
    {
        FinestreElenchi::SetUp();
        a.db().execute(QStringLiteral("UPDATE ContaKW SET ConstanteK1 = 40.5, ConsumoMax1 = 0.08,"
                                      " ConstanteK2 = 10, ConsumoMax2 = 0"));
        for (const auto &[giorno, linea, kg] :
             std::vector<std::tuple<const char *, const char *, int>>{
                 {"2024-11-20", "A", 3000},
                 {"2024-11-20 15:00:00", "A", 500},
                 {"2024-11-20", "B", 1000},
                 {"2024-11-19", "A", 700}})
            a.lotto({{"Data Molitura", giorno}, {"LINEA", linea}, {"Kg Olive", kg}});
    }
    void lineeInUso(const QVariant &n)
    {
        a.db().execute(QStringLiteral("UPDATE Parametri SET NContaKW = ?"), {n});
        ContestoParametri::corrente().ricarica();
    }
    // Opens the window with `linea` as the desk passes it and runs `azione` on it.
    void apri(const QString &linea,
              const std::function<void(FrmP2_DeterminazioneKgOlive *)> &azione)
    {
        bool visto = false;
        auto attesa =
            AttesaModale::su<FrmP2_DeterminazioneKgOlive>([&](FrmP2_DeterminazioneKgOlive *f) {
                visto = true;
                azione(f);
                f->close();
            });
        ASSERT_TRUE(
            ComandiFinestre::apri(QStringLiteral("FrmP2_DeterminazioneKgOlive"), nullptr, linea));
        ASSERT_TRUE(attesa->aspetta());
        EXPECT_TRUE(visto);
    }
};

TEST_F(FinestraP2, LettureEF10)
{
    lineeInUso(2);
    apri(QStringLiteral("A"), [&](FrmP2_DeterminazioneKgOlive *f) {
        fotografa(f, QStringLiteral("FrmP2_DeterminazioneKgOlive"));
        EXPECT_EQ(f->CmbLINEA->count(), 2);
        EXPECT_EQ(f->CmbLINEA->currentText(), QStringLiteral("A"));
        // The stored constant keeps its decimals.
        EXPECT_EQ(f->TxtCostanteK->text(), QStringLiteral("40,5"));
        EXPECT_EQ(f->TxtPotenzialitaOraria->text(), QStringLiteral("300"));
        EXPECT_EQ(f->LblKGOliveMAX->text(), QStringLiteral("0"));
        EXPECT_EQ(f->LblGiaMolite->text(), QStringLiteral("3500"));
        EXPECT_EQ(f->LblKgOliveDaMolire->text(), QStringLiteral("-3500"));

        // The example: 1200 and 1225 with K 40 and 0,08 give 12500, 9000 still to mill; K
        // is then proposed again from the settings.
        f->TxtKWPartenza->setText(QStringLiteral("1200"));
        f->TxtKWArrivo->setText(QStringLiteral("1225"));
        f->TxtCostanteK->setText(QStringLiteral("40"));
        QTest::keyClick(f, Qt::Key_F10);
        EXPECT_EQ(f->LblKGOliveMAX->text(), QStringLiteral("12500"));
        EXPECT_EQ(f->LblKgOliveDaMolire->text(), QStringLiteral("9000"));
        EXPECT_EQ(f->TxtCostanteK->text(), QStringLiteral("40,5"));

        // A decimal comma counts: 25,5 kWh x 40,5 / 0,08 = 12909,375.
        f->TxtKWArrivo->setText(QStringLiteral("1225,5"));
        f->CmdOK->click();
        EXPECT_EQ(f->LblKGOliveMAX->text(), QStringLiteral("12909"));
        EXPECT_EQ(f->LblKgOliveDaMolire->text(), QStringLiteral("9409"));

        // Reversed readings: refused, nothing changes.
        f->TxtKWPartenza->setText(QStringLiteral("1300"));
        f->CmdOK->click();
        EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Dati non corretti")));
        EXPECT_EQ(f->LblKGOliveMAX->text(), QStringLiteral("12909"));

        // Line B has no maximum consumption: the maximum stands, the milled olives are B's.
        f->TxtKWPartenza->setText(QStringLiteral("1200"));
        f->CmbLINEA->setCurrentIndex(1);
        f->CmbLINEA_Click();
        EXPECT_EQ(f->TxtCostanteK->text(), QStringLiteral("10"));
        f->CmdOK->click();
        EXPECT_EQ(f->LblKGOliveMAX->text(), QStringLiteral("12909"));
        EXPECT_EQ(f->LblGiaMolite->text(), QStringLiteral("1000"));
        EXPECT_EQ(f->LblKgOliveDaMolire->text(), QStringLiteral("11909"));
    });
}

// The line passed and the lines in use: a text naming no listed line selects A; with 0 lines
// in use (or none set) line A is still offered.
TEST_F(FinestraP2, LineaProposta)
{
    struct Caso
    {
        const char *nome;
        QVariant inUso;
        const char *linea;
        int voci;
        const char *scelta;
    };
    const Caso casi[] = {
        {"linea in uso", 3, "C", 3, "C"},
        {"minuscola", 3, "b", 3, "B"},
        {"vuota", 3, "", 3, "A"},
        {"fuori da A-E", 5, "Z", 5, "A"},
        {"non in uso", 2, "D", 2, "A"},
        {"nessuna linea in uso", 0, "B", 1, "A"},
        {"impostazione vuota", QVariant(), "A", 1, "A"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        lineeInUso(c.inUso);
        apri(QString::fromLatin1(c.linea), [&](FrmP2_DeterminazioneKgOlive *f) {
            EXPECT_EQ(f->CmbLINEA->count(), c.voci);
            EXPECT_EQ(f->CmbLINEA->currentText(), QString::fromLatin1(c.scelta));
        });
    }
}

} // namespace
