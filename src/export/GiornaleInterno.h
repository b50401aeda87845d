#pragma once

#include "export/GiornaleContabile.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

#include <QFile>
#include <QHash>
#include <QSet>

// What the parts of the journal's run share: the entries each document kind gives
// (ScrittureGiornale.cpp), the archive's subjects and details as the run reads them
// (LettureGiornale.cpp), the checks of what would go into the files (ControlliGiornale.cpp), the
// files written and put in place (FileGiornale.cpp) and the run's sentences
// (MessaggiGiornale.cpp).
namespace GiornaleContabile::Interno {

// r(): rounded as the amount mask writes it, halves away from zero. Adding 0 turns -0 into 0.
inline double r(double v)
{
    return Formato::arrotondaComeFormato(v, 2) + 0.0;
}
inline double q(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico2(v);
}
inline double n(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v);
}

inline QString id(const QString &nome)
{
    return db::Database::quoteIdentifier(nome);
}

// Bytes of the two files gathered before they are passed to the files.
constexpr qsizetype BloccoFile = 256 * 1024;

// --- The entries ---

// One entry row of a document: the account, the signed amount and, for account rows, the
// taxable amount, the tax and the rate.
struct Riga
{
    QString conto;
    QString importo;
    QString imponibile;
    QString iva;
    QString aliquota;
};

// What a section works out of one document.
struct Scrittura
{
    double totale = 0;    // the subject row's amount (T)
    double totaleIva = 0; // the VAT row's amount (VT)
    std::vector<Riga> conti;
};

// The current row of a section's selection, its fields read by name through an index of the
// columns built once per section (the row has up to a hundred columns, read by name many times).
class Documento
{
public:
    Documento(const db::Statement &st, const QHash<QString, int> &colonne)
        : m_st(st)
        , m_colonne(colonne)
    {}
    // The index holds every column under its own name and in lower case: a name spelt as the
    // table declares it is found without building its lower-case form.
    QVariant value(const QString &nome) const
    {
        int i = m_colonne.value(nome, -1);
        if (i < 0)
            i = m_colonne.value(nome.toLower(), -1);
        return i < 0 ? m_st.value(nome) : m_st.value(i);
    }
    QVariant value(int i) const { return m_st.value(i); }

private:
    const db::Statement &m_st;
    const QHash<QString, int> &m_colonne;
};

// A detail row of the sections that have them.
struct Dettaglio
{
    double quantita = 0;
    double prezzo = 0;
    QVariant aliquota;
};
// The detail rows of the document being written.
using Dettagli = std::vector<Dettaglio>;

struct DefSezione
{
    Sezione sezione;
    QString tabella;
    QString campoData;
    QString campoNumero;
    QString campoTipo; // purchases: the kind that tells a self-invoice; empty for sales
    QString campoSoggetto;
    QString registro;        // the subject register: its table name
    QString campoCodice;     // the subject's accounting code field
    QString prefisso;        // the parameter of the subject prefix
    bool vendita;            // "V" register, subject debited; else "A", subject credited
    QString contoIva;        // the parameter of the VAT row's account
    QString messaggio;       // a missing subject
    QString tabellaDettagli; // the detail rows' table and their key field
    QString chiaveDettagli;
    std::function<Scrittura(const Documento &, const Parametri &, const Dettagli &)> calcola;
};

// The seven sections, in the order the export runs them.
const std::vector<DefSezione> &sezioni();

// The document kinds as the export window names them.
extern const char *const CaselleSezioni[NumeroSezioni];

// --- What the run reads ---

// A subject register read once per run: its accounting code (as text) by subject code, the
// first row of a code winning. Kept packed, a few bytes a subject, so that the producers of ten
// seasons are not held as variants.
class Registro
{
public:
    // The next row in table order.
    void aggiungi(qint64 codice, const QString &conto)
    {
        const QByteArray testo = conto.toUtf8();
        m_voci.push_back(
            {codice, static_cast<quint32>(m_testi.size()), static_cast<quint32>(testo.size())});
        m_testi.append(testo);
    }
    // Once every row is in: by code, the first row of each kept.
    void chiudi()
    {
        std::stable_sort(m_voci.begin(), m_voci.end(),
                         [](const Voce &a, const Voce &b) { return a.codice < b.codice; });
        m_voci.erase(std::unique(m_voci.begin(), m_voci.end(),
                                 [](const Voce &a, const Voce &b) { return a.codice == b.codice; }),
                     m_voci.end());
        m_voci.shrink_to_fit();
    }
    // The code's account, nothing for a subject not in the register.
    std::optional<QString> cerca(qint64 codice) const
    {
        const auto it = std::lower_bound(m_voci.begin(), m_voci.end(), codice,
                                         [](const Voce &v, qint64 c) { return v.codice < c; });
        if (it == m_voci.end() || it->codice != codice)
            return std::nullopt;
        return QString::fromUtf8(m_testi.constData() + it->inizio, it->lunghezza);
    }

private:
    struct Voce
    {
        qint64 codice;
        quint32 inizio, lunghezza;
    };
    std::vector<Voce> m_voci;
    QByteArray m_testi;
};

// A subject register's accounting codes (`campo`) by subject code.
Registro leggiRegistro(db::Database &db, const QString &tabella, const QString &campo);

// Every subject account of the address book (two per producer, one per customer, supplier and
// pomace plant; the mill's own code 0 left out), as the address book writes it, with the
// subjects holding it ("PRODUTTORE 12 ROSSI MARIO"): an account held by more than one is no
// subject's own.
using ContiSoggetti = QHash<QString, QStringList>;
ContiSoggetti leggiConti(db::Database &db, const Parametri &p);

// Reads the detail rows of one document at a time, by its ID, in the order they were stored: a
// section's details are never held together.
class LettoreDettagli
{
public:
    LettoreDettagli(db::Database &db, const DefSezione &s);
    const Dettagli &di(const Documento &doc);

private:
    db::Statement m_st;
    Dettagli m_righe;
};

// "produttore 12 ROSSI MARIO": the subject of a document, as the registries name it.
QString nomeSoggetto(db::Database &db, const DefSezione &s, qint64 codice);

// The selection of a section: the unmarked documents of the span, by date and number. The
// span is bound as the first day and the day after the last, so a stored time counts too.
QString selezione(const DefSezione &s, const QString &colonne);

// --- The checks ---

// A value that would shift the line's fields or split it.
bool rompeRiga(QStringView v);

// The checks of a run's documents as they are composed, noted in the run's content: a value
// that would break its line, and a subject without an account of his own (no accounting code,
// or an account the address book gives another subject too), each subject checked once.
class Controlli
{
public:
    Controlli(db::Database &db, const Parametri &p)
        : m_db(db)
        , m_p(p)
    {}
    // The subject `codice` of section `s`, whose register (`chiaveRegistro`) gives him
    // `codiceSoggetto`, booked with `prefisso`.
    void soggetto(const DefSezione &s, const QString &chiaveRegistro, qint64 codice,
                  const QString &codiceSoggetto, const QString &prefisso, Contenuto &c);
    // The document number `ndo` as written, of the document of section `s` dated `dataDoc`.
    static void numero(const DefSezione &s, const QString &ndo, const QVariant &dataDoc,
                       Contenuto &c);

private:
    db::Database &m_db;
    const Parametri &m_p;
    // Read when the first document needs them.
    std::optional<ContiSoggetti> m_conti;
    // The codes already checked, by register.
    QHash<QString, QSet<qint64>> m_controllati;
};

// --- The files ---

// The two files of a run, opened beside their targets.
std::shared_ptr<FileComposti> apriFile(const Richiesta &rq);
// Passes the lines composed so far to their files. A file that failed takes no more bytes: its
// sentence is told when the run would put it in place.
void scarica(Contenuto &c);

// --- The run's sentences ---

// A file that cannot be written or put in place, and why.
QString erroreFile(const QString &file, const QString &motivo);
// The refusal of a run holding values that would break their line.
QString messaggioNonScrivibili(const QStringList &valori);
// A document whose subject is in no register.
QString messaggioScartato(const DefSezione &s, const QVariant &numero, const QVariant &dataDoc);
// The ends of a run that wrote nothing: stopped by the user, another workstation holding the
// archive, another workstation's marks meanwhile.
QString messaggioAnnullato();
QString messaggioOccupato();
QString messaggioMarcheNonRegistrate();

} // namespace GiornaleContabile::Interno
