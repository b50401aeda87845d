// The immediate purchase at milling: the milling stores the oil in no tank and with no custody
// receipt, so the purchase takes the lot's whole custody oil into its tank. Afterwards the
// tanks hold exactly the custody and own oil the warehouse counts, and the warehouse's custody
// is what the desk owes the producers.
#include "milling/ArchivioMolitura.h"

#include "milling/AzioniMolitura.h"
#include "milling/SalvaMolitura.h"
#include "tanks/ContenutoPostura.h"
#include "trade/AcquistoOlio.h"
#include "trade/Giacenze.h"

namespace {

class AcquistoImmediato : public ArchivioMolitura
{
protected:
    AcquistoImmediato()
    {
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Autofattura) "
                                   "VALUES (12, 'VERDI', 'ANNA', 'SI'), (30, 'NERI', 'LUCA', "
                                   "'NO')"));
    }
    ~AcquistoImmediato() override { SalvaMolitura::registraRestituzioneSansa({}); }

    // Lot `n` milled with `olio` kg of oil: into custody in tank 1 when `deposito`, else ended
    // by the immediate purchase (no tank for the oil).
    void macina(qint64 n, qint64 cliente, const char *olio, bool deposito)
    {
        Molitura::Dati d = milling();
        d.nMovimento = n;
        d.clienteID = cliente;
        d.pesate = pesate(cliente, n);
        for (auto &p : d.pesate)
            p.spuntata = p.nMovimento == n;
        d.kgOlive = QString::number(campo(n, "Kg Olive").toDouble());
        d.olio = QString::fromUtf8(olio);
        d.sansa = QStringLiteral("200");
        d.nocciolino = QStringLiteral("50");
        AzioniMolitura::Contesto c{*db, parametri, messaggi, selettore, QDate(2024, 11, 15)};
        if (deposito)
            selettore.risposte = {QStringLiteral("1")};
        const auto e = deposito ? AzioniMolitura::Conferma(c, d) : AzioniMolitura::Acquisto(c, d);
        ASSERT_TRUE(e.salvato);
    }
    AcquistoOlio::Acquisto acquisto(qint64 n, const char *quantita)
    {
        AcquistoOlio::Acquisto a;
        a.nMovimento = n;
        a.tipo = AcquistoOlio::Ricevuta;
        a.proposto = AcquistoOlio::numerazione.proponi(*db, a.tipo);
        a.numero = QString::number(*a.proposto);
        a.data = QStringLiteral("15/11/2024");
        a.quantita = QString::fromUtf8(quantita);
        a.tipoOlioNome = QStringLiteral("EXTRAVERGINE");
        a.tipoOlio = 1;
        a.acidita = QStringLiteral("0,3");
        a.immediato = true;
        return a;
    }
    // Tanks' content = warehouse custody + own oil; warehouse custody = the lots' custody.
    void controllaCustodia()
    {
        qint64 posture = 0;
        for (const auto &[id, t] : ContenutoPostura::CalcolaTutte(*db))
            posture += t.Contenuto();
        const qint32 custodia = Giacenze::GiacenzaCDeposito(*db, -1, -1).giacenzaKg();
        const qint32 proprio = Giacenze::GiacenzaCProprio(*db, -1, -1).giacenzaKg();
        EXPECT_EQ(posture, qint64(custodia) + proprio);
        EXPECT_EQ(custodia, conta(QStringLiteral("SELECT TOTAL(CDEPOSITO) FROM Movimenti "
                                                 "WHERE ClienteID > 0")));
    }

    SelettoreScriptato selettore;
};

TEST_F(AcquistoImmediato, TakesTheWholeOilAndKeepsCustodyInTanks)
{
    // Another producer's lot in custody in tank 1, then lot 1 milled and bought at once.
    macina(lotto40, 30, "80", true);
    macina(lotto1, 12, "360", false);
    EXPECT_EQ(campo(lotto1, "IDPostura").toLongLong(), 0);
    EXPECT_EQ(campo(lotto1, "CDEPOSITO").toDouble(), 360);

    // A part of it is refused, before and inside the store: nothing written.
    const AcquistoOlio::Acquisto parte = acquisto(lotto1, "200");
    EXPECT_EQ(AcquistoOlio::Controllo(*db, parte), AcquistoOlio::messaggioImmediato(360));
    const auto rifiutato = AcquistoOlio::salva(*db, parte, 1, parametri, messaggi);
    EXPECT_FALSE(rifiutato.ok);
    EXPECT_EQ(rifiutato.messaggio, AcquistoOlio::messaggioImmediato(360));
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM RicevuteAcquistoOlio")), 0);
    EXPECT_EQ(campo(lotto1, "CDEPOSITO").toDouble(), 360);

    // The whole oil into tank 1: the lot owes nothing, the tanks hold what the warehouse counts.
    const auto e = AcquistoOlio::salva(*db, acquisto(lotto1, "360"), 1, parametri, messaggi);
    ASSERT_TRUE(e.ok) << e.messaggio.toStdString();
    EXPECT_EQ(campo(lotto1, "CDEPOSITO").toDouble(), 0);
    EXPECT_EQ(campo(lotto1, "CPROPRIO").toDouble(), 360);
    EXPECT_EQ(campo(lotto1, "Stato").toString(), QStringLiteral("SCARICATO"));
    controllaCustodia();
    EXPECT_EQ(ContenutoPostura::CalcolaCapacitaResidua(*db, 1).Contenuto(), 440);

    // From the lot desk a part may still be bought: the custody stays in its tank.
    const auto banco = [&] {
        AcquistoOlio::Acquisto a = acquisto(lotto40, "50");
        a.immediato = false;
        return AcquistoOlio::salva(*db, a, 1, parametri, messaggi);
    }();
    ASSERT_TRUE(banco.ok) << banco.messaggio.toStdString();
    EXPECT_EQ(campo(lotto40, "CDEPOSITO").toDouble(), 30);
    controllaCustodia();
}

} // namespace
