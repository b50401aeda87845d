// The archive window base on the carriers' table: the buttons of an empty archive, until when
// "&Modifica" keeps the fields open, the delete (question, reload from the first, a refusal,
// a database failure), a print that writes a correction first and prints nothing when it is
// refused, Enter moving to the next field where the window asks for it, and a window whose
// keys, number search and delete are its description's calls alone.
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

class ArchivioVettoriSchede : public FinestraArchivio
{
public:
    explicit ArchivioVettoriSchede(DescrizioneArchivio d)
        : FinestraArchivio(ArchivioSchede(QStringLiteral("Vettori"), QStringLiteral("Codice")),
                           std::move(d))
    {
        ragione = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        rileggi();
    }
    bool ControlloScheda(const Scheda &s, QString &MsgErr) override
    {
        if (s.testo(QStringLiteral("RagioneS")).trimmed().isEmpty()) {
            MsgErr = QStringLiteral("Ragione Sociale Non Valida!");
            return false;
        }
        return true;
    }
    QLineEdit *ragione;
    bool rifiutaEliminazione = false;
    bool guastoEliminazione = false;
    std::vector<QString> stampate;

protected:
    std::vector<qint64> chiavi() override
    {
        std::vector<qint64> c;
        auto s = ArchivioAperto::corrente().database().query(
            QStringLiteral("SELECT Codice FROM Vettori ORDER BY RagioneS"));
        while (s.next())
            c.push_back(s.value(0).toLongLong());
        return c;
    }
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
    void abilitaModifica(bool attiva) override { ragione->setReadOnly(!attiva); }
};

// The same archive with its field in a frame that "&Modifica" opens: the base's own rule.
class ArchivioVettoriCornice : public ArchivioVettoriSchede
{
public:
    explicit ArchivioVettoriCornice(DescrizioneArchivio d)
        : ArchivioVettoriSchede(std::move(d))
    {
        cornice = new QWidget(this);
        ragione->setParent(cornice);
        setCorniceModifica(cornice, ragione);
    }
    QWidget *cornice;

protected:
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
        ragione = new QLineEdit(this);
        lega(ragione, QStringLiteral("RagioneS"));
        rileggi();
    }
    using FinestraArchivio::trovaNumero;
    QLineEdit *ragione;

protected:
    bool stampaDocumento(bool) override { return true; }
    void apriLista() override {}
};

class FinestraArchivioBase : public ::testing::Test
{
protected:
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
        d.parola = QStringLiteral("Vettore ");
        d.domandaElimina = QStringLiteral("Eliminare il vettore?");
        return d;
    }
    static void scrivi(QLineEdit *campo, const QString &testo)
    {
        campo->setText(testo);
        Q_EMIT campo->textEdited(testo);
    }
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
        EXPECT_EQ(w.CmdVisualizza->isEnabled(), listaSuVuoto);
        EXPECT_TRUE(w.CmdChiudi->isEnabled());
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
    struct Caso
    {
        const char *nome;
        Fine fine;
        bool apertaDopoFreccia;
        bool apertaDopoAltroDocumento;
    };
    const Caso casi[] = {
        {"fino alla chiusura", Fine::Chiusura, true, true},
        {"le frecce la chiudono", Fine::Frecce, false, true},
        {"ogni altro documento la chiude", Fine::Documento, false, false},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DescrizioneArchivio d = descrizione();
        d.fineModifica = c.fine;
        ArchivioVettoriSchede w(d);
        EXPECT_TRUE(w.ragione->isReadOnly());
        w.CmdModifica->click();
        EXPECT_FALSE(w.ragione->isReadOnly());
        // A correction written while standing on the same document keeps the fields open.
        scrivi(w.ragione, QStringLiteral("ALFA SRL"));
        EXPECT_TRUE(w.vaiAPosizione(0));
        EXPECT_EQ(ragioneDi(1), QStringLiteral("ALFA SRL"));
        EXPECT_FALSE(w.ragione->isReadOnly());

        w.CmdAvanti->click();
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 2 di 3"));
        EXPECT_EQ(!w.ragione->isReadOnly(), c.apertaDopoFreccia);
        w.CmdModifica->click();
        EXPECT_TRUE(w.vaiADocumento(3));
        EXPECT_EQ(!w.ragione->isReadOnly(), c.apertaDopoAltroDocumento);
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

    archivio.messaggi.rispondiNo();
    w.cmdelimina->click();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Eliminare il vettore?")));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));

    // A delete the archive refuses leaves the window where it was, pending edits dropped.
    w.rifiutaEliminazione = true;
    scrivi(w.ragione, QStringLiteral("BETA MODIFICATA"));
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));
    EXPECT_FALSE(w.modificata());
    EXPECT_EQ(ragioneDi(2), QStringLiteral("BETA"));

    // A database failure is told in the user's words and keeps the document too.
    w.rifiutaEliminazione = false;
    w.guastoEliminazione = true;
    archivio.messaggi.pulisci();
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("VettoriAssenti")));
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 3);
    EXPECT_EQ(w.chiaveCorrente(), QVariant(qlonglong(2)));

    w.guastoEliminazione = false;
    archivio.messaggi.rispondiSi();
    w.cmdelimina->click();
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Vettori")).toInt(), 2);
    EXPECT_EQ(w.ragione->text(), QStringLiteral("ALFA"));
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 1 di 2"));
    archivio.messaggi.pulisci();
}

TEST_F(FinestraArchivioBase, LaDescrizioneDaChiaviRicercaEdEliminazione)
{
    inserisci();
    bool guasto = false;
    DescrizioneArchivio d = descrizione();
    // The module's own order: by name, the last first.
    d.elenco = [](db::Database &db) {
        std::vector<qint64> chiavi;
        auto s = db.query(QStringLiteral("SELECT Codice FROM Vettori ORDER BY RagioneS DESC"));
        while (s.next())
            chiavi.push_back(s.value(0).toLongLong());
        return chiavi;
    };
    d.perNumero = [](db::Database &db, const QVariant &numero) -> std::optional<qint64> {
        auto s = db.query(QStringLiteral("SELECT Codice FROM Vettori WHERE Codice = ?"), {numero});
        if (!s.next())
            return std::nullopt;
        return s.value(0).toLongLong();
    };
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
    EXPECT_EQ(ragioneDi(2), QString());
    EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Vettore 1 di 2"));
    EXPECT_EQ(w.ragione->text(), QStringLiteral("GAMMA"));
    archivio.messaggi.pulisci();
}

TEST_F(FinestraArchivioBase, StampaScriveLaCorrezionePrima)
{
    inserisci();
    ArchivioVettoriSchede w(descrizione());
    w.CmdModifica->click();

    // A refused correction prints nothing; the typed text stays.
    scrivi(w.ragione, QString());
    w.CmdStampa->click();
    EXPECT_TRUE(w.stampate.empty());
    EXPECT_TRUE(archivio.messaggi.contiene(QStringLiteral("Ragione Sociale Non Valida!")));
    EXPECT_TRUE(w.ragione->text().isEmpty());

    scrivi(w.ragione, QStringLiteral("ALFA SPA"));
    QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
    QCoreApplication::sendEvent(&w, &f11);
    ASSERT_EQ(w.stampate.size(), 1u);
    EXPECT_EQ(w.stampate[0], QStringLiteral("ALFA SPA"));
}

TEST_F(FinestraArchivioBase, InvioPassaAlCampoSuccessivo)
{
    inserisci();
    DescrizioneArchivio d = descrizione();
    d.invioAvanza = true;
    ArchivioVettoriSchede w(d);
    auto *seguente = new QLineEdit(&w);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.CmdModifica->click();
    for (const Qt::Key tasto : {Qt::Key_Return, Qt::Key_Enter}) {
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
