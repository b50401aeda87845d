/*
 * Writes a register of olive intakes, millings and outgoing oil and pomace as fixed-column text,
 * in two layouts: one sets three independent lists side by side (RC and CZ), the other gives a
 * line to each milled lot (CS). A layout object writes its first page when built, takes rows one
 * at a time and closes with fine(), which returns the next order number. It is fed from lists
 * already read, or straight from the database while the print file is written, through the same
 * selections and row readers. stampa checks, writes and sends; storing the next number is a
 * separate step, memorizza.
 */
#include "registers/RegistroProvvisorio.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"
#include "registers/NumeroPesata.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RegistroProvvisorio {

namespace {

QString testoDi(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

double numeroDi(const QVariant &v)
{
    return FUNZIONI::ValoreNumerico(v);
}

// The integer part of a quantity as its row prints it (1234,5 counts 1234).
qint64 interi(double v)
{
    return static_cast<qint64>(std::trunc(v));
}

QString dataBreve(const QVariant &v)
{
    // Null and unreadable dates both end as an empty cell, so a bad date does not stop the
    // register.
    if (v.isNull())
        return QString();
    // A value that already is a date is used directly; a text is cut to its first 10 characters,
    // so "2024-11-05 08:30:00" is read as "2024-11-05" and printed "05/11/24".
    QDate d;
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        d = v.toDate();
    else
        d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!d.isValid())
        return QString();
    return QString::asprintf("%02d/%02d/%02d", d.day(), d.month(), d.year() % 100);
}

// The VAT number unless it is empty or zero, else the fiscal code.
QString partitaOCodice(const QVariant &piva, const QVariant &cf)
{
    const QString p = testoDi(piva).trimmed();
    // A text that reads as the number 0 counts as no VAT number, while one that is no number at
    // all is kept. The trimmed copy serves this test; the stored text is what is returned.
    if (!p.isEmpty() && !(Formato::leggiNumero(p) && *Formato::leggiNumero(p) == 0))
        return testoDi(piva);
    return testoDi(cf);
}

// A line of text whose pieces are placed at their columns (counted from 1), blanks before.
class Posa
{
public:
    // Pads with blanks up to the column, or cuts what already reaches past it, then appends. After
    // a(2, "|"), a(4, "AB") gives " | AB". Pieces must come in rising column order, since a piece
    // placed further left drops everything from its column on.
    Posa &a(int colonna, const QString &t)
    {
        if (m_s.size() < colonna - 1)
            m_s = m_s.leftJustified(colonna - 1, QLatin1Char(' '));
        m_s = m_s.left(colonna - 1) + t;
        return *this;
    }
    QString testo() const { return m_s; }

private:
    QString m_s;
};

// '+' at the columns, '-' between the first and the last, blanks before the first.
QString regola(const std::vector<int> &colonne)
{
    // Starts as dashes up to the last column, then blanks the margin and sets the crosses: {2, 5}
    // gives " +--+". The columns must be in rising order and at least one.
    QString s(colonne.back(), QLatin1Char('-'));
    s.replace(0, colonne.front() - 1, QString(colonne.front() - 1, QLatin1Char(' ')));
    for (int c : colonne)
        s[c - 1] = QLatin1Char('+');
    return s;
}

// Bars at `barre`, each cell's text after its bar padded to the cell's room (a wider text, only
// ever a number, pushes the rest of the line on), the last bar closing the line.
QString celle(const std::vector<int> &barre, const QString *contenuti, qsizetype quanti)
{
    // Built in place: a register of a season is some hundred thousand lines.
    QString s;
    s.reserve(barre.back() + 16);
    // The line starts with the blanks before the first bar: one, for a first bar at column 2.
    s.fill(QLatin1Char(' '), barre.front() - 1);
    for (size_t i = 0; i + 1 < barre.size(); ++i) {
        // The room is what lies between two bars: 6 characters for bars at 2 and 9. The texts are
        // not cut here, so callers shorten names with cella beforehand.
        const qsizetype stanza = barre[i + 1] - barre[i] - 1;
        s += QLatin1Char('|');
        if (qsizetype(i) < quanti) {
            const QString &t = contenuti[i];
            s += t;
            if (t.size() < stanza)
                s.append(QString(stanza - t.size(), QLatin1Char(' ')));
        } else {
            // Cells past the given texts are filled with blanks, so a caller may pass fewer texts
            // than there are cells; texts beyond the last cell are ignored.
            s.append(QString(stanza, QLatin1Char(' ')));
        }
    }
    return s + QLatin1Char('|');
}

// The same for a list of texts; both forms share the layout above.
QString celle(const std::vector<int> &barre, const QStringList &contenuti)
{
    return celle(barre, contenuti.constData(), contenuti.size());
}

QString cella(const QString &t, int stanza)
{
    // Cuts a text to its cell's room, so a long name cannot push the bars that follow out of their
    // columns.
    return t.left(stanza);
}

QString destra(int larghezza, const QString &t)
{
    return Stampa::R(larghezza, t);
}

QString n(double v)
{
    return Formato::testoNumero(v);
}

// The mill's identity lines' place text: Cap, " - ", Sede, " ", Prov.
QString luogo(const DatiRegistri::Frantoio &f)
{
    return f.cap + QStringLiteral(" - ") + f.sede + QLatin1Char(' ') + f.prov;
}

// Where the laid-out lines go, one at a time.
using Uscita = std::function<void(const QString &)>;

void primaPagina(const Uscita &uscita, bool definitiva, const QStringList &intestazione)
{
    // A run that is not definitive gets the full heading. A definitive one gets the Condensato
    // code and ten lines of a single blank in its place, so its first row starts at a fixed
    // height.
    if (!definitiva) {
        for (const QString &r : intestazione)
            uscita(r);
        return;
    }
    uscita(Stampa::Condensato);
    for (int i = 0; i < 10; ++i)
        uscita(QStringLiteral(" "));
}

// --- RC/CZ ---

const std::vector<int> BarreRC{2,   9,   18,  25,  33,  45,  79,  88,  98,
                               111, 120, 130, 139, 146, 153, 181, 191, 219};

// The room of cell `i`, from 0 to 16, as the 18 bars enclose 17 cells. Cell 5 lies between the
// bars at 45 and 79 and holds 33 characters.
int stanzaRC(int i)
{
    return BarreRC[size_t(i) + 1] - BarreRC[size_t(i)] - 1;
}

QString regolaRC()
{
    // Built on the first call and kept, because this rule follows each row of the register.
    static const QString r = regola(BarreRC);
    return r;
}

// The order number's cell: a blank, the number, a blank; a wider number right-aligned in the
// cell's six positions.
QString cellaOrdine(qint64 numero)
{
    // Up to four digits fit with a blank on both sides, as " 1234 " takes all six positions. 12345
    // would need seven, so it drops its blanks and becomes " 12345".
    const QString t = QLatin1Char(' ') + QString::number(numero) + QLatin1Char(' ');
    return t.size() <= 6 ? t : destra(6, QString::number(numero));
}

struct TotaliRC
{
    // Sums of whole units over the whole register: a page break prints them without setting them
    // back to zero, so each page shows the running totals so far.
    qint64 entrate = 0;
    qint64 molite = 0;
    qint64 olio = 0;
    qint64 sansa = 0;
    qint64 olioUscito = 0;
    qint64 sansaUscita = 0;
    QString progressivoEntrate; // as the last printed row showed it
    QString progressivoMolite;
};

QString rigaTotaliRC(const TotaliRC &t)
{
    QStringList c;
    // Starts from 17 empty cells, one for each column of BarreRC, so that the totals can be set by
    // the index their column has in the rows.
    for (int i = 0; i < 17; ++i)
        c << QString();
    c[3] = destra(7, QString::number(t.entrate));
    // The running figures are repeated as the last row showed them, and stay empty when that row
    // had no intake or no milling.
    c[4] = t.progressivoEntrate;
    c[7] = destra(8, QString::number(t.molite));
    c[8] = t.progressivoMolite;
    c[9] = destra(8, QString::number(t.olio));
    c[10] = destra(9, QString::number(t.sansa));
    c[13] = destra(6, QString::number(t.olioUscito));
    c[15] = destra(9, QString::number(t.sansaUscita));
    return celle(BarreRC, c);
}

QString nomeSoggetto(const QVariant &cognome, const QVariant &nome)
{
    // Surname, a blank, first name; the blank is there even when one of the two is empty.
    return testoDi(cognome) + QLatin1Char(' ') + testoDi(nome);
}

// --- CS ---

const std::vector<int> BarreCS{2,   9,   40,  58,  63,  94,  99,  117, 127,
                               140, 152, 162, 173, 184, 195, 205, 215, 225};
// The bars of BarreCS from column 99 on, so that the totals stand under their own columns; the bar
// at 99 opens the cell of the word TOTALI. A column moved in one list must be moved in the other.
const std::vector<int> BarreTotaliCS{99, 117, 127, 140, 152, 162, 173, 184, 195, 205, 215, 225};
const QString MascheraQuintali = QStringLiteral("###,###,##0.00");

double q2(double v)
{
    return Formato::arrotonda(v, 2);
}

double valoreQuintali(double kg)
{
    // Whole kilograms first, then hundredths: 1234,9 kg counts as 1234 and gives 12.34. The
    // fraction of a kilogram is dropped, not rounded.
    return q2(double(interi(kg)) / 100.0);
}

QString rigaTotaliCS(const std::array<double, 8> &t)
{
    // The olives taken in under their column, the milling date's column empty, then the
    // seven quantities from the olives milled on.
    QStringList c{QStringLiteral(" TOTALI"), QString()};
    // The value at index 0 is followed by an empty cell, which makes 11 cells in all: the title,
    // the empty intake date, eight values and the empty milling date.
    for (size_t k = 0; k < t.size(); ++k) {
        c << destra(8, Formato::numero(t[k], MascheraQuintali));
        if (k == 0)
            c << QString();
    }
    return celle(BarreTotaliCS, c);
}

void chiusuraCS(const Uscita &uscita, const std::array<double, 8> &t)
{
    // The first rule closes the rows across the full width; the last one spans just the totals,
    // from column 99.
    uscita(regola(BarreCS));
    uscita(rigaTotaliCS(t));
    uscita(regola(BarreTotaliCS));
}

} // namespace

std::optional<Tipo> tipoDi(const QString &testo)
{
    // Lower case is accepted, but blanks around the text are not removed; a text other than the
    // three codes gives no type.
    const QString t = testo.toUpper();
    if (t == QLatin1String("RC"))
        return Tipo::RC;
    if (t == QLatin1String("CZ"))
        return Tipo::CZ;
    if (t == QLatin1String("CS"))
        return Tipo::CS;
    return std::nullopt;
}

int righePagine(const QString &testo)
{
    const std::optional<double> v = Formato::leggiNumero(testo);
    // Text that is no number, zero, a fraction or a size above 1e9 falls back to 50 rows, so
    // "12,5" gives 50. The upper bound also keeps the conversion to int within its range.
    if (!v || *v == 0 || *v != std::trunc(*v) || std::abs(*v) > 1e9)
        return 50;
    return static_cast<int>(*v);
}

namespace {

// The four selections of the RC/CZ register, each with its row as the layout takes it.

db::Statement selezioneIngressi(db::Database &db, const QVariantList &giorni)
{
    // The producer is joined through the lowest rowid with that code, so a code entered twice does
    // not print the intake twice. The left join keeps an intake whose producer is missing.
    // `giorni` holds the first day and the day after the last, in that order.
    return db.query(
        QStringLiteral("SELECT m.\"Data Entrata\", %1, m.\"Kg Olive\", p.Codice, p.Cognome,"
                       " p.Nome, p.PIVA, p.CF FROM Movimenti m LEFT JOIN Produttori p ON"
                       " p.rowid = (SELECT MIN(rowid) FROM Produttori WHERE Codice ="
                       " m.ClienteID) WHERE m.\"Data Entrata\" >= ? AND m.\"Data Entrata\" < ?"
                       " ORDER BY m.\"Data Entrata\", %2, m.NMovimento")
            .arg(NumeroPesata::testo(QStringLiteral("m")),
                 NumeroPesata::ordine(QStringLiteral("m"))),
        giorni);
}

Ingresso ingressoDi(const db::Statement &st)
{
    // The column numbers follow the SELECT list of selezioneIngressi; a column added there must be
    // added at the end or renumbered here.
    Ingresso r;
    r.dataEntrata = st.value(0);
    r.pesata = testoDi(st.value(1));
    r.kgOlive = numeroDi(st.value(2));
    // A null producer code means that the join found nobody; the name and the tax code then stay
    // empty, and the row is printed all the same.
    if (!st.value(3).isNull()) {
        r.nome = nomeSoggetto(st.value(4), st.value(5));
        r.cfPiva = partitaOCodice(st.value(6), st.value(7));
    }
    return r;
}

db::Statement selezioneMoliture(db::Database &db, const QVariantList &giorni)
{
    // Filtered by milling date but sorted by intake date, then by weighing and movement number.
    // The state of the lot is not asked for, unlike in selezioneCS.
    return db.query(
        QStringLiteral("SELECT m.\"Data Molitura\", m.\"Kg Olive\", m.\"Kg Olio\", m.Sansa"
                       " FROM Movimenti m WHERE m.\"Data Molitura\" >= ? AND"
                       " m.\"Data Molitura\" < ? ORDER BY m.\"Data Entrata\", %1, m.NMovimento")
            .arg(NumeroPesata::ordine(QStringLiteral("m"))),
        giorni);
}

Molito molitoDi(const db::Statement &st)
{
    // The fields are filled by position, so the order of the SELECT list and that of the fields of
    // Molito must agree.
    return {st.value(0), numeroDi(st.value(1)), numeroDi(st.value(2)), numeroDi(st.value(3))};
}

db::Statement selezioneOlio(db::Database &db, const QVariantList &giorni)
{
    // The producer's code is held as text here. NULLIF turns an empty one into NULL, which matches
    // no producer; without it the cast would give 0 and could match a producer with code 0.
    return db.query(
        QStringLiteral("SELECT d.Data, d.NDDT, d.OLIO, p.Codice, p.Cognome, p.Nome,"
                       " p.Indirizzo FROM DDTSCARICO d LEFT JOIN Produttori p ON p.rowid ="
                       " (SELECT MIN(rowid) FROM Produttori WHERE Codice ="
                       " CAST(NULLIF(TRIM(d.IDPRODUTTORE), '') AS REAL))"
                       " WHERE d.Data >= ? AND d.Data < ? ORDER BY d.Data, d.NDDT"),
        giorni);
}

Documento documentoOlioDi(const db::Statement &st)
{
    Documento r{st.value(0), testoDi(st.value(1)), numeroDi(st.value(2)), {}, {}};
    // Without a matching producer the document keeps its date, number and quantity, while
    // recipient and address stay empty.
    if (!st.value(3).isNull()) {
        r.nome = nomeSoggetto(st.value(4), st.value(5));
        r.indirizzo = testoDi(st.value(6));
    }
    return r;
}

// The recipient by the document's reason: a producer's own pomace ("RP"), a pomace plant
// ("CS"), any other an outside customer.
db::Statement selezioneSansa(db::Database &db, const QVariantList &giorni)
{
    // The three joins exclude each other by reason, so at most one recipient is found for a
    // document. COALESCE makes a missing reason an empty text; a bare NULL would fail the NOT IN
    // test and lose the outside customer.
    return db.query(
        QStringLiteral(
            "SELECT s.Data, s.NDDT, s.QuantitaAccertata, s.Quantita, s.CausaleScarico,"
            " p.Codice, p.Cognome, p.Nome, p.Indirizzo, f.Codice, f.RagioneS, f.Indirizzo,"
            " c.Codice, c.RagioneS, c.Indirizzo FROM DDTScaricoSansa s"
            " LEFT JOIN Produttori p ON s.CausaleScarico = 'RP' AND p.rowid ="
            " (SELECT MIN(rowid) FROM Produttori WHERE Codice = s.IdSansificio)"
            " LEFT JOIN Sansifici f ON s.CausaleScarico = 'CS' AND f.rowid ="
            " (SELECT MIN(rowid) FROM Sansifici WHERE Codice = s.IdSansificio)"
            " LEFT JOIN \"Clienti Esterni\" c ON COALESCE(s.CausaleScarico, '') NOT IN"
            " ('RP', 'CS') AND c.rowid = (SELECT MIN(rowid) FROM \"Clienti Esterni\""
            " WHERE Codice = s.IdSansificio)"
            " WHERE s.Data >= ? AND s.Data < ? ORDER BY s.Data, s.NDDT"),
        giorni);
}

Documento documentoSansaDi(const db::Statement &st)
{
    // The ascertained quantity wins when it is not zero, otherwise the declared one is used: 0 and
    // 500 give 500.
    const double accertata = numeroDi(st.value(2));
    Documento r{st.value(0),
                testoDi(st.value(1)),
                accertata != 0 ? accertata : numeroDi(st.value(3)),
                {},
                {}};
    const QString causale = testoDi(st.value(4));
    // Picks the columns of the join that the reason has selected, so these branches must follow
    // the conditions in selezioneSansa.
    if (causale == QLatin1String("RP")) {
        if (!st.value(5).isNull()) {
            r.nome = nomeSoggetto(st.value(6), st.value(7));
            r.indirizzo = testoDi(st.value(8));
        }
    } else if (causale == QLatin1String("CS")) {
        if (!st.value(9).isNull()) {
            r.nome = testoDi(st.value(10));
            r.indirizzo = testoDi(st.value(11));
        }
    } else if (!st.value(12).isNull()) {
        r.nome = testoDi(st.value(13));
        r.indirizzo = testoDi(st.value(14));
    }
    return r;
}

// One selection read a row at a time: `avanti` steps to the next row and says whether there
// is one; once the rows are over it never steps the statement again (a statement stepped past
// its end would start over).
class Cursore
{
public:
    explicit Cursore(db::Statement st)
        : m_st(std::move(st))
    {}
    bool avanti()
    {
        // The RC loop of scrivi goes on asking an ended section while the others still have rows;
        // this test answers those calls without touching the statement.
        if (m_finito)
            return false;
        m_finito = !m_st.next();
        return !m_finito;
    }
    // The current row, to be read after avanti() has returned true and before the next call.
    const db::Statement &riga() const { return m_st; }

private:
    db::Statement m_st;
    bool m_finito = false;
};

} // namespace

DatiRC leggiRC(db::Database &db, const QDate &dal, const QDate &al)
{
    // The upper bound is the day after `al`, and the queries compare with "less than", so a date
    // with a time on the last day is included.
    const QVariantList giorni{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    DatiRC d;
    {
        // Each selection has a block of its own, so one statement is gone before the next is
        // opened. The four lists are independent: the same index in two of them does not mean the
        // same lot.
        db::Statement st = selezioneIngressi(db, giorni);
        while (st.next())
            d.ingressi.push_back(ingressoDi(st));
    }
    {
        db::Statement st = selezioneMoliture(db, giorni);
        while (st.next())
            d.moliture.push_back(molitoDi(st));
    }
    {
        db::Statement st = selezioneOlio(db, giorni);
        while (st.next())
            d.olio.push_back(documentoOlioDi(st));
    }
    {
        db::Statement st = selezioneSansa(db, giorni);
        while (st.next())
            d.sansa.push_back(documentoSansaDi(st));
    }
    return d;
}

QStringList intestazioneRC(const DatiRegistri::Frantoio &f, const QString &foglio)
{
    // The mill's data stop before the bar at 79 (75 positions from column 4).
    const int stanza = 75;
    // As long as "FRANTOIO OLEARIO : " (19 characters), so the address and the place line up under
    // the mill's name.
    const QString rientro(19, QLatin1Char(' '));
    QStringList r;
    r << Stampa::Condensato << regola({2, 219});
    r << Posa()
             .a(2, QStringLiteral("|"))
             .a(4, cella(QStringLiteral("FRANTOIO OLEARIO : ") + f.ragioneSociale, stanza))
             .a(79, QStringLiteral("| D.M. "))
             .a(219, QStringLiteral("|"))
             .testo();
    // The tax number's piece is cut to 140 characters, columns 79 to 218, which leaves column 219
    // to the closing bar.
    r << Posa()
             .a(2, QStringLiteral("|"))
             .a(4, cella(rientro + f.indirizzo, stanza))
             .a(79, cella(QStringLiteral("| C.F. /P.IVA ") + f.piva, 140))
             .a(219, QStringLiteral("|"))
             .testo();
    r << Posa()
             .a(2, QStringLiteral("|"))
             .a(4, cella(rientro + luogo(f), stanza))
             .a(79, QStringLiteral("| PAGINA N. ") + foglio)
             .a(219, QStringLiteral("|"))
             .testo();
    // The bars at 79 and 130 part the three sections titled below: olives in, milling, and
    // products out.
    r << regola({2, 79, 130, 219});
    r << Posa()
             .a(2, QStringLiteral("|"))
             .a(29, QStringLiteral("ENTRATA OLIVE NEL FRANTOIO"))
             .a(79, QStringLiteral("|"))
             .a(97, QStringLiteral("LAVORAZIONE OLIVE"))
             .a(130, QStringLiteral("|"))
             .a(160, QStringLiteral("USCITA PRODOTTI DAL FRANTOIO"))
             .a(219, QStringLiteral("|"))
             .testo();
    r << regolaRC();
    // Three heading lines of 17 cells each. The cells must keep the order of BarreRC, as celle
    // places them by position; an empty text stands for a cell without a title on that line.
    const QStringList titoli[3] = {
        {QStringLiteral("NUMERO"), QString(), QStringLiteral("DOCUM."), QStringLiteral("PARTITA"),
         QStringLiteral("Q.TA' GIORN"), QStringLiteral("PROPRIETARIO E/O PROD.DELLE OLIVE"),
         QString(), QStringLiteral("  OLIVE  "), QStringLiteral(" Q.TA'GIORN."),
         QStringLiteral("  OLIO  "), QStringLiteral("  SANSA  "), QString(),
         QStringLiteral("DOCUM."), QStringLiteral(" OLIO "),
         QStringLiteral("  DESTINATARIO DELL'OLIO   "), QStringLiteral("  SANSA  "),
         QStringLiteral("           SEDE            ")},
        {QStringLiteral("  DI"), QStringLiteral("  DATA"), QString(), QString(),
         QStringLiteral("  ENTRATA"), QString(), QStringLiteral("  DATA  "),
         QStringLiteral("TRITURATE"), QStringLiteral("OLIVE MOLITE"), QStringLiteral("OTTENUTO"),
         QStringLiteral("OTTENUTA"), QStringLiteral("  DATA  "), QString(), QString(), QString(),
         QString(), QString()},
        {QStringLiteral("ORDINE"), QString(), QStringLiteral("  N."), QStringLiteral("  KG."),
         QStringLiteral("    KG."), QStringLiteral("  CODICE FISCALE O PARTITA IVA"), QString(),
         QStringLiteral("   KG.   "), QStringLiteral("     KG.   "), QStringLiteral("   KG.  "),
         QStringLiteral("   KG.  "), QString(), QStringLiteral("  N.  "), QStringLiteral("  KG. "),
         QStringLiteral("        RESIDENZA          "), QStringLiteral("   KG.   "),
         QStringLiteral(" DESTINATARIO DELLA SANSA  ")}};
    for (const QStringList &t : titoli)
        r << celle(BarreRC, t);
    r << regolaRC();
    return r;
}

namespace {

// The RC/CZ layout, fed one row of each section at a time: the first page, the rows, page
// breaks every `righePagine` rows with the running totals, the totals at the end.
class ImpaginazioneRC
{
public:
    ImpaginazioneRC(const DatiRegistri::Frantoio &frantoio, const Opzioni &o, Uscita uscita)
        : m_o(o)
        , m_uscita(std::move(uscita))
        , m_numero(o.primo)
    {
        // Building the object already writes the first page, so the output must be ready to take
        // lines before that.
        primaPagina(m_uscita, o.definitiva, intestazioneRC(frantoio));
    }

    // One row of the register: the intake, the milled lot and the document of its place, each
    // missing once its section is over.
    void riga(const Ingresso *e, const Molito *m, const Documento *olio, const Documento *sansa)
    {
        TotaliRC &t = m_t;
        // The break is made when a further row arrives, not when the page fills up: with 50 rows a
        // page, 100 rows make one break, before row 51. The heading is not repeated after it.
        if (m_sullaPagina == m_o.righePagine) {
            m_uscita(rigaTotaliRC(t));
            m_uscita(regolaRC());
            m_uscita(Stampa::FineModulo);
            m_sullaPagina = 0;
        }
        // A row takes three printed lines: the middle one holds the number, dates and quantities,
        // the outer ones the names, tax code and addresses.
        std::array<QString, 17> l1, l2, l3;
        l2[0] = cellaOrdine(m_numero);
        // Dashes part the name above from the tax code below, and likewise the two lines of the
        // oil recipient; they are printed even when those cells are empty.
        l2[5] = QString(stanzaRC(5), QLatin1Char('-'));
        l2[14] = QString(stanzaRC(14), QLatin1Char('-'));
        if (e) {
            l2[1] = dataBreve(e->dataEntrata);
            l2[2] = destra(6, cella(e->pesata, 6));
            l2[3] = destra(7, n(e->kgOlive));
            // The cell shows the quantity with its decimals while the sum takes its whole part, so
            // two intakes of 100,5 add up to 200.
            t.entrate += interi(e->kgOlive);
            t.progressivoEntrate = destra(11, QString::number(t.entrate));
            l2[4] = t.progressivoEntrate;
            l1[5] = cella(e->nome, stanzaRC(5));
            l3[5] = cella(e->cfPiva, stanzaRC(5));
        } else {
            // Only the text is cleared; the sum itself is kept, so the totals line still shows the
            // amount with its running figure blank.
            t.progressivoEntrate.clear();
        }
        if (m) {
            l2[6] = dataBreve(m->dataMolitura);
            l2[7] = destra(9, n(m->kgOlive));
            t.molite += interi(m->kgOlive);
            t.progressivoMolite = destra(12, QString::number(t.molite));
            l2[8] = t.progressivoMolite;
            l2[9] = destra(8, n(m->kgOlio));
            l2[10] = destra(9, n(m->sansa));
            t.olio += interi(m->kgOlio);
            t.sansa += interi(m->sansa);
        } else {
            t.progressivoMolite.clear();
        }
        // Both kinds of document share the date and number cells, so a row holds one of them; oil
        // would win if both were passed.
        if (olio) {
            l2[11] = dataBreve(olio->data);
            l2[12] = destra(6, olio->numero);
            l2[13] = destra(6, n(olio->quantita));
            l1[14] = cella(olio->nome, stanzaRC(14));
            l3[14] = cella(olio->indirizzo, stanzaRC(14));
            t.olioUscito += interi(olio->quantita);
        } else if (sansa) {
            l2[11] = dataBreve(sansa->data);
            l2[12] = destra(6, sansa->numero);
            l2[15] = destra(9, n(sansa->quantita));
            // The address goes above and the name below, the reverse of the oil recipient, as the
            // column's heading has SEDE on its first line and DESTINATARIO on its third.
            l1[16] = cella(sansa->indirizzo, stanzaRC(16));
            l3[16] = cella(sansa->nome, stanzaRC(16));
            t.sansaUscita += interi(sansa->quantita);
        }
        m_uscita(celle(BarreRC, l1.data(), qsizetype(l1.size())));
        m_uscita(celle(BarreRC, l2.data(), qsizetype(l2.size())));
        m_uscita(celle(BarreRC, l3.data(), qsizetype(l3.size())));
        m_uscita(regolaRC());
        ++m_numero;
        ++m_sullaPagina;
    }

    // The totals; the number after the last row.
    qint64 fine()
    {
        // The totals are written even when no row was fed. The returned number is the first one
        // plus the rows printed: starting at 101, 20 rows return 121.
        m_uscita(rigaTotaliRC(m_t));
        m_uscita(regolaRC());
        return m_numero;
    }

private:
    Opzioni m_o;
    Uscita m_uscita;
    TotaliRC m_t;
    qint64 m_numero;
    int m_sullaPagina = 0;
};

// Collects the lines of a layout.
Uscita inElenco(QStringList &righe)
{
    // The function keeps a reference to the list, so the list must outlive the layout that writes
    // through it.
    return [&righe](const QString &r) {
        righe << r;
    };
}

} // namespace

std::optional<Composizione> componiRC(const DatiRC &dati, const DatiRegistri::Frantoio &frantoio,
                                      const Opzioni &o, const Avanzamento &avanzamento)
{
    Composizione c;
    ImpaginazioneRC registro(frantoio, o, inElenco(c.righe));
    // Oil and pomace documents follow each other in one column group, so their counts are added,
    // while intakes and millings run beside them. With 5 intakes, 3 millings and 4 + 2 documents
    // the register has 6 rows.
    const size_t documenti = dati.olio.size() + dati.sansa.size();
    const size_t totale = std::max({dati.ingressi.size(), dati.moliture.size(), documenti});
    for (size_t i = 0; i < totale; ++i) {
        // Progress is reported at rows 0, 256, 512 and so on; an answer of false gives up the
        // lines made so far and returns no composition.
        if (avanzamento && i % 256 == 0 && !avanzamento(qint64(i), qint64(totale)))
            return std::nullopt;
        const bool olio = i < dati.olio.size();
        // Meaningful once the oil documents are over: with 3 of them, row 3 takes pomace document
        // 0. Before that the unsigned subtraction wraps round, which is why `olio` is tested first
        // below.
        const size_t iSansa = i - dati.olio.size();
        registro.riga(i < dati.ingressi.size() ? &dati.ingressi[i] : nullptr,
                      i < dati.moliture.size() ? &dati.moliture[i] : nullptr,
                      olio ? &dati.olio[i] : nullptr,
                      !olio && iSansa < dati.sansa.size() ? &dati.sansa[iSansa] : nullptr);
    }
    c.prossimo = registro.fine();
    return c;
}

namespace {

db::Statement selezioneCS(db::Database &db, const QDate &dal, const QDate &al)
{
    // Takes just the lots in one of the two states, with the same condition as the count in
    // scrivi. The seller's code is held as text and an empty one becomes 0, so it finds a supplier
    // only if one has code 0.
    return db.query(
        QStringLiteral(
            "SELECT p.Codice, p.Cognome, p.Nome, p.PIVA, p.CF, p.Prov, m.Prov,"
            " m.OliveAcquistate, f.Codice, f.Cognome, f.Nome, f.PIVA, f.CF,"
            " m.\"Data Entrata\", m.\"Data Molitura\", m.\"Kg Olive\", m.\"Kg Olio\","
            " m.OlioAcquistato, m.Sansa, m.\"Sansa Ritirata\""
            " FROM Movimenti m LEFT JOIN Produttori p ON p.rowid ="
            " (SELECT MIN(rowid) FROM Produttori WHERE Codice = m.ClienteID)"
            " LEFT JOIN Fornitori f ON f.rowid = (SELECT MIN(rowid) FROM Fornitori WHERE Codice ="
            " COALESCE(CAST(NULLIF(TRIM(m.CodVenditoreOlive), '') AS INTEGER), 0))"
            " WHERE m.Stato IN ('MOLITO', 'SCARICATO')"
            " AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?"
            " ORDER BY m.\"Data Entrata\", %1, m.NMovimento")
            .arg(NumeroPesata::ordine(QStringLiteral("m"))),
        {FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))});
}

Lotto lottoDi(const db::Statement &st)
{
    Lotto l;
    l.produttoreTrovato = !st.value(0).isNull();
    if (l.produttoreTrovato) {
        // The surname is cut to 25 characters so that part of the first name still fits into the
        // 30 of the cell.
        l.nomeProduttore = testoDi(st.value(1)).left(25) + QLatin1Char(' ') + testoDi(st.value(2));
        l.cfProduttore = partitaOCodice(st.value(3), st.value(4));
        l.provProduttore = testoDi(st.value(5));
    }
    l.prov = testoDi(st.value(6));
    // A number other than zero counts as yes, whichever value was stored for it.
    l.oliveAcquistate = numeroDi(st.value(7)) != 0;
    l.venditoreTrovato = !st.value(8).isNull();
    if (l.venditoreTrovato) {
        l.nomeVenditore = nomeSoggetto(st.value(9), st.value(10));
        l.cfVenditore = partitaOCodice(st.value(11), st.value(12));
    }
    l.dataEntrata = st.value(13);
    l.dataMolitura = st.value(14);
    l.kgOlive = numeroDi(st.value(15));
    l.kgOlio = numeroDi(st.value(16));
    l.olioAcquistato = numeroDi(st.value(17));
    l.sansa = numeroDi(st.value(18));
    // Only the exact text "SI" means that the pomace was taken back; an empty or different text
    // sends it to the mill's column.
    l.sansaRitirata = testoDi(st.value(19)) == QLatin1String("SI");
    return l;
}

} // namespace

std::vector<Lotto> leggiCS(db::Database &db, const QDate &dal, const QDate &al)
{
    // Same selection and row reader as scrivi, here gathered in a list for componiCS. Lots without
    // a producer are included; the layout skips them.
    db::Statement st = selezioneCS(db, dal, al);
    std::vector<Lotto> lotti;
    while (st.next())
        lotti.push_back(lottoDi(st));
    return lotti;
}

QString quintali(double kg)
{
    return Formato::numero(valoreQuintali(kg), MascheraQuintali);
}

QStringList intestazioneCS(const DatiRegistri::Frantoio &f, const QString &foglio)
{
    // The mill's data stop before the bar at 81 (77 positions from column 4).
    const int stanza = 77;
    const QString rientro(19, QLatin1Char(' '));
    const QString barra = QStringLiteral("|");
    QStringList r;
    r << Stampa::Condensato << regola({2, 117, 225});
    Posa terza;
    terza.a(2, barra).a(4, cella(QStringLiteral("FRANTOIO OLEARIO : ") + f.ragioneSociale, stanza));
    // A null `foglio` leaves a gap before DEL and no page number; an empty but not null text
    // already counts as a page number and prints the label.
    if (foglio.isNull())
        terza.a(81, QStringLiteral("| D.R.        DEL "));
    else
        terza.a(81, QStringLiteral("| D.R. DEL "));
    terza.a(117, QStringLiteral("| CAPACITA' LAVORATIVA ")).a(140, QStringLiteral("| POTENZIALE "));
    if (!foglio.isNull())
        terza.a(205, QStringLiteral("PAGINA N. ") + foglio);
    r << terza.a(225, barra).testo();
    r << Posa()
             .a(2, barra)
             .a(4, cella(rientro + f.indirizzo, stanza))
             .a(81, cella(QStringLiteral("| C.F. /P.IVA ") + f.piva, 36))
             .a(117, QStringLiteral("| NELLE OTTO ORE"))
             .a(140, QStringLiteral("| EFFETTIVA "))
             .a(225, barra)
             .testo();
    r << Posa().a(2, barra).a(4, cella(rientro + luogo(f), stanza)).a(225, barra).testo();
    // A cross for each column group; the groups are divided further on the second title line,
    // where 127, 184, 205 and 215 get their own crosses.
    r << regola({2, 9, 40, 58, 63, 94, 99, 117, 140, 152, 162, 173, 195, 225});
    r << Posa()
             .a(2, QStringLiteral("|NUMERO"))
             .a(9, barra)
             .a(40, QStringLiteral("| CODICE FISCALE"))
             .a(58, QStringLiteral("|PROV"))
             .a(63, QStringLiteral("|     COGNOME O NOME DELLO "))
             .a(94, QStringLiteral("|PROV"))
             .a(99, QStringLiteral("| CODICE FISCALE"))
             .a(117, QStringLiteral("|     ENTRATA OLIVE "))
             .a(140, QStringLiteral("|   DATA"))
             .a(152, QStringLiteral("|  OLIVE"))
             .a(162, QStringLiteral("|   OLIO"))
             .a(173, QStringLiteral("|  DESTINAZIONE OLIO"))
             .a(195, QStringLiteral("|            SANSA"))
             .a(225, barra)
             .testo();
    r << Posa()
             .a(2, QStringLiteral("|  DI"))
             .a(9, QStringLiteral("|COGNOME E NOME DEL PRODUTTORE"))
             .a(40, barra)
             .a(58, barra)
             .a(63, barra)
             .a(94, barra)
             .a(99, barra)
             .a(117, QStringLiteral("+---------+------------"))
             .a(140, QStringLiteral("+    DI"))
             .a(152, QStringLiteral("| MOLITE"))
             .a(162, QStringLiteral("| PRODOTTO"))
             .a(173, QStringLiteral("+----------+----------+"))
             .a(196, QStringLiteral("---------+---------+---------"))
             .a(225, QStringLiteral("+"))
             .testo();
    r << Posa()
             .a(2, QStringLiteral("|ORDINE"))
             .a(9, barra)
             .a(40, QStringLiteral("|      P.IVA"))
             .a(58, barra)
             .a(63, QStringLiteral("|    ACQUIRENTE DELLE OLIVE"))
             .a(94, barra)
             .a(99, QStringLiteral("|      P.IVA"))
             .a(117, QStringLiteral("|  DATA "))
             .a(127, QStringLiteral("|    Q.LI"))
             .a(140, QStringLiteral("| MOLITURA"))
             .a(152, QStringLiteral("| (Q.LI)"))
             .a(162, QStringLiteral("|  (Q.LI)"))
             .a(173, QStringLiteral("| REST. AL"))
             .a(184, QStringLiteral("|CEDUTO AL"))
             .a(195, barra)
             .a(205, QStringLiteral("|RITIRATA"))
             .a(215, QStringLiteral("|CEDUTO AL"))
             .a(225, barra)
             .testo();
    // The two lowest title lines differ just in the five columns from 173 on. Each text brings its
    // own bar as first character, while the bars to the left are placed by the loop.
    const auto basse = [&](const QString &a173, const QString &a184, const QString &a195,
                           const QString &a205, const QString &a215) {
        Posa p;
        for (int c : {2, 9, 40, 58, 63, 94, 99, 117, 127, 140, 152, 162})
            p.a(c, barra);
        return p.a(173, a173)
            .a(184, a184)
            .a(195, a195)
            .a(205, a205)
            .a(215, a215)
            .a(225, barra)
            .testo();
    };
    r << basse(QStringLiteral("| PROD. O "), QStringLiteral("|FRANTOIANO"),
               QStringLiteral("|PRODOTTA"), QStringLiteral("|DAL PROD."),
               QStringLiteral("|FRANT."));
    r << basse(QStringLiteral("|ACQU.Q.LI"), QStringLiteral("|  (Q.LI)"),
               QStringLiteral("| (Q.LI)"), QStringLiteral("| (Q.LI)"), QStringLiteral("| (Q.LI)"));
    r << regola(BarreCS);
    return r;
}

namespace {

// The CS layout, fed one lot at a time: the first page, a line per lot with a producer, the
// totals closing each page of `righePagine` lots.
class ImpaginazioneCS
{
public:
    ImpaginazioneCS(const DatiRegistri::Frantoio &frantoio, const Opzioni &o, Uscita uscita)
        : m_o(o)
        , m_uscita(std::move(uscita))
        , m_numero(o.primo)
    {
        // As in the RC layout, the first page goes out during construction.
        primaPagina(m_uscita, o.definitiva, intestazioneCS(frantoio));
    }

    void lotto(const Lotto &l)
    {
        // Checked before a row is written, so a register that ends with a full page gets its
        // totals from fine() and no form feed.
        if (m_sullaPagina == m_o.righePagine) {
            chiusuraCS(m_uscita, m_t);
            m_uscita(Stampa::FineModulo);
            m_sullaPagina = 0;
        }
        // A lot without a known producer is left out: it takes no line, no order number and no
        // part in the totals.
        if (!l.produttoreTrovato)
            return;
        QString nome = l.nomeProduttore, cf = l.cfProduttore;
        QString nomeAcq, provAcq, cfAcq;
        // For olives that were bought, the seller fills the producer's columns and the lot's
        // producer moves to the buyer's. When the seller is not found, the producer stays in the
        // first columns and the buyer's remain blank.
        if (l.oliveAcquistate && l.venditoreTrovato) {
            nomeAcq = l.nomeProduttore;
            provAcq = l.provProduttore;
            cfAcq = l.cfProduttore;
            nome = l.nomeVenditore;
            cf = l.cfVenditore;
        }
        const double olive = valoreQuintali(l.kgOlive);
        const double olio = valoreQuintali(l.kgOlio);
        // Without bought oil everything goes back to the producer. Otherwise the bought part is
        // left to the mill: 20.00 of oil with 500 kg bought gives 5.00 left and 15.00 returned.
        double lasciato = 0;
        double reso = olio;
        if (l.olioAcquistato != 0) {
            lasciato = valoreQuintali(l.olioAcquistato);
            // Rounded again, since subtracting two decimal values in binary can leave a tiny
            // remainder.
            reso = q2(olio - lasciato);
        }
        const double sansa = valoreQuintali(l.sansa);
        // The pomace goes whole to one of the two columns, never split.
        const double ritirata = l.sansaRitirata ? sansa : 0;
        const double ceduta = l.sansaRitirata ? 0 : sansa;
        // The order is that of the quantity columns and of the totals. The olives appear twice, as
        // taken in and as milled, because both columns show the same weight.
        const std::array<double, 8> valori{olive,    olive, olio,     reso,
                                           lasciato, sansa, ritirata, ceduta};
        QStringList celleRiga{destra(6, QString::number(m_numero)),
                              cella(nome, 30),
                              cella(cf, 17),
                              QLatin1Char(' ') + cella(l.prov, 3),
                              cella(nomeAcq, 30),
                              QLatin1Char(' ') + cella(provAcq, 3),
                              cella(cfAcq, 17),
                              dataBreve(l.dataEntrata),
                              destra(8, Formato::numero(olive, MascheraQuintali)),
                              QLatin1Char(' ') + dataBreve(l.dataMolitura)};
        // The value at index 0 is already placed before the milling date, so the loop adds the
        // other seven, which completes the 17 cells.
        for (size_t k = 1; k < valori.size(); ++k)
            celleRiga << destra(8, Formato::numero(valori[k], MascheraQuintali));
        m_uscita(celle(BarreCS, celleRiga));
        // Rounding after each addition keeps the sums equal to the printed two-decimal amounts.
        // They are not reset at a page break, so each page closes with the totals since the start.
        for (size_t k = 0; k < m_t.size(); ++k)
            m_t[k] = q2(m_t[k] + valori[k]);
        ++m_numero;
        ++m_sullaPagina;
    }

    // The totals of the last page; the number after the last row.
    qint64 fine()
    {
        // With no row since the last break there is nothing to close: those totals are already
        // printed. A register without any row therefore gets no totals, unlike the RC layout.
        if (m_sullaPagina > 0)
            chiusuraCS(m_uscita, m_t);
        return m_numero;
    }

private:
    Opzioni m_o;
    Uscita m_uscita;
    std::array<double, 8> m_t{};
    qint64 m_numero;
    int m_sullaPagina = 0;
};

} // namespace

std::optional<Composizione> componiCS(const std::vector<Lotto> &lotti,
                                      const DatiRegistri::Frantoio &frantoio, const Opzioni &o,
                                      const Avanzamento &avanzamento)
{
    Composizione c;
    ImpaginazioneCS registro(frantoio, o, inElenco(c.righe));
    for (size_t i = 0; i < lotti.size(); ++i) {
        // Progress counts the lots read, including those the layout skips, so it can run ahead of
        // the order numbers.
        if (avanzamento && i % 256 == 0 && !avanzamento(qint64(i), qint64(lotti.size())))
            return std::nullopt;
        registro.lotto(lotti[i]);
    }
    c.prossimo = registro.fine();
    return c;
}

Scrittura scrivi(db::Database &db, Tipo tipo, const QDate &dal, const QDate &al, const Opzioni &o,
                 const Stampa::ImpostazioniStampa &imp, const Avanzamento &avanzamento)
{
    Scrittura esito;
    const QVariantList giorni{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    const auto conta = [&](const QString &sql) {
        return db.scalar(sql, giorni).toLongLong();
    };
    // For CS the count needs the state condition of selezioneCS; for RC and CZ it must do without
    // it, as selezioneMoliture does.
    const qint64 molite = conta(
        QStringLiteral(
            "SELECT COUNT(*) FROM Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
            "%1")
            .arg(tipo == Tipo::CS ? QStringLiteral(" AND Stato IN ('MOLITO', 'SCARICATO')")
                                  : QString()));
    qint64 totale = molite;
    if (tipo != Tipo::CS) {
        // The register is as long as its longest section, with oil and pomace documents added
        // together. The numbered placeholders let both inner counts use the same two dates.
        totale = std::max({molite,
                           conta(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE"
                                                " \"Data Entrata\" >= ? AND \"Data Entrata\" < ?")),
                           conta(QStringLiteral("SELECT (SELECT COUNT(*) FROM DDTSCARICO WHERE"
                                                " Data >= ?1 AND Data < ?2) + (SELECT COUNT(*)"
                                                " FROM DDTScaricoSansa WHERE Data >= ?1 AND"
                                                " Data < ?2)"))});
    }
    // Decided from the counts before the file is opened, so an empty period writes nothing.
    if (totale == 0) {
        esito.stato = Scrittura::Stato::Vuoto;
        return esito;
    }
    const DatiRegistri::Frantoio frantoio = InfoFrantoio::leggi(db);
    Stampa::FileStampaInScrittura file(imp);
    if (!file.apri()) {
        esito.stato = Scrittura::Stato::NonScritto;
        return esito;
    }
    const Uscita uscita = [&file](const QString &r) {
        file.riga(r);
    };
    // Every selection is read a row at a time as the layout needs it, each line written as it
    // is made: nothing of the period is held beyond the row being laid out.
    qint64 fatti = 0;
    // Asks on the first row and then every 256th, before the row is laid out. On a refusal the
    // callers return at once, without reaching chiudi, and the result keeps the state it was
    // created with.
    const auto continua = [&] {
        const bool avanti = !avanzamento || fatti % 256 != 0 || avanzamento(fatti, totale);
        ++fatti;
        return avanti;
    };
    if (tipo == Tipo::CS) {
        ImpaginazioneCS registro(frantoio, o, uscita);
        Cursore lotti(selezioneCS(db, dal, al));
        while (lotti.avanti()) {
            if (!continua())
                return esito;
            registro.lotto(lottoDi(lotti.riga()));
        }
        esito.prossimo = registro.fine();
    } else {
        ImpaginazioneRC registro(frantoio, o, uscita);
        // The four selections stay open together and advance in step, one row each for every row
        // of the register.
        Cursore ingressi(selezioneIngressi(db, giorni));
        Cursore moliture(selezioneMoliture(db, giorni));
        Cursore olio(selezioneOlio(db, giorni));
        Cursore sansa(selezioneSansa(db, giorni));
        std::optional<Ingresso> e;
        std::optional<Molito> m;
        std::optional<Documento> d;
        for (;;) {
            // Emptied on each turn, so that a section that has ended does not repeat its last row.
            e.reset();
            m.reset();
            d.reset();
            if (ingressi.avanti())
                e = ingressoDi(ingressi.riga());
            if (moliture.avanti())
                m = molitoDi(moliture.riga());
            // Pomace is not read until the oil documents are over, which gives the same order as
            // componiRC: all the oil, then all the pomace.
            bool diOlio = olio.avanti();
            if (diOlio)
                d = documentoOlioDi(olio.riga());
            else if (sansa.avanti())
                d = documentoSansaDi(sansa.riga());
            // Ends when all three groups are empty in the same turn, so the shorter ones leave
            // blanks beside the longest. Tested before the progress call, so the empty turn is not
            // counted.
            if (!e && !m && !d)
                break;
            if (!continua())
                return esito;
            // `d` holds either kind of document; `diOlio` tells which column group it belongs to.
            registro.riga(e ? &*e : nullptr, m ? &*m : nullptr, diOlio ? &*d : nullptr,
                          !diOlio && d ? &*d : nullptr);
        }
        esito.prossimo = registro.fine();
    }
    // A failure on closing counts as not written, even though every row was passed to the file.
    esito.stato = file.chiudi() ? Scrittura::Stato::Scritta : Scrittura::Stato::NonScritto;
    return esito;
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    // The register's print code is applied over the current settings and the current printer; just
    // the preview mode is the caller's choice.
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(CodiceStampa, Stampa::ImpostazioniCorrenti(),
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

Esito stampa(db::Database &db, const Scelte &s, const ContestoParametri &parametri,
             const Stampa::ImpostazioniStampa &imp, const Avanzamento &avanzamento)
{
    Esito e;
    // Both days must be valid and within the season; the first that fails ends the print with the
    // same warning.
    for (const QString &giorno : {s.dal, s.al}) {
        if (!FUNZIONI::DataValida(giorno) || !FUNZIONI::DataInCampagna(giorno, parametri)) {
            Messaggi::corrente().avviso(QStringLiteral("Data non valida"));
            return e;
        }
    }
    // A legal order number is a whole number from 1.
    const std::optional<double> primo = Formato::leggiNumero(s.numeroOrdine);
    // Rejects text, fractions and values below 1. Up to 1e15 a double still holds each whole
    // number exactly, so the conversion to qint64 loses nothing.
    if (!primo || *primo < 1 || *primo != std::trunc(*primo) || *primo > 1e15) {
        Messaggi::corrente().avviso(QStringLiteral("Numero d'ordine non valido"));
        return e;
    }
    e.primo = static_cast<qint64>(*primo);
    const QDate dal = Formato::leggiData(s.dal);
    const QDate al = Formato::leggiData(s.al);
    const Opzioni o{s.definitiva, e.primo, s.righePagine, {}};
    const Scrittura w = scrivi(db, s.tipo, dal, al, o, imp, avanzamento);
    // Taken over whatever the outcome, so a caller should look at the state before using the
    // number.
    e.prossimo = w.prossimo;
    switch (w.stato) {
    case Scrittura::Stato::Vuoto:
        e.stato = Esito::Stato::Vuota;
        Messaggi::corrente().avviso(
            s.tipo == Tipo::CS ? QStringLiteral("Nessun movimento da stampare")
                               : QStringLiteral("Nessun movimento da stampare alla data indicata"));
        return e;
    case Scrittura::Stato::Annullata:
        e.stato = Esito::Stato::Annullata;
        return e;
    case Scrittura::Stato::NonScritto:
        e.stato = Esito::Stato::NonInviata;
        return e;
    // The one state that goes on to sending; the others have returned above.
    case Scrittura::Stato::Scritta:
        break;
    }
    e.stato = Stampa::InviaStampa(imp) ? Esito::Stato::Inviata : Esito::Stato::NonInviata;
    return e;
}

std::optional<qint64> contatore(db::Database &db)
{
    // Reads the row with the lowest rowid, the same one that memorizza updates. No row at all
    // gives an empty result, which is kept apart from a stored 0.
    db::Statement st = db.query(
        QStringLiteral("SELECT RegistroProvvisorio FROM Progressivi ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return std::nullopt;
    return static_cast<qint64>(numeroDi(st.value(0)));
}

QString numeroProposto(db::Database &db)
{
    const std::optional<qint64> c = contatore(db);
    // Proposes 1 when there is no counter row or when it holds zero or less, since stampa refuses
    // numbers below 1.
    return c && *c > 0 ? QString::number(*c) : QStringLiteral("1");
}

QString domandaMemorizza(qint64 prossimo)
{
    // `prossimo` is the number after the last printed row, the one offered for storing.
    return QStringLiteral("La stampa definitiva è stata eseguita correttamente, memorizzare il "
                          "numero d'ordine ") +
           QString::number(prossimo) + QStringLiteral(" per la prossima stampa?");
}

Memorizzazione memorizza(db::Database &db, std::optional<qint64> letto, qint64 prossimo)
{
    Memorizzazione m;
    try {
        // An immediate transaction takes the write lock at once, so no other workstation can
        // change the counter between the reading below and the update.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        const std::optional<qint64> ora = contatore(db);
        // `letto` is the counter as the caller read it earlier. If it has changed since, this
        // number was worked out from an old start and is not stored; a missing row and a stored 0
        // count as different.
        if (ora != letto) {
            m.messaggio = QStringLiteral("Un'altra postazione ha memorizzato nel frattempo il "
                                         "numero d'ordine ") +
                          QString::number(ora.value_or(0)) +
                          QStringLiteral(": il numero non è stato cambiato, controllare il numero "
                                         "d'ordine prima della prossima stampa definitiva.");
            return m;
        }
        // The stored number can only grow: with 120 stored, a reprint that ends at 101 changes
        // nothing and reports why.
        if (prossimo <= ora.value_or(0)) {
            m.messaggio = QStringLiteral("Il numero d'ordine memorizzato (") +
                          QString::number(*ora) +
                          QStringLiteral(") è già successivo a questa stampa: il numero non è "
                                         "stato cambiato.");
            return m;
        }
        // Updates the row that contatore reads, or creates it when the table is empty.
        if (ora)
            db.execute(QStringLiteral("UPDATE Progressivi SET RegistroProvvisorio = ? WHERE rowid"
                                      " = (SELECT MIN(rowid) FROM Progressivi)"),
                       {prossimo});
        else
            db.execute(QStringLiteral("INSERT INTO Progressivi (RegistroProvvisorio) VALUES (?)"),
                       {prossimo});
        tx.commit();
        // Set after the commit has returned, so a commit that throws does not report the number as
        // stored.
        m.memorizzato = true;
    } catch (const db::DbError &e) {
        // A database error becomes a message for the user with its reason, and does not reach the
        // caller as an exception.
        m.messaggio = Messaggi::conMotivo(
            QStringLiteral("Impossibile memorizzare il numero d'ordine"), ErroriDatabase::Testo(e));
    }
    return m;
}

} // namespace RegistroProvvisorio
