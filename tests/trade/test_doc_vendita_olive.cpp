// Olive sale documents: the checks, the totals as the print engine makes them, the numbering
// (proposal, a number taken meanwhile, release on delete), the print record of the stored row,
// and the window offscreen (modes, store before print, cancel, caption, text limits).
#include "tanks/ArchivioPosture.h"
#include "trade/CorsaAltraPostazione.h"

#include "trade/DocVenditaOlive.h"
#include "trade/ui/FrmDocVenditaOlive.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/ui/SceltaCliente.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Base fixture of the document tests. Googletest builds a new instance for each test, so numbers
// and ids start again from 1 and no test relies on rows left by another. The window fixture and
// the two-workstation fixture derive from it.
class DocOlive : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Customers are cleared first, so 7 and 8 are the only codes that exist. The check test
        // relies on this when it expects 99 to be refused.
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 7},
                     {QStringLiteral("RagioneS"), QStringLiteral("FRANTOIO BIANCHI")},
                     {QStringLiteral("Indirizzo"), QStringLiteral("VIA DEI MULINI 4")},
                     {QStringLiteral("Cap"), QStringLiteral("06034")},
                     {QStringLiteral("Citta"), QStringLiteral("FOLIGNO")},
                     {QStringLiteral("Prov"), QStringLiteral("PG")},
                     {QStringLiteral("CF"), QStringLiteral("BNCLRA70B41D653X")},
                     {QStringLiteral("PIVA"), QStringLiteral("09876543210")},
                     {QStringLiteral("Destinazione Merci"), QStringLiteral("STABILIMENTO 2")}});
        // Customer 8 has a code and a name and nothing else. The print record test uses it to see
        // how the addressee lines come out when address, postcode, town and province are missing.
        a.inserisci(QStringLiteral("Clienti Esterni"),
                    {{QStringLiteral("Codice"), 8},
                     {QStringLiteral("RagioneS"), QStringLiteral("AZIENDA SENZA SEDE")}});
        // The season goes both into the table and into the current context, so the two agree
        // whichever one is read. The date checks depend on it: 15/11/2023 and 02/01/2026 are
        // refused because they fall outside 2024/2025.
        a.db().execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025'"));
        ContestoParametri::corrente().imposta(QStringLiteral("CampagnaOlearia"),
                                              QStringLiteral("2024/2025"));
    }

    // Builds a document that passes every check, so a test changes only the field it is about. The
    // figures are chosen to show parsing and rounding: "1.500" is one thousand five hundred, and
    // 0,456 has a third decimal that must round to 0,46. Carrier, packages, appearance and notes
    // are left unset.
    static DocVenditaOlive::Documento documento(const QString &numero = QStringLiteral("1"),
                                                const QString &data = QStringLiteral("15/11/2024"))
    {
        DocVenditaOlive::Documento d;
        d.numero = numero;
        d.data = data;
        d.ora = QStringLiteral("10:30:00");
        d.codiceCliente = QStringLiteral("7");
        d.destinazione = QStringLiteral("STABILIMENTO 2");
        d.descrizione = QStringLiteral("OLIVE MORAIOLO");
        d.quantita = QStringLiteral("1.500");
        d.prezzo = QStringLiteral("0,456");
        d.aliquota = QStringLiteral("10");
        d.trasporto = QStringLiteral("MITTENTE");
        return d;
    }
    qint64 conta(const QString &sql) { return a.db().scalar(sql).toLongLong(); }
    // Lists the numbers in use, read from the table that the invoice family names for this
    // document type. Tests compare the whole list, so a gap or an extra number shows up as well as
    // a wrong one.
    std::vector<qint32> numeri()
    {
        return CorsaAltraPostazione::numeri(
            a.db(), Progressivi::tabellaFamiglia(Progressivi::Famiglia::Fattura,
                                                 QStringLiteral("DocVenditaOlive")));
    }

    ArchivioPosture a;
};

} // namespace

TEST_F(DocOlive, ControlloInOrdineConISuoiMessaggi)
{
    // Number 1 dated 20/11/2024 sets the lower limit for the date of later documents. The cases
    // below start from 21/11/2024, so only a case that changes the date can fall foul of it.
    ASSERT_TRUE(DocVenditaOlive::salva(
                    a.db(), documento(QStringLiteral("1"), QStringLiteral("20/11/2024")), 1)
                    .salvato);
    struct Caso
    {
        const char *nome;
        // Spoils one field of a valid document, so the message that comes back can only be due to
        // that field.
        std::function<void(DocVenditaOlive::Documento &)> cambia;
        // Start of the expected message. Empty means the document must be accepted.
        QString messaggio;
    };
    using D = DocVenditaOlive::Documento;
    // Some cases sit close together on purpose. A quantity of "1.500" passes because the dot
    // groups thousands, while "12,5" and "0,5" fail because the comma makes a fraction. An empty
    // price is accepted but "0,4x" is not. A destination of two blanks counts as empty. The date
    // 15/11/2023 is also earlier than the stored document, yet the season message is expected, so
    // the season is checked before the order of dates.
    const std::vector<Caso> casi = {
        {"valido", [](D &) {}, {}},
        {"numero vuoto", [](D &d) { d.numero.clear(); }, QStringLiteral("Numero non valido!")},
        {"numero testo", [](D &d) { d.numero = QStringLiteral("A1"); },
         QStringLiteral("Numero non valido!")},
        {"numero zero", [](D &d) { d.numero = QStringLiteral("0"); },
         QStringLiteral("Numero non valido!")},
        {"data fuori campagna", [](D &d) { d.data = QStringLiteral("15/11/2023"); },
         QStringLiteral("Data Documento non valida!")},
        {"data anno dopo", [](D &d) { d.data = QStringLiteral("02/01/2026"); },
         QStringLiteral("Data Documento non valida!")},
        {"data inesistente", [](D &d) { d.data = QStringLiteral("31/02/2025"); },
         QStringLiteral("Data Documento non valida!")},
        {"ora", [](D &d) { d.ora = QStringLiteral("25:10"); },
         QStringLiteral("Ora Documento non valida!")},
        {"cliente vuoto", [](D &d) { d.codiceCliente.clear(); },
         QStringLiteral("Selezionare destinatario")},
        {"cliente inesistente", [](D &d) { d.codiceCliente = QStringLiteral("99"); },
         QStringLiteral("Selezionare destinatario")},
        {"destinazione", [](D &d) { d.destinazione = QStringLiteral("  "); },
         QStringLiteral("Inserire la destinazione merci")},
        {"quantita frazione", [](D &d) { d.quantita = QStringLiteral("0,5"); },
         QStringLiteral("Quantità non valida")},
        {"quantita decimali", [](D &d) { d.quantita = QStringLiteral("12,5"); },
         QStringLiteral("Quantità non valida")},
        {"quantita testo", [](D &d) { d.quantita = QStringLiteral("dieci"); },
         QStringLiteral("Quantità non valida")},
        {"quantita zero", [](D &d) { d.quantita = QStringLiteral("0"); },
         QStringLiteral("Quantità non valida")},
        {"quantita con migliaia", [](D &d) { d.quantita = QStringLiteral("1.500"); }, {}},
        {"prezzo testo", [](D &d) { d.prezzo = QStringLiteral("0,4x"); },
         QStringLiteral("Prezzo unitario non valido: scrivere un numero, per esempio 0,85.")},
        {"prezzo vuoto vale 0", [](D &d) { d.prezzo.clear(); }, {}},
        {"aliquota testo", [](D &d) { d.aliquota = QStringLiteral("dieci"); },
         QStringLiteral("Aliquota IVA non valida: scrivere un numero, per esempio 10.")},
        {"prima dell'ultimo", [](D &d) { d.data = QStringLiteral("18/11/2024"); },
         QStringLiteral("La data del documento non può essere anteriore al 20/11/2024")},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh copy for each case, so a change made by one does not leak into the next. Number
        // 2 is free, since only 1 is stored.
        D d = documento(QStringLiteral("2"), QStringLiteral("21/11/2024"));
        c.cambia(d);
        // The last argument says the document is new, which is what brings in the comparison with
        // the latest stored date.
        const QString msg = DocVenditaOlive::controllo(a.db(), d, true);
        // An accepted document must give an exactly empty message. For a refusal only the
        // beginning is compared, so text that follows it in the message does not break the test.
        if (c.messaggio.isEmpty())
            EXPECT_EQ(msg, QString());
        else
            EXPECT_TRUE(msg.startsWith(c.messaggio)) << msg.toStdString();
    }
    // A stored document keeps its place: the date rule is for new ones only.
    D vecchio = documento(QStringLiteral("2"), QStringLiteral("18/11/2024"));
    EXPECT_EQ(DocVenditaOlive::controllo(a.db(), vecchio, false), QString());
}

// Checks the arithmetic alone: nothing is stored and the customer plays no part.
TEST_F(DocOlive, TotaliDelMotoreDiStampa)
{
    struct Caso
    {
        QString quantita, prezzo, aliquota;
        double imponibile, iva, totale;
    };
    // The price rounds to two decimals; the VAT of the rounded taxable amount; the total their
    // sum, never the sum of the unrounded figures.
    const std::vector<Caso> casi = {
        {QStringLiteral("1.500"), QStringLiteral("0,456"), QStringLiteral("10"), 690, 69, 759},
        {QStringLiteral("3"), QStringLiteral("0,35"), QStringLiteral("22"), 1.05, 0.23, 1.28},
        {QStringLiteral("7"), QStringLiteral("0,33"), QStringLiteral("8,8"), 2.31, 0.2, 2.51},
        {QStringLiteral("100"), QString(), QStringLiteral("10"), 0, 0, 0},
        {QStringLiteral("100"), QStringLiteral("1"), QString(), 100, 0, 100},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE((c.quantita + QLatin1Char('|') + c.prezzo + QLatin1Char('|') + c.aliquota)
                         .toStdString());
        // Only quantity, price and rate matter here. The other fields stay those of the valid
        // document.
        DocVenditaOlive::Documento d = documento();
        d.quantita = c.quantita;
        d.prezzo = c.prezzo;
        d.aliquota = c.aliquota;
        // First case traced: 0,456 becomes 0.46, 1500 x 0.46 is 690, 10% of that is 69, and the
        // total is 759. With the unrounded price the taxable amount would be 684. In the third,
        // 8,8% of 2.31 is 0.20328, kept as 0.20, so the total is 2.51. An empty price or rate
        // counts as 0.
        const auto t = DocVenditaOlive::totali(d);
        // This comparison tolerates only the last few bits of a double, so an amount left
        // unrounded, such as 0.231 in place of 0.23, fails.
        EXPECT_DOUBLE_EQ(t.imponibile, c.imponibile);
        EXPECT_DOUBLE_EQ(t.iva, c.iva);
        EXPECT_DOUBLE_EQ(t.documento, c.totale);
        // Adding two amounts in binary can miss the rounded total by a tiny error, hence a
        // tolerance here, far below one cent.
        EXPECT_NEAR(t.documento, t.imponibile + t.iva, 1e-9);
    }
}

TEST_F(DocOlive, SalvataggioScriveOgniColonnaETotaliComeStampati)
{
    const auto e = DocVenditaOlive::salva(a.db(), documento(), 1);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    EXPECT_EQ(e.id, 1);
    // The whole row is checked by a single count: one wrong column makes it 0. The price must be
    // stored already rounded, 0.46 and not the typed 0.456, otherwise 1500 x price would not give
    // the stored 690.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE Id = 1 AND"
                                   " TipoDoc = 'Fattura' AND Numero = 1 AND ClienteId = 7 AND"
                                   " Quantita = 1500 AND PrezzoUnitario = 0.46 AND"
                                   " TotaleImponibile = 690 AND TotaleIVA = 69 AND"
                                   " TotaleDocumento = 759")),
              1);
    // Every column written.
    auto st = a.db().query(QStringLiteral("SELECT * FROM DocVenditaOlive WHERE Id = 1"));
    ASSERT_TRUE(st.next());
    // Several of these were never filled in by the test document, such as notes, packages and
    // carrier. They must still be stored as a value and not as null.
    for (const QString &campo :
         {QStringLiteral("Data"), QStringLiteral("Ora"), QStringLiteral("Descrizione"),
          QStringLiteral("Aliquota"), QStringLiteral("Note"), QStringLiteral("NumeroColli"),
          QStringLiteral("AspettoBeni"), QStringLiteral("DestinazioneMerci"),
          QStringLiteral("Trasporto"), QStringLiteral("Vettore")}) {
        SCOPED_TRACE(campo.toStdString());
        EXPECT_FALSE(st.value(campo).isNull());
    }
    // The printed record recomputes the same totals from row 1.
    DocumentoStampa doc;
    // The record is filled from the stored row, not from the document in memory, so this also
    // proves that what was saved is enough to print.
    ASSERT_TRUE(DocVenditaOlive::compila(doc, a.db(), 1));
    // The totals of the record are worked out by this call, so it has to come after the record is
    // filled and before they are read.
    Stampa::CalcolaRiepilogoIVA(doc, false, false);
    EXPECT_EQ(doc.TOT_Fattura.trimmed(), QStringLiteral("759,00"));
    EXPECT_EQ(doc.Tot_IVA.trimmed(), QStringLiteral("69,00"));
}

TEST_F(DocOlive, NumeriProposteOccupatiELiberati)
{
    EXPECT_EQ(DocVenditaOlive::prossimoNumero(a.db()), 1);
    // The last argument is the number that had been proposed. When it equals the document's
    // number, the user accepted the proposal and the store may move it on. When they differ, the
    // number was typed and is either taken as it is or refused.
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(), 1).salvato);
    EXPECT_EQ(DocVenditaOlive::prossimoNumero(a.db()), 2);

    // Proposed 2, but another workstation stored 2 meanwhile: the document takes 3 and says so.
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(QStringLiteral("2")), 2).salvato);
    // Same number and same proposal as the store just before, so 2 is now held. The document moves
    // to 3, and the message must not be empty because the user saw another number on screen.
    const auto mosso = DocVenditaOlive::salva(a.db(), documento(QStringLiteral("2")), 2);
    ASSERT_TRUE(mosso.salvato);
    EXPECT_EQ(mosso.numero, 3);
    EXPECT_FALSE(mosso.messaggio.isEmpty());

    // A typed number already held is refused, nothing written.
    const auto rifiutato = DocVenditaOlive::salva(a.db(), documento(QStringLiteral("1")), 4);
    EXPECT_FALSE(rifiutato.salvato);
    EXPECT_FALSE(rifiutato.messaggio.isEmpty());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")), 3);

    // Deleting the last releases its number for the next document.
    ASSERT_TRUE(DocVenditaOlive::elimina(a.db(), mosso.id));
    // With 3 deleted the highest number held is 2, so 3 is proposed again.
    EXPECT_EQ(DocVenditaOlive::prossimoNumero(a.db()), 3);
    const auto ancora = DocVenditaOlive::salva(a.db(), documento(QStringLiteral("3")), 3);
    EXPECT_TRUE(ancora.salvato);
    EXPECT_EQ(ancora.numero, 3);
    // Deleting an id that does not exist reports failure.
    EXPECT_FALSE(DocVenditaOlive::elimina(a.db(), 999));
}

// The second store comes from a connection that still believes 1 is free. Both number and id must
// be settled against what the other connection has already written, so the document ends up with
// number 2 and id 2.
TEST_F(DocOlive, DueConnessioniNonPrendonoLoStessoNumeroNeLoStessoId)
{
    auto altra = db::Database::open(a.db().path());
    ASSERT_TRUE(DocVenditaOlive::salva(*altra, documento(QStringLiteral("1")), 1).salvato);
    const auto e = DocVenditaOlive::salva(a.db(), documento(QStringLiteral("1")), 1);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 2);
    EXPECT_EQ(e.id, 2);
}

// Two workstations on one archive: B's run of 1-2 taken back after A's new document was proposed
// 3 (CasoVuoto), the question asked before the store as the window asks it.
class VuotiDocOlive : public DocOlive, public ::testing::WithParamInterface<CasoVuoto>
{
};

TEST_P(VuotiDocOlive, PropostoDopoIlRitiroEDigitatoOltreIlProssimo)
{
    const CasoVuoto &c = GetParam();
    // Declared before the run that works through it, so the connection is destroyed after it.
    auto altra = db::Database::open(a.db().path());
    CorsaAltraPostazione corsa(*altra, DocVenditaOlive::serie(*altra), QDate(2024, 11, 15), 2);
    // The proposal must be read while the other workstation still holds 1 and 2, which makes it 3.
    // Taking the run back afterwards leaves the proposal out of date, and that is the situation
    // under test.
    const qint32 proposto = DocVenditaOlive::prossimoNumero(a.db());
    ASSERT_EQ(proposto, 3);
    corsa.ritira();
    const DocVenditaOlive::Documento d = documento(c.numero(proposto));
    // The answer is queued before the call, because the question is put and answered inside it.
    c.rispondi(a.messaggi);
    const CorsaStampa::Inizio inizio =
        DocVenditaOlive::chiediNumero(a.db(), d, proposto, a.messaggi);
    c.controllaDomanda(a.messaggi);
    // A first number of 0 in the case stands for a refusal: the store must not go ahead.
    EXPECT_EQ(inizio.prosegui, c.primo != 0);
    EXPECT_EQ(inizio.prossimo, c.prossimo);
    if (inizio.prosegui) {
        const auto e = DocVenditaOlive::salva(a.db(), d, proposto);
        ASSERT_TRUE(e.salvato);
        EXPECT_EQ(e.numero, c.primo);
        // The notice that another number was given "instead of 3" is due only when the proposal
        // was accepted and then moved. A typed number is stored as typed, so there is nothing to
        // tell.
        EXPECT_EQ(e.messaggio.contains(QStringLiteral("invece del 3")), !c.digitato);
    }
    // Checked after a refusal too, where it proves that nothing was written.
    EXPECT_EQ(numeri(), c.numeri());
}

// Each entry of CasiVuoto runs as a separate test on its own fixture, named by nomeCasoVuoto.
INSTANTIATE_TEST_SUITE_P(Casi, VuotiDocOlive, ::testing::ValuesIn(CasiVuoto), nomeCasoVuoto);

TEST_F(DocOlive, RecordDiStampaDalDocumentoSalvato)
{
    // Clears the mill's details so the row inserted next is the only one the sender lines can come
    // from.
    a.db().execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    a.inserisci(QStringLiteral("InfoFrantoio"),
                {{QStringLiteral("RagioneSociale"), QStringLiteral("OLEIFICIO DEL COLLE")},
                 {QStringLiteral("Indirizzo"), QStringLiteral("VIA ALTA 1")},
                 {QStringLiteral("Cap"), QStringLiteral("06049")},
                 {QStringLiteral("Sede"), QStringLiteral("SPOLETO")},
                 {QStringLiteral("Prov"), QStringLiteral("PG")},
                 {QStringLiteral("PIVA"), QStringLiteral("01234567890")}});
    auto d = documento();
    // The customer without an address replaces customer 7, to test the addressee lines with
    // missing data.
    d.codiceCliente = QStringLiteral("8");
    d.vettore = QStringLiteral("TRASPORTI ROSSI");
    d.trasporto = QStringLiteral("VETTORE");
    d.colli = QStringLiteral("3");
    d.aspettoBeni = QStringLiteral("CASSONI");
    d.note = QStringLiteral("CONSEGNA AL MATTINO");
    const auto e = DocVenditaOlive::salva(a.db(), d, 1);
    ASSERT_TRUE(e.salvato);
    DocumentoStampa doc;
    ASSERT_TRUE(DocVenditaOlive::compila(doc, a.db(), e.id));
    EXPECT_EQ(doc.Mittente_Riga1, QStringLiteral("OLEIFICIO DEL COLLE"));
    // Postcode, town and province are joined into one line with single blanks.
    EXPECT_EQ(doc.Mittente_Riga3, QStringLiteral("06049 SPOLETO PG"));
    EXPECT_EQ(doc.Mittente_Riga5, QString());
    EXPECT_EQ(doc.Destinatario_Riga1, QStringLiteral("8 AZIENDA SENZA SEDE"));
    EXPECT_EQ(doc.Destinatario_Riga2, QString());
    // With postcode, town and province all missing, the fixed separators of the line remain. The
    // blanks are part of the expected text.
    EXPECT_EQ(doc.Destinatario_Riga3, QStringLiteral(" -  "));
    EXPECT_EQ(doc.NDOC, QStringLiteral("1"));
    EXPECT_EQ(doc.DataDoc, QStringLiteral("15/11/2024"));
    // The goods line is at index 1, not 0. The quantity prints as a plain 1500, without the
    // thousands dot it was typed with.
    EXPECT_EQ(doc.Quantita[1], QStringLiteral("1500"));
    EXPECT_EQ(doc.DESCRIZIONE[1], QStringLiteral("OLIVE MORAIOLO"));
    EXPECT_EQ(doc.UM[1], QStringLiteral("K.G."));
    EXPECT_EQ(doc.PrezzoU[1], QStringLiteral("0,46"));
    EXPECT_EQ(doc.Aliquota[1], QStringLiteral("10"));
    EXPECT_EQ(doc.Vettore, QStringLiteral("TRASPORTI ROSSI"));
    EXPECT_EQ(doc.NColli, QStringLiteral("3"));
    EXPECT_EQ(doc.AspettoBeni, QStringLiteral("CASSONI"));
    EXPECT_EQ(doc.Annotazioni, QStringLiteral("CONSEGNA AL MATTINO"));
    EXPECT_EQ(doc.SERIEDOC, QString());
    EXPECT_EQ(doc.CAUSALE, QString());
}

// --- the window ---

namespace {

class FinestraOlive : public DocOlive
{
protected:
    void SetUp() override
    {
        // The base setup has to be called by hand because this override hides it. Without it the
        // customers and the season would be missing.
        DocOlive::SetUp();
        Stampa::servizi().stampanti = &stampanti;
        Stampa::servizi().anteprima = &anteprima;
    }
    void TearDown() override
    {
        // The print services keep plain pointers to members of this fixture. They are cleared here
        // because the members are destroyed right after, and the pointers would be left dangling.
        Stampa::servizi().stampanti = nullptr;
        Stampa::servizi().anteprima = nullptr;
    }
    // Fills the form as a user would, leaving the number and date proposed by the window. Setting
    // text from code does not make a line edit emit editingFinished, so confirming the customer
    // and computing the totals are called directly. The figures give 200 x 0,80 = 160, plus 16
    // VAT, 176 in all.
    static void compila(FrmDocVenditaOlive &f)
    {
        f.Cliente->txtcodice()->setText(QStringLiteral("7"));
        f.Cliente->conferma();
        f.TxtDescrizione->setText(QStringLiteral("OLIVE LECCINO"));
        f.TxtQuantita->setText(QStringLiteral("200"));
        f.TxtPrezzoUnitario->setText(QStringLiteral("0,80"));
        f.TxtAliquotaIVA->setText(QStringLiteral("10"));
        f.CalcolaTotali();
    }

    StampantiFinte stampanti;
    AnteprimaFinta anteprima;
};

} // namespace

TEST_F(FinestraOlive, ArchivioVuotoPoiNuovoSalvaStampa)
{
    FrmDocVenditaOlive f;
    // Takes the size the layout asks for, so the later check against a 1366 x 768 screen measures
    // the window's real need.
    f.resize(f.sizeHint());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vendita Olive"));
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Archivio vuoto"));
    // With no document there is nothing to edit, delete, print or move to, and no edit to save or
    // cancel.
    for (QPushButton *p : {f.CmdModifica, f.CmdElimina, f.CmdStampa, f.CmdPrecedente,
                           f.CmdSuccessivo, f.CmdSalva, f.CmdAnnulla})
        EXPECT_FALSE(p->isEnabled()) << p->objectName().toStdString();
    // F10 on an empty archive stops at the number.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Numero non valido!")));

    f.CmdNuovo->click();
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Inserimento);
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Inserimento"));
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(f.TxtData->text(), QStringLiteral("15/11/2024"));
    EXPECT_TRUE(f.FrameDati->isEnabled());
    // Close is locked while inserting: the way out is to save or to cancel.
    EXPECT_FALSE(f.CmdChiudi->isEnabled());
    compila(f);
    // Leaving the customer takes its destination.
    EXPECT_EQ(f.TxtDestinazioneMerci->text(), QStringLiteral("STABILIMENTO 2"));
    EXPECT_EQ(f.TxtCitta->text(), QStringLiteral("FOLIGNO"));
    EXPECT_EQ(f.TxtTotaleDocumento->text(), QStringLiteral("176,00"));
    fotografa(&f, QStringLiteral("FrmDocVenditaOlive"));
    EXPECT_LE(f.frameGeometry().width(), 1366);
    EXPECT_LE(f.frameGeometry().height(), 768);

    // "Stampa" in insert mode stores first, then previews the stored document.
    f.CmdStampa->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE Numero = 1 AND"
                                   " Quantita = 200 AND TotaleDocumento = 176")),
              1);
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Consulta);
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 1 di 1"));
    EXPECT_EQ(anteprima.mostrati.size(), 1);

    // A second one through "Salva ", then the moves.
    f.CmdNuovo->click();
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("2"));
    compila(f);
    f.CmdSalva->click();
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 2 di 2"));
    f.CmdPrecedente->click();
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 1 di 2"));
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("1"));
    // Already on the first document, so this move must leave it where it is. The same is tried at
    // the other end with two moves forward from document 1 of 2.
    f.CmdPrecedente->click();
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 1 di 2"));
    f.CmdSuccessivo->click();
    f.CmdSuccessivo->click();
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 2 di 2"));
}

TEST_F(FinestraOlive, RifiutoNonStampaEAnnullaNonScrive)
{
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(), 1).salvato);
    FrmDocVenditaOlive f;
    // The window opens on the stored document without any click.
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 1 di 1"));
    // The stored price shown rounded, the totals worked out.
    EXPECT_EQ(f.TxtPrezzoUnitario->text(), QStringLiteral("0,46"));
    EXPECT_EQ(f.TxtTotaleDocumento->text(), QStringLiteral("759,00"));

    f.CmdNuovo->click();
    compila(f);
    // Set after the form is filled, so the quantity is the only thing wrong with the document.
    f.TxtQuantita->setText(QStringLiteral("12,5"));
    f.CmdStampa->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Quantità non valida")));
    // The refused store must also stop the print, and the window stays in insert mode so the typed
    // data can be corrected.
    EXPECT_TRUE(anteprima.mostrati.isEmpty());
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Inserimento);
    f.CmdAnnulla->click();
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Consulta);
    // Cancel goes back to the stored document that was on screen before the insert.
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("1"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")), 1);
}

// The window with two workstations: the number proposed before another workstation's take-back,
// retyped past the series' next number, is asked about; No leaves the document unstored and the
// box offers the next number, which is then stored as proposed.
TEST_F(FinestraOlive, NumeroDigitatoOltreIlProssimoChiestoELaCasellaOffreIlProssimo)
{
    auto altra = db::Database::open(a.db().path());
    CorsaAltraPostazione corsa(*altra, DocVenditaOlive::serie(*altra), QDate(2024, 11, 15), 2);
    FrmDocVenditaOlive f;
    f.resize(f.sizeHint());
    f.show();
    // The insert starts while 1 and 2 are still held, so 3 is proposed. After the take-back the
    // next number is 1, and the typed 5 would leave 1 to 4 empty.
    f.CmdNuovo->click();
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("3"));
    compila(f);
    corsa.ritira();
    f.TxtNumero->setText(QStringLiteral("5"));
    a.messaggi.rispondiNo();
    f.CmdSalva->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il prossimo numero è 1: iniziando da 5 i "
                                                   "numeri 1–4 restano senza documento. "
                                                   "Continuare?")));
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Inserimento);
    EXPECT_EQ(f.TxtNumero->text(), QStringLiteral("1"));
    fotografa(&f, QStringLiteral("FrmDocVenditaOlive_prossimo"));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")), 0);
    // No answer is queued this time: the box now holds the next number, so storing it leaves no
    // gap to ask about.
    f.CmdSalva->click();
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Consulta);
    EXPECT_EQ(numeri(), std::vector<qint32>{1});
}

TEST_F(FinestraOlive, ModificaCorreggeNumeroEEliminazioneLoLibera)
{
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(QStringLiteral("1")), 1).salvato);
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(QStringLiteral("2")), 2).salvato);
    FrmDocVenditaOlive f;
    // With several documents the window opens on the last one.
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 2 di 2"));
    f.CmdModifica->click();
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Modifica"));
    // A number held by the other document is refused.
    f.TxtNumero->setText(QStringLiteral("1"));
    f.CmdSalva->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Il numero 1 è già usato")));
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Modifica);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE Numero = 2")), 1);
    // The document gives up its own 2 when it moves to 5, so the gap to confirm is 2 to 4. Number
    // 1 is still held by the other document.
    f.TxtNumero->setText(QStringLiteral("5"));
    f.TxtQuantita->setText(QStringLiteral("100"));
    a.messaggi.rispondiSi();
    f.CmdSalva->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Correggendo il numero 2 in 5 i numeri 2–4 "
                                                   "restano senza documento. Continuare?")));
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Consulta);
    // The row keeps id 2 although its number changes, so this is an update and not a new document.
    // The total is worked out again: 100 x 0.46 = 46, plus 4.60 VAT, 50.60.
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE Id = 2 AND"
                                   " Numero = 5 AND Quantita = 100 AND TotaleDocumento = 50.6")),
              1);
    EXPECT_EQ(DocVenditaOlive::prossimoNumero(a.db()), 6);

    // Answering No must leave both documents in place. The same click with Yes then deletes the
    // one on screen.
    a.messaggi.rispondiNo();
    f.CmdElimina->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")), 2);
    a.messaggi.rispondiSi();
    f.CmdElimina->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Confermi eliminazione ?")));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive")), 1);
    // The next number follows the highest one still held. With 5 gone only 1 is left, so it drops
    // from 6 to 2.
    EXPECT_EQ(DocVenditaOlive::prossimoNumero(a.db()), 2);
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Documento 1 di 1"));
    a.messaggi.rispondiSi();
    f.CmdElimina->click();
    EXPECT_TRUE(a.messaggi.contiene(QStringLiteral("Confermi eliminazione ?")));
    EXPECT_EQ(f.LblStato->text(), QStringLiteral("Archivio vuoto"));
    // Once the last document is deleted, the fields must not keep showing its data.
    EXPECT_TRUE(f.TxtNumero->text().isEmpty());
}

TEST_F(FinestraOlive, SansificioETestiLimitati)
{
    a.db().execute(QStringLiteral("UPDATE Parametri SET Sansificio = 1"));
    // Set before the window is built, because the title is checked right after construction.
    ContestoParametri::corrente().imposta(QStringLiteral("Sansificio"), true);
    FrmDocVenditaOlive f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Vendita Sansa"));
    EXPECT_EQ(f.TxtDescrizione->maxLength(), 250);
    EXPECT_EQ(f.TxtDestinazioneMerci->maxLength(), 200);
    EXPECT_EQ(f.TxtNumeroColli->maxLength(), 50);
    // The base setup puts back only the season, so this test has to clear the flag itself or later
    // windows could take the other title.
    ContestoParametri::corrente().imposta(QStringLiteral("Sansificio"), false);
}

TEST_F(FinestraOlive, F10InConsultazioneRiscriveF12Anteprima)
{
    ASSERT_TRUE(DocVenditaOlive::salva(a.db(), documento(), 1).salvato);
    // A document stored with totals that are not its figures' (an older program's).
    a.db().execute(QStringLiteral("UPDATE DocVenditaOlive SET TotaleDocumento = 758.99,"
                                  " PrezzoUnitario = 0.456"));
    FrmDocVenditaOlive f;
    // Browsing computes, it writes nothing.
    f.CmdPrecedente->click();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE"
                                   " TotaleDocumento = 758.99")),
              1);
    // F10 while browsing stores the document on screen again. The price 0.456 becomes 0.46 and the
    // total 758.99 becomes 759, the same figures a new document would get.
    QTest::keyClick(&f, Qt::Key_F10);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM DocVenditaOlive WHERE"
                                   " TotaleDocumento = 759 AND PrezzoUnitario = 0.46")),
              1);
    EXPECT_EQ(f.modalita(), FrmDocVenditaOlive::Consulta);
    QTest::keyClick(&f, Qt::Key_F12);
    // Shown in the preview, never sent straight to the printer.
    EXPECT_EQ(anteprima.mostrati.size(), 1);
    EXPECT_TRUE(stampanti.lavori.isEmpty());
}
