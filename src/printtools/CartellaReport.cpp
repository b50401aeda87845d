#include "printtools/CartellaReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace printtools {

QString cartellaProgrammaPredefinita()
{
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return QDir::cleanPath(exe);
    // The tools carry names of their own; the per-user folder is the main program's.
    const QString nome = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Torchivar"));
    const QString dati = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QCoreApplication::setApplicationName(nome);
    QDir().mkpath(dati);
    return QDir::cleanPath(dati);
}

QString cartellaReport(const QString &cartellaProgramma)
{
    return QDir(cartellaProgramma).filePath(QStringLiteral("Report"));
}

QString nomeConEstensione(const QString &nome)
{
    if (QFileInfo(nome).suffix().compare(QLatin1String("frf"), Qt::CaseInsensitive) == 0)
        return nome;
    return nome + QStringLiteral(".frf");
}

bool nomeLayoutAmmesso(const QString &nome)
{
    const QString n = nome.trimmed();
    if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String(".."))
        return false;
    if (n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\')) ||
        n.contains(QLatin1Char(':')) || QDir::isAbsolutePath(n))
        return false;
    return true;
}

RicercaLayout cercaLayout(const QString &cartella, const QString &nome)
{
    RicercaLayout r;
    if (!nomeLayoutAmmesso(nome)) {
        r.esito = RicercaLayout::Esito::NomeRifiutato;
        return r;
    }
    const QString file = nomeConEstensione(nome.trimmed());
    const QDir dir(cartella);
    r.percorso = dir.filePath(file);
    if (QFileInfo(r.percorso).isFile()) {
        r.esito = RicercaLayout::Esito::Trovato;
        return r;
    }
    const QStringList presenti = dir.entryList(QDir::Files);
    for (const QString &p : presenti) {
        if (p.compare(file, Qt::CaseInsensitive) == 0) {
            r.percorso = dir.filePath(p);
            r.esito = RicercaLayout::Esito::Trovato;
            return r;
        }
    }
    return r;
}

int installaLayoutPredefiniti(const QString &cartella)
{
    const QDir risorse(QStringLiteral(":/report"));
    const QStringList predefiniti = risorse.entryList(QDir::Files);
    if (predefiniti.isEmpty() || !QDir().mkpath(cartella))
        return 0;
    int copiati = 0;
    for (const QString &nome : predefiniti) {
        if (cercaLayout(cartella, nome).esito == RicercaLayout::Esito::Trovato)
            continue;
        QFile sorgente(risorse.filePath(nome));
        QSaveFile destinazione(QDir(cartella).filePath(nome));
        if (!sorgente.open(QIODevice::ReadOnly) || !destinazione.open(QIODevice::WriteOnly))
            continue;
        destinazione.write(sorgente.readAll());
        if (destinazione.commit())
            ++copiati;
    }
    return copiati;
}

} // namespace printtools
