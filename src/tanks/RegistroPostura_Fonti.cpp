#include "tanks/RegistroPostura_Fonti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <algorithm>

namespace RegistroPostura::Fonti {

namespace {

using Righe = std::vector<QVariantList>;

// Every row of a query, read to its end before the caller shows anything: no message waits on
// the user while this connection holds a read of the archive.
//
// The query selects, last, the rowid of its source row and has no ORDER BY: the rows are put in
// the order they were written here, and that column dropped. Asked to order by rowid, the
// engine would rather walk an index that yields that order (the lots of every tank with the
// same customer, a whole table) than read the tank's own rows through the index that leads
// with the tank and sort them, so the read would grow with the season instead of the tank.
Righe leggi(Contesto &c, const QString &sql)
{
    std::vector<std::pair<qint64, QVariantList>> lette;
    {
        db::Statement st(c.db, sql, {c.idPostura});
        const int ultima = st.columnCount() - 1;
        while (st.next()) {
            QVariantList riga;
            riga.reserve(ultima);
            for (int i = 0; i < ultima; ++i)
                riga.push_back(st.value(i));
            lette.emplace_back(st.value(ultima).toLongLong(), std::move(riga));
        }
    }
    std::sort(lette.begin(), lette.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    Righe righe;
    righe.reserve(lette.size());
    for (auto &[rowid, riga] : lette)
        righe.push_back(std::move(riga));
    // Room for a movement per row, so that the ledger's movements are not moved as it grows.
    const size_t servono = c.movimenti.size() + righe.size();
    if (servono > c.movimenti.capacity())
        c.movimenti.reserve(std::max(servono, 2 * c.movimenti.capacity()));
    return righe;
}

void avvisa(Contesto &c, const QString &testo)
{
    c.messaggi.mostra({testo});
}

// A stored date as the ledger keeps it: the day alone, ISO; Null when the value is no date.
QVariant giorno(const QVariant &v)
{
    QString testo = FUNZIONI::TestoNonNullo(v);
    if (!Formato::giornoIso(testo).isValid())
        return {};
    // Ten characters and no more, the usual value, are kept as they are.
    if (testo.size() == 10 && v.typeId() == QMetaType::QString)
        return v;
    testo.truncate(10);
    return QVariant(std::move(testo));
}

// A date written into a note: "dd/mm/yyyy"; empty when missing.
QString data(const QVariant &v)
{
    const QVariant g = giorno(v);
    return g.isNull() ? FUNZIONI::TestoNonNullo(v)
                      : Formato::data(Formato::giornoIso(g.toString()));
}

// A number written into a note as it is stored.
QString numero(const QVariant &v)
{
    if (v.typeId() == QMetaType::Double)
        return Formato::testoNumero(v.toDouble());
    return FUNZIONI::TestoNonNullo(v);
}

qint32 kg(double valore)
{
    return qint32(Formato::arrotonda(valore, 0));
}

qint32 kg(const QVariant &v)
{
    return kg(FUNZIONI::ValoreNumerico(v));
}

// A producer's or supplier's name: surname, a blank, name, cut to `lunghezza`.
QString nominativo(const QVariant &cognome, const QVariant &nome, int lunghezza)
{
    return (FUNZIONI::TestoNonNullo(cognome) + QLatin1Char(' ') + FUNZIONI::TestoNonNullo(nome))
        .left(lunghezza);
}

Movimento &aggiungi(Contesto &c, const QString &tipo, bool carico, qint32 quantita,
                    const QVariant &data, const QVariant &ora = {})
{
    Movimento &m = c.movimenti.emplace_back();
    m.ID = qint32(c.movimenti.size());
    m.TipoMov = tipo;
    m.carico = carico;
    (carico ? m.Carico : m.Scarico) = quantita;
    m.Data = giorno(data);
    if (!ora.isNull())
        m.Ora = ora;
    return m;
}

// The lots of `Movimenti` that name the tank in `campo` under `condizione`, with their producer.
// Columns: NMovimento, Data Molitura, quantity, producer's Codice, Cognome, Nome.
Righe lotti(Contesto &c, const char *quantita, const char *campo, const char *condizione)
{
    return leggi(
        c, QStringLiteral("SELECT m.NMovimento, m.\"Data Molitura\", %1, p.Codice, "
                          "p.Cognome, p.Nome, m.rowid FROM Movimenti m LEFT JOIN Produttori p ON "
                          "p.Codice = m.ClienteID WHERE %2 AND m.%3 = ?")
               .arg(QLatin1String(quantita), QLatin1String(condizione), QLatin1String(campo)));
}

// A lot of the mill or of a producer: the kinds that read `Movimenti`.
void aggiungiLotto(Contesto &c, const QVariantList &r, const QString &tipo, bool carico,
                   qint32 quantita, const QString &prefisso, int lunghezzaSoggetto)
{
    Movimento &m = aggiungi(c, tipo, carico, quantita, r[1]);
    m.Lotto = CodiceLotto(prefisso, r[0]);
    if (!r[3].isNull())
        m.ProdCliFor = nominativo(r[4], r[5], lunghezzaSoggetto);
}

} // namespace

void OlioAcquistatoDaProduttori(Contesto &c)
{
    // Columns: ID, date, time, lot found, producer found, Cognome, Nome, quantity, then the note.
    const Righe documenti = leggi(
        c, QStringLiteral("SELECT d.ID, d.DataDoc, d.Ora, m.NMovimento, p.Codice, p.Cognome, "
                          "p.Nome, d.Quantita, d.TIPODOC, d.NDoc, d.rowid FROM DocAcquisto d "
                          "LEFT JOIN Movimenti m ON m.NMovimento = COALESCE(d.IDMovimento, 0) "
                          "LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE "
                          "WHERE d.IDPostura = ?"));
    for (const QVariantList &r : documenti) {
        if (r[3].isNull() || r[4].isNull()) {
            avvisa(c, QStringLiteral("Errore. Il movimento di acquisto olio da produttori non è "
                                     "legato a nessuna molitura"));
            continue;
        }
        Movimento &m = aggiungi(c, QStringLiteral("OLIO ACQUISTATO DAI PRODUTTORI"), true, kg(r[7]),
                                r[1], r[2]);
        m.Lotto = CodiceLotto(QStringLiteral("AOPF"), r[0]);
        m.Note = FUNZIONI::TestoNonNullo(r[8]) + QStringLiteral(" N.") + numero(r[9]) +
                 QStringLiteral(" DEL ") + data(r[1]);
        m.ProdCliFor = nominativo(r[5], r[6], 50);
        m.IDMov = r[3];
        m.IDDocumento = r[0];
    }
    const Righe ricevute = leggi(
        c, QStringLiteral("SELECT r.ID, r.Data, r.Ora, m.NMovimento, p.Codice, p.Cognome, "
                          "p.Nome, r.Quantita, r.NRicevuta, r.rowid FROM RicevuteAcquistoOlio r "
                          "LEFT JOIN Movimenti m ON m.NMovimento = COALESCE(r.IDMovimento, 0) "
                          "LEFT JOIN Produttori p ON p.Codice = r.IDPRODUTTORE "
                          "WHERE r.IDPostura = ?"));
    for (const QVariantList &r : ricevute) {
        if (r[3].isNull()) {
            avvisa(c, QStringLiteral("Errore. il movimento di acquisto olio da produttori non è "
                                     "legato a nessuna molitura"));
            continue;
        }
        Movimento &m = aggiungi(c, QStringLiteral("OLIO ACQUISTATO DAI PRODUTTORI"), true, kg(r[7]),
                                r[1], r[2]);
        m.Lotto = CodiceLotto(QStringLiteral("AOPF"), r[0]);
        m.Note =
            QStringLiteral("RICEVUTA N.") + numero(r[8]) + QStringLiteral(" DEL ") + data(r[1]);
        if (!r[4].isNull())
            m.ProdCliFor = nominativo(r[5], r[6], 50);
        m.IDMov = r[3];
        m.IDDocumento = r[0];
    }
}

void OlioAcquistatoDaTerzi(Contesto &c)
{
    const Righe righe =
        leggi(c, QStringLiteral("SELECT t.Qta, d.ID, d.Data, d.Ora, d.TipoDoc, d.NDoc, f.Codice, "
                                "f.Cognome, f.Nome, t.rowid FROM DocAcquistoOlioTerzi_Tab t "
                                "LEFT JOIN DocAcquistoOlioTerzi d ON d.ID = t.IDDoc "
                                "LEFT JOIN Fornitori f ON f.Codice = d.IDClienteEsterno "
                                "WHERE t.IDPostura = ?"));
    for (const QVariantList &r : righe) {
        // The row is listed in any case; what cannot be found stays empty.
        if (r[1].isNull())
            avvisa(c, QStringLiteral("Documento Acquisto Olio da terzi non trovato"));
        else if (r[6].isNull())
            avvisa(c, QStringLiteral("Fornitore non trovato. Acquisto Olio Da Terzi"));
        Movimento &m =
            aggiungi(c, QStringLiteral("OLIO ACQUISTATO DA TERZI"), true, kg(r[0]), r[2], r[3]);
        m.Lotto = CodiceLotto(QStringLiteral("AOT"), r[1]);
        m.Note = FUNZIONI::TestoNonNullo(r[4]) + QStringLiteral(" N.") + numero(r[5]) +
                 QStringLiteral(" DEL ") + data(r[2]);
        if (!r[6].isNull())
            m.ProdCliFor = nominativo(r[7], r[8], 50);
        m.IDDocumento = r[1];
    }
}

void OlioDaOliveProprie(Contesto &c)
{
    const Righe righe =
        lotti(c, "m.\"Kg Olio\"", "IDPostura", "m.OliveAcquistate = 0 AND m.ClienteID = 0");
    for (const QVariantList &r : righe) {
        // Of the lots' kinds only this one tells the user that the mill's producer is missing.
        if (r[3].isNull())
            avvisa(c, QStringLiteral("Produttore non trovato. Olio da olive proprie"));
        aggiungiLotto(c, r, QStringLiteral("OLIO DA OLIVE PROPRIE"), true, kg(r[2]),
                      QStringLiteral("OP"), 20);
    }
}

void OlioDaOliveAcquistate(Contesto &c)
{
    for (const QVariantList &r :
         lotti(c, "m.\"Kg Olio\"", "IDPostura", "m.OliveAcquistate <> 0 AND m.ClienteID = 0"))
        aggiungiLotto(c, r, QStringLiteral("OLIO DA OLIVE ACQUISTATE"), true, kg(r[2]),
                      QStringLiteral("OA"), 50);
}

void OlioCaricatoInCDeposito(Contesto &c)
{
    for (const QVariantList &r : lotti(c, "m.QuantitaBollettaCDeposito", "IDPostura",
                                       "m.ClienteID > 0 AND m.QuantitaBollettaCDeposito > 0"))
        aggiungiLotto(c, r, QStringLiteral("OLIO CARICATO IN C/DEPOSITO"), true, kg(r[2]),
                      QStringLiteral("CCD"), 50);
}

void OlioScaricatoDaCDeposito(Contesto &c)
{
    // The custody oil that has left the lot: what was put in custody less what is still held,
    // dated on the milling (the withdrawals keep no date of their own here).
    for (const QVariantList &r :
         lotti(c, "m.QuantitaBollettaCDeposito - m.CDeposito", "IDPosturaScarico",
               "m.QuantitaBollettaCDeposito >= 0 AND m.CDeposito >= 0 AND m.ClienteID > 0")) {
        const double uscito = FUNZIONI::ValoreNumerico(r[2]);
        if (uscito > 0)
            aggiungiLotto(c, r, QStringLiteral("OLIO SCARICATO DA C/DEPOSITO"), false, kg(uscito),
                          QStringLiteral("SCD"), 50);
    }
}

void OlioDaMolenda(Contesto &c)
{
    for (const QVariantList &r :
         lotti(c, "m.Molenda", "IDPosturaMolenda", "m.Pagamento = 'NATURA'"))
        aggiungiLotto(c, r, QStringLiteral("OLIO DA MOLENDA"), true, kg(r[2]),
                      QStringLiteral("MOL"), 50);
}

void OlioTrasferimentoCarico(Contesto &c)
{
    const Righe righe = leggi(
        c, QStringLiteral("SELECT t.Data, t.Ora, t.Quantita, s.Descrizione, t.rowid FROM "
                          "TrasferimentoOlio t LEFT JOIN Posture s ON s.ID = t.IDPosturaS "
                          "WHERE t.Causale <> 'Perdite o cali di olio' AND t.IDPosturaC = ?"));
    for (const QVariantList &r : righe) {
        Movimento &m =
            aggiungi(c, QStringLiteral("TRASFERIMENTO DA POSTURA"), true, kg(r[2]), r[0], r[1]);
        // Every transfer into the tank carries the tank's own code.
        m.Lotto = CodiceLotto(QStringLiteral("TC"), c.idPostura);
        m.Note = (QStringLiteral("OLIO TRASFERITO DALLA POSTURA ") + FUNZIONI::TestoNonNullo(r[3]))
                     .left(50);
    }
}

void OlioTrasferimentoScarico(Contesto &c)
{
    const Righe righe =
        leggi(c, QStringLiteral("SELECT t.ID, t.Data, t.Ora, t.Quantita, t.rowid FROM "
                                "TrasferimentoOlio t WHERE t.Causale <> 'Cambio "
                                "Categoria' AND t.IDPosturaS = ?"));
    for (const QVariantList &r : righe) {
        Movimento &m =
            aggiungi(c, QStringLiteral("OPERAZIONE SU POSTURA"), false, kg(r[3]), r[1], r[2]);
        m.Lotto = CodiceLotto(QStringLiteral("TS"), r[0]);
    }
}

void OlioConfezionato(Contesto &c)
{
    const Righe righe = leggi(c, QStringLiteral("SELECT d.ID, d.Data, d.Ora, d.Quantita, d.Lotto, "
                                                "d.NDDT, d.rowid FROM \"DDT Vendita Olio\" d "
                                                "WHERE d.IDPosturaDest = ?"));
    for (const QVariantList &r : righe) {
        Movimento &m = aggiungi(c, QStringLiteral("OLIO CONFEZIONATO"), true, kg(r[3]), r[1], r[2]);
        m.Lotto = FUNZIONI::TestoNonNullo(r[4]).left(50);
        m.Note = QStringLiteral("DDT N.") + numero(r[5]) + QStringLiteral(" DEL ") + data(r[1]);
        m.IDProdCliFor = 0;
        m.IDMov = r[0];
        m.IDDocumento = r[0];
        m.IDPostura = c.idPostura;
    }
}

void OlioVenduto(Contesto &c)
{
    // The customer is looked up by the document's code. A transport document's empty code reads
    // as 0 (the mill), so a tank row whose document is missing lists under the mill, without a
    // date; an invoice's empty code finds no customer.
    const auto vendita = [&c](const QString &tipo, const Righe &righe, const QString &documento) {
        for (const QVariantList &r : righe) {
            Movimento &m = aggiungi(c, tipo, false, kg(r[0]), r[3], r[4]);
            m.Lotto = FUNZIONI::TestoNonNullo(r[1]).left(50);
            m.Note = documento + numero(r[5]) + QStringLiteral(" DEL ") + data(r[3]);
            if (!r[6].isNull()) {
                m.IDProdCliFor = r[6];
                m.ProdCliFor = FUNZIONI::TestoNonNullo(r[7]).left(50);
            }
            m.IDMov = r[2];
            m.IDDocumento = r[2];
            m.IDPostura = c.idPostura;
        }
    };
    vendita(QStringLiteral("OLIO SCARICATO"),
            leggi(c, QStringLiteral(
                         "SELECT t.Quantita, t.Lotto, d.ID, d.Data, d.Ora, d.NDDT, k.Codice, "
                         "k.RagioneS, t.rowid FROM DDTVenditaOlioPosture t "
                         "LEFT JOIN \"DDT Vendita Olio\" d ON d.ID = t.IDDDT "
                         "LEFT JOIN \"Clienti Esterni\" k ON k.Codice = "
                         "COALESCE(NULLIF(TRIM(d.IdClienteEsterno), ''), 0) "
                         "WHERE t.IDPostura = ?")),
            QStringLiteral("DDT N."));
    vendita(
        QStringLiteral("OLIO VENDUTO A TERZI"),
        leggi(c, QStringLiteral("SELECT t.Qta, t.Lotto, f.ID, f.Data, f.Ora, f.NFattura, k.Codice, "
                                "k.RagioneS, t.rowid FROM FattureVenditaOlio_Tab t "
                                "LEFT JOIN FattureVenditaOlio f ON f.ID = t.IDFattura "
                                "LEFT JOIN \"Clienti Esterni\" k ON k.Codice = f.IDClienteEsterno "
                                "WHERE t.IDPostura = ?")),
        QStringLiteral("FATTURA N."));
}

} // namespace RegistroPostura::Fonti
