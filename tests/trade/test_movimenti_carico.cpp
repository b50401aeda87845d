// The suppliers' olive loads: every weighing or one supplier's, the total, a name missing half,
// the listing's columns and pomace heading, and the window opened on a supplier.
#include "tanks/ArchivioPosture.h"

#include "trade/MovimentiCarico.h"
#include "trade/ui/FrmFornitori_MovimentiCarico.h"

#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"
#include "support/Golden.h"
#include "support/Scatti.h"
#include "support/StampaFinta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// Each test gets its own archive with two suppliers and four weighings, filled in by SetUp. The
// expected rows, totals and printed listing all derive from this data, so changing one row means
// reworking the figures in the tests and the golden file.
class CaricoFornitori : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tables are emptied first, because any row already in the archive would alter the
        // row counts and totals.
        for (const char *t : {"Fornitori", "Movimenti_Carico"})
            a.db().execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
        a.inserisci(QStringLiteral("Fornitori"),
                    {{QStringLiteral("Codice"), 4},
                     {QStringLiteral("Cognome"), QStringLiteral("BIANCHI")},
                     {QStringLiteral("Nome"), QStringLiteral("LUCA")}});
        // Supplier 9 has a surname but no Nome, which is the case where the composed full name
        // comes out empty.
        a.inserisci(
            QStringLiteral("Fornitori"),
            {{QStringLiteral("Codice"), 9}, {QStringLiteral("Cognome"), QStringLiteral("NERI")}});
        // A null supplier leaves all four OliveAcquistate columns null, so the weighing has no
        // purchase document. Otherwise the document reuses the weighing's number and date.
        const auto pesata = [this](int n, const char *data, const char *ora, double kg,
                                   QVariant fornitore) {
            a.inserisci(QStringLiteral("Movimenti_Carico"),
                        {{QStringLiteral("NPesata"), n},
                         {QStringLiteral("Data Entrata"), QString::fromLatin1(data)},
                         {QStringLiteral("OraEntrata"), QString::fromLatin1(ora)},
                         {QStringLiteral("Kg Olive"), kg},
                         {QStringLiteral("OliveAcquistate_TipoDoc"),
                          fornitore.isNull() ? QVariant() : QStringLiteral("AUTOFATTURA")},
                         {QStringLiteral("OliveAcquistate_NumeroDoc"),
                          fornitore.isNull() ? QVariant() : QVariant(n)},
                         {QStringLiteral("OliveAcquistate_DataDoc"),
                          fornitore.isNull() ? QVariant() : QString::fromLatin1(data)},
                         {QStringLiteral("OliveAcquistate_CodiceFornitore"), fornitore}});
        };
        // Weighing 2 goes in before weighing 1, which has the same date but an earlier hour, so a
        // listing in insertion order would fail the test.
        pesata(2, "2024-11-10", "09:00:00", 1500, 4);
        pesata(1, "2024-11-10", "08:00:00", 800, QVariant());
        pesata(3, "2024-11-12", "10:00:00", 650.5, 9);
        pesata(4, "2024-11-13", "10:00:00", 200, 4);
    }
    // Runs the listing's own SQL with its bound parameters and reduces each row to "number|name"
    // from columns 0 and 7, so moving those columns in the query breaks the comparison.
    QStringList righe(const MovimentiCarico::Elenco &e)
    {
        QStringList r;
        auto st = a.db().query(e.sql, e.parametri);
        while (st.next())
            r << st.value(0).toString() + QLatin1Char('|') + st.value(7).toString();
        return r;
    }
    ArchivioPosture a;
};

} // namespace

TEST_F(CaricoFornitori, FiltroETotale)
{
    // An empty optional means no filter: 1500 + 800 + 650.5 + 200 = 3150.5. Supplier 4 gives 1500
    // + 200 = 1700. Code 77 matches nothing and must total 0.
    const std::tuple<const char *, std::optional<qint64>, QStringList, double> casi[] = {
        {"tutte le pesate, per data e ora",
         std::nullopt,
         {QStringLiteral("1|"), QStringLiteral("2|BIANCHI LUCA"), QStringLiteral("3|"),
          QStringLiteral("4|BIANCHI LUCA")},
         3150.5},
        {"un fornitore",
         4,
         {QStringLiteral("2|BIANCHI LUCA"), QStringLiteral("4|BIANCHI LUCA")},
         1700},
        {"fornitore senza nome", 9, {QStringLiteral("3|")}, 650.5},
        {"fornitore senza olive", 77, {}, 0},
    };
    for (const auto &[nome, fornitore, attese, totale] : casi) {
        SCOPED_TRACE(nome);
        // The same Elenco feeds both the rows and the total, so the two are checked against one
        // filter.
        const auto e = MovimentiCarico::elenco(fornitore);
        EXPECT_EQ(righe(e), attese);
        EXPECT_DOUBLE_EQ(MovimentiCarico::totale(a.db(), e), totale);
    }
    const auto f = MovimentiCarico::fornitori(a.db());
    ASSERT_EQ(f.size(), 2u);
    // Supplier 4 comes second, after the supplier with the empty name, so the list does not follow
    // the codes.
    EXPECT_EQ(f[1], (std::pair<qint64, QString>{4, QStringLiteral("BIANCHI LUCA")}));
    EXPECT_EQ(f[0].second, QString());
    EXPECT_EQ(MovimentiCarico::titolo(true, QString()),
              QStringLiteral("MOVIMENTI DI CARICO DEL FORNITORE :"));
    // Without the filter the name passed in is ignored, and the title keeps its trailing space.
    EXPECT_EQ(MovimentiCarico::titolo(false, QStringLiteral("X")),
              QStringLiteral("MOVIMENTI DI CARICO "));
}

TEST_F(CaricoFornitori, TabulatoEColonnaSansa)
{
    LayoutTabulato l = MovimentiCarico::layoutStampa(false);
    EXPECT_EQ(l.Posizione.join(QLatin1Char(' ')), QStringLiteral("2 8 18 30 42 54 71 83 98 130"));
    EXPECT_EQ(MovimentiCarico::layoutStampa(true).Intestazione.value(4),
              QStringLiteral("KG SANSA"));
    const auto e = MovimentiCarico::elenco(4);
    const Tabulato::EsitoTabulato esito = Tabulato::Componi(
        a.db(), e.sql, l, MovimentiCarico::titolo(true, QStringLiteral("BIANCHI LUCA")), true,
        false, 50, Tabulato::RigaFrantoio(a.db()), e.parametri);
    // Stops here if composition fails, showing its error instead of a misleading golden mismatch.
    ASSERT_EQ(esito.stato, Tabulato::EsitoTabulato::Stato::Composto) << esito.errore.toStdString();
    confrontaGolden(QStringLiteral("trade/golden/movimenti_carico_fornitore.txt"),
                    esito.righe.join(QStringLiteral("\r\n")).toUtf8());
}

TEST_F(CaricoFornitori, FinestraDalFornitoreEDalMenu)
{
    StampantiFinte stampanti;
    // The print services hold a bare pointer to this local object, so it is reset to null at the
    // end, after the windows in the inner blocks are destroyed.
    Stampa::servizi().stampanti = &stampanti;
    {
        std::unique_ptr<QWidget> w(
            FrmFornitori_MovimentiCarico::Crea(nullptr, QStringLiteral("4")));
        auto *f = static_cast<FrmFornitori_MovimentiCarico *>(w.get());
        f->show();
        fotografa(f, QStringLiteral("FrmFornitori_MovimentiCarico"));
        // Measured after show, frame included: the window must fit a 1366 by 768 screen.
        EXPECT_LE(f->frameGeometry().width(), 1366);
        EXPECT_LE(f->frameGeometry().height(), 768);
        EXPECT_TRUE(f->ChkFiltroFornitore->isChecked());
        EXPECT_EQ(f->DBGrid->rowCount(), 2);
        EXPECT_EQ(f->LblTotale->text(), QStringLiteral("1700"));
        f->CmdStampa->click();
        ASSERT_EQ(stampanti.lavori.size(), 1);
        // Clearing the box must reload the grid by itself, going from supplier 4's two weighings
        // to all four.
        f->ChkFiltroFornitore->setChecked(false);
        EXPECT_FALSE(f->CmbFornitore->isEnabled());
        EXPECT_EQ(f->DBGrid->rowCount(), 4);
    }
    {
        // Set before the window is created, and put back to 0 below because the parameter context
        // outlives this block.
        ContestoParametri::corrente().imposta(QStringLiteral("Sansificio"), 1);
        std::unique_ptr<QWidget> w(
            FrmFornitori_MovimentiCarico::Crea(nullptr, QStringLiteral("VISUALIZZA")));
        auto *f = static_cast<FrmFornitori_MovimentiCarico *>(w.get());
        EXPECT_FALSE(f->ChkFiltroFornitore->isChecked());
        // The total is shown with a decimal comma, and a whole number such as 1700 has no
        // decimals.
        EXPECT_EQ(f->LblTotale->text(), QStringLiteral("3150,5"));
        EXPECT_EQ(f->DBGrid->horizontalHeaderItem(3)->text(), QStringLiteral("Kg Sansa"));
        ContestoParametri::corrente().imposta(QStringLiteral("Sansificio"), 0);
    }
    Stampa::servizi().stampanti = nullptr;
}
