#include "printing/StampaGriglia.h"

#include "foundation/ArchivioAperto.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Numeri.h"
#include "printing/Tabulato.h"
#include "printing/Uscita.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <memory>

void ColonneGriglia::aggiungi(const QString &titolo, int larghezza, const QString &formato,
                              bool totalizza, bool aCapo)
{
    const int j = ++NumeroColonne;
    // Lists a caller filled by hand may be shorter: pad them up to this column.
    auto poni = [j](auto &lista, const auto &valore) {
        using Voce = typename std::decay_t<decltype(lista)>::value_type;
        while (lista.size() <= j)
            lista.append(Voce());
        lista[j] = valore;
    };
    poni(Titolo, titolo);
    poni(Larghezza, larghezza);
    poni(Formato, formato);
    poni(Totalizza, totalizza);
    poni(ACapo, aCapo);
}

namespace StampaGriglia {

namespace {

using Elenchi::Genere;
using Elenchi::Geometria;

// The print file written line by line as the rows are read. A rewrite goes to a new file that
// replaces the old one only when complete; an addition that fails is cut back to where it
// began. Either way a listing that fails leaves the file as it was.
class FileElenco
{
public:
    FileElenco(const QString &percorso, bool accoda)
        : m_percorso(percorso)
        , m_accoda(accoda)
    {}

    bool apri()
    {
        m_dati.reserve(Blocco + 1024);
        if (m_accoda) {
            auto f = std::make_unique<QFile>(m_percorso);
            if (!f->open(QIODevice::WriteOnly | QIODevice::Append))
                return fallito(*f);
            m_inizio = f->size();
            m_file = std::move(f);
        } else {
            auto f = std::make_unique<QSaveFile>(m_percorso);
            if (!f->open(QIODevice::WriteOnly))
                return fallito(*f);
            m_file = std::move(f);
        }
        return true;
    }

    // False once the file cannot be written.
    bool riga(const QString &testo)
    {
        // Most lines are plain ASCII, the same bytes in the code page.
        const qsizetype n = m_dati.size();
        m_dati.resize(n + testo.size());
        char *p = m_dati.data() + n;
        bool ascii = true;
        for (const QChar c : testo) {
            if (c.unicode() >= 0x80) {
                ascii = false;
                break;
            }
            *p++ = char(c.unicode());
        }
        if (!ascii) {
            m_dati.resize(n);
            m_dati += Win1252::codifica(testo);
        }
        m_dati += "\r\n";
        return m_dati.size() < Blocco || svuota();
    }

    bool concludi()
    {
        if (!svuota())
            return false;
        // A new file replaces the old one only here; an addition is complete once flushed.
        if (auto *nuovo = dynamic_cast<QSaveFile *>(m_file.get()))
            return nuovo->commit() || fallito(*nuovo);
        if (!m_file->flush())
            return fallito(*m_file);
        m_file->close();
        return true;
    }

    void annulla()
    {
        if (!m_file)
            return;
        // The new file is dropped with its object; an addition is cut back to where it began.
        if (auto *nuovo = dynamic_cast<QSaveFile *>(m_file.get())) {
            nuovo->cancelWriting();
            return;
        }
        m_file->resize(m_inizio);
        m_file->close();
    }

    QString errore() const { return m_errore; }

private:
    // The file is written in blocks of about this many bytes.
    static constexpr qsizetype Blocco = 1 << 16;

    bool svuota()
    {
        if (m_dati.isEmpty())
            return true;
        if (m_file->write(m_dati) != m_dati.size())
            return fallito(*m_file);
        m_dati.truncate(0); // keeps the buffer for the next lines
        return true;
    }
    bool fallito(const QFileDevice &f)
    {
        m_errore = f.errorString();
        return false;
    }

    QString m_percorso;
    bool m_accoda;
    std::unique_ptr<QFileDevice> m_file;
    qint64 m_inizio = 0;
    QByteArray m_dati;
    QString m_errore;
};

void erroreFile(const QString &percorso, const QString &errore)
{
    Messaggi::corrente().errore(QStringLiteral("Impossibile scrivere il file di stampa %1: %2")
                                    .arg(QDir::toNativeSeparators(percorso), errore));
}

// The column set's positions as a geometry: grid column j is geometry column j - 1.
Geometria geometria(const ColonneGriglia &c)
{
    return Elenchi::GeometriaDaPosizioni(c.Posizione, c.NumeroColonne);
}

QString cella(const QVariant &v, Genere genere, int larghezza, const QString &maschera)
{
    switch (genere) {
    case Genere::Numerico: {
        QString t = Elenchi::TestoNumerico(v, genere);
        const auto tipo = v.typeId();
        if (!maschera.isEmpty() && t.size() <= larghezza &&
            (tipo == QMetaType::Double || tipo == QMetaType::LongLong || tipo == QMetaType::Int))
            // The whole number: masked straight from its value.
            return Stampa::R(larghezza - 1, Formato::numero(v.toDouble(), maschera));
        t.truncate(std::max(0, larghezza));
        return Stampa::R(larghezza - 1, Elenchi::ConMaschera(t, maschera));
    }
    case Genere::SiNo:
        return Elenchi::TestoSiNo(v);
    default:
        return Elenchi::TestoValore(v, genere).left(std::max(0, larghezza));
    }
}

// The lines of the listing, composed as the layouts compose theirs (columns counted from 1, a
// line already past a column ends and the item starts at that column of a new line) and
// written into the file as each one ends.
class Righe
{
public:
    explicit Righe(FileElenco &file)
        : m_file(file)
    {}
    Righe &vai(int colonna)
    {
        const qsizetype attuale = m_riga.size() + 1;
        if (attuale > colonna) {
            fine();
            m_riga.resize(std::max(0, colonna - 1), QLatin1Char(' '));
        } else if (attuale < colonna) {
            m_riga.resize(colonna - 1, QLatin1Char(' '));
        }
        return *this;
    }
    Righe &testo(const QString &t)
    {
        m_riga += t;
        return *this;
    }
    void fine()
    {
        m_ok = m_file.riga(m_riga) && m_ok;
        m_riga.clear();
    }
    void riga(const QString &t)
    {
        testo(t);
        fine();
    }
    bool ok() const { return m_ok; }

private:
    FileElenco &m_file;
    QString m_riga;
    bool m_ok = true;
};

} // namespace

QStringList RigheACapo(const QString &testo, int larghezza)
{
    QStringList righe;
    const int room = std::max(1, larghezza);
    QString riga;
    for (QString parola : testo.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!riga.isEmpty() && riga.size() + 1 + parola.size() <= room) {
            riga += QLatin1Char(' ') + parola;
            continue;
        }
        if (!riga.isEmpty())
            righe << riga;
        while (parola.size() > room) {
            righe << parola.left(room);
            parola.remove(0, room);
        }
        riga = parola;
    }
    if (!riga.isEmpty() || righe.isEmpty())
        righe << riga;
    return righe;
}

void CalcolaPosizioni(ColonneGriglia &c)
{
    c.Posizione.clear();
    int p = 2;
    c.Posizione.append(QString::number(p));
    for (int j = 1; j <= c.NumeroColonne; ++j) {
        p += c.Larghezza.value(j) + 2;
        c.Posizione.append(QString::number(p));
    }
}

bool StampaElenco(const QString &percorsoDb, const QString &sql, ColonneGriglia &colonne,
                  const QString &titolo, bool conTotali, int modo, bool stampaAlTermine,
                  bool avvisaSeVuoto, bool saltoPagina, const Stampa::ImpostazioniStampa &imp,
                  const QVariantList &valori)
{
    Q_UNUSED(percorsoDb);
    CalcolaPosizioni(colonne);
    const Geometria g = geometria(colonne);
    const int N = g.N;
    if (N < 1) {
        Messaggi::corrente().errore(
            Elenchi::MessaggioLetturaFallita(titolo, QStringLiteral("l'elenco non ha colonne")));
        return false;
    }
    ArchivioAperto &aperto = ArchivioAperto::corrente();
    if (!aperto.aperto()) {
        Messaggi::corrente().errore(
            Elenchi::MessaggioLetturaFallita(titolo, QStringLiteral("nessun archivio aperto")));
        return false;
    }
    db::Database &archivio = aperto.database();

    const QString percorso = Stampa::FileStampa(imp);
    FileElenco file(percorso, modo == 1);
    Righe f(file);
    const QString regola = QString(std::max(0, g.P[0] - 1), QLatin1Char(' ')) + g.regola();
    const int chiusura = g.barra(N);
    std::vector<Elenchi::Totale> totali(N + 1);
    try {
        db::Statement righe = archivio.query(sql, valori);
        const std::vector<Genere> generi = Elenchi::GeneriCampi(righe);
        if (!righe.next()) {
            if (avvisaSeVuoto)
                Messaggi::corrente().avviso(QStringLiteral("Nessun movimento da stampare"));
            return false;
        }
        if (!file.apri()) {
            erroreFile(percorso, file.errore());
            return false;
        }
        const int campi = righe.columnCount();

        f.riga(Stampa::PassoNormale);
        f.vai(1).riga(Tabulato::RigaFrantoio(archivio));
        f.vai(g.P[0]).riga(titolo);
        f.riga(Stampa::Condensato);
        f.riga(regola);
        for (int j = 1; j <= N; ++j)
            f.vai(g.barra(j - 1))
                .testo(Stampa::Barra)
                .testo(colonne.Titolo.value(j).left(std::max(0, g.P[j] - g.P[j - 1])));
        f.vai(chiusura).riga(Stampa::Barra);
        f.riga(regola);

        std::vector<QStringList> celle(static_cast<std::size_t>(N));
        do {
            qsizetype altezza = 1;
            for (int c = 0; c < N; ++c) {
                const int j = c + 1;
                const QVariant valore = c < campi ? righe.value(c) : QVariant();
                const Genere genere = Elenchi::GenereValore(generi, c, valore);
                QStringList &testo = celle[std::size_t(c)];
                if (colonne.ACapo.value(j) && genere != Genere::Numerico && genere != Genere::SiNo)
                    testo = RigheACapo(Elenchi::TestoValore(valore, genere),
                                       colonne.Larghezza.value(j));
                else
                    testo = QStringList{cella(valore, genere, colonne.Larghezza.value(j),
                                              colonne.Formato.value(j))};
                altezza = std::max(altezza, testo.size());
                // The totals come from the rows listed, in the same reading.
                if (conTotali && colonne.Totalizza.value(j))
                    totali[j].aggiungi(valore);
            }
            for (qsizetype k = 0; k < altezza; ++k) {
                for (int c = 0; c < N; ++c)
                    f.vai(g.barra(c)).testo(Stampa::Barra).testo(celle[std::size_t(c)].value(k));
                f.vai(chiusura).riga(Stampa::Barra);
            }
            f.riga(regola);
        } while (f.ok() && righe.next());

        if (f.ok()) {
            if (conTotali) {
                f.vai(g.P[0]).testo(QStringLiteral("| TOTALI "));
                for (int j = 1; j <= N; ++j) {
                    if (!colonne.Totalizza.value(j))
                        continue;
                    const QString totale = Elenchi::ConMaschera(
                        Formato::testoNumero(totali[j].valore()), colonne.Formato.value(j));
                    f.vai(g.barra(j - 1))
                        .testo(Stampa::Barra)
                        .testo(Stampa::R(colonne.Larghezza.value(j) - 1, totale));
                }
                f.vai(chiusura).riga(Stampa::Barra);
            }
            f.riga(regola);
            if (saltoPagina)
                f.riga(Stampa::FineModulo);
        }
    } catch (const std::exception &e) {
        // A query that cannot run, or a reading cut short: the file stays as it was.
        file.annulla();
        Messaggi::corrente().errore(
            Elenchi::MessaggioLetturaFallita(titolo, QString::fromUtf8(e.what())));
        return false;
    }
    if (!f.ok() || !file.concludi()) {
        const QString errore = file.errore();
        file.annulla();
        erroreFile(percorso, errore);
        return false;
    }
    if (conTotali) {
        colonne.Totale = QList<double>(N + 1, 0.0);
        for (int j = 1; j <= N; ++j)
            colonne.Totale[j] = totali[j].valore();
    }
    if (stampaAlTermine)
        return Stampa::InviaStampa(imp);
    return true;
}

} // namespace StampaGriglia
