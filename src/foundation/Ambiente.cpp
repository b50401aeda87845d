/*
 * Keeps the program folder and the clock behind functions, so that both can be replaced at run
 * time.
 */
#include "foundation/Ambiente.h"

#include "consegna/Installazione.h"

#include <QDir>

namespace {
QString g_cartella;
std::function<QDateTime()> g_orologio;
} // namespace

namespace Ambiente {

QString cartellaProgramma()
{
    // Worked out on first use and then kept; a folder set earlier wins.
    if (g_cartella.isEmpty())
        g_cartella = Installazione::cartellaProgrammaPredefinita();
    return g_cartella;
}

void impostaCartellaProgramma(const QString &cartella)
{
    // An empty text stays empty, so the next reading returns to the default folder.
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
    // Goes through adesso, so a replaced clock moves the date too.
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
