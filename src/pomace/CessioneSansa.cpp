/*
 * Holds the rules for paying a producer for pomace and in-kind oil: which kind of document is due,
 * whether its prices include VAT, how its lines read, and how it is totalled, printed and stored.
 * A caller picks the kind, fills a Documento, sets its totals with aggiornaTotali, then turns it
 * into a print record for stampa and passes it to scrivi. The totals must be set before scrivi,
 * which writes them as they stand. The functions keep no state between calls; settings, numbering
 * and storage are reached through the arguments.
 */
#include "pomace/CessioneSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/CompensoMolitura.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"
#include "printing/StampaFattura.h"
#include "printing/TestiDocumento.h"

namespace CessioneSansa {

Tipo tipo(const QString &autofattura, const QString &partitaIva, bool ricevutaAutofattura,
          Corsa corsa)
{
    if (autofattura == QLatin1String("SI")) {
        // The receipt form needs three things at once: a period run, the season's flag and a blank
        // VAT number. A VAT field holding just spaces gives a receipt in a period run, but a
        // self-invoice in a single-lot run.
        if (corsa == Corsa::Periodo && ricevutaAutofattura && partitaIva.trimmed().isEmpty())
            return Tipo::Ricevuta;
        return Tipo::Autofattura;
    }
    if (autofattura == QLatin1String("NO"))
        return Tipo::Fattura;
    return Tipo::Nessuno;
}

QString testo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::Autofattura:
        return QStringLiteral("AUTOFATTURA");
    case Tipo::Ricevuta:
        return QStringLiteral("RICEVUTA");
    case Tipo::Fattura:
        return QStringLiteral("FATTURA");
    case Tipo::Nessuno:
        break;
    }
    return {};
}

Tipo daTesto(const QString &t)
{
    // Compares with the words that testo writes, so the two directions cannot drift apart: "
    // fattura " gives Fattura, and an unknown or empty text gives Nessuno.
    for (Tipo k : {Tipo::Autofattura, Tipo::Ricevuta, Tipo::Fattura})
        if (t.trimmed().compare(testo(k), Qt::CaseInsensitive) == 0)
            return k;
    return Tipo::Nessuno;
}

// The receipt form has no settings of its own and shares those of the self-invoice; Nessuno falls
// there too.
QString codiceStampa(Tipo tipo)
{
    return tipo == Tipo::Fattura ? QStringLiteral("CAT0:FATTURA_CESSIONE_SANSA")
                                 : QStringLiteral("CAT0:AUTOFATTURA_CESSIONE_SANSA");
}

bool prezziIvaInclusa(Tipo tipo, bool prezzoSansaIvaInclusa)
{
    switch (tipo) {
    case Tipo::Autofattura:
        return prezzoSansaIvaInclusa;
    case Tipo::Ricevuta:
        return true;
    case Tipo::Fattura:
    case Tipo::Nessuno:
        break;
    }
    return false;
}

bool prezzoSansaIvaInclusa(const ContestoParametri &parametri)
{
    // A yes/no setting: Null counts as not set.
    return FUNZIONI::ValoreNumerico(parametri.valore(QStringLiteral("PrezzoSansaIVAInclusa"))) != 0;
}

bool prezziIvaInclusa(Tipo tipo, const ContestoParametri &parametri)
{
    return prezziIvaInclusa(tipo, prezzoSansaIvaInclusa(parametri));
}

QString condizioneDaPagare(const QString &alias)
{
    // Delegates the condition so that the rule of what is still to pay stays in one place, shared
    // with the milling fee code.
    return CompensoMolitura::cessioneDaPagare(alias);
}

QString rigaFreddo(Molitura molitura)
{
    // The two flags exclude each other here: the first is set for cold extraction, the second for
    // cold first pressing.
    switch (molitura) {
    case Molitura::PrimaSpremituraFreddo:
        return Stampa::IndicazioneFreddo(false, true);
    case Molitura::EstrattoFreddo:
        return Stampa::IndicazioneFreddo(true, false);
    case Molitura::Standard:
        break;
    }
    return {};
}

// The lines of a batch's every document, written into one text each: no text in between.
QString rigaOlive(double kgOlive)
{
    QString r = QStringLiteral("OLIVE MOLITE: ");
    // Makes room before the appends: the fixed words take 18 characters, which leaves 14 of the 32
    // for the weight.
    r.reserve(32);
    r += Formato::testoNumero(kgOlive);
    r += QLatin1String(" KG ");
    return r;
}

double resa(double kgOlio, double kgOlive)
{
    // Rounds before the test for zero: 0.004 kg of olives becomes 0 and gives a yield of 0,
    // instead of a division by a tiny figure.
    const double olive = Formato::arrotonda(kgOlive, 2);
    if (olive == 0)
        return 0;
    // For 200 kg of oil from 1250 kg of olives this is 200 * 100 / 1250 = 16.
    return Formato::arrotonda(Formato::arrotonda(kgOlio, 2) * 100 / olive, 2);
}

QString rigaOlio(double kgOlio, double kgOlive)
{
    QString r = QStringLiteral("OLIO OTTENUTO: ");
    r.reserve(48);
    r += Formato::testoNumero(kgOlio);
    r += QLatin1String(" KG (");
    r += Formato::testoNumero(resa(kgOlio, kgOlive));
    r += QLatin1String("%)");
    return r;
}

QString rigaCampagna(const QString &campagna)
{
    return QStringLiteral("Rif. Campagna olearia ") + campagna;
}

Stampa::TotaliIVA calcolaTotali(const Documento &documento, bool ivaInclusa)
{
    std::vector<Stampa::RigaIVA> righe;
    // Rows without a price are skipped, so a description-only row never reaches the VAT summary,
    // whatever its other fields hold.
    for (const Riga &r : documento.righe)
        if (r.prezzata)
            righe.push_back({r.quantita, r.prezzoU, r.aliquota});
    return Stampa::CalcolaTotaliIVA(righe, ivaInclusa);
}

namespace {
double dueDecimali(double v)
{
    // The comparison also matches negative zero, which is returned as plain 0, so no "-0" is
    // stored.
    return v == 0 ? 0.0 : Formato::arrotonda(v, 2);
}
} // namespace

void aggiornaTotali(Documento &documento, bool ivaInclusa)
{
    // Uses the same calculation as calcolaTotali, so `ivaInclusa` must be the value given to the
    // print; otherwise stored and printed totals would differ.
    const Stampa::TotaliIVA t = calcolaTotali(documento, ivaInclusa);
    documento.totImponibile = dueDecimali(t.totImponibile);
    documento.totIva = dueDecimali(t.totIva);
    documento.totDoc = dueDecimali(t.totDocumento);
}

DocumentoStampa documentoStampa(const Documento &d, const FatturaMolitura::Frantoio &m,
                                const FatturaMolitura::Produttore &p, const QString &serie)
{
    DocumentoStampa s;
    // The last two entries differ in order between the arrays: the mill has its VAT number before
    // its fiscal code, the producer has them the other way round. Both arrays are laid out for the
    // self-invoice and its receipt form, where they are copied straight across.
    const std::array<QString, 5> mulino{
        m.ragioneSociale, m.indirizzo,
        m.cap + QLatin1Char(' ') + m.sede + QLatin1Char(' ') + m.prov, m.piva, m.cf};
    const std::array<QString, 5> prod{
        QString::number(p.codice) + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome,
        p.indirizzo, p.cap + QStringLiteral(" - ") + p.citta + QLatin1Char(' ') + p.prov, p.cf,
        p.piva};
    if (d.tipo == Tipo::Fattura) {
        // The producer sends his invoice: his VAT number before his fiscal code, the mill's
        // fiscal code before its VAT number.
        s.Mittente_Riga1 = prod[0];
        s.Mittente_Riga2 = prod[1];
        s.Mittente_Riga3 = prod[2];
        s.Mittente_Riga4 = p.piva;
        s.Mittente_Riga5 = p.cf;
        s.Destinatario_Riga1 = mulino[0];
        s.Destinatario_Riga2 = mulino[1];
        s.Destinatario_Riga3 = mulino[2];
        s.Destinatario_Riga4 = m.cf;
        s.Destinatario_Riga5 = m.piva;
    } else {
        for (int i = 0; i < 5; ++i) {
            s.mittente(i + 1) = mulino[size_t(i)];
            s.destinatario(i + 1) = prod[size_t(i)];
        }
    }
    s.Header1 = d.intestazioni[1];
    s.Header2 = d.intestazioni[2];
    s.Header3 = d.intestazioni[3];
    s.Header4 = d.intestazioni[4];
    s.Header5 = d.intestazioni[5];
    // A receipt matches neither branch and so gets no number and no series.
    if (d.tipo == Tipo::Autofattura) {
        s.NDOC = QString::number(d.numero);
        s.SERIEDOC = serie.isEmpty() ? QString() : QStringLiteral("/") + serie;
    } else if (d.tipo == Tipo::Fattura && d.numero != 0) {
        // The producer's own number: no series of the mill after it.
        s.NDOC = QString::number(d.numero);
    }
    s.DataDoc = Formato::data(d.data);
    // The document's rows start at 0 and the print record's at 1, so righe[0] goes to print row 1.
    // The description is copied before the price test, which is what lets a description-only row
    // appear.
    for (int i = 0; i < 3; ++i) {
        const Riga &r = d.righe[size_t(i)];
        s.DESCRIZIONE[i + 1] = r.descrizione;
        if (!r.prezzata)
            continue;
        s.Quantita[i + 1] = Formato::testoNumero(r.quantita);
        s.PrezzoU[i + 1] = Formato::testoNumero(r.prezzoU);
        // A missing rate prints as blank, while a rate of 0 prints as a figure: the two are kept
        // distinct.
        s.Aliquota[i + 1] = r.aliquota ? Formato::testoNumero(*r.aliquota) : QString();
    }
    for (int i = 4; i <= 10; ++i)
        s.DESCRIZIONE[i] = d.descrizioni[size_t(i)];
    // The cold-process line goes on over row 5 where it is longer than a row and row 5 is free.
    if (d.descrizioni[5].isEmpty() && d.descrizioni[4].size() <= 2 * Stampa::LarghezzaDescrizione)
        Stampa::DescrizioneSuRighe(s, 4, d.descrizioni[4]);
    return s;
}

namespace {
// Empty text is stored as Null, so unused description and heading columns hold no empty strings.
QVariant testoONull(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}
} // namespace

void scrivi(db::Database &db, const Documento &d)
{
    // The values are bound by position and must follow the column list exactly: 4 head values, 3
    // rows of 4, 7 descriptions, 5 headings and 3 totals make 31, one for each placeholder.
    // Flag_Export is the literal 0 at the end. A new column needs its value inserted at the same
    // place in both.
    QVariantList v{d.numero, testo(d.tipo), d.data, d.produttore};
    for (const Riga &r : d.righe) {
        // An unpriced row stores Null for quantity, price and rate, not 0, so it can still be told
        // from a priced row with zero figures.
        if (r.prezzata)
            v << r.quantita << r.descrizione << r.prezzoU
              << (r.aliquota ? QVariant(*r.aliquota) : QVariant());
        else
            v << QVariant() << testoONull(r.descrizione) << QVariant() << QVariant();
    }
    for (int i = 4; i <= 10; ++i)
        v << testoONull(d.descrizioni[size_t(i)]);
    for (int i = 1; i <= 5; ++i)
        v << testoONull(d.intestazioni[size_t(i)]);
    v << d.totImponibile << d.totIva << d.totDoc;
    db.execute(
        QStringLiteral("INSERT INTO \"DocCessioneSansa\" (NDOC, TIPODOC, DATADOC, "
                       "ProduttoreID, Quantita, Descrizione, PrezzoU, IVA, Quantita2, "
                       "Descrizione2, PrezzoU2, IVA2, Quantita3, Descrizione3, PrezzoU3, "
                       "IVA3, Descrizione4, Descrizione5, Descrizione6, Descrizione7, "
                       "Descrizione8, Descrizione9, Descrizione10, Header1, Header2, "
                       "Header3, Header4, Header5, TotImponibile, TotIVA, TotDoc, "
                       "Flag_Export) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
        v);
}

bool stampa(DocumentoStampa &documento, Tipo tipo, bool ivaInclusa)
{
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(codiceStampa(tipo));
    // Switches the preview off, whatever the settings loaded for this kind say.
    imp.ModoAnteprima = false;
    if (tipo == Tipo::Fattura)
        return Stampa::StampaFattura(documento, true, true, ivaInclusa, imp);
    return Stampa::StampaAutofattura(documento, true, ivaInclusa, true, tipo == Tipo::Ricevuta,
                                     imp);
}

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Autofattura,
                                       QStringLiteral("DocCessioneSansa"));
}

qint32 proponiNumero(db::Database &db)
{
    // Names the same family and table as serie above; change the two together, or the proposal
    // would follow another numbering than the one the document is stored under.
    return Progressivi::proponi(db, Progressivi::Famiglia::Autofattura,
                                Progressivi::tabellaFamiglia(Progressivi::Famiglia::Autofattura,
                                                             QStringLiteral("DocCessioneSansa")));
}

} // namespace CessioneSansa
