#pragma once

#include "foundation/db/ValoreColonna.h"
#include "sian/RecordSian.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace db {
class Database;
}

// The generation run of the telematic oil register: one day at a time, reads the day's sources,
// runs the ticked operation writers, numbers the records and stages them in the connection's
// TEMP table `RegistroOliTel` (each workstation its own).
//
// How to add a writer (one slot of Causali() per check box; a slot without a writer shows its
// box disabled):
// 1. A writer never reads the archive: add the fields it needs to `Giornata` and fill them in
//    Genera, which reads each source a day at a time inside the run's one transaction (the day
//    bound as [day, day + 1), rows in the table's order); subjects and tanks come from
//    `Anagrafiche`, read once.
// 2. Write `void CausaleXX(const ContestoGiorno &c, Uscita &u)` in the file of its family
//    (`Scrittori*.cpp`; helpers several families share in ScrittoriComuni.h): each record begun
//    with RecordSian::NuovoRecord and staged with `accoda`, messages appended to `u.messaggi`
//    in the order of the rows. A lookup that misses gives nullptr and every field derived from
//    it is empty. Its operation codes must be among TracciatiSian::codiciOperazione().
// 3. Put it in its slot with its mode and its place in both orders, test its edge cases in
//    tests/sian/test_scrittori.cpp and add a golden case per operation code and variant
//    (tests/sian/golden/<case>/: fixture.sql, OPERREGI.txt, messaggi.txt), listed in the golden
//    test's table.
namespace RegistroOli {

// An olive movement of `Movimenti`, with the purchase documents of an own bought one. Its
// times are "HH:MM:SS", empty when not stored.
struct Movimento
{
    qint32 nMovimento = 0;
    QVariant clienteId; // 0 for the mill's own olives
    QString oraEntrata, oraMolitura;
    QVariant qualitaOlive;
    double kgOlive = 0;
    bool acquistate = false;
    QVariant codVenditore;
    QVariant tipoOlive;
    QVariant nDocAcquisto; // NDocAcquistoOlive
    QVariant docNumero;    // first DocAcquistoOlive of the movement
    QVariant docData;
    QVariant ricevutaNumero; // first RicevuteAcquistoOlive of NDocAcquistoOlive
    QVariant ricevutaData;
    QVariant idPostura;
    QVariant kgOlio;
    QVariant quantitaBollettaCDeposito;
    QVariant molenda, idPosturaMolenda;
    QVariant nocciolino;
    // Custody oil the mill bought, with the first self-invoice or invoice of the movement and
    // else its first receipt (`documentoOlio` false when it has neither).
    QVariant olioAcquistato;
    QString oraAcquistoOlio;
    bool documentoOlio = false;
    QVariant numeroDocOlio, dataDocOlio, posturaDocOlio;

    bool proprio() const;      // ClienteID = 0
    bool diProduttore() const; // ClienteID > 0
};

// A withdrawal row of `Movimenti_Scarico`, joined with the movement it draws.
struct Scarico
{
    qint32 nMovimento = 0;
    QString ora;
    QDate dataScarico;
    QVariant nddt;
    QVariant olio;
    bool ritiroImmediato = false;
    QVariant qualitaOlive;
    bool movimentoTrovato = false;
    // Of the movement drawn, when found.
    QVariant clienteId;
    QVariant tipoOlio;
    QVariant tipoOlive;
    bool molituraFreddo = false;
    bool psf = false;
    QVariant idPosturaScarico;
};

// A row of a supplier's oil purchase document, joined with its header.
struct RigaAcquistoTerzi
{
    QVariant nDoc, data;
    QString ora;
    QString causale;
    QVariant idFornitore;
    bool contoLavorazione = false;
    QVariant idPostura, qta, lotto;
};

// A tank row of an oil transport document, joined with its document.
struct RigaDdt
{
    QVariant nddt, data;
    QString ora;
    QVariant idCliente;
    QString causale;                     // CausaleScarico
    QVariant idPostura, quantita, lotto; // the tank row's
    QVariant lottoDocumento;             // the document's batch code
    QVariant idPosturaDest;
};

// An immediate row of an oil sale document, joined with its header.
struct RigaFattura
{
    QVariant nFattura, data;
    QString ora;
    QString tipoDoc;
    QVariant idCliente;
    QVariant idPostura, qta, lotto;
};

// An operation on the tanks of `TrasferimentoOlio`.
struct OperazionePostura
{
    QVariant data;
    QString ora;
    int causale = -1; // its place among OperazioniPosture::Causali(), -1 for another text
    QVariant idPosturaS, idPosturaC, quantita, lotto, vecchioTipoOlio, nuovoTipoOlio;
};

// A weighing of bought pomace of `Movimenti_Carico` (own account, bought).
struct PesataAcquistata
{
    QVariant nMovimento;
    QString oraEntrata;
    QVariant kg, codiceFornitore, numeroDoc, dataDoc;
};

// A pomace sale of `DocVenditaOlive`.
struct VenditaSansa
{
    QVariant numero, data;
    QString ora;
    QVariant idCliente, quantita;
};

// A pomace transport document of `DDTScaricoSansa`.
struct DdtSansa
{
    QVariant nddt, data;
    QString ora;
    QVariant idDestinatario;
    QString causale;
    QVariant quantitaAccertata;
    bool cTerzi = false;
};

// What one day gives the writers: its rows of each source, in the table's order. A movement
// is listed under the day of its intake and under the day of its milling.
struct Giornata
{
    std::vector<const Movimento *> entrate;
    std::vector<const Movimento *> moliture;
    std::vector<Scarico> scarichi;
    std::vector<const Movimento *> acquistiOlio; // by the day custody oil was bought
    std::vector<RigaAcquistoTerzi> acquistiTerzi;
    std::vector<RigaDdt> ddt;
    std::vector<RigaFattura> fatture;
    std::vector<OperazionePostura> operazioniPosture;
    std::vector<PesataAcquistata> pesateAcquistate;
    std::vector<VenditaSansa> venditeSansa;
    std::vector<DdtSansa> ddtSansa;
};

// What a writer receives: the day, its rows, the lookups and the head.
struct ContestoGiorno
{
    QDate giorno;
    const Giornata &righe;
    const RecordSian::Anagrafiche &anagrafiche;
    const RecordSian::Testata &testata;
    bool sansificio = false; // the pomace plant's mode, which some writers ask
};

// The messages of a run, kept in a temporary file as they are told, so that a season whose
// rows have much to say holds none of them in memory: a run over ten seasons may tell hundreds
// of thousands. Copies share the same messages. Where no temporary file can be made they stay
// in memory.
class Segnalazioni
{
public:
    void aggiungi(const QString &messaggio);
    Segnalazioni &operator<<(const QString &messaggio)
    {
        aggiungi(messaggio);
        return *this;
    }
    Segnalazioni &operator<<(const QStringList &messaggi);
    // Appends the messages of `altre`, in their order.
    Segnalazioni &operator<<(const Segnalazioni &altre);
    qsizetype size() const { return m_numero; }
    bool isEmpty() const { return m_numero == 0; }
    // Each message in order, read back one at a time.
    void perOgni(const std::function<void(const QString &)> &fai) const;
    // Every message, for the window that shows them together.
    QStringList elenco() const;

private:
    struct Deposito;
    std::shared_ptr<Deposito> m_deposito;
    qsizetype m_numero = 0;
};

// The run's report of the rows the writers had something to say about: each message named by
// its row (see Segnalazione), and how many rows were left out of the file.
struct Rapporto
{
    Segnalazioni messaggi;
    qint32 escluse = 0;
};

// The records the writers stage for one day, each kept packed as the values it stores
// (db::ValoriImpacchettati) beside what numbering sorts it by, with the layout problems of a
// record that has any: a busy day's tens of thousands of records take their values' bytes, not
// a variant per column, and past the first megabytes those bytes wait in a temporary file.
// Numbered, they are given in order with their id and day number.
class RecordGiorno
{
public:
    // Keeps `r`, checked against the file's layout as it stands (its operation number, the one
    // thing numbering changes that the file carries, always fits).
    void aggiungi(RecordSian::Record &&r);
    std::size_t size() const { return m_voci.size(); }
    // Empties the day, keeping the room of the usual one.
    void svuota();
    // Numbers the records as Numera does, ids from `id` on (left past the last one's); then
    // `perOgni` gives each in that order: its values in the staging table's column order (id and
    // day number set), and its problems named by the row as numbered (empty for most).
    void numera(qint32 primo, qint32 &id);
    void perOgni(const std::function<void(const db::ValoreColonna *valori,
                                          const QStringList &problemi)> &fai) const;

private:
    // A record's place in the numbering order and where its values are. A time of up to eight
    // ASCII characters is kept as a number that sorts as the text does; a longer one, in
    // m_oreLunghe.
    struct Voce
    {
        qint64 giorno; // the Julian day, or QDate's null value for none
        quint64 ora;
        qint64 numero; // provisional
        qint64 inizio; // its first value's offset among the day's values
        qint32 lunghezza;
        qint32 oraLunga = -1; // its entry in m_oreLunghe, -1 for none
        qint32 problemi = -1; // its entry in m_problemi, -1 for none
        qint32 blocco = -1;   // its block of the file, -1 while in memory
    };
    // A record with problems: its day and code, which name it, and its problems described.
    struct Problemi
    {
        QVariant data, codice;
        QStringList descritti;
    };
    // The numbering order: day, time, provisional number, then the order they were written in.
    static bool prima(const Voce &a, const Voce &b, const std::vector<QString> &oreLunghe);
    std::vector<Voce> m_voci;
    std::vector<Problemi> m_problemi;
    std::vector<QString> m_oreLunghe;
    // The values of the day's last records; those before them, past a busy day's first
    // megabytes, wait in a temporary file (m_scritti bytes, in blocks each written in numbering
    // order, so that they are read back forward), so that the values a day holds in
    // memory do not grow with the day.
    db::ValoriImpacchettati m_valori;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_scritti = 0;
    std::vector<std::pair<qint64, qint64>> m_blocchi; // each block's start and end in the file
    std::size_t m_primaInMemoria = 0;                 // the first record whose values are here
    bool m_fileGuasto = false; // the file could not be written: the values stay in memory
    qint32 m_primo = 1, m_primoId = 1;
};

// What a writer gives: its records (provisional numbers from `primoNumero` up, one per record)
// and its messages, appended in order to `messaggi`: those of the row being written. With a
// `rapporto`, the row's messages go there as the row is staged (accoda) or left out (scarta),
// each named by its row; without one they stay in `messaggi` as written.
struct Uscita
{
    RecordGiorno &records;
    QStringList &messaggi;
    qint32 &numeroCorrente; // NumeroOperazioneCorrente: each record takes it, then it grows
    Rapporto *rapporto = nullptr;
};

// How the run tells a message about a row: the day, the operation code, the row's document
// (or packaged lot, or what the writer names) and tank, the message, and whether the row is in
// the file: "giorno 03/11/2016, operazione T5, documento N. 601, recipiente 4: <message>
// (riga nel file)", "... (riga esclusa dal file)". An empty reference is left out; an empty
// tank reads "nessun recipiente".
QString Segnalazione(const QDate &giorno, const QString &codice, const QString &riferimento,
                     const QString &recipiente, const QString &messaggio, bool esclusa);

// The preview's line on the run: the operations staged and the rows left out of the file.
QString RiepilogoRighe(qint64 righe, qint32 escluse);

using Scrittore = void (*)(const ContestoGiorno &, Uscita &);

enum class Modo { Frantoio, Sansificio, Entrambi };

// One check box of the window and its writer.
struct Causale
{
    const char *casella;    // "ChkAP"
    const char *didascalia; // "AP"
    Scrittore scrittore;    // writes the code's records of one day
    Modo modo;
    int ordineFrantoio;   // place in the mill's order (1-28), 0 when it does not run there
    int ordineSansificio; // place in the pomace plant's order (1-20), 0 likewise
};

// The 30 check boxes, in the window's order.
const std::vector<Causale> &Causali();

// The writers, one per check box (some write two or three codes), in the files of their family
// (sian/Scrittori*.cpp).
void CausaleAP(const ContestoGiorno &c, Uscita &u);
void CausaleA1(const ContestoGiorno &c, Uscita &u);
void CausaleB0(const ContestoGiorno &c, Uscita &u);
void CausaleB1_B2(const ContestoGiorno &c, Uscita &u);
void CausaleT1(const ContestoGiorno &c, Uscita &u);
void CausaleT2(const ContestoGiorno &c, Uscita &u);
void CausaleT4(const ContestoGiorno &c, Uscita &u);
void CausaleT3_T6(const ContestoGiorno &c, Uscita &u);
void CausaleC0_C3_T5(const ContestoGiorno &c, Uscita &u);
void CausaleC4(const ContestoGiorno &c, Uscita &u);
void CausaleC5(const ContestoGiorno &c, Uscita &u);
void CausaleS0(const ContestoGiorno &c, Uscita &u);
void CausaleS1(const ContestoGiorno &c, Uscita &u);
void CausaleS4(const ContestoGiorno &c, Uscita &u);
void CausaleS5(const ContestoGiorno &c, Uscita &u);
void CausaleS8(const ContestoGiorno &c, Uscita &u);
void CausaleS9(const ContestoGiorno &c, Uscita &u);
void CausaleT9(const ContestoGiorno &c, Uscita &u);
void CausaleL(const ContestoGiorno &c, Uscita &u);
void CausaleTL(const ContestoGiorno &c, Uscita &u);
void CausaleT7T8(const ContestoGiorno &c, Uscita &u);
void CausaleS7(const ContestoGiorno &c, Uscita &u);
void CausaleM1(const ContestoGiorno &c, Uscita &u);
void CausaleO0_O1(const ContestoGiorno &c, Uscita &u);
void CausaleSP(const ContestoGiorno &c, Uscita &u);
void CausaleQ(const ContestoGiorno &c, Uscita &u);
void CausaleG1(const ContestoGiorno &c, Uscita &u);
void CausaleG3(const ContestoGiorno &c, Uscita &u);
void CausaleG8(const ContestoGiorno &c, Uscita &u);
void CausaleG9(const ContestoGiorno &c, Uscita &u);

struct Opzioni
{
    QString dal, al;         // "dd/mm/yyyy"
    QString numeroIniziale;  // the box's text
    QSet<QString> spuntate;  // check box names ticked
    bool sansificio = false; // GLOBALI::ModoSansificio
    RecordSian::Testata testata;
};

struct Esito
{
    QString rifiuto; // the refusal, before anything was read; empty otherwise
    bool annullato = false;
    qint32 righe = 0;      // rows staged
    qint32 escluse = 0;    // rows left out of the file, each told in `messaggi`
    Segnalazioni messaggi; // the writers' messages in day order, then the layout problems
};

// Asked once per day with (day from 0, days): false stops the run, staged rows untouched.
using Avanzamento = std::function<bool(int giorno, int giorni)>;

Esito Genera(db::Database &db, const Opzioni &o, const Avanzamento &avanzamento = {});

// The pure part: sorts by day, time (none first) and provisional number, then gives `id` 1..n
// and each day's numbers from `primo` up.
void Numera(std::vector<RecordSian::Record> &records, qint32 primo);

// The connection's staging table, with its index on `id` and the table of the send marks,
// made when missing.
void PreparaTabella(db::Database &db);
// The tanks, read once per run (the subjects are read as the days name them).
RecordSian::Anagrafiche LeggiAnagrafiche(db::Database &db);

// The send mark of the staged rows, kept apart from the wide staged rows so that selecting or
// deselecting every row rewrites none of them: the connection's TEMP table
// `RegistroOliTelInvio` lists the rowids whose mark differs from the default, and the default
// is "to send" while it lists the rowid 0, which no staged row has. Everything that reads the
// mark (the export, the count, the preview's tick column) reads it through this SQL expression
// of a staged row's rowid: 1 when the row is to be sent, 0 otherwise.
QString Invia(const QString &rowid = QStringLiteral("rowid"));
// The marks as the run stages them: every row to be sent. Run in the staging transaction,
// after the rows are stored.
void SegniIniziali(db::Database &db);
// The mark of one staged row.
void ImpostaInvio(db::Database &db, qint64 rowid, bool invia);

// The staged rows to be sent, in `id` order; their `invia` is the send mark.
std::vector<TracciatiSian::Riga> RigheDaInviare(db::Database &db);
// The same rows given to `fai` one at a time, as they are read: the export's memory does not
// grow with the rows.
void PerRigaDaInviare(db::Database &db,
                      const std::function<void(const TracciatiSian::Riga &)> &fai);
// The export's checks: the layout problems of the rows to be sent (FileSian::Problemi, each
// row named by NomeRiga), read a row at a time.
QStringList ProblemiDaInviare(db::Database &db);
// The export: the rows to be sent written to `percorso` line by line as they are read
// (FileSian::Scrivi).
QString ScriviDaInviare(db::Database &db, const QString &percorso);

// The export in one read of the rows to be sent: each row checked as it is read and, while no
// row has a problem, its line written to a temporary file, so that the checks come before the
// save dialog and the file is not read from the archive again after it.
class Invio
{
public:
    explicit Invio(db::Database &db);
    // The layout problems, as ProblemiDaInviare gives them: empty when the file may be saved.
    const QStringList &problemi() const { return m_problemi; }
    // The lines put at `percorso` (FileSian::Scrivi): empty text when written, else the message.
    // The lines checked are moved to `percorso` (FileSian::Sposta). When the temporary file
    // could not be written (or a row has a problem), and on a second save, the rows are read
    // and written again.
    QString salva(const QString &percorso);

private:
    db::Database &m_db;
    QStringList m_problemi;
    QTemporaryFile m_righe;
    bool m_scritte = false;
};
// "giorno 02/11/2016, operazione 3, AP"
QString NomeRiga(const TracciatiSian::Riga &r);

// How many rows are staged, and how many of them are to be sent.
struct Conteggio
{
    qint64 righe = 0;
    qint64 daInviare = 0;
};
Conteggio Conta(db::Database &db);

// Stores a cell edited in the preview: one UPDATE of the staged row `rowid`, or its send mark
// for `invia`. A date typed as "dd/mm/yyyy" is stored as the run stores dates. Throws
// std::logic_error for a column that is not staged.
void AggiornaCella(db::Database &db, qint64 rowid, const QString &colonna, const QVariant &valore);

// Every staged row sent or none: the marks' table emptied, no staged row written.
void SelezionaTutte(db::Database &db, bool invia);

// The mill's plant identifier at the service (`InfoFrantoio.id_deposito`), empty when missing.
QString IdDeposito(db::Database &db);
// Whether the subject export would stage a subject (code above 0, not sent) and the tank export
// a tank (not sent): one EXISTS query each.
bool SoggettiDaInviare(db::Database &db);
bool PostureDaInviare(db::Database &db);
// The first day of the season `campagna` ("2016/2017"): 1 September of its first year, where
// the season's month lists start; an invalid date for a season that is no valid one.
QDate InizioCampagna(const QString &campagna);

// The labels and dates the window shows for the last submission `ultimoInvio` ("dd/mm/yyyy" or
// empty): when it is a date D, the deadline D + 6 and the from-date D + 1 (the to-date not
// earlier than it). With nothing sent yet, the from-date is the season's first day
// `inizioCampagna` (when valid and not after the to-date), so that a first send leaves out no
// earlier operation.
struct Date
{
    QString ultimoInvio = QStringLiteral("--/--/----");
    QString prossimoInvio = QStringLiteral("--/--/----");
    QString dal, al;
};
Date DateProposte(const QString &ultimoInvio, const QString &dal, const QString &al,
                  const QDate &inizioCampagna = {});

// One series of register files across the seasons' turn. The series lives in the mill's current
// archive: a closed season's copy (activated to send what its close left unsent) sends on it, so
// that two files never share a progressive and the current season shows the true last send.

// The progressive the send panel proposes (`SIANREGISTRO_PROGINVIO`, the next to use, as typed
// `proposto`): with the mill's current archive `corrente` (a closed season's copy is open), the
// higher of the two, so that the copy never takes one the current season has used.
QString ProgressivoDellaSerie(const QString &proposto, db::Database *corrente);

// Records the submission: the counter (the next to use) and the last date, in one transaction.
// With `corrente`, the current archive records it first, its counter only rising and its date
// only moving on (a later send made there stands), so that a failure between the two archives
// leaves the series advanced, never behind.
void RegistraInvio(db::Database &db, const QString &progressivo, const QString &allaData,
                   db::Database *corrente = nullptr);

} // namespace RegistroOli
