/*
 * Reads, saves and deletes the rows of TrasferimentoOlio, weighing each change against the stock
 * of the tanks it touches. Salva turns the boxes' texts into a Valori and then takes one of two
 * paths: a category change rewrites the tank's own row, while the other reasons have their tanks
 * and stock checked. Both paths hand the row to scrivi inside a transaction, and nothing lasts
 * unless that transaction reaches its commit. Elimina and ProvaElimina share one routine that
 * deletes, checks the tanks and then keeps or drops the result.
 */
#include "tanks/OperazioniPosture.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Limiti.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/ElencoPosture.h"
#include "tanks/Postura.h"

#include <limits>

namespace OperazioniPosture {

namespace {

const QString Torchivar = QStringLiteral("Torchivar");

// Salva calls this before it opens a transaction or after that has ended, so that no open
// transaction waits for the user to close the box.
void avvisa(Messaggi &messaggi, const QString &testo,
            Messaggi::Icona icona = Messaggi::Icona::Nessuna)
{
    Messaggi::Messaggio m;
    m.testo = testo;
    m.titolo = Torchivar;
    m.icona = icona;
    messaggi.mostra(m);
}

// The unload of an operation against its tank's stock, read inside the store's transaction: a
// changed operation's stored unload from the same tank is given back first.
QString controllaGiacenza(db::Database &db, const Operazione &op, qint32 idPostura, double kg)
{
    // A negative entry counts as oil given back. If the stored operation took 300 kg from this
    // tank and the new figure is 400, the entry is -300 and only the 100 kg of difference have to
    // be found in the stock.
    PrelieviInSospeso restituito;
    if (op.ID) {
        auto st = db.query(QStringLiteral("SELECT IDPosturaS, Quantita, Causale FROM "
                                          "TrasferimentoOlio WHERE ID = ?"),
                           {*op.ID});
        // Nothing is given back when the row is gone, when the stored unload was from another
        // tank, or when it was a category change, which took no oil out.
        if (st.next() && !st.value(0).isNull() && st.value(0).toLongLong() == idPostura &&
            st.value(2).toString() != Causali().at(CambioCategoria))
            restituito[idPostura] = -qint64(Formato::arrotonda(st.value(1).toDouble(), 0));
    }
    return ElencoPosture::ControllaScaricoProprio(db, idPostura, kg, restituito);
}

// Reads by position, so the order here must follow the column list in cercaPerID. The category
// stays a QVariant because Salva has to tell a Null one from 0.
PosturaOperazione leggiPostura(db::Statement &st)
{
    PosturaOperazione p;
    p.ID = qint32(st.value(0).toLongLong());
    p.Descrizione = FUNZIONI::TestoNonNullo(st.value(1));
    p.TipoOlio = FUNZIONI::TestoNonNullo(st.value(2));
    p.IDTipoOlio = st.value(3);
    p.Giacenza = FUNZIONI::ValoreNumerico(st.value(4));
    p.Confezionato = st.value(5).toLongLong() != 0;
    p.bio = st.value(6).toLongLong() != 0;
    return p;
}

std::optional<PosturaOperazione> cercaPerID(db::Database &db, qint32 id)
{
    db::Statement st(db,
                     QStringLiteral("SELECT ID, Descrizione, TipoOlio, IDTipoOlio, Giacenza, "
                                    "Confezionato, bio FROM Posture WHERE ID = ?"),
                     {id});
    if (!st.next())
        return std::nullopt;
    return leggiPostura(st);
}

// The two tank boxes name the same tank: as numbers when both are numbers, else as texts.
bool stessaPostura(const QString &s, const QString &c)
{
    // "5" and "05" are equal, and so are an empty box and "0", since both read as 0. "5" and "abc"
    // fall to the text comparison and differ.
    const auto ns = NumeroPostura(s);
    const auto nc = NumeroPostura(c);
    if (ns && nc)
        return *ns == *nc;
    return s.trimmed() == c.trimmed();
}

// The fields every save writes, beside those that depend on the reason.
struct Valori
{
    QVariant Data;
    // Stays 0 when the quantity box is empty.
    double Quantita = 0;
    qint32 IDPosturaS = 0;
    // Stays 0 for every reason but a transfer, as no other one loads a tank.
    qint32 IDPosturaC = 0;
    QString Causale;
    QString Lotto;
    // Left out of the write while invalid (null QVariant() with no type): the stored value
    // stays. A Null category is written as QVariant of its type.
    QVariant VecchioTipoOlio;
    // Holds the chosen category in a category change, and the load tank's category in a transfer
    // whose load tank is new or changed.
    QVariant NuovoTipoOlio;
    // 1 when the load tank is marked bio, else 0; set only together with a new or changed load
    // tank.
    QVariant TipoOlive;
};

// Writes the operation inside `tx`: a new one takes its ID here. Nothing when a changed
// operation is no longer there.
std::optional<qint32> scrivi(db::Transaction &tx, const Operazione &op, const Valori &v,
                             const QTime &ora)
{
    db::Database &db = tx.database();
    if (!op.ID) {
        // The number is taken in the same transaction that inserts the row, so no other writer can
        // be given it in between.
        const qint32 id =
            DatabaseUtil::GetNuovoID(tx, QStringLiteral("TrasferimentoOlio"), QStringLiteral("ID"));
        // A new row has no stored value to keep, so a field left invalid goes in as Null here,
        // where the UPDATE below would skip it.
        db.execute(QStringLiteral("INSERT INTO TrasferimentoOlio (ID, Data, Ora, Quantita, "
                                  "IDPosturaS, IDPosturaC, Causale, Lotto, VecchioTipoOlio, "
                                  "NuovoTipoOlio, TipoOlive) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                  "?)"),
                   {id, v.Data, ora.toString(QStringLiteral("HH:mm:ss")), v.Quantita, v.IDPosturaS,
                    v.IDPosturaC, v.Causale, v.Lotto,
                    v.VecchioTipoOlio.isValid() ? v.VecchioTipoOlio : QVariant(),
                    v.NuovoTipoOlio.isValid() ? v.NuovoTipoOlio : QVariant(),
                    v.TipoOlive.isValid() ? v.TipoOlive : QVariant()});
        return id;
    }
    // Ora is not among the columns: a changed operation keeps its first time, and with it its
    // place among the operations of the same day.
    QString sql = QStringLiteral("UPDATE TrasferimentoOlio SET Data = ?, Quantita = ?, "
                                 "IDPosturaS = ?, IDPosturaC = ?, Causale = ?, Lotto = ?");
    QVariantList parametri{v.Data, v.Quantita, v.IDPosturaS, v.IDPosturaC, v.Causale, v.Lotto};
    // Adds the column and its value in one step, so that the question marks and the parameters
    // stay in the same order. The column names are literals from the calls below; only the values
    // are bound.
    const auto aggiungi = [&](const char *campo, const QVariant &valore) {
        if (!valore.isValid())
            return;
        sql += QStringLiteral(", %1 = ?").arg(QLatin1String(campo));
        parametri << valore;
    };
    aggiungi("VecchioTipoOlio", v.VecchioTipoOlio);
    aggiungi("NuovoTipoOlio", v.NuovoTipoOlio);
    aggiungi("TipoOlive", v.TipoOlive);
    sql += QStringLiteral(" WHERE ID = ?");
    // The ID must be appended last, after the optional fields, because its question mark closes
    // the statement.
    parametri << *op.ID;
    // No row matched, so the operation was deleted after it was read. The caller must then leave
    // its transaction uncommitted.
    if (db.execute(sql, parametri) == 0)
        return std::nullopt;
    return *op.ID;
}

// Salva compares its refusal with this text to choose the icon and the state Scomparsa, so every
// place that reports a vanished operation must use this constant.
const QString NonPiuPresente = QStringLiteral("Operazione non più presente in archivio");

} // namespace

const QStringList &Causali()
{
    // The order must match the enum Causale, whose values index this list. The texts are also what
    // the rows store: a reworded one would no longer match the operations already saved.
    static const QStringList causali{
        QStringLiteral("Trasferimento"), QStringLiteral("Perdite o cali di olio"),
        QStringLiteral("Separazione Morchie"), QStringLiteral("Cambio Categoria"),
        QStringLiteral("Conversione Olio in Lampante")};
    return causali;
}

int PosizioneCausale(const QString &testo)
{
    // The match is exact, case included: "Cambio Categoria" gives 3, "cambio categoria" gives -1.
    return int(Causali().indexOf(testo));
}

std::optional<qint32> NumeroPostura(const QString &testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    // Read as 64 bits first, so that a number too large for an ID is refused instead of cut:
    // "3000000000" parses but fails the range test, while " 007 " gives 7.
    const qlonglong n = t.toLongLong(&ok, 10);
    if (!ok || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(n);
}

std::optional<PosturaOperazione> CercaPostura(db::Database &db, const QString &testo)
{
    // An empty box becomes 0 and is looked up as tank 0, so it finds nothing unless such a tank
    // exists.
    const auto numero = NumeroPostura(testo);
    if (!numero)
        return std::nullopt;
    return cercaPerID(db, *numero);
}

QString DescrizionePostura(const PosturaOperazione &p, const std::optional<QString> &categoria)
{
    // Only an absent `categoria` falls back to the tank's oil type; one that is present but empty
    // leaves the name followed by a blank.
    return p.Descrizione + QLatin1Char(' ') + categoria.value_or(p.TipoOlio);
}

Operazione Nuova(const QDate &dataLavoro)
{
    // The ID stays unset, which makes Salva insert. The tank numbers as read stay 0, so any other
    // tank chosen counts as changed and its category is recorded.
    Operazione op;
    op.Data = Formato::data(dataLavoro);
    return op;
}

std::optional<Operazione> Leggi(db::Database &db, qint32 id)
{
    db::Statement st(db,
                     QStringLiteral("SELECT Data, Quantita, IDPosturaS, IDPosturaC, Causale, "
                                    "Lotto, VecchioTipoOlio, NuovoTipoOlio FROM "
                                    "TrasferimentoOlio WHERE ID = ?"),
                     {id});
    if (!st.next())
        return std::nullopt;
    Operazione op;
    op.ID = id;
    const QString data = FUNZIONI::TestoNonNullo(st.value(0));
    // Only the first ten characters, yyyy-MM-dd, are parsed, so a time stored after the date does
    // no harm.
    op.Data = Formato::data(QDate::fromString(data.left(10), Qt::ISODate));
    op.Quantita = Formato::testoNumero(FUNZIONI::ValoreNumerico(st.value(1)));
    // The numbers are kept beside their texts: Salva compares them with the tanks found at save
    // time to see whether the user moved the operation.
    op.IDPosturaSLetta = qint32(st.value(2).toLongLong());
    op.IDPosturaCLetta = qint32(st.value(3).toLongLong());
    op.IDPosturaS = QString::number(op.IDPosturaSLetta);
    op.IDPosturaC = QString::number(op.IDPosturaCLetta);
    // An unknown reason gives -1, which is raised to 0, so the operation opens as a transfer.
    op.Causale = std::max(0, PosizioneCausale(FUNZIONI::TestoNonNullo(st.value(4))));
    op.Lotto = FUNZIONI::TestoNonNullo(st.value(5));
    op.VecchioTipoOlio = qint32(st.value(6).toLongLong());
    op.NuovoTipoOlio = qint32(st.value(7).toLongLong());
    return op;
}

Esito Salva(db::Database &db, const Operazione &op, const QTime &ora, Messaggi &messaggi)
{
    if (stessaPostura(op.IDPosturaS, op.IDPosturaC)) {
        avvisa(messaggi, QStringLiteral("Errore le posture di carico e scarico coincidono."),
               Messaggi::Icona::Esclamazione);
        // An Esito made by default is Rifiutata with ID -1, so each bare return in this method
        // means refused.
        return {};
    }
    Valori v;
    v.Data = FUNZIONI::DataSQL(op.Data.trimmed());
    if (!FUNZIONI::DataValida(op.Data.trimmed()) || v.Data.isNull()) {
        avvisa(messaggi, QStringLiteral("Data non valida"), Messaggi::Icona::Esclamazione);
        return {};
    }
    if (!op.Quantita.trimmed().isEmpty()) {
        // The kilograms as the tanks keep them, rounded once: a figure that rounds to nothing
        // moves no oil.
        const auto letta = Formato::leggiNumero(op.Quantita);
        // A text that is no number and a number that quantitaDocumento turns down both leave this
        // empty and share one message.
        const auto q =
            letta ? Limiti::quantitaDocumento(*letta, Limiti::DecimaliOlio) : std::nullopt;
        if (!q) {
            avvisa(messaggi, QStringLiteral("Quantità non valida"), Messaggi::Icona::Esclamazione);
            return {};
        }
        if (const QString m =
                Limiti::controllaKg(*q, QStringLiteral("Un'operazione"), QStringLiteral("olio"),
                                    QStringLiteral("Quantità (Kg)"));
            !m.isEmpty()) {
            avvisa(messaggi, m, Messaggi::Icona::Esclamazione);
            return {};
        }
        v.Quantita = *q;
    }
    // Keeps the index within the list before at() is called: with five reasons, -1 and 5 both stop
    // here.
    if (op.Causale < 0 || op.Causale >= Causali().size())
        return {};
    v.Causale = Causali().at(op.Causale);
    v.Lotto = op.Lotto;

    if (op.Causale == CambioCategoria) {
        const auto postura = CercaPostura(db, op.IDPosturaS);
        if (!postura) {
            avvisa(messaggi, QStringLiteral("Specificare la postura"));
            return {};
        }
        // Only a category the installation offers may hold oil.
        const QVariant descrizione =
            op.NuovoTipoOlio < 0 || !Postura::offerta(db, op.NuovoTipoOlio)
                ? QVariant()
                : db.scalar(QStringLiteral("SELECT Descrizione FROM CategorieOlio WHERE Id = ?"),
                            {op.NuovoTipoOlio});
        // One test covers three cases: no category chosen, one the installation does not offer,
        // and one without a description.
        if (FUNZIONI::TestoNonNullo(descrizione).isEmpty()) {
            avvisa(messaggi,
                   QStringLiteral("Specificare la nuova tipologia di olio per la postura"));
            return {};
        }
        // Asked before the transaction opens, so the answer may take any time. The tank can vanish
        // meanwhile, which the row count of the UPDATE below catches.
        if (!messaggi.domanda(
                QStringLiteral("Attenzione. Verrà modificata la categoria olio della postura ") +
                    QString::number(postura->ID) +
                    QStringLiteral(
                        ". Assicurarsi di aver già trasmesso tutti i movimenti precedendi "
                        "al SIAN. Continuare con il cambio di categoria?"),
                Torchivar))
            return {Esito::Stato::Annullata};
        v.IDPosturaS = postura->ID;
        v.IDPosturaC = 0;
        v.NuovoTipoOlio = op.NuovoTipoOlio;
        // Unlike a transfer, a category change always sets both categories, so scrivi writes both;
        // any negative old category becomes -1.
        v.VecchioTipoOlio = op.VecchioTipoOlio < 0 ? -1 : op.VecchioTipoOlio;

        db::Transaction tx(db);
        // The number and the text of the category are rewritten together to keep them in step. No
        // row changed means the tank was deleted after the lookup.
        if (db.execute(
                QStringLiteral("UPDATE Posture SET IDTipoOlio = ?, TipoOlio = ? WHERE ID = ?"),
                {op.NuovoTipoOlio, descrizione.toString(), postura->ID}) == 0) {
            tx.rollback();
            avvisa(messaggi, QStringLiteral("Postura non trovata. Il movimento verrà annullato"));
            return {};
        }
        const auto id = scrivi(tx, op, v, ora);
        if (!id) {
            // Undoes the tank's new category too, which is already written at this point.
            tx.rollback();
            avvisa(messaggi, NonPiuPresente, Messaggi::Icona::Esclamazione);
            return {Esito::Stato::Scomparsa};
        }
        // The producers' custody carried over in the tank takes the new category with it.
        CustodiaRiportata::cambiaCategoria(db, postura->ID, op.NuovoTipoOlio, *id);
        tx.commit();
        return {Esito::Stato::Salvata, *id};
    }

    // The tanks are looked up inside the transaction, so that none can go between the check
    // and the write; a message waits until the transaction is over.
    QString rifiuto;
    // Stays empty until the row is written and is emptied again if the last check fails; after the
    // block it alone decides between success and refusal.
    std::optional<qint32> id;
    {
        // The block ends the transaction before any message is shown. Leaving it without a commit
        // drops whatever was written.
        db::Transaction tx(db);
        std::optional<PosturaOperazione> carico;
        // Other reasons ignore the load box and leave `carico` empty, which keeps the stored load
        // tank at 0.
        if (op.Causale == Trasferimento) {
            carico = CercaPostura(db, op.IDPosturaC);
            if (!carico)
                rifiuto = QStringLiteral("Postura Carico non trovata");
        }
        const auto scarico = CercaPostura(db, op.IDPosturaS);
        // A missing load tank is reported first; the unload tank's message is used only when the
        // load tank raised none.
        if (rifiuto.isEmpty() && !scarico)
            rifiuto = QStringLiteral("Postura Scarico non trovata");
        // With no refusal so far `scarico` surely holds a tank, so it can be dereferenced here and
        // below.
        if (rifiuto.isEmpty())
            rifiuto = controllaGiacenza(db, op, scarico->ID, v.Quantita);
        // A changed transfer gives up the load it put in its tank, in whole or in part: that
        // oil may have left the tank meanwhile, checked once the operation is written.
        std::map<qint32, ElencoPosture::Conti> caricoPrima;
        // Must run before scrivi: once the row is rewritten, the number of the tank it used to
        // load is lost. Reasons without a load store 0 and are skipped.
        if (rifiuto.isEmpty() && op.ID) {
            const QVariant caricata = db.scalar(
                QStringLiteral("SELECT IDPosturaC FROM TrasferimentoOlio WHERE ID = ?"), {*op.ID});
            if (!caricata.isNull() && caricata.toLongLong() > 0)
                caricoPrima = ElencoPosture::LeggiConti(db, {qint32(caricata.toLongLong())});
        }
        if (rifiuto.isEmpty()) {
            v.IDPosturaS = scarico->ID;
            // An operation read on tank 3 and saved on 3 keeps its recorded category, even if the
            // tank's has changed since; moved to tank 4, it takes the one tank 4 has now. The
            // typed Null is a valid QVariant, so scrivi writes Null instead of skipping the
            // column.
            if (scarico->ID != op.IDPosturaSLetta)
                v.VecchioTipoOlio = scarico->IDTipoOlio.isNull()
                                        ? QVariant(QMetaType::fromType<qlonglong>())
                                        : scarico->IDTipoOlio;
            if (carico) {
                v.IDPosturaC = carico->ID;
                if (carico->ID != op.IDPosturaCLetta) {
                    v.NuovoTipoOlio = carico->IDTipoOlio.isNull()
                                          ? QVariant(QMetaType::fromType<qlonglong>())
                                          : carico->IDTipoOlio;
                    // Recorded under the same condition as the load category, so both describe the
                    // same tank.
                    v.TipoOlive = carico->bio ? 1 : 0;
                }
            }
            id = scrivi(tx, op, v, ora);
            if (!id)
                rifiuto = NonPiuPresente;
            else if (QString m = ElencoPosture::ControllaDopo(db, caricoPrima, true);
                     !m.isEmpty()) {
                rifiuto = m;
                // The row is written but not committed; dropping the ID sends the code to the
                // refusal below while the end of the block undoes the row.
                id.reset();
            } else {
                tx.commit();
            }
        }
    }
    if (!id) {
        avvisa(messaggi, rifiuto,
               rifiuto == NonPiuPresente ? Messaggi::Icona::Esclamazione
                                         : Messaggi::Icona::Nessuna);
        return {rifiuto == NonPiuPresente ? Esito::Stato::Scomparsa : Esito::Stato::Rifiutata};
    }
    return {Esito::Stato::Salvata, *id};
}

namespace {

// The delete, committed only when `scrivi`: without it the transaction is rolled back, and the
// answer says what a delete would say now.
QString eliminazione(db::Database &db, qint32 id, bool scrivi)
{
    db::Transaction tx(db);
    // The tank a transfer loaded loses that oil again: it may have gone on meanwhile.
    const auto prima = ElencoPosture::LeggiConti(
        db,
        ElencoPosture::PostureDellaRiga(
            db, QStringLiteral("SELECT IDPosturaC, IDPosturaS FROM TrasferimentoOlio WHERE ID = ?"),
            {id}));
    // The tank numbers come from this very row, so `prima` has to be read before the delete.
    db.execute(QStringLiteral("DELETE FROM TrasferimentoOlio WHERE ID = ?"), {id});
    CustodiaRiportata::eliminaCambi(db, id);
    // This return skips the commit, so a refused delete is undone when `tx` goes out of scope.
    if (QString m = ElencoPosture::ControllaDopo(db, prima, true); !m.isEmpty())
        return m;
    if (scrivi)
        tx.commit();
    return {};
}

} // namespace

QString Elimina(db::Database &db, qint32 id)
{
    // Checks again even after ProvaElimina found nothing against it, because the stock can change
    // while the user is being asked.
    return eliminazione(db, id, true);
}

QString ProvaElimina(db::Database &db, qint32 id)
{
    // Carries out the real delete inside the transaction and lets it lapse, so its answer comes
    // from the same checks as Elimina.
    return eliminazione(db, id, false);
}

QString SqlElenco()
{
    // Posture is joined twice under two names, once for each tank. The joins are LEFT so that a
    // loss, whose load tank is 0, stays in the list with a Null name. The ID settles the order of
    // operations with equal date and time.
    return QStringLiteral(
        "SELECT TrasferimentoOlio.Data, TrasferimentoOlio.ID, TrasferimentoOlio.Causale AS Caus, "
        "TrasferimentoOlio.IDPosturaS, TrasferimentoOlio.IDPosturaC, TrasferimentoOlio.Quantita, "
        "PostureC.Descrizione AS DescrPosturaC, PostureS.Descrizione AS DescrPosturaS "
        "FROM TrasferimentoOlio "
        "LEFT JOIN Posture AS PostureS ON TrasferimentoOlio.IDPosturaS = PostureS.ID "
        "LEFT JOIN Posture AS PostureC ON TrasferimentoOlio.IDPosturaC = PostureC.ID "
        "ORDER BY TrasferimentoOlio.Data, TrasferimentoOlio.Ora, TrasferimentoOlio.ID");
}

} // namespace OperazioniPosture
