/*
 * Puts a season archive into a known state for each test and undoes the print redirection
 * afterwards. The constructor swaps the shared print services for the fixture's fakes, then writes
 * the settings rows and reloads the parameter context. Tests then add producers and lots, whose
 * values are bound to SQL placeholders. The print services are shared, so fixtures alive together
 * must be destroyed in reverse order of creation.
 */
#include "ArchivioRegistri.h"

#include "foundation/Globali.h"
#include "foundation/Parametri.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/ConsegnaGrafica.h"

ArchivioRegistri::ArchivioRegistri()
    : m_originali(Stampa::servizi())
{
    GLOBALI::stato().TipoStampa = QStringLiteral("TESTO");
    GLOBALI::stato().DataLavoro = QDate(2024, 11, 20);
    // m_originali copied the services in the initializer list, before these pointers change.
    Stampa::servizi().stampanti = &stampanti;
    Stampa::servizi().anteprima = &anteprima;
    Stampa::servizi().avvio = &strumento;
    Stampa::ImpostaStampanteAttuale(QString());
    auto &d = db();
    // The UPDATE statements below would change nothing in an empty table, so a row must exist
    // first.
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Parametri")).toInt() == 0)
        d.execute(QStringLiteral("INSERT INTO Parametri (CampagnaOlearia) VALUES ('2024/2025')"));
    d.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = '2024/2025'"));
    contatore(QStringLiteral("1000"), QStringLiteral("2"));
    if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM ContaKW")).toInt() == 0)
        d.execute(QStringLiteral("INSERT INTO ContaKW (KgOliveOra1) VALUES (0)"));
    capacita({300, 400, 0, 800, 0});
    d.execute(QStringLiteral("DELETE FROM InfoFrantoio"));
    d.execute(QStringLiteral("INSERT INTO InfoFrantoio (Codice, RagioneSociale, Indirizzo, Sede,"
                             " Prov, PIVA) VALUES ('F123', 'OLEIFICIO PROVA SRL', 'VIA DEI"
                             " FRANTOI 2', 'SPELLO', 'PG', '01234567890')"));
    // contatore() reloaded before the capacities and mill data were written, hence a second
    // reload.
    ContestoParametri::corrente().ricarica();
}

ArchivioRegistri::~ArchivioRegistri()
{
    // The fakes are members and die after this body, so the shared pointers must leave them here.
    Stampa::servizi() = m_originali;
    Stampa::ImpostaStampanteAttuale(QString());
}

void ArchivioRegistri::contatore(const QString &letturaIniziale, const QString &costanteK)
{
    db().execute(QStringLiteral("UPDATE Parametri SET LetturaInizialeENEL = ?, CostanteK = ?"),
                 {letturaIniziale, costanteK});
    ContestoParametri::corrente().ricarica();
}

void ArchivioRegistri::capacita(const std::array<double, 5> &kg)
{
    db().execute(QStringLiteral("UPDATE ContaKW SET KgOliveOra1 = ?, KgOliveOra2 = ?,"
                                " KgOliveOra3 = ?, KgOliveOra4 = ?, KgOliveOra5 = ?"),
                 {kg[0], kg[1], kg[2], kg[3], kg[4]});
}

void ArchivioRegistri::produttore(qint64 codice, const QString &cognome, const QString &nome,
                                  const QString &cf, const QString &piva, const QString &indirizzo,
                                  const QString &citta)
{
    // A null cf or piva is stored as SQL NULL, while an empty but non-null one stays a text.
    db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, CF, PIVA,"
                                " Indirizzo, Citta) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                 {codice, cognome, nome, cf.isNull() ? QVariant() : QVariant(cf),
                  piva.isNull() ? QVariant() : QVariant(piva), indirizzo, citta});
}

qint64 ArchivioRegistri::lotto(const QVariantMap &campi)
{
    // Numbers start at 1 in each fixture, so the third lot gets 3, also as its weighing number
    // unless campi gives one.
    const qint64 n = m_prossimo++;
    QStringList nomi{QStringLiteral("NMovimento")};
    QStringList segni{QStringLiteral("?")};
    QVariantList valori{n};
    if (!campi.contains(QStringLiteral("Numero Pesata"))) {
        nomi << QStringLiteral("\"Numero Pesata\"");
        segni << QStringLiteral("?");
        valori << n;
    }
    // Names, placeholders and values must grow together, as binding is by position.
    for (auto it = campi.begin(); it != campi.end(); ++it) {
        nomi << db::Database::quoteIdentifier(it.key());
        segni << QStringLiteral("?");
        valori << it.value();
    }
    db().execute(QStringLiteral("INSERT INTO Movimenti (%1) VALUES (%2)")
                     .arg(nomi.join(QStringLiteral(", ")), segni.join(QStringLiteral(", "))),
                 valori);
    return n;
}

QByteArray byteRighe(const QStringList &righe)
{
    // The last line also ends in CR LF: "a", "b" give six bytes, and no lines give none.
    QByteArray b;
    for (const QString &r : righe)
        b += Win1252::codifica(r) + "\r\n";
    return b;
}
