// The writers of oil sold: takings (S0) and sale transport documents and invoices (S0, S1).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

void CausaleS0(const ContestoGiorno &c, Uscita &u)
{
    // Takings: always packaged oil sold to the final consumer, in litres with its batch.
    for (const RigaFattura &f : c.righe.fatture) {
        if (f.tipoDoc != QLatin1String("Corrispettivo"))
            continue;
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(f.idPostura), u.messaggi);
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("S0"), u.numeroCorrente,
                                           c.giorno, f.ora);
        const RecordSian::Soggetto *cliente =
            RecordSian::CercaCliente(c.anagrafiche, codiceCliente(f.idCliente), u.messaggi);
        if (!cliente)
            u.messaggi << QStringLiteral("Causale S0: Non è stato trovato il cliente collegato "
                                         "alla fattura di vendita olio N.") +
                              FUNZIONI::TestoNonNullo(f.nFattura);
        impostaCodiceSoggetto(cliente, r, u.messaggi);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaScarico(p, true, f.qta, f.lotto, r);
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void CausaleS1(const ContestoGiorno &c, Uscita &u)
{
    // Sale transport documents: S1 to a customer with any VAT number, else S0.
    for (const RigaDdt &d : c.righe.ddt) {
        if (d.causale != QLatin1String("CE"))
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale S1: Non è stata trovata la postura collegata "
                                         "al ddt di vendita olio N.") +
                              nddt;
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        const RecordSian::Soggetto *cliente =
            RecordSian::CercaCliente(c.anagrafiche, codiceCliente(d.idCliente), u.messaggi);
        if (!cliente)
            u.messaggi << QStringLiteral("Causale S1: Non è stato trovato il cliente collegato "
                                         "al ddt di vendita olio N.") +
                              nddt;
        const bool iva = cliente && !FUNZIONI::TestoNonNullo(cliente->piva).isEmpty();
        Record r =
            RecordSian::NuovoRecord(c.testata, iva ? QStringLiteral("S1") : QStringLiteral("S0"),
                                    u.numeroCorrente, c.giorno, d.ora);
        r.imposta(Colonna::numero_doc, nddt);
        r.imposta(Colonna::data_doc, d.data);
        impostaCodiceSoggetto(cliente, r, u.messaggi);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaScarico(p, RecordSian::IsPosturaConfezionata(p), d.quantita, d.lotto, r);
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }

    // Immediate invoices and receipts: S1 only for a VAT number of exactly 11 characters.
    // A row whose header has no kind is neither these nor takings.
    for (const RigaFattura &f : c.righe.fatture) {
        if (f.tipoDoc.isEmpty() || f.tipoDoc == QLatin1String("Corrispettivo"))
            continue;
        const QString nFattura = FUNZIONI::TestoNonNullo(f.nFattura);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(f.idPostura), u.messaggi);
        if (!p)
            u.messaggi << QStringLiteral("Causale S1: Non è stata trovata la postura collegata "
                                         "alla fattura immediata di vendita olio N.") +
                              nFattura;
        if (RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante())
            continue;
        const RecordSian::Soggetto *cliente =
            RecordSian::CercaCliente(c.anagrafiche, codiceCliente(f.idCliente), u.messaggi);
        if (!cliente)
            u.messaggi << QStringLiteral("Causale S1: Non è stato trovato il cliente collegato "
                                         "alla fattura immediata di vendita olio N.") +
                              nFattura;
        QString piva = cliente ? FUNZIONI::TestoNonNullo(cliente->piva) : QString();
        if (piva.isEmpty())
            piva = QStringLiteral("0");
        const bool iva = piva.size() == 11;
        if (!iva)
            u.messaggi << QStringLiteral(
                              "Causale S0: Errore. Non è possibile vendere olio sfuso al "
                              "consumatore finale. Il cliente associato alla fattura di vendita "
                              "olio numero ") +
                              testoIntero(f.nFattura) +
                              QStringLiteral(" non è titolare di partita IVA");
        Record r =
            RecordSian::NuovoRecord(c.testata, iva ? QStringLiteral("S1") : QStringLiteral("S0"),
                                    u.numeroCorrente, c.giorno, f.ora);
        r.imposta(Colonna::numero_doc, nFattura);
        r.imposta(Colonna::data_doc, f.data);
        impostaCodiceSoggetto(cliente, r, u.messaggi);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        impostaScarico(p, RecordSian::IsPosturaConfezionata(p), f.qta, f.lotto, r);
        impostaOlioPostura(p, r);
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

} // namespace RegistroOli
