// The writers of pomace (G1, G3, G8, G9).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

void CausaleG1(const ContestoGiorno &c, Uscita &u)
{
    for (const PesataAcquistata &p : c.righe.pesateAcquistate) {
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G1"), u.numeroCorrente,
                                           c.giorno, p.oraEntrata);
        const RecordSian::Soggetto *fornitore =
            RecordSian::CercaFornitore(c.anagrafiche, testoIntero(p.codiceFornitore), u.messaggi);
        if (!fornitore)
            u.messaggi << QStringLiteral("CAUSALE G1: Non è stato trovato il fornitore collegato "
                                         "al movimento di acquisto sansa N.") +
                              FUNZIONI::TestoNonNullo(p.nMovimento);
        impostaCodiceSoggetto(fornitore, r, u.messaggi);
        r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(p.numeroDoc));
        r.imposta(Colonna::data_doc, p.dataDoc);
        r.imposta(Colonna::carico_sansa, FUNZIONI::ValoreNumerico(p.kg));
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleG3(const ContestoGiorno &c, Uscita &u)
{
    if (c.sansificio) {
        // Pomace sold by the plant.
        for (const VenditaSansa &v : c.righe.venditeSansa) {
            Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G3"), u.numeroCorrente,
                                               c.giorno, v.ora);
            const RecordSian::Soggetto *cliente =
                RecordSian::CercaCliente(c.anagrafiche, testoIntero(v.idCliente), u.messaggi);
            if (!cliente)
                u.messaggi << QStringLiteral("CAUSALE G3: Non è stato trovato il cliente "
                                             "collegato al documento di acquisto numero") +
                                  FUNZIONI::TestoNonNullo(v.numero);
            impostaCodiceSoggetto(cliente, r, u.messaggi);
            r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(v.numero));
            r.imposta(Colonna::data_doc, v.data);
            r.imposta(Colonna::scarico_sansa, FUNZIONI::ValoreNumerico(v.quantita));
            u.records.push_back(std::move(r));
            ++u.numeroCorrente;
        }
        return;
    }
    // The mill's pomace transport documents once their weight is confirmed, "AU" aside. The
    // addressee is a pomace plant, an outside customer or a producer by the reason.
    for (const DdtSansa &d : c.righe.ddtSansa) {
        if (d.causale == QLatin1String("AU") ||
            !(FUNZIONI::ValoreNumerico(d.quantitaAccertata) > 0))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata,
                                           d.cTerzi ? QStringLiteral("TG3") : QStringLiteral("G3"),
                                           u.numeroCorrente, c.giorno, d.ora);
        const QString codice = testoIntero(d.idDestinatario);
        const RecordSian::Soggetto *destinatario =
            d.causale == QLatin1String("CE")
                ? RecordSian::CercaCliente(c.anagrafiche, codice, u.messaggi)
            : d.causale == QLatin1String("RP")
                ? RecordSian::CercaProduttore(c.anagrafiche, codice, u.messaggi)
                : RecordSian::CercaSansificio(c.anagrafiche, codice, u.messaggi);
        if (!destinatario)
            u.messaggi << QStringLiteral("CAUSALE G3: Non è stato trovato il sansificio collega "
                                         "al ddt di scaric numero") +
                              FUNZIONI::TestoNonNullo(d.nddt);
        impostaCodiceSoggetto(destinatario, r, u.messaggi);
        r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(d.nddt));
        r.imposta(Colonna::data_doc, d.data);
        r.imposta(Colonna::scarico_sansa, FUNZIONI::ValoreNumerico(d.quantitaAccertata));
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleG8(const ContestoGiorno &c, Uscita &u)
{
    // Own batches of pomace processed: the pomace used and the pomace oil into the tank.
    for (const Movimento *m : c.righe.moliture) {
        if (!m->proprio())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G8"), u.numeroCorrente,
                                           c.giorno, m->oraMolitura);
        r.imposta(Colonna::scarico_sansa, m->kgOlive);
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(m->kgOlio));
        const RecordSian::Postura *p = RecordSian::CercaPostura(
            c.anagrafiche, FUNZIONI::TestoNonNullo(m->idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("CAUSALE G8: Non è stata trovata la postura collegata "
                                         "al movimento N.") +
                              QString::number(m->nMovimento);
        else
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
        r.imposta(Colonna::categoria_olio_fo, RecordSian::CategoriaPostura(p));
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleG9(const ContestoGiorno &c, Uscita &u)
{
    if (c.sansificio) {
        // The day's pits of own batches not bought, in one record after the day's others.
        double nocciolino = 0;
        for (const Movimento *m : c.righe.entrate)
            if (m->proprio() && !m->acquistate)
                nocciolino += FUNZIONI::ValoreNumerico(m->nocciolino);
        if (!(Formato::arrotonda(nocciolino, 2) > 0))
            return;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("G9"), u.numeroCorrente++,
                                           c.giorno, QStringLiteral("23:59:59"));
        r.imposta(Colonna::scarico_sansa, nocciolino);
        u.records.push_back(std::move(r));
        return;
    }
    // The mill's pomace put to other use, once its weight is confirmed.
    for (const DdtSansa &d : c.righe.ddtSansa) {
        if (d.causale != QLatin1String("AU") ||
            !(FUNZIONI::ValoreNumerico(d.quantitaAccertata) > 0))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata,
                                           d.cTerzi ? QStringLiteral("TG9") : QStringLiteral("G9"),
                                           u.numeroCorrente, c.giorno, d.ora);
        if (d.cTerzi) {
            const RecordSian::Soggetto *cliente =
                RecordSian::CercaCliente(c.anagrafiche, testoIntero(d.idDestinatario), u.messaggi);
            if (!cliente)
                u.messaggi << QStringLiteral("CAUSALE G9: Non è stato trovato il sansificio "
                                             "collega al ddt di scaric numero") +
                                  FUNZIONI::TestoNonNullo(d.nddt);
            impostaCodiceSoggetto(cliente, r, u.messaggi);
        }
        r.imposta(Colonna::scarico_sansa, FUNZIONI::ValoreNumerico(d.quantitaAccertata));
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

} // namespace RegistroOli
