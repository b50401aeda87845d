// The writers of pomace (G1, G3, G8, G9).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

namespace {

// A pomace document of the day, as the writers read it: who it is with (looked up already),
// its number and date, and the kilograms in or out.
struct DocumentoSansa
{
    // The writers fill this struct by position in braces, so the order of the fields must match
    // those lists.
    QString codice, ora;
    const RecordSian::Soggetto *soggetto = nullptr;
    QString numero;
    QVariant data;
    // The column that receives kg: G1 passes carico_sansa for pomace coming in, G3 passes
    // scarico_sansa for pomace going out.
    Colonna colonna = Colonna::scarico_sansa;
    double kg = 0;
};

// The shared tail of G1 and G3, whose records carry both a subject and a document. G8 and G9 build
// their own records because they report no document number or date.
void scriviSansa(const ContestoGiorno &c, Uscita &u, const DocumentoSansa &d)
{
    Record r = RecordSian::NuovoRecord(c.testata, d.codice, u.numeroCorrente, c.giorno, d.ora);
    impostaCodiceSoggetto(d.soggetto, r, u.messaggi);
    impostaDocumento(r, d.numero, d.data);
    r.imposta(d.colonna, d.kg);
    accoda(u, std::move(r));
}

} // namespace

// Writes one load record for each purchased weighing, with no filter on the weight.
void CausaleG1(const ContestoGiorno &c, Uscita &u)
{
    for (const PesataAcquistata &p : c.righe.pesateAcquistate) {
        // The movement number is joined to the message before the lookup runs, so the text is
        // ready whether or not the supplier is found.
        const auto *fornitore = cercaSoggetto(
            c, u, RecordSian::CercaFornitore, testoIntero(p.codiceFornitore),
            QStringLiteral("CAUSALE G1: Non è stato trovato il fornitore collegato al movimento "
                           "di acquisto sansa N.") +
                FUNZIONI::TestoNonNullo(p.nMovimento));
        scriviSansa(c, u,
                    {QStringLiteral("G1"), p.oraEntrata, fornitore,
                     FUNZIONI::TestoNonNullo(p.numeroDoc), p.dataDoc, Colonna::carico_sansa,
                     FUNZIONI::ValoreNumerico(p.kg)});
    }
}

// The same code has two sources: a pomace plant reads its sales, a mill reads its transport
// documents.
void CausaleG3(const ContestoGiorno &c, Uscita &u)
{
    if (c.sansificio) {
        // Pomace sold by the plant.
        for (const VenditaSansa &v : c.righe.venditeSansa) {
            const QString numero = FUNZIONI::TestoNonNullo(v.numero);
            const auto *cliente =
                cercaSoggetto(c, u, RecordSian::CercaCliente, testoIntero(v.idCliente),
                              QStringLiteral("CAUSALE G3: Non è stato trovato il cliente "
                                             "collegato al documento di acquisto numero") +
                                  numero);
            scriviSansa(c, u,
                        {QStringLiteral("G3"), v.ora, cliente, numero, v.data,
                         Colonna::scarico_sansa, FUNZIONI::ValoreNumerico(v.quantita)});
        }
        // Without this return a plant would go on to write the transport documents as well.
        return;
    }
    // The mill's pomace transport documents once their weight is confirmed, "AU" aside. The
    // addressee is a pomace plant, an outside customer or a producer by the reason.
    for (const DdtSansa &d : c.righe.ddtSansa) {
        // The "AU" documents left out here are the ones CausaleG9 picks up for a mill, with the
        // same weight test, so a document is written by one of the two and not by both.
        if (d.causale == QLatin1String("AU") ||
            !(FUNZIONI::ValoreNumerico(d.quantitaAccertata) > 0))
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        // "CE" looks among the customers, "RP" among the producers, and any other reason among the
        // pomace plants. The three lookups share one signature, so a single call below serves them
        // all.
        const RicercaSoggetto cerca = d.causale == QLatin1String("CE") ? RecordSian::CercaCliente
                                      : d.causale == QLatin1String("RP")
                                          ? RecordSian::CercaProduttore
                                          : RecordSian::CercaSansificio;
        const auto *destinatario =
            cercaSoggetto(c, u, cerca, testoIntero(d.idDestinatario),
                          QStringLiteral("CAUSALE G3: Non è stato trovato il sansificio collega "
                                         "al ddt di scaric numero") +
                              nddt);
        // A document on behalf of third parties changes only the code, TG3 instead of G3; the
        // quantity is the confirmed weight in both cases.
        scriviSansa(c, u,
                    {d.cTerzi ? QStringLiteral("TG3") : QStringLiteral("G3"), d.ora, destinatario,
                     nddt, d.data, Colonna::scarico_sansa,
                     FUNZIONI::ValoreNumerico(d.quantitaAccertata)});
    }
}

// Uses up pomace and loads oil in a single record, so both quantities of a batch stay together.
void CausaleG8(const ContestoGiorno &c, Uscita &u)
{
    // Own batches of pomace processed: the pomace used and the pomace oil into the tank.
    for (const Movimento *m : c.righe.moliture) {
        if (!m->proprio())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G8"), u.numeroCorrente,
                                           c.giorno, m->oraMolitura);
        // In this writer kgOlive is the weight of the pomace processed, which is why it goes to a
        // pomace column.
        r.imposta(Colonna::scarico_sansa, m->kgOlive);
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(m->kgOlio));
        const RecordSian::Postura *p =
            cercaPostura(c, u, FUNZIONI::TestoNonNullo(m->idPostura),
                         QStringLiteral("CAUSALE G8: Non è stata trovata la postura collegata "
                                        "al movimento N.") +
                             QString::number(m->nMovimento));
        // Without a tank the id column stays unset, but the record is still written with its
        // quantities.
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
        // Runs for a missing tank too, so CategoriaPostura has to accept nullptr.
        r.imposta(Colonna::categoria_olio_fo, RecordSian::CategoriaPostura(p));
        accoda(u, std::move(r));
    }
}

// A plant gets at most one record for the day, a mill one for each "AU" document with a confirmed
// weight.
void CausaleG9(const ContestoGiorno &c, Uscita &u)
{
    if (c.sansificio) {
        // The day's pits of own batches not bought, in one record after the day's others.
        double nocciolino = 0;
        for (const Movimento *m : c.righe.entrate)
            if (m->proprio() && !m->acquistate)
                nocciolino += FUNZIONI::ValoreNumerico(m->nocciolino);
        // Rounding only decides whether there is anything to report: a total of 0.003 rounds to 0
        // and writes nothing, while 0.006 rounds to 0.01 and writes a record. The record itself
        // takes the unrounded sum.
        if (!(Formato::arrotonda(nocciolino, 2) > 0))
            return;
        // The total belongs to no single row, so it has no time of its own and takes the last
        // second of the day.
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G9"), u.numeroCorrente,
                                           c.giorno, QStringLiteral("23:59:59"));
        r.imposta(Colonna::scarico_sansa, nocciolino);
        accoda(u, std::move(r));
        return;
    }
    // The mill's pomace put to other use, once its weight is confirmed.
    for (const DdtSansa &d : c.righe.ddtSansa) {
        // The reverse of the reason test in CausaleG3; keep the two in step if the reasons change.
        if (d.causale != QLatin1String("AU") ||
            !(FUNZIONI::ValoreNumerico(d.quantitaAccertata) > 0))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata,
                                           d.cTerzi ? QStringLiteral("TG9") : QStringLiteral("G9"),
                                           u.numeroCorrente, c.giorno, d.ora);
        // Only TG9 names a subject. For a plain G9 no customer is looked up, so no missing
        // customer is reported either.
        if (d.cTerzi)
            impostaCodiceSoggetto(
                cercaSoggetto(c, u, RecordSian::CercaCliente, testoIntero(d.idDestinatario),
                              QStringLiteral("CAUSALE G9: Non è stato trovato il sansificio "
                                             "collega al ddt di scaric numero") +
                                  FUNZIONI::TestoNonNullo(d.nddt)),
                r, u.messaggi);
        r.imposta(Colonna::scarico_sansa, FUNZIONI::ValoreNumerico(d.quantitaAccertata));
        accoda(u, std::move(r));
    }
}

} // namespace RegistroOli
