/*
 * Settles where the archives lie, opens a mill's archive and removes the workstation's row at
 * exit. SistemaCartelle reads Config.ini, has CalcolaCartelle turn the value into two folders and
 * stores them in the working state, on which ApriArchivioFrantoio and ChiudiProgramma later build
 * their paths. ValoreConfig is the way back, from a whole folder to the text kept in Config.ini.
 * SistemaCartelle must therefore run before an archive is opened.
 */
#include "foundation/Avvio.h"

#include "foundation/Ambiente.h"
#include "foundation/Database.h"
#include "foundation/FUNZIONI.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kConfig = QStringLiteral("Config.ini");
const QString kArchivi = QStringLiteral("ARCHIVI");
const QString kPercorso = QStringLiteral("Percorso_Archivi_Base");
// "frantoi" and its separator: the archive folder lies in the folder of the base archive.
constexpr int kCartellaArchivi = 8;

// Tests for the native separator only, so callers convert the path first; a path that already ends
// with it comes back unchanged.
QString conSeparatore(QString percorso)
{
    if (!percorso.endsWith(QDir::separator()))
        percorso += QDir::separator();
    return percorso;
}

} // namespace

namespace Avvio {

Cartelle CalcolaCartelle(const QString &valoreConfig, const QString &cartellaProgramma)
{
    Cartelle c;
    // Only this branch sets daScrivere, which is how SistemaCartelle tells a missing setting from
    // a configured one.
    if (valoreConfig.trimmed().isEmpty()) {
        c.PercorsoProgramma = conSeparatore(QDir::toNativeSeparators(cartellaProgramma));
        c.PercorsoArchivi = c.PercorsoProgramma + QStringLiteral("frantoi") + QDir::separator();
        c.valide = true;
        c.daScrivere = true;
        return c;
    }
    // The folder ends with a separator; a value written without one would otherwise lose a
    // letter of the parent folder's name to the cut below.
    QString letto = QDir::fromNativeSeparators(valoreConfig.trimmed());
    // A relative value is anchored to the program folder, not to the process's working directory:
    // "frantoi" under "D:/Torchivar" becomes "D:/Torchivar/frantoi".
    if (QDir::isRelativePath(letto))
        letto = QDir::cleanPath(QDir(cartellaProgramma).filePath(letto));
    const QString archivi = conSeparatore(QDir::toNativeSeparators(letto));
    // Cutting 8 characters must leave something for the program folder. "C:\" has 3 and is
    // refused; "D:\Torchivar\frantoi\" has 21 and leaves "D:\Torchivar\". The test is on length
    // alone, not on the folder's name.
    if (archivi.size() <= kCartellaArchivi) {
        c.errore = QStringLiteral("La cartella degli archivi \"%1\" indicata in Config.ini "
                                  "([ARCHIVI] Percorso_Archivi_Base) non è valida: deve essere "
                                  "la cartella \"frantoi\" posta nella cartella dell'archivio "
                                  "di base. Correggere Config.ini e riavviare il programma.")
                       .arg(valoreConfig);
        return c;
    }
    c.PercorsoArchivi = archivi;
    c.PercorsoProgramma = archivi.left(archivi.size() - kCartellaArchivi);
    c.valide = true;
    return c;
}

QString ValoreConfig(const QString &percorsoArchivi, const QString &cartellaProgramma)
{
    const QString archivi = QDir::cleanPath(QDir::fromNativeSeparators(percorsoArchivi));
    const QString programma = QDir::cleanPath(QDir::fromNativeSeparators(cartellaProgramma));
    // For "D:\Torchivar\frantoi\" and program folder "D:\Torchivar" this gives "frantoi", saved
    // with its separator; CalcolaCartelle turns it back into the whole path.
    const QString relativo = QDir(programma).relativeFilePath(archivi);
    // Anything not strictly inside the program folder keeps its full path. The test is for "../"
    // with its slash, so a subfolder whose name merely begins with two dots still counts as
    // inside; an absolute result means another drive.
    if (relativo.isEmpty() || relativo == QLatin1String(".") || relativo == QLatin1String("..") ||
        relativo.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relativo))
        return percorsoArchivi;
    return conSeparatore(QDir::toNativeSeparators(relativo));
}

bool PrimoAvvio(const QString &cartellaProgramma)
{
    const QDir programma(cartellaProgramma);
    if (QFileInfo::exists(programma.filePath(kConfig)))
        return false;
    const QStringList tvr{QStringLiteral("*.tvr")};
    // Hidden and system files are listed too, so an archive with those attributes still rules out
    // a first start.
    const QDir::Filters filtri = QDir::Files | QDir::Hidden | QDir::System;
    // Name filters are matched without regard to case.
    if (!programma.entryList(tvr, filtri).isEmpty())
        return false;
    const QStringList cartelle =
        programma.entryList({QStringLiteral("frantoi")}, QDir::Dirs | QDir::NoDotAndDotDot);
    // A file system that tells letter cases apart may hold several matching folders, and an
    // archive in one of them is enough.
    for (const QString &c : cartelle) {
        if (!QDir(programma.filePath(c)).entryList(tvr, filtri).isEmpty())
            return false;
    }
    return true;
}

bool SistemaCartelle(GLOBALI::StatoLavoro &stato, Messaggi &messaggi, bool *primoAvvio)
{
    const QString cartellaProgramma = Ambiente::cartellaProgramma();
    // Asked before anything is written: Config.ini is written below on the first start.
    const bool primo = PrimoAvvio(cartellaProgramma);
    const Cartelle c =
        CalcolaCartelle(INI_File::LeggiINI(kArchivi, kPercorso, kConfig), cartellaProgramma);
    // On refusal the working state and *primoAvvio are left untouched, so the caller must look at
    // the return value first.
    if (!c.valide) {
        messaggi.errore(c.errore);
        return false;
    }
    if (primoAvvio)
        *primoAvvio = c.daScrivere && primo;
    stato.ModalitaMultiFrantoio = LeggiModalitaMultiFrantoio();
    // Returns true with both folders empty, so success alone does not mean that an archive folder
    // is known; callers must test PercorsoArchivi as well.
    if (c.daScrivere && !primo) {
        // Not configured, and not a first start: nothing is chosen on the user's behalf.
        stato.PercorsoArchivi.clear();
        stato.PercorsoProgramma.clear();
        return true;
    }
    if (c.daScrivere)
        INI_File::ScriviINI(kArchivi, kPercorso, ValoreConfig(c.PercorsoArchivi, cartellaProgramma),
                            kConfig);
    stato.PercorsoArchivi = c.PercorsoArchivi;
    stato.PercorsoProgramma = c.PercorsoProgramma;
    return true;
}

bool LeggiModalitaMultiFrantoio()
{
    const QString v =
        INI_File::LeggiINI(kArchivi, QStringLiteral("ModalitaMultiFrantoio"), kConfig).toUpper();
    // The value is in capitals by now, so "si" counts as well, and "-1" is accepted beside the two
    // values the header names. Other text means single-archive operation.
    return v == QLatin1String("1") || v == QLatin1String("SI") || v == QLatin1String("-1");
}

void ValoriInizialiFinestraPrincipale(GLOBALI::StatoLavoro &stato,
                                      const QString &stampantePredefinita)
{
    stato.StampanteCorrente = stampantePredefinita;
    stato.FontStampa = QStringLiteral("Courier New");
    // Kept as text with a decimal comma, so code that turns it into a number must allow for the
    // comma.
    stato.DimensioneFont = QStringLiteral("11,50");
    stato.OrientamentoStampa = QStringLiteral("V");
    stato.CopieStampa = QStringLiteral("1");
    stato.RighePerPagina = QStringLiteral("50");
    stato.ModoAnteprima = false;
    stato.LineaMolitura = QStringLiteral("A");
    stato.FileTabulato = Ambiente::percorsoProgramma(QStringLiteral("tabulato.txt"));
}

QString NomeArchivio(const QString &nomeFrantoio)
{
    return (nomeFrantoio.isEmpty() ? QStringLiteral("TORCHIVAR") : nomeFrantoio) +
           QStringLiteral(".tvr");
}

ArchivioAperto::Scelta ArchivioCorrente(const QString &nomeFrantoio, const QString &file)
{
    // Without a mill name, `file` is ignored. archivioCorrente stays empty in both results, which
    // makes apriCorrenteDelFrantoio return null for them.
    if (nomeFrantoio.isEmpty())
        return {QStringLiteral("TORCHIVAR"), NomeArchivio(QString()), false};
    // "Rossi" with file "rossi" gives mill "ROSSI" and archive "rossi.tvr"; the file keeps its own
    // spelling because a file system may tell letter cases apart.
    return {nomeFrantoio.toUpper(), NomeArchivio(file.isEmpty() ? nomeFrantoio : file), false};
}

void ApriArchivioFrantoio(GLOBALI::StatoLavoro &stato, const ArchivioAperto::Scelta &scelta,
                          ArchivioAperto &archivio)
{
    // The new archive is opened and its settings read before archivio.apri closes the old one, so
    // an exception up to that point leaves the old archive and the working state as they were.
    db::DatabasePtr db = Database::ApriDatabase(stato.PercorsoArchivi + scelta.archivio);
    QString campagna;
    QString statoCampagna;
    {
        // An archive whose settings cannot be read is not opened.
        ContestoParametri letti;
        letti.carica(*db);
        campagna = FUNZIONI::TestoNonNullo(letti.valore(QStringLiteral("CampagnaOlearia")));
        statoCampagna = FUNZIONI::TestoNonNullo(letti.valore(QStringLiteral("STATOCAMPAGNA")));
    }
    archivio.apri(std::move(db), scelta);
    // Set after archivio.apri, so contexts rebuilt during that call still find the previous
    // season's values in these two fields and should read the new ones from the connection they
    // are given.
    stato.CampagnaCorrente = campagna;
    stato.StatoCampagnaCorrente = statoCampagna;
}

bool RimuoviTerminale(const QString &percorsoProgramma, const QString &numeroTerminale)
{
    // Only a whole number can match Nterminale; any other text matches no row.
    static const QRegularExpression intero(QStringLiteral("^\\s*(\\d+)\\s*$"));
    const auto m = intero.match(numeroTerminale);
    if (!m.hasMatch())
        return false;
    try {
        db::DatabasePtr base =
            Database::ApriDatabase(percorsoProgramma + QStringLiteral("archivio.tvr"));
        // The inner SELECT limits the deletion to the row with the lowest rowid, so if two rows
        // carry the same terminal number, one remains.
        return base->execute(QStringLiteral("DELETE FROM Terminali WHERE rowid = "
                                            "(SELECT rowid FROM Terminali WHERE Nterminale = ? "
                                            "ORDER BY rowid LIMIT 1)"),
                             {m.captured(1).toLongLong()}) > 0;
    } catch (const std::exception &) {
        // The exit always goes on: a missing base archive leaves Terminali as it was.
        return false;
    }
}

} // namespace Avvio

namespace GLOBALI {

void ChiudiProgramma(const StatoLavoro &stato)
{
    Avvio::RimuoviTerminale(stato.PercorsoProgramma, stato.NumeroTerminale);
}

} // namespace GLOBALI
