/*
 * Exchanges the subjects' registers with the accounting package as semicolon-separated
 * Windows-1252 text, in both directions. For the export, one composition reads the chosen
 * registers inside a single read transaction, makes a line per account and notes codes that cannot
 * be written or are shared; those notes decide whether the file is refused, and a refused file
 * never replaces the old one. The lines either stay in memory, for a later write, or stream to the
 * file as they are made. For the import, the header is checked, four registers are loaded into
 * memory, and lines are matched by VAT number or fiscal code, then written as updates or new
 * subjects in one transaction. The memory copy must follow those writes, since later lines are
 * compared with it.
 */
#include "export/RubricaContabile.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Win1252.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/schede/Scheda.h"

#include <QDir>
#include <QSaveFile>
#include <sqlite3.h>

namespace RubricaContabile {

namespace {

// A value as the package reads it: a missing one as `mancante`; ";" and line breaks, which
// would shift or split the line, replaced (the subject is then listed).
QString valoreRubrica(const QVariant &v, const QString &mancante, bool &corretto)
{
    QString t = FUNZIONI::TestoNonNullo(v);
    // `mancante` is returned as given, without the replacements below. `corretto` is set here but
    // not reset, so one flag can gather the outcome of all the fields of a subject.
    if (t.isEmpty())
        return mancante;
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('\r')) ||
        t.contains(QLatin1Char('\n'))) {
        corretto = true;
        // The pair goes first so that a CR LF becomes one blank; replacing CR and LF singly would
        // leave two. "Via Roma 1;\r\nint. 2" becomes "Via Roma 1, int. 2".
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        t.replace(QLatin1Char(';'), QLatin1Char(','));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return t;
}

// `ordine` is placed in the SQL as it stands, so it must be a ready ORDER BY list with its own
// quotes, while `tabella` is a plain name that gets quoted when the query is built.
struct Registro
{
    QString tabella;
    QString ordine;
    bool persona; // name from Cognome and Nome, else RagioneS
};

} // namespace

namespace {

// Bytes of the file gathered before they are passed to it.
constexpr qsizetype BloccoFile = 256 * 1024;

// Passes the lines composed so far to `file` (when there is one) and lets them go; a failed
// write is kept in `guasto` and the file takes no more.
void scarica(Contenuto &c, QIODevice *file, bool &guasto)
{
    // Without a file the text must stay in `c.testo`, because componi returns it to its caller.
    if (!file)
        return;
    // `guasto` can already be set when the file failed to open, and then nothing is written. A
    // short write counts as a failure just like an error result.
    if (!guasto && file->write(c.testo) != c.testo.size())
        guasto = true;
    // Emptied after a failure too: the composition goes on, to finish its checks on the codes, and
    // must not pile up text meanwhile.
    c.testo.clear();
}

QString erroreScrittura(const QString &percorso, const QString &motivo)
{
    return QStringLiteral("Impossibile scrivere il file %1 (%2): controllare che la cartella "
                          "esista e che il file non sia aperto da un altro programma, poi "
                          "ripetere l'esportazione.")
        .arg(QDir::toNativeSeparators(percorso), motivo);
}

// The composition; with a file, the lines go to it as they are made.
void componiIn(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p,
               Contenuto &c, QIODevice *file, bool &guasto)
{
    // Starts the text afresh with the header. Its seventeen names must keep the order of the
    // values handed to linea below, and importa finds the columns by these names.
    c.testo = Win1252::codifica(QStringLiteral(
                  "_PCCOD;_PCDES;_PCCAL;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCCFI;"
                  "_PCLON;_PCPRN;_PCTEL;_PCFAX;_PCINT1;_PCLIS")) +
              QByteArrayLiteral("\r\n");
    // One account that a subject of a register can have. `prefisso` holds the name of the
    // parameter, not the prefix itself, which is looked up in `prefissi`; `campoCodice` is the
    // column with the subject's own code.
    struct Conto
    {
        QString prefisso;
        QString campoCodice;
        QString etichetta;
    };
    // The lines by account code, to find a code given twice, in first-seen order: kept only for
    // the codes a first read found more than once, so that the registers of ten seasons are not
    // held whole.
    QHash<QString, QStringList> perCodice;
    // Holds the order in which the codes were first met, which the hash cannot give back.
    QStringList codici;
    struct Passo
    {
        bool scelto;
        Registro registro;
        std::vector<Conto> conti;
    };
    // The order here is the order of the registers in the file. A producer has two accounts and so
    // gives two lines, first as supplier and then as customer; the other registers give one line
    // per subject.
    const Passo passi[] = {
        {scelta.produttori,
         {QStringLiteral("Produttori"), QStringLiteral("\"Cognome\", \"Nome\""), true},
         {{QStringLiteral("FornitoriProduttori"), QStringLiteral("CodPassepartout_Fornitore"),
           QStringLiteral("FORNITORE PRODUTTORE")},
          {QStringLiteral("Clienti"), QStringLiteral("CodPassepartout"),
           QStringLiteral("PRODUTTORE")}}},
        {scelta.clienti,
         {QStringLiteral("Clienti Esterni"), QStringLiteral("rowid"), false},
         {{QStringLiteral("ClientiEsterni"), QStringLiteral("CodPassepartout"),
           QStringLiteral("CLIENTE")}}},
        {scelta.fornitori,
         {QStringLiteral("Fornitori"), QStringLiteral("rowid"), true},
         {{QStringLiteral("Fornitori"), QStringLiteral("CodPassepartout"),
           QStringLiteral("FORNITORE")}}},
        {scelta.sansifici,
         {QStringLiteral("Sansifici"), QStringLiteral("rowid"), false},
         {{QStringLiteral("Sansifici"), QStringLiteral("CodPassepartout"),
           QStringLiteral("SANSIFICIO")}}},
    };
    const QString zero = QStringLiteral("0");
    QHash<QString, QString> prefissi; // each prefix parameter read once
    for (const Passo &passo : passi)
        for (const Conto &conto : passo.conti)
            prefissi.insert(conto.prefisso, p[conto.prefisso]);
    // Both reads see the same rows; the engine's page cache and sort held to their usual room
    // inside the read.
    const db::CacheContenuta cache(db);
    // Without the shared transaction, a subject saved between the two reads could bring in a
    // repeated code that the first read had not counted.
    db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
    // Used in a fixed order: every code is counted in the first read, chiudi ends the counting,
    // and only then does the second read ask forseRipetuto.
    GiornaleContabile::CodiciRipetuti ripetuti;
    for (const Passo &passo : passi) {
        if (!passo.scelto)
            continue;
        QStringList campi;
        // The columns are asked for in the order of `passo.conti`, so that column k of the result
        // is the code of account k.
        for (const Conto &conto : passo.conti)
            campi << db::Database::quoteIdentifier(conto.campoCodice);
        // COALESCE makes a null "Codice" count as 0, so such rows are left out. The second read
        // has the same condition and must keep it, or the counted codes would not be those of the
        // lines.
        db::Statement st =
            db.query(QStringLiteral("SELECT %1 FROM %2 WHERE COALESCE(\"Codice\", 0) <> 0")
                         .arg(campi.join(QStringLiteral(", ")),
                              db::Database::quoteIdentifier(passo.registro.tabella)));
        // The codes are counted in the form contoSoggetto gives them, prefix included, as the
        // second read composes them too. Two registers with the same prefix can therefore clash
        // with each other.
        while (st.next())
            for (size_t k = 0; k < passo.conti.size(); ++k)
                ripetuti.conta(GiornaleContabile::contoSoggetto(
                    prefissi[passo.conti[k].prefisso],
                    FUNZIONI::TestoNonNullo(st.value(static_cast<int>(k)))));
    }
    ripetuti.chiudi();
    for (const Passo &passo : passi) {
        if (!passo.scelto)
            continue;
        const Registro &r = passo.registro;
        // Code 0 is the mill itself, which is no subject of its own accounts.
        db::Statement st = db.query(
            QStringLiteral("SELECT * FROM %1 WHERE COALESCE(\"Codice\", 0) <> 0 ORDER BY %2")
                .arg(db::Database::quoteIdentifier(r.tabella), r.ordine));
        // The columns are found by name once per register, not once per subject.
        const auto indice = [&](const char *nomeCampo) {
            // A missing column stops the export with its name in the error. All the columns of a
            // register are looked up before its first row is read, so none of its lines has been
            // made by then.
            const int i = st.columnIndex(QString::fromLatin1(nomeCampo));
            if (i < 0)
                throw db::DbError(
                    SQLITE_ERROR,
                    QStringLiteral("Campo inesistente: %1").arg(QString::fromLatin1(nomeCampo)));
            return i;
        };
        // The columns that this kind of register does not use stay at -1; the choice of `nome`
        // below depends on the same flag and so does not read them.
        const int iCognome = r.persona ? indice("Cognome") : -1;
        const int iNome = r.persona ? indice("Nome") : -1;
        const int iRagione = r.persona ? -1 : indice("RagioneS");
        const int iIndirizzo = indice("Indirizzo"), iCap = indice("Cap"), iCitta = indice("Citta"),
                  iProv = indice("Prov"), iPiva = indice("PIVA"), iCf = indice("CF"),
                  iTel = indice("Telefono"), iFax = indice("Fax"), iCodice = indice("Codice");
        // Runs parallel to `passo.conti`: position k is the column of account k's code.
        std::vector<int> iConti;
        for (const Conto &conto : passo.conti)
            iConti.push_back(indice(conto.campoCodice.toLatin1().constData()));
        while (st.next()) {
            // Starts again for each subject, so that a subject with several replaced values is
            // listed once, even when it gives two lines.
            bool corretto = false;
            // Trimmed: the blanks a name was stored with are no part of it.
            const auto parteNome = [&](int i, const QString &mancante) {
                const QString t = FUNZIONI::TestoNonNullo(st.value(i)).trimmed();
                return valoreRubrica(t, mancante, corretto);
            };
            // A missing surname becomes "0", while a missing first name leaves nothing and the
            // outer trim removes the blank before it: "Rossi" with no first name gives "Rossi",
            // "Anna" with no surname gives "0 Anna". The import joins the stored parts with the
            // same "0" when it compares names.
            const QString nome =
                r.persona ? (parteNome(iCognome, zero) + QLatin1Char(' ') + parteNome(iNome, {}))
                                .trimmed()
                          : parteNome(iRagione, zero);
            const auto campo = [&](int i, const QString &mancante) {
                return valoreRubrica(st.value(i), mancante, corretto);
            };
            // Missing address parts are written as "0", the other missing values as empty fields.
            // The import's riempitivo knows this filler and does not store it over real data.
            const QString indirizzo = campo(iIndirizzo, zero), cap = campo(iCap, zero),
                          citta = campo(iCitta, zero), prov = campo(iProv, zero),
                          piva = campo(iPiva, QString()), cf = campo(iCf, QString()),
                          tel = campo(iTel, QString()), fax = campo(iFax, QString());
            // The three letters are written even when there is no VAT number, leaving a bare
            // "NIT". The import removes the first three characters, so it gets an empty number
            // back from that.
            const QString nit = QStringLiteral("NIT") + piva;
            for (size_t k = 0; k < passo.conti.size(); ++k) {
                const Conto &conto = passo.conti[k];
                const QString codice = FUNZIONI::TestoNonNullo(st.value(iConti[k]));
                // Names the subject in the lists of faults by label, code and name, so that the
                // user can find it in the register.
                const QString chi =
                    QStringLiteral("%1 %2 %3")
                        .arg(conto.etichetta, FUNZIONI::TestoNonNullo(st.value(iCodice)), nome);
                // The account code is not repaired as the other values are, because a changed
                // character would make it another account. The subject is noted instead, and
                // rifiuto turns the note into a refusal of the whole file.
                if (codice.contains(QLatin1Char(';')) || codice.contains(QLatin1Char('\r')) ||
                    codice.contains(QLatin1Char('\n')))
                    c.codiciNonScrivibili << chi;
                const QString codiceConto =
                    GiornaleContabile::contoSoggetto(prefissi[conto.prefisso], codice);
                // This answer only limits what is kept in memory. Whether a code is really shared
                // is decided after the loop, by the number of subjects gathered under it.
                if (ripetuti.forseRipetuto(codiceConto)) {
                    QStringList &stessi = perCodice[codiceConto];
                    if (stessi.isEmpty())
                        codici << codiceConto;
                    stessi << chi;
                }
                // The empty field at the end gives the line its closing ";".
                GiornaleContabile::linea(c.testo,
                                         {codiceConto, nome, conto.etichetta, indirizzo, cap, citta,
                                          prov, nit, u"I", zero, cf, QStringView(), QStringView(),
                                          tel, fax, QStringView(), u"1", QStringView()});
                // Counts lines, not subjects: a producer adds two.
                ++c.righe;
            }
            // Tested between subjects, so a block can exceed 256 KiB by the lines of one subject.
            // Without a file the call does nothing and the text keeps growing.
            if (c.testo.size() >= BloccoFile)
                scarica(c, file, guasto);
            // These subjects are reported but do not stop the export, since their lines are whole
            // after the replacements.
            if (corretto)
                c.corretti << QStringLiteral("%1 %2: %3")
                                  .arg(r.tabella, FUNZIONI::TestoNonNullo(st.value(iCodice)), nome);
        }
    }
    lettura.commit();
    for (const QString &codice : codici) {
        const QStringList &stessi = perCodice[codice];
        // A code gathered for a single subject is dropped here. A shared one gives an entry such
        // as "code: first subject, second subject".
        if (stessi.size() > 1)
            c.codiciDoppi << codice + QStringLiteral(": ") + stessi.join(QStringLiteral(", "));
    }
    // Passes on the last block, which is usually smaller than BloccoFile.
    scarica(c, file, guasto);
}

} // namespace

Contenuto componi(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p)
{
    // Composes wholly in memory. Nothing is refused here: the faults are in the returned lists,
    // and scrivi tests them before it writes.
    Contenuto c;
    bool guasto = false;
    componiIn(db, scelta, p, c, nullptr, guasto);
    return c;
}

QString esporta(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p,
                const QString &percorso, Contenuto &c)
{
    // The composition adds to the lists and the line count, so what an earlier run left in `c`
    // must go first.
    c = {};
    QSaveFile f(percorso);
    // A file that cannot be opened does not stop the composition, because `c` must still be filled
    // with the counts and faults.
    bool guasto = !f.open(QIODevice::WriteOnly);
    componiIn(db, scelta, p, c, &f, guasto);
    // Asked before `guasto`, so that when both happen the user reads about the codes to correct
    // and not about the file.
    if (const QString r = rifiuto(c); !r.isEmpty())
        return r; // the temporary file goes, the old file stays
    // With `guasto` set, commit is not called and QSaveFile leaves the existing file untouched. On
    // success `c.testo` is empty, its lines having gone to the file, but the counts and lists
    // remain for the messages.
    if (guasto || !f.commit())
        return erroreScrittura(percorso, f.errorString());
    return QString();
}

// The single rule on whether a composed export may be written, used by both esporta and scrivi: an
// empty text means yes. Unwritable codes and shared codes refuse it; replaced characters do not.
QString rifiuto(const Contenuto &c)
{
    QStringList parti;
    if (!c.codiciNonScrivibili.isEmpty())
        parti << QStringLiteral("Il codice contabile di questi soggetti contiene un punto e "
                                "virgola o un a capo, che spezzerebbero la riga del file:\n- ") +
                     c.codiciNonScrivibili.join(QStringLiteral("\n- "));
    if (!c.codiciDoppi.isEmpty())
        parti << QStringLiteral("Questi codici conto sono dati a più soggetti, che in contabilità "
                                "si sovrascriverebbero l'uno con l'altro:\n- ") +
                     c.codiciDoppi.join(QStringLiteral("\n- "));
    if (parti.isEmpty())
        return QString();
    return QStringLiteral("Rubrica non esportata, nessun file è stato scritto.\n") +
           parti.join(QStringLiteral("\n")) +
           QStringLiteral("\nCorreggere i codici contabili nelle anagrafiche (per i produttori "
                          "\"Codici Contabilità\", F7) o le contropartite generali nei "
                          "\"Parametri Contabilità\", poi ripetere l'esportazione.");
}

QString scrivi(const QString &percorso, const Contenuto &c)
{
    if (const QString r = rifiuto(c); !r.isEmpty())
        return r;
    QSaveFile f(percorso);
    // The steps stop at the first failure. After a short write commit is not reached, so the
    // temporary file is discarded and the old file stays whole.
    if (!f.open(QIODevice::WriteOnly) || f.write(c.testo) != c.testo.size() || !f.commit())
        return erroreScrittura(percorso, f.errorString());
    return QString();
}

QString messaggioEsportati(qint32 righe)
{
    return QStringLiteral("Esportazione completata con successo. Esportati: ") +
           QString::number(righe);
}

} // namespace RubricaContabile

namespace RubricaContabile {

namespace {

// The values serve as positions in the `registri` array of importa, so the two must keep the same
// order: a Fornitore, with value 2, is looked up in the third register.
enum class Tipo { Produttore, Cliente, Fornitore, Sansificio };

// The stored values the import compares a line with, as text.
const std::array<const char *, 13> CampiMemorizzati = {"Indirizzo",
                                                       "Cap",
                                                       "Citta",
                                                       "Prov",
                                                       "PIVA",
                                                       "CF",
                                                       "Telefono",
                                                       "Fax",
                                                       "Cognome",
                                                       "Nome",
                                                       "RagioneS",
                                                       "CodPassepartout",
                                                       "CodPassepartout_Fornitore"};
using Memorizzato = std::array<QString, CampiMemorizzati.size()>;

// The position of a field in Memorizzato.
int posizione(const QString &campo)
{
    static const QHash<QString, int> posizioni = [] {
        QHash<QString, int> h;
        for (size_t i = 0; i < CampiMemorizzati.size(); ++i)
            h.insert(QString::fromLatin1(CampiMemorizzati[i]), int(i));
        return h;
    }();
    // The name must match exactly, case included; an unknown one gives -1, which has to be tested
    // before it is used as a position.
    return posizioni.value(campo, -1);
}

// One register as the import works on it. The maps lead from a key to a rowid, and the rowid leads
// to the stored values; new subjects must be entered in both, or later lines of the file would not
// find them.
struct RegistroImport
{
    QString tabella;
    QString ordine;
    bool persona;
    QHash<QString, qint64> perPiva; // rowid of the first subject in order
    QHash<QString, qint64> perCf;
    // Every subject's stored values by rowid, read once and kept up to date as lines write.
    QHash<qint64, Memorizzato> memorizzati;
    // Each field's column in the register's read (from 1, after the rowid); -1 if missing.
    std::array<int, CampiMemorizzati.size()> colonne{};
    // Each field's declared text size: a longer value is refused, never cut.
    std::array<int, CampiMemorizzati.size()> dimensioni{};
};

// Reads every subject of the register once: the fields the import compares, by rowid, and the
// maps by VAT number and fiscal code (the first subject in the register's order for a key).
void leggiRegistro(db::Database &db, RegistroImport &r)
{
    const Scheda dichiarata = Scheda::nuova(r.tabella, QStringLiteral("rowid"));
    // The columns the table really has, since the registers do not share all the fields of
    // CampiMemorizzati and a query naming a missing one would fail.
    QStringList presenti;
    {
        db::Statement info =
            db.query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {r.tabella});
        while (info.next())
            presenti << info.value(0).toString();
    }
    // The rowid takes column 0, so the size of this list, read just before a field is added, is
    // that field's column.
    QStringList lettura{QStringLiteral("rowid")};
    for (size_t i = 0; i < CampiMemorizzati.size(); ++i) {
        const QString campo = QString::fromLatin1(CampiMemorizzati[i]);
        r.dimensioni[i] = dichiarata.dimensione(campo);
        r.colonne[i] = -1;
        // SQLite does not distinguish case in column names, so neither does this test. A field
        // that is not found keeps -1 and its stored value stays empty.
        if (presenti.contains(campo, Qt::CaseInsensitive)) {
            r.colonne[i] = int(lettura.size());
            lettura << db::Database::quoteIdentifier(campo);
        }
    }
    db::Statement st = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                    .arg(lettura.join(QStringLiteral(", ")),
                                         db::Database::quoteIdentifier(r.tabella), r.ordine));
    // Both names are in CampiMemorizzati, so neither position can be -1.
    const int iPiva = posizione(QStringLiteral("PIVA"));
    const int iCf = posizione(QStringLiteral("CF"));
    r.memorizzati.reserve(1024);
    while (st.next()) {
        Memorizzato m;
        for (size_t i = 0; i < CampiMemorizzati.size(); ++i)
            if (r.colonne[i] >= 0)
                m[i] = FUNZIONI::TestoNonNullo(st.value(r.colonne[i]));
        const qint64 rowid = st.value(0).toLongLong();
        const QString &piva = m[size_t(iPiva)];
        const QString &cf = m[size_t(iCf)];
        // The first subject in the register's order keeps the key when several share it. Empty
        // values are not entered, as they would make unrelated subjects match.
        if (!piva.isEmpty() && !r.perPiva.contains(piva))
            r.perPiva.insert(piva, rowid);
        if (!cf.isEmpty() && !r.perCf.contains(cf))
            r.perCf.insert(cf, rowid);
        // Must come last: `piva` and `cf` refer into `m`, which is emptied by the move.
        r.memorizzati.insert(rowid, std::move(m));
    }
}

// A file that lacks one of these columns is refused as a whole; other columns may be there and are
// ignored.
const QStringList ColonneUsate = {"_PCCOD", "_PCDES", "_PCIND", "_PCCAP", "_PCLOC",
                                  "_PCPRO", "_PCNPI", "_PCCFI", "_PCTEL", "_PCFAX"};

// A value the export writes for a missing one: read as nothing.
bool riempitivo(const QString &campo, const QString &v)
{
    if (v.isEmpty())
        return true;
    static const QStringList conZero = {"Indirizzo", "Cap", "Citta", "Prov", "Telefono", "Fax"};
    // "0" counts as filler just for the listed fields: a "Cap" of "0" is read as nothing, while a
    // "CF" of "0" is taken as a value.
    return v == QLatin1String("0") && conZero.contains(campo);
}

} // namespace

// Refuses the whole file when its header is unusable, before the database is touched. After that a
// line that cannot be used is noted in `scartate` with its number and reason, and the others go
// on. The writes share one transaction, so cancelling undoes all of them.
Importazione importa(db::Database &db, const QByteArray &file,
                     const GiornaleContabile::Parametri &p,
                     const std::function<bool()> &annullaRichiesto,
                     const std::function<void(int, int)> &avanzamento)
{
    Importazione esito;
    const QString testo = Win1252::decodifica(file);
    // Lines end with LF, a CR before it belonging to the line end (CR LF).
    QStringList righe = testo.split(QLatin1Char('\n'));
    // Stops before the last piece, which has no LF after it: a CR there does not belong to a line
    // end.
    for (qsizetype i = 0; i + 1 < righe.size(); ++i)
        if (righe[i].endsWith(QLatin1Char('\r')))
            righe[i].chop(1);
    // Text that ends with a line end gives one empty piece after it: "a\r\nb\r\n" splits into "a",
    // "b" and "". Just that one is removed; further blank lines are reported as skipped.
    if (!righe.isEmpty() && righe.last().isEmpty())
        righe.removeLast();
    if (righe.isEmpty() || !righe.first().contains(QStringLiteral("_PCCOD"))) {
        esito.rifiuto = QStringLiteral("Il file non ha la riga di intestazione delle colonne: "
                                       "scegliere un file di anagrafiche esportato dalla "
                                       "contabilità.");
        return esito;
    }
    QHash<QString, int> colonna;
    const QStringList intestazione = righe.first().split(QLatin1Char(';'));
    // The position is taken from the header, so the columns may come in any order. If a name is
    // repeated, its last position counts.
    for (int i = 0; i < intestazione.size(); ++i)
        colonna.insert(intestazione[i], i);
    QStringList mancanti;
    // The highest position among the columns used, which tells how many fields a line needs. With
    // the header written by the export, "_PCFAX" is at 14, so a line must have at least 15 fields.
    int massima = 0;
    for (const QString &c : ColonneUsate) {
        if (!colonna.contains(c))
            mancanti << c;
        else
            massima = std::max(massima, colonna.value(c));
    }
    if (!mancanti.isEmpty()) {
        esito.rifiuto = QStringLiteral("Nell'intestazione del file mancano le colonne %1: "
                                       "scegliere un file di anagrafiche completo.")
                            .arg(mancanti.join(QStringLiteral(", ")));
        return esito;
    }

    // The columns used, found once in the header.
    std::vector<int> indici;
    // Runs parallel to ColonneUsate, which lets the lambda below turn a name into its position
    // without hashing it for every field of every line.
    for (const QString &c : ColonneUsate)
        indici.push_back(colonna.value(c));
    const auto indiceColonna = [&](const char *c) {
        for (qsizetype i = 0; i < ColonneUsate.size(); ++i)
            if (ColonneUsate[i] == QLatin1StringView(c))
                return indici[size_t(i)];
        return 0;
    };

    // These are compared with the first three characters of each account code, so a parameter of
    // another length would match no full code.
    const QString mClienti = p[QStringLiteral("Clienti")];
    const QString mFornProd = p[QStringLiteral("FornitoriProduttori")];
    const QString mClientiEsterni = p[QStringLiteral("ClientiEsterni")];
    const QString mFornitori = p[QStringLiteral("Fornitori")];
    const QString mSansifici = p[QStringLiteral("Sansifici")];

    std::array<RegistroImport, 4> registri = {{
        {QStringLiteral("Produttori"), QStringLiteral("\"Cognome\", \"Nome\""), true, {}, {}},
        {QStringLiteral("Clienti Esterni"), QStringLiteral("rowid"), false, {}, {}},
        {QStringLiteral("Fornitori"), QStringLiteral("rowid"), true, {}, {}},
        {QStringLiteral("Sansifici"), QStringLiteral("rowid"), false, {}, {}},
    }};
    // Opened before the registers are read, so that the values held in memory and the writes based
    // on them belong to the same transaction.
    db::Transaction tx(db);
    for (RegistroImport &r : registri)
        leggiRegistro(db, r);

    const int totale = int(righe.size()) - 1;
    for (int n = 1; n < righe.size(); ++n) {
        // Asked before each line. The result is replaced by a fresh one, because the counts
        // gathered so far describe writes that have just been undone.
        if (annullaRichiesto && annullaRichiesto()) {
            tx.rollback();
            esito = Importazione();
            esito.annullata = true;
            return esito;
        }
        if (avanzamento)
            avanzamento(n, totale);
        const int numeroRiga = n + 1;
        const QString &riga = righe[n];
        if (riga.trimmed().isEmpty()) {
            esito.scartate.push_back({numeroRiga, QStringLiteral("riga vuota")});
            continue;
        }
        // The pieces are views into `riga` and stay valid as long as it does; `val` makes a string
        // of its own from them.
        const QList<QStringView> pezzi = QStringView(riga).split(QLatin1Char(';'));
        if (pezzi.size() <= massima) {
            esito.scartate.push_back({numeroRiga, QStringLiteral("campi insufficienti")});
            continue;
        }
        const auto val = [&](const char *c) {
            return pezzi[indiceColonna(c)].toString();
        };
        const QString cod = val("_PCCOD");
        // The first three characters choose the register and the rest is the subject's own code:
        // "15200042" gives "152" and "00042". If two parameters hold the same prefix, the first
        // test that matches wins.
        const QString prefisso = cod.left(3);
        Tipo tipo;
        if (prefisso == mFornProd || prefisso == mClienti)
            tipo = Tipo::Produttore;
        else if (prefisso == mClientiEsterni)
            tipo = Tipo::Cliente;
        else if (prefisso == mFornitori)
            tipo = Tipo::Fornitore;
        else if (prefisso == mSansifici)
            tipo = Tipo::Sansificio;
        else {
            esito.scartate.push_back(
                {numeroRiga, QStringLiteral("prefisso del conto %1 sconosciuto").arg(prefisso)});
            continue;
        }
        RegistroImport &r = registri[size_t(tipo)];
        const QString numero = cod.mid(3);
        // Removes the "NIT" put in front by the export: "NIT01234567890" gives "01234567890", and
        // a bare "NIT" gives an empty number.
        const QString piva = val("_PCNPI").mid(3);
        const QString cf = val("_PCCFI");
        std::optional<qint64> trovato;
        // The VAT number decides whenever there is one. If it is unknown the fiscal code is not
        // tried, and the line goes on to create a new subject. With neither key the line is
        // skipped, as nothing could identify the subject.
        if (!piva.isEmpty()) {
            if (r.perPiva.contains(piva))
                trovato = r.perPiva.value(piva);
        } else if (!cf.isEmpty()) {
            if (r.perCf.contains(cf))
                trovato = r.perCf.value(cf);
        } else {
            esito.scartate.push_back(
                {numeroRiga,
                 QStringLiteral(
                     "E' necessario specificare la partita iva oppure il codice fiscale")});
            continue;
        }
        // Producers keep two account codes, and the prefix tells which one the line carries,
        // mirroring the two lines per producer that the export writes.
        const QString campoConto = tipo == Tipo::Produttore && prefisso != mClienti
                                       ? QStringLiteral("CodPassepartout_Fornitore")
                                       : QStringLiteral("CodPassepartout");
        QString nome = val("_PCDES");
        // Done before the length test, which therefore sees the shortened name.
        if (tipo == Tipo::Produttore)
            nome = nome.left(50);
        const std::pair<QString, QString> semplici[] = {
            {QStringLiteral("Indirizzo"), val("_PCIND")},
            {QStringLiteral("Cap"), val("_PCCAP")},
            {QStringLiteral("Citta"), val("_PCLOC")},
            {QStringLiteral("Prov"), val("_PCPRO")},
            {QStringLiteral("PIVA"), piva},
            {QStringLiteral("CF"), cf},
            {QStringLiteral("Telefono"), val("_PCTEL")},
            {QStringLiteral("Fax"), val("_PCFAX")},
        };
        // A value longer than its field leaves the whole line out, before anything is written.
        const QString nomeCampo =
            r.persona ? QStringLiteral("Cognome") : QStringLiteral("RagioneS");
        // Notes the reason itself when it answers true. A declared size of 0 or less means that no
        // limit is applied.
        const auto troppoLungo = [&](const QString &campo, const QString &v) {
            const int i = posizione(campo);
            const int massimo = i < 0 ? 0 : r.dimensioni[size_t(i)];
            if (massimo <= 0 || v.size() <= massimo)
                return false;
            esito.scartate.push_back(
                {numeroRiga, QStringLiteral("il valore del campo %1 è lungo %2 caratteri, "
                                            "oltre i %3 che il campo può contenere: "
                                            "accorciarlo nel file")
                                 .arg(campo)
                                 .arg(v.size())
                                 .arg(massimo)});
            return true;
        };
        // The tests stop at the first value that is too long, so a line is reported once even if
        // several fields exceed their size.
        bool lungo = troppoLungo(nomeCampo, nome) || troppoLungo(campoConto, numero);
        for (const auto &[c, v] : semplici)
            lungo = lungo || troppoLungo(c, v);
        if (lungo)
            continue;
        QStringList campi;
        QVariantList valori;
        std::vector<std::pair<int, QString>> scritti; // the values written, by their position
        // Keeps the field names and the values in step, since the "?" places are filled by
        // position, and remembers what was written so that the memory copy can be brought up to
        // date.
        const auto metti = [&](const QString &c, const QString &v) {
            campi << db::Database::quoteIdentifier(c);
            valori << v;
            scritti.emplace_back(posizione(c), v);
        };
        const QString tabella = db::Database::quoteIdentifier(r.tabella);
        if (trovato) {
            const Memorizzato &m = r.memorizzati[*trovato];
            const auto valoreMemorizzato = [&](const QString &c) -> QString {
                const int i = posizione(c);
                return i < 0 ? QString() : m[size_t(i)];
            };
            // An empty or filler value leaves the stored one alone, so the file can change these
            // fields but cannot clear them.
            for (const auto &[c, v] : semplici)
                if (!riempitivo(c, v) && v != valoreMemorizzato(c))
                    metti(c, v);
            const QString memorizzato = valoreMemorizzato(campoConto);
            // Both codes are compared in the form contoSoggetto gives them with no prefix, so a
            // difference that this form removes is not written as a change.
            if (!numero.isEmpty() && GiornaleContabile::contoSoggetto(QString(), memorizzato) !=
                                         GiornaleContabile::contoSoggetto(QString(), numero))
                metti(campoConto, numero);
            if (r.persona) {
                const QString cognome = valoreMemorizzato(QStringLiteral("Cognome"));
                const QString scritto = (cognome.isEmpty() ? QStringLiteral("0") : cognome) +
                                        QLatin1Char(' ') +
                                        valoreMemorizzato(QStringLiteral("Nome"));
                // The file has surname and first name joined, with no way to tell where one ends.
                // If they differ from the stored pair, the whole name goes into "Cognome" and
                // "Nome" is emptied. Stored "Rossi" and "Anna" match "Rossi Anna" and stay
                // separate.
                if (!nome.isEmpty() && nome != scritto) {
                    metti(QStringLiteral("Cognome"), nome);
                    metti(QStringLiteral("Nome"), QString());
                }
            } else if (!nome.isEmpty() && nome != QLatin1String("0") &&
                       nome != valoreMemorizzato(QStringLiteral("RagioneS"))) {
                metti(QStringLiteral("RagioneS"), nome);
            }
            // A line that changes nothing makes no UPDATE, yet it still counts as imported below.
            if (!campi.isEmpty()) {
                QStringList set;
                for (const QString &c : campi)
                    set << c + QStringLiteral(" = ?");
                // Added last, because the "?" of the WHERE clause comes after those of the SET
                // list.
                valori << *trovato;
                db.execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                               .arg(tabella, set.join(QStringLiteral(", "))),
                           valori);
                // The stored values as the archive now holds them, kept without reading back.
                Memorizzato &cambiato = r.memorizzati[*trovato];
                // A subject can appear again in the file, as producers do with their two accounts,
                // and the later line must be compared with the values just written.
                for (const auto &[i, v] : scritti)
                    if (i >= 0)
                        cambiato[size_t(i)] = v;
            }
        } else {
            const qint32 codice = DatabaseUtil::GetNuovoID(tx, r.tabella, QStringLiteral("Codice"));
            // Added directly and not through `metti`, because "Codice" is not among the values
            // held in memory.
            campi << db::Database::quoteIdentifier(QStringLiteral("Codice"));
            valori << codice;
            for (const auto &[c, v] : semplici) {
                // For a new subject the filler is stored as an empty value, except that producers
                // get fixed texts for three fields: a missing "Cap" becomes "00000", "Prov"
                // becomes "00" and "Citta" becomes "0". An update does not apply them.
                QString x = riempitivo(c, v) ? QString() : v;
                if (tipo == Tipo::Produttore && x.isEmpty()) {
                    if (c == QLatin1String("Cap"))
                        x = QStringLiteral("00000");
                    else if (c == QLatin1String("Prov"))
                        x = QStringLiteral("00");
                    else if (c == QLatin1String("Citta"))
                        x = QStringLiteral("0");
                }
                metti(c, x);
            }
            metti(campoConto, numero);
            if (r.persona) {
                metti(QStringLiteral("Cognome"), nome);
                metti(QStringLiteral("Nome"), QString());
            } else {
                metti(QStringLiteral("RagioneS"), nome);
            }
            QStringList segni;
            for (int i = 0; i < campi.size(); ++i)
                segni << QStringLiteral("?");
            db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(tabella, campi.join(QStringLiteral(", ")),
                                segni.join(QStringLiteral(", "))),
                       valori);
            // Must be read before any other insert on this connection, as it gives the rowid of
            // the latest one.
            const qint64 rowid = db.lastInsertRowId();
            Memorizzato nuovo;
            for (const auto &[i, v] : scritti)
                if (i >= 0 && r.colonne[size_t(i)] >= 0)
                    nuovo[size_t(i)] = v;
            r.memorizzati.insert(rowid, std::move(nuovo));
            // No test is needed here: with a VAT number, this branch is reached just when the map
            // does not have it. The fiscal code is tested, because it may already belong to
            // another subject, who keeps it. Thanks to these entries, the second line of a new
            // producer updates the subject made by the first.
            if (!piva.isEmpty())
                r.perPiva.insert(piva, rowid);
            if (!cf.isEmpty() && !r.perCf.contains(cf))
                r.perCf.insert(cf, rowid);
        }
        ++esito.importate;
    }
    // Reached after the last line has been handled; until then none of the changes is permanent.
    tx.commit();
    return esito;
}

QString messaggioImportati(const Importazione &i)
{
    QString t =
        QStringLiteral("Importazione completata. Importati: ") + QString::number(i.importate);
    // The count of skipped lines is added just when there are some; their numbers and reasons stay
    // in `scartate`.
    if (!i.scartate.empty())
        t += QStringLiteral(". Righe non importate: ") + QString::number(i.scartate.size());
    return t;
}

} // namespace RubricaContabile
