// The data-entry frame on a small window over the carriers' table: the settle rule, New, Save,
// Delete, Discard, Close and the hand-back.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/ui/ElencoRicerca.h"
#include "foundation/ui/FinestraScheda.h"

#include "foundation/FUNZIONI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Drives data-entry windows against a database and checks both what the widgets show and what SQL
// reads back. Edits go in by simulated keys and clicks or by setters; a move in the list, a save
// or a close then settles the row, and the tests compare messages, current key and stored columns.
// The first fixture shares one archive and one window with a search list over three carriers. The
// later tests use windows without a list, which show a row only once vaiA has loaded it. In each
// test the archive exists before the window is built on it.
class FinestraProva : public FinestraScheda
{
public:
    FinestraProva()
        : FinestraScheda(ArchivioSchede(QStringLiteral("Vettori")))
    {
        elenco = new ElencoRicerca(this);
        ragione = new QLineEdit(this);
        citta = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        lega(citta, QStringLiteral("Citta"));
        // A base query, then the tails for a search by code, a search by name and no search.
        // Typing 3 can find GAMMA only through the code tail, as no name holds a 3; AL finds ALFA
        // through the name tail.
        elenco->setStatementi({QStringLiteral("SELECT * FROM Vettori"),
                               QStringLiteral(" WHERE Codice = ? ORDER BY Codice"),
                               QStringLiteral(" WHERE RagioneS LIKE ? ESCAPE '\\' ORDER BY "
                                              "RagioneS"),
                               QStringLiteral(" ORDER BY Codice")});
        elenco->setColonne({{QStringLiteral("Codice"), QStringLiteral("Codice")},
                            {QStringLiteral("RagioneS"), QStringLiteral("Ragione Sociale")}});
        setElenco(elenco);
        // Read only now that the fields are bound and the list has its statements, columns and
        // window: the first test expects ALFA to be shown already.
        elenco->aggiorna();
        resize(600, 400);
    }

    // Refuses a name that is empty or only blanks. MsgErr is set only on refusal, and the tests
    // look for its text among the messages shown.
    bool ControlloScheda(const Scheda &s, QString &MsgErr) override
    {
        if (s.testo(QStringLiteral("RagioneS")).trimmed().isEmpty()) {
            MsgErr = QStringLiteral("Ragione Sociale Non Valida!");
            return false;
        }
        return true;
    }

    // Empty unless a test fills it, so by default no table holds back a delete.
    std::vector<Riferimento> rif;
    ElencoRicerca *elenco;
    QLineEdit *ragione;
    QLineEdit *citta;

protected:
    // Reads rif at the time of the call, so a test can name the referring tables after the window
    // is built.
    std::vector<Riferimento> riferimenti() const override { return rif; }
};

class Finestra : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Codes start at 1 and the names at index 0: code 2 takes index 1, BETA.
        for (int codice : {1, 2, 3})
            archivio.db().execute(QStringLiteral("INSERT INTO Vettori (Codice, RagioneS, Citta) "
                                                 "VALUES (?, ?, 'ROMA')"),
                                  {codice, QStringList{"ALFA", "BETA", "GAMMA"}[codice - 1]});
        // Built after the inserts, because the constructor already reads the list.
        finestra = std::make_unique<FinestraProva>();
        finestra->show();
    }

    // Goes to the table and not to the window, so it tells a written change from one only typed. A
    // deleted row gives empty text.
    QString ragioneSalvata(int codice)
    {
        return archivio.db()
            .scalar(QStringLiteral("SELECT RagioneS FROM Vettori WHERE Codice = ?"), {codice})
            .toString();
    }

    void digita(QLineEdit *campo, const QString &testo)
    {
        // Typed by keys because setText does not emit textEdited. The Delete key does the
        // clearing, so an empty testo still counts as an edit that leaves the field blank.
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }

    // A click on a row of the list, as the user makes it.
    void clicRiga(int riga)
    {
        QTableView *griglia = finestra->elenco->griglia();
        // visualRect answers in viewport coordinates, so the click goes to the viewport and not to
        // the table itself. Rows count from 0.
        const QRect r = griglia->visualRect(griglia->model()->index(riga, 0));
        QTest::mouseClick(griglia->viewport(), Qt::LeftButton, {}, r.center());
    }

    // Declared before the window so that it is destroyed after it: members go in reverse order.
    ArchivioAnagrafiche archivio;
    std::unique_ptr<FinestraProva> finestra;
};

TEST_F(Finestra, ApreSullaPrimaRigaDellElenco)
{
    EXPECT_EQ(finestra->elenco->righe(), 3);
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(1)));
    EXPECT_EQ(finestra->ragione->text(), QStringLiteral("ALFA"));
    EXPECT_FALSE(finestra->modificata());
    EXPECT_FALSE(finestra->elenco->indietro()); // at the first row nothing happens
}

TEST_F(Finestra, ModificaValidaScrittaSpostandosi)
{
    digita(finestra->ragione, QStringLiteral("ALFA SRL"));
    EXPECT_TRUE(finestra->modificata());
    // Row 1 is code 2. The click has to write code 1 first and load BETA afterwards, which leaves
    // the window unmodified.
    clicRiga(1);
    EXPECT_EQ(ragioneSalvata(1), QStringLiteral("ALFA SRL"));
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(2)));
    EXPECT_EQ(finestra->ragione->text(), QStringLiteral("BETA"));
    EXPECT_FALSE(finestra->modificata());

    // The move buttons and the box's arrow keys settle the same way.
    digita(finestra->citta, QStringLiteral("BARI"));
    QTest::keyClick(finestra->elenco->casella(), Qt::Key_Down);
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(3)));
    // BARI must be on code 2, the row being left, although the window already shows code 3.
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT Citta FROM Vettori WHERE Codice = 2")),
              QVariant(QStringLiteral("BARI")));
}

TEST_F(Finestra, ModificaNonValidaRifiutataRigaETestoRestano)
{
    digita(finestra->ragione, QString());
    // A second, valid change beside the invalid one: if a refused move read the row again, ROMA
    // would come back here.
    finestra->citta->setText(QStringLiteral("NAPOLI"));

    const auto ancoraSullaPrima = [&] {
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Ragione Sociale Non Valida!")));
        EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(1)));
        EXPECT_EQ(finestra->elenco->chiaveCorrente(), QVariant(qlonglong(1)));
        // A table view moves its own current row on a click, so the grid is checked apart from the
        // list's key: after the click on row 2 it must be back on row 0.
        EXPECT_EQ(finestra->elenco->griglia()->currentIndex().row(), 0);
        EXPECT_EQ(finestra->citta->text(), QStringLiteral("NAPOLI"));
        EXPECT_TRUE(finestra->modificata());
    };
    // A click in the list, a move button, a search, New, Save: each refused.
    clicRiga(2);
    ancoraSullaPrima();
    EXPECT_FALSE(finestra->elenco->avanti());
    ancoraSullaPrima();
    // A search for G would leave the current row as well, so it is refused and the box returns to
    // its earlier, empty text.
    QTest::keyClicks(finestra->elenco->casella(), QStringLiteral("G"));
    EXPECT_EQ(finestra->elenco->casella()->text(), QString());
    ancoraSullaPrima();
    EXPECT_FALSE(finestra->nuovo());
    ancoraSullaPrima();
    EXPECT_FALSE(finestra->salva());
    ancoraSullaPrima();
    // One message for each of the five attempts. The lambda's contiene alone would go on passing
    // on the first message.
    EXPECT_EQ(archivio.messaggi.messaggi.size(), 5u);
    EXPECT_EQ(ragioneSalvata(1), QStringLiteral("ALFA"));

    // Put right, the move goes through with what was typed.
    digita(finestra->ragione, QStringLiteral("ALFA BIS"));
    EXPECT_TRUE(finestra->elenco->avanti());
    EXPECT_EQ(ragioneSalvata(1), QStringLiteral("ALFA BIS"));
}

TEST_F(Finestra, ScritturaBloccataDaUnAltraPostazioneRiportata)
{
    // SQLite gives up on a locked database after about 50 ms, so the refused write does not slow
    // the test.
    sqlite3_busy_timeout(archivio.db().handle(), 50);
    // A second connection to the same archive plays the other workstation.
    auto altra = db::Database::open(archivio.archivioCampagna());
    digita(finestra->ragione, QStringLiteral("ALFA SPA"));
    {
        // Keeps the archive locked until the end of this block. After it the same move succeeds
        // with the text still in the field.
        db::Transaction blocco(*altra);
        EXPECT_FALSE(finestra->elenco->avanti());
        EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("in uso da un'altra postazione")));
        EXPECT_EQ(finestra->ragione->text(), QStringLiteral("ALFA SPA"));
        EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(1)));
    }
    EXPECT_TRUE(finestra->elenco->avanti());
    EXPECT_EQ(ragioneSalvata(1), QStringLiteral("ALFA SPA"));
}

TEST_F(Finestra, ChiusuraScartaENonRestituisceNulla)
{
    digita(finestra->ragione, QStringLiteral("ALFA SRL"));
    // This window sets no closing policy, so Close succeeds, drops the edit and leaves
    // codiceScelto without a value.
    EXPECT_TRUE(finestra->close());
    EXPECT_EQ(ragioneSalvata(1), QStringLiteral("ALFA"));
    EXPECT_FALSE(finestra->codiceScelto().has_value());
}

TEST_F(Finestra, ChiudiRestituisceLaRigaCorrente)
{
    // Moves to code 2, so the value handed back cannot be mistaken for the row the window opened
    // on.
    finestra->elenco->avanti();
    // What a window's Close button does.
    finestra->setCodiceScelto(finestra->chiaveCorrente().toLongLong());
    EXPECT_TRUE(finestra->close());
    EXPECT_EQ(finestra->codiceScelto(), std::optional<qint64>(2));
}

TEST_F(Finestra, NuovoSalvaStaSullaRigaSalvata)
{
    // A search that will not list the new row.
    QTest::keyClicks(finestra->elenco->casella(), QStringLiteral("AL"));
    // Only ALFA contains AL. DELTA does not, so the window must stay on the saved row without the
    // list's help.
    ASSERT_EQ(finestra->elenco->righe(), 1);

    ASSERT_TRUE(finestra->nuovo());
    EXPECT_TRUE(finestra->isNuova());
    // The next key after 3 is shown before anything is written, and a new row not yet typed in
    // does not count as modified.
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(4)));
    EXPECT_EQ(finestra->ragione->text(), QString());
    EXPECT_FALSE(finestra->modificata());
    digita(finestra->ragione, QStringLiteral("DELTA"));
    ASSERT_TRUE(finestra->salva());
    EXPECT_EQ(ragioneSalvata(4), QStringLiteral("DELTA"));
    EXPECT_FALSE(finestra->isNuova());
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(4)));
    EXPECT_EQ(finestra->ragione->text(), QStringLiteral("DELTA"));

    // Listed, the list stands on it too.
    finestra->elenco->mostraTutti();
    digita(finestra->ragione, QStringLiteral("ALFA UNO"));
    ASSERT_TRUE(finestra->salva());
    ASSERT_TRUE(finestra->nuovo());
    digita(finestra->ragione, QStringLiteral("EPSILON"));
    ASSERT_TRUE(finestra->salva());
    // DELTA took 4, so EPSILON gets 5. With the search lifted the row is listed, and list and
    // window must agree on it.
    EXPECT_EQ(finestra->elenco->chiaveCorrente(), QVariant(qlonglong(5)));
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(5)));
}

TEST_F(Finestra, NuovaRigaIntattaLasciataCadere)
{
    ASSERT_TRUE(finestra->nuovo());
    // Nothing was typed, so the move neither refuses nor writes: the count stays 3. The list had
    // remained on code 1, hence the next row is 2.
    EXPECT_TRUE(finestra->elenco->avanti());
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")),
              QVariant(qlonglong(3)));
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(2)));

    // Discard brings back the row shown before New.
    ASSERT_TRUE(finestra->nuovo());
    digita(finestra->ragione, QStringLiteral("ZETA"));
    finestra->scarta();
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(2)));
    EXPECT_EQ(finestra->ragione->text(), QStringLiteral("BETA"));
    EXPECT_FALSE(finestra->modificata());
}

TEST_F(Finestra, EliminaDopoRiferimentiEDomanda)
{
    // The movement holds 1 in ClienteID, the key of the current carrier, and that is enough to
    // refuse the delete.
    archivio.db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID) VALUES "
                                         "(1, 1)"));
    finestra->rif = {{QStringLiteral("Movimenti"), QStringLiteral("ClienteID"),
                      Riferimento::Tipo::Numero, QStringLiteral("Movimenti")}};
    EXPECT_FALSE(finestra->elimina(QStringLiteral("Eliminare il Vettore corrente?")));
    EXPECT_TRUE(archivio.messaggi.contiene(
        QStringLiteral("Impossibile eliminare. Riferimenti presenti in: Movimenti")));

    // No movement refers to code 2, so here the answer decides: No keeps the row, Yes deletes it.
    finestra->elenco->avanti();
    archivio.messaggi.rispondiNo();
    EXPECT_FALSE(finestra->elimina(QStringLiteral("Eliminare il Vettore corrente?")));
    archivio.messaggi.rispondiSi();
    EXPECT_TRUE(finestra->elimina(QStringLiteral("Eliminare il Vettore corrente?")));
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Eliminare il Vettore corrente?")));
    EXPECT_TRUE(ragioneSalvata(2).isEmpty());
    EXPECT_EQ(finestra->elenco->righe(), 2);
    // Codes 1 and 3 remain, and the window goes to the first of them.
    EXPECT_EQ(finestra->chiaveCorrente(), QVariant(qlonglong(1)));
}

TEST_F(Finestra, ElencoVuotoNessunaRiga)
{
    QTest::keyClicks(finestra->elenco->casella(), QStringLiteral("ZZZ"));
    EXPECT_EQ(finestra->elenco->righe(), 0);
    EXPECT_FALSE(finestra->haScheda());
    // With no row shown the fields are cleared and disabled, so nothing can be typed that has no
    // row to go to.
    EXPECT_FALSE(finestra->ragione->isEnabled());
    EXPECT_EQ(finestra->ragione->text(), QString());
    // The next search with rows shows its first.
    finestra->elenco->casella()->setText(QStringLiteral("007"));
    finestra->elenco->casella()->setText(QStringLiteral("3"));
    EXPECT_EQ(finestra->ragione->text(), QStringLiteral("GAMMA"));
    EXPECT_TRUE(finestra->ragione->isEnabled());
}

TEST_F(Finestra, SiChiudeConLArchivioSenzaTrattenerlo)
{
    // Left unsaved on purpose: a pending edit must not hold up the closing of the archive.
    digita(finestra->ragione, QStringLiteral("ALFA SRL"));
    EXPECT_TRUE(ArchivioAperto::corrente().chiudi()); // no copy of the connection was kept
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(finestra->elenco->righe(), 0);
}

} // namespace

namespace {

// A window without list and without Save button: every widget kind bound, settled on Close.
class FinestraLegami : public FinestraScheda
{
public:
    FinestraLegami()
        : FinestraScheda(ArchivioSchede(QStringLiteral("Produttori")))
    {
        cognome = new QLineEdit(this);
        sconto = new QLineEdit(this);
        linea = new QComboBox(this);
        // The combo box is matched by text, not by index: the column holds 'A', and setCurrentText
        // can select only an entry listed here.
        linea->addItems({QStringLiteral("NESSUNA"), QStringLiteral("A"), QStringLiteral("B")});
        occasionale = new QCheckBox(this);
        note = new QPlainTextEdit(this);
        lega(cognome, QStringLiteral("Cognome"));
        lega(sconto, QStringLiteral("Sconto"));
        lega(linea, QStringLiteral("Linea"));
        lega(occasionale, QStringLiteral("Occasionale"));
        lega(note, QStringLiteral("Annotazioni"));
        // Close now checks and writes, and stays open on a refusal, where FinestraProva just drops
        // the edit.
        setPoliticaChiusura(Politica::ControllaEScrivi);
    }
    QLineEdit *cognome;
    QLineEdit *sconto;
    QComboBox *linea;
    QCheckBox *occasionale;
    QPlainTextEdit *note;
};

TEST(FinestraSchedaLegami, OgniWidgetMostraEScriveIlSuoCampo)
{
    // Declared before the window, so the window is destroyed first.
    ArchivioAnagrafiche archivio;
    archivio.db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Sconto, Linea, "
                                         "Occasionale, Annotazioni) VALUES (9, 'ROSSI', 2.5, "
                                         "'A', 1, 'riga uno')"));
    FinestraLegami f;
    f.show();
    ASSERT_TRUE(f.vaiA(9));
    // QLineEdit's own default is 32767, so this limit comes from binding the field.
    EXPECT_EQ(f.cognome->maxLength(), 255);
    // Decimals are shown with a comma: 2.5 in the table is 2,5 here, and 3,75 typed below is
    // stored as 3.75.
    EXPECT_EQ(f.sconto->text(), QStringLiteral("2,5"));
    EXPECT_EQ(f.linea->currentText(), QStringLiteral("A"));
    EXPECT_TRUE(f.occasionale->isChecked());
    EXPECT_EQ(f.note->toPlainText(), QStringLiteral("riga uno"));
    EXPECT_FALSE(f.modificata());

    // Setters, not keys: changes made this way count as edits too, while the loading by vaiA did
    // not.
    f.sconto->setText(QStringLiteral("3,75"));
    f.linea->setCurrentText(QStringLiteral("B"));
    f.occasionale->setChecked(false);
    f.note->setPlainText(QStringLiteral("riga due"));
    EXPECT_TRUE(f.modificata());
    // No Save button: Close checks and writes.
    EXPECT_TRUE(f.close());
    auto st = archivio.db().query(QStringLiteral("SELECT Sconto, Linea, Occasionale, Annotazioni "
                                                 "FROM Produttori WHERE Codice = 9"));
    ASSERT_TRUE(st.next());
    EXPECT_DOUBLE_EQ(st.value(0).toDouble(), 3.75);
    EXPECT_EQ(st.value(1), QVariant(QStringLiteral("B")));
    EXPECT_EQ(st.value(2).toInt(), 0);
    EXPECT_EQ(st.value(3), QVariant(QStringLiteral("riga due")));
}

TEST(FinestraSchedaLegami, ChiusuraRifiutataTieneApertaLaFinestra)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute(
        QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (9, 'R')"));
    FinestraLegami f;
    f.show();
    ASSERT_TRUE(f.vaiA(9));
    // Not a number, so it cannot go into Sconto. The message names the field and the text stays to
    // be corrected.
    f.sconto->setText(QStringLiteral("molto"));
    EXPECT_FALSE(f.close());
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("\"Sconto\"")));
    EXPECT_EQ(f.sconto->text(), QStringLiteral("molto"));
    f.sconto->setText(QStringLiteral("1"));
    EXPECT_TRUE(f.close());
}

class FinestraData : public FinestraScheda
{
public:
    // Impegni is keyed by ID, so the key column is named; the windows above leave it out and go by
    // Codice.
    FinestraData()
        : FinestraScheda(ArchivioSchede(QStringLiteral("Impegni"), QStringLiteral("ID")))
    {
        data = new QLineEdit(this);
        altro = new QLineEdit(this);
        legaData(data, QStringLiteral("Data"));
        lega(altro, QStringLiteral("Quantita"));
    }
    QLineEdit *data;
    QLineEdit *altro;
};

TEST(FinestraSchedaLegami, DataNormalizzataLasciandoLaCasella)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute(
        QStringLiteral("INSERT INTO Impegni (ID, Data, Quantita) VALUES (1, '2016-11-05', 3)"));
    FinestraData f;
    f.show();
    // Focus moves between widgets only in the active window; without this the date field would
    // never notice being left.
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(f.vaiA(1));
    EXPECT_EQ(f.data->text(), QStringLiteral("05/11/2016"));

    f.data->setFocus();
    f.data->selectAll();
    // Day 05, month 03, year 60: leaving the field turns it into 05/03/1960, and the save stores
    // 1960-03-05.
    QTest::keyClicks(f.data, QStringLiteral("050360"));
    f.altro->setFocus();
    EXPECT_EQ(f.data->text(), QStringLiteral("05/03/1960"));
    ASSERT_TRUE(f.salva());
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT Data FROM Impegni WHERE ID = 1")),
              QVariant(QStringLiteral("1960-03-05")));

    // A text that is no date becomes today's, after the message.
    f.data->setFocus();
    f.data->selectAll();
    QTest::keyClicks(f.data, QStringLiteral("99x"));
    f.altro->setFocus();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Data non valida!")));
    // Checks only that the date is valid, so the result does not depend on the day the test runs.
    EXPECT_TRUE(FUNZIONI::DataValida(f.data->text()));
}

} // namespace
