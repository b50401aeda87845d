// The writers of oil loaded into the tanks: purchases (C0/C3/T5), the milling fee kept in oil
// (C4) and oil from another plant (C5).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

void CausaleC0_C3_T5(const ContestoGiorno &c, Uscita &u)
{
    // Supplier purchases, except oil received for processing on account.
    for (const RigaAcquistoTerzi &d : c.righe.acquistiTerzi) {
        if (d.contoLavorazione ||
            !(d.causale == QLatin1String("C0") || d.causale == QLatin1String("C3") ||
              d.causale == QLatin1String("T5")))
            continue;
        const QString nDoc = FUNZIONI::TestoNonNullo(d.nDoc);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale C0/C3/T5: Non è stata trovata la postura "
                                         "collegata al documento di acquisto olio terzi N.") +
                              nDoc;
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, d.causale, u.numeroCorrente, c.giorno, d.ora);
        r.imposta(Colonna::numero_doc, nDoc);
        r.imposta(Colonna::data_doc, d.data);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        const RecordSian::Soggetto *fornitore =
            RecordSian::CercaFornitore(c.anagrafiche, testoIntero(d.idFornitore), u.messaggi);
        if (!fornitore)
            u.messaggi << QStringLiteral("Causale C0/C3/T5: Non è stato trovato il fornitore "
                                         "collegato al documento di acquisto olio terzi N.") +
                              nDoc;
        impostaCodiceSoggetto(fornitore, r, u.messaggi);
        if (RecordSian::IsPosturaConfezionata(p) && d.causale == QLatin1String("T5"))
            u.messaggi << QStringLiteral(
                "Errore: La causale T5 non puo' movimentare olio confezionato");
        impostaCarico(p, d.qta, d.lotto, r);
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }

    // Custody oil bought from producers: always bulk, into the tank of its document. Without
    // a document the record names no document and no tank.
    for (const Movimento *m : c.righe.acquistiOlio) {
        if (!m->diProduttore() || !(FUNZIONI::ValoreNumerico(m->olioAcquistato) > 0))
            continue;
        const RecordSian::Postura *p = nullptr;
        if (m->documentoOlio)
            p = RecordSian::CercaPostura(c.anagrafiche, testoIntero(m->posturaDocOlio), u.messaggi);
        else
            u.messaggi << QStringLiteral("Causale C0/C3/T5: Il documento di acquisto olio "
                                         "collegato al movimento n.%1 non è stato trovato")
                              .arg(m->nMovimento);
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("C0"), u.numeroCorrente,
                                           c.giorno, m->oraAcquistoOlio);
        if (m->documentoOlio) {
            r.imposta(Colonna::numero_doc, FUNZIONI::TestoNonNullo(m->numeroDocOlio));
            r.imposta(Colonna::data_doc, m->dataDocOlio);
        }
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaProduttore(c, u, r, m->clienteId,
                          QStringLiteral("Causale C0/C3/T5: Non è stato trovato il produttore "
                                         "collegato al movimento n."),
                          m->nMovimento);
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(m->olioAcquistato));
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleC4(const ContestoGiorno &c, Uscita &u)
{
    // The milling fee kept in oil, whoever the producer: always bulk, into the fee tank.
    for (const Movimento *m : c.righe.moliture) {
        if (!(FUNZIONI::ValoreNumerico(m->molenda) > 0))
            continue;
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(m->idPosturaMolenda), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale C4: Non è stata trovata la postura molenda "
                                         "collegata al movimento N.") +
                              QString::number(m->nMovimento);
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("C4"), u.numeroCorrente,
                                           c.giorno, m->oraMolitura);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaProduttore(
            c, u, r, m->clienteId,
            QStringLiteral(
                "Causale C4: Non è stato trovato il produttore collegato al movimento N."),
            m->nMovimento);
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(m->molenda));
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleC5(const ContestoGiorno &c, Uscita &u)
{
    // Oil from another plant: the supplier's plant stands in for a subject code.
    for (const RigaAcquistoTerzi &d : c.righe.acquistiTerzi) {
        if (d.causale != QLatin1String("C5"))
            continue;
        const QString nDoc = FUNZIONI::TestoNonNullo(d.nDoc);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale C5: Non è stata trovata la postura collegata "
                                         "al documento di acquisto olio terzi N.") +
                              nDoc;
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("C5"), u.numeroCorrente,
                                           c.giorno, d.ora);
        r.imposta(Colonna::numero_doc, nDoc);
        r.imposta(Colonna::data_doc, d.data);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        const RecordSian::Soggetto *fornitore =
            RecordSian::CercaFornitore(c.anagrafiche, testoIntero(d.idFornitore), u.messaggi);
        if (!fornitore)
            u.messaggi << QStringLiteral("Causale C5: Non è stato trovato il fornitore collegato "
                                         "al documento di acquisto olio terzi N.") +
                              nDoc;
        const QString stabilimento = fornitore ? fornitore->stabilimento : QString();
        if (stabilimento.isEmpty())
            u.messaggi << QStringLiteral("Causale C5: Non è stato definito lo stabilimento per "
                                         "il fornitore ") +
                              RecordSian::DenominazioneFornitore(fornitore);
        r.imposta(Colonna::id_stabilimento_prov_dest, stabilimento);
        impostaCarico(p, d.qta, d.lotto, r);
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

} // namespace RegistroOli
