/*
 * Sums the fiscal receipts of a period by day and VAT rate, lays them out as fixed-width text and
 * sends them to the printer or the preview. `Stampa` drives the rest: it checks the dates, reads
 * the two main rates, passes the days from `Leggi` to `Layout`, and hands over the lines. Rates
 * are compared as exact doubles, so those of the receipts and those of the settings both go
 * through `numero`.
 */
#include "invoicing/RegistroCorrispettivi.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

#include <set>

namespace RegistroCorrispettivi {

namespace {

// Numbers may be stored as text or as numeric values. NULL and unreadable text count as 0, so an
// unfilled receipt line adds nothing to the takings.
double numero(const QVariant &v)
{
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return Formato::leggiNumero(v.toString()).value_or(0);
    return v.toDouble();
}

// A line built by columns (counted from 1).
class Riga
{
public:
    // Pads with spaces up to the column, then appends: column 13 means twelve characters before
    // the text. Calls must go from left to right, because text already past the column is neither
    // cut nor overwritten and pushes the rest of the line along.
    Riga &a(int colonna, const QString &testo)
    {
        while (m_testo.size() < colonna - 1)
            m_testo += QLatin1Char(' ');
        m_testo += testo;
        return *this;
    }
    QString testo() const { return m_testo; }

private:
    QString m_testo;
};

// Pads on the left; a text wider than the field is kept whole, so no digit is lost.
QString destra(int larghezza, const QString &t)
{
    return t.size() >= larghezza ? t : QString(larghezza - t.size(), QLatin1Char(' ')) + t;
}

QString importo(double v)
{
    return destra(14, Formato::numero(v, QStringLiteral("#0.00")));
}

} // namespace

std::vector<Giorno> Leggi(db::Database &db, const QDate &dal, const QDate &al)
{
    struct Gruppo
    {
        double imponibile = 0;
        double imposta = 0;
    };
    // Ordered maps give the days, and the rates within each day, in ascending order without
    // sorting in SQL.
    std::map<QDate, std::map<double, Gruppo>> gruppi;
    // The upper bound is the day after `al`, excluded, so that a receipt of the last day stored
    // with a time of day is still taken.
    db::Statement s = db.query(
        QStringLiteral("SELECT Data, Quantita1, Prezzo1, Aliquota1, Quantita2, Prezzo2, Aliquota2,"
                       " Quantita3, Prezzo3, Aliquota3, Quantita4, Prezzo4, Aliquota4"
                       " FROM RicevuteFiscali WHERE Data >= ? AND Data < ?"),
        {FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))});
    while (s.next()) {
        // Only the date part is kept, so receipts of different hours fall into the same day.
        const QDate giorno = QDate::fromString(s.value(0).toString().left(10), Qt::ISODate);
        auto &delGiorno = gruppi[giorno];
        // Each receipt has four lines of quantity, price and rate, placed after the date: for i =
        // 2 they are positions 7, 8 and 9. An unfilled line still creates a group at rate 0, with
        // nothing in it.
        for (int i = 0; i < 4; ++i) {
            const double imponibile = numero(s.value(1 + i * 3)) * numero(s.value(2 + i * 3));
            const double aliquota = numero(s.value(3 + i * 3));
            Gruppo &g = delGiorno[aliquota];
            g.imponibile += imponibile;
            // The rate is a percentage: 5 pieces at 20 with rate 10 give 100 taxable and 10 of
            // VAT, so 110 in that rate's column. Nothing is rounded here.
            g.imposta += aliquota * (imponibile / 100.0);
        }
    }
    std::vector<Giorno> giorni;
    for (const auto &[data, perAliquota] : gruppi) {
        Giorno g;
        g.data = data;
        for (const auto &[aliquota, gruppo] : perAliquota) {
            if (aliquota == 0)
                g.esente += gruppo.imponibile;
            else
                g.perAliquota[aliquota] += gruppo.imponibile + gruppo.imposta;
        }
        giorni.push_back(std::move(g));
    }
    return giorni;
}

QStringList Layout(const std::vector<Giorno> &giorni, const QString &ivaSansaNormale,
                   const QString &ivaNormale)
{
    // An empty setting becomes rate 0. `Leggi` puts rate 0 under `esente`, so that setting's
    // column is still printed, with zero amounts.
    const double r1 = numero(ivaSansaNormale);
    const double r2 = numero(ivaNormale);
    // The set keeps each further rate once and in ascending order, which is also the order of the
    // columns.
    std::set<double> altre;
    for (const Giorno &g : giorni)
        for (const auto &[aliquota, importoGiorno] : g.perAliquota)
            if (aliquota != r1 && aliquota != r2)
                altre.insert(aliquota);
    const int nAltre = int(altre.size());
    // Each further rate widens the table by 20 characters. With one such rate the exempt column
    // moves from 73 to 93 and the closing bar from 93 to 113. The rule grows by the same step, so
    // that its last "+" falls under the closing bar; these widths must change together.
    const int colonnaEsente = 73 + 20 * nAltre;
    const int chiusura = 93 + 20 * nAltre;
    const QString regola =
        Riga()
            .a(2, QStringLiteral("+") + QString(90 + 20 * nAltre, QLatin1Char('-')) +
                      QStringLiteral("+"))
            .testo();

    QStringList righe;
    righe << QString(QChar(15));
    righe << Riga().a(2, QStringLiteral("REGISTRO CORRISPETTIVI")).testo();
    righe << QStringLiteral(" ");
    righe << regola;
    Riga intestazione;
    intestazione.a(2, QStringLiteral("|   Data"))
        .a(13, QStringLiteral("|    Corr Giorn"))
        .a(33, QStringLiteral("|      IVA ") + destra(2, ivaSansaNormale))
        .a(53, QStringLiteral("|      IVA ") + destra(2, ivaNormale));
    int c = 73;
    for (double a : altre) {
        intestazione.a(c, QStringLiteral("|      IVA ") + destra(2, Formato::testoNumero(a)));
        c += 20;
    }
    intestazione.a(colonnaEsente, QStringLiteral("|        ES")).a(chiusura, QStringLiteral("|"));
    righe << intestazione.testo() << regola;

    // One amount per column: the two settings' rates, the further rates, the exempt one.
    const int colonne = 3 + nAltre;
    std::vector<double> totali(size_t(colonne), 0.0);
    // Writes one row from one amount per column; the takings in front are the sum of those
    // amounts. Days and totals share it, so `importi` must follow the column order of `colonnaDi`,
    // with the exempt amount last.
    auto scriviRiga = [&](const QString &prima, const std::vector<double> &importi) {
        double somma = 0;
        for (double v : importi)
            somma += v;
        Riga r;
        r.a(2, prima).a(13, QStringLiteral("|") + importo(somma));
        int col = 33;
        for (double v : importi) {
            r.a(col, QStringLiteral("|") + importo(v));
            col += 20;
        }
        r.a(chiusura, QStringLiteral("|"));
        righe << r.testo();
    };
    auto colonnaDi = [&](double aliquota) {
        if (aliquota == r1)
            return 0;
        if (aliquota == r2)
            return 1;
        // The rate is always found, since `altre` was filled from the same days. With further
        // rates 5 and 22, rate 22 is at distance 1 and goes to index 3.
        return 2 + int(std::distance(altre.begin(), altre.find(aliquota)));
    };
    // A period without receipts still prints one row, undated and with zero amounts.
    if (giorni.empty())
        scriviRiga(QStringLiteral("|"), totali);
    for (const Giorno &g : giorni) {
        std::vector<double> importi(size_t(colonne), 0.0);
        for (const auto &[aliquota, v] : g.perAliquota)
            importi[size_t(colonnaDi(aliquota))] += v;
        importi.back() += g.esente;
        scriviRiga(QStringLiteral("|") + Formato::data(g.data), importi);
        // The totals add the unrounded amounts, not the figures as printed.
        for (int i = 0; i < colonne; ++i)
            totali[size_t(i)] += importi[size_t(i)];
    }
    righe << regola;
    scriviRiga(QStringLiteral("| Totali"), totali);
    righe << regola;
    return righe;
}

// The initial date is checked first, so only one message is given even when both are unreadable.
QString Controlla(const QString &dal, const QString &al)
{
    if (!Formato::leggiData(dal).isValid())
        return QStringLiteral("Data iniziale non valida!");
    if (!Formato::leggiData(al).isValid())
        return QStringLiteral("Data finale non valida!");
    return {};
}

bool Stampa(db::Database &db, const QString &dal, const QString &al, bool anteprima)
{
    // Checked before any query, because the date arithmetic in `Leggi` needs valid dates.
    const QString errore = Controlla(dal, al);
    if (!errore.isEmpty()) {
        Messaggi::corrente().avviso(errore);
        return false;
    }
    QString ivaSansaNormale;
    QString ivaNormale;
    {
        db::Statement s = db.query(QStringLiteral(
            "SELECT \"Iva sansa normale\", \"Iva Normale\" FROM Parametri ORDER BY rowid LIMIT 1"));
        // Without a settings row both texts stay empty and count as rate 0 in `Layout`.
        if (s.next()) {
            ivaSansaNormale = s.value(0).toString();
            ivaNormale = s.value(1).toString();
        }
    }
    const QStringList righe = Layout(Leggi(db, Formato::leggiData(dal), Formato::leggiData(al)),
                                     ivaSansaNormale, ivaNormale);
    ::Stampa::ImpostazioniStampa proprie = ::Stampa::ImpostazioniCorrenti();
    proprie.DimensioneFont = QStringLiteral("7,20");
    proprie.OrientamentoStampa = QStringLiteral("V");
    ::Stampa::ImpostazioniStampa imp =
        ::Stampa::ImpostaStampa(QStringLiteral("CAT1:TABULATO_FATTURATO"), proprie);
    // Set after the print code's settings are resolved, so that the caller's choice of preview
    // prevails over them.
    imp.ModoAnteprima = anteprima;
    // The register is a text layout: a graphical way prints it as text.
    if (imp.TipoStampa == QLatin1String("GRAFICA"))
        imp.TipoStampa = QStringLiteral("TESTO");
    // The lines must be written before they can be sent; if writing fails, nothing is sent.
    if (!::Stampa::ScriviFileStampa(righe, imp))
        return false;
    return ::Stampa::InviaStampa(imp);
}

} // namespace RegistroCorrispettivi
