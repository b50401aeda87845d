// The editable grid on the crops' lookup table: add on the last line, change, refusal keeping
// the line, delete after references and question, change-only mode.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ui/GrigliaModificabile.h"

#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the editable grid model with a live table view on the crops' table. Text given to setData
// stays in its line until the current row changes; leaving the line then checks it, puts it in
// upper case and writes it, or refuses and brings the view back. The model gets its columns,
// check, hook and references before carica reads the rows, and collega then ties it to the view
// whose moves and Delete key the tests use.
class Griglia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        archivio.db().execute(QStringLiteral("DELETE FROM Colture"));
        archivio.db().execute(QStringLiteral("INSERT INTO Colture (Codice, Descrizione) VALUES "
                                             "(1, 'OLIVO'), (2, 'VITE')"));
        modello.setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                            {QStringLiteral("Descrizione"), QStringLiteral("Descrizione")}});
        modello.setSolaLettura(QStringLiteral("Codice"));
        modello.setStatemento(QStringLiteral("SELECT * FROM Colture ORDER BY Codice"));
        ArchivioSchede::Opzioni opzioni;
        opzioni.controllo = [](const Scheda &s, QString &MsgErr) {
            if (s.testo(QStringLiteral("Descrizione")).trimmed().isEmpty()) {
                MsgErr = QStringLiteral("Descrizione mancante");
                return false;
            }
            return true;
        };
        modello.setOpzioni(opzioni);
        // Changes the record on its way to the table: fico is stored as FICO, and the line shows
        // the stored form.
        modello.setPrimaDiScrivere([](Scheda &s) {
            s.imposta(QStringLiteral("Descrizione"),
                      s.testo(QStringLiteral("Descrizione")).toUpper());
        });
        modello.setRiferimenti({{QStringLiteral("Produttori"), QStringLiteral("CodColtura"),
                                 Riferimento::Tipo::Numero, QStringLiteral("Produttori")}});
        modello.carica();
        modello.collega(&griglia, QStringLiteral("Eliminare la coltura selezionata?"));
        griglia.resize(400, 300);
        griglia.show();
    }

    QString descrizione(int id)
    {
        return archivio.db()
            .scalar(QStringLiteral("SELECT Descrizione FROM Colture WHERE Codice = ?"), {id})
            .toString();
    }

    // Changing the current row is what settles the line left behind, so the tests use this to
    // trigger a write.
    void vaiA(int riga) { griglia.setCurrentIndex(modello.index(riga, 1)); }

    ArchivioAnagrafiche archivio;
    // Declared between archive and view, so the view is destroyed before its model and the model
    // before the archive.
    GrigliaModificabile modello{ArchivioSchede(QStringLiteral("Colture"))};
    QTableView griglia;
};

TEST_F(Griglia, NuovaRigaSullUltimaLineaConChiaveAllaScrittura)
{
    EXPECT_EQ(modello.rowCount(), 3); // two rows and the empty line
    vaiA(2);
    ASSERT_TRUE(modello.setData(modello.index(2, 1), QStringLiteral("fico")));
    EXPECT_EQ(modello.rowCount(), 4);
    // Another workstation takes 3 meanwhile: the key is drawn when the line is written.
    archivio.db().execute(
        QStringLiteral("INSERT INTO Colture (Codice, Descrizione) VALUES (3, 'X')"));
    vaiA(0);
    EXPECT_EQ(descrizione(4), QStringLiteral("FICO"));
    EXPECT_EQ(modello.data(modello.index(2, 0)), QVariant(QStringLiteral("4")));
    EXPECT_EQ(modello.data(modello.index(2, 1)), QVariant(QStringLiteral("FICO")));
}

TEST_F(Griglia, ModificaScrittaLasciandoLaLineaRifiutoLaTiene)
{
    vaiA(0);
    modello.setData(modello.index(0, 1), QStringLiteral("olivo da olio"));
    vaiA(1);
    EXPECT_EQ(descrizione(1), QStringLiteral("OLIVO DA OLIO"));

    modello.setData(modello.index(1, 1), QString());
    vaiA(0);
    QTest::qWait(20); // the return to the refused line comes after the view's own move
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Descrizione mancante")));
    EXPECT_EQ(griglia.currentIndex().row(), 1);
    EXPECT_TRUE(modello.rigaModificata(1));
    EXPECT_EQ(descrizione(2), QStringLiteral("VITE"));
    // Settles without a move and is refused again, as the line still holds the empty description.
    EXPECT_FALSE(modello.assestaCorrente());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Descrizione mancante")));
    // Puts back the values read, so the settle below has nothing to refuse.
    modello.scarta(1);
    EXPECT_EQ(modello.data(modello.index(1, 1)), QVariant(QStringLiteral("VITE")));
    EXPECT_TRUE(modello.assestaCorrente());
}

TEST_F(Griglia, EliminaDopoRiferimentiEDomanda)
{
    archivio.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, CodColtura) "
                                         "VALUES (5, 'ROSSI', 1)"));
    EXPECT_FALSE(modello.elimina(0, QStringLiteral("Eliminare?")));
    EXPECT_TRUE(archivio.messaggi.contiene(
        QStringLiteral("Impossibile eliminare. Riferimenti presenti in: Produttori")));
    archivio.messaggi.rispondiSi();
    vaiA(1);
    // The key goes through the view, so the question is the one given to collega.
    QTest::keyClick(&griglia, Qt::Key_Delete);
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Eliminare la coltura selezionata?")));
    EXPECT_TRUE(descrizione(2).isEmpty());
    // righe leaves out the empty last line that rowCount includes: two crops less one.
    EXPECT_EQ(modello.righe(), 1);
}

TEST_F(Griglia, SoloModificaSenzaLineaNuovaNeEliminazione)
{
    modello.setSoloModifica(true);
    EXPECT_EQ(modello.rowCount(), 2);
    // Nothing refers to code 1 in this test, so the refusal comes from the mode alone.
    EXPECT_FALSE(modello.elimina(0, QStringLiteral("Eliminare?")));
    EXPECT_FALSE(modello.flags(modello.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(modello.flags(modello.index(0, 1)) & Qt::ItemIsEditable);
}

} // namespace
