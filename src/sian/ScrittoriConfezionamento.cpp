// The writers of packaging: the mill's own (L, TL) and by a third party (T7/T8).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

namespace {

// L and TL: the bulk oil drawn from the tank and the packaged oil loaded, in one record with
// the document's batch code, whole.
void scriviConfezionamento(const ContestoGiorno &c, Uscita &u, bool terzi)
{
    // The one string serves twice: it selects the delivery notes to write and becomes the
    // operation code on their records, so the two cannot drift apart.
    const QLatin1String causale = terzi ? QLatin1String("TL") : QLatin1String("L");
    for (const RigaDdt &d : c.righe.ddt) {
        if (d.causale != causale)
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        // A tank not found is reported but does not drop the row here: the record can still be
        // written, with the identifier set only behind the check on p.
        if (!p)
            u.messaggi << QStringLiteral("Causale %1: Non è stata trovata la postura associata "
                                         "al ddt confezionamento olio N.")
                                  .arg(causale) +
                              nddt;
        if (fuoriRegistro(p))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, causale, u.numeroCorrente, c.giorno, d.ora);
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        // The oil has the same origin before and after packaging, so the starting and final
        // columns take the same value from the one tank.
        r.imposta(Colonna::origine_macroarea_fo, RecordSian::GetOrigineMacroareaPostura(p));
        // One quantity feeds both sides of the record: as a plain number for the bulk oil drawn,
        // and through LitriOlioConfezionato for the packaged oil loaded, which is counted in
        // litres.
        r.imposta(Colonna::scarico_olio_sfuso, FUNZIONI::ValoreNumerico(d.quantita));
        r.imposta(Colonna::carico_olio_conf, RecordSian::LitriOlioConfezionato(d.quantita));
        r.imposta(Colonna::lotto, FUNZIONI::TestoNonNullo(d.lottoDocumento));
        // Only TL names a customer. The code is set even when the lookup fails, so the field then
        // holds 0 and the check that follows sees it.
        if (terzi) {
            const RecordSian::Soggetto *cliente =
                RecordSian::CercaCliente(c.anagrafiche, codiceCliente(d.idCliente), u.messaggi);
            if (!cliente)
                u.messaggi << QStringLiteral("Causale TL: Non è stato trovato il cliente "
                                             "collegato al ddt di confezionamento olio per terzi "
                                             "N.") +
                                  nddt;
            impostaCodiceSoggetto(cliente, r, u.messaggi);
        }
        impostaOlioPostura(p, r);
        // Every message of the row must be in u.messaggi by now: accoda files them under this
        // record, then advances the number the next NuovoRecord will read.
        accoda(u, std::move(r));
    }
}

} // namespace

void CausaleL(const ContestoGiorno &c, Uscita &u)
{
    scriviConfezionamento(c, u, false);
}

void CausaleTL(const ContestoGiorno &c, Uscita &u)
{
    scriviConfezionamento(c, u, true);
}

// Each matching row stages two records built from the same tank and quantity: with the current
// number at 40, T7 takes 40, T8 takes 41 and the next row starts at 42.
void CausaleT7T8(const ContestoGiorno &c, Uscita &u)
{
    // Bulk oil sent to a third party for packaging (T7), then the packaged oil loaded (T8), on
    // consecutive numbers. The customer is looked up for each record.
    for (const RigaDdt &d : c.righe.ddt) {
        if (d.causale != QLatin1String("T7T8"))
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale T7 e T8: Non è stata trovata la postura "
                                         "collegata al ddt scarico olio (commercio) n.") +
                              nddt;
        if (fuoriRegistro(p))
            continue;
        // Read once for both halves: its length is checked while T7 is being built, but only T8
        // carries it.
        const QString lotto = FUNZIONI::TestoNonNullo(d.lottoDocumento);

        Record t7 = RecordSian::NuovoRecord(c.testata, QStringLiteral("T7"), u.numeroCorrente,
                                            c.giorno, d.ora);
        t7.imposta(Colonna::flag_conto_terzi, X);
        // When there is a report, accoda empties u.messaggi after T7, so a lookup made once would
        // leave its messages on the first record only. Repeating it for T8 lets each record report
        // its own.
        impostaCodiceSoggetto(
            RecordSian::CercaCliente(c.anagrafiche, codiceCliente(d.idCliente), u.messaggi), t7,
            u.messaggi);
        // A batch code of 12 characters passes and one of 13 is reported. It is only a warning:
        // the code is neither cut nor refused, and T8 receives it whole.
        if (lotto.size() > 12)
            u.messaggi << QStringLiteral("Causale T7 e T8: Attenzione! Il lotto dell'olio "
                                         "confezionato non deve superare i 12 caratteri. "
                                         "Controllare il ddt scarico olio (commercio) n.") +
                              nddt;
        // The tank is named on T7, from which the bulk oil is drawn. T8 loads packaged oil and
        // carries the batch code instead of a tank.
        if (p)
            t7.imposta(Colonna::id_recipiente, QString::number(p->id));
        t7.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        t7.imposta(Colonna::scarico_olio_sfuso, FUNZIONI::ValoreNumerico(d.quantita));
        impostaOlioPostura(p, t7);
        accoda(u, std::move(t7));

        // T8 can be started only after T7 is staged, because NuovoRecord reads u.numeroCorrente
        // and accoda is what moves it on; built earlier, both would share a number.
        Record t8 = RecordSian::NuovoRecord(c.testata, QStringLiteral("T8"), u.numeroCorrente,
                                            c.giorno, d.ora);
        t8.imposta(Colonna::flag_conto_terzi, X);
        impostaCodiceSoggetto(
            RecordSian::CercaCliente(c.anagrafiche, codiceCliente(d.idCliente), u.messaggi), t8,
            u.messaggi);
        // T8 takes category and origin from the tank one by one, while T7 also received the tank's
        // flags through impostaOlioPostura.
        t8.imposta(Colonna::categoria_olio, RecordSian::CategoriaPostura(p));
        t8.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        t8.imposta(Colonna::carico_olio_conf, RecordSian::LitriOlioConfezionato(d.quantita));
        t8.imposta(Colonna::lotto, lotto);
        accoda(u, std::move(t8));
    }
}

} // namespace RegistroOli
