#include "invoicing/EsportazioneCSV.h"

#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"

#include <QDate>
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

// Appends a text read from the archive as it goes into the file, when it is an archive date
// ("yyyy-mm-dd") in a date field, written day/month/year, or a text of printable ASCII
// characters (the same bytes in Windows-1252) that needs no quotes outside a date field. False,
// with nothing appended, for any other text.
bool aggiungiTesto(QByteArray &blocco, QByteArrayView testo, Elenchi::Genere genere)
{
    const char *t = testo.data();
    const qsizetype n = testo.size();
    if (genere == Elenchi::Genere::Data) {
        if (n != 10 || t[4] != '-' || t[7] != '-')
            return false;
        int a = 0, m = 0, g = 0;
        for (int i = 0; i < 10; ++i) {
            if (i == 4 || i == 7)
                continue;
            if (t[i] < '0' || t[i] > '9')
                return false;
            int &campo = i < 4 ? a : i < 7 ? m : g;
            campo = campo * 10 + (t[i] - '0');
        }
        if (!QDate::isValid(a, m, g))
            return false;
        const char data[10] = {t[8], t[9], '/', t[5], t[6], '/', t[0], t[1], t[2], t[3]};
        blocco.append(data, 10);
        return true;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const char b = t[i];
        if (b < 0x20 || b > 0x7e || b == ';' || b == '"')
            return false;
    }
    blocco.append(t, n);
    return true;
}

// Appends an integer in its plain form.
void aggiungiIntero(QByteArray &blocco, qint64 v)
{
    char cifre[24];
    char *const fine = cifre + sizeof(cifre);
    char *p = fine;
    // The magnitude as unsigned, so that the lowest number has one too.
    quint64 m = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--p = char('0' + m % 10);
        m /= 10;
    } while (m != 0);
    if (v < 0)
        *--p = '-';
    blocco.append(p, fine - p);
}

// Appends column `c` of the row `righe` stands on as it goes into the file, for the values most
// lists are made of, read straight from the engine's bytes: an integer, and the texts
// aggiungiTesto takes. False, with nothing appended, for any other value, which goes the
// general way with the same result. A text field is asked for its text first, any other for
// its integer, so that a value is mostly read once.
bool aggiungiDiretto(QByteArray &blocco, const db::Statement &righe, int c, Elenchi::Genere genere)
{
    const bool testoPrima = genere == Elenchi::Genere::Testo || genere == Elenchi::Genere::Data;
    if (testoPrima)
        if (const auto testo = righe.testoUtf8(c))
            return aggiungiTesto(blocco, *testo, genere);
    if (const auto n = righe.intero(c)) {
        aggiungiIntero(blocco, *n);
        return true;
    }
    if (!testoPrima)
        if (const auto testo = righe.testoUtf8(c))
            return aggiungiTesto(blocco, *testo, genere);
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
        // The lines are gathered as bytes and written a block at a time: the same bytes as
        // line by line, with no list, encoding or buffer per line, and no text object for the
        // plain values most rows hold.
        QByteArray blocco;
        blocco.reserve((1 << 16) + (1 << 12));
        auto scriviBlocco = [&] {
            const bool scritto = file.write(blocco) == blocco.size();
            // Emptied with its room kept for the next block.
            blocco.resize(0);
            return scritto;
        };
        while (righe.next()) {
            for (int c = 0; c < n; ++c) {
                const Elenchi::Genere genere =
                    c < int(generi.size()) ? generi[c] : Elenchi::Genere::Libero;
                if (!aggiungiDiretto(blocco, righe, c, genere)) {
                    const QVariant v = righe.value(c);
                    const QString testo =
                        Elenchi::TestoValore(v, Elenchi::GenereValore(generi, c, v));
                    blocco += Win1252::codifica(daRacchiudere(testo) ? Campo(testo) : testo);
                }
                blocco += ';';
            }
            blocco += "\r\n";
            if (blocco.size() >= (1 << 16) && !scriviBlocco()) {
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
