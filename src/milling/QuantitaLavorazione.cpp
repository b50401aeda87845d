#include "milling/QuantitaLavorazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "lots/ElencoLotti.h"
#include "lots/LineeLavorazione.h"

#include <QHash>
#include <QLocale>
#include <charconv>
#include <cmath>
#include <stdexcept>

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
    QHash<int, double> incasso;
    {
        db::Statement st =
            db.query(QStringLiteral(
                         "SELECT substr(\"Data Molitura\", 1, 10), TipoOlive, SUM(\"Kg Olive\")"
                         " FROM Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                         " AND TipoOlive IN (0, 1) AND Pagamento <> 'NATURA' AND ClienteID <> 0") +
                         condizioneLinea +
                         QStringLiteral(" GROUP BY substr(\"Data Molitura\", 1, 10), TipoOlive"),
                     QVariantList{dal, finoA} + parametriLinea);
        while (st.next()) {
            const double kg = std::trunc(FUNZIONI::ValoreNumerico(st.value(2)));
            const double prezzo =
                st.value(1).toInt() == 0 ? imp.prezzoMolituraOliveA : imp.prezzoMolituraOliveB;
            incasso[dataCampo(st.value(0)).day()] += kg * prezzo;
        }
    }

    const auto linee = lineeGasolio(db);

    // The running values of each day, kept as the numbers their masked texts would show: every
    // addition is rounded as the mask rounds, so the result is the one of adding text to text,
    // without formatting and reading back a text per lot.
    struct Somme
    {
        std::array<double, NumeroCampi> v{};
        std::array<bool, NumeroCampi> usato{};
        bool molito = false;
    };
    std::vector<Somme> somme(size_t(righe.size()));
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
    const auto indice = [&](const QDate &d) -> int {
        if (!d.isValid() || d.month() != *mese || d.day() > righe.size())
            return -1;
        return d.day() - 1;
    };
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
    QString ragione, piva;
    db::Statement st =
        db.query(QStringLiteral("SELECT RagioneSociale, PIVA FROM InfoFrantoio LIMIT 1"));
    if (st.next()) {
        ragione = FUNZIONI::TestoNonNullo(st.value(0));
        piva = FUNZIONI::TestoNonNullo(st.value(1));
    }
    return ragione + QStringLiteral(" - P.IVA ") + piva +
           QStringLiteral(" - LAVORAZIONE DEL MESE DI ") + nomeMese.trimmed().toUpper();
}

} // namespace QuantitaLavorazione
