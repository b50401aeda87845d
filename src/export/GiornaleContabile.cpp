#include "export/GiornaleContabile.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Win1252.h"
#include "printing/RiepilogoIVA.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <memory>
#include <optional>

namespace GiornaleContabile {

namespace {

const QString MascheraImporto = QStringLiteral("#####0.00");
const QByteArray FineRiga = QByteArrayLiteral("\r\n");

// r(): rounded as the amount mask writes it, halves away from zero. Adding 0 turns -0 into 0.
double r(double v)
{
    return Formato::arrotondaComeFormato(v, 2) + 0.0;
}
double q(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico2(v);
}
double n(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v);
}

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

// The rate as stored: empty when the row holds none.
QString aliquotaMemorizzata(const QVariant &v)
{
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return QString();
    return aliquota(n(v));
}

// A detail row's amount and tax, split the way the document's own totals split it.
Stampa::ImponibileImposta parti(const Dettaglio &d, bool ivaInclusa)
{
    const double a = d.quantita * d.prezzo;
    std::optional<double> al;
    if (!d.aliquota.isNull() && !d.aliquota.toString().trimmed().isEmpty())
        al = n(d.aliquota);
    return Stampa::RipartisciImporto(a, al, ivaInclusa);
}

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

const QString MsgProduttore =
    QStringLiteral("Errore. Un produttore usato in un documento è stato cancellato o modificato");

// Lines of one document that book each amount on its own row (every line but the first two of
// a milling invoice). `conto` gives each line's account parameter; a sale credits the rows.
struct Linea
{
    double importo;
    double iva; // the line's tax, not rounded
    double aliquota;
    QString conto;
};

// The names of a numbered field, lines 1 to `ultima` (index 0 unused), in lower case as the
// row's index holds them; `primaSenzaNumero` when line 1 has the bare name.
std::vector<QString> nomiNumerati(const char *base, int ultima, bool primaSenzaNumero)
{
    std::vector<QString> nomi(size_t(ultima) + 1);
    for (int k = 1; k <= ultima; ++k)
        nomi[size_t(k)] = QString::fromLatin1(base).toLower() +
                          (k == 1 && primaSenzaNumero ? QString() : QString::number(k));
    return nomi;
}

void aggiungiRiga(Scrittura &s, const Parametri &p, const Linea &l, bool vendita)
{
    const double a = r(l.importo);
    if (a == 0)
        return;
    s.conti.push_back({p[l.conto], vendita ? avere(a) : dare(a), importo(a), importo(l.iva),
                       aliquota(l.aliquota)});
}

Scrittura calcolaMolitura(const Documento &st, const Parametri &p, const Dettagli &)
{
    static const auto quantita = nomiNumerati("Quantita", 4, false);
    static const auto prezzo = nomiNumerati("PrezzoU", 4, false);
    static const auto aliquote = nomiNumerati("Aliquota", 4, false);
    double A[5] = {}, R[5] = {}, V[5] = {};
    for (int k = 1; k <= 4; ++k) {
        A[k] = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        R[k] = n(st.value(aliquote[k]));
        V[k] = R[k] * A[k] / 100.0;
    }
    Scrittura s;
    s.totaleIva = r(V[1]) + r(V[2]) + r(V[3]) + r(V[4]);
    s.totale = r(A[1] + A[2]) + r(A[3]) + r(A[4]) + r(s.totaleIva);
    // Lines 1 and 2 are one service: an invoice never carries both.
    const double servizio = r(A[1] + A[2]);
    if (servizio != 0) {
        const double al = R[1] != 0 ? R[1] : R[2];
        s.conti.push_back({p[QStringLiteral("FE_Molitura_PrestazioneServizio")], avere(servizio),
                           importo(servizio), importo(servizio * al / 100.0), aliquota(al)});
    }
    aggiungiRiga(s, p, {A[3], V[3], R[3], QStringLiteral("FE_Molitura_Molenda")}, true);
    aggiungiRiga(s, p, {A[4], V[4], R[4], QStringLiteral("FE_Molitura_Sansa")}, true);
    return s;
}

Scrittura calcolaVenditaOlio(const Documento &st, const Parametri &p, const Dettagli &det)
{
    Scrittura s;
    s.totale = n(st.value(QStringLiteral("TotDoc")));
    s.totaleIva = n(st.value(QStringLiteral("TotIVA")));
    const bool inclusa = n(st.value(QStringLiteral("IvaInclusa"))) != 0;
    for (const Dettaglio &d : det) {
        const auto x = parti(d, inclusa);
        s.conti.push_back({p[QStringLiteral("FE_VenditaOlio_Olio")], avere(x.imponibile),
                           importo(x.imponibile), importo(x.imposta),
                           aliquotaMemorizzata(d.aliquota)});
    }
    return s;
}

Scrittura calcolaVenditaSansa(const Documento &st, const Parametri &p, const Dettagli &)
{
    Scrittura s;
    std::vector<Linea> linee;
    static const auto quantita = nomiNumerati("Quantita", 20, true);
    static const auto prezzo = nomiNumerati("PrezzoU", 20, true);
    static const auto aliquote = nomiNumerati("IVA", 20, true);
    linee.reserve(20);
    for (int k = 1; k <= 20; ++k) {
        const double a = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        const QVariant iva = st.value(aliquote[k]);
        linee.push_back({a, q(iva) * a / 100.0, n(iva), QStringLiteral("FE_VenditaSansa_Sansa")});
    }
    for (const Linea &l : linee)
        s.totaleIva += r(l.iva);
    s.totale = r(linee[0].importo + linee[1].importo);
    for (size_t k = 2; k < linee.size(); ++k)
        s.totale += r(linee[k].importo);
    s.totale += r(s.totaleIva);
    for (const Linea &l : linee)
        aggiungiRiga(s, p, l, true);
    return s;
}

Scrittura calcolaCessioneSansa(const Documento &st, const Parametri &p, const Dettagli &)
{
    static const auto quantita = nomiNumerati("Quantita", 3, true);
    static const auto prezzo = nomiNumerati("PrezzoU", 3, true);
    static const auto aliquote = nomiNumerati("IVA", 3, true);
    double A[4] = {}, R[4] = {}, V[4] = {};
    for (int k = 1; k <= 3; ++k) {
        A[k] = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        R[k] = n(st.value(aliquote[k]));
        V[k] = R[k] * A[k] / 100.0;
    }
    Scrittura s;
    s.totaleIva = r(V[1]) + r(V[2]) + r(V[3]);
    s.totale = r(A[1] + A[2]) + r(A[3]) + r(s.totaleIva);
    // The pomace row's tax is worked out again from its written taxable amount.
    aggiungiRiga(s, p,
                 {A[1], r(A[1]) * R[1] / 100.0, R[1], QStringLiteral("AFR_CessioneSansa_Sansa")},
                 false);
    aggiungiRiga(s, p, {A[2], V[2], R[2], QStringLiteral("AFR_CessioneSansa_Molenda")}, false);
    aggiungiRiga(s, p, {A[3], V[3], R[3], QStringLiteral("AFR_CessioneSansa_Sansa")}, false);
    return s;
}

// Oil bought from producers and olives: three lines on one cost account.
Scrittura calcolaTreLinee(const Documento &st, const Parametri &p, const QString &conto)
{
    Scrittura s;
    static const auto quantita = nomiNumerati("QUANTITA", 3, true);
    static const auto prezzo = nomiNumerati("PREZZOU", 3, true);
    static const auto aliquote = nomiNumerati("IVA", 3, true);
    for (int k = 1; k <= 3; ++k) {
        const double a = q(st.value(quantita[k])) * n(st.value(prezzo[k]));
        const QVariant iva = st.value(aliquote[k]);
        const double v = q(iva) * a / 100.0;
        s.totaleIva += r(v);
        s.totale += r(a);
        aggiungiRiga(s, p, {a, v, n(iva), conto}, false);
    }
    s.totale += s.totaleIva;
    return s;
}

Scrittura calcolaAcquistoOlio(const Documento &st, const Parametri &p, const Dettagli &)
{
    return calcolaTreLinee(st, p, QStringLiteral("AFR_AcquistoOlio_Olio"));
}

Scrittura calcolaAcquistoOlive(const Documento &st, const Parametri &p, const Dettagli &)
{
    return calcolaTreLinee(st, p, QStringLiteral("AFR_AcquistoOlive_Olive"));
}

Scrittura calcolaAcquistoOlioTerzi(const Documento &st, const Parametri &p, const Dettagli &det)
{
    Scrittura s;
    const bool inclusa = n(st.value(QStringLiteral("IvaInclusa"))) != 0;
    for (const Dettaglio &d : det) {
        const auto x = parti(d, inclusa);
        s.totaleIva += x.imposta;
        s.totale += x.imponibile + x.imposta;
        s.conti.push_back({p[QStringLiteral("AFR_AcquistoOlioTerzi_Olio")], dare(x.imponibile),
                           importo(x.imponibile), importo(x.imposta),
                           aliquotaMemorizzata(d.aliquota)});
    }
    return s;
}

const std::vector<DefSezione> &sezioni()
{
    static const std::vector<DefSezione> t = {
        {FattureMolitura, "FattureMolitura", "Data", "NFattura", "", "ProduttoreID", "Produttori",
         "CodPassepartout", "Clienti", true, "IvaNsDebito", MsgProduttore, "", "", calcolaMolitura},
        {CessioneSansa, "DocCessioneSansa", "DATADOC", "NDOC", "TIPODOC", "ProduttoreID",
         "Produttori", "CodPassepartout_Fornitore", "FornitoriProduttori", false, "IvaNsCredito",
         MsgProduttore, "", "", calcolaCessioneSansa},
        {AcquistoOlioProduttori, "DocAcquisto", "DATADOC", "NDOC", "TIPODOC", "IDPRODUTTORE",
         "Produttori", "CodPassepartout_Fornitore", "FornitoriProduttori", false, "IvaNsCredito",
         MsgProduttore, "", "", calcolaAcquistoOlio},
        {AcquistoOlioTerzi, "DocAcquistoOlioTerzi", "Data", "NDOC", "TipoDoc", "IDClienteEsterno",
         "Fornitori", "CodPassepartout", "Fornitori", false, "IvaNsCredito",
         "Errore. Un fornitore usato in una fattura di acquisto olio da terzi è stato cancellato o "
         "modificato",
         "DocAcquistoOlioTerzi_Tab", "IDDoc", calcolaAcquistoOlioTerzi},
        {AcquistoOlive, "DocAcquistoOlive", "DATADOC", "NDoc", "TipoDoc", "IDPRODUTTORE",
         "Fornitori", "CodPassepartout", "Fornitori", false, "IvaNsCredito", MsgProduttore, "", "",
         calcolaAcquistoOlive},
        {VenditaOlio, "FattureVenditaOlio", "Data", "NFattura", "", "IDClienteEsterno",
         "Clienti Esterni", "CodPassepartout", "ClientiEsterni", true, "IvaNsDebito",
         "Errore. Un cliente esterno usato in una fattura di vendita è stato cancellato o "
         "modificato",
         "FattureVenditaOlio_Tab", "IDFattura", calcolaVenditaOlio},
        {VenditaSansa, "FatturaScaricoSansa", "Data", "NFattura", "", "IdSansificio", "Sansifici",
         "CodPassepartout", "Sansifici", true, "IvaNsDebito",
         "Errore. Un sansificio usato in un documento è stato cancellato o modificato", "", "",
         calcolaVenditaSansa},
    };
    return t;
}

QString id(const QString &nome)
{
    return db::Database::quoteIdentifier(nome);
}

// A section parameter read once: the text written, and whether it was left empty.
struct Letto
{
    QString testo;
    QString campo;
    bool manca;
};

// The document kinds as the export window names them.
const char *const CaselleSezioni[NumeroSezioni] = {
    "Fatture di Molitura",
    "Autofatture/Fatture Cessione Sansa",
    "Autofatture/Fatture Acquisto Olio da produttori",
    "Autofatture/Fatture Acquisto Olio da terzi",
    "Autofatture/Fatture Acquisto Olive",
    "Fatture di Vendita Olio",
    "Fatture di Vendita Sansa",
};

// A value that would shift the line's fields or split it.
bool rompeRiga(QStringView v)
{
    return v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
           v.contains(QLatin1Char('\n'));
}

// A value for a message, its line breaks shown.
QString visibile(QString v)
{
    v.replace(QLatin1Char('\r'), QStringLiteral("<a capo>"));
    v.replace(QLatin1Char('\n'), QStringLiteral("<a capo>"));
    return v.replace(QStringLiteral("<a capo><a capo>"), QStringLiteral("<a capo>"));
}

// "produttore 12 ROSSI MARIO": the subject of a document, as the registries name it.
QString nomeSoggetto(db::Database &db, const DefSezione &s, qint64 codice)
{
    const bool persona =
        s.registro == QLatin1String("Produttori") || s.registro == QLatin1String("Fornitori");
    const QString parola = s.registro == QLatin1String("Produttori")  ? QStringLiteral("produttore")
                           : s.registro == QLatin1String("Fornitori") ? QStringLiteral("fornitore")
                           : s.registro == QLatin1String("Clienti Esterni")
                               ? QStringLiteral("cliente")
                               : QStringLiteral("sansificio");
    const QString nome =
        FUNZIONI::TestoNonNullo(
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE \"Codice\" = ? ORDER BY rowid")
                          .arg(persona ? QStringLiteral("COALESCE(\"Cognome\", '') || ' ' || "
                                                        "COALESCE(\"Nome\", '')")
                                       : QStringLiteral("\"RagioneS\""),
                               id(s.registro)),
                      {codice}))
            .simplified();
    return parola + QLatin1Char(' ') + QString::number(codice) +
           (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome);
}

// The selection of a section: the unmarked documents of the span, by date and number. The
// span is bound as the first day and the day after the last, so a stored time counts too.
QString selezione(const DefSezione &s, const QString &colonne)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 d WHERE COALESCE(d.\"Flag_Export\", 0) = 0 "
                                 "AND d.%3 >= ? AND d.%3 < ?")
                      .arg(colonne, id(s.tabella), id(s.campoData));
    // A batch's olive purchase awaiting the user's confirmation is not a document yet.
    if (s.sezione == AcquistoOlive)
        sql += QStringLiteral(" AND COALESCE(substr(d.\"Note\", 1, 1), '') <> '*'");
    return sql;
}

Registro leggiRegistro(db::Database &db, const QString &tabella, const QString &campo)
{
    Registro reg;
    db::Statement st = db.query(
        QStringLiteral("SELECT \"Codice\", %1 FROM %2 ORDER BY rowid").arg(id(campo), id(tabella)));
    while (st.next())
        reg.aggiungi(st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1)));
    reg.chiudi();
    return reg;
}

// Every subject account of the address book (two per producer, one per customer, supplier and
// pomace plant; the mill's own code 0 left out), as the address book writes it, with the
// subjects holding it ("PRODUTTORE 12 ROSSI MARIO"): an account held by more than one is no
// subject's own.
using ContiSoggetti = QHash<QString, QStringList>;

ContiSoggetti leggiConti(db::Database &db, const Parametri &p)
{
    struct Conto
    {
        const char *prefisso;
        const char *campoCodice;
        const char *etichetta;
    };
    struct RegistroConti
    {
        const char *tabella;
        bool persona;
        std::vector<Conto> conti;
    };
    const RegistroConti registri[] = {
        {"Produttori",
         true,
         {{"FornitoriProduttori", "CodPassepartout_Fornitore", "FORNITORE PRODUTTORE"},
          {"Clienti", "CodPassepartout", "PRODUTTORE"}}},
        {"Clienti Esterni", false, {{"ClientiEsterni", "CodPassepartout", "CLIENTE"}}},
        {"Fornitori", true, {{"Fornitori", "CodPassepartout", "FORNITORE"}}},
        {"Sansifici", false, {{"Sansifici", "CodPassepartout", "SANSIFICIO"}}},
    };
    // Every account of every subject, given to `fai` with the subject's name and label.
    const auto perConto = [&](const std::function<void(const QString &conto, const Conto &c,
                                                       const db::Statement &st)> &fai) {
        for (const RegistroConti &r : registri) {
            QStringList campi;
            for (const Conto &c : r.conti)
                campi << id(QString::fromLatin1(c.campoCodice));
            db::Statement st = db.query(
                QStringLiteral(
                    "SELECT \"Codice\", %1, %2 FROM %3 WHERE COALESCE(\"Codice\", 0) <> 0")
                    .arg(r.persona ? QStringLiteral("TRIM(COALESCE(\"Cognome\", '') || ' ' || "
                                                    "COALESCE(\"Nome\", ''))")
                                   : QStringLiteral("TRIM(COALESCE(\"RagioneS\", ''))"),
                         campi.join(QStringLiteral(", ")), id(QString::fromLatin1(r.tabella))));
            while (st.next())
                for (size_t k = 0; k < r.conti.size(); ++k) {
                    const Conto &c = r.conti[k];
                    fai(contoSoggetto(parametro(p.valori.value(QString::fromLatin1(c.prefisso))),
                                      FUNZIONI::TestoNonNullo(st.value(int(k) + 2))),
                        c, st);
                }
        }
    };
    // Only the accounts held more than once matter, and they are few: a first read counts the
    // accounts by their hash alone, a second keeps the holders of those whose hash came more
    // than once (an account sharing its hash with another keeps its one holder, and passes), so
    // that the address book of ten seasons is not held whole.
    CodiciRipetuti ripetuti;
    perConto([&ripetuti](const QString &conto, const Conto &, const db::Statement &) {
        ripetuti.conta(conto);
    });
    ripetuti.chiudi();
    ContiSoggetti conti;
    perConto([&](const QString &conto, const Conto &c, const db::Statement &st) {
        if (!ripetuti.forseRipetuto(conto))
            return;
        conti[conto] << QString::fromLatin1(c.etichetta) + QLatin1Char(' ') +
                            FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
                            st.value(1).toString();
    });
    return conti;
}

// Reads the detail rows of one document at a time, by its ID, in the order they were stored: a
// section's details are never held together.
class LettoreDettagli
{
public:
    LettoreDettagli(db::Database &db, const DefSezione &s)
        : m_st(db.query(QStringLiteral("SELECT \"Qta\", \"PrezzoU\", \"Aliq\" FROM %1 WHERE %2 = ? "
                                       "ORDER BY rowid")
                            .arg(id(s.tabellaDettagli), id(s.chiaveDettagli)),
                        {qint64(0)}))
    {}
    const Dettagli &di(const Documento &doc)
    {
        m_righe.clear();
        m_st.reset({doc.value(QStringLiteral("ID")).toLongLong()});
        while (m_st.next())
            m_righe.push_back({n(m_st.value(0)), n(m_st.value(1)), m_st.value(2)});
        return m_righe;
    }

private:
    db::Statement m_st;
    Dettagli m_righe;
};

} // namespace

void Documenti::aggiungi(const QString &tabella, qint64 rowid)
{
    if (m_tratti.empty() || m_tratti.back().tabella != tabella) {
        m_tratti.push_back({tabella, m_quanti});
        m_ultimo = 0;
    }
    // The difference zigzagged (0, -1, 1, -2 ... as 0, 1, 2, 3 ...), then 7 bits a byte.
    const quint64 d = quint64(rowid) - quint64(m_ultimo);
    quint64 z = (d << 1) ^ (qint64(d) < 0 ? ~quint64(0) : quint64(0));
    while (z >= 0x80) {
        m_differenze.append(char(z | 0x80));
        z >>= 7;
    }
    m_differenze.append(char(z));
    m_ultimo = rowid;
    ++m_quanti;
    m_tratti.back().fine = m_quanti;
}

Documenti::const_iterator Documenti::begin() const
{
    const_iterator i;
    i.m_d = this;
    i.leggi();
    return i;
}

Documenti::const_iterator Documenti::end() const
{
    const_iterator i;
    i.m_d = this;
    i.m_indice = m_quanti;
    return i;
}

Documenti::const_iterator &Documenti::const_iterator::operator++()
{
    ++m_indice;
    leggi();
    return *this;
}

void Documenti::const_iterator::leggi()
{
    if (m_indice >= m_d->m_quanti)
        return;
    // Each run's differences start again from 0.
    qint64 precedente = m_indice == 0 ? 0 : m_rowid;
    while (m_d->m_tratti[m_tratto].fine <= m_indice) {
        ++m_tratto;
        precedente = 0;
    }
    quint64 z = 0;
    for (int spostamento = 0;; spostamento += 7) {
        const auto b = quint8(m_d->m_differenze[m_posizione++]);
        z |= quint64(b & 0x7f) << spostamento;
        if (b < 0x80)
            break;
    }
    const quint64 d = (z >> 1) ^ (z & 1 ? ~quint64(0) : quint64(0));
    m_rowid = qint64(quint64(precedente) + d);
}

// Appends one line: the fields joined by ";" in the code page, then CR LF. A field of plain
// ASCII (nearly all of them: numbers, dates, accounts) is copied as it stands.
void linea(QByteArray &out, std::initializer_list<QStringView> campi)
{
    bool primo = true;
    for (const QStringView campo : campi) {
        if (!primo)
            out += ';';
        primo = false;
        bool ascii = true;
        for (const QChar ch : campo)
            if (ch.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            char buffer[64];
            qsizetype k = 0;
            for (const QChar ch : campo) {
                if (k == qsizetype(sizeof buffer)) {
                    out.append(buffer, k);
                    k = 0;
                }
                buffer[k++] = static_cast<char>(ch.unicode());
            }
            out.append(buffer, k);
        } else {
            out += Win1252::codifica(campo.toString());
        }
    }
    out += FineRiga;
}

QString importo(double v)
{
    return Formato::numero(r(v), MascheraImporto);
}

QString dare(double v)
{
    return importo(v);
}

QString avere(double v)
{
    const double x = r(v);
    if (x < 0)
        return importo(-x);
    return QStringLiteral("-") + importo(x);
}

QString aliquota(double v)
{
    return Formato::testoNumero(v);
}

QString contoSoggetto(const QString &prefisso, const QVariant &codice)
{
    const QString c = FUNZIONI::TestoNonNullo(codice).trimmed();
    if (c.isEmpty())
        return prefisso + QStringLiteral("00000");
    const bool cifre = std::all_of(c.begin(), c.end(), [](QChar ch) {
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    });
    if (cifre)
        return prefisso + c.rightJustified(5, QLatin1Char('0'));
    return prefisso + c;
}

void CodiciRipetuti::conta(const QString &codice)
{
    m_hash.push_back(qHash(codice));
}

void CodiciRipetuti::chiudi()
{
    std::sort(m_hash.begin(), m_hash.end());
    std::vector<size_t> ripetuti;
    for (auto it = m_hash.begin(); it != m_hash.end();) {
        const auto fine = std::upper_bound(it, m_hash.end(), *it);
        if (fine - it > 1)
            ripetuti.push_back(*it);
        it = fine;
    }
    m_hash.swap(ripetuti);
}

bool CodiciRipetuti::forseRipetuto(const QString &codice) const
{
    return std::binary_search(m_hash.begin(), m_hash.end(), qHash(codice));
}

std::optional<QString> codiceContabile(const QString &testo)
{
    const auto v = Formato::leggiNumero(testo.trimmed());
    if (!v)
        return std::nullopt;
    return Formato::numero(*v, QStringLiteral("00000"));
}

QString parametro(const QVariant &valore)
{
    const QString t = FUNZIONI::TestoNonNullo(valore);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString data(const QVariant &valore)
{
    return FUNZIONI::DataFissa(valore);
}

const QStringList &campiParametri()
{
    static const QStringList c = {"SezionaleIVA_FE",
                                  "SezionaleIVA_FR",
                                  "SezionaleIVA_AR",
                                  "IvaNsDebito",
                                  "IvaNsCredito",
                                  "Clienti",
                                  "FornitoriProduttori",
                                  "Fornitori",
                                  "ClientiEsterni",
                                  "Sansifici",
                                  "CausaleVendite",
                                  "FE_Molitura_PrestazioneServizio",
                                  "FE_Molitura_Sansa",
                                  "FE_Molitura_Molenda",
                                  "FE_VenditaOlio_Olio",
                                  "FE_VenditaSansa_Sansa",
                                  "CausaleAcquisti",
                                  "AFR_CessioneSansa_Sansa",
                                  "AFR_CessioneSansa_Molenda",
                                  "AFR_AcquistoOlio_Olio",
                                  "AFR_AcquistoOlioTerzi_Olio",
                                  "AFR_AcquistoOlive_Olive"};
    return c;
}

Parametri leggiParametri(db::Database &db)
{
    const QString tabella = QStringLiteral("\"Parametri_Passepartout\"");
    if (db.scalar(QStringLiteral("SELECT 1 FROM ") + tabella + QStringLiteral(" LIMIT 1"))
            .isNull()) {
        db::Transaction tx(db);
        if (db.scalar(QStringLiteral("SELECT 1 FROM ") + tabella + QStringLiteral(" LIMIT 1"))
                .isNull())
            db.execute(QStringLiteral("INSERT INTO ") + tabella +
                       QStringLiteral(" DEFAULT VALUES"));
        tx.commit();
    }
    QStringList colonne;
    for (const QString &c : campiParametri())
        colonne << id(c);
    db::Statement st =
        db.query(QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM ") + tabella + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    Parametri p;
    if (st.next())
        for (int i = 0; i < campiParametri().size(); ++i)
            p.valori.insert(campiParametri().at(i), FUNZIONI::TestoNonNullo(st.value(i)));
    return p;
}

std::optional<QString> parametroNonScrivibile(const Parametri &p)
{
    for (const QString &c : campiParametri()) {
        const QString v = p.valori.value(c);
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
            v.contains(QLatin1Char('\n')))
            return c;
    }
    return std::nullopt;
}

QString messaggioParametro(const QString &campo)
{
    return QStringLiteral("Il parametro di contabilità %1 contiene un punto e virgola o un a capo: "
                          "correggerlo nei Parametri Contabilità e ripetere l'esportazione.")
        .arg(campo);
}

QString descrizioneParametro(const QString &campo)
{
    static const QHash<QString, const char *> descrizioni = {
        {"SezionaleIVA_FE", "IVA: Sezionale Fatture di Vendita"},
        {"SezionaleIVA_FR", "IVA: Sezionale Fatture Acquisto"},
        {"SezionaleIVA_AR", "IVA: Sezionale Autofatture Acquisto"},
        {"IvaNsDebito", "IVA: Iva ns/Debito"},
        {"IvaNsCredito", "IVA: Iva ns/Credito"},
        {"Clienti", "Contropartite generali: Produttori"},
        {"FornitoriProduttori", "Contropartite generali: Fornitori Produttori"},
        {"Fornitori", "Contropartite generali: Fornitori"},
        {"ClientiEsterni", "Contropartite generali: Clienti"},
        {"Sansifici", "Contropartite generali: Sansifici"},
        {"CausaleVendite", "Vendite: Causale Vendite"},
        {"FE_Molitura_PrestazioneServizio", "Vendite, Fatture Molitura: Prestazione servizio"},
        {"FE_Molitura_Sansa", "Vendite, Fatture Molitura: Sansa"},
        {"FE_Molitura_Molenda", "Vendite, Fatture Molitura: Molenda"},
        {"FE_VenditaOlio_Olio", "Vendite, Fatture Vendita Olio: Olio"},
        {"FE_VenditaSansa_Sansa", "Vendite, Fatture Vendita Sansa: Sansa"},
        {"CausaleAcquisti", "Acquisti: Causale Acquisti"},
        {"AFR_CessioneSansa_Sansa", "Acquisti, Autofatture/Fatture Cessione Sansa: Sansa"},
        {"AFR_CessioneSansa_Molenda", "Acquisti, Autofatture/Fatture Cessione Sansa: Molenda"},
        {"AFR_AcquistoOlio_Olio", "Acquisti, Autofatture/Fatture Acquisto Olio Prod: Olio"},
        {"AFR_AcquistoOlioTerzi_Olio", "Acquisti, Autofatture/Fatture Acquisto Olio Terzi: Olio"},
        {"AFR_AcquistoOlive_Olive", "Acquisti, Autofatture/Fatture Acquisto Olive: Olive"},
    };
    const char *d = descrizioni.value(campo);
    return d ? QString::fromUtf8(d) : campo;
}

QString messaggioParametriMancanti(const QSet<QString> &campi)
{
    QStringList nomi;
    for (const QString &c : campiParametri())
        if (campi.contains(c))
            nomi << descrizioneParametro(c);
    return QStringLiteral("Esportazione non eseguita: i documenti da esportare usano questi "
                          "parametri di contabilità, che sono vuoti:\n- ") +
           nomi.join(QStringLiteral("\n- ")) +
           QStringLiteral("\nImpostarli con il pulsante \"Parametri Contabilità\" (o dal menù "
                          "Parametri > Parametri Export) e ripetere l'esportazione. Nessun file è "
                          "stato scritto e nessun documento è stato contrassegnato.");
}

namespace {

// Bytes of the two files gathered before they are passed to the files.
constexpr qsizetype BloccoFile = 256 * 1024;

std::shared_ptr<FileComposti> apriFile(const Richiesta &rq);
void scarica(Contenuto &c);

} // namespace

Contenuto componi(db::Database &db, const Richiesta &rq, const Parametri &p,
                  const std::function<bool()> &annullaRichiesto,
                  const std::function<void(Sezione, int, int)> &avanzamento)
{
    Contenuto c;
    c.file = apriFile(rq);
    linea(c.testate, {u"PNPRN", u"PNDRE", u"PNOPE", u"PNCAU", u"PNTDE", u"PNRPR", u"PNSPR",
                      u"PNNDO", u"PNDDO"});
    linea(c.righe, {u"PNPRN", u"PNDRE", u"PNCTO", u"PNIMP", u"PNIMB1", u"PNIVA1", u"PNALI1"});
    const QString registrazione = data(rq.registrazione);
    const QVariantList periodo = {rq.dal, rq.al.addDays(1)};
    QHash<QString, Registro> registri; // by table and code field, each read once
    // Read when the first document needs them; each subject checked once.
    std::optional<ContiSoggetti> conti;
    // The codes already checked, by register.
    QHash<QString, QSet<qint64>> soggettiControllati;
    qint32 progressivo = 0;
    p.mancanti.clear();

    for (const DefSezione &s : sezioni()) {
        if (!rq.sezioni[s.sezione])
            continue;
        const QString chiaveRegistro = s.registro + QLatin1Char('|') + s.campoCodice;
        if (!registri.contains(chiaveRegistro))
            registri.insert(chiaveRegistro, leggiRegistro(db, s.registro, s.campoCodice));
        const Registro &registro = registri[chiaveRegistro];
        std::optional<LettoreDettagli> dettagli;
        if (!s.tabellaDettagli.isEmpty())
            dettagli.emplace(db, s);
        const Dettagli nessuno;
        // The count is only for the progress shown to the user.
        const int totale =
            avanzamento ? db.scalar(selezione(s, QStringLiteral("COUNT(*)")), periodo).toInt() : 0;
        db::Statement st = db.query(
            selezione(s, QStringLiteral("d.rowid, d.*")) +
                QStringLiteral(" ORDER BY d.%1, d.%2").arg(id(s.campoData), id(s.campoNumero)),
            periodo);
        QHash<QString, int> colonne;
        for (int i = 0; i < st.columnCount(); ++i)
            colonne.insert(st.columnName(i).toLower(), i);
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString nome = st.columnName(i);
            colonne.insert(nome, colonne.value(nome.toLower()));
        }
        const Documento doc(st, colonne);
        // The section's parameters, the same for each of its documents; an empty one is noted
        // only when a document uses it.
        const auto leggi = [&p](const QString &campo) {
            const QString v = p.valori.value(campo);
            return Letto{parametro(v), campo, v.trimmed().isEmpty()};
        };
        const auto usa = [&c](const Letto &l) -> const QString & {
            if (l.manca)
                c.parametriMancanti.insert(l.campo);
            return l.testo;
        };
        const Letto causale =
            leggi(s.vendita ? QStringLiteral("CausaleVendite") : QStringLiteral("CausaleAcquisti"));
        const QString registroIva = s.vendita ? QStringLiteral("V") : QStringLiteral("A");
        const Letto sezionaleFR = leggi(QStringLiteral("SezionaleIVA_FR"));
        const Letto sezionaleFE = leggi(QStringLiteral("SezionaleIVA_FE"));
        const Letto sezionaleAR = leggi(QStringLiteral("SezionaleIVA_AR"));
        const Letto prefisso = leggi(s.prefisso);
        const Letto contoIva = leggi(s.contoIva);
        const QString zero = QStringLiteral("0");
        // Documents come by date: the date's text is worked out once for each day.
        QVariant ultimaData;
        QString ultimaDataTesto;
        int posizione = 0;
        while (st.next()) {
            if (annullaRichiesto && annullaRichiesto()) {
                c.annullato = true;
                return c;
            }
            ++posizione;
            if (avanzamento)
                avanzamento(s.sezione, posizione, totale);

            const QVariant numero = doc.value(s.campoNumero);
            const QVariant dataDoc = doc.value(s.campoData);
            const qint64 codice = static_cast<qint64>(n(doc.value(s.campoSoggetto)));
            const std::optional<QString> trovato = registro.cerca(codice);
            if (!trovato) {
                const QDate d =
                    QDate::fromString(FUNZIONI::TestoNonNullo(dataDoc).left(10), Qt::ISODate);
                c.scartati.push_back(
                    {s.sezione, QStringLiteral("%1 (documento n. %2 del %3): documento non "
                                               "esportato.")
                                    .arg(s.messaggio, parametro(numero), Formato::data(d))});
                continue;
            }

            const QString &codiceSoggetto = *trovato;
            if (rompeRiga(codiceSoggetto))
                c.nonScrivibili << QStringLiteral("il codice contabile \"%1\" del %2")
                                       .arg(visibile(codiceSoggetto), nomeSoggetto(db, s, codice));
            // A subject without a code of his own would be booked on the prefix's "00000"
            // account, or on another subject's: the accountant could tell them apart nowhere.
            QSet<qint64> &controllati = soggettiControllati[chiaveRegistro];
            if (!controllati.contains(codice)) {
                controllati.insert(codice);
                if (codiceSoggetto.trimmed().isEmpty()) {
                    c.senzaConto << nomeSoggetto(db, s, codice) +
                                        QStringLiteral(": nessun codice contabile");
                } else {
                    if (!conti)
                        conti = leggiConti(db, p);
                    const QString conto = contoSoggetto(prefisso.testo, codiceSoggetto);
                    const QStringList titolari = conti->value(conto);
                    if (titolari.size() > 1)
                        c.senzaConto
                            << nomeSoggetto(db, s, codice) +
                                   QStringLiteral(": il conto %1 è dato a più soggetti (%2)")
                                       .arg(conto, titolari.join(QStringLiteral(", ")));
                }
            }

            ++progressivo;
            const QString prn = QString::number(progressivo);
            const Letto *sezionale;
            QString ndo;
            if (s.vendita) {
                sezionale = s.sezione == VenditaOlio ? &sezionaleFR : &sezionaleFE;
                ndo = parametro(numero);
            } else {
                const bool autofattura = FUNZIONI::TestoNonNullo(doc.value(s.campoTipo)) ==
                                         QStringLiteral("AUTOFATTURA");
                sezionale = autofattura ? &sezionaleAR : &sezionaleFR;
                if (autofattura)
                    ndo = parametro(numero);
                else
                    ndo = n(numero) == 0 ? QStringLiteral("9999") : FUNZIONI::TestoNonNullo(numero);
            }
            if (rompeRiga(ndo))
                c.nonScrivibili << QStringLiteral("il numero \"%1\" del documento del %2 (%3)")
                                       .arg(visibile(ndo),
                                            Formato::data(QDate::fromString(
                                                FUNZIONI::TestoNonNullo(dataDoc).left(10),
                                                Qt::ISODate)),
                                            QString::fromUtf8(CaselleSezioni[s.sezione]));
            if (ultimaDataTesto.isNull() || dataDoc != ultimaData) {
                ultimaData = dataDoc;
                ultimaDataTesto = data(dataDoc);
            }
            linea(c.testate, {prn, registrazione, zero, usa(causale), QStringView(), registroIva,
                              usa(*sezionale), ndo, ultimaDataTesto});

            const Scrittura w = s.calcola(doc, p, dettagli ? dettagli->di(doc) : nessuno);
            // Sales debit the customer and credit revenue and VAT; purchases the other way.
            linea(c.righe, {prn, registrazione, contoSoggetto(usa(prefisso), codiceSoggetto),
                            s.vendita ? dare(w.totale) : avere(w.totale), QStringView(),
                            QStringView(), QStringView()});
            for (const Riga &rg : w.conti)
                linea(c.righe, {prn, registrazione, rg.conto, rg.importo, rg.imponibile, rg.iva,
                                rg.aliquota});
            linea(c.righe, {prn, registrazione, usa(contoIva),
                            s.vendita ? avere(w.totaleIva) : dare(w.totaleIva), QStringView(),
                            QStringView(), QStringView()});
            c.documenti.aggiungi(s.tabella, doc.value(0).toLongLong());
            ++c.perSezione[s.sezione];
            if (c.testate.size() + c.righe.size() >= BloccoFile)
                scarica(c);
        }
    }
    scarica(c);
    c.parametriMancanti.unite(p.mancanti);
    return c;
}

namespace {

// Beside the heads file while a run puts its files in place and commits its marks: the
// fingerprints of the two new files, then the dated names the previous pair is being moved
// to ("SPOSTAMENTO<TAB>heads<TAB>rows", a name empty for a file that was not there), then the
// marked documents, one "table<TAB>rowid" a line.
const QString SuffissoNota = QStringLiteral(".in_corso");
const QByteArray RigaSpostamento = QByteArrayLiteral("SPOSTAMENTO");

QString erroreFile(const QString &file, const QString &motivo)
{
    return QStringLiteral("Impossibile scrivere il file %1 (%2): controllare che la cartella "
                          "esista e che il file non sia aperto da un altro programma, poi "
                          "ripetere l'esportazione.")
        .arg(QDir::toNativeSeparators(file), motivo);
}

// The two files of a run, written beside their targets as the lines are composed, with the
// fingerprints of what was written; the first failure to open or write each is kept as the
// sentence for the user.
struct FileDelGiornale
{
    std::unique_ptr<QSaveFile> file;
    QCryptographicHash impronta{QCryptographicHash::Sha256};
    QString errore;
};

} // namespace

struct FileComposti
{
    std::array<FileDelGiornale, 2> file;
};

namespace {

std::shared_ptr<FileComposti> apriFile(const Richiesta &rq)
{
    auto composti = std::make_shared<FileComposti>();
    const QString percorsi[2] = {rq.percorsoTestate, rq.percorsoRighe};
    for (size_t i = 0; i < 2; ++i) {
        FileDelGiornale &f = composti->file[i];
        if (QFileInfo(percorsi[i]).isDir()) {
            f.errore = erroreFile(percorsi[i], QStringLiteral("il percorso indica una cartella"));
            continue;
        }
        f.file = std::make_unique<QSaveFile>(percorsi[i]);
        if (!f.file->open(QIODevice::WriteOnly))
            f.errore = erroreFile(percorsi[i], f.file->errorString());
    }
    return composti;
}

// Passes the lines composed so far to their files. A file that failed takes no more bytes: its
// sentence is told when the run would put it in place.
void scarica(Contenuto &c)
{
    QByteArray *dati[2] = {&c.testate, &c.righe};
    for (size_t i = 0; i < 2; ++i) {
        FileDelGiornale &f = c.file->file[i];
        if (f.errore.isEmpty()) {
            if (f.file->write(*dati[i]) != dati[i]->size())
                f.errore = erroreFile(f.file->fileName(), f.file->errorString());
            f.impronta.addData(*dati[i]);
        }
        dati[i]->clear();
    }
}

// "pnt1_velgari.csv" with "20261216_045130" gives "pnt1_velgari_20261216_045130.csv".
QString conEtichetta(const QString &file, const QString &etichetta)
{
    const QFileInfo fi(file);
    const QString suffisso = fi.suffix();
    const QString base = suffisso.isEmpty() ? fi.fileName() : fi.completeBaseName();
    return fi.dir().filePath(base + QLatin1Char('_') + etichetta +
                             (suffisso.isEmpty() ? QString() : QLatin1Char('.') + suffisso));
}

// Names for a pair set aside, dated to the second and free for both files.
std::array<QString, 2> nomiDatati(const std::array<QString, 2> &file, const QString &prima)
{
    const QString quando =
        prima + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    for (int n = 1;; ++n) {
        const QString etichetta = n == 1 ? quando : quando + QLatin1Char('_') + QString::number(n);
        const std::array<QString, 2> nomi = {conEtichetta(file[0], etichetta),
                                             conEtichetta(file[1], etichetta)};
        if (!QFileInfo::exists(nomi[0]) && !QFileInfo::exists(nomi[1]))
            return nomi;
    }
}

// The SHA-256 of a file in hex; empty when it cannot be read.
QByteArray impronta(const QString &percorso)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

bool tabellaDellEsportazione(const QString &tabella)
{
    return std::any_of(sezioni().begin(), sezioni().end(),
                       [&](const DefSezione &s) { return s.tabella == tabella; });
}

// The lines of a note one at a time, as split('\n') would give them (the text after the last
// line break as a last line, empty when the note ends with one): a season's note is never
// read whole.
class RigheNota
{
public:
    explicit RigheNota(QFile &f)
        : m_f(f)
    {}
    bool prossima(QByteArray &riga)
    {
        if (m_finite || !m_f.isOpen())
            return false;
        if (m_f.atEnd()) {
            m_finite = true;
            riga.clear();
            return true;
        }
        riga = m_f.readLine();
        if (riga.endsWith('\n'))
            riga.chop(1);
        else
            m_finite = true;
        return true;
    }

private:
    QFile &m_f;
    bool m_finite = false;
};

struct Recupero
{
    QString avviso;
    QString errore;
};

// Runs under the write lock before a run touches the files. A note left beside the heads file
// is an earlier run stopped before it finished. First, a move of the previous pair that it
// left half done (one file under its dated name, the other still in place) is completed under
// the same dated names, so that the pair stays together. Then, when its documents are marked,
// its commit went through and only the note is left over. Otherwise its marks were lost, and
// each target file that is still the one it wrote is renamed as not to be imported: its
// documents are still to be exported.
Recupero recupera(db::Database &db, const std::array<QString, 2> &file)
{
    Recupero r;
    const QString nota = file[0] + SuffissoNota;
    QFile f(nota);
    if (!f.exists())
        return r;
    // The two fingerprints and the line of the move are kept; the documents are read one by one.
    RigheNota note(f);
    QList<QByteArray> righe; // a note that cannot be read gives no line
    if (f.open(QIODevice::ReadOnly))
        for (QByteArray riga; righe.size() < 3 && note.prossima(riga);)
            righe << riga;
    if (righe.size() >= 3 && righe[2].startsWith(RigaSpostamento + '\t')) {
        const QList<QByteArray> nomi = righe[2].split('\t');
        QStringList spostati;
        for (int i = 0; i < 2 && i + 1 < nomi.size(); ++i) {
            const QString verso = QString::fromUtf8(nomi[i + 1]);
            // Still to move: the dated name free, and in place the previous file, not the one
            // the run wrote.
            if (verso.isEmpty() || QFileInfo::exists(verso) ||
                !QFileInfo::exists(file[size_t(i)]) || impronta(file[size_t(i)]) == righe[i])
                continue;
            if (!QFile::rename(file[size_t(i)], verso)) {
                r.errore = QStringLiteral("Il file %1 va conservato come %2, accanto all'altro "
                                          "file della sua coppia, ma non può essere rinominato: "
                                          "chiuderlo se è aperto in un altro programma e "
                                          "ripetere l'esportazione.")
                               .arg(QDir::toNativeSeparators(file[size_t(i)]),
                                    QDir::toNativeSeparators(verso));
                return r;
            }
            spostati << QDir::toNativeSeparators(verso);
        }
        if (!spostati.isEmpty()) {
            QStringList coppia;
            for (int i = 1; i < 3 && i < nomi.size(); ++i)
                if (!nomi[i].isEmpty())
                    coppia << QDir::toNativeSeparators(QString::fromUtf8(nomi[i]));
            r.avviso = QStringLiteral("Un'esportazione precedente si è interrotta mentre "
                                      "conservava i file dell'esportazione prima della sua: lo "
                                      "spostamento è stato completato e la coppia è conservata "
                                      "come %1.")
                           .arg(coppia.join(QStringLiteral(" e ")));
        }
    }
    bool registrata = true;
    QByteArray riga = righe.value(2);
    for (bool ancora = righe.size() >= 3; ancora && registrata; ancora = note.prossima(riga)) {
        const QList<QByteArray> campi = riga.split('\t');
        if (campi.size() != 2)
            continue;
        const QString tabella = QString::fromUtf8(campi[0]);
        if (!tabellaDellEsportazione(tabella))
            continue;
        const QVariant marca =
            db.scalar(QStringLiteral("SELECT COALESCE(\"Flag_Export\", 0) FROM %1 WHERE rowid = ?")
                          .arg(id(tabella)),
                      {campi[1].toLongLong()});
        registrata = marca.isNull() || marca.toInt() != 0;
    }
    if (!registrata && righe.size() >= 2) {
        const std::array<QString, 2> nomi = nomiDatati(file, QStringLiteral("NON_IMPORTARE_"));
        QStringList rinominati;
        for (int i = 0; i < 2; ++i) {
            if (righe[i].isEmpty() || impronta(file[size_t(i)]) != righe[i])
                continue;
            if (!QFile::rename(file[size_t(i)], nomi[size_t(i)])) {
                r.errore =
                    QStringLiteral("Il file %1 è di un'esportazione interrotta prima di "
                                   "contrassegnare i documenti, ma non può essere rinominato: "
                                   "chiuderlo se è aperto in un altro programma e ripetere "
                                   "l'esportazione. Non importarlo in contabilità.")
                        .arg(QDir::toNativeSeparators(file[size_t(i)]));
                return r;
            }
            rinominati << QDir::toNativeSeparators(nomi[size_t(i)]);
        }
        if (!rinominati.isEmpty())
            r.avviso +=
                QString(r.avviso.isEmpty() ? QString() : QStringLiteral("\n")) +
                QStringLiteral("Un'esportazione precedente si è interrotta dopo aver scritto i "
                               "file e prima di contrassegnare i documenti. I suoi file sono "
                               "stati rinominati %1: NON importarli in contabilità. I loro "
                               "documenti non risultano esportati e restano da esportare.")
                    .arg(rinominati.join(QStringLiteral(" e ")));
    }
    f.close();
    QFile::remove(nota);
    return r;
}

// The two new files, written beside their targets and put in place together. The previous
// files are moved aside under dated names, so that no export ever replaces documents that are
// in no other file; if anything fails before the marks are committed, the new files go and the
// previous ones are put back.
class CoppiaFile
{
public:
    CoppiaFile(const QString &testate, const QString &righe)
        : m_file{testate, righe}
        , m_nota(testate + SuffissoNota)
    {}
    ~CoppiaFile()
    {
        if (m_notaScritta)
            QFile::remove(m_nota);
    }

    // Takes over the two files composed beside their targets, with what is left to write;
    // the failure sentence, or empty.
    QString prendi(Contenuto &c)
    {
        if (!c.file) {
            Richiesta r;
            r.percorsoTestate = m_file[0];
            r.percorsoRighe = m_file[1];
            c.file = apriFile(r);
        }
        scarica(c);
        for (size_t i = 0; i < 2; ++i) {
            FileDelGiornale &f = c.file->file[i];
            if (!f.errore.isEmpty())
                return f.errore;
            m_nuovo[i] = std::move(f.file);
            m_impronta[i] = f.impronta.result().toHex();
        }
        return QString();
    }

    // The note of a run about to put its files in place and commit its marks, naming the
    // dated pair the previous files are about to be moved to.
    QString scriviNota(const Documenti &documenti)
    {
        QSaveFile f(m_nota);
        QByteArray testo = m_impronta[0] + '\n' + m_impronta[1] + '\n';
        if (QFileInfo::exists(m_file[0]) || QFileInfo::exists(m_file[1])) {
            m_datati = nomiDatati(m_file, QString());
            testo += RigaSpostamento;
            for (size_t i = 0; i < 2; ++i) {
                testo += '\t';
                if (QFileInfo::exists(m_file[i]))
                    testo += m_datati[i].toUtf8();
            }
            testo += '\n';
        }
        // Written a block at a time: a season's documents are not held twice over.
        bool scritto = f.open(QIODevice::WriteOnly);
        const auto scrivi = [&f, &testo, &scritto] {
            scritto = scritto && f.write(testo) == testo.size();
            testo.resize(0);
        };
        for (const auto &[tabella, rowid] : documenti) {
            testo += tabella.toUtf8() + '\t' + QByteArray::number(rowid) + '\n';
            if (testo.size() >= BloccoFile)
                scrivi();
        }
        scrivi();
        if (!scritto || !f.commit())
            return erroreFile(m_nota, f.errorString());
        m_notaScritta = true;
        return QString();
    }

    // The previous files aside under the dated names the note gives, the new ones in place; on
    // failure the previous pair is back and the sentence returned. `dopoFase` is told when the
    // first of the previous pair has been moved.
    QString metti(const std::function<void(Fase)> &dopoFase)
    {
        if (QFileInfo::exists(m_file[0]) || QFileInfo::exists(m_file[1])) {
            if (m_datati[0].isEmpty())
                m_datati = nomiDatati(m_file, QString());
            for (size_t i = 0; i < 2; ++i) {
                if (!QFileInfo::exists(m_file[i]))
                    continue;
                if (!QFile::rename(m_file[i], m_datati[i])) {
                    ripristina();
                    return erroreFile(m_file[i], QStringLiteral("il file è in uso o protetto"));
                }
                m_precedente[i] = m_datati[i];
                if (i == 0 && dopoFase)
                    dopoFase(Fase::PrimoSpostato);
            }
        }
        for (size_t i = 0; i < 2; ++i) {
            if (!m_nuovo[i]->commit()) {
                const QString motivo = m_nuovo[i]->errorString();
                ripristina();
                return erroreFile(m_file[i], motivo);
            }
            m_messo[i] = true;
        }
        return QString();
    }

    // Removes the new files and puts back the previous ones.
    void ripristina()
    {
        for (size_t i = 0; i < 2; ++i) {
            if (m_messo[i])
                QFile::remove(m_file[i]);
            m_messo[i] = false;
            if (!m_precedente[i].isEmpty()) {
                QFile::rename(m_precedente[i], m_file[i]);
                m_precedente[i].clear();
            }
        }
    }

    const std::array<QString, 2> &precedenti() const { return m_precedente; }

private:
    std::array<QString, 2> m_file;
    QString m_nota;
    bool m_notaScritta = false;
    std::array<std::unique_ptr<QSaveFile>, 2> m_nuovo;
    std::array<QByteArray, 2> m_impronta;
    std::array<QString, 2> m_precedente;
    std::array<QString, 2> m_datati; // where the previous pair goes
    bool m_messo[2] = {false, false};
};

QString messaggioNonScrivibili(const QStringList &valori)
{
    return QStringLiteral("Esportazione non eseguita: questi valori contengono un punto e virgola "
                          "o un a capo, che spezzerebbero la riga del file:\n- ") +
           valori.join(QStringLiteral("\n- ")) +
           QStringLiteral("\nCorreggerli nelle anagrafiche o nei documenti e ripetere "
                          "l'esportazione. Nessun file è stato scritto e nessun documento è "
                          "stato contrassegnato.");
}

} // namespace

Esito esporta(db::Database &db, const Richiesta &rq, const Parametri &p,
              const std::function<bool()> &annullaRichiesto,
              const std::function<void(Sezione, int, int)> &avanzamento)
{
    return registra(db, rq, componi(db, rq, p, annullaRichiesto, avanzamento));
}

Esito registra(db::Database &db, const Richiesta &rq, Contenuto c)
{
    Esito e;
    e.scartati = std::move(c.scartati);
    if (c.annullato) {
        e.stato = Esito::Annullato;
        e.errore = QStringLiteral("Esportazione annullata: nessun file è stato scritto e nessun "
                                  "documento è stato contrassegnato.");
        return e;
    }
    if (!c.nonScrivibili.isEmpty()) {
        e.stato = Esito::ValoreNonScrivibile;
        e.errore = messaggioNonScrivibili(c.nonScrivibili);
        return e;
    }
    if (!c.parametriMancanti.isEmpty()) {
        e.stato = Esito::ParametriMancanti;
        e.errore = messaggioParametriMancanti(c.parametriMancanti);
        return e;
    }
    if (!c.senzaConto.isEmpty()) {
        e.stato = Esito::SoggettiSenzaConto;
        e.errore = messaggioSenzaConto(c.senzaConto);
        return e;
    }
    // The marks of a season's documents change pages of every document table: held to the
    // engine's own page cache, the changed pages past it go to the file before the commit
    // instead of the memory growing with the documents marked.
    const db::CacheContenuta cache(db);
    CoppiaFile file(rq.percorsoTestate, rq.percorsoRighe);
    if (!c.documenti.empty()) {
        const QString errore = file.prendi(c);
        if (!errore.isEmpty()) {
            e.stato = Esito::ErroreFile;
            e.errore = errore;
            return e;
        }
    }
    // The write lock: a second workstation's run waits here until this one has committed (or
    // is told), so two runs never put files in place or mark at the same time.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db, db::Database::TransactionMode::Immediate);
    } catch (const db::DbError &x) {
        if (!x.isBusy())
            throw;
        e.stato = Esito::Occupato;
        e.errore = QStringLiteral(
            "Un altro posto di lavoro sta esportando o salvando nell'archivio: nessun file è "
            "stato scritto e nessun documento è stato contrassegnato. Ripetere l'esportazione "
            "tra qualche istante.");
        return e;
    }
    const Recupero recupero = recupera(db, {rq.percorsoTestate, rq.percorsoRighe});
    e.avviso = recupero.avviso;
    if (!recupero.errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = recupero.errore;
        return e;
    }
    if (c.documenti.empty()) {
        tx->commit();
        e.stato = Esito::NienteDaEsportare;
        e.errore = messaggioNienteDaEsportare(rq);
        return e;
    }
    if (rq.contrassegna) {
        // The documents come section by section: the statement's text changes with the table.
        QString tabellaCorrente, sql;
        for (const auto &[tabella, rowid] : c.documenti) {
            if (tabella != tabellaCorrente) {
                tabellaCorrente = tabella;
                sql = QStringLiteral("UPDATE %1 SET \"Flag_Export\" = 1 WHERE rowid = ? AND "
                                     "COALESCE(\"Flag_Export\", 0) = 0")
                          .arg(id(tabella));
            }
            if (db.execute(sql, {rowid}) != 1) {
                e.stato = Esito::MarcheNonRegistrate;
                e.errore = QStringLiteral(
                    "Nessun documento è stato esportato perché un altro posto di lavoro ne ha "
                    "contrassegnato alcuni nel frattempo: ripetere l'esportazione.");
                return e;
            }
        }
    }
    // The note also when nothing is marked: it names the dated pair the previous files go to.
    if (const QString errore = file.scriviNota(rq.contrassegna ? c.documenti : Documenti());
        !errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = errore;
        return e;
    }
    const QString errore = file.metti(rq.dopoFase);
    if (!errore.isEmpty()) {
        e.stato = Esito::ErroreFile;
        e.errore = errore;
        return e;
    }
    if (rq.dopoFase)
        rq.dopoFase(Fase::FileInPosizione);
    try {
        tx->commit();
    } catch (...) {
        file.ripristina();
        throw;
    }
    e.documenti = static_cast<int>(c.documenti.size());
    e.perSezione = c.perSezione;
    e.testatePrecedenti = file.precedenti()[0];
    e.righePrecedenti = file.precedenti()[1];
    return e;
}

QString messaggioEsportati(int documenti)
{
    return QStringLiteral("Documenti esportati in contabilità : ") + QString::number(documenti);
}

QString messaggioSenzaConto(const QStringList &soggetti)
{
    constexpr qsizetype Nominati = 30;
    QString elenco = soggetti.mid(0, Nominati).join(QStringLiteral("\n- "));
    if (soggetti.size() > Nominati)
        elenco += QStringLiteral("\n- ... e altri %1 soggetti").arg(soggetti.size() - Nominati);
    return QStringLiteral("Esportazione non eseguita: questi soggetti dei documenti da esportare "
                          "non hanno un codice contabile proprio, e i loro documenti andrebbero "
                          "su un conto che non è solo loro:\n- ") +
           elenco +
           QStringLiteral("\nDare a ciascuno il suo codice contabile nell'anagrafica (per i "
                          "produttori \"Codici Contabilità\", F7) e ripetere l'esportazione. "
                          "Nessun file è stato scritto e nessun documento è stato "
                          "contrassegnato.");
}

QString messaggioNienteDaEsportare(const Richiesta &r)
{
    return QStringLiteral("Nessun documento da esportare dal %1 al %2 nelle sezioni scelte: "
                          "nessun file è stato scritto e i file già presenti restano come sono.")
        .arg(Formato::data(r.dal), Formato::data(r.al));
}

QString messaggioPrecedenti(const Esito &e)
{
    QStringList nomi;
    for (const QString &n : {e.testatePrecedenti, e.righePrecedenti})
        if (!n.isEmpty())
            nomi << QDir::toNativeSeparators(n);
    if (nomi.isEmpty())
        return QString();
    return QStringLiteral("I file dell'esportazione precedente sono stati conservati come %1.")
        .arg(nomi.join(QStringLiteral(" e ")));
}

} // namespace GiornaleContabile
