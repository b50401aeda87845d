#include "sian/FileSian.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"

#include <QSaveFile>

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

bool ScriviRighe(QIODevice &file, const std::function<void(const Riga &)> &righe)
{
    // The lines gathered in a buffer of some tens of kilobytes, written when full.
    constexpr qsizetype Blocco = 64 * 1024;
    QByteArray testo;
    testo.reserve(Blocco + 1024);
    bool scritto = true;
    const auto svuota = [&] {
        if (scritto && file.write(testo) != testo.size())
            scritto = false;
        testo.clear();
    };
    righe([&](const QString &r) {
        testo += Win1252::codifica(r);
        testo += "\r\n";
        if (testo.size() >= Blocco)
            svuota();
    });
    svuota();
    return scritto;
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
