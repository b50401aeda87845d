#include "foundation/Ambiente.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString g_cartella;
std::function<QDateTime()> g_orologio;

QString cartellaPredefinita()
{
    const QString exe = QCoreApplication::applicationDirPath();
    if (!exe.isEmpty() && QFileInfo(exe).isWritable())
        return exe;
    QString dati = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    QDir().mkpath(dati);
    return dati;
}
} // namespace

namespace Ambiente {

QString cartellaProgramma()
{
    if (g_cartella.isEmpty())
        g_cartella = QDir::cleanPath(cartellaPredefinita());
    return g_cartella;
}

void impostaCartellaProgramma(const QString &cartella)
{
    g_cartella = QDir::cleanPath(cartella);
}

QString percorsoProgramma(const QString &nome)
{
    return QDir(cartellaProgramma()).filePath(nome);
}

QDateTime adesso()
{
    return g_orologio ? g_orologio() : QDateTime::currentDateTime();
}

QDate oggi()
{
    return adesso().date();
}

void impostaOrologio(std::function<QDateTime()> orologio)
{
    g_orologio = std::move(orologio);
}

void ripristinaOrologio()
{
    g_orologio = nullptr;
}

const QLocale &locale()
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano;
}

} // namespace Ambiente
