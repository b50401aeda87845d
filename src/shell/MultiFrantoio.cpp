/*
 * Keeps the mills of an installation in step between three places: the ".tvr" archives and folders
 * on disk, the Frantoi table, and the Frantoio column of Terminali. The disk decides which mills
 * exist, and Frantoi is a copy rebuilt from it, so after NuovoFrantoio or EliminaFrantoio the
 * table is stale until AggiornaElenco runs again. Occupancy comes from Terminali, which
 * ApriFrantoio reads before it writes. NomeValido is the common gate for names: it filters the
 * files found as well as the names typed for new mills.
 */
#include "shell/MultiFrantoio.h"

#include "foundation/Messaggi.h"
#include "foundation/upgrade/Archivi.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace MultiFrantoio {

QStringList ListFiles(const QString &cartella)
{
    QStringList nomi;
    // Hidden and system files must be asked for by name, because QDir::Files alone leaves them out
    // and such an archive would be missing from the list.
    const QFileInfoList voci =
        QDir(cartella).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : voci) {
        const QString file = f.fileName();
        // Only a name that could have been given to a new mill is a mill: "...tvr" would be
        // the mill "..", whose closed seasons would lie outside the archive folder.
        if (file.right(4).toLower() == QLatin1String(".tvr") && NomeValido(file.chopped(4)))
            nomi << file;
    }
    return nomi;
}

std::vector<Terminale> TerminaliDelFrantoio(db::Database &base, const QString &nome)
{
    std::vector<Terminale> terminali;
    // The rowid order fixes which terminal comes first, and ApriFrantoio names that one in its
    // question.
    db::Statement st = base.query(
        QStringLiteral("SELECT Nterminale, Alias FROM Terminali WHERE Frantoio = ? ORDER BY rowid"),
        {nome});
    // A null alias becomes an empty text, so terminal 3 without an alias is later shown as "3 ()".
    while (st.next())
        terminali.push_back({static_cast<qint32>(st.value(0).toLongLong()),
                             st.value(1).isNull() ? QString() : st.value(1).toString()});
    return terminali;
}

std::vector<Frantoio> AggiornaElenco(db::Database &base, const QString &cartella)
{
    std::vector<Frantoio> elenco;
    db::Transaction tx(base);
    // Emptying the table first drops the mills whose file has gone; the delete and the inserts
    // share the transaction, so they take effect together at the commit.
    base.execute(QStringLiteral("DELETE FROM Frantoi"));
    for (const QString &file : ListFiles(cartella)) {
        Frantoio f;
        // For "rossi.tvr" the name becomes "ROSSI", while the position keeps the file's own
        // spelling, "../Frantoi/rossi.tvr". The capitals form is also the one searched for in
        // Terminali.
        f.nome = file.left(file.size() - 4).toUpper();
        f.posizione = QStringLiteral("../Frantoi/") + file;
        const auto terminali = TerminaliDelFrantoio(base, f.nome);
        f.libero = terminali.empty();
        if (f.libero)
            f.nomeTerminali = QStringLiteral(" NESSUNO");
        // Each entry starts with a blank, so the texts join without a separator. The alias is
        // filled in last, so a percent sign in it is not taken for a placeholder.
        for (const Terminale &t : terminali)
            f.nomeTerminali += QStringLiteral(" %1 (%2)").arg(t.numero).arg(t.alias);
        base.execute(QStringLiteral("INSERT INTO Frantoi (Frantoio, Posizione, Stato, "
                                    "nome_Terminale) VALUES (?, ?, ?, ?)"),
                     {f.nome, f.posizione, f.libero, f.nomeTerminali});
        elenco.push_back(f);
    }
    tx.commit();
    return elenco;
}

bool ApriFrantoio(db::Database &base, const QString &nome, const QString &numeroTerminale,
                  Messaggi &messaggi)
{
    const auto terminali = TerminaliDelFrantoio(base, nome);
    if (!terminali.empty()) {
        // Only the first terminal is named, even when several have the mill open.
        const QString domanda = QStringLiteral("Il frantoio è già aperto in gestione dal terminale "
                                               "N° %1 (%2)  . Aprire in condivisione?")
                                    .arg(terminali.front().numero)
                                    .arg(terminali.front().alias);
        const auto risposta =
            messaggi.mostra({domanda, QStringLiteral("LOGIN"), Messaggi::Icona::Informazione,
                             Messaggi::Pulsanti::SiNo, Messaggi::Risposta::Si});
        if (risposta != Messaggi::Risposta::Si)
            return false;
    }
    RegistraFrantoioTerminale(base, nome, numeroTerminale);
    return true;
}

void RegistraFrantoioTerminale(db::Database &base, const QString &nome,
                               const QString &numeroTerminale)
{
    // The number is trimmed and converted, so " 3 " addresses terminal 3 and a text that is no
    // number becomes 0. When no row has that number the UPDATE changes nothing and adds no row.
    base.execute(QStringLiteral("UPDATE Terminali SET Frantoio = ? WHERE Nterminale = ?"),
                 {nome, numeroTerminale.trimmed().toLongLong()});
}

bool NomeValido(const QString &nome, QString *motivo)
{
    // Stores the reason only when the caller wants one, and returns false so that each check can
    // end in a single return. ListFiles calls without a reason.
    auto rifiuta = [motivo](const QString &perche) {
        if (motivo)
            *motivo = perche;
        return false;
    };
    if (nome.trimmed().isEmpty())
        return rifiuta(QStringLiteral("Il nome del frantoio è vuoto."));
    if (nome != nome.trimmed() || nome.endsWith(QLatin1Char('.')) ||
        nome.startsWith(QLatin1Char('.')))
        return rifiuta(QStringLiteral("Il nome del frantoio non può iniziare o finire con uno "
                                      "spazio o un punto."));
    // Dots at either end were refused above, so this catches the ones inside, as in "A..B".
    if (nome.contains(QLatin1String("..")))
        return rifiuta(QStringLiteral("Il nome del frantoio non può contenere \"..\"."));
    static const QString vietati = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : nome) {
        // Control characters, those with a code below 32, are refused with the same message.
        if (vietati.contains(c) || c.unicode() < 32)
            return rifiuta(QStringLiteral("Il nome del frantoio non può contenere i caratteri "
                                          "\\ / : * ? \" < > |."));
    }
    // A device name is reserved with an extension too: "con" and "CON.2024" are refused, while
    // "CONTI" passes because the match must end at the name or at a dot.
    static const QRegularExpression riservati(
        QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    if (riservati.match(nome).hasMatch())
        return rifiuta(QStringLiteral("Il nome del frantoio è un nome riservato dal sistema."));
    // The length counts UTF-16 units: 50 pass, 51 do not.
    if (nome.size() > 50)
        return rifiuta(QStringLiteral("Il nome del frantoio può avere al massimo 50 caratteri."));
    return true;
}

bool NuovoFrantoio(const QString &percorsoBase, const QString &cartella, const QString &nome,
                   const std::vector<Frantoio> &esistenti, Messaggi &messaggi)
{
    const QString erroreCreazione = QStringLiteral("Errore nella creazione del nuovo frantoio");
    auto rifiuta = [&](const QString &perche) {
        messaggi.mostra({Messaggi::conMotivo(erroreCreazione, perche), QStringLiteral("Torchivar"),
                         Messaggi::Icona::Critico});
        return false;
    };
    QString motivo;
    if (!NomeValido(nome, &motivo))
        return rifiuta(motivo);
    // Every check comes before anything is made: a refusal leaves no folder behind.
    for (const Frantoio &f : esistenti) {
        // This looks at the list passed in, which can be older than the folder; the loop over the
        // folder's entries below checks the disk itself.
        if (f.nome.compare(nome, Qt::CaseInsensitive) == 0) {
            messaggi.mostra({QStringLiteral("Impossibile creare il nuovo frantoio con il nome "
                                            "indicato, un frantoio attualmente in gestione "
                                            "possiede lo stesso nome!"),
                             QStringLiteral("ERRORE"), Messaggi::Icona::Critico});
            return false;
        }
    }
    const QDir archivi(cartella);
    if (!archivi.exists())
        return rifiuta(QStringLiteral("la cartella degli archivi \"%1\" non esiste.")
                           .arg(QDir::toNativeSeparators(cartella)));
    // Files and folders are matched without regard to case, as the mills' list matches them.
    const QString file = nome.toLower() + QStringLiteral(".tvr");
    for (const QFileInfo &voce :
         archivi.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden)) {
        // Files and folders are both compared, since either one with the mill's name would stand
        // in the way of the new folder.
        if (voce.fileName().compare(nome, Qt::CaseInsensitive) == 0)
            return rifiuta(QStringLiteral("nella cartella degli archivi esiste già \"%1\".")
                               .arg(voce.fileName()));
        if (voce.fileName().compare(file, Qt::CaseInsensitive) == 0)
            return rifiuta(QStringLiteral("nella cartella degli archivi esiste già l'archivio "
                                          "\"%1\".")
                               .arg(voce.fileName()));
    }
    if (!QFileInfo::exists(percorsoBase))
        return rifiuta(QStringLiteral("l'archivio di base \"%1\" non esiste.")
                           .arg(QDir::toNativeSeparators(percorsoBase)));
    // The folder is made before the archive, so a failure here leaves nothing to undo.
    if (!archivi.mkdir(nome))
        return rifiuta(QStringLiteral("impossibile creare la cartella \"%1\".")
                           .arg(QDir::toNativeSeparators(archivi.filePath(nome))));
    // The cleanup may delete recursively because the checks above found neither the folder nor the
    // archive, so what it removes was made by this call.
    try {
        Archivi::NuovoArchivioCampagna(percorsoBase, archivi.filePath(file));
    } catch (const std::exception &e) {
        // Nothing of the mill stays when its archive cannot be made.
        QDir(archivi.filePath(nome)).removeRecursively();
        QFile::remove(archivi.filePath(file));
        return rifiuta(QString::fromUtf8(e.what()));
    }
    return true;
}

QString EliminaFrantoio(const QString &cartella, const QString &nome)
{
    QStringList nonEliminati;
    const QDir archivi(cartella);
    // The archive was created in lower case; on a case-sensitive file system look it up
    // without regard to case, as the list does.
    for (const QString &file : ListFiles(cartella)) {
        // The removal is tried only when the name matches, and a failure is noted without
        // stopping, so the folder is still dealt with afterwards. An empty name matches no entry.
        if (file.left(file.size() - 4).compare(nome, Qt::CaseInsensitive) == 0 &&
            !QFile::remove(archivi.filePath(file)))
            nonEliminati << QDir::toNativeSeparators(archivi.filePath(file));
    }
    const QFileInfoList cartelle = archivi.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &c : cartelle) {
        if (c.fileName().compare(nome, Qt::CaseInsensitive) == 0 &&
            !QDir(c.absoluteFilePath()).removeRecursively())
            nonEliminati << QDir::toNativeSeparators(c.absoluteFilePath());
    }
    // One path per line. The text is also empty when the mill had neither archive nor folder.
    return nonEliminati.join(QLatin1Char('\n'));
}

} // namespace MultiFrantoio
