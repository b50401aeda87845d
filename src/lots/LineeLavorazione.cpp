/*
 * Converts between a processing line's letter, index and digit, picks the line to propose for a
 * lot, and loads the per-line settings from the single row of `ContaKW`. The settings are read by
 * position: colonne() fixes the order in which selezione() lists the columns, and daRiga() finds
 * each value again from its enum value. The enum, colonne() and the name stems must therefore stay
 * in the same order. Conversions answer an unknown line with an empty result, while the column and
 * settings functions throw.
 */
#include "lots/LineeLavorazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"

#include <algorithm>
#include <cmath>

namespace LineeLavorazione {

namespace {

const char *const Lettere[NumeroLinee] = {"A", "B", "C", "D", "E"};

// Stems of the column names, in the order of Colonna; the line's digit is appended.
const char *const Radici[] = {"TIPO",           "TIPOLINEA",  "LetturaI",     "LetturaF",
                              "KgOliveOra",     "OreGiorno",  "Potenzialita", "ConsumoMin",
                              "ConsumoMax",     "ConstanteK", "Plus",         "ResaSansa",
                              "ResaNocciolino", "ConsumoLTQL"};

// Guards the functions that index the fixed tables with `indice`, since a plain array access would
// not detect a bad one.
void verificaIndice(int indice)
{
    if (indice < 0 || indice >= NumeroLinee)
        throw std::out_of_range("processing line index outside 0-4");
}

// Here `indice` is the block's position in the selected row, which equals the line's index only
// when the selection starts at line A.
ImpostazioniLinea daRiga(const db::Statement &riga, int indice)
{
    // Each line takes 14 consecutive values: block 2 starts at 28, so its KgOliveOra, fifth in the
    // enum, is value 32.
    const int base = indice * int(colonne().size());
    auto testo = [&](Colonna c) {
        return FUNZIONI::TestoNonNullo(riga.value(base + int(c)));
    };
    auto numero = [&](Colonna c) {
        return FUNZIONI::ValoreNumerico(riga.value(base + int(c)));
    };
    ImpostazioniLinea l;
    l.indice = indice;
    l.tipo = testo(Colonna::Tipo);
    l.tipoLinea = testo(Colonna::TipoLinea);
    l.letturaI = numero(Colonna::LetturaI);
    l.letturaF = numero(Colonna::LetturaF);
    l.kgOliveOra = numero(Colonna::KgOliveOra);
    l.oreGiorno = numero(Colonna::OreGiorno);
    l.potenzialita = numero(Colonna::Potenzialita);
    l.consumoMin = numero(Colonna::ConsumoMin);
    l.consumoMax = numero(Colonna::ConsumoMax);
    l.constanteK = numero(Colonna::ConstanteK);
    l.plus = numero(Colonna::Plus);
    l.resaSansa = numero(Colonna::ResaSansa);
    // Kept as text because the column is text; a caller that needs a number converts it, as the
    // milling proposals do.
    l.resaNocciolino = testo(Colonna::ResaNocciolino);
    l.consumoLTQL = numero(Colonna::ConsumoLTQL);
    return l;
}

// Selects the columns of the given lines, line after line, each in the order of Colonna.
QString selezione(int daIndice, int aIndice)
{
    QStringList campi;
    // Lines in the outer loop and columns in the inner one give the contiguous blocks that
    // daRiga() counts on.
    for (int i = daIndice; i <= aIndice; ++i)
        for (Colonna c : colonne())
            campi << db::Database::quoteIdentifier(nomeColonna(c, i));
    return QStringLiteral("SELECT %1 FROM ContaKW LIMIT 1").arg(campi.join(QStringLiteral(", ")));
}

} // namespace

// Both texts go in through one arg() call, so a "%1" inside the detail is not taken for a
// placeholder. The message is stored as UTF-8, and whoever shows what() must decode it as such.
RigaMancante::RigaMancante(const QString &tabella, const QString &dettaglio)
    : std::runtime_error(
          QStringLiteral("L'archivio è danneggiato: manca la riga della tabella %1%2.")
              .arg(tabella, dettaglio.isEmpty()
                                ? QString()
                                : QStringLiteral(" (") + dettaglio + QStringLiteral(")"))
              .toStdString())
{}

std::optional<int> indiceDaLettera(const QString &lettera)
{
    // The whole trimmed text must equal one letter: " c " gives 2, while "AB" gives nothing.
    const QString t = lettera.trimmed().toUpper();
    for (int i = 0; i < NumeroLinee; ++i)
        if (t == QLatin1String(Lettere[i]))
            return i;
    return std::nullopt;
}

QString letteraDaIndice(int indice)
{
    if (indice < 0 || indice >= NumeroLinee)
        return QString();
    return QString::fromLatin1(Lettere[indice]);
}

int cifraDaIndice(int indice)
{
    return (indice < 0 || indice >= NumeroLinee) ? 0 : indice + 1;
}

QString idSituazione(int indice)
{
    // The key is the index itself, not the column digit: line A is "0" here but ends its column
    // names with 1.
    return (indice < 0 || indice >= NumeroLinee) ? QString() : QString::number(indice);
}

int lineeInUso(const QVariant &nContaKW)
{
    // The clamp works on the double, before the conversion to int, so a huge stored value becomes
    // 5 instead of overflowing.
    const double n = Formato::arrotonda(FUNZIONI::ValoreNumerico(nContaKW), 0);
    return int(std::clamp(n, 1.0, double(NumeroLinee)));
}

int lineeInUso(const ContestoParametri &parametri)
{
    return lineeInUso(parametri.valore(QStringLiteral("NContaKW")));
}

QStringList lettereInUso(int n)
{
    QStringList l;
    for (int i = 0; i < std::clamp(n, 1, NumeroLinee); ++i)
        l << letteraDaIndice(i);
    return l;
}

QString lineaProposta(const DatiProposta &dati)
{
    // "NESSUNA" is recognised in any case and with blanks around it; an empty text does not count
    // as "NESSUNA" and so ends the search.
    const auto nessuna = [](const QVariant &linea) {
        return FUNZIONI::TestoNonNullo(linea).trimmed().compare(QLatin1String("NESSUNA"),
                                                                Qt::CaseInsensitive) == 0;
    };
    QString scelta;
    if (!nessuna(dati.lineaProduttore)) {
        scelta = FUNZIONI::TestoNonNullo(dati.lineaProduttore);
    } else {
        // For example, with producer line "NESSUNA", TipoOlive 1 and `lineaTipoOliveB` "c", the
        // choice is "c" and the result "C".
        const bool tipoA = FUNZIONI::ValoreNumerico(dati.tipoOlive) == 0;
        const QVariant &linea = tipoA ? dati.lineaTipoOliveA : dati.lineaTipoOliveB;
        scelta = nessuna(linea) ? dati.lineaMolitura : FUNZIONI::TestoNonNullo(linea);
    }
    // Passing through the index normalises case and blanks, and turns a text that names no line,
    // "NESSUNA" from the last milling included, into "A".
    return letteraDaIndice(indiceDaLettera(scelta).value_or(0));
}

bool inUso(const QString &lettera, int n)
{
    const auto i = indiceDaLettera(lettera);
    // The index is read only after the letter has been recognised, and `n` gets the same limits as
    // in lettereInUso(), so both agree on which lines are in use.
    return i && *i < std::clamp(n, 1, NumeroLinee);
}

const std::array<Colonna, 14> &colonne()
{
    // A column added to the enum needs its entry here and its stem in `Radici`, at the same
    // position, and the array size raised in both declarations.
    static const std::array<Colonna, 14> tutte = {
        Colonna::Tipo,           Colonna::TipoLinea,  Colonna::LetturaI,     Colonna::LetturaF,
        Colonna::KgOliveOra,     Colonna::OreGiorno,  Colonna::Potenzialita, Colonna::ConsumoMin,
        Colonna::ConsumoMax,     Colonna::ConstanteK, Colonna::Plus,         Colonna::ResaSansa,
        Colonna::ResaNocciolino, Colonna::ConsumoLTQL};
    return tutte;
}

QString nomeColonna(Colonna colonna, int indice)
{
    verificaIndice(indice);
    return QString::fromLatin1(Radici[int(colonna)]) + QString::number(indice + 1);
}

QString controllaPercentuale(Colonna colonna, int indice, const QString &testo)
{
    verificaIndice(indice);
    QString casella;
    switch (colonna) {
    case Colonna::Plus:
        casella = QStringLiteral("Acqua % Plus");
        break;
    case Colonna::ResaSansa:
        casella = QStringLiteral("Sansa %");
        break;
    case Colonna::ResaNocciolino:
        casella = QStringLiteral("Nocciolino %");
        break;
    default:
        return {};
    }
    casella += QStringLiteral(" della linea ") + QLatin1String(Lettere[indice]);
    Formato::RegolaNumero regola;
    // An empty box is accepted; the limits below apply to a number that was typed.
    regola.obbligatorio = false;
    regola.minimo = 0;
    regola.massimo = 100;
    return Formato::leggiCasella(testo, casella, regola).messaggio;
}

ImpostazioniLinea leggiLinea(db::Database &db, int indice)
{
    verificaIndice(indice);
    auto st = db.query(selezione(indice, indice));
    if (!st.next())
        throw RigaMancante(QStringLiteral("ContaKW"));
    // Only this line's columns were selected, so its values are block 0 of the row; daRiga() sets
    // the index to 0 and the real one is put back afterwards.
    ImpostazioniLinea l = daRiga(st, 0);
    l.indice = indice;
    return l;
}

std::array<ImpostazioniLinea, NumeroLinee> leggiLinee(db::Database &db)
{
    auto st = db.query(selezione(0, NumeroLinee - 1));
    if (!st.next())
        throw RigaMancante(QStringLiteral("ContaKW"));
    std::array<ImpostazioniLinea, NumeroLinee> linee;
    for (int i = 0; i < NumeroLinee; ++i)
        linee[i] = daRiga(st, i);
    return linee;
}

} // namespace LineeLavorazione
