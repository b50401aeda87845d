// The writers of olives: taken in (AP, A1, T1), milled (B0, B1/B2, T2, T4), and the
// producers' oil they give rise to (T3/T6).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include <map>
#include <utility>
#include <vector>

namespace RegistroOli {

namespace {

// Own olives grouped by quality class, ascending, the group without a class first, as a
// grouped selection gives them. Empty when the first group's total is not above 0: the whole
// day then gives nothing.
std::vector<std::pair<QVariant, double>>
gruppiPerQualita(const std::vector<const Movimento *> &righe, bool (*scelto)(const Movimento &))
{
    // The map's ordering does the sorting. False sorts before true, so rows without a class come
    // first, then the classes by number: null, 2 and 1 come out as null, 1, 2.
    std::map<std::pair<bool, double>, std::pair<QVariant, double>> gruppi;
    for (const Movimento *m : righe) {
        if (!scelto(*m))
            continue;
        // The first half of the key keeps a missing class apart from a stored 0, which would
        // otherwise share the number 0.0 and be summed together.
        const std::pair<bool, double> chiave{
            !m->qualitaOlive.isNull(),
            m->qualitaOlive.isNull() ? 0.0 : FUNZIONI::ValoreNumerico(m->qualitaOlive)};
        auto &g = gruppi[chiave];
        // The value is kept as stored, since the origin is later derived from it. Rows of one
        // group have the same numeric class, so it does not matter that the last one wins.
        g.first = m->qualitaOlive;
        g.second += m->kgOlive;
    }
    std::vector<std::pair<QVariant, double>> esito;
    // Emptiness is tested first because begin() of an empty map cannot be read. The total is
    // rounded to two decimals only for this test: 0.004 kg counts as 0 and 0.01 kg passes. Later
    // groups are not tested, so 0 kg without a class and 500 kg in class 1 still give nothing.
    if (gruppi.empty() || !(Formato::arrotonda(gruppi.begin()->second.second, 2) > 0))
        return esito;
    // Walking the map keeps its order, and the totals go out unrounded.
    for (const auto &[chiave, gruppo] : gruppi)
        esito.push_back(gruppo);
    return esito;
}

} // namespace

void CausaleAP(const ContestoGiorno &c, Uscita &u)
{
    // Own olives not bought, taken in on the day.
    for (const auto &[qualita, kg] : gruppiPerQualita(
             c.righe.entrate, [](const Movimento &m) { return m.proprio() && !m.acquistate; })) {
        // A total for the day has no hour of its own. The fixed time puts intake one second before
        // the milling total of B0, which uses 00:00:02.
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("AP"), u.numeroCorrente,
                                           c.giorno, QStringLiteral("00:00:01"));
        r.imposta(Colonna::carico_olive_giornaliero, kg);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaOlive(qualita));
        accoda(u, std::move(r));
    }
}

// Bought olives get one record per movement instead of a total per class, because each has its own
// supplier and document.
void CausaleA1(const ContestoGiorno &c, Uscita &u)
{
    for (const Movimento *movimento : c.righe.entrate) {
        const Movimento &m = *movimento;
        // The exact complement of the AP condition among own olives, so an own intake falls under
        // one of the two codes and never both.
        if (!m.proprio() || !m.acquistate)
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("A1"), u.numeroCorrente,
                                           c.giorno, QStringLiteral("00:00:01"));
        // The cast drops decimals and a missing code becomes "0", which is then looked up like any
        // other.
        const QString venditore =
            QString::number(static_cast<qint64>(FUNZIONI::ValoreNumerico(m.codVenditore)));
        const RecordSian::Soggetto *fornitore =
            RecordSian::CercaFornitore(c.anagrafiche, venditore, u.messaggi);
        if (!fornitore)
            u.messaggi << QStringLiteral("CAUSALE A1: Non è stato trovato il fornitore collegato "
                                         "al movimento di acquisto olive N.") +
                              QString::number(m.nMovimento);
        r.imposta(Colonna::id_fornitore_cliente_terzista, RecordSian::CodiceSoggetto(fornitore));
        // The check works on the record, so it has to follow the line that sets the subject code.
        RecordSian::ControllaCodiceSoggetto(r, u.messaggi);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaOlive(m.qualitaOlive));
        // The purchase document wins over the receipt as soon as it has a number or a date; the
        // missing half is written as it is, not filled from the receipt. The receipt needs a
        // number: its date alone leads to the message below.
        if (!m.docNumero.isNull() || !m.docData.isNull()) {
            r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(m.docNumero));
            r.imposta(Colonna::data_doc, m.docData);
        } else if (!m.ricevutaNumero.isNull()) {
            r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(m.ricevutaNumero));
            r.imposta(Colonna::data_doc, m.ricevutaData);
        } else {
            // Only reported: the record is still staged, without document number or date.
            u.messaggi << QStringLiteral("CAUSALE A1: Il documento di acquisto olive collegato al "
                                         "movimento n.") +
                              QString::number(m.nMovimento) +
                              QStringLiteral(" non è stato trovato");
        }
        r.imposta(Colonna::carico_olive_giornaliero, m.kgOlive);
        // The organic flag depends on the olive type being exactly 1; a null type sets nothing.
        if (!m.tipoOlive.isNull() && FUNZIONI::ValoreNumerico(m.tipoOlive) == 1)
            r.imposta(Colonna::flag_bio, QStringLiteral("X"));
        accoda(u, std::move(r));
    }
}

void CausaleB0(const ContestoGiorno &c, Uscita &u)
{
    // Own olives milled on the day, bought or not.
    for (const auto &[qualita, kg] :
         gruppiPerQualita(c.righe.moliture, [](const Movimento &m) { return m.proprio(); })) {
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("B0"), u.numeroCorrente,
                                           c.giorno, QStringLiteral("00:00:02"));
        r.imposta(Colonna::scarico_olive, kg);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaOlive(qualita));
        accoda(u, std::move(r));
    }
}

void CausaleB1_B2(const ContestoGiorno &c, Uscita &u)
{
    for (const Movimento *m : c.righe.moliture) {
        if (!m->proprio())
            continue;
        // The tank must be found before the record is started, because its classification decides
        // between the codes B2 and B1.
        const RecordSian::Postura *p =
            cercaPostura(c, u, FUNZIONI::TestoNonNullo(m->idPostura),
                         QStringLiteral("CAUSALE B1/B2: Non è stata trovata la postura collegata "
                                        "al movimento N.") +
                             QString::number(m->nMovimento));
        if (fuoriRegistro(p))
            continue;
        Record r = RecordSian::NuovoRecord(
            c.testata,
            RecordSian::IsPosturaNonClassificata(p) ? QStringLiteral("B2") : QStringLiteral("B1"),
            u.numeroCorrente, c.giorno, m->oraMolitura);
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(m->kgOlio));
        // Sets identifier, category, origin and flags in one call, so nothing about the tank needs
        // setting here separately.
        impostaPostura(p, r);
        accoda(u, std::move(r));
    }
}

namespace {

// T1 and T2: a producer's olives taken in, or milled, on the day.
struct OliveTerzi
{
    const char *codice;
    // Which list of the day to walk: the intakes or the millings.
    std::vector<const Movimento *> Giornata::*righe;
    // The movement's time that goes on the record; it has to match the list chosen above.
    QString Movimento::*ora;
    // The column that receives the kilograms, which makes the same quantity a load for T1 and a
    // draw for T2.
    Colonna colonnaKg;
    const char *messaggio;
};

// The loop is shared by both codes and whatever differs comes from t through member pointers, so a
// change here affects T1 and T2 alike.
void scriviOliveTerzi(const OliveTerzi &t, const ContestoGiorno &c, Uscita &u)
{
    for (const Movimento *m : c.righe.*t.righe) {
        if (!m->diProduttore())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QString::fromLatin1(t.codice),
                                           u.numeroCorrente, c.giorno, m->*t.ora);
        r.imposta(Colonna::origine_macroarea,
                  RecordSian::GetOrigineMacroareaOlive(m->qualitaOlive));
        // The message contains accented letters and is decoded as UTF-8; read as Latin-1, as the
        // plain ASCII code above is, each would turn into two wrong characters.
        impostaProduttore(c, u, r, m->clienteId, QString::fromUtf8(t.messaggio), m->nMovimento);
        r.imposta(t.colonnaKg, m->kgOlive);
        if (!m->tipoOlive.isNull() && FUNZIONI::ValoreNumerico(m->tipoOlive) == 1)
            r.imposta(Colonna::flag_bio, X);
        r.imposta(Colonna::flag_conto_terzi, X);
        accoda(u, std::move(r));
    }
}

} // namespace

void CausaleT1(const ContestoGiorno &c, Uscita &u)
{
    // The values are matched to the fields of OliveTerzi by position, so reordering the struct
    // means reordering both callers.
    scriviOliveTerzi({"T1", &Giornata::entrate, &Movimento::oraEntrata,
                      Colonna::carico_olive_giornaliero,
                      "Causale T1: Non è stato trovato il produttore collegato al movimento N."},
                     c, u);
}

void CausaleT2(const ContestoGiorno &c, Uscita &u)
{
    scriviOliveTerzi({"T2", &Giornata::moliture, &Movimento::oraMolitura, Colonna::scarico_olive,
                      "Causale T2: Non è stato trovato il produttore collegato al movimento N."},
                     c, u);
}

void CausaleT4(const ContestoGiorno &c, Uscita &u)
{
    for (const Movimento *m : c.righe.moliture) {
        // A null or non-numeric deposit quantity reads as 0, so such a milling gives no T4.
        if (!m->diProduttore() || !(FUNZIONI::ValoreNumerico(m->quantitaBollettaCDeposito) > 0))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("T4"), u.numeroCorrente,
                                           c.giorno, m->oraMolitura);
        r.imposta(Colonna::flag_conto_terzi, X);
        impostaProduttore(
            c, u, r, m->clienteId,
            QStringLiteral(
                "Causale T4: Non è stato trovato il produttore collegato al movimento N."),
            m->nMovimento);
        r.imposta(Colonna::carico_olio_sfuso, m->quantitaBollettaCDeposito);
        const RecordSian::Postura *p = RecordSian::CercaPostura(
            c.anagrafiche, FUNZIONI::TestoNonNullo(m->idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale T4: Non è stata trovata la postura collegata al "
                                         "movimento N.%1 del produttore con codice %2")
                              .arg(m->nMovimento)
                              .arg(testoIntero(m->clienteId));
        // The tank is judged after the record is started, so that a row left out can still be
        // named by its code, day and document when its messages are reported.
        if (fuoriRegistro(p)) {
            // With a report present this also empties u.messaggi; otherwise the producer's
            // messages would be attributed to the next record. The operation number is not used
            // up.
            scarta(u, r);
            continue;
        }
        impostaPostura(p, r);
        accoda(u, std::move(r));
    }
}

void CausaleT3_T6(const ContestoGiorno &c, Uscita &u)
{
    for (const Scarico &s : c.righe.scarichi) {
        // Oil taken away at once is T3, oil drawn later from a tank is T6; the choice decides both
        // the code and where the oil's description comes from.
        const bool t3 = s.ritiroImmediato;
        if (!s.movimentoTrovato) {
            u.messaggi << QStringLiteral("Causale T3/T6: Il movimento numero %1 collegato ad un "
                                         "movimento di scarico, non è stato trovato")
                              .arg(s.nMovimento);
            // No record exists yet, so the overload that takes the code and a reference is used;
            // the row appears in the report as "movimento N." with its number.
            scarta(c, u, t3 ? QStringLiteral("T3") : QStringLiteral("T6"),
                   QStringLiteral("movimento N. %1").arg(s.nMovimento));
            continue;
        }
        Record r =
            RecordSian::NuovoRecord(c.testata, t3 ? QStringLiteral("T3") : QStringLiteral("T6"),
                                    u.numeroCorrente, c.giorno, s.ora);
        r.imposta(Colonna::flag_conto_terzi, X);
        r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(s.nddt));
        r.imposta(Colonna::data_doc, s.dataScarico);
        impostaProduttore(c, u, r, s.clienteId,
                          QStringLiteral("Causale T3 o T6: Non è stato trovato il produttore "
                                         "collegato al movimento N."),
                          s.nMovimento);
        // The same kilograms are loaded here and drawn after the branches, so a T3 balances within
        // one record: 120 in, 120 out. T6 has only the draw.
        if (t3) {
            // Taken away at once: no tank; the movement describes the oil.
            r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(s.olio));
            const QString categoria =
                RecordSian::CategoriaOlioSian(FUNZIONI::TestoNonNullo(s.tipoOlio));
            r.imposta(Colonna::categoria_olio, categoria);
            // Category 4 carries no origin. Category 3 does, but like 4 it gets none of the flags
            // below.
            if (categoria != QLatin1String("4"))
                r.imposta(Colonna::origine_macroarea,
                          RecordSian::GetOrigineMacroareaOlive(s.qualitaOlive));
            if (categoria != QLatin1String("3") && categoria != QLatin1String("4")) {
                const bool bio =
                    !s.tipoOlive.isNull() && FUNZIONI::ValoreNumerico(s.tipoOlive) == 1;
                // Each entry pairs a condition with its two columns, so a new flag needs one more
                // row and no change to the loop.
                const struct
                {
                    bool acceso;
                    Colonna colonna, fine;
                } flag[] = {{bio, Colonna::flag_bio, Colonna::flag_bio_fo},
                            {s.molituraFreddo, Colonna::flag_EF, Colonna::flag_EF_fo},
                            {s.psf, Colonna::flag_PSF, Colonna::flag_PSF_fo}};
                for (const auto &f : flag) {
                    if (!f.acceso)
                        continue;
                    // The oil enters and leaves in the same record, so a quality that holds is
                    // marked in both the starting and the final column.
                    r.imposta(f.colonna, X);
                    r.imposta(f.fine, X);
                }
            }
            // The rule fuoriRegistro applies to a tank, restated on the category because a T3 has
            // no tank to ask.
            if (categoria == QLatin1String("4") && !RecordSian::IncludiOlioLampante()) {
                scarta(u, r);
                continue;
            }
        } else {
            const QString idPostura = FUNZIONI::TestoNonNullo(s.idPosturaScarico);
            // Without a tank code there is nothing to look up and the row is left out. It shows in
            // the report only if an earlier step, such as the producer lookup, left a message.
            if (idPostura.isEmpty()) {
                scarta(u, r);
                continue;
            }
            const RecordSian::Postura *p =
                RecordSian::CercaPostura(c.anagrafiche, idPostura, u.messaggi);
            // A T6 draws from a tank, so one that is not found leaves the row out, with the
            // message added before scarta so that it is reported.
            if (!p) {
                u.messaggi << QStringLiteral("Causale T6: Non è stata trovata la postura "
                                             "collegata al movimento N.%1 del produttore con "
                                             "codice %2")
                                  .arg(s.nMovimento)
                                  .arg(testoIntero(s.clienteId));
                scarta(u, r);
                continue;
            }
            if (fuoriRegistro(p)) {
                scarta(u, r);
                continue;
            }
            impostaPostura(p, r);
        }
        // Reached by both codes once the row is certain to stay.
        r.imposta(Colonna::scarico_olio_sfuso, FUNZIONI::ValoreNumerico(s.olio));
        // Only staged rows advance the number, so those left out make no gap: if 7 is current and
        // a row is discarded, the next staged one is still 7.
        accoda(u, std::move(r));
    }
}

} // namespace RegistroOli
