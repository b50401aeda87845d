// A customer's movements: the two lists with the customer compared as text, the pomace reason
// kept to 'AU', the totals, the printed listing, and the window opened on a customer.
#include "tanks/ArchivioPosture.h"

#include "trade/MovimentiClienti.h"
#include "trade/ui/FrmClienti_Movimenti.h"

#include "foundation/db/Database.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "support/Golden.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

using MovimentiClienti::Lista;

// The test framework builds a new fixture object for each test, so rows that one test deletes, as
// the window test does with the pomace documents, are there again for the next.
class MovimentiCliente : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Emptied first, so that the names in the lists can come only from the two customers
        // inserted next.
        a.db().execute(QStringLiteral("DELETE FROM \"Clienti Esterni\""));
        for (const auto &[codice, nome] :
             {std::pair{3, "OLEIFICIO ROSSI SRL"}, std::pair{12, "BOTTEGA VERDI"}})
            a.inserisci(QStringLiteral("Clienti Esterni"),
                        {{QStringLiteral("Codice"), codice},
                         {QStringLiteral("RagioneS"), QString::fromLatin1(nome)}});
        // The document holds its customer as text while the customer's own code is inserted as a
        // number, so the lists have to match "3" with 3. The document number repeats the ID, which
        // lets an expected row be recognised by its first figure.
        const auto ddt = [this](int id, const QString &cliente, const QString &data, double kg,
                                bool fatturato) {
            a.inserisci(QStringLiteral("DDT Vendita Olio"),
                        {{QStringLiteral("ID"), id},
                         {QStringLiteral("NDDT"), id},
                         {QStringLiteral("Data"), data},
                         {QStringLiteral("Ora"), QStringLiteral("10:00:00")},
                         {QStringLiteral("IdClienteEsterno"), cliente},
                         {QStringLiteral("Quantita"), kg},
                         {QStringLiteral("Fatturato"), fatturato}});
        };
        // Customer 3 has 250.5 + 50 = 300.5 kg of oil and customer 12 has 100 kg; only this first
        // document is invoiced, hence the single S in the expected rows.
        ddt(1, QStringLiteral("3"), QStringLiteral("2024-11-10"), 250.5, true);
        ddt(2, QStringLiteral("12"), QStringLiteral("2024-11-11"), 100, false);
        ddt(3, QStringLiteral("3"), QStringLiteral("2024-11-12"), 50, false);
        // No customer has code 99. The unfiltered list must still show this document, with an
        // empty name, and its 7 kg are part of the 407.5 kg total.
        ddt(4, QStringLiteral("99"), QStringLiteral("2024-11-13"), 7, false);
        const auto sansa = [this](int n, const char *causale, const QString &cliente, double kg) {
            a.inserisci(QStringLiteral("DDTScaricoSansa"),
                        {{QStringLiteral("NDDT"), n},
                         {QStringLiteral("Data"), QStringLiteral("2024-11-20")},
                         {QStringLiteral("Ora"), QStringLiteral("08:00:00")},
                         {QStringLiteral("CausaleScarico"), QString::fromLatin1(causale)},
                         {QStringLiteral("IdSansificio"), cliente},
                         {QStringLiteral("Quantita"), kg}});
        };
        sansa(1, "AU", QStringLiteral("3"), 1000);
        sansa(2, "CE", QStringLiteral("3"), 500); // another reason, same code
        sansa(3, "AU", QStringLiteral("12"), 300);
    }
    // Reads the columns by position: 0 is the document number, 4 the invoiced flag as S or N, 5
    // the customer's name. Reordering the columns of the list's query changes what is compared
    // here.
    QStringList righe(const MovimentiClienti::Elenco &e)
    {
        QStringList r;
        auto st = a.db().query(e.sql, e.parametri);
        while (st.next())
            r << QStringLiteral("%1|%2|%3")
                     .arg(st.value(0).toString(), st.value(4).toString(), st.value(5).toString());
        return r;
    }
    ArchivioPosture a;
};

} // namespace

TEST_F(MovimentiCliente, ListeETotali)
{
    struct Caso
    {
        const char *nome;
        Lista lista;
        // No value means every customer. A code without documents, such as 5, is a different case
        // and gives an empty list.
        std::optional<QString> cliente;
        QStringList attese;
        double totale;
    };
    // The pomace totals show the reason filter at work: customer 3 gives 1000 and not 1500, and
    // all customers give 1000 + 300 = 1300. In the last case the typed text is one value compared
    // whole, quotes included, so it matches no document instead of widening the list.
    const Caso casi[] = {
        {"olio di un cliente",
         Lista::Olio,
         QStringLiteral("3"),
         {QStringLiteral("1|S|OLEIFICIO ROSSI SRL"), QStringLiteral("3|N|OLEIFICIO ROSSI SRL")},
         300.5},
        {"olio di tutti, codice senza cliente",
         Lista::Olio,
         std::nullopt,
         {QStringLiteral("1|S|OLEIFICIO ROSSI SRL"), QStringLiteral("2|N|BOTTEGA VERDI"),
          QStringLiteral("3|N|OLEIFICIO ROSSI SRL"), QStringLiteral("4|N|")},
         407.5},
        {"sansa di un cliente, solo AU",
         Lista::Sansa,
         QStringLiteral("3"),
         {QStringLiteral("1|N|OLEIFICIO ROSSI SRL")},
         1000},
        {"sansa di tutti",
         Lista::Sansa,
         std::nullopt,
         {QStringLiteral("1|N|OLEIFICIO ROSSI SRL"), QStringLiteral("3|N|BOTTEGA VERDI")},
         1300},
        {"cliente senza documenti", Lista::Olio, QStringLiteral("5"), {}, 0},
        {"testo che non e' un codice", Lista::Olio, QStringLiteral("3' OR '1'='1"), {}, 0},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // The rows and the total are both taken from this one query and its parameters, so they
        // are held to the same filter.
        const auto e = MovimentiClienti::elenco(c.lista, c.cliente);
        // The comparison of string lists is ordered, so the order of the documents is checked
        // along with their content. With no rows the total must be 0.
        EXPECT_EQ(righe(e), c.attese);
        EXPECT_DOUBLE_EQ(MovimentiClienti::totale(a.db(), e), c.totale);
    }
    // The flag alone decides whether the dash and the name are added: with it an empty name still
    // leaves the dash, without it the name "X" is ignored.
    EXPECT_EQ(MovimentiClienti::titolo(Lista::Olio, true, QString()),
              QStringLiteral("DDT VENDITA OLIO - "));
    EXPECT_EQ(MovimentiClienti::titolo(Lista::Sansa, false, QStringLiteral("X")),
              QStringLiteral("DDT SCARICO SANSA"));
}

TEST_F(MovimentiCliente, TabulatoOlio)
{
    // Not const, because composing the listing leaves the column totals in this same layout, where
    // they are read below.
    LayoutTabulato l = MovimentiClienti::layoutStampa();
    EXPECT_EQ(l.Posizione.join(QLatin1Char(' ')), QStringLiteral("2 8 20 37 54 69 83 165"));
    const auto e = MovimentiClienti::elenco(Lista::Olio, QStringLiteral("3"));
    // The query carries a placeholder for the customer, so its parameters have to be passed along
    // with its text.
    const Tabulato::EsitoTabulato esito =
        Tabulato::Componi(a.db(), e.sql, l,
                          MovimentiClienti::titolo(Lista::Olio, true,
                                                   QStringLiteral("OLEIFICIO "
                                                                  "ROSSI SRL")),
                          true, false, 50, Tabulato::RigaFrantoio(a.db()), e.parametri);
    // A failed composition stops the test here with its own error, before the totals and the lines
    // are compared.
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto) << esito.errore.toStdString();
    EXPECT_DOUBLE_EQ(l.Totale.value(3), 300.5);
    confrontaGolden(QStringLiteral("trade/golden/movimenti_cliente_olio.txt"),
                    esito.righe.join(QStringLiteral("\r\n")).toUtf8());
}

TEST_F(MovimentiCliente, FinestraApertaSulCliente)
{
    StampantiFinte stampanti;
    // Set before the window is opened, so that its print buttons reach the fake printers, whose
    // jobs can be counted and read.
    Stampa::servizi().stampanti = &stampanti;
    // Created without a parent, so the pointer here owns the window. The cast gives access to the
    // form's own widgets.
    std::unique_ptr<QWidget> w(FrmClienti_Movimenti::Crea(nullptr, QStringLiteral("12")));
    auto *f = static_cast<FrmClienti_Movimenti *>(w.get());
    f->show();
    fotografa(f, QStringLiteral("FrmClienti_Movimenti"));
    // The frame geometry includes the title bar and borders, so the whole window is measured and
    // not just its contents.
    EXPECT_LE(f->frameGeometry().width(), 1366);
    EXPECT_LE(f->frameGeometry().height(), 768);
    EXPECT_TRUE(f->ChkFiltroCliente->isChecked());
    EXPECT_TRUE(f->CmbCliente->isEnabled());
    // The window is opened with a code, but the box must show the name that belongs to it.
    EXPECT_EQ(f->CmbCliente->currentText(), QStringLiteral("BOTTEGA VERDI"));
    EXPECT_EQ(f->DbGridDdtVenditaOlio->rowCount(), 1);
    EXPECT_EQ(f->LblTotOlio->text(), QStringLiteral("100"));
    EXPECT_EQ(f->LblTotSansa->text(), QStringLiteral("300"));
    f->CmdStampaDDTVenditaOlio->click();
    // Must hold before the first job is read: taking the front of an empty list is undefined.
    ASSERT_EQ(stampanti.lavori.size(), 1);
    EXPECT_TRUE(stampanti.lavori.front()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("DDT VENDITA OLIO - BOTTEGA VERDI")));

    // Cleared: every document, the customer kept but disabled.
    f->ChkFiltroCliente->setChecked(false);
    EXPECT_FALSE(f->CmbCliente->isEnabled());
    EXPECT_EQ(f->CmbCliente->currentText(), QStringLiteral("BOTTEGA VERDI"));
    // All four oil documents are back, the one with the unknown code 99 included; the label shows
    // their total with a decimal comma.
    EXPECT_EQ(f->DbGridDdtVenditaOlio->rowCount(), 4);
    EXPECT_EQ(f->LblTotOlio->text(), QStringLiteral("407,5"));

    // An empty pomace list prints nothing.
    f->ChkFiltroCliente->setChecked(true);
    // The rows are removed directly in the database, which the open window does not notice; the
    // explicit refresh that follows makes it read the empty list before the button is pressed.
    a.db().execute(QStringLiteral("DELETE FROM DDTScaricoSansa"));
    f->VisualizzaMovimenti();
    f->CmdStampaDDTScaricoSansa->click();
    // Still the single job of the oil listing printed earlier.
    EXPECT_EQ(stampanti.lavori.size(), 1);
    Stampa::servizi().stampanti = nullptr;
}
