#include "tanks/RegistroPostura_Fonti.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"

#include <algorithm>
#include <tuple>

namespace RegistroPostura::Fonti {

namespace {

using Righe = std::vector<QVariantList>;

// Each pass's source: its tables with the lookups of its kind, the rows that qualify (the tank
// as the last condition, its one parameter), the stored date of a row and its quantity.
struct Fonte
{
    const char *da;
    const char *data;
    const char *quantita;
    // What the ledger lists of the rows read, beyond the query's conditions (the rows a loader
    // skips); empty when it lists every row.
    const char *elencate;
};

const Fonte Fonti[NumeroPassi] = {
    {"FROM DocAcquisto d LEFT JOIN Movimenti m ON m.NMovimento = COALESCE(d.IDMovimento, 0) "
     "LEFT JOIN Produttori p ON p.Codice = d.IDPRODUTTORE WHERE d.IDPostura = ?",
     "d.DataDoc", "d.Quantita", "m.NMovimento IS NOT NULL AND p.Codice IS NOT NULL"},
    {"FROM RicevuteAcquistoOlio r LEFT JOIN Movimenti m ON m.NMovimento = "
     "COALESCE(r.IDMovimento, 0) LEFT JOIN Produttori p ON p.Codice = r.IDPRODUTTORE WHERE "
     "r.IDPostura = ?",
     "r.Data", "r.Quantita", "m.NMovimento IS NOT NULL"},
    {"FROM DocAcquistoOlioTerzi_Tab t LEFT JOIN DocAcquistoOlioTerzi d ON d.ID = t.IDDoc LEFT "
     "JOIN Fornitori f ON f.Codice = d.IDClienteEsterno WHERE t.IDPostura = ?",
     "d.Data", "t.Qta", ""},
    {"FROM Movimenti m LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE m.OliveAcquistate "
     "= 0 AND m.ClienteID = 0 AND m.IDPostura = ?",
     "m.\"Data Molitura\"", "m.\"Kg Olio\"", ""},
    {"FROM Movimenti m LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE m.OliveAcquistate "
     "<> 0 AND m.ClienteID = 0 AND m.IDPostura = ?",
     "m.\"Data Molitura\"", "m.\"Kg Olio\"", ""},
    {"FROM Movimenti m LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE m.ClienteID > 0 AND "
     "m.QuantitaBollettaCDeposito > 0 AND m.IDPostura = ?",
     "m.\"Data Molitura\"", "m.QuantitaBollettaCDeposito", ""},
    // The custody oil that has left the lot: what was put in custody less what is still held,
    // dated on the milling (the withdrawals keep no date of their own here).
    {"FROM Movimenti m LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE "
     "m.QuantitaBollettaCDeposito >= 0 AND m.CDeposito >= 0 AND m.ClienteID > 0 AND "
     "m.IDPosturaScarico = ?",
     "m.\"Data Molitura\"", "m.QuantitaBollettaCDeposito - m.CDeposito",
     "m.QuantitaBollettaCDeposito - m.CDeposito > 0"},
    {"FROM Movimenti m LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE m.Pagamento = "
     "'NATURA' AND m.IDPosturaMolenda = ?",
     "m.\"Data Molitura\"", "m.Molenda", ""},
    {"FROM TrasferimentoOlio t LEFT JOIN Posture s ON s.ID = t.IDPosturaS WHERE t.Causale <> "
     "'Perdite o cali di olio' AND t.IDPosturaC = ?",
     "t.Data", "t.Quantita", ""},
    {"FROM TrasferimentoOlio t WHERE t.Causale <> 'Cambio Categoria' AND t.IDPosturaS = ?",
     "t.Data", "t.Quantita", ""},
    {"FROM \"DDT Vendita Olio\" d WHERE d.IDPosturaDest = ?", "d.Data", "d.Quantita", ""},
    // A transport document's empty customer code reads as 0 (the mill).
    {"FROM DDTVenditaOlioPosture t LEFT JOIN \"DDT Vendita Olio\" d ON d.ID = t.IDDDT LEFT JOIN "
     "\"Clienti Esterni\" k ON k.Codice = COALESCE(NULLIF(TRIM(d.IdClienteEsterno), ''), 0) "
     "WHERE t.IDPostura = ?",
     "d.Data", "t.Quantita", ""},
    {"FROM FattureVenditaOlio_Tab t LEFT JOIN FattureVenditaOlio f ON f.ID = t.IDFattura LEFT "
     "JOIN \"Clienti Esterni\" k ON k.Codice = f.IDClienteEsterno WHERE t.IDPostura = ?",
     "f.Data", "t.Qta", ""},
    // The withdrawal documents' draws of the custody a season close carried into the tank.
    {"FROM CustodiaRiportataScarichi s JOIN CustodiaRiportata c ON c.ID = s.IDRiporto LEFT JOIN "
     "Produttori p ON p.Codice = c.Produttore WHERE c.IDPostura = ?",
     "s.DataScarico", "s.Olio", ""},
};

// What each pass's loader reads (the rowid of the source row last), and which of those columns
// is the stored date.
struct Lettura
{
    const char *campi;
    int colonnaData;
};

// The lots' passes read NMovimento, Data Molitura, the quantity, the producer's Codice,
// Cognome and Nome.
const Lettura Letture[NumeroPassi] = {
    {"d.ID, d.DataDoc, d.Ora, m.NMovimento, p.Codice, p.Cognome, p.Nome, d.Quantita, d.TIPODOC, "
     "d.NDoc, d.rowid",
     1},
    {"r.ID, r.Data, r.Ora, m.NMovimento, p.Codice, p.Cognome, p.Nome, r.Quantita, r.NRicevuta, "
     "r.rowid",
     1},
    {"t.Qta, d.ID, d.Data, d.Ora, d.TipoDoc, d.NDoc, f.Codice, f.Cognome, f.Nome, t.rowid", 2},
    {"m.NMovimento, m.\"Data Molitura\", m.\"Kg Olio\", p.Codice, p.Cognome, p.Nome, m.rowid", 1},
    {"m.NMovimento, m.\"Data Molitura\", m.\"Kg Olio\", p.Codice, p.Cognome, p.Nome, m.rowid", 1},
    {"m.NMovimento, m.\"Data Molitura\", m.QuantitaBollettaCDeposito, p.Codice, p.Cognome, p.Nome, "
     "m.rowid",
     1},
    {"m.NMovimento, m.\"Data Molitura\", m.QuantitaBollettaCDeposito - m.CDeposito, p.Codice, "
     "p.Cognome, p.Nome, m.rowid",
     1},
    {"m.NMovimento, m.\"Data Molitura\", m.Molenda, p.Codice, p.Cognome, p.Nome, m.rowid", 1},
    {"t.Data, t.Ora, t.Quantita, s.Descrizione, t.rowid", 0},
    {"t.ID, t.Data, t.Ora, t.Quantita, t.rowid", 1},
    {"d.ID, d.Data, d.Ora, d.Quantita, d.Lotto, d.NDDT, d.rowid", 1},
    {"t.Quantita, t.Lotto, d.ID, d.Data, d.Ora, d.NDDT, k.Codice, k.RagioneS, t.rowid", 3},
    {"t.Qta, t.Lotto, f.ID, f.Data, f.Ora, f.NFattura, k.Codice, k.RagioneS, t.rowid", 3},
    {"s.NDDT, s.DataScarico, s.Olio, p.Codice, p.Cognome, p.Nome, s.rowid", 1},
};

// The query of a pass: `campi` (the rowid of the source row last) over its source.
QString sqlPasso(Passo passo, const char *campi)
{
    return QStringLiteral("SELECT %1 %2")
        .arg(QString::fromUtf8(campi), QLatin1String(Fonti[passo].da));
}

// Every row of a query, read to its end before the caller shows anything: no message waits on
// the user while this connection holds a read of the archive.
//
// The query selects, last, the rowid of its source row and has no ORDER BY: the rows are put in
// the order they were written here, and that column dropped; the rows of one source row (a
// lookup that finds two records) keep the order the engine gave them, the same for a day's
// read as for the whole ledger's. Asked to order by rowid, the
// engine would rather walk an index that yields that order (the lots of every tank with the
// same customer, a whole table) than read the tank's own rows through the index that leads
// with the tank and sort them, so the read would grow with the season instead of the tank.
//
// For a page (`c.giorno`), the query reads only the pass's rows of that day: those whose stored
// date is one of the day's stored values (or Null, for the rows without a date), and the date of
// each row read must fall on the day.
Righe leggiPasso(Contesto &c, Passo passo)
{
    QString sql = sqlPasso(passo, Letture[passo].campi);
    QVariantList parametri{c.idPostura};
    if (c.giorno) {
        const GiornoPasso &g = c.giorno->passi[size_t(passo)];
        if (!g.leggi)
            return {};
        std::tie(sql, parametri) = IstruzioneGiorno(passo, c.idPostura, g);
    }
    const int colonnaData = Letture[passo].colonnaData;
    std::vector<std::pair<qint64, QVariantList>> lette;
    {
        db::Statement st(c.db, sql, parametri);
        const int ultima = st.columnCount() - 1;
        while (st.next()) {
            QVariantList riga;
            riga.reserve(ultima);
            for (int i = 0; i < ultima; ++i)
                riga.push_back(st.value(i));
            if (c.giorno && GiornoDi(riga[colonnaData]).toString() != c.giorno->giorno)
                continue;
            lette.emplace_back(st.value(ultima).toLongLong(), std::move(riga));
        }
    }
    std::stable_sort(lette.begin(), lette.end(),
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
    if (c.messaggi)
        c.messaggi->mostra({testo});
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

std::pair<QString, QVariantList> IstruzioneGiorno(Passo passo, qint32 idPostura,
                                                  const GiornoPasso &g)
{
    // Each form on its own, so that the engine seeks the day in an index that has the date.
    QString sql = sqlPasso(passo, Letture[passo].campi);
    QVariantList parametri{idPostura};
    const QLatin1String data(Fonti[passo].data);
    const bool valori = g.valori != QLatin1String("[]");
    if (g.tutti)
        return {sql, parametri};
    if (valori && g.nullo)
        sql +=
            QStringLiteral(" AND (%1 IN (SELECT value FROM json_each(?)) OR %1 IS NULL)").arg(data);
    else if (valori)
        sql += QStringLiteral(" AND %1 IN (SELECT value FROM json_each(?))").arg(data);
    else
        sql += QStringLiteral(" AND %1 IS NULL").arg(data);
    if (valori)
        parametri << g.valori;
    return {sql, parametri};
}

QVariant GiornoDi(const QVariant &data)
{
    return giorno(data);
}

qint32 Chili(const QVariant &quantita)
{
    return kg(quantita);
}

void OlioAcquistatoDaProduttori(Contesto &c)
{
    // Columns: ID, date, time, lot found, producer found, Cognome, Nome, quantity, then the note.
    const Righe documenti = leggiPasso(c, PassoDocAcquisto);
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
    const Righe ricevute = leggiPasso(c, PassoRicevuteAcquisto);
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
    const Righe righe = leggiPasso(c, PassoAcquistoTerzi);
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
    for (const QVariantList &r : leggiPasso(c, PassoOliveProprie)) {
        // Of the lots' kinds only this one tells the user that the mill's producer is missing.
        if (r[3].isNull())
            avvisa(c, QStringLiteral("Produttore non trovato. Olio da olive proprie"));
        aggiungiLotto(c, r, QStringLiteral("OLIO DA OLIVE PROPRIE"), true, kg(r[2]),
                      QStringLiteral("OP"), 20);
    }
}

void OlioDaOliveAcquistate(Contesto &c)
{
    for (const QVariantList &r : leggiPasso(c, PassoOliveAcquistate))
        aggiungiLotto(c, r, QStringLiteral("OLIO DA OLIVE ACQUISTATE"), true, kg(r[2]),
                      QStringLiteral("OA"), 50);
}

void OlioCaricatoInCDeposito(Contesto &c)
{
    for (const QVariantList &r : leggiPasso(c, PassoCaricoCDeposito))
        aggiungiLotto(c, r, QStringLiteral("OLIO CARICATO IN C/DEPOSITO"), true, kg(r[2]),
                      QStringLiteral("CCD"), 50);
}

void OlioScaricatoDaCDeposito(Contesto &c)
{
    for (const QVariantList &r : leggiPasso(c, PassoScaricoCDeposito)) {
        const double uscito = FUNZIONI::ValoreNumerico(r[2]);
        if (uscito > 0)
            aggiungiLotto(c, r, QStringLiteral("OLIO SCARICATO DA C/DEPOSITO"), false, kg(uscito),
                          QStringLiteral("SCD"), 50);
    }
    // The carried-over custody withdrawn, under its withdrawal document's number.
    for (const QVariantList &r : leggiPasso(c, PassoScaricoCDepositoRiportato))
        aggiungiLotto(c, r, QStringLiteral("OLIO SCARICATO DA C/DEPOSITO RIPORTATO"), false,
                      kg(r[2]), QStringLiteral("DDT"), 50);
}

void OlioDaMolenda(Contesto &c)
{
    for (const QVariantList &r : leggiPasso(c, PassoMolenda))
        aggiungiLotto(c, r, QStringLiteral("OLIO DA MOLENDA"), true, kg(r[2]),
                      QStringLiteral("MOL"), 50);
}

void OlioTrasferimentoCarico(Contesto &c)
{
    const Righe righe = leggiPasso(c, PassoTrasferimentoCarico);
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
    const Righe righe = leggiPasso(c, PassoTrasferimentoScarico);
    for (const QVariantList &r : righe) {
        Movimento &m =
            aggiungi(c, QStringLiteral("OPERAZIONE SU POSTURA"), false, kg(r[3]), r[1], r[2]);
        m.Lotto = CodiceLotto(QStringLiteral("TS"), r[0]);
    }
}

void OlioConfezionato(Contesto &c)
{
    const Righe righe = leggiPasso(c, PassoConfezionato);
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
    vendita(QStringLiteral("OLIO SCARICATO"), leggiPasso(c, PassoDdtVendita),
            QStringLiteral("DDT N."));
    vendita(QStringLiteral("OLIO VENDUTO A TERZI"), leggiPasso(c, PassoFatturaVendita),
            QStringLiteral("FATTURA N."));
}

const std::array<Riepilogo, NumeroPassi> &Riepiloghi(bool soggettiUnici)
{
    // Each group is a stored date value. The engine rounds every quantity half away from zero,
    // cheaply; the rows where that may differ from the movement's own rounding (a half, a value
    // a hair from one, a text) are listed with what the engine made of them, so that the caller
    // puts its own rounding in their place.
    const auto fai = [](bool senzaSoggetti) {
        std::array<Riepilogo, NumeroPassi> r;
        for (int p = 0; p < NumeroPassi; ++p) {
            const Fonte &f = Fonti[p];
            const QString q = QLatin1String(f.quantita);
            QString da = QLatin1String(f.da);
            // The lots' producer does not change which rows are listed: without two producers
            // of one code it is left out of the sums.
            if (senzaSoggetti)
                da.replace(QStringLiteral(" LEFT JOIN Produttori p ON p.Codice = m.ClienteID"),
                           QString());
            QString sql =
                QStringLiteral("SELECT %1, COUNT(*), SUM(round(%2)), group_concat(CASE WHEN "
                               "typeof(%2) IN ('text', 'blob') OR abs(%2 - round(%2)) >= 0.499999 "
                               "THEN CASE typeof(%2) WHEN 'real' THEN 'r' ELSE 't' END || "
                               "round(%2) || char(31) || (%2) END, char(30)) %3")
                    .arg(QLatin1String(f.data), q, da);
            if (*f.elencate)
                sql += QStringLiteral(" AND %1").arg(QLatin1String(f.elencate));
            sql += QStringLiteral(" GROUP BY 1");
            const bool carico = p != PassoScaricoCDeposito && p != PassoTrasferimentoScarico &&
                                p != PassoDdtVendita && p != PassoFatturaVendita &&
                                p != PassoScaricoCDepositoRiportato;
            r[size_t(p)] = {Passo(p), carico, sql};
        }
        return r;
    };
    static const std::array<Riepilogo, NumeroPassi> conSoggetti = fai(false);
    static const std::array<Riepilogo, NumeroPassi> senzaSoggetti = fai(true);
    return soggettiUnici ? senzaSoggetti : conSoggetti;
}

QString SqlSoggettiUnici()
{
    return QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM Produttori GROUP BY Codice HAVING "
                          "COUNT(*) > 1)");
}

qint64 ChiliRiepilogo(const QVariant &somma, const QVariant &daArrotondare)
{
    qint64 totale = qint64(FUNZIONI::ValoreNumerico(somma));
    if (daArrotondare.isNull())
        return totale;
    const QString elenco = daArrotondare.toString();
    for (QStringView voce : QStringView(elenco).split(QChar(30))) {
        const qsizetype separa = voce.indexOf(QChar(31));
        if (voce.isEmpty() || separa < 0)
            continue;
        const QStringView valore = voce.mid(separa + 1);
        totale -= qint64(voce.mid(1, separa - 1).toDouble());
        totale += voce.front() == u'r' ? kg(valore.toDouble()) : Chili(valore.toString());
    }
    return totale;
}

QString SqlAvvisi(Passo passo)
{
    // Each row: the message (empty for none) and the rowid, by which the caller orders them.
    switch (passo) {
    case PassoDocAcquisto:
        return sqlPasso(passo, "'Errore. Il movimento di acquisto olio da produttori non è legato "
                               "a nessuna molitura', d.rowid") +
               QStringLiteral(" AND (m.NMovimento IS NULL OR p.Codice IS NULL)");
    case PassoRicevuteAcquisto:
        return sqlPasso(passo, "'Errore. il movimento di acquisto olio da produttori non è legato "
                               "a nessuna molitura', r.rowid") +
               QStringLiteral(" AND m.NMovimento IS NULL");
    case PassoAcquistoTerzi:
        return sqlPasso(passo, "CASE WHEN d.ID IS NULL THEN 'Documento Acquisto Olio da terzi non "
                               "trovato' ELSE 'Fornitore non trovato. Acquisto Olio Da Terzi' "
                               "END, t.rowid") +
               QStringLiteral(" AND (d.ID IS NULL OR f.Codice IS NULL)");
    case PassoOliveProprie:
        return sqlPasso(passo, "'Produttore non trovato. Olio da olive proprie', m.rowid") +
               QStringLiteral(" AND p.Codice IS NULL");
    default:
        return {};
    }
}

} // namespace RegistroPostura::Fonti
