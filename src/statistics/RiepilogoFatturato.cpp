#include "statistics/RiepilogoFatturato.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/RiepilogoIVA.h"
#include "printing/Uscita.h"

#include <QHash>
#include <cmath>

namespace RiepilogoFatturato {

namespace {

// How one kind is read: its query gives, per row, `linee` triples (unit price, quantity, rate)
// and, when `conIvaInclusa`, then the document's VAT-included mark and the document's key.
// A kind of many lines, most of them always empty, is read in two: `sql` gives the first `linee`
// lines and the rowid, and `altre` gives all `tutte` lines and the rowid of the few rows holding
// a price on a line beyond them; the other rows' later lines have none, and add nothing.
struct Lettura
{
    QString sql;
    int linee = 1;
    bool arrotonda = false;
    bool conIvaInclusa = false;
    QString altre = {};
    int tutte = 0;
};

// The rows holding a price other than zero on a line from `dal` to `al` (`prezzo` with %1 the
// line's suffix), stated word for word as the partial index of those rows holds them, so that
// the statement reads that index alone.
QString prezziOltre(const QString &prezzo, int dal, int al)
{
    QStringList r;
    for (int i = dal; i <= al; ++i)
        r << QStringLiteral("\"%1\" <> 0").arg(prezzo.arg(i));
    return QStringLiteral(" AND (") + r.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// `linee` triples of fields named by the patterns (%1 the line's suffix).
QString campiLinee(const QStringList &suffissi, const QString &prezzo, const QString &quantita,
                   const QString &aliquota)
{
    QStringList campi;
    for (const QString &s : suffissi)
        campi << prezzo.arg(s) << quantita.arg(s) << aliquota.arg(s);
    return campi.join(QStringLiteral(", "));
}

QStringList suffissi(int dal, int al, bool primoSenzaNumero = false)
{
    QStringList r;
    for (int i = dal; i <= al; ++i)
        r << (primoSenzaNumero && i == dal ? QString() : QString::number(i));
    return r;
}

const std::vector<Lettura> &letture()
{
    static const std::vector<Lettura> l = [] {
        const QString tre = campiLinee(suffissi(1, 3, true), QStringLiteral("PREZZOU%1"),
                                       QStringLiteral("QUANTITA%1"), QStringLiteral("IVA%1"));
        const auto varie = [](int linee) {
            return campiLinee(suffissi(0, linee - 1), QStringLiteral("PREZZOU%1"),
                              QStringLiteral("QUANTITA%1"), QStringLiteral("IVA%1"));
        };
        const auto molitura = [](int linee) {
            return campiLinee(suffissi(1, linee), QStringLiteral("PrezzoU%1"),
                              QStringLiteral("Quantita%1"), QStringLiteral("Aliquota%1"));
        };
        const auto sansa = [](int linee) {
            return campiLinee(suffissi(1, linee, true), QStringLiteral("PREZZOU%1"),
                              QStringLiteral("QUANTITA%1"), QStringLiteral("IVA%1"));
        };
        const QString rowid = QStringLiteral(", rowid");
        const QString periodo = QStringLiteral(" >= ? AND %1 < ?");
        auto documenti = [&](const QString &tabella, const QString &campi, const QString &data,
                             const QString &altro = QString()) {
            return QStringLiteral("SELECT %1 FROM %2 WHERE %3%4%5")
                .arg(campi, tabella, data, periodo.arg(data), altro);
        };
        const QString daPO = QStringLiteral(" AND CodMittente = 'P0'");
        const QString aPO = QStringLiteral(" AND CodDestinatario = 'P0'");
        const QString altreVarie = prezziOltre(QStringLiteral("PREZZOU%1"), 3, 19);
        return std::vector<Lettura>{
            {documenti(QStringLiteral("DocAcquisto"), tre, QStringLiteral("DATADOC")), 3},
            {documenti(QStringLiteral("DocCessioneSansa"), tre, QStringLiteral("DATADOC")), 3},
            // A row belongs to the period of its document.
            {QStringLiteral("SELECT r.PrezzoU, r.Qta, r.Aliq, d.IvaInclusa, d.ID"
                            " FROM DocAcquistoOlioTerzi d JOIN DocAcquistoOlioTerzi_Tab r"
                            " ON r.IDDoc = d.ID WHERE d.Data >= ? AND d.Data < ?"),
             1, false, true},
            {documenti(QStringLiteral("DocAcquistoOlive"), tre, QStringLiteral("DATADOC")), 3},
            {documenti(QStringLiteral("DocVarie"), varie(3) + rowid, QStringLiteral("DataDoc"),
                       aPO),
             3, false, false,
             documenti(QStringLiteral("DocVarie"), varie(20) + rowid, QStringLiteral("DataDoc"),
                       aPO + altreVarie),
             20},
            {documenti(QStringLiteral("FattureMolitura"), molitura(2) + rowid,
                       QStringLiteral("Data")),
             2, true, false,
             documenti(QStringLiteral("FattureMolitura"), molitura(4) + rowid,
                       QStringLiteral("Data"), prezziOltre(QStringLiteral("PrezzoU%1"), 3, 4)),
             4},
            {documenti(QStringLiteral("FatturaScaricoSansa"), sansa(3) + rowid,
                       QStringLiteral("Data")),
             3, false, false,
             documenti(QStringLiteral("FatturaScaricoSansa"), sansa(20) + rowid,
                       QStringLiteral("Data"), prezziOltre(QStringLiteral("PrezzoU%1"), 4, 20)),
             20},
            // An oil sale row is chosen by its own date and follows its document's mark. The
            // few documents marked are read first, from their own index, so that the season's
            // rows (from the index of their date and amounts) each look up a short list, never
            // the documents' wide rows; a document with no mark or a zero one counts as not
            // including VAT either way.
            {QStringLiteral("WITH inclusi AS MATERIALIZED (SELECT ID, IvaInclusa FROM"
                            " FattureVenditaOlio WHERE IvaInclusa <> 0)"
                            " SELECT r.PrezzoU, r.Qta, r.Aliq, f.IvaInclusa, r.IDFattura"
                            " FROM FattureVenditaOlio_Tab r LEFT JOIN inclusi f"
                            " ON f.ID = r.IDFattura WHERE r.Data >= ? AND r.Data < ?"),
             1, false, true},
            {documenti(QStringLiteral("DocVarie"), varie(3) + rowid, QStringLiteral("DataDoc"),
                       daPO),
             3, false, false,
             documenti(QStringLiteral("DocVarie"), varie(20) + rowid, QStringLiteral("DataDoc"),
                       daPO + altreVarie),
             20},
        };
    }();
    return l;
}

// A field read as a number the way every document reads it (FUNZIONI::ValoreNumerico). Rates are
// stored as text on several kinds, and a season holds only a few different ones: each different
// text is converted once per reading, then found again by its bytes.
class Numeri
{
public:
    double operator()(const db::Statement &st, int colonna)
    {
        if (const auto n = st.numero(colonna))
            return *n;
        // Neither a number nor a text: Null (or a blob), which reads as 0.
        const auto testo = st.testoUtf8(colonna);
        if (!testo)
            return 0.0;
        for (const auto &[letto, valore] : m_testi)
            if (letto == *testo)
                return valore;
        const double valore = FUNZIONI::ValoreNumerico(st, colonna);
        // A kind whose texts are all different (none seen in practice) is converted each time
        // past a few dozen, rather than searched through a long list.
        if (m_testi.size() < 32)
            m_testi.emplace_back(testo->toByteArray(), valore);
        return valore;
    }

private:
    std::vector<std::pair<QByteArray, double>> m_testi;
};

Totali leggi(db::Database &db, const Lettura &l, const QVariantList &periodo)
{
    Totali t;
    Numeri numero;
    // A line's amount and VAT added to the sums, in the order of the rows and of their lines:
    // a line with no price, an unused one above all, has a zero amount and VAT, which leave both
    // sums as they are (they start at +0), so its other fields are not read.
    const auto aggiungi = [&](double prezzo, const auto &quantita, const auto &aliquota) {
        if (prezzo == 0)
            return;
        double imponibile = prezzo * quantita();
        if (l.arrotonda)
            imponibile = Formato::arrotonda(imponibile, 2);
        t.imponibile += imponibile;
        t.iva += imponibile * aliquota() / 100;
    };
    // The rows using lines beyond the first ones, each with all its lines' numbers, by rowid.
    QHash<qint64, std::vector<double>> estese;
    if (!l.altre.isEmpty()) {
        db::Statement st = db.query(l.altre, periodo);
        while (st.next()) {
            std::vector<double> campi(3 * l.tutte);
            for (int c = 0; c < 3 * l.tutte; ++c)
                campi[c] = numero(st, c);
            estese.insert(st.intero(3 * l.tutte).value_or(0), std::move(campi));
        }
    }
    // The rows of the documents whose prices include VAT, by document, split at the end.
    QHash<QString, std::vector<Stampa::RigaIVA>> inclusi;
    db::Statement st = db.query(l.sql, periodo);
    while (st.next()) {
        if (!estese.isEmpty()) {
            const auto e = estese.constFind(st.intero(3 * l.linee).value_or(0));
            if (e != estese.cend()) {
                const std::vector<double> &c = *e;
                for (int i = 0; i < l.tutte; ++i)
                    aggiungi(
                        c[3 * i], [&] { return c[3 * i + 1]; }, [&] { return c[3 * i + 2]; });
                continue;
            }
        }
        const bool inclusa = l.conIvaInclusa && numero(st, 3 * l.linee) != 0;
        for (int i = 0; i < l.linee; ++i) {
            const double prezzo = numero(st, 3 * i);
            if (!inclusa) {
                aggiungi(
                    prezzo, [&] { return numero(st, 3 * i + 1); },
                    [&] { return numero(st, 3 * i + 2); });
                continue;
            }
            inclusi[st.value(3 * l.linee + 1).toString()].push_back(
                {numero(st, 3 * i + 1), prezzo, numero(st, 3 * i + 2)});
        }
    }
    for (const auto &righe : std::as_const(inclusi)) {
        for (const Stampa::GruppoIVA &g : Stampa::CalcolaTotaliIVA(righe, true).gruppi) {
            t.imponibile += g.imponibile;
            t.iva += g.imposta;
        }
    }
    return t;
}

const QString Maschera = QStringLiteral("###,###,##0.00");
const QString Cornice = QStringLiteral(" +") + QString(99, QLatin1Char('-')) + QLatin1Char('+');
const QString Intestazione =
    QStringLiteral(" |            Documento             |  Tot. Imponibile  |     Tot. IVA      |"
                   "     Tot. Documento     |");

QString importo(double v, int larghezza)
{
    return Stampa::R(larghezza, Formato::numero(v, Maschera));
}

} // namespace

const std::vector<Tipo> &tipi()
{
    static const std::vector<Tipo> t = {
        {QStringLiteral("ACQUISTO OLIO DA PRODUTTORI"), false},
        {QStringLiteral("CESSIONE SANSA"), false},
        {QStringLiteral("ACQUISTO OLIO DA TERZI"), false},
        {QStringLiteral("ACQUISTO OLIVE"), false},
        {QStringLiteral("FATTURE TERZI"), false},
        {QStringLiteral("PRESTAZIONE SERVIZIO DI MOLITURA"), true},
        {QStringLiteral("VENDITA SANSA"), true},
        {QStringLiteral("VENDITA OLIO"), true},
        {QStringLiteral("FATTURE TERZI"), true},
    };
    return t;
}

std::vector<Totali> calcola(db::Database &db, const QDate &dal, const QDate &al)
{
    // Stored dates may carry a time: the day after the last one bounds the period.
    const QVariantList periodo{FUNZIONI::DataSQL(dal), FUNZIONI::DataSQL(al.addDays(1))};
    // The nine kinds are read in one read transaction: the totals of one state of the archive,
    // even while another workstation saves a document.
    db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
    std::vector<Totali> r;
    for (const Lettura &l : letture())
        r.push_back(leggi(db, l, periodo));
    lettura.commit();
    return r;
}

QStringList istruzioni()
{
    QStringList r;
    for (const Lettura &l : letture())
        r << l.sql;
    for (const Lettura &l : letture())
        if (!l.altre.isEmpty())
            r << l.altre;
    return r;
}

QStringList righe(const std::vector<Totali> &totali)
{
    QStringList r{QString(QChar(15)), QStringLiteral(" RIEPILOGO FATTURATO"), QStringLiteral(" ")};
    double ivaAcquisti = 0;
    double ivaVendite = 0;
    for (const bool vendita : {false, true}) {
        r << (vendita ? QStringLiteral(" VENDITE:") : QStringLiteral(" ACQUISTI:"))
          << QStringLiteral(" ") << Cornice << Intestazione << Cornice;
        Totali meta;
        for (size_t i = 0; i < tipi().size(); ++i) {
            if (tipi()[i].vendita != vendita)
                continue;
            const Totali &t = totali.at(i);
            meta.imponibile += t.imponibile;
            meta.iva += t.iva;
            Stampa::FoglioTesto f;
            f.vai(2) << QStringLiteral("| ") + tipi()[i].etichetta;
            f.vai(37) << QStringLiteral("|") + importo(t.imponibile, 19);
            f.vai(57) << QStringLiteral("|") + importo(t.iva, 19);
            f.vai(77) << QStringLiteral("|") + importo(t.documento(), 24);
            f.vai(102) << QStringLiteral("|");
            f.fine();
            r << f.righe();
        }
        Stampa::FoglioTesto f;
        f.vai(37) << importo(meta.imponibile, 20);
        f.vai(57) << importo(meta.iva, 20);
        f.vai(77) << importo(meta.documento(), 25);
        f.fine();
        r << Cornice << f.righe();
        (vendita ? ivaVendite : ivaAcquisti) = meta.iva;
        if (!vendita)
            r << QStringLiteral(" ");
    }
    // The balance compares the two VAT totals as printed, to the cent.
    const double acquisti = Formato::arrotonda(ivaAcquisti, 2);
    const double vendite = Formato::arrotonda(ivaVendite, 2);
    Stampa::FoglioTesto f;
    f.vai(2) << QStringLiteral("| ");
    f.vai(43);
    if (acquisti > vendite)
        f << QStringLiteral("IVA : ") + Formato::numero(acquisti - vendite, Maschera) +
                 QStringLiteral(" (a Credito)");
    else if (acquisti < vendite)
        f << QStringLiteral("IVA : ") + Formato::numero(vendite - acquisti, Maschera) +
                 QStringLiteral(" (a Debito)");
    else
        f << QStringLiteral("IVA : 0,00 ") + QStringLiteral(" (Pareggio)");
    f.vai(102) << QStringLiteral("|");
    f.fine();
    r << QStringLiteral(" ") << QStringLiteral(" ") << Cornice << f.righe() << Cornice;
    return r;
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("7,20");
    base.OrientamentoStampa = QStringLiteral("V");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QStringLiteral("CAT1:TABULATO_FATTURATO"), base,
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, const QString &dal, const QString &al,
            const Stampa::ImpostazioniStampa &imp)
{
    const QDate inizio = Formato::leggiData(dal);
    if (!inizio.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data iniziale non valida!"));
        return false;
    }
    const QDate fine = Formato::leggiData(al);
    if (!fine.isValid()) {
        Messaggi::corrente().avviso(QStringLiteral("Data finale non valida!"));
        return false;
    }
    if (!Stampa::ScriviFileStampa(righe(calcola(db, inizio, fine)), imp))
        return false;
    return Stampa::InviaStampa(imp);
}

} // namespace RiepilogoFatturato
