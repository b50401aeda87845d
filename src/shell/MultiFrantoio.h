#pragma once

#include "foundation/db/Database.h"

#include <QString>
#include <QStringList>
#include <vector>

class Messaggi;

// The mills of a several-mills installation: one season archive per mill in the archive folder,
// listed in `Frantoi` of the base archive with the terminals that have each one open.
namespace MultiFrantoio {

struct Frantoio
{
    QString nome;          // in capitals, file name less ".tvr"
    QString posizione;     // "../Frantoi/" and the file name
    bool libero = true;    // no terminal has it open
    QString nomeTerminali; // " NESSUNO", or " 1 (CASSA) 3 ()"
};

struct Terminale
{
    qint32 numero = 0;
    QString alias;
};

// The file names of the archive folder that end in ".tvr" (any case), are no folder and whose
// name less ".tvr" is one NomeValido accepts, in the folder's name order.
QStringList ListFiles(const QString &cartella);

// Rebuilds `Frantoi` from the folder and `Terminali`, in one transaction, and returns its rows.
std::vector<Frantoio> AggiornaElenco(db::Database &base, const QString &cartella);

// The terminals that have the mill open, in table order.
std::vector<Terminale> TerminaliDelFrantoio(db::Database &base, const QString &nome);

// Writes `nome` as the mill in use into the row of this workstation in `Terminali`.
void RegistraFrantoioTerminale(db::Database &base, const QString &nome,
                               const QString &numeroTerminale);

// "&Apri Frantoio": asks the sharing question when some terminal has the mill open; on Yes or
// when free, writes the mill into this workstation's row of `Terminali`. False when the user
// declined.
bool ApriFrantoio(db::Database &base, const QString &nome, const QString &numeroTerminale,
                  Messaggi &messaggi);

// Whether a typed mill name can be a file and folder name on every system: not empty, no path
// separator, no "..", none of the characters a file name cannot hold, no reserved device name,
// no leading or trailing blank or dot. The reason when not.
bool NomeValido(const QString &nome, QString *motivo = nullptr);

// "&Nuovo Frantoio" after the name was typed: checks it, creates the mill's folder for its
// closed seasons and its archive "<name in lower case>.tvr" from the base archive's template.
// `esistenti` are the mills of the list. Reports every refusal and failure through `messaggi`;
// true when the mill was created.
bool NuovoFrantoio(const QString &percorsoBase, const QString &cartella, const QString &nome,
                   const std::vector<Frantoio> &esistenti, Messaggi &messaggi);

// Deletes the mill's archive and its folder of closed seasons. Returns an empty text when all
// went, otherwise what could not be deleted.
QString EliminaFrantoio(const QString &cartella, const QString &nome);

} // namespace MultiFrantoio
