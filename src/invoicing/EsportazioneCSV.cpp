#include "invoicing/EsportazioneCSV.h"

#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"

#include <QSaveFile>

namespace EsportazioneCSV {

namespace {

// Whether a value must be enclosed in double quotes to stay one value.
bool daRacchiudere(const QString &valore)
{
    for (const QChar c : valore)
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\n') ||
            c == QLatin1Char('\r'))
            return true;
    return false;
}

} // namespace

QString Campo(const QString &valore)
{
    if (!daRacchiudere(valore))
        return valore;
    QString t = valore;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QByteArray Riga(const QStringList &valori)
{
    QString riga;
    for (const QString &v : valori) {
        riga += Campo(v);
        riga += QLatin1Char(';');
    }
    riga += QStringLiteral("\r\n");
    return Win1252::codifica(riga);
}

QString Scrivi(db::Database &db, const QString &sql, const QVariantList &valori,
               const QString &percorso)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    try {
        db::Statement righe = db.query(sql, valori);
        const std::vector<Elenchi::Genere> generi = Elenchi::GeneriCampi(righe);
        const int n = righe.columnCount();
        QStringList nomi;
        for (int c = 0; c < n; ++c)
            nomi << righe.columnName(c);
        const QByteArray intestazione = Riga(nomi);
        if (file.write(intestazione) != intestazione.size()) {
            file.cancelWriting();
            return file.errorString();
        }
        // The lines are gathered as text and encoded and written a block at a time: the same
        // bytes as line by line, with no list, encoding or buffer per line.
        QString blocco;
        blocco.reserve(1 << 15);
        auto scriviBlocco = [&] {
            const QByteArray byte = Win1252::codifica(blocco);
            blocco.clear();
            return file.write(byte) == byte.size();
        };
        while (righe.next()) {
            for (int c = 0; c < n; ++c) {
                const QVariant v = righe.value(c);
                const QString testo = Elenchi::TestoValore(v, Elenchi::GenereValore(generi, c, v));
                blocco += daRacchiudere(testo) ? Campo(testo) : testo;
                blocco += QLatin1Char(';');
            }
            blocco += QLatin1String("\r\n");
            if (blocco.size() >= (1 << 15) && !scriviBlocco()) {
                file.cancelWriting();
                return file.errorString();
            }
        }
        if (!scriviBlocco()) {
            file.cancelWriting();
            return file.errorString();
        }
    } catch (const std::exception &e) {
        file.cancelWriting();
        return QString::fromUtf8(e.what());
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QByteArray RigaSeparata(const QStringList &valori)
{
    QString riga;
    for (qsizetype i = 0; i < valori.size(); ++i) {
        if (i > 0)
            riga += QLatin1Char(';');
        riga += Campo(valori.at(i));
    }
    riga += QStringLiteral("\r\n");
    return Win1252::codifica(riga);
}

QString ScriviRighe(const QList<QStringList> &righe, const QString &percorso)
{
    QByteArray contenuto;
    for (const QStringList &r : righe)
        contenuto += RigaSeparata(r);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(contenuto) != contenuto.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace EsportazioneCSV
