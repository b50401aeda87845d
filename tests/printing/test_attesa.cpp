// The modal wait for a graphical print tool to read its hand-over.
#include "SupportoStampa.h"

#include "consegna/DatiStampa.h"
#include "consegna/LetturaConsegna.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/ui/FrmAttesaStampa.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

using Esito = Stampa::AttesaLettura::Esito;

// Runs `azione` on the wait dialog as soon as it is the modal window.
void quandoAttende(std::function<void(FrmAttesaStampa &)> azione)
{
    auto *controllo = new QTimer;
    controllo->setInterval(10);
    QObject::connect(controllo, &QTimer::timeout, [controllo, azione] {
        auto *finestra = qobject_cast<FrmAttesaStampa *>(QApplication::activeModalWidget());
        if (!finestra)
            return;
        controllo->stop();
        controllo->deleteLater();
        azione(*finestra);
    });
    controllo->start();
}

class AvvioSenzaLettura : public Stampa::AvvioProgrammi
{
public:
    bool avvia(const QString &, const QStringList &, QString &) override
    {
        ++avvii;
        return true;
    }
    int avvii = 0;
};

class Attesa : public ProvaStampa
{
protected:
    Attesa()
    {
        Stampa::servizi().attesa = &attesa;
        Stampa::servizi().avvio = &avvio;
        imp.TipoStampa = QStringLiteral("GRAFICA");
        imp.FileStampaGrafica = QStringLiteral("FATTURA.FRF");
        Stampa::ImpostaTempoAttesaLettura(60000);
    }

    AttesaLetturaUi attesa;
    AvvioSenzaLettura avvio;
};

TEST_F(Attesa, AnnullaAbbandonaLaConsegnaSenzaMessaggiEUnoStrumentoTardivoNonStampa)
{
    bool modale = false;
    QString testo;
    quandoAttende([&](FrmAttesaStampa &f) {
        modale = f.windowModality() == Qt::ApplicationModal && f.isModal();
        testo = f.LblMessaggio->text();
        f.CmdAnnulla->click();
    });
    DocumentoStampa d;
    d.NDOC = QStringLiteral("9");
    EXPECT_FALSE(Stampa::StampaGraficaDocumento(d, imp));
    EXPECT_TRUE(modale);
    EXPECT_EQ(testo, Stampa::MessaggioAttesaLettura);
    EXPECT_EQ(avvio.avvii, 1);
    // The user stopped the wait: no message on top of it.
    EXPECT_TRUE(messaggi.messaggi.empty());
    EXPECT_EQ(DatiStampa::Stato(*Stampa::ApriDatiStampa()), DatiStampa::StatoAnnullata);
    EXPECT_FALSE(
        DatiStampa::Rivendica(Stampa::PercorsoDatiStampa(), DatiStampa::Strumento::Documenti));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Attesa, IlDialogoSiChiudeDaSoloQuandoLaConsegnaELetta)
{
    int domande = 0;
    bool vista = false;
    quandoAttende([&](FrmAttesaStampa &) { vista = true; });
    // Read at the third question: the dialog was shown, then closed by its timer.
    EXPECT_EQ(attesa.attendi(
                  QStringLiteral("Attendere"), [&] { return ++domande >= 3; }, 60000),
              Esito::Letta);
    EXPECT_TRUE(vista);
    EXPECT_EQ(domande, 3);

    // Already read: no dialog at all.
    EXPECT_EQ(attesa.attendi(
                  QStringLiteral("Attendere"), [] { return true; }, 60000),
              Esito::Letta);
}

TEST_F(Attesa, IlTempoScadutoNonEUnAnnullamento)
{
    EXPECT_EQ(attesa.attendi(
                  QStringLiteral("Attendere"), [] { return false; }, 150),
              Esito::Scaduta);

    // Esc is the cancel button.
    quandoAttende([](FrmAttesaStampa &f) { f.reject(); });
    EXPECT_EQ(attesa.attendi(
                  QStringLiteral("Attendere"), [] { return false; }, 60000),
              Esito::Annullata);
}

} // namespace
