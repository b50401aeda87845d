/*
 * Prepares what a milling starts from: the oil categories, the producer's weighings with those of
 * the lot ticked, and the values proposed for the lot. Proponi() combines the lot's context, the
 * general settings, the chosen line's settings and, when enabled, the month's yield range. A
 * proposal whose source gives nothing keeps a default, so one missing value does not stop the
 * others.
 */
#include "milling/AperturaMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "lots/LineeLavorazione.h"

#include <exception>

namespace AperturaMolitura {

QList<Categoria> Categorie(db::Database &db, bool sansificio)
{
    return CategorieOlio::Elenco(db, sansificio);
}

// Lists the producer's weighings not yet milled together with all those of the lot, milled or not,
// so reopening a milled lot still shows its own. A missing `Molito` counts as not milled.
QList<Molitura::Pesata> Pesate(db::Database &db, qint64 produttore, qint64 nMovimento)
{
    QList<Molitura::Pesata> pesate;
    db::Statement st =
        db.query(QStringLiteral("SELECT rowid, Nmovimento, NPesata, \"Data Entrata\", \"Kg Olive\" "
                                "FROM Movimenti_Carico WHERE (COALESCE(Molito, 0) = 0 AND "
                                "CodProduttore = ?) OR Nmovimento = ? ORDER BY rowid"),
                 {produttore, nMovimento});
    while (st.next()) {
        Molitura::Pesata p;
        p.rowid = st.value(0).toLongLong();
        p.nMovimento = st.value(1).toLongLong();
        p.nPesata = st.value(2);
        p.dataEntrata = st.value(3);
        p.kgOlive = st.value(4).toDouble();
        // The lot's own weighings start ticked; the producer's other open ones are offered
        // unticked.
        p.spuntata = p.nMovimento == nMovimento;
        pesate.append(p);
    }
    return pesate;
}

QString KgSpuntati(const QList<Molitura::Pesata> &pesate)
{
    double kg = 0;
    // Unticked weighings add nothing: 120 ticked, 80 unticked and 50 ticked give 170.
    for (const Molitura::Pesata &p : pesate)
        kg += p.spuntata ? p.kgOlive : 0;
    return Formato::testoNumero(kg);
}

namespace {

// Reads a flag that may be missing: Null counts as false.
bool vero(const QVariant &v)
{
    return !v.isNull() && v.toBool();
}

// The highest oil type marked as the default, or nothing.
std::optional<int> tipoPredefinito(const ContestoLotto &contesto)
{
    std::optional<int> tipo;
    // The loop does not stop at the first match, so with types 1 and 3 both marked the result is
    // 3.
    for (int i = 0; i <= 5; ++i)
        if (vero(contesto.tipoOlio(QStringLiteral("Standard%1").arg(i))))
            tipo = i;
    return tipo;
}

} // namespace

std::optional<qint64> CategoriaPredefinita(const ContestoLotto &contesto,
                                           const QList<Categoria> &categorie)
{
    const auto tipo = tipoPredefinito(contesto);
    if (!tipo)
        return std::nullopt;
    // The type's number serves as the position looked up in `categorie`, so the list must be the
    // one loaded for a mill, as Proponi() does.
    return CategorieOlio::PerPosizione(categorie, *tipo);
}

Proposte Proponi(db::Database &db, const ContestoLotto &contesto,
                 const ContestoParametri &parametri, const LineaMolitura::Linea &linea,
                 const QDate &dataLavoro, const LineaMolitura::Casuale &casuale)
{
    Proposte p;
    p.intestazione = contesto.rigaProduttore();
    p.produzioneFrantoio = contesto.intestazione().codice.trimmed() == QLatin1String("0");
    // A lot with ClienteID 0, or with none, is the mill's own and has no payment.
    p.pagamentoAttivo = contesto.campo(QStringLiteral("ClienteID")).toLongLong() != 0;

    // The default oil type gives the acidity and, at a mill, names the category; a pomace
    // plant proposes its crude pomace oil.
    p.acidita = QStringLiteral("5");
    if (const auto tipo = tipoPredefinito(contesto))
        p.acidita = Formato::testoNumero(FUNZIONI::ValoreNumerico(
            contesto.tipoOlio(QStringLiteral("AciditaFrom%1").arg(*tipo))));
    if (GLOBALI::ModoSansificio(parametri)) {
        p.categoria = 8;
    } else if (const auto categoria = CategoriaPredefinita(contesto, Categorie(db, false))) {
        p.categoria = *categoria;
    }

    // Set before the read because leggiLinea() throws when the line number is outside 1 to 5 or
    // the `ContaKW` row is missing; the three percentages then stay at "0" and the remaining
    // proposals are still made.
    p.sansaPerc = p.nocciolinoPerc = p.gasolioPerc = QStringLiteral("0");
    try {
        // `numeroLinea` is the digit 1 to 5, while leggiLinea() takes the index. A text that is
        // not a number converts to 0, giving index -1 and so the exception caught below.
        const auto l = LineeLavorazione::leggiLinea(db, linea.numeroLinea.toInt() - 1);
        p.sansaPerc = Formato::testoNumero(l.resaSansa);
        p.nocciolinoPerc = Formato::testoNumero(FUNZIONI::ValoreNumerico(l.resaNocciolino));
        p.gasolioPerc = Formato::testoNumero(l.consumoLTQL);
    } catch (const std::exception &) {
    }

    // Either the general setting or the producer's own flag is enough to propose cold milling.
    const bool mf = vero(parametri.valore(QStringLiteral("MolituraFreddo"))) ||
                    vero(contesto.produttore(QStringLiteral("MF")));
    p.molituraFreddo = mf ? QStringLiteral("SI") : QStringLiteral("NO");
    p.psf = vero(contesto.produttore(QStringLiteral("PSF"))) ? QStringLiteral("SI")
                                                             : QStringLiteral("NO");
    // Only the value 1 proposes "SI"; an empty field reads as 0 and gives "NO".
    p.bio = contesto.campo(QStringLiteral("TipoOlive")).toInt() == 1 ? QStringLiteral("SI")
                                                                     : QStringLiteral("NO");

    if (FUNZIONI::TestoNonNullo(parametri.valore(QStringLiteral("ResaCasuale"))) ==
        QLatin1String("SI")) {
        // The query puts only the stored month in capitals, so this name must be in capitals to
        // match.
        const QString mese = FUNZIONI::NomeMese(dataLavoro.month());
        db::Statement st =
            db.query(QStringLiteral("SELECT ResaMIN, ResaMAX FROM ResaMese WHERE UPPER(Mese) = ? "
                                    "ORDER BY rowid LIMIT 1"),
                     {mese});
        if (!st.next()) {
            // Tells the caller that the table has no row for the month; no yield is proposed in
            // that case.
            p.meseMancante = true;
        } else {
            const double basso = FUNZIONI::ValoreNumerico(st.value(0));
            const double alto = FUNZIONI::ValoreNumerico(st.value(1));
            // A bound that is empty or 0 means the month has no usable range, and `resa` is left
            // as it was.
            if (basso != 0 && alto != 0) {
                // Without a generator the lower bound is proposed. With bounds 14 and 18, a draw
                // of 0.25 gives 14 + 0.25 * 4 = 15; draws from 0 to 1 stay within the range.
                const double r = casuale ? casuale() : 0.0;
                p.resa = Formato::numero(basso + r * (alto - basso), QStringLiteral("00.00"));
            }
        }
    }
    return p;
}

} // namespace AperturaMolitura
