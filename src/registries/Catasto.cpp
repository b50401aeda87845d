/*
 * Reads, checks, stores and deletes the parcels of the Catasto table, and supplies the lists,
 * totals and search statements that go with them. Leggi turns a row into a Terreno whose numbers
 * are text for editing, and also notes which row and owner it read. Salva converts the texts back,
 * refuses bad ones before it writes, and uses those notes to update that same row, or inserts a
 * new one when there is no ID. CalcolaCapacita is shared, so the stored capacity follows the same
 * formula its other callers get. Deleting goes through the list in Riferimenti, which names the
 * tables that point to a parcel.
 */
#include "registries/Catasto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"

#include <limits>

namespace Catasto {

namespace {

// Used for the field sizes, the numbering and the deletion. The SQL texts spell the table name
// themselves, so a change of name has to be made in both places.
const QString kTabella = QStringLiteral("Catasto");

// A stored number as the editor shows it: Null as `nullo`, otherwise in its plain form.
QString testoNumero(const QVariant &v, const QString &nullo)
{
    // The caller decides what Null looks like: Leggi asks for an empty box for Superficie and
    // AnnoImpianto, and for "0" in the three fields that Salva must convert.
    return v.isNull() ? nullo : Formato::testoNumero(v.toDouble());
}

// The description of row `id` of a lookup table (`Varieta`, `FormeAllevamento`), or empty.
QString descrizione(db::Database &db, const QString &tabella, const QVariant &id)
{
    // A comparison with Null matches no row in SQL, so a missing link is looked up as ID 0. If the
    // table holds a row 0, its description is what appears.
    const QVariant chiave = id.isNull() ? QVariant(0) : id;
    return FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT Descrizione FROM %1 WHERE ID = ? ORDER BY rowid LIMIT 1")
                      .arg(tabella),
                  {chiave}));
}

// The ID of the row of a lookup table described as `testo`, or Null when none is.
QVariant idPerDescrizione(db::Database &db, const QString &tabella, const QString &testo)
{
    // Where two rows share a description, the one with the lower rowid gives its ID. The table
    // name is put into the text because SQL cannot bind it, so it must stay a fixed name from this
    // code.
    return db.scalar(
        QStringLiteral("SELECT ID FROM %1 WHERE Descrizione = ? ORDER BY rowid LIMIT 1")
            .arg(tabella),
        {testo});
}

// Null descriptions are left out, but empty or repeated ones are kept as they are.
QStringList descrizioni(db::Database &db, const QString &tabella)
{
    QStringList elenco;
    auto st = db.query(QStringLiteral("SELECT Descrizione FROM %1 WHERE Descrizione IS NOT NULL "
                                      "ORDER BY Descrizione")
                           .arg(tabella));
    while (st.next())
        elenco << st.value(0).toString();
    return elenco;
}

EsitoScheda rifiuto(const QString &campo, const QString &messaggio)
{
    // The flag ok is not touched here; Salva sets it to true after its commit.
    EsitoScheda esito;
    esito.campo = campo;
    esito.messaggio = messaggio;
    esito.icona = Messaggi::Icona::Esclamazione;
    return esito;
}

// A box the store must convert: empty is 0; any other text must be a number.
std::optional<double> numeroObbligato(const QString &testo)
{
    // Zero and unreadable text stay apart: "  " gives 0, while "abc" gives no value, and Salva
    // then refuses and names the field.
    if (testo.trimmed().isEmpty())
        return 0.0;
    return Formato::leggiNumero(testo);
}

// The text fields the editor writes as typed, with the label a refusal names them by.
struct CampoTesto
{
    // The column name is plain ASCII and read as Latin-1. The label may hold accents, as in
    // "Località", and must be read as UTF-8.
    const char *campo;
    const char *etichetta;
};
// The order must match the array testi in Salva, which is paired with this one by position. The
// static_assert there compares the lengths only: swapping two entries here would still compile and
// would write one field's text into another's column.
constexpr CampoTesto kCampiTesto[] = {
    {"Comune", "Comune"},
    {"Prov", "Prov"},
    {"Cap", "CAP"},
    {"Localita", "Località"},
    {"Alias", "Alias"},
    {"Foglio", "Foglio"},
    {"Particella", "Particella"},
    {"SubParticella", "Sub"},
    {"SestoImpianto", "Sesto impianto"},
    {"Irriguo", "Irriguo"},
    {"StatoSanitario", "Stato fit. Sanitario"},
    {"TipoRaccolta", "Tipo Raccolta"},
    {"UPO", "U.P.O."},
};

} // namespace

std::optional<Terreno> Leggi(db::Database &db, qint32 id)
{
    Terreno t;
    QVariant varieta;
    QVariant forma;
    {
        // The block closes the statement before descrizione runs its own queries, which is why the
        // two link values are declared outside it. The rowid is selected first so that it is
        // column 0, whatever columns the table has; the others are fetched by name. Should an ID
        // occur twice, the lowest rowid is taken.
        auto st = db.query(QStringLiteral("SELECT rowid AS Riga, * FROM Catasto WHERE ID = ? "
                                          "ORDER BY rowid LIMIT 1"),
                           {id});
        if (!st.next())
            return std::nullopt;
        auto valore = [&](const char *campo) {
            return st.value(QString::fromLatin1(campo));
        };
        auto testo = [&](const char *campo) {
            return FUNZIONI::TestoNonNullo(valore(campo));
        };
        // The row and the owner as read are kept for the WHERE clause in Salva. A Null owner
        // becomes 0 here, which is what the IFNULL there compares with.
        t.rigaLetta = st.value(0).toLongLong();
        t.ID = id;
        t.TipoProprietario = valore("TipoProprietario").toInt();
        t.IDProprietario = valore("IDProprietario").toLongLong();
        t.tipoLetto = t.TipoProprietario;
        t.proprietarioLetto = t.IDProprietario;
        t.Comune = testo("Comune");
        t.Prov = testo("Prov");
        t.Cap = testo("Cap");
        t.Localita = testo("Localita");
        t.Alias = testo("Alias");
        t.Foglio = testo("Foglio");
        t.Particella = testo("Particella");
        t.SubParticella = testo("SubParticella");
        t.Superficie = testoNumero(valore("Superficie"), {});
        t.Conduzione = testo("Conduzione");
        t.SestoImpianto = testo("SestoImpianto");
        t.AnnoImpianto = testoNumero(valore("AnnoImpianto"), {});
        t.UPO = testo("UPO");
        t.Irriguo = testo("Irriguo");
        t.StatoSanitario = testo("StatoSanitario");
        t.TipoRaccolta = testo("TipoRaccolta");
        t.CapAssorbimento = testoNumero(valore("CapAssorbimento"), QStringLiteral("0"));
        t.StoricoAcqueReflue = testoNumero(valore("StoricoAcqueReflue"), QStringLiteral("0"));
        t.AnniSpargimento = testoNumero(valore("AnniSpargimento"), QStringLiteral("0"));
        varieta = valore("IDVarieta");
        forma = valore("IDFormaAllevamento");
    }
    // The editor works with descriptions, not IDs. Salva turns them back with idPerDescrizione.
    t.Varieta = descrizione(db, QStringLiteral("Varieta"), varieta);
    t.FormaAllevamento = descrizione(db, QStringLiteral("FormeAllevamento"), forma);
    return t;
}

Capacita CalcolaCapacita(const QString &superficie, const QString &capAssorbimento,
                         const QString &anniSpargimento, const QString &storico,
                         double annoCorrente)
{
    // The total is area by absorption by years. With 2, 80 and 4 it is 640; with 100 spread in
    // earlier years and 20 in the current one, 520 are left.
    Capacita c;
    c.totale = FUNZIONI::ValoreNumerico2(QVariant(superficie)) *
               FUNZIONI::ValoreNumerico2(QVariant(capAssorbimento)) *
               FUNZIONI::ValoreNumerico2(QVariant(anniSpargimento));
    // The total is rounded for this subtraction but returned unrounded, so a caller that stores it
    // must round it, as Salva does. The remainder has no floor at zero and turns negative when
    // more was spread than the total allows.
    c.residua = Formato::arrotonda(c.totale, 2) - FUNZIONI::ValoreNumerico2(QVariant(storico)) -
                annoCorrente;
    return c;
}

double SmaltitoAnnoCorrente(db::Database &db, qint32 id)
{
    // The sum has no condition on the date: it covers whatever rows the table holds for the
    // parcel, with ScaricoStoccaggio equal to 0. Rows where that column is Null do not match.
    const QVariant somma =
        db.scalar(QStringLiteral("SELECT SUM(Quantita) FROM DDTScaricoAcqueReflue "
                                 "WHERE ScaricoStoccaggio = 0 AND IDTERRENO = ?"),
                  {id});
    // With no rows the sum is Null, so it goes through ValoreNumerico2 before the division. A sum
    // of 123.4 becomes 12.34.
    return Formato::arrotonda(FUNZIONI::ValoreNumerico2(somma) / 10.0, 2);
}

QStringList ListaVarie(const QString &chiave)
{
    // The settings reader already cuts a value at 119 characters.
    const QString valore =
        INI_File::LeggiINI(QStringLiteral("VARIE"), chiave, QStringLiteral("Config.ini"));
    // A "," in first place does not count as a separator.
    const int quanti = 1 + int(valore.mid(1).count(QLatin1Char(',')));
    // "A,B,C" has two commas after its first character and gives three fields, numbered from 1. An
    // empty setting still gives a list of one entry, so callers do not get an empty list.
    QStringList elenco;
    for (int n = 1; n <= quanti; ++n)
        elenco << FUNZIONI::EstraiCampo(valore, n, QLatin1Char(','));
    return elenco;
}

QStringList DescrizioniVarieta(db::Database &db)
{
    return descrizioni(db, QStringLiteral("Varieta"));
}

QStringList DescrizioniFormeAllevamento(db::Database &db)
{
    return descrizioni(db, QStringLiteral("FormeAllevamento"));
}

EsitoScheda Salva(db::Database &db, Terreno &terreno)
{
    // Three fields are converted strictly, and text that is not a number is refused. Superficie
    // and AnnoImpianto go through ValoreNumerico2 further down and have no refusal. These checks
    // come before the transaction, so bad input never takes the archive's lock.
    const std::optional<double> capAssorbimento = numeroObbligato(terreno.CapAssorbimento);
    if (!capAssorbimento)
        return rifiuto(QStringLiteral("CapAssorbimento"),
                       QStringLiteral("Il valore di \"Capacità (Mc/ha)\" non è un numero."));
    const std::optional<double> storico = numeroObbligato(terreno.StoricoAcqueReflue);
    if (!storico)
        return rifiuto(QStringLiteral("StoricoAcqueReflue"),
                       QStringLiteral("Il valore di \"Q.tà Smalt. Anni Prec\" non è un numero."));
    const std::optional<double> anni = numeroObbligato(terreno.AnniSpargimento);
    // The missing value is tested first, as the tests after it read the number. The cast drops
    // decimals, so 2.5 differs from 2 and is refused, while 4 passes. The limits are those of 16
    // bits: 32767 is accepted, 32768 is not.
    if (!anni || *anni != double(qint64(*anni)) || *anni < std::numeric_limits<qint16>::min() ||
        *anni > std::numeric_limits<qint16>::max())
        return rifiuto(QStringLiteral("AnniSpargimento"),
                       QStringLiteral("Il valore di \"Anni spargimento\" non è un numero intero."));

    const QString testi[] = {terreno.Comune,     terreno.Prov,           terreno.Cap,
                             terreno.Localita,   terreno.Alias,          terreno.Foglio,
                             terreno.Particella, terreno.SubParticella,  terreno.SestoImpianto,
                             terreno.Irriguo,    terreno.StatoSanitario, terreno.TipoRaccolta,
                             terreno.UPO};
    static_assert(std::size(testi) == std::size(kCampiTesto));
    // Sizes as the archive declares them: a text too long is refused, never cut.
    const Scheda riga = Scheda::nuova(kTabella, QStringLiteral("ID"));
    QStringList campi;
    QVariantList valori;
    for (std::size_t i = 0; i < std::size(kCampiTesto); ++i) {
        const QString campo = QString::fromLatin1(kCampiTesto[i].campo);
        // A size of 0 or less means there is no limit to apply, and the text is taken at any
        // length.
        const int massimo = riga.dimensione(campo);
        if (massimo > 0 && testi[i].size() > massimo)
            return rifiuto(campo, QStringLiteral("Il testo di \"%1\" è troppo lungo: al massimo "
                                                 "%2 caratteri.")
                                      .arg(QString::fromUtf8(kCampiTesto[i].etichetta))
                                      .arg(massimo));
        campi << campo;
        valori << testi[i];
    }
    // The current year's amount affects only the remainder, which is not stored, so 0 is enough
    // here.
    const Capacita capacita =
        CalcolaCapacita(terreno.Superficie, terreno.CapAssorbimento, terreno.AnniSpargimento,
                        terreno.StoricoAcqueReflue, 0);
    // From here on campi and valori must grow together and in the same order, since the SQL below
    // binds values by position.
    campi << QStringLiteral("Conduzione") << QStringLiteral("Superficie")
          << QStringLiteral("AnnoImpianto") << QStringLiteral("CapacitaTotale")
          << QStringLiteral("CapAssorbimento") << QStringLiteral("StoricoAcqueReflue")
          << QStringLiteral("AnniSpargimento");
    // Only the first character of Conduzione is stored: "Affitto" becomes "A", and an empty text
    // stays empty.
    valori << terreno.Conduzione.left(1) << FUNZIONI::ValoreNumerico2(QVariant(terreno.Superficie))
           << FUNZIONI::ValoreNumerico2(QVariant(terreno.AnnoImpianto))
           << Formato::arrotonda(capacita.totale, 2) << *capAssorbimento << *storico
           << qint64(*anni);

    // The lookups, the new ID and the write share one transaction. The refusals inside it return
    // without reaching the commit.
    db::Transaction tx(db);
    // A variety or training form that its table does not hold leaves the link as it was.
    const QVariant varieta = idPerDescrizione(db, QStringLiteral("Varieta"), terreno.Varieta);
    // On a new parcel the column is then missing from the INSERT and takes the table's default.
    if (!varieta.isNull()) {
        campi << QStringLiteral("IDVarieta");
        valori << varieta;
    }
    const QVariant forma =
        idPerDescrizione(db, QStringLiteral("FormeAllevamento"), terreno.FormaAllevamento);
    if (!forma.isNull()) {
        campi << QStringLiteral("IDFormaAllevamento");
        valori << forma;
    }

    EsitoScheda esito;
    // This asks whether an ID is present, not whether it is zero. A parcel without one is
    // inserted; one that came from Leggi has its ID and is updated.
    if (!terreno.ID) {
        // Drawn here, under the archive's write lock: no other workstation can take it first.
        const qint32 id = DatabaseUtil::GetNuovoID(tx, kTabella, QStringLiteral("ID"));
        // Zero or less means that no number could be given. Stopping here keeps such an ID out of
        // the table.
        if (id <= 0)
            return rifiuto(QStringLiteral("ID"),
                           QStringLiteral("Impossibile assegnare un nuovo identificativo al "
                                          "terreno: numerazione esaurita."));
        // Name and value are put in front as pairs, which keeps the two lists aligned. The columns
        // end up as ID, TipoProprietario, IDProprietario, then the text fields.
        campi.prepend(QStringLiteral("IDProprietario"));
        valori.prepend(terreno.IDProprietario);
        campi.prepend(QStringLiteral("TipoProprietario"));
        valori.prepend(terreno.TipoProprietario);
        campi.prepend(QStringLiteral("ID"));
        valori.prepend(id);
        // One marker for each column: three columns would give "?, ?, ?".
        const QString segnaposti = QStringList(QList<QString>(campi.size(), QStringLiteral("?")))
                                       .join(QStringLiteral(", "));
        db.execute(QStringLiteral("INSERT INTO Catasto (%1) VALUES (%2)")
                       .arg(campi.join(QStringLiteral(", ")), segnaposti),
                   valori);
        // The rowid must be taken right after the INSERT, before another one replaces it. With
        // these four fields filled, saving the same object again takes the update branch and finds
        // its row.
        terreno.rigaLetta = db.lastInsertRowId();
        terreno.tipoLetto = terreno.TipoProprietario;
        terreno.proprietarioLetto = terreno.IDProprietario;
        terreno.ID = id;
    } else {
        // The owner is the parcel's own and is not written; the row is the one read, and only
        // while it still holds this parcel.
        QStringList assegnazioni;
        for (const QString &c : campi)
            assegnazioni << c + QStringLiteral(" = ?");
        // These four values follow those of the SET list because the markers of the WHERE clause
        // come after them in the statement.
        valori << terreno.rigaLetta << *terreno.ID << terreno.tipoLetto
               << terreno.proprietarioLetto;
        const int scritte = db.execute(QStringLiteral("UPDATE Catasto SET %1 WHERE rowid = ? AND "
                                                      "ID = ? AND IFNULL(TipoProprietario, 0) = ? "
                                                      "AND IFNULL(IDProprietario, 0) = ?")
                                           .arg(assegnazioni.join(QStringLiteral(", "))),
                                       valori);
        // The rowid limits the update to one row, so the other possible count is 0: the row is
        // gone, or it now holds another parcel or owner. Saving without changes still counts 1, as
        // SQLite counts the rows matched. The refusal has no field name, since no single field
        // caused it.
        if (scritte != 1)
            return rifiuto(QString(),
                           QStringLiteral("Il terreno non esiste più: è stato eliminato da "
                                          "un'altra postazione. Le modifiche non sono state "
                                          "salvate."));
    }
    // Success is reported after the commit, so a commit that throws cannot leave a result that
    // says ok.
    tx.commit();
    esito.ok = true;
    esito.chiave = *terreno.ID;
    return esito;
}

const std::vector<Riferimento> &Riferimenti()
{
    // Built at the first call and kept, so the reference stays valid. A new table that stores a
    // parcel's ID must be added here, or the check and the deletion will not look at it.
    static const std::vector<Riferimento> riferimenti = {
        {QStringLiteral("Movimenti"), QStringLiteral("IDTerreno"), Riferimento::Tipo::Numero,
         QStringLiteral("Movimenti")},
        {QStringLiteral("DDTScaricoAcqueReflue"), QStringLiteral("IDTERRENO"),
         Riferimento::Tipo::Numero, QStringLiteral("DDT scarico acque reflue")},
    };
    return riferimenti;
}

EsitoEliminazione ControllaRiferimenti(db::Database &db, qint32 id)
{
    // Answers whether the parcel is in use without deleting it. Elimina passes the same list, so
    // both go by the same tables.
    return ArchivioSchede(kTabella, QStringLiteral("ID"))
        .controllaRiferimenti(db, id, Riferimenti());
}

EsitoEliminazione Elimina(db::Database &db, qint32 id)
{
    return ArchivioSchede(kTabella, QStringLiteral("ID")).elimina(db, id, Riferimenti());
}

Totali TotaliProprietario(db::Database &db, int tipo, qint64 proprietario)
{
    // A sum without grouping returns a row even when the owner has no parcels. Both values are
    // then Null and go through ValoreNumerico2.
    auto st = db.query(QStringLiteral("SELECT SUM(Superficie), SUM(CapacitaTotale) FROM Catasto "
                                      "WHERE TipoProprietario = ? AND IDProprietario = ?"),
                       {tipo, proprietario});
    Totali t;
    if (st.next()) {
        t.superficie = FUNZIONI::ValoreNumerico2(st.value(0));
        t.capacita = FUNZIONI::ValoreNumerico2(st.value(1));
    }
    return t;
}

const QList<QPair<QString, QString>> &ColonneElenco()
{
    // Column name first, heading second. StatementoElenco selects in this order, so the position
    // in the result is also the position of the heading; new columns can be added here alone.
    static const QList<QPair<QString, QString>> colonne = {
        {QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("Comune"), QStringLiteral("Comune")},
        {QStringLiteral("Prov"), QStringLiteral("Prov")},
        {QStringLiteral("Cap"), QStringLiteral("Cap")},
        {QStringLiteral("Localita"), QStringLiteral("Località")},
        {QStringLiteral("Foglio"), QStringLiteral("Foglio")},
        {QStringLiteral("Particella"), QStringLiteral("Particella")},
        {QStringLiteral("SubParticella"), QStringLiteral("Subparticella")},
        {QStringLiteral("Superficie"), QStringLiteral("Superficie")},
        {QStringLiteral("CapacitaTotale"), QStringLiteral("Capacità")},
        {QStringLiteral("Conduzione"), QStringLiteral("Cond")},
        {QStringLiteral("Alias"), QStringLiteral("Alias")},
        {QStringLiteral("UPO"), QStringLiteral("UPO")},
    };
    return colonne;
}

StatementoRicerca StatementoElenco(int tipo, qint64 proprietario)
{
    QStringList campi;
    for (const auto &c : ColonneElenco())
        campi << c.first;
    StatementoRicerca s;
    s.sql = QStringLiteral("SELECT %1 FROM Catasto").arg(campi.join(QStringLiteral(", ")));
    // Type 0 stands for no filter: the statement then covers the parcels of every owner and has no
    // parameters. Type 2 with owner 15 binds 2 and 15, in the order of the two markers.
    if (tipo != 0) {
        s.sql += QStringLiteral(" WHERE TipoProprietario = ? AND IDProprietario = ?");
        s.parametri = {tipo, proprietario};
    }
    return s;
}

StatementiRicerca StatementiProprietari(int tipo)
{
    // Customers have a company name where the others have surname and name.
    const bool cliente = tipo == ClienteEsterno;
    // The filters need the real column name, as an alias of the SELECT list is not the column
    // itself. For customers RagioneS is therefore searched and sorted, though it is shown as
    // Cognome.
    const QString campoNome = cliente ? QStringLiteral("RagioneS") : QStringLiteral("Cognome");
    // The three tables are brought to the same six columns, with Null where customers have no such
    // data, so one list of headings serves them all. A type that is neither customer nor supplier
    // reads Produttori.
    StatementiRicerca s;
    if (cliente)
        s.select = QStringLiteral("SELECT Codice, RagioneS AS Cognome, NULL AS Nome, NULL AS "
                                  "DataNascita, Indirizzo, Citta FROM \"Clienti Esterni\"");
    else
        s.select = QStringLiteral("SELECT Codice, Cognome, Nome, DataNascita, Indirizzo, Citta "
                                  "FROM %1")
                       .arg(tipo == Fornitore ? QStringLiteral("Fornitori")
                                              : QStringLiteral("Produttori"));
    // The endings start with a space because they are appended to the select text, which stops at
    // the table name.
    s.perNumero = QStringLiteral(" WHERE Codice = ? ORDER BY %1").arg(campoNome);
    // Both arguments are given in one call, so a percent sign inside the LIKE clause is not taken
    // for a marker. The column name fills both places of %1.
    s.perTesto = QStringLiteral(" WHERE %1%2 ORDER BY %1").arg(campoNome, FUNZIONI::ClausolaLike);
    s.tutti = QStringLiteral(" ORDER BY %1").arg(campoNome);
    return s;
}

const QList<QPair<QString, QString>> &ColonneProprietari()
{
    // In the order the owners' statements read them: the code first, under its own heading.
    static const QList<QPair<QString, QString>> colonne = {
        {QStringLiteral("Codice"), QStringLiteral("Codice")},
        {QStringLiteral("Cognome"), QStringLiteral("Cognome")},
        {QStringLiteral("Nome"), QStringLiteral("Nome")},
        {QStringLiteral("DataNascita"), QStringLiteral("Data Nascita")},
        {QStringLiteral("Indirizzo"), QStringLiteral("Indirizzo")},
        {QStringLiteral("Citta"), QStringLiteral("Città")},
    };
    return colonne;
}

QString NomeProprietario(int tipo, const QString &cognome, const QString &nome)
{
    // A customer's whole name is in the first argument and the second is ignored. For the others
    // the space is added even when the name is empty, so "A" and "" give "A ".
    if (tipo == ClienteEsterno)
        return cognome;
    return cognome + QLatin1Char(' ') + nome;
}

} // namespace Catasto
