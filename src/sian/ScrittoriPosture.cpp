// The writers of the operations on the tanks of `TrasferimentoOlio` (S7, M1, O0/O1, SP, Q).
#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "tanks/OperazioniPosture.h"

namespace RegistroOli {

namespace {

// What sets each tank operation's record apart.
struct OperazioneSuPostura
{
    // Rows with another causale are skipped, so the five writers below share one list of the day's
    // operations.
    int causale;           // OperazioniPosture::Causale
    // When this is nullptr the writer also drops rows without a positive quantity and takes the
    // origins from the two categories instead of from the tanks.
    const char *codice;    // nullptr: O0 or O1 by the old category
    // The day is appended with no separator, so the text has to end with a space.
    const char *messaggio; // source tank not found, followed by the day
    bool controlloLampante;
    // ConfezionatoOSfuso lets the source tank decide between packaged and bulk, Scarico is a bulk
    // discharge, and ScaricoECarico writes the same bulk quantity as discharge and load.
    enum { ConfezionatoOSfuso, Scarico, ScaricoECarico } quantita;
    bool categorieDallaRiga; // before and after from the row, else the tank's
    // Picks the tank whose flags go on the record. Destinazione also turns on the lookup of the
    // second tank and its columns.
    enum { Nessuno, Sorgente, Destinazione } flag;
};

// clang-format off
const OperazioneSuPostura OperazioneS7{OperazioniPosture::ConversioneLampante, "S7",
    "Causale S7: Non è stata trovata la postura sorgente collegata all operazione postura del ",
    false, OperazioneSuPostura::ConfezionatoOSfuso, false, OperazioneSuPostura::Nessuno};
const OperazioneSuPostura OperazioneM1{OperazioniPosture::Trasferimento, "M1",
    "Causale M1: Non è stata trovata la postura sorgente collegata al movimento di trasferimento del ",
    false, OperazioneSuPostura::ScaricoECarico, true, OperazioneSuPostura::Destinazione};
const OperazioneSuPostura OperazioneO0O1{OperazioniPosture::CambioCategoria, nullptr,
    "Causale O0_O1: Non è stata trovata la postura sorgente collegata al movimento di cambio categoria del ",
    false, OperazioneSuPostura::ScaricoECarico, true, OperazioneSuPostura::Sorgente};
const OperazioneSuPostura OperazioneSP{OperazioniPosture::PerditeOCali, "SP",
    "Causale SP: Non è stata trovata la postura collegata al movimento perdite/cali di olio del ",
    true, OperazioneSuPostura::Scarico, false, OperazioneSuPostura::Sorgente};
const OperazioneSuPostura OperazioneQ{OperazioniPosture::SeparazioneMorchie, "Q",
    "Causale Q: Non è stata trovata la postura sorgente collegata al movimento separazione morchie del ",
    true, OperazioneSuPostura::Scarico, false, OperazioneSuPostura::Sorgente};
// clang-format on

// A category of the row: empty, or -1 for no selection, gives no category.
QString categoriaDellaRiga(const QVariant &tipo)
{
    // The text test comes before the numeric one, so a blank value never reaches the comparison.
    // Zero is not negative and goes on to CategoriaOlioSian.
    if (tipo.isNull() || FUNZIONI::TestoNonNullo(tipo).trimmed().isEmpty() ||
        FUNZIONI::ValoreNumerico(tipo) < 0)
        return {};
    return RecordSian::CategoriaOlioSian(testoIntero(tipo));
}

// Makes one pass over the day's tank operations and queues one record for each row that matches
// the table and passes its filters. The table alone decides the differences between operations, so
// a change here touches all five.
void scriviOperazionePostura(const OperazioneSuPostura &t, const ContestoGiorno &c, Uscita &u)
{
    for (const OperazionePostura &o : c.righe.operazioniPosture) {
        if (o.causale != t.causale)
            continue;
        // Only the change of category asks for a quantity above zero; the other operations write
        // their record whatever the quantity.
        if (!t.codice && !(FUNZIONI::ValoreNumerico(o.quantita) > 0))
            continue;
        const QString giorno = Formato::data(giornoDi(o.data));
        const QString idSorgente = FUNZIONI::TestoNonNullo(o.idPosturaS).trimmed();
        // A tank not found is reported but does not stop the row: p stays nullptr and is handed to
        // the RecordSian functions below, which must accept that.
        const RecordSian::Postura *p =
            RecordSian::CercaPostura(c.anagrafiche, idSorgente, u.messaggi);
        if (!p)
            u.messaggi << QString::fromUtf8(t.messaggio) + giorno;
        if (t.controlloLampante && RecordSian::IsPosturaLampante(p) &&
            !RecordSian::IncludiOlioLampante())
            continue;
        // Stays nullptr, with an empty id, for every operation but M1.
        const RecordSian::Postura *destinazione = nullptr;
        QString idDestinazione;
        if (t.flag == OperazioneSuPostura::Destinazione) {
            idDestinazione = FUNZIONI::TestoNonNullo(o.idPosturaC).trimmed();
            destinazione = RecordSian::CercaPostura(c.anagrafiche, idDestinazione, u.messaggi);
            if (!destinazione)
                u.messaggi << QStringLiteral("Causale M1: Non è stata trovata la postura "
                                             "destinazione collegata al movimento di "
                                             "trasferimento del ") +
                                  giorno;
        }
        // categoriaFo is filled, and its column written, only when the categories come from the
        // row.
        QString categoria, categoriaFo;
        if (t.categorieDallaRiga) {
            categoria = categoriaDellaRiga(o.vecchioTipoOlio);
            categoriaFo = categoriaDellaRiga(o.nuovoTipoOlio);
        } else {
            categoria = RecordSian::CategoriaPostura(p);
        }
        QString codice = QString::fromLatin1(t.codice);
        // The old category decides: "3" gives O0, while "2" or an empty category gives O1.
        if (!t.codice)
            codice = !categoria.isEmpty() && FUNZIONI::ValoreNumerico(categoria) == 3
                         ? QStringLiteral("O0")
                         : QStringLiteral("O1");
        // The record is created after all the skips, so a dropped row never gets as far as using
        // u.numeroCorrente.
        Record r = RecordSian::NuovoRecord(c.testata, codice, u.numeroCorrente, c.giorno, o.ora);
        r.imposta(Colonna::categoria_olio, categoria);
        if (t.categorieDallaRiga)
            r.imposta(Colonna::categoria_olio_fo, categoriaFo);
        // Each side is judged alone: going from "3" to "4" sets origine_macroarea to "1" and
        // leaves origine_macroarea_fo unset. An empty category also differs from "4" and gets "1".
        if (!t.codice) {
            // A change of category: the origins follow from the categories.
            if (categoria != QLatin1String("4"))
                r.imposta(Colonna::origine_macroarea, QStringLiteral("1"));
            if (categoriaFo != QLatin1String("4"))
                r.imposta(Colonna::origine_macroarea_fo, QStringLiteral("1"));
        } else {
            r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
            if (t.flag == OperazioneSuPostura::Destinazione)
                r.imposta(Colonna::origine_macroarea_fo,
                          RecordSian::GetOrigineMacroareaPostura(destinazione));
        }
        // Only S7 can take the packaged branch; for the others the tank is not even asked.
        const bool confezionato = t.quantita == OperazioneSuPostura::ConfezionatoOSfuso &&
                                  RecordSian::IsPosturaConfezionata(p);
        if (confezionato) {
            r.imposta(Colonna::scarico_olio_conf, RecordSian::LitriOlioConfezionato(o.quantita));
            r.imposta(Colonna::lotto, FUNZIONI::TestoNonNullo(o.lotto));
        } else {
            // The id comes from the row, not from the tank found, so it is written even when the
            // lookup failed.
            r.imposta(Colonna::id_recipiente, idSorgente);
            r.imposta(Colonna::scarico_olio_sfuso, FUNZIONI::ValoreNumerico(o.quantita));
        }
        // For M1 and O0/O1 a quantity of 500 appears as 500 discharged and 500 loaded in the same
        // record.
        if (t.quantita == OperazioneSuPostura::ScaricoECarico)
            r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(o.quantita));
        if (t.flag == OperazioneSuPostura::Destinazione) {
            r.imposta(Colonna::id_recipiente_dest, idDestinazione);
            RecordSian::ImpostaFlagPostura(destinazione, r);
        } else if (t.flag == OperazioneSuPostura::Sorgente) {
            RecordSian::ImpostaFlagPostura(p, r);
        }
        // The record is moved away here, so any new column must be set before this line.
        accoda(u, std::move(r));
    }
}

} // namespace

void CausaleS7(const ContestoGiorno &c, Uscita &u)
{
    scriviOperazionePostura(OperazioneS7, c, u);
}

void CausaleM1(const ContestoGiorno &c, Uscita &u)
{
    scriviOperazionePostura(OperazioneM1, c, u);
}

void CausaleO0_O1(const ContestoGiorno &c, Uscita &u)
{
    scriviOperazionePostura(OperazioneO0O1, c, u);
}

void CausaleSP(const ContestoGiorno &c, Uscita &u)
{
    scriviOperazionePostura(OperazioneSP, c, u);
}

void CausaleQ(const ContestoGiorno &c, Uscita &u)
{
    scriviOperazionePostura(OperazioneQ, c, u);
}

} // namespace RegistroOli
