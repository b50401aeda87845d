// The register of takings: its layout byte for byte and the grouping of the receipts by day and
// rate.
#include "ArchivioRicevute.h"

#include "foundation/Win1252.h"
#include "invoicing/RegistroCorrispettivi.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

using namespace RegistroCorrispettivi;

namespace {

QByteArray byte(const QStringList &righe)
{
    QByteArray b;
    for (const QString &r : righe)
        b += Win1252::codifica(r) + "\r\n";
    return b;
}

class Registro : public ::testing::Test
{
protected:
    // A receipt of day `data` with up to four lines (quantity, price, rate text; empty: none).
    void ricevuta(const QString &data, const std::vector<std::tuple<double, double, QString>> &r)
    {
        QVariantList v{++id, id, data};
        for (size_t i = 0; i < 4; ++i) {
            if (i < r.size())
                v << std::get<0>(r[i]) << std::get<1>(r[i]) << std::get<2>(r[i]);
            else
                v << QVariant() << QVariant() << QVariant();
        }
        a.db().execute("INSERT INTO RicevuteFiscali (ID, NRicevuta, Data, Quantita1, Prezzo1,"
                       " Aliquota1, Quantita2, Prezzo2, Aliquota2, Quantita3, Prezzo3, Aliquota3,"
                       " Quantita4, Prezzo4, Aliquota4) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, ?, ?)",
                       v);
    }
    QStringList registro()
    {
        return Layout(Leggi(a.db(), QDate(2024, 11, 1), QDate(2024, 11, 30)), "22", "4");
    }
    ArchivioRicevute a;
    int id = 0;
};

// Two days at the two settings' rates and exempt (an occasional producer), both ends of the
// period included, a receipt outside it left out.
TEST_F(Registro, DueAliquoteEdEsente)
{
    ricevuta("2024-11-01", {{1000, 0.12, "4"}, {200, 0.02, "22"}});
    ricevuta("2024-11-01", {{500, 0.1248, "0"}});
    ricevuta("2024-11-30", {{100, 0.125, "4"}});
    ricevuta("2024-12-01", {{100, 1, "4"}});
    confrontaGolden("invoicing/golden/registro_corrispettivi.txt", byte(registro()));
}

// Oil kept in kind at 10 and an ordinary producer's pomace at 5 get their own columns.
TEST_F(Registro, AliquoteUlterioriHannoUnaColonna)
{
    ricevuta("2024-11-05", {{1000, 0.12, "4"}, {30, 0.5, "10"}, {200, 0.02, "5"}});
    ricevuta("2024-11-06", {{30, 0.5, "10"}});
    const QStringList righe = registro();
    confrontaGolden("invoicing/golden/registro_corrispettivi_aliquote.txt", byte(righe));
}

TEST_F(Registro, PeriodoVuoto)
{
    confrontaGolden("invoicing/golden/registro_corrispettivi_vuoto.txt", byte(registro()));
}

TEST(RegistroDate, Controlli)
{
    EXPECT_EQ(Controlla("31/02/2024", "01/03/2024"), QStringLiteral("Data iniziale non valida!"));
    EXPECT_EQ(Controlla("01/02/2024", "__/__/____"), QStringLiteral("Data finale non valida!"));
    EXPECT_EQ(Controlla("01/02/2024", "01/03/2024"), QString());
}

} // namespace
