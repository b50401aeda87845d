#include "foundation/INI_File.h"

#include "foundation/Ambiente.h"
#include "foundation/Win1252.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>

namespace {

// A read gives at most this many characters, as a 120-character buffer with its final zero did.
constexpr int kLunghezzaMassima = 119;

struct Righe
{
    QStringList righe;
    QString fineRiga = QStringLiteral("\r\n");
};

Righe leggiRighe(const QString &percorso)
{
    Righe r;
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return r;
    const QString testo = Win1252::decodifica(f.readAll());
    if (testo.isEmpty())
        return r;
    // Keep the file's own line ends when it has only bare line feeds.
    if (testo.contains(QLatin1Char('\n')) && !testo.contains(QLatin1String("\r\n")))
        r.fineRiga = QStringLiteral("\n");
    r.righe = testo.split(QLatin1Char('\n'));
    for (QString &riga : r.righe) {
        if (riga.endsWith(QLatin1Char('\r')))
            riga.chop(1);
    }
    // The line end of the last line leaves an empty element behind.
    if (!r.righe.isEmpty() && r.righe.last().isEmpty())
        r.righe.removeLast();
    return r;
}

// The name of a section line "[name]", or a null QString for any other line.
QString nomeSezione(const QString &riga)
{
    const QString t = riga.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return {};
    const qsizetype chiusa = t.indexOf(QLatin1Char(']'));
    const QString nome = (chiusa < 0 ? t.mid(1) : t.mid(1, chiusa - 1)).trimmed();
    return nome.isNull() ? QStringLiteral("") : nome;
}

// True when `riga` gives key `chiave`; `valore` then holds its value without blanks around it.
bool rigaDellaChiave(const QString &riga, const QString &chiave, QString *valore = nullptr)
{
    const qsizetype uguale = riga.indexOf(QLatin1Char('='));
    if (uguale < 0)
        return false;
    if (riga.left(uguale).trimmed().compare(chiave.trimmed(), Qt::CaseInsensitive) != 0)
        return false;
    if (valore)
        *valore = riga.mid(uguale + 1).trimmed();
    return true;
}

bool stessaSezione(const QString &riga, const QString &sezione)
{
    const QString nome = nomeSezione(riga);
    return !nome.isNull() && nome.compare(sezione.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

namespace INI_File {

QString LeggiINI(const QString &sezione, const QString &chiave, const QString &file)
{
    const Righe r = leggiRighe(Ambiente::percorsoProgramma(file));
    bool dentro = false;
    for (const QString &riga : r.righe) {
        if (!nomeSezione(riga).isNull()) {
            // The first section of that name is the one read, as the profile functions do.
            if (dentro)
                break;
            dentro = stessaSezione(riga, sezione);
            continue;
        }
        QString valore;
        if (dentro && rigaDellaChiave(riga, chiave, &valore))
            return valore.left(kLunghezzaMassima);
    }
    return {};
}

bool ScriviINI(const QString &sezione, const QString &chiave, const QString &valore,
               const QString &file)
{
    const QString percorso = Ambiente::percorsoProgramma(file);
    Righe r = leggiRighe(percorso);
    // A line break inside the value would start new lines (or sections) in the file.
    QString v = valore;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QString nuova = chiave.trimmed() + QLatin1Char('=') + v;

    qsizetype inizio = -1;
    for (qsizetype i = 0; i < r.righe.size(); ++i) {
        if (stessaSezione(r.righe[i], sezione)) {
            inizio = i;
            break;
        }
    }
    if (inizio < 0) {
        r.righe << QLatin1Char('[') + sezione.trimmed() + QLatin1Char(']') << nuova;
    } else {
        qsizetype fine = inizio + 1; // one past the section's last line
        while (fine < r.righe.size() && nomeSezione(r.righe[fine]).isNull())
            ++fine;
        qsizetype trovata = -1;
        qsizetype ultimaPiena = inizio;
        for (qsizetype i = inizio + 1; i < fine; ++i) {
            if (trovata < 0 && rigaDellaChiave(r.righe[i], chiave))
                trovata = i;
            if (!r.righe[i].trimmed().isEmpty())
                ultimaPiena = i;
        }
        if (trovata >= 0)
            r.righe[trovata] = nuova;
        else
            r.righe.insert(ultimaPiena + 1, nuova);
    }

    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray dati = Win1252::codifica(r.righe.join(r.fineRiga) + r.fineRiga);
    // A failed write leaves the file as it was.
    return f.write(dati) == dati.size() && f.commit();
}

} // namespace INI_File
