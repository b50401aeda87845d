/*
 * Reads a lot's weighings and withdrawals, switches the immediate-collection flag of a withdrawal
 * and fills in the printed olive receipt. Each row carries its `rowid`, which is how later calls
 * find it again: a withdrawal's goes to DocumentoRitiro or InvertiRitiroImmediato, while
 * RicevutaCarico takes a whole weighing as returned by Pesate. No function here opens a
 * transaction, so a caller that needs several steps to hold together must provide one.
 */
#include "movements/MovimentiLotto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"
#include "lots/ContestoLotto.h"
#include "lots/ElencoLotti.h"
#include "movements/RigheScarico.h"

namespace MovimentiLotto {

namespace {

// Takes the day from the first ten characters, so a stored time is ignored. Null gives empty text.
QString testoData(const QVariant &v)
{
    if (v.isNull())
        return {};
    return Formato::data(QDate::fromString(v.toString().left(10), Qt::ISODate));
}

} // namespace

QVector<Pesata> Pesate(db::Database &db, qint64 nMovimento)
{
    QVector<Pesata> r;
    // Values are read below by position, so a column added in the middle shifts all those after
    // it. The left join keeps weighings that have no registered supplier.
    auto st = db.query(
        QStringLiteral(
            "SELECT c.rowid, c.\"Data Entrata\", c.NPesata, c.\"Kg Olive\", c.QualitaOliveID, "
            "c.OliveAcquistate_TipoDoc, c.OliveAcquistate_NumeroDoc, c.OliveAcquistate_DataDoc, "
            "f.Cognome, f.Nome, c.NRicevutaCaricoOlive "
            "FROM Movimenti_Carico c LEFT JOIN Fornitori f "
            "ON c.OliveAcquistate_CodiceFornitore = f.Codice "
            "WHERE c.Nmovimento = ? ORDER BY c.\"Data Entrata\", c.NPesata"),
        {nMovimento});
    while (st.next()) {
        Pesata p;
        p.rowid = st.value(0).toLongLong();
        p.dataEntrata = st.value(1);
        p.nPesata = st.value(2);
        p.kgOlive = st.value(3);
        p.qualita = st.value(4);
        p.tipoDoc = FUNZIONI::TestoNonNullo(st.value(5));
        p.numeroDoc = st.value(6);
        p.dataDoc = st.value(7);
        // Without this test, a weighing with no matching supplier would show a lone space instead
        // of an empty name.
        if (!st.value(8).isNull() || !st.value(9).isNull())
            p.fornitore = FUNZIONI::TestoNonNullo(st.value(8)) + QLatin1Char(' ') +
                          FUNZIONI::TestoNonNullo(st.value(9));
        p.nRicevuta = st.value(10);
        r << p;
    }
    return r;
}

QString LetteraQualita(const QVariant &qualita)
{
    // Codes outside 1 to 3 have no letter and give empty text.
    switch (FUNZIONI::ValoreNonNullo(qualita).toInt()) {
    case 1:
        return QStringLiteral("A");
    case 2:
        return QStringLiteral("B");
    case 3:
        return QStringLiteral("C");
    default:
        return {};
    }
}

QVector<Scarico> Scarichi(db::Database &db, qint64 nMovimento)
{
    QVector<Scarico> r;
    auto st = db.query(QStringLiteral("SELECT rowid, DataScarico, NDDT, Olio, RitiroImmediato, "
                                      "DocumentoID FROM Movimenti_Scarico WHERE NMovimento = ? "
                                      "ORDER BY rowid"),
                       {nMovimento});
    while (st.next()) {
        Scarico s;
        s.rowid = st.value(0).toLongLong();
        s.dataScarico = st.value(1);
        s.nddt = st.value(2);
        s.olio = st.value(3);
        // A null flag reads as 0 and so as false, in line with the coalesce in
        // InvertiRitiroImmediato.
        s.ritiroImmediato = st.value(4).toInt() != 0;
        s.documentoID = st.value(5);
        r << s;
    }
    return r;
}

std::optional<RigheScarico::Documento> DocumentoRitiro(db::Database &db, qint64 rowid)
{
    return RigheScarico::documentoDellaRiga(db, rowid);
}

bool InvertiRitiroImmediato(db::Database &db, qint64 rowid)
{
    // Null and 0 become 1, and any other value becomes 0, so two calls bring a flag of 0 or 1 back
    // to where it was. The result is read back from the table, which makes the answer what is
    // stored; it is false when no such row exists.
    db.execute(QStringLiteral("UPDATE Movimenti_Scarico SET RitiroImmediato = "
                              "CASE WHEN coalesce(RitiroImmediato, 0) <> 0 THEN 0 ELSE 1 END "
                              "WHERE rowid = ?"),
               {rowid});
    return db.scalar(QStringLiteral("SELECT RitiroImmediato FROM Movimenti_Scarico "
                                    "WHERE rowid = ?"),
                     {rowid})
               .toInt() != 0;
}

DocumentoStampa RicevutaCarico(db::Database &db, const ContestoLotto &contesto, qint64 nMovimento,
                               const Pesata &pesata)
{
    DocumentoStampa doc;
    const InfoFrantoio::Dati &frantoio = contesto.infoFrantoio();
    doc.Mittente_Riga1 = frantoio.ragioneSociale;
    doc.Mittente_Riga2 = frantoio.indirizzo;
    doc.Mittente_Riga3 = frantoio.riga3();
    doc.Mittente_Riga4 = QStringLiteral("C.F.  : ") + frantoio.cf;
    doc.Mittente_Riga5 = QStringLiteral("P.IVA : ") + frantoio.piva;

    // The lot is the main table of the join, so a lot whose producer is missing still returns a
    // row, with the producer's fields as empty text.
    auto lotto = db.query(QStringLiteral("SELECT m.ClienteID, m.Prov, p.Cognome, p.Nome, "
                                         "p.DataNascita, p.Indirizzo, p.Cap, p.Citta, p.CF, "
                                         "p.PIVA FROM Movimenti m LEFT JOIN Produttori p "
                                         "ON p.Codice = m.ClienteID WHERE m.NMovimento = ?"),
                          {nMovimento});
    // When the lot is not found, the recipient lines are left unset but the sender and the
    // weighing are still filled in.
    if (lotto.next()) {
        const qint64 codice = lotto.value(0).toLongLong();
        auto t = [&](int i) {
            return FUNZIONI::TestoNonNullo(lotto.value(i));
        };
        // The mill's own lots carry the mill's name, as the desk shows it.
        const QString nome = codice == 0 ? frantoio.ragioneSociale : t(2) + QLatin1Char(' ') + t(3);
        // Code 12 gives "12 Surname Name", five spaces and the date of birth; the last part is
        // empty when no date is recorded.
        doc.Destinatario_Riga1 = QString::number(codice) + QLatin1Char(' ') + nome +
                                 QStringLiteral("     ") + testoData(lotto.value(4));
        doc.Destinatario_Riga2 = t(5);
        // The postcode and town come from the producer, but t(1) is the province recorded on the
        // lot.
        doc.Destinatario_Riga3 = t(6) + QStringLiteral(" - ") + t(7) + QLatin1Char(' ') + t(1);
        doc.Destinatario_Riga4 = t(8);
        doc.Destinatario_Riga5 = t(9);
    }
    doc.NDOC = FUNZIONI::TestoNonNullo(pesata.nRicevuta);
    doc.DataDoc = testoData(pesata.dataEntrata);
    doc.Quantita[1] =
        pesata.kgOlive.isNull() ? QString() : Formato::testoNumero(pesata.kgOlive.toDouble());
    doc.DESCRIZIONE[1] =
        pesata.nPesata.isNull() ? QString() : Formato::testoNumero(pesata.nPesata.toDouble());
    return doc;
}

} // namespace MovimentiLotto
