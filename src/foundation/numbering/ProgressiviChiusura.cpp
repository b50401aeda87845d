// The numbers of the documents that a season close removes, kept so that they stay taken.
#include "foundation/numbering/Progressivi.h"
#include "foundation/numbering/ProgressiviInterno.h"

#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"

#include <QVariant>
#include <stdexcept>

namespace Progressivi {

namespace {

// Every table the program numbers, once each, with the field of its kinds when it has one.
std::vector<TabellaSerie> tabelleNumerate()
{
    std::vector<TabellaSerie> tutte;
    auto aggiungi = [&tutte](const TabellaSerie &t) {
        for (TabellaSerie &gia : tutte) {
            // Families can share a table, so names are matched without regard to case and each
            // table is copied once.
            if (gia.tabella.compare(t.tabella, Qt::CaseInsensitive) == 0) {
                if (gia.campoTipo.isEmpty()) {
                    // An entry that came without a kind field takes it from a later one. Otherwise
                    // its rows would be kept with an empty kind, and `daDove` would not find them
                    // by kind.
                    gia.campoTipo = t.campoTipo;
                    gia.tipoSiNo = t.tipoSiNo;
                }
                return;
            }
        }
        tutte.push_back(t);
    };
    for (Famiglia f : {Famiglia::Autofattura, Famiglia::DDT, Famiglia::Fattura, Famiglia::Ricevuta,
                       Famiglia::RicevutaAcquisto})
        for (const TabellaSerie &t : tabelleFamiglia(f))
            aggiungi(t);
    aggiungi(tabellaCorrispettivi());
    return tutte;
}

} // namespace

// Reads the document tables themselves, so it must run before their rows are deleted.
int chiudiNumeriCampagna(db::Database &db)
{
    interno::AmbitoScrittura ambito(db);
    const auto anni = Campagna::anni(interno::leggiParametri(db).campagna);
    if (!anni)
        throw AzioneRifiutata(Campagna::messaggioNonValida());
    // With 2017 as the second year, a document dated 31 December 2016 is not copied, while one
    // dated 1 January 2017 is.
    const QDate dal(anni->secondo, 1, 1);
    int conservati = 0;
    for (const TabellaSerie &t : tabelleNumerate()) {
        // `Tipo` is NOT NULL and part of the primary key, so a missing kind becomes empty text.
        const QString tipo = t.tipoSiNo ? interno::espressioneSiNo(t.campoTipo)
                             : t.campoTipo.isEmpty()
                                 ? QStringLiteral("''")
                                 : QStringLiteral("COALESCE(%1, '')")
                                       .arg(db::Database::quoteIdentifier(t.campoTipo));
        const QString numero = db::Database::quoteIdentifier(t.campoNumero);
        const QString data = db::Database::quoteIdentifier(t.campoData);
        // OR IGNORE passes over rows already kept with the same table, kind, number and date, so a
        // repeated close adds no duplicates.
        conservati += db.execute(
            QStringLiteral(
                "INSERT OR IGNORE INTO \"NumeriDocumentoChiusi\" (\"Tabella\", \"Tipo\", "
                "\"Numero\", \"Data\") SELECT ?, %1, %2, %3 FROM %4 WHERE %2 IS NOT NULL "
                "AND %3 >= ?")
                .arg(tipo, numero, data, db::Database::quoteIdentifier(t.tabella)),
            {t.tabella, dal});
    }
    // Numbers of years no later season can number in any more.
    db.execute(QStringLiteral("DELETE FROM \"NumeriDocumentoChiusi\" WHERE \"Data\" < ?"), {dal});
    // Inside a caller's transaction this commits nothing: the kept numbers last only if the caller
    // commits.
    ambito.commit();
    return conservati;
}

} // namespace Progressivi
