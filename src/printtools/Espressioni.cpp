/*
 * Turns the texts of a layout into what is printed, by scanning them from left to right for pairs
 * of square brackets. valuta copies the plain parts and hands each inside to token, which tries
 * the page names, then a sum, then a dotted field, and otherwise gives the text back in its
 * brackets. verifica takes the same path with token's checking flag set. Both reach tables and
 * columns through risolvi, which throws ErrorePreparazione for a bad name.
 */
#include "printtools/Espressioni.h"

#include <QLocale>

namespace printtools {

namespace {

enum class NomeFisso { Nessuno, Pagina, Pagine };

// The page names, Italian or English, of a token's inside.
NomeFisso nomeFisso(const QString &interno)
{
    const QString t = interno.trimmed();
    for (const char *n : {"Pagina", "Page"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return NomeFisso::Pagina;
    for (const char *n : {"Pagine", "Pages"})
        if (t.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return NomeFisso::Pagine;
    return NomeFisso::Nessuno;
}

} // namespace

QString argomentoSomma(const QString &interno)
{
    const QString t = interno.trimmed();
    if (!t.endsWith(QLatin1Char(')')))
        return {};
    // The parenthesis belongs to the searched name, so SUM (A.B) with a space is no sum. For
    // SUM(A.B), 8 characters long, mid(4, 3) leaves A.B; SUM() leaves an empty text, which the
    // callers take as no sum.
    for (const char *n : {"SOMMA(", "SUM("}) {
        const QLatin1String nome(n);
        if (t.startsWith(nome, Qt::CaseInsensitive))
            return t.mid(nome.size(), t.size() - nome.size() - 1).trimmed();
    }
    return {};
}

// Rewrites names only inside closed bracket pairs: [ page ] becomes [Pagina] and [sum( A.B )]
// becomes [SOMMA(A.B)]. A second pass changes nothing more.
QString testoItaliano(const QString &testo)
{
    QString uscita;
    qsizetype da = 0;
    while (true) {
        const qsizetype inizio = testo.indexOf(QLatin1Char('['), da);
        const qsizetype fine = inizio < 0 ? -1 : testo.indexOf(QLatin1Char(']'), inizio + 1);
        if (fine < 0)
            return uscita + testo.mid(da);
        uscita += testo.mid(da, inizio + 1 - da);
        const QString interno = testo.mid(inizio + 1, fine - inizio - 1);
        const QString somma = argomentoSomma(interno);
        switch (nomeFisso(interno)) {
        case NomeFisso::Pagina:
            uscita += QLatin1String("Pagina");
            break;
        case NomeFisso::Pagine:
            uscita += QLatin1String("Pagine");
            break;
        case NomeFisso::Nessuno:
            uscita += somma.isEmpty() ? interno : QStringLiteral("SOMMA(%1)").arg(somma);
            break;
        }
        uscita += QLatin1Char(']');
        da = fine + 1;
    }
}

QString formattaValore(const QVariant &valore, const QString &formato)
{
    // The digit after n gives the decimals, so 12345.5 with n2 prints 12.345,50 whatever the
    // locale of the computer. Another format, or a value without a number, falls through to the
    // plain text.
    if (formato.size() == 2 && formato.at(0) == QLatin1Char('n') && formato.at(1).isDigit()) {
        if (const auto n = numeroValore(valore)) {
            static const QLocale italiano(QLocale::Italian, QLocale::Italy);
            return italiano.toString(*n, 'f', formato.at(1).digitValue());
        }
    }
    return testoValore(valore);
}

// The data is held by reference and must outlive this object.
Valutatore::Valutatore(const DatiReport &dati, QString master, QString dettaglio)
    : m_dati(dati)
    , m_master(std::move(master))
    , m_dettaglio(std::move(dettaglio))
{}

Valutatore::Riferimento Valutatore::risolvi(const QString &scritto) const
{
    // A condition may name its field with or without the brackets of the texts.
    QString riferimento = scritto.trimmed();
    if (riferimento.startsWith(QLatin1Char('[')) && riferimento.endsWith(QLatin1Char(']')))
        riferimento = riferimento.mid(1, riferimento.size() - 2);
    // The first dot splits the reference, so A.B.C means field B.C of table A. A missing dot (-1)
    // and an empty table name (0) are both refused.
    const qsizetype punto = riferimento.indexOf(QLatin1Char('.'));
    if (punto <= 0)
        throw ErrorePreparazione(QStringLiteral("riferimento non valido: %1").arg(riferimento));
    const QString nomeTabella = riferimento.left(punto).trimmed();
    const QString nomeCampo = riferimento.mid(punto + 1).trimmed();
    Riferimento r;
    r.tabella = m_dati.tabella(nomeTabella);
    if (!r.tabella)
        throw ErrorePreparazione(QStringLiteral("tabella sconosciuta: %1").arg(nomeTabella));
    r.colonna = r.tabella->colonna(nomeCampo);
    if (r.colonna < 0)
        throw ErrorePreparazione(
            QStringLiteral("campo sconosciuto: %1.%2").arg(r.tabella->nome, nomeCampo));
    return r;
}

void Valutatore::verificaCampo(const QString &riferimento) const
{
    risolvi(riferimento);
}

QVariant Valutatore::campo(const QString &riferimento, const Contesto &ctx) const
{
    const Riferimento r = risolvi(riferimento);
    qsizetype riga = 0;
    // The master is compared first, so it wins if both names are the same table. With no master
    // row yet (-1) its first row is read.
    if (r.tabella->nome.compare(m_master, Qt::CaseInsensitive) == 0)
        riga = ctx.rigaMaster < 0 ? 0 : ctx.rigaMaster;
    else if (r.tabella->nome.compare(m_dettaglio, Qt::CaseInsensitive) == 0)
        riga = ctx.rigaDettaglio; // outside the detail rows the detail fields print empty
    return r.tabella->valore(riga, r.colonna);
}

QString Valutatore::token(const QString &interno, const Contesto &ctx, const QString &formato,
                          bool soloVerifica) const
{
    const QString t = interno.trimmed();
    switch (nomeFisso(t)) {
    case NomeFisso::Pagina:
        return QString(SegnapostoPagina);
    case NomeFisso::Pagine:
        return QString(SegnapostoPagine);
    case NomeFisso::Nessuno:
        break;
    }
    // Sums come before fields because SOMMA(A.B) contains a dot too and would be split into table
    // SOMMA(A.
    if (const QString rif = argomentoSomma(t); !rif.isEmpty()) {
        const Riferimento r = risolvi(rif);
        if (soloVerifica)
            return {};
        double somma = 0;
        const bool dettaglio = r.tabella->nome.compare(m_dettaglio, Qt::CaseInsensitive) == 0;
        // Detail sums cover only the rows listed in the context; with no list the total stays 0. A
        // value without a number counts as 0, so 10, such a value and 5 give 15.
        if (dettaglio && ctx.righeDettaglio) {
            for (qsizetype riga : *ctx.righeDettaglio)
                somma += numeroValore(r.tabella->valore(riga, r.colonna)).value_or(0);
        } else if (!dettaglio) {
            for (qsizetype riga = 0; riga < qsizetype(r.tabella->righe.size()); ++riga)
                somma += numeroValore(r.tabella->valore(riga, r.colonna)).value_or(0);
        }
        return formattaValore(somma, formato);
    }
    if (t.contains(QLatin1Char('.'))) {
        if (soloVerifica) {
            risolvi(t);
            return {};
        }
        return formattaValore(campo(t, ctx), formato);
    }
    // Uses interno rather than the trimmed t, so that inner spaces come back as written.
    return QLatin1Char('[') + interno + QLatin1Char(']');
}

void Valutatore::verifica(const QString &testo) const
{
    qsizetype da = 0;
    while ((da = testo.indexOf(QLatin1Char('['), da)) >= 0) {
        const qsizetype a = testo.indexOf(QLatin1Char(']'), da + 1);
        if (a < 0)
            return;
        // An empty context is enough because the checking flag makes token return before it reads
        // a row.
        token(testo.mid(da + 1, a - da - 1), Contesto{}, QString(), true);
        da = a + 1;
    }
}

QString Valutatore::valuta(const QString &testo, const Contesto &ctx, const QString &formato) const
{
    QString uscita;
    qsizetype da = 0;
    while (true) {
        const qsizetype inizio = testo.indexOf(QLatin1Char('['), da);
        const qsizetype fine = inizio < 0 ? -1 : testo.indexOf(QLatin1Char(']'), inizio + 1);
        if (fine < 0) {
            uscita += testo.mid(da);
            return uscita;
        }
        uscita += testo.mid(da, inizio - da);
        // The result goes to uscita and is not scanned again, so brackets inside a field's value
        // print as they are.
        uscita += token(testo.mid(inizio + 1, fine - inizio - 1), ctx, formato, false);
        da = fine + 1;
    }
}

} // namespace printtools
