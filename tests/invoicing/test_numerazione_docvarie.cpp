// The numbers of the miscellaneous documents: per type and ordered pair of parties, or the
// family counters, and a clash at save.
#include "ArchivioFatture.h"

#include "invoicing/NumerazioneDocVarie.h"

#include <gtest/gtest.h>

namespace {

const QDate kData(2016, 11, 20);

class NumerazioneVarie : public ::testing::Test
{
protected:
    Progressivi::Esito salva(const char *tipo, const char *da, const char *a_, qint32 numero,
                             bool proposto = true)
    {
        const QString t = QString::fromLatin1(tipo);
        const auto s =
            NumerazioneDocVarie::serie(a.db(), t, QString::fromLatin1(da), QString::fromLatin1(a_));
        return Progressivi::memorizza(a.db(), *s, {kData, numero, proposto, false}, [&](qint32 n) {
            a.db().execute(QStringLiteral("INSERT INTO \"DocVarie\" (\"NDOC\", \"TipoDOC\", "
                                          "\"CodMittente\", \"CodDestinatario\", \"DataDoc\") "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {n, t, QString::fromLatin1(da), QString::fromLatin1(a_), kData});
        });
    }
    qint32 proponi(const char *tipo, const char *da, const char *a_)
    {
        return NumerazioneDocVarie::proponi(a.db(), QString::fromLatin1(tipo),
                                            QString::fromLatin1(da), QString::fromLatin1(a_))
            .value_or(-1);
    }
    ArchivioFatture a;
};

struct Caso
{
    const char *tipo, *da, *a;
    qint32 atteso;
};

TEST_F(NumerazioneVarie, SeparataPerTipoECoppia)
{
    a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 1);
    salva("FATTURA", "C3", "P12", 1);
    for (const Caso &c : {Caso{"FATTURA", "C3", "P12", 2}, Caso{"AUTOFATTURA", "C3", "P12", 1},
                          Caso{"FATTURA", "P12", "C3", 1}, Caso{"DDT", "C3", "P12", 1},
                          Caso{"ALTRO", "C3", "P12", -1}})
        EXPECT_EQ(proponi(c.tipo, c.da, c.a), c.atteso) << c.tipo << " " << c.da << " " << c.a;
}

// Family counters: the invoice takes the next number of the whole invoice family.
TEST_F(NumerazioneVarie, ContatoriDiFamiglia)
{
    a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 0);
    a.db().execute(QStringLiteral("INSERT INTO \"FattureMolitura\" (\"NFattura\", \"Data\") "
                                  "VALUES (4, ?)"),
                   {kData});
    EXPECT_EQ(proponi("FATTURA", "C3", "P12"), 5);
    EXPECT_EQ(proponi("DDT", "C3", "P12"), 1);
}

// A proposed number taken at save moves to the next free one and says so; a typed one is
// refused.
TEST_F(NumerazioneVarie, ConflittoAlSalvataggio)
{
    a.imposta(QStringLiteral("NumeratoreSeparatoDocVarie"), 1);
    salva("FATTURA", "C3", "P12", 1);
    const auto e = salva("FATTURA", "C3", "P12", 1);
    EXPECT_TRUE(e.memorizzato());
    EXPECT_EQ(e.numero, 2);
    EXPECT_FALSE(e.messaggio().isEmpty());
    EXPECT_FALSE(salva("FATTURA", "C3", "P12", 2, false).memorizzato());
}

} // namespace
