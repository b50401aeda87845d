/*
 * Keeps the SQLite file through which documents and registers are handed to a separate print tool.
 * One declared list of tables drives the creation of the schema, the check of an existing file and
 * the inserts, so a new column is added in one place. Apri opens the file, setting a damaged one
 * aside first, and completes its schema. The rows to print go in first, then SegnaInAttesa raises
 * the number in the single Consegna row and marks it waiting. From there the tool claims it and
 * records a result, or the sender withdraws it; the updates that end a hand-over match on both
 * number and state, so a late answer cannot touch a newer one.
 */
#include "consegna/DatiStampa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <stdexcept>

namespace DatiStampa {

namespace {

using C = Colonna;

// Optional text columns sharing one length. Both flags stay false, and that is what allows
// CreaSchema to add such a column to a file that already exists.
std::vector<Colonna> testi(const QStringList &nomi, int lunghezza = 50)
{
    std::vector<Colonna> c;
    for (const QString &n : nomi)
        c.push_back({n, C::Testo, lunghezza, false, false});
    return c;
}

void aggiungi(std::vector<Colonna> &a, const std::vector<Colonna> &b)
{
    a.insert(a.end(), b.begin(), b.end());
}

// Apart from the key all the columns are text, amounts and dates included, so values are expected
// already formatted for print. Numbered names are generated: Mittente_Riga1 to Mittente_Riga5, for
// instance.
Tabella tabellaDoc()
{
    Tabella t{QStringLiteral("DOC"), {{QStringLiteral("ID"), C::Intero, 0, true, false}}};
    QStringList cinquanta;
    for (int i = 1; i <= 5; ++i)
        cinquanta << QStringLiteral("Mittente_Riga%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        cinquanta << QStringLiteral("Destinatario_Riga%1").arg(i);
    cinquanta << QStringLiteral("NDOC") << QStringLiteral("DataDoc") << QStringLiteral("SERIEDOC");
    // Nine columns, three lines for each of the three names, from Rip_Imponibile1 to
    // Rip_AliquotaIVA3.
    for (const char *g : {"Rip_Imponibile", "Rip_Imposta", "Rip_AliquotaIVA"})
        for (int i = 1; i <= 3; ++i)
            cinquanta << QStringLiteral("%1%2").arg(QLatin1String(g)).arg(i);
    cinquanta << QStringLiteral("Tot_Imponibile") << QStringLiteral("Tot_IVA")
              << QStringLiteral("TOT_Fattura") << QStringLiteral("Trasporto")
              << QStringLiteral("Gradi_Acidita") << QStringLiteral("TipoDoc");
    aggiungi(t.colonne, testi(cinquanta));
    aggiungi(t.colonne, testi({QStringLiteral("AspettoBeni")}, 200));
    aggiungi(t.colonne, testi({QStringLiteral("NColli")}));
    aggiungi(t.colonne, testi({QStringLiteral("Annotazioni"), QStringLiteral("Vettore"),
                               QStringLiteral("Causale"), QStringLiteral("DestinazioneMerci"),
                               QStringLiteral("Riga_Descrittiva")},
                              250));
    QStringList righe;
    for (int i = 1; i <= 5; ++i)
        righe << QStringLiteral("Header%1").arg(i);
    for (int i = 1; i <= 5; ++i)
        righe << QStringLiteral("Footer%1").arg(i);
    aggiungi(t.colonne, testi(righe, 255));
    // "SI" when a self-invoice is printed on its receipt form (a private seller), else "NO".
    aggiungi(t.colonne, testi({QStringLiteral("RicevutaPrivato")}));
    return t;
}

// The order here is the order of creation. In an older file an added column ends up last whatever
// its place in the list, so code must address columns by name and not by position.
std::vector<Tabella> costruisci()
{
    std::vector<Tabella> t;
    t.push_back(tabellaDoc());
    // ID is plain text here and not a key, so several rows can carry the same value.
    t.push_back(
        {QStringLiteral("DOC_TAB"),
         testi({QStringLiteral("ID"), QStringLiteral("DESCRIZIONE"), QStringLiteral("UM"),
                QStringLiteral("Quantita"), QStringLiteral("PrezzoU"), QStringLiteral("Imponibile"),
                QStringLiteral("Aliquota"), QStringLiteral("PSF"), QStringLiteral("MF"),
                QStringLiteral("BIO"), QStringLiteral("Origine")})});

    Tabella registro{QStringLiteral("RegistroMolitura"),
                     {{QStringLiteral("Giorno"), C::Intero, 0, false, false},
                      {QStringLiteral("NOre"), C::Intero, 0, false, false}}};
    for (const char *n : {"TotOliveEntrate", "TotOliveMolite", "TotOliveMoliteProduzioneFrantoio",
                          "TotOliveAcquistateFrantoio", "TotOlioOttenuto", "TotOlioRestituito",
                          "TotSansaOttenuta", "TotSansaCeduta", "TotSansaRitirata"})
        registro.colonne.push_back({QLatin1String(n), C::Intero, 0, false, false});
    registro.colonne.push_back({QStringLiteral("LetturaContatore"), C::Testo, 50, false, false});
    t.push_back(registro);

    // One of these names contains a space, which is why table and column names go through
    // quoteIdentifier wherever SQL is built.
    t.push_back(
        {QStringLiteral("IntestazioneRegistri"),
         testi({QStringLiteral("CodiceFrantoio"), QStringLiteral("DenominazioneFrantoio"),
                QStringLiteral("Sitoin"), QStringLiteral("Comune"), QStringLiteral("Prov"),
                QStringLiteral("Kgolive8ore"), QStringLiteral("CostanteK"), QStringLiteral("Anno"),
                QStringLiteral("Mese"), QStringLiteral("Pag"), QStringLiteral("Totpag"),
                QStringLiteral("a pressione"), QStringLiteral("Continuo"),
                QStringLiteral("percolante"), QStringLiteral("integrale")})});
    t.push_back(
        {QStringLiteral("TotaliRegAttMol"),
         testi({QStringLiteral("TotOre"), QStringLiteral("TotOliveEntrate"),
                QStringLiteral("TotOliveMolite"), QStringLiteral("TotOliveMoliteProdFrant"),
                QStringLiteral("TotOlioOttenuto"), QStringLiteral("TotOlioRestProdAcqOlive"),
                QStringLiteral("TotSansaOttenuta"), QStringLiteral("TotSansaCedutaFrantoio"),
                QStringLiteral("TotSansaRitProdAcq"), QStringLiteral("LetturaContatoreFineMese"),
                QStringLiteral("TotOliveMoliteAcqFrant")})});

    // The pomace discharge register: the mill's heading and one row per register entry.
    t.push_back(
        {QStringLiteral("InfoFrantOio"),
         testi({QStringLiteral("RagioneS"), QStringLiteral("Indirizzo"), QStringLiteral("Citta"),
                QStringLiteral("Prov"), QStringLiteral("Cap"), QStringLiteral("PIVA")},
               255)});
    t.push_back({QStringLiteral("RegistroScaricoSansa"),
                 {{QStringLiteral("Giorno"), C::Intero, 0, false, false},
                  {QStringLiteral("RiferimentoDoc"), C::Intero, 0, false, false},
                  {QStringLiteral("Causale"), C::Testo, 255, false, false},
                  {QStringLiteral("Denominazione_Indirizzo"), C::Testo, 255, false, false},
                  {QStringLiteral("Comune"), C::Testo, 255, false, false},
                  {QStringLiteral("Prov"), C::Testo, 255, false, false},
                  {QStringLiteral("PIVA_CF"), C::Testo, 255, false, false},
                  {QStringLiteral("Quantita"), C::Reale, 0, false, false}}});

    // Length 0 gives plain TEXT without NOCASE, so states are compared exactly, case included.
    // Sequenza and Stato are required, while Esito stays null until a result is recorded.
    t.push_back({QStringLiteral("Consegna"),
                 {{QStringLiteral("ID"), C::Intero, 0, true, false},
                  {QStringLiteral("Sequenza"), C::Intero, 0, false, true},
                  {QStringLiteral("Stato"), C::Testo, 0, false, true},
                  {QStringLiteral("Esito"), C::Testo, 0, false, false}}});
    return t;
}

// Builds the column's SQL for both CREATE TABLE and ALTER TABLE: Causale in DOC becomes its quoted
// name followed by VARCHAR(250) COLLATE NOCASE. SQLite does not enforce that length, so Inserisci
// does the cutting.
QString definizione(const Colonna &c)
{
    QString d = db::Database::quoteIdentifier(c.nome) + QLatin1Char(' ');
    switch (c.tipo) {
    case C::Intero:
        // Spelled exactly this way the column becomes the rowid, so SQLite assigns a value when an
        // insert gives none.
        d += c.chiave ? QStringLiteral("INTEGER PRIMARY KEY") : QStringLiteral("INTEGER");
        break;
    case C::Reale:
        d += QStringLiteral("DOUBLE");
        break;
    case C::Testo:
        d += c.lunghezza > 0 ? QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(c.lunghezza)
                             : QStringLiteral("TEXT");
        break;
    }
    if (c.obbligatoria)
        d += QStringLiteral(" NOT NULL");
    return d;
}

} // namespace

const std::vector<Tabella> &Tabelle()
{
    // Built on the first call and kept until the program ends, so the references returned here and
    // by TabellaDi stay valid.
    static const std::vector<Tabella> t = costruisci();
    return t;
}

const Tabella &TabellaDi(const QString &nome)
{
    // Ignores case, as SQLite does for table names.
    for (const Tabella &t : Tabelle())
        if (t.nome.compare(nome, Qt::CaseInsensitive) == 0)
            return t;
    // An undeclared name is a mistake in the calling code, not a state of the file, hence a
    // different exception type from the database errors.
    throw std::invalid_argument("unknown hand-over table");
}

QString PercorsoIn(const QString &cartellaProgramma)
{
    return QDir(cartellaProgramma).filePath(NomeFile);
}

void CreaSchema(db::Database &dati)
{
    for (const Tabella &t : Tabelle()) {
        QStringList colonne;
        for (const Colonna &c : t.colonne)
            colonne << definizione(c);
        // Does nothing to a table that already exists, even one with fewer columns; the comparison
        // below deals with those.
        dati.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)")
                         .arg(db::Database::quoteIdentifier(t.nome), colonne.join(u", ")));
        // A file written by an earlier version lacks the columns added since.
        QStringList presenti;
        // table_info gives one row per column, with the name at 1, the NOT NULL flag at 3 and the
        // key position at 5. Integra reads the same positions.
        db::Statement info = dati.query(
            QStringLiteral("PRAGMA table_info(%1)").arg(db::Database::quoteIdentifier(t.nome)));
        while (info.next())
            presenti << info.value(1).toString().toLower();
        for (const Colonna &c : t.colonne) {
            // SQLite cannot add a primary key to an existing table, nor a NOT NULL column without
            // a default. Those are left out here, and Integra rejects a file that lacks them.
            if (!presenti.contains(c.nome.toLower()) && !c.chiave && !c.obbligatoria)
                dati.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                 .arg(db::Database::quoteIdentifier(t.nome), definizione(c)));
        }
    }
    // A new file starts at number 0 in a state that is not waiting, so there is nothing for the
    // tool to take. OR IGNORE leaves an existing row alone; resetting it would make old numbers
    // come round again.
    dati.execute(QStringLiteral("INSERT OR IGNORE INTO Consegna (ID, Sequenza, Stato) "
                                "VALUES (1, 0, ?)"),
                 {StatoLetta});
}

// Tells whether the file can be used as it is or after CreaSchema. Missing tables and missing
// optional columns pass, since they can be added; false leads ApriEsistente to set the file aside.
bool Integra(db::Database &dati)
{
    try {
        // An empty result means the check found nothing wrong. It comes first, before the schema
        // of a damaged file is relied on.
        if (!dati.quickCheck().isEmpty())
            return false;
        for (const Tabella &t : Tabelle()) {
            db::Statement info = dati.query(QStringLiteral("PRAGMA table_info(%1)")
                                                .arg(db::Database::quoteIdentifier(t.nome)));
            QStringList presenti;
            while (info.next()) {
                const QString nome = info.value(1).toString();
                presenti << nome.toLower();
                // Each column found must be declared for this table and agree on being required
                // and being a key. An undeclared column is enough to reject the file.
                const auto dichiarata =
                    std::find_if(t.colonne.begin(), t.colonne.end(), [&](const Colonna &c) {
                        return c.nome.compare(nome, Qt::CaseInsensitive) == 0;
                    });
                // A column of somebody else's, or one that refuses the rows this side writes.
                if (dichiarata == t.colonne.end() ||
                    (info.value(3).toLongLong() != 0) != dichiarata->obbligatoria ||
                    (info.value(5).toLongLong() != 0) != dichiarata->chiave)
                    return false;
            }
            // A missing table is made by CreaSchema; a table without its key is not ours.
            if (presenti.isEmpty())
                continue;
            // The loop above sees the columns that exist; this one finds keys and required columns
            // that do not.
            for (const Colonna &c : t.colonne) {
                if ((c.chiave || c.obbligatoria) && !presenti.contains(c.nome.toLower()))
                    return false;
            }
        }
        return true;
    } catch (const db::DbError &e) {
        // These two codes mean the content is not a usable database. Other errors, such as a
        // locked file, say nothing about the content and are passed on, so a file that is merely
        // busy is not set aside.
        if (e.primaryCode() == SQLITE_NOTADB || e.primaryCode() == SQLITE_CORRUPT)
            return false;
        throw;
    }
}

// Sets the damaged file aside and creates an empty one in its place, returning the notice for the
// user. No connection of this program may still be open on the file.
QString Ricrea(const QString &percorso)
{
    const QFileInfo info(percorso);
    const QString messoDaParte = info.absoluteDir().filePath(NomeFileDanneggiato);
    const QString nome = QDir::toNativeSeparators(info.absoluteFilePath());
    // The engine's side files go with the file: a journal left beside the new file would be
    // played back into it.
    static const QStringList accessori = {QString(), QStringLiteral("-journal"),
                                          QStringLiteral("-wal"), QStringLiteral("-shm")};
    // QFile::rename does not overwrite, so the previous set-aside file and its side files go
    // first; one damaged copy is kept at a time.
    for (const QString &a : accessori)
        QFile::remove(messoDaParte + a);
    // The main file moves before its side files: if another program holds it and the move fails,
    // the error is raised with the set still together.
    if (!QFile::rename(percorso, messoDaParte))
        throw db::DbError(SQLITE_CANTOPEN,
                          QStringLiteral("L'archivio dei dati di stampa \"%1\" è danneggiato e "
                                         "non può essere sostituito: chiudere i programmi di "
                                         "stampa e riprovare.")
                              .arg(nome),
                          percorso);
    // Skips the empty suffix, which is the main file already moved. A side file is moved or,
    // failing that, deleted; the error is raised when neither works, before the new file is
    // created.
    for (const QString &a : accessori.mid(1)) {
        if (QFileInfo::exists(percorso + a) && !QFile::rename(percorso + a, messoDaParte + a) &&
            !QFile::remove(percorso + a))
            throw db::DbError(SQLITE_CANTOPEN,
                              QStringLiteral("Il file \"%1\" dell'archivio dei dati di stampa "
                                             "danneggiato non può essere tolto: chiudere i "
                                             "programmi di stampa e riprovare.")
                                  .arg(QDir::toNativeSeparators(percorso + a)),
                              percorso);
    }
    {
        // The block closes this connection before returning; the caller opens the file again in
        // its own way.
        auto dati = db::Database::open(percorso, db::Database::OpenMode::Create);
        CreaSchema(*dati);
    }
    // Both values are given to one arg call, so a percent sign followed by a digit in the path is
    // not taken for a placeholder.
    return QStringLiteral("L'archivio dei dati di stampa \"%1\" era danneggiato: è stato messo "
                          "da parte come \"%2\" e ricreato vuoto.")
        .arg(nome, NomeFileDanneggiato);
}

// Returns an open connection with an empty notice, or null with the notice filled when the file
// had to be replaced. An error that does not point to damage is thrown and the file stays where it
// is.
db::DatabasePtr ApriEsistente(const QString &percorso, db::Database::OpenMode modo,
                              QString &avviso)
{
    avviso.clear();
    try {
        auto dati = db::Database::open(percorso, modo);
        if (Integra(*dati))
            return dati;
    } catch (const db::DbError &e) {
        // No database at all: the engine refuses it at opening.
        if (e.primaryCode() != SQLITE_NOTADB && e.primaryCode() != SQLITE_CORRUPT)
            throw;
    }
    // The connection is closed by now: the file can be moved.
    avviso = Ricrea(percorso);
    // Null tells the caller that an empty file is now in place and has to be opened.
    return nullptr;
}

db::DatabasePtr Apri(const QString &percorso, QString *avviso)
{
    QString testo;
    db::DatabasePtr dati;
    // A missing file is the normal first use and not damage, so it skips the check and gives no
    // notice.
    if (QFileInfo::exists(percorso))
        dati = ApriEsistente(percorso, db::Database::OpenMode::ReadWrite, testo);
    // Reached with no connection in two cases: there was no file, or ApriEsistente has just
    // replaced it.
    if (!dati)
        dati = db::Database::open(percorso, db::Database::OpenMode::Create);
    // Runs on each opening, because Integra accepts files whose optional columns or tables are
    // still to be added.
    CreaSchema(*dati);
    if (avviso)
        *avviso = testo;
    return dati;
}

// Goes through the declared columns and not the map, so a key that matches no column is ignored
// and a column without a value is left to its default.
void Inserisci(db::Database &dati, const QString &tabella, const QVariantMap &valori)
{
    const Tabella &t = TabellaDi(tabella);
    QStringList nomi, segnaposto;
    QVariantList parametri;
    for (const Colonna &c : t.colonne) {
        // A plain scan, because QVariantMap looks keys up with their case while column names here
        // are matched without it.
        auto it = valori.constBegin();
        while (it != valori.constEnd() && it.key().compare(c.nome, Qt::CaseInsensitive) != 0)
            ++it;
        if (it == valori.constEnd())
            continue;
        // A null stays null and is not turned into empty text. Otherwise 60 characters for NDOC
        // are cut to 50, and a column of length 0, such as Stato, is not cut.
        QVariant v = it.value();
        // A text longer than its column is cut to it: the tools read the column's length.
        if (c.tipo == C::Testo && c.lunghezza > 0 && !v.isNull())
            v = v.toString().left(c.lunghezza);
        nomi << db::Database::quoteIdentifier(c.nome);
        segnaposto << QStringLiteral("?");
        parametri << v;
    }
    // SQLite does not accept an empty column list, so a row without values needs its own form of
    // INSERT.
    if (nomi.isEmpty()) {
        dati.execute(QStringLiteral("INSERT INTO %1 DEFAULT VALUES")
                         .arg(db::Database::quoteIdentifier(t.nome)));
        return;
    }
    dati.execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(db::Database::quoteIdentifier(t.nome), nomi.join(u", "), segnaposto.join(u", ")),
        parametri);
}

QString Stato(db::Database &dati)
{
    return dati.scalar(QStringLiteral("SELECT Stato FROM Consegna WHERE ID = 1")).toString();
}

qint64 Sequenza(db::Database &dati)
{
    return dati.scalar(QStringLiteral("SELECT Sequenza FROM Consegna WHERE ID = 1")).toLongLong();
}

// Offers the rows already written to the tool and returns the number that identifies this
// hand-over in the calls below. Number, state and the clearing of the old result change in one
// statement, so a reader cannot see the new number beside the previous result.
qint64 SegnaInAttesa(db::Database &dati)
{
    dati.execute(QStringLiteral("UPDATE Consegna SET Sequenza = Sequenza + 1, Stato = ?, "
                                "Esito = NULL WHERE ID = 1"),
                 {StatoAttesa});
    return Sequenza(dati);
}

// False as soon as the tool has claimed the hand-over, it has been withdrawn, or a later one has
// raised the number.
bool InAttesa(db::Database &dati, qint64 sequenza)
{
    return dati.scalar(QStringLiteral("SELECT count(*) FROM Consegna WHERE ID = 1 AND "
                                      "Sequenza = ? AND Stato = ?"),
                       {sequenza, StatoAttesa})
               .toLongLong() > 0;
}

// True when the withdrawal took effect. False means the row was no longer waiting under this
// number, so the tool may already be printing it.
bool Rinuncia(db::Database &dati, qint64 sequenza)
{
    // One statement: either the tool's claim or this one finds the row still waiting.
    return dati.execute(QStringLiteral("UPDATE Consegna SET Stato = ? WHERE ID = 1 AND "
                                       "Sequenza = ? AND Stato = ?"),
                        {StatoAnnullata, sequenza, StatoAttesa}) > 0;
}

// Accepts a result while the hand-over is claimed and its number is still current. A second
// result, or one for a hand-over since replaced, changes no row and returns false.
bool RegistraEsito(db::Database &dati, qint64 sequenza, const EsitoStampa &esito)
{
    return dati.execute(QStringLiteral("UPDATE Consegna SET Stato = ?, Esito = ? WHERE ID = 1 "
                                       "AND Sequenza = ? AND Stato = ?"),
                        {esito.stampata ? StatoStampata : StatoFallita, esito.motivo, sequenza,
                         StatoLetta}) > 0;
}

// An empty optional means the outcome is still open, either waiting or claimed, and the caller
// should ask again; a value is final.
std::optional<EsitoStampa> Esito(db::Database &dati, qint64 sequenza)
{
    db::Statement st =
        dati.query(QStringLiteral("SELECT Sequenza, Stato, Esito FROM Consegna WHERE ID = 1"));
    // Without the row there is nothing to wait for, so the answer is a failure with no reason
    // given, not an endless wait.
    if (!st.next())
        return EsitoStampa{false, QString()};
    const QString stato = st.value(1).toString();
    if (st.value(0).toLongLong() == sequenza) {
        if (stato == StatoAttesa || stato == StatoLetta)
            return std::nullopt;
        if (stato == StatoStampata)
            return EsitoStampa{true, QString()};
    }
    // Failed and withdrawn hand-overs end here, and so does one whose number is no longer the
    // current one: if 5 is asked for and the row holds 6, the answer is not printed.
    return EsitoStampa{false, st.value(2).toString()};
}

} // namespace DatiStampa
