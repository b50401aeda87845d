#pragma once

#include "sian/TracciatiSian.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

// What every operation writer of the register shares: the record and its head, the
// lookups on the subjects and tanks read once per run, and the fields derived from them. All
// pure: a lookup that misses gives nothing, never another row.
namespace RecordSian {

// The staged columns of the operations file by place, in the order of
// TracciatiSian::colonne(Operazioni): a writer sets a field without looking its name up.
enum class Colonna : int {
    cuaa_impresa,
    id_stabilimento_deposito,
    numero_operazione,
    data_operazione,
    numero_doc,
    data_doc,
    codice_operazione,
    id_fornitore_cliente_terzista,
    id_committente,
    carico_olive_giornaliero,
    scarico_olive,
    id_recipiente,
    id_recipiente_dest,
    id_stabilimento_prov_dest,
    categoria_olio,
    categoria_olio_fo,
    origine_macroarea,
    origine_specifica,
    origine_macroarea_fo,
    origine_specifica_fo,
    carico_sansa,
    scarico_sansa,
    carico_olio_sfuso,
    scarico_olio_sfuso,
    carico_olio_conf,
    scarico_olio_conf,
    perdite_cali,
    lotto,
    note,
    flag_conto_terzi,
    flag_PSF,
    flag_PSF_fo,
    flag_EF,
    flag_EF_fo,
    flag_bio,
    flag_bio_fo,
    flag_in_conversione,
    flag_in_conversione_fo,
    flag_non_etichettato,
    flag_non_etichettato_fo,
    data_raccolta_olive,
    ora_raccolta_olive,
    data_molitura_olive,
    ora_molitura_olive,
    annata,
    serie_collarini_dal,
    serie_collarini_al,
    capacita_confezione,
    data_certificato,
    numero_certificato,
    tipo_record,
    ora_operazione,
    invia,
    id,
};
// How many columns a staged record has.
constexpr int ColonneRecord = static_cast<int>(Colonna::id) + 1;

// One operation record: the staged columns of the operations file, by name or by place.
class Record
{
public:
    Record();
    QVariant valore(const QString &colonna) const;
    void imposta(const QString &colonna, const QVariant &valore);
    const QVariant &valore(Colonna c) const { return m_riga[static_cast<std::size_t>(c)]; }
    void imposta(Colonna c, QVariant valore)
    {
        m_riga[static_cast<std::size_t>(c)] = std::move(valore);
    }
    const TracciatiSian::Riga &riga() const { return m_riga; }
    TracciatiSian::Riga &riga() { return m_riga; }

private:
    TracciatiSian::Riga m_riga;
};

// A subject of one of the four registries, with the fields the writers read.
struct Soggetto
{
    qint32 codice = 0;
    QVariant codiceSoggettoSian;
    QString cognome, nome; // suppliers: the writers name a producer by its code alone
    QString ragioneSociale;
    QString stabilimento; // the subject's plant at the service (suppliers and customers)
    QVariant piva;        // customers
};

// A tank, with the fields the writers read.
struct Postura
{
    qint32 id = 0;
    QVariant idTipoOlio;
    QVariant idOrigine;
    bool psf = false, mf = false, bio = false, confezionato = false;
};

// The four registries of subjects.
enum class Registro { Fornitori, Produttori, Clienti, Sansifici };

// Where the subjects not held in Anagrafiche's tables are found as the writers ask for them: a
// run over ten seasons reads the subjects each day names instead of holding every registry.
class FonteSoggetti
{
public:
    virtual ~FonteSoggetti() = default;
    // The first subject of the registry, in table order, whose code reads as `codice`; nullptr
    // when none. What it gives stays valid until the source is told to forget it.
    virtual const Soggetto *cerca(Registro registro, qint32 codice) = 0;
};

// The subjects and tanks the writers look up: the tanks read once per run; the subjects held
// here, or else found through `fonte` when one is given.
struct Anagrafiche
{
    QHash<qint32, Soggetto> fornitori, produttori, clienti, sansifici;
    QHash<qint32, Postura> posture;
    FonteSoggetti *fonte = nullptr;
};

// What every record of a run carries.
struct Testata
{
    QString cuaa;
    QString idStabilimento;
};

// A new record with the common head: sent, type "I", the code, the CUAA, the plant, the
// provisional number of the day, its time ("HH:MM:SS", empty for none) and the day.
Record NuovoRecord(const Testata &t, const QString &codice, qint32 numero, const QDate &giorno,
                   const QString &ora);

// The lookups: the row found, or nullptr after logging "Fornitore 12 non trovato" and its
// like. An empty or non-numeric code matches nothing.
const Soggetto *CercaFornitore(const Anagrafiche &a, const QString &codice, QStringList &messaggi);
const Soggetto *CercaProduttore(const Anagrafiche &a, const QString &codice, QStringList &messaggi);
const Soggetto *CercaCliente(const Anagrafiche &a, const QString &codice, QStringList &messaggi);
const Soggetto *CercaSansificio(const Anagrafiche &a, const QString &codice, QStringList &messaggi);
const Postura *CercaPostura(const Anagrafiche &a, const QString &id, QStringList &messaggi);

// The subject's service code, "0" when it has none or was not found.
QString CodiceSoggetto(const Soggetto *s);
// Logs "Codice soggetto Obbligatorio " when the record's subject code is empty or "0" once
// trimmed ("00" is a code). The record is written all the same.
void ControllaCodiceSoggetto(const Record &r, QStringList &messaggi);

// The register's category of a tank's oil type: "0" gives "4", "4" gives "8", anything else
// trimmed.
QString CategoriaOlioSian(const QString &tipoOlio);
// The tank's category for the register, empty for a tank not found or without a type.
QString CategoriaPostura(const Postura *p);

bool IsPosturaLampante(const Postura *p);
bool IsPosturaNonClassificata(const Postura *p);
bool IsPosturaConfezionata(const Postura *p);
// Lampante oil belongs in the register.
inline bool IncludiOlioLampante()
{
    return true;
}

// "" for a lampante or crude pomace oil tank (and for none), "12" for a DOP tank, else "1".
QString GetOrigineMacroareaPostura(const Postura *p);
// "13" for olive class 2, else "1" (Null too).
QString GetOrigineMacroareaOlive(const QVariant &qualitaOlive);

// Whether the record's code also describes the oil at the end of the operation.
bool HaFlagFineOperazione(const Record &r);
// Sets the quality flags of the tank on the record (and their end-of-operation twins when the
// code has them); a tank not found sets nothing.
void ImpostaFlagPostura(const Postura *p, Record &r);

// "Cognome  Nome" of a supplier; the company name of a customer; empty for none.
QString DenominazioneFornitore(const Soggetto *s);
QString RagioneSocialeCliente(const Soggetto *s);

// Litres of packaged oil from its kilograms: kg (two decimals) / 0.916, to whole litres, half
// to even.
double LitriOlioConfezionato(const QVariant &kg);

} // namespace RecordSian
