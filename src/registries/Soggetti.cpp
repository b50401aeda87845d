/*
 * Holds the rules shared by the subject registries: field checks, accounting codes and the
 * references that stop a delete. For a single row, CodiciContabiliProposti fills blank accounting
 * codes and ControlloCodiciContabili tests them. For whole archives, SenzaCodiceContabile counts
 * the subjects without a code and DaiCodiciContabili fills them in, both working from the table
 * RegistriContabili and the same SQL condition. The two message functions put the resulting counts
 * into words.
 */
#include "registries/Soggetti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

#include <initializer_list>

namespace Soggetti {

bool Compilato(const Scheda &scheda, const QString &campo)
{
    return FUNZIONI::CampoValido(scheda.testo(campo), 0);
}

bool ControlloCodiciContabili(const Scheda &scheda, QString &MsgErr)
{
    static const std::pair<const char *, const char *> campi[] = {
        {"CodPassepartout", "codice contabile"},
        {"CodPassepartout_Fornitore", "codice contabile come fornitore"}};
    for (const auto &[campo, nome] : campi) {
        const QString nomeCampo = QString::fromLatin1(campo);
        // Registries differ in their fields: only producers have the supplier code among those
        // listed below. A row without the field has nothing to test.
        if (!scheda.contiene(nomeCampo))
            continue;
        const QString v = scheda.testo(nomeCampo);
        // The character is refused wherever it stands, so "12;3" fails. A blank code passes, since
        // it is filled in later.
        if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('\r')) ||
            v.contains(QLatin1Char('\n'))) {
            MsgErr = QStringLiteral("Il %1 non può contenere il punto e virgola né andare a capo: "
                                    "correggerlo.")
                         .arg(QString::fromLatin1(nome));
            return false;
        }
    }
    return true;
}

void CodiciContabiliProposti(Scheda &scheda)
{
    const QString codice = scheda.testo(QStringLiteral("Codice"));
    for (const QString &campo :
         {QStringLiteral("CodPassepartout"), QStringLiteral("CodPassepartout_Fornitore")}) {
        // A code already written is kept, while one made only of blanks is replaced. Testing that
        // the field exists keeps a column the registry lacks from being added to the row.
        if (scheda.contiene(campo) && scheda.testo(campo).trimmed().isEmpty())
            scheda.imposta(campo, codice);
    }
}

namespace {

// Each registry's accounting code fields.
struct CodiciDelRegistro
{
    // Kept unquoted and quoted only when put into SQL, which "Clienti Esterni" needs for its
    // space.
    const char *tabella;
    std::initializer_list<const char *> campi;
};
// The count and the update both loop over this table, so a registry added here enters both.
const CodiciDelRegistro RegistriContabili[] = {
    {"Produttori", {"CodPassepartout", "CodPassepartout_Fornitore"}},
    {"Clienti Esterni", {"CodPassepartout"}},
    {"Fornitori", {"CodPassepartout"}},
    {"Sansifici", {"CodPassepartout"}},
};

// The condition of a subject other than the mill with `campo` left blank.
QString senzaCodice(const char *campo)
{
    // A Null code is treated as 0 and so left out together with the mill. A Null accounting code
    // and one made of blanks both count as missing.
    return QStringLiteral("COALESCE(\"Codice\", 0) <> 0 AND TRIM(COALESCE(%1, '')) = ''")
        .arg(db::Database::quoteIdentifier(QString::fromLatin1(campo)));
}

// The conditions are joined with OR so that a producer lacking both codes is counted once, not
// twice. The parentheses keep each AND pair together.
QString senzaCodici(const CodiciDelRegistro &r)
{
    QStringList alcuno;
    for (const char *campo : r.campi)
        alcuno << QLatin1Char('(') + senzaCodice(campo) + QLatin1Char(')');
    return alcuno.join(QStringLiteral(" OR "));
}

qint64 conta(db::Database &db)
{
    qint64 n = 0;
    // Each registry is counted by its own query, so a person present as both producer and supplier
    // counts once in each.
    for (const CodiciDelRegistro &r : RegistriContabili)
        n += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                           .arg(db::Database::quoteIdentifier(QString::fromLatin1(r.tabella)),
                                senzaCodici(r)))
                 .toLongLong();
    return n;
}

} // namespace

qint64 SenzaCodiceContabile(db::Database &db)
{
    return conta(db);
}

qint64 DaiCodiciContabili(db::Database &db)
{
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // The count must come before the updates, which fill the very fields it looks for; afterwards
    // it would give 0. It counts subjects, so a producer given two codes adds 1.
    const qint64 n = conta(db);
    // Each field is updated under its own condition, so a producer with one code already written
    // gets only the other. A code of 12.0 is written as "12", while 12.5 keeps its decimals.
    for (const CodiciDelRegistro &r : RegistriContabili)
        for (const char *campo : r.campi)
            // The code as the registry window writes it: a whole number without decimals.
            db.execute(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN \"Codice\" = "
                                      "CAST(\"Codice\" AS INTEGER) THEN CAST(CAST(\"Codice\" AS "
                                      "INTEGER) AS TEXT) ELSE CAST(\"Codice\" AS TEXT) END "
                                      "WHERE %3")
                           .arg(db::Database::quoteIdentifier(QString::fromLatin1(r.tabella)),
                                db::Database::quoteIdentifier(QString::fromLatin1(campo)),
                                senzaCodice(campo)));
    tx.commit();
    return n;
}

QString DomandaCodiciContabili(qint64 soggetti)
{
    // The endings follow the number: 1 gives "1 soggetto ... non ha", 3 gives "3 soggetti ... non
    // hanno", and 0 takes the plural.
    return QStringLiteral("%1 soggett%2 delle anagrafiche non %3 un codice contabile. Dare "
                          "adesso a ciascuno come codice contabile il suo codice di anagrafica, "
                          "come la scheda lo propone a un nuovo soggetto, e ripetere "
                          "l'esportazione? I codici già scritti restano come sono.")
        .arg(soggetti)
        .arg(soggetti == 1 ? QStringLiteral("o") : QStringLiteral("i"))
        .arg(soggetti == 1 ? QStringLiteral("ha") : QStringLiteral("hanno"));
}

QString MessaggioCodiciContabiliDati(qint64 soggetti)
{
    return QStringLiteral("Codice contabile dato a %1 soggett%2: ognuno ha ora come codice "
                          "contabile il suo codice di anagrafica.")
        .arg(soggetti)
        .arg(soggetti == 1 ? QStringLiteral("o") : QStringLiteral("i"));
}

bool Numerico(const Scheda &scheda, const QString &campo)
{
    // The mode -1 asks for a numeric text, where Compilato passes 0 to ask only for a filled one.
    return FUNZIONI::CampoValido(scheda.testo(campo), -1);
}

bool CodiceFiscaleValido(QString &codice)
{
    // The length alone chooses the test: 11 characters are checked as a VAT number, anything else,
    // even an empty text, as a personal fiscal code. Blanks count, since nothing is trimmed here.
    if (codice.size() == 11)
        return FUNZIONI::ControllaPartitaIva(codice);
    return FUNZIONI::ControllaCodiceFiscale(codice);
}

bool ControlloIstat(const Scheda &scheda, QString &MsgErr)
{
    // An empty code is tested first so that it gets the request to fill it in, not the message
    // about its form. There is no exemption for code 0 here, unlike in the producers' check.
    if (!Compilato(scheda, QStringLiteral("ISTAT"))) {
        MsgErr = QStringLiteral("Inserire il codice ISTAT");
        return false;
    }
    const QString istat = scheda.testo(QStringLiteral("ISTAT"));
    if (istat.size() != 6 || !FUNZIONI::CampoValido(istat, -1)) {
        MsgErr = QStringLiteral("Richiesto codice numerico di 6 cifre per il codice ISTAT");
        return false;
    }
    return true;
}

std::vector<Riferimento> RiferimentiDocVarie(const QString &lettera)
{
    const QString etichetta = QStringLiteral("Documenti vari");
    // The fields are given by position: the letter stands in the prefix and the filter after it
    // stays empty.
    Riferimento mittente{QStringLiteral("DocVarie"),
                         QStringLiteral("CodMittente"),
                         Riferimento::Tipo::Testo,
                         etichetta,
                         lettera,
                         {},
                         {}};
    // Copying the sender's entry keeps the label and letter the same for both; only the field
    // differs.
    Riferimento destinatario = mittente;
    destinatario.campo = QStringLiteral("CodDestinatario");
    return {mittente, destinatario};
}

Riferimento RiferimentoTerreni(int tipoProprietario)
{
    // Owners of different types share `IDProprietario`, so the filter on the type keeps an equal
    // number of another type from blocking the delete.
    return {QStringLiteral("Catasto"),
            QStringLiteral("IDProprietario"),
            Riferimento::Tipo::Numero,
            QStringLiteral("Terreni"),
            {},
            QStringLiteral("TipoProprietario = %1").arg(tipoProprietario),
            {}};
}

} // namespace Soggetti
