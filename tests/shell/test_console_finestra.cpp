// The SQL console window offscreen: behind the access code, a query shown and a cell written
// back when the row is left.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ComandiFinestre.h"
#include "foundation/ui/ModelloModificabile.h"
#include "shell/ui/ComandiModuli.h"
#include "shell/ui/FrmManagerDB.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FrmManagerDB, VisualizzaEModificaUnaCella)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute("INSERT INTO Colture (Codice, Descrizione) VALUES (5, 'OLIVO')");
    archivio.db().execute("INSERT INTO Colture (Codice, Descrizione) VALUES (6, 'VITE')");
    FrmManagerDB f;
    EXPECT_EQ(f.windowTitle(), "UTILITA' TORCHIVAR  :  DBMANAGER");
    f.show();
    f.TxtQuery->setPlainText("SELECT Codice, Descrizione FROM Colture ORDER BY Codice");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    ModelloModificabile *m = f.modello();
    ASSERT_EQ(m->righe(), 2);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), "Descrizione");
    ASSERT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);

    f.TDBGrid1->setCurrentIndex(m->index(0, 1));
    ASSERT_TRUE(m->setData(m->index(0, 1), QStringLiteral("OLIVO DA OLIO")));
    // Closing leaves the row: it is written, by its rowid.
    QTest::mouseClick(f.CmdChiudi, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(archivio.db().scalar("SELECT Descrizione FROM Colture WHERE Codice = 5").toString(),
              "OLIVO DA OLIO");
    EXPECT_EQ(archivio.db().scalar("SELECT Descrizione FROM Colture WHERE Codice = 6").toString(),
              "VITE");

    // A writing statement in "Visualizza": refused, nothing shown changes.
    f.TxtQuery->setPlainText("DELETE FROM Colture");
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    EXPECT_TRUE(
        archivio.messaggi.contiene("Il comando modifica l'archivio: usare Query di Esecuzione."));
    EXPECT_EQ(m->righe(), 2);
    EXPECT_EQ(archivio.db().scalar("SELECT count(*) FROM Colture WHERE Codice IN (5, 6)").toInt(),
              2);
}

TEST(FrmManagerDB, RegistrataDietroIlCodiceDAccesso)
{
    ComandiFinestre::RegistraComandiModuli();
    EXPECT_TRUE(ComandiFinestre::disponibile("FrmManagerDB"));
}

} // namespace
