/*
 * Clears the flags that mark records as sent to SIAN, checks the code typed for archive management
 * and finds the calculator programs installed. Each reset asks first, then updates its tables in
 * one transaction and reports once that is committed. The code is read from Config.ini at every
 * check, so nothing is cached here.
 */
#include "shell/ComandiServizi.h"

#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <QStandardPaths>

namespace ComandiServizi {

namespace {

// Both resets undo what was sent: "No" is the default answer.
bool chiedi(Messaggi &messaggi, const QString &domanda)
{
    return messaggi.mostra({domanda, QStringLiteral("Torchivar"), Messaggi::Icona::Nessuna,
                            Messaggi::Pulsanti::SiNo, Messaggi::Risposta::No}) ==
           Messaggi::Risposta::Si;
}

} // namespace

// Returns false only when the user declines, before any table is touched. The updates have no
// WHERE clause, so rows already at 0 are rewritten too.
bool ResetTrasmissioneAnagrafiche(db::Database &db, Messaggi &messaggi)
{
    if (!chiedi(messaggi, QStringLiteral("Confermi reset invio anagrafiche?")))
        return false;
    // One transaction covers the four tables, so their flags are committed together.
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Produttori SET TrasmessoSian = 0"));
    db.execute(QStringLiteral("UPDATE \"Clienti Esterni\" SET TrasmessoSian = 0"));
    db.execute(QStringLiteral("UPDATE Fornitori SET TrasmessoSian = 0"));
    db.execute(QStringLiteral("UPDATE Sansifici SET TrasmessoSian = 0"));
    tx.commit();
    messaggi.mostra({MessaggioAnagraficheReimpostate});
    return true;
}

bool ResetTrasmissionePosture(db::Database &db, Messaggi &messaggi)
{
    if (!chiedi(messaggi, QStringLiteral("Confermi reset invio posture?")))
        return false;
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Posture SET TrasmessaSian = 0"));
    tx.commit();
    messaggi.mostra({QStringLiteral("Il flag TrasmessaSian è stato reimpostato")});
    return true;
}

QString CodiceGestioneArchivi()
{
    const QString codice =
        INI_File::LeggiINI(QStringLiteral("SICUREZZA"), QStringLiteral("CodiceGestioneArchivi"),
                           QStringLiteral("Config.ini"));
    // A missing or empty key gives the built-in code, so the result is never empty.
    return codice.isEmpty() ? QStringLiteral("2957") : codice;
}

bool CodiceAccessoValido(const std::optional<QString> &digitato)
{
    // The has_value test must come first, since it guards the dereferences. The match is exact:
    // "12 " does not equal "12".
    return digitato.has_value() && !digitato->isEmpty() && *digitato == CodiceGestioneArchivi();
}

QStringList Calcolatrici()
{
    QStringList trovate;
    for (const char *nome : {"gnome-calculator", "kcalc", "galculator", "mate-calc",
                             "qalculate-gtk", "xcalc", "calc.exe"}) {
        // Without explicit folders findExecutable searches PATH and returns an empty string when
        // nothing is found; hits keep the order of the list.
        const QString percorso = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!percorso.isEmpty())
            trovate << percorso;
    }
    return trovate;
}

} // namespace ComandiServizi
