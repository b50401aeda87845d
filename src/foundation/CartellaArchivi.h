#pragma once

#include <QString>

class Messaggi;

// The archive folder of the installation, Config.ini [ARCHIVI] Percorso_Archivi_Base, as the
// archive-folder window changes it: the folder is checked by the start routine's own rule
// (Avvio::CalcolaCartelle: the folder above "frantoi/" holds the base archive), and takes
// effect at the next start.
namespace CartellaArchivi {

// The base archive in `percorsoProgramma`: the file named "archivio.tvr" in any letter case
// ("Archivio.tvr" copied from another installation is the same archive), or the path with the
// name in small letters when there is none.
QString ArchivioBase(const QString &percorsoProgramma);

struct Verifica
{
    bool valida = false;
    // The folder as it is saved: `testo` ending with a separator.
    QString percorso;
    QString errore; // why it was refused
};

// The check before a folder is saved: the text gets its final separator; a folder too short to
// have a parent (the start routine refuses it too) or whose parent holds no readable base
// archive is refused with "Percorso non valido, archivio master non trovato", followed by
// where the base archive `archivio.tvr` is looked for (the folder above the one named).
Verifica Controlla(const QString &testo);

// The configured folder (Config.ini), empty when none is set; a folder kept relative to the
// program folder is given whole.
QString Configurata();

enum class Esito {
    Rifiutata, // the check refused it: nothing written
    Invariata, // the same folder as configured: nothing written, nothing said
    Salvata,   // written: "Percorso Archivi Modificato"
    NonScritta // Config.ini could not be written: the user was told, the old value holds
};
// "&Salva Impostazioni": checks `testo` (its form with the separator is left in `percorso`),
// then writes it when it differs from the configured value (exact comparison), with the
// messages of each outcome. A folder inside the program folder is written relative to it
// (Avvio::ValoreConfig).
Esito Salva(const QString &testo, QString &percorso, Messaggi &messaggi);

} // namespace CartellaArchivi
