#include "registers/RegistroIVA.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"

#include <QDate>
#include <QHash>
#include <array>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace RegistroIVA {

namespace {

// Lines per page before a "$" mark, and where the diagonal of the last page stops.
constexpr int IvaRighePagina = 139;
constexpr int IvaFineDiagonale = 138;
constexpr int IvaUltimaColonnaDiagonale = 147;

// The longest line written: the rules of 150 characters from column 3.
constexpr int IvaLarghezzaRiga = 152;

const QString IvaMaschera = QStringLiteral("###,###,##0.00");

// Taxable amount and tax of one rate, summed.
struct IvaSomme
{
    double imponibile = 0;
    double imposta = 0;
};
// Rates highest first, as the register lists them.
using IvaPerAliquota = std::map<double, IvaSomme, std::greater<double>>;

// The rates of one document, highest first: at most one per rate row, so a small array.
class IvaDocumento
{
public:
    void aggiungi(double aliquota, double imponibile, double imposta)
    {
        int i = 0;
        while (i < m_quante && m_voci[i].first > aliquota)
            ++i;
        if (i == m_quante || m_voci[i].first != aliquota) {
            for (int j = m_quante; j > i; --j)
                m_voci[j] = m_voci[j - 1];
            m_voci[i] = {aliquota, IvaSomme()};
            ++m_quante;
        }
        m_voci[i].second.imponibile += imponibile;
        m_voci[i].second.imposta += imposta;
    }
    int size() const { return m_quante; }
    const std::pair<double, IvaSomme> *begin() const { return m_voci.data(); }
    const std::pair<double, IvaSomme> *end() const { return m_voci.data() + m_quante; }

private:
    std::array<std::pair<double, IvaSomme>, 4> m_voci{};
    int m_quante = 0;
};

// Writes the register's lines: each column at its position on the current line, or on the
// next line when the text before already reaches it; counts the lines of the page and ends a
// page after its 139th line: with a line "$" for raw output (Pagine::Segnate), or, on the
// printer (Pagine::Fogli), with a form feed and the heading of the next page once a line follows
// (a register that ends with a full page leaves no empty page behind). Each text is written
// straight into one line buffer, kept from line to line; a closed line is copied out at its own
// length.
class IvaScrittura
{
public:
    IvaScrittura(std::function<void(const QString &)> uscita, Pagine pagine,
                 std::function<void(IvaScrittura &)> intestazione)
        : m_uscita(std::move(uscita))
        , m_pagine(pagine)
        , m_intestazione(std::move(intestazione))
    {
        m_riga.reserve(IvaLarghezzaRiga);
    }

    // Writes `testo` from column `posizione` (from 1), ending the line after it when `fine`.
    void colonna(int posizione, QStringView testo, bool fine = false)
    {
        vai(posizione);
        m_riga += testo;
        if (fine)
            chiudiRiga();
    }
    // The same, right-aligned in `larghezza` characters (a longer text is written whole).
    void destra(int posizione, QStringView testo, int larghezza, bool fine = false)
    {
        vai(posizione);
        if (testo.size() < larghezza)
            m_riga.resize(m_riga.size() + larghezza - testo.size(), QLatin1Char(' '));
        m_riga += testo;
        if (fine)
            chiudiRiga();
    }
    // A line that is not a table row: from column 3.
    void linea(QStringView testo = {}) { colonna(3, testo, true); }
    void regola(QChar c, int lunghezza = 150) { linea(QString(lunghezza, c)); }

    // The line of the page the next line is written on, from 1.
    int pagina() const { return m_pagina; }
    // The page being written, from 1.
    int numeroPagina() const { return m_numeroPagina; }
    Pagine pagine() const { return m_pagine; }
    // The heading of the first page.
    void intesta() { m_intestazione(*this); }

private:
    void vai(int posizione)
    {
        if (m_riga.size() >= posizione)
            chiudiRiga();
        if (m_riga.isEmpty() && m_paginaFinita)
            nuovaPagina();
        m_riga.resize(posizione - 1, QLatin1Char(' '));
    }
    void chiudiRiga()
    {
        m_uscita(QString(m_riga.constData(), m_riga.size()));
        m_riga.resize(0);
        if (++m_pagina == IvaRighePagina + 1) {
            m_pagina = 1;
            if (m_pagine == Pagine::Segnate)
                m_uscita(QStringLiteral("$"));
            else
                m_paginaFinita = true;
        }
    }
    void nuovaPagina()
    {
        m_paginaFinita = false;
        m_uscita(Stampa::FineModulo);
        ++m_numeroPagina;
        m_intestazione(*this);
    }

    std::function<void(const QString &)> m_uscita;
    Pagine m_pagine;
    std::function<void(IvaScrittura &)> m_intestazione;
    QString m_riga;
    int m_pagina = 1;
    int m_numeroPagina = 1;
    bool m_paginaFinita = false;
};

QString ivaDestra(const QString &testo, int larghezza)
{
    return testo.rightJustified(larghezza, QLatin1Char(' '), false);
}

QString ivaImporto(double v)
{
    return Formato::numero(v, IvaMaschera);
}

// A rate field counts when it holds a number; Null, empty text or text that is no number mean
// the row holds nothing.
std::optional<double> ivaAliquota(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.typeId() == QMetaType::QString)
        return Formato::leggiNumero(v.toString());
    return v.toDouble();
}

double ivaDueDecimali(const QVariant &v)
{
    return v.isNull() ? 0.0 : Formato::arrotonda(v.toDouble(), 2);
}

// A stored date as "dd/mm/yyyy"; a text that is no date is printed as it is.
QString ivaTestoData(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const QString t = v.toString();
    // The usual "yyyy-mm-dd" (a time may follow) is rearranged without a date parser.
    const auto cifre = [&t](int da, int quante) {
        int n = 0;
        for (int i = da; i < da + quante; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return -1;
            n = n * 10 + (c - u'0');
        }
        return n;
    };
    if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
        const int anno = cifre(0, 4);
        const int mese = cifre(5, 2);
        const int giorno = cifre(8, 2);
        if (anno > 0 && mese >= 0 && giorno >= 0 && QDate::isValid(anno, mese, giorno)) {
            QString d;
            d.reserve(10);
            d.append(QStringView(t).mid(8, 2))
                .append(QLatin1Char('/'))
                .append(QStringView(t).mid(5, 2))
                .append(QLatin1Char('/'))
                .append(QStringView(t).first(4));
            return d;
        }
    }
    const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? Formato::data(d) : t;
}

QString ivaTestoNumero(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

// Account and name of every producer: code, surname, name; the first row of a code wins.
QHash<qint64, QString> ivaProduttori(db::Database &db)
{
    QHash<qint64, QString> nomi;
    db::Statement st = db.query(QStringLiteral(
        "SELECT Codice, Cognome, Nome FROM Produttori WHERE Codice IS NOT NULL ORDER BY rowid"));
    while (st.next()) {
        const qint64 codice = st.value(0).toLongLong();
        if (!nomi.contains(codice))
            nomi.insert(codice, QString::number(codice) + QLatin1Char(' ') +
                                    st.value(1).toString() + QLatin1Char(' ') +
                                    st.value(2).toString());
    }
    return nomi;
}

void ivaIntestazioneColonne(IvaScrittura &s)
{
    s.colonna(1, ivaDestra(QStringLiteral("Prot."), 8));
    s.colonna(10, ivaDestra(QStringLiteral("N.Doc"), 8));
    s.colonna(20, QStringLiteral("Data"));
    s.colonna(36, QStringLiteral("Conto e ragione sociale"));
    s.colonna(70, QStringLiteral("%Aliq"));
    s.colonna(77, ivaDestra(QStringLiteral("Imponibile"), 13));
    s.colonna(92, ivaDestra(QStringLiteral("Imposta"), 13));
    s.colonna(107, QStringLiteral("Note Agg."), true);
}

void ivaRiepilogo(IvaScrittura &s, const IvaPerAliquota &periodo)
{
    s.regola(QLatin1Char('-'));
    s.linea();
    s.linea();
    s.linea(QStringLiteral("RIEPILOGO REGISTRO IVA"));
    s.linea();
    s.colonna(4, QStringLiteral("%Aliq"));
    s.colonna(12, ivaDestra(QStringLiteral("Imponibile"), 13));
    s.colonna(25, ivaDestra(QStringLiteral("Imposta"), 13), true);
    s.regola(QLatin1Char('-'), 35);
    IvaSomme totale;
    for (const auto &[aliquota, somme] : periodo) {
        s.colonna(4, ivaDestra(Formato::testoNumero(aliquota), 5));
        s.destra(12, ivaImporto(somme.imponibile), 13);
        s.destra(25, ivaImporto(somme.imposta), 13, true);
        totale.imponibile += somme.imponibile;
        totale.imposta += somme.imposta;
    }
    s.regola(QLatin1Char('-'), 35);
    s.destra(12, ivaImporto(totale.imponibile), 13);
    s.destra(25, ivaImporto(totale.imposta), 13, true);
    s.linea();
}

// The rule of asterisks, the diagonal down to the page's 138th line, and the rule again.
void ivaChiudiPagina(IvaScrittura &s)
{
    s.regola(QLatin1Char('*'));
    for (int colonna = 4; s.pagina() < IvaFineDiagonale; ++colonna)
        s.colonna(std::min(colonna, IvaUltimaColonnaDiagonale), QStringLiteral("****"), true);
    s.regola(QLatin1Char('*'));
}

} // namespace

QString ragioneSociale(db::Database &db)
{
    return InfoFrantoio::leggi(db).ragioneSociale;
}

namespace {

// The register's lines, each passed to `uscita` as it is made: the documents are read, laid out
// and written one at a time, and only the sums by rate over the period are kept for the summary.
void componi(db::Database &db, Registro registro, const QString &dal, const QString &al,
             const QString &ragioneSociale, Pagine pagine,
             const std::function<void(const QString &)> &uscita)
{
    const bool acquisti = registro == Registro::Acquisti;
    const QHash<qint64, QString> produttori = ivaProduttori(db);
    // Number, date, producer, then (rate, price, quantity) per rate row in field order. The
    // span is half open on the day after the last, since a stored date may carry a time.
    const QString sql =
        acquisti
            ? QStringLiteral(
                  "SELECT NDOC, DATADOC, IDPRODUTTORE, IVA, PREZZOU, QUANTITA, IVA2, PREZZOU2, "
                  "QUANTITA2, IVA3, PREZZOU3, QUANTITA3 FROM DocAcquisto "
                  "WHERE DATADOC >= ? AND DATADOC < ? ORDER BY substr(DATADOC, 1, 10), NDOC")
            : QStringLiteral(
                  "SELECT NFattura, Data, ProduttoreID, Aliquota1, PrezzoU1, Quantita1, "
                  "Aliquota2, PrezzoU2, Quantita2, Aliquota3, PrezzoU3, Quantita3, Aliquota4, "
                  "PrezzoU4, Quantita4 FROM FattureMolitura "
                  "WHERE Data >= ? AND Data < ? ORDER BY substr(Data, 1, 10), NFattura");
    const int righeAliquota = acquisti ? 3 : 4;
    const QDate primo = Formato::leggiData(dal);
    const QDate ultimo = Formato::leggiData(al);

    // The title block and the heading. Raw output heads the register once, as its first page;
    // on the printer every page is headed so, its number at the end of the title line.
    const QString titolo =
        acquisti ? QStringLiteral("REGISTRO IVA ACQUISTI") : QStringLiteral("REGISTRO IVA VENDITE");
    const QString testoPeriodo =
        QStringLiteral("PERIODO DALLA DATA ") + dal + QStringLiteral(" ALLA DATA ") + al;
    IvaScrittura s(uscita, pagine, [&](IvaScrittura &w) {
        w.linea();
        if (w.pagine() == Pagine::Fogli) {
            w.colonna(3, titolo);
            const QString numero = QStringLiteral("PAGINA ") + QString::number(w.numeroPagina());
            w.destra(IvaLarghezzaRiga - 19, numero, 20, true);
        } else {
            w.linea(titolo);
        }
        w.linea();
        w.linea(ragioneSociale);
        w.linea();
        w.linea(testoPeriodo);
        w.linea();
        w.linea();
        ivaIntestazioneColonne(w);
        w.regola(QLatin1Char('-'));
    });
    s.intesta();

    // The rate texts, few and repeated on every line.
    QHash<double, QString> testiAliquota;
    const auto testoAliquota = [&testiAliquota](double aliquota) -> const QString & {
        auto it = testiAliquota.find(aliquota);
        if (it == testiAliquota.end())
            it = testiAliquota.insert(aliquota, Formato::testoNumero(aliquota));
        return *it;
    };
    // A document without a rate prints no line.
    IvaPerAliquota periodo;
    db::Statement st =
        db.query(sql, {FUNZIONI::DataSQL(primo), FUNZIONI::DataSQL(ultimo.addDays(1))});
    while (st.next()) {
        IvaDocumento documento;
        for (int r = 0; r < righeAliquota; ++r) {
            const std::optional<double> aliquota = ivaAliquota(st.value(3 + 3 * r));
            if (!aliquota)
                continue;
            const double imponibile =
                ivaDueDecimali(st.value(5 + 3 * r)) * ivaDueDecimali(st.value(4 + 3 * r));
            const double imposta = *aliquota * imponibile / 100;
            documento.aggiungi(*aliquota, imponibile, imposta);
            IvaSomme &somme = periodo[*aliquota];
            somme.imponibile += imponibile;
            somme.imposta += imposta;
        }
        if (documento.size() == 0)
            continue;
        const QVariant codice = st.value(2);
        QString numero = ivaTestoNumero(st.value(0));
        QString data = ivaTestoData(st.value(1));
        QString nome = codice.isNull() ? QString() : produttori.value(codice.toLongLong());
        for (const auto &[aliquota, somme] : documento) {
            s.destra(1, numero, 8);
            s.destra(10, numero, 8);
            s.colonna(20, data);
            s.colonna(36, nome);
            s.destra(70, testoAliquota(aliquota), 5);
            s.destra(77, ivaImporto(somme.imponibile), 13);
            s.destra(92, ivaImporto(somme.imposta), 13);
            s.colonna(107, QString(), true);
            numero.clear();
            data.clear();
            nome.clear();
        }
    }

    ivaRiepilogo(s, periodo);
    ivaChiudiPagina(s);
}

} // namespace

QStringList righe(db::Database &db, Registro registro, const QString &dal, const QString &al,
                  const QString &ragioneSociale, Pagine pagine)
{
    QStringList r;
    componi(db, registro, dal, al, ragioneSociale, pagine,
            [&r](const QString &riga) { r.append(riga); });
    return r;
}

Pagine pagineDi(const Stampa::ImpostazioniStampa &impostazioni)
{
    return impostazioni.TipoStampa == QLatin1String("DIRETTA") ? Pagine::Segnate : Pagine::Fogli;
}

Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(CodiceStampa, base, stampanteProgramma);
    imp.OrientamentoStampa = QStringLiteral("V");
    imp.PaginaPerFoglio = true;
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, Registro registro, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &impostazioni)
{
    if (!FUNZIONI::DataValida(dal) || !FUNZIONI::DataValida(al)) {
        Messaggi::corrente().avviso(QStringLiteral("Data non valida"));
        return false;
    }
    // Written line by line as the documents are read: a season's register is never held whole.
    Stampa::FileStampaInScrittura file(impostazioni);
    if (!file.apri())
        return false;
    componi(db, registro, dal, al, ragioneSociale(db), pagineDi(impostazioni),
            [&file](const QString &riga) { file.riga(riga); });
    if (!file.chiudi())
        return false;
    // Sent the way its settings say: the raw bytes to the printer's port or queue, or through
    // the printer, each page on a sheet.
    return Stampa::InviaStampa(impostazioni);
}

} // namespace RegistroIVA
