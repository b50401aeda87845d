/*
 * Holds a run's messages outside a plain list and words the texts that name a row. aggiungi()
 * packs a message into a memory queue, which scarica() moves to a temporary file once it reaches
 * 64 KiB. perOgni() flushes, then replays the file and whatever is still queued, in the order
 * told. elenco() and the stream operators are built on these two, while the free functions only
 * compose text.
 */
#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "sian/TracciatiSian.h"

#include <QTemporaryFile>
#include <QtEndian>

// The run's messages: kept as they are told, each naming its row.
namespace RegistroOli {

using TracciatiSian::Tracciato;

struct Segnalazioni::Deposito
{
    QTemporaryFile file;
    // True while the file takes writes. It is set at opening and cleared for good by a failed
    // write; from then on the queue just grows in memory.
    bool aperto = false;
    // The messages not yet written: each its length (4 bytes, little-endian) and its UTF-8.
    QByteArray coda;
    static constexpr qsizetype Blocco = 64 * 1024;

    Deposito() { aperto = file.open(); }
    // Moves the queue to the end of the file in one write. If the write or the flush fails, the
    // file is cut back to its former size and the queue kept, so a message is neither lost nor
    // stored twice.
    void scarica()
    {
        if (!aperto || coda.isEmpty())
            return;
        const qint64 prima = file.size();
        file.seek(prima);
        if (file.write(coda) == coda.size() && file.flush()) {
            coda.clear();
        } else {
            // The file keeps whole messages only; the rest stays in memory.
            file.resize(prima);
            aperto = false;
        }
    }
};

void Segnalazioni::aggiungi(const QString &messaggio)
{
    if (!m_deposito)
        m_deposito = std::make_shared<Deposito>();
    const QByteArray testo = messaggio.toUtf8();
    // The length counts UTF-8 bytes, not characters: "è" is stored as 2, 0, 0, 0 and then its two
    // bytes.
    char lunghezza[4];
    qToLittleEndian(static_cast<quint32>(testo.size()), lunghezza);
    m_deposito->coda.append(lunghezza, 4).append(testo);
    ++m_numero;
    if (m_deposito->coda.size() >= Deposito::Blocco)
        m_deposito->scarica();
}

Segnalazioni &Segnalazioni::operator<<(const QStringList &messaggi)
{
    for (const QString &m : messaggi)
        aggiungi(m);
    return *this;
}

Segnalazioni &Segnalazioni::operator<<(const Segnalazioni &altre)
{
    // Adding a list to itself would extend the store while perOgni() is reading it, so the
    // messages are copied out first.
    if (&altre == this) {
        const QStringList copia = elenco();
        return *this << copia;
    }
    altre.perOgni([this](const QString &m) { aggiungi(m); });
    return *this;
}

void Segnalazioni::perOgni(const std::function<void(const QString &)> &fai) const
{
    if (!m_deposito)
        return;
    Deposito &d = *m_deposito;
    d.scarica();
    qsizetype letti = 0;
    // The bytes of the file first, then those still in memory; each message whole.
    QByteArray blocco;
    qsizetype posto = 0;
    // Both calls share blocco, posto and letti, so the second goes on where the first stopped.
    // Reading ends at m_numero messages or when altri() has no more bytes.
    const auto leggiDa = [&](const std::function<bool()> &altri) {
        for (;;) {
            if (letti == m_numero)
                return;
            while (blocco.size() - posto < 4 ||
                   blocco.size() - posto < 4 + static_cast<qsizetype>(qFromLittleEndian<quint32>(
                                                   blocco.constData() + posto))) {
                // Consumed bytes are dropped before more are fetched, which keeps the buffer near
                // one block plus an unfinished message.
                blocco.remove(0, posto);
                posto = 0;
                if (!altri())
                    return;
            }
            const auto n =
                static_cast<qsizetype>(qFromLittleEndian<quint32>(blocco.constData() + posto));
            fai(QString::fromUtf8(blocco.constData() + posto + 4, n));
            posto += 4 + n;
            ++letti;
        }
    };
    // A file closed to writes after a failure is still read, as it holds the earlier messages.
    if (d.aperto || d.file.isOpen()) {
        d.file.seek(0);
        leggiDa([&] {
            const QByteArray altri = d.file.read(Deposito::Blocco);
            blocco.append(altri);
            return !altri.isEmpty();
        });
        d.file.seek(d.file.size());
    }
    bool coda = false;
    leggiDa([&] {
        // The queue is handed over once; a second request ends the reading.
        if (coda)
            return false;
        coda = true;
        blocco.append(d.coda);
        return true;
    });
}

QStringList Segnalazioni::elenco() const
{
    QStringList tutti;
    tutti.reserve(m_numero);
    perOgni([&tutti](const QString &m) { tutti << m; });
    return tutti;
}

QString Segnalazione(const QDate &giorno, const QString &codice, const QString &riferimento,
                     const QString &recipiente, const QString &messaggio, bool esclusa)
{
    QString riga = QStringLiteral("giorno %1, operazione %2").arg(Formato::data(giorno), codice);
    if (!riferimento.isEmpty())
        riga += QStringLiteral(", ") + riferimento;
    riga += recipiente.isEmpty() ? QStringLiteral(", nessun recipiente")
                                 : QStringLiteral(", recipiente ") + recipiente;
    return riga + QStringLiteral(": ") + messaggio.trimmed() +
           (esclusa ? QStringLiteral(" (riga esclusa dal file)")
                    : QStringLiteral(" (riga nel file)"));
}

QString RiepilogoRighe(qint64 righe, qint32 escluse)
{
    return QStringLiteral("Operazioni generate: %1. Righe rifiutate, escluse dal file: %2.")
        .arg(righe)
        .arg(escluse);
}

QString NomeRiga(const TracciatiSian::Riga &r)
{
    const auto valore = [&](const char *colonna) {
        return r[static_cast<std::size_t>(
            TracciatiSian::indice(Tracciato::Operazioni, QString::fromLatin1(colonna)))];
    };
    const QVariant giorno = valore("data_operazione");
    // A date given as text may carry a time behind it: only its first ten characters are read.
    const QDate d = giorno.typeId() == QMetaType::QDate
                        ? giorno.toDate()
                        : QDate::fromString(FUNZIONI::TestoNonNullo(giorno).left(10),
                                            QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("Giorno %1, operazione %2, %3")
        .arg(Formato::data(d), FUNZIONI::TestoNonNullo(valore("numero_operazione")),
             FUNZIONI::TestoNonNullo(valore("codice_operazione")).trimmed());
}

} // namespace RegistroOli
