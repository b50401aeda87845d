/*
 * Decides whether a tank may give up oil, lose a load or be deleted, and keeps the figures cached
 * in the tank list in step with the computed ones. The document checks recompute a tank through
 * ContenutoPostura and answer with an empty string for yes or the refusal's text for no; the list,
 * its totals and the chooser's OK work on the cached columns, which are as fresh as the last
 * AggiornaPosture. A store judged by its result is bracketed instead: LeggiConti before the
 * writes, ControllaDopo after them, in the same transaction. One list of referring fields serves
 * both the delete guard and the proposal of a new tank number.
 */
#include "tanks/ElencoPosture.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "tanks/ContenutoPostura.h"

#include <cmath>
#include <limits>

namespace ElencoPosture {

namespace {

const QString TitoloDomande = QStringLiteral("Torchivar");

// A Null never counts as equal, so a row whose cached column is still Null gets written even when
// the computed figure is 0. The comparison is exact, without a tolerance.
bool uguali(const QVariant &stored, double valore)
{
    return !stored.isNull() && stored.toDouble() == valore;
}

} // namespace

QString SqlElenco()
{
    return QStringLiteral("SELECT ID, Descrizione, TipoOlio, Confezionato, PSF, MF, bio, Capacita,"
                          " Carico, Scarico, Giacenza, TrasmessaSian, CapacitaResidua"
                          " FROM Posture ORDER BY ID");
}

QString SqlElenco(const PrelieviInSospeso &inSospeso, QVariantList &parametri)
{
    parametri.clear();
    // A CASE without a WHEN branch is not valid SQL, so with no pending draws the plain statement
    // is used, and the parameter list stays empty.
    if (inSospeso.empty())
        return SqlElenco();
    QString meno;
    for (const auto &[id, kg] : inSospeso) {
        // Each tank adds two placeholders, and its code and kilograms are appended in that same
        // order. Draws of 50 kg from tank 2 and 30 kg from tank 5 bind 2, 50, 5, 30; changing one
        // order without the other would lower the wrong stock.
        meno += QStringLiteral(" WHEN ? THEN ?");
        parametri << id << kg;
    }
    // The alias keeps the column's name and place the same as in the plain statement, so a reader
    // of the list can treat both results alike.
    return QStringLiteral("SELECT ID, Descrizione, TipoOlio, Confezionato, PSF, MF, bio, Capacita,"
                          " Carico, Scarico, CASE ID%1 ELSE Giacenza END AS Giacenza,"
                          " TrasmessaSian, CapacitaResidua FROM Posture ORDER BY ID")
        .arg(QString(meno).replace(QStringLiteral("THEN ?"),
                                   QStringLiteral("THEN COALESCE(Giacenza, 0) - ?")));
}

int AggiornaPosture(db::Database &db)
{
    // The write lock is taken before anything is computed, so no other connection can change the
    // documents between the calculation and the updates that store its result.
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    const auto tutte = ContenutoPostura::CalcolaTutte(db);
    int scritte = 0;
    struct Modifica
    {
        // The row is addressed by its rowid because the stock to write is worked out from that
        // very row's stored capacity.
        qint64 rowid;
        qint32 residua;
        double giacenza;
        qint32 carico, scarico;
    };
    std::vector<Modifica> modifiche;
    db::Statement st = db.query(QStringLiteral(
        "SELECT rowid, ID, Capacita, CapacitaResidua, Giacenza, Carico, Scarico FROM Posture"));
    while (st.next()) {
        // A Null code would convert to 0 and could be taken for a tank numbered 0.
        if (st.value(1).isNull())
            continue;
        const auto it = tutte.find(qint32(st.value(1).toLongLong()));
        // A tank absent from the computed set keeps the figures it has stored.
        if (it == tutte.end())
            continue;
        const TotaliPostura &t = it->second;
        // The stock as the list has always stored it: the row's capacity as stored, less the
        // residual capacity just computed.
        const double giacenza = FUNZIONI::ValoreNumerico(st.value(2)) - double(t.CapacitaResidua);
        // A capacity of 1000 and a residual of 912 give a stock of 88. The row is skipped only
        // when all four cached figures already match, so a refresh with nothing changed writes no
        // row and returns 0.
        if (uguali(st.value(3), t.CapacitaResidua) && uguali(st.value(4), giacenza) &&
            uguali(st.value(5), t.TotCarico) && uguali(st.value(6), t.TotScarico))
            continue;
        modifiche.push_back(
            {st.value(0).toLongLong(), t.CapacitaResidua, giacenza, t.TotCarico, t.TotScarico});
    }
    st = db::Statement(db, QStringLiteral("SELECT 1")); // the read is over before the writes
    for (const Modifica &m : modifiche) {
        db.execute(QStringLiteral("UPDATE Posture SET CapacitaResidua = ?, Giacenza = ?,"
                                  " Carico = ?, Scarico = ? WHERE rowid = ?"),
                   {m.residua, m.giacenza, m.carico, m.scarico, m.rowid});
        ++scritte;
    }
    tx.commit();
    return scritte;
}

// Sums the columns as stored: the caller's unsaved draws are not taken off here, even when the
// list shown beside the totals has them deducted.
TotaliElenco CalcolaTotali(db::Database &db)
{
    TotaliElenco t;
    db::Statement st =
        db.query(QStringLiteral("SELECT Capacita, Carico, Scarico, Giacenza FROM Posture"));
    while (st.next()) {
        ++t.righe;
        t.Capacita += FUNZIONI::ValoreNumerico2(st.value(0));
        t.Carico += FUNZIONI::ValoreNumerico2(st.value(1));
        t.Scarico += FUNZIONI::ValoreNumerico2(st.value(2));
        t.Giacenza += FUNZIONI::ValoreNumerico2(st.value(3));
    }
    return t;
}

std::optional<qint32> LeggiQuantita(const QString &testo)
{
    if (testo.trimmed().isEmpty())
        return 0;
    if (!FUNZIONI::CampoValido(testo, -1))
        return std::nullopt;
    // Rounding comes before the range check, so 2147483647,4 still fits while 2147483647,6 is
    // refused. The check must in turn precede the cast, since converting a double outside the
    // integer's range is undefined in C++.
    const double kg = Formato::arrotonda(FUNZIONI::ValoreNumerico(QVariant(testo)), 0);
    if (!std::isfinite(kg) || kg < double(std::numeric_limits<qint32>::min()) ||
        kg > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(kg);
}

bool ConfermaScelta(qint32 modalita, qint32 quantita, const RigaScelta &riga, Messaggi &messaggi)
{
    // The consultation mode, or a value outside the enumeration, has no limit to compare with.
    if (modalita != Carico && modalita != Scarico)
        return true;
    const QVariant &limite = modalita == Carico ? riga.CapacitaResidua : riga.Giacenza;
    // A quantity equal to the limit passes: 88 kg may leave a stock of 88.
    if (FUNZIONI::ValoreNumerico(limite) - double(quantita) >= 0)
        return true;
    // The stock is rounded down for the message: with 87.6 kg cached and 88 asked, it says 87
    // rather than a figure that would seem to allow the draw.
    if (modalita == Scarico) {
        messaggi.avviso(MessaggioGiacenza(riga.ID, riga.Descrizione,
                                          qint64(std::floor(FUNZIONI::ValoreNumerico(limite))),
                                          double(quantita), riga.conRigheInSospeso));
        return false;
    }
    return messaggi.domanda(
        QStringLiteral("ATTENZIONE! Verra superata la capacità della postura. Continuare?"),
        TitoloDomande);
}

qint64 GiacenzaDisponibile(db::Database &db, qint32 id, const PrelieviInSospeso &inSospeso)
{
    const TotaliPostura t = ContenutoPostura::CalcolaCapacitaResidua(db, id);
    const auto sospeso = inSospeso.find(id);
    // The result may be negative when the pending draws exceed the content; the checks compare
    // with it as it is, and the messages show it as 0.
    return qint64(t.Contenuto()) - (sospeso == inSospeso.end() ? 0 : sospeso->second);
}

QString MessaggioGiacenza(qint32 id, const QString &descrizione, qint64 giacenza, double kg,
                          bool conRigheInSospeso)
{
    const QString nome = descrizione.trimmed().isEmpty()
                             ? QString::number(id)
                             : QStringLiteral("%1 (%2)").arg(id).arg(descrizione.trimmed());
    // The texts are substituted in a single pass, so a description that itself contains something
    // like "%2" is printed unchanged.
    return QStringLiteral("La postura %1 ha una giacenza di %2 kg%3: non se ne possono scaricare "
                          "%4 kg.")
        .arg(nome, Formato::testoNumero(double(std::max<qint64>(giacenza, 0))),
             conRigheInSospeso ? QStringLiteral(", tolte le righe non ancora salvate") : QString(),
             Formato::testoNumero(kg));
}

QDate DataEsistenzaProposta(const ContestoParametri &parametri, const QDate &lavoro)
{
    const QVariant inizio = parametri.valore(QStringLiteral("DataInizioMoliture"));
    QDate data = inizio.typeId() == QMetaType::QDate ? inizio.toDate() : QDate();
    // The parameter may hold a date or a text. The first ten characters cover an ISO date followed
    // by a time, as in "2024-10-01 00:00:00"; other forms are left to leggiData, and the working
    // date is the last resort.
    if (!data.isValid())
        data = QDate::fromString(inizio.toString().left(10), Qt::ISODate);
    if (!data.isValid())
        data = Formato::leggiData(inizio.toString());
    return data.isValid() ? data : lavoro;
}

namespace {

QString nomePostura(qint32 id, const QString &descrizione)
{
    return descrizione.trimmed().isEmpty()
               ? QString::number(id)
               : QStringLiteral("%1 (%2)").arg(id).arg(descrizione.trimmed());
}

// What the office does about a load that cannot go: the oil already left with later documents.
QString correggiPrima(qint32 id)
{
    return QStringLiteral("L'olio che manca è già stato scaricato da documenti successivi: "
                          "correggere o eliminare prima quei documenti (vendite, ritiri, "
                          "trasferimenti, operazioni della postura; li elenca la finestra della "
                          "postura %1, con un clic sulle voci di scarico), poi ripetere.")
        .arg(id);
}

} // namespace

QString MessaggioMancanza(qint32 id, const QString &descrizione, qint64 contenuto, double kg)
{
    return QStringLiteral("La postura %1 contiene %2 kg: questa operazione ne toglierebbe %3 kg. ")
               .arg(nomePostura(id, descrizione),
                    Formato::testoNumero(double(std::max<qint64>(contenuto, 0))),
                    Formato::testoNumero(kg)) +
           correggiPrima(id);
}

QString MessaggioMancanza(qint32 id, const QString &descrizione, const Conti &conti, double kg)
{
    // Without custody oil the tank's own oil is its whole content, so the sentence with two
    // accounts would add nothing.
    if (conti.custodia <= 0)
        return MessaggioMancanza(id, descrizione, conti.contenuto, kg);
    // Negative figures are shown as 0: with 150 kg of content and 180 of custody, the own oil is
    // -30 and the text says 0.
    const auto kgTesto = [](qint64 v) {
        return Formato::testoNumero(double(std::max<qint64>(v, 0)));
    };
    return QStringLiteral("La postura %1 contiene %2 kg, di cui %3 kg di olio dei produttori in "
                          "c/deposito: l'olio del frantoio è di %4 kg e questa operazione ne "
                          "toglierebbe %5 kg. ")
               .arg(nomePostura(id, descrizione), kgTesto(conti.contenuto), kgTesto(conti.custodia),
                    kgTesto(conti.proprio()), Formato::testoNumero(kg)) +
           correggiPrima(id);
}

namespace {

QString descrizionePostura(db::Database &db, qint32 id)
{
    return FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT Descrizione FROM Posture WHERE ID = ?"), {id}));
}

} // namespace

QString ControllaScarico(db::Database &db, qint32 id, double kg, const PrelieviInSospeso &inSospeso)
{
    qint64 giacenza = 0;
    try {
        giacenza = GiacenzaDisponibile(db, id, inSospeso);
    } catch (const ErroreContenutoPostura &e) {
        // No such tank, or one whose content cannot be computed: its own sentence.
        return QString::fromStdString(e.what());
    }
    // The quantity is compared unrounded, so 88.5 kg is refused against a stock of 88.
    if (kg <= double(giacenza))
        return {};
    const auto sospeso = inSospeso.find(id);
    return MessaggioGiacenza(id, descrizionePostura(db, id), giacenza, kg,
                             sospeso != inSospeso.end() && sospeso->second > 0);
}

QString ControllaScarichi(db::Database &db, const std::map<qint32, double> &prelievi)
{
    // Each tank is checked on its own with no pending draws, so the caller must add up its draws
    // by tank first: two draws of 60 kg from a tank holding 100 are caught only as a single 120.
    // Tanks are taken in ascending code order.
    for (const auto &[id, kg] : prelievi) {
        const QString m = ControllaScarico(db, id, kg);
        if (!m.isEmpty())
            return m;
    }
    return {};
}

Conti ContiPostura(db::Database &db, qint32 id)
{
    Conti c;
    // Content and custody come from two separate calculations; a caller that needs them to
    // describe the same moment must hold a transaction around this call.
    c.contenuto = ContenutoPostura::CalcolaCapacitaResidua(db, id).Contenuto();
    c.custodia = ContenutoPostura::Custodia(db, id);
    return c;
}

qint64 GiacenzaPropria(db::Database &db, qint32 id, const PrelieviInSospeso &inSospeso)
{
    const auto sospeso = inSospeso.find(id);
    // Unlike the Controlla functions, this lets ErroreContenutoPostura reach the caller.
    return ContiPostura(db, id).proprio() - (sospeso == inSospeso.end() ? 0 : sospeso->second);
}

QString MessaggioGiacenzaPropria(qint32 id, const QString &descrizione, const Conti &conti,
                                 qint64 inSospeso, double kg)
{
    // MessaggioGiacenza expects the stock already net of the pending draws, so they are taken off
    // here.
    if (conti.custodia <= 0)
        return MessaggioGiacenza(id, descrizione, conti.contenuto - inSospeso, kg, inSospeso > 0);
    const QString nome = descrizione.trimmed().isEmpty()
                             ? QString::number(id)
                             : QStringLiteral("%1 (%2)").arg(id).arg(descrizione.trimmed());
    const auto kgTesto = [](qint64 v) {
        return Formato::testoNumero(double(std::max<qint64>(v, 0)));
    };
    // Only the own oil is lowered by the pending draws. With 200 kg of content, 120 of custody and
    // 30 pending, the text gives 200, 120 and 50.
    return QStringLiteral("La postura %1 contiene %2 kg, di cui %3 kg di olio dei produttori in "
                          "c/deposito: l'olio del frantoio è di %4 kg%5, non se ne possono "
                          "scaricare %6 kg.")
        .arg(nome, kgTesto(conti.contenuto), kgTesto(conti.custodia),
             kgTesto(conti.proprio() - inSospeso),
             inSospeso > 0 ? QStringLiteral(" tolte le righe non ancora salvate") : QString(),
             Formato::testoNumero(kg));
}

QString ControllaScaricoProprio(db::Database &db, qint32 id, double kg,
                                const PrelieviInSospeso &inSospeso)
{
    Conti conti;
    try {
        conti = ContiPostura(db, id);
    } catch (const ErroreContenutoPostura &e) {
        return QString::fromStdString(e.what());
    }
    const auto it = inSospeso.find(id);
    const qint64 sospeso = it == inSospeso.end() ? 0 : it->second;
    // With 80 kg of own oil and 30 pending, a draw of 50 passes and one of 51 is refused, whatever
    // custody oil the tank also holds.
    if (kg <= double(conti.proprio() - sospeso))
        return {};
    return MessaggioGiacenzaPropria(id, descrizionePostura(db, id), conti, sospeso, kg);
}

QString ControllaScarichiPropri(db::Database &db, const std::map<qint32, double> &prelievi)
{
    for (const auto &[id, kg] : prelievi) {
        const QString m = ControllaScaricoProprio(db, id, kg);
        if (!m.isEmpty())
            return m;
    }
    return {};
}

QString ControllaCarichiTolti(db::Database &db, const std::map<qint32, double> &tolti)
{
    for (const auto &[id, kg] : tolti) {
        // A tank that gives up nothing is not judged, so one already below zero does not block the
        // operation. The negated form also skips a NaN.
        if (!(kg > 0))
            continue;
        Conti conti;
        try {
            conti = ContiPostura(db, id);
        } catch (const ErroreContenutoPostura &e) {
            return QString::fromStdString(e.what());
        }
        // The accounts must still include the loads about to go, so this runs before the writes.
        // With 150 kg of content and 40 of custody, taking away 120 stays within the content but
        // exceeds the 110 of own oil, and is refused.
        if (kg > double(conti.contenuto) || kg > double(conti.proprio()))
            return MessaggioMancanza(id, descrizionePostura(db, id), conti, kg);
    }
    return {};
}

std::vector<qint32> PostureDellaRiga(db::Database &db, const QString &sql,
                                     const QVariantList &parametri)
{
    std::vector<qint32> posture;
    db::Statement st = db.query(sql, parametri);
    // Only the first row is read. A Null column converts to 0 and is dropped; a tank named by two
    // columns appears twice, which LeggiConti tolerates.
    if (st.next())
        for (int c = 0; c < st.columnCount(); ++c)
            if (st.value(c).toLongLong() > 0)
                posture.push_back(qint32(st.value(c).toLongLong()));
    return posture;
}

std::map<qint32, Conti> LeggiConti(db::Database &db, const std::vector<qint32> &ids)
{
    std::map<qint32, Conti> conti;
    for (qint32 id : ids) {
        // Computing a tank sums its documents, so a repeated code is not computed again.
        if (conti.count(id))
            continue;
        try {
            conti.emplace(id, ContiPostura(db, id));
        } catch (const ErroreContenutoPostura &) {
            // No such tank: nothing of it to keep.
        }
    }
    return conti;
}

QString ControllaDopo(db::Database &db, const std::map<qint32, Conti> &prima, bool togliCarico)
{
    for (const auto &[id, p] : prima) {
        Conti d;
        try {
            d = ContiPostura(db, id);
        } catch (const ErroreContenutoPostura &e) {
            return QString::fromStdString(e.what());
        }
        // Both conditions are needed: going from 20 kg to -30 is refused as 50 kg taken, while
        // going from -30 to -10 passes, so a store that improves an already negative tank is not
        // blocked. The message quotes the content held before the store.
        if (d.contenuto < 0 && d.contenuto < p.contenuto)
            return togliCarico ? MessaggioMancanza(id, descrizionePostura(db, id), p.contenuto,
                                                   double(p.contenuto - d.contenuto))
                               : MessaggioGiacenza(id, descrizionePostura(db, id), p.contenuto,
                                                   double(p.contenuto - d.contenuto), false);
        // Own oil can fall with the content unchanged, when the store raises the custody. From 200
        // kg with 120 of custody to 100 with the same custody, own oil goes from 80 to -20: the
        // content test passes and this one refuses 100 kg.
        if (d.proprio() < 0 && d.proprio() < p.proprio())
            return togliCarico ? MessaggioMancanza(id, descrizionePostura(db, id), p,
                                                   double(p.proprio() - d.proprio()))
                               : MessaggioGiacenzaPropria(id, descrizionePostura(db, id), p, 0,
                                                          double(p.proprio() - d.proprio()));
    }
    return {};
}

QString MessaggioMovimentiCollegati()
{
    return QStringLiteral("Impossibile eliminare, esistono dei movimenti collegati alla postura");
}

const std::vector<Riferimento> &Riferimenti()
{
    // Built once, at the first call. A table with several tank fields has one entry for each,
    // since each column is looked up separately. A new field that names a tank must be added here,
    // or neither the delete guard nor the proposed number will take it into account.
    static const std::vector<Riferimento> r = [] {
        std::vector<Riferimento> v;
        const auto aggiungi = [&v](const char *tabella, const char *campo) {
            Riferimento rif;
            rif.tabella = QString::fromLatin1(tabella);
            rif.campo = QString::fromLatin1(campo);
            rif.etichetta = rif.tabella;
            rif.messaggioProprio = MessaggioMovimentiCollegati();
            v.push_back(rif);
        };
        aggiungi("Movimenti", "IDPostura");
        aggiungi("Movimenti", "IDPosturaScarico");
        aggiungi("Movimenti", "IDPosturaMolenda");
        aggiungi("DocAcquisto", "IDPostura");
        aggiungi("RicevuteAcquistoOlio", "IDPostura");
        aggiungi("DocAcquistoOlioTerzi_Tab", "IDPostura");
        aggiungi("DDTVenditaOlioPosture", "IDPostura");
        aggiungi("DDT Vendita Olio", "IDPosturaDest");
        aggiungi("FattureVenditaOlio_Tab", "IDPostura");
        aggiungi("TrasferimentoOlio", "IDPosturaC");
        aggiungi("TrasferimentoOlio", "IDPosturaS");
        return v;
    }();
    return r;
}

EsitoEliminazione ControllaRiferimenti(db::Database &db, qint32 id)
{
    return ArchivioSchede(QStringLiteral("Posture"), QStringLiteral("ID"))
        .controllaRiferimenti(db, id, Riferimenti());
}

EsitoEliminazione Elimina(db::Database &db, qint32 id)
{
    return ArchivioSchede(QStringLiteral("Posture"), QStringLiteral("ID"))
        .elimina(db, id, Riferimenti());
}

qint32 ProponiNuovoID(db::Database &db)
{
    qint64 massimo = 0;
    const auto conta = [&](const QString &tabella, const QString &campo) {
        // The names must be quoted: "DDT Vendita Olio" contains spaces and would break the
        // statement.
        const QVariant v = db.scalar(
            QStringLiteral("SELECT MAX(%1) FROM %2")
                .arg(db::Database::quoteIdentifier(campo), db::Database::quoteIdentifier(tabella)));
        // MAX over a table without values gives Null, which leaves the maximum as it was.
        if (!v.isNull())
            massimo = std::max(massimo, qint64(std::floor(v.toDouble())));
    };
    conta(QStringLiteral("Posture"), QStringLiteral("ID"));
    // Counting the referring fields too keeps a new tank from inheriting old documents: with 12 as
    // the highest tank but a movement naming 15, the proposal is 16.
    for (const Riferimento &r : Riferimenti())
        conta(r.tabella, r.campo);
    // The addition is made in 64 bits and capped, so the highest 32-bit code does not wrap round
    // to a negative number.
    return qint32(std::min<qint64>(massimo + 1, std::numeric_limits<qint32>::max()));
}

bool IDNominato(db::Database &db, qint32 id)
{
    return !ControllaRiferimenti(db, id).ok;
}

QString SqlStampa()
{
    // The field order is tied to LayoutStampa, which totals by position: with Descrizione as field
    // 0, Capacita, Carico, Scarico and Giacenza are fields 6 to 9.
    return QStringLiteral("SELECT Descrizione, TipoOlio, Confezionato, PSF, MF, bio, Capacita,"
                          " Carico, Scarico, Giacenza FROM Posture ORDER BY ID");
}

LayoutTabulato LayoutStampa()
{
    LayoutTabulato l;
    l.NumeroColonne = 11;
    l.Intestazione = {
        QStringLiteral("ID"),      QStringLiteral("POSTURA"),   QStringLiteral("TIPO OLIO"),
        QStringLiteral("CONF"),    QStringLiteral("PSF"),       QStringLiteral("EF"),
        QStringLiteral("BIO"),     QStringLiteral("CAPACITA'"), QStringLiteral("CARICO"),
        QStringLiteral("SCARICO"), QStringLiteral("GIACENZA")};
    const int larghezze[] = {4, 30, 17, 5, 5, 5, 5, 10, 10, 10, 10};
    int inizio = 2;
    l.Posizione << QString::number(inizio);
    for (int larghezza : larghezze) {
        // Each column starts two places after the end of the one before: 2, 8, 40, 59 and so on.
        // The eleven widths give twelve positions, the last, 135, marking where the final column
        // ends.
        inizio += 2 + larghezza;
        l.Posizione << QString::number(inizio);
    }
    // The query's fields from 0: capacity, load, unload and stock are totalled.
    for (int campo = 0; campo < 10; ++campo) {
        l.Totalizza << (campo >= 6);
        l.Totale << 0.0;
    }
    return l;
}

} // namespace ElencoPosture
