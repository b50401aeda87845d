#include "consegna/Installazione.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace Installazione {

namespace {

bool presente(const QDir &cartella, const QString &nome)
{
    const QStringList file = cartella.entryList(QDir::Files);
    for (const QString &f : file) {
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The output folder of a build: the build folder's cache beside the programs or one level up
// (the programs are built into <build>/bin).
bool cartellaCompilazione(const QDir &cartella)
{
    if (cartella.exists(QStringLiteral("CMakeCache.txt")))
        return true;
    QDir sopra(cartella);
    return sopra.cdUp() && sopra.exists(QStringLiteral("CMakeCache.txt"));
}

} // namespace

QString cartellaProgrammaPer(const QString &cartellaEseguibile, const QString &datiUtente)
{
    if (cartellaEseguibile.isEmpty())
        return QDir::cleanPath(datiUtente);
    const QDir exe(cartellaEseguibile);
    const bool installazione = presente(exe, QStringLiteral("Config.ini")) ||
                               presente(exe, QStringLiteral("archivio.tvr"));
    if (cartellaCompilazione(exe) && !installazione)
        return QDir::cleanPath(datiUtente);
    if (QFileInfo(cartellaEseguibile).isWritable())
        return QDir::cleanPath(cartellaEseguibile);
    return QDir::cleanPath(datiUtente);
}

QString cartellaProgrammaPredefinita()
{
    // The per-user folder is the main program's, whatever the asking program is called.
    const QString nome = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(NomeProgramma);
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QCoreApplication::setApplicationName(nome);
    const QString cartella = cartellaProgrammaPer(QCoreApplication::applicationDirPath(), dati);
    if (cartella == QDir::cleanPath(dati))
        QDir().mkpath(dati);
    return cartella;
}

QString cartellaReport(const QString &cartellaProgramma)
{
    return QDir(cartellaProgramma).filePath(QStringLiteral("Report"));
}

int installaLayoutPredefiniti(const QString &cartellaReport)
{
    const QDir risorse(QStringLiteral(":/report"));
    const QStringList predefiniti = risorse.entryList(QDir::Files);
    if (predefiniti.isEmpty() || !QDir().mkpath(cartellaReport))
        return 0;
    const QDir cartella(cartellaReport);
    int copiati = 0;
    for (const QString &nome : predefiniti) {
        if (presente(cartella, nome))
            continue;
        QFile sorgente(risorse.filePath(nome));
        // Written anew rather than copied, so that the file is the user's to edit (a copy of
        // a resource would keep its read-only permissions).
        QSaveFile destinazione(cartella.filePath(nome));
        if (!sorgente.open(QIODevice::ReadOnly) || !destinazione.open(QIODevice::WriteOnly))
            continue;
        destinazione.write(sorgente.readAll());
        if (destinazione.commit())
            ++copiati;
    }
    return copiati;
}

} // namespace Installazione
