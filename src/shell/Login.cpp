/*
 * Checks a login request against the base archive and claims a terminal number for the
 * workstation. Avvia drives it: date, password, then terminal text, each refusal returning early
 * with a message. Once the number is accepted, Terminali is searched for it: a free number gets a
 * new row, while a busy one is taken over only after the user confirms. The caller's work state is
 * filled in at the very end. The last two functions only supply display text.
 */
#include "shell/Login.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/RC43_Crypt.h"
#include "foundation/upgrade/Archivi.h"

namespace Login {

// The limit of 9 characters keeps toInt within range: the largest input, 999999999, is below
// 2147483647. Leading zeros count towards it, so 0000000001 is refused although its value is 1.
std::optional<qint32> NumeroTerminale(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return std::nullopt;
    for (const QChar c : t) {
        // Compares with the ASCII digits, so signs, inner blanks and digits of other scripts are
        // refused: "-3" and "1 2" both fail.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const qint32 n = t.toInt();
    // Texts such as "0" or "000" pass the digit check and are stopped here.
    if (n <= 0)
        return std::nullopt;
    return n;
}

// Works on digests: the typed password is encrypted and compared with the stored text, which is
// never decoded. The marker is tested first, so with it in place whatever was typed is accepted.
ControlloPassword VerificaPassword(db::Database &base, const QString &password)
{
    db::Statement st = base.query(QStringLiteral("SELECT PWD FROM PWD LIMIT 1"));
    if (!st.next())
        return ControlloPassword::NonLeggibile;
    const QVariant salvata = st.value(0);
    if (salvata.isNull())
        return ControlloPassword::NonLeggibile;
    const QString digest = salvata.toString();
    if (digest == MarcatoreNessunaPassword)
        return ControlloPassword::Valida;
    // A blank digest counts as unreadable, not as a wrong password, so Avvia shows the message
    // about resetting it.
    if (digest.trimmed().isEmpty())
        return ControlloPassword::NonLeggibile;
    return RC43_Crypt::CriptaTesto(password) == digest ? ControlloPassword::Valida
                                                       : ControlloPassword::Errata;
}

QString AliasTerminale(db::Database &base, qint32 numero)
{
    const QVariant alias = base.scalar(
        QStringLiteral("SELECT Alias FROM Alias_Terminali WHERE NTerminale = ? LIMIT 1"), {numero});
    return alias.isNull() ? QStringLiteral("NESSUN ALIAS IMPOSTATO") : alias.toString();
}

bool TerminaleOccupato(db::Database &base, qint32 numero)
{
    // Selecting the constant 1 makes null mean "no row"; a selected column could itself be null in
    // an existing row.
    return !base.scalar(QStringLiteral("SELECT 1 FROM Terminali WHERE Nterminale = ? LIMIT 1"),
                        {numero})
                .isNull();
}

void RegistraTerminale(db::Database &base, qint32 numero)
{
    // The row stores the alias as it reads now, including the fallback text when none is set.
    base.execute(QStringLiteral("INSERT INTO Terminali (Nterminale, Alias) VALUES (?, ?)"),
                 {numero, AliasTerminale(base, numero)});
}

void ForzaTerminale(db::Database &base, qint32 numero)
{
    // Only the first row of the number, as the look-up found it.
    base.execute(QStringLiteral("UPDATE Terminali SET Frantoio = NULL WHERE rowid = (SELECT rowid "
                                "FROM Terminali WHERE Nterminale = ? LIMIT 1)"),
                 {numero});
}

Esito Avvia(db::Database &base, const Richiesta &richiesta, GLOBALI::StatoLavoro &stato,
            Messaggi &messaggi)
{
    Esito esito;
    const QDate data = Formato::leggiData(richiesta.data);
    if (!data.isValid()) {
        messaggi.mostra({QStringLiteral("Data inserita non valida!"), QStringLiteral("Torchivar"),
                         Messaggi::Icona::Esclamazione});
        return esito;
    }

    switch (VerificaPassword(base, richiesta.password)) {
    case ControlloPassword::Valida:
        break;
    case ControlloPassword::Errata:
        messaggi.mostra({QStringLiteral("La password inserita non valida"),
                         QStringLiteral("Torchivar - Sicurezza"), Messaggi::Icona::Critico});
        esito.fuoco = Campo::Password;
        return esito;
    case ControlloPassword::NonLeggibile:
        // A password that cannot be read must not open the program to anyone.
        messaggi.mostra({QStringLiteral("La password di accesso registrata nell'archivio di base "
                                        "non è leggibile: accesso negato. Reimpostare la "
                                        "password dall'archivio di base."),
                         QStringLiteral("Torchivar - Sicurezza"), Messaggi::Icona::Critico});
        esito.fuoco = Campo::Password;
        return esito;
    }

    const std::optional<qint32> numero = NumeroTerminale(richiesta.terminale);
    if (!numero) {
        messaggi.mostra({QStringLiteral("Immettere terminale valido!"), QStringLiteral("Torchivar"),
                         Messaggi::Icona::Informazione});
        esito.fuoco = Campo::Terminale;
        return esito;
    }
    // Comes before the busy question, so answering No still leaves the number in Config.ini.
    INI_File::ScriviINI(QStringLiteral("GENERALE"), QStringLiteral("NTERMINALE"),
                        richiesta.terminale, QStringLiteral("Config.ini"));

    if (!TerminaleOccupato(base, *numero)) {
        RegistraTerminale(base, *numero);
    } else {
        const QString t = richiesta.terminale;
        const QString domanda =
            QStringLiteral("TERMINALE ") + t +
            QStringLiteral(" già occupato. Se questo terminale è stato precedentemente chiuso in "
                           "modo anomalo è possibile forzare l'accesso. Prima di procedere "
                           "assicurarsi che nessuno sia attualmente collegato come TERMINALE ") +
            t;
        // Forcing takes the terminal from whoever may still be on it: Enter answers No.
        const auto risposta = messaggi.mostra({domanda, QStringLiteral("LOGIN D'AVVIO"),
                                               Messaggi::Icona::Esclamazione,
                                               Messaggi::Pulsanti::SiNo, Messaggi::Risposta::No});
        // Any answer but Si leaves the Terminali row untouched and the focus at Nessuno.
        if (risposta != Messaggi::Risposta::Si)
            return esito;
        ForzaTerminale(base, *numero);
        esito.forzato = true;
    }
    // Set last, so a refusal or an exception above leaves stato as it was.
    stato.DataLavoro = data;
    // Keeps the text as typed: "03" stays "03" here, while Terminali is searched and filled with
    // 3.
    stato.NumeroTerminale = richiesta.terminale;
    esito.entrato = true;
    return esito;
}

QString TestoVersione()
{
    return QStringLiteral("VERSIONE %1 24/10/2016").arg(Archivi::VersioneCorrente);
}

QString NomeUtenteSessione()
{
    const QString nome = FUNZIONI::NomeUtente();
    return nome.isEmpty() ? QStringLiteral("USER1") : nome.toUpper();
}

} // namespace Login
