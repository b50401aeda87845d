/*
 * Checks and saves the archive folder typed by the user. Salva passes the text to Controlla, which
 * resolves it with Avvio::CalcolaCartelle and looks for the base archive in the parent folder,
 * then compares the result with Configurata and writes Config.ini only when they differ. The
 * working state in memory is not touched.
 */
#include "foundation/CartellaArchivi.h"

#include "foundation/Ambiente.h"
#include "foundation/Avvio.h"
#include "foundation/FUNZIONI.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"

#include <QDir>

namespace CartellaArchivi {

namespace {
const QString kConfig = QStringLiteral("Config.ini");
const QString kArchivi = QStringLiteral("ARCHIVI");
const QString kPercorso = QStringLiteral("Percorso_Archivi_Base");
const QString kNomeBase = QStringLiteral("archivio.tvr");
} // namespace

QString ArchivioBase(const QString &percorsoProgramma)
{
    const QDir cartella(percorsoProgramma);
    // The exact spelling wins: where "archivio.tvr" and "Archivio.tvr" lie side by side, the one
    // in small letters is taken, whatever the listing order.
    const QStringList trovati =
        cartella.entryList({kNomeBase}, QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    if (!trovati.isEmpty())
        return cartella.filePath(trovati.first());
    // The name in another letter case: the file system may tell the two apart.
    for (const QString &nome : cartella.entryList(QDir::Files | QDir::Hidden)) {
        if (nome.compare(kNomeBase, Qt::CaseInsensitive) == 0)
            return cartella.filePath(nome);
    }
    // This path names a file that was not found; callers must test that it exists, as Controlla
    // does, which also shows it in its message.
    return cartella.filePath(kNomeBase);
}

Verifica Controlla(const QString &testo)
{
    Verifica v;
    // The folder named is the archives' one ("frantoi"): the base archive is looked for in the
    // folder that holds it, which the message says.
    const QString nonValido =
        QStringLiteral("Percorso non valido, archivio master non trovato: indicare la cartella "
                       "degli archivi (\"frantoi\"), perché l'archivio di base \"%1\" viene "
                       "cercato nella cartella che la contiene")
            .arg(kNomeBase);
    // An empty text is no folder: the start routine's default applies only to Config.ini.
    if (testo.trimmed().isEmpty()) {
        v.errore = nonValido + QLatin1Char('.');
        return v;
    }
    const Avvio::Cartelle c = Avvio::CalcolaCartelle(testo, Ambiente::cartellaProgramma());
    // Filled in even when the check fails, so that Salva can hand a text back to the caller; a
    // folder that cannot be resolved comes back as typed.
    v.percorso = c.valide ? c.PercorsoArchivi : testo;
    if (!c.valide) {
        v.errore = nonValido + QLatin1Char('.');
        return v;
    }
    const QString base = ArchivioBase(c.PercorsoProgramma);
    if (!FUNZIONI::EsisteFile(base)) {
        v.errore =
            nonValido + QStringLiteral(": \"%1\" non esiste.").arg(QDir::toNativeSeparators(base));
        return v;
    }
    v.valida = true;
    return v;
}

QString Configurata()
{
    const QString valore = INI_File::LeggiINI(kArchivi, kPercorso, kConfig);
    // Must come before CalcolaCartelle, which would answer an empty value with the default folder
    // and make an unset folder look configured.
    if (valore.trimmed().isEmpty())
        return valore;
    const Avvio::Cartelle c = Avvio::CalcolaCartelle(valore, Ambiente::cartellaProgramma());
    return c.valide ? c.PercorsoArchivi : valore;
}

Esito Salva(const QString &testo, QString &percorso, Messaggi &messaggi)
{
    const Verifica v = Controlla(testo);
    percorso = v.percorso;
    if (!v.valida) {
        messaggi.avviso(v.errore);
        return Esito::Rifiutata;
    }
    // Both sides have been through CalcolaCartelle, so "frantoi\" in Config.ini equals the same
    // folder typed in full. With nothing configured the right side is blank, and the folder is
    // written.
    if (v.percorso == Configurata())
        return Esito::Invariata;
    if (!INI_File::ScriviINI(kArchivi, kPercorso,
                             Avvio::ValoreConfig(v.percorso, Ambiente::cartellaProgramma()),
                             kConfig)) {
        messaggi.errore(QStringLiteral("Impossibile scrivere il nuovo percorso in %1: il percorso "
                                       "degli archivi non è stato modificato.")
                            .arg(QDir::toNativeSeparators(Ambiente::percorsoProgramma(kConfig))));
        return Esito::NonScritta;
    }
    messaggi.informazione(QStringLiteral("Percorso Archivi Modificato"));
    return Esito::Salvata;
}

} // namespace CartellaArchivi
