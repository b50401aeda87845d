#include "foundation/schede/ArchivioSchede.h"
#include "foundation/ErroriDatabase.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/db/Schema.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <limits>
#include <optional>

namespace {

QString q(const QString &identificatore)
{
    return db::Database::quoteIdentifier(identificatore);
}

const QString CampoSian = QStringLiteral("CodiceSoggettoSIAN");

// The subject tables whose SIAN codes must all differ.
const char *const TabelleSian[] = {"Produttori", "Clienti Esterni", "Fornitori", "Sansifici"};

// Why the value of `campo` cannot be written as its field's type; empty when it can. The
// message names the field as `nome` (quotes included) or, when empty, by its table name. A save
// checks every field it writes, an import thousands of rows: the name is made only for a
// message.
QString erroreValore(const Scheda &scheda, qsizetype i, const QString &nome = {})
{
    const QVariant &v = scheda.valoreCampo(i);
    if (v.isNull())
        return {};
    const QString &campo = scheda.nomeCampo(i);
    const auto chiamato = [&] {
        return nome.isEmpty() ? QLatin1Char('"') + campo + QLatin1Char('"') : nome;
    };
    const db::FieldType tipo = scheda.tipoCampo(i);
    switch (tipo) {
    case db::FieldType::Text: {
        const int max = scheda.dimensioneCampo(i);
        const int lunghezza = int(v.toString().size());
        if (max > 0 && lunghezza > max)
            return QStringLiteral("Il campo %1 accetta al massimo %2 caratteri: il testo "
                                  "immesso ne ha %3. Accorciarlo e riprovare.")
                .arg(chiamato(), QString::number(max), QString::number(lunghezza));
        return {};
    }
    case db::FieldType::Memo:
        return {};
    case db::FieldType::YesNo:
        if (v.typeId() == QMetaType::Bool)
            return {};
        return QStringLiteral("Il campo %1 accetta solo Sì o No.").arg(chiamato());
    case db::FieldType::DateTime:
        if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
            return {};
        // A time of day belongs only in a field holding one ("Ora", "OraMolituraFreddo", ...):
        // in a date field it is no date.
        if (v.typeId() == QMetaType::QTime &&
            campo.startsWith(QLatin1String("ora"), Qt::CaseInsensitive))
            return {};
        return QStringLiteral("Il campo %1 non contiene una data valida.").arg(chiamato());
    case db::FieldType::Byte:
    case db::FieldType::Integer:
    case db::FieldType::Long: {
        if (v.typeId() == QMetaType::Double)
            return QStringLiteral("Il campo %1 accetta solo numeri interi.").arg(chiamato());
        if (v.typeId() != QMetaType::LongLong)
            return QStringLiteral("Il campo %1 deve contenere un numero.").arg(chiamato());
        const qlonglong n = v.toLongLong();
        qlonglong minimo = std::numeric_limits<qint32>::min();
        qlonglong massimo = std::numeric_limits<qint32>::max();
        if (tipo == db::FieldType::Integer) {
            minimo = std::numeric_limits<qint16>::min();
            massimo = std::numeric_limits<qint16>::max();
        } else if (tipo == db::FieldType::Byte) {
            minimo = 0;
            massimo = 255;
        }
        if (n < minimo || n > massimo)
            return QStringLiteral("Il valore del campo %1 deve essere compreso tra %2 e %3.")
                .arg(chiamato(), QString::number(minimo), QString::number(massimo));
        return {};
    }
    default:
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong)
            return {};
        return QStringLiteral("Il campo %1 deve contenere un numero.").arg(chiamato());
    }
}

qint64 comeNumero(const QVariant &v)
{
    return v.isNull() ? 0 : v.toLongLong();
}

// The subject table other than the row itself that holds SIAN code `codice`; empty when none.
QString titolareSian(db::Database &db, const QString &tabella, const QString &campoChiave,
                     const QVariant &chiave, qint64 codice)
{
    for (const char *t : TabelleSian) {
        const QString nome = db::Schema::actualTableName(db, QString::fromLatin1(t));
        if (nome.isEmpty() || !db::Schema::fieldExists(db, nome, CampoSian))
            continue;
        QString sql = QStringLiteral("SELECT 1 FROM ") + q(nome) + QStringLiteral(" WHERE ") +
                      q(CampoSian) + QStringLiteral(" = ?");
        QVariantList parametri{codice};
        if (nome.compare(tabella, Qt::CaseInsensitive) == 0 && !chiave.isNull()) {
            sql += QStringLiteral(" AND ") + q(campoChiave) + QStringLiteral(" <> ?");
            parametri << chiave;
        }
        if (!db.scalar(sql + QStringLiteral(" LIMIT 1"), parametri).isNull())
            return nome;
    }
    return {};
}

// The highest SIAN code of the subject tables the archive holds, + 1.
qint64 prossimoSian(db::Database &db)
{
    qint64 massimo = 0;
    for (const char *t : TabelleSian) {
        const QString nome = db::Schema::actualTableName(db, QString::fromLatin1(t));
        if (nome.isEmpty() || !db::Schema::fieldExists(db, nome, CampoSian))
            continue;
        massimo =
            std::max(massimo, comeNumero(db.scalar(QStringLiteral("SELECT MAX(") + q(CampoSian) +
                                                   QStringLiteral(") FROM ") + q(nome))));
    }
    return massimo + 1;
}

// Thrown inside the save's transaction to roll it back with a refusal.
struct Rifiuto
{
    EsitoScheda esito;
};

EsitoScheda rifiuto(const QString &messaggio, Messaggi::Icona icona, const QString &campo = {})
{
    EsitoScheda e;
    e.messaggio = messaggio;
    e.icona = icona;
    e.campo = campo;
    return e;
}

} // namespace

QString MessaggioRiferimenti(const QStringList &etichette)
{
    return QStringLiteral("Impossibile eliminare. Riferimenti presenti in: ") +
           etichette.join(QStringLiteral(", "));
}

StatementoRicerca ComponiRicerca(const StatementiRicerca &statementi, const QString &testo)
{
    StatementoRicerca s;
    if (testo.trimmed().isEmpty()) {
        s.sql = statementi.select + statementi.tutti;
        return s;
    }
    if (FUNZIONI::CampoValido(testo, -1)) {
        // A number means the code (and whatever else the window looks numbers up by): "007"
        // is 7.
        const double n = Formato::leggiNumero(testo).value_or(0);
        QVariant valore = n;
        if (n == std::trunc(n) && std::fabs(n) < 9.0e15)
            valore = qlonglong(n);
        s.sql = statementi.select + statementi.perNumero;
        for (qsizetype i = statementi.perNumero.count(QLatin1Char('?')); i > 0; --i)
            s.parametri << valore;
        return s;
    }
    if (!statementi.perDueParole.isEmpty()) {
        const QStringList parole = testo.simplified().split(QLatin1Char(' '));
        if (parole.size() == 2) {
            s.sql = statementi.select + statementi.perDueParole;
            const qsizetype segnaposti = statementi.perDueParole.count(QLatin1Char('?'));
            for (qsizetype i = 0; i < segnaposti; ++i)
                s.parametri << FUNZIONI::ModelloLike(
                    parole.at(i % 2), FUNZIONI::Corrispondenza::Inizio, statementi.jolly);
            return s;
        }
    }
    const QString modello =
        FUNZIONI::ModelloLike(testo, FUNZIONI::Corrispondenza::Inizio, statementi.jolly);
    s.sql = statementi.select + statementi.perTesto;
    for (qsizetype i = statementi.perTesto.count(QLatin1Char('?')); i > 0; --i)
        s.parametri << modello;
    return s;
}

ArchivioSchede::ArchivioSchede(QString tabella, QString campoChiave)
    : m_tabella(std::move(tabella))
    , m_campoChiave(std::move(campoChiave))
{
    // The names as the declaration spells them (and a table it does not hold is refused now).
    const Scheda s = Scheda::nuova(m_tabella, m_campoChiave);
    m_tabella = s.tabella();
    m_campoChiave = s.campoChiave();
}

Scheda ArchivioSchede::nuova() const
{
    return Scheda::nuova(m_tabella, m_campoChiave);
}

namespace {

// The first row `coda` gives, read into a row of `archivio`.
std::optional<Scheda> leggiRiga(db::Database &db, const ArchivioSchede &archivio,
                                const QString &coda, const QVariantList &parametri)
{
    Scheda s = archivio.nuova();
    // A row keyed by the archive's row number reads it beside its fields.
    const QString select = s.chiaveRowid() ? QStringLiteral("SELECT rowid AS rowid, * FROM ")
                                           : QStringLiteral("SELECT * FROM ");
    db::Statement st(db, select + q(archivio.tabella()) + coda, parametri);
    if (!st.next())
        return std::nullopt;
    QStringList campi;
    for (int i = 0; i < st.columnCount(); ++i)
        campi << st.columnName(i);
    s.carica(campi, st.row());
    s.setNuova(false);
    return s;
}

} // namespace

std::optional<Scheda> ArchivioSchede::leggi(db::Database &db, const QVariant &chiave) const
{
    if (chiave.isNull())
        return std::nullopt;
    return leggiRiga(db, *this,
                     QStringLiteral(" WHERE ") + q(m_campoChiave) + QStringLiteral(" = ? LIMIT 1"),
                     {chiave});
}

std::optional<Scheda> ArchivioSchede::primaRiga(db::Database &db) const
{
    return leggiRiga(db, *this,
                     QStringLiteral(" ORDER BY ") + q(m_campoChiave) + QStringLiteral(" LIMIT 1"),
                     {});
}

std::optional<qint64> ArchivioSchede::prossimoCodice(db::Database &db, QString *messaggio) const
{
    const qint64 massimo = comeNumero(db.scalar(QStringLiteral("SELECT MAX(") + q(m_campoChiave) +
                                                QStringLiteral(") FROM ") + q(m_tabella)));
    if (massimo >= CodiceMassimo) {
        if (messaggio)
            *messaggio = QStringLiteral("È stato raggiunto il codice più alto possibile (%1): "
                                        "non è possibile aggiungere altre schede.")
                             .arg(CodiceMassimo);
        return std::nullopt;
    }
    return std::max<qint64>(massimo, 0) + 1;
}

QString ErroreValore(const Scheda &scheda, const QString &campo, const QString &nome)
{
    const int i = scheda.posizione(campo);
    return i < 0 ? QString() : erroreValore(scheda, i, nome);
}

EsitoScheda ArchivioSchede::salva(db::Database &db, Scheda &scheda, const Opzioni &opzioni) const
{
    QString MsgErr;
    if (opzioni.controllo && !opzioni.controllo(scheda, MsgErr))
        return rifiuto(MsgErr, opzioni.iconaControllo);

    // What is written: every field set on a new row, the changed ones on a stored row. A new
    // row's fields are checked by position (a batch saves thousands of rows): a Null one (a key
    // still to be drawn) passes any check.
    const bool nuova = scheda.isNuova();
    const QStringList campi = nuova ? QStringList() : scheda.campiModificati();
    if (nuova) {
        for (qsizetype i = 0; i < scheda.numeroCampi(); ++i) {
            const QString errore = erroreValore(scheda, i);
            if (!errore.isEmpty())
                return rifiuto(errore, Messaggi::Icona::Esclamazione, scheda.nomeCampo(i));
        }
    } else {
        for (const QString &c : campi) {
            const QString errore = ErroreValore(scheda, c);
            if (!errore.isEmpty())
                return rifiuto(errore, Messaggi::Icona::Esclamazione, c);
        }
    }

    // The row is changed only once the write went through: a refusal keeps it as typed.
    Scheda scritta = scheda;
    EsitoScheda esito;
    try {
        // The save writes one statement (the INSERT or the UPDATE), which the engine applies
        // whole or not at all, after reads only. Inside a caller's write transaction the lock is
        // held already and a savepoint would add nothing but its cost, which a batch of many
        // rows (an import) pays at every row; outside one, the save's own transaction holds the
        // lock from the check of the key to the write.
        std::optional<db::Transaction> tx;
        if (!db.inWriteTransaction())
            tx.emplace(db, db::Database::TransactionMode::Immediate);
        // A row keyed by the archive's row number takes the number the archive gives it.
        if (nuova && !scritta.chiaveRowid()) {
            QVariant chiave = scritta.chiave();
            if (chiave.isNull()) {
                QString messaggio;
                const auto codice = prossimoCodice(db, &messaggio);
                if (!codice)
                    throw Rifiuto{rifiuto(messaggio, Messaggi::Icona::Critico, m_campoChiave)};
                scritta.imposta(m_campoChiave, *codice);
            } else if (!db.scalar(QStringLiteral("SELECT 1 FROM ") + q(m_tabella) +
                                      QStringLiteral(" WHERE ") + q(m_campoChiave) +
                                      QStringLiteral(" = ? LIMIT 1"),
                                  {chiave})
                            .isNull()) {
                // Another workstation stored this code since it was proposed.
                if (opzioni.codiceOccupato == CodiceOccupato::Rifiuta)
                    throw Rifiuto{rifiuto(opzioni.messaggioDuplicato, Messaggi::Icona::Critico,
                                          m_campoChiave)};
                QString messaggio;
                const auto codice = prossimoCodice(db, &messaggio);
                if (!codice)
                    throw Rifiuto{rifiuto(messaggio, Messaggi::Icona::Critico, m_campoChiave)};
                scritta.imposta(m_campoChiave, *codice);
                esito.avvisi << QStringLiteral("Il codice %1 è stato preso da un'altra postazione "
                                               "nel frattempo: la registrazione è avvenuta con il "
                                               "codice %2.")
                                    .arg(chiave.toString())
                                    .arg(*codice);
            }
        }

        if (opzioni.codiceSian && scritta.contiene(CampoSian) &&
            (nuova || campi.contains(CampoSian, Qt::CaseInsensitive))) {
            const qint64 sian = comeNumero(scritta.valore(CampoSian));
            if (sian != 0) {
                const QString titolare = titolareSian(
                    db, m_tabella, m_campoChiave, nuova ? QVariant() : scritta.chiaveLetta(), sian);
                if (!titolare.isEmpty()) {
                    if (nuova && !opzioni.sianProposto.isNull() &&
                        comeNumero(opzioni.sianProposto) == sian) {
                        const qint64 altro = prossimoSian(db);
                        scritta.imposta(CampoSian, altro);
                        esito.avvisi
                            << QStringLiteral("Il codice SIAN %1 è stato assegnato a un altro "
                                              "soggetto da un'altra postazione nel frattempo: è "
                                              "stato registrato il codice SIAN %2.")
                                   .arg(sian)
                                   .arg(altro);
                    } else {
                        throw Rifiuto{
                            rifiuto(QStringLiteral("Il codice SIAN %1 è già assegnato a un altro "
                                                   "soggetto (%2). Modificare e riprovare.")
                                        .arg(sian)
                                        .arg(titolare),
                                    Messaggi::Icona::Critico, CampoSian)};
                    }
                }
            }
        }

        if (nuova) {
            // The fields that hold a value, in the order of the declaration. The text is made
            // in one buffer: a batch (an import) stores thousands of rows this way.
            QString sql = QStringLiteral("INSERT INTO ") + q(m_tabella);
            sql.reserve(sql.size() + 32 * scritta.numeroCampi());
            QVariantList valori;
            valori.reserve(scritta.numeroCampi());
            for (qsizetype i = 0; i < scritta.numeroCampi(); ++i) {
                const QVariant &v = scritta.valoreCampo(i);
                if (v.isNull())
                    continue;
                sql += valori.isEmpty() ? QLatin1String(" (") : QLatin1String(", ");
                sql += scritta.nomeQuotato(i);
                valori << v;
            }
            if (valori.isEmpty()) {
                sql += QLatin1String(" DEFAULT VALUES");
            } else {
                sql += QLatin1String(") VALUES (?");
                for (qsizetype i = 1; i < valori.size(); ++i)
                    sql += QLatin1String(", ?");
                sql += QLatin1Char(')');
            }
            db.execute(sql, valori);
            if (scritta.chiaveRowid())
                scritta.imposta(m_campoChiave, db.lastInsertRowId());
        } else if (!campi.isEmpty()) {
            QStringList assegnazioni;
            QVariantList valori;
            for (const QString &c : std::as_const(campi)) {
                assegnazioni << q(c) + QStringLiteral(" = ?");
                valori << scritta.valore(c);
            }
            valori << scritta.chiaveLetta();
            const int righe =
                db.execute(QStringLiteral("UPDATE ") + q(m_tabella) + QStringLiteral(" SET ") +
                               assegnazioni.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                               q(m_campoChiave) + QStringLiteral(" = ?"),
                           valori);
            if (righe == 0)
                throw Rifiuto{rifiuto(
                    QStringLiteral("La scheda con codice %1 non è più in archivio: è stata "
                                   "eliminata da un'altra postazione. Le modifiche non sono "
                                   "state registrate.")
                        .arg(scritta.chiaveLetta().toString()),
                    Messaggi::Icona::Critico)};
        }
        if (tx)
            tx->commit();
    } catch (const Rifiuto &r) {
        return r.esito;
    } catch (const db::DbError &e) {
        return rifiuto(
            ErroriDatabase::Registra(e, QStringLiteral("ArchivioSchede"), QStringLiteral("salva")),
            Messaggi::Icona::Critico);
    }

    scritta.setNuova(false);
    scritta.segnaAllineata();
    scheda = scritta;
    esito.ok = true;
    esito.chiave = scheda.chiave();
    return esito;
}

EsitoEliminazione
ArchivioSchede::controllaRiferimenti(db::Database &db, const QVariant &chiave,
                                     const std::vector<Riferimento> &riferimenti) const
{
    EsitoEliminazione esito;
    QString proprio;
    const qint64 codice = comeNumero(chiave);
    for (const Riferimento &r : riferimenti) {
        // A table or field an older archive lacks names nothing.
        const QString tabella = db::Schema::actualTableName(db, r.tabella);
        if (tabella.isEmpty() || !db::Schema::fieldExists(db, tabella, r.campo))
            continue;
        QVariant valore = codice;
        if (r.tipo == Riferimento::Tipo::Testo || !r.prefisso.isEmpty())
            valore = r.prefisso + QString::number(codice);
        QString sql = QStringLiteral("SELECT 1 FROM ") + q(tabella) + QStringLiteral(" WHERE ") +
                      q(r.campo) + QStringLiteral(" = ?");
        if (!r.filtro.isEmpty())
            sql += QStringLiteral(" AND (") + r.filtro + QStringLiteral(")");
        if (db.scalar(sql + QStringLiteral(" LIMIT 1"), {valore}).isNull())
            continue;
        if (proprio.isEmpty() && !r.messaggioProprio.isEmpty())
            proprio = r.messaggioProprio;
        if (!esito.etichette.contains(r.etichetta))
            esito.etichette << r.etichetta;
    }
    esito.ok = esito.etichette.isEmpty();
    if (!esito.ok)
        esito.messaggio = proprio.isEmpty() ? MessaggioRiferimenti(esito.etichette) : proprio;
    return esito;
}

EsitoEliminazione ArchivioSchede::elimina(db::Database &db, const QVariant &chiave,
                                          const std::vector<Riferimento> &riferimenti) const
{
    try {
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        EsitoEliminazione esito = controllaRiferimenti(db, chiave, riferimenti);
        if (!esito.ok)
            return esito;
        db.execute(QStringLiteral("DELETE FROM ") + q(m_tabella) + QStringLiteral(" WHERE ") +
                       q(m_campoChiave) + QStringLiteral(" = ?"),
                   {chiave});
        tx.commit();
        return esito;
    } catch (const db::DbError &e) {
        EsitoEliminazione esito;
        esito.messaggio = ErroriDatabase::Registra(e, QStringLiteral("ArchivioSchede"),
                                                   QStringLiteral("elimina"));
        return esito;
    }
}
