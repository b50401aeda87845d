/*
 * Makes a temporary folder the program folder while the object lives, then puts the previous one
 * back.
 */
#include "support/CartellaProva.h"

#include "foundation/Ambiente.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

CartellaProva::CartellaProva()
    : m_precedente(Ambiente::cartellaProgramma())
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    QDir(m_dir.path()).mkpath(QStringLiteral("frantoi"));
    Ambiente::impostaCartellaProgramma(m_dir.path());
}

CartellaProva::~CartellaProva()
{
    Ambiente::impostaCartellaProgramma(m_precedente);
    Ambiente::ripristinaOrologio();
}

QString CartellaProva::file(const QString &nome) const
{
    return QDir(m_dir.path()).filePath(nome);
}

QString CartellaProva::cartellaArchivi() const
{
    // The trailing slash lets callers append a bare file name, giving "frantoi/torchivar.tvr".
    return QDir(m_dir.path()).filePath(QStringLiteral("frantoi")) + QLatin1Char('/');
}

void CartellaProva::scrivi(const QString &nome, const QByteArray &contenuto) const
{
    QFile f(file(nome));
    // Opening a file does not create its parents, so "a/b.txt" needs "a" made first.
    QDir().mkpath(QFileInfo(f).absolutePath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write test file");
    f.write(contenuto);
}

QByteArray CartellaProva::leggi(const QString &nome) const
{
    QFile f(file(nome));
    // A file that cannot be opened gives the same empty result as an empty one.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
