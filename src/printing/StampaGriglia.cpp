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
                              bool totalizza)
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
}

namespace StampaGriglia {

namespace {

using Elenchi::Genere;
using Elenchi::Geometria;
using Stampa::FoglioTesto;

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
        m_dati += Win1252::codifica(testo);
        m_dati += "\r\n";
        return m_dati.size() < (1 << 16) || svuota();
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
    bool svuota()
    {
        if (m_dati.isEmpty())
            return true;
        if (m_file->write(m_dati) != m_dati.size())
            return fallito(*m_file);
        m_dati.clear();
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
        const QString t = Elenchi::TestoNumerico(v, genere).left(std::max(0, larghezza));
        return Stampa::R(larghezza - 1, Elenchi::ConMaschera(t, maschera));
    }
    case Genere::SiNo:
        return Elenchi::TestoSiNo(v);
    default:
        return Elenchi::TestoValore(v, genere).left(std::max(0, larghezza));
    }
}

// Moves the lines composed so far into the file.
bool versa(FoglioTesto &f, FileElenco &file)
{
    for (const QString &r : f.righe())
        if (!file.riga(r))
            return false;
    f = FoglioTesto();
    return true;
}

} // namespace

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
                  bool avvisaSeVuoto, bool saltoPagina, const Stampa::ImpostazioniStampa &imp)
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
    const QString regola = QString(std::max(0, g.P[0] - 1), QLatin1Char(' ')) + g.regola();
    const int chiusura = g.barra(N);
    QList<double> totali(N + 1, 0.0);
    bool scritto = true;
    try {
        db::Statement righe = archivio.query(sql);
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
        const int campi = std::min(N, righe.columnCount());

        FoglioTesto f;
        f.controllo(Stampa::PassoNormale);
        f.vai(1).testo(Tabulato::RigaFrantoio(archivio)).fine();
        f.vai(g.P[0]).testo(titolo).fine();
        f.controllo(Stampa::Condensato);
        f.testo(regola).fine();
        for (int j = 1; j <= N; ++j)
            f.vai(g.barra(j - 1))
                .testo(Stampa::Barra)
                .testo(colonne.Titolo.value(j).left(std::max(0, g.P[j] - g.P[j - 1])));
        f.vai(chiusura).testo(Stampa::Barra).fine();
        f.testo(regola).fine();
        scritto = versa(f, file);

        while (scritto) {
            for (int c = 0; c < campi; ++c) {
                const int j = c + 1;
                const QVariant valore = righe.value(c);
                f.vai(g.barra(c))
                    .testo(Stampa::Barra)
                    .testo(cella(valore, Elenchi::GenereValore(generi, c, valore),
                                 colonne.Larghezza.value(j), colonne.Formato.value(j)));
                // The totals come from the rows listed, in the same reading.
                if (conTotali && colonne.Totalizza.value(j))
                    totali[j] += Formato::arrotonda(
                        Stampa::numero(Elenchi::TestoValore(valore, Genere::Libero)), 2);
            }
            f.vai(chiusura).testo(Stampa::Barra).fine();
            f.testo(regola).fine();
            scritto = versa(f, file);
            if (!righe.next())
                break;
        }

        if (scritto) {
            if (conTotali) {
                f.vai(g.P[0]).testo(QStringLiteral("| TOTALI "));
                for (int j = 1; j <= N; ++j) {
                    if (!colonne.Totalizza.value(j))
                        continue;
                    const QString totale = Elenchi::ConMaschera(Formato::testoNumero(totali[j]),
                                                                colonne.Formato.value(j));
                    f.vai(g.barra(j - 1))
                        .testo(Stampa::Barra)
                        .testo(Stampa::R(colonne.Larghezza.value(j) - 1, totale));
                }
                f.vai(chiusura).testo(Stampa::Barra).fine();
            }
            f.testo(regola).fine();
            if (saltoPagina)
                f.controllo(Stampa::FineModulo);
            scritto = versa(f, file) && file.concludi();
        }
    } catch (const std::exception &e) {
        // A query that cannot run, or a reading cut short: the file stays as it was.
        file.annulla();
        Messaggi::corrente().errore(
            Elenchi::MessaggioLetturaFallita(titolo, QString::fromUtf8(e.what())));
        return false;
    }
    if (!scritto) {
        const QString errore = file.errore();
        file.annulla();
        erroreFile(percorso, errore);
        return false;
    }
    if (conTotali)
        colonne.Totale = totali;
    if (stampaAlTermine)
        return Stampa::InviaStampa(imp);
    return true;
}

} // namespace StampaGriglia
