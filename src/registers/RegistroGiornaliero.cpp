/*
 * Lays out a span's milling figures as a boxed text register and either sends that text to print
 * or passes the same days to a graphic print tool. RegistroMolitura drives it: the figures are
 * calculated first, componi turns them into lines, printed days and totals, and those go to the
 * print file and, for "GRAFICA", through scriviConsegna into three tables. The order of the nine
 * quantities is shared by the text columns, the totals and the table fields, so it has to change
 * in all of them together.
 */
#include "registers/RegistroGiornaliero.h"

#include "consegna/DatiStampa.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

namespace RegistroGiornaliero {

namespace {

using Stampa::FoglioTesto;

// Columns of the thirteen vertical bars: headings, rules and cells are all placed from these
// positions. The day stands after bar 3, the eleven values after bars 16 to 157, and 175 closes
// the box.
constexpr int Barre[] = {3, 16, 29, 43, 57, 71, 85, 99, 115, 129, 143, 157, 175};
// Width of the value after each bar from 16 to 157.
constexpr int Larghezze[] = {11, 12, 12, 12, 12, 12, 14, 12, 12, 12, 16};
// Minimum number of day rows handed to the print tool. It is independent of the 25 days after
// which the text prints a page total.
constexpr int RigheConsegna = 18;
constexpr int GiorniPerPagina = 25;

void regola(FoglioTesto &f)
{
    // The columns repeat Barre and have to change with it, otherwise the horizontal rules no
    // longer meet the bars.
    f.regola({3, 16, 29, 43, 57, 71, 85, 99, 115, 129, 143, 157, 175});
}

// A heading line: the text at each bar (a bar alone where none is given).
void intestazioneTabella(FoglioTesto &f, const std::vector<std::pair<int, const char *>> &testi)
{
    // Every bar is visited, so a column without text still gets its bar. A given text replaces the
    // bar, which is why each one starts with its own "|". A text whose column is not in Barre is
    // never printed, and one longer than the gap to the next bar does not fit: "| prod./acquiren"
    // takes exactly the 16 columns from 99 to 115.
    for (int barra : Barre) {
        QString t = Stampa::Barra;
        for (const auto &[colonna, testo] : testi)
            if (colonna == barra)
                t = QString::fromUtf8(testo);
        f.vai(barra).testo(t);
    }
    f.fine();
}

// Seven lines that read downwards within each column. Words are split over the lines to fit, as
// "acquiren" and "ti delle olive" at bar 99, so changing one line usually means checking the one
// below it.
void intestazioni(FoglioTesto &f)
{
    intestazioneTabella(f, {{57, "| totale olive"},
                            {71, "| totale olive"},
                            {99, "|  totale olio"},
                            {143, "| totale sansa"}});
    intestazioneTabella(f, {{57, "|  molite di"},
                            {71, "|    molite"},
                            {99, "| restituito a"},
                            {129, "| totale sansa"},
                            {143, "|ritirata dai"}});
    intestazioneTabella(f, {{16, "| n. ore di"},
                            {29, "| totale olive"},
                            {43, "| totale olive"},
                            {57, "| produzione"},
                            {71, "| acquistate"},
                            {85, "| totale olio"},
                            {99, "| prod./acquiren"},
                            {115, "| totale sansa"},
                            {129, "| ceduta al"},
                            {143, "| produttori o"},
                            {157, "|  lettura del"}});
    intestazioneTabella(f, {{3, "|    giorno"},
                            {16, "|  attività"},
                            {29, "|   entrate"},
                            {43, "|   molite"},
                            {57, "| del frantoio"},
                            {71, "| dal frantoio"},
                            {85, "|  ottenuto"},
                            {99, "| ti delle olive"},
                            {115, "|  ottenuta"},
                            {129, "|  frantoio"},
                            {143, "|acquir. delle"},
                            {157, "|  contatore ad "}});
    intestazioneTabella(f, {{16, "| lavorativa"},
                            {29, "| (modelli F)"},
                            {43, "| (modelli F)"},
                            {57, "| (modelli F)"},
                            {71, "| (modelli F)"},
                            {85, "| (modelli F)"},
                            {99, "|  (modelli F)"},
                            {115, "| (modelli F)"},
                            {129, "| (modelli F)"},
                            {143, "|    olive"},
                            {157, "| inizio giornata"}});
    intestazioneTabella(f, {{16, "|      h"},
                            {29, "|      Kg."},
                            {43, "|      Kg."},
                            {57, "|      Kg."},
                            {71, "|      Kg."},
                            {85, "|      Kg."},
                            {99, "|      Kg."},
                            {115, "|      Kg."},
                            {129, "|      Kg."},
                            {143, "| (modelli F)"}});
    intestazioneTabella(f, {{143, "|      Kg."}});
}

QString numero(double v)
{
    return Formato::testoNumero(v);
}

// The cells from bar 16 to bar 157 and the closing bar.
void celle(FoglioTesto &f, double ore, const std::array<qint64, 9> &q, qint64 lettura)
{
    // Hours, nine quantities and the reading make eleven values, one for each entry of Larghezze.
    // Value i goes after Barre[i + 1] because bar 3 belongs to the day or label. Each width is the
    // gap to the next bar less 2: from 16 to 29 it is 11, from 99 to 115 it is 14.
    QStringList valori{numero(ore)};
    for (qint64 v : q)
        valori << QString::number(v);
    valori << QString::number(lettura);
    for (int i = 0; i < valori.size(); ++i)
        f.vai(Barre[i + 1]).testo(Stampa::Barra).testo(Stampa::R(Larghezze[i], valori[i]));
    f.vai(175).testo(Stampa::Barra).fine();
}

// The label starts on column 3 in place of the bar and must end before column 16, where the cells
// begin; both labels in use are 11 characters long.
void rigaTotale(FoglioTesto &f, const QString &etichetta, double ore,
                const std::array<qint64, 9> &q, qint64 lettura)
{
    f.vai(3).testo(etichetta);
    celle(f, ore, q, lettura);
}

QVariantMap rigaVuota()
{
    return {};
}

} // namespace

Composizione componi(const FigureMolitura::Periodo &periodo, Tipo tipo,
                     const Intestazione &intestazione, const Osservatore &osservatore)
{
    Composizione c;
    FoglioTesto f;
    const auto &fr = intestazione.frantoio;
    f.controllo(Stampa::PassoNormale);
    f.vai(65).testo(QStringLiteral("REGISTRO GIORNALIERO DELL'ATTIVITA' DI MOLITURA")).fine();
    f.vai(75).testo(QStringLiteral("(ART.9 REG. CE n.2366/98)")).fine();
    f.vai(77).testo(QStringLiteral("Campagna  ") + intestazione.campagna).fine();
    f.vuota();
    f.vuota();
    f.vai(3)
        .testo(QStringLiteral("FRANTOIO OLEARIO ") + fr.ragioneSociale + QStringLiteral(" - ") +
               fr.indirizzo + QStringLiteral(" - ") + fr.sede + QStringLiteral(" - P.IVA ") +
               fr.piva)
        .vai(122)
        .fine();
    f.vuota();
    f.vai(3).testo(QStringLiteral("MESE : ") + FUNZIONI::NomeMese(periodo.dal.month())).fine();
    f.vai(3).testo(QStringLiteral("ANNO : ") + periodo.dal.toString(QStringLiteral("yyyy"))).fine();
    // The switch to condensed print comes before the first rule, since the table runs out to
    // column 175.
    f.controllo(Stampa::Condensato);
    f.vuota();
    regola(f);
    intestazioni(f);
    regola(f);

    double oreTotali = 0;
    std::array<qint64, 9> totali{};
    int suPagina = 0;
    const int n = static_cast<int>(periodo.giorni.size());
    for (int i = 0; i < n; ++i) {
        // Asked before each day. A stopped run returns with no lines and zero totals, though the
        // days already composed are still in the list, so callers must look at annullata first.
        if (osservatore.annullaRichiesto && osservatore.annullaRichiesto()) {
            c.annullata = true;
            return c;
        }
        // A copy, so clearing the hours below leaves the caller's figures as they were.
        FigureMolitura::Figure g = periodo.giorni[size_t(i)];
        // Rounded after each addition, not once at the end: three days of 7.4 hours accumulate as
        // 7, 14 and 21.
        oreTotali = Formato::arrotonda(oreTotali + g.ore, 0);
        const auto q = g.quantita();
        for (size_t k = 0; k < q.size(); ++k)
            totali[k] += q[k];
        // Tested before the hours are cleared, so the reduced form lists the same days as the
        // complete one.
        if (!g.nulle()) {
            if (tipo == Tipo::Ridotta)
                g.ore = 0;
            // The span holds one entry per calendar day, empty ones included, so the position is
            // the offset from the first day: with a span from the 1st, entry 4 is the 5th.
            const QDate giorno = periodo.dal.addDays(i);
            const qint64 inizio = g.letturaInizio.value_or(0);
            f.vai(3)
                .testo(Stampa::Barra)
                .testo(QLatin1Char(' ') + giorno.toString(QStringLiteral("dd")));
            celle(f, g.ore, q, inizio);
            regola(f);
            c.giorni.push_back({giorno, g});
            // Counts printed days, not calendar days. With 30 printed days a page total follows
            // the 25th and the final total the 30th; with exactly 25, both are printed one after
            // the other. The totals are not reset here, only the counter.
            if (++suPagina == GiorniPerPagina) {
                f.testo(QString(156, QLatin1Char(' ')));
                f.fine();
                regola(f);
                rigaTotale(f, QStringLiteral(" tot.Pagina"), oreTotali, totali, inizio);
                regola(f);
                f.vuota();
                regola(f);
                suPagina = 0;
            }
        }
        // Skipped days are reported too, so the position reaches n when the run is not stopped.
        if (osservatore.avanzamento)
            osservatore.avanzamento(i + 1, n);
    }
    c.totali = totali;
    c.oreTotali = tipo == Tipo::Ridotta ? 0 : oreTotali;
    // The final line shows the reading taken after the span, 0 if there is none, whereas a page
    // total repeats the starting reading of the last day printed.
    c.letturaFinale = tipo == Tipo::Ridotta ? 0 : periodo.letturaDopo.value_or(0);
    // Without a printed day there is no total line, only the headings; RegistroMolitura relies on
    // the empty list to refuse the print.
    if (!c.giorni.empty()) {
        f.testo(QString(156, QLatin1Char(' ')));
        f.fine();
        regola(f);
        rigaTotale(f, QStringLiteral(" Tot.Pagina"), c.oreTotali, totali, c.letturaFinale);
        regola(f);
    }
    c.righe = f.righe();
    return c;
}

void scriviConsegna(db::Database &dati, const Composizione &c, const Intestazione &intestazione,
                    const QDate &dal)
{
    // Emptied first, because the rows below are only ever added and those of an earlier register
    // would otherwise be mixed with them.
    for (const char *t : {"RegistroMolitura", "IntestazioneRegistri", "TotaliRegAttMol"})
        dati.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    for (const GiornoStampato &g : c.giorni) {
        // Read by position in the same order as the text columns from bar 29 to bar 143: q[0] is
        // the olives received, q[8] the pomace withdrawn.
        const auto q = g.figure.quantita();
        DatiStampa::Inserisci(dati, QStringLiteral("RegistroMolitura"),
                              {{QStringLiteral("Giorno"), g.giorno.day()},
                               {QStringLiteral("NOre"), static_cast<int>(g.figure.ore)},
                               {QStringLiteral("TotOliveEntrate"), q[0]},
                               {QStringLiteral("TotOliveMolite"), q[1]},
                               {QStringLiteral("TotOliveMoliteProduzioneFrantoio"), q[2]},
                               {QStringLiteral("TotOliveAcquistateFrantoio"), q[3]},
                               {QStringLiteral("TotOlioOttenuto"), q[4]},
                               {QStringLiteral("TotOlioRestituito"), q[5]},
                               {QStringLiteral("TotSansaOttenuta"), q[6]},
                               {QStringLiteral("TotSansaCeduta"), q[7]},
                               {QStringLiteral("TotSansaRitirata"), q[8]},
                               {QStringLiteral("LetturaContatore"),
                                QString::number(g.figure.letturaFine.value_or(0))}});
    }
    // Ten printed days are followed by eight empty rows; eighteen or more get none.
    for (size_t i = c.giorni.size(); i < RigheConsegna; ++i)
        DatiStampa::Inserisci(dati, QStringLiteral("RegistroMolitura"), rigaVuota());
    const auto &fr = intestazione.frantoio;
    DatiStampa::Inserisci(dati, QStringLiteral("IntestazioneRegistri"),
                          {{QStringLiteral("CodiceFrantoio"), fr.codice},
                           {QStringLiteral("DenominazioneFrantoio"), fr.ragioneSociale},
                           {QStringLiteral("Sitoin"), fr.indirizzo},
                           {QStringLiteral("Comune"), fr.sede},
                           {QStringLiteral("Prov"), fr.prov},
                           {QStringLiteral("Anno"), dal.toString(QStringLiteral("yyyy"))},
                           {QStringLiteral("Mese"), FUNZIONI::NomeMese(dal.month())}});
    const auto &t = c.totali;
    // The totals are handed over as text, unlike the quantities of the day rows, which go as
    // numbers.
    auto s = [](qint64 v) {
        return QString::number(v);
    };
    DatiStampa::Inserisci(dati, QStringLiteral("TotaliRegAttMol"),
                          {{QStringLiteral("TotOre"), Formato::testoNumero(c.oreTotali)},
                           {QStringLiteral("TotOliveEntrate"), s(t[0])},
                           {QStringLiteral("TotOliveMolite"), s(t[1])},
                           {QStringLiteral("TotOliveMoliteProdFrant"), s(t[2])},
                           {QStringLiteral("TotOliveMoliteAcqFrant"), s(t[3])},
                           {QStringLiteral("TotOlioOttenuto"), s(t[4])},
                           {QStringLiteral("TotOlioRestProdAcqOlive"), s(t[5])},
                           {QStringLiteral("TotSansaOttenuta"), s(t[6])},
                           {QStringLiteral("TotSansaCedutaFrantoio"), s(t[7])},
                           {QStringLiteral("TotSansaRitProdAcq"), s(t[8])},
                           {QStringLiteral("LetturaContatoreFineMese"), s(c.letturaFinale)}});
}

Stampa::ImpostazioniStampa impostazioni(bool anteprima)
{
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    // The sheet turned where the register prints larger: a month's days fill an upright sheet's
    // width, a few days a landscape one's.
    base.DimensioneFont = QStringLiteral("7,20");
    // The font size is set in the base beforehand so that it acts as a default which the stored
    // settings can replace.
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QStringLiteral("CAT2:REGISTRO_MOLITURA"), base,
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    // Set last, so the caller's choice of preview holds whatever the stored settings contain.
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool RegistroMolitura(db::Database &db, const QDate &dal, const QDate &al, Tipo tipo,
                      const Stampa::ImpostazioniStampa &imp, const Osservatore &osservatore)
{
    const FigureMolitura::Impostazioni figure = FigureMolitura::leggiImpostazioni(db);
    // Checked before the days are calculated, since the readings printed depend on this constant.
    if (figure.costanteK == 0) {
        Messaggi::corrente().avviso(FigureMolitura::MessaggioCostanteK);
        return false;
    }
    const Intestazione intestazione{DatiRegistri::campagna(db), InfoFrantoio::leggi(db)};
    const FigureMolitura::Periodo periodo = FigureMolitura::calcola(db, dal, al, figure);
    const Composizione c = componi(periodo, tipo, intestazione, osservatore);
    // No message here: the user asked for the stop. It has to precede the test for no days,
    // because a run stopped early may have none yet and would be reported as having no movements.
    if (c.annullata)
        return false;
    if (c.giorni.empty()) {
        Messaggi::corrente().avviso(QStringLiteral("Non ci sono Movimenti da stampare"));
        return false;
    }
    // Written for the graphic way as well, so a failure here also prevents the hand-over.
    if (!Stampa::ScriviFileStampa(c.righe, imp))
        return false;
    if (imp.TipoStampa != QLatin1String("GRAFICA"))
        return Stampa::InviaStampa(imp);
    return Stampa::ConsegnaStampaGrafica(
        Stampa::ProgrammaRegistri, imp.FileStampaGrafica, imp,
        [&](db::Database &dati) { scriviConsegna(dati, c, intestazione, dal); });
}

} // namespace RegistroGiornaliero
