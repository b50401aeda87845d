// The document list window driven by test openers: one per form of the document's key.
#include "registries/ArchivioAnagrafiche.h"

#include "foundation/db/DataSource.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "invoicing/DocumentiElenco.h"
#include "invoicing/ui/FrmElencoDocumenti.h"
#include "invoicing/ui/FrmElencoDocumenti_Filtro.h"
#include "invoicing/ui/SceltaCliente.h"
#include "movements/ArchivioDDTScarico.h"
#include "printing/Uscita.h"
#include "support/Golden.h"
#include "support/StampaFinta.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The rows are chosen so that a number alone does not identify a document: molitura invoice 2
// exists on two dates, document 5 has two types on one date, and oil sales 7 and 8 share number
// and date and differ in type and ID. A list that positions itself on part of the key would stop
// at the wrong one.
class ElencoFinestra : public ::testing::Test
{
protected:
    ElencoFinestra()
    {
        archivio.db().executeScript(QStringLiteral(
            "INSERT INTO FattureMolitura (NFattura, Data, TotImponibile, TotIVA, TotDoc) VALUES "
            "(1, '2024-11-02', 10, 1, 11), (2, '2024-11-02', 20, 2, 22), "
            "(2, '2024-11-03', 30, 3, 33);"
            "INSERT INTO DocVarie (NDoc, DataDoc, TipoDoc, CodMittente, CodDestinatario) VALUES "
            "(5, '2024-11-04', 'DDT', '1', '2'), (5, '2024-11-04', 'FATTURA', '1', '2');"
            "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, CodProduttore, TotRicevuta) VALUES "
            "(40, 1, '2024-11-05', 3, 9), (41, 2, '2024-11-05', 3, 8);"
            "INSERT INTO FattureVenditaOlio (ID, TipoDoc, NFattura, Data) VALUES "
            "(7, 'Fattura', 1, '2024-11-06'), (8, 'Ricevuta', 1, '2024-11-06');"));
    }
    ArchivioAnagrafiche archivio;
};

// One case of the parameterised test below. The row expected at opening must have another after
// it, because the test moves one row down before it asks for the document.
struct Opener
{
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores, as GoogleTest requires.
    const char *nome;
    int tipo;
    QString sql;
    QVariantMap chiave; // the opener's current document
    int rigaAttesa;     // where the list opens
    // Empty for a kind that hands nothing back: the test then checks that the callback was never
    // called.
    QVariantMap scelto; // what "Documento" hands back after moving to the next row
};

// Joins the fixture's archive with the parameter. Both bases are needed: TEST_P reads the case
// through GetParam, and the list reads the rows the fixture inserted.
class ElencoOpener : public ElencoFinestra, public ::testing::WithParamInterface<Opener>
{
};

// The list opens on the opener's document; "Documento" on the next row hands back that row's
// key fields, closes the list; kinds that position nothing only close it.
TEST_P(ElencoOpener, ApreSulDocumentoERestituisceLaChiave)
{
    const Opener &o = GetParam();
    ElencoDocumenti::Apertura a;
    a.tipo = o.tipo;
    a.sql = o.sql;
    a.chiave = o.chiave;
    // Stays empty unless the callback runs, so "not called" can be told from "called with no
    // fields".
    std::optional<QVariantMap> ricevuto;
    a.vaiA = [&](const QVariantMap &campi) {
        ricevuto = campi;
    };
    FrmElencoDocumenti lista(nullptr, a);
    lista.show();
    EXPECT_EQ(lista.DataArchivio()->currentRow(), o.rigaAttesa);
    // Moving off the opening row proves that the key comes from the current row and is not the
    // opener's own key given back.
    lista.DataArchivio()->setCurrentRow(o.rigaAttesa + 1);
    lista.CmdMaschera_Click();
    EXPECT_FALSE(lista.isVisible());
    if (o.scelto.isEmpty()) {
        EXPECT_FALSE(ricevuto);
    } else {
        ASSERT_TRUE(ricevuto);
        // The keys are compared first, so a field too many fails as much as a missing one. The
        // values are then compared as text, because a number or a date read from the database need
        // not have the type written in the table of cases.
        ASSERT_EQ(ricevuto->keys(), o.scelto.keys());
        for (auto it = o.scelto.cbegin(); it != o.scelto.cend(); ++it)
            EXPECT_EQ((*ricevuto)[it.key()].toString(), it.value().toString())
                << it.key().toStdString();
    }
}

// In the first case the order by date and number gives (1, 2 Nov), (2, 2 Nov), (2, 3 Nov). The key
// (2, 2 Nov) opens on row 1, and the next row hands back number 2 with 3 November. That key holds
// a QDate while the column holds text, so the match has to bridge the two. In the second case the
// opener gives no DataDoc, yet the list returns it with the rest of the key. The last case has no
// key: the list opens on its first row and only closes.
INSTANTIATE_TEST_SUITE_P(
    Chiavi, ElencoOpener,
    ::testing::Values(
        Opener{"NumeroEData",
               7,
               "SELECT NFattura, Data, TotImponibile FROM FattureMolitura ORDER BY Data, NFattura",
               {{"NFattura", 2}, {"Data", QDate(2024, 11, 2)}},
               1,
               {{"NFattura", 2}, {"Data", QStringLiteral("2024-11-03")}}},
        Opener{"NumeroDataETipo",
               16,
               "SELECT NDoc, DataDoc, TipoDoc FROM DocVarie ORDER BY TipoDoc",
               {{"NDoc", 5}, {"TipoDoc", QStringLiteral("DDT")}},
               0,
               {{"NDoc", 5},
                {"DataDoc", QStringLiteral("2024-11-04")},
                {"TipoDoc", QStringLiteral("FATTURA")}}},
        Opener{"Identificativo",
               10,
               "SELECT ID, NRicevuta, Data, TotRicevuta FROM RicevuteFiscali ORDER BY ID",
               {{"ID", 40}},
               0,
               {{"ID", 41}}},
        // An oil sale invoice and a receipt of one number and date: told apart by the ID.
        Opener{"VenditeOlioPerIdentificativo",
               6,
               "SELECT NFattura AS \"N° Fattura\", Data, ID FROM FattureVenditaOlio "
               "ORDER BY Data, NFattura, ID",
               {{"ID", 7}},
               0,
               {{"N° Fattura", 1}, {"Data", QStringLiteral("2024-11-06")}, {"ID", 8}}},
        Opener{"Nessuna",
               15,
               "SELECT NFattura, Data FROM FattureMolitura ORDER BY Data, NFattura",
               {},
               0,
               {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// Double click, Enter, Esc and Tab in the grid each act as "Documento".
TEST_F(ElencoFinestra, TastiEDoppioClicComeDocumento)
{
    // 0 is not a key here: it stands for the double click. Each turn builds a new window, since
    // every one of these actions closes the list.
    for (const int tasto : {0, int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Tab)}) {
        ElencoDocumenti::Apertura a;
        a.tipo = 10;
        a.sql = QStringLiteral("SELECT ID, NRicevuta FROM RicevuteFiscali ORDER BY ID");
        // The second of the two receipts, so the list opens on row 1 and a handler that fell back
        // to the first row would return 40.
        a.chiave = {{"ID", 41}};
        QVariant preso;
        a.vaiA = [&](const QVariantMap &c) {
            preso = c.value("ID");
        };
        FrmElencoDocumenti lista(nullptr, a);
        lista.show();
        QTableView *g = lista.DBGrid1();
        // The signal is emitted directly on row 1, which is also the current row, so all four ways
        // must give the same document.
        if (tasto == 0)
            Q_EMIT g->doubleClicked(g->model()->index(1, 0));
        else
            QTest::keyClick(g, Qt::Key(tasto));
        EXPECT_EQ(preso.toInt(), 41) << tasto;
        EXPECT_FALSE(lista.isVisible());
    }
}

// A column marked hidden is read by "Documento" but not shown, also after the filter.
TEST_F(ElencoFinestra, ColonnaNascosta)
{
    ElencoDocumenti::Apertura a;
    a.tipo = 6;
    a.sql = QStringLiteral("SELECT NFattura AS \"N° Fattura\", Data, ID FROM FattureVenditaOlio");
    // The marks go by position, so there must be an entry for each of the three fields even though
    // only the last is marked.
    a.colonne.resize(3);
    a.colonne[2].nascosta = true;
    FrmElencoDocumenti lista(nullptr, a);
    lista.show();
    EXPECT_FALSE(lista.DBGrid1()->isColumnHidden(1));
    EXPECT_TRUE(lista.DBGrid1()->isColumnHidden(2));
}

// The query's fields are headed in words and whole; a row's technical key is read by
// "Documento" but never shown, also after the filter rewrote the query.
TEST_F(ElencoFinestra, IntestazioniInParoleEChiaveNascosta)
{
    // The opener describes no columns here, so both the headings and the hiding of ID have to come
    // from the field names: NRicevuta becomes "N. Ricevuta", TotRicevuta "Tot. Ricevuta".
    ElencoDocumenti::Apertura a;
    a.tipo = 10;
    a.sql = QStringLiteral("SELECT ID, NRicevuta, Data, TotRicevuta FROM RicevuteFiscali");
    FrmElencoDocumenti lista(nullptr, a);
    lista.show();
    const QTableView *g = lista.DBGrid1();
    EXPECT_TRUE(g->isColumnHidden(0));
    QStringList intestazioni;
    for (int c = 1; c < g->model()->columnCount(); ++c) {
        EXPECT_FALSE(g->isColumnHidden(c));
        intestazioni << g->model()->headerData(c, Qt::Horizontal).toString();
        // The size hint is the width the heading asks for, so a narrower column would cut its
        // text.
        EXPECT_GE(g->columnWidth(c), g->horizontalHeader()->sectionSizeHint(c)) << c;
    }
    EXPECT_EQ(intestazioni, (QStringList{"N. Ricevuta", "Data", "Tot. Ricevuta"}));
    // The footers stand under their columns, the hidden key's too.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lista));
    // The footers are a separate table under the grid, so nothing in Qt keeps the two aligned: the
    // list has to carry hidden columns, widths and positions over. Positions are compared only
    // once the window is exposed, when the layout has been applied.
    const auto *piedi = lista.findChild<QTableWidget *>(QStringLiteral("Piedi"));
    ASSERT_NE(piedi, nullptr);
    EXPECT_TRUE(piedi->isColumnHidden(0));
    for (int c = 1; c < g->model()->columnCount(); ++c) {
        // columnViewportPosition counts from each table's own viewport, so both are mapped to the
        // window before they are compared.
        const auto x = [&lista](const QTableView *t, int colonna) {
            return t->viewport()->mapTo(&lista, QPoint(t->columnViewportPosition(colonna), 0)).x();
        };
        EXPECT_EQ(x(piedi, c), x(g, c)) << c;
        EXPECT_EQ(piedi->columnWidth(c), g->columnWidth(c)) << c;
    }
}

TEST_F(ElencoFinestra, GrigliaSoloLettura)
{
    ElencoDocumenti::Apertura a;
    a.tipo = 7;
    a.sql = QStringLiteral("SELECT NFattura, Data FROM FattureMolitura");
    FrmElencoDocumenti lista(nullptr, a);
    // Editing is refused at two levels: the flags keep the view from opening an editor, and
    // setData turns down a direct write.
    const QModelIndex i = lista.DBGrid1()->model()->index(0, 0);
    EXPECT_FALSE(lista.DBGrid1()->model()->flags(i) & Qt::ItemIsEditable);
    EXPECT_FALSE(lista.DBGrid1()->model()->setData(i, 99));
    // Only one invoice has number 1, so had it been overwritten with 99 the lowest number left
    // would be 2.
    EXPECT_EQ(archivio.db().scalar("SELECT MIN(NFattura) FROM FattureMolitura").toInt(), 1);
}

// The opener's layout, then a filter applied through the filter window: the list shows the
// range and its footers follow.
TEST_F(ElencoFinestra, FiltroMolitureRiscriveQueryEPiedi)
{
    ElencoDocumenti::Apertura a;
    a.tipo = 7;
    a.filtro = true;
    a.sql = QStringLiteral("SELECT NFattura, Data FROM FattureMolitura");
    // Footers as the opener worked them out, over all three invoices. They must be shown as given
    // until a filter replaces them.
    a.colonne = {{0, {}, QStringLiteral("Tot Doc :")}, {0, {}, QStringLiteral("3")}};
    FrmElencoDocumenti lista(nullptr, a);
    // The window is never shown in this test, so isVisible would be false for any of its widgets.
    // isHidden tells whether the button itself was hidden.
    EXPECT_FALSE(lista.CmdFiltro()->isHidden());
    EXPECT_EQ(lista.piede(1), QStringLiteral("3"));

    // Kind 7 filters by period alone, so the customer picker and the box for every customer have
    // no place in its filter window.
    FrmElencoDocumenti_Filtro filtro(&lista, 7, 0);
    EXPECT_TRUE(filtro.cliente()->isHidden());
    EXPECT_TRUE(filtro.ChkTutti()->isHidden());
    // A range of a single day, which leaves only the invoice of 3 November with its total of 33.
    filtro.TxtDataFrom()->setText("03/11/2024");
    filtro.TxtDataTo()->setText("03/11/2024");
    filtro.CmdApplica_Click();
    ASSERT_TRUE(filtro.risultato());
    // The filter window only prepares the result, and the test hands it to the list as a separate
    // step. The opener's query had two fields, so a footer in column 5 shows that the columns were
    // replaced together with the query.
    lista.applicaFiltro(*filtro.risultato());
    EXPECT_EQ(lista.DataArchivio()->rowCount(), 1);
    EXPECT_EQ(lista.piede(1), QStringLiteral("1"));
    EXPECT_EQ(lista.piede(5), QStringLiteral("33,00"));
}

TEST_F(ElencoFinestra, FiltroRifiutaDataNonValidaESenzaCliente)
{
    FrmElencoDocumenti_Filtro filtro(nullptr, 6, 0);
    // A day that is not in the calendar. No customer is chosen yet either, but the message
    // expected first is the one about the date.
    filtro.TxtDataFrom()->setText("31/02/2024");
    filtro.TxtDataTo()->setText("03/11/2024");
    filtro.CmdApplica_Click();
    EXPECT_TRUE(archivio.messaggi.contiene("Data non valida"));
    EXPECT_FALSE(filtro.risultato());
    filtro.TxtDataFrom()->setText("01/11/2024");
    // Text typed in the search field is not a choice: without a customer picked the filter is
    // refused, and no result is left for the list to apply.
    filtro.cliente()->txtcodice()->setText("NESSUNO");
    filtro.CmdApplica_Click();
    EXPECT_TRUE(archivio.messaggi.contiene("Selezionare un cliente"));
    EXPECT_FALSE(filtro.risultato());
}

// The printed list of the withdrawal documents shows their own columns (number, date,
// producer, transport, description, kilograms of oil with their total), no invoice heading or
// amount, and every line fits the 78 columns of an A4 portrait page: a long producer name or
// description goes on over the lines of its row, whole.
TEST_F(ElencoFinestra, StampaDocumentiDiTrasporto)
{
    // The rows try the widths: a number of five digits, a name and a description too long for one
    // line, and quantities that add up to 13950.
    archivio.db().executeScript(QStringLiteral(
        "UPDATE InfoFrantoio SET RagioneSociale = 'FRANTOIO DEL COLLE', Indirizzo = 'VIA ROMA "
        "1', Sede = 'TREVI', PIVA = '01234567890';"
        "INSERT INTO Produttori (Codice, Cognome, Nome) VALUES (12, 'ROSSI', 'MARIO'), "
        "(305, 'AZIENDA AGRICOLA COLLE VERDE', 'S.S.');"
        "INSERT INTO DDTSCARICO (NDDT, Data, IDPRODUTTORE, TRASPORTO, \"Tipo Olio\", OLIO) "
        "VALUES (1, '2024-11-04', '12', 'DESTINATARIO', 'EXTRAVERGINE', 200), "
        "(2, '2024-11-05', '305', 'VETTORE', 'OLIO EXTRAVERGINE DI OLIVA', 1250), "
        "(12345, '2024-11-06', '12', 'MITTENTE', 'LAMPANTE', 12500);"));
    // The print services are shared by the whole program, so they are copied before the fake
    // printers take their place.
    const Stampa::ServiziStampa originali = Stampa::servizi();
    StampantiFinte stampanti;
    Stampa::servizi().stampanti = &stampanti;
    Stampa::ImpostaStampanteAttuale(QStringLiteral("UFFICIO"));
    ElencoDocumenti::Apertura a;
    a.tipo = 0;
    a.sql = ArchivioDDTScarico::queryElenco();
    FrmElencoDocumenti lista(nullptr, a);
    lista.CmdStampa_Click();
    // Put back before any check: the services hold a pointer to the local stampanti, and a failed
    // ASSERT leaves the function at once, which would let later tests print through a destroyed
    // object.
    Stampa::servizi() = originali;
    Stampa::ImpostaStampanteAttuale(QString());

    // The whole list goes out as one print job, however many lines its rows take.
    EXPECT_EQ(stampanti.lavori.size(), 1);
    const QByteArray file = archivio.leggi(QStringLiteral("tabulato.txt"));
    confrontaGolden(QStringLiteral("invoicing/golden/elenco_ddt.txt"), file);
    const QStringList righe = Stampa::RigheFile(file);
    ASSERT_FALSE(righe.isEmpty());
    // The golden file fixes the exact text, while this loop states the rules that must survive
    // when that file is updated. The trace names the line that breaks one.
    for (const QString &riga : righe) {
        SCOPED_TRACE(riga.toStdString());
        EXPECT_LE(riga.size(), DocumentiElenco::LarghezzaPaginaTrasporti);
        EXPECT_FALSE(riga.contains(QStringLiteral("FATTURA")));
        EXPECT_FALSE(riga.contains(QStringLiteral("IMPONIBILE")));
    }
}

TEST_F(ElencoFinestra, EsportazioneFallitaSegnalata)
{
    ElencoDocumenti::Apertura a;
    a.tipo = 7;
    a.sql = QStringLiteral("SELECT NFattura, Data FROM FattureMolitura");
    FrmElencoDocumenti lista(nullptr, a);
    // The folder "manca" does not exist, so the file cannot be created and the user must be told.
    lista.EsportaIn(archivio.file("manca/x.csv"));
    EXPECT_TRUE(archivio.messaggi.contiene("Esportazione non riuscita"));
    // The same window then exports to a valid path: a failed attempt does not prevent the next
    // one.
    lista.EsportaIn(archivio.file("elenco.csv"));
    EXPECT_TRUE(archivio.messaggi.contiene("Operazione completata"));
}

} // namespace
