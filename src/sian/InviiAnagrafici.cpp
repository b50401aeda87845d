/*
 * Collects the tanks and subjects not yet flagged as sent, holds them in two TEMP tables of the
 * connection, and later flags exactly what was staged. Tank rows are built in C++ and stored
 * through scrivi, while subject rows are staged by SQL and then read back to be checked. The TEMP
 * tables are the link between preparation and sending, so both must run on the same connection,
 * and a new preparation replaces the rows of the one before. Invia writes the file first and
 * touches the archive only afterwards, marking rows and moving the counter in a single
 * transaction.
 */
#include "sian/InviiAnagrafici.h"

#include "foundation/FUNZIONI.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "sian/FileSian.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <optional>

namespace InviiAnagrafici {

using TracciatiSian::Riga;
using TracciatiSian::Tracciato;

namespace {

// Only the first ten characters count, so "2024-03-05 00:00:00" gives 5 March 2024, and
// "05/03/2024" gives the same day through the second format. Text that fits neither yields an
// invalid date, which the caller tests for.
QDate dataDi(const QVariant &v)
{
    const QString t = FUNZIONI::TestoNonNullo(v).trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Empties the staging table and writes the rows in order, in one transaction of the TEMP table.
void scrivi(db::Database &db, Tracciato t, const QString &tabella, const std::vector<Riga> &righe)
{
    const QStringList &colonne = TracciatiSian::colonne(t);
    QStringList posti;
    for (int i = 0; i < colonne.size(); ++i)
        posti << QStringLiteral("?");
    // Values are bound by position, so each row must follow the column order of colonne(t); three
    // columns give "VALUES (?, ?, ?)". Table and column names cannot be bound and are put into the
    // text instead.
    const QString sql =
        QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)")
            .arg(tabella, colonne.join(QStringLiteral(", ")), posti.join(QStringLiteral(", ")));
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.%1").arg(tabella));
    // The insert is prepared at the first row and reset with new values for the others. With no
    // rows it is never prepared, and the table is simply left empty.
    std::optional<db::Statement> inserisci;
    for (const Riga &r : righe) {
        const QVariantList valori(r.begin(), r.end());
        if (inserisci)
            inserisci->reset(valori);
        else
            inserisci.emplace(db, sql, valori);
        inserisci->next();
    }
    tx.commit();
}

// The select lists the columns in the layout's own order, so position i of a row is the column
// that indice finds there. Ordering by rowid gives the rows back as they were inserted.
std::vector<Riga> leggi(db::Database &db, Tracciato t, const QString &tabella)
{
    const QStringList &colonne = TracciatiSian::colonne(t);
    db::Statement st(db, QStringLiteral("SELECT %1 FROM temp.%2 ORDER BY rowid")
                             .arg(colonne.join(QStringLiteral(", ")), tabella));
    std::vector<Riga> righe;
    while (st.next()) {
        Riga r(static_cast<std::size_t>(colonne.size()));
        for (int i = 0; i < colonne.size(); ++i)
            r[static_cast<std::size_t>(i)] = st.value(i);
        righe.push_back(std::move(r));
    }
    return righe;
}

// Sets a cell by column name in a row already sized for layout t. It holds a reference to the row,
// so it must not be used once the row has been moved away. Columns never set through it keep the
// null variant they started with.
struct Valori
{
    Tracciato t;
    Riga &r;
    void operator()(const char *colonna, const QVariant &v)
    {
        r[static_cast<std::size_t>(TracciatiSian::indice(t, QString::fromLatin1(colonna)))] = v;
    }
};

// The reading counterpart of Valori: the row must have been sized for the same layout t, since the
// position is taken from that layout's columns.
QVariant valore(Tracciato t, const Riga &r, const char *colonna)
{
    return r[static_cast<std::size_t>(TracciatiSian::indice(t, QString::fromLatin1(colonna)))];
}

QString idDeposito(db::Database &db)
{
    return InfoFrantoio::leggi(db).idDeposito;
}

// The four kinds of subject, in the order of preparation.
struct Tipo
{
    // Used both as the table name in the SQL and as the TabellaOrigine value of the staged rows;
    // marking and naming a subject depend on the two being identical.
    const char *tabella;
    const char *codice; // tipo_soggetto
    const char *parola; // in the warnings
    bool persona;       // Cognome and Nome, else RagioneS
    // When true, SianIgnoraPIVA can hold back the VAT number; when false, the VAT number is sent
    // whenever there is one.
    bool ignoraPiva;    // the setting applies
    // Whether a subject without a town gets a warning; suppliers are the one kind that does not.
    bool avvisoComune;
};
// Customers and pomace plants share the code "CL", so a staged row is traced back to its register
// by table name, not by tipo_soggetto. "Clienti Esterni" contains a blank, which is why the
// statements quote the table name.
const Tipo Tipi[] = {
    {"Produttori", "OL", "produttore", true, true, true},
    {"Clienti Esterni", "CL", "cliente", false, true, true},
    {"Fornitori", "FO", "fornitore", true, true, false},
    {"Sansifici", "CL", "sansificio", false, false, true},
};

} // namespace

// The statements are built once per program run but executed at every call, because TEMP tables
// belong to one connection. The functions that read or mark staged rows call this first, so on a
// connection where nothing was prepared they find an empty table instead of failing.
void PreparaTabelle(db::Database &db)
{
    static const QString posture =
        TabelleTemporanee::istruzione(QStringLiteral("SianPosture"), {},
                                      {SchemaArchivi::campo("IDPostura", db::FieldType::Long)});
    static const QString anagrafiche = TabelleTemporanee::istruzione(
        QStringLiteral("SianAnagrafiche"), {},
        {SchemaArchivi::campo("TabellaOrigine", db::FieldType::Text, 50),
         SchemaArchivi::campo("CodiceOrigine", db::FieldType::Long)});
    db.execute(posture);
    db.execute(anagrafiche);
}

QString CategoriaOlioSianPostura(const QString &tipoOlio)
{
    return tipoOlio == QLatin1String("0") ? QStringLiteral("4") : tipoOlio;
}

// Reads the archive in one transaction, closes it, then stages the rows and checks them against
// the layout. A warning never keeps a tank out of the staging: it is stored and counted in `righe`
// all the same, and the caller decides what to do with the messages.
Preparazione PreparaPosture(db::Database &db, const QString &cuaa)
{
    Preparazione p;
    std::vector<Riga> righe;
    {
        // Suppliers and tanks are read in the same transaction, so a tank's lessor is looked up in
        // the suppliers as they stood at that same moment.
        db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
        const QString stabilimento = idDeposito(db);
        QHash<QString, QVariant> locatori; // supplier code -> CF
        {
            db::Statement st(db, QStringLiteral("SELECT Codice, CF FROM Fornitori ORDER BY rowid"));
            while (st.next()) {
                const QString codice = FUNZIONI::TestoNonNullo(st.value(0));
                // When two suppliers have the same code, the one with the lower rowid is kept.
                if (!locatori.contains(codice))
                    locatori.insert(codice, st.value(1));
            }
        }
        db::Statement st(
            db, QStringLiteral("SELECT ID, Capacita, EsistenzaI, DATAESISTENZAI, IDTipoOlio, PSF, "
                               "MF, BIO, CodiceFornitoreAffittuario, DataFineContratto FROM "
                               "Posture WHERE COALESCE(TrasmessaSian, 0) = 0 ORDER BY ID"));
        while (st.next()) {
            Riga r(static_cast<std::size_t>(TracciatiSian::colonne(Tracciato::Posture).size()));
            Valori m{Tracciato::Posture, r};
            const QString id = FUNZIONI::TestoNonNullo(st.value(0));
            m("cuaa_impresa", cuaa);
            m("id_stabilimento", stabilimento);
            m("codice_silos", id);
            m("capacita", st.value(1));
            m("giacenza_iniziale", st.value(2));
            m("data_giacenza_iniziale", st.value(3));
            // The ID as read, beside its text form in codice_silos: this is the value segnaPosture
            // compares with Posture.ID.
            m("IDPostura", st.value(0));
            // Only a blank date is reported here; text that is present but is not a date passes
            // this test.
            if (FUNZIONI::TestoNonNullo(st.value(3)).trimmed().isEmpty())
                p.messaggi << QStringLiteral(
                                  "Data Esistenza iniziale non impostata sulla postura ") +
                                  id;
            // Category and macro-area are filled only for a tank holding oil. With an initial
            // stock of 120 and oil type "0" the row gets category "4" and macro-area "1"; with
            // stock 0 both stay empty, whatever the oil type, and a missing type is not reported.
            const bool giacenza = FUNZIONI::ValoreNumerico2(st.value(2)) > 0;
            QString categoria;
            if (giacenza) {
                if (st.value(4).isNull())
                    p.messaggi << QStringLiteral("Categoria olio non impostata sulla postura ") +
                                      id;
                else
                    categoria = CategoriaOlioSianPostura(FUNZIONI::TestoNonNullo(st.value(4)));
            }
            m("categoria_olio", categoria);
            m("origine_macroarea", giacenza ? QStringLiteral("1") : QString());
            m("origine_specifica", QString());
            m("in_conversione", QString());
            m("tipologia_recipiente", QString());
            // Any number other than zero counts as yes, so both 1 and -1 give "X".
            const auto flag = [](const QVariant &v) {
                return FUNZIONI::ValoreNumerico(v) != 0 ? QStringLiteral("X") : QString();
            };
            m("prima_spremitura_freddo", flag(st.value(5)));
            m("estratto_freddo", flag(st.value(6)));
            m("biologico", flag(st.value(7)));
            const QString locatore = FUNZIONI::TestoNonNullo(st.value(8)).trimmed();
            if (!locatore.isEmpty()) {
                // The three rental fields are set together or not at all: when the supplier code
                // is unknown they stay null and only the warning is left.
                const auto it = locatori.constFind(locatore);
                if (it == locatori.cend()) {
                    p.messaggi << QStringLiteral("Fornitore ") + locatore +
                                      QStringLiteral(" non trovato");
                } else {
                    m("flag_affitto", QStringLiteral("X"));
                    m("cf_locatore", FUNZIONI::TestoNonNullo(it.value()));
                    // The date goes in as the text that was read; dataDi serves only to decide on
                    // the warning and does not change the format.
                    m("data_fine_contratto", FUNZIONI::TestoNonNullo(st.value(9)));
                    if (FUNZIONI::TestoNonNullo(it.value()).isEmpty())
                        p.messaggi << QStringLiteral("Attenzione,CF Affittuario non valido");
                    if (!dataDi(st.value(9)).isValid())
                        p.messaggi << QStringLiteral("Attenzione,Data Fine contratto non valida");
                }
            }
            // The row is given away here, so `m`, which refers to it, must not be used after this
            // line.
            righe.push_back(std::move(r));
        }
        lettura.commit();
    }
    PreparaTabelle(db);
    scrivi(db, Tracciato::Posture, QStringLiteral("SianPosture"), righe);
    // Run on all rows after the loop, so that the layout problems follow every warning in the
    // list.
    p.messaggi << FileSian::Problemi(Tracciato::Posture, righe, &NomePostura);
    p.righe = static_cast<int>(righe.size());
    return p;
}

bool ValidaIdFiscale(const QString &id)
{
    if (id.size() == 16) {
        QString copia = id; // the check writes capitals back
        return FUNZIONI::ControllaCodiceFiscale(copia);
    }
    // The length picks the check, so an empty identifier is refused without one, and so is a valid
    // VAT number with a trailing blank, being 12 characters long.
    return id.size() == 11 && FUNZIONI::PartitaIvaValida(id);
}

namespace {

// A text column's value as the program writes it: Null as empty. The registers declare these
// columns as text, so a number typed into one is stored as its text.
QString testoDi(const QString &colonna)
{
    return QStringLiteral("COALESCE(%1, '')").arg(colonna);
}

// A number column's value as the program writes it as text: Null as empty, a fractional number
// with its decimal comma, a whole one as its digits.
QString numeroDi(const QString &colonna)
{
    // The integer 12 gives "12" and the real 1234.5 gives "1234,5"; a whole number stored as real,
    // such as 2.0, gives "2". The '%.15g' is not a marker for arg(), which looks for a digit right
    // after the percent sign, so it reaches the engine intact.
    return QStringLiteral("CASE typeof(%1) WHEN 'null' THEN '' WHEN 'real' THEN "
                          "replace(printf('%.15g', %1), '.', ',') ELSE CAST(%1 AS TEXT) END")
        .arg(colonna);
}

// The blanks a text is trimmed of: every character Unicode counts as white space.
const char *const Spazi = "char(9, 10, 11, 12, 13, 32, 133, 160, 5760, 8192, 8193, 8194, 8195, "
                          "8196, 8197, 8198, 8199, 8200, 8201, 8202, 8232, 8233, 8239, 8287, "
                          "12288)";

// The statement that stages the unsent subjects of one register, in `Codice` order, each
// value worked out by the engine as the file writes it: the SIAN code or "0", the name, the
// VAT number when there is one and it is sent (parameter 3), else the fiscal code, the town's
// fields only when the town is set. Parameters: the company's CUAA, the subject kind, whether
// the VAT number is sent, the table's name.
QString istruzioneSoggetti(const Tipo &t)
{
    const QString citta = testoDi(QStringLiteral("Citta"));
    // Null, not empty text, stands for a subject without a town; PreparaAnagrafiche recognises the
    // missing town by that Null in descrizione_comune. With the town set, an ISTAT code "058091"
    // is split into province "058" and municipality "091".
    const QString conComune = QStringLiteral("CASE WHEN %1 = '' THEN NULL ELSE %2 END");
    // The first arg() call takes nine texts and fills %1 to %9, leaving %10 and %11 to the second;
    // this works because none of the inserted texts holds a numbered marker. The question marks
    // are bound by position, in the order of the list in PreparaAnagrafiche. Trimming only decides
    // whether a VAT number exists: the value itself is staged untrimmed. `Codice > 0` also leaves
    // out rows whose code is Null.
    return QStringLiteral(
               "INSERT INTO temp.SianAnagrafiche (codice_soggetto, cuaa_impresa, tipo_soggetto, "
               "denominazione, cf, indirizzo, stato, istat_provincia, istat_comune, "
               "descrizione_comune, prov, TabellaOrigine, CodiceOrigine) SELECT CASE WHEN %1 = '' "
               "THEN '0' ELSE %1 END, ?, ?, %2, CASE WHEN ? AND TRIM(%3, %4) <> '' THEN %3 ELSE "
               "%5 END, %6, 'IT', %7, %8, %9, %10, ?, Codice FROM \"%11\" WHERE "
               "COALESCE(TrasmessoSIAN, 0) = 0 AND Codice > 0 ORDER BY Codice")
        .arg(numeroDi(QStringLiteral("CodiceSoggettoSIAN")),
             t.persona ? testoDi(QStringLiteral("Cognome")) + QStringLiteral(" || ' ' || ") +
                             testoDi(QStringLiteral("Nome"))
                       : testoDi(QStringLiteral("RagioneS")),
             testoDi(QStringLiteral("PIVA")), QString::fromLatin1(Spazi),
             testoDi(QStringLiteral("CF")), testoDi(QStringLiteral("Indirizzo")),
             conComune.arg(
                 citta, QStringLiteral("substr(%1, 1, 3)").arg(testoDi(QStringLiteral("ISTAT")))),
             conComune.arg(citta,
                           QStringLiteral("substr(%1, -3)").arg(testoDi(QStringLiteral("ISTAT")))),
             conComune.arg(citta, citta))
        .arg(conComune.arg(citta,
                           QStringLiteral("substr(%1, 1, 2)").arg(testoDi(QStringLiteral("Prov")))),
             QString::fromLatin1(t.tabella));
}

} // namespace

// Stages first and checks afterwards, reading back its own rows. As with the tanks, a subject with
// warnings or layout problems remains staged and counted.
Preparazione PreparaAnagrafiche(db::Database &db, const QString &cuaa)
{
    Preparazione p;
    PreparaTabelle(db);
    // The four registers staged by the engine, a statement each, in one transaction: the
    // subjects are read as of one moment and never pass one by one through the program.
    {
        db::Transaction tx(db, db::Database::TransactionMode::Deferred);
        bool ignora = false;
        {
            // The first row of Parametri is the one in use, the same row scriviProgressivo
            // updates. Without a row the setting counts as off and VAT numbers are sent.
            db::Statement st(db, QStringLiteral("SELECT SianIgnoraPIVA FROM Parametri ORDER BY "
                                                "rowid LIMIT 1"));
            ignora = st.next() && FUNZIONI::ValoreNumerico(st.value(0)) != 0;
        }
        db.execute(QStringLiteral("DELETE FROM temp.SianAnagrafiche"));
        // With the setting on, the third parameter is 0 for producers, customers and suppliers,
        // which then go out with their fiscal code, and 1 for pomace plants; with it off it is 1
        // for all four.
        for (const Tipo &t : Tipi)
            db.execute(istruzioneSoggetti(t),
                       {cuaa, QString::fromLatin1(t.codice), (!t.ignoraPiva || !ignora) ? 1 : 0,
                        QString::fromLatin1(t.tabella)});
        tx.commit();
    }
    // The warnings of each subject in staged order, then the layout problems of every row:
    // both from the staged rows, read once, one at a time.
    const QStringList &colonne = TracciatiSian::colonne(Tracciato::Anagrafiche);
    // Column positions are looked up by name once, before the loop, so that the checks on each row
    // work with plain indexes.
    const auto posto = [](const char *colonna) {
        return static_cast<std::size_t>(
            TracciatiSian::indice(Tracciato::Anagrafiche, QString::fromLatin1(colonna)));
    };
    const std::size_t pDenominazione = posto("denominazione"), pCf = posto("cf"),
                      pIndirizzo = posto("indirizzo"), pComune = posto("descrizione_comune"),
                      pTabella = posto("TabellaOrigine"), pOrigine = posto("CodiceOrigine");
    // Kept apart from the warnings during the single pass and appended at the end, so that the
    // messages come out in the same order as for the tanks.
    QStringList problemi;
    db::Statement st(db, QStringLiteral("SELECT %1 FROM temp.SianAnagrafiche ORDER BY rowid")
                             .arg(colonne.join(QStringLiteral(", "))));
    // Each row is read as the engine holds it: the checks look at the few values they need, and
    // a row whose line lays out without a problem (the usual one) is never made into variants.
    const int quante = static_cast<int>(colonne.size());
    std::vector<db::ValoreColonna> letti(static_cast<std::size_t>(quante));
    // Text comes from the bytes already read, as UTF-8; a value of another type, Null included, is
    // asked of the statement again. It works only on the current row, because `letti` is refilled
    // at each step.
    const auto testoLetto = [&](std::size_t i) {
        const db::ValoreColonna &v = letti[i];
        return v.tipo == db::ValoreColonna::Tipo::Testo
                   ? QString::fromUtf8(v.testo.data(), v.testo.size())
                   : FUNZIONI::TestoNonNullo(st.value(static_cast<int>(i)));
    };
    // One row reused for the whole loop and filled only when a line does not lay out; at other
    // times it may still hold values of an earlier subject.
    Riga r(static_cast<std::size_t>(quante));
    QByteArray linea;
    const Tipo *t = nullptr;
    while (st.next()) {
        db::leggiColonne(st, letti.data(), quante);
        const db::ValoreColonna &tabella = letti[pTabella];
        // Rows come in blocks of one register, so the kind is searched for only when the table
        // name changes. Every row was staged above with a name taken from Tipi, so the search
        // succeeds and `t` is set before it is used below.
        if (!t || tabella.tipo != db::ValoreColonna::Tipo::Testo ||
            tabella.testo != QByteArrayView(t->tabella)) {
            const QString nome = testoLetto(pTabella);
            for (const Tipo &k : Tipi)
                if (nome == QLatin1String(k.tabella))
                    t = &k;
        }
        const auto parola = [&] {
            return QString::fromLatin1(t->parola);
        };
        const auto codice = [&] {
            return FUNZIONI::TestoNonNullo(st.value(static_cast<int>(pOrigine)));
        };
        // An address starting with a printable ASCII character is not blank.
        const db::ValoreColonna &indirizzo = letti[pIndirizzo];
        // This spares building a string for the usual address. The bounds also exclude the bytes
        // of accented characters, whether char is signed or not; such an address, like one with a
        // leading blank, goes through the full trimmed test instead.
        const bool pieno = indirizzo.tipo == db::ValoreColonna::Tipo::Testo &&
                           !indirizzo.testo.isEmpty() && indirizzo.testo.front() > ' ' &&
                           indirizzo.testo.front() < 0x7f;
        if (!pieno && testoLetto(pIndirizzo).trimmed().isEmpty())
            p.messaggi << QStringLiteral("Specificare l'indirizzo del ") + parola() +
                              QLatin1Char(' ') + codice();
        // The cf column holds whichever identifier was staged, VAT number or fiscal code, so one
        // check covers both.
        if (!ValidaIdFiscale(testoLetto(pCf)))
            p.messaggi << QStringLiteral("Controllare partita iva e codice fiscale del ") +
                              parola() + QLatin1Char(' ') + codice();
        if (t->avvisoComune && letti[pComune].tipo == db::ValoreColonna::Tipo::Nullo)
            p.messaggi << QStringLiteral("Attenzione. Non è stato associato il comune al ") +
                              parola() + QLatin1Char(' ') +
                              FUNZIONI::TestoNonNullo(st.value(static_cast<int>(pDenominazione)));
        // The line laid out from the values as read has no problem; any other row is checked
        // as the file's validator checks it.
        linea.resize(0);
        // Only the result matters: the text laid out in `linea` is discarded at the next row. On
        // failure the whole row is turned into variants, because Problemi needs them to say what
        // is wrong.
        if (!TracciatiSian::aggiungiRigaLetta(linea, Tracciato::Anagrafiche, letti.data())) {
            for (int i = 0; i < quante; ++i)
                r[static_cast<std::size_t>(i)] = st.value(i);
            problemi << FileSian::Problemi(Tracciato::Anagrafiche, r, &NomeSoggetto);
        }
        ++p.righe;
    }
    p.messaggi << problemi;
    return p;
}

// Gives a copy of what is staged now, empty when nothing is; a later preparation changes the table
// but not the rows already returned.
std::vector<Riga> RighePosture(db::Database &db)
{
    PreparaTabelle(db);
    return leggi(db, Tracciato::Posture, QStringLiteral("SianPosture"));
}

std::vector<Riga> RigheAnagrafiche(db::Database &db)
{
    PreparaTabelle(db);
    return leggi(db, Tracciato::Anagrafiche, QStringLiteral("SianAnagrafiche"));
}

QString NomePostura(const Riga &r)
{
    return QStringLiteral("Postura ") +
           FUNZIONI::TestoNonNullo(valore(Tracciato::Posture, r, "IDPostura"));
}

// A row whose table is not among the four kinds is still named, as "Soggetto" followed by its
// code.
QString NomeSoggetto(const Riga &r)
{
    const QString tabella =
        FUNZIONI::TestoNonNullo(valore(Tracciato::Anagrafiche, r, "TabellaOrigine"));
    QString tipo = QStringLiteral("Soggetto");
    for (const Tipo &t : Tipi)
        if (tabella == QLatin1String(t.tabella))
            tipo = QString::fromLatin1(t.parola);
    // The word is never empty, so its first letter exists: "produttore" with code 12 becomes
    // "Produttore 12".
    tipo[0] = tipo[0].toUpper();
    return tipo + QLatin1Char(' ') +
           FUNZIONI::TestoNonNullo(valore(Tracciato::Anagrafiche, r, "CodiceOrigine"));
}

namespace {

// Opens no transaction, so the caller must hold one and commit it. Going by the staged IDs, a tank
// added after the preparation stays unsent.
void segnaPosture(db::Database &db)
{
    db.execute(QStringLiteral("UPDATE Posture SET TrasmessaSian = 1 WHERE ID IN "
                              "(SELECT IDPostura FROM temp.SianPosture)"));
}

// Codes are numbered per register, so the origin table must match as well: staging supplier 5 must
// not mark producer 5 as sent. Like segnaPosture, it relies on the caller's transaction.
void segnaAnagrafiche(db::Database &db)
{
    for (const Tipo &t : Tipi)
        db.execute(QStringLiteral("UPDATE \"%1\" SET TrasmessoSIAN = 1 WHERE Codice IN (SELECT "
                                  "CodiceOrigine FROM temp.SianAnagrafiche WHERE TabellaOrigine "
                                  "= ?)")
                       .arg(QString::fromLatin1(t.tabella)),
                   {QString::fromLatin1(t.tabella)});
}

// A column name cannot be bound as a parameter, so it is compared with the three known counters
// before it enters the statement; any other name throws and nothing is written. If Parametri has
// no rows, the update changes nothing and reports no error.
void scriviProgressivo(db::Database &db, const QString &campo, const QString &progressivo)
{
    static const QStringList ammessi = {QStringLiteral("SIANREGISTRO_PROGINVIO"),
                                        QStringLiteral("SIANPOSTURE_PROGINVIO"),
                                        QStringLiteral("SIANANAGRAFICHE_PROGINVIO")};
    if (!ammessi.contains(campo))
        throw std::logic_error("not a send counter");
    db.execute(QStringLiteral("UPDATE Parametri SET %1 = ? WHERE rowid = (SELECT MIN(rowid) FROM "
                              "Parametri)")
                   .arg(campo),
               {progressivo});
}

} // namespace

// Marks only: unlike Invia, it writes no file and leaves the counter alone.
void SegnaPostureInviate(db::Database &db)
{
    PreparaTabelle(db);
    db::Transaction tx(db);
    segnaPosture(db);
    tx.commit();
}

void SegnaAnagraficheInviate(db::Database &db)
{
    PreparaTabelle(db);
    db::Transaction tx(db);
    segnaAnagrafiche(db);
    tx.commit();
}

QString Invia(db::Database &db, Tracciato t, const QString &percorso, const QStringList &linee,
              const QString &progressivoSuccessivo, const std::function<void()> &dopoFile)
{
    const bool posture = t == Tracciato::Posture;
    PreparaTabelle(db);
    // A failed write returns here, before the archive is touched, so rows and counter keep their
    // values and `dopoFile` does not run.
    const QString errore = FileSian::Scrivi(percorso, linee);
    if (!errore.isEmpty())
        return errore;
    // Called outside the try block, so an exception thrown by it leaves the written file in place
    // and nothing marked.
    if (dopoFile)
        dopoFile();
    // The transaction is opened inside the block, so an archive found busy at the start is handled
    // like one that fails at the commit.
    try {
        db::Transaction tx(db);
        if (posture)
            segnaPosture(db);
        else
            segnaAnagrafiche(db);
        scriviProgressivo(db,
                          posture ? QStringLiteral("SIANPOSTURE_PROGINVIO")
                                  : QStringLiteral("SIANANAGRAFICHE_PROGINVIO"),
                          progressivoSuccessivo);
        tx.commit();
    } catch (const db::DbError &e) {
        // Nothing is marked: a file left in the folder would be one the program holds unsent.
        QFile::remove(percorso);
        // The file is already gone in both cases. A busy archive becomes a message and the send
        // can be repeated, since the rows are still staged and unsent; any other database error
        // goes on to the caller as an exception.
        if (!e.isBusy())
            throw;
        return QStringLiteral("L'archivio è occupato da un altro posto di lavoro: il file non è "
                              "stato registrato come inviato ed è stato eliminato. Ripetere "
                              "l'esportazione.");
    }
    return {};
}

// Sets a counter by itself, in its own transaction, without marking rows. It also accepts the
// register's counter, which Invia never writes.
void ScriviProgressivo(db::Database &db, const QString &campo, const QString &progressivo)
{
    db::Transaction tx(db);
    scriviProgressivo(db, campo, progressivo);
    tx.commit();
}

} // namespace InviiAnagrafici
