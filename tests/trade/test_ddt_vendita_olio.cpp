// Oil transport documents: the checks, the draws still in the draft, the one-transaction store
// with its identifiers, numbers and lots, and the print record of the stored document.
#include "tanks/ArchivioPosture.h"

#include "trade/ArchivioDDTVenditaOlio.h"
#include "trade/DDTVenditaOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "printing/StampaDDT.h"
#include "support/Golden.h"
#include "tanks/ElencoPosture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own archive with one customer and two tanks, plus helpers for a draft that
// passes the checks and for draws on it.
class DDTOlio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Leaves customer 1 as the sole one, so that code 1 is what a new draft proposes and code
        // 99 is sure to be missing.
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 1},
                     {QStringLiteral("RagioneS"), QStringLiteral("OLEIFICIO ROSSI SRL")},
                     {QStringLiteral("Indirizzo"), QStringLiteral("VIA ROMA 1")},
                     {QStringLiteral("Cap"), QStringLiteral("06049")},
                     {QStringLiteral("Citta"), QStringLiteral("SPOLETO")},
                     {QStringLiteral("Prov"), QStringLiteral("PG")},
                     {QStringLiteral("CF"), QStringLiteral("RSSMRA60A01I921Y")},
                     {QStringLiteral("PIVA"), QStringLiteral("01234567890")}});
        // Goes with the oil type 2 and the description "Extravergine" that a new draft is expected
        // to propose.
        a.db().execute(QStringLiteral("UPDATE TipoOlio SET TipoOlio2 = 'EXTRAVERGINE',"
                                      " Standard0 = 0, Standard2 = 1"));
        // Each tank holds 1000 kg, the last figure: the selector test below draws 300 from tank 1
        // and expects 700 left.
        a.postura(1, 5000, 1000);
        a.postura(2, 5000, 1000);
    }

    // The quantity is text with a decimal comma, as typed. The number and the other fields keep
    // the values proposed by nuova, which the tests change one at a time.
    DDTVenditaOlio::Bozza bozza(const QString &quantita = QStringLiteral("500"))
    {
        auto b = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, 15));
        b.quantita = quantita;
        return b;
    }
    // Without a lot text the code is built from the lot's identifier, padded to six digits: 9
    // gives "ST000009". Passing a text stands for a code typed by hand.
    static DDTVenditaOlio::Prelievo prelievo(qint32 postura, qint32 kg, qint32 idLotto,
                                             const QString &lotto = {})
    {
        DDTVenditaOlio::Prelievo p;
        p.idPostura = postura;
        p.quantita = kg;
        p.idLottoProposto = idLotto;
        p.lotto =
            lotto.isEmpty() ? QStringLiteral("ST%1").arg(idLotto, 6, 10, QLatin1Char('0')) : lotto;
        return p;
    }
    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }

    ArchivioPosture a;
};

} // namespace

TEST_F(DDTOlio, NuovaBozzaConIValoriProposti)
{
    // The archive holds no document yet, so the numbering starts from 1.
    const auto b = bozza();
    EXPECT_EQ(b.numero, QStringLiteral("1"));
    EXPECT_EQ(b.data, QStringLiteral("15/11/2024"));
    EXPECT_EQ(b.codiceCliente, QStringLiteral("1"));
    EXPECT_EQ(b.causaleScarico, QStringLiteral("CE"));
    EXPECT_EQ(b.destinazione, QStringLiteral("IDEM"));
    EXPECT_EQ(b.trasporto, QStringLiteral("DESTINATARIO"));
    EXPECT_EQ(b.tipoOlio, 2);
    EXPECT_EQ(b.descrizione, QStringLiteral("Extravergine"));
}

TEST_F(DDTOlio, ControlliInOrdine)
{
    // Document 4 is dated 20/11, later than the draft's own 15/11. A valid case must therefore
    // move its date to 20/11. The cases that leave the date alone show that their own message
    // comes before the one about the date order.
    a.inserisci(QStringLiteral("DDT Vendita Olio"),
                {{QStringLiteral("ID"), 1},
                 {QStringLiteral("NDDT"), 4},
                 {QStringLiteral("Data"), QDate(2024, 11, 20)}});
    using Modifica = std::function<void(DDTVenditaOlio::Bozza &)>;
    // Each case spoils a fresh draft with modifica; an empty messaggio means the draft is
    // accepted.
    struct Caso
    {
        const char *nome;
        Modifica modifica;
        QString messaggio;
    };
    const QString dataAnteriore = Progressivi::messaggioDataAnteriore(QDate(2024, 11, 20));
    const Caso casi[] = {
        {"valido", [](auto &b) { b.data = QStringLiteral("20/11/2024"); }, QString()},
        {"numero non numerico", [](auto &b) { b.numero = QStringLiteral("1a"); },
         QStringLiteral("N° DDT non valido!")},
        {"numero zero", [](auto &b) { b.numero = QStringLiteral("0"); },
         QStringLiteral("N° DDT non valido!")},
        {"numero oltre il massimo", [](auto &b) { b.numero = QStringLiteral("2147483648"); },
         QStringLiteral("N° DDT non valido!")},
        {"causale sconosciuta", [](auto &b) { b.causaleScarico = QStringLiteral("XX"); },
         QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                        "selezionare le causali possibili")},
        {"cliente non numerico", [](auto &b) { b.codiceCliente = QStringLiteral("ROS"); },
         QStringLiteral("Selezionare destinatario DDT")},
        {"cliente inesistente", [](auto &b) { b.codiceCliente = QStringLiteral("99"); },
         QStringLiteral("Selezionare destinatario DDT")},
        {"senza destinatario il cliente non conta",
         [](auto &b) {
             // Reason A has no recipient, so neither the unknown customer 99 nor the empty
             // destination is an obstacle.
             b.causaleScarico = QStringLiteral("A");
             b.codiceCliente = QStringLiteral("99");
             b.destinazione.clear();
             b.data = QStringLiteral("20/11/2024");
         },
         QString()},
        {"destinazione vuota", [](auto &b) { b.destinazione = QStringLiteral("  "); },
         QStringLiteral("Inserire la destinazione merci")},
        {"quantita zero", [](auto &b) { b.quantita = QStringLiteral("0"); },
         QStringLiteral("Quantità da scaricare non valida")},
        {"quantita negativa", [](auto &b) { b.quantita = QStringLiteral("-5"); },
         QStringLiteral("Quantità da scaricare non valida")},
        {"quantita non numerica", [](auto &b) { b.quantita = QStringLiteral("tanta"); },
         QStringLiteral("Quantità da scaricare non valida")},
        {"causale del trasporto vuota", [](auto &b) { b.causale.clear(); },
         QStringLiteral("Causale del trasporto non valida")},
        {"trasporto vuoto", [](auto &b) { b.trasporto.clear(); },
         QStringLiteral("Inserire addetto al trasporto")},
        {"data che non esiste", [](auto &b) { b.data = QStringLiteral("31/02/2024"); },
         QStringLiteral("Data non valida!")},
        {"data vuota", [](auto &b) { b.data = QStringLiteral("  /  /    "); },
         QStringLiteral("Data non valida!")},
        {"data prima dell'ultimo documento", [](auto &b) { b.data = QStringLiteral("19/11/2024"); },
         dataAnteriore},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A quantity with a decimal comma is itself valid, as the first case shows. The draft is
        // rebuilt for each case, so no change carries over.
        auto b = bozza(QStringLiteral("12,5"));
        c.modifica(b);
        EXPECT_EQ(DDTVenditaOlio::controllo(a.db(), b), c.messaggio);
    }
}

TEST_F(DDTOlio, QuantitaDaPrelevareELitri)
{
    auto b = bozza(QStringLiteral("12,5"));
    EXPECT_EQ(DDTVenditaOlio::daPrelevare(b), 12); // half to even
    b.quantita = QStringLiteral("13,5");
    EXPECT_EQ(DDTVenditaOlio::daPrelevare(b), 14);
    // What is left to draw is the quantity less the draws in the draft: 500 - 300 - 200 = 0.
    b.quantita = QStringLiteral("500");
    b.prelievi = {prelievo(1, 300, 1), prelievo(2, 200, 2)};
    EXPECT_EQ(DDTVenditaOlio::daPrelevare(b), 0);
    b.prelievi.push_back(prelievo(1, 50, 1));
    // Drawing too much gives a negative remainder and is not cut off at 0: 500 - 550 = -50.
    EXPECT_EQ(DDTVenditaOlio::daPrelevare(b), -50);
    // The pending draws are summed by tank, so the two on tank 1 become one entry of 300 + 50 =
    // 350.
    EXPECT_EQ(DDTVenditaOlio::inSospeso(b), (PrelieviInSospeso{{1, 350}, {2, 200}}));

    // 1000 litres make 916 kg, and the result is rounded to whole kilograms: 10,555 litres come to
    // about 9,67 and give 10, while 0,5 comes to about 0,46 and gives 0. Text that is empty or not
    // a number gives 0 and no error.
    const std::pair<const char *, qint64> litri[] = {
        {"1000", 916}, {"0,5", 0}, {"", 0}, {"10,555", 10}, {"abc", 0}};
    for (const auto &[testo, kg] : litri) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(DDTVenditaOlio::litriInKg(QString::fromUtf8(testo)), kg);
    }
}

TEST_F(DDTOlio, PosturaDiAltraCategoriaRifiutata)
{
    auto b = bozza();
    // The draft proposes oil type 2, which tank 1 matches. The type is then changed on the draft
    // and not on the tank, to show that the two are compared.
    EXPECT_EQ(DDTVenditaOlio::controllaPostura(a.db(), b, 1), QString());
    b.tipoOlio = 0;
    EXPECT_EQ(DDTVenditaOlio::controllaPostura(a.db(), b, 1),
              QStringLiteral("Tipo olio postura non valido"));
    // A tank without a category passes.
    a.db().execute(QStringLiteral("UPDATE Posture SET IDTipoOlio = NULL WHERE ID = 2"));
    EXPECT_EQ(DDTVenditaOlio::controllaPostura(a.db(), b, 2), QString());
}

TEST_F(DDTOlio, LottoPropostoContaIPrelieviDellaBozza)
{
    // Lot 40 is in use on an invoice row, not on a transport document: the proposal has to look at
    // the invoices' lots too, or it would hand out a number already taken.
    a.inserisci(QStringLiteral("FattureVenditaOlio_Tab"), {{QStringLiteral("ID"), 1},
                                                           {QStringLiteral("IDFattura"), 1},
                                                           {QStringLiteral("IDLotto"), 40}});
    auto b = bozza();
    EXPECT_EQ(DDTVenditaOlio::proponiIDLotto(a.db(), b, 1), 41);
    // The draw exists in the draft alone. Tank 2 must then get 42, because the draft already uses
    // 41 for tank 1.
    b.prelievi.push_back(prelievo(1, 100, 41));
    EXPECT_EQ(DDTVenditaOlio::proponiIDLotto(a.db(), b, 1), 41); // same tank, same lot
    EXPECT_EQ(DDTVenditaOlio::proponiIDLotto(a.db(), b, 2), 42);
    // Proposing writes nothing and leaves no lock behind.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 0);
    a.db().execute(QStringLiteral("UPDATE Posture SET Descrizione = Descrizione"));
}

TEST_F(DDTOlio, IlSelettoreVedeIPrelieviInSospeso)
{
    ElencoPosture::AggiornaPosture(a.db());
    QVariantList parametri;
    // SqlElenco fills parametri with the values its text needs, so the two must be passed to the
    // query together. The pending 300 kg are taken off tank 1 alone, 1000 - 300 = 700.
    const QString sql = ElencoPosture::SqlElenco({{1, 300}}, parametri);
    auto st = a.db().query(sql, parametri);
    std::map<qint64, double> giacenza;
    while (st.next())
        giacenza[st.value(0).toLongLong()] = st.value(QStringLiteral("Giacenza")).toDouble();
    EXPECT_EQ(giacenza[1], 700);
    EXPECT_EQ(giacenza[2], 1000);
    // With nothing pending the text is the same as that of the plain overload. The list is reused
    // from the call above, so it must be emptied whatever was left in it.
    EXPECT_EQ(ElencoPosture::SqlElenco({}, parametri), ElencoPosture::SqlElenco());
    EXPECT_TRUE(parametri.isEmpty());
}

TEST_F(DDTOlio, SalvaOgniCampoEIPrelieviInUnaTransazione)
{
    // Draws left behind under an identifier no document holds: the new document goes above.
    a.inserisci(QStringLiteral("DDTVenditaOlioPosture"), {{QStringLiteral("ID"), 3},
                                                          {QStringLiteral("IDDDT"), 5},
                                                          {QStringLiteral("IDPostura"), 2},
                                                          {QStringLiteral("Quantita"), 10},
                                                          {QStringLiteral("IDLotto"), 8}});
    // Half a kilogram over 500, to show that the whole figure is what gets stored and what the
    // draws are measured against.
    auto b = bozza(QStringLiteral("500,5"));
    b.vettore = QStringLiteral("TRASPORTI SRL");
    b.annotazioni = QStringLiteral("FRAGILE");
    b.colli = QStringLiteral("3");
    b.aspettoBeni = QStringLiteral("FUSTI");
    b.tipoOlive = 1;
    // Proposed before another document took lots 9 and 10: the codes follow the lots drawn.
    b.prelievi = {prelievo(1, 300, 9), prelievo(2, 150, 10, QStringLiteral("MIO")),
                  prelievo(1, 50, 9)};
    // The draws add up to 300 + 150 + 50 = 500, the same as 500,5 rounded half to even. No other
    // document is stored, so 15/11 is not too early.
    ASSERT_EQ(DDTVenditaOlio::controllo(a.db(), b), QString());
    // The time stored is the save's.
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 11, 15), QTime(10, 30)); });
    // The clock is put back straight after the store and before the first assertion: a failed
    // ASSERT leaves the test at once, and the fixed time would stay on for the tests that follow.
    const auto e = DDTVenditaOlio::salva(a.db(), b);
    Ambiente::ripristinaOrologio();
    ASSERT_TRUE(e.salvato);
    // The leftover draw names document 5, so the new one takes 6. Taking 5 would have joined that
    // stray draw to it.
    EXPECT_EQ(e.id, 6);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(e.messaggio, QString());

    auto st = a.db().query(QStringLiteral("SELECT * FROM \"DDT Vendita Olio\" WHERE ID = 6"));
    ASSERT_TRUE(st.next());
    // An invalid QVariant stands for a column that must be NULL. The draft sets neither a
    // destination tank nor a packaged lot, so the last two columns stay so.
    const std::pair<const char *, QVariant> attesi[] = {
        {"NDDT", 1},
        {"Data", QDate(2024, 11, 15)},
        {"Ora", QStringLiteral("10:30:00")},
        {"IdClienteEsterno", QStringLiteral("1")},
        {"CausaleScarico", QStringLiteral("CE")},
        {"Descrizione", QStringLiteral("Extravergine")},
        {"TipoOlio", 2},
        {"TipoOlive", 1},
        {"Quantita", 500}, // 500,5 typed: the whole kilograms the draws give, half to even
        {"Causale", QStringLiteral("VENDITA")},
        {"DestinazioneMerci", QStringLiteral("IDEM")},
        {"AMezzo", QStringLiteral("DESTINATARIO")},
        {"Vettore", QStringLiteral("TRASPORTI SRL")},
        {"Annotazioni", QStringLiteral("FRAGILE")},
        {"Fatturato", 0},
        {"NFUSTI", QStringLiteral("3")},
        {"ASPETTOBENI", QStringLiteral("FUSTI")},
        {"IDPOSTURADEST", QVariant()},
        {"LOTTO", QVariant()},
    };
    // Dates are compared as dates and the rest as text, so a number matches whether the column
    // gives it back as an integer or as a string.
    for (const auto &[campo, valore] : attesi) {
        SCOPED_TRACE(campo);
        const QVariant letto = st.value(QString::fromLatin1(campo));
        if (valore.isNull())
            EXPECT_TRUE(letto.isNull());
        else if (valore.typeId() == QMetaType::QDate)
            EXPECT_EQ(letto.toDate(), valore.toDate());
        else
            EXPECT_EQ(letto.toString(), valore.toString());
    }

    QStringList righe;
    auto r = a.db().query(QStringLiteral("SELECT ID, IDPostura, Quantita, IDLotto, Lotto FROM "
                                         "DDTVenditaOlioPosture WHERE IDDDT = 6 ORDER BY ID"));
    while (r.next())
        righe << QStringLiteral("%1|%2|%3|%4|%5")
                     .arg(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                          r.value(3).toString(), r.value(4).toString());
    // The draws are stored one row each, in the draft's order and with identifiers that go on from
    // the leftover 3. The two on tank 1 are not merged. The typed code "MIO" is kept as it is.
    EXPECT_EQ(righe,
              (QStringList{QStringLiteral("4|1|300|9|ST000009"), QStringLiteral("5|2|150|10|MIO"),
                           QStringLiteral("6|1|50|9|ST000009")}));
}

TEST_F(DDTOlio, SenzaDestinatarioEConfezionamento)
{
    auto b = bozza();
    // Reason L has no recipient: the draft still carries the proposed customer 1, but the row must
    // store -1.
    b.causaleScarico = QStringLiteral("L");
    b.posturaDestinazione = 2;
    // Setting the packaged lot, even to an empty string, differs from leaving it unset: the test
    // above leaves it alone and finds NULL in the column.
    b.lottoConfezionato = QString();
    // The draft has 500 kg and no draws, and it is stored all the same.
    ASSERT_TRUE(DDTVenditaOlio::salva(a.db(), b).salvato);
    auto st = a.db().query(QStringLiteral("SELECT IdClienteEsterno, IDPOSTURADEST, LOTTO, "
                                          "DestinazioneMerci FROM \"DDT Vendita Olio\""));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toString(), QStringLiteral("-1"));
    EXPECT_EQ(st.value(1).toInt(), 2);
    EXPECT_EQ(st.value(2).toString(), QString());
    EXPECT_FALSE(st.value(2).isNull()); // an empty lot is stored empty
}

TEST_F(DDTOlio, NumeroPresoNelFrattempo)
{
    // Prepared first, so that it still holds number 1 when the other connection stores its own
    // document.
    auto b = bozza();
    ASSERT_EQ(b.numero, QStringLiteral("1"));
    // Another workstation stores number 1 after this draft was prepared.
    auto altra = db::Database::open(a.archivioCampagna());
    // Opened on the same archive file through a second connection, this draft is proposed number 1
    // as well, since nothing has been stored yet.
    auto b2 = DDTVenditaOlio::nuova(*altra, QDate(2024, 11, 15));
    b2.quantita = QStringLiteral("10");
    ASSERT_TRUE(DDTVenditaOlio::salva(*altra, b2).salvato);

    // The number was the proposed one, so the store moves on to the next free number, 2, and tells
    // the user in the message instead of failing.
    const auto e = DDTVenditaOlio::salva(a.db(), b);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 2);
    EXPECT_EQ(e.id, 2);
    EXPECT_FALSE(e.messaggio.isEmpty());

    // A number typed by the user and already held is refused, nothing stored.
    auto b3 = bozza();
    // Only the text is changed, so it no longer agrees with the number that was proposed and
    // counts as the user's own choice, which is not replaced by another.
    b3.numero = QStringLiteral("2");
    const auto rifiutato = DDTVenditaOlio::salva(a.db(), b3);
    EXPECT_FALSE(rifiutato.salvato);
    EXPECT_FALSE(rifiutato.messaggio.isEmpty());
    // The count stays at the two documents stored above.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM \"DDT Vendita Olio\"")), 2);
}

TEST_F(DDTOlio, StampaDalDocumentoArchiviato)
{
    // Replaced by one known mill, because its details are part of the text compared with the
    // golden file.
    a.db().execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    a.db().execute(QStringLiteral(
        "INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, Prov, CF, PIVA) VALUES "
        "('FRANTOIO DEL COLLE', 'VIA DEI MULINI 4', '06034', 'FOLIGNO', 'PG', "
        "'FRNCLL80A01D653X', '09876543210')"));
    // The first name is long on purpose, to run past the width of the description line.
    a.db().execute(QStringLiteral("UPDATE Parametri SET TipoOliveA = 'BIOLOGICHE DEL COLLE ALTO',"
                                  " TipoOliveB = 'CONVENZIONALI'"));
    auto b = bozza(QStringLiteral("250,5"));
    b.colli = QStringLiteral("2");
    b.aspettoBeni = QStringLiteral("LATTE");
    b.annotazioni = QStringLiteral("CONSEGNA AL MATTINO");
    const auto e = DDTVenditaOlio::salva(a.db(), b);
    ASSERT_TRUE(e.salvato);

    // A series that is NULL or "0" gives no suffix, while "B" gives "/B". The last case leaves "B"
    // in the parameters, so the document compiled after the loop carries "/B" too: changing the
    // order of the cases changes that document.
    const std::pair<QVariant, QString> serie[] = {
        {QVariant(), QString()}, {QStringLiteral("0"), QString()}, {QStringLiteral("B"), "/B"}};
    for (const auto &[valore, atteso] : serie) {
        SCOPED_TRACE(atteso.toStdString());
        a.db().execute(QStringLiteral("UPDATE Parametri SET Serie_DDTVENDITAOLIO = ?"), {valore});
        DocumentoStampa doc;
        ASSERT_TRUE(DDTVenditaOlio::compila(doc, a.db(), e.id));
        EXPECT_EQ(doc.SERIEDOC, atteso);
    }
    DocumentoStampa doc;
    ASSERT_TRUE(DDTVenditaOlio::compila(doc, a.db(), e.id));
    // The description is cut at 50 characters, which takes the last two letters off "ALTO".
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO EXTRAVERGINE DA OLIVE BIOLOGICHE DEL COLLE AL"));
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral("06049 - SPOLETO PG"));
    confrontaGolden(QStringLiteral("trade/golden/ddt_vendita_olio.txt"),
                    Stampa::LayoutDDT(doc, true).join(QLatin1Char('\n')).toUtf8());
    // A kind named with its "OLIVE" does not print the word twice.
    a.db().execute(QStringLiteral("UPDATE Parametri SET TipoOliveA = 'OLIVE NORMALI'"));
    // The same doc is filled again, so its description has to be replaced and not added to. The
    // parameters are read at print time: the stored document itself has not changed.
    ASSERT_TRUE(DDTVenditaOlio::compila(doc, a.db(), e.id));
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO EXTRAVERGINE DA OLIVE NORMALI"));
    // An identifier that no document holds gives false.
    EXPECT_FALSE(DDTVenditaOlio::compila(doc, a.db(), 99));
}

namespace {

// Two stored documents through the entry's store: number 1 on 15/11 drawing 300 kg from tank 1,
// number 2 on 16/11.
class ArchivioDDTOlio : public DDTOlio
{
protected:
    // The base set-up runs first, because the documents stored here need its customer and tanks.
    void SetUp() override
    {
        DDTOlio::SetUp();
        auto b = bozza(QStringLiteral("500"));
        b.prelievi = {prelievo(1, 300, 1)};
        primo = DDTVenditaOlio::salva(a.db(), b).id;
        // The second document has no draws, so the draws table holds a single row, the one of the
        // first.
        auto c = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, 16));
        c.quantita = QStringLiteral("80");
        secondo = DDTVenditaOlio::salva(a.db(), c).id;
        // A fatal failure here keeps the test body from running on documents that were not stored.
        ASSERT_GT(primo, 0);
        ASSERT_GT(secondo, 0);
    }
    // Repeats the values stored for the first document, so that left alone it changes nothing.
    // Each test then alters the field it is about.
    ArchivioDDTVenditaOlio::Correzione correzione()
    {
        ArchivioDDTVenditaOlio::Correzione c;
        c.numero = QStringLiteral("1");
        c.data = QStringLiteral("15/11/2024");
        c.causaleScarico = QStringLiteral("CE");
        c.quantita = QStringLiteral("500");
        c.tipoOlio = 2;
        return c;
    }
    qint64 primo = 0, secondo = 0;
};

} // namespace

TEST_F(ArchivioDDTOlio, CorrezioniRifiutate)
{
    using Modifica = std::function<void(ArchivioDDTVenditaOlio::Correzione &)>;
    // Each case changes one field of the correction, and an empty text means accepted. A reason in
    // lower case passes, "t9" like "T9". The destination tank may stay empty, but one that is
    // filled in must exist: 99 is refused and 2 is accepted.
    const std::tuple<const char *, Modifica, QString> casi[] = {
        {"valida", [](auto &) {}, QString()},
        {"numero non intero", [](auto &c) { c.numero = QStringLiteral("1,5"); },
         QStringLiteral("N° DDT non valido!")},
        {"numero zero", [](auto &c) { c.numero = QStringLiteral("0"); },
         QStringLiteral("N° DDT non valido!")},
        {"data inesistente", [](auto &c) { c.data = QStringLiteral("30/02/2024"); },
         QStringLiteral("Data non valida!")},
        {"causale sconosciuta", [](auto &c) { c.causaleScarico = QStringLiteral("ZZ"); },
         QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                        "selezionare le causali possibili")},
        {"causale in minuscolo", [](auto &c) { c.causaleScarico = QStringLiteral("t9"); },
         QString()},
        {"quantita zero", [](auto &c) { c.quantita = QStringLiteral("0"); },
         QStringLiteral("Quantità da scaricare non valida")},
        {"postura di destinazione inesistente",
         [](auto &c) { c.posturaDestinazione = QStringLiteral("99"); },
         QStringLiteral("La postura di destinazione indicata non esiste: indicarne una esistente "
                        "o lasciare la casella vuota.")},
        {"postura di destinazione esistente",
         [](auto &c) { c.posturaDestinazione = QStringLiteral("2"); }, QString()},
    };
    for (const auto &[nome, modifica, messaggio] : casi) {
        SCOPED_TRACE(nome);
        auto c = correzione();
        modifica(c);
        // The identifier tells the check which document is being corrected, so keeping number 1 is
        // accepted although it is already stored, on this same document.
        EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c), messaggio);
    }
}

TEST_F(ArchivioDDTOlio, DocumentoFatturatoNonSiCambia)
{
    // Marked as invoiced but linked to no invoice, the state in which the mark can still be taken
    // off.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1 WHERE ID = ?"),
                   {primo});
    auto c = correzione();
    // The correction keeps the mark and alters nothing else, so there is nothing to refuse.
    c.fatturato = true;
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c), QString());
    c.quantita = QStringLiteral("450");
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c),
              QStringLiteral("Documento già fatturato: non modificabile."));
    // Without a stored invoice the mark may be taken off.
    c = correzione();
    // The rebuilt correction has the mark off. The check only answers and writes nothing, so the
    // stored mark is still there and the deletion below is refused.
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c), QString());
    EXPECT_EQ(ArchivioDDTVenditaOlio::elimina(a.db(), primo),
              ArchivioDDTVenditaOlio::EsitoEliminazione::Fatturato);

    // Linked to a stored invoice: named, and the mark stays.
    a.inserisci(QStringLiteral("FattureVenditaOlio"),
                {{QStringLiteral("ID"), 7},
                 {QStringLiteral("NFattura"), 12},
                 {QStringLiteral("Data"), QDate(2024, 12, 5)}});
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET IDFattura = 7 WHERE ID = ?"),
                   {primo});
    // The mark is on and the date is moved by a day, so the change itself is refused, this time
    // with the invoice's number and date in the message.
    c.data = QStringLiteral("16/11/2024");
    c.fatturato = true;
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c),
              QStringLiteral("Documento già fatturato con la fattura n. 12 del 05/12/2024: non "
                             "modificabile."));
    // Here the only change is the mark taken off. With an invoice behind it this is refused too,
    // and with a message of its own.
    c = correzione();
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c),
              QStringLiteral("Il segno Fatturato non si può cambiare: il documento è nella "
                             "fattura n. 12 del 05/12/2024."));
    // A link to a missing invoice counts as none.
    a.db().execute(QStringLiteral("DELETE FROM FattureVenditaOlio"));
    EXPECT_EQ(ArchivioDDTVenditaOlio::controlla(a.db(), primo, c), QString());
}

TEST_F(ArchivioDDTOlio, EliminazioneTogliePrelieviELiberaIlNumero)
{
    // The later document goes first, which frees the highest number.
    EXPECT_EQ(ArchivioDDTVenditaOlio::elimina(a.db(), secondo),
              ArchivioDDTVenditaOlio::EsitoEliminazione::Eliminato);
    {
        // Number 2 is free again: typed on a new document, it is taken.
        auto b = DDTVenditaOlio::nuova(a.db(), QDate(2024, 11, 16));
        b.numero = QStringLiteral("2");
        // With 0 as the proposal, number 2 counts as typed: it must be taken as it is or refused,
        // not moved to another.
        b.numeroProposto = 0;
        b.quantita = QStringLiteral("5");
        const auto e = DDTVenditaOlio::salva(a.db(), b);
        EXPECT_TRUE(e.salvato);
        EXPECT_EQ(e.numero, 2);
        // Deleted again, so that the first document is the last one left for the checks below.
        ASSERT_EQ(ArchivioDDTVenditaOlio::elimina(a.db(), e.id),
                  ArchivioDDTVenditaOlio::EsitoEliminazione::Eliminato);
    }
    EXPECT_EQ(ArchivioDDTVenditaOlio::elimina(a.db(), primo),
              ArchivioDDTVenditaOlio::EsitoEliminazione::Eliminato);
    // The 300 kg draw of the first document must go with it, or it would stay in the table without
    // an owner.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DDTVenditaOlioPosture")), 0);
    // Deleting the same document twice gives an answer of its own and is not an error.
    EXPECT_EQ(ArchivioDDTVenditaOlio::elimina(a.db(), primo),
              ArchivioDDTVenditaOlio::EsitoEliminazione::Mancante);
    EXPECT_TRUE(ArchivioDDTVenditaOlio::elenco(a.db()).empty());
}

TEST_F(ArchivioDDTOlio, PrelievoAggiuntoDopoQuantitaConVirgola)
{
    // Worked out from the quantity typed and the draws already stored: 312,5 rounds half to even
    // to 312, less 300 leaves 12.
    EXPECT_EQ(ArchivioDDTVenditaOlio::daPrelevare(a.db(), primo, QStringLiteral("312,5")), 12);
    EXPECT_EQ(ArchivioDDTVenditaOlio::daPrelevare(a.db(), primo, QStringLiteral("300")), 0);
    // The lot is given as text alone, so the row is stored with the code and with IDLotto NULL.
    // Its identifier is 2, the next after the draw made in the set-up.
    ArchivioDDTVenditaOlio::aggiungiPrelievo(a.db(), primo, 2, 12, QStringLiteral("L-2"));
    auto st = a.db().query(QStringLiteral("SELECT ID, IDLotto, Lotto FROM DDTVenditaOlioPosture"
                                          " WHERE IDPostura = 2"));
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toInt(), 2);
    EXPECT_TRUE(st.value(1).isNull());
    EXPECT_EQ(st.value(2).toString(), QStringLiteral("L-2"));
    // The new draw counts at once: 312 - 300 - 12 = 0.
    EXPECT_EQ(ArchivioDDTVenditaOlio::daPrelevare(a.db(), primo, QStringLiteral("312,5")), 0);
}

// The shared list runs on its own query in date and number order, with the count and the
// kilograms as footers; an empty archive shows 0 for both.
TEST_F(ArchivioDDTOlio, ListaConConteggioEChili)
{
    const auto lista = ArchivioDDTVenditaOlio::lista(a.db());
    std::vector<qint64> numeri;
    auto st = a.db().query(lista.sql);
    while (st.next())
        numeri.push_back(st.value(QStringLiteral("N°DDT")).toLongLong());
    EXPECT_EQ(numeri, (std::vector<qint64>{1, 2}));
    // The footers go by position: the count stands at index 1 and the kilograms, 500 + 80 = 580,
    // at index 5, with three empty places between them.
    EXPECT_EQ(
        lista.piedi,
        (QStringList{
            QStringLiteral("Tot Doc :"), QStringLiteral("2"), {}, {}, {}, QStringLiteral("580")}));

    a.db().execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\""));
    // A sum over no rows is NULL in SQL, so the 0 has to be supplied. Reading with value() gives
    // an empty string, and so a plain failure, if the list is too short.
    const auto vuota = ArchivioDDTVenditaOlio::lista(a.db());
    EXPECT_EQ(vuota.piedi.value(1), QStringLiteral("0"));
    EXPECT_EQ(vuota.piedi.value(5), QStringLiteral("0"));
}

TEST_F(ArchivioDDTOlio, OrdineERicercaPerNumero)
{
    // The first document is dated 15/11 and the second 16/11, so the list starts from the earlier
    // date.
    EXPECT_EQ(ArchivioDDTVenditaOlio::elenco(a.db()), (std::vector<qint64>{primo, secondo}));
    EXPECT_EQ(ArchivioDDTVenditaOlio::perNumero(a.db(), 2), secondo);
    // A number that nobody holds gives an empty optional, not an identifier of 0.
    EXPECT_EQ(ArchivioDDTVenditaOlio::perNumero(a.db(), 9), std::nullopt);
    // A number held twice: the earlier document.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET NDDT = 1 WHERE ID = ?"),
                   {secondo});
    EXPECT_EQ(ArchivioDDTVenditaOlio::perNumero(a.db(), 1), primo);
}
