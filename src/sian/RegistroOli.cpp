#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "sian/FileSian.h"
#include "sian/ScrittoriComuni.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/OperazioniPosture.h"

#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <stdexcept>
#include <unordered_map>

namespace RegistroOli {

using RecordSian::Colonna;
using RecordSian::Record;
using TracciatiSian::Tracciato;

namespace {

// Every operation and its writer. The writers live by family: ScrittoriOlive.cpp (AP, A1, B0,
// B1/B2, T1, T2, T4, T3/T6), ScrittoriCarichi.cpp (C0/C3/T5, C4, C5), ScrittoriVendite.cpp (S0,
// S1), ScrittoriTrasferimenti.cpp (S4, S5, S8, S9, T9), ScrittoriConfezionamento.cpp (L, TL,
// T7/T8), ScrittoriPosture.cpp (S7, M1, O0/O1, SP, Q) and ScrittoriSansa.cpp (G1, G3, G8, G9).
// clang-format off
const std::vector<Causale> TabellaCausali = {
    {"ChkAP", "AP", &CausaleAP, Modo::Frantoio, 1, 0},
    {"ChkA1", "A1", &CausaleA1, Modo::Frantoio, 2, 0},
    {"ChkB0", "B0", &CausaleB0, Modo::Frantoio, 3, 0},
    {"ChkB1B2", "B1/B2", &CausaleB1_B2, Modo::Frantoio, 4, 0},
    {"ChkT1", "T1", &CausaleT1, Modo::Frantoio, 5, 0},
    {"ChkT2", "T2", &CausaleT2, Modo::Frantoio, 6, 0},
    {"ChkT4", "T4", &CausaleT4, Modo::Frantoio, 7, 0},
    {"ChkT3T6", "T3/T6", &CausaleT3_T6, Modo::Frantoio, 8, 0},
    {"ChkT7T8", "T7/T8", &CausaleT7T8, Modo::Frantoio, 9, 0},
    {"ChkT9", "T9", &CausaleT9, Modo::Frantoio, 10, 0},
    {"ChkG3", "G3", &CausaleG3, Modo::Entrambi, 11, 2},
    {"ChkG1", "G1", &CausaleG1, Modo::Sansificio, 0, 1},
    {"ChkG8", "G8", &CausaleG8, Modo::Sansificio, 0, 3},
    {"ChkG9", "G9", &CausaleG9, Modo::Entrambi, 12, 4},
    {"ChkC0C3T5", "C0/C3/T5", &CausaleC0_C3_T5, Modo::Entrambi, 13, 5},
    {"ChkC4", "C4", &CausaleC4, Modo::Entrambi, 14, 6},
    {"ChkC5", "C5", &CausaleC5, Modo::Entrambi, 15, 7},
    {"ChkS0", "S0", &CausaleS0, Modo::Entrambi, 16, 8},
    {"ChkS1", "S1", &CausaleS1, Modo::Entrambi, 17, 9},
    {"ChkS4", "S4", &CausaleS4, Modo::Entrambi, 18, 10},
    {"ChkS5", "S5", &CausaleS5, Modo::Entrambi, 19, 11},
    {"ChkS7", "S7", &CausaleS7, Modo::Entrambi, 20, 12},
    {"ChkS8", "S8", &CausaleS8, Modo::Entrambi, 21, 13},
    {"ChkS9", "S9", &CausaleS9, Modo::Entrambi, 22, 14},
    {"ChkL", "L", &CausaleL, Modo::Entrambi, 23, 15},
    {"ChkTL", "TL", &CausaleTL, Modo::Entrambi, 24, 16},
    {"ChkM1", "M1", &CausaleM1, Modo::Entrambi, 25, 17},
    {"ChkO0O1", "O0/O1", &CausaleO0_O1, Modo::Entrambi, 26, 18},
    {"ChkSP", "SP", &CausaleSP, Modo::Entrambi, 27, 19},
    {"ChkQ", "Q", &CausaleQ, Modo::Entrambi, 28, 20},
};
// clang-format on

// The half-open range of a period's days, bound as the dates are stored.
QVariantList intervallo(const QDate &dal, const QDate &al)
{
    return {dal, al.addDays(1)};
}

// A stored time as "HH:MM:SS", whether kept alone or on the day of the epoch.
QString oraSql(const char *campo)
{
    return QStringLiteral("COALESCE(strftime('%H:%M:%S', %1), %1)").arg(QLatin1String(campo));
}

// What of the movements the ticked writers use: the kinds of day they take them by, whether
// producers' movements too or only the mill's own, and which purchase documents.
struct MovimentiLetti
{
    bool entrate = false;
    bool moliture = false;
    bool acquistiOlio = false;
    bool produttori = false;
    bool documentiOlive = false;
    bool documentiOlio = false;
};

// The movements taken in, milled or bought as oil in the period (the kinds of day `letti`
// asks for), in one read, each listed under the day of each of those; an own bought one with
// its first purchase document and the first receipt of its number, a movement whose oil was
// bought with its first document or receipt. What no ticked writer uses is not read: the
// producers' movements, the other kinds of day and the purchase documents, whose columns
// then read as empty. Each date condition has its own index, so a day reads only its
// movements: the order by "+rowid" keeps the planner from walking the whole table in rowid
// order instead of the day's indexes.
void leggiMovimenti(db::Database &db, const QDate &dal, const QDate &al,
                    const MovimentiLetti &letti, std::deque<Movimento> &movimenti,
                    std::map<QDate, Giornata> &giorni)
{
    if (!letti.entrate && !letti.moliture && !letti.acquistiOlio)
        return;
    const QVariantList periodo = intervallo(dal, al);
    // Fixed texts put together; only the dates are bound.
    QStringList giorniLetti;
    QVariantList valori;
    if (letti.entrate)
        giorniLetti << QStringLiteral("(m.\"Data Entrata\" >= ? AND m.\"Data Entrata\" < ?)");
    if (letti.moliture)
        giorniLetti << QStringLiteral("(m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ?)");
    if (letti.acquistiOlio)
        giorniLetti << QStringLiteral("(m.DataAcquistoOlio >= ? AND m.DataAcquistoOlio < ?)");
    for (qsizetype i = 0; i < giorniLetti.size(); ++i)
        valori += periodo;
    QString dove = giorniLetti.join(QStringLiteral(" OR "));
    // Only the mill's own: every row Movimento::proprio may take (a code of zero, or one
    // stored as text).
    if (!letti.produttori)
        dove = QStringLiteral("(m.ClienteID = 0 OR typeof(m.ClienteID) IN ('text', 'blob')) "
                              "AND (%1)")
                   .arg(dove);
    const QString documentiOlive =
        letti.documentiOlive
            ? QStringLiteral("LEFT JOIN DocAcquistoOlive d ON m.ClienteID = 0 AND "
                             "COALESCE(m.OliveAcquistate, 0) <> 0 AND d.rowid = "
                             "(SELECT MIN(x.rowid) FROM DocAcquistoOlive x WHERE x.NMovimento = "
                             "m.NMovimento) "
                             "LEFT JOIN RicevuteAcquistoOlive r ON m.ClienteID = 0 AND "
                             "COALESCE(m.OliveAcquistate, 0) <> 0 AND r.rowid = "
                             "(SELECT MIN(y.rowid) FROM RicevuteAcquistoOlive y "
                             "WHERE y.NRicevuta = m.NDocAcquistoOlive) ")
            : QStringLiteral("LEFT JOIN (SELECT NULL AS NDoc, NULL AS DATADOC) d ON 0 "
                             "LEFT JOIN (SELECT NULL AS NRicevuta, NULL AS Data) r ON 0 ");
    const QString documentiOlio =
        letti.documentiOlio
            ? QStringLiteral("LEFT JOIN DocAcquisto da ON m.OlioAcquistato > 0 AND "
                             "da.IDMovimento = m.NMovimento "
                             "LEFT JOIN RicevuteAcquistoOlio ra ON m.OlioAcquistato > 0 AND "
                             "ra.IDMovimento = m.NMovimento ")
            : QStringLiteral("LEFT JOIN (SELECT NULL AS rowid, NULL AS NDOC, NULL AS DATADOC, "
                             "NULL AS IDPostura) da ON 0 "
                             "LEFT JOIN (SELECT NULL AS rowid, NULL AS NRicevuta, NULL AS Data, "
                             "NULL AS IDPostura) ra ON 0 ");
    db::Statement st(
        db,
        QStringLiteral(
            "SELECT m.\"Data Entrata\", m.\"Data Molitura\", m.NMovimento, m.ClienteID, %1, %2, "
            "m.QualitaOliveID, m.\"Kg Olive\", COALESCE(m.OliveAcquistate, 0) <> 0, "
            "m.CodVenditoreOlive, m.TipoOlive, m.NDocAcquistoOlive, d.NDoc, d.DATADOC, "
            "r.NRicevuta, r.Data, m.IDPostura, m.\"Kg Olio\", m.QuantitaBollettaCDeposito, "
            "m.Molenda, m.IDPosturaMolenda, m.OlioAcquistato, m.DataAcquistoOlio, %3, "
            "da.rowid IS NOT NULL OR ra.rowid IS NOT NULL, "
            "CASE WHEN da.rowid IS NOT NULL THEN da.NDOC ELSE ra.NRicevuta END, "
            "CASE WHEN da.rowid IS NOT NULL THEN da.DATADOC ELSE ra.Data END, "
            "CASE WHEN da.rowid IS NOT NULL THEN da.IDPostura ELSE ra.IDPostura END, m.Nocciolino, "
            "m.rowid FROM Movimenti m %4%5WHERE %6 ORDER BY +m.rowid, da.rowid, ra.rowid")
            .arg(oraSql("m.OraEntrata"), oraSql("m.OraMolitura"), oraSql("m.OraAcquistoOlio"),
                 documentiOlive, documentiOlio, dove),
        valori);
    // A movement with several purchase documents comes once per pair, its first documents
    // first: the first row of each movement is kept.
    qint64 ultimo = -1;
    while (st.next()) {
        const qint64 rowid = st.value(29).toLongLong();
        if (rowid == ultimo)
            continue;
        ultimo = rowid;
        Movimento &m = movimenti.emplace_back();
        m.nMovimento = static_cast<qint32>(st.value(2).toLongLong());
        m.clienteId = st.value(3);
        m.oraEntrata = FUNZIONI::TestoNonNullo(st.value(4));
        m.oraMolitura = FUNZIONI::TestoNonNullo(st.value(5));
        m.qualitaOlive = st.value(6);
        m.kgOlive = FUNZIONI::ValoreNumerico(st.value(7));
        m.acquistate = st.value(8).toLongLong() != 0;
        m.codVenditore = st.value(9);
        m.tipoOlive = st.value(10);
        m.nDocAcquisto = st.value(11);
        m.docNumero = st.value(12);
        m.docData = st.value(13);
        m.ricevutaNumero = st.value(14);
        m.ricevutaData = st.value(15);
        m.idPostura = st.value(16);
        m.kgOlio = st.value(17);
        m.quantitaBollettaCDeposito = st.value(18);
        m.molenda = st.value(19);
        m.idPosturaMolenda = st.value(20);
        m.olioAcquistato = st.value(21);
        m.oraAcquistoOlio = FUNZIONI::TestoNonNullo(st.value(23));
        m.documentoOlio = st.value(24).toLongLong() != 0;
        m.numeroDocOlio = st.value(25);
        m.dataDocOlio = st.value(26);
        m.posturaDocOlio = st.value(27);
        m.nocciolino = st.value(28);
        // Rows come in table order, so each day's lists keep it.
        if (letti.entrate) {
            const QDate entrata = giornoDi(st.value(0));
            if (entrata.isValid() && entrata >= dal && entrata <= al)
                giorni[entrata].entrate.push_back(&m);
        }
        if (letti.moliture) {
            const QDate molitura = giornoDi(st.value(1));
            if (molitura.isValid() && molitura >= dal && molitura <= al)
                giorni[molitura].moliture.push_back(&m);
        }
        if (letti.acquistiOlio) {
            const QDate acquisto = giornoDi(st.value(22));
            if (acquisto.isValid() && acquisto >= dal && acquisto <= al)
                giorni[acquisto].acquistiOlio.push_back(&m);
        }
    }
}

// The rows of the suppliers' oil purchase documents dated in the period, with their header.
void leggiAcquistiTerzi(db::Database &db, const QDate &dal, const QDate &al,
                        std::map<QDate, Giornata> &giorni)
{
    db::Statement st(
        db,
        QStringLiteral("SELECT d.Data, d.NDOC, %1, d.Causale, d.IDClienteEsterno, "
                       "COALESCE(d.CONTOLAVORAZIONE, 0) <> 0, t.IDPostura, t.Qta, t.Lotto "
                       "FROM DocAcquistoOlioTerzi d JOIN DocAcquistoOlioTerzi_Tab t "
                       "ON t.IDDoc = d.ID WHERE d.Data >= ? AND d.Data < ? "
                       "ORDER BY substr(d.Data, 1, 10), t.rowid")
            .arg(oraSql("d.Ora")),
        intervallo(dal, al));
    while (st.next()) {
        RigaAcquistoTerzi r;
        r.data = st.value(0);
        r.nDoc = st.value(1);
        r.ora = FUNZIONI::TestoNonNullo(st.value(2));
        r.causale = FUNZIONI::TestoNonNullo(st.value(3));
        r.idFornitore = st.value(4);
        r.contoLavorazione = st.value(5).toLongLong() != 0;
        r.idPostura = st.value(6);
        r.qta = st.value(7);
        r.lotto = st.value(8);
        giorni[giornoDi(r.data)].acquistiTerzi.push_back(std::move(r));
    }
}

// The withdrawal rows of the period, whatever their kind of document, each with the
// movement it draws.
void leggiScarichi(db::Database &db, const QDate &dal, const QDate &al,
                   std::map<QDate, Giornata> &giorni)
{
    db::Statement st(
        db,
        QStringLiteral(
            "SELECT s.DataScarico, s.NMovimento, %1, s.NDDT, s.Olio, "
            "COALESCE(s.RITIROIMMEDIATO, 0) <> 0, s.QualitaOliveID, m.NMovimento IS NOT NULL, "
            "m.ClienteID, m.TipoOlio, m.TipoOlive, COALESCE(m.MolituraFreddo, 0) <> 0, "
            "COALESCE(m.PSF, 0) <> 0, m.IDPosturaScarico "
            ", s.rowid FROM Movimenti_Scarico s LEFT JOIN Movimenti m "
            "ON m.NMovimento = s.NMovimento WHERE s.DataScarico >= ? AND s.DataScarico < ? "
            "ORDER BY substr(s.DataScarico, 1, 10), s.rowid, m.rowid")
            .arg(oraSql("s.Ora")),
        intervallo(dal, al));
    // A row whose movement number is repeated comes once per movement: the first is kept.
    qint64 ultimo = -1;
    while (st.next()) {
        const qint64 rowid = st.value(14).toLongLong();
        if (rowid == ultimo)
            continue;
        ultimo = rowid;
        Scarico s;
        s.dataScarico = giornoDi(st.value(0));
        s.nMovimento = static_cast<qint32>(st.value(1).toLongLong());
        s.ora = FUNZIONI::TestoNonNullo(st.value(2));
        s.nddt = st.value(3);
        s.olio = st.value(4);
        s.ritiroImmediato = st.value(5).toLongLong() != 0;
        s.qualitaOlive = st.value(6);
        s.movimentoTrovato = st.value(7).toLongLong() != 0;
        s.clienteId = st.value(8);
        s.tipoOlio = st.value(9);
        s.tipoOlive = st.value(10);
        s.molituraFreddo = st.value(11).toLongLong() != 0;
        s.psf = st.value(12).toLongLong() != 0;
        s.idPosturaScarico = st.value(13);
        giorni[s.dataScarico].scarichi.push_back(std::move(s));
    }
    // The producers' custody a season close carried over, drawn by withdrawal documents: each
    // draw leaves its tank as a lot's custody withdrawn does, after the day's lots' rows.
    if (!CustodiaRiportata::presente(db))
        return;
    db::Statement riportate(
        db,
        QStringLiteral("SELECT s.DataScarico, %1, s.NDDT, s.Olio, r.Produttore, r.TipoOlio, "
                       "r.IDPostura FROM CustodiaRiportataScarichi s JOIN CustodiaRiportata r "
                       "ON r.ID = s.IDRiporto WHERE s.DataScarico >= ? AND s.DataScarico < ? "
                       "ORDER BY substr(s.DataScarico, 1, 10), s.ID")
            .arg(oraSql("s.Ora")),
        intervallo(dal, al));
    while (riportate.next()) {
        Scarico s;
        s.dataScarico = giornoDi(riportate.value(0));
        s.ora = FUNZIONI::TestoNonNullo(riportate.value(1));
        s.nddt = riportate.value(2);
        s.olio = riportate.value(3);
        s.movimentoTrovato = true;
        s.clienteId = riportate.value(4);
        s.tipoOlio = riportate.value(5);
        s.idPosturaScarico = riportate.value(6);
        giorni[s.dataScarico].scarichi.push_back(std::move(s));
    }
}

// The tank rows of the oil transport documents dated in the period, every reason at once.
void leggiDdt(db::Database &db, const QDate &dal, const QDate &al,
              std::map<QDate, Giornata> &giorni)
{
    db::Statement st(
        db,
        QStringLiteral("SELECT d.Data, d.NDDT, %1, d.IdClienteEsterno, d.CausaleScarico, "
                       "p.IDPostura, p.Quantita, p.Lotto, d.LOTTO, d.IDPOSTURADEST "
                       "FROM \"DDT Vendita Olio\" d JOIN DDTVenditaOlioPosture p "
                       "ON p.IDDDT = d.ID WHERE d.Data >= ? AND d.Data < ? "
                       "ORDER BY substr(d.Data, 1, 10), p.rowid")
            .arg(oraSql("d.Ora")),
        intervallo(dal, al));
    while (st.next()) {
        RigaDdt r;
        r.data = st.value(0);
        r.nddt = st.value(1);
        r.ora = FUNZIONI::TestoNonNullo(st.value(2));
        r.idCliente = st.value(3);
        r.causale = FUNZIONI::TestoNonNullo(st.value(4));
        r.idPostura = st.value(5);
        r.quantita = st.value(6);
        r.lotto = st.value(7);
        r.lottoDocumento = st.value(8);
        r.idPosturaDest = st.value(9);
        giorni[giornoDi(r.data)].ddt.push_back(std::move(r));
    }
}

// The immediate rows of the oil sale documents dated in the period, with their header.
void leggiFatture(db::Database &db, const QDate &dal, const QDate &al,
                  std::map<QDate, Giornata> &giorni)
{
    db::Statement st(
        db,
        QStringLiteral("SELECT f.Data, f.NFattura, %1, f.TipoDoc, f.IDClienteEsterno, "
                       "t.IDPostura, t.Qta, t.Lotto "
                       "FROM FattureVenditaOlio f JOIN FattureVenditaOlio_Tab t "
                       "ON t.IDFattura = f.ID WHERE f.Data >= ? AND f.Data < ? "
                       "AND t.Immediata = 'SI' ORDER BY substr(f.Data, 1, 10), t.rowid")
            .arg(oraSql("f.Ora")),
        intervallo(dal, al));
    while (st.next()) {
        RigaFattura r;
        r.data = st.value(0);
        r.nFattura = st.value(1);
        r.ora = FUNZIONI::TestoNonNullo(st.value(2));
        r.tipoDoc = FUNZIONI::TestoNonNullo(st.value(3));
        r.idCliente = st.value(4);
        r.idPostura = st.value(5);
        r.qta = st.value(6);
        r.lotto = st.value(7);
        giorni[giornoDi(r.data)].fatture.push_back(std::move(r));
    }
}

// The tank operations of the period, each with the place of its reason text.
void leggiOperazioniPosture(db::Database &db, const QDate &dal, const QDate &al,
                            std::map<QDate, Giornata> &giorni)
{
    db::Statement st(db,
                     QStringLiteral("SELECT Data, %1, CAUSALE, IDPosturaS, IDPosturaC, Quantita, "
                                    "Lotto, VecchioTipoOlio, NuovoTipoOlio FROM TrasferimentoOlio "
                                    "WHERE Data >= ? AND Data < ? "
                                    "ORDER BY substr(Data, 1, 10), rowid")
                         .arg(oraSql("Ora")),
                     intervallo(dal, al));
    while (st.next()) {
        OperazionePostura o;
        o.data = st.value(0);
        o.ora = FUNZIONI::TestoNonNullo(st.value(1));
        o.causale = OperazioniPosture::PosizioneCausale(FUNZIONI::TestoNonNullo(st.value(2)));
        o.idPosturaS = st.value(3);
        o.idPosturaC = st.value(4);
        o.quantita = st.value(5);
        o.lotto = st.value(6);
        o.vecchioTipoOlio = st.value(7);
        o.nuovoTipoOlio = st.value(8);
        giorni[giornoDi(o.data)].operazioniPosture.push_back(std::move(o));
    }
}

// The pomace rows of the period a ticked writer uses: bought weighings (a pomace plant's
// G1), sales (its G3) and the mill's transport documents (the mill's G3 and G9).
struct SansaLetta
{
    bool pesate = false;
    bool vendite = false;
    bool ddt = false;
};

void leggiSansa(db::Database &db, const QDate &dal, const QDate &al, const SansaLetta &letta,
                std::map<QDate, Giornata> &giorni)
{
    if (letta.pesate) {
        // "likely": the day's index on the date, not the one on the producer, which every own
        // weighing shares.
        db::Statement st(
            db,
            QStringLiteral("SELECT \"Data Entrata\", Nmovimento, %1, \"Kg Olive\", "
                           "OliveAcquistate_CodiceFornitore, OliveAcquistate_NumeroDoc, "
                           "OliveAcquistate_DataDoc FROM Movimenti_Carico "
                           "WHERE \"Data Entrata\" >= ? AND \"Data Entrata\" < ? "
                           "AND likely(CodProduttore = 0) AND COALESCE(OliveAcquistate, 0) <> 0 "
                           "ORDER BY substr(\"Data Entrata\", 1, 10), rowid")
                .arg(oraSql("OraEntrata")),
            intervallo(dal, al));
        while (st.next()) {
            PesataAcquistata p;
            p.nMovimento = st.value(1);
            p.oraEntrata = FUNZIONI::TestoNonNullo(st.value(2));
            p.kg = st.value(3);
            p.codiceFornitore = st.value(4);
            p.numeroDoc = st.value(5);
            p.dataDoc = st.value(6);
            giorni[giornoDi(st.value(0))].pesateAcquistate.push_back(std::move(p));
        }
    }
    if (letta.vendite) {
        db::Statement st(db,
                         QStringLiteral("SELECT Data, Numero, %1, ClienteId, Quantita "
                                        "FROM DocVenditaOlive WHERE Data >= ? AND Data < ? "
                                        "ORDER BY substr(Data, 1, 10), rowid")
                             .arg(oraSql("Ora")),
                         intervallo(dal, al));
        while (st.next()) {
            VenditaSansa v;
            v.data = st.value(0);
            v.numero = st.value(1);
            v.ora = FUNZIONI::TestoNonNullo(st.value(2));
            v.idCliente = st.value(3);
            v.quantita = st.value(4);
            giorni[giornoDi(v.data)].venditeSansa.push_back(std::move(v));
        }
    }
    if (!letta.ddt)
        return;
    db::Statement st(db,
                     QStringLiteral("SELECT Data, NDDT, %1, IdSansificio, CausaleScarico, "
                                    "QuantitaAccertata, COALESCE(CTerzi, 0) <> 0 "
                                    "FROM DDTScaricoSansa WHERE Data >= ? AND Data < ? "
                                    "ORDER BY substr(Data, 1, 10), rowid")
                         .arg(oraSql("Ora")),
                     intervallo(dal, al));
    while (st.next()) {
        DdtSansa d;
        d.data = st.value(0);
        d.nddt = st.value(1);
        d.ora = FUNZIONI::TestoNonNullo(st.value(2));
        d.idDestinatario = st.value(3);
        d.causale = FUNZIONI::TestoNonNullo(st.value(4));
        d.quantitaAccertata = st.value(5);
        d.cTerzi = st.value(6).toLongLong() != 0;
        giorni[giornoDi(d.data)].ddtSansa.push_back(std::move(d));
    }
}

// A value packed by db::ValoriImpacchettati as the database layer reads it.
QVariant comeLetto(const db::ValoreColonna &v)
{
    switch (v.tipo) {
    case db::ValoreColonna::Tipo::Intero:
        return QVariant(qlonglong(v.intero));
    case db::ValoreColonna::Tipo::Reale:
        return QVariant(v.reale);
    case db::ValoreColonna::Tipo::Testo:
        return QVariant(QString::fromUtf8(v.testo.data(), v.testo.size()));
    case db::ValoreColonna::Tipo::Blob:
        return QVariant(QByteArray(v.testo.data(), v.testo.size()));
    case db::ValoreColonna::Tipo::Nullo:
        break;
    }
    return {};
}

// The subjects of the four registries as the writers ask for them. Each registry is read once
// per run, in table order, and kept packed: the first row of each code (its value as a whole
// number cut to 32 bits), with the few values the writers read as the engine holds them, a
// few dozen bytes a subject instead of a subject's variants and texts. A subject is made when a
// day first names it and kept until the day is over (dimentica).
class SoggettiDelGiorno : public RecordSian::FonteSoggetti
{
public:
    explicit SoggettiDelGiorno(db::Database &db)
    {
        for (std::size_t i = 0; i < m_registri.size(); ++i) {
            Registro &r = m_registri[i];
            r.persona = Definizioni[i].persona;
            db::Statement st(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                     .arg(QLatin1String(Definizioni[i].colonne),
                                          QLatin1String(Definizioni[i].tabella)));
            while (st.next()) {
                r.indice.push_back({static_cast<qint32>(st.value(0).toLongLong()),
                                    static_cast<quint32>(r.valori.fine())});
                for (int c = 1; c <= Valori; ++c)
                    r.valori.aggiungi(st.value(c));
            }
            // By code, the first row of each code kept.
            std::stable_sort(r.indice.begin(), r.indice.end(),
                             [](const Voce &a, const Voce &b) { return a.codice < b.codice; });
            r.indice.erase(
                std::unique(r.indice.begin(), r.indice.end(),
                            [](const Voce &a, const Voce &b) { return a.codice == b.codice; }),
                r.indice.end());
            r.indice.shrink_to_fit();
        }
    }

    const RecordSian::Soggetto *cerca(RecordSian::Registro registro, qint32 codice) override
    {
        Registro &r = m_registri[static_cast<std::size_t>(registro)];
        const auto letto = r.letti.find(codice);
        if (letto != r.letti.end())
            return &letto->second;
        const auto it = std::lower_bound(r.indice.begin(), r.indice.end(), codice,
                                         [](const Voce &v, qint32 c) { return v.codice < c; });
        if (it == r.indice.end() || it->codice != codice)
            return nullptr;
        std::array<db::ValoreColonna, Valori> v;
        r.valori.leggi(static_cast<qsizetype>(it->posto), v.data(), Valori);
        // As the registry's columns read: the service code, the names (a person's, or a
        // company's), an empty column, the plant, the VAT number.
        RecordSian::Soggetto s;
        s.codice = codice;
        s.codiceSoggettoSian = comeLetto(v[0]);
        if (r.persona) {
            s.cognome = FUNZIONI::TestoNonNullo(comeLetto(v[1]));
            s.nome = FUNZIONI::TestoNonNullo(comeLetto(v[2]));
        } else {
            s.ragioneSociale = FUNZIONI::TestoNonNullo(comeLetto(v[1]));
        }
        s.stabilimento = FUNZIONI::TestoNonNullo(comeLetto(v[4])).trimmed();
        s.piva = comeLetto(v[5]);
        // Kept by node: what was given stays where it is as other codes are asked for.
        return &r.letti.emplace(codice, std::move(s)).first->second;
    }

    // Forgets the subjects made: nothing given before may be used after.
    void dimentica()
    {
        for (Registro &r : m_registri)
            r.letti.clear();
    }

private:
    // The values kept of each subject, after its code.
    static constexpr int Valori = 6;
    struct Definizione
    {
        const char *tabella;
        const char *colonne;
        bool persona;
    };
    // In the order of RecordSian::Registro.
    static constexpr Definizione Definizioni[] = {
        {"Fornitori", "Codice, CodiceSoggettoSIAN, Cognome, Nome, NULL, Stabilimento, NULL", true},
        {"Produttori", "Codice, CodiceSoggettoSIAN, NULL, NULL, NULL, NULL, NULL", true},
        {"\"Clienti Esterni\"",
         "Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, Stabilimento, "
         "PIVA",
         false},
        {"Sansifici", "Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, NULL, NULL", false},
    };
    struct Voce
    {
        qint32 codice;
        quint32 posto; // its values' offset
    };
    struct Registro
    {
        bool persona = false;
        std::vector<Voce> indice; // by code
        db::ValoriImpacchettati valori;
        // The subjects the day has named.
        std::unordered_map<qint32, RecordSian::Soggetto> letti;
    };
    std::array<Registro, 4> m_registri;
};

QString testoOra(const QVariant &ora)
{
    return FUNZIONI::TestoNonNullo(ora);
}

} // namespace

struct Segnalazioni::Deposito
{
    QTemporaryFile file;
    bool aperto = false;
    // The messages not yet written: each its length (4 bytes, little-endian) and its UTF-8.
    QByteArray coda;
    static constexpr qsizetype Blocco = 64 * 1024;

    Deposito() { aperto = file.open(); }
    void scarica()
    {
        if (!aperto || coda.isEmpty())
            return;
        const qint64 prima = file.size();
        file.seek(prima);
        if (file.write(coda) == coda.size() && file.flush()) {
            coda.clear();
        } else {
            // The file keeps whole messages only; the rest stays in memory.
            file.resize(prima);
            aperto = false;
        }
    }
};

void Segnalazioni::aggiungi(const QString &messaggio)
{
    if (!m_deposito)
        m_deposito = std::make_shared<Deposito>();
    const QByteArray testo = messaggio.toUtf8();
    char lunghezza[4];
    qToLittleEndian(static_cast<quint32>(testo.size()), lunghezza);
    m_deposito->coda.append(lunghezza, 4).append(testo);
    ++m_numero;
    if (m_deposito->coda.size() >= Deposito::Blocco)
        m_deposito->scarica();
}

Segnalazioni &Segnalazioni::operator<<(const QStringList &messaggi)
{
    for (const QString &m : messaggi)
        aggiungi(m);
    return *this;
}

Segnalazioni &Segnalazioni::operator<<(const Segnalazioni &altre)
{
    if (&altre == this) {
        const QStringList copia = elenco();
        return *this << copia;
    }
    altre.perOgni([this](const QString &m) { aggiungi(m); });
    return *this;
}

void Segnalazioni::perOgni(const std::function<void(const QString &)> &fai) const
{
    if (!m_deposito)
        return;
    Deposito &d = *m_deposito;
    d.scarica();
    qsizetype letti = 0;
    // The bytes of the file first, then those still in memory; each message whole.
    QByteArray blocco;
    qsizetype posto = 0;
    const auto leggiDa = [&](const std::function<bool()> &altri) {
        for (;;) {
            if (letti == m_numero)
                return;
            while (blocco.size() - posto < 4 ||
                   blocco.size() - posto < 4 + static_cast<qsizetype>(qFromLittleEndian<quint32>(
                                                   blocco.constData() + posto))) {
                blocco.remove(0, posto);
                posto = 0;
                if (!altri())
                    return;
            }
            const auto n =
                static_cast<qsizetype>(qFromLittleEndian<quint32>(blocco.constData() + posto));
            fai(QString::fromUtf8(blocco.constData() + posto + 4, n));
            posto += 4 + n;
            ++letti;
        }
    };
    if (d.aperto || d.file.isOpen()) {
        d.file.seek(0);
        leggiDa([&] {
            const QByteArray altri = d.file.read(Deposito::Blocco);
            blocco.append(altri);
            return !altri.isEmpty();
        });
        d.file.seek(d.file.size());
    }
    bool coda = false;
    leggiDa([&] {
        if (coda)
            return false;
        coda = true;
        blocco.append(d.coda);
        return true;
    });
}

QStringList Segnalazioni::elenco() const
{
    QStringList tutti;
    tutti.reserve(m_numero);
    perOgni([&tutti](const QString &m) { tutti << m; });
    return tutti;
}

const std::vector<Causale> &Causali()
{
    return TabellaCausali;
}

bool Movimento::proprio() const
{
    return !clienteId.isNull() && FUNZIONI::ValoreNumerico(clienteId) == 0;
}

bool Movimento::diProduttore() const
{
    return !clienteId.isNull() && FUNZIONI::ValoreNumerico(clienteId) > 0;
}

namespace {

constexpr auto iData = static_cast<std::size_t>(Colonna::data_operazione);
constexpr auto iOra = static_cast<std::size_t>(Colonna::ora_operazione);
constexpr auto iNumero = static_cast<std::size_t>(Colonna::numero_operazione);
constexpr auto iId = static_cast<std::size_t>(Colonna::id);
constexpr auto iCodice = static_cast<std::size_t>(Colonna::codice_operazione);
constexpr int Colonne = static_cast<int>(Colonna::id) + 1;

// The order of numbering: by day, then time (none, "", first), then provisional number.
bool primaDi(qint64 giornoA, const QString &oraA, qint64 numeroA, qint64 giornoB,
             const QString &oraB, qint64 numeroB)
{
    if (giornoA != giornoB)
        return giornoA < giornoB;
    if (oraA != oraB)
        return oraA < oraB;
    return numeroA < numeroB;
}

// Numera from the id `id` on, which is left past the last record's.
void numera(std::vector<Record> &records, qint32 primo, qint32 &id)
{
    // Each record's key read once: the sort compares keys, never the records' values.
    struct Chiave
    {
        qint64 giorno; // the Julian day, or QDate's null value for none
        QString ora;
        qint64 numero;
        std::size_t posto;
    };
    std::vector<Chiave> chiavi;
    chiavi.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        const TracciatiSian::Riga &r = records[i].riga();
        chiavi.push_back(
            {r[iData].toDate().toJulianDay(), testoOra(r[iOra]), r[iNumero].toLongLong(), i});
    }
    std::stable_sort(chiavi.begin(), chiavi.end(), [](const Chiave &a, const Chiave &b) {
        return primaDi(a.giorno, a.ora, a.numero, b.giorno, b.ora, b.numero);
    });
    std::vector<Record> ordinati;
    ordinati.reserve(records.size());
    const qint32 primoId = id;
    qint32 numero = primo;
    qint64 giorno = 0;
    for (const Chiave &k : chiavi) {
        Record &r = ordinati.emplace_back(std::move(records[k.posto]));
        if (id == primoId || k.giorno != giorno)
            numero = primo;
        giorno = k.giorno;
        r.riga()[iId] = id++;
        r.riga()[iNumero] = numero++;
    }
    records = std::move(ordinati);
}

} // namespace

void Numera(std::vector<Record> &records, qint32 primo)
{
    qint32 id = 1;
    numera(records, primo, id);
}

namespace {

// The bytes of a day's values kept in memory before they go to the temporary file.
constexpr qsizetype ValoriInMemoria = 1024 * 1024;

// A time of up to eight characters below 128 (none of them 0) as a number that sorts as the
// text does: its characters from the highest byte down, the rest 0. 0 and false for any other.
std::pair<quint64, bool> oraCorta(const QString &ora)
{
    if (ora.size() > 8)
        return {0, false};
    quint64 n = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        const char16_t c = i < ora.size() ? ora.at(i).unicode() : 0;
        if (i < ora.size() && (c == 0 || c > 0x7f))
            return {0, false};
        n = (n << 8) | c;
    }
    return {n, true};
}

// The text of a time kept by oraCorta.
QString oraDi(quint64 n)
{
    QString t;
    for (int i = 7; i >= 0; --i)
        if (const char c = static_cast<char>((n >> (8 * i)) & 0xff))
            t += QLatin1Char(c);
    return t;
}

} // namespace

bool RecordGiorno::prima(const Voce &a, const Voce &b, const std::vector<QString> &oreLunghe)
{
    if (a.giorno != b.giorno)
        return a.giorno < b.giorno;
    if (a.oraLunga < 0 && b.oraLunga < 0) {
        if (a.ora != b.ora)
            return a.ora < b.ora;
    } else {
        const auto testo = [&oreLunghe](const Voce &v) {
            return v.oraLunga < 0 ? oraDi(v.ora) : oreLunghe[static_cast<std::size_t>(v.oraLunga)];
        };
        const QString oraA = testo(a), oraB = testo(b);
        if (oraA != oraB)
            return oraA < oraB;
    }
    if (a.numero != b.numero)
        return a.numero < b.numero;
    // The order they were written in.
    return a.inizio < b.inizio;
}

void RecordGiorno::aggiungi(Record &&r)
{
    const TracciatiSian::Riga &v = r.riga();
    const QString ora = testoOra(v[iOra]);
    const auto [corta, inNumero] = oraCorta(ora);
    const qsizetype partenza = m_valori.fine();
    Voce voce{v[iData].toDate().toJulianDay(),
              corta,
              v[iNumero].toLongLong(),
              m_scritti + partenza,
              0,
              -1,
              -1,
              -1};
    if (!inNumero) {
        voce.oraLunga = static_cast<qint32>(m_oreLunghe.size());
        m_oreLunghe.push_back(ora);
    }
    const std::vector<TracciatiSian::Problema> trovati =
        TracciatiSian::valida(Tracciato::Operazioni, v);
    if (!trovati.empty()) {
        Problemi p{v[iData], v[iCodice], {}};
        for (const TracciatiSian::Problema &t : trovati)
            p.descritti << TracciatiSian::descrivi(t);
        voce.problemi = static_cast<qint32>(m_problemi.size());
        m_problemi.push_back(std::move(p));
    }
    for (const QVariant &x : v)
        m_valori.aggiungi(x);
    voce.lunghezza = static_cast<qint32>(m_valori.fine() - partenza);
    m_voci.push_back(voce);
    if (m_valori.fine() < ValoriInMemoria || m_fileGuasto)
        return;
    // A busy day: the values in memory go to the file as a block of their own, in numbering
    // order, so that the numbered records are read back from each block in the order it holds
    // them. Equal keys keep their writing order, and every offset stays above those of the
    // blocks before.
    if (!m_file) {
        m_file = std::make_unique<QTemporaryFile>();
        m_fileGuasto = !m_file->open();
    }
    std::vector<std::size_t> ordine(m_voci.size() - m_primaInMemoria);
    for (std::size_t i = 0; i < ordine.size(); ++i)
        ordine[i] = m_primaInMemoria + i;
    std::sort(ordine.begin(), ordine.end(), [this](std::size_t a, std::size_t b) {
        return prima(m_voci[a], m_voci[b], m_oreLunghe);
    });
    const QByteArrayView dati = m_valori.dati();
    QByteArray blocco;
    blocco.reserve(dati.size());
    std::vector<qint64> posti(ordine.size());
    for (std::size_t k = 0; k < ordine.size(); ++k) {
        const Voce &scritta = m_voci[ordine[k]];
        posti[k] = m_scritti + blocco.size();
        blocco.append(dati.data() + (scritta.inizio - m_scritti), scritta.lunghezza);
    }
    if (!m_fileGuasto && m_file->seek(m_scritti) &&
        m_file->write(blocco.constData(), blocco.size()) == blocco.size()) {
        const auto numero = static_cast<qint32>(m_blocchi.size());
        for (std::size_t k = 0; k < ordine.size(); ++k) {
            m_voci[ordine[k]].inizio = posti[k];
            m_voci[ordine[k]].blocco = numero;
        }
        m_blocchi.push_back({m_scritti, m_scritti + blocco.size()});
        m_scritti += blocco.size();
        m_primaInMemoria = m_voci.size();
        m_valori.svuota();
    } else {
        // Nothing is lost: the values stay in memory, after the bytes already written.
        m_fileGuasto = true;
    }
}

void RecordGiorno::svuota()
{
    m_voci.clear();
    m_problemi.clear();
    m_oreLunghe.clear();
    m_valori.svuota();
    m_scritti = 0;
    m_blocchi.clear();
    m_primaInMemoria = 0;
    m_fileGuasto = false;
    if (m_file)
        m_file->resize(0);
}

void RecordGiorno::numera(qint32 primo, qint32 &id)
{
    // A sort in place: among equal keys the writing order, which `prima` reads from the values'
    // offsets, where a stable sort would take a copy of the keys.
    std::sort(m_voci.begin(), m_voci.end(),
              [this](const Voce &a, const Voce &b) { return prima(a, b, m_oreLunghe); });
    m_primo = primo;
    m_primoId = id;
    id += static_cast<qint32>(m_voci.size());
}

void RecordGiorno::perOgni(
    const std::function<void(const db::ValoreColonna *, const QStringList &)> &fai) const
{
    std::vector<db::ValoreColonna> valori(static_cast<std::size_t>(Colonne));
    TracciatiSian::Riga nome(static_cast<std::size_t>(Colonne));
    QStringList nominati;
    // Each block of the file read forward a piece at a time: its records come in its order.
    struct Lettura
    {
        qint64 inizio = 0, fine = 0;
        QByteArray dati;
    };
    constexpr qint64 Pezzo = 64 * 1024;
    std::vector<Lettura> letture(m_blocchi.size());
    if (m_file && m_scritti > 0)
        m_file->flush();
    qint32 id = m_primoId;
    qint32 numero = m_primo;
    qint64 giorno = 0;
    for (const Voce &v : m_voci) {
        if (id == m_primoId || v.giorno != giorno)
            numero = m_primo;
        giorno = v.giorno;
        if (v.blocco < 0) {
            m_valori.leggi(v.inizio - m_scritti, valori.data(), Colonne);
        } else {
            Lettura &l = letture[static_cast<std::size_t>(v.blocco)];
            if (v.inizio < l.inizio || v.inizio + v.lunghezza > l.fine) {
                const qint64 quanti =
                    std::min(std::max<qint64>(Pezzo, v.lunghezza),
                             m_blocchi[static_cast<std::size_t>(v.blocco)].second - v.inizio);
                l.dati.resize(quanti);
                if (!m_file->seek(v.inizio) || m_file->read(l.dati.data(), quanti) != quanti)
                    throw std::runtime_error(
                        "I valori del giorno non si rileggono dal file temporaneo: " +
                        m_file->errorString().toStdString());
                l.inizio = v.inizio;
                l.fine = v.inizio + quanti;
            }
            db::ValoriImpacchettati::leggi(l.dati.constData() + (v.inizio - l.inizio),
                                           valori.data(), Colonne);
        }
        valori[iId] = {db::ValoreColonna::Tipo::Intero, id, 0, {}};
        valori[iNumero] = {db::ValoreColonna::Tipo::Intero, numero, 0, {}};
        nominati.clear();
        if (v.problemi >= 0) {
            const Problemi &p = m_problemi[static_cast<std::size_t>(v.problemi)];
            nome[iData] = p.data;
            nome[iCodice] = p.codice;
            nome[iNumero] = numero;
            const QString riga = NomeRiga(nome);
            for (const QString &d : p.descritti)
                nominati << riga + QStringLiteral(": ") + d;
        }
        fai(valori.data(), nominati);
        ++id;
        ++numero;
    }
}

void PreparaTabella(db::Database &db)
{
    static const QString crea = TabelleTemporanee::istruzione(
        QStringLiteral("RegistroOliTel"),
        {SchemaArchivi::campo("id", db::FieldType::Long),
         SchemaArchivi::campo("numero_operazione", db::FieldType::Long),
         SchemaArchivi::campo("carico_sansa", db::FieldType::Double),
         SchemaArchivi::campo("scarico_sansa", db::FieldType::Double)});
    db.execute(crea);
    // The preview lists the rows in `id` order, and counts them, over the index alone.
    db.execute(QStringLiteral("CREATE INDEX IF NOT EXISTS temp.RegistroOliTel_id ON "
                              "RegistroOliTel (id)"));
    db.execute(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RegistroOliTelInvio (riga "
                              "INTEGER PRIMARY KEY)"));
}

QString Invia(const QString &rowid)
{
    // "x IN table" probes the table's rowids; the default, the same for every row, is read once
    // per statement by its subquery.
    return QStringLiteral(
               "((%1 IN temp.RegistroOliTelInvio) <> (SELECT 0 IN temp.RegistroOliTelInvio))")
        .arg(rowid);
}

void SegniIniziali(db::Database &db)
{
    // The run stages every record to be sent (RecordSian::NuovoRecord): the default alone, with
    // no staged row read again.
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTelInvio"));
    db.execute(QStringLiteral("INSERT INTO temp.RegistroOliTelInvio VALUES (0)"));
}

void ImpostaInvio(db::Database &db, qint64 rowid, bool invia)
{
    if (rowid == 0)
        return; // no staged row: the 0 stands for the default
    PreparaTabella(db);
    // Listed exactly when the mark differs from the default. TEMP tables only: no lock on the
    // archive.
    db::Transaction tx(db, db::Database::TransactionMode::Deferred);
    db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTelInvio WHERE riga = ?"), {rowid});
    db.execute(QStringLiteral("INSERT INTO temp.RegistroOliTelInvio SELECT ?1 WHERE ?2 <> (0 IN "
                              "temp.RegistroOliTelInvio)"),
               {rowid, invia ? 1 : 0});
    tx.commit();
}

RecordSian::Anagrafiche LeggiAnagrafiche(db::Database &db)
{
    RecordSian::Anagrafiche a;
    db::Statement st(db, QStringLiteral("SELECT ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, "
                                        "CONFEZIONATO FROM Posture ORDER BY rowid"));
    while (st.next()) {
        RecordSian::Postura p;
        p.id = static_cast<qint32>(st.value(0).toLongLong());
        p.idTipoOlio = st.value(1);
        p.idOrigine = st.value(2);
        p.psf = FUNZIONI::ValoreNumerico(st.value(3)) != 0;
        p.mf = FUNZIONI::ValoreNumerico(st.value(4)) != 0;
        p.bio = FUNZIONI::ValoreNumerico(st.value(5)) != 0;
        p.confezionato = FUNZIONI::ValoreNumerico(st.value(6)) != 0;
        if (!a.posture.contains(p.id))
            a.posture.insert(p.id, p);
    }
    return a;
}

Esito Genera(db::Database &db, const Opzioni &o, const Avanzamento &avanzamento)
{
    Esito e;
    if (!FUNZIONI::DataValida(o.dal.trimmed()) || !FUNZIONI::DataValida(o.al.trimmed())) {
        e.rifiuto = QStringLiteral("Data non valida");
        return e;
    }
    const QDate dal = QDate::fromString(o.dal.trimmed(), QStringLiteral("dd/MM/yyyy"));
    const QDate al = QDate::fromString(o.al.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (dal > al) {
        e.rifiuto = QStringLiteral("La data iniziale è successiva alla data finale");
        return e;
    }
    const double primoLetto = Formato::arrotonda(Formato::leggiNumeroIniziale(o.numeroIniziale), 0);
    if (primoLetto < 0 || primoLetto > 2147483647.0) {
        e.rifiuto = QStringLiteral("Numero operazione iniziale non valido");
        return e;
    }
    const qint32 primo = static_cast<qint32>(primoLetto);

    // The writers of the mode, in its fixed order.
    std::vector<const Causale *> ordine;
    for (const Causale &c : Causali()) {
        const int posto = o.sansificio ? c.ordineSansificio : c.ordineFrantoio;
        if (posto > 0 && c.scrittore && o.spuntate.contains(QString::fromLatin1(c.casella)))
            ordine.push_back(&c);
    }
    std::sort(ordine.begin(), ordine.end(), [&](const Causale *a, const Causale *b) {
        return o.sansificio ? a->ordineSansificio < b->ordineSansificio
                            : a->ordineFrantoio < b->ordineFrantoio;
    });

    // A source no ticked writer reads is left alone.
    const auto serve = [&ordine](std::initializer_list<Scrittore> scrittori) {
        for (const Causale *c : ordine)
            if (std::find(scrittori.begin(), scrittori.end(), c->scrittore) != scrittori.end())
                return true;
        return false;
    };
    MovimentiLetti letti;
    letti.entrate =
        serve({&CausaleAP, &CausaleA1, &CausaleT1}) || (o.sansificio && serve({&CausaleG9}));
    letti.moliture =
        serve({&CausaleB0, &CausaleB1_B2, &CausaleT2, &CausaleT4, &CausaleC4, &CausaleG8});
    letti.acquistiOlio = serve({&CausaleC0_C3_T5});
    letti.produttori = serve({&CausaleT1, &CausaleT2, &CausaleT4, &CausaleC4, &CausaleC0_C3_T5});
    letti.documentiOlive = serve({&CausaleA1});
    letti.documentiOlio = serve({&CausaleC0_C3_T5});
    const bool scarichi = serve({&CausaleT3_T6});
    const bool acquistiTerzi = serve({&CausaleC0_C3_T5, &CausaleC5});
    const bool ddt = serve({&CausaleS1, &CausaleS4, &CausaleS5, &CausaleS8, &CausaleS9, &CausaleT9,
                            &CausaleL, &CausaleTL, &CausaleT7T8});
    const bool fatture = serve({&CausaleS0, &CausaleS1});
    const bool operazioni = serve({&CausaleS7, &CausaleM1, &CausaleO0_O1, &CausaleSP, &CausaleQ});
    SansaLetta sansa;
    sansa.pesate = o.sansificio && serve({&CausaleG1});
    sansa.vendite = o.sansificio && serve({&CausaleG3});
    sansa.ddt = !o.sansificio && serve({&CausaleG3, &CausaleG9});

    PreparaTabella(db);
    const QStringList &colonne = TracciatiSian::colonne(Tracciato::Operazioni);
    QStringList segnaposti;
    for (int i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    const QString inserimento =
        QStringLiteral("INSERT INTO temp.RegistroOliTel (%1) VALUES (%2)")
            .arg(colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")));

    // One day at a time: its rows read, written, numbered, checked and staged in a transaction of
    // its own, so that the run holds one day's rows whatever the period and holds no lock on the
    // archive between days. The rows of the previous run stay until this one ends: a cancelled
    // or failed run removes the rows it added and leaves them as they were.
    const qint64 ultimaPrecedente =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM temp.RegistroOliTel"))
            .toLongLong();
    const auto togliNuove = [&db, ultimaPrecedente] {
        db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTel WHERE rowid > ?"),
                   {ultimaPrecedente});
    };
    // The page cache held to the engine's own size for the run, so that neither it nor the
    // engine's sorts grow with the days read: the reads are served by the system's file cache.
    const db::CacheContenuta cache(db);
    RecordSian::Anagrafiche anagrafiche;
    std::optional<SoggettiDelGiorno> soggetti;
    {
        db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
        anagrafiche = LeggiAnagrafiche(db);
        soggetti.emplace(db);
        lettura.commit();
    }
    anagrafiche.fonte = &*soggetti;
    // One statement prepared once and run again for each record.
    std::optional<db::Statement> inserisci;
    Segnalazioni problemi; // the layout problems, given after every writer's messages
    std::deque<Movimento> movimenti;
    std::map<QDate, Giornata> giorni;
    RecordGiorno records;
    const Giornata vuota;
    // The writers' messages go straight to the run's, kept in their temporary file.
    Rapporto rapporto;
    const auto messaggi = [&] {
        e.messaggi = rapporto.messaggi;
        e.escluse = rapporto.escluse;
    };
    const int totale = static_cast<int>(dal.daysTo(al)) + 1;
    qint32 id = 1;
    int n = 0;
    try {
        for (QDate giorno = dal; giorno <= al; giorno = giorno.addDays(1), ++n) {
            if (avanzamento && !avanzamento(n, totale)) {
                inserisci.reset();
                togliNuove();
                e.annullato = true;
                messaggi();
                return e;
            }
            db::Transaction giornata(db, db::Database::TransactionMode::Deferred);
            soggetti->dimentica();
            movimenti.clear();
            giorni.clear();
            leggiMovimenti(db, giorno, giorno, letti, movimenti, giorni);
            if (scarichi)
                leggiScarichi(db, giorno, giorno, giorni);
            if (acquistiTerzi)
                leggiAcquistiTerzi(db, giorno, giorno, giorni);
            if (ddt)
                leggiDdt(db, giorno, giorno, giorni);
            if (fatture)
                leggiFatture(db, giorno, giorno, giorni);
            if (operazioni)
                leggiOperazioniPosture(db, giorno, giorno, giorni);
            leggiSansa(db, giorno, giorno, sansa, giorni);

            const auto it = giorni.find(giorno);
            const ContestoGiorno contesto{giorno, it == giorni.end() ? vuota : it->second,
                                          anagrafiche, o.testata, o.sansificio};
            records.svuota();
            qint32 numero = 1;
            QStringList dellaRiga;
            Uscita uscita{records, dellaRiga, numero, &rapporto};
            for (const Causale *c : ordine) {
                c->scrittore(contesto, uscita);
                // What a writer said of a row it neither staged nor named as left out.
                scarta(contesto, uscita, QString::fromLatin1(c->didascalia), QString());
            }
            records.numera(primo, id);
            records.perOgni([&](const db::ValoreColonna *valori, const QStringList &daRiga) {
                problemi << daRiga;
                if (!inserisci)
                    inserisci.emplace(db, inserimento, QVariantList(Colonne));
                db::esegui(*inserisci, valori, Colonne);
            });
            giornata.commit();
        }
        inserisci.reset();
        db::Transaction fine(db, db::Database::TransactionMode::Deferred);
        db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTel WHERE rowid <= ?"),
                   {ultimaPrecedente});
        SegniIniziali(db);
        fine.commit();
    } catch (...) {
        inserisci.reset();
        try {
            togliNuove();
        } catch (...) {
            // The error that stopped the run is the one to report.
        }
        throw;
    }
    messaggi();
    e.messaggi << problemi;
    e.righe = id - 1;
    return e;
}

namespace {

// The staged rows to be sent, in `id` order, each with the columns of the layout and its send
// mark as `invia` (1, as the condition reads it once per row): one cursor stepped along the
// index on `id`, so that no row is read ahead of the one given.
db::Statement righeDaInviare(db::Database &db)
{
    PreparaTabella(db);
    QStringList lette = TracciatiSian::colonne(Tracciato::Operazioni);
    lette[TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("invia"))] =
        QStringLiteral("1");
    return db::Statement(db, QStringLiteral("SELECT %1 FROM temp.RegistroOliTel WHERE %2 ORDER "
                                            "BY id")
                                 .arg(lette.join(QStringLiteral(", ")), Invia()));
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
        db::leggiColonne(st, letti.data(), static_cast<int>(n));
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

QString Segnalazione(const QDate &giorno, const QString &codice, const QString &riferimento,
                     const QString &recipiente, const QString &messaggio, bool esclusa)
{
    QString riga = QStringLiteral("giorno %1, operazione %2").arg(Formato::data(giorno), codice);
    if (!riferimento.isEmpty())
        riga += QStringLiteral(", ") + riferimento;
    riga += recipiente.isEmpty() ? QStringLiteral(", nessun recipiente")
                                 : QStringLiteral(", recipiente ") + recipiente;
    return riga + QStringLiteral(": ") + messaggio.trimmed() +
           (esclusa ? QStringLiteral(" (riga esclusa dal file)")
                    : QStringLiteral(" (riga nel file)"));
}

QString RiepilogoRighe(qint64 righe, qint32 escluse)
{
    return QStringLiteral("Operazioni generate: %1. Righe rifiutate, escluse dal file: %2.")
        .arg(righe)
        .arg(escluse);
}

QString NomeRiga(const TracciatiSian::Riga &r)
{
    const auto valore = [&](const char *colonna) {
        return r[static_cast<std::size_t>(
            TracciatiSian::indice(Tracciato::Operazioni, QString::fromLatin1(colonna)))];
    };
    const QVariant giorno = valore("data_operazione");
    const QDate d = giorno.typeId() == QMetaType::QDate
                        ? giorno.toDate()
                        : QDate::fromString(FUNZIONI::TestoNonNullo(giorno).left(10),
                                            QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("Giorno %1, operazione %2, %3")
        .arg(Formato::data(d), FUNZIONI::TestoNonNullo(valore("numero_operazione")),
             FUNZIONI::TestoNonNullo(valore("codice_operazione")).trimmed());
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

void RegistraInvio(db::Database &db, const QString &progressivo, const QString &allaData)
{
    db::Transaction tx(db);
    db.execute(QStringLiteral("UPDATE Parametri SET SIANREGISTRO_PROGINVIO = ?, "
                              "DataUltimoInvioSian = ? WHERE rowid = "
                              "(SELECT MIN(rowid) FROM Parametri)"),
               {progressivo, allaData});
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
