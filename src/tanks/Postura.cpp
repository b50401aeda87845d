/*
 * Reads and stores the tanks of the Posture table and tells which oil categories the installation
 * offers. Leggi turns a row into the texts of the window, and Salva goes the other way. Salva
 * checks the typed values first; the checks that another workstation could upset run inside the
 * transaction that also writes the row. Nothing here speaks to the user: a refusal goes back to
 * the caller as a message, and an empty text from a check means no objection.
 */
#include "tanks/Postura.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/ElencoPosture.h"

#include <QRegularExpression>
#include <limits>

namespace Postura {

namespace {

// Null gives an empty text, so that a figure never entered stays distinct from a stored 0.
QString testoNumero(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

QString testoData(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Takes only the yyyy-MM-dd part, so a stored time is ignored; a date that cannot be read
    // shows as an empty box.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? Formato::data(d) : QString();
}

// A whole number above 0 that fits in 32 bits, as typed ("007" is 7).
std::optional<qint32> idValido(const QString &testo)
{
    // Digits only, so a sign is refused here, though NumeroPostura accepts one. Ten digits always
    // fit in 64 bits, which lets the range test below do the rest: 2147483647 passes, 2147483648
    // does not.
    static const QRegularExpression cifre(QStringLiteral("^\\d{1,10}$"));
    const QString t = testo.trimmed();
    if (!cifre.match(t).hasMatch())
        return std::nullopt;
    const qint64 v = t.toLongLong();
    if (v <= 0 || v > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(v);
}

bool esiste(db::Database &db, qint32 id)
{
    // The query yields 1 or no row at all, so a Null answer means that no tank has this ID.
    return !db.scalar(QStringLiteral("SELECT 1 FROM Posture WHERE ID = ? LIMIT 1"), {id}).isNull();
}

EsitoSalvataggio rifiuto(const QString &messaggio)
{
    EsitoSalvataggio e;
    e.messaggio = messaggio;
    return e;
}

// Given both when a tank already has the number and when documents still name it.
const QString Duplicato = QStringLiteral("ID Postura già esistente");

} // namespace

std::optional<DatiPostura> Leggi(db::Database &db, qint32 id)
{
    // The values are read below by position, so a column added to this list must go at its end or
    // shift the indexes that follow.
    db::Statement st = db.query(
        QStringLiteral("SELECT ID, Descrizione, Capacita, TipoOlio, IDTipoOlio, IDOrigine,"
                       " Confezionato, MF, PSF, bio, TrasmessaSian, EsistenzaI, DataEsistenzaI,"
                       " CodiceFornitoreAffittuario, CodiceFornitoreDeposito, DataFineContratto"
                       " FROM Posture WHERE ID = ? LIMIT 1"),
        {id});
    if (!st.next())
        return std::nullopt;
    DatiPostura d;
    d.ID = QString::number(st.value(0).toLongLong());
    d.Descrizione = FUNZIONI::TestoNonNullo(st.value(1));
    d.Capacita = testoNumero(st.value(2));
    d.TipoOlio = FUNZIONI::TestoNonNullo(st.value(3));
    // A Null category becomes the number 0, not a Null QVariant, so Salva will put it through
    // offerta like any other.
    d.IDTipoOlio = st.value(4).isNull() ? 0 : st.value(4).toInt();
    d.IDOrigine = st.value(5).isNull() ? 0 : st.value(5).toInt();
    d.Confezionato = st.value(6).toLongLong() != 0;
    d.MF = st.value(7).toLongLong() != 0;
    d.PSF = st.value(8).toLongLong() != 0;
    d.bio = st.value(9).toLongLong() != 0;
    d.TrasmessaSian = st.value(10).toLongLong() != 0;
    // A Null opening stock reads "0", while a Null capacity above reads as an empty box.
    d.EsistenzaI = st.value(11).isNull() ? QStringLiteral("0") : testoNumero(st.value(11));
    d.DataEsistenzaI = testoData(st.value(12));
    d.CodiceFornitoreAffittuario = FUNZIONI::TestoNonNullo(st.value(13));
    d.CodiceFornitoreDeposito = FUNZIONI::TestoNonNullo(st.value(14));
    d.DataFineContratto = testoData(st.value(15));
    return d;
}

std::vector<Categoria> Categorie(db::Database &db, bool sansificio)
{
    std::vector<Categoria> c;
    // The mode picks which flag column decides; a category with both flags set is offered in
    // either mode.
    db::Statement st = db.query(
        sansificio
            ? QStringLiteral("SELECT Id, Descrizione FROM CategorieOlio WHERE Sansificio <> 0"
                             " ORDER BY Id")
            : QStringLiteral("SELECT Id, Descrizione FROM CategorieOlio WHERE Frantoio <> 0"
                             " ORDER BY Id"));
    while (st.next())
        c.push_back({st.value(0).toInt(), FUNZIONI::TestoNonNullo(st.value(1))});
    return c;
}

bool offerta(db::Database &db, const QVariant &id)
{
    bool ok = false;
    const qint64 cercata = id.toLongLong(&ok);
    // A text that is no whole number, an empty one included, counts as not offered without a
    // query.
    if (!ok || id.toString().trimmed().isEmpty())
        return false;
    // The list is read anew at each call and depends on the installation's mode, so the same ID
    // can be offered in one mode and refused in the other.
    for (const Categoria &c : Categorie(db, GLOBALI::ModoSansificio()))
        if (c.Id == cercata)
            return true;
    return false;
}

namespace {

QString tipoFreddo(bool mf, bool psf)
{
    // With both flags set the first one wins, and the text names only cold extraction.
    if (mf)
        return QStringLiteral("estratto a freddo");
    if (psf)
        return QStringLiteral("di prima spremitura a freddo");
    return QStringLiteral("non estratto a freddo");
}

} // namespace

QString controllaFreddo(db::Database &db, qint32 id, const DatiPostura &dati)
{
    bool mf = false, psf = false;
    QString descrizione;
    {
        // The inner block closes the statement before the content of the tank is calculated.
        auto st =
            db.query(QStringLiteral("SELECT MF, PSF, Descrizione FROM Posture WHERE ID = ?"), {id});
        if (!st.next())
            return {}; // a tank deleted meanwhile is written anew, empty
        mf = st.value(0).toLongLong() != 0;
        psf = st.value(1).toLongLong() != 0;
        descrizione = FUNZIONI::TestoNonNullo(st.value(2)).trimmed();
    }
    // Compares with the stored flags, so a save that leaves both as they were skips the
    // calculation, however full the tank is.
    if (mf == dati.MF && psf == dati.PSF)
        return {};
    qint64 contenuto = 0;
    try {
        contenuto = ContenutoPostura::CalcolaCapacitaResidua(db, id).Contenuto();
    } catch (const ErroreContenutoPostura &) {
        return {};
    }
    // An empty tank may change its flags freely, and so may one whose calculated content is below
    // 0.
    if (contenuto <= 0)
        return {};
    // Gives "5 (Nord)" for tank 5 named Nord, or just "5" without a name. The number is filled in
    // first, so a percent sign in the name is not taken for a placeholder.
    const QString nome = descrizione.isEmpty() ? QString::number(id)
                                               : QStringLiteral("%1 (%2)").arg(id).arg(descrizione);
    // The three texts go in through a single arg call, which does not search the inserted text
    // again: a tank name containing "%2" stays as it is. The flags named are the stored ones,
    // which describe the oil now in the tank.
    return QStringLiteral("La postura %1 contiene %2 kg di olio %3: \"Estratto a Freddo\" e "
                          "\"Prima Spremitura a Freddo\" si possono cambiare solo a postura vuota.")
        .arg(nome, Formato::testoNumero(double(contenuto)), tipoFreddo(mf, psf));
}

EsitoSalvataggio Salva(db::Database &db, const DatiPostura &dati, bool nuova)
{
    if (dati.ID.trimmed().isEmpty())
        return rifiuto(QStringLiteral("Inserire un ID per la postura"));
    // Parsed early for the duplicate test, but an invalid number is reported only after the name,
    // oil type, category and capacity have been checked.
    const std::optional<qint32> id = idValido(dati.ID);
    // An early answer for the user; the same test is repeated inside the transaction, where it
    // counts.
    if (nuova && id && esiste(db, *id))
        return rifiuto(Duplicato);
    if (dati.Descrizione.trimmed().isEmpty())
        return rifiuto(QStringLiteral("Inserire descrizione"));
    if (dati.TipoOlio.trimmed().isEmpty())
        return rifiuto(QStringLiteral("Inserire tipo olio"));
    // A Null category is accepted and stored as Null; only a given one must be among those
    // offered.
    if (!dati.IDTipoOlio.isNull() && !offerta(db, dati.IDTipoOlio))
        return rifiuto(CategoriaNonOfferta);
    if (!FUNZIONI::CampoValido(dati.Capacita, -1))
        return rifiuto(QStringLiteral("Inserire Capacità della postura"));
    if (!id)
        return rifiuto(QStringLiteral("ID non valido"));
    // The opening stock may be left empty; only a typed one has to be valid.
    if (!dati.EsistenzaI.trimmed().isEmpty() && !FUNZIONI::CampoValido(dati.EsistenzaI, -1))
        return rifiuto(QStringLiteral("Esistenza iniziale non valida"));

    // One list serves both statements below. Their columns must keep this order, with the ID last,
    // since it closes the WHERE of the UPDATE and the column list of the INSERT. A new column has
    // to be added in all three places.
    const QVariantList valori = {
        dati.TipoOlio,
        dati.IDTipoOlio.isNull() ? QVariant() : QVariant(dati.IDTipoOlio.toInt()),
        dati.Descrizione,
        dati.IDOrigine,
        dati.Confezionato,
        dati.PSF,
        dati.MF,
        dati.bio,
        dati.TrasmessaSian,
        FUNZIONI::ValoreNumerico(QVariant(dati.Capacita)),
        FUNZIONI::ValoreNumerico(QVariant(dati.EsistenzaI)),
        FUNZIONI::DataSQL(dati.DataEsistenzaI),
        FUNZIONI::DataSQL(dati.DataFineContratto),
        dati.CodiceFornitoreAffittuario,
        dati.CodiceFornitoreDeposito,
        *id,
    };
    // Immediate takes the write lock at the start, so what the checks below read cannot be changed
    // by another writer before the commit. Each refusal from here on returns without committing.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    // A new tank's number must be free now: not taken by another workstation since the window
    // opened, and named by no document (a tank deleted and re-made would adopt its movements).
    if (nuova && (esiste(db, *id) || ElencoPosture::IDNominato(db, *id)))
        return rifiuto(Duplicato);
    if (!nuova) {
        const QString m = controllaFreddo(db, *id, dati);
        if (!m.isEmpty())
            return rifiuto(m);
        // A lower opening stock takes oil out of the tank: refused when later documents
        // already drew it, as another workstation may have done since the window opened.
        const QVariant esistenza =
            db.scalar(QStringLiteral("SELECT EsistenzaI FROM Posture WHERE ID = ?"), {*id});
        // Positive when the opening stock goes down. From 500 to 300 it is 200, and those 200 kg
        // must still be in the tank; from 500 to 600 it is -100 and no check is needed.
        const double tolti = FUNZIONI::ValoreNumerico(esistenza) -
                             FUNZIONI::ValoreNumerico(QVariant(dati.EsistenzaI));
        if (tolti > 0) {
            const QString mancanza = ElencoPosture::ControllaCarichiTolti(db, {{*id, tolti}});
            if (!mancanza.isEmpty())
                return rifiuto(mancanza);
        }
    }
    // A new tank skips the UPDATE and counts as 0 rows, which leads to the INSERT.
    const int scritte =
        nuova ? 0
              : db.execute(QStringLiteral("UPDATE Posture SET TipoOlio = ?, IDTipoOlio = ?,"
                                          " Descrizione = ?, IDOrigine = ?, Confezionato = ?,"
                                          " PSF = ?, MF = ?, bio = ?, TrasmessaSian = ?,"
                                          " Capacita = ?, EsistenzaI = ?, DataEsistenzaI = ?,"
                                          " DataFineContratto = ?,"
                                          " CodiceFornitoreAffittuario = ?,"
                                          " CodiceFornitoreDeposito = ? WHERE ID = ?"),
                           valori);
    // Also reached when an existing tank was deleted while its window was open: the UPDATE finds
    // no row, and the tank is inserted again under its old number.
    if (scritte == 0)
        db.execute(QStringLiteral("INSERT INTO Posture (TipoOlio, IDTipoOlio, Descrizione,"
                                  " IDOrigine, Confezionato, PSF, MF, bio, TrasmessaSian, Capacita,"
                                  " EsistenzaI, DataEsistenzaI, DataFineContratto,"
                                  " CodiceFornitoreAffittuario, CodiceFornitoreDeposito, ID)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valori);
    tx.commit();
    EsitoSalvataggio e;
    e.ok = true;
    e.id = *id;
    return e;
}

} // namespace Postura
