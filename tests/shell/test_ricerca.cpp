// The archive search dialogs: the simple search's rules (leading zeros, incomplete date, none
// found, names checked), the advanced search's criteria, and both driven from a small archive
// window as the document archives will use them.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/RicercaArchivi.h"
#include "foundation/ui/FrmArchiviRicerca.h"
#include "foundation/ui/FrmArchiviRicercaAvanzata.h"
#include "support/AttesaModale.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const RicercaArchivi::Origine kScarichi{"DDTSCARICO", "NDDT", "Data"};

class Ricerca : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &db = archivio.db();
        db.execute("INSERT INTO DDTSCARICO (NDDT, Data) VALUES (7, '2016-10-24')");
        db.execute("INSERT INTO DDTSCARICO (NDDT, Data) VALUES (12, '2016-10-25 00:00:00')");
        db.execute("INSERT INTO DDTSCARICO (NDDT, Data) VALUES (13, '2016-10-25')");
    }

    ArchivioAnagrafiche archivio;
};

struct CasoRicerca
{
    const char *nome;
    RicercaArchivi::Modo modo;
    const char *testo;
    QVariant numero; // null: nothing found
    const char *messaggio;
};

class RicercaSemplice : public Ricerca, public ::testing::WithParamInterface<CasoRicerca>
{
};

TEST_P(RicercaSemplice, NumeroOMessaggio)
{
    const auto &c = GetParam();
    const auto esito = RicercaArchivi::Trova(archivio.db(), kScarichi, c.modo, c.testo);
    if (c.numero.isNull()) {
        EXPECT_FALSE(esito.numero);
    } else {
        ASSERT_TRUE(esito.numero);
        EXPECT_EQ(esito.numero->toLongLong(), c.numero.toLongLong());
    }
    EXPECT_EQ(esito.messaggio, c.messaggio);
}

using M = RicercaArchivi::Modo;
INSTANTIATE_TEST_SUITE_P(
    Ricerca, RicercaSemplice,
    ::testing::Values(
        CasoRicerca{"Numero", M::Numerico, "12", 12, ""},
        CasoRicerca{"ZeriIniziali", M::Numerico, "007", 7, ""},
        CasoRicerca{"ConDecimaliNessuno", M::Numerico, "7,5", {}, "Nessun documento trovato"},
        CasoRicerca{"NumeroAssente", M::Numerico, "99", {}, "Nessun documento trovato"},
        CasoRicerca{"NonNumerico", M::Numerico, "7a", {}, "Valore non valido"},
        CasoRicerca{"NumeroVuoto", M::Numerico, "", {}, "Valore non valido"},
        CasoRicerca{"Data", M::Data, "24/10/2016", 7, ""},
        // A date kept with its time is the same day.
        CasoRicerca{"DataConOra", M::Data, "25/10/2016", 12, ""},
        CasoRicerca{"DataIncompleta", M::Data, "25/10/20", {}, "data non valido"},
        CasoRicerca{"DataImpossibile", M::Data, "31/02/2016", {}, "data non valido"},
        CasoRicerca{"DataSenzaDocumenti", M::Data, "01/01/2017", {}, "Nessun documento trovato"}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST_F(Ricerca, NomiControllatiNellArchivio)
{
    // An injection through a field name is a name the archive does not have.
    for (const RicercaArchivi::Origine &o :
         {RicercaArchivi::Origine{"DDTSCARICO; DROP TABLE Movimenti", "NDDT", "Data"},
          RicercaArchivi::Origine{"DDTSCARICO", "NDDT = 0 OR 1", "Data"},
          RicercaArchivi::Origine{"DDTSCARICO", "NDDT", "Giorno"}, RicercaArchivi::Origine{}})
        EXPECT_THROW(RicercaArchivi::VerificaOrigine(archivio.db(), o), std::invalid_argument);
    // Names as the archive spells them, without regard to case.
    EXPECT_NO_THROW(RicercaArchivi::VerificaOrigine(archivio.db(), {"ddtscarico", "nddt", "DATA"}));
    EXPECT_TRUE(archivio.db().scalar("SELECT count(*) FROM Movimenti").isValid());
}

TEST(RicercaAvanzata, VociNonValideDiventanoCriteriVuoti)
{
    const auto c = RicercaArchivi::Conferma("12a", "31/02/2016", "5", "", "");
    EXPECT_EQ(c.Numero, "");
    EXPECT_EQ(c.Data, "");
    EXPECT_EQ(c.CodiceProduttore, "5");
    const auto v = RicercaArchivi::Conferma("012", "01/11/2016", "", "3", "4");
    EXPECT_EQ(v.Numero, "012");
    EXPECT_EQ(v.Data, "01/11/2016");
    EXPECT_EQ(v.CodiceCliente, "3");
    EXPECT_EQ(v.CodiceSansificio, "4");
}

// An archive window as the document archives build theirs: a search button and the number it
// moves to.
class FinestraArchivio : public QWidget
{
public:
    FinestraArchivio()
    {
        auto *layout = new QVBoxLayout(this);
        CmdRicerca = new QPushButton(QStringLiteral("Ricerca"), this);
        layout->addWidget(CmdRicerca);
        connect(CmdRicerca, &QPushButton::clicked, this, [this] {
            if (const auto n = FrmArchiviRicerca::Cerca(this, kScarichi))
                numero = n->toLongLong();
        });
    }
    QPushButton *CmdRicerca;
    qlonglong numero = 0;
};

TEST_F(Ricerca, SempliceDaUnaFinestraDArchivio)
{
    FinestraArchivio finestra;
    finestra.show();
    GLOBALI::stato().NumeroTrovato = QStringLiteral("3");

    // Closed without searching: nothing handed back, the last number found kept.
    auto chiusa = AttesaModale::su<FrmArchiviRicerca>([](FrmArchiviRicerca *f) {
        EXPECT_EQ(f->windowTitle(), " Ricerca");
        EXPECT_TRUE(f->Option1->isChecked());
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    QTest::mouseClick(finestra.CmdRicerca, Qt::LeftButton);
    EXPECT_TRUE(chiusa->eseguita());
    EXPECT_EQ(finestra.numero, 0);
    EXPECT_EQ(GLOBALI::stato().NumeroTrovato, "3");

    // A number that no document has: told, the dialog stays; then one found by Enter.
    auto trovata = AttesaModale::su<FrmArchiviRicerca>([this](FrmArchiviRicerca *f) {
        QTest::keyClicks(f->TxtRicerca, "99");
        QTest::keyClick(f->TxtRicerca, Qt::Key_Return);
        EXPECT_TRUE(archivio.messaggi.contiene("Nessun documento trovato"));
        EXPECT_TRUE(f->isVisible());
        f->TxtRicerca->clear();
        QTest::keyClicks(f->TxtRicerca, "0012");
        QTest::keyClick(f->TxtRicerca, Qt::Key_Return);
    });
    QTest::mouseClick(finestra.CmdRicerca, Qt::LeftButton);
    EXPECT_TRUE(trovata->eseguita());
    EXPECT_EQ(finestra.numero, 12);
    EXPECT_EQ(GLOBALI::stato().NumeroTrovato, "12");
    // The single instance keeps the opener's names.
    EXPECT_EQ(FrmArchiviRicerca::istanza()->Tabella, "DDTSCARICO");

    // By date; an incomplete date first, then the mode is back to number at the next opening.
    auto perData = AttesaModale::su<FrmArchiviRicerca>([this](FrmArchiviRicerca *f) {
        f->Option2->click();
        EXPECT_TRUE(f->TxtDataRicerca->isVisible());
        EXPECT_FALSE(f->TxtRicerca->isVisible());
        QTest::keyClicks(f->TxtDataRicerca, "241020");
        QTest::mouseClick(f->CmdTrova, Qt::LeftButton);
        EXPECT_TRUE(archivio.messaggi.contiene("data non valido"));
        QTest::keyClicks(f->TxtDataRicerca, "16");
        QTest::mouseClick(f->CmdTrova, Qt::LeftButton);
    });
    QTest::mouseClick(finestra.CmdRicerca, Qt::LeftButton);
    EXPECT_TRUE(perData->eseguita());
    EXPECT_EQ(finestra.numero, 7);
    auto ancora = AttesaModale::su<FrmArchiviRicerca>([](FrmArchiviRicerca *f) {
        EXPECT_TRUE(f->Option1->isChecked());
        f->reject();
    });
    QTest::mouseClick(finestra.CmdRicerca, Qt::LeftButton);
    EXPECT_TRUE(ancora->eseguita());
}

TEST_F(Ricerca, AvanzataTieneICriteri)
{
    archivio.db().execute(
        "INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (41, 'ROSSI', 'MARIO')");
    archivio.db().execute(
        "INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, PIVA) VALUES (8, 'OLEIFICIO', '1')");
    auto *ricerca = FrmArchiviRicercaAvanzata::istanza();
    ricerca->criteri = {};
    ricerca->criteri.CodiceProduttore = QStringLiteral("41");

    auto prima = AttesaModale::su<FrmArchiviRicercaAvanzata>([](FrmArchiviRicercaAvanzata *f) {
        EXPECT_EQ(f->CmbProduttore->currentText(), "ROSSI MARIO");
        QTest::keyClicks(f->TxtNumero, "15x");
        QTest::keyClicks(f->TxtData, "01112016");
        f->CmbCliente->setCurrentIndex(f->CmbCliente->findText("OLEIFICIO"));
        QTest::mouseClick(f->CmdRicerca, Qt::LeftButton);
    });
    EXPECT_EQ(ricerca->ShowForm(), 1);
    EXPECT_TRUE(prima->eseguita());
    EXPECT_EQ(ricerca->criteri.Numero, ""); // not a number: no criterion, no message
    EXPECT_EQ(ricerca->criteri.Data, "01/11/2016");
    EXPECT_EQ(ricerca->criteri.CodiceProduttore, "41");
    EXPECT_EQ(ricerca->criteri.CodiceCliente, "8");
    EXPECT_EQ(ricerca->criteri.CodiceSansificio, "");

    // The second opening shows the first's criteria; closed otherwise: 2, criteria kept.
    auto seconda = AttesaModale::su<FrmArchiviRicercaAvanzata>([](FrmArchiviRicercaAvanzata *f) {
        EXPECT_EQ(f->TxtData->text(), "01/11/2016");
        EXPECT_EQ(f->CmbCliente->currentText(), "OLEIFICIO");
        f->CmbProduttore->setCurrentIndex(0);
        f->reject();
    });
    EXPECT_EQ(ricerca->ShowForm(), 2);
    EXPECT_TRUE(seconda->eseguita());
    EXPECT_EQ(ricerca->criteri.CodiceProduttore, "41");
}

} // namespace
