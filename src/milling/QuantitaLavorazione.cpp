#include "milling/QuantitaLavorazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "milling/LineeLavorazione.h"
#include "movements/ContestoLotto.h"
#include "movements/ElencoLotti.h"

#include <QHash>
#include <QLocale>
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
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Adds `quanto` to a running text kept with mask `maschera`: the text is read back as the
// number it shows, so the running value is rounded at every addition.
void aggiungi(QString &testo, double quanto, const QString &maschera)
{
    testo = Formato::numero(FUNZIONI::ValoreNumerico(testo) + quanto, maschera);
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
    // The row of a lot's date: its month and day, whatever year the date carries.
    const auto riga = [&](const QDate &d) -> RigaGiorno * {
        if (!d.isValid() || d.month() != *mese || d.day() > righe.size())
            return nullptr;
        return &righe[d.day() - 1];
    };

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
            if (RigaGiorno *r = riga(dataCampo(st.value(2)))) {
                auto &v = r->valori;
                aggiungi(v[KgOliveMolite], Formato::arrotonda(kgOlive, 2), MascheraIntera);
                aggiungi(v[OlioProdotto], FUNZIONI::ValoreNumerico2(st.value(5)), MascheraIntera);
                aggiungi(v[SansaProdotta], FUNZIONI::ValoreNumerico2(st.value(6)), MascheraIntera);
                aggiungi(v[AcquaProdotta],
                         FUNZIONI::ValoreNumerico(st.value(7)) +
                             FUNZIONI::ValoreNumerico(st.value(8)),
                         MascheraAcqua);
                v[AcquaScaricata] = Formato::numero(scaricata.value(r->data.day()), MascheraIntera);
                const QString modelloF = FUNZIONI::TestoNonNullo(st.value(9));
                if (modelloF == QLatin1String("COMPILATO") || modelloF == QLatin1String("STAMPATO"))
                    aggiungi(v[ModelliFC], 1, MascheraIntera);
                if (modelloF == QLatin1String("STAMPATO"))
                    aggiungi(v[ModelliFS], 1, MascheraIntera);
                v[IncassoLire] = Formato::numero(incasso.value(r->data.day()), MascheraIncasso);
                v[KWConsumati] = Formato::testoNumero(FUNZIONI::ValoreNumerico(v[KWConsumati]) +
                                                      FUNZIONI::ValoreNumerico(st.value(10)));
                const int n = NumeroLinea(FUNZIONI::TestoNonNullo(st.value(3)));
                if (n > 0 && linee && (*linee)[size_t(n - 1)].gasolio()) {
                    const double litriQuintale = (*linee)[size_t(n - 1)].consumoLTQL;
                    const double litri = Formato::arrotonda(
                        Formato::arrotonda(std::trunc(kgOlive) * litriQuintale, 2) / 100.0, 2);
                    v[GasolioConsumato] = Formato::testoNumero(Formato::arrotonda(
                        litri + FUNZIONI::ValoreNumerico(v[GasolioConsumato]), 2));
                }
            }
        }
        if (RigaGiorno *r = riga(dataCampo(st.value(1))))
            aggiungi(r->valori[KgOliveEntrate], Formato::arrotonda(kgOlive, 2), MascheraIntera);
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
