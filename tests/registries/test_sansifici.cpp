// The pomace plants: the check, a new code saved from two workstations, the delete refused
// while pomace documents name a plant, and the window's New, Save, Close and "&Mov.".
#include "ArchivioAnagrafiche.h"

#include "foundation/ui/ComandiFinestre.h"
#include "registries/Sansifici.h"
#include "registries/ui/Anagrafiche.h"
#include "registries/ui/FrmSansifici.h"
#include "support/AttesaModale.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each case starts from a fresh record of the table, so the name alone decides the result. Three
// blanks are refused just as an empty name is, and an accepted name must leave the message empty.
TEST(Sansifici, Controllo)
{
    const std::pair<const char *, bool> casi[] = {{"", false}, {"   ", false}, {"OLEARIA", true}};
    for (const auto &[nome, valido] : casi) {
        SCOPED_TRACE(nome);
        Scheda s = Scheda::nuova(Sansifici::Tabella);
        s.imposta(QStringLiteral("RagioneS"), QString::fromLatin1(nome));
        QString messaggio;
        EXPECT_EQ(Sansifici::Controllo(s, messaggio), valido);
        EXPECT_EQ(messaggio, valido ? QString() : QStringLiteral("Ragione Sociale Non Valida!"));
    }
}

// Both records take their code before either is saved, as two operators pressing New at the same
// moment would. The first save wins, and the second must be refused with the duplicate message.
TEST(Sansifici, StessoCodiceDaDuePostazioni)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute(QStringLiteral("DELETE FROM Sansifici"));
    // A second connection to the same archive plays the other workstation, so the clash has to be
    // found in the database and not in state held by the first connection.
    auto seconda = db::Database::open(archivio.archivioCampagna());
    const auto &d = Sansifici::Descrizione();
    ArchivioSchede::Opzioni o;
    o.controllo = d.controllo;
    o.codiceOccupato = d.codiceOccupato;
    o.messaggioDuplicato = d.messaggioDuplicato;
    const ArchivioSchede a = d.archivio();
    Scheda prima = a.nuova();
    Scheda dopo = a.nuova();
    // Reading the next code reserves nothing: with no row saved in between, both connections get
    // the same number, and the rest of the test depends on that.
    const auto codice = a.prossimoCodice(archivio.db());
    ASSERT_EQ(codice, a.prossimoCodice(*seconda));
    // The code is the same and both names are valid, so only the code can cause the refusal.
    for (Scheda *s : {&prima, &dopo}) {
        s->imposta(QStringLiteral("Codice"), *codice);
        s->imposta(QStringLiteral("RagioneS"),
                   s == &prima ? QStringLiteral("PRIMA") : QStringLiteral("SECONDA"));
    }
    EXPECT_TRUE(a.salva(archivio.db(), prima, o).ok);
    const EsitoScheda e = a.salva(*seconda, dopo, o);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.messaggio,
              QStringLiteral("Codice sansificio esiste già in archivio. Modificare e riprovare"));
    // One row left means that the refused save inserted nothing.
    EXPECT_EQ(archivio.db().scalar(QStringLiteral("SELECT COUNT(*) FROM Sansifici")).toInt(), 1);
}

TEST(Sansifici, EliminazioneRifiutataSeNominatoDaDocumentiCS)
{
    struct Caso
    {
        const char *nome;
        const char *inserimento;
        // The expected outcome of the delete; when false, the refusal message is checked too.
        bool eliminabile;
    };
    const Caso casi[] = {
        {"DdtCS",
         "INSERT INTO DDTScaricoSansa (NDDT, CausaleScarico, IdSansificio) VALUES (1, "
         "'CS', 5)",
         false},
        {"FatturaCS",
         "INSERT INTO FatturaScaricoSansa (NFattura, CausaleScarico, IdSansificio) "
         "VALUES (1, 'CS', 5)",
         false},
        // Customer 5's documents do not name plant 5.
        {"DdtCE",
         "INSERT INTO DDTScaricoSansa (NDDT, CausaleScarico, IdSansificio) VALUES (1, "
         "'CE', 5)",
         true},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A new archive for each case keeps one case's document from blocking the delete in the
        // next.
        ArchivioAnagrafiche archivio;
        archivio.db().execute(QStringLiteral("DELETE FROM Sansifici"));
        archivio.db().execute(
            QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS) VALUES (5, 'OLEARIA')"));
        archivio.db().execute(QString::fromLatin1(c.inserimento));
        const auto &d = Sansifici::Descrizione();
        // The number alone does not block a delete: IdSansificio is 5 in all three cases, but only
        // the rows with CausaleScarico 'CS' count as references to the plant.
        const EsitoEliminazione e = d.archivio().elimina(archivio.db(), 5, d.riferimenti);
        EXPECT_EQ(e.ok, c.eliminabile);
        if (!c.eliminabile) {
            // Only the fixed opening is compared, since the two refused cases have their document
            // in different tables.
            EXPECT_TRUE(e.messaggio.startsWith(
                QStringLiteral("Impossibile eliminare. Riferimenti presenti in: ")))
                << e.messaggio.toStdString();
        }
    }
}

TEST(FinestraSansifici, NuovoSalvaEChiudiConsegnaIlCodice)
{
    ArchivioAnagrafiche archivio;
    archivio.db().execute(QStringLiteral("DELETE FROM Sansifici"));
    // The gap after 2 is deliberate: New must propose 8, one past the highest code, and not the
    // free 3 or the row count plus one.
    for (int codice : {1, 2, 7})
        archivio.db().execute(
            QStringLiteral("INSERT INTO Sansifici (Codice, RagioneS) VALUES (?, ?)"),
            {codice, QStringLiteral("PLANT %1").arg(codice)});
    QString argomento;
    int aperture = 0;
    ComandiFinestre::registra(QStringLiteral("FrmSansifici_Movimenti"),
                              [&](QWidget *, const QString &a) {
                                  argomento = a;
                                  ++aperture;
                              });
    // Set up before the window is opened below, because that call returns only once these steps
    // have closed the window.
    auto attesa = AttesaModale::su<FrmSansifici>([&](FrmSansifici *f) {
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(f->windowTitle(), QStringLiteral(" Sansifici"));
        EXPECT_EQ(f->CmdMovimenti->text(), QStringLiteral("&Mov."));
        EXPECT_TRUE(f->CmdMovimenti->isEnabled());
        // "&Mov." hands over the code, a tab and the name.
        QTest::mouseClick(f->CmdMovimenti, Qt::LeftButton);
        EXPECT_EQ(argomento, QStringLiteral("1\tPLANT 1"));
        QTest::keyClick(f, Qt::Key_F2);
        EXPECT_EQ(f->campo(QStringLiteral("Codice"))->text(), QStringLiteral("8"));
        // A new plant has no movements.
        EXPECT_FALSE(f->CmdMovimenti->isEnabled());
        f->campo(QStringLiteral("RagioneS"))->setText(QStringLiteral("OLEARIA NUOVA"));
        QTest::keyClick(f, Qt::Key_F10);
        // Read back from the database, so the check covers the written row and not just the text
        // in the field.
        EXPECT_EQ(archivio.db()
                      .scalar(QStringLiteral("SELECT RagioneS FROM Sansifici WHERE Codice = 8"))
                      .toString(),
                  QStringLiteral("OLEARIA NUOVA"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    const auto codice = Anagrafiche::Sansifici(nullptr);
    EXPECT_TRUE(attesa->eseguita());
    // Stops the test here if no code came back, since the next line dereferences it.
    ASSERT_TRUE(codice);
    EXPECT_EQ(*codice, 8);
    EXPECT_EQ(aperture, 1);
}

} // namespace
