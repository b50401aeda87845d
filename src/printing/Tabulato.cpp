#include "printing/Tabulato.h"

#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/db/Schema.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Numeri.h"
#include "printing/Uscita.h"

#include <QDate>
#include <QDateTime>

namespace Tabulato {

namespace {

using Stampa::FoglioTesto;

enum class Genere { Numerico, SiNo, Testo, Data, Libero };

// The kind of each result column, from the type its table declares. A column without a
// declared type (an expression) is judged by each value.
std::vector<Genere> generi(db::Database &archivio, const QString &sql)
{
    std::vector<Genere> g;
    std::optional<db::Statement> st;
    try {
        st.emplace(archivio, sql);
    } catch (const db::DbError &) {
        return g;
    }
    for (int i = 0; i < st->columnCount(); ++i) {
        const QString d = st->declaredType(i);
        if (d.isEmpty()) {
            g.push_back(Genere::Libero);
            continue;
        }
        switch (db::Schema::parseDeclaredType(QString(), d).type) {
        case db::FieldType::YesNo:
            g.push_back(Genere::SiNo);
            break;
        case db::FieldType::Integer:
        case db::FieldType::Long:
        case db::FieldType::Currency:
        case db::FieldType::Single:
        case db::FieldType::Double:
            g.push_back(Genere::Numerico);
            break;
        case db::FieldType::DateTime:
            g.push_back(Genere::Data);
            break;
        default:
            g.push_back(Genere::Testo);
        }
    }
    return g;
}

bool numerico(const QVariant &v)
{
    const auto t = v.typeId();
    return t == QMetaType::LongLong || t == QMetaType::Int || t == QMetaType::Double;
}

// A value in its plain form: numbers with a decimal comma and no grouping, dates day/month/year.
QString testoValore(const QVariant &v, Genere g)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::Double)
        return Formato::testoNumero(v.toDouble());
    if (g == Genere::Data) {
        const QString s = v.toString();
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODate);
        if (dt.isValid() && dt.time() != QTime(0, 0))
            return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            return Formato::data(d);
        return s;
    }
    return v.toString();
}

QString conMaschera(const QString &testo, const QString &maschera)
{
    if (maschera.isEmpty())
        return testo;
    const auto v = Stampa::numeroOpzionale(testo);
    return v ? Formato::numero(*v, maschera) : testo;
}

struct Geometria
{
    std::vector<int> P;
    int N = 0;
    int stanza(int k) const { return P[k + 1] - P[k] - 2; }
    int barra(int k) const { return P[k] - k; }
};

Geometria geometria(const LayoutTabulato &layout)
{
    Geometria g;
    g.N = std::max(0, layout.NumeroColonne);
    for (int k = 0; k <= g.N; ++k)
        g.P.push_back(layout.Posizione.value(k).trimmed().toInt());
    return g;
}

QString regola(const Geometria &g)
{
    QString r = QStringLiteral("+");
    for (int k = 0; k < g.N; ++k)
        r += QString(std::max(0, g.stanza(k)), QLatin1Char('-')) + QLatin1Char('+');
    return r;
}

void scriviRegola(FoglioTesto &f, const Geometria &g)
{
    f.vai(g.P[0]).testo(regola(g)).fine();
}

void scriviIntestazione(FoglioTesto &f, const Geometria &g, const LayoutTabulato &layout)
{
    for (int k = 0; k < g.N; ++k)
        f.vai(g.barra(k))
            .testo(Stampa::Barra)
            .testo(layout.Intestazione.value(k).left(g.P[k + 1] - g.P[k]));
    f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
}

QString cella(const QVariant &v, Genere genere, const Geometria &g, int k, const QString &maschera)
{
    if (genere == Genere::Libero)
        genere = numerico(v) ? Genere::Numerico : Genere::Testo;
    switch (genere) {
    case Genere::Numerico: {
        QString t = testoValore(v, genere);
        if (t.isEmpty())
            t = QStringLiteral("0");
        // Cut to the room of its own column plus the whole width of the column before it.
        t = t.left(std::max(0, g.stanza(k) + g.P[k] - g.P[k - 1]));
        return Stampa::R(g.stanza(k) - 1, conMaschera(t, maschera));
    }
    case Genere::SiNo:
        return QString(!v.isNull() && v.toLongLong() != 0 ? QStringLiteral("S")
                                                          : QStringLiteral("N"))
            .left(std::max(0, g.stanza(k)));
    default:
        return testoValore(v, genere).left(std::max(0, g.stanza(k)));
    }
}

} // namespace

QString RigaFrantoio(db::Database &archivio)
{
    QStringList v(4);
    try {
        db::Statement st = archivio.query(QStringLiteral(
            "SELECT RagioneSociale, Indirizzo, Sede, PIVA FROM InfoFrantoio LIMIT 1"));
        if (st.next())
            for (int i = 0; i < 4; ++i)
                v[i] = st.value(i).toString();
    } catch (const std::exception &) {
        // A listing without the mill's data still prints, with an empty heading line.
    }
    return QStringLiteral(" %1 %2 %3 P.IVA %4").arg(v[0], v[1], v[2], v[3]);
}

std::optional<QStringList> Componi(db::Database &archivio, const QString &sql,
                                   LayoutTabulato &layout, const QString &titolo, bool conTotali,
                                   bool saltoPagina, int righePerPagina,
                                   const QString &rigaFrantoio)
{
    const Geometria g = geometria(layout);
    if (g.N < 1)
        return std::nullopt;
    const std::vector<Genere> tipi = generi(archivio, sql);
    FoglioTesto f;
    try {
        db::Statement righe = archivio.query(sql);
        if (!righe.next())
            return std::nullopt;
        const int campi = std::min(g.N - 1, righe.columnCount());

        f.controllo(Stampa::PassoNormale);
        f.vai(1).testo(rigaFrantoio).fine();
        f.vai(g.P[0]).testo(titolo).fine();
        f.controllo(Stampa::Condensato);
        scriviRegola(f, g);
        scriviIntestazione(f, g, layout);
        scriviRegola(f, g);

        int numero = 0;
        int suPagina = 0;
        do {
            ++numero;
            if (suPagina == righePerPagina) {
                suPagina = 0;
                scriviRegola(f, g);
                f.vuota();
                if (saltoPagina)
                    f.controllo(Stampa::FineModulo);
                scriviRegola(f, g);
                scriviIntestazione(f, g, layout);
                scriviRegola(f, g);
            }
            f.vai(g.P[0]).testo(Stampa::Barra).testo(Stampa::R(4, QString::number(numero)));
            for (int c = 0; c < campi; ++c) {
                const int k = c + 1;
                const Genere genere = c < int(tipi.size()) ? tipi[c] : Genere::Libero;
                f.vai(g.barra(k))
                    .testo(Stampa::Barra)
                    .testo(cella(righe.value(c), genere, g, k, layout.Formato.value(c)));
            }
            f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
            scriviRegola(f, g);
            ++suPagina;
        } while (righe.next());
    } catch (const std::exception &) {
        if (f.righe().isEmpty())
            return std::nullopt;
    }

    if (conTotali) {
        scriviRegola(f, g);
        layout.Totale = QList<double>(g.N + 1, 0.0);
        try {
            db::Statement righe = archivio.query(sql);
            while (righe.next())
                for (int c = 0; c < std::min(int(layout.Totale.size()), righe.columnCount()); ++c)
                    if (layout.Totalizza.value(c))
                        layout.Totale[c] += Formato::arrotonda(
                            Stampa::numero(testoValore(righe.value(c), Genere::Libero)), 2);
        } catch (const std::exception &) {
            // The totals read so far are printed: the rows themselves are already listed.
        }
        f.vai(g.P[0]).testo(QStringLiteral("| TOTALI "));
        for (int c = 0; c <= g.N - 2; ++c) {
            if (!layout.Totalizza.value(c))
                continue;
            const int k = c + 1;
            const QString totale =
                conMaschera(Formato::testoNumero(layout.Totale[c]), layout.Formato.value(c));
            f.vai(g.barra(k)).testo(Stampa::R(g.stanza(k) - 2, totale)).spazi(2);
        }
        f.vai(g.barra(g.N)).testo(Stampa::Barra).fine();
    }
    scriviRegola(f, g);
    if (saltoPagina)
        f.controllo(Stampa::FineModulo);
    return f.righe();
}

bool CreaTabulato(const QString &percorsoDb, const QString &sql, LayoutTabulato &layout,
                  const QString &titolo, bool conTotali, int modo, bool stampaAlTermine,
                  bool avvisaSeVuoto, bool saltoPagina)
{
    Q_UNUSED(percorsoDb);
    const auto &stato = GLOBALI::stato();
    std::optional<QStringList> righe;
    if (stato.DatabaseCampagna) {
        const int perPagina = stato.RighePerPagina.trimmed().toInt();
        righe = Componi(*stato.DatabaseCampagna, sql, layout, titolo, conTotali, saltoPagina,
                        perPagina > 0 ? perPagina : 50, RigaFrantoio(*stato.DatabaseCampagna));
    }
    if (!righe) {
        if (avvisaSeVuoto)
            Messaggi::corrente().avviso(QStringLiteral("Nessun movimento da stampare"));
        return false;
    }
    if (!Stampa::ScriviFileStampa(*righe, modo == 1))
        return false;
    if (stampaAlTermine)
        return Stampa::InviaStampa();
    return true;
}

} // namespace Tabulato
