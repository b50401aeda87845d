/*
 * Gives each object a small, known olive purchase archive. The constructor replaces the
 * process-wide archive and globals, empties the tables it relies on, writes fixed rows and reloads
 * the settings; the helpers then work on that open archive through db(). As this state is shared
 * by the process, two such objects must not be alive together.
 */
#include "ArchivioAcquisti.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

ArchivioAcquisti::ArchivioAcquisti()
{
    // The reset has to come before the assignments below, or it would wipe them.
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
    for (const char *t : {"Movimenti", "Movimenti_Carico", "RicevuteAcquistoOlive",
                          "DocAcquistoOlive", "Fornitori", "InfoFrantoio", "Catasto"})
        d.execute(QStringLiteral("DELETE FROM ") + QString::fromUtf8(t));
    // Parametri is not emptied above because this UPDATE needs an existing row: on an empty table
    // it would set nothing.
    d.execute(QStringLiteral(
        "UPDATE Parametri SET CampagnaOlearia = '2024/2025', TipoNumeratore = 0, "
        "NumeratoreUnico = 0, TipoOliveA = 'NORMALI', TipoOliveB = 'BIOLOGICHE', "
        "PrezzoOliveA = 0.65, PrezzoOliveB = 0.8, \"Iva Olive\" = 4, \"IVA OLIO\" = 22, "
        "Serie_AUTOACQUISTOOLIVE = 'AO'"));
    d.execute(QStringLiteral("INSERT INTO InfoFrantoio (RagioneSociale, Indirizzo, Cap, Sede, "
                             "Prov, PIVA, CF) VALUES ('FRANTOIO SAN ROCCO', 'VIA ROMA 1', "
                             "'73100', 'LECCE', 'LE', '01234567890', 'FRNSRC')"));
    d.execute(QStringLiteral(
        "INSERT INTO Fornitori (Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, "
        "Autofattura, ProvProduzione, ProvProduzione1) VALUES "
        "(5, 'ROSSI', 'MARIO', 'VIA UNO 3', '73020', 'MELENDUGNO', 'LE', 'RSSMRA', '0', 'SI', "
        "'BR', 'TA'), "
        "(7, 'BIANCHI', 'ANNA', 'VIA DUE 4', '73010', 'LEQUILE', 'LE', 'BNCNNA', '09876543210', "
        "'NO', '', '')"));
    d.execute(QStringLiteral(
        "INSERT INTO Movimenti (NMovimento, ClienteID, \"Numero Pesata\", \"Data Entrata\", "
        "Stato, \"Kg Olive\", TipoOlive) VALUES (1, 0, 1, '2024-11-15', 'CARICATO', 1500.5, 0), "
        "(2, 12, 2, '2024-11-15', 'CARICATO', 800, 1)"));
    d.execute(QStringLiteral("INSERT INTO Movimenti_Carico (NMovimento, NPesata) VALUES (1, 1), "
                             "(2, 2)"));
    ContestoParametri::corrente().ricarica();
}

ArchivioAcquisti::~ArchivioAcquisti()
{
    // This body runs before the base destructor, so the archive closes while the base object still
    // exists.
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

db::Database &ArchivioAcquisti::db()
{
    return ArchivioAperto::corrente().database();
}

// The text goes in unchanged after FROM, so it may carry a condition: "Fornitori WHERE Codice = ?"
// with 5 gives 1 on the starting rows.
int ArchivioAcquisti::conta(const QString &t, const QVariantList &v)
{
    return db().scalar(QStringLiteral("SELECT count(*) FROM ") + t, v).toInt();
}

QVariant ArchivioAcquisti::valore(const QString &sql, const QVariantList &v)
{
    return db().scalar(sql, v);
}

void ArchivioAcquisti::imposta(const QString &campo, const QVariant &v)
{
    // A column name cannot be bound, so it is quoted into the text, which also allows names with
    // spaces such as Iva Olive.
    db().execute(QStringLiteral("UPDATE Parametri SET \"%1\" = ?").arg(campo), {v});
    ContestoParametri::corrente().ricarica();
}

// Stores the receipt under the number given, without asking a series for the next one; the
// description is fixed.
void ArchivioAcquisti::ricevuta(int numero, const QString &data, qint64 fornitore, double kg,
                                int tipoOlive, bool fatturata)
{
    db().execute(QStringLiteral("INSERT INTO RicevuteAcquistoOlive (NRicevuta, Data, "
                                "CodFornitore, Quantita, TipoOlive, Descrizione, Fatturata) "
                                "VALUES (?, ?, ?, ?, ?, 'OLIVE', ?)"),
                 {numero, data, fornitore, kg, tipoOlive, fatturata});
}
