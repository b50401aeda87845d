/*
 * Builds operation records and fills in the fields derived from subjects and tanks. A record
 * starts from a common head, and its codes are resolved to rows through lookups that log a miss
 * and give nullptr. The derivation helpers accept that nullptr, so a failed lookup yields an empty
 * or default field rather than stopping the run. Some helpers read back fields already set on the
 * record, so the operation code and subject code must be in place before them.
 */
#include "sian/RecordSian.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

#include <optional>

namespace RecordSian {

using TracciatiSian::Tracciato;

// The size comes from the last enumerator, so `id` has to stay last in Colonna or the columns
// after it would fall outside the row.
Record::Record()
    : m_riga(static_cast<std::size_t>(Colonna::id) + 1)
{}

// The place found for the name indexes the row with no range check here, so the name must be a
// column of the Operazioni layout.
QVariant Record::valore(const QString &colonna) const
{
    return m_riga[static_cast<std::size_t>(TracciatiSian::indice(Tracciato::Operazioni, colonna))];
}

void Record::imposta(const QString &colonna, const QVariant &valore)
{
    m_riga[static_cast<std::size_t>(TracciatiSian::indice(Tracciato::Operazioni, colonna))] =
        valore;
}

Record NuovoRecord(const Testata &t, const QString &codice, qint32 numero, const QDate &giorno,
                   const QString &ora)
{
    Record r;
    r.imposta(Colonna::invia, true);
    r.imposta(Colonna::tipo_record, QStringLiteral("I"));
    r.imposta(Colonna::codice_operazione, codice);
    r.imposta(Colonna::cuaa_impresa, t.cuaa);
    r.imposta(Colonna::id_stabilimento_deposito, t.idStabilimento);
    // Provisional: it only orders records of the same day and time, and RecordGiorno replaces it
    // when the records are read back.
    r.imposta(Colonna::numero_operazione, numero);
    // Without a time the column stays null, which the numbering reads as "" and sorts before the
    // timed records of that day.
    if (!ora.isEmpty())
        r.imposta(Colonna::ora_operazione, ora);
    r.imposta(Colonna::data_operazione, giorno);
    return r;
}

namespace {

// The code as the writers name it: trimmed, a whole number, else nothing.
std::optional<qint32> codiceLetto(const QString &codice)
{
    // " 12 " gives 12 and "007" gives 7, while "", "12a" and a number beyond 32 bits leave `ok`
    // false.
    bool ok = false;
    const qint32 n = codice.trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

// The tables held in memory win over the source. The pointer refers to the row where it is stored,
// so it lasts only while that table is unchanged or the source has not forgotten it.
const Soggetto *cercaSoggetto(const Anagrafiche &a, Registro registro, const QString &codice,
                              const QString &prima, QStringList &messaggi)
{
    if (const std::optional<qint32> n = codiceLetto(codice)) {
        const QHash<qint32, Soggetto> &tabella = registro == Registro::Fornitori    ? a.fornitori
                                                 : registro == Registro::Produttori ? a.produttori
                                                 : registro == Registro::Clienti    ? a.clienti
                                                                                    : a.sansifici;
        const auto it = tabella.constFind(*n);
        if (it != tabella.cend())
            return &it.value();
        if (a.fonte)
            if (const Soggetto *s = a.fonte->cerca(registro, *n))
                return s;
    }
    // Reached by an unreadable code as well as by a missing row; the text shows the code as
    // received, untrimmed.
    messaggi << prima + codice + QStringLiteral(" non trovato");
    return nullptr;
}

} // namespace

const Soggetto *CercaFornitore(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cercaSoggetto(a, Registro::Fornitori, codice, QStringLiteral("Fornitore "), messaggi);
}

const Soggetto *CercaProduttore(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cercaSoggetto(a, Registro::Produttori, codice, QStringLiteral("Produttore "), messaggi);
}

const Soggetto *CercaCliente(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cercaSoggetto(a, Registro::Clienti, codice, QStringLiteral("Cliente "), messaggi);
}

const Soggetto *CercaSansificio(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cercaSoggetto(a, Registro::Sansifici, codice, QStringLiteral("Sansificio "), messaggi);
}

// Tanks have no fallback source: one absent from `posture` is reported at once.
const Postura *CercaPostura(const Anagrafiche &a, const QString &id, QStringList &messaggi)
{
    if (const std::optional<qint32> n = codiceLetto(id)) {
        const auto it = a.posture.constFind(*n);
        if (it != a.posture.cend())
            return &it.value();
    }
    messaggi << QStringLiteral("Postura ") + id + QStringLiteral(" non trovata");
    return nullptr;
}

QString CodiceSoggetto(const Soggetto *s)
{
    if (!s)
        return QStringLiteral("0");
    const QString t = FUNZIONI::TestoNonNullo(s->codiceSoggettoSian);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void ControllaCodiceSoggetto(const Record &r, QStringList &messaggi)
{
    // Reads the record itself, so the subject code must be set before this call.
    const QString codice =
        FUNZIONI::TestoNonNullo(r.valore(Colonna::id_fornitore_cliente_terzista)).trimmed();
    if (codice.isEmpty() || codice == QLatin1String("0"))
        messaggi << QStringLiteral("Codice soggetto Obbligatorio ");
}

QString CategoriaOlioSian(const QString &tipoOlio)
{
    // Each mapping returns at once, so the "4" made from "0" is not turned into "8" in turn.
    if (tipoOlio == QLatin1String("0"))
        return QStringLiteral("4");
    if (tipoOlio == QLatin1String("4"))
        return QStringLiteral("8");
    return tipoOlio.trimmed();
}

QString CategoriaPostura(const Postura *p)
{
    if (!p || p->idTipoOlio.isNull())
        return {};
    return CategoriaOlioSian(FUNZIONI::TestoNonNullo(p->idTipoOlio));
}

namespace {

bool tipo(const Postura *p, int t)
{
    // The null check keeps a tank without a type from matching type 0.
    return p && !p->idTipoOlio.isNull() && FUNZIONI::ValoreNumerico(p->idTipoOlio) == t;
}

} // namespace

bool IsPosturaLampante(const Postura *p)
{
    return tipo(p, 0);
}

bool IsPosturaNonClassificata(const Postura *p)
{
    return tipo(p, 3);
}

bool IsPosturaConfezionata(const Postura *p)
{
    return p && p->confezionato;
}

QString GetOrigineMacroareaPostura(const Postura *p)
{
    if (!p || tipo(p, 0) || tipo(p, 8))
        return {};
    return FUNZIONI::ValoreNumerico(p->idOrigine) == 1 && !p->idOrigine.isNull()
               ? QStringLiteral("12")
               : QStringLiteral("1");
}

QString GetOrigineMacroareaOlive(const QVariant &qualitaOlive)
{
    return !qualitaOlive.isNull() && FUNZIONI::ValoreNumerico(qualitaOlive) == 2
               ? QStringLiteral("13")
               : QStringLiteral("1");
}

bool HaFlagFineOperazione(const Record &r)
{
    static const QStringList codici = {
        QStringLiteral("T3"), QStringLiteral("O1"), QStringLiteral("O0"), QStringLiteral("M2"),
        QStringLiteral("M1"), QStringLiteral("L"),  QStringLiteral("C9"), QStringLiteral("B3")};
    return codici.contains(FUNZIONI::TestoNonNullo(r.valore(Colonna::codice_operazione)));
}

// Call it once the operation code is set, since that decides the twin columns. Flags that are off
// leave their columns untouched.
void ImpostaFlagPostura(const Postura *p, Record &r)
{
    if (!p || p->idTipoOlio.isNull())
        return;
    const double t = FUNZIONI::ValoreNumerico(p->idTipoOlio);
    // Types 0 and 8 carry no quality flags, the same two that get no origin in
    // GetOrigineMacroareaPostura.
    if (!(t > 0 && t != 8))
        return;
    const bool fine = HaFlagFineOperazione(r);
    const struct
    {
        bool acceso;
        Colonna colonna, colonnaFine;
    } flag[] = {{p->psf, Colonna::flag_PSF, Colonna::flag_PSF_fo},
                {p->mf, Colonna::flag_EF, Colonna::flag_EF_fo},
                {p->bio, Colonna::flag_bio, Colonna::flag_bio_fo}};
    for (const auto &f : flag) {
        if (!f.acceso)
            continue;
        r.imposta(f.colonna, QStringLiteral("X"));
        if (fine)
            r.imposta(f.colonnaFine, QStringLiteral("X"));
    }
}

QString DenominazioneFornitore(const Soggetto *s)
{
    return s ? s->cognome + QStringLiteral("  ") + s->nome : QString();
}

QString RagioneSocialeCliente(const Soggetto *s)
{
    return s ? s->ragioneSociale : QString();
}

double LitriOlioConfezionato(const QVariant &kg)
{
    // For example, 100 kg / 0.916 is about 109.17, giving 109 litres.
    return Formato::arrotonda(FUNZIONI::ValoreNumerico2(kg) / 0.916, 0);
}

} // namespace RecordSian
