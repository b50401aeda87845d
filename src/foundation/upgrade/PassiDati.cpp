/*
 * Carries out the steps of an archive upgrade in two parts: schema requests, walked in table order
 * and turned into helper calls, and data statements, picked by step number. Both parts work
 * through the same FunctionDB object, whose DB_ fields act as arguments for the helper calls, so
 * each request fills them just before its call. Data parts count on the columns and tables they
 * name being there already. Errors leave through exceptions, except for the statements run by the
 * tolerant helper.
 */
#include "foundation/upgrade/FunctionDB.h"
#include "foundation/upgrade/PassiAggiornamento.h"

#include <QHash>

namespace PassiAggiornamento {

namespace {

using R = Richiesta;

void esegui(FunctionDB &f, const char *sql)
{
    f.database().execute(QString::fromUtf8(sql));
}

// Steps 310 to 316 go on past a statement that fails; the statement changes nothing then.
// The fields the step added are written first, outside the guard: their failure is the step's.
void eseguiIgnorandoErrori(FunctionDB &f, const char *sql)
{
    // Fetched before the try on purpose: moved inside it, an exception from f.database() itself
    // would be swallowed along with those of the statement.
    db::Database &d = f.database();
    try {
        d.execute(QString::fromUtf8(sql));
    } catch (const std::exception &) {
    }
}

// Seed rows go in only when their key is not there yet, so a step run again adds no duplicate.
void inserisciSeManca(FunctionDB &f, const QString &tabella, const QString &campoId, int id,
                      const QStringList &campi, const QVariantList &valori)
{
    // Identifiers cannot be bound as SQL parameters, so table and column names are quoted into the
    // text while the values travel as ? parameters.
    const QString t = db::Database::quoteIdentifier(tabella);
    const QString k = db::Database::quoteIdentifier(campoId);
    // An existing key ends the call with the row untouched, even when its other columns differ
    // from the seed values.
    if (f.database()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(t, k), {id})
            .toInt() > 0)
        return;
    // Three lists grow in step, key first, so that column, placeholder and parameter share one
    // position. With ID 1 and the single field Descrizione they give two columns, "?,?" and two
    // values. The loop is bounded by campi, so valori must hold at least as many entries.
    QStringList colonne{k};
    QStringList segnaposto{QStringLiteral("?")};
    QVariantList parametri{id};
    for (int i = 0; i < campi.size(); ++i) {
        colonne << db::Database::quoteIdentifier(campi[i]);
        segnaposto << QStringLiteral("?");
        parametri << valori[i];
    }
    f.database().execute(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(t, colonne.join(QLatin1Char(',')), segnaposto.join(QLatin1Char(','))),
        parametri);
}

// The ISTAT code of every subject from its town. Town names are matched in upper case in the
// program, so that accented capitals match too, and a name holding a quote is no problem.
void codiciIstat(FunctionDB &f)
{
    db::Database &d = f.database();
    QHash<QString, QVariant> codici;
    auto comuni = d.query(QStringLiteral("SELECT Descrizione, ISTAT FROM Comuni ORDER BY rowid"));
    while (comuni.next()) {
        const QString nome = comuni.value(0).toString().toUpper();
        // The first row in rowid order wins when two towns have the same upper-case name; later
        // ones are ignored.
        if (!codici.contains(nome))
            codici.insert(nome, comuni.value(1));
    }
    for (const char *tabella :
         {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici", "Vettori"}) {
        // Quoting is required here: "Clienti Esterni" contains a space.
        const QString t = db::Database::quoteIdentifier(QString::fromUtf8(tabella));
        // Changes are collected while reading and written after the loop ends, so no table is
        // updated while its own SELECT is still being stepped through.
        std::vector<std::pair<qint64, QVariant>> modifiche;
        auto righe = d.query(QStringLiteral("SELECT rowid, Citta FROM %1").arg(t));
        while (righe.next()) {
            const QString citta = righe.value(1).toString().toUpper();
            // A NULL town also turns into an empty string and is skipped. Subjects without a town,
            // or with one that is not in Comuni, keep the ISTAT value they have.
            if (citta.isEmpty())
                continue;
            const auto trovato = codici.constFind(citta);
            if (trovato != codici.constEnd())
                modifiche.emplace_back(righe.value(0).toLongLong(), trovato.value());
        }
        for (const auto &[rowid, istat] : modifiche)
            d.execute(QStringLiteral("UPDATE %1 SET ISTAT = ? WHERE rowid = ?").arg(t),
                      {istat, rowid});
    }
}

} // namespace

void EseguiSchema(const PassoSchema &passo, FunctionDB &f)
{
    for (const Richiesta &r : passo.richieste) {
        // Handled before the DB_ fields are touched, and in its place among the other requests,
        // since a statement may depend on the fields requested ahead of it.
        if (r.tipo == R::Tipo::Sql) {
            esegui(f, r.altro);
            continue;
        }
        f.DB_TABELLA = QString::fromUtf8(r.nomeTabella);
        switch (r.tipo) {
        case R::Tipo::Tabella:
            f.RichiediTabella();
            break;
        case R::Tipo::Crea:
            f.DB_CAMPO = QString::fromUtf8(r.nomeCampo);
            f.DB_TIPO = r.tipoCampo;
            f.DB_DIMENSIONE = r.dimensione;
            f.CreaTabella();
            break;
        case R::Tipo::Campo:
            f.DB_CAMPO = QString::fromUtf8(r.nomeCampo);
            f.DB_TIPO = r.tipoCampo;
            f.DB_DIMENSIONE = r.dimensione;
            f.AggiungiCampo(false);
            break;
        // Dropping and renaming set only table and field; DB_TIPO and DB_DIMENSIONE still hold
        // what an earlier request left there.
        case R::Tipo::Elimina:
            f.DB_CAMPO = QString::fromUtf8(r.nomeCampo);
            f.EliminaCampo();
            break;
        case R::Tipo::Rinomina:
            f.DB_CAMPO = QString::fromUtf8(r.nomeCampo);
            f.RinominaCampo(QString::fromUtf8(r.altro));
            break;
        // Not reached, because the loop has already dealt with Sql; the case keeps the switch
        // complete over the enum.
        case R::Tipo::Sql:
            break;
        }
    }
}

void EseguiDati(int versione, FunctionDB &f)
{
    // The message appears even when the step has no case below: 311 shows it and does nothing
    // more, while 388 updates its table without a message.
    if (versione <= 361)
        f.stato(QStringLiteral("Aggiornamento Dati ver %1").arg(versione));
    // Matches exactly one step and does not run the lower ones, so the caller has to go through
    // the versions one at a time.
    switch (versione) {
    case 310:
        eseguiIgnorandoErrori(f, "UPDATE Parametri SET RigaSansaFTMolitura = 1");
        break;
    case 314:
        eseguiIgnorandoErrori(f, "UPDATE Catasto SET AnniSpargimento = 1 "
                                 "WHERE AnniSpargimento IS NULL OR AnniSpargimento = 0");
        break;
    case 317:
        esegui(f, "UPDATE Movimenti_Carico SET Molito = 1");
        break;
    // From 317 on, statements go through esegui, so a failure stops the step at that point and
    // reaches the caller.
    case 319:
        esegui(f, "UPDATE Movimenti SET IDPosturaScarico = IDPostura");
        esegui(f, "UPDATE TrasferimentoOlio SET TipoOlive = 0");
        esegui(f, "UPDATE FattureVenditaOlio SET TipoDoc = 'Fattura'");
        break;
    // No WHERE clause: every row is set to midnight, including any that already holds a time.
    case 327:
        esegui(f, "UPDATE Movimenti SET OraAcquistoOlio = '00:00:00'");
        esegui(f, "UPDATE Movimenti_Scarico SET Ora = '00:00:00'");
        esegui(f, "UPDATE Movimenti_Carico SET Ora = '00:00:00'");
        break;
    case 333: {
        const char *classi[] = {"A", "B", "C"};
        for (int id = 1; id <= 3; ++id)
            inserisciSeManca(f, QStringLiteral("QualitaOlive"), QStringLiteral("ID"), id,
                             {QStringLiteral("Descrizione")}, {QString::fromUtf8(classi[id - 1])});
        break;
    }
    // Relies on step 314 having replaced missing or zero AnniSpargimento with 1: a NULL factor
    // would make the product NULL and a zero would make it 0. For example, 2 * 5 * 1 gives 10.
    case 334:
        esegui(f, "UPDATE Catasto SET CapacitaTotale = Superficie * CAPASSORBIMENTO * "
                  "AnniSpargimento");
        break;
    case 338: {
        inserisciSeManca(f, QStringLiteral("QualitaOlive"), QStringLiteral("ID"), 4,
                         {QStringLiteral("Descrizione")}, {QStringLiteral("D - Non accettabile")});
        const QStringList descrizioni{QStringLiteral("A - Ottimo"), QStringLiteral("B - Buono"),
                                      QStringLiteral("C - Sufficiente")};
        // Rewrites the short texts seeded by step 333, so ID 1 goes from "A" to "A - Ottimo". Any
        // other text in those rows is replaced too, and an ID that is absent is not created.
        for (int id = 1; id <= 3; ++id)
            f.database().execute(
                QStringLiteral("UPDATE QualitaOlive SET Descrizione = ? WHERE ID = ?"),
                {descrizioni[id - 1], id});
        break;
    }
    case 342:
        esegui(f, "UPDATE DDTScarico SET Descrizione1 = \"Tipo Olio\"");
        break;
    case 343:
        esegui(f, "UPDATE Movimenti SET PSF = 0");
        esegui(f, "UPDATE Movimenti SET BIO = 1 WHERE TipoOlive = 1");
        esegui(f, "UPDATE Movimenti SET BIO = 0 WHERE TipoOlive = 0");
        esegui(f, "UPDATE Produttori SET PSF = 0");
        // COALESCE covers both an empty Parametri and a NULL setting, which give MF = 0; any
        // nonzero value gives 1 for all producers.
        esegui(f, "UPDATE Produttori SET MF = CASE WHEN COALESCE((SELECT MolituraFreddo FROM "
                  "Parametri LIMIT 1), 0) <> 0 THEN 1 ELSE 0 END");
        break;
    case 346:
        codiciIstat(f);
        break;
    case 357:
        esegui(f, "UPDATE Parametri SET SianIncludiOlioLampante = 1");
        break;
    case 388:
        esegui(f, "UPDATE Parametri SET Sansificio = 0");
        break;
    case 391: {
        struct Categoria
        {
            int id;
            const char *acronimo;
            const char *descrizione;
            bool frantoio;
            bool sansificio;
        };
        // The Ids are explicit, so the order of the rows here has no effect on them. They are not
        // consecutive: Lampante has 0 and 4 is not used.
        const Categoria categorie[] = {
            {1, "VER", "Vergine", true, false},
            {2, "EXT", "Extravergine", true, false},
            {3, "CLA", "Non Classificato", true, false},
            {0, "LAM", "Lampante", true, false},
            {5, "OLI", "Olio di oliva", false, false},
            {6, "OLR", "Olio di oliva raffinato", false, false},
            {7, "SAN", "Olio di sansa di oliva", false, false},
            {8, "SAG", "Olio di sansa greggio", false, true},
            {9, "SAR", "Olio di sansa raffinato", false, false},
        };
        for (const Categoria &c : categorie)
            inserisciSeManca(f, QStringLiteral("CategorieOlio"), QStringLiteral("Id"), c.id,
                             {QStringLiteral("Acronimo"), QStringLiteral("Descrizione"),
                              QStringLiteral("Frantoio"), QStringLiteral("Sansificio")},
                             {QString::fromUtf8(c.acronimo), QString::fromUtf8(c.descrizione),
                              c.frantoio ? 1 : 0, c.sansificio ? 1 : 0});
        break;
    }
    case 396:
        esegui(f, "UPDATE Movimenti SET ConsumoGasolio = 0");
        break;
    case 398:
        esegui(f, "UPDATE DdtScaricoSansa SET PrezzoUnitario = 0");
        break;
    case 416:
        esegui(f, "UPDATE Movimenti_Carico SET OraEntrata = '00:00:00'");
        break;
    case 439:
        esegui(f, "UPDATE Parametri SET PSF = 0");
        break;
    case 440:
        esegui(f, "UPDATE Movimenti_Scarico SET QualitaOliveID = 1");
        break;
    default:
        break;
    }
}

} // namespace PassiAggiornamento
