// Oil sale documents: the numbering of the three kinds, the totals through the VAT summary, the
// row and document checks, the one-transaction store with identifiers, numbers and lots, the
// print record of the stored document, and the archive's corrections, rows and deletion.
#include "tanks/ArchivioPosture.h"

#include "trade/ArchivioVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/NumerazioneVenditaOlio.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattureVendita.h"
#include "support/Golden.h"

#include "support/MessaggiScriptati.h"

#include <gtest/gtest.h>

namespace {

using DocumentoVenditaOlio::Bozza;
using DocumentoVenditaOlio::Riga;
using NumerazioneVenditaOlio::Tipo;

// Common ground for the sale tests. gtest builds a new fixture object, and so a new archive, for
// each test, but ContestoParametri::corrente() is reached statically and outlives it; SetUp
// therefore writes the settings to the archive and reloads the context as well. Most tests then
// make a draft with bozza(), pass it to DocumentoVenditaOlio::salva and read the tables back
// through campo().
class VenditaOlio : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clearing the table first leaves code 1 as the one customer, so a code such as 77 is
        // certain to be missing when the document checks look for it.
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
        // Every setting the expected values depend on is pinned here: separate numbering, VAT at 4
        // and no series. In the row template, % is replaced by the oil type and $ by the olive
        // kind, so a row made by riga() prints as "OLIO EXTRAVERGINE da olive BIOLOGICHE".
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                                      "TipoNumeratore = 0, NumeratoreUnico = 0, "
                                      "\"Iva Olio\" = 4, Serie_FATTUREVENDITAOLIO = NULL, "
                                      "DescrizioneRigaDoc_VenditaOlio = 'OLIO % da olive $'"));
        // The reload has to follow the UPDATE, otherwise the context would keep the settings of
        // whichever test ran before.
        ContestoParametri::corrente().ricarica();
        // Tanks 1 and 2 are the ones the rows sell from. RigheRifiutate relies on there being no
        // tank 9.
        a.postura(1, 5000, 1000);
        a.postura(2, 5000, 1000);
    }

    // Gives a draft dated 15/11/2024 with the given rows put in unchecked. The number is proposed
    // from what the archive holds at the moment of the call, so earlier documents must be inserted
    // before it, and two drafts made in a row with no store between them propose the same number.
    Bozza bozza(std::vector<Riga> righe = {})
    {
        auto b = DocumentoVenditaOlio::nuova(a.db(), QDate(2024, 11, 15));
        b.righe = std::move(righe);
        return b;
    }
    // Builds a row directly, without the parsing and checks of leggiRiga, so a fractional weight
    // such as 20.5 kg stays as it is. The oil type is fixed at 2 and the descriptions are
    // literals, which need not match the names in the settings.
    static Riga riga(qint32 postura, double kg, double prezzo, qint32 idLotto = 0,
                     const QString &lotto = {})
    {
        Riga r;
        r.idPostura = postura;
        r.qta = kg;
        r.prezzoU = prezzo;
        r.tipoOlio = 2;
        r.descTipoOlio = QStringLiteral("EXTRAVERGINE");
        r.descTipoOlive = QStringLiteral("BIOLOGICHE");
        r.idLotto = idLotto;
        // The lot code is derived only when an identifier is given without a text: 7 becomes
        // "ST000007", padded to six digits. A text passed in wins, and with neither the lot stays
        // empty.
        r.lotto = lotto.isEmpty() && idLotto > 0
                      ? QStringLiteral("ST%1").arg(idLotto, 6, 10, QLatin1Char('0'))
                      : lotto;
        return r;
    }
    // A stored header of `tipo` (no rows), as earlier documents of the season.
    void documento(qint32 id, const QString &tipo, qint32 numero, const QDate &data)
    {
        // Inserted straight into the table, so none of the checks or numbering of salva apply: the
        // test picks identifier, number and date freely, and the totals are left unset.
        a.inserisci(QStringLiteral("FattureVenditaOlio"),
                    {{QStringLiteral("ID"), id},
                     {QStringLiteral("TipoDoc"), tipo},
                     {QStringLiteral("NFattura"), numero},
                     {QStringLiteral("Data"), data},
                     {QStringLiteral("IDClienteEsterno"), QStringLiteral("1")}});
    }
    // First value of the query's first row, with the parameters bound in order.
    QVariant campo(const QString &sql, const QVariantList &p = {}) { return a.db().scalar(sql, p); }

    ArchivioPosture a;
};

} // namespace

// Each kind proposes from its own series; with unified numbering invoices and receipts follow
// their family (a milling invoice, a fiscal receipt), takings documents never.
TEST_F(VenditaOlio, NumerazionePerTipoENumeratoreUnico)
{
    // The three kinds get different last numbers on the same day, so a proposal taken from the
    // wrong series shows up as a wrong number: 3, 5 and 7 must give 4, 6 and 8.
    documento(1, QStringLiteral("Fattura"), 3, QDate(2024, 11, 10));
    documento(2, QStringLiteral("Ricevuta"), 5, QDate(2024, 11, 10));
    documento(3, QStringLiteral("Corrispettivo"), 7, QDate(2024, 11, 10));
    // The other members of the two families stand well above the sale documents. With unified
    // numbering they decide the proposal (20 gives 21, 30 gives 31); with separate numbering they
    // must leave 4 and 6 untouched.
    a.inserisci(QStringLiteral("FattureMolitura"),
                {{QStringLiteral("NFattura"), 20}, {QStringLiteral("Data"), QDate(2024, 11, 1)}});
    a.inserisci(QStringLiteral("RicevuteFiscali"),
                {{QStringLiteral("NRicevuta"), 30}, {QStringLiteral("Data"), QDate(2024, 11, 1)}});
    struct Caso
    {
        bool unico;
        Tipo tipo;
        qint32 atteso;
    };
    // The takings document expects 8 in both halves of the table, because the unified setting does
    // not reach its series.
    const Caso casi[] = {
        {false, Tipo::Fattura, 4}, {false, Tipo::Ricevuta, 6}, {false, Tipo::Corrispettivo, 8},
        {true, Tipo::Fattura, 21}, {true, Tipo::Ricevuta, 31}, {true, Tipo::Corrispettivo, 8},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.unico ? "unico " : "separato ") +
                     NumerazioneVenditaOlio::testo(c.tipo).toStdString());
        // The context is deliberately not needed here: the setting changes in the archive without
        // a reload, and the expected numbers change with it, so the proposal has to read it from
        // the database it is given.
        a.db().execute(QStringLiteral("UPDATE Parametri SET NumeratoreUnico = ?"), {c.unico});
        EXPECT_EQ(NumerazioneVenditaOlio::proponi(a.db(), c.tipo), c.atteso);
        // Whether VAT must be included depends on the kind alone, so the expectation is the same
        // under both numbering settings.
        EXPECT_EQ(NumerazioneVenditaOlio::ivaInclusaObbligata(c.tipo), c.tipo != Tipo::Fattura);
    }
    // The olive sale documents number with the invoices.
    a.db().execute(QStringLiteral("UPDATE Parametri SET NumeratoreUnico = 1"));
    // The same 21 as the unified sale invoice: one past milling invoice 20.
    EXPECT_EQ(NumerazioneVenditaOlio::ProssimoNumero(a.db()), 21);
}

// The engine's own examples: the stored taxable amount plus VAT is the total, also at a rate with
// decimals, which divides by 1 + rate / 100.
TEST_F(VenditaOlio, TotaliDalRiepilogoIVA)
{
    struct Caso
    {
        const char *nome;
        std::vector<Riga> righe;
        double aliquota;
        bool inclusa;
        double imponibile, iva, totale, olio;
    };
    // 10 kg at 12.20 make 122.00. Included at 22, that is the total and 122 / 1.22 = 100.00 the
    // taxable amount; excluded, it is the taxable amount and 26.84 is added. The two rows make 500
    // + 90 = 590; included at 4, 590 / 1.04 rounds to 567.31 and the VAT is the remainder, 22.69.
    // With no rows all the figures are zero.
    const Caso casi[] = {
        {"IVA inclusa al 22", {riga(1, 10, 12.20)}, 22, true, 100.00, 22.00, 122.00, 10},
        {"IVA esclusa al 22", {riga(1, 10, 12.20)}, 22, false, 122.00, 26.84, 148.84, 10},
        {"due righe al 4",
         {riga(1, 100, 5), riga(1, 20, 4.5)},
         4,
         false,
         590.00,
         23.60,
         613.60,
         120},
        {"due righe al 4 IVA inclusa",
         {riga(1, 100, 5), riga(1, 20, 4.5)},
         4,
         true,
         567.31,
         22.69,
         590.00,
         120},
        {"aliquota con decimali", {riga(1, 100, 1.088)}, 8.8, true, 100.00, 8.80, 108.80, 100},
        {"nessuna riga", {}, 22, true, 0, 0, 0, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        const auto t = DocumentoVenditaOlio::calcolaTotali(c.righe, c.aliquota, c.inclusa);
        EXPECT_DOUBLE_EQ(t.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.iva, c.iva);
        EXPECT_DOUBLE_EQ(t.documento, c.totale);
        // Compared with a tolerance because the sum of two rounded amounts, such as 567.31 +
        // 22.69, need not be the exact double that stores 590.
        EXPECT_NEAR(t.imponibile + t.iva, t.documento, 1e-9);
        EXPECT_DOUBLE_EQ(t.olio, c.olio);
    }
}

// "+" refuses a row in the order of its boxes; the cap is 12 rows, 10 with a DDT reference.
TEST_F(VenditaOlio, RigheRifiutate)
{
    using Campo = DocumentoVenditaOlio::LetturaRiga::Campo;
    // Filled by position, so a change in the field order of RigaTesto changes the meaning of these
    // values. The weight is typed with a comma and the price with a point, as both are accepted;
    // -1 stands for no olive kind chosen and 2 is the oil type.
    DocumentoVenditaOlio::RigaTesto buona{QStringLiteral("1"),
                                          QString(),
                                          QStringLiteral("12,5"),
                                          QStringLiteral("8.5"),
                                          -1,
                                          2,
                                          QString(),
                                          QStringLiteral("EXTRAVERGINE")};
    struct Caso
    {
        const char *nome;
        // Spoils a single box of a good row, so the refusal can come from that box alone.
        std::function<void(DocumentoVenditaOlio::RigaTesto &)> modifica;
        // Rows the document already holds, without the one being added. With 11 the new row is the
        // twelfth and passes, with 12 it is refused; with a reference the same border lies between
        // 9 and 10.
        std::size_t righeGia;
        QString rif;
        Campo campo;
        QString messaggio;
    };
    const Caso casi[] = {
        {"valida", [](auto &) {}, 11, QString(), Campo::Nessuno, QString()},
        {"prezzo vuoto", [](auto &t) { t.prezzo.clear(); }, 0, QString(), Campo::Prezzo,
         DocumentoVenditaOlio::MessaggioPrezzo},
        {"prezzo non numerico", [](auto &t) { t.prezzo = QStringLiteral("otto"); }, 0, QString(),
         Campo::Prezzo, DocumentoVenditaOlio::MessaggioPrezzo},
        {"quantita non numerica", [](auto &t) { t.quantita = QStringLiteral("12q"); }, 0, QString(),
         Campo::Quantita, DocumentoVenditaOlio::MessaggioQuantita},
        {"quantita zero", [](auto &t) { t.quantita = QStringLiteral("0"); }, 0, QString(),
         Campo::Quantita, DocumentoVenditaOlio::MessaggioQuantita},
        {"postura annullata", [](auto &t) { t.postura = QStringLiteral("-1"); }, 0, QString(),
         Campo::Postura, DocumentoVenditaOlio::MessaggioPostura},
        {"postura vuota", [](auto &t) { t.postura.clear(); }, 0, QString(), Campo::Postura,
         DocumentoVenditaOlio::MessaggioPostura},
        {"postura inesistente", [](auto &t) { t.postura = QStringLiteral("9"); }, 0, QString(),
         Campo::Postura, DocumentoVenditaOlio::MessaggioPostura},
        {"senza tipo olio", [](auto &t) { t.tipoOlio = -1; }, 0, QString(), Campo::TipoOlio,
         DocumentoVenditaOlio::MessaggioTipoOlio},
        {"tredicesima riga", [](auto &) {}, 12, QString(), Campo::Righe,
         DocumentoVenditaOlio::MessaggioTroppeRighe},
        {"decima riga con riferimento", [](auto &) {}, 9, QStringLiteral("DDT 4"), Campo::Nessuno,
         QString()},
        {"undicesima riga con riferimento", [](auto &) {}, 10, QStringLiteral("DDT 4"),
         Campo::Righe, DocumentoVenditaOlio::MessaggioTroppeRigheRiferimento},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A copy for each case, so that what one case spoils does not carry over into the next.
        auto t = buona;
        c.modifica(t);
        const auto l = DocumentoVenditaOlio::leggiRiga(a.db(), t, c.righeGia, c.rif);
        EXPECT_EQ(l.campo, c.campo);
        EXPECT_EQ(l.messaggio, c.messaggio);
        // A row and a message exclude each other: the caller gets a row exactly when there is
        // nothing to report.
        EXPECT_EQ(l.riga.has_value(), c.messaggio.isEmpty());
    }
    const auto l = DocumentoVenditaOlio::leggiRiga(a.db(), buona, 0, QString());
    ASSERT_TRUE(l.riga);
    EXPECT_DOUBLE_EQ(l.riga->qta, 12); // 12,5 typed: the whole kilograms its tank gives
    EXPECT_DOUBLE_EQ(l.riga->prezzoU, 8.5);
    EXPECT_EQ(l.riga->tipoOlive, 0); // no olive kind chosen counts as the first
}

// Each case alters one field of a fresh draft and expects the matching message. The draft's own
// date, 15/11, lies before the invoice stored on 20/11, so the other invoice cases would also fail
// the date order; getting their own message instead shows that the check against the series comes
// last.
TEST_F(VenditaOlio, ControlloInOrdine)
{
    documento(1, QStringLiteral("Fattura"), 4, QDate(2024, 11, 20));
    // The expected text comes from the same function the program uses, so the test ties the
    // outcome to the date 20/11 without fixing the wording.
    const QString anteriore = Progressivi::messaggioDataAnteriore(QDate(2024, 11, 20));
    struct Caso
    {
        const char *nome;
        std::function<void(Bozza &)> modifica;
        QString messaggio;
    };
    // The valid case moves the date to 20/11, the very day of the last invoice: an equal date is
    // accepted, an earlier one is not. It also has no rows, so this check does not ask for any.
    // The receipt at the end keeps 15/11 and passes, since the stored invoice does not belong to
    // its series.
    const Caso casi[] = {
        {"valida", [](Bozza &b) { b.data = QStringLiteral("20/11/2024"); }, QString()},
        {"tipo sconosciuto", [](Bozza &b) { b.tipoDoc = QStringLiteral("Nota"); },
         DocumentoVenditaOlio::MessaggioTipoNonValido},
        {"numero non numerico", [](Bozza &b) { b.numero = QStringLiteral("5a"); },
         QStringLiteral("Numero Fattura non valido!")},
        {"numero zero", [](Bozza &b) { b.numero = QStringLiteral("0"); },
         QStringLiteral("Numero Fattura non valido!")},
        {"data fuori campagna", [](Bozza &b) { b.data = QStringLiteral("15/11/2023"); },
         QStringLiteral("Data non valida!")},
        {"data impossibile", [](Bozza &b) { b.data = QStringLiteral("31/11/2024"); },
         QStringLiteral("Data non valida!")},
        {"cliente vuoto", [](Bozza &b) { b.codiceCliente.clear(); },
         QStringLiteral("Selezionare destinatario fattura")},
        {"cliente inesistente", [](Bozza &b) { b.codiceCliente = QStringLiteral("77"); },
         QStringLiteral("Selezionare destinatario fattura")},
        {"aliquota non numerica", [](Bozza &b) { b.aliquota = QStringLiteral("4%"); },
         QStringLiteral("Aliquota Non Valida!")},
        {"causale vuota", [](Bozza &b) { b.causale = QStringLiteral(" "); },
         QStringLiteral("Inserire causale del trasporto")},
        {"trasporto vuoto", [](Bozza &b) { b.trasporto.clear(); },
         QStringLiteral("Inserire addetto al trasporto")},
        {"causale di scarico sconosciuta", [](Bozza &b) { b.causaleScarico = QStringLiteral("A"); },
         DocumentoVenditaOlio::MessaggioCausale},
        {"riferimento con 11 righe",
         [](Bozza &b) {
             b.rifDDT = QStringLiteral("DDT 3");
             // Eleven rows would fit under the ordinary cap of 12; it is the reference that brings
             // the limit down to 10.
             b.righe.assign(11, riga(1, 1, 1));
         },
         DocumentoVenditaOlio::MessaggioTroppeRigheRiferimento},
        {"data prima dell'ultima fattura", [](Bozza &) {}, anteriore},
        {"la ricevuta ha la sua serie", [](Bozza &b) { b.tipoDoc = QStringLiteral("Ricevuta"); },
         QString()},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The draft is made anew for each case, so the changes do not add up.
        auto b = bozza();
        c.modifica(b);
        EXPECT_EQ(DocumentoVenditaOlio::controllo(a.db(), b), c.messaggio);
    }
}

// The document is stored whole: ID past every header, row and transport document mark; rows
// with the stored number, date and rate; totals and kilograms; lots by the shared rule.
TEST_F(VenditaOlio, SalvaInUnaTransazione)
{
    // This header supplies two of the values expected below: identifier 3, which is not the
    // highest one in use, and number 1, which makes the new invoice number 2.
    documento(3, QStringLiteral("Fattura"), 1, QDate(2024, 11, 1));
    // Marks already present are cleared so that the 8 set below is the highest. The new identifier
    // must then be 9, although the last header is 3: taking 4 would one day reach 8 and inherit a
    // transport document that is not its own.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET IDFattura = NULL"));
    const int ddt = a.ddt(QStringLiteral("CE"));
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET IDFattura = 8 WHERE ID = ?"),
                   {ddt});
    auto b = bozza();
    const qint32 lotto = DocumentoVenditaOlio::proponiIDLotto(a.db(), 1, 0, {});
    b.righe.push_back(riga(1, 100, 5, lotto));
    // The second proposal is given the rows entered so far, and finds among them the lot already
    // assigned to tank 1.
    b.righe.push_back(
        riga(1, 20, 4.5, DocumentoVenditaOlio::proponiIDLotto(a.db(), 1, 0, b.righe)));
    // Identifier 0 with a typed text: the code must survive the save as written, while the
    // identifier is drawn by salva.
    b.righe.push_back(riga(2, 10, 5, 0, QStringLiteral("MIOLOTTO")));
    EXPECT_EQ(b.righe[1].idLotto, lotto); // one lot per tank in a document
    // A transport document draws meanwhile: the proposal follows the identifier drawn.
    a.rigaDdt(ddt, 2, 50);
    // With 40 now in use, the identifiers proposed to the draft are out of date. The save has to
    // draw again: 41 for the two rows of tank 1, which go on sharing it, and 42 for the typed lot.
    a.db().execute(QStringLiteral("UPDATE DDTVenditaOlioPosture SET IDLotto = 40"));

    const auto e = DocumentoVenditaOlio::salva(a.db(), b);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    // One past the mark 8 on the transport document, not one past header 3.
    EXPECT_EQ(e.id, 9);
    EXPECT_EQ(e.numero, 2);
    EXPECT_TRUE(e.messaggio.isEmpty());
    auto d = DocumentoVenditaOlio::leggi(a.db(), e.id);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->testata.numero, 2);
    EXPECT_EQ(d->testata.tipoDoc, QStringLiteral("Fattura"));
    // 100 x 5 + 20 x 4.5 + 10 x 5 = 640.00 taxable. VAT at 4 is added on top, 25.60, for a total
    // of 665.60, and the weights make 130 kg.
    EXPECT_DOUBLE_EQ(campo(QStringLiteral("SELECT TotImponibile FROM FattureVenditaOlio "
                                          "WHERE ID = 9"))
                         .toDouble(),
                     640.0);
    EXPECT_DOUBLE_EQ(
        campo(QStringLiteral("SELECT TotIVA FROM FattureVenditaOlio WHERE ID = 9")).toDouble(),
        25.6);
    EXPECT_DOUBLE_EQ(
        campo(QStringLiteral("SELECT TotDoc FROM FattureVenditaOlio WHERE ID = 9")).toDouble(),
        665.6);
    EXPECT_DOUBLE_EQ(
        campo(QStringLiteral("SELECT TotOlio FROM FattureVenditaOlio WHERE ID = 9")).toDouble(),
        130.0);
    ASSERT_EQ(d->righe.size(), 3u);
    // Both rows of tank 1 moved together from the proposed lot to 41, and the printed code was
    // rebuilt from the new identifier.
    EXPECT_EQ(d->righe[0].idLotto, 41);
    EXPECT_EQ(d->righe[0].lotto, QStringLiteral("ST000041"));
    EXPECT_EQ(d->righe[1].idLotto, 41);
    EXPECT_EQ(d->righe[2].idLotto, 42); // a typed code keeps its text with its own identifier
    EXPECT_EQ(d->righe[2].lotto, QStringLiteral("MIOLOTTO"));
    // The rows carry their own copies of number, date and rate, so these must be the values
    // finally stored and not those of the draft. All three rows are also marked as immediate.
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "IDFattura = 9 AND NFattura = 2 AND Data = ? AND Aliq = 4 "
                                   "AND Immediata = 'SI'"),
                    {QDate(2024, 11, 15)})
                  .toLongLong(),
              3);
}

// Two workstations store at once from the same proposal: distinct identifiers, numbers and lots;
// the one that found its proposed number taken is told. A typed number held, or a date before
// the last of the series, stores nothing.
TEST_F(VenditaOlio, DuePostazioniENumeriPresi)
{
    // A second connection to the same archive file plays the other workstation.
    auto altra = db::Database::open(a.archivioCampagna());
    // Both drafts exist before either is stored, so both propose number 1 and both bring lot 1 on
    // tank 1.
    auto b1 = bozza({riga(1, 10, 5, 1)});
    auto b2 = bozza({riga(1, 10, 5, 1)});
    // The second draft is stored first and keeps number 1; the first one then finds it taken,
    // moves to 2 and receives the message. Saving in the order of creation would swap the
    // expectations below.
    const auto e2 = DocumentoVenditaOlio::salva(*altra, b2);
    const auto e1 = DocumentoVenditaOlio::salva(a.db(), b1);
    ASSERT_TRUE(e1.salvato && e2.salvato);
    EXPECT_NE(e1.id, e2.id);
    EXPECT_EQ(e2.numero, 1);
    EXPECT_EQ(e1.numero, 2);
    EXPECT_FALSE(e1.messaggio.isEmpty());
    // Both drafts asked for the same lot on the same tank, yet two lots result: a lot is shared
    // among the rows of one document, not between documents.
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(DISTINCT IDLotto) FROM "
                                   "FattureVenditaOlio_Tab"))
                  .toLongLong(),
              2);

    auto digitato = bozza({riga(1, 10, 5, 1)});
    digitato.numero = QStringLiteral("1");
    // A number different from the proposed one counts as typed by the clerk. That is what
    // separates this case from the one above: a proposal found taken moves to the next number,
    // whereas a typed 1 that is already held is refused.
    digitato.numeroProposto = 3;
    const auto e3 = DocumentoVenditaOlio::salva(a.db(), digitato);
    EXPECT_FALSE(e3.salvato);
    EXPECT_FALSE(e3.messaggio.isEmpty());

    // The number is the regular proposal here, so the refusal comes from the date: 10/11 lies
    // before the invoices of 15/11.
    auto prima = bozza();
    prima.data = QStringLiteral("10/11/2024");
    EXPECT_FALSE(DocumentoVenditaOlio::salva(a.db(), prima).salvato);
    // Still the two documents of the workstations, so neither refused save left a header behind.
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio")).toLongLong(), 2);
}

// Unified numbering: a pomace invoice run of another workstation stores 1-2 before printing
// and takes them back on a No; the sale invoice proposed 3 meanwhile is stored after it as 1,
// and its window tells the clerk. A number typed past the next one is asked about first.
TEST_F(VenditaOlio, PropostaDopoUnRitiroEDNumeroDigitato)
{
    a.db().execute(QStringLiteral("UPDATE Parametri SET NumeratoreUnico = 1"));
    // Needed again because SetUp loaded the context while numbering was still separate.
    ContestoParametri::corrente().ricarica();
    auto altra = db::Database::open(a.archivioCampagna());
    const Progressivi::Serie sansa = Progressivi::serieDocumento(
        *altra, Progressivi::Famiglia::Fattura, QStringLiteral("FatturaScaricoSansa"));
    std::vector<Progressivi::Documento> corsa{{QDate(2024, 11, 15), 1, true, false},
                                              {QDate(2024, 11, 15), 2, true, false}};
    // The run assigns the numbers and the callback only writes the record with the number it is
    // handed. Once it returns, 1 and 2 are taken for the whole invoice family.
    Progressivi::memorizzaLotto(*altra, sansa, corsa, [&](std::size_t, qint32 n) {
        altra->execute(QStringLiteral("INSERT INTO FatturaScaricoSansa (NFattura, Data) VALUES "
                                      "(?, ?)"),
                       {n, QDate(2024, 11, 15)});
    });
    // The draft has to be made exactly here, between the store and the withdrawal: earlier it
    // would propose 1, and so would it later.
    auto b = bozza({riga(1, 10, 5, 1)});
    EXPECT_EQ(b.numeroProposto, 3);
    for (auto &d : corsa)
        d.stampato = true;
    // The callback deletes the invoice at the index it is given, which frees 1 and 2 again and
    // leaves the draft with a proposal that is now too high.
    Progressivi::ritira(*altra, sansa, corsa, [&](std::size_t i) {
        altra->execute(QStringLiteral("DELETE FROM FatturaScaricoSansa WHERE NFattura = ?"),
                       {corsa[i].numero});
    });

    // Storing 3 would leave 1 and 2 empty, so the save goes down to the first free number and says
    // so in its message.
    const auto e = DocumentoVenditaOlio::salva(a.db(), b);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 1);
    EXPECT_EQ(e.messaggio, QStringLiteral("I numeri dal 1 sono stati liberati nel frattempo da "
                                          "un'altra postazione: il documento è stato salvato con "
                                          "il numero 1 invece del 3, perché la numerazione resti "
                                          "senza vuoti."));

    auto digitato = bozza({riga(1, 10, 5, 1)});
    // Invoice 1 is now stored and the next number is 2, so typing 7 would skip the five numbers
    // from 2 to 6.
    digitato.numero = QStringLiteral("7");
    {
        MessaggiScriptati m;
        // The answer is queued before the call that asks the question.
        m.rispondiNo();
        EXPECT_FALSE(DocumentoVenditaOlio::chiediNumero(a.db(), digitato, m));
        EXPECT_TRUE(m.contiene(QStringLiteral("Il prossimo numero è 2: iniziando da 7 i numeri "
                                              "2–6 restano senza documento. Continuare?")));
        m.rispondiSi();
        EXPECT_TRUE(DocumentoVenditaOlio::chiediNumero(a.db(), digitato, m));
        // A yes is recorded in the draft itself, so the consent to the gap travels with it.
        EXPECT_TRUE(digitato.vuotoAmmesso);
        m.contiene(QStringLiteral("Continuare?"));
    }
    // The number proposed asks nothing.
    auto proposto = bozza({riga(1, 10, 5, 1)});
    {
        // No answer is scripted, because a draft that keeps its proposed number has to go through
        // without a question.
        MessaggiScriptati m;
        EXPECT_TRUE(DocumentoVenditaOlio::chiediNumero(a.db(), proposto, m));
    }
}

// Each document stores the time it was saved, not the time its window opened: of two windows
// opened in turn, the one saved later carries the later time.
TEST_F(VenditaOlio, OraDelSalvataggio)
{
    // Replaces the program's clock with a fixed time. The hour and minutes are captured by value
    // because the function is called long after this lambda has returned.
    const auto alle = [](int ora, int minuti) {
        Ambiente::impostaOrologio(
            [=] { return QDateTime(QDate(2024, 11, 15), QTime(ora, minuti)); });
    };
    alle(9, 0);
    // The drafts are opened at 9:00 and 9:10 and saved at 10:00 and 10:30, so a time taken at
    // opening could not be mistaken for the expected one.
    auto primo = bozza({riga(1, 10, 5, 1)});
    alle(9, 10);
    auto secondo = bozza({riga(1, 10, 5, 1)});
    alle(10, 0);
    const auto e1 = DocumentoVenditaOlio::salva(a.db(), primo);
    alle(10, 30);
    const auto e2 = DocumentoVenditaOlio::salva(a.db(), secondo);
    // Restored before the assertion: a failed ASSERT leaves the test at once, and the fixed clock
    // would remain in place for the tests that follow.
    Ambiente::ripristinaOrologio();
    ASSERT_TRUE(e1.salvato && e2.salvato);
    EXPECT_EQ(e2.numero, e1.numero + 1);
    const auto ora = [&](qint64 id) {
        return campo(QStringLiteral("SELECT Ora FROM FattureVenditaOlio WHERE ID = ?"), {id})
            .toString();
    };
    EXPECT_EQ(ora(e1.id), QStringLiteral("10:00:00"));
    EXPECT_EQ(ora(e2.id), QStringLiteral("10:30:00"));
}

// A receipt and a takings document are stored VAT-inclusive whatever the tick, so the paper's
// total (the rows' sum) is the stored total.
TEST_F(VenditaOlio, RicevutaSempreIvaInclusa)
{
    for (const QString &tipo : {QStringLiteral("Ricevuta"), QStringLiteral("Corrispettivo")}) {
        SCOPED_TRACE(tipo.toStdString());
        auto b = bozza({riga(1, 10, 12.2, 1)});
        b.tipoDoc = tipo;
        // The draft comes with the proposal of the invoice series. After a change of kind the
        // number must be proposed again and numeroProposto aligned with it, or the number would
        // count as typed by hand.
        b.numero = QString::number(
            NumerazioneVenditaOlio::proponi(a.db(), *NumerazioneVenditaOlio::tipoDa(tipo)));
        b.numeroProposto = b.numero.toInt();
        b.ivaInclusa = false;
        const auto e = DocumentoVenditaOlio::salva(a.db(), b);
        ASSERT_TRUE(e.salvato);
        // Both turns of the loop expect 1: the receipt stored in the first does not advance the
        // takings series.
        EXPECT_EQ(e.numero, 1);
        const auto d = DocumentoVenditaOlio::leggi(a.db(), e.id);
        EXPECT_TRUE(d->testata.ivaInclusa);
        // The rows make 10 x 12.2 = 122.00. Had the cleared tick been followed, 4% would have been
        // added and the total would be 126.88.
        EXPECT_DOUBLE_EQ(campo(QStringLiteral("SELECT TotDoc FROM FattureVenditaOlio WHERE "
                                              "ID = ?"),
                               {e.id})
                             .toDouble(),
                         122.0);
    }
}

// The print record is built from the stored document: the entry's template with the lot, the
// archive's "OLIO " and the type, the cold-extraction mark, the reference two rows below the
// last, and each series rule.
TEST_F(VenditaOlio, RecordDiStampaDalDocumentoSalvato)
{
    // The flag is set on tank 2 and not on tank 1, so the cold-extraction mark must appear on the
    // second row alone.
    a.db().execute(QStringLiteral("UPDATE Posture SET MF = 1 WHERE ID = 2"));
    auto b = bozza({riga(1, 100, 5, 1), riga(2, 20.5, 4.5, 2)});
    b.rifDDT = QStringLiteral("RIF. DDT N. 4 DEL 10/11/2024");
    b.annotazioni = QStringLiteral("PAGAMENTO A VISTA");
    const auto e = DocumentoVenditaOlio::salva(a.db(), b);
    ASSERT_TRUE(e.salvato);

    using DocumentoVenditaOlio::Descrizioni;
    struct Serie
    {
        QVariant valore;
        QString entrata, archivio;
    };
    // With no series neither side prints one, and with "B" both print "/B". They differ on "0":
    // the entry treats it as no series, the archive prints "/0".
    const Serie serie[] = {{QVariant(), QString(), QString()},
                           {QStringLiteral("0"), QString(), QStringLiteral("/0")},
                           {QStringLiteral("B"), QStringLiteral("/B"), QStringLiteral("/B")}};
    for (const Serie &s : serie) {
        SCOPED_TRACE(s.valore.toString().toStdString());
        // The series comes from the settings when the record is compiled, not from the stored
        // document, which is why one saved invoice can serve all three cases.
        a.db().execute(QStringLiteral("UPDATE Parametri SET Serie_FATTUREVENDITAOLIO = ?"),
                       {s.valore});
        DocumentoStampa doc;
        ASSERT_TRUE(DocumentoVenditaOlio::compila(doc, a.db(), e.id, Descrizioni::Entrata));
        EXPECT_EQ(doc.SERIEDOC, s.entrata);
        ASSERT_TRUE(DocumentoVenditaOlio::compila(doc, a.db(), e.id, Descrizioni::Archivio));
        EXPECT_EQ(doc.SERIEDOC, s.archivio);
    }
    // Put back to none, so that no series enters the record compared with the golden file below.
    a.db().execute(QStringLiteral("UPDATE Parametri SET Serie_FATTUREVENDITAOLIO = NULL"));

    DocumentoStampa doc;
    ASSERT_TRUE(DocumentoVenditaOlio::compila(doc, a.db(), e.id, Descrizioni::Archivio));
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIO EXTRAVERGINE"));
    EXPECT_EQ(doc.DESCRIZIONE[2], QStringLiteral("OLIO EXTRAVERGINE Estratto a Freddo "));
    // Starts at a value no count can have, so the 0 below proves that compila wrote it.
    int mancanti = -1;
    ASSERT_TRUE(DocumentoVenditaOlio::compila(doc, a.db(), e.id, Descrizioni::Entrata, &mancanti));
    EXPECT_EQ(mancanti, 0);
    EXPECT_EQ(doc.DESCRIZIONE[1],
              QStringLiteral("OLIO EXTRAVERGINE da olive BIOLOGICHE LOTTO ST000001"));
    // The two spaces before LOTTO are expected: the mark ends with a space and the lot text begins
    // with one.
    EXPECT_EQ(doc.DESCRIZIONE[2], QStringLiteral("OLIO EXTRAVERGINE da olive BIOLOGICHE "
                                                 "Estratto a Freddo  LOTTO ST000002"));
    // Rows are counted from 1. After two rows, row 3 stays blank and the reference takes row 4.
    // The same rule explains the lower cap: with ten rows the reference lands on row 12.
    EXPECT_TRUE(doc.DESCRIZIONE[3].isEmpty());
    EXPECT_EQ(doc.DESCRIZIONE[4], b.rifDDT);
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("1 OLEIFICIO ROSSI SRL"));
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral("06049 - SPOLETO PG"));
    EXPECT_EQ(doc.Aliquota[2], QStringLiteral("4"));
    // The half kilogram typed into the draft is kept by the save and printed with a decimal comma.
    EXPECT_EQ(doc.Quantita[2], QStringLiteral("20,5"));

    // The printed totals are the stored ones.
    Stampa::CalcolaRiepilogoIVA(doc, false, false);
    // 100 x 5 + 20.5 x 4.5 = 592.25, plus 23.69 of VAT at 4, gives 615.94. The summary computes it
    // from the record and the next check compares it with what salva stored by its own route.
    EXPECT_EQ(doc.TOT_Fattura, QStringLiteral("615,94"));
    EXPECT_DOUBLE_EQ(
        campo(QStringLiteral("SELECT TotDoc FROM FattureVenditaOlio WHERE ID = ?"), {e.id})
            .toDouble(),
        615.94);
    // The layout is taken from the record as compiled for the entry and after the VAT summary has
    // filled in its totals, so both steps must come before this one.
    confrontaGolden(
        QStringLiteral("trade/golden/fattura_vendita_olio.txt"),
        Stampa::LayoutFatturaAccompagnatoria(doc, false).join(QLatin1Char('\n')).toUtf8());

    // A tank deleted since: the row is counted for the warning and loses its mark.
    a.db().execute(QStringLiteral("DELETE FROM Posture WHERE ID = 2"));
    // The record is compiled again without the tank. The oil type still prints because it is
    // stored with the row, while the mark is looked up in the tank and is lost with it.
    ASSERT_TRUE(DocumentoVenditaOlio::compila(doc, a.db(), e.id, Descrizioni::Archivio, &mancanti));
    EXPECT_EQ(mancanti, 1);
    EXPECT_EQ(doc.DESCRIZIONE[2], QStringLiteral("OLIO EXTRAVERGINE"));
    // An identifier with no document gives false.
    EXPECT_FALSE(DocumentoVenditaOlio::compila(doc, a.db(), 99, Descrizioni::Archivio));

    // A kind that is none of the three prints nothing and says why.
    DocumentoVenditaOlio::Testata t;
    t.tipoDoc = QStringLiteral("Nota");
    QString motivo;
    EXPECT_FALSE(DocumentoVenditaOlio::stampa(doc, t, true, &motivo));
    EXPECT_EQ(motivo, DocumentoVenditaOlio::MessaggioTipoNonValido);
}

namespace {

// Two stored documents of one number and date: invoice 1 (100 kg + 20 kg) and receipt 1 (10 kg).
class ArchivioVendita : public VenditaOlio
{
protected:
    void SetUp() override
    {
        // Must run first: the two saves below need the settings, the customer and the tanks it
        // prepares.
        VenditaOlio::SetUp();
        // The two rows share tank 1 and so one lot, the archive's first. The receipt takes the
        // second, which is why a row added later is expected to get the third.
        fattura =
            DocumentoVenditaOlio::salva(a.db(), bozza({riga(1, 100, 5, 1), riga(1, 20, 4.5, 1)}))
                .id;
        auto r = bozza({riga(2, 10, 12.2, 2)});
        r.tipoDoc = QStringLiteral("Ricevuta");
        // The draft proposed 2, following the invoice just stored. The receipt series is empty, so
        // both the number and its proposal are set to 1.
        r.numero = QStringLiteral("1");
        r.numeroProposto = 1;
        ricevuta = DocumentoVenditaOlio::salva(a.db(), r).id;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests below can rely on
        // both identifiers.
        ASSERT_GT(fattura, 0);
        ASSERT_GT(ricevuta, 0);
    }
    // Goes through the archive's own path, from the stored document to a draft ready for
    // correction. The identifier must exist, since the result of leggi is dereferenced without a
    // test.
    Bozza archiviata(qint64 id)
    {
        return ArchivioVenditaOlio::bozzaDa(*DocumentoVenditaOlio::leggi(a.db(), id));
    }
    double tot(const char *campoTot, qint64 id)
    {
        // A column name cannot be bound as a parameter, so it is placed into the text of the
        // query; the callers pass literals. Any numeric column of the header can be read this way.
        return campo(QStringLiteral("SELECT %1 FROM FattureVenditaOlio WHERE ID = ?")
                         .arg(QLatin1String(campoTot)),
                     {id})
            .toDouble();
    }
    qint64 fattura = 0, ricevuta = 0;
};

} // namespace

// The list's kilograms are summed by the document's identifier, so an invoice and a receipt of
// one number and date keep their own; only what differs is rewritten.
TEST_F(ArchivioVendita, TotOlioPerIdentificativo)
{
    a.db().execute(QStringLiteral("UPDATE FattureVenditaOlio SET TotOlio = NULL WHERE ID = ?"),
                   {fattura});
    // The result is the number of documents rewritten: the invoice, whose kilograms were cleared,
    // and not the receipt, whose value was already right. A second run finds nothing to do and
    // returns 0.
    EXPECT_EQ(ArchivioVenditaOlio::allineaTotOlio(a.db()), 1);
    EXPECT_DOUBLE_EQ(tot("TotOlio", fattura), 120);
    EXPECT_DOUBLE_EQ(tot("TotOlio", ricevuta), 10);
    EXPECT_EQ(ArchivioVenditaOlio::allineaTotOlio(a.db()), 0);
    EXPECT_EQ(ArchivioVenditaOlio::elenco(a.db()), (std::vector<qint64>{fattura, ricevuta}));
    // Invoice and receipt both have number 1, and the lookup answers with the invoice.
    EXPECT_EQ(ArchivioVenditaOlio::perNumero(a.db(), 1), fattura);
    EXPECT_FALSE(ArchivioVenditaOlio::perNumero(a.db(), 5));
}

// The shared list's footers sum the stored totals under their columns, the kilograms after
// TotOlio is realigned with the rows; its query lists both documents, the ID last.
TEST_F(ArchivioVendita, ListaPiediSottoLeColonne)
{
    // With the invoice's kilograms cleared, the 130 in the footer can only be reached if lista
    // realigns them before adding them up.
    a.db().execute(QStringLiteral("UPDATE FattureVenditaOlio SET TotOlio = NULL WHERE ID = ?"),
                   {fattura});
    const auto lista = ArchivioVenditaOlio::lista(a.db());
    const auto somma = [&](const char *campoTot) {
        return Formato::testoNumero(tot(campoTot, fattura) + tot(campoTot, ricevuta));
    };
    // One entry for each column, empty where there is nothing to sum. The invoice brings 590.00 +
    // 23.60 and the receipt, VAT included, 117.31 + 4.69, so the last three footers stand for
    // 707.31, 28.29 and 735.60.
    EXPECT_EQ(lista.piedi, (QStringList{QStringLiteral("Tot Doc :"),
                                        QStringLiteral("2"),
                                        {},
                                        {},
                                        QStringLiteral("130"),
                                        somma("TotImponibile"),
                                        somma("TotIVA"),
                                        somma("TotDoc")}));
    std::vector<qint64> id;
    auto st = a.db().query(lista.sql);
    while (st.next())
        id.push_back(st.value(QStringLiteral("ID")).toLongLong());
    EXPECT_EQ(id, (std::vector<qint64>{fattura, ricevuta}));
}

// A correction rewrites the totals and the rows' copies; a number held in the series is refused;
// a kind change moves the number into the new series.
TEST_F(ArchivioVendita, CorrezioniNellaSerie)
{
    auto b = archiviata(fattura);
    // Ticking VAT as included turns the rows' 590.00 from taxable amount into total, so the
    // correction has to recompute the amounts: 567.31 taxable, 590.00 in all.
    b.ivaInclusa = true;
    b.numero = QStringLiteral("5");
    b.data = QStringLiteral("16/11/2024");
    // Invoice 1 moved to 5 leaves 1–4 without a document: asked, "No" changes nothing.
    MessaggiScriptati m;
    {
        const QString domanda = QStringLiteral("Correggendo il numero 1 in 5 i numeri 1–4 "
                                               "restano senza documento. Continuare?");
        m.rispondiNo();
        const auto no = ArchivioVenditaOlio::correggi(a.db(), fattura, b, m);
        EXPECT_FALSE(no.salvato);
        // A refusal by the clerk is not an error: nothing is stored and the message is empty, so
        // there is nothing further to show.
        EXPECT_EQ(no.messaggio, QString());
        EXPECT_TRUE(m.contiene(domanda));
        // Still 2, so the number, like the rest, was left alone after the No.
        EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroFattura(a.db()), 2);
        m.rispondiSi();
        ASSERT_TRUE(ArchivioVenditaOlio::correggi(a.db(), fattura, b, m).salvato);
        EXPECT_TRUE(m.contiene(domanda));
    }
    EXPECT_DOUBLE_EQ(tot("TotImponibile", fattura), 567.31);
    EXPECT_DOUBLE_EQ(tot("TotDoc", fattura), 590.00);
    // Number and date are copied in the rows too, and a correction that touched only the header
    // would leave the two apart.
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "IDFattura = ? AND NFattura = 5 AND Data = ?"),
                    {fattura, QDate(2024, 11, 16)})
                  .toLongLong(),
              2);
    EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroFattura(a.db()), 6);

    // The receipt turned into an invoice takes number 5, held by the invoice: refused.
    auto r = archiviata(ricevuta);
    r.tipoDoc = QStringLiteral("Fattura");
    r.numero = QStringLiteral("5");
    // The date is that of invoice 5, so the date order is respected and the number already held is
    // what causes the refusal.
    r.data = QStringLiteral("16/11/2024");
    const auto rifiutata = ArchivioVenditaOlio::correggi(a.db(), ricevuta, r);
    EXPECT_FALSE(rifiutata.salvato);
    EXPECT_FALSE(rifiutata.messaggio.isEmpty());
    EXPECT_EQ(
        campo(QStringLiteral("SELECT TipoDoc FROM FattureVenditaOlio WHERE ID = ?"), {ricevuta}),
        QStringLiteral("Ricevuta"));
    // The receipt is still number 1 of its own series: a refused change of kind does not release
    // the old number.
    EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroRicevuta(a.db()), 2);

    // As invoice 6 it moves: the receipt series frees 1, the invoice series holds 6.
    r.numero = QStringLiteral("6");
    // Number 6 is the next of the invoice series, so the move leaves no gap there.
    ASSERT_TRUE(ArchivioVenditaOlio::correggi(a.db(), ricevuta, r).salvato);
    EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroRicevuta(a.db()), 1);
    EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroFattura(a.db()), 7);
}

// Rows added (with the entry's lot rule) and removed store the totals each time; an exported
// document is neither changed nor deleted.
TEST_F(ArchivioVendita, RigheTotaliEDocumentoEsportato)
{
    // Without a lot of its own. Lots 1 and 2 belong to the invoice and the receipt, so this row
    // draws 3, even though the receipt also sells from tank 2.
    Riga nuova = riga(2, 50, 6);
    ASSERT_TRUE(ArchivioVenditaOlio::aggiungiRiga(a.db(), fattura, nuova).salvato);
    auto d = DocumentoVenditaOlio::leggi(a.db(), fattura);
    ASSERT_EQ(d->righe.size(), 3u);
    EXPECT_EQ(d->righe[2].lotto, QStringLiteral("ST000003"));
    EXPECT_TRUE(d->righe[2].immediata);
    // The added 50 x 6 = 300 takes the taxable amount from 590 to 890 and the kilograms from 120
    // to 170.
    EXPECT_DOUBLE_EQ(tot("TotImponibile", fattura), 890);
    EXPECT_DOUBLE_EQ(tot("TotOlio", fattura), 170);
    // Takes away 100 x 5 = 500, leaving 390 taxable and, with 4% added, 405.60 in total. The row
    // is addressed by its stored identifier, read from the document beforehand.
    ASSERT_TRUE(ArchivioVenditaOlio::eliminaRiga(a.db(), fattura, d->righe[0].id).salvato);
    EXPECT_DOUBLE_EQ(tot("TotImponibile", fattura), 390);
    EXPECT_DOUBLE_EQ(tot("TotDoc", fattura), 405.6);

    a.db().execute(QStringLiteral("UPDATE FattureVenditaOlio SET FLAG_EXPORT = 1 WHERE ID = ?"),
                   {fattura});
    // The correction is otherwise acceptable, so the refusal is due to the export flag.
    auto b = archiviata(fattura);
    b.aliquota = QStringLiteral("22");
    EXPECT_EQ(ArchivioVenditaOlio::correggi(a.db(), fattura, b).messaggio,
              DocumentoVenditaOlio::MessaggioEsportato);
    EXPECT_EQ(ArchivioVenditaOlio::aggiungiRiga(a.db(), fattura, nuova).messaggio,
              DocumentoVenditaOlio::MessaggioEsportato);
    EXPECT_EQ(ArchivioVenditaOlio::elimina(a.db(), fattura).messaggio,
              DocumentoVenditaOlio::MessaggioEsportato);
    // The rate is still 4 and the rows are still two (three less the one removed), so the refused
    // calls changed nothing.
    EXPECT_DOUBLE_EQ(tot("Aliq", fattura), 4);
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "IDFattura = ?"),
                    {fattura})
                  .toLongLong(),
              2);
}

// Deleting an invoice removes its rows, releases its number and frees the transport documents it
// took, together.
TEST_F(ArchivioVendita, EliminazioneLiberaNumeroEDDT)
{
    const int ddt = a.ddt(QStringLiteral("CE"));
    // The link is written by hand in both its parts, the invoiced flag and the invoice's
    // identifier, since deletion has to undo the two together.
    a.db().execute(QStringLiteral("UPDATE \"DDT Vendita Olio\" SET Fatturato = 1, IDFattura = ? "
                                  "WHERE ID = ?"),
                   {fattura, ddt});
    ASSERT_TRUE(ArchivioVenditaOlio::elimina(a.db(), fattura).salvato);
    EXPECT_FALSE(DocumentoVenditaOlio::leggi(a.db(), fattura));
    EXPECT_EQ(campo(QStringLiteral("SELECT COUNT(*) FROM FattureVenditaOlio_Tab WHERE "
                                   "IDFattura = ?"),
                    {fattura})
                  .toLongLong(),
              0);
    EXPECT_EQ(
        campo(QStringLiteral("SELECT Fatturato FROM \"DDT Vendita Olio\" WHERE ID = ?"), {ddt})
            .toLongLong(),
        0);
    // Null rather than just unflagged: an identifier left here would go on pointing to a deleted
    // invoice, and it would still count when salva picks the next identifier.
    EXPECT_TRUE(
        campo(QStringLiteral("SELECT IDFattura FROM \"DDT Vendita Olio\" WHERE ID = ?"), {ddt})
            .isNull());
    // The deleted invoice was the only one, so its series starts again from 1, while the receipt
    // stays in the list.
    EXPECT_EQ(NumerazioneVenditaOlio::GetNumeroFattura(a.db()), 1);
    EXPECT_EQ(ArchivioVenditaOlio::elenco(a.db()), (std::vector<qint64>{ricevuta}));
}
