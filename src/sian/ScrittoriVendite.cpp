// The writers of oil sold: takings (S0) and sale transport documents and invoices (S0, S1).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

#include <optional>

namespace RegistroOli {

namespace {

// One row of oil sold, as the writers read it: the operation, the tank it left (looked up
// already), the customer (looked up already), the document when the record reports one, and
// the quantity with its batch.
struct Vendita
{
    QString codice, ora;
    const RecordSian::Postura *postura = nullptr;
    const RecordSian::Soggetto *cliente = nullptr;
    std::optional<std::pair<QString, QVariant>> documento; // number and date
    QVariant qta, lotto;
};

// The record of a sale: from a packaged tank in litres with its batch, from a bulk tank in
// kilograms with the tank.
void scriviVendita(const ContestoGiorno &c, Uscita &u, const Vendita &v)
{
    Record r = RecordSian::NuovoRecord(c.testata, v.codice, u.numeroCorrente, c.giorno, v.ora);
    if (v.documento)
        impostaDocumento(r, v.documento->first, v.documento->second);
    impostaCodiceSoggetto(v.cliente, r, u.messaggi);
    r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(v.postura));
    impostaScarico(v.postura, RecordSian::IsPosturaConfezionata(v.postura), v.qta, v.lotto, r);
    impostaOlioPostura(v.postura, r);
    accoda(u, std::move(r));
}

// The tank and the customer of a sale row, each one not found reported as "<causale>: Non è
// stata trovata la postura collegata <documento>" ("... il cliente collegato ..."); the tank's
// report only when `segnalaPostura`. Nothing when the tank's oil stays out of the register.
struct Parti
{
    const RecordSian::Postura *postura = nullptr;
    const RecordSian::Soggetto *cliente = nullptr;
};
std::optional<Parti> leggiVendita(const ContestoGiorno &c, Uscita &u, const QVariant &idPostura,
                                  const QVariant &idCliente, const QString &causale,
                                  const QString &documento, bool segnalaPostura)
{
    Parti v;
    v.postura = cercaPostura(c, u, testoIntero(idPostura),
                             segnalaPostura ? causale +
                                                  QStringLiteral(": Non è stata trovata la postura "
                                                                 "collegata ") +
                                                  documento
                                            : QString());
    if (fuoriRegistro(v.postura))
        return std::nullopt;
    v.cliente = cercaSoggetto(
        c, u, RecordSian::CercaCliente, codiceCliente(idCliente),
        causale + QStringLiteral(": Non è stato trovato il cliente collegato ") + documento);
    return v;
}

} // namespace

void CausaleS0(const ContestoGiorno &c, Uscita &u)
{
    // Takings: oil sold to the final consumer, with no document of its own.
    for (const RigaFattura &f : c.righe.fatture) {
        if (f.tipoDoc != QLatin1String("Corrispettivo"))
            continue;
        const auto v = leggiVendita(c, u, f.idPostura, f.idCliente, QStringLiteral("Causale S0"),
                                    QStringLiteral("alla fattura di vendita olio N.") +
                                        FUNZIONI::TestoNonNullo(f.nFattura),
                                    false);
        if (!v)
            continue;
        scriviVendita(
            c, u,
            {QStringLiteral("S0"), f.ora, v->postura, v->cliente, std::nullopt, f.qta, f.lotto});
    }
}

void CausaleS1(const ContestoGiorno &c, Uscita &u)
{
    // Sale transport documents: S1 to a customer with any VAT number, else S0.
    for (const RigaDdt &d : c.righe.ddt) {
        if (d.causale != QLatin1String("CE"))
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        const auto v = leggiVendita(c, u, d.idPostura, d.idCliente, QStringLiteral("Causale S1"),
                                    QStringLiteral("al ddt di vendita olio N.") + nddt, true);
        if (!v)
            continue;
        const bool iva = v->cliente && !FUNZIONI::TestoNonNullo(v->cliente->piva).isEmpty();
        scriviVendita(c, u,
                      {iva ? QStringLiteral("S1") : QStringLiteral("S0"), d.ora, v->postura,
                       v->cliente, std::pair<QString, QVariant>{nddt, d.data}, d.quantita,
                       d.lotto});
    }

    // Immediate invoices and receipts: S1 only for a VAT number of exactly 11 characters.
    // A row whose header has no kind is neither these nor takings.
    for (const RigaFattura &f : c.righe.fatture) {
        if (f.tipoDoc.isEmpty() || f.tipoDoc == QLatin1String("Corrispettivo"))
            continue;
        const QString nFattura = FUNZIONI::TestoNonNullo(f.nFattura);
        const auto v = leggiVendita(
            c, u, f.idPostura, f.idCliente, QStringLiteral("Causale S1"),
            QStringLiteral("alla fattura immediata di vendita olio N.") + nFattura, true);
        if (!v)
            continue;
        QString piva = v->cliente ? FUNZIONI::TestoNonNullo(v->cliente->piva) : QString();
        if (piva.isEmpty())
            piva = QStringLiteral("0");
        const bool iva = piva.size() == 11;
        if (!iva)
            u.messaggi << QStringLiteral(
                              "Causale S0: Attenzione! Non è possibile vendere olio sfuso al "
                              "consumatore finale. Il cliente associato alla fattura di vendita "
                              "olio numero ") +
                              testoIntero(f.nFattura) +
                              QStringLiteral(" non è titolare di partita IVA");
        scriviVendita(c, u,
                      {iva ? QStringLiteral("S1") : QStringLiteral("S0"), f.ora, v->postura,
                       v->cliente, std::pair<QString, QVariant>{nFattura, f.data}, f.qta, f.lotto});
    }
}

} // namespace RegistroOli
