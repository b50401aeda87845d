#pragma once

#include <QString>
#include <QTemporaryDir>

// A temporary program folder for one test: the program folder is pointed at it (so Config.ini,
// Stampanti.ini, Error.log and the archives land there), with an empty archive folder
// "frantoi/" inside. Nothing a test does touches a real folder. The previous program folder is
// restored on destruction.
class CartellaProva
{
public:
    CartellaProva();
    ~CartellaProva();

    QString percorso() const { return m_dir.path(); }
    // A file or folder inside the program folder.
    QString file(const QString &nome) const;
    // The archive folder "frantoi/" inside the program folder, with a trailing separator.
    QString cartellaArchivi() const;
    // Writes a whole file inside the program folder (text as UTF-8 bytes unless raw).
    void scrivi(const QString &nome, const QByteArray &contenuto) const;
    QByteArray leggi(const QString &nome) const;

private:
    QTemporaryDir m_dir;
    QString m_precedente;
};
