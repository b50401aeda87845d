// The archive of the pomace transport documents: selections, amounts, corrections and their
// numbers, the delete, and the window opened by name on a return document.
#include "ArchivioSansa.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/db/Database.h"
#include "foundation/ui/ComandiFinestre.h"
#include "pomace/ArchivioDDTSansa.h"
#include "pomace/DDTSansa.h"
#include "pomace/ui/ComandiSansa.h"
#include "pomace/ui/FrmArchivioDdtScaricoSansa.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using ArchivioDDTSansa::Selezione;
const QDate kNov(2024, 11, 10);

// Every field is text, as it would be typed, so the number and the date are turned into strings
// here. Only the reason, the number and the date vary; the rest is one valid document of 1500 K.G.
// for code 1, which the checks accept as it stands.
DDTSansa::Documento nuovoDDT(const QString &causale, qint32 numero, const QDate &data)
{
    DDTSansa::Documento d;
    d.numero = QString::number(numero);
    d.data = data.toString(QStringLiteral("dd/MM/yyyy"));
    d.ora = QStringLiteral("10:15");
    d.causale = causale;
    d.codice = QStringLiteral("1");
    d.destinazione = QStringLiteral("IDEM");
    d.descrizione = QStringLiteral("SANSA");
    d.um = QStringLiteral("K.G.");
    d.quantita = QStringLiteral("1500");
    d.causaleTrasporto = QStringLiteral("VENDITA");
    d.trasporto = QStringLiteral("MITTENTE");
    return d;
}

// Stores a document through the numbering, as the new-document window does. A return gives
// back the pomace of a lot of producer 1 left at the mill, added for it.
qint64 salvato(ArchivioSansa &a, const QString &causale, qint32 numero, const QDate &data)
{
    // The lot takes the next free movement number, or 1 when Movimenti is empty (COALESCE turns
    // the NULL maximum into 0), so two returns saved in one archive get a lot each. Its 1500
    // equals the quantity in nuovoDDT, so the return gives back the whole lot.
    if (causale == QLatin1String("RP"))
        a.lottoAlFrantoio(
            a.conta(QStringLiteral("SELECT COALESCE(MAX(NMovimento), 0) + 1 FROM Movimenti")), 1500,
            data);
    const DDTSansa::Esito e = DDTSansa::salva(a.db(), nuovoDDT(causale, numero, data));
    // An ASSERT cannot be used in a function that returns a value, so a refused save is recorded
    // as a failure and the caller still goes on with the returned rowid.
    EXPECT_TRUE(e.salvato) << e.messaggio.toStdString();
    return e.rowid;
}

TEST(ArchivioDDTSansa, ArgomentoDellaFinestra)
{
    struct Caso
    {
        const char *argomento;
        Selezione selezione;
        std::optional<qint32> numero;
        QDate data;
    };
    // An empty argument falls back to Scarico and the selection is read in either letter case. In
    // the last case the number is no number and the date is not in ISO form: both are dropped, yet
    // the selection before them is kept.
    const Caso casi[] = {
        {"", Selezione::Scarico, {}, {}},
        {"SCARICO", Selezione::Scarico, {}, {}},
        {"RESTITUZIONE", Selezione::Restituzione, {}, {}},
        {"restituzione;NDDT=12;DATA=2024-11-10", Selezione::Restituzione, 12, kNov},
        {"SCARICO;NDDT=x;DATA=10/11/2024", Selezione::Scarico, {}, {}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.argomento);
        const auto a = ArchivioDDTSansa::leggiArgomento(QString::fromLatin1(c.argomento));
        EXPECT_EQ(a.selezione, c.selezione);
        EXPECT_EQ(a.numero, c.numero);
        EXPECT_EQ(a.data, c.data);
    }
    // What the list hands over reads back as the same document.
    const auto a = ArchivioDDTSansa::leggiArgomento(
        ArchivioDDTSansa::argomento(Selezione::Restituzione, 7, kNov));
    EXPECT_EQ(a.selezione, Selezione::Restituzione);
    EXPECT_EQ(a.numero, 7);
    EXPECT_EQ(a.data, kNov);
}

TEST(ArchivioDDTSansa, SelezioniInOrdineDiDataENumero)
{
    ArchivioSansa a;
    // The rows go in out of order on purpose: the CE document is stored first but has the latest
    // date, so it must come last. AU 1 and CS 2 share a date and are set apart by their number. XX
    // is a reason of neither selection and must appear in neither list.
    a.documento(QStringLiteral("CE"), 3, QDate(2024, 11, 12), 10);
    a.documento(QStringLiteral("CS"), 2, kNov, 10);
    a.documento(QStringLiteral("RP"), 1, kNov, 10);
    a.documento(QStringLiteral("AU"), 1, kNov, 10);
    a.documento(QStringLiteral("XX"), 9, kNov, 10);
    // Labels each listed row with its reason and number, such as "CS2", so that one comparison
    // checks which rows were selected and their order.
    auto numeri = [&](Selezione s) {
        std::vector<QString> r;
        for (qint64 rowid : ArchivioDDTSansa::elenco(a.db(), s))
            r.push_back(a.valore(QStringLiteral("SELECT CausaleScarico || NDDT FROM "
                                                "DDTScaricoSansa WHERE rowid = ?"),
                                 {rowid})
                            .toString());
        return r;
    };
    EXPECT_EQ(numeri(Selezione::Scarico),
              (std::vector<QString>{QStringLiteral("AU1"), QStringLiteral("CS2"),
                                    QStringLiteral("CE3")}));
    EXPECT_EQ(numeri(Selezione::Restituzione), (std::vector<QString>{QStringLiteral("RP1")}));

    // A number found only in the other selection does not move the window.
    EXPECT_TRUE(ArchivioDDTSansa::perNumero(a.db(), Selezione::Restituzione, 1).has_value());
    EXPECT_FALSE(ArchivioDDTSansa::perNumero(a.db(), Selezione::Restituzione, 2).has_value());
    // The date, when given, must match along with the number: 3 is found on 12 November and not on
    // the 10th, although the document exists.
    EXPECT_TRUE(ArchivioDDTSansa::perNumero(a.db(), Selezione::Scarico, 3, QDate(2024, 11, 12))
                    .has_value());
    EXPECT_FALSE(ArchivioDDTSansa::perNumero(a.db(), Selezione::Scarico, 3, kNov).has_value());
}

TEST(ArchivioDDTSansa, ImportiDelPesoRiscontrato)
{
    struct Caso
    {
        const char *peso, *prezzo;
        // An invalid QVariant stands for a missing rate, which is not the same as a zero: the VAT
        // text is then expected empty rather than "0,00".
        QVariant aliquota;
        const char *imponibile, *iva, *totale;
    };
    // Rounding happens in steps, and each step starts from the rounded figure before it. A price
    // of 0,0125 becomes 0,012, so 1000 units give 12,00 and not 12,50. With 1 x 0,125 the taxable
    // is 0,13, its 22% is 0,0286, shown as 0,03, and the total is 0,16. For 1.234,57 the VAT of
    // 123,457 becomes 123,46 and the total 1.358,03.
    const Caso casi[] = {
        {"1000", "0,02", QStringLiteral("10"), "20,00", "2,00", "22,00"},
        // The price is read to 3 decimals, a half to the even digit.
        {"1000", "0,0125", QStringLiteral("10"), "12,00", "1,20", "13,20"},
        // A half cent goes up, as the printed figures; the VAT is of the taxable shown.
        {"1", "0,125", QStringLiteral("22"), "0,13", "0,03", "0,16"},
        {"1.234,5678", "1", QStringLiteral("10"), "1.234,57", "123,46", "1.358,03"},
        // No rate: no VAT.
        {"100", "2", QVariant(), "200,00", "", "200,00"},
        // Text that is no number counts 0.
        {"", "abc", QStringLiteral("10"), "0,00", "0,00", "0,00"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.peso) + " x " + c.prezzo);
        const auto i = ArchivioDDTSansa::importi(QString::fromUtf8(c.peso),
                                                 QString::fromUtf8(c.prezzo), c.aliquota);
        EXPECT_EQ(i.imponibile, QString::fromUtf8(c.imponibile));
        EXPECT_EQ(i.iva, QString::fromUtf8(c.iva));
        EXPECT_EQ(i.totale, QString::fromUtf8(c.totale));
    }
}

TEST(ArchivioDDTSansa, CorrezioniRifiutate)
{
    struct Caso
    {
        const char *nome;
        // Changes a single thing in a correction that is otherwise valid, so the field reported
        // can only come from that change.
        std::function<void(ArchivioDDTSansa::Correzione &)> cambia;
        const char *campo; // "" when it passes
    };
    // The three weight fields may be left empty, and a ticket of 0 passes, while a negative,
    // decimal or non-numeric ticket is refused. The date 31/02/2024 has the right shape but is no
    // day of the calendar, so checking the format alone would let it through.
    const Caso casi[] = {
        {"valida", [](auto &) {}, ""},
        {"campi del peso vuoti", [](auto &c) { c.bolletta = c.accertata = c.prezzo = {}; }, ""},
        {"bolletta 0", [](auto &c) { c.bolletta = QStringLiteral("0"); }, ""},
        {"numero non valido", [](auto &c) { c.documento.numero = QStringLiteral("abc"); }, "NDDT"},
        {"data non valida", [](auto &c) { c.documento.data = QStringLiteral("31/02/2024"); },
         "Data"},
        {"causale ignota", [](auto &c) { c.documento.causale = QStringLiteral("ZZ"); },
         "CausaleScarico"},
        {"quantità zero", [](auto &c) { c.documento.quantita = QStringLiteral("0"); }, "Quantita"},
        {"bolletta negativa", [](auto &c) { c.bolletta = QStringLiteral("-1"); }, "NBolletta"},
        {"bolletta con decimali", [](auto &c) { c.bolletta = QStringLiteral("12,5"); },
         "NBolletta"},
        {"bolletta testo", [](auto &c) { c.bolletta = QStringLiteral("A12"); }, "NBolletta"},
        {"peso negativo", [](auto &c) { c.accertata = QStringLiteral("-5"); }, "QuantitaAccertata"},
        {"prezzo negativo", [](auto &c) { c.prezzo = QStringLiteral("-0,01"); }, "PrezzoUnitario"},
    };
    for (const Caso &caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The correction is rebuilt for each case; a change left over from the case before would
        // make the wrong field be reported.
        ArchivioDDTSansa::Correzione c;
        c.documento = nuovoDDT(QStringLiteral("CS"), 4, kNov);
        c.bolletta = QStringLiteral("5521");
        c.accertata = QStringLiteral("1480,5");
        c.prezzo = QStringLiteral("0,02");
        caso.cambia(c);
        const auto r = ArchivioDDTSansa::controlla(c, QStringLiteral("2024/2025"));
        EXPECT_EQ(r.campo, QString::fromUtf8(caso.campo));
        // The message must be empty exactly when no field is named: a refusal without a text, or a
        // text without a refusal, fails the test.
        EXPECT_EQ(r.messaggio.isEmpty(), *caso.campo == '\0') << r.messaggio.toStdString();
    }
}

// Writes a corrected numbering into the row, as the window's save does.
Progressivi::Esito corregge(ArchivioSansa &a, qint64 rowid,
                            const ArchivioDDTSansa::Numerazione &dopo,
                            const std::optional<Progressivi::NumeriVuoti> &vuotoAmmesso = {})
{
    // The commit below is reached only when the number was stored. On a refusal the transaction
    // ends without it, and the tests rely on the row then being as it was.
    db::Transaction tx(a.db());
    // The old reason, date and number are read from the row before anything is written, because
    // registraCorrezione needs both sides to know which series the number leaves and which it
    // enters. Only the first 10 characters of the date are kept, the yyyy-MM-dd part, so a time
    // after it would not spoil the ISO parsing.
    ArchivioDDTSansa::Numerazione prima{
        a.valore(QStringLiteral("SELECT CausaleScarico FROM DDTScaricoSansa WHERE rowid = ?"),
                 {rowid})
            .toString(),
        QDate::fromString(
            a.valore(QStringLiteral("SELECT Data FROM DDTScaricoSansa WHERE rowid = ?"), {rowid})
                .toString()
                .left(10),
            Qt::ISODate),
        static_cast<qint32>(
            a.valore(QStringLiteral("SELECT NDDT FROM DDTScaricoSansa WHERE rowid = ?"), {rowid})
                .toLongLong())};
    // The row is written by the callback with the number handed to it, together with the new date
    // and reason, so the document and its series change inside the same transaction.
    const auto e = ArchivioDDTSansa::registraCorrezione(
        a.db(), prima, dopo,
        [&](qint32 n) {
            a.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET NDDT = ?, Data = ?, "
                                          "CausaleScarico = ? WHERE rowid = ?"),
                           {n, dopo.data, dopo.causale, rowid});
        },
        vuotoAmmesso);
    if (e.memorizzato())
        tx.commit();
    return e;
}

TEST(ArchivioDDTSansa, NumeroCorrettoNellaSuaSerie)
{
    ArchivioSansa a;
    // The sale series starts with CS 1 and CE 2, two reasons sharing one numbering, and the return
    // series with its own 1. The steps below build on each other, so their order matters.
    const qint64 primo = salvato(a, QStringLiteral("CS"), 1, kNov);
    salvato(a, QStringLiteral("CE"), 2, kNov);
    salvato(a, QStringLiteral("RP"), 1, kNov);

    // Taken in the sale series (by another reason of it): refused, the row as it was.
    auto e = corregge(a, primo, {QStringLiteral("CS"), kNov, 2});
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::NumeroOccupato);
    EXPECT_EQ(a.conta(QStringLiteral("SELECT NDDT FROM DDTScaricoSansa WHERE rowid = ?"), {primo}),
              1);
    // The return series' 1 is no clash for a sale document, and a free number is taken once
    // the numbers it leaves without a document (1, 3–4) are agreed to.
    e = corregge(a, primo, {QStringLiteral("AU"), kNov, 5});
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::Vuoto);
    // The gaps reported by the refused attempt are handed back as the ones agreed to; the same
    // correction then goes through.
    e = corregge(a, primo, {QStringLiteral("AU"), kNov, 5}, e.vuoti);
    EXPECT_TRUE(e.memorizzato());
    // The sale series now holds 2 and 5, and the next number follows the highest one, not the
    // first gap: 6, not 1.
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CS")), 6);

    // Moved to the return series: its 1 there is taken.
    e = corregge(a, primo, {QStringLiteral("RP"), kNov, 1});
    EXPECT_EQ(e.stato, Progressivi::Esito::Stato::NumeroOccupato);
    // The reason is still AU, which shows that the refused move to the other series left no
    // half-written row behind.
    EXPECT_EQ(a.valore(QStringLiteral("SELECT CausaleScarico FROM DDTScaricoSansa WHERE rowid = "
                                      "?"),
                       {primo})
                  .toString(),
              QStringLiteral("AU"));
    // A free one: registered there, released in the sale series.
    e = corregge(a, primo, {QStringLiteral("RP"), kNov, 2});
    EXPECT_TRUE(e.memorizzato());
    // The return series holds 1 and 2, so it proposes 3. The sale series lost its 5 and keeps only
    // CE 2, so its proposal falls from 6 back to 3.
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("RP")), 3);
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CS")), 3);
}

TEST(ArchivioDDTSansa, EliminaRilasciaIlNumero)
{
    ArchivioSansa a;
    salvato(a, QStringLiteral("CS"), 1, kNov);
    const qint64 ultimo = salvato(a, QStringLiteral("CS"), 2, kNov);
    // Makes sure that both numbers were registered; without this the 2 expected after the delete
    // would prove nothing.
    ASSERT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CS")), 3);
    EXPECT_TRUE(ArchivioDDTSansa::elimina(a.db(), ultimo));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 1);
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CS")), 2);
    // Deleting a row that is already gone reports false and is no error.
    EXPECT_FALSE(ArchivioDDTSansa::elimina(a.db(), ultimo));
    // The released number can be issued again.
    salvato(a, QStringLiteral("CE"), 2, kNov);
}

// The window opened by name on a return document, as the list opens it.
class FinestraArchivioSansa : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The open archive and the global state are shared by the whole process, so whatever an
        // earlier test left there is cleared before the paths are pointed at this test's archive.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        GLOBALI::stato().PercorsoArchivi = archivio.cartellaArchivi();
        GLOBALI::stato().PercorsoProgramma = archivio.percorso() + QLatin1Char('/');
        archivio.imposta(QStringLiteral("Iva sansa normale"), QStringLiteral("10"));
        archivio.produttore(3, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
        archivio.sansificio(4, QStringLiteral("OLEARIA SUD"));
        salvato(archivio, QStringLiteral("RP"), 1, kNov);
        salvato(archivio, QStringLiteral("RP"), 2, QDate(2024, 11, 11));
        salvato(archivio, QStringLiteral("CS"), 3, kNov);
        // The documents were saved for code 1; they are moved to code 3, which for a return is
        // producer ROSSI MARIO. The price of 0.02 on 1500 gives the taxable of 30,00 the window
        // must show.
        archivio.db().execute(QStringLiteral("UPDATE DDTScaricoSansa SET IdSansificio = 3, "
                                             "PrezzoUnitario = 0.02"));
        // The archive is opened for the application only now, with its rows already in place,
        // since the window reads from the current archive and not from the fixture's own handle.
        ArchivioAperto::corrente().apri(
            db::Database::open(archivio.archivioCampagna()),
            {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
        Stampa::servizi().stampanti = &stampanti;
        // Windows are opened by name, so the pomace ones must be registered before the test asks
        // for theirs.
        ComandiSansa::registra();
    }
    void TearDown() override
    {
        // The print services hold a bare pointer to a member of this fixture, so it is cleared
        // before that member is destroyed and a later test could follow it.
        Stampa::servizi().stampanti = nullptr;
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }
    ArchivioSansa archivio;
    MessaggiScriptati messaggi;
    StampantiFinte stampanti;
};

TEST_F(FinestraArchivioSansa, SfogliaECorreggeUnDocumentoDiRestituzione)
{
    // The steps are prepared before the window is opened at the end of the test, because they run
    // while it is up; their last click closes it.
    auto attesa = AttesaModale::su<FrmArchivioDdtScaricoSansa>([&](FrmArchivioDdtScaricoSansa *f) {
        fotografa(f, QStringLiteral("FrmArchivioDdtScaricoSansa"));
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Archivio  DDT Scarico Sansa"));
        // Opened on the second return document; the sale one is not in this selection.
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ddt 2 di 2"));
        EXPECT_EQ(f->TxtNddt->text(), QStringLiteral("2"));
        EXPECT_EQ(f->TxtRagioneS->text(), QStringLiteral("ROSSI MARIO"));
        EXPECT_TRUE(f->txtcodice->isReadOnly());
        EXPECT_FALSE(f->Frame->isEnabled());
        // No verified weight is stored yet, so the amounts come from the document's quantity: 1500
        // x 0,02 = 30,00, plus 10% VAT = 33,00.
        EXPECT_EQ(f->TxtTotImponibile->text(), QStringLiteral("30,00"));
        EXPECT_EQ(f->TxtTotDoc->text(), QStringLiteral("33,00"));

        // The return ticket and the verified weight, written when the window moves.
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        EXPECT_TRUE(f->Frame->isEnabled());
        f->Text1->setText(QStringLiteral("5521"));
        f->TxtPesoRiscontrato->setText(QStringLiteral("1480"));
        // The amounts follow the typed weight at once, before anything is saved: 1480 x 0,02 =
        // 29,60.
        EXPECT_EQ(f->TxtTotImponibile->text(), QStringLiteral("29,60"));
        // Moving to another document is what saves the pending correction; the fields are then
        // locked again until the next click on CmdModifica.
        QTest::mouseClick(f->CmdIndietro, Qt::LeftButton);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));
        EXPECT_FALSE(f->Frame->isEnabled());

        // A number its series holds is refused, the typed text kept.
        QTest::mouseClick(f->CmdModifica, Qt::LeftButton);
        f->TxtNddt->setText(QStringLiteral("2"));
        QTest::mouseClick(f->CmdAvanti, Qt::LeftButton);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));
        EXPECT_EQ(f->TxtNddt->text(), QStringLiteral("2"));
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Il numero 2 è già usato")));
        // Clears the refusal, so that the later check on messages looks only at what comes after
        // it.
        messaggi.pulisci();
        // The document gets its own number back; with the 2 still typed, the save that comes
        // before the print would be refused again.
        f->TxtNddt->setText(QStringLiteral("1"));

        // The print settles first and prints the stored document with the return series.
        QTest::keyClick(f, Qt::Key_F12);
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 2"));

        // Delete, answered Yes: the selection shrinks.
        messaggi.rispondiSi();
        QTest::mouseClick(f->cmdelimina, Qt::LeftButton);
        EXPECT_TRUE(messaggi.contiene(QStringLiteral("Eliminare Il DDT Corrente ?")));
        // Document 1 is the one deleted, so the window moves to the one left, number 2, which now
        // counts as the first of one.
        EXPECT_EQ(f->LblCurrentRecord->text(), QStringLiteral("Ddt 1 di 1"));
        QTest::mouseClick(f->CmdChiudi, Qt::LeftButton);
    });
    ComandiFinestre::apri(
        QStringLiteral("FrmArchivioDdtScaricoSansa"), nullptr,
        ArchivioDDTSansa::argomento(Selezione::Restituzione, 2, QDate(2024, 11, 11)));
    ASSERT_TRUE(attesa->aspetta());
    db::Database &db = ArchivioAperto::corrente().database();
    // Joining the two columns in SQL shows how they are stored: both as real numbers, hence
    // "5521.0" and "1480.0". This is the row edited before moving back, so it proves that the move
    // wrote it.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT NBolletta || '/' || QuantitaAccertata FROM "
                                       "DDTScaricoSansa WHERE NDDT = 2 AND CausaleScarico = "
                                       "'RP'"))
                  .toString(),
              QStringLiteral("5521.0/1480.0"));
    // Three documents were stored and one return deleted: the other return and the sale document
    // remain.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")).toLongLong(), 2);
    // The reprint carries the return series' text after the number.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(stampanti.lavori.front()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("N.DDT    : 1 /R")))
        << stampanti.lavori.front().join(QLatin1Char('\n')).toStdString();
}

} // namespace
