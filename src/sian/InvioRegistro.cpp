#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "sian/FileSian.h"

#include <algorithm>
#include <optional>

// The staged rows and the file sent: the preview's edits and marks, the file's checks and
// writing, and the submission recorded.
namespace RegistroOli {

using TracciatiSian::Tracciato;

namespace {

// Whether every staged row is to be sent: the marks' table holds the default alone, as a run
// leaves it (SegniIniziali) and "Seleziona Tutti" sets it.
bool tutteDaInviare(db::Database &db)
{
    db::Statement st(db, QStringLiteral("SELECT 0 IN temp.RegistroOliTelInvio AND NOT EXISTS "
                                        "(SELECT 1 FROM temp.RegistroOliTelInvio WHERE riga <> 0)"));
    return st.next() && st.intero(0).value_or(0) != 0;
}

// The staged rows to be sent, in `id` order, each with the columns of the layout and its send
// mark as `invia` (1, as the condition reads it once per row): one cursor stepped along the
// index on `id`, so that no row is read ahead of the one given. With every row to be sent, no
// mark is looked up.
db::Statement righeDaInviare(db::Database &db)
{
    PreparaTabella(db);
    QStringList lette = TracciatiSian::colonne(Tracciato::Operazioni);
    lette[TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("invia"))] =
        QStringLiteral("1");
    return db::Statement(db, QStringLiteral("SELECT %1 FROM temp.RegistroOliTel %2ORDER BY id")
                                 .arg(lette.join(QStringLiteral(", ")),
                                      tutteDaInviare(db)
                                          ? QString()
                                          : QStringLiteral("WHERE %1 ").arg(Invia())));
}

// The row `st` stands on, as variants.
void leggiRiga(const db::Statement &st, TracciatiSian::Riga &r)
{
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = st.value(static_cast<int>(i));
}

} // namespace

void PerRigaDaInviare(db::Database &db, const std::function<void(const TracciatiSian::Riga &)> &fai)
{
    db::Statement st = righeDaInviare(db);
    TracciatiSian::Riga r(
        static_cast<std::size_t>(TracciatiSian::colonne(Tracciato::Operazioni).size()));
    while (st.next()) {
        leggiRiga(st, r);
        fai(r);
    }
}

std::vector<TracciatiSian::Riga> RigheDaInviare(db::Database &db)
{
    std::vector<TracciatiSian::Riga> righe;
    PerRigaDaInviare(db, [&righe](const TracciatiSian::Riga &r) { righe.push_back(r); });
    return righe;
}

QStringList ProblemiDaInviare(db::Database &db)
{
    QStringList problemi;
    const std::function<QString(const TracciatiSian::Riga &)> nomeRiga = &NomeRiga;
    PerRigaDaInviare(db, [&](const TracciatiSian::Riga &r) {
        problemi << FileSian::Problemi(Tracciato::Operazioni, r, nomeRiga);
    });
    return problemi;
}

QString ScriviDaInviare(db::Database &db, const QString &percorso)
{
    return FileSian::Scrivi(percorso, [&db](const FileSian::Riga &scrivi) {
        PerRigaDaInviare(db, [&scrivi](const TracciatiSian::Riga &r) {
            scrivi(TracciatiSian::riga(Tracciato::Operazioni, r));
        });
    });
}

Invio::Invio(db::Database &db)
    : m_db(db)
{
    const std::function<QString(const TracciatiSian::Riga &)> nomeRiga = &NomeRiga;
    const bool aperto = m_righe.open();
    FileSian::Blocchi blocchi(m_righe);
    db::Statement st = righeDaInviare(db);
    const std::size_t n =
        static_cast<std::size_t>(TracciatiSian::colonne(Tracciato::Operazioni).size());
    // The columns the file's fields read, the first ones: the staging-only ones after them are
    // read only with a row's variants.
    int delFile = 0;
    for (const TracciatiSian::Campo &c : TracciatiSian::campi(Tracciato::Operazioni))
        delFile = std::max({delFile, c.colonna + 1, c.colonnaOra + 1});
    std::vector<db::ValoreColonna> letti(n);
    TracciatiSian::Riga r(n);
    // Past the first problem no file is saved: the lines of the rows after it are laid out
    // here only to check them, then dropped.
    QByteArray scartate;
    while (st.next()) {
        const bool scrive = aperto && m_problemi.isEmpty();
        // A row of usual values is checked while its line is laid out straight in the file's
        // bytes from the values as read; any other row is read as variants and given to the
        // validator and the encoder, which name its problems.
        db::leggiColonne(st, letti.data(), delFile);
        if (TracciatiSian::aggiungiRigaLetta(scrive ? blocchi.testo() : scartate,
                                             Tracciato::Operazioni, letti.data())) {
            if (scrive)
                blocchi.fineRiga();
            else
                scartate.resize(0);
            continue;
        }
        leggiRiga(st, r);
        m_problemi << FileSian::Problemi(Tracciato::Operazioni, r, nomeRiga);
        if (aperto && m_problemi.isEmpty()) {
            TracciatiSian::aggiungiRiga(blocchi.testo(), Tracciato::Operazioni, r);
            blocchi.fineRiga();
        }
    }
    m_scritte = aperto && blocchi.chiudi() && m_problemi.isEmpty();
}

QString Invio::salva(const QString &percorso)
{
    if (!m_scritte)
        return ScriviDaInviare(m_db, percorso);
    // The lines are moved to their place once: a second save reads the rows again.
    m_scritte = false;
    return FileSian::Sposta(m_righe, percorso);
}

Conteggio Conta(db::Database &db)
{
    PreparaTabella(db);
    // The rows counted over the `id` index; the marks from the exceptions alone, each looked up
    // by its rowid among the staged rows, instead of probing the exceptions for every row: a
    // row is sent when it is listed and the default is not, or the default is and it is not.
    db::Statement st(
        db, QStringLiteral("SELECT (SELECT COUNT(*) FROM temp.RegistroOliTel), (SELECT COUNT(*) "
                           "FROM temp.RegistroOliTelInvio AS i WHERE i.riga <> 0 AND EXISTS "
                           "(SELECT 1 FROM temp.RegistroOliTel AS r WHERE r.rowid = i.riga)), "
                           "0 IN temp.RegistroOliTelInvio"));
    st.next();
    const qint64 righe = st.value(0).toLongLong();
    const qint64 eccezioni = st.value(1).toLongLong();
    return {righe, st.value(2).toLongLong() != 0 ? righe - eccezioni : eccezioni};
}

void AggiornaCella(db::Database &db, qint64 rowid, const QString &colonna, const QVariant &valore)
{
    // The name comes from the layout, never from the user: indice() refuses any other.
    const QString nome = TracciatiSian::colonne(Tracciato::Operazioni)
                             .at(TracciatiSian::indice(Tracciato::Operazioni, colonna));
    if (nome == QLatin1String("invia")) {
        ImpostaInvio(db, rowid, FUNZIONI::ValoreNumerico(valore) != 0);
        return;
    }
    QVariant v = valore;
    if (nome.startsWith(QLatin1String("data_operazione")) || nome == QLatin1String("data_doc")) {
        const QDate d = QDate::fromString(FUNZIONI::TestoNonNullo(valore).trimmed(),
                                          QStringLiteral("dd/MM/yyyy"));
        if (d.isValid())
            v = d;
    }
    PreparaTabella(db);
    db.execute(
        QStringLiteral("UPDATE temp.RegistroOliTel SET \"%1\" = ? WHERE rowid = ?").arg(nome),
        {v, rowid});
}

void SelezionaTutte(db::Database &db, bool invia)
{
    PreparaTabella(db);
    // No exception left, and the default set: no staged row is written. TEMP tables only: no
    // lock on the archive.
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTelInvio"));
    if (invia)
        db.execute(QStringLiteral("INSERT INTO temp.RegistroOliTelInvio VALUES (0)"));
    tx.commit();
}

namespace {

// The counter and the last send's date an archive records.
std::pair<QString, QString> serieRegistrata(db::Database &db)
{
    db::Statement st(db, QStringLiteral("SELECT SIANREGISTRO_PROGINVIO, DataUltimoInvioSian FROM "
                                        "Parametri ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return {};
    return {FUNZIONI::TestoNonNullo(st.value(0)).trimmed(),
            FUNZIONI::TestoNonNullo(st.value(1)).trimmed()};
}

double numeroProgressivo(const QString &progressivo)
{
    return Formato::leggiNumero(progressivo).value_or(0);
}

void scriviInvio(db::Database &db, const QString &progressivo, const QString &allaData)
{
    db.execute(QStringLiteral("UPDATE Parametri SET SIANREGISTRO_PROGINVIO = ?, "
                              "DataUltimoInvioSian = ? WHERE rowid = "
                              "(SELECT MIN(rowid) FROM Parametri)"),
               {progressivo, allaData});
}

} // namespace

QString ProgressivoDellaSerie(const QString &proposto, db::Database *corrente)
{
    if (!corrente)
        return proposto;
    const QString serie = serieRegistrata(*corrente).first;
    return numeroProgressivo(serie) > numeroProgressivo(proposto) ? serie : proposto;
}

void RegistraInvio(db::Database &db, const QString &progressivo, const QString &allaData,
                   db::Database *corrente)
{
    if (corrente) {
        // Read and written under the current archive's write lock: a send its own workstations
        // record meanwhile is not lost.
        db::Transaction tx(*corrente, db::Database::TransactionMode::Immediate);
        const auto [suo, ultimo] = serieRegistrata(*corrente);
        const QDate data = QDate::fromString(allaData.trimmed(), QStringLiteral("dd/MM/yyyy"));
        const QDate suaData = QDate::fromString(ultimo, QStringLiteral("dd/MM/yyyy"));
        scriviInvio(*corrente,
                    numeroProgressivo(suo) > numeroProgressivo(progressivo) ? suo : progressivo,
                    suaData.isValid() && (!data.isValid() || suaData > data) ? ultimo : allaData);
        tx.commit();
    }
    db::Transaction tx(db);
    scriviInvio(db, progressivo, allaData);
    tx.commit();
}

QString IdDeposito(db::Database &db)
{
    return InfoFrantoio::leggi(db).idDeposito.trimmed();
}

bool SoggettiDaInviare(db::Database &db)
{
    db::Statement st(
        db, QStringLiteral(
                "SELECT EXISTS (SELECT 1 FROM Produttori WHERE COALESCE(TrasmessoSIAN, 0) = 0 AND "
                "Codice > 0) OR EXISTS (SELECT 1 FROM \"Clienti Esterni\" WHERE "
                "COALESCE(TrasmessoSIAN, 0) = 0 AND Codice > 0) OR EXISTS (SELECT 1 FROM "
                "Fornitori WHERE COALESCE(TrasmessoSIAN, 0) = 0 AND Codice > 0) OR EXISTS "
                "(SELECT 1 FROM Sansifici WHERE COALESCE(TrasmessoSIAN, 0) = 0 AND Codice > 0)"));
    st.next();
    return st.value(0).toLongLong() != 0;
}

bool PostureDaInviare(db::Database &db)
{
    db::Statement st(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM Posture WHERE "
                                        "COALESCE(TrasmessaSian, 0) = 0)"));
    st.next();
    return st.value(0).toLongLong() != 0;
}

QDate InizioCampagna(const QString &campagna)
{
    const std::optional<Campagna::Anni> anni = Campagna::anni(campagna);
    return anni ? QDate(anni->primo, 9, 1) : QDate();
}

Date DateProposte(const QString &ultimoInvio, const QString &dal, const QString &al,
                  const QDate &inizioCampagna)
{
    Date d;
    d.dal = dal;
    d.al = al;
    if (!ultimoInvio.trimmed().isEmpty())
        d.ultimoInvio = ultimoInvio.trimmed();
    const QDate ultimo = QDate::fromString(d.ultimoInvio, QStringLiteral("dd/MM/yyyy"));
    if (!ultimo.isValid()) {
        if (ultimoInvio.trimmed().isEmpty() && inizioCampagna.isValid()) {
            const QDate fine = QDate::fromString(al, QStringLiteral("dd/MM/yyyy"));
            if (fine.isValid() && inizioCampagna <= fine)
                d.dal = Formato::data(inizioCampagna);
        }
        return d;
    }
    d.prossimoInvio = Formato::data(ultimo.addDays(6));
    d.dal = Formato::data(ultimo.addDays(1));
    const QDate fine = QDate::fromString(al, QStringLiteral("dd/MM/yyyy"));
    if (!fine.isValid() || ultimo.addDays(1) > fine)
        d.al = d.dal;
    return d;
}

} // namespace RegistroOli
