/*
 * Builds a text table framed with bars, returning its lines as strings. RpInizializza fixes the
 * number of columns and RpAggiungiCampo describes them from left to right; then, for each row,
 * RpAzzeraValori and RpAggiungiValore load the values that RpRiga or RpRigaEtichetta lays out.
 * Columns and values share the cursor RpCursore, so RpAzzeraValori must come before the first
 * value of a row.
 */
#include "printing/Report.h"

#include "foundation/Messaggi.h"

namespace {

const QString FineRiga = QStringLiteral("\r\n");

} // namespace

void Report::RpInizializza(int nCampi)
{
    // A negative count becomes an empty table. Starting again discards the columns and values of
    // the table before.
    RpNumeroCampi = std::max(0, nCampi);
    RpCursore = 0;
    RpTitoli = QStringList(RpNumeroCampi);
    RpLarghezze = QStringList(RpNumeroCampi);
    RpAllineamenti = QStringList(RpNumeroCampi, QStringLiteral("L"));
    RpValori = QStringList(RpNumeroCampi);
}

void Report::RpAggiungiCampo(const QString &titolo, const QString &allineamento, int larghezza)
{
    if (RpCursore >= RpNumeroCampi) {
        // The table was started with fewer columns: the column has no place in it.
        Messaggi::corrente().mostra({QStringLiteral("Errore RpAggiungiCampo")});
        return;
    }
    ++RpCursore;
    RpTitoli[RpCursore - 1] = titolo;
    RpAllineamenti[RpCursore - 1] = allineamento;
    RpLarghezze[RpCursore - 1] = QString::number(larghezza);
}

void Report::RpAzzeraValori()
{
    RpCursore = 0;
    RpValori = QStringList(RpNumeroCampi);
}

void Report::RpAggiungiValore(const QString &valore)
{
    // The cursor is also full right after the last column is declared, so values added without
    // RpAzzeraValori are ignored, as are those beyond the last column.
    if (RpCursore >= RpNumeroCampi)
        return;
    ++RpCursore;
    RpValori[RpCursore - 1] = valore;
}

int Report::RpLarghezzaCampo(int k) const
{
    if (k < 1 || k > RpNumeroCampi)
        return 0;
    // Columns count from 1 here. A title is never cut: declared 5 with title "IMPORTO" gives 7,
    // and a column left undeclared reads as 0 and takes its title's length.
    const int dichiarata = voce(RpLarghezze, k).toInt();
    const int titolo = int(voce(RpTitoli, k).size());
    return dichiarata >= titolo ? dichiarata : titolo;
}

QString Report::RpAllineaDestra(const QString &testo, int k) const
{
    const QString t = testo.isEmpty() ? QStringLiteral(" ") : testo;
    return t.rightJustified(RpLarghezzaCampo(k), QLatin1Char(' '));
}

QString Report::RpAllineaSinistra(const QString &testo, int k) const
{
    const QString t = testo.isEmpty() ? QStringLiteral(" ") : testo;
    return t.leftJustified(RpLarghezzaCampo(k), QLatin1Char(' '));
}

QString Report::RpSeparatore() const
{
    QString r = QStringLiteral("+");
    for (int k = 1; k <= RpNumeroCampi; ++k)
        r += QString(RpLarghezzaCampo(k), QLatin1Char('-')) + QLatin1Char('+');
    return r;
}

QString Report::titoli() const
{
    QString r = QStringLiteral("|");
    for (int k = 1; k <= RpNumeroCampi; ++k)
        r += RpAllineaSinistra(voce(RpTitoli, k), k) + QLatin1Char('|');
    return r;
}

QString Report::RpIntestazione() const
{
    const QString regola = RpSeparatore();
    // The heading ends with its own line break, while RpRiga and RpRigaEtichetta return their line
    // without one.
    return regola + FineRiga + titoli() + FineRiga + regola + FineRiga;
}

QString Report::RpRiga() const
{
    QString r = QStringLiteral("|");
    for (int k = 1; k <= RpNumeroCampi; ++k) {
        // Cutting to the column's width keeps the bars aligned. The end is lost whatever the
        // alignment: "123456" in a width of 4 prints "1234".
        const QString valore = voce(RpValori, k).left(RpLarghezzaCampo(k));
        // Only "R" in capitals aligns right.
        r += (voce(RpAllineamenti, k) == QLatin1String("R") ? RpAllineaDestra(valore, k)
                                                            : RpAllineaSinistra(valore, k));
        r += QLatin1Char('|');
    }
    return r;
}

QString Report::RpRigaEtichetta(const QString &etichetta) const
{
    QString corpo;
    for (int k = 1; k <= RpNumeroCampi; ++k) {
        // One blank stands where a data line has its inner bar, which keeps the values under their
        // columns.
        if (k > 1)
            corpo += QLatin1Char(' ');
        const QString valore = voce(RpValori, k);
        const int w = RpLarghezzaCampo(k);
        // Values align right here whatever the column's alignment says.
        corpo += valore.isEmpty() ? QString(w, QLatin1Char(' '))
                                  : valore.left(w).rightJustified(w, QLatin1Char(' '));
    }
    const QString testa = QStringLiteral("| ") + etichetta;
    // The label covers the first characters of the body, so the line keeps a data line's length.
    return testa + corpo.mid(testa.size() - 1) + QLatin1Char('|');
}
