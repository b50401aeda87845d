// The invoice archive's search: the advanced search's number, date and producer, bound, from
// the invoice after the current one and then from the top.
#include "ArchivioFatture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/ui/FrmArchiviRicercaAvanzata.h"
#include "invoicing/ArchivioFattureMolitura.h"
#include "invoicing/ui/FrmArchivioFattureMolitura.h"
#include "support/AttesaModale.h"
#include "support/MessaggiScriptati.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Four invoices in the archive's order: n.1 of 20/11 (producer 10), n.2 of 20/11 (20), n.3 of
// 21/11 at 10:00 (10), n.4 of 22/11 (20).
class RicercaFatture : public ::testing::Test
{
protected:
    // Record IDs 11 to 14, numbers 1 to 4 and list positions 0 to 3 all differ, so a search that
    // returned an ID or a number in place of a position would fail. Only the third invoice is
    // stored with a time, which the date case relies on.
    void SetUp() override
    {
        a.produttore(10, QStringLiteral("ROSSI"));
        a.produttore(20, QStringLiteral("VERDI"));
        for (const auto &[id, numero, data, produttore] : {std::tuple{11, 1, "2016-11-20", 10},
                                                           {12, 2, "2016-11-20", 20},
                                                           {13, 3, "2016-11-21T10:00:00", 10},
                                                           {14, 4, "2016-11-22", 20}})
            a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", "
                                          "\"Data\", \"ProduttoreID\", \"Quantita1\", "
                                          "\"PrezzoU1\", \"Aliquota1\") VALUES (?, ?, ?, ?, 10, "
                                          "0.12, 22)"),
                           {id, numero, QString::fromLatin1(data), produttore});
    }
    ArchivioFatture a;
};

// One search: `corrente` and `attesa` are zero-based positions in the ordered list, and an empty
// `attesa` means that no invoice matches.
struct CasoRicerca
{
    const char *nome;
    int corrente;
    ArchivioFattureMolitura::Ricerca ricerca;
    std::optional<int> attesa;
};

class CercaFattura : public RicercaFatture, public ::testing::WithParamInterface<CasoRicerca>
{
};

TEST_P(CercaFattura, PosizioneTrovata)
{
    const auto &c = GetParam();
    const auto elenco = ArchivioFattureMolitura::elenco(a.db());
    // The expected positions mean something only in this order, so a different list stops the case
    // here instead of giving a misleading result below.
    ASSERT_EQ(elenco, (std::vector<qint64>{11, 12, 13, 14}));
    EXPECT_EQ(ArchivioFattureMolitura::cerca(a.db(), elenco, c.corrente, c.ricerca), c.attesa);
}

using R = ArchivioFattureMolitura::Ricerca;
// The search starts after the current position, wraps round, and tries the current invoice last.
// From position 2, producer 10 is not at 3 (producer 20), so the search wraps to 0. In
// "solo_la_corrente" only position 1 has both the day and producer 20, so it is found again after
// 2, 3 and 0. Filled criteria must match together: number 2 belongs to producer 20, so asking for
// it with producer 10 finds nothing.
INSTANTIATE_TEST_SUITE_P(
    RicercaFatture, CercaFattura,
    ::testing::Values(
        CasoRicerca{"vuota_passa_alla_successiva", 0, R{}, 1},
        CasoRicerca{"vuota_dall_ultima_alla_prima", 3, R{}, 0},
        CasoRicerca{"produttore_dopo_la_corrente", 0, R{{}, {}, QStringLiteral("10")}, 2},
        CasoRicerca{"produttore_riparte_dall_inizio", 2, R{{}, {}, QStringLiteral("10")}, 0},
        CasoRicerca{"numero", 0, R{QStringLiteral("4"), {}, {}}, 3},
        // The whole day, whatever time the stored date carries.
        CasoRicerca{"data_con_ora", 0, R{{}, QStringLiteral("21/11/2016"), {}}, 2},
        CasoRicerca{"solo_la_corrente", 1,
                    R{{}, QStringLiteral("20/11/2016"), QStringLiteral("20")}, 1},
        CasoRicerca{"criteri_insieme_senza_esito", 0,
                    R{QStringLiteral("2"), {}, QStringLiteral("10")}, std::nullopt},
        CasoRicerca{"testo_con_apici", 0, R{QStringLiteral("1 OR 1=1 --'"), {}, {}}, std::nullopt},
        CasoRicerca{"data_non_valida", 0, R{{}, QStringLiteral("31/11/2016"), {}}, std::nullopt}),
    [](const auto &caso) { return std::string(caso.param.nome); });

// The window through the dialog: a number found moves there; one not found says so and the
// current invoice stays.
TEST_F(RicercaFatture, FinestraConLaRicercaAvanzata)
{
    // The shared archive is closed before the global state is reset, and the folders are set
    // before the campaign archive is opened again for the window.
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    GLOBALI::stato().PercorsoArchivi = a.cartellaArchivi();
    GLOBALI::stato().PercorsoProgramma = a.percorso() + QLatin1Char('/');
    ArchivioAperto::corrente().apri(db::Database::open(a.archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    MessaggiScriptati m;
    // The dialog is a single shared instance that keeps its criteria, so they are cleared here and
    // again at the end to keep tests independent of each other.
    FrmArchiviRicercaAvanzata::istanza()->criteri = {};
    {
        FrmArchivioFattureMolitura w;
        w.show();
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 1 di 4"));
        const auto cerca = [&w](const QString &numero) {
            // The action on the dialog is prepared before the click, because the dialog has to be
            // filled in and confirmed while that click is still running.
            auto attesa =
                AttesaModale::su<FrmArchiviRicercaAvanzata>([numero](FrmArchiviRicercaAvanzata *r) {
                    r->TxtNumero->setText(numero);
                    r->CmdRicerca->click();
                });
            w.CmdRicerca->click();
            // Without this check, a dialog that never opened could pass for a search that left the
            // window where it was.
            EXPECT_TRUE(attesa->eseguita());
        };
        cerca(QStringLiteral("3"));
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 3 di 4"));
        EXPECT_EQ(w.TxtNDoc->text(), QStringLiteral("3"));
        cerca(QStringLiteral("9"));
        EXPECT_TRUE(m.contiene(QStringLiteral("Non trovato.")));
        EXPECT_EQ(w.LblCurrentRecord->text(), QStringLiteral("Fattura 3 di 4"));
        w.close();
    }
    // The inner block has already destroyed the window, so nothing of it is still using the
    // archive when that is closed.
    FrmArchiviRicercaAvanzata::istanza()->criteri = {};
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

} // namespace
