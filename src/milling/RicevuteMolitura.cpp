/*
 * Gathers what three milling papers print from a lot context and the window values, using no
 * database call of its own. Prospetto and Ricevuta both take the producer block from Produttore
 * and the oil and fee from the same Molitura helpers, so their figures agree for the same data.
 * BollettaCarico fills a general print document field by field instead. ImpostazioniRicevute
 * builds the print settings apart from any lot.
 */
#include "milling/RicevuteMolitura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "lots/ContestoLotto.h"

#include <QDate>

namespace RicevuteMolitura {

namespace {

// Only the first ten characters are parsed, so a stored "1960-05-03 00:00:00" gives the same date
// as "1960-05-03".
QString dataNascita(const ContestoLotto &c)
{
    const QVariant nascita = c.produttore(QStringLiteral("DataNascita"));
    return Formato::data(QDate::fromString(nascita.toString().left(10), Qt::ISODate));
}

} // namespace

Stampa::ProduttoreRicevuta Produttore(const ContestoLotto &c)
{
    const auto p = [&c](const char *campo) {
        return FUNZIONI::TestoNonNullo(c.produttore(QLatin1String(campo)));
    };
    return {c.intestazione().ragioneSociale,
            dataNascita(c),
            p("Citta"),
            p("Cap"),
            p("Prov"),
            p("CF"),
            p("PIVA")};
}

DocumentoStampa BollettaCarico(const ContestoLotto &c, const CaricoOlive::Dati &dati,
                               const QString &nbc)
{
    const InfoFrantoio::Dati &frantoio = c.infoFrantoio();
    const auto p = [&c](const char *campo) {
        return FUNZIONI::TestoNonNullo(c.produttore(QLatin1String(campo)));
    };
    DocumentoStampa d;
    d.Mittente_Riga1 = frantoio.ragioneSociale;
    d.Mittente_Riga2 = frantoio.indirizzo;
    d.Mittente_Riga3 = frantoio.riga3();
    d.Mittente_Riga4 = QStringLiteral("C.F.  : ") + frantoio.cf;
    d.Mittente_Riga5 = QStringLiteral("P.IVA : ") + frantoio.piva;
    d.Destinatario_Riga1 = c.intestazione().codice + QLatin1Char(' ') +
                           c.intestazione().ragioneSociale + QStringLiteral("     ") +
                           dataNascita(c);
    d.Destinatario_Riga2 = p("Indirizzo");
    d.Destinatario_Riga3 = p("Cap") + QStringLiteral(" - ") + p("Citta") + QLatin1Char(' ') +
                           c.intestazione().provProduzione;
    d.Destinatario_Riga4 = p("CF");
    d.Destinatario_Riga5 = p("PIVA");
    d.NDOC = nbc;
    d.DataDoc = dati.dataEntrata;
    // Row 1 pairs the weighing number with its kilograms; row 2 carries only the basket text and
    // gets no quantity here.
    d.Quantita[1] = dati.kgOlive;
    d.DESCRIZIONE[1] = dati.nPesata;
    // An empty basket still takes its place in the join: "A", "" and "C" print as "A  C" with two
    // blanks.
    QStringList cestelli;
    for (const QString &x : dati.cestelli)
        cestelli << x;
    d.DESCRIZIONE[2] = cestelli.join(QLatin1Char(' '));
    return d;
}

Stampa::ProspettoLavorazione Prospetto(const ContestoLotto &c, const Molitura::Dati &d)
{
    Stampa::ProspettoLavorazione p;
    p.numero = QString::number(d.numeroBolletta);
    p.data = d.dataMolitura;
    p.produttore = Produttore(c);
    // This province is read from the lot, whereas the one inside the producer block comes from the
    // producer's own record.
    p.provProduzione = FUNZIONI::TestoNonNullo(c.campo(QStringLiteral("Prov")));
    p.olio = QString::number(Molitura::OlioKg(d));
    p.molenda = QString::number(Molitura::MolendaKg(d));
    p.olive = d.kgOlive;
    return p;
}

Stampa::RicevutaCDeposito Ricevuta(const ContestoLotto &c, const Molitura::Dati &d, int numero,
                                   bool stampaAcidita)
{
    Stampa::RicevutaCDeposito r;
    r.variante = Stampa::RicevutaCDeposito::Variante::Molitura;
    r.numero = QString::number(numero);
    r.data = d.dataMolitura;
    r.produttore = Produttore(c);
    // The fee is taken off here: 120 kg of oil with a fee of 8 gives a custody quantity of 112,
    // while the oil produced still prints as 120.
    r.quantita = QString::number(Molitura::OlioKg(d) - Molitura::MolendaKg(d));
    r.olioProdotto = QString::number(Molitura::OlioKg(d));
    r.molenda = QString::number(Molitura::MolendaKg(d));
    r.acidita = d.acidita;
    r.stampaAcidita = stampaAcidita;
    r.biologico = d.bio == QLatin1String("SI");
    r.molituraFreddo = d.molituraFreddo == QLatin1String("SI");
    r.primaSpremitura = d.psf == QLatin1String("SI");
    return r;
}

Stampa::ImpostazioniStampa ImpostazioniRicevute()
{
    // The current settings are copied into a local value, so the two overrides serve only as
    // defaults for this print code.
    Stampa::ImpostazioniStampa proprie = Stampa::ImpostazioniCorrenti();
    proprie.DimensioneFont = QStringLiteral("6,50");
    proprie.OrientamentoStampa = QStringLiteral("O");
    return Stampa::ImpostaStampa(Stampa::CodiceRicevutaCDeposito, proprie);
}

} // namespace RicevuteMolitura
