#include "foundation/Intestazioni.h"

#include <gtest/gtest.h>

namespace {

// The archive's joined field names become words; a heading already in words, a single word and
// the names the office abbreviates in its own way are as the clerk reads them.
TEST(Intestazioni, NomiDelArchivioInParole)
{
    const struct
    {
        const char *campo;
        const char *intestazione;
    } casi[] = {
        {"RagioneS", "Ragione Sociale"},
        {"TipoOlio", "Tipo Olio"},
        {"NPesata", "N. Pesata"},
        {"NRicevuta", "N. Ricevuta"},
        {"NDDT", "N. DDT"},
        {"N°DDT", "N. DDT"},
        {"NDoc", "N. Doc."},
        {"DataDoc", "Data Doc."},
        {"TotImponibile", "Tot. Imponibile"},
        {"TotIVA", "Tot. IVA"},
        {"TotDoc", "Tot. Documento"},
        {"DataConsegna", "Data Consegna"},
        {"CDeposito", "C/Deposito"},
        {"RitiroImmediato", "Ritiro Immediato"},
        {"KgOlio2", "Kg Olio2"},
        // Already words, or one word: unchanged.
        {"Kg Olive", "Kg Olive"},
        {"N° Fattura", "N° Fattura"},
        {"Produttore", "Produttore"},
        {"Data", "Data"},
        {"resa", "resa"},
        {"IVA", "IVA"},
        {"", ""},
    };
    for (const auto &c : casi)
        EXPECT_EQ(Intestazioni::leggibile(QString::fromUtf8(c.campo)),
                  QString::fromUtf8(c.intestazione))
            << c.campo;
}

TEST(Intestazioni, ChiaviTecniche)
{
    EXPECT_TRUE(Intestazioni::tecnica(QStringLiteral("ID")));
    EXPECT_TRUE(Intestazioni::tecnica(QStringLiteral("rowid")));
    EXPECT_FALSE(Intestazioni::tecnica(QStringLiteral("IDPostura")));
    EXPECT_FALSE(Intestazioni::tecnica(QStringLiteral("NRicevuta")));
}

} // namespace
