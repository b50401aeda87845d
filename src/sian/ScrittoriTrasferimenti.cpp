// The writers of the transport documents that move oil without selling it (S4, S5, S8, S9,
// T9).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RegistroOli {

namespace {

// The transport documents that move oil without selling it: what sets each reason apart.
struct Trasferimento
{
    // Compared with the row's reason. It can differ from the code written: S8 reads the rows
    // marked "A".
    const char *causaleDdt; // CausaleScarico
    const char *codice;
    // When false the number and date stay out of the record, though the number still appears in
    // the messages.
    bool documento; // number and date of the document
    // Stabilimento writes the customer's plant id, Soggetto writes the customer's code, Nessuno
    // writes neither. Here Soggetto is an enumerator, not the type RecordSian::Soggetto.
    enum { Stabilimento, Soggetto, Nessuno } destinatario;
    // Treats the oil as packaged whatever the tank says.
    bool sempreConfezionato;
    bool contoTerzi;
    // The document number is appended directly to this text and to the next one.
    const char *messaggioPostura;
    const char *messaggioCliente; // nullptr: no customer is looked up
};

// clang-format off
const Trasferimento TrasferimentoS4{"S4", "S4", true, Trasferimento::Stabilimento, false, false,
    "Causale S4: Non è stata trovata la postura associata al ddt scarico olio trasf. verso altro stabilimento N.",
    "Causale S4: Non è stato trovato il cliente collegato al ddt di vendita olio N."};
// Differs from S4 only in reason, code, message labels and the way the addressee is reported.
const Trasferimento TrasferimentoS5{"S5", "S5", true, Trasferimento::Soggetto, false, false,
    "Causale S5: Non è stata trovata la postura associata al ddt scarico olio trasf. verso altro stabilimento N.",
    "Causale S5: Non è stato trovato il cliente collegato al ddt di vendita olio N."};
// With no addressee and no customer message, the customer lookup is skipped altogether.
const Trasferimento TrasferimentoS8{"A", "S8", false, Trasferimento::Nessuno, false, false,
    "Causale S8: Non è stata trovata la postura associata al ddt autoconsumo olio N.", nullptr};
const Trasferimento TrasferimentoS9{"S9", "S9", true, Trasferimento::Nessuno, true, false,
    "Causale S9: Non è stata trovata la postura associata al ddt trasferimento olio verso punti aziendali N.",
    nullptr};
// The one table that sets the third-party flag on the record.
const Trasferimento TrasferimentoT9{"T9", "T9", true, Trasferimento::Soggetto, true, true,
    "Causale T9: Non è stata trovata la postura collegata al ddt restituzione olio confezionato N.",
    "Causale T9: Non è stato trovato il cliente collegato al ddt restituzione olio confezionato N."};
// clang-format on

void scriviTrasferimento(const Trasferimento &t, const ContestoGiorno &c, Uscita &u)
{
    for (const RigaDdt &d : c.righe.ddt) {
        if (d.causale != QLatin1String(t.causaleDdt))
            continue;
        const QString nddt = FUNZIONI::TestoNonNullo(d.nddt);
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, testoIntero(d.idPostura), u.messaggi);
        // A missing tank is reported before the register test below, so the message remains even
        // if that test drops the row.
        if (!p)
            u.messaggi << QString::fromUtf8(t.messaggioPostura) + nddt;
        // Has to come before NuovoRecord, so that a row left out of the register starts no record.
        if (fuoriRegistro(p))
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QString::fromLatin1(t.codice),
                                           u.numeroCorrente, c.giorno, d.ora);
        r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
        if (t.documento) {
            r.imposta(Colonna::numero_doc, nddt);
            r.imposta(Colonna::data_doc, d.data);
        }
        if (t.contoTerzi)
            r.imposta(Colonna::flag_conto_terzi, X);
        const RecordSian::Soggetto *cliente = nullptr;
        // The message doubles as the switch for the lookup: a table that needs an addressee must
        // have one, or cliente stays nullptr.
        if (t.messaggioCliente) {
            cliente =
                RecordSian::CercaCliente(c.anagrafiche, codiceCliente(d.idCliente), u.messaggi);
            if (!cliente)
                u.messaggi << QString::fromUtf8(t.messaggioCliente) + nddt;
        }
        if (t.destinatario == Trasferimento::Stabilimento) {
            const QString stabilimento = cliente ? cliente->stabilimento : QString();
            // A missing customer and a customer without a plant both end here, so a missing
            // customer yields two messages. The record is still written, with an empty plant id.
            if (stabilimento.isEmpty())
                u.messaggi << QStringLiteral("Causale S4: Non è stato definito lo stabilimento "
                                             "per il cliente ") +
                                  RecordSian::RagioneSocialeCliente(cliente);
            r.imposta(Colonna::id_stabilimento_prov_dest, stabilimento);
        } else if (t.destinatario == Trasferimento::Soggetto) {
            impostaCodiceSoggetto(cliente, r, u.messaggi);
        }
        // For S9 and T9 the first operand already settles it and the tank is not asked; the others
        // follow the tank.
        impostaScarico(p, t.sempreConfezionato || RecordSian::IsPosturaConfezionata(p), d.quantita,
                       d.lotto, r);
        impostaOlioPostura(p, r);
        // The record is moved into the queue, so nothing may be set on it afterwards.
        accoda(u, std::move(r));
    }
}

} // namespace

void CausaleS4(const ContestoGiorno &c, Uscita &u)
{
    scriviTrasferimento(TrasferimentoS4, c, u);
}

void CausaleS5(const ContestoGiorno &c, Uscita &u)
{
    scriviTrasferimento(TrasferimentoS5, c, u);
}

void CausaleS8(const ContestoGiorno &c, Uscita &u)
{
    scriviTrasferimento(TrasferimentoS8, c, u);
}

void CausaleS9(const ContestoGiorno &c, Uscita &u)
{
    scriviTrasferimento(TrasferimentoS9, c, u);
}

void CausaleT9(const ContestoGiorno &c, Uscita &u)
{
    scriviTrasferimento(TrasferimentoT9, c, u);
}

} // namespace RegistroOli
