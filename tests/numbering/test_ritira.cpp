// Taking back the documents of an undone run: released from the top of the series down, kept
// below a number another workstation issued meanwhile, so that the series never gets a hole.
#include "ArchivioNumerazione.h"

#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/RitiroNumeri.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QDate kData(2016, 11, 20);

struct CasoRitiro
{
    const char *nome;
    std::vector<qint32> altri;    // numbers of other documents of the series
    std::vector<qint32> corsa;    // numbers of the run's documents
    std::vector<qint32> giaTolti; // the run's documents deleted elsewhere before the undo
    std::vector<qint32> ritirati, tenuti;
};

class Ritira : public ::testing::TestWithParam<CasoRitiro>
{
};

TEST_P(Ritira, NessunVuotoNellaSerie)
{
    const CasoRitiro &c = GetParam();
    ArchivioNumerazione a;
    a.parametri(QStringLiteral("2016/2017"), false, true);
    const Progressivi::Serie serie = Progressivi::serieFamiglia(Progressivi::Famiglia::Fattura);
    for (qint32 n : c.altri)
        a.documento(QStringLiteral("FattureMolitura"), n, kData);
    std::vector<Progressivi::Documento> documenti;
    for (qint32 n : c.corsa) {
        // Stored through the numbering, as a run stores them before printing.
        ASSERT_TRUE(Progressivi::memorizza(a.db(), serie, {kData, n, false, false}, [&](qint32 k) {
                        a.documento(QStringLiteral("FattureMolitura"), k, kData);
                    }).memorizzato());
        documenti.push_back({kData, n, true, true});
    }
    for (qint32 n : c.giaTolti)
        a.db().execute(QStringLiteral("DELETE FROM FattureMolitura WHERE NFattura = ?"), {n});

    std::vector<qint32> ritirati;
    const auto tenuti = Progressivi::ritira(a.db(), serie, documenti, [&](std::size_t i) {
        a.db().execute(QStringLiteral("DELETE FROM FattureMolitura WHERE NFattura = ?"),
                       {documenti[i].numero});
        ritirati.push_back(documenti[i].numero);
    });
    std::vector<qint32> numeriTenuti;
    for (std::size_t i : tenuti)
        numeriTenuti.push_back(documenti[i].numero);
    std::sort(ritirati.begin(), ritirati.end());
    EXPECT_EQ(ritirati, c.ritirati);
    EXPECT_EQ(numeriTenuti, c.tenuti);

    // What is left of the series runs from 1 to its highest number without a gap, and the next
    // run is offered the number after it, whether it is a released one or not.
    std::vector<qint32> restano;
    db::Statement st = a.db().query(
        QStringLiteral("SELECT NFattura FROM FattureMolitura ORDER BY NFattura"));
    while (st.next())
        restano.push_back(st.value(0).toInt());
    for (std::size_t i = 0; i < restano.size(); ++i)
        EXPECT_EQ(restano[i], qint32(i + 1)) << "vuoto prima del numero " << restano[i];
    EXPECT_EQ(Progressivi::proponi(a.db(), serie), qint32(restano.size() + 1));
    // A released number is registered no more: it can be stored again.
    for (qint32 n : c.ritirati)
        EXPECT_TRUE(Progressivi::memorizza(a.db(), serie, {kData, n, false, true}, [&](qint32 k) {
                        a.documento(QStringLiteral("FattureMolitura"), k, kData);
                    }).memorizzato());
}

INSTANTIATE_TEST_SUITE_P(
    Serie, Ritira,
    ::testing::Values(
        CasoRitiro{"NullaSopra", {1, 2}, {3, 4, 5}, {}, {3, 4, 5}, {}},
        CasoRitiro{"UnNumeroSuccessivoTieneTutto", {1, 2, 6}, {3, 4, 5}, {}, {}, {3, 4, 5}},
        // Another workstation's 5 stands between the run's numbers: only those above it go.
        CasoRitiro{"UnNumeroInMezzo", {5}, {1, 2, 3, 4, 6, 7}, {}, {6, 7}, {1, 2, 3, 4}},
        // The run's last document was deleted from the archive meanwhile: neither taken back
        // nor kept, and the ones below it still go.
        CasoRitiro{"DocumentoGiaEliminato", {}, {1, 2, 3}, {3}, {1, 2}, {}}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(ElencoNumeri, IntervalliInOrdine)
{
    struct Caso
    {
        std::vector<qint32> numeri;
        const char *testo;
    };
    const Caso casi[] = {
        {{}, ""},
        {{5}, "5"},
        {{2, 2}, "2"},
        {{3, 1, 2, 7, 9, 8, 5}, "1-3, 5, 7-9"},
        {{2147483646, 2147483647}, "2147483646-2147483647"},
    };
    for (const Caso &c : casi)
        EXPECT_EQ(Progressivi::elencoNumeri(c.numeri), QString::fromLatin1(c.testo));
}

} // namespace
