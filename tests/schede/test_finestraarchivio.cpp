// The archive window base on the carriers' table: the buttons of an empty archive, until when
// "&Modifica" keeps the fields open, the delete (question, reload from the first, a refusal,
// a database failure), a print that writes a correction first and prints nothing when it is
// refused, Enter moving to the next field where the window asks for it, and a window whose
// keys, number search, delete, list and numbered corrections are its description's calls
// alone.
#include "../registries/ArchivioAnagrafiche.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ElencoDocumenti.h"
#include "foundation/ui/FinestraArchivio.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using DescrizioneArchivio = FinestraArchivio::Descrizione;

// Gives the base its hooks in code instead of through the description. Two flags choose how a
// delete goes wrong, and prints are recorded rather than sent to a printer.
class ArchivioVettoriSchede : public FinestraArchivio
{
public:
    explicit ArchivioVettoriSchede(DescrizioneArchivio d)
        : FinestraArchivio(ArchivioSchede(QStringLiteral("Vettori"), QStringLiteral("Codice")),
                           std::move(d))
    {
        // The field has to exist and be bound before rileggi() loads the first document. By now
        // virtual calls reach this class's overrides, which they could not do from the base
        // constructor.
        ragione = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        rileggi();
    }
    bool ControlloScheda(const Scheda &s, QString &MsgErr) override
    {
        // A name of blanks alone is refused like an empty one, since the text is trimmed before
        // the check.
        if (s.testo(QStringLiteral("RagioneS")).trimmed().isEmpty()) {
            MsgErr = QStringLiteral("Ragione Sociale Non Valida!");
            return false;
        }
        return true;
    }
    QLineEdit *ragione;
    // Looked at before guastoEliminazione, so a test that wants the database failure must first
    // set this one back to false.
    bool rifiutaEliminazione = false;
    bool guastoEliminazione = false;
    // One stored name for each print asked for; an empty vector means that no print got through.
    std::vector<QString> stampate;

protected:
    // The order of these keys is the order of the arrows and of the counter. With ALFA, BETA and
    // GAMMA the order by name is also 1, 2, 3, so position 0 is code 1.
    std::vector<qint64> chiavi() override
    {
        std::vector<qint64> c;
        auto s = ArchivioAperto::corrente().database().query(
            QStringLiteral("SELECT Codice FROM Vettori ORDER BY RagioneS"));
        while (s.next())
            c.push_back(s.value(0).toLongLong());
        return c;
    }
    // Has three outcomes: a silent refusal that touches nothing, a failure that the base reports,
    // or the row really removed. The tests expect the window to stay on its document in the first
    // two.
    bool eliminaDocumento(qint64 chiave) override
    {
        if (rifiutaEliminazione)
            return false;
        if (guastoEliminazione)
            // A statement the engine refuses: the error reaches the user, the row stays.
            return eliminaSegnalando(QStringLiteral("ArchivioVettoriSchede"), [] {
                ArchivioAperto::corrente().database().execute(
                    QStringLiteral("DELETE FROM VettoriAssenti"));
            });
        ArchivioAperto::corrente().database().execute(
            QStringLiteral("DELETE FROM Vettori WHERE Codice = ?"), {chiave});
        return true;
    }
    // Reads the name back from the table, not from the field, so a print made before the
    // correction was written would record the old name. The argument is ignored.
    bool stampaDocumento(bool) override
    {
        // What prints is what is stored.
        stampate.push_back(ArchivioAperto::corrente()
                               .database()
                               .scalar(QStringLiteral("SELECT RagioneS FROM Vettori WHERE "
                                                      "Codice = ?"),
                                       {chiaveCorrente()})
                               .toString());
        return true;
    }
    void apriLista() override {}
    // Makes the field read-only instead of disabling it, so the tests read the state of
    // "&Modifica" from isReadOnly().
    void abilitaModifica(bool attiva) override { ragione->setReadOnly(!attiva); }
};

// The same archive with its field in a frame that "&Modifica" opens: the base's own rule.
class ArchivioVettoriCornice : public ArchivioVettoriSchede
{
public:
    // The parent constructor has already loaded the first document when the frame is made. Virtual
    // calls made during that load still reach the parent's abilitaModifica(), so they never touch
    // the unset frame pointer.
    explicit ArchivioVettoriCornice(DescrizioneArchivio d)
        : ArchivioVettoriSchede(std::move(d))
    {
        cornice = new QWidget(this);
        ragione->setParent(cornice);
        // The first argument is the frame to open and close, the second the field that takes the
        // focus when "&Modifica" opens it.
        setCorniceModifica(cornice, ragione);
    }
    QWidget *cornice;

protected:
    // The qualified call skips the parent's override, which would switch the field to read-only
    // and leave the frame alone.
    void abilitaModifica(bool attiva) override { FinestraArchivio::abilitaModifica(attiva); }
};

// An archive window that gives none of the keys, the number search or the delete itself: its
// description names the module's calls.
class ArchivioVettoriDescritto : public FinestraArchivio
{
public:
    explicit ArchivioVettoriDescritto(DescrizioneArchivio d)
        : FinestraArchivio(ArchivioSchede(QStringLiteral("Vettori"), QStringLiteral("Codice")),
                           std::move(d))
    {
        // Same order as in the other windows: create, bind, then load. The load already uses the
        // description's list of keys, so the description must be complete before the window is
        // built.
        ragione = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        rileggi();
    }
    using FinestraArchivio::trovaNumero;
    QLineEdit *ragione;

protected:
    bool stampaDocumento(bool) override { return true; }
};

// Numbered documents (the fiscal receipts' table) whose corrections the description numbers.
class ArchivioRicevuteNumerate : public FinestraArchivio
{
public:
    explicit ArchivioRicevuteNumerate(DescrizioneArchivio d)
        : FinestraArchivio(ArchivioSchede(QStringLiteral("RicevuteFiscali"), QStringLiteral("ID")),
                           std::move(d))
    {
        numero = new QLineEdit(this);
        data = new QLineEdit(this);
        lega(numero, QStringLiteral("NRicevuta"));
        // The date has a binding of its own: the field takes day/month/year, so "12/11/2024" is 12
        // November, while the table holds "2024-11-10" style text.
        legaData(data, QStringLiteral("Data"));
        rileggi();
    }
    QLineEdit *numero, *data;

protected:
    bool stampaDocumento(bool) override { return true; }
};

// Holds the archive that the windows reach through ArchivioAperto::corrente() and that the tests
// check through db(). GoogleTest builds a new fixture for each test, and the tables are filled by
// the tests that need rows.
class FinestraArchivioBase : public ::testing::Test
{
protected:
    // The codes start from 1 and the list of names from 0, hence the minus one: code 3 takes index
    // 2, GAMMA.
    void inserisci()
    {
        for (int codice : {1, 2, 3})
            archivio.db().execute(
                QStringLiteral("INSERT INTO Vettori (Codice, RagioneS) VALUES (?, ?)"),
                {codice, QStringList{"ALFA", "BETA", "GAMMA"}[codice - 1]});
    }
    static DescrizioneArchivio descrizione()
    {
        DescrizioneArchivio d;
        // The trailing space is part of the word: the counter is put right after it, as in
        // "Vettore 2 di 3".
        d.parola = QStringLiteral("Vettore ");
        d.domandaElimina = QStringLiteral("Eliminare il vettore?");
        return d;
    }
    // setText() does not emit textEdited, the signal of a user's typing. Emitting it by hand makes
    // the text count as a correction; without it the window would see nothing to save.
    static void scrivi(QLineEdit *campo, const QString &testo)
    {
        campo->setText(testo);
        Q_EMIT campo->textEdited(testo);
    }
    // Gives an empty string when the row is missing, which the delete test uses as proof that the
    // carrier is gone. A stored empty name would look the same.
    QString ragioneDi(int codice)
    {
        return archivio.db()
            .scalar(QStringLiteral("SELECT RagioneS FROM Vettori WHERE Codice = ?"), {codice})
            .toString();
    }
    ArchivioAnagrafiche archivio;
};

TEST_F(FinestraArchivioBase, ArchivioVuotoSpegneIComandi)
{
    // An opener that does nothing, so that a list can be said to exist. It is registered
    // statically, so the test takes it away again at its end.
    ElencoDocumenti::registra([](QWidget *, const ElencoDocumenti::Apertura &) {});
    for (const bool listaSuVuoto : {false, true}) {
        SCOPED_TRACE(listaSuVuoto ? "lista sempre" : "lista solo con documenti");
        DescrizioneArchivio d = descrizione();
        d.listaSuVuoto = listaSuVuoto;
        ArchivioVettoriSchede w(d);
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 0 di 0"));
        for (QPushButton *b : {w.CmdStampa, w.CmdAnteprima, w.CmdModifica, w.cmdelimina,
                               w.CmdRicerca, w.CmdAvanti, w.CmdIndietro})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        // The list is the one command that the description can keep alive on an empty archive; it
        // must follow listaSuVuoto in both rounds.
        EXPECT_EQ(w.CmdVisualizza->isEnabled(), listaSuVuoto);
        EXPECT_TRUE(w.CmdChiudi->isEnabled());
        // The key reaches the window without passing through a button, so the disabled buttons
        // alone do not prove that nothing prints.
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &f12);
        EXPECT_TRUE(w.stampate.empty());
    }
    DescrizioneArchivio d = descrizione();
    d.contatoreVuoto = QStringLiteral("Archivio vuoto");
    EXPECT_EQ(ArchivioVettoriSchede(d).LblCurrentRecord->text(), QStringLiteral("Archivio vuoto"));
    ElencoDocumenti::registra({});
}

TEST_F(FinestraArchivioBase, FineDellaModificaSecondoLaDescrizione)
{
    inserisci();
    using Fine = DescrizioneArchivio::FineModifica;
    // One row per way of ending the edit, with whether the fields are still open after an arrow
    // and after a direct jump to another document.
    struct Caso
    {
        const char *nome;
        Fine fine;
        bool apertaDopoFreccia;
        bool apertaDopoAltroDocumento;
    };
    // The middle row separates the two kinds of move: with Frecce the "next" arrow closes the
    // fields, but vaiADocumento(3) leaves them open.
    const Caso casi[] = {
        {"fino alla chiusura", Fine::Chiusura, true, true},
        {"le frecce la chiudono", Fine::Frecce, false, true},
        {"ogni altro documento la chiude", Fine::Documento, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DescrizioneArchivio d = descrizione();
        d.fineModifica = c.fine;
        // A new window for each case, so no edit state is carried over from the case before.
        ArchivioVettoriSchede w(d);
        EXPECT_TRUE(w.ragione->isReadOnly());
        w.CmdModifica->click();
        EXPECT_FALSE(w.ragione->isReadOnly());
        // A correction written while standing on the same document keeps the fields open.
        scrivi(w.ragione, QStringLiteral("ALFA SRL"));
        // Position 0 is the document already shown. The call writes the pending text, yet it is no
        // change of document, so even the strictest rule leaves the fields open.
        EXPECT_TRUE(w.vaiAPosizione(0));
        EXPECT_EQ(ragioneDi(1), QStringLiteral("ALFA SRL"));
        EXPECT_FALSE(w.ragione->isReadOnly());

        w.CmdAvanti->click();
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 2 di 3"));
        EXPECT_EQ(!w.ragione->isReadOnly(), c.apertaDopoFreccia);
        // Opens the fields again where the arrow closed them. Otherwise the Frecce case would
        // reach the jump with closed fields and could not show that the jump spares them.
        w.CmdModifica->click();
        EXPECT_TRUE(w.vaiADocumento(3));
        EXPECT_EQ(!w.ragione->isReadOnly(), c.apertaDopoAltroDocumento);
        // Puts the first name back. Otherwise the next window would load "ALFA SRL" already
        // stored, and typing the same text would no longer prove a write.
        archivio.db().execute(QStringLiteral("UPDATE Vettori SET RagioneS = 'ALFA'"
                                             " WHERE Codice = 1"));
    }
}

TEST_F(FinestraArchivioBase, LaCorniceSiApreConModificaSulPrimoCampo)
{
    inserisci();
    DescrizioneArchivio d = descrizione();
    d.fineModifica = DescrizioneArchivio::FineModifica::Documento;
    ArchivioVettoriCornice w(d);
    w.show();
    // hasFocus() is true only in the active window, so the test activates the window and waits
    // before it checks the focus.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    EXPECT_FALSE(w.cornice->isEnabled());
    w.CmdModifica->click();
    EXPECT_TRUE(w.cornice->isEnabled());
    EXPECT_TRUE(w.ragione->hasFocus());
    // Another document shown closes the frame again.
    w.CmdAvanti->click();
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 2 di 3"));
    EXPECT_FALSE(w.cornice->isEnabled());
}

TEST_F(FinestraArchivioBase, EliminaChiedeERileggeDalPrimo)
{
    inserisci();
    ArchivioVettoriSchede w(descrizione());
    ASSERT_TRUE(w.vaiADocumento(2));

    // The answer is prepared before the click, because the question is asked and answered while
    // click() is still running.
    archivio.messaggi.rispondiNo();
    w.cmdelimina->click();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Eliminare il vettore?")));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));

    // A delete the archive refuses leaves the window where it was, pending edits dropped.
    w.rifiutaEliminazione = true;
    // Leaves a pending edit on purpose. After the refused delete the window must no longer be
    // modified and the row must still say "BETA": the text was dropped, not saved.
    scrivi(w.ragione, QStringLiteral("BETA MODIFICATA"));
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));
    EXPECT_FALSE(w.modificata());
    EXPECT_EQ(ragioneDi(2), QStringLiteral("BETA"));

    // A database failure is told in the user's words and keeps the document too.
    w.rifiutaEliminazione = false;
    w.guastoEliminazione = true;
    // Clears the earlier messages, so that the text found below can come only from this failed
    // delete.
    archivio.messaggi.pulisci();
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    // The name of the missing table comes from the engine's own error, which shows that the cause
    // is passed on to the user.
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("VettoriAssenti")));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));

    w.guastoEliminazione = false;
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 2);
    // With code 2 gone, codes 1 and 3 remain. The window starts again from the first by name,
    // ALFA, and the counter reads 1 of 2 instead of staying near the deleted row.
    EXPECT_EQ(w.ragione->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 1 di 2"));
    archivio.messaggi.pulisci();
}

TEST_F(FinestraArchivioBase, LaDescrizioneDaChiaviRicercaEdEliminazione)
{
    inserisci();
    // Captured by reference in the delete call, so the test can switch the failure on and off
    // after the window has taken the description.
    bool guasto = false;
    DescrizioneArchivio d = descrizione();
    // The module's own order: by name, the last first.
    d.elenco = [](db::Database &db) {
        // The descending order gives 3, 2, 1, so the window opens on GAMMA. An order by code or by
        // ascending name would open on ALFA and fail the checks below.
        std::vector<qint64> chiavi;
        auto s = db.query(QStringLiteral("SELECT Codice FROM Vettori ORDER BY RagioneS DESC"));
        while (s.next())
            chiavi.push_back(s.value(0).toLongLong());
        return chiavi;
    };
    // No value means that the number does not exist. trovaNumero() turns that into an empty list,
    // and a key found into a list of one: 2 gives {2}, 9 gives {}.
    d.perNumero = [](db::Database &db, const QVariant &numero) -> std::optional<qint64> {
        auto s = db.query(QStringLiteral("SELECT Codice FROM Vettori WHERE Codice = ?"), {numero});
        if (!s.next())
            return std::nullopt;
        return s.value(0).toLongLong();
    };
    // Returns nothing, so a failure has to leave as an exception. The refused statement does that,
    // and the real DELETE after it is not reached; the count of 3 below depends on this.
    d.elimina = [&guasto](db::Database &db, qint64 chiave) {
        if (guasto)
            // A statement the engine refuses.
            db.execute(QStringLiteral("DELETE FROM VettoriAssenti"));
        db.execute(QStringLiteral("DELETE FROM Vettori WHERE Codice = ?"), {chiave});
    };
    d.moduloElimina = QStringLiteral("ArchivioVettoriDescritto");
    ArchivioVettoriDescritto w(d);
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 1 di 3"));
    EXPECT_EQ(w.ragione->text(), QStringLiteral("GAMMA"));
    EXPECT_EQ(w.trovaNumero(2), std::vector<qint64>{2});
    EXPECT_TRUE(w.trovaNumero(9).empty());

    // A database failure of the module's delete is told and keeps the document.
    ASSERT_TRUE(w.vaiADocumento(2));
    guasto = true;
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("VettoriAssenti")));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));

    guasto = false;
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    // The empty name stands for a missing row.
    EXPECT_EQ(ragioneDi(2), QString());
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 1 di 2"));
    // The keys left are 3 and 1 in the description's order, so the first document is again GAMMA.
    EXPECT_EQ(w.ragione->text(), QStringLiteral("GAMMA"));
    archivio.messaggi.pulisci();
}

// "Lista" writes a pending correction, opens the description's list on the document shown and
// moves to the document a pick names; a pick that names none, or one not listed, stays.
TEST_F(FinestraArchivioBase, LaListaDellaDescrizioneApreSulDocumentoEPosiziona)
{
    inserisci();
    DescrizioneArchivio d = descrizione();
    d.elenco = [](db::Database &db) {
        std::vector<qint64> chiavi;
        auto s = db.query(QStringLiteral("SELECT Codice FROM Vettori ORDER BY Codice"));
        while (s.next())
            chiavi.push_back(s.value(0).toLongLong());
        return chiavi;
    };
    // Counts the calls of the description's list, to show when it is read.
    int letture = 0;
    // Called again at each opening, so what it reads from the database, such as the footer, is
    // current then and not as old as the window.
    d.lista = [&letture](db::Database &db) {
        ++letture;
        DescrizioneArchivio::Lista l;
        l.apertura.tipo = 5;
        l.apertura.sql = QStringLiteral("SELECT Codice, RagioneS AS Ragione FROM Vettori");
        // A footer read when the list opens.
        l.apertura.colonne = {
            {0, {}, db.scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toString()}};
        // Names the column that ties the list to the archive both ways: the list opens on that
        // column's value for the document shown, and a pick is read back from it.
        l.perChiave(QStringLiteral("Codice"));
        return l;
    };
    ArchivioVettoriDescritto w(d);
    ASSERT_TRUE(w.vaiADocumento(2));
    w.CmdModifica->click();
    scrivi(w.ragione, QStringLiteral("BETA SRL"));

    std::optional<ElencoDocumenti::Apertura> aperta;
    // The opener holds this by reference and reads it when the list opens, so each case sets its
    // pick before the click.
    QVariantMap scelta;
    ElencoDocumenti::registra([&](QWidget *, const ElencoDocumenti::Apertura &a) {
        aperta = a;
        // A list that cannot position comes with an empty vaiA, as at the end of this test;
        // calling it unchecked would throw.
        if (a.vaiA)
            a.vaiA(scelta);
    });
    struct Caso
    {
        const char *nome;
        QVariantMap scelta;
        qint64 mostrato;
    };
    // Code 3 is in the list of keys, so the window moves there. Code 9 is not, and the null value
    // names no document, so both leave the window on 2.
    const Caso casi[] = {
        {"il documento scelto", {{QStringLiteral("Codice"), 3}}, 3},
        {"un codice non in elenco", {{QStringLiteral("Codice"), 9}}, 2},
        {"nessun codice", {{QStringLiteral("Codice"), QVariant()}}, 2},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The first case leaves the window on document 3; each case has to start from 2.
        ASSERT_TRUE(w.vaiADocumento(2));
        scelta = c.scelta;
        // Forgets the previous opening, so the check after the click proves that this click opened
        // the list.
        aperta.reset();
        w.CmdVisualizza->click();
        ASSERT_TRUE(aperta.has_value());
        EXPECT_EQ(aperta->tipo, 5);
        // value(0) gives a default column when there is none, so a missing column fails the
        // comparison instead of reading out of range. The "3" is the count of the rows inserted.
        EXPECT_EQ(aperta->colonne.value(0).piede, QStringLiteral("3"));
        // Opened on the document shown, its correction already written.
        EXPECT_EQ(aperta->chiave, (QVariantMap{{QStringLiteral("Codice"), 2}}));
        EXPECT_EQ(ragioneDi(2), QStringLiteral("BETA SRL"));
        EXPECT_EQ(w.chiaveCorrente(), QVariant(c.mostrato));
    }
    // Three clicks, three readings: building the window and moving between documents did not read
    // the list.
    EXPECT_EQ(letture, 3);

    // Without a way to read the pick, the list positions nothing.
    DescrizioneArchivio senza = d;
    // A default list on which perChiave() was not called, so there is no column from which to read
    // a pick.
    senza.lista = [](db::Database &) {
        return DescrizioneArchivio::Lista{};
    };
    ArchivioVettoriDescritto fissa(senza);
    aperta.reset();
    fissa.CmdVisualizza->click();
    ASSERT_TRUE(aperta.has_value());
    EXPECT_FALSE(aperta->vaiA);
    // The opener captures this test's locals by reference and is registered statically, so it must
    // be gone before they are.
    ElencoDocumenti::registra({});
}

// A list row names its document by number and day: the day read from a date, a date and time
// or its text; the first by date when two match, none when none does.
TEST_F(FinestraArchivioBase, IlDocumentoDellaListaPerNumeroEGiorno)
{
    // The days are stored in mixed forms, with and without a time. Receipts 3 and 4 share number
    // and day, and the higher ID has the earlier hour, so order by ID and order by date give
    // different answers.
    archivio.db().execute(QStringLiteral(
        "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data) VALUES (1, 5, "
        "'2024-11-10'), (2, 5, '2024-11-12 00:00:00'), (3, 6, '2024-11-12 10:00:00'), "
        "(4, 6, '2024-11-12 08:00:00')"));
    DescrizioneArchivio::Lista lista;
    // Takes the table, its key column, then the columns of the number and the date. From these it
    // sets both the columns the list opens on and the lookup used by documento().
    lista.perNumeroEData(QStringLiteral("RicevuteFiscali"), QStringLiteral("ID"),
                         QStringLiteral("NRicevuta"), QStringLiteral("Data"));
    // The list opens on the row shown by its number and date.
    EXPECT_EQ(lista.chiave, (std::vector<std::pair<QString, QString>>{
                                {QStringLiteral("NRicevuta"), QStringLiteral("NRicevuta")},
                                {QStringLiteral("Data"), QStringLiteral("Data")}}));
    struct Caso
    {
        const char *nome;
        QVariant numero, data;
        std::optional<qint64> atteso;
    };
    // Number 6 on 12 November matches ID 3 at 10:00 and ID 4 at 08:00: the earlier hour wins, so 4
    // is expected. On 10 November only number 5 exists, so number 6 gives no document.
    const Caso casi[] = {
        {"giorno come testo", 5, QStringLiteral("2024-11-10"), 1},
        {"giorno con l'ora", 5, QStringLiteral("2024-11-12 00:00:00"), 2},
        {"giorno come data", 5, QDate(2024, 11, 12), 2},
        {"due nel giorno: il primo per data", 6, QStringLiteral("2024-11-12"), 4},
        {"numero di un altro giorno", 6, QStringLiteral("2024-11-10"), std::nullopt},
        {"numero assente", 9, QStringLiteral("2024-11-10"), std::nullopt},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The map plays the part of the picked row: its keys are the column names given to
        // perNumeroEData().
        EXPECT_EQ(lista.documento(archivio.db(), {{QStringLiteral("NRicevuta"), c.numero},
                                                  {QStringLiteral("Data"), c.data}}),
                  c.atteso);
    }
}

// A correction of a numbered document goes through the description's numbering inside the
// write: the call gets the stored and the corrected number and date; its refusal is told and
// writes nothing; a document deleted meanwhile is refused with the description's words.
TEST_F(FinestraArchivioBase, LaCorrezioneNumerataPassaPerLaNumerazioneDellaDescrizione)
{
    archivio.db().execute(QStringLiteral(
        "INSERT INTO RicevuteFiscali (ID, NRicevuta, Data) VALUES (1, 5, '2024-11-10')"));
    std::vector<Progressivi::Correzione> registrate;
    bool rifiuta = false;
    DescrizioneArchivio d = descrizione();
    // A fixed list that does not look at the table, so it goes on naming document 1 after the row
    // has been deleted.
    d.elenco = [](db::Database &) {
        return std::vector<qint64>{1};
    };
    // Designated initializers must follow the order in which the members are declared, so a new
    // one has to be put in its place and not simply at the end.
    d.numerazione = DescrizioneArchivio::Numerazione{
        .campoNumero = QStringLiteral("NRicevuta"),
        .campoData = QStringLiteral("Data"),
        .confermaData = false,
        .assente = QStringLiteral("La ricevuta non c'è più."),
        .registra = [&](db::Database &, const DescrizioneArchivio::Numerazione::Correzione &c,
                        const std::function<void(qint32)> &scriviRiga) {
            // Recorded before the refusal is decided, so refused attempts count too.
            registrate.push_back(c.estremi);
            Progressivi::Esito e;
            if (rifiuta) {
                e.stato = Progressivi::Esito::Stato::Escluso;
                e.motivo = QStringLiteral("Numero rifiutato.");
                return e;
            }
            // The row is written only through this call. Returning before it, as the refusal does,
            // leaves the table as it was; the argument is the number to store.
            scriviRiga(c.estremi.numero);
            e.stato = Progressivi::Esito::Stato::Memorizzato;
            // The number given equals the number asked for, so in this test the document keeps
            // what the user typed.
            e.numero = c.estremi.numero;
            e.numeroRichiesto = c.estremi.numero;
            return e;
        }};
    ArchivioRicevuteNumerate w(d);
    const auto numeroScritto = [&] {
        return archivio.db()
            .scalar(QStringLiteral("SELECT NRicevuta FROM RicevuteFiscali WHERE ID = 1"))
            .toInt();
    };

    rifiuta = true;
    scrivi(w.numero, QStringLiteral("6"));
    EXPECT_FALSE(w.salva());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Numero rifiutato.")));
    EXPECT_EQ(numeroScritto(), 5);
    // The refused number stays in the field for the user to correct, while the table still holds
    // 5.
    EXPECT_EQ(w.numero->text(), QStringLiteral("6"));

    rifiuta = false;
    scrivi(w.numero, QStringLiteral("7"));
    scrivi(w.data, QStringLiteral("12/11/2024"));
    EXPECT_TRUE(w.salva());
    EXPECT_EQ(numeroScritto(), 7);
    // One entry for the refused 6 and one for the accepted 7.
    ASSERT_EQ(registrate.size(), 2u);
    const Progressivi::Correzione &c = registrate.back();
    // Still 5, not 6: the previous values are those stored in the row, and the refused correction
    // never got there.
    EXPECT_EQ(c.numeroPrecedente, 5);
    EXPECT_EQ(c.dataPrecedente, QDate(2024, 11, 10));
    EXPECT_EQ(c.numero, 7);
    EXPECT_EQ(c.data, QDate(2024, 11, 12));

    // Removes the row behind the window's back, as another user could while the document is open.
    archivio.db().execute(QStringLiteral("DELETE FROM RicevuteFiscali"));
    archivio.messaggi.pulisci();
    scrivi(w.numero, QStringLiteral("8"));
    EXPECT_FALSE(w.salva());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("La ricevuta non c'è più.")));
    // Still two: the missing row was noticed before the numbering was called, so no number was
    // asked for a document that is gone.
    EXPECT_EQ(registrate.size(), 2u);
    archivio.messaggi.pulisci();
}

TEST_F(FinestraArchivioBase, StampaScriveLaCorrezionePrima)
{
    inserisci();
    ArchivioVettoriSchede w(descrizione());
    w.CmdModifica->click();

    // A refused correction prints nothing; the typed text stays.
    scrivi(w.ragione, QString());
    // Printing saves first; ControlloScheda() refuses the empty name, so the save fails and
    // stampaDocumento() is not reached.
    w.CmdStampa->click();
    EXPECT_TRUE(w.stampate.empty());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Ragione Sociale Non Valida!")));
    EXPECT_TRUE(w.ragione->text().isEmpty());

    scrivi(w.ragione, QStringLiteral("ALFA SPA"));
    // The second print goes through the key instead of the button, and has to write the correction
    // first in the same way.
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &f11);
    // Exactly one print in all: the refused one left no trace. The assertion also guards the index
    // used next.
    ASSERT_EQ(w.stampate.size(), 1u);
    EXPECT_EQ(w.stampate[0], QStringLiteral("ALFA SPA"));
}

TEST_F(FinestraArchivioBase, InvioPassaAlCampoSuccessivo)
{
    inserisci();
    DescrizioneArchivio d = descrizione();
    d.invioAvanza = true;
    ArchivioVettoriSchede w(d);
    // Qt's default tab order is the order of creation, and ragione is the last field the window's
    // constructor makes, so this one follows it. It is added before show(), since a child added to
    // a visible window stays hidden and could not take the focus.
    auto *seguente = new QLineEdit(&w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CmdModifica->click();
    // Qt sends different keys for the main Return and the keypad's Enter; both have to move on.
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
        // The previous key moved the focus away, so it is brought back before each press.
        w.ragione->setFocus();
        QTest::keyClick(w.ragione, tasto);
        EXPECT_EQ(QApplication::focusWidget(), seguente) << int(tasto);
    }
    // Enter pressed no button: nothing printed, nothing deleted, the window still open.
    EXPECT_TRUE(w.stampate.empty());
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_TRUE(w.isVisible());
}

} // namespace
