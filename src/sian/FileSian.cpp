#include "sian/FileSian.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace FileSian {

const TipoFile Operazioni{QStringLiteral("_OPERREGI.txt"), QStringLiteral("CARTELLA_REGISTROOLI")};
const TipoFile Posture{QStringLiteral("_ANAGSILO.txt"), QStringLiteral("CARTELLA_POSTURE")};
const TipoFile Anagrafiche{QStringLiteral("_ANAGFCTO.txt"), QStringLiteral("CARTELLA_ANAGRAFICHE")};

QString CuaaImpresa(db::Database &db)
{
    return InfoFrantoio::leggi(db).cuaa();
}

QString NomeFileInvio(const QString &cuaa, const QDate &dataInvio, QString &progressivo,
                      const TipoFile &tipo, const Selettore &scegli)
{
    if (progressivo.trimmed().isEmpty())
        progressivo = QStringLiteral("1");
    const QString nome =
        cuaa + QLatin1Char('_') + dataInvio.toString(QStringLiteral("yyyyMMdd")) +
        QLatin1Char('_') +
        Formato::numero(Formato::leggiNumero(progressivo).value_or(0), QStringLiteral("00000")) +
        tipo.suffisso;
    const QString iniziale =
        INI_File::LeggiINI(QStringLiteral("SIAN"), tipo.chiave, QStringLiteral("Config.ini"));
    const QString scelto = scegli(iniziale, nome);
    if (scelto.isEmpty())
        return {};
    const QString cartella = FUNZIONI::DividiPercorso(scelto, 16, true);
    INI_File::ScriviINI(QStringLiteral("SIAN"), tipo.chiave, cartella,
                        QStringLiteral("Config.ini"));
    return cartella + QLatin1Char('/') + nome;
}

QString Scrivi(const QString &percorso, const QStringList &righe)
{
    return Scrivi(percorso, [&righe](const Riga &scrivi) {
        for (const QString &r : righe)
            scrivi(r);
    });
}

namespace {

// The lines gathered in a buffer of half a megabyte, written when full: a file of hundreds of
// megabytes goes out in a few hundred writes, which cost the system less than blocks of tens
// of kilobytes.
constexpr qsizetype Blocco = 512 * 1024;

} // namespace

Blocchi::Blocchi(QIODevice &file)
    : m_file(file)
{
    m_testo.reserve(Blocco + 4096);
}

void Blocchi::svuota()
{
    if (m_scritto && m_file.write(m_testo) != m_testo.size())
        m_scritto = false;
    // Emptied, its room kept for the next block.
    m_testo.resize(0);
}

void Blocchi::fineRiga()
{
    m_testo += "\r\n";
    if (m_testo.size() >= Blocco)
        svuota();
}

bool Blocchi::chiudi()
{
    svuota();
    return m_scritto;
}

bool ScriviRighe(QIODevice &file, const std::function<void(const Riga &)> &righe)
{
    Blocchi blocchi(file);
    righe([&](const QString &r) {
        blocchi.testo() += Win1252::codifica(r);
        blocchi.fineRiga();
    });
    return blocchi.chiudi();
}

namespace {

// The file at `percorso` made by `scrivi` on its open device (false on a failed write), put in
// place only once whole.
QString salva(const QString &percorso, const std::function<bool(QIODevice &)> &scrivi)
{
    QSaveFile file(percorso);
    const auto errore = [&](const QString &causa) {
        return QStringLiteral("Impossibile scrivere il file \"%1\": %2").arg(percorso, causa);
    };
    if (!file.open(QIODevice::WriteOnly))
        return errore(file.errorString());
    // On a failed write the temporary file is dropped: nothing reaches the file's name.
    if (!scrivi(file))
        return errore(file.errorString());
    if (!file.commit())
        return errore(file.errorString());
    return {};
}

} // namespace

QString Scrivi(const QString &percorso, const std::function<void(const Riga &)> &righe)
{
    return salva(percorso, [&righe](QIODevice &file) { return ScriviRighe(file, righe); });
}

QString Scrivi(const QString &percorso, QIODevice &contenuto)
{
    return salva(percorso, [&contenuto](QIODevice &file) {
        if (!contenuto.seek(0))
            return false;
        QByteArray blocco;
        while (!(blocco = contenuto.read(256 * 1024)).isEmpty())
            if (file.write(blocco) != blocco.size())
                return false;
        return contenuto.atEnd();
    });
}

QString Sposta(QTemporaryFile &contenuto, const QString &percorso)
{
    const QFileInfo esistente(percorso);
    // A link is replaced through its target, as a copy does; a failed flush leaves the copy to
    // find the cause.
    if (esistente.isSymLink() || !contenuto.flush())
        return Scrivi(percorso, contenuto);
    // A new file is readable by all and written by its owner, as a file the program writes;
    // one replaced keeps its own permissions.
    const QFileDevice::Permissions permessi =
        esistente.exists()
            ? esistente.permissions()
            : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    contenuto.setPermissions(permessi);
    // One rename, which replaces the old file in one step: on another volume, or while the
    // system keeps the open file from moving, it fails and the bytes are copied instead.
    std::error_code errore;
    std::filesystem::rename(std::filesystem::path(contenuto.fileName().toStdU16String()),
                            std::filesystem::path(percorso.toStdU16String()), errore);
    if (errore)
        return Scrivi(percorso, contenuto);
    contenuto.setAutoRemove(false);
    return {};
}

QStringList Problemi(TracciatiSian::Tracciato t, const std::vector<TracciatiSian::Riga> &righe,
                     const std::function<QString(const TracciatiSian::Riga &)> &nomeRiga)
{
    QStringList messaggi;
    for (const auto &r : righe)
        messaggi << Problemi(t, r, nomeRiga);
    return messaggi;
}

QStringList Problemi(TracciatiSian::Tracciato t, const TracciatiSian::Riga &riga,
                     const std::function<QString(const TracciatiSian::Riga &)> &nomeRiga)
{
    QStringList messaggi;
    for (const auto &p : TracciatiSian::valida(t, riga))
        messaggi << nomeRiga(riga) + QStringLiteral(": ") + TracciatiSian::descrivi(p);
    return messaggi;
}

QString ControllaInvio(const QString &dataInvio, const QString &progressivo)
{
    if (!FUNZIONI::DataValida(dataInvio.trimmed()))
        return QStringLiteral("Data invio non valida");
    const QString p = progressivo.trimmed();
    if (!p.isEmpty()) {
        bool ok = false;
        const qlonglong n = p.toLongLong(&ok);
        if (!ok || n < 1)
            return QStringLiteral("Progressivo invio non valido");
    }
    return {};
}

QString ProgressivoSuccessivo(const QString &progressivo)
{
    const double n = Formato::arrotonda(Formato::leggiNumero(progressivo).value_or(0), 2);
    return Formato::testoNumero(n + 1);
}

} // namespace FileSian
