// The editable grid: a row is written when the user leaves it, a refused row stays with what
// was typed, a new row begins on the empty last line, a row goes after the window's question.
#include "support/MessaggiScriptati.h"

#include "foundation/ui/CollegamentoModificabile.h"
#include "foundation/ui/ModelloModificabile.h"

#include <QApplication>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>
#include <map>

namespace {

// A grid of one column over an in-memory table; "NO" is refused, as is deleting "FISSO".
class Griglia : public ::testing::Test
{
protected:
    void SetUp() override
    {
        modello.setColonne({{"Descrizione", true}});
        modello.setFunzioni(
            [this] {
                std::vector<RigaGriglia> righe;
                for (const auto &[id, testo] : tabella)
                    righe.push_back({id, id, {testo}});
                return righe;
            },
            [this](RigaGriglia &riga) {
                EsitoScheda esito;
                if (riga.valori.value(0).toString() == "NO") {
                    esito.messaggio = "Valore non valido";
                    return esito;
                }
                if (riga.id == 0) {
                    riga.id = tabella.rbegin()->first + 1;
                    riga.chiave = riga.id;
                }
                tabella[riga.id] = riga.valori.value(0).toString();
                ++scritture;
                esito.ok = true;
                return esito;
            },
            [this](const RigaGriglia &riga) {
                EsitoEliminazione esito;
                if (tabella[riga.id] == "FISSO") {
                    esito.messaggio = "Impossibile eliminare. Riferimenti presenti in: Catasto";
                    return esito;
                }
                tabella.erase(riga.id);
                esito.ok = true;
                return esito;
            });
        modello.ricarica();
        vista.resize(400, 300);
        vista.show();
        griglia = new CollegamentoModificabile(&vista, &modello);
        griglia->setDomandaEliminazione(
            [] { return Messaggi::corrente().domanda("Eliminare la riga selezionata?"); });
        vista.setCurrentIndex(modello.index(0, 0));
    }

    void vaiA(int riga) { vista.setCurrentIndex(modello.index(riga, 0)); }
    QString testo(int riga) const { return modello.index(riga, 0).data().toString(); }

    MessaggiScriptati messaggi;
    std::map<qint64, QString> tabella{{1, "OLIVO"}, {2, "VITE"}, {3, "FISSO"}};
    int scritture = 0;
    ModelloModificabile modello;
    QTableView vista;
    CollegamentoModificabile *griglia = nullptr;
};

TEST_F(Griglia, LasciandoLaRigaLaScrive)
{
    ASSERT_EQ(modello.rowCount(), 4); // three rows and the empty line
    modello.setData(modello.index(0, 0), "OLIVO DA OLIO");
    EXPECT_EQ(modello.rigaInSospeso(), 0);
    EXPECT_EQ(scritture, 0); // not while the cursor stays on it
    vaiA(1);
    EXPECT_EQ(scritture, 1);
    EXPECT_EQ(tabella[1], "OLIVO DA OLIO");
    EXPECT_EQ(modello.rigaInSospeso(), -1);
    // A row left unchanged is not written.
    vaiA(2);
    EXPECT_EQ(scritture, 1);
}

TEST_F(Griglia, RifiutoTieneLaRigaEIlTesto)
{
    modello.setData(modello.index(0, 0), "NO");
    vaiA(2);
    EXPECT_TRUE(messaggi.contiene("Valore non valido"));
    EXPECT_EQ(vista.currentIndex().row(), 0);
    EXPECT_EQ(testo(0), "NO");
    EXPECT_EQ(modello.rigaInSospeso(), 0);
    EXPECT_EQ(tabella[1], "OLIVO");
    // Closing is leaving it too, and is refused the same way.
    EXPECT_FALSE(griglia->concludi());
    EXPECT_TRUE(messaggi.contiene("Valore non valido"));
    // Put right, it is written on the next move.
    modello.setData(modello.index(0, 0), "SI");
    vaiA(2);
    EXPECT_EQ(tabella[1], "SI");
    EXPECT_EQ(vista.currentIndex().row(), 2);
}

TEST_F(Griglia, NuovaRigaSullUltimaLineaVuota)
{
    ASSERT_TRUE(griglia->nuovaRiga());
    EXPECT_EQ(vista.currentIndex().row(), 3);
    EXPECT_TRUE(modello.rigaVuota(3));
    // The empty line itself is never written.
    vaiA(0);
    EXPECT_EQ(scritture, 0);
    griglia->nuovaRiga();
    modello.setData(modello.index(3, 0), "MELO");
    EXPECT_EQ(modello.rowCount(), 5); // a new empty line follows the row begun
    EXPECT_EQ(modello.headerData(4, Qt::Vertical).toString(), "*");
    vaiA(1);
    EXPECT_EQ(tabella[4], "MELO");
    EXPECT_EQ(modello.riga(3).id, 4);
}

TEST_F(Griglia, EscapeScartaLeModifiche)
{
    modello.setData(modello.index(1, 0), "PERO");
    vista.setFocus();
    QTest::keyClick(&vista, Qt::Key_Escape);
    EXPECT_EQ(testo(1), "VITE");
    EXPECT_EQ(modello.rigaInSospeso(), -1);
    // A new row begun and dropped leaves only the empty line.
    griglia->nuovaRiga();
    modello.setData(modello.index(3, 0), "MELO");
    QTest::keyClick(&vista, Qt::Key_Escape);
    EXPECT_EQ(modello.rowCount(), 4);
    EXPECT_EQ(scritture, 0);
}

TEST_F(Griglia, EliminaDopoLaDomanda)
{
    vaiA(1);
    vista.setFocus();
    messaggi.rispondiNo();
    QTest::keyClick(&vista, Qt::Key_Delete);
    EXPECT_TRUE(messaggi.contiene("Eliminare la riga selezionata?"));
    EXPECT_EQ(tabella.count(2), 1u);

    messaggi.rispondiSi();
    QTest::keyClick(&vista, Qt::Key_Delete);
    EXPECT_TRUE(messaggi.contiene("Eliminare la riga selezionata?"));
    EXPECT_EQ(tabella.count(2), 0u);
    EXPECT_EQ(modello.rowCount(), 3);

    // A refusal is shown and the row stays.
    vaiA(1);
    ASSERT_EQ(testo(1), "FISSO");
    messaggi.rispondiSi();
    EXPECT_FALSE(griglia->eliminaCorrente());
    EXPECT_TRUE(messaggi.contiene("Eliminare la riga selezionata?"));
    EXPECT_TRUE(messaggi.contiene("Riferimenti presenti in: Catasto"));
    EXPECT_EQ(modello.rowCount(), 3);
}

TEST_F(Griglia, DigitandoNellaCellaEScendendo)
{
    vista.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vista));
    vista.setFocus();
    vaiA(3);
    // Typing opens the cell's editor; moving down hands its text over and leaves the row.
    QTest::keyClick(&vista, 'N');
    ASSERT_TRUE(vista.viewport()->isAncestorOf(QApplication::focusWidget())); // the editor
    QTest::keyClicks(QApplication::focusWidget(), "OCE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(tabella[4], "NOCE");
    EXPECT_EQ(vista.currentIndex().row(), 2);
}

TEST_F(Griglia, SoloModificaNienteRigheNuoveNeEliminazioni)
{
    modello.setPermessi(true, false, false);
    EXPECT_EQ(modello.rowCount(), 3);
    EXPECT_FALSE(griglia->nuovaRiga());
    vaiA(0);
    EXPECT_FALSE(griglia->eliminaCorrente());
    EXPECT_TRUE(modello.flags(modello.index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(tabella.size(), 3u);
}

} // namespace
