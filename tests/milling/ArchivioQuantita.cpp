/*
 * Makes a season archive the one the process has open, and fills it with lots and discharges for
 * tests that go through the global state. Construction closes whatever was open, resets the
 * globals and opens the new archive; destruction closes it and resets them again. db() goes
 * through the open archive, so it depends on that archive staying open.
 */
#include "ArchivioQuantita.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"

#include <QStringList>

ArchivioQuantita::ArchivioQuantita()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartellaArchivi();
    stato.PercorsoProgramma = percorso() + QLatin1Char('/');
    stato.DataLavoro = QDate(2023, 11, 15);
    auto database = db::Database::open(archivioCampagna());
    // The season goes into the database before apri(), so anything read on opening already finds
    // 2023/2024.
    database->execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = ?"),
                      {QStringLiteral("2023/2024")});
    ArchivioAperto::corrente().apri(database,
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
}

ArchivioQuantita::~ArchivioQuantita()
{
    // This body runs before the ArchivioProva destructor, so the archive is closed before the base
    // part goes away.
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

db::Database &ArchivioQuantita::db()
{
    return ArchivioAperto::corrente().database();
}

void ArchivioQuantita::lotto(const QVariantMap &campi)
{
    QVariantMap valori{{QStringLiteral("NMovimento"), ++m_lotto},
                       {QStringLiteral("ClienteID"), 1},
                       {QStringLiteral("Stato"), QStringLiteral("MOLITO")},
                       {QStringLiteral("ModelloF"), QStringLiteral("NESSUNO")},
                       {QStringLiteral("LINEA"), QStringLiteral("A")},
                       {QStringLiteral("TipoOlive"), 0},
                       {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                       {QStringLiteral("Data Entrata"), QDate(2023, 11, 2)},
                       {QStringLiteral("Data Molitura"), QDate(2023, 11, 2)},
                       {QStringLiteral("Kg Olive"), 1000}};
    // Given fields win over the defaults. With NMovimento 40 on the first call the counter still
    // moves to 1, so the next default lot is 2.
    for (auto it = campi.cbegin(); it != campi.cend(); ++it)
        valori[it.key()] = it.value();
    QStringList nomi, segni;
    QVariantList parametri;
    // One pass fills all three lists, so each value lines up with its column.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        nomi << db::Database::quoteIdentifier(it.key());
        segni << QStringLiteral("?");
        parametri << it.value();
    }
    db().execute(QStringLiteral("INSERT INTO Movimenti (%1) VALUES (%2)")
                     .arg(nomi.join(QLatin1Char(',')), segni.join(QLatin1Char(','))),
                 parametri);
}

void ArchivioQuantita::scarico(const QDate &giorno, double hl)
{
    ++m_scarico;
    db().execute(QStringLiteral("INSERT INTO DDTScaricoAcqueReflue (NDDT, Data, Quantita) "
                                "VALUES (?, ?, ?)"),
                 {m_scarico, giorno, hl});
}
