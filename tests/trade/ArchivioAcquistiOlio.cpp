/*
 * Prepares an archive in which milled oil is held for producers and can be bought from them.
 * Construction closes the current archive, resets the globals, opens its own archive, replaces the
 * table contents and finally reloads the settings, so that later reads and changes through the
 * helpers start from the same rows. The destructor gives up the shared archive and globals again.
 */
#include "ArchivioAcquistiOlio.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

ArchivioAcquistiOlio::ArchivioAcquistiOlio()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartellaArchivi();
    stato.PercorsoProgramma = percorso() + QLatin1Char('/');
    stato.DataLavoro = QDate(2024, 11, 20);
    stato.NumeroTerminale = QStringLiteral("3");
    ArchivioAperto::corrente().apri(db::Database::open(archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
    auto &d = db();
    // Receipts, purchase documents, loads and unloads are cleared here and not refilled, so counts
    // on those tables start from 0.
    for (const char *t : {"Movimenti", "Movimenti_Carico", "Movimenti_Scarico",
                          "RicevuteAcquistoOlio", "DocAcquisto", "DocAcquisto_Allegato",
                          "Produttori", "InfoFrantoio", "Posture", "TipoOlio", "DDTSCARICO"})
        d.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    d.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025', "
                             "TipoNumeratore = 0, NumeratoreUnico = 0, \"IVA OLIO\" = '4', "
                             "Sansificio = 0, Commercio_Intervallo1 = 2, "
                             "Commercio_Intervallo2 = 3, Commercio_Intervallo3 = 4, "
                             "Commercio_Intervallo4 = 5"));
    d.execute(QStringLiteral("INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, "
                             "Prov, PIVA, CF) VALUES ('FRANTOIO SAN ROCCO', 'VIA ROMA 1', "
                             "'73100', 'LECCE', 'LE', '01234567890', 'FRNSRC')"));
    // One row holds all the names, with the category number as the column suffix: category 1 is
    // EXTRAVERGINE, and category 4 is left blank.
    d.execute(QStringLiteral(
        "INSERT INTO TipoOlio (TipoOlio0, TipoOlio1, TipoOlio2, TipoOlio3, TipoOlio4, TipoOlio5) "
        "VALUES ('NON CLASSIFICATO', 'EXTRAVERGINE', 'VERGINE', 'LAMPANTE', '', 'BIO')"));
    d.execute(QStringLiteral(
        "INSERT INTO Produttori (Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, "
        "Autofattura, DataNascita) VALUES "
        "(12, 'VERDI', 'LUCA', 'VIA TRE 5', '73020', 'MELENDUGNO', 'LE', 'VRDLCU', "
        "'05556667778', 'SI', '1960-03-02'), "
        "(14, 'NERI', 'ANNA', 'VIA SEI 9', '73010', 'LEQUILE', 'LE', 'NRENNA', '', 'NO', "
        "'1971-07-21')"));
    d.execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, IDTipoOlio, Capacita) VALUES "
                             "(1, 'SILOS 1', 1, 10000), (2, 'SILOS 2', 2, 10000)"));
    // The oil of each lot splits fully into custody and the mill's share: 1400 = 1250 + 150 and
    // 680 = 600 + 80. Keep these sums when changing a figure. TipoOlio 1 and 2 match the
    // categories of the two tanks above.
    d.execute(QStringLiteral(
        "INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", \"Data Entrata\", "
        "\"Data Molitura\", Stato, \"Kg Olive\", \"Kg Olio\", Molenda, CDEPOSITO, CPROPRIO, "
        "TipoOlio, Acidita, QualitaOliveID, \"acquisto olio\") VALUES "
        "(1, 12, 1, '2024-11-15', '2024-11-18', 'MOLITO', 8000, 1400, 150, 1250, 150, 1, '0,4', "
        "1, 'NESSUNO'), "
        "(2, 14, 2, '2024-11-15', '2024-11-18', 'MOLITO', 4000, 680, 80, 600, 80, 2, '0,6', 2, "
        "'NESSUNO')"));
    // Comes after the UPDATE of Parametri, so the context reads the values just written.
    ContestoParametri::corrente().ricarica();
}

ArchivioAcquistiOlio::~ArchivioAcquistiOlio()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

// Looks up the current archive at each call; a reference kept by the caller must not be used once
// the archive is closed.
db::Database &ArchivioAcquistiOlio::db()
{
    return ArchivioAperto::corrente().database();
}

int ArchivioAcquistiOlio::conta(const QString &t, const QVariantList &v)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + t, v).toInt();
}

QVariant ArchivioAcquistiOlio::valore(const QString &sql, const QVariantList &v)
{
    return db().scalar(sql, v);
}

// With no WHERE, the change reaches every row of Parametri; the value is bound, while the field
// name becomes part of the SQL.
void ArchivioAcquistiOlio::imposta(const QString &campo, const QVariant &v)
{
    db().execute(QStringLiteral("UPDATE Parametri SET \"%1\" = ?").arg(campo), {v});
    ContestoParametri::corrente().ricarica();
}
