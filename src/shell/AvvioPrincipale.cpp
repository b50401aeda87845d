/*
 * Takes the program from its configured folders to an open season archive. PreparaAvvio creates
 * the archives on a first run, and otherwise waits until they can be reached, asking the user to
 * retry, choose a folder or leave. ApriCampagna then waits for the chosen season's file and,
 * through ApriEAggiorna, checks, upgrades and opens it, turning database errors into a message.
 * All of it works on one shared StatoLavoro, whose folders and mode can change during any wait, so
 * paths are worked out again from it on every pass. The remaining functions derive the names,
 * titles and reminders to show.
 */
#include "shell/AvvioPrincipale.h"

#include "foundation/Ambiente.h"
#include "foundation/Avvio.h"
#include "foundation/CartellaArchivi.h"
#include "foundation/Database.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/Archivi.h"
#include "printing/ImpostazioniStampa.h"
#include "shell/Campagne.h"
#include "shell/MultiFrantoio.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace AvvioPrincipale {

// The base archive is located from the program folder, not from PercorsoArchivi, so the two can be
// missing independently of each other. Its path changes when rileggiCartelle changes
// PercorsoProgramma.
QString PercorsoArchivioBase(const GLOBALI::StatoLavoro &stato)
{
    return CartellaArchivi::ArchivioBase(stato.PercorsoProgramma);
}

// Creates what is absent and keeps what exists, so it can run again over a half-finished first
// run. The base archive comes before the season archive, which is created from it. Throws when the
// folder cannot be made.
void PreparaArchivi(const GLOBALI::StatoLavoro &stato)
{
    if (!QDir().mkpath(stato.PercorsoArchivi))
        throw std::runtime_error(QStringLiteral("Impossibile creare la cartella degli archivi %1")
                                     .arg(QDir::toNativeSeparators(stato.PercorsoArchivi))
                                     .toStdString());
    const QString base = PercorsoArchivioBase(stato);
    if (!QFileInfo::exists(base))
        Archivi::CreaArchivioBase(base);
    else
        Archivi::CompletaArchivioBase(base);
    // With several mills no season archive is made here; only a single-mill installation has the
    // default file name used below.
    if (!stato.ModalitaMultiFrantoio) {
        const QString campagna =
            QDir(stato.PercorsoArchivi).filePath(Avvio::NomeArchivio(QString()));
        if (!QFileInfo::exists(campagna))
            Archivi::NuovoArchivioCampagna(base, campagna);
    }
}

namespace {

// The folders as Config.ini names them now, taken into `stato` when it names a valid one, with
// the installation's mode: the user may have chosen the folder or mended Config.ini meanwhile.
void rileggiCartelle(GLOBALI::StatoLavoro &stato)
{
    const Avvio::Cartelle c = Avvio::CalcolaCartelle(
        INI_File::LeggiINI(QStringLiteral("ARCHIVI"), QStringLiteral("Percorso_Archivi_Base"),
                           QStringLiteral("Config.ini")),
        Ambiente::cartellaProgramma());
    // When no valid folder was read, or the result is marked as still to be written, `stato` keeps
    // its folders and mode unchanged, and the caller's next check runs on the old paths.
    if (!c.valide || c.daScrivere)
        return;
    stato.PercorsoArchivi = c.PercorsoArchivi;
    stato.PercorsoProgramma = c.PercorsoProgramma;
    stato.ModalitaMultiFrantoio = Avvio::LeggiModalitaMultiFrantoio();
}

// One choice of a start that cannot go on: its button and the line that explains it.
struct Voce
{
    QString pulsante;
    QString spiegazione;
};

// Shows `testo` with the explanations of `voci` below it and one button each (two to four, the
// last one the exit); returns the index of the button pressed. Closing the box is the exit.
int scegli(Messaggi &messaggi, const QString &testo, const std::vector<Voce> &voci)
{
    using R = Messaggi::Risposta;
    // Each list holds the answers in the order of the choices, so a position in it is also an
    // index into `voci`. With four choices the third button answers Ok, which gives index 2, and
    // the exit answers Annulla, which gives 3. These lists and the `pulsanti` sets chosen below
    // must stay in step.
    static const std::vector<R> due{R::Si, R::No};
    static const std::vector<R> tre{R::Si, R::No, R::Annulla};
    static const std::vector<R> quattro{R::Si, R::No, R::Ok, R::Annulla};
    const std::vector<R> &risposte = voci.size() == 2 ? due : voci.size() == 3 ? tre : quattro;
    Messaggi::Messaggio m;
    m.icona = Messaggi::Icona::Esclamazione;
    m.predefinita = R::Si;
    m.pulsanti = voci.size() == 2   ? Messaggi::Pulsanti::SiNo
                 : voci.size() == 3 ? Messaggi::Pulsanti::SiNoAnnulla
                                    : Messaggi::Pulsanti::SiNoOkAnnulla;
    m.testo = testo + QLatin1Char('\n');
    for (const Voce &v : voci) {
        m.testo += QLatin1Char('\n') + v.spiegazione;
        m.testiPulsanti << v.pulsante;
    }
    const R risposta = messaggi.mostra(m);
    for (std::size_t i = 0; i < voci.size(); ++i) {
        if (risposte[i] == risposta)
            return int(i);
    }
    // An answer that matches no button counts as the last choice, which is why callers must put
    // the exit last.
    return int(voci.size()) - 1;
}

const Voce Riprova{QStringLiteral("&Riprova"),
                   QStringLiteral("Riprova: controllare di nuovo, dopo aver rimediato.")};
const Voce ScegliCartella{QStringLiteral("&Scegli cartella..."),
                          QStringLiteral("Scegli cartella: indicare dove si trovano gli archivi.")};
const Voce Esci{QStringLiteral("&Esci"), QStringLiteral("Esci: chiudere il programma.")};

} // namespace

// Returns the reason the start cannot go on, or an empty text when nothing is wrong. The checks go
// from the folder to the base file to its contents, so the user reads about the outermost cause
// first: an unconnected network folder is reported as such, not as a missing file.
QString ArchiviMancanti(const GLOBALI::StatoLavoro &stato)
{
    if (stato.PercorsoArchivi.isEmpty())
        return QStringLiteral("La cartella degli archivi non è configurata: Config.ini manca, è "
                              "danneggiato o non la indica ([ARCHIVI] Percorso_Archivi_Base).");
    if (!QFileInfo(stato.PercorsoArchivi).isDir())
        return QStringLiteral("La cartella degli archivi \"%1\" non esiste o non è "
                              "raggiungibile (una cartella di rete non collegata?).")
            .arg(QDir::toNativeSeparators(stato.PercorsoArchivi));
    const QString base = PercorsoArchivioBase(stato);
    if (!QFileInfo(base).isFile())
        return QStringLiteral("L'archivio di base \"%1\" non esiste o non è raggiungibile.")
            .arg(QDir::toNativeSeparators(base));
    // The text goes back as it is, and callers take an empty one as leave to go on.
    return Database::DannoArchivioBase(base);
}

// Loops until nothing is missing (true) or the user leaves (false). `scegliCartella` may be empty,
// and then the folder button is not offered.
bool AttendiArchivi(GLOBALI::StatoLavoro &stato, Messaggi &messaggi,
                    const std::function<void()> &scegliCartella)
{
    for (;;) {
        const QString manca = ArchiviMancanti(stato);
        if (manca.isEmpty())
            return true;
        const std::vector<Voce> voci = scegliCartella
                                           ? std::vector<Voce>{Riprova, ScegliCartella, Esci}
                                           : std::vector<Voce>{Riprova, Esci};
        const int scelta = scegli(messaggi, manca, voci);
        // The exit must be tested before index 1. Without a folder chooser there are two choices
        // and index 1 is the exit; with one there are three, the exit is 2 and index 1 is the
        // folder. So the empty function is never called below.
        if (scelta == int(voci.size()) - 1)
            return false;
        if (scelta == 1)
            scegliCartella();
        // Done after a plain retry too, since Config.ini may have been changed by hand while the
        // box was open.
        rileggiCartelle(stato);
    }
}

// Waits for the season file `archivio`, a name relative to PercorsoArchivi. Returns true once the
// file exists, whether it came back or was created empty, and false when the user leaves. Only its
// presence is tested here; damage is looked for in ApriEAggiorna.
bool AttendiArchivioCampagna(GLOBALI::StatoLavoro &stato, const QString &archivio,
                             Messaggi &messaggi, const std::function<void()> &scegliCartella)
{
    const Voce nuova{QStringLiteral("&Nuova campagna vuota..."),
                     QStringLiteral("Nuova campagna vuota: creare al suo posto un archivio "
                                    "vuoto.")};
    for (;;) {
        // Worked out on every pass, because rileggiCartelle may have moved PercorsoArchivi since
        // the last one.
        const QString percorso = QDir(stato.PercorsoArchivi).filePath(archivio);
        if (QFileInfo(percorso).isFile())
            return true;
        const QString nome = QDir::toNativeSeparators(percorso);
        const std::vector<Voce> voci = scegliCartella
                                           ? std::vector<Voce>{Riprova, ScegliCartella, nuova, Esci}
                                           : std::vector<Voce>{Riprova, nuova, Esci};
        const int scelta = scegli(
            messaggi,
            QStringLiteral("L'archivio della campagna \"%1\" non esiste o non è raggiungibile.")
                .arg(nome),
            voci);
        // Choices are told apart by button text because their positions shift: the new-season
        // button is index 2 when a folder can be chosen and index 1 when it cannot.
        const QString &pulsante = voci[std::size_t(scelta)].pulsante;
        if (pulsante == Esci.pulsante)
            return false;
        if (pulsante == ScegliCartella.pulsante)
            scegliCartella();
        if (pulsante != nuova.pulsante) {
            rileggiCartelle(stato);
            continue;
        }
        // An empty archive would take the place of one that may only be unreachable, so a second
        // confirmation is needed. A refusal goes back to the choices with nothing created.
        if (!messaggi.domanda(QStringLiteral("Creare un nuovo archivio vuoto \"%1\"? Il lavoro "
                                             "registrato nell'archivio mancante non sarà nel "
                                             "nuovo archivio.")
                                  .arg(nome),
                              QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione, true))
            continue;
        // A failed creation is shown and the loop starts again, so the user can still retry, pick
        // another folder or leave.
        try {
            Archivi::NuovoArchivioCampagna(PercorsoArchivioBase(stato), percorso);
            return true;
        } catch (const std::exception &e) {
            messaggi.errore(
                Messaggi::conMotivo(QStringLiteral("Impossibile creare il nuovo archivio"),
                                    QString::fromUtf8(e.what())));
        }
    }
}

// Returns false only when the user chose to leave. Failures while creating or completing archives
// are not caught here and reach the caller as exceptions.
bool PreparaAvvio(GLOBALI::StatoLavoro &stato, bool primoAvvio, Messaggi &messaggi,
                  const std::function<void()> &scegliCartella)
{
    if (primoAvvio) {
        PreparaArchivi(stato);
        return true;
    }
    // A folder chosen while waiting for the season archive is checked again from the start.
    do {
        if (!AttendiArchivi(stato, messaggi, scegliCartella))
            return false;
        // With several mills the season file depends on the mill, so it is not awaited here;
        // ApriCampagna waits for it once a choice is made.
        if (!stato.ModalitaMultiFrantoio &&
            !AttendiArchivioCampagna(stato, Avvio::NomeArchivio(QString()), messaggi,
                                     scegliCartella))
            return false;
    } while (!ArchiviMancanti(stato).isEmpty());
    // Only reached when the base archive has passed ArchiviMancanti. The first run does not need
    // it, as PreparaArchivi has already created or completed the file.
    Archivi::CompletaArchivioBase(PercorsoArchivioBase(stato));
    return true;
}

// Builds the text for a damaged archive: its path, then either the closed-season copies found in
// the mill's folder, by file name, or the advice to use a backup when there are none. It restores
// nothing itself.
QString ArchivioDanneggiato(const GLOBALI::StatoLavoro &stato, const ArchivioAperto::Scelta &scelta)
{
    const QString nome =
        QDir::toNativeSeparators(QDir(stato.PercorsoArchivi).filePath(scelta.archivio));
    const QString cartella = QDir::toNativeSeparators(
        Campagne::CartellaFrantoio(stato.PercorsoArchivi, scelta.nomeFrantoio));
    // The damaged archive gives no season of its own: every copy in the folder is offered.
    QStringList copie;
    for (const Campagne::Stagione &s :
         Campagne::ElencoChiuse(stato.PercorsoArchivi, scelta.nomeFrantoio, QString()))
        copie << QFileInfo(s.archivio).fileName();
    const QString testo = QStringLiteral("L'archivio \"%1\" è danneggiato e non è stato aperto: "
                                         "va ripristinato da una copia.")
                              .arg(nome);
    if (copie.isEmpty())
        return testo + QStringLiteral(" Nella cartella delle campagne chiuse \"%1\" non c'è "
                                      "alcuna copia: usare una copia di sicurezza.")
                           .arg(cartella);
    return testo + QStringLiteral(" Le copie delle campagne chiuse (%1) sono nella cartella "
                                  "\"%2\".")
                       .arg(copie.join(QStringLiteral(", ")), cartella);
}

// The order matters: release the connection, check for damage, upgrade, then open. Returns false
// when the upgrade's outcome forbids opening, and throws when the check or the opening fails; in
// both cases the previous archive is already closed.
bool ApriEAggiorna(GLOBALI::StatoLavoro &stato, ArchivioAperto::Scelta scelta,
                   ArchivioAperto &archivio, const Aggiornatore &aggiorna)
{
    // The upgrade needs the archive to itself: this process lets its own connection go first.
    archivio.chiudi();
    // Cleared before anything can fail, so that after a stopped opening `stato` does not go on
    // naming the season of the archive just closed.
    stato.CampagnaCorrente.clear();
    stato.StatoCampagnaCorrente.clear();
    const QString percorso = QDir(stato.PercorsoArchivi).filePath(scelta.archivio);
    // A missing file is left to the opening, which names it in its error.
    if (QFileInfo::exists(percorso)) {
        // Nothing, the upgrade included, may write into a damaged archive.
        try {
            Database::ControllaAllApertura(percorso);
        } catch (const db::DbError &e) {
            // Only these two codes mean that the file's contents are bad. Any other error, such as
            // a locked file, is passed on unchanged, because advising a restore would be wrong for
            // it.
            if (e.primaryCode() != SQLITE_CORRUPT && e.primaryCode() != SQLITE_NOTADB)
                throw;
            // The code is kept and the message becomes the advice for the user. The original
            // context goes along or, when that is empty, the original message, so the technical
            // cause is not lost.
            throw db::DbError(e.code(), ArchivioDanneggiato(stato, scelta),
                              e.context().isEmpty() ? e.message() : e.context());
        }
        // Any outcome other than the three below goes on to the opening.
        const auto r = aggiorna(percorso);
        // A newer archive was written by a newer program: this one must not write into it.
        if (r.esito == AggiornamentoDB::Esito::Fallito ||
            r.esito == AggiornamentoDB::Esito::Occupato ||
            r.esito == AggiornamentoDB::Esito::VersioneSuccessiva)
            return false;
    }
    Avvio::ApriArchivioFrantoio(stato, scelta, archivio);
    Stampa::LeggiCopieStampaDiretta(stato);
    return true;
}

// Uscita means the user gave up waiting for the file, NonAperto that the upgrade stopped the
// opening or a database error was shown, Aperto that the archive is ready. Only db::DbError is
// turned into a message; other exceptions pass through.
EsitoApertura ApriCampagna(GLOBALI::StatoLavoro &stato, const ArchivioAperto::Scelta &scelta,
                           ArchivioAperto &archivio, const Aggiornatore &aggiorna,
                           Messaggi &messaggi, const std::function<void()> &scegliCartella)
{
    // A closed season's copy is never made anew: its opening says it is missing.
    if (!scelta.storico &&
        !AttendiArchivioCampagna(stato, scelta.archivio, messaggi, scegliCartella))
        return EsitoApertura::Uscita;
    try {
        return ApriEAggiorna(stato, scelta, archivio, aggiorna) ? EsitoApertura::Aperto
                                                                : EsitoApertura::NonAperto;
    } catch (const db::DbError &e) {
        messaggi.errore(Messaggi::conMotivo(
            QStringLiteral("Impossibile aprire l'archivio della campagna"),
            ErroriDatabase::Registra(e, QStringLiteral("Avvio"), QStringLiteral("ApriCampagna"))));
    }
    return EsitoApertura::NonAperto;
}

// Records in the base archive which mill this terminal is using. False means nothing was recorded,
// either because the mill or terminal is not set (a number made only of blanks counts as unset) or
// because of a database error, which is not reported.
bool SegnaFrantoioInUso(const GLOBALI::StatoLavoro &stato)
{
    if (stato.NomeFrantoio.isEmpty() || stato.NumeroTerminale.trimmed().isEmpty())
        return false;
    try {
        auto base = db::Database::open(PercorsoArchivioBase(stato));
        MultiFrantoio::RegistraFrantoioTerminale(*base, stato.NomeFrantoio, stato.NumeroTerminale);
        return true;
    } catch (const db::DbError &) {
        return false;
    }
}

// With several mills the mill's own name is shown. With one, the business name stored in `db`
// comes first, and NomeFrantoio stands in when that is empty or blank.
QString NomeDaMostrare(const GLOBALI::StatoLavoro &stato, db::Database &db)
{
    if (stato.ModalitaMultiFrantoio)
        return stato.NomeFrantoio;
    const QString ragioneSociale = RagioneSociale(db).trimmed();
    return ragioneSociale.isEmpty() ? stato.NomeFrantoio : ragioneSociale;
}

QString RagioneSociale(db::Database &db)
{
    return InfoFrantoio::leggi(db).ragioneSociale;
}

// The deadline is six days after the last sending: one made on the 10th gives the 16th, and one on
// the 28th of a 30-day month gives the 4th of the next. A null or unreadable date gives an empty
// text, so no reminder.
QString PromemoriaSian(const QVariant &dataUltimoInvioSian)
{
    if (dataUltimoInvioSian.isNull())
        return {};
    QDate d;
    if (dataUltimoInvioSian.typeId() == QMetaType::QDate) {
        d = dataUltimoInvioSian.toDate();
    } else {
        const QString testo = dataUltimoInvioSian.toString().trimmed();
        // Text is tried as an ISO date first, on its first ten characters so that a time after the
        // date is ignored. Only if that fails is the whole text read in the program's own date
        // format.
        d = QDate::fromString(testo.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid())
            d = Formato::leggiData(testo);
    }
    if (!d.isValid())
        return {};
    return QStringLiteral("Scadenza invio SIAN: ") + Formato::data(d.addDays(6));
}

// The comparison is exact, capitals included, so an empty state, as left by ApriEAggiorna when an
// opening stops, counts as not open.
bool CampagnaAperta(const QString &statoCampagna)
{
    return statoCampagna == QLatin1String("APERTA");
}

QString CampagnaDaMostrare(const GLOBALI::StatoLavoro &stato)
{
    if (!stato.CampagnaStorica)
        return stato.CampagnaCorrente;
    return stato.CampagnaCorrente + QStringLiteral(" - campagna chiusa");
}

// The season appears in the title only for a closed one, as "Torchivar - <season> - campagna
// chiusa".
QString TitoloPrincipale(const GLOBALI::StatoLavoro &stato)
{
    if (!stato.CampagnaStorica)
        return QStringLiteral("Torchivar");
    return QStringLiteral("Torchivar - ") + CampagnaDaMostrare(stato);
}

// Brings the season and its state in `stato` up to date with the parameters. Without an open
// database nothing is reloaded and the values come from `parametri` as it stands. A null parameter
// becomes an empty text, which CampagnaAperta reads as not open.
void RileggiStatoCampagna(GLOBALI::StatoLavoro &stato, ContestoParametri &parametri)
{
    if (stato.DatabaseCampagna)
        parametri.carica(*stato.DatabaseCampagna);
    const QVariant statoCampagna = parametri.valore(QStringLiteral("STATOCAMPAGNA"));
    stato.StatoCampagnaCorrente = statoCampagna.isNull() ? QString() : statoCampagna.toString();
    const QVariant campagna = parametri.valore(QStringLiteral("CampagnaOlearia"));
    stato.CampagnaCorrente = campagna.isNull() ? QString() : campagna.toString();
}

} // namespace AvvioPrincipale
