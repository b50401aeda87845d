// The waste-water and diesel windows offscreen: balance -> new document -> figures; list ->
// details -> saved; diesel stock -> load -> figures; the milling's modal opening over the open
// sub-window.
#include "registries/ArchivioAnagrafiche.h"
#include "support/AttesaModale.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "wastewater/ui/FrmAcqueReflue.h"
#include "wastewater/ui/FrmDDTScaricoAcqueReflue.h"
#include "wastewater/ui/FrmElencoDDTAcqueReflue.h"
#include "wastewater/ui/FrmMagazzinoGasolio.h"

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FinestreAcque : public ::testing::Test
{
protected:
    FinestreAcque()
    {
        GLOBALI::stato().DataLavoro = QDate(2016, 11, 20);
        db().execute(
            QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2016/2017', "
                           "CapacitaAcqueReflue = 500, CapacitaCisternaTrasportoAcqueReflue = 80, "
                           "CausaleScaricoAcqueReflue = 'SPANDIMENTO'"));
        ContestoParametri::corrente().ricarica();
        db().execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES "
                                    "(0, 'FRANTOIO'), (5, 'ROSSI')"));
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, \"Data Molitura\", "
                                    "AcqueReflue) VALUES (1, '2016-11-10', 300)"));
    }
    db::Database &db() { return a.db(); }
    ArchivioAnagrafiche a;
};

TEST_F(FinestreAcque, BilancioNuovoDocumentoCifre)
{
    FrmAcqueReflue f;
    f.show();
    EXPECT_EQ(f.LblResidua->text(), "30");
    EXPECT_FALSE(f.FrameDettagliMese->isVisible());
    auto attesa = AttesaModale::su<FrmDDTScaricoAcqueReflue>([](FrmDDTScaricoAcqueReflue *d) {
        EXPECT_EQ(d->TxtNddt->text(), "1");
        EXPECT_EQ(d->TxtQta->text(), "80");
        EXPECT_EQ(d->LblGiacenza->text(), "300");
        EXPECT_EQ(d->TxtRagioneS->text(), "FRANTOIO");
        d->TxtQta->setText(QStringLiteral("45"));
        d->cmdSalva->click();
    });
    f.CmdDDT->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.LblScaricataTotale->text(), "4,5");
    EXPECT_EQ(f.LblResidua->text(), "25,5");
    // The month table, and a month's figure opens the list of what it sums.
    f.CmdDettagliMese->click();
    EXPECT_EQ(f.CmdDettagliMese->text(), "Vasca");
    EXPECT_EQ(f.LblScaricata[11]->text(), "4,5");
    f.grab().save(QStringLiteral("/tmp/ww_bilancio.png"));
    auto elenco = AttesaModale::su<FrmElencoDDTAcqueReflue>([](FrmElencoDDTAcqueReflue *e) {
        EXPECT_EQ(e->righe(), 1);
        e->CmdChiudi->click();
    });
    f.LblScaricata_Click(11);
    EXPECT_TRUE(elenco->eseguita());
}

TEST_F(FinestreAcque, GiacenzaZeroChiedeEPuoFermarsi)
{
    db().execute(QStringLiteral("DELETE FROM Movimenti"));
    FrmAcqueReflue f;
    f.show();
    a.messaggi.rispondiNo();
    f.CmdDDTStoccaggio->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral(
        "Impossibile emettere ddt di scarico, Acqua residua = 0. Continuare ugualmente?")));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoAcqueReflue")).toInt(), 0);
}

TEST_F(FinestreAcque, ElencoDettagliSalvaERiposiziona)
{
    for (int n : {1, 2}) {
        db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (ID, NDDT, Data, "
                                    "IdClienteEsterno, DescrizioneMerci, UM, Quantita, Causale, "
                                    "TrasportoAMezzo, ScaricoStoccaggio, InvioVascaStoccaggio) "
                                    "VALUES (?, ?, '2016-11-12', 5, 'ACQUE', 'hl', 10, 'C', "
                                    "'MITTENTE', 0, 0)"),
                     {n, n});
    }
    FrmElencoDDTAcqueReflue e({AcqueReflue::Selezione::PrimaRaccolta, {}});
    e.show();
    ASSERT_EQ(e.righe(), 2);
    e.DBGrid1->selectRow(1);
    auto attesa = AttesaModale::su<FrmDDTScaricoAcqueReflue>([](FrmDDTScaricoAcqueReflue *d) {
        EXPECT_EQ(d->LblGiacenza->text(), "0");
        d->TxtQta->setText(QStringLiteral("33"));
        d->cmdSalva->click();
    });
    e.CmbDDT->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(e.idCorrente(), 2);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Quantita FROM DDTScaricoAcqueReflue WHERE ID = 2"))
                  .toDouble(),
              33);
    // Deleted meanwhile by another workstation: said, and the list follows.
    db().execute(QStringLiteral("DELETE FROM DDTScaricoAcqueReflue WHERE ID = 2"));
    e.CmbDDT->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il documento non è più in archivio.")));
    EXPECT_EQ(e.righe(), 1);
    // Delete: No keeps it, Yes removes it.
    a.messaggi.rispondiNo();
    e.cmdElimina->click();
    EXPECT_EQ(e.righe(), 1);
    a.messaggi.rispondiSi();
    e.cmdElimina->click();
    EXPECT_EQ(e.righe(), 0);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Eliminare?")));
    e.CmbDDT->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Nessun ddt da visualizzare")));
}

TEST_F(FinestreAcque, MagazzinoGasolioCaricoCifre)
{
    db().execute(QStringLiteral("UPDATE Movimenti SET ConsumoGasolio = 99.5"));
    FrmMagazzinoGasolio f;
    f.show();
    EXPECT_EQ(f.LblConsumato->text(), "99,5");
    EXPECT_EQ(f.LblGiacenza->text(), "-99,5");
    auto attesa = AttesaModale::su<FrmCaricaGasolio>([](FrmCaricaGasolio *c) {
        EXPECT_EQ(c->TxtData->text(), "20/11/2016");
        c->TxtQuantita->setText(QStringLiteral("150"));
        c->TxtNDoc->setText(QString());
        c->CmdOK->click(); // refused: no document number
        c->TxtNDoc->setText(QStringLiteral("7"));
        c->CmdOK->click();
    });
    f.CmdCarico->click();
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("N° Documento non valido")));
    EXPECT_EQ(f.LblCaricato->text(), "150");
    EXPECT_EQ(f.LblGiacenza->text(), "50,5");
}

TEST_F(FinestreAcque, DidascalieDelSansificio)
{
    db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 1"));
    ContestoParametri::corrente().ricarica();
    FrmMagazzinoGasolio f;
    EXPECT_EQ(f.windowTitle(), "Gestione Magazzino Esano");
    EXPECT_EQ(f.CmdCarico->text(), "Carica Esano");
    FrmCaricaGasolio c;
    EXPECT_EQ(c.windowTitle(), " CARICA ");
}

TEST_F(FinestreAcque, AperturaModaleSopraLaSottofinestra)
{
    QMainWindow principale;
    auto *area = new QMdiArea(&principale);
    principale.setCentralWidget(area);
    principale.resize(1366, 768);
    principale.show();
    FrmAcqueReflue::Comando(&principale, QString());
    QPointer<FrmAcqueReflue> sotto = FrmAcqueReflue::aperta();
    ASSERT_TRUE(sotto);
    EXPECT_TRUE(qobject_cast<QMdiSubWindow *>(sotto->parentWidget()));
    // A second opening brings the same one forward.
    FrmAcqueReflue::Comando(&principale, QString());
    EXPECT_EQ(FrmAcqueReflue::aperta(), sotto.data());
    bool vista = false;
    auto attesa = AttesaModale::su<FrmAcqueReflue>([&](FrmAcqueReflue *f) {
        vista = !qobject_cast<QMdiSubWindow *>(f->parentWidget()) && f->isModal();
        f->CmdChiudi->click();
    });
    FrmAcqueReflue::Comando(&principale, QStringLiteral("MODALE"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(attesa->eseguita());
    EXPECT_TRUE(vista);
    EXPECT_FALSE(sotto);
    EXPECT_FALSE(FrmAcqueReflue::aperta());
}

} // namespace

namespace {

// Each window as the user meets it, on a 1366x768 screen.
TEST_F(FinestreAcque, FinestreEntranoNelloSchermo)
{
    FrmDDTScaricoAcqueReflue d;
    d.apriNuovo(DDTAcqueReflue::proponi(db(), false, {}, QDate(2016, 11, 20), {}));
    FrmMagazzinoGasolio g;
    FrmElencoDDTAcqueReflue e({AcqueReflue::Selezione::Stoccaggio, {}});
    FrmAcqueReflue b;
    const std::pair<QWidget *, const char *> finestre[] = {
        {&d, "documento"}, {&g, "gasolio"}, {&e, "elenco"}, {&b, "bilancio"}};
    for (const auto &[w, nome] : finestre) {
        SCOPED_TRACE(nome);
        w->show();
        const QSize s = w->frameGeometry().size();
        EXPECT_LE(s.width(), 1366);
        EXPECT_LE(s.height(), 740);
        w->grab().save(QStringLiteral("/tmp/ww_%1.png").arg(QString::fromLatin1(nome)));
    }
}

} // namespace
