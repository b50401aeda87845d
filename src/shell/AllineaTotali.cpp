#include "shell/AllineaTotali.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "pomace/CessioneSansa.h"
#include "printing/RiepilogoIVA.h"

#include <QVariant>
#include <array>
#include <optional>

namespace AllineaTotali {

namespace {

// One table of documents: where its number, date, export flag and rows are, and which of its
// kinds are printed with prices that include VAT when the season says so.
struct Tabella
{
    const char *nome;
    const char *numero;
    const char *data;
    const char *esportato;
    std::vector<std::array<const char *, 3>> righe; // quantity, unit price, VAT rate
    // The kind field and the rule saying, from the kind and `Parametri.PrezzoSansaIVAInclusa`,
    // whether the print reads the prices as including VAT; none: every document is net of VAT.
    const char *tipo = nullptr;
    bool (*ivaInclusa)(const QString &tipo, bool prezzoSansaIvaInclusa) = nullptr;
};

const std::vector<Tabella> &tabelle()
{
    static const std::vector<Tabella> t = {
        {"FattureMolitura",
         "NFattura",
         "Data",
         "Flag_Export",
         {{"Quantita1", "PrezzoU1", "Aliquota1"},
          {"Quantita2", "PrezzoU2", "Aliquota2"},
          {"Quantita3", "PrezzoU3", "Aliquota3"},
          {"Quantita4", "PrezzoU4", "Aliquota4"}}},
        {"DocCessioneSansa",
         "NDOC",
         "DATADOC",
         "Flag_Export",
         {{"Quantita", "PrezzoU", "IVA"},
          {"Quantita2", "PrezzoU2", "IVA2"},
          {"Quantita3", "PrezzoU3", "IVA3"}},
         // The pomace documents' own rule: a self-invoice by the season's "Iva Inclusa", the
         // receipt form always, a producer's own invoice never.
         "TIPODOC",
         [](const QString &tipo, bool inclusa) {
             return CessioneSansa::prezziIvaInclusa(CessioneSansa::daTesto(tipo), inclusa);
         }},
        {"DocAcquistoOlive",
         "NDoc",
         "DATADOC",
         "FLAG_EXPORT",
         {{"QUANTITA", "PREZZOU", "IVA"},
          {"QUANTITA2", "PREZZOU2", "IVA2"},
          {"QUANTITA3", "PREZZOU3", "IVA3"}}},
    };
    return t;
}

// A field read as a number at full precision: a number as it is, a text as the program writes
// numbers (decimal comma or point); Null, empty or not a number is none.
std::optional<double> numero(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.toDouble();
    default:
        return Formato::leggiNumero(v.toString().trimmed());
    }
}

Totali totaliMemorizzati(const db::Statement &st, int colonna)
{
    return {numero(st.value(colonna)).value_or(0.0), numero(st.value(colonna + 1)).value_or(0.0),
            numero(st.value(colonna + 2)).value_or(0.0)};
}

// Whether a document of `t` whose kind is `tipo` is printed with prices that include VAT.
bool ivaInclusa(const Tabella &t, const QVariant &tipo, bool prezzoSansaIvaInclusa)
{
    return t.ivaInclusa && t.ivaInclusa(tipo.toString(), prezzoSansaIvaInclusa);
}

double dueDecimali(double v)
{
    return v == 0 ? 0.0 : Formato::arrotonda(v, 2);
}

QString importo(double v)
{
    return Formato::numero(v, QStringLiteral("###,###,##0.00"));
}

} // namespace

Esito Allinea(db::Database &db)
{
    Esito esito;
    db::Transaction tx(db);
    ContestoParametri parametri;
    parametri.carica(db);
    // A Yes/No field: Null counts as not set.
    const bool prezzoSansaIvaInclusa =
        FUNZIONI::ValoreNumerico(parametri.valore(QStringLiteral("PrezzoSansaIVAInclusa"))) != 0;
    for (const Tabella &t : tabelle()) {
        const QString nome = db::Database::quoteIdentifier(QString::fromLatin1(t.nome));
        QStringList colonne{QStringLiteral("rowid"),
                            db::Database::quoteIdentifier(QString::fromLatin1(t.numero)),
                            db::Database::quoteIdentifier(QString::fromLatin1(t.data)),
                            db::Database::quoteIdentifier(QString::fromLatin1(t.esportato)),
                            QStringLiteral("TotImponibile"),
                            QStringLiteral("TotIVA"),
                            QStringLiteral("TotDoc")};
        colonne << (t.tipo ? db::Database::quoteIdentifier(QString::fromLatin1(t.tipo))
                           : QStringLiteral("NULL"));
        for (const auto &riga : t.righe)
            for (const char *campo : riga)
                colonne << db::Database::quoteIdentifier(QString::fromLatin1(campo));
        const QString aggiorna =
            QStringLiteral("UPDATE %1 SET TotImponibile = ?, TotIVA = ?, TotDoc = ? "
                           "WHERE rowid = ?")
                .arg(nome);
        db::Statement st = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                        .arg(colonne.join(QStringLiteral(", ")), nome));
        std::vector<Stampa::RigaIVA> righe(t.righe.size());
        while (st.next()) {
            for (size_t i = 0; i < t.righe.size(); ++i) {
                const int c = 8 + int(i) * 3;
                righe[i] = {numero(st.value(c)).value_or(0.0),
                            numero(st.value(c + 1)).value_or(0.0), numero(st.value(c + 2))};
            }
            // The rule the document's print uses, so the stored totals are the printed ones.
            const Stampa::TotaliIVA calcolo =
                Stampa::CalcolaTotaliIVA(righe, ivaInclusa(t, st.value(7), prezzoSansaIvaInclusa));
            // Sums of two-decimal values, stored without the binary remainder of the sum.
            const Totali nuovi{dueDecimali(calcolo.totImponibile), dueDecimali(calcolo.totIva),
                               dueDecimali(calcolo.totDocumento)};
            const Totali vecchi = totaliMemorizzati(st, 4);
            const bool nulli = st.value(4).isNull() || st.value(5).isNull() || st.value(6).isNull();
            if (vecchi == nuovi && !nulli)
                continue;
            Documento d{QString::fromLatin1(t.nome),
                        st.value(1).toLongLong(),
                        st.value(2).toDate(),
                        vecchi,
                        nuovi,
                        numero(st.value(3)).value_or(0.0) != 0.0};
            if (!d.esportato) {
                db.execute(aggiorna, {nuovi.imponibile, nuovi.iva, nuovi.documento, st.value(0)});
                ++esito.aggiornati;
            }
            esito.documenti.push_back(std::move(d));
        }
    }
    tx.commit();
    return esito;
}

QString Descrizione(const Documento &d)
{
    QString testo =
        QStringLiteral("%1 n. %2 del %3: imponibile %4 -> %5, IVA %6 -> %7, "
                       "totale %8 -> %9")
            .arg(d.tabella)
            .arg(d.numero)
            .arg(Formato::data(d.data), importo(d.vecchi.imponibile), importo(d.nuovi.imponibile),
                 importo(d.vecchi.iva), importo(d.nuovi.iva), importo(d.vecchi.documento),
                 importo(d.nuovi.documento));
    if (d.esportato)
        testo += QStringLiteral(" (esportato in contabilità: non modificato)");
    return testo;
}

} // namespace AllineaTotali
