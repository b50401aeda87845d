#include "sian/RegistroOli.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/SchemaArchivi.h"
#include "foundation/upgrade/TabelleTemporanee.h"
#include "sian/FileSian.h"

#include <algorithm>
#include <map>
#include <optional>

namespace RegistroOli {

using RecordSian::Record;
using TracciatiSian::Tracciato;

namespace {

// clang-format off
const std::vector<Causale> TabellaCausali = {
    {"ChkAP", "AP", &CausaleAP, Modo::Frantoio, 1, 0},
    {"ChkA1", "A1", &CausaleA1, Modo::Frantoio, 2, 0},
    {"ChkB0", "B0", nullptr, Modo::Frantoio, 3, 0},
    {"ChkB1B2", "B1/B2", nullptr, Modo::Frantoio, 4, 0},
    {"ChkT1", "T1", nullptr, Modo::Frantoio, 5, 0},
    {"ChkT2", "T2", nullptr, Modo::Frantoio, 6, 0},
    {"ChkT4", "T4", nullptr, Modo::Frantoio, 7, 0},
    {"ChkT3T6", "T3/T6", nullptr, Modo::Frantoio, 8, 0},
    {"ChkT7T8", "T7/T8", nullptr, Modo::Frantoio, 9, 0},
    {"ChkT9", "T9", nullptr, Modo::Frantoio, 10, 0},
    {"ChkG3", "G3", nullptr, Modo::Entrambi, 11, 2},
    {"ChkG1", "G1", nullptr, Modo::Sansificio, 0, 1},
    {"ChkG8", "G8", nullptr, Modo::Sansificio, 0, 3},
    {"ChkG9", "G9", nullptr, Modo::Entrambi, 12, 4},
    {"ChkC0C3T5", "C0/C3/T5", nullptr, Modo::Entrambi, 13, 5},
    {"ChkC4", "C4", nullptr, Modo::Entrambi, 14, 6},
    {"ChkC5", "C5", nullptr, Modo::Entrambi, 15, 7},
    {"ChkS0", "S0", nullptr, Modo::Entrambi, 16, 8},
    {"ChkS1", "S1", nullptr, Modo::Entrambi, 17, 9},
    {"ChkS4", "S4", nullptr, Modo::Entrambi, 18, 10},
    {"ChkS5", "S5", nullptr, Modo::Entrambi, 19, 11},
    {"ChkS7", "S7", nullptr, Modo::Entrambi, 20, 12},
    {"ChkS8", "S8", nullptr, Modo::Entrambi, 21, 13},
    {"ChkS9", "S9", nullptr, Modo::Entrambi, 22, 14},
    {"ChkL", "L", nullptr, Modo::Entrambi, 23, 15},
    {"ChkTL", "TL", nullptr, Modo::Entrambi, 24, 16},
    {"ChkM1", "M1", nullptr, Modo::Entrambi, 25, 17},
    {"ChkO0O1", "O0/O1", nullptr, Modo::Entrambi, 26, 18},
    {"ChkSP", "SP", nullptr, Modo::Entrambi, 27, 19},
    {"ChkQ", "Q", nullptr, Modo::Entrambi, 28, 20},
};
// clang-format on

// The half-open range of a period's days, bound as the dates are stored.
QVariantList intervallo(const QDate &dal, const QDate &al)
{
    return {dal, al.addDays(1)};
}

QDate giornoDi(const QVariant &v)
{
    // The stored "yyyy-MM-dd" read digit by digit: the format parser costs more than the row.
    if (v.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(v.constData());
        const auto cifre = [&t](int da, int n, int &valore) {
            valore = 0;
            for (int i = da; i < da + n; ++i) {
                const char16_t c = t.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return false;
                valore = valore * 10 + (c - u'0');
            }
            return true;
        };
        int a = 0, m = 0, g = 0;
        if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-') &&
            cifre(0, 4, a) && cifre(5, 2, m) && cifre(8, 2, g))
            return QDate(a, m, g);
    }
    return QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), QStringLiteral("yyyy-MM-dd"));
}

// Own-account olive movements of the period, with the first purchase document of each and the
// first receipt of its number, in one read.
void leggiMovimenti(db::Database &db, const QDate &dal, const QDate &al,
                    std::map<QDate, Giornata> &giorni)
{
    db::Statement st(
        db,
        QStringLiteral(
            "SELECT m.\"Data Entrata\", m.NMovimento, m.QualitaOliveID, m.\"Kg Olive\", "
            "COALESCE(m.OliveAcquistate, 0) <> 0 AS Acquistate, m.CodVenditoreOlive, "
            "m.TipoOlive, m.NDocAcquistoOlive, d.NDoc, d.DATADOC, r.NRicevuta, r.Data "
            "FROM Movimenti m "
            "LEFT JOIN DocAcquistoOlive d ON COALESCE(m.OliveAcquistate, 0) <> 0 AND d.rowid = "
            "(SELECT MIN(x.rowid) FROM DocAcquistoOlive x WHERE x.NMovimento = m.NMovimento) "
            "LEFT JOIN RicevuteAcquistoOlive r ON COALESCE(m.OliveAcquistate, 0) <> 0 AND "
            "r.rowid = (SELECT MIN(y.rowid) FROM RicevuteAcquistoOlive y "
            "WHERE y.NRicevuta = m.NDocAcquistoOlive) "
            "WHERE m.ClienteID = 0 AND m.\"Data Entrata\" >= ? AND m.\"Data Entrata\" < ? "
            "ORDER BY substr(m.\"Data Entrata\", 1, 10), m.rowid"),
        intervallo(dal, al));
    while (st.next()) {
        MovimentoOlive m;
        m.nMovimento = static_cast<qint32>(st.value(1).toLongLong());
        m.qualitaOlive = st.value(2);
        m.kgOlive = FUNZIONI::ValoreNumerico(st.value(3));
        m.acquistate = st.value(4).toLongLong() != 0;
        m.codVenditore = st.value(5);
        m.tipoOlive = st.value(6);
        m.nDocAcquisto = st.value(7);
        m.docNumero = st.value(8);
        m.docData = st.value(9);
        m.ricevutaNumero = st.value(10);
        m.ricevutaData = st.value(11);
        giorni[giornoDi(st.value(0))].movimenti.push_back(std::move(m));
    }
}

void leggiSoggetti(db::Database &db, const QString &sql, bool persona,
                   QHash<qint32, RecordSian::Soggetto> &tabella)
{
    db::Statement st(db, sql);
    while (st.next()) {
        RecordSian::Soggetto s;
        s.codice = static_cast<qint32>(st.value(0).toLongLong());
        s.codiceSoggettoSian = st.value(1);
        if (persona) {
            s.cognome = FUNZIONI::TestoNonNullo(st.value(2));
            s.nome = FUNZIONI::TestoNonNullo(st.value(3));
        } else {
            s.ragioneSociale = FUNZIONI::TestoNonNullo(st.value(2));
        }
        s.cf = FUNZIONI::TestoNonNullo(st.value(4));
        // The first row of a code wins, as a find-first would.
        if (!tabella.contains(s.codice))
            tabella.insert(s.codice, s);
    }
}

QString testoOra(const QVariant &ora)
{
    return FUNZIONI::TestoNonNullo(ora);
}

} // namespace

const std::vector<Causale> &Causali()
{
    return TabellaCausali;
}

void CausaleAP(const ContestoGiorno &c, Uscita &u)
{
    // Own olives not bought, one group per quality class: ascending, the group without a
    // class first, as the grouped selection gives them.
    std::map<std::pair<bool, double>, std::pair<QVariant, double>> gruppi;
    for (const MovimentoOlive &m : c.righe.movimenti) {
        if (m.acquistate)
            continue;
        const std::pair<bool, double> chiave{
            !m.qualitaOlive.isNull(),
            m.qualitaOlive.isNull() ? 0.0 : FUNZIONI::ValoreNumerico(m.qualitaOlive)};
        auto &g = gruppi[chiave];
        g.first = m.qualitaOlive;
        g.second += m.kgOlive;
    }
    if (gruppi.empty() || !(Formato::arrotonda(gruppi.begin()->second.second, 2) > 0))
        return;
    for (const auto &[chiave, gruppo] : gruppi) {
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("AP"), u.numeroCorrente++,
                                           c.giorno, QStringLiteral("00:00:01"));
        r.imposta(QStringLiteral("carico_olive_giornaliero"), gruppo.second);
        r.imposta(QStringLiteral("origine_macroarea"),
                  RecordSian::GetOrigineMacroareaOlive(gruppo.first));
        u.records.push_back(std::move(r));
    }
}

void CausaleA1(const ContestoGiorno &c, Uscita &u)
{
    for (const MovimentoOlive &m : c.righe.movimenti) {
        if (!m.acquistate)
            continue;
        Record r = RecordSian::NuovoRecord(c.testata, QStringLiteral("A1"), u.numeroCorrente,
                                           c.giorno, QStringLiteral("00:00:01"));
        const QString venditore =
            QString::number(static_cast<qint64>(FUNZIONI::ValoreNumerico(m.codVenditore)));
        const RecordSian::Soggetto *fornitore =
            RecordSian::CercaFornitore(c.anagrafiche, venditore, u.messaggi);
        if (!fornitore)
            u.messaggi << QStringLiteral("CAUSALE A1: Non è stato trovato il fornitore collegato "
                                         "al movimento di acquisto olive N.") +
                              QString::number(m.nMovimento);
        r.imposta(QStringLiteral("id_fornitore_cliente_terzista"),
                  RecordSian::CodiceSoggetto(fornitore));
        RecordSian::ControllaCodiceSoggetto(r, u.messaggi);
        r.imposta(QStringLiteral("origine_macroarea"),
                  RecordSian::GetOrigineMacroareaOlive(m.qualitaOlive));
        if (!m.docNumero.isNull() || !m.docData.isNull()) {
            r.imposta(QStringLiteral("numero_doc"), FUNZIONI::TestoNonNullo(m.docNumero));
            r.imposta(QStringLiteral("data_doc"), m.docData);
        } else if (!m.ricevutaNumero.isNull()) {
            r.imposta(QStringLiteral("numero_doc"), FUNZIONI::TestoNonNullo(m.ricevutaNumero));
            r.imposta(QStringLiteral("data_doc"), m.ricevutaData);
        } else {
            u.messaggi << QStringLiteral("CAUSALE A1: Il documento di acquisto olive collegato al "
                                         "movimento n.") +
                              QString::number(m.nMovimento) +
                              QStringLiteral(" non è stato trovato");
        }
        r.imposta(QStringLiteral("carico_olive_giornaliero"), m.kgOlive);
        if (!m.tipoOlive.isNull() && FUNZIONI::ValoreNumerico(m.tipoOlive) == 1)
            r.imposta(QStringLiteral("flag_bio"), QStringLiteral("X"));
        u.records.push_back(std::move(r));
        ++u.numeroCorrente;
    }
}

void Numera(std::vector<Record> &records, qint32 primo)
{
    const int iData =
        TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("data_operazione"));
    const int iOra = TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("ora_operazione"));
    const int iNumero =
        TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("numero_operazione"));
    const int iId = TracciatiSian::indice(Tracciato::Operazioni, QStringLiteral("id"));
    const auto campo = [](const Record &r, int i) {
        return r.riga()[static_cast<std::size_t>(i)];
    };
    std::stable_sort(records.begin(), records.end(), [&](const Record &a, const Record &b) {
        const QDate da = campo(a, iData).toDate(), db = campo(b, iData).toDate();
        if (da != db)
            return da < db;
        const QString oa = testoOra(campo(a, iOra)), ob = testoOra(campo(b, iOra));
        if (oa != ob)
            return oa < ob; // no time ("") comes first
        return campo(a, iNumero).toLongLong() < campo(b, iNumero).toLongLong();
    });
    qint32 id = 1, numero = primo;
    QDate giorno;
    for (Record &r : records) {
        const QDate d = campo(r, iData).toDate();
        if (id == 1 || d != giorno)
            numero = primo;
        giorno = d;
        r.riga()[static_cast<std::size_t>(iId)] = id++;
        r.riga()[static_cast<std::size_t>(iNumero)] = numero++;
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
}

RecordSian::Anagrafiche LeggiAnagrafiche(db::Database &db)
{
    RecordSian::Anagrafiche a;
    leggiSoggetti(db,
                  QStringLiteral("SELECT Codice, CodiceSoggettoSIAN, Cognome, Nome, CF FROM "
                                 "Fornitori ORDER BY rowid"),
                  true, a.fornitori);
    leggiSoggetti(db,
                  QStringLiteral("SELECT Codice, CodiceSoggettoSIAN, Cognome, Nome, CF FROM "
                                 "Produttori ORDER BY rowid"),
                  true, a.produttori);
    leggiSoggetti(db,
                  QStringLiteral("SELECT Codice, CodiceSoggettoSIAN, RagioneS, NULL, CF FROM "
                                 "\"Clienti Esterni\" ORDER BY rowid"),
                  false, a.clienti);
    leggiSoggetti(db,
                  QStringLiteral("SELECT Codice, CodiceSoggettoSIAN, RagioneS, NULL, CF FROM "
                                 "Sansifici ORDER BY rowid"),
                  false, a.sansifici);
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

    std::map<QDate, Giornata> giorni;
    RecordSian::Anagrafiche anagrafiche;
    {
        db::Transaction lettura(db, db::Database::TransactionMode::Deferred);
        anagrafiche = LeggiAnagrafiche(db);
        leggiMovimenti(db, dal, al, giorni);
        lettura.commit();
    }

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

    std::vector<Record> records;
    const Giornata vuota;
    const int totale = static_cast<int>(dal.daysTo(al)) + 1;
    int n = 0;
    for (QDate giorno = dal; giorno <= al; giorno = giorno.addDays(1), ++n) {
        if (avanzamento && !avanzamento(n, totale)) {
            e.annullato = true;
            return e;
        }
        const auto it = giorni.find(giorno);
        const ContestoGiorno contesto{giorno, it == giorni.end() ? vuota : it->second, anagrafiche,
                                      o.testata};
        qint32 numero = 1;
        Uscita uscita{records, e.messaggi, numero};
        for (const Causale *c : ordine)
            c->scrittore(contesto, uscita);
    }
    Numera(records, primo);

    std::vector<TracciatiSian::Riga> righe;
    righe.reserve(records.size());
    for (Record &r : records)
        righe.push_back(std::move(r.riga()));
    records.clear();
    e.messaggi << FileSian::Problemi(Tracciato::Operazioni, righe, &NomeRiga);

    PreparaTabella(db);
    const QStringList &colonne = TracciatiSian::colonne(Tracciato::Operazioni);
    QStringList segnaposti;
    for (int i = 0; i < colonne.size(); ++i)
        segnaposti << QStringLiteral("?");
    {
        db::Transaction scrittura(db, db::Database::TransactionMode::Deferred);
        db.execute(QStringLiteral("DELETE FROM temp.RegistroOliTel"));
        const QString sql =
            QStringLiteral("INSERT INTO temp.RegistroOliTel (%1) VALUES (%2)")
                .arg(colonne.join(QStringLiteral(", ")), segnaposti.join(QStringLiteral(", ")));
        // One statement prepared once, bound again for each record; each record's values are
        // moved into one list kept for the whole run (the records are not read again).
        std::optional<db::Statement> inserisci;
        QVariantList valori(colonne.size());
        for (TracciatiSian::Riga &r : righe) {
            std::move(r.begin(), r.end(), valori.begin());
            if (inserisci)
                inserisci->reset(valori);
            else
                inserisci.emplace(db, sql, valori);
            inserisci->next();
        }
        scrittura.commit();
    }
    e.righe = static_cast<qint32>(righe.size());
    return e;
}

std::vector<TracciatiSian::Riga> RigheDaInviare(db::Database &db)
{
    PreparaTabella(db);
    const QStringList &colonne = TracciatiSian::colonne(Tracciato::Operazioni);
    db::Statement st(db, QStringLiteral("SELECT %1 FROM temp.RegistroOliTel WHERE "
                                        "COALESCE(invia, 0) <> 0 ORDER BY id")
                             .arg(colonne.join(QStringLiteral(", "))));
    std::vector<TracciatiSian::Riga> righe;
    while (st.next()) {
        TracciatiSian::Riga r(static_cast<std::size_t>(colonne.size()));
        for (int i = 0; i < colonne.size(); ++i)
            r[static_cast<std::size_t>(i)] = st.value(i);
        righe.push_back(std::move(r));
    }
    return righe;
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
    db::Statement st(db,
                     QStringLiteral("SELECT COUNT(*), COALESCE(SUM(COALESCE(invia, 0) <> 0), 0) "
                                    "FROM temp.RegistroOliTel"));
    st.next();
    return {st.value(0).toLongLong(), st.value(1).toLongLong()};
}

void AggiornaCella(db::Database &db, qint64 rowid, const QString &colonna, const QVariant &valore)
{
    // The name comes from the layout, never from the user: indice() refuses any other.
    const QString nome = TracciatiSian::colonne(Tracciato::Operazioni)
                             .at(TracciatiSian::indice(Tracciato::Operazioni, colonna));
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
    // Only the rows whose mark changes are written: each row of the table is wide, and a row
    // written again costs as much as a changed one.
    db.execute(QStringLiteral("UPDATE temp.RegistroOliTel SET invia = ?1 WHERE invia IS NOT ?1"),
               {invia ? 1 : 0});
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
    db::Statement st(db, QStringLiteral("SELECT id_deposito FROM InfoFrantoio ORDER BY rowid "
                                        "LIMIT 1"));
    return st.next() ? FUNZIONI::TestoNonNullo(st.value(0)).trimmed() : QString();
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

Date DateProposte(const QString &ultimoInvio, const QString &dal, const QString &al)
{
    Date d;
    d.dal = dal;
    d.al = al;
    if (!ultimoInvio.trimmed().isEmpty())
        d.ultimoInvio = ultimoInvio.trimmed();
    const QDate ultimo = QDate::fromString(d.ultimoInvio, QStringLiteral("dd/MM/yyyy"));
    if (!ultimo.isValid())
        return d;
    d.prossimoInvio = Formato::data(ultimo.addDays(6));
    d.dal = Formato::data(ultimo.addDays(1));
    const QDate fine = QDate::fromString(al, QStringLiteral("dd/MM/yyyy"));
    if (!fine.isValid() || ultimo.addDays(1) > fine)
        d.al = d.dal;
    return d;
}

} // namespace RegistroOli
