/*
 * Prints a certificate for each producer with milling invoices in a period: a heading, the mill's
 * own text and a table of the invoices with their olives, oil and pomace. stampa reads the text
 * from its file, has righe compose the pages from the database, writes them to the print file and
 * then sends that to print. The text is kept in Windows-1252 with CR LF line ends, which
 * leggiTesto and salvaTesto convert from and to. Neither stampa nor righe calls controllo, so the
 * dates have to be checked before printing.
 */
#include "registers/AttestatoMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>

namespace AttestatoMolitura {

namespace {

// The three quantities of an invoice, kept in single precision as the certificate prints them.
struct AttestatoQuantita
{
    // The zeros matter: an invoice without lots is missing from the sums and takes these defaults.
    float olive = 0;
    float olio = 0;
    float sansa = 0;
};

struct AttestatoFattura
{
    qint64 id = 0;
    QString data;
    // Stays a variant so that a missing number can be told from 0 when the row is printed.
    QVariant numero;
};

QString attestatoData(const QVariant &v)
{
    if (v.isNull())
        return QString();
    // Ten characters cut off a time: "2023-11-05 08:30" is read as "2023-11-05". Text that is no
    // date is printed as stored instead of being lost.
    const QDate d = QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? Formato::data(d) : v.toString();
}

// A single-precision value in its plain form with at most seven significant digits,
// right-aligned in 13 characters.
QString attestatoR13(float v)
{
    // Widening a float to double exposes its binary tail: 12345.67 becomes 12345.669921875. Going
    // through seven digits of text gives 12345.67 again, while 1234567.89 comes out as 1234568.
    const double sette = QString::number(double(v), 'g', 7).toDouble();
    return Stampa::R(13, Formato::testoNumero(sette));
}

float attestatoSomma(const QVariant &v)
{
    // SUM is null when every value of the group is null, which counts as 0. The rounding to two
    // decimals is done in double, before the narrowing.
    return v.isNull() ? 0.0f : float(Formato::arrotonda(v.toDouble(), 2));
}

QString attestatoTesto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The range's condition on a code column, with its bound values.
QString attestatoRange(const QString &colonna, const Scelta &s, QVariantList &parametri)
{
    // A bound of 0 leaves that end open: from 10 to 0 gives only the ">=" condition, with 10
    // bound. Values are appended in the order of their placeholders, so the list must already hold
    // those for any placeholder earlier in the query. The column name goes into the SQL as it is
    // and must come from the code.
    QString sql;
    if (s.daProduttore != 0) {
        sql += QStringLiteral(" AND %1 >= ?").arg(colonna);
        parametri << s.daProduttore;
    }
    if (s.aProduttore != 0) {
        sql += QStringLiteral(" AND %1 <= ?").arg(colonna);
        parametri << s.aProduttore;
    }
    return sql;
}

} // namespace

QString percorsoTesto(const QString &cartella)
{
    return QDir(cartella).filePath(NomeFile);
}

// nullopt means the file could not be opened, an empty list that it is empty. stampa stops only on
// the first; an empty text still prints the certificates.
std::optional<QStringList> leggiTesto(const QString &cartella)
{
    QFile f(percorsoTesto(cartella));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString testo = Win1252::decodifica(f.readAll());
    if (testo.isEmpty())
        return QStringList();
    // CR LF stands first in the alternatives, or each pair would count as two breaks and add an
    // empty line.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    // "A", CR LF, "B", CR LF splits into "A", "B" and an empty piece, which is dropped below. The
    // size check keeps a list from being emptied.
    QStringList righe = testo.split(fineRiga);
    // A break closing the last line opens no line after it.
    if (righe.size() > 1 && righe.constLast().isEmpty())
        righe.removeLast();
    return righe;
}

bool salvaTesto(const QString &cartella, const QString &testo, QString &errore)
{
    // All breaks become LF first, the pairs before the lone CRs, so that the last replacement can
    // turn each LF into CR LF without doubling a CR.
    QString crlf = testo;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    crlf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Every line ends with CR LF, the last one too.
    if (!crlf.isEmpty() && !crlf.endsWith(QLatin1Char('\n')))
        crlf += QLatin1Char('\n');
    crlf.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    QSaveFile f(percorsoTesto(cartella));
    if (!f.open(QIODevice::WriteOnly)) {
        errore = f.errorString();
        return false;
    }
    // The result of write needs no check: QSaveFile remembers a write error, and commit then fails
    // and leaves the old file as it was.
    f.write(Win1252::codifica(crlf));
    if (!f.commit()) {
        errore = f.errorString();
        return false;
    }
    return true;
}

// Takes the code from the first word of a field, the form testoProduttore writes: "125 COGNOME
// NOME" gives 125. Anything else gives 0, which attestatoRange treats as no bound.
qint64 codiceCampo(const QString &testo)
{
    // Eighteen digits always fit in a qint64, so the conversion cannot overflow; a longer code
    // gives 0.
    static const QRegularExpression intero(QStringLiteral("^[+-]?\\d{1,18}$"));
    const QString codice = testo.trimmed().section(QLatin1Char(' '), 0, 0);
    return intero.match(codice).hasMatch() ? codice.toLongLong() : 0;
}

// When several rows share the code, the one with the lowest rowid is used. nullopt means that no
// producer has it.
std::optional<QString> testoProduttore(db::Database &db, qint64 codice)
{
    db::Statement st = db.query(QStringLiteral("SELECT Cognome, Nome FROM Produttori"
                                               " WHERE Codice = ? ORDER BY rowid LIMIT 1"),
                                {codice});
    if (!st.next())
        return std::nullopt;
    return QString::number(codice) + QLatin1Char(' ') + attestatoTesto(st.value(0)) +
           QLatin1Char(' ') + attestatoTesto(st.value(1));
}

// An empty string means the dates are accepted. The campaign is tested first, so dates outside it
// get that message even when they are also in the wrong order.
QString controllo(const QString &dal, const QString &al, const ContestoParametri &parametri)
{
    if (!FUNZIONI::DataInCampagna(dal, parametri) || !FUNZIONI::DataInCampagna(al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(dal, al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return QString();
}

// Composes the lines in three steps: invoices grouped by producer, quantities summed by invoice,
// then one page for each producer found in the first step. An empty result means the period and
// range hold no invoices.
QStringList righe(db::Database &db, const Scelta &scelta, const QStringList &testo)
{
    // The period is half open on the day after the last: a stored date may carry a time.
    const QVariant primo = FUNZIONI::DataSQL(Formato::leggiData(scelta.dal));
    // With the 30th of November as the last day, the bound is the 1st of December, excluded.
    const QVariant dopo = FUNZIONI::DataSQL(Formato::leggiData(scelta.al).addDays(1));

    // The period's invoices of the range, each producer's by date then number.
    QVariantList parametri{primo, dopo};
    // The dates are already in the list, as their placeholders come first. The same list serves
    // the query of the lots, whose subquery repeats this condition; the two must change together.
    const QString range = attestatoRange(QStringLiteral("ProduttoreID"), scelta, parametri);
    // The hash has no order of its own, and needs none: each list keeps the order of the query,
    // and the pages follow the query of the producers.
    QHash<qint64, QList<AttestatoFattura>> fatture;
    {
        // Sorting on the ten characters of the date ignores the time, so invoices of one day go by
        // number.
        db::Statement st =
            db.query(QStringLiteral("SELECT ID, ProduttoreID, Data, NFattura FROM FattureMolitura"
                                    " WHERE Data >= ? AND Data < ?%1"
                                    " ORDER BY ProduttoreID, substr(Data, 1, 10), NFattura")
                         .arg(range),
                     parametri);
        while (st.next())
            fatture[st.value(1).toLongLong()].append(
                {st.value(0).toLongLong(), attestatoData(st.value(2)), st.value(3)});
    }
    if (fatture.isEmpty())
        return {};

    // The lots of those invoices, summed once per invoice.
    QHash<qint64, AttestatoQuantita> quantita;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT IDFatturaMolitura, SUM(\"Kg Olive\"), SUM(\"Kg Olio\"),"
                           " SUM(Sansa) FROM Movimenti WHERE IDFatturaMolitura IN"
                           " (SELECT ID FROM FattureMolitura WHERE Data >= ? AND Data < ?%1)"
                           " GROUP BY IDFatturaMolitura")
                .arg(range),
            parametri);
        while (st.next())
            quantita.insert(st.value(0).toLongLong(),
                            {attestatoSomma(st.value(1)), attestatoSomma(st.value(2)),
                             attestatoSomma(st.value(3))});
    }

    const InfoFrantoio::Dati frantoio = InfoFrantoio::leggi(db);
    const QString intestazione = QStringLiteral("FRANTOIO OLEARIO ") + frantoio.ragioneSociale +
                                 QStringLiteral(" - ") + frantoio.indirizzo +
                                 QStringLiteral(" - ") + frantoio.sede +
                                 QStringLiteral(" - P.IVA ") + frantoio.piva;
    const QString campagna = attestatoTesto(
        db.scalar(QStringLiteral("SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1")));

    // A list of its own, because this query has no placeholders for the dates.
    QVariantList parametriProduttori;
    const QString rangeProduttori =
        attestatoRange(QStringLiteral("Codice"), scelta, parametriProduttori);
    Stampa::FoglioTesto f;
    db::Statement produttori =
        db.query(QStringLiteral("SELECT Codice, Cognome, Nome FROM Produttori WHERE 1 = 1%1"
                                " ORDER BY Codice, rowid")
                     .arg(rangeProduttori),
                 parametriProduttori);
    while (produttori.next()) {
        // A page needs both a row in Produttori and at least one invoice in the period.
        const auto trovate = fatture.constFind(produttori.value(0).toLongLong());
        if (trovate == fatture.constEnd())
            continue;
        f << intestazione;
        f.fine();
        f << QStringLiteral("CAMPAGNA :  ") + campagna;
        f.fine();
        f << QStringLiteral("PRODUTTORE  ") + attestatoTesto(produttori.value(1)) +
                 QLatin1Char(' ') + attestatoTesto(produttori.value(2));
        f.fine();
        f.vuota();
        f.vuota();
        // The mill's text opens with an empty line.
        f.vuota();
        for (const QString &riga : testo) {
            f << riga;
            f.fine();
        }
        f.vuota();
        f.vuota();
        f << QStringLiteral("FATTURE DI MOLITURA");
        f.fine();
        f.vuota();
        // These columns are the same ones the cells below move to with vai, so a column that moves
        // must move in every rule and row. From 25 to 40 there is room for the bar, the 13
        // characters of attestatoR13 and a blank.
        f.regola({1, 15, 25, 40, 55, 70});
        f.vai(1) << QStringLiteral("|Data Fattura");
        f.vai(15) << QStringLiteral("|NFattura");
        f.vai(25) << QStringLiteral("|    Olive");
        f.vai(40) << QStringLiteral("|    Olio");
        f.vai(55) << QStringLiteral("|    Sansa");
        f.vai(70) << Stampa::Barra;
        f.fine();
        f.regola({1, 15, 25, 40, 55, 70});
        // Starts from zero for each producer and adds the rounded values the rows print, not a new
        // sum from the database.
        AttestatoQuantita totale;
        for (const AttestatoFattura &fattura : *trovate) {
            const AttestatoQuantita q = quantita.value(fattura.id);
            totale.olive += q.olive;
            totale.olio += q.olio;
            totale.sansa += q.sansa;
            f.vai(1) << Stampa::Barra + fattura.data;
            f.vai(15) << Stampa::Barra;
            if (!fattura.numero.isNull())
                f << QLatin1Char(' ') + Formato::testoNumero(fattura.numero.toDouble()) +
                         QLatin1Char(' ');
            f.vai(25) << Stampa::Barra + attestatoR13(q.olive);
            f.vai(40) << Stampa::Barra + attestatoR13(q.olio);
            f.vai(55) << Stampa::Barra + attestatoR13(q.sansa);
            f.vai(70) << Stampa::Barra;
            f.fine();
        }
        f.regola({1, 15, 25, 40, 55, 70});
        f.vai(1) << QStringLiteral("| TOTALI ");
        f.vai(25) << Stampa::Barra + attestatoR13(totale.olive);
        f.vai(40) << Stampa::Barra + attestatoR13(totale.olio);
        f.vai(55) << Stampa::Barra + attestatoR13(totale.sansa);
        f.vai(70) << Stampa::Barra;
        f.fine();
        // Without column 15, as the row of the totals has no separate cell for the invoice number.
        f.regola({1, 25, 40, 55, 70});
        // Character 12 is the form feed: it ends the page, so the next producer starts on a new
        // one.
        f.controllo(QString(QChar(12)));
    }
    return f.righe();
}

// The font size and the orientation are set on a copy of the base before ImpostaStampa receives it
// as the preset. The preview flag is set afterwards, so the caller's choice holds whatever
// ImpostaStampa returns.
Stampa::ImpostazioniStampa impostazioni(const Stampa::ImpostazioniStampa &base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    Stampa::ImpostazioniStampa preimpostata = base;
    preimpostata.DimensioneFont = QStringLiteral("7");
    preimpostata.OrientamentoStampa = QStringLiteral("V");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(CodiceStampa, preimpostata, stampanteProgramma);
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, const Scelta &scelta, const QString &cartella,
            const Stampa::ImpostazioniStampa &impostazioni)
{
    const std::optional<QStringList> testo = leggiTesto(cartella);
    if (!testo) {
        Messaggi::Messaggio m;
        m.testo = FileMancante;
        Messaggi::corrente().mostra(m);
        return false;
    }
    // The sending works on what this call has written, so a failed write must stop here.
    if (!Stampa::ScriviFileStampa(righe(db, scelta, *testo), impostazioni))
        return false;
    return Stampa::InviaStampa(impostazioni);
}

} // namespace AttestatoMolitura
