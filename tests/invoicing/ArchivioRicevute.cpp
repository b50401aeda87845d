/*
 * Prepares a season archive for the receipt tests and diverts printing to a printer object that
 * keeps the jobs in memory. The constructor saves the shared print services, installs its own
 * printers, then writes the settings and reloads them; the destructor puts the saved services
 * back. Lots are numbered by a counter in the object, so tests use the number returned.
 */
#include "ArchivioRicevute.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

// The services are copied in the initializer list, before the body replaces the printers, so the
// copy still holds the previous ones.
ArchivioRicevute::ArchivioRicevute()
    : m_originali(Stampa::servizi())
{
    GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
    GLOBALI::stato().DataLavoro = QDate(2024, 11, 20);
    Stampa::servizi().stampanti = &stampanti;
    Stampa::ImpostaStampanteAttuale(QString());
    auto &d = db();
    // The UPDATE below would change nothing in an empty table, so a row is ensured first.
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Parametri")).toInt() == 0)
        d.execute(QStringLiteral("INSERT INTO Parametri (\"Iva Normale\") VALUES ('4')"));
    d.execute(QStringLiteral(
        "UPDATE Parametri SET \"Iva Normale\" = '4', \"IVA Olio\" = '10',"
        " \"Iva sansa normale\" = '22', \"Iva sansa ridotta\" = '5', RigaSansaFTMolitura = 1,"
        " CampagnaOlearia = '2024/2025', NumeratoreUnico = 0, PrezzoMolituraOliveA = 0.12,"
        " PrezzoMolituraOliveB = 0.15, \"Prezzo Molenda\" = 0.5, PrezzoFatturazioneSansa = 0.02,"
        " TipoOliveA = 'ALTA', TipoOliveB = 'bassa'"));
    // The shared settings are reloaded after the UPDATE, otherwise code reading them would see the
    // earlier rates and prices.
    ContestoParametri::corrente().ricarica();
}

ArchivioRicevute::~ArchivioRicevute()
{
    // This runs before the member `stampanti` is destroyed, so the shared services are not left
    // pointing at a dead object.
    Stampa::servizi() = m_originali;
    Stampa::ImpostaStampanteAttuale(QString());
}

void ArchivioRicevute::produttore(qint64 codice, const QString &cognome, bool ricevuta,
                                  bool occasionale, const QString &autofattura)
{
    // A null `autofattura` is stored as NULL, while an empty but non-null string stays an empty
    // text.
    db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, RicevutaFiscale,"
                                " Occasionale, Autofattura, Indirizzo, Cap, Citta,"
                                " ProvProduzione, CF) VALUES (?, ?, 'ANNA', ?, ?, ?, 'VIA ROMA 1',"
                                " '06034', 'FOLIGNO', 'PG', 'CF123')"),
                 {codice, cognome, ricevuta, occasionale,
                  autofattura.isNull() ? QVariant() : QVariant(autofattura)});
}

qint64 ArchivioRicevute::lotto(qint64 produttore, const QString &dataMolitura, const QString &stato,
                               const QString &pagamento, int tipoOlive, double kgOlive,
                               double molenda, double sansa, const QString &sansaRitirata,
                               QVariant idRicevuta)
{
    // Numbers run 1, 2, 3 in order of creation within one archive object.
    const qint64 n = m_prossimo++;
    db().execute(
        QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, \"Data Molitura\", Stato,"
                       " Pagamento, TipoOlive, \"Kg Olive\", Molenda, Sansa, \"Sansa Ritirata\","
                       " FatturaCessioneSansa, IDRicevutaFiscale) VALUES (?, ?, ?, ?, ?, ?, ?, ?,"
                       " ?, ?, 'NO', ?)"),
        {n, produttore, dataMolitura, stato, pagamento, tipoOlive, kgOlive, molenda, sansa,
         sansaRitirata, idRicevuta});
    return n;
}

QVariant ArchivioRicevute::idRicevuta(qint64 nMovimento)
{
    return db().scalar(
        QStringLiteral("SELECT IDRicevutaFiscale FROM Movimenti WHERE NMovimento = ?"),
        {nMovimento});
}
