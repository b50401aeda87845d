/*
 * Reads, checks, corrects and deletes the stored rows of "DDT Vendita Olio", with their tank draws
 * in DDTVenditaOlioPosture. A correction goes through controlla, which tests the typed values
 * first, then compares them with the stored row and ends in controllaCarichi. registraCorrezione
 * then hands the number or date to Progressivi, and its longer form repeats the tank check just
 * before writing. Draws and deletes open their own transaction, and a return before the commit
 * undoes what was done. Refusals travel as message text, where an empty string means no objection.
 */
#include "trade/ArchivioDDTVenditaOlio.h"

#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "tanks/ElencoPosture.h"
#include "trade/CausaliOlio.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/TipiOlio.h"

#include <cmath>
#include <map>

namespace ArchivioDDTVenditaOlio {

namespace {

// Corrections and deletes both take the series from here, so a number is freed in the same series
// it was carried into.
Progressivi::Serie serieArchivio(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::DDT, DDTVenditaOlio::Tabella);
}

// A date column may come back as a date or as text. For text the first ten characters are read, so
// "2024-03-05T08:30:00" gives 5 March 2024; text that doesn't parse gives an invalid QDate, which
// eliminazione tests before it frees a number.
QDate dataDi(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Infinities and NaN count as unreadable. A NaN would otherwise pass the "<= 0" test in controlla,
// since comparisons with NaN are false.
std::optional<double> numeroDi(const QString &testo)
{
    const auto n = Formato::leggiNumero(testo);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    return n;
}

} // namespace

std::vector<qint64> elenco(db::Database &db)
{
    std::vector<qint64> ids;
    auto st = db.query(QStringLiteral("SELECT ID FROM \"DDT Vendita Olio\" WHERE ID IS NOT NULL"
                                      " ORDER BY Data, NDDT"));
    while (st.next())
        ids.push_back(st.value(0).toLongLong());
    return ids;
}

// Several documents can match one number; the earliest by date wins, and ID settles a tie.
std::optional<qint64> perNumero(db::Database &db, qint64 numero)
{
    const QVariant id =
        db.scalar(QStringLiteral("SELECT ID FROM \"DDT Vendita Olio\" WHERE NDDT = ?"
                                 " AND ID IS NOT NULL ORDER BY Data, NDDT, ID"
                                 " LIMIT 1"),
                  {numero});
    if (id.isNull())
        return std::nullopt;
    return id.toLongLong();
}

Lista lista(db::Database &db)
{
    Lista l;
    // The query is only handed over as text, not run here. The LEFT JOIN keeps documents whose
    // buyer isn't found, and the COALESCEs matter because in SQL joining text to NULL makes the
    // whole buyer column NULL.
    l.sql = QStringLiteral(
        "SELECT d.NDDT AS \"N°DDT\", d.Data AS Data, d.CausaleScarico AS CausaleScarico, "
        "COALESCE(CAST(c.Codice AS TEXT), '') || ' ' || COALESCE(c.RagioneS, '') AS "
        "Acquirente, d.Descrizione AS Descrizione, d.Quantita AS Quantita, d.Annotazioni AS "
        "Annotazioni FROM \"DDT Vendita Olio\" d LEFT JOIN \"Clienti Esterni\" c "
        "ON CAST(d.IdClienteEsterno AS INTEGER) = c.Codice ORDER BY d.Data, d.NDDT");
    auto st = db.query(QStringLiteral("SELECT COUNT(*), SUM(Quantita) FROM \"DDT Vendita Olio\""));
    st.next();
    // One entry per column from the left: the label under the number, the count under the date,
    // three blanks, then the sum under Quantita. Reordering the query's columns means reordering
    // these. SUM over no rows is NULL, shown as "0".
    l.piedi = {QStringLiteral("Tot Doc :"),
               QString::number(st.value(0).toLongLong()),
               {},
               {},
               {},
               st.value(1).isNull() ? QStringLiteral("0")
                                    : Formato::testoNumero(st.value(1).toDouble())};
    return l;
}

// The inner join demands that the invoice row exists: a document whose IDFattura names a deleted
// invoice gives nothing, just like one with no invoice.
std::optional<QString> fatturaCollegata(db::Database &db, qint64 id)
{
    auto st = db.query(QStringLiteral("SELECT f.NFattura, f.Data FROM \"DDT Vendita Olio\" d"
                                      " JOIN FattureVenditaOlio f ON f.ID = d.IDFattura"
                                      " WHERE d.ID = ?"),
                       {id});
    if (!st.next())
        return std::nullopt;
    return QStringLiteral("n. %1 del %2")
        .arg(st.value(0).toString(), dataDi(st.value(1)).toString(QStringLiteral("dd/MM/yyyy")));
}

QString controlla(db::Database &db, qint64 id, const Correzione &c)
{
    bool ok = false;
    // Empty text or "12a" clears ok and is refused. The upper bound is the numbering's own limit,
    // so an oversized number stops here.
    const qint64 numero = c.numero.trimmed().toLongLong(&ok);
    if (!ok || numero < 1 || numero > Progressivi::NumeroMassimo)
        return QStringLiteral("N° DDT non valido!");
    const QDate data = QDate::fromString(c.data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!data.isValid())
        return QStringLiteral("Data non valida!");
    // Trimmed and put in upper case so that case and stray blanks neither fail the lookup nor
    // count as a change against the stored reason below.
    const QString causale = c.causaleScarico.trimmed().toUpper();
    if (!CausaliOlio::causaleScarico(causale))
        return QStringLiteral("Causale specificata non valida, fare clic sul pulsante a fianco per "
                              "selezionare le causali possibili");
    const auto quantita = numeroDi(c.quantita);
    if (!quantita || *quantita <= 0)
        return QStringLiteral("Quantità da scaricare non valida");
    if (CategorieOlio::Indice(TipiOlio::offerti(db, GLOBALI::ModoSansificio()), c.tipoOlio) < 0)
        return DDTVenditaOlio::MessaggioTipoOlio;
    if (!c.posturaDestinazione.trimmed().isEmpty()) {
        // ok is used again here; text that isn't a whole number is refused without asking the
        // database.
        const qint64 postura = c.posturaDestinazione.trimmed().toLongLong(&ok);
        if (!ok || db.scalar(QStringLiteral("SELECT COUNT(*) FROM Posture WHERE ID = ?"), {postura})
                           .toLongLong() == 0)
            return QStringLiteral("La postura di destinazione indicata non esiste: indicarne una "
                                  "esistente o lasciare la casella vuota.");
    }

    auto st =
        db.query(QStringLiteral("SELECT NDDT, Data, CausaleScarico, TipoOlio, TipoOlive,"
                                " Quantita, Fatturato FROM \"DDT Vendita Olio\" WHERE ID = ?"),
                 {id});
    if (!st.next())
        return {};
    const bool eraFatturato = st.value(6).toLongLong() != 0;
    const auto fattura = fatturaCollegata(db, id);
    if (eraFatturato) {
        // Quantities are compared with a tolerance of 1e-9 because they are doubles. The
        // destination tank is left out of the comparison, so an invoiced document may still change
        // it, subject to controllaCarichi.
        const bool cambiato = st.value(0).toLongLong() != numero || dataDi(st.value(1)) != data ||
                              st.value(2).toString().trimmed().toUpper() != causale ||
                              st.value(3).toLongLong() != c.tipoOlio ||
                              st.value(4).toLongLong() != c.tipoOlive ||
                              std::fabs(st.value(5).toDouble() - *quantita) > 1e-9;
        if (cambiato)
            return fattura ? QStringLiteral("Documento già fatturato con la fattura %1: non "
                                            "modificabile.")
                                 .arg(*fattura)
                           : MessaggioFatturato;
    }
    // Works in both directions: with a linked invoice the mark can be neither cleared nor set. A
    // marked document without a stored invoice may lose its mark, provided the values compared
    // above are unchanged.
    if (eraFatturato != c.fatturato && fattura)
        return QStringLiteral("Il segno Fatturato non si può cambiare: il documento è nella "
                              "fattura %1.")
            .arg(*fattura);
    const QString destinazione = c.posturaDestinazione.trimmed();
    // An empty box becomes a null QVariant, which controllaCarichi reads as tank 0, meaning none.
    return controllaCarichi(db, id,
                            destinazione.isEmpty() ? QVariant() : QVariant(destinazione.toLongLong()),
                            *quantita);
}

QString controllaCarichi(db::Database &db, qint64 id, const QVariant &posturaDestinazione,
                         double quantita)
{
    // Kilograms each tank loses: what the stored document put in its destination tank less
    // what the corrected one puts there.
    std::map<qint32, double> tolti;
    auto st = db.query(QStringLiteral("SELECT IDPosturaDest, Quantita FROM \"DDT Vendita Olio\" "
                                      "WHERE ID = ?"),
                       {id});
    // Example: the stored document put 500 kg in tank 3. Corrected to 300 kg in the same tank, the
    // entry ends at 500 - 300 = 200 kg lost. Moved to tank 4 with 300 kg, tank 3 loses 500 and
    // tank 4 gets -300, a gain.
    if (st.next() && st.value(0).toLongLong() > 0)
        tolti[qint32(st.value(0).toLongLong())] += st.value(1).toDouble();
    if (posturaDestinazione.toLongLong() > 0)
        tolti[qint32(posturaDestinazione.toLongLong())] -= quantita;
    return ElencoPosture::ControllaCarichiTolti(db, tolti);
}

Progressivi::Esito registraCorrezione(db::Database &db, const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi)
{
    return Progressivi::correggi(db, serieArchivio(db), correzione, scrivi);
}

Progressivi::Esito registraCorrezione(db::Database &db, qint64 id,
                                      const QVariant &posturaDestinazione, double quantita,
                                      const Progressivi::Correzione &correzione,
                                      const std::function<void(qint32)> &scrivi)
{
    // The load check comes before the numbering, so on a refusal scrivi isn't called and the
    // series isn't touched. The refusal is wrapped as an Escluso outcome, letting callers handle
    // it like one from Progressivi.
    if (QString rifiuto = controllaCarichi(db, id, posturaDestinazione, quantita);
        !rifiuto.isEmpty()) {
        Progressivi::Esito e;
        e.stato = Progressivi::Esito::Stato::Escluso;
        e.motivo = rifiuto;
        return e;
    }
    return registraCorrezione(db, correzione, scrivi);
}

qint64 daPrelevare(db::Database &db, qint64 id, const QString &quantita)
{
    // Unreadable text counts as 0 kg. With "120,5" typed and 50 kg drawn, 120.5 rounds to 120 and
    // 70 is returned; the result goes negative when the draws exceed the typed quantity. With no
    // draws the SUM is NULL and reads as 0.
    const qint64 kg = qint64(Formato::arrotonda(numeroDi(quantita).value_or(0), 0));
    const qint64 prelevato =
        db.scalar(QStringLiteral("SELECT SUM(Quantita) FROM DDTVenditaOlioPosture WHERE IDDDT = ?"),
                  {id})
            .toLongLong();
    return kg - prelevato;
}

QString aggiungiPrelievo(db::Database &db, qint64 id, qint32 idPostura, qint32 quantita,
                         const QString &lotto)
{
    if (quantita <= 0)
        return QStringLiteral("Quantità da scaricare non valida");
    // Opened before the stock check, so that the check and the insert belong to the same
    // transaction; a refusal leaves through the destructor without a commit.
    db::Transaction tx(db);
    if (const QString m = ElencoPosture::ControllaScaricoProprio(db, idPostura, double(quantita));
        !m.isEmpty())
        return m;
    db.execute(QStringLiteral("INSERT INTO DDTVenditaOlioPosture (ID, IDDDT, IDPostura, Quantita,"
                              " IDLotto, Lotto) VALUES (?, ?, ?, ?, NULL, ?)"),
               {DatabaseUtil::GetNuovoID(tx, QStringLiteral("DDTVenditaOlioPosture"),
                                         QStringLiteral("ID")),
                id, idPostura, quantita, lotto});
    tx.commit();
    return {};
}

// Runs as a single statement with no transaction or stock check of its own. An ID that isn't there
// deletes nothing and isn't reported.
void eliminaPrelievo(db::Database &db, qint64 idRiga)
{
    db.execute(QStringLiteral("DELETE FROM DDTVenditaOlioPosture WHERE ID = ?"), {idRiga});
}

namespace {

// The delete, committed only when `scrivi`: without it the transaction is rolled back, and the
// answer says what a delete would do now.
EsitoEliminazione eliminazione(db::Database &db, qint64 id, QString *rifiuto, bool scrivi)
{
    db::Transaction tx(db);
    QDate data;
    qint64 numero = 0;
    std::vector<qint32> posture;
    {
        // The block closes the read before the deletes start, and copies out date, number and
        // tank, which are needed once the row is gone. The list of tanks ends up with one entry or
        // none.
        auto st = db.query(QStringLiteral("SELECT Data, NDDT, Fatturato, IDPosturaDest FROM "
                                          "\"DDT Vendita Olio\" WHERE ID = ?"),
                           {id});
        if (!st.next())
            return EsitoEliminazione::Mancante;
        if (st.value(2).toLongLong() != 0)
            return EsitoEliminazione::Fatturato;
        data = dataDi(st.value(0));
        numero = st.value(1).toLongLong();
        if (st.value(3).toLongLong() > 0)
            posture.push_back(qint32(st.value(3).toLongLong()));
    }
    // The tank a packaging document loaded gives its oil back: it may have been drawn meanwhile.
    const auto prima = ElencoPosture::LeggiConti(db, posture);
    db.execute(QStringLiteral("DELETE FROM DDTVenditaOlioPosture WHERE IDDDT = ?"), {id});
    db.execute(QStringLiteral("DELETE FROM \"DDT Vendita Olio\" WHERE ID = ?"), {id});
    // A row without a positive number or a readable date has no place in the series to give back,
    // so it is deleted without touching the numbering.
    if (numero > 0 && data.isValid())
        Progressivi::libera(db, serieArchivio(db), data, qint32(numero));
    // Checked after the deletes, against the accounts read before them, so the tank is judged as
    // it would really stand. Returning here drops the transaction, which restores the document,
    // its draws and its number.
    if (const QString m = ElencoPosture::ControllaDopo(db, prima, true); !m.isEmpty()) {
        if (rifiuto)
            *rifiuto = m;
        return EsitoEliminazione::Giacenza;
    }
    if (scrivi)
        tx.commit();
    // For a trial run this means the delete would succeed, not that it happened.
    return EsitoEliminazione::Eliminato;
}

} // namespace

EsitoEliminazione elimina(db::Database &db, qint64 id, QString *rifiuto)
{
    return eliminazione(db, id, rifiuto, true);
}

// The answer can go stale while the user decides; elimina repeats the same checks in its own
// transaction, so its result must be read too.
EsitoEliminazione provaEliminazione(db::Database &db, qint64 id, QString *rifiuto)
{
    return eliminazione(db, id, rifiuto, false);
}

} // namespace ArchivioDDTVenditaOlio
