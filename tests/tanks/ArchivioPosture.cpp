/*
 * Makes a fresh season archive the process's open archive and fills it through one generic insert,
 * on which the tank and document helpers are built. The constructor closes what was open, resets
 * the global state, points it at the test's folders and only then opens the archive. The
 * destructor closes the archive and resets the state while the scripted messages are still
 * installed, since members are destroyed after its body, and the base class last of all.
 */
#include "ArchivioPosture.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Globali.h"

#include <QStringList>

ArchivioPosture::ArchivioPosture()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
    auto &stato = GLOBALI::stato();
    stato.PercorsoArchivi = cartellaArchivi();
    stato.PercorsoProgramma = percorso() + QLatin1Char('/');
    // A fixed working date keeps the results independent of the day the tests run.
    stato.DataLavoro = QDate(2024, 11, 15);
    ArchivioAperto::corrente().apri(db::Database::open(archivioCampagna()),
                                    {QStringLiteral("TORCHIVAR"), QStringLiteral("torchivar.tvr")});
}

ArchivioPosture::~ArchivioPosture()
{
    ArchivioAperto::corrente().chiudi();
    GLOBALI::reimposta();
}

db::Database &ArchivioPosture::db()
{
    return ArchivioAperto::corrente().database();
}

void ArchivioPosture::inserisci(const QString &tabella, const QVariantMap &valori)
{
    QStringList campi;
    QStringList segni;
    QVariantList parametri;
    // The map is walked once for names, marks and values, so the three lists stay in step whatever
    // order the map gives.
    for (auto it = valori.cbegin(); it != valori.cend(); ++it) {
        campi << db::Database::quoteIdentifier(it.key());
        segni << QStringLiteral("?");
        parametri << it.value();
    }
    // Names are quoted because some hold spaces, such as "DDT Vendita Olio"; values are bound, not
    // written into the statement.
    db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(db::Database::quoteIdentifier(tabella), campi.join(QLatin1Char(',')),
                          segni.join(QLatin1Char(','))),
                 parametri);
}

void ArchivioPosture::postura(int id, double capacita, const QVariant &esistenza,
                              const QString &descrizione)
{
    inserisci(QStringLiteral("Posture"),
              {{QStringLiteral("ID"), id},
               {QStringLiteral("Descrizione"),
                descrizione.isEmpty() ? QStringLiteral("SILOS %1").arg(id) : descrizione},
               {QStringLiteral("Capacita"), capacita},
               {QStringLiteral("EsistenzaI"), esistenza},
               {QStringLiteral("IDTipoOlio"), 2},
               {QStringLiteral("TipoOlio"), QStringLiteral("Extravergine")}});
}

int ArchivioPosture::ddt(const QVariant &causale, const QVariant &posturaDest, double quantita)
{
    // Raised before use, so the first document of each archive has ID 1, which is also its NDDT.
    // Mixing in documents inserted by hand with low IDs could clash with it.
    ++m_ddt;
    inserisci(QStringLiteral("DDT Vendita Olio"), {{QStringLiteral("ID"), m_ddt},
                                                   {QStringLiteral("NDDT"), m_ddt},
                                                   {QStringLiteral("CausaleScarico"), causale},
                                                   {QStringLiteral("IDPosturaDest"), posturaDest},
                                                   {QStringLiteral("Quantita"), quantita}});
    return m_ddt;
}

// The document is not looked up: a test may pass an ID that has no document, as the case with 99
// does.
void ArchivioPosture::rigaDdt(int idDdt, int postura, double quantita)
{
    inserisci(QStringLiteral("DDTVenditaOlioPosture"), {{QStringLiteral("IDDDT"), idDdt},
                                                        {QStringLiteral("IDPostura"), postura},
                                                        {QStringLiteral("Quantita"), quantita}});
}
