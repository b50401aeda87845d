// The subject registry windows driven as a user would: the customers' New, town completion,
// Save and Close handing the new code to the opener; what Close and the close box hand back;
// the settle rule on a move; the supplier made from a customer; the suppliers' "&Importa", F5
// and the calculator; the vehicles record by record.
#include "ArchivioAnagrafiche.h"

#include "foundation/Globali.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/ui/ElencoRicerca.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/FrmClientiEsterni.h"
#include "registries/ui/FrmCodiceFiscale.h"
#include "registries/ui/FrmFornitori.h"
#include "registries/ui/FrmMezziTrasporto.h"
#include "registries/ui/FrmSansifici.h"
#include "registries/ui/SceltaComune.h"
#include "support/AttesaModale.h"
#include "support/Scatti.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A marker put in a shared global before a window runs. It is no code a window could hand back, so
// finding it untouched afterwards proves the window wrote nothing there, and finding anything else
// proves it did.
const QString kPrecedente = QStringLiteral("PRECEDENTE");

// Customers 0 (the mill), 1, 2 and 10.
void ClientiDiProva(db::Database &db)
{
    // The registry is emptied first, so later tests can rely on exact figures: four rows in all,
    // and 10 as the highest code.
    db.execute("DELETE FROM \"Clienti Esterni\"");
    // Code 10 beside 2 is deliberate: the next number must be 11, while an ordering by text would
    // put "2" last and give 3. The values are valid ones, so a move or a save is refused only for
    // what a test itself types.
    for (const auto &[codice, nome] :
         QList<std::pair<int, QString>>{{0, "FRANTOIO"}, {1, "ALFA"}, {2, "BETA"}, {10, "GAMMA"}})
        db.execute("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS, Indirizzo, Citta, Prov, "
                   "Cap, PIVA, ISTAT) VALUES (?, ?, 'VIA A', 'ROMA', 'RM', '00100', "
                   "'01234567897', '058091')",
                   {codice, nome});
}

// Activation arrives from the window system some time after the call, and focus checks and key
// presses mean nothing until then, so the helper waits for it. ASSERT_TRUE leaves only this
// function on failure; the test that called it goes on.
void Mostra(QWidget &w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// Moves the focus into `w` as Tab would.
void Entra(QWidget *w)
{
    // Moving the focus also takes it from the box that had it, and the windows do their checks and
    // look-ups on that leaving. The tests therefore use this to enter one box and to leave
    // another. The events are then processed, so that work the windows queued has run before the
    // next check.
    w->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
}

// The company registries build one detail, each with its own captions: the customers say
// "Provincia" and "Codice ISTAT" and have "Stabilimento", the pomace plants "Prov" and "ISTAT";
// the code, the ISTAT code and the SIAN fields stay out of the tab order.
TEST(FinestreAziende, DettaglioConLeProprieDidascalie)
{
    // The windows are given no database, so the archive is built before them. Declared first, it
    // is also destroyed last, after both windows are gone.
    ArchivioAnagrafiche archivio;
    FrmClientiEsterni clienti;
    FrmSansifici sansifici;
    // Both windows are held through their common base, so one set of checks serves the two. A
    // caption required of one window is forbidden in the other, which shows that the shared detail
    // does not mix them up.
    const struct
    {
        FrmAnagraficaSoggetti *finestra;
        QString nome;
        QStringList didascalie, assenti;
    } casi[] = {
        {&clienti,
         "FrmClientiEsterni",
         {"Provincia", "Codice ISTAT", "Stabilimento"},
         {"Prov", "ISTAT"}},
        {&sansifici,
         "FrmSansifici",
         {"Prov", "ISTAT"},
         {"Provincia", "Codice ISTAT", "Stabilimento"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        c.finestra->resize(c.finestra->sizeHint());
        Mostra(*c.finestra);
        fotografa(c.finestra, c.nome);
        QStringList testi;
        // The search goes down through nested widgets too. The later contains() compares whole
        // strings, so a label "Provincia" does not count as "Prov".
        for (const QLabel *l : c.finestra->FrameDettaglio->findChildren<QLabel *>())
            testi << l->text();
        for (const QString &d : c.didascalie)
            EXPECT_TRUE(testi.contains(d)) << d.toStdString();
        for (const QString &d : c.assenti)
            EXPECT_FALSE(testi.contains(d)) << d.toStdString();
        // campo gives null for a box the window does not have. The expected answer comes from the
        // case's own captions: present for the customers, absent for the pomace plants.
        EXPECT_EQ(c.finestra->campo("Stabilimento") != nullptr,
                  c.didascalie.contains("Stabilimento"));
        // Click focus lacks the Tab bit, so Tab passes these boxes by while the mouse can still
        // enter them, for instance to copy a code.
        for (const char *fuori : {"Codice", "ISTAT", "CodiceSoggettoSIAN"})
            EXPECT_EQ(c.finestra->campo(fuori)->focusPolicy(), Qt::ClickFocus) << fuori;
        // Fatal on null, because the next lines go through the pointer.
        ASSERT_NE(c.finestra->ChkTrasmessoSIAN, nullptr);
        EXPECT_EQ(c.finestra->ChkTrasmessoSIAN->text(), "Trasmesso al SIAN");
        EXPECT_EQ(c.finestra->ChkTrasmessoSIAN->focusPolicy(), Qt::ClickFocus);
        // In tab order from the company name to the Passepartout code.
        QWidget *w = c.finestra->campo("RagioneS");
        QStringList ordine;
        // The focus chain is a ring through the widgets of the window, whether they take Tab or
        // not, so the walk is cut at 12 steps and filtered. Click focus is 2 and Tab focus 1, so 2
        // & 1 = 0 drops the mouse-only boxes. The parent test drops an editor that lives inside a
        // combo box, whose parent is the combo box and not the frame.
        for (int i = 0; i < 12 && w; ++i, w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus && qobject_cast<QLineEdit *>(w) &&
                w->parent() == c.finestra->FrameDettaglio)
                ordine << w->objectName();
        // Only the first three names are pinned; the whole list is printed on failure to show what
        // the walk really met.
        EXPECT_EQ(ordine.mid(0, 3), (QStringList{"TxtRagioneS", "TxtIndirizzo", "TxtProv"}))
            << ordine.join(' ').toStdString();
        c.finestra->close();
    }
}

// The opener call blocks until the window closes, so the user's steps are prepared beforehand as a
// lambda that runs on the open window and ends by clicking Close. What was handed back and what
// was stored are checked after the call returns.
TEST(FinestraClienti, NuovoComuneSalvaEChiudiConsegnaIlNuovoCodice)
{
    ArchivioAnagrafiche archivio;
    ClientiDiProva(archivio.db());
    // Read before the window opens, since the save uses the number up. The same value is expected
    // in the box of the new row and later in the stored row.
    const qint32 sian = Progressivi::ProgressivoCodiceSian(archivio.db());
    GLOBALI::stato().CodiceScelto = kPrecedente;

    auto attesa = AttesaModale::su<FrmClientiEsterni>([&](FrmClientiEsterni *f) {
        // The checks in these steps are EXPECT and not ASSERT: a fatal one would leave the lambda
        // before the Close click that ends the modal window.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // Ctrl+F2 starts a new row as F2 does.
        QTest::keyClick(f, Qt::Key_F2, Qt::ControlModifier);
        QLineEdit *codice = f->campo("Codice");
        // The highest code is 10, so the new row is offered 11. Until it is saved its code may
        // still be typed over, and Delete is off because nothing is stored yet.
        EXPECT_EQ(codice->text(), "11");
        EXPECT_FALSE(codice->isReadOnly());
        EXPECT_EQ(f->campo("CodPassepartout")->text(), "11");
        EXPECT_EQ(f->campo("CodiceSoggettoSIAN")->text(), QString::number(sian));
        EXPECT_FALSE(f->CmdElimina->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), f->campo("RagioneS"));

        f->campo("RagioneS")->setText("OLEARIA SPA");
        f->campo("Indirizzo")->setText("VIA ROMA 1");
        f->campo("PIVA")->setText("01234567897");
        Entra(f->CmbComune);
        // Typed keys complete (QTest types ASCII only: the accent is inserted).
        QTest::keyClicks(f->CmbComune, "agli");
        // The box now reads "agliè" in lower case; the name stored at the end is the town's own
        // "AGLIÈ".
        f->CmbComune->lineEdit()->insert(QStringLiteral("è"));
        // The list closes (the user picked the name), and the box is left.
        f->CmbComune->completamento()->popup()->hide();
        Entra(f->campo("Prov"));
        EXPECT_EQ(f->campo("Prov")->text(), "TO");
        EXPECT_EQ(f->campo("Cap")->text(), "10011");
        EXPECT_EQ(f->campo("ISTAT")->text(), "001001");
        // The found town sends the focus to the destination, which an empty box fills.
        EXPECT_EQ(QApplication::focusWidget(), f->campo("Destinazione Merci"));
        EXPECT_EQ(f->campo("Destinazione Merci")->text(), "IDEM");

        QTest::mouseClick(f->CmdSalva, Qt::LeftButton);
        // Saving turns the new row into a stored one that stays in view: its code is locked and
        // Delete comes on. The Close that follows can then hand this code back.
        EXPECT_TRUE(f->campo("Codice")->isReadOnly());
        EXPECT_TRUE(f->CmdElimina->isEnabled());
        EXPECT_EQ(f->campo("RagioneS")->text(), "OLEARIA SPA");
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    const auto scelto = Anagrafiche::ClientiEsterni(nullptr);

    EXPECT_TRUE(attesa->eseguita());
    // The code is handed back twice, as a number from the call and as text in the global state,
    // and the two must agree.
    EXPECT_EQ(scelto, std::optional<qint64>(11));
    EXPECT_EQ(GLOBALI::stato().CodiceScelto, "11");
    // Read from the table and not from the boxes, which proves that the values filled in by the
    // window, and not just those typed, reached the row.
    auto q = archivio.db().query("SELECT RagioneS, Citta, ISTAT, \"Destinazione Merci\", "
                                 "CodiceSoggettoSIAN FROM \"Clienti Esterni\" WHERE Codice = 11");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "OLEARIA SPA");
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("AGLIÈ"));
    EXPECT_EQ(q.value(2).toString(), "001001");
    EXPECT_EQ(q.value(3).toString(), "IDEM");
    EXPECT_EQ(q.value(4).toInt(), sian);
}

// --- What leaving the window hands back ---

struct CasoChiusura
{
    // Also used as the last part of the test's name, where gtest takes only letters, digits and
    // underscores, so it holds no spaces.
    const char *nome;
    // What the user does on the open window, with customer 2 in view. It must end by closing the
    // window, or the opener call does not return.
    std::function<void(FrmClientiEsterni *)> azione;
    std::optional<qint64> codice; // nothing: the opener changes nothing
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of CasoChiusura.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CasoChiusura &c, std::ostream *os)
{
    *os << c.nome;
}

// Empty on purpose: it only ties the parameter type to TEST_P and to the suite instantiated below.
class Chiusura : public ::testing::TestWithParam<CasoChiusura>
{
};

TEST_P(Chiusura, CodiceConsegnato)
{
    const CasoChiusura &c = GetParam();
    ArchivioAnagrafiche archivio;
    ClientiDiProva(archivio.db());
    GLOBALI::stato().CodiceScelto = kPrecedente;

    auto attesa = AttesaModale::su<FrmClientiEsterni>([&](FrmClientiEsterni *f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        // posiziona takes a code and not a position in the list: elsewhere 10 finds GAMMA among
        // four rows. Starting from BETA is why the cases that hand something back expect 2.
        f->elenco()->posiziona(2);
        c.azione(f);
    });
    const auto scelto = Anagrafiche::ClientiEsterni(nullptr);

    EXPECT_TRUE(attesa->eseguita());
    EXPECT_EQ(scelto, c.codice);
    // With a code expected, the global holds it as text, "2". With none it must still hold the
    // marker, so an opener that reads the global sees no change either.
    EXPECT_EQ(GLOBALI::stato().CodiceScelto, c.codice ? QString::number(*c.codice) : kPrecedente);
    // Whatever was typed and not saved is dropped.
    EXPECT_EQ(archivio.db().scalar("SELECT RagioneS FROM \"Clienti Esterni\" WHERE Codice = 2"),
              QVariant("BETA"));
    // Still the four starting rows: a new row that was begun and abandoned leaves nothing in the
    // table.
    EXPECT_EQ(archivio.db().scalar("SELECT COUNT(*) FROM \"Clienti Esterni\"").toInt(), 4);
}

// Close and Esc accept the row in view, so they hand back 2 even when its boxes hold an unsaved
// edit. The close box cancels and hands back nothing, although the same row is in view. Close on a
// new row hands back nothing either, as its code exists in no stored row.
INSTANTIATE_TEST_SUITE_P(
    Casi, Chiusura,
    ::testing::Values(
        CasoChiusura{"Chiudi",
                     [](FrmClientiEsterni *f) {
                         f->campo("RagioneS")->setText("CAMBIATO");
                         QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
                     },
                     2},
        CasoChiusura{"Esc", [](FrmClientiEsterni *f) { QTest::keyClick(f, Qt::Key_Escape); }, 2},
        CasoChiusura{"CasellaDiChiusura", [](FrmClientiEsterni *f) { f->close(); }, {}},
        CasoChiusura{"NuovoNonSalvato",
                     [](FrmClientiEsterni *f) {
                         // From here the boxes belong to a row not yet stored, and no longer to
                         // customer 2.
                         QTest::keyClick(f, Qt::Key_F2);
                         f->campo("RagioneS")->setText("MAI SALVATO");
                         QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
                     },
                     {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// A move first checks and writes the edits; a refusal keeps the row and what was typed.
TEST(FinestraClienti, SpostamentoControllaEScrive)
{
    ArchivioAnagrafiche archivio;
    ClientiDiProva(archivio.db());
    FrmClientiEsterni f;
    Mostra(f);
    f.elenco()->posiziona(1);

    // Save is not pressed: the move alone must write the edit. In code order the rows are 0, 1, 2,
    // 10, so the one after 1 is 2.
    f.campo("Indirizzo")->setText("VIA NUOVA");
    QTest::mouseClick(f.CmdAvanti, Qt::LeftButton);
    EXPECT_EQ(f.campo("Codice")->text(), "2");
    EXPECT_EQ(archivio.db().scalar("SELECT Indirizzo FROM \"Clienti Esterni\" WHERE Codice = 1"),
              QVariant("VIA NUOVA"));

    // A postcode that is not made of digits is refused, and the refusal has to stop the move as
    // well as the write: customer 2 stays in view with "ABC" in the box while the table keeps
    // "00100".
    f.campo("Cap")->setText("ABC");
    QTest::mouseClick(f.CmdAvanti, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Cap Non Valido!"));
    EXPECT_EQ(f.campo("Codice")->text(), "2");
    EXPECT_EQ(f.campo("Cap")->text(), "ABC");
    EXPECT_EQ(archivio.db().scalar("SELECT Cap FROM \"Clienti Esterni\" WHERE Codice = 2"),
              QVariant("00100"));
    // Puts back what the row holds, so the test does not end with a refused edit pending.
    f.campo("Cap")->setText("00100");
}

// Leaving the fiscal-code box: a company's 11-digit code passes as a person's code does; a
// wrong one is named.
TEST(FinestraClienti, CodiceFiscaleDiSocietaAccettato)
{
    ArchivioAnagrafiche archivio;
    ClientiDiProva(archivio.db());
    FrmClientiEsterni f;
    Mostra(f);
    f.elenco()->posiziona(1);
    // The last of the 11 digits is a check digit. For 0123456789 the digits in odd places add up
    // to 20 and the others, doubled and with 9 taken off above 9, to 23. The sum 43 needs a 7 to
    // reach 50, so ...97 passes and ...90 does not.
    const struct
    {
        const char *codice;
        bool errato;
    } casi[] = {{"01234567897", false}, {"RSSMRA80A01H501U", false}, {"01234567890", true}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.codice);
        // Messages pile up in the list, so it is emptied for each code; otherwise one case could
        // be judged by another's message.
        archivio.messaggi.messaggi.clear();
        // The box is entered before the text is set, because the check runs on leaving it: without
        // the focus there, going to PIVA would leave some other box. From the second case on the
        // focus comes back here from PIVA.
        Entra(f.campo("CF"));
        f.campo("CF")->setText(QString::fromLatin1(c.codice));
        Entra(f.campo("PIVA"));
        EXPECT_EQ(archivio.messaggi.contiene("Codice fiscale formalmente errato"), c.errato);
    }
    // The last code tried is the wrong one, so the box is emptied before the window goes.
    f.campo("CF")->clear();
}

TEST(FinestraClienti, FornitoreGeneratoDalClienteInVista)
{
    ArchivioAnagrafiche archivio;
    ClientiDiProva(archivio.db());
    // With no suppliers left, the count after a No must be 0 and the first one generated gets code
    // 1.
    archivio.db().execute("DELETE FROM Fornitori");
    FrmClientiEsterni f;
    Mostra(f);
    f.elenco()->posiziona(10);

    // The answer is set before the click because the question is asked and answered inside it.
    archivio.messaggi.rispondiNo();
    QTest::mouseClick(f.CmbGeneraFornitore, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Generare fornitore?"));
    EXPECT_EQ(archivio.db().scalar("SELECT COUNT(*) FROM Fornitori").toInt(), 0);

    archivio.messaggi.rispondiSi();
    QTest::mouseClick(f.CmbGeneraFornitore, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Generare fornitore?"));
    // The question answered No, the question answered Yes and the final notice make three. Fatal,
    // since back() on an empty list is undefined.
    ASSERT_EQ(archivio.messaggi.messaggi.size(), 3u);
    const auto &m = archivio.messaggi.messaggi.back();
    EXPECT_EQ(m.testo, "Forntiore 1 generato");
    EXPECT_EQ(m.icona, Messaggi::Icona::Nessuna);
    EXPECT_EQ(m.titolo, "Torchivar");
    EXPECT_TRUE(archivio.messaggi.contiene("Forntiore 1 generato"));
    // A customer has one company name while a supplier has Cognome and Nome, so the company name
    // goes into Cognome.
    EXPECT_EQ(archivio.db().scalar("SELECT Cognome FROM Fornitori WHERE Codice = 1"),
              QVariant("GAMMA"));
}

// --- Suppliers ---

void ProduttoreDiProva(db::Database &db)
{
    // Two surnames with the same first three letters, so a typed prefix finds both and the choice
    // between them matters. Codes 4 and 5 cannot be confused with 1, the code the new supplier
    // gets.
    db.execute("DELETE FROM Produttori");
    db.execute("INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, ISTAT, "
               "PIVA) VALUES (4, 'VERDI', 'ANNA', 'VIA A', '00100', 'ROMA', 'RM', '058091', "
               "'01234567897'), (5, 'VERDONE', 'LUCA', 'VIA B', '00100', 'ROMA', 'RM', '058091', "
               "'01234567897')");
}

TEST(FinestraFornitori, ImportaDalProduttoreScelto)
{
    ArchivioAnagrafiche archivio;
    ProduttoreDiProva(archivio.db());
    archivio.db().execute("DELETE FROM Fornitori");
    FrmFornitori f;
    Mostra(f);

    QTest::mouseClick(f.CmdImporta, Qt::LeftButton);
    // Import starts a new supplier, so New and Import stay off until that row is saved. The focus
    // waits in the producer box with the list open.
    EXPECT_FALSE(f.CmdNuovo->isEnabled());
    EXPECT_FALSE(f.CmdImporta->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), f.TxtCodProdCollegato);
    EXPECT_TRUE(f.FrameProduttori->isVisible());
    EXPECT_EQ(f.campo("Codice")->text(), "1");

    // "VER" lists VERDI then VERDONE; Down picks the second.
    QTest::keyClicks(f.TxtCodProdCollegato, "VER");
    QTest::keyClick(f.TxtCodProdCollegato, Qt::Key_Down);
    // Leaving the box settles the choice: the list closes, the typed "VER" gives way to the code
    // 5, and that producer's data fill the supplier's boxes.
    Entra(f.campo("Fax"));
    EXPECT_FALSE(f.FrameProduttori->isVisible());
    EXPECT_EQ(f.TxtCodProdCollegato->text(), "5");
    EXPECT_EQ(f.campo("Cognome")->text(), "VERDONE");
    EXPECT_EQ(f.campo("Nome")->text(), "LUCA");
    EXPECT_EQ(f.CmbComune->testo(), "ROMA");
    EXPECT_EQ(f.campo("Destinazione Merci")->text(), "IDEM");

    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(f.CmdNuovo->isEnabled());
    EXPECT_TRUE(f.CmdImporta->isEnabled());
    // The link to the producer is stored with the copied data. Autofattura is not set in the
    // producer's row and nobody touched it here, so "NO" is what the new supplier starts with.
    auto q = archivio.db().query(
        "SELECT Cognome, Nome, CodProdCollegato, Autofattura FROM Fornitori WHERE Codice = 1");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "VERDONE");
    EXPECT_EQ(q.value(1).toString(), "LUCA");
    EXPECT_EQ(q.value(2).toString(), "5");
    EXPECT_EQ(q.value(3).toString(), "NO");
}

TEST(FinestraFornitori, F5NuovoENomeVuotoSalvatoComeUnoSpazio)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute("DELETE FROM Fornitori");
    FrmFornitori f;
    Mostra(f);

    QTest::keyClick(&f, Qt::Key_F5);
    EXPECT_EQ(f.campo("Codice")->text(), "1");
    EXPECT_EQ(f.CmbAutofattura->currentText(), "NO");
    // The destination comes filled as the producers' and customers' does: a supplier saved
    // without touching it is not refused.
    EXPECT_EQ(f.campo("Destinazione Merci")->text(), "IDEM");
    // Nome is left out on purpose, as the case under test. The town is set apart below because it
    // has a combo box of its own.
    for (const auto &[campo, testo] : QList<std::pair<QString, QString>>{{"Cognome", "ROSSI"},
                                                                         {"Indirizzo", "VIA A"},
                                                                         {"Prov", "RM"},
                                                                         {"Cap", "00100"},
                                                                         {"PIVA", "01234567897"},
                                                                         {"ISTAT", "058091"}})
        f.campo(campo)->setText(testo);
    f.CmbComune->setTesto("ROMA");
    QTest::mouseClick(f.CmdSalva, Qt::LeftButton);

    // The comparison is exact: one space, neither NULL nor an empty string.
    EXPECT_EQ(archivio.db().scalar("SELECT Nome FROM Fornitori WHERE Codice = 1"), QVariant(" "));
}

TEST(FinestraFornitori, CalcolatoreConNomiInMaiuscoloEComune)
{
    ArchivioAnagrafiche archivio;
    // Stands for the result of an earlier calculation. If closing the calculator copied this
    // global into the box, the box would show the marker and not "DA TENERE".
    GLOBALI::stato().CodiceFiscaleCalcolato = kPrecedente;
    FrmFornitori f;
    Mostra(f);
    QTest::keyClick(&f, Qt::Key_F5);
    f.campo("Cognome")->setText("rossi");
    f.campo("Nome")->setText("mario");
    f.CmbComune->setTesto("ROMA");

    // Closed without Calcola: the box keeps what it held, whatever the last calculation was.
    f.campo("CF")->setText("DA TENERE");
    auto chiusa = AttesaModale::su<FrmCodiceFiscale>(
        [](FrmCodiceFiscale *c) { QTest::mouseClick(c->CmdChiudi, Qt::LeftButton); });
    QTest::mouseClick(f.CmdCF, Qt::LeftButton);
    EXPECT_TRUE(chiusa->eseguita());
    EXPECT_EQ(f.campo("CF")->text(), "DA TENERE");

    // Prepared anew for the second opening. The names were typed in lower case and must arrive in
    // capitals, and the town arrives as its code, H501 for Rome.
    auto calcolo = AttesaModale::su<FrmCodiceFiscale>([](FrmCodiceFiscale *c) {
        EXPECT_EQ(c->txtCognome->text(), "ROSSI");
        EXPECT_EQ(c->txtNome->text(), "MARIO");
        EXPECT_EQ(c->Text2->text(), "H501");
        c->txtDataNascita->setText("01/01/1980");
        c->cboSesso->setText("M");
        QTest::mouseClick(c->CmdStampa, Qt::LeftButton);
    });
    // F9 in the fiscal-code box opens it as the button does.
    Entra(f.campo("CF"));
    QTest::keyClick(f.campo("CF"), Qt::Key_F9);
    EXPECT_TRUE(calcolo->eseguita());
    // RSS from the consonants of ROSSI; MRA from MARIO, two consonants and then a vowel; 80, A for
    // January and 01 for a man born on the 1st; H501 for the town; U as the check letter.
    EXPECT_EQ(f.campo("CF")->text(), "RSSMRA80A01H501U");
}

// --- Vehicles ---

TEST(FinestraMezzi, RecordPerRecordSenzaRicerca)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute("DELETE FROM MezziTrasporto");
    FrmMezziTrasporto f;
    Mostra(f);
    // With an empty table there is no row to edit, so the detail and Save are off and the focus
    // goes to New, the one useful step.
    EXPECT_FALSE(f.FrameDettaglio->isEnabled());
    EXPECT_FALSE(f.CmdSalva->isEnabled());
    EXPECT_FALSE(f.Text1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.CmdNuovo);

    // Two full rounds of new, fill and save, the second started from a saved row. The code cannot
    // be typed here, unlike a new customer's, and Save goes off again once the row is stored and
    // still in view.
    for (const QString targa : {"AA111AA", "BB222BB"}) {
        QTest::keyClick(&f, Qt::Key_F2);
        EXPECT_TRUE(f.CmdSalva->isEnabled());
        EXPECT_TRUE(f.campo("Codice")->isReadOnly());
        EXPECT_EQ(QApplication::focusWidget(), f.campo("Tipo"));
        f.campo("Tipo")->setText("AUTOCARRO");
        f.campo("Targa")->setText(targa);
        QTest::keyClick(&f, Qt::Key_F10);
        EXPECT_FALSE(f.CmdSalva->isEnabled());
        EXPECT_EQ(f.campo("Targa")->text(), targa);
    }
    EXPECT_EQ(f.campo("Codice")->text(), "2");

    QTest::mouseClick(f.CmdIndietro, Qt::LeftButton);
    EXPECT_EQ(f.campo("Targa")->text(), "AA111AA");
    // No comes first and must leave both rows. The same click with Yes then removes the vehicle in
    // view, AA111AA, so the single plate left is the other one.
    archivio.messaggi.rispondiNo();
    QTest::mouseClick(f.CmdElimina, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Eliminare?"));
    // A delete cannot be undone: Enter answers No.
    EXPECT_EQ(archivio.messaggi.messaggi.back().predefinita, Messaggi::Risposta::No);
    EXPECT_EQ(archivio.db().scalar("SELECT COUNT(*) FROM MezziTrasporto").toInt(), 2);
    archivio.messaggi.rispondiSi();
    QTest::mouseClick(f.CmdElimina, Qt::LeftButton);
    EXPECT_TRUE(archivio.messaggi.contiene("Eliminare?"));
    EXPECT_EQ(archivio.db().scalar("SELECT Targa FROM MezziTrasporto").toString(), "BB222BB");
}

} // namespace
