#include "shell/PasswordAccesso.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/Messaggi.h"
#include "foundation/RC43_Crypt.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "shell/Login.h"

namespace PasswordAccesso {

namespace {

const QString Titolo = QStringLiteral("Torchivar Sicurezza");

// The stored value: the digest, the marker, or nothing when the table has no row.
std::optional<QString> memorizzata(db::Database &base)
{
    const QVariant v = base.scalar(QStringLiteral("SELECT PWD FROM PWD LIMIT 1"));
    if (v.isNull())
        return std::nullopt;
    return v.toString();
}

// Writes `valore` into the one row of PWD (adding the row when the table lost it). False, with
// the user told, when the base archive cannot be written.
bool scrivi(db::Database &base, const QString &valore, Messaggi &messaggi)
{
    try {
        db::Transaction tx(base);
        if (base.execute(QStringLiteral("UPDATE PWD SET PWD = ?"), {valore}) == 0)
            base.execute(QStringLiteral("INSERT INTO PWD (PWD) VALUES (?)"), {valore});
        tx.commit();
        return true;
    } catch (const db::DbError &e) {
        messaggi.mostra(
            {Messaggi::conMotivo(
                 QStringLiteral("Impossibile salvare la password nell'archivio di base"),
                 ErroriDatabase::Testo(e)),
             Titolo, Messaggi::Icona::Critico});
        return false;
    }
}

// Asks the old password and compares its digest with the stored one. False when the user left
// the prompt (nothing said) or typed a wrong one (told).
bool vecchiaGiusta(const QString &digest, const Chiedi &chiedi, Messaggi &messaggi)
{
    const auto vecchia = chiedi(Richiesta::VecchiaPassword);
    if (!vecchia)
        return false;
    if (RC43_Crypt::CriptaTesto(*vecchia) != digest) {
        messaggi.mostra(
            {QStringLiteral("Password inserita non valida"), Titolo, Messaggi::Icona::Critico});
        return false;
    }
    return true;
}

} // namespace

bool Attiva(db::Database &base)
{
    const auto v = memorizzata(base);
    return v && *v != Login::MarcatoreNessunaPassword;
}

QString Etichetta(Richiesta richiesta)
{
    switch (richiesta) {
    case Richiesta::VecchiaPassword:
        return QStringLiteral("Vecchia Password");
    case Richiesta::ConfermaPrima:
        return QStringLiteral("Conferma Password :");
    case Richiesta::ConfermaDopoVecchia:
        return QStringLiteral("Conferma Password");
    }
    return {};
}

Esito Conferma(db::Database &base, const Scelta &scelta, const Chiedi &chiedi, Messaggi &messaggi)
{
    const auto stored = memorizzata(base);
    // A row without a value or a lost row counts as a set password nobody knows: only the
    // marker means "none".
    const bool impostata = !stored || *stored != Login::MarcatoreNessunaPassword;
    const QString digest = stored.value_or(QString());

    if (!scelta.attiva) {
        if (impostata && !vecchiaGiusta(digest, chiedi, messaggi))
            return Esito::Resta;
        return scrivi(base, Login::MarcatoreNessunaPassword, messaggi) ? Esito::Scritta
                                                                       : Esito::Resta;
    }
    if (impostata && !scelta.nuova)
        return Esito::Invariata;
    const QString nuova = scelta.nuova.value_or(QString());
    if (RC43_Crypt::CriptaTesto(nuova).isEmpty()) {
        messaggi.mostra({QStringLiteral("Inserire la password oppure disattivarla."), Titolo,
                         Messaggi::Icona::Esclamazione});
        return Esito::Resta;
    }
    Richiesta conferma = Richiesta::ConfermaPrima;
    if (impostata) {
        if (!vecchiaGiusta(digest, chiedi, messaggi))
            return Esito::Resta;
        conferma = Richiesta::ConfermaDopoVecchia;
    }
    const auto seconda = chiedi(conferma);
    if (!seconda)
        return Esito::Resta;
    if (*seconda != nuova) {
        messaggi.mostra({QStringLiteral("Le due password non corrispondono"), Titolo,
                         Messaggi::Icona::Critico});
        return Esito::Resta;
    }
    if (!scrivi(base, RC43_Crypt::CriptaTesto(nuova), messaggi))
        return Esito::Resta;
    messaggi.mostra(
        {QStringLiteral("Supporto password attivato."), Titolo, Messaggi::Icona::Informazione});
    return Esito::Scritta;
}

} // namespace PasswordAccesso
