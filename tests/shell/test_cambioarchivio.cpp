// Changing the open archive from the main window: the old archive's windows close first, the
// settings follow the new archive, the mill's name stays apart from the season file.
#include "ProgrammaProva.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Avvio.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/ui/ComandiFinestre.h"
#include "shell/ui/BarraStato.h"
#include "shell/ui/FrmMenu.h"
#include "shell/ui/FrmMultiFrantoio.h"
#include "shell/ui/MDI.h"
#include "support/AttesaModale.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

void impostaCampagna(const QString &percorso, const QString &campagna, bool sansificio)
{
    auto db = db::Database::open(percorso);
    db->execute("UPDATE Parametri SET STATOCAMPAGNA = 'APERTA', CampagnaOlearia = ?, "
                "Sansificio = ?",
                {campagna, sansificio});
    db->execute("DELETE FROM InfoFrantoio");
}

// A closed season of a mill: a copy of its archive in the mill's folder, with its own season.
QString copiaStorica(ProgrammaProva &p, const QString &cartella, const QString &origine)
{
    QDir(p.cartella.cartellaArchivi()).mkpath(cartella);
    const QString file = cartella + QStringLiteral("/2015_2016.tvr");
    QFile::copy(p.cartella.cartellaArchivi() + origine, p.cartella.cartellaArchivi() + file);
    impostaCampagna(p.cartella.cartellaArchivi() + file, "2015/2016", true);
    return file;
}

// The main window after its start-up.
std::unique_ptr<MDI> avvia()
{
    auto principale = std::make_unique<MDI>();
    principale->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !principale->Timer1->isActive(); }, 20000));
    return principale;
}

void aggiungiTerminale(ProgrammaProva &p)
{
    GLOBALI::stato().NumeroTerminale = QStringLiteral("1");
    p.base()->execute("INSERT INTO Terminali (Nterminale, Alias) VALUES (1, 'CASSA')");
}

QString frantoioDelTerminale(ProgrammaProva &p)
{
    return p.base()->scalar("SELECT Frantoio FROM Terminali WHERE Nterminale = 1").toString();
}

// A window that will not close while `rifiuta` is set (as one with unsaved changes whose user
// answered Cancel).
class FinestraOstinata : public QWidget
{
public:
    bool rifiuta = true;

protected:
    void closeEvent(QCloseEvent *evento) override
    {
        if (rifiuta)
            evento->ignore();
        else
            evento->accept();
    }
};

TEST(CambioArchivio, LeFinestreVecchieSiChiudonoEIParametriSeguonoIlNuovo)
{
    ProgrammaProva p;
    p.installaArchivi();
    aggiungiTerminale(p);
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", "2016/2017", false);
    const QString storica = copiaStorica(p, "TORCHIVAR", "TORCHIVAR.tvr");
    // The season close's window, for its item to be enabled.
    ComandiFinestre::registra("FrmInputPassword", [](QWidget *, const QString &) {});

    auto principale = avvia();
    auto &parametri = ContestoParametri::corrente();
    EXPECT_EQ(parametri.valore("CampagnaOlearia").toString(), QStringLiteral("2016/2017"));
    EXPECT_FALSE(GLOBALI::ModoSansificio());
    // Single-archive operation without company data: the panel names the mill, and so does
    // this workstation's row.
    EXPECT_EQ(principale->StatusBar1()->testo(2), QStringLiteral("TORCHIVAR"));
    EXPECT_EQ(frantoioDelTerminale(p), QStringLiteral("TORCHIVAR"));
    EXPECT_TRUE(principale->voce("mncampagnachiudi")->isEnabled());

    // Windows of the current season: one in the work area, one of its own over the main window.
    QPointer<QWidget> nellArea = new QWidget;
    principale->area()->addSubWindow(nellArea)->show();
    QPointer<QDialog> sopra = new QDialog(principale.get());
    sopra->show();
    std::weak_ptr<db::Database> vecchia = GLOBALI::stato().DatabaseCampagna;

    ASSERT_TRUE(principale->apriArchivio({"TORCHIVAR", storica, true}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(nellArea.isNull());
    EXPECT_TRUE(sopra.isNull());
    EXPECT_TRUE(vecchia.expired()) << "the previous archive is still open";
    // The button bar belongs to the main window and stays.
    ASSERT_NE(principale->barraPulsanti(), nullptr);
    EXPECT_TRUE(principale->barraPulsanti()->isVisible());

    EXPECT_EQ(parametri.valore("CampagnaOlearia").toString(), QStringLiteral("2015/2016"));
    EXPECT_TRUE(GLOBALI::ModoSansificio());
    EXPECT_EQ(principale->StatusBar1()->testo(4), QStringLiteral("2015/2016 - campagna chiusa"));
    EXPECT_FALSE(principale->voce("mncampagnachiudi")->isEnabled());

    // Reading the season state again opens the archive again: same mill, same season file.
    principale->AggiornaStatoCampagna();
    const auto &stato = GLOBALI::stato();
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("TORCHIVAR"));
    EXPECT_EQ(stato.ArchivioCampagna, storica);
    EXPECT_TRUE(stato.CampagnaStorica);
    EXPECT_EQ(principale->StatusBar1()->testo(2), QStringLiteral("TORCHIVAR"));
    EXPECT_EQ(frantoioDelTerminale(p), QStringLiteral("TORCHIVAR"));

    // Back to the current season.
    ASSERT_TRUE(principale->apriArchivio(Avvio::ArchivioCorrente(QString())));
    EXPECT_EQ(parametri.valore("CampagnaOlearia").toString(), QStringLiteral("2016/2017"));
    EXPECT_FALSE(GLOBALI::stato().CampagnaStorica);
    EXPECT_TRUE(principale->voce("mncampagnachiudi")->isEnabled());
    ComandiFinestre::rimuovi("FrmInputPassword");
}

TEST(CambioArchivio, UnaFinestraCheNonSiChiudeFermaIlCambio)
{
    ProgrammaProva p;
    p.installaArchivi();
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", "2016/2017", false);
    const QString storica = copiaStorica(p, "TORCHIVAR", "TORCHIVAR.tvr");
    auto principale = avvia();

    auto *ostinata = new FinestraOstinata;
    QPointer<QMdiSubWindow> finestra = principale->area()->addSubWindow(ostinata);
    finestra->show();
    EXPECT_FALSE(principale->apriArchivio({"TORCHIVAR", storica, true}));
    EXPECT_EQ(ArchivioAperto::corrente().archivio(), QStringLiteral("TORCHIVAR.tvr"));
    EXPECT_EQ(ContestoParametri::corrente().valore("CampagnaOlearia").toString(),
              QStringLiteral("2016/2017"));
    EXPECT_FALSE(finestra.isNull());

    // Closed by anyone else (the season chooser, the exit), the archive takes its windows
    // with it all the same: their data belong to it.
    EXPECT_TRUE(ArchivioAperto::corrente().chiudi());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(finestra.isNull());
    EXPECT_FALSE(ContestoParametri::corrente().caricato());
}

TEST(CambioArchivio, PiuFrantoiIlNomeDelFrantoioRestaQuelloDelFrantoio)
{
    ProgrammaProva p;
    p.installaArchivi(false);
    aggiungiTerminale(p);
    GLOBALI::stato().ModalitaMultiFrantoio = true;
    p.installaFrantoio("rossi");
    impostaCampagna(p.cartella.cartellaArchivi() + "rossi.tvr", "2016/2017", false);
    // The folder of the closed seasons is named as the mill was typed.
    const QString storica = copiaStorica(p, "Rossi", "rossi.tvr");

    auto attesa = AttesaModale::su<FrmMultiFrantoio>([](FrmMultiFrantoio *scelta) {
        scelta->Aggiorna();
        QTest::keyClick(scelta, Qt::Key_F10);
    });
    auto principale = avvia();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(p.messaggi.contiene("Frantoio ROSSI attivato in gestione. Buon lavoro!"));
    EXPECT_EQ(GLOBALI::stato().NomeFrantoio, QStringLiteral("ROSSI"));
    EXPECT_EQ(GLOBALI::stato().ArchivioCampagna, QStringLiteral("rossi.tvr"));

    ASSERT_TRUE(principale->apriArchivio({"ROSSI", storica, true}));
    principale->AggiornaStatoCampagna();
    const auto &stato = GLOBALI::stato();
    EXPECT_EQ(stato.NomeFrantoio, QStringLiteral("ROSSI"));
    EXPECT_EQ(stato.ArchivioCampagna, QStringLiteral("Rossi/2015_2016.tvr"));
    EXPECT_EQ(principale->StatusBar1()->testo(2), QStringLiteral("ROSSI"));
    EXPECT_EQ(principale->StatusBar1()->testo(4), QStringLiteral("2015/2016 - campagna chiusa"));
    EXPECT_EQ(frantoioDelTerminale(p), QStringLiteral("ROSSI"));
    EXPECT_EQ(ContestoParametri::corrente().valore("CampagnaOlearia").toString(),
              QStringLiteral("2015/2016"));
}

TEST(CambioArchivio, ArchivioCheNonSiApreLasciaNessunFrantoioAttivo)
{
    ProgrammaProva p;
    p.installaArchivi();
    impostaCampagna(p.cartella.cartellaArchivi() + "TORCHIVAR.tvr", "2016/2017", false);
    auto principale = avvia();

    EXPECT_FALSE(principale->apriArchivio({"TORCHIVAR", "TORCHIVAR/1999_2000.tvr", true}));
    EXPECT_TRUE(p.messaggi.contiene("Impossibile aprire l'archivio della campagna: "));
    EXPECT_FALSE(ArchivioAperto::corrente().aperto());
    EXPECT_FALSE(ContestoParametri::corrente().caricato());
    EXPECT_EQ(principale->StatusBar1()->testo(2), QStringLiteral("NESSUN FRANTOIO ATTIVO"));
    EXPECT_TRUE(principale->StatusBar1()->testo(4).isEmpty());
    EXPECT_FALSE(principale->barraPulsanti()->isVisible());
    EXPECT_FALSE(principale->menu("mnstampa")->menuAction()->isVisible());
}

} // namespace
