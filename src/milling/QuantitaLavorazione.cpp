#include "milling/QuantitaLavorazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "lots/ElencoLotti.h"
#include "lots/LineeLavorazione.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <charconv>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <tuple>

namespace QuantitaLavorazione {

namespace {

const QString MascheraIntera = QStringLiteral("###,###,###");
const QString MascheraAcqua = QStringLiteral("###,###,###.##");
const QString MascheraIncasso = QStringLiteral("###,###,##0.0");

QDate dataCampo(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Stored dates read "yyyy-MM-dd", possibly followed by a time: read the digits directly,
    // this runs twice for every lot of the month.
    const QString t = v.toString();
    if (t.size() < 10 || t[4] != QLatin1Char('-') || t[7] != QLatin1Char('-'))
        return {};
    int parti[3] = {0, 0, 0};
    const int inizio[3] = {0, 5, 8}, lunghezza[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = inizio[p]; i < inizio[p] + lunghezza[p]; ++i) {
            const char16_t c = t[i].unicode();
            if (c < u'0' || c > u'9')
                return {};
            parti[p] = parti[p] * 10 + (c - u'0');
        }
    return QDate(parti[0], parti[1], parti[2]);
}

// The five lines' settings the diesel needs; with no readable settings no line counts as a
// diesel line, and the month is computed all the same.
std::optional<std::array<LineeLavorazione::ImpostazioniLinea, LineeLavorazione::NumeroLinee>>
lineeGasolio(db::Database &db)
{
    try {
        return LineeLavorazione::leggiLinee(db);
    } catch (const LineeLavorazione::RigaMancante &) {
        return std::nullopt;
    }
}

// The running values of one day, each kept as the number its masked text would show.
struct SommeGiorno
{
    std::array<double, NumeroCampi> v{};
    std::array<bool, NumeroCampi> usato{};
    bool molito = false;
};

using Linee =
    std::optional<std::array<LineeLavorazione::ImpostazioniLinea, LineeLavorazione::NumeroLinee>>;

// The days' sums of the month read lot by lot, in the lots' order, every addition rounded as
// the mask rounds: the result of adding text to text, without formatting and reading back a
// text per lot.
void leggiLotti(db::Database &db, const QString &dal, const QString &finoA,
                const QString &condizioneLinea, const QVariantList &parametriLinea,
                const Linee &linee, const std::function<int(const QDate &)> &indice,
                std::vector<SommeGiorno> &somme)
{
    using Somme = SommeGiorno;
    const auto somma = [](Somme &s, Campo c, double valore) {
        s.v[size_t(c)] = valore;
        s.usato[size_t(c)] = true;
    };
    // A number kept as a plain text (fifteen significant digits) and read back.
    const auto comeTesto = [](double x) {
        char buf[32];
        const auto fine = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 15);
        double letto = 0;
        std::from_chars(buf, fine.ptr, letto);
        return letto;
    };
    db::Statement st = db.query(
        QStringLiteral("SELECT Stato, \"Data Entrata\", \"Data Molitura\", LINEA, \"Kg Olive\","
                       " \"Kg Olio\", Sansa, AcqueReflue, Plus, ModelloF, Consumo FROM Movimenti"
                       " WHERE ((\"Data Molitura\" >= ? AND \"Data Molitura\" < ?)"
                       " OR (\"Data Entrata\" >= ? AND \"Data Entrata\" < ?))") +
            condizioneLinea + QStringLiteral(" ORDER BY NMovimento"),
        QVariantList{dal, finoA, dal, finoA} + parametriLinea);
    while (st.next()) {
        const double kgOlive = FUNZIONI::ValoreNumerico(st.value(4));
        const QString stato = FUNZIONI::TestoNonNullo(st.value(0));
        if (stato == QLatin1String("MOLITO") || stato == QLatin1String("SCARICATO")) {
            const int i = indice(dataCampo(st.value(2)));
            if (i >= 0) {
                Somme &s = somme[size_t(i)];
                const auto &v = s.v;
                s.molito = true;
                somma(s, KgOliveMolite,
                      Formato::arrotondaComeFormato(
                          v[KgOliveMolite] + Formato::arrotonda(kgOlive, 2), 0));
                somma(s, OlioProdotto,
                      Formato::arrotondaComeFormato(
                          v[OlioProdotto] + FUNZIONI::ValoreNumerico2(st.value(5)), 0));
                somma(s, SansaProdotta,
                      Formato::arrotondaComeFormato(
                          v[SansaProdotta] + FUNZIONI::ValoreNumerico2(st.value(6)), 0));
                somma(s, AcquaProdotta,
                      Formato::arrotondaComeFormato(v[AcquaProdotta] +
                                                        FUNZIONI::ValoreNumerico(st.value(7)) +
                                                        FUNZIONI::ValoreNumerico(st.value(8)),
                                                    2));
                const QString modelloF = FUNZIONI::TestoNonNullo(st.value(9));
                if (modelloF == QLatin1String("COMPILATO") || modelloF == QLatin1String("STAMPATO"))
                    somma(s, ModelliFC, Formato::arrotondaComeFormato(v[ModelliFC] + 1, 0));
                if (modelloF == QLatin1String("STAMPATO"))
                    somma(s, ModelliFS, Formato::arrotondaComeFormato(v[ModelliFS] + 1, 0));
                somma(s, KWConsumati,
                      comeTesto(v[KWConsumati] + FUNZIONI::ValoreNumerico(st.value(10))));
                const int n = NumeroLinea(FUNZIONI::TestoNonNullo(st.value(3)));
                if (n > 0 && linee && (*linee)[size_t(n - 1)].gasolio()) {
                    const double litriQuintale = (*linee)[size_t(n - 1)].consumoLTQL;
                    const double litri = Formato::arrotonda(
                        Formato::arrotonda(std::trunc(kgOlive) * litriQuintale, 2) / 100.0, 2);
                    somma(s, GasolioConsumato,
                          comeTesto(Formato::arrotonda(litri + v[GasolioConsumato], 2)));
                }
            }
        }
        const int i = indice(dataCampo(st.value(1)));
        if (i >= 0) {
            Somme &s = somme[size_t(i)];
            somma(s, KgOliveEntrate,
                  Formato::arrotondaComeFormato(
                      s.v[KgOliveEntrate] + Formato::arrotonda(kgOlive, 2), 0));
        }
    }
}

// The days' sums of the month from the lots' running figures by day and line, kept by the
// archive's triggers: the days of the month instead of its lots. Each lot adds the same to its
// day as the lot-by-lot reading above, whatever the order: for values of at least 0 with at most
// two decimals, adding a value to a whole sum and rounding the result to a whole, a half away
// from zero, adds the value rounded alone; the two-decimal sums (water, energy, diesel) are exact
// in hundredths. The diesel depends on the line's settings, so it is summed from the month's
// lots of the diesel lines alone: each lot's whole kilograms times the line's hundredths of
// litres per quintal, divided by 100 and rounded, a half to even, as the two roundings of the
// lot-by-lot reading give it. Returns false, with nothing added, when the figures are not in the
// archive, a lot of the month holds a value outside that form (a negative quantity, a third
// decimal, a text) or a diesel line's litres per quintal is negative or has a third decimal:
// those months are read lot by lot.
bool sommeDelMese(db::Database &db, const QString &dal, const QString &finoA,
                  const QString &condizioneLinea, const QVariantList &parametriLinea,
                  const Linee &linee, const std::function<int(const QDate &)> &indice,
                  std::vector<SommeGiorno> &somme)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = "
                                  "'GiacenzeLottiGiorni'"))
             .isValid())
        return false;
    // The hundredths of litres per quintal of each diesel line.
    QStringList casi;
    QVariantList parametriGasolio;
    for (int i = 0; linee && i < LineeLavorazione::NumeroLinee; ++i) {
        const auto &l = (*linee)[size_t(i)];
        if (!l.gasolio())
            continue;
        const double c = l.consumoLTQL * 100;
        if (!std::isfinite(c) || c < 0 || c > 1e9 || std::abs(c - std::round(c)) > 1e-9)
            return false;
        casi << QStringLiteral("WHEN ? THEN ?");
        parametriGasolio << LineeLavorazione::letteraDaIndice(i) << qint64(std::llround(c));
    }

    struct Giorno
    {
        QVariant data;
        double v[11];
    };
    std::vector<Giorno> giorni;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT Giorno, TOTAL(EntrateIrregolari) + TOTAL(Irregolari), "
                           "TOTAL(LottiEntrati), TOTAL(EntrateIntere), TOTAL(LottiMoliti), "
                           "TOTAL(OliveIntere), TOTAL(OlioIntero), TOTAL(SansaIntera), "
                           "TOTAL(AcquaCentesimi), TOTAL(ModelliFC), TOTAL(ModelliFS), "
                           "TOTAL(ConsumoCentesimi) FROM GiacenzeLottiGiorni WHERE Giorno >= ? "
                           "AND Giorno < ?") +
                condizioneLinea + QStringLiteral(" GROUP BY Giorno"),
            QVariantList{dal, finoA} + parametriLinea);
        while (st.next()) {
            if (st.value(1).toDouble() != 0)
                return false;
            Giorno g{st.value(0), {}};
            for (int c = 0; c < 10; ++c)
                g.v[c] = st.value(c + 2).toDouble();
            giorni.push_back(g);
        }
    }
    // The diesel: hundredths of litres and lots, by day.
    std::vector<std::tuple<QVariant, double, double>> gasolio;
    if (!casi.isEmpty()) {
        const QString litri = QStringLiteral("CASE LINEA %1 END").arg(casi.join(QLatin1Char(' ')));
        db::Statement st = db.query(
            QStringLiteral("SELECT g, TOTAL(p / 100 + (p % 100 > 50 OR (p % 100 = 50 AND (p / 100) "
                           "% 2 = 1))), COUNT(*) FROM (SELECT substr(\"Data Molitura\", 1, 10) AS "
                           "g, CAST(COALESCE(\"Kg Olive\", 0) AS INTEGER) * (%1) AS p FROM "
                           "Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ? AND "
                           "Stato IN ('MOLITO', 'SCARICATO')%2) WHERE p IS NOT NULL GROUP BY g")
                .arg(litri, condizioneLinea),
            parametriGasolio + QVariantList{dal, finoA} + parametriLinea);
        while (st.next())
            gasolio.emplace_back(st.value(0), st.value(1).toDouble(), st.value(2).toDouble());
    }

    const auto usa = [](SommeGiorno &s, Campo c, double valore) {
        s.v[size_t(c)] += valore;
        s.usato[size_t(c)] = true;
    };
    // Hundredths added to a value kept as the number its text shows: the nearest double to the
    // decimal.
    const auto centesimi = [](SommeGiorno &s, Campo c, double aggiunti) {
        s.v[size_t(c)] = (std::round(s.v[size_t(c)] * 100) + aggiunti) / 100;
        s.usato[size_t(c)] = true;
    };
    for (const Giorno &g : giorni) {
        const int i = indice(dataCampo(g.data));
        if (i < 0)
            continue;
        SommeGiorno &s = somme[size_t(i)];
        const double *v = g.v;
        if (v[0] > 0)
            usa(s, KgOliveEntrate, v[1]);
        if (v[2] > 0) {
            s.molito = true;
            usa(s, KgOliveMolite, v[3]);
            usa(s, OlioProdotto, v[4]);
            usa(s, SansaProdotta, v[5]);
            centesimi(s, AcquaProdotta, v[6]);
            if (v[7] > 0)
                usa(s, ModelliFC, v[7]);
            if (v[8] > 0)
                usa(s, ModelliFS, v[8]);
            centesimi(s, KWConsumati, v[9]);
        }
    }
    for (const auto &[data, litri, lotti] : gasolio) {
        const int i = indice(dataCampo(data));
        if (i >= 0 && lotti > 0)
            centesimi(somme[size_t(i)], GasolioConsumato, litri);
    }
    return true;
}

// The days' fees of the month: each day's whole kilograms of each olive kind (summed, then
// cut to a whole) times that kind's milling price. The kilograms are summed by milling date in
// the order of the index the month is read by, so the month's lots are never sorted; the sums
// are those of summing each day and kind over the same rows in the same order, as long as every
// date names its day alone. Where a day comes in more than one date (a date with a time), the
// month is summed by day and kind instead.
QHash<int, double> incassiDelMese(db::Database &db, const QString &dal, const QString &finoA,
                                  const QString &condizioneLinea,
                                  const QVariantList &parametriLinea, const Impostazioni &imp)
{
    const QString lotti =
        QStringLiteral(" FROM Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                       " AND TipoOlive IN (0, 1) AND Pagamento <> 'NATURA' AND ClienteID <> 0") +
        condizioneLinea;
    const QVariantList parametri = QVariantList{dal, finoA} + parametriLinea;
    QHash<int, double> incasso;
    const auto aggiungi = [&](const QDate &giorno, int tipo, const QVariant &somma) {
        const double kg = std::trunc(FUNZIONI::ValoreNumerico(somma));
        incasso[giorno.day()] +=
            kg * (tipo == 0 ? imp.prezzoMolituraOliveA : imp.prezzoMolituraOliveB);
    };
    bool unaDataAlGiorno = true;
    {
        QSet<QDate> giorni;
        db::Statement st = db.query(
            QStringLiteral("SELECT \"Data Molitura\", SUM(CASE WHEN TipoOlive = 0 THEN \"Kg "
                           "Olive\" END), SUM(CASE WHEN TipoOlive = 1 THEN \"Kg Olive\" END), "
                           "COUNT(CASE WHEN TipoOlive = 0 THEN 1 END), COUNT(CASE WHEN TipoOlive "
                           "= 1 THEN 1 END)") +
                lotti + QStringLiteral(" GROUP BY \"Data Molitura\""),
            parametri);
        while (st.next()) {
            const QDate giorno = dataCampo(st.value(0));
            if (!giorno.isValid())
                continue;
            if (giorni.contains(giorno)) {
                unaDataAlGiorno = false;
                break;
            }
            giorni.insert(giorno);
            for (const int tipo : {0, 1})
                if (st.value(3 + tipo).toLongLong() > 0)
                    aggiungi(giorno, tipo, st.value(1 + tipo));
        }
    }
    if (!unaDataAlGiorno) {
        incasso.clear();
        db::Statement st = db.query(
            QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10), TipoOlive, SUM(\"Kg "
                           "Olive\")") +
                lotti + QStringLiteral(" GROUP BY substr(\"Data Molitura\", 1, 10), TipoOlive"),
            parametri);
        while (st.next()) {
            const QDate giorno = dataCampo(st.value(0));
            if (giorno.isValid())
                aggiungi(giorno, st.value(1).toInt(), st.value(2));
        }
    }
    return incasso;
}

} // namespace

Impostazioni LeggiImpostazioni(db::Database &db)
{
    Impostazioni imp;
    db::Statement st = db.query(QStringLiteral("SELECT * FROM Parametri LIMIT 1"));
    if (!st.next())
        return imp;
    const auto campo = [&st](const char *nome) {
        const int i = st.columnIndex(QLatin1String(nome));
        return i < 0 ? QVariant() : st.value(i);
    };
    imp.campagnaOlearia = FUNZIONI::TestoNonNullo(campo("CampagnaOlearia")).trimmed();
    imp.prezzoMolituraOliveA = FUNZIONI::ValoreNumerico(campo("PrezzoMolituraOliveA"));
    imp.prezzoMolituraOliveB = FUNZIONI::ValoreNumerico(campo("PrezzoMolituraOliveB"));
    return imp;
}

QStringList MesiStagione()
{
    return {QStringLiteral("Settembre"), QStringLiteral("Ottobre"), QStringLiteral("Novembre"),
            QStringLiteral("Dicembre"),  QStringLiteral("Gennaio"), QStringLiteral("Febbraio"),
            QStringLiteral("Marzo"),     QStringLiteral("Aprile"),  QStringLiteral("Maggio"),
            QStringLiteral("Giugno"),    QStringLiteral("Luglio"),  QStringLiteral("Agosto")};
}

std::optional<int> NumeroMese(const QString &nomeMese)
{
    const QString nome = nomeMese.trimmed().toUpper();
    for (int m = 1; m <= 12; ++m)
        if (FUNZIONI::NomeMese(m) == nome)
            return m;
    return std::nullopt;
}

int AnnoDelMese(int mese, const QString &campagnaOlearia)
{
    const QString anno = mese >= 8 ? campagnaOlearia.left(4) : campagnaOlearia.right(4);
    bool ok = false;
    const int n = anno.toInt(&ok);
    return ok ? n : 0;
}

QString EtichettaGiorno(const QDate &giorno)
{
    static const QLocale italiano(QLocale::Italian, QLocale::Italy);
    return italiano.toString(giorno, QStringLiteral("ddd d")).toUpper();
}

int NumeroLinea(const QString &lettera)
{
    // Exactly one capital letter: "c" or " C" name no line here.
    if (lettera.size() != 1 || lettera != lettera.toUpper())
        return 0;
    const std::optional<int> indice = LineeLavorazione::indiceDaLettera(lettera);
    return indice ? LineeLavorazione::cifraDaIndice(*indice) : 0;
}

QVector<RigaGiorno> AggiornaMese(db::Database &db, const QString &nomeMese,
                                 const QString &lineaSelezionata, const Impostazioni &imp)
{
    const std::optional<int> mese = NumeroMese(nomeMese);
    if (!mese)
        throw std::invalid_argument("month name outside the month list");
    const bool tutte = lineaSelezionata == QLatin1String("*");
    if (!tutte && NumeroLinea(lineaSelezionata) == 0)
        throw std::invalid_argument("line outside the line list");

    const int anno = AnnoDelMese(*mese, imp.campagnaOlearia);
    const QDate primo(anno, *mese, 1);
    if (!primo.isValid())
        return {};
    const QDate ultimo = primo.addMonths(1).addDays(-1);
    const QString dal = primo.toString(Qt::ISODate);
    // Dates may carry a time: the period runs up to the start of the next day.
    const QString finoA = ultimo.addDays(1).toString(Qt::ISODate);

    QVector<RigaGiorno> righe;
    righe.reserve(ultimo.day());
    for (QDate g = primo; g <= ultimo; g = g.addDays(1))
        righe.push_back({FUNZIONI::NomeMese(*mese), EtichettaGiorno(g), g, {}});

    const QString condizioneLinea = tutte ? QString() : QStringLiteral(" AND LINEA = ?");
    QVariantList parametriLinea;
    if (!tutte)
        parametriLinea << lineaSelezionata;

    // The day's discharged water, whatever its destination.
    QHash<int, double> scaricata;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT substr(Data, 1, 10), SUM(Quantita) FROM DDTScaricoAcqueReflue"
                           " WHERE Data >= ? AND Data < ? GROUP BY substr(Data, 1, 10)"),
            {dal, finoA});
        while (st.next())
            scaricata[dataCampo(st.value(0)).day()] = FUNZIONI::ValoreNumerico(st.value(1));
    }

    // The day's fees: whole kilograms of each olive kind, paid in money, of producers other
    // than the mill, on the chosen line.
    QHash<int, double> incasso =
        incassiDelMese(db, dal, finoA, condizioneLinea, parametriLinea, imp);

    const auto linee = lineeGasolio(db);

    // The running values of each day: summed by the archive day by day when every lot of the
    // month allows it, read lot by lot otherwise; both give the same figures.
    using Somme = SommeGiorno;
    std::vector<Somme> somme(size_t(righe.size()));
    const auto indice = [&](const QDate &d) -> int {
        if (!d.isValid() || d.month() != *mese || d.day() > righe.size())
            return -1;
        return d.day() - 1;
    };
    if (!sommeDelMese(db, dal, finoA, condizioneLinea, parametriLinea, linee, indice, somme)) {
        somme.assign(size_t(righe.size()), Somme{});
        leggiLotti(db, dal, finoA, condizioneLinea, parametriLinea, linee, indice, somme);
    }

    // The texts, once per day: the masked columns with their masks, the meters as plain numbers;
    // the discharged water and the fees on the days with a milled lot.
    for (qsizetype i = 0; i < righe.size(); ++i) {
        const Somme &s = somme[size_t(i)];
        auto &testi = righe[i].valori;
        for (const Campo c :
             {KgOliveMolite, OlioProdotto, SansaProdotta, ModelliFC, ModelliFS, KgOliveEntrate})
            if (s.usato[size_t(c)])
                testi[size_t(c)] = Formato::numero(s.v[size_t(c)], MascheraIntera);
        if (s.usato[AcquaProdotta])
            testi[AcquaProdotta] = Formato::numero(s.v[AcquaProdotta], MascheraAcqua);
        for (const Campo c : {KWConsumati, GasolioConsumato})
            if (s.usato[size_t(c)])
                testi[size_t(c)] = Formato::testoNumero(s.v[size_t(c)]);
        if (s.molito) {
            const int giorno = righe[i].data.day();
            testi[AcquaScaricata] = Formato::numero(scaricata.value(giorno), MascheraIntera);
            testi[IncassoLire] = Formato::numero(incasso.value(giorno), MascheraIncasso);
        }
    }
    return righe;
}

QString MascheraTotale(Campo campo)
{
    switch (campo) {
    case KWConsumati:
    case GasolioConsumato:
        return QStringLiteral("###,###,##0.0###");
    case AcquaProdotta:
    case AcquaScaricata:
    case IncassoLire:
        return QStringLiteral("###,###,##0.00");
    default:
        return MascheraIntera;
    }
}

std::array<QString, 10> Totali(const QVector<RigaGiorno> &righe)
{
    std::array<QString, 10> totali;
    for (int c = 0; c < 10; ++c) {
        double totale = 0;
        for (const RigaGiorno &r : righe)
            totale = Formato::arrotonda(totale + FUNZIONI::ValoreNumerico2(r.valori[size_t(c)]), 2);
        totali[size_t(c)] = Formato::numero(totale, MascheraTotale(Campo(c)));
    }
    return totali;
}

bool CiSonoLotti(db::Database &db, const QDate &giorno)
{
    const QString dal = giorno.toString(Qt::ISODate);
    const QString al = giorno.addDays(1).toString(Qt::ISODate);
    return db
        .scalar(QStringLiteral("SELECT 1 FROM Movimenti WHERE (\"Data Molitura\" >= ? AND"
                               " \"Data Molitura\" < ?) OR (\"Data Entrata\" >= ? AND"
                               " \"Data Entrata\" < ?) LIMIT 1"),
                {dal, al, dal, al})
        .isValid();
}

bool ImpostaLottiDelGiorno(db::Database &db, const QDate &giorno, ContestoLotto &contesto,
                           Messaggi &messaggi)
{
    if (!giorno.isValid())
        return false;
    if (!CiSonoLotti(db, giorno)) {
        messaggi.avviso(QStringLiteral("Nessun movimento nel giorno selezionato"));
        return false;
    }
    contesto.impostaFiltroGiorno(ElencoLotti::FiltroGiorno::per(giorno));
    return true;
}

QString IntestazioneStampa(db::Database &db, const QString &nomeMese)
{
    const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
    return f.ragioneSociale + QStringLiteral(" - P.IVA ") + f.piva +
           QStringLiteral(" - LAVORAZIONE DEL MESE DI ") + nomeMese.trimmed().toUpper();
}

} // namespace QuantitaLavorazione
