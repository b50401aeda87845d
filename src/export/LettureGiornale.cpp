/*
 * Each register is read in one pass and kept as compact lookups, while detail rows are fetched
 * document by document through one reused statement. The parameters come first, because the
 * address book's accounts are composed from their prefixes. Reading them is also the one place
 * here that may write, and only when the table has no row. Table and column names go into the SQL
 * as quoted identifiers, while codes, dates and keys are left to bound parameters.
 */
#include "export/GiornaleInterno.h"

// What the journal's run reads of the archive besides its documents: the parameters, the
// subject registers' codes, the address book's accounts and the documents' detail rows.
namespace GiornaleContabile {

// The order matters to callers: leggiParametri selects the columns in this order and matches each
// value to its name by position. The list is built on the first call and shared afterwards.
const QStringList &campiParametri()
{
    static const QStringList c = {"SezionaleIVA_FE",
                                  "SezionaleIVA_FR",
                                  "SezionaleIVA_AR",
                                  "IvaNsDebito",
                                  "IvaNsCredito",
                                  "Clienti",
                                  "FornitoriProduttori",
                                  "Fornitori",
                                  "ClientiEsterni",
                                  "Sansifici",
                                  "CausaleVendite",
                                  "FE_Molitura_PrestazioneServizio",
                                  "FE_Molitura_Sansa",
                                  "FE_Molitura_Molenda",
                                  "FE_VenditaOlio_Olio",
                                  "FE_VenditaSansa_Sansa",
                                  "CausaleAcquisti",
                                  "AFR_CessioneSansa_Sansa",
                                  "AFR_CessioneSansa_Molenda",
                                  "AFR_AcquistoOlio_Olio",
                                  "AFR_AcquistoOlioTerzi_Olio",
                                  "AFR_AcquistoOlive_Olive"};
    return c;
}

// Null fields are stored as empty text, so that Parametri's operator[] can note them as missing
// when a document asks for them.
Parametri leggiParametri(db::Database &db)
{
    const QString tabella = QStringLiteral("\"Parametri_Passepartout\"");
    // Looked up outside any transaction first, so that an ordinary read does not take the write
    // lock.
    if (db.scalar(QStringLiteral("SELECT 1 FROM ") + tabella + QStringLiteral(" LIMIT 1"))
            .isNull()) {
        db::Transaction tx(db);
        // Asked again under the transaction: another workstation may have added the row since the
        // first look, and a second insert would leave two.
        if (db.scalar(QStringLiteral("SELECT 1 FROM ") + tabella + QStringLiteral(" LIMIT 1"))
                .isNull())
            db.execute(QStringLiteral("INSERT INTO ") + tabella +
                       QStringLiteral(" DEFAULT VALUES"));
        tx.commit();
    }
    QStringList colonne;
    for (const QString &c : campiParametri())
        colonne << Interno::id(c);
    // Should the table hold several rows, the one with the lowest rowid is used.
    db::Statement st =
        db.query(QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM ") + tabella + QStringLiteral(" ORDER BY rowid LIMIT 1"));
    Parametri p;
    if (st.next())
        for (int i = 0; i < campiParametri().size(); ++i)
            p.valori.insert(campiParametri().at(i), FUNZIONI::TestoNonNullo(st.value(i)));
    return p;
}

namespace Interno {

// Any register other than the three named here is worded as a pomace plant and read through its
// RagioneS column.
QString nomeSoggetto(db::Database &db, const DefSezione &s, qint64 codice)
{
    const bool persona =
        s.registro == QLatin1String("Produttori") || s.registro == QLatin1String("Fornitori");
    const QString parola = s.registro == QLatin1String("Produttori")  ? QStringLiteral("produttore")
                           : s.registro == QLatin1String("Fornitori") ? QStringLiteral("fornitore")
                           : s.registro == QLatin1String("Clienti Esterni")
                               ? QStringLiteral("cliente")
                               : QStringLiteral("sansificio");
    // With one of the two names missing the joined text keeps a stray blank, which simplified()
    // removes: no surname and "MARIO" give "MARIO". A code found in no row gives an empty name,
    // and the result is then just "produttore 12".
    const QString nome =
        FUNZIONI::TestoNonNullo(
            db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE \"Codice\" = ? ORDER BY rowid")
                          .arg(persona ? QStringLiteral("COALESCE(\"Cognome\", '') || ' ' || "
                                                        "COALESCE(\"Nome\", '')")
                                       : QStringLiteral("\"RagioneS\""),
                               id(s.registro)),
                      {codice}))
            .simplified();
    return parola + QLatin1Char(' ') + QString::number(codice) +
           (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome);
}

// A Null Flag_Export counts as unmarked. The two placeholders take the first day and the day after
// the last: for a span ending on the 31st the second is the 1st of the next month, excluded by
// "<". `colonne` goes in as given, so the caller quotes it and may qualify it with the alias d.
QString selezione(const DefSezione &s, const QString &colonne)
{
    QString sql = QStringLiteral("SELECT %1 FROM %2 d WHERE COALESCE(d.\"Flag_Export\", 0) = 0 "
                                 "AND d.%3 >= ? AND d.%3 < ?")
                      .arg(colonne, id(s.tabella), id(s.campoData));
    // A batch's olive purchase awaiting the user's confirmation is not a document yet.
    if (s.sezione == AcquistoOlive)
        sql += QStringLiteral(" AND COALESCE(substr(d.\"Note\", 1, 1), '') <> '*'");
    return sql;
}

// Rowid order is what makes the first stored row of a repeated code win, since chiudi() sorts
// stably before dropping duplicates. chiudi() must also run before any cerca(), which searches by
// halves.
Registro leggiRegistro(db::Database &db, const QString &tabella, const QString &campo)
{
    Registro reg;
    db::Statement st = db.query(
        QStringLiteral("SELECT \"Codice\", %1 FROM %2 ORDER BY rowid").arg(id(campo), id(tabella)));
    while (st.next())
        reg.aggiungi(st.value(0).toLongLong(), FUNZIONI::TestoNonNullo(st.value(1)));
    reg.chiudi();
    return reg;
}

// Accounts are compared as contoSoggetto composes them, prefix included, so a clash between two
// different registers is found too. An account missing from the result has a single holder or
// none; one present may still list just one, so callers must count the holders.
ContiSoggetti leggiConti(db::Database &db, const Parametri &p)
{
    struct Conto
    {
        const char *prefisso;
        const char *campoCodice;
        const char *etichetta;
    };
    struct RegistroConti
    {
        const char *tabella;
        bool persona;
        std::vector<Conto> conti;
    };
    // A producer has two accounts, one as supplier and one as customer, each with its own prefix
    // and code column. If both compose to the same text, he appears twice under it, once per
    // label.
    const RegistroConti registri[] = {
        {"Produttori",
         true,
         {{"FornitoriProduttori", "CodPassepartout_Fornitore", "FORNITORE PRODUTTORE"},
          {"Clienti", "CodPassepartout", "PRODUTTORE"}}},
        {"Clienti Esterni", false, {{"ClientiEsterni", "CodPassepartout", "CLIENTE"}}},
        {"Fornitori", true, {{"Fornitori", "CodPassepartout", "FORNITORE"}}},
        {"Sansifici", false, {{"Sansifici", "CodPassepartout", "SANSIFICIO"}}},
    };
    // Every account of every subject, given to `fai` with the subject's name and label.
    const auto perConto = [&](const std::function<void(const QString &conto, const Conto &c,
                                                       const db::Statement &st)> &fai) {
        for (const RegistroConti &r : registri) {
            QStringList campi;
            for (const Conto &c : r.conti)
                campi << id(QString::fromLatin1(c.campoCodice));
            // Column 0 is the code, 1 the name, and the accounts follow from 2 in the order of
            // r.conti: a producer's second account (k = 1) is column 3. Rows with a Null or zero
            // code are skipped.
            db::Statement st = db.query(
                QStringLiteral(
                    "SELECT \"Codice\", %1, %2 FROM %3 WHERE COALESCE(\"Codice\", 0) <> 0")
                    .arg(r.persona ? QStringLiteral("TRIM(COALESCE(\"Cognome\", '') || ' ' || "
                                                    "COALESCE(\"Nome\", ''))")
                                   : QStringLiteral("TRIM(COALESCE(\"RagioneS\", ''))"),
                         campi.join(QStringLiteral(", ")), id(QString::fromLatin1(r.tabella))));
            while (st.next())
                for (size_t k = 0; k < r.conti.size(); ++k) {
                    const Conto &c = r.conti[k];
                    // The prefix is taken from `valori` directly, not through operator[], which
                    // would note an empty one as missing and so refuse a run whose documents never
                    // use it.
                    fai(contoSoggetto(parametro(p.valori.value(QString::fromLatin1(c.prefisso))),
                                      FUNZIONI::TestoNonNullo(st.value(int(k) + 2))),
                        c, st);
                }
        }
    };
    // Only the accounts held more than once matter, and they are few: a first read counts the
    // accounts by their hash alone, a second keeps the holders of those whose hash came more
    // than once (an account sharing its hash with another keeps its one holder, and passes), so
    // that the address book of ten seasons is not held whole.
    CodiciRipetuti ripetuti;
    perConto([&ripetuti](const QString &conto, const Conto &, const db::Statement &) {
        ripetuti.conta(conto);
    });
    // Must come between the two passes: forseRipetuto() answers from the hashes that chiudi()
    // keeps.
    ripetuti.chiudi();
    ContiSoggetti conti;
    perConto([&](const QString &conto, const Conto &c, const db::Statement &st) {
        if (!ripetuti.forseRipetuto(conto))
            return;
        conti[conto] << QString::fromLatin1(c.etichetta) + QLatin1Char(' ') +
                            FUNZIONI::TestoNonNullo(st.value(0)) + QLatin1Char(' ') +
                            st.value(1).toString();
    });
    return conti;
}

// The key 0 only fills the placeholder when the statement is created; di() binds the real one
// before any row is read.
LettoreDettagli::LettoreDettagli(db::Database &db, const DefSezione &s)
    : m_st(db.query(QStringLiteral("SELECT \"Qta\", \"PrezzoU\", \"Aliq\" FROM %1 WHERE %2 = ? "
                                   "ORDER BY rowid")
                        .arg(id(s.tabellaDettagli), id(s.chiaveDettagli)),
                    {qint64(0)}))
{}

// The returned reference is to the reader's own buffer, refilled by the next call, so a document's
// rows must be used before the next document is asked for. The document's selection has to include
// the ID column. A document without details gives an empty list.
const Dettagli &LettoreDettagli::di(const Documento &doc)
{
    m_righe.clear();
    m_st.reset({doc.value(QStringLiteral("ID")).toLongLong()});
    while (m_st.next())
        m_righe.push_back({n(m_st.value(0)), n(m_st.value(1)), m_st.value(2)});
    return m_righe;
}

} // namespace Interno

} // namespace GiornaleContabile
