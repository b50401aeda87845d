// The land that takes the waste water: which parcels each owner choice lists, what counts as
// sent, the layout byte for byte, and the listing printed whatever preview an earlier print left.
#include "ArchivioRegistri.h"

#include "foundation/db/Database.h"
#include "registers/ElencoTerreni.h"
#include "support/Golden.h"

#include <gtest/gtest.h>

namespace {

class ElencoTerreniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto &d = a.db();
        d.execute(QStringLiteral("INSERT INTO \"Clienti Esterni\" (Codice, RagioneS) VALUES"
                                 " (1, 'AGRITURISMO IL POGGIO'), (2, 'BIANCHI SRL')"));
        parcella(1, 3, 1, "P1", 2.5, 100);
        parcella(2, 3, 2, "P2", 1, 80);
        parcella(3, 3, 77, "P3", 0.5, 10); // no customer has code 77
        parcella(4, 1, 1, "P4", 3, 500);   // a producer's own parcel
        scarico(1, 30, 0);
        scarico(1, 20.5, 0);
        scarico(1, 50, 1); // from the storage tank: not sent from the mill
        scarico(3, 4, 0);
        scarico(4, 9, 0);
    }

    void parcella(int id, int tipo, int proprietario, const char *localita, double superficie,
                  double capacita)
    {
        a.db().execute(
            QStringLiteral("INSERT INTO Catasto (ID, TipoProprietario, IDProprietario,"
                           " Comune, Prov, Localita, Superficie, CapAssorbimento)"
                           " VALUES (?, ?, ?, 'SPELLO', 'PG', ?, ?, ?)"),
            {id, tipo, proprietario, QString::fromLatin1(localita), superficie, capacita});
    }

    void scarico(int terreno, double quantita, int stoccaggio)
    {
        a.db().execute(
            QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (Data, IDTERRENO,"
                           " Quantita, ScaricoStoccaggio) VALUES ('2024-11-10', ?, ?, ?)"),
            {terreno, quantita, stoccaggio});
    }

    // The parcels listed (their Localita) with sent and left.
    QStringList elencate(const QString &codice)
    {
        const ElencoTerreni::Preparazione p = ElencoTerreni::prepara(codice);
        QStringList r;
        db::Statement st = a.db().query(p.sql, p.parametri);
        while (st.next())
            r << QStringLiteral("%1 %2 %3")
                     .arg(st.value(3).toString(), st.value(6).toString(), st.value(7).toString());
        return r;
    }

    ArchivioRegistri a;
};

TEST_F(ElencoTerreniTest, ParcelleDiOgniScelta)
{
    const QStringList tutte{QStringLiteral("P1 50.5 49.5"), QStringLiteral("P2 0 80"),
                            QStringLiteral("P3 4 6")};
    const std::pair<const char *, QStringList> casi[] = {
        {"*", tutte},
        {"", tutte},
        {"1", {QStringLiteral("P1 50.5 49.5")}},
        {" 2 ", {QStringLiteral("P2 0 80")}},
        {"77", {QStringLiteral("P3 4 6")}},
        {"99", {}},
        // Not a plain whole number: every owner, and nothing typed reaches the statement.
        {"ROSSI", tutte},
        {"1.5", tutte},
        {"1e3", tutte},
        {"0x1", tutte},
        {"1 OR 1=1", tutte},
        {"1'; DROP TABLE Catasto; --", tutte},
    };
    for (const auto &[codice, attese] : casi) {
        SCOPED_TRACE(codice);
        EXPECT_EQ(elencate(QString::fromUtf8(codice)), attese);
    }
    EXPECT_EQ(ElencoTerreni::nomeProprietario(a.db(), 2), QStringLiteral("BIANCHI SRL"));
    EXPECT_EQ(ElencoTerreni::nomeProprietario(a.db(), 77), QString());
}

// Printed with its print code, to the printer even when the program's preview flag was left
// on by an earlier print; an owner without parcels prints nothing.
TEST_F(ElencoTerreniTest, StampaComeGolden)
{
    Stampa::ImpostazioniStampa rimasta;
    rimasta.ModoAnteprima = true;
    ASSERT_TRUE(ElencoTerreni::stampa(a.db(), QStringLiteral("*"),
                                      ElencoTerreni::impostazioni(rimasta, QString(), false)));
    confrontaGolden(QStringLiteral("registers/golden/elenco_terreni.txt"), a.fileStampa());
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
    EXPECT_TRUE(a.anteprima.mostrati.isEmpty());

    EXPECT_FALSE(ElencoTerreni::stampa(a.db(), QStringLiteral("99"),
                                       ElencoTerreni::impostazioni(rimasta, QString(), false)));
    ASSERT_EQ(a.messaggi.messaggi.size(), 1u);
    EXPECT_EQ(a.messaggi.messaggi[0].testo, QStringLiteral("Non ci sono terreni da stampare"));
    EXPECT_EQ(a.messaggi.messaggi[0].icona, Messaggi::Icona::Nessuna);
    a.messaggi.pulisci();
    EXPECT_EQ(a.stampanti.lavori.size(), 1);
}

} // namespace
