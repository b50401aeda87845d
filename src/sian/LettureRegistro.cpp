#include "sian/LettureRegistro.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"
#include "foundation/db/ValoreColonna.h"
#include "sian/ScrittoriComuni.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/OperazioniPosture.h"

#include <algorithm>
#include <array>

namespace RegistroOli {

namespace {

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

} // namespace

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

namespace {

// The values kept of each subject, after its code.
constexpr int Valori = 6;

struct Definizione
{
    const char *tabella;
    const char *colonne;
    bool persona;
};

// In the order of RecordSian::Registro.
constexpr Definizione Definizioni[] = {
    {"Fornitori", "Codice, CodiceSoggettoSIAN, Cognome, Nome, NULL, Stabilimento, NULL", true},
    {"Produttori", "Codice, CodiceSoggettoSIAN, NULL, NULL, NULL, NULL, NULL", true},
    {"\"Clienti Esterni\"",
     "Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, Stabilimento, "
     "PIVA",
     false},
    {"Sansifici", "Codice, CodiceSoggettoSIAN, RagioneS, NULL, NULL, NULL, NULL", false},
};

} // namespace

SoggettiDelGiorno::SoggettiDelGiorno(db::Database &db)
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

const RecordSian::Soggetto *SoggettiDelGiorno::cerca(RecordSian::Registro registro, qint32 codice)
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

void SoggettiDelGiorno::dimentica()
{
    for (Registro &r : m_registri)
        r.letti.clear();
}

} // namespace RegistroOli
