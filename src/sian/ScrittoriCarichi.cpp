// The writers of oil loaded into the tanks: purchases (C0/C3/T5), the milling fee kept in oil
// (C4) and oil from another plant (C5).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

#include <optional>

namespace RegistroOli {

namespace {

// A row of a third-party purchase document read for the writer `causale` ("Causale C5"...):
// its tank (reported when missing) and supplier (reported when missing, after the record is
// started), and the record started with operation `codice`, the document and the tank's
// origin. Nothing when the tank's oil stays out of the register.
struct AcquistoTerzi
{
    const RecordSian::Postura *postura = nullptr;
    const RecordSian::Soggetto *fornitore = nullptr;
    Record record;
};
std::optional<AcquistoTerzi> leggiAcquistoTerzi(const ContestoGiorno &c, Uscita &u,
                                                const RigaAcquistoTerzi &d, const QString &codice,
                                                const QString &causale)
{
    const QString nDoc = FUNZIONI::TestoNonNullo(d.nDoc);
    const RecordSian::Postura *p =
        cercaPostura(c, u, testoIntero(d.idPostura),
                     causale +
                         QStringLiteral(": Non è stata trovata la postura collegata al documento "
                                        "di acquisto olio terzi N.") +
                         nDoc);
    if (fuoriRegistro(p))
        return std::nullopt;
    Record r = RecordSian::NuovoRecord(c.testata, codice, u.numeroCorrente, c.giorno, d.ora);
    impostaDocumento(r, nDoc, d.data);
    r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
    const auto *fornitore =
        cercaSoggetto(c, u, RecordSian::CercaFornitore, testoIntero(d.idFornitore),
                      causale +
                          QStringLiteral(": Non è stato trovato il fornitore collegato al "
                                         "documento di acquisto olio terzi N.") +
                          nDoc);
    return AcquistoTerzi{p, fornitore, std::move(r)};
}

// Bulk oil loaded into tank `p` (none for a tank not found), with the tank's oil fields; the
// record is then staged.
void accodaCaricoSfuso(Uscita &u, Record &&r, const RecordSian::Postura *p, const QVariant &kg)
{
    r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(kg));
    if (p)
        r.imposta(Colonna::id_recipiente, QString::number(p->id));
    impostaOlioPostura(p, r);
    accoda(u, std::move(r));
}

} // namespace

void CausaleC0_C3_T5(const ContestoGiorno &c, Uscita &u)
{
    // Supplier purchases, except oil received for processing on account.
    for (const RigaAcquistoTerzi &d : c.righe.acquistiTerzi) {
        if (d.contoLavorazione ||
            !(d.causale == QLatin1String("C0") || d.causale == QLatin1String("C3") ||
              d.causale == QLatin1String("T5")))
            continue;
        auto a = leggiAcquistoTerzi(c, u, d, d.causale, QStringLiteral("Causale C0/C3/T5"));
        if (!a)
            continue;
        impostaCodiceSoggetto(a->fornitore, a->record, u.messaggi);
        // A packaged load names no tank on its record: the message names it. The row stays in
        // the file, so the message is a warning.
        if (RecordSian::IsPosturaConfezionata(a->postura) && d.causale == QLatin1String("T5"))
            u.messaggi << QStringLiteral("Attenzione! La causale T5 non può movimentare olio "
                                         "confezionato (recipiente %1): la riga è nel file senza "
                                         "recipiente, controllarla")
                              .arg(a->postura->id);
        impostaCarico(a->postura, d.qta, d.lotto, a->record);
        impostaOlioPostura(a->postura, a->record);
        accoda(u, std::move(a->record));
    }

    // Custody oil bought from producers: always bulk, into the tank of its document. Without
    // a document the record names no document and no tank.
    for (const Movimento *m : c.righe.acquistiOlio) {
        if (!m->diProduttore() || !(FUNZIONI::ValoreNumerico(m->olioAcquistato) > 0))
            continue;
        const RecordSian::Postura *p = nullptr;
        if (m->documentoOlio)
            p = cercaPostura(c, u, testoIntero(m->posturaDocOlio));
        else
            u.messaggi << QStringLiteral("Causale C0/C3/T5: Il documento di acquisto olio "
                                         "collegato al movimento n.%1 non è stato trovato")
                              .arg(m->nMovimento);
        if (fuoriRegistro(p))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("C0"), u.numeroCorrente,
                                           c.giorno, m->oraAcquistoOlio);
        if (m->documentoOlio)
            impostaDocumento(r, FUNZIONI::TestoNonNullo(m->numeroDocOlio), m->dataDocOlio);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaProduttore(c, u, r, m->clienteId,
                          QStringLiteral("Causale C0/C3/T5: Non è stato trovato il produttore "
                                         "collegato al movimento n."),
                          m->nMovimento);
        accodaCaricoSfuso(u, std::move(r), p, m->olioAcquistato);
    }
}

void CausaleC4(const ContestoGiorno &c, Uscita &u)
{
    // The milling fee kept in oil, whoever the producer: always bulk, into the fee tank.
    for (const Movimento *m : c.righe.moliture) {
        if (!(FUNZIONI::ValoreNumerico(m->molenda) > 0))
            continue;
        const RecordSian::Postura *p =
            cercaPostura(c, u, testoIntero(m->idPosturaMolenda),
                         QStringLiteral("Causale C4: Non è stata trovata la postura molenda "
                                        "collegata al movimento N.") +
                             QString::number(m->nMovimento));
        if (fuoriRegistro(p))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("C4"), u.numeroCorrente,
                                           c.giorno, m->oraMolitura);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaProduttore(
            c, u, r, m->clienteId,
            QStringLiteral(
                "Causale C4: Non è stato trovato il produttore collegato al movimento N."),
            m->nMovimento);
        accodaCaricoSfuso(u, std::move(r), p, m->molenda);
    }
}

void CausaleC5(const ContestoGiorno &c, Uscita &u)
{
    // Oil from another plant: the supplier's plant stands in for a subject code.
    for (const RigaAcquistoTerzi &d : c.righe.acquistiTerzi) {
        if (d.causale != QLatin1String("C5"))
            continue;
        auto a = leggiAcquistoTerzi(c, u, d, QStringLiteral("C5"), QStringLiteral("Causale C5"));
        if (!a)
            continue;
        const QString stabilimento = a->fornitore ? a->fornitore->stabilimento : QString();
        if (stabilimento.isEmpty())
            u.messaggi << QStringLiteral("Causale C5: Non è stato definito lo stabilimento per "
                                         "il fornitore ") +
                              RecordSian::DenominazioneFornitore(a->fornitore);
        a->record.imposta(Colonna::id_stabilimento_prov_dest, stabilimento);
        impostaCarico(a->postura, d.qta, d.lotto, a->record);
        impostaOlioPostura(a->postura, a->record);
        accoda(u, std::move(a->record));
    }
}

} // namespace RegistroOli
