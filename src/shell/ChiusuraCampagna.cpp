#include "shell/ChiusuraCampagna.h"

#include "foundation/Ambiente.h"
#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "foundation/upgrade/GiacenzeLotti.h"
#include "foundation/upgrade/TotaliRegistroCTerzi.h"
#include "shell/Campagne.h"
#include "sian/FileSian.h"
#include "sian/RegistroOli.h"
#include "tanks/CategorieOlio.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/CustodiaRiportata.h"
#include "trade/Giacenze.h"
#include "trade/TipiOlio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <exception>
#include <map>
#include <set>

namespace ChiusuraCampagna {

namespace {

const QString Modulo = QStringLiteral("ChiusuraCampagna");
const QString Procedura = QStringLiteral("CmdSi_Click");

// A failure of one step of the close, after the transaction began.
struct Fallimento
{
    QString passo;
    QString numero;
    QString motivo;
};

// The terminals other than this one that have the archive open.
QStringList altriTerminali(const Richiesta &r)
{
    QStringList terminali;
    QString sql =
        QStringLiteral("SELECT Nterminale, Alias FROM Terminali WHERE CAST(Nterminale AS TEXT) "
                       "<> ?");
    QVariantList parametri{r.numeroTerminale.trimmed()};
    if (r.multiFrantoio) {
        sql += QStringLiteral(" AND Frantoio = ?");
        parametri << r.nomeFrantoio;
    }
    db::Statement st = r.base->query(sql + QStringLiteral(" ORDER BY Nterminale"), parametri);
    while (st.next())
        terminali << QStringLiteral("%1 (%2)").arg(FUNZIONI::TestoNonNullo(st.value(0)),
                                                   FUNZIONI::TestoNonNullo(st.value(1)));
    return terminali;
}

// A file named `nome` in `cartella` in any letter case.
bool esisteInCartella(const QString &cartella, const QString &nome)
{
    const QStringList voci = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// What earlier closes left in the mill's folder under a provisional name. The copy of a close
// that never committed (its season is still the current one) is removed, with whatever a copy
// cut short left beside it; the copy of a close that committed but was stopped before renaming
// it (its season is an earlier one) takes its season's name, when that name is free.
void sistemaCopieProvvisorie(const QString &cartella, const Anni &corrente)
{
    static const QRegularExpression forma(
        QStringLiteral("^([0-9]{4})_([0-9]{4})\\.tvr\\.provvisoria(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QDir dir(cartella);
    const QStringList voci =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString &voce : voci) {
        const auto m = forma.match(voce);
        if (!m.hasMatch())
            continue;
        const int anno = m.captured(1).toInt();
        const QString file = dir.filePath(voce);
        if (!m.captured(3).isEmpty()) {
            // A piece of a copy cut short (its unfinished file, a journal): never an archive.
            QFile::remove(file);
        } else if (anno == corrente.primo) {
            QFile::remove(file);
        } else if (anno < corrente.primo) {
            const QString nome = voce.left(voce.size() - QStringLiteral(".provvisoria").size());
            if (!esisteInCartella(cartella, nome))
                QFile::rename(file, dir.filePath(nome));
        }
    }
}

// What the new season opens with (see Esegui), written before the statements of the file delete
// the lots and documents it is computed from.
Riporto riportaEsistenze(db::Database &db, const QDate &data)
{
    Riporto r;
    r.dataEsistenze = data;
    const auto tutte = ContenutoPostura::CalcolaTutte(db);
    // The producers' opening custody still held, in the categories of the tanks that opened with
    // it: read before the tanks' opening stocks change.
    const Giacenze::EsistenzaCDeposito apertura = Giacenze::EsistenzaCDepositoPerCategoria(db);

    // The tanks' content and the producers' custody in them, by category.
    struct Categoria
    {
        double contenuto = 0;
        double custodia = 0;
        QStringList posture;
    };
    std::map<qint64, Categoria> categorie;
    for (const auto &[id, t] : tutte) {
        const QVariant tipo =
            db.scalar(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {id});
        const double contenuto = double(t.Contenuto());
        const double custodia = double(t.TotOlioInCDeposito) - double(t.TotOlioDaCDeposito);
        if (tipo.isNull() || tipo.toString().trimmed().isEmpty()) {
            if (contenuto - custodia > 0.5)
                r.senzaPosizione << QStringLiteral("postura %1 (%2 kg)")
                                        .arg(id)
                                        .arg(Formato::testoNumero(contenuto - custodia));
            continue;
        }
        Categoria &c = categorie[tipo.toLongLong()];
        c.contenuto += contenuto;
        c.custodia += custodia;
        c.posture << QString::number(id);
    }

    std::array<double, 6> propria{};
    for (auto &[id, c] : categorie) {
        const double kg = std::max(0.0, c.contenuto - c.custodia - apertura.diCategoria(id));
        const auto posizione = CategorieOlio::Posizione(id);
        if (!posizione) {
            if (kg > 0.5)
                r.senzaPosizione << QStringLiteral("posture %1 di %2 (%3 kg)")
                                        .arg(c.posture.join(QStringLiteral(", ")),
                                             CategorieOlio::Descrizione(db, id),
                                             Formato::testoNumero(kg));
            continue;
        }
        propria[std::size_t(*posizione)] += kg;
        if (kg > 0)
            r.propriaPerTipo << QStringLiteral("%1 %2 kg")
                                    .arg(CategorieOlio::Descrizione(db, id),
                                         Formato::testoNumero(kg));
        r.propria += kg;
    }

    for (const auto &[id, t] : tutte) {
        const double giacenza = double(t.Capacita) - double(t.CapacitaResidua);
        db.execute(QStringLiteral("UPDATE Posture SET CapacitaResidua = ?, Giacenza = ?, "
                                  "Carico = 0, Scarico = 0, EsistenzaI = ?, DataEsistenzaI = ? "
                                  "WHERE ID = ?"),
                   {t.CapacitaResidua, giacenza, giacenza, data, id});
    }
    // The own oil under the first olive kind: the six fields of the other kind are emptied, since
    // the tanks' content already holds whatever they held.
    TipiOlio::salvaEsistenze(db, 0, propria);
    TipiOlio::salvaEsistenze(db, 1, {});
    r.tipoOlive = db.scalar(QStringLiteral("SELECT TipoOliveA FROM Parametri ORDER BY rowid "
                                           "LIMIT 1"))
                      .toString()
                      .trimmed();

    // Each producer's custody oil, tank by tank: his lots' custody still owed, in the tank it is
    // drawn from, and what is left of the custody carried into this season. His opening custody
    // becomes what he held at the start of this season, less what he withdrew of it, plus his
    // lots' custody (a figure typed by hand that no tank row describes stays in it).
    std::map<qint64, std::map<qint32, double>> perPostura; // producer -> tank -> kg
    std::map<qint64, double> lotti, ritirato;
    {
        db::Statement st(db, QStringLiteral("SELECT ClienteID, CASE WHEN IFNULL(IDPosturaScarico, "
                                            "0) <> 0 THEN IDPosturaScarico ELSE IDPostura END, "
                                            "TOTAL(CDEPOSITO) FROM Movimenti "
                                            "WHERE CDEPOSITO > 0 AND ClienteID <> 0 "
                                            "GROUP BY 1, 2 ORDER BY 1, 2"));
        while (st.next()) {
            const qint64 produttore = st.value(0).toLongLong();
            const double kg = st.value(2).toDouble();
            lotti[produttore] += kg;
            if (!st.value(1).isNull() && st.value(1).toLongLong() > 0)
                perPostura[produttore][qint32(st.value(1).toLongLong())] += kg;
        }
    }
    for (const CustodiaRiportata::Riga &riga : CustodiaRiportata::tutte(db)) {
        ritirato[riga.produttore] += riga.ritirato;
        if (riga.residuo() > 0)
            perPostura[riga.produttore][riga.postura] += riga.residuo();
    }
    std::vector<CustodiaRiportata::Riga> riportate;
    std::set<qint64> produttori;
    for (const auto &[produttore, kg] : lotti)
        produttori.insert(produttore);
    for (const auto &[produttore, kg] : ritirato)
        produttori.insert(produttore);
    for (const qint64 produttore : produttori) {
        const double kg = lotti.count(produttore) ? lotti[produttore] : 0.0;
        const double meno = ritirato.count(produttore) ? ritirato[produttore] : 0.0;
        if (db.execute(QStringLiteral("UPDATE Produttori SET Olio_EsistenzaI = "
                                      "ROUND(MAX(0, IFNULL(Olio_EsistenzaI, 0) - ?) + ?, 2) "
                                      "WHERE Codice = ?"),
                       {meno, kg, produttore}) == 0) {
            if (kg > 0)
                r.senzaProduttore << QStringLiteral("produttore %1 (%2 kg)")
                                         .arg(produttore)
                                         .arg(Formato::testoNumero(kg));
            continue;
        }
        for (const auto &[postura, quantita] : perPostura[produttore]) {
            if (quantita <= 0 || !tutte.count(postura))
                continue;
            CustodiaRiportata::Riga riga;
            riga.produttore = produttore;
            riga.postura = postura;
            riga.tipoOlio =
                db.scalar(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {postura});
            riga.quantita = Formato::arrotonda(quantita, 2);
            riportate.push_back(riga);
        }
        if (kg <= 0)
            continue;
        ++r.produttori;
        r.custodia += kg;
    }
    CustodiaRiportata::sostituisci(db, riportate, data);

    // The old season's first working day means nothing for the new one.
    db.execute(QStringLiteral("UPDATE Parametri SET DataInizioMoliture = NULL"));
    return r;
}

// Where the seasons' window opens: it is in no menu.
const QString DoveCampagne =
    QStringLiteral("si apre con un clic sulla campagna nella barra di stato, in fondo alla "
                   "finestra principale");

QString numeroErrore(const db::DbError &e)
{
    return QString::number(e.code());
}

} // namespace

QString Password()
{
    const QString letta =
        INI_File::LeggiINI(QStringLiteral("SICUREZZA"), QStringLiteral("PasswordChiusuraCampagna"),
                           QStringLiteral("Config.ini"));
    return letta.isEmpty() ? QStringLiteral("tiv@4") : letta;
}

bool PasswordValida(const QString &digitata)
{
    return !digitata.isEmpty() && digitata == Password();
}

QString Anni::nomeCopia() const
{
    return QStringLiteral("%1_%2.tvr").arg(primo).arg(secondo);
}

QString Anni::prossima() const
{
    return QStringLiteral("%1/%2").arg(primo + 1).arg(secondo + 1);
}

std::optional<Anni> AnniCampagna(const QString &campagna)
{
    const auto anni = Campagna::anni(campagna);
    if (!anni)
        return std::nullopt;
    return Anni{anni->primo, anni->secondo};
}

std::vector<LottoInDeposito> LottiInDeposito(db::Database &archivio)
{
    std::vector<LottoInDeposito> lotti;
    db::Statement st = archivio.query(
        QStringLiteral("SELECT m.NMovimento, m.ClienteID, TRIM(IFNULL(p.Cognome, '') || ' ' || "
                       "IFNULL(p.Nome, '')), m.\"Data Entrata\", m.CDEPOSITO FROM Movimenti m "
                       "LEFT JOIN Produttori p ON p.Codice = m.ClienteID WHERE m.CDEPOSITO > 0 "
                       "ORDER BY m.NMovimento"));
    while (st.next())
        lotti.push_back({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString(),
                         st.value(3).toDate(), st.value(4).toDouble()});
    return lotti;
}

QString DescrizioneLotto(const LottoInDeposito &l)
{
    return QStringLiteral("Lotto %1 del %2 - produttore %3 %4: %5 kg di olio in conto deposito")
        .arg(l.lotto)
        .arg(Formato::data(l.data))
        .arg(l.produttore)
        .arg(l.nome, Formato::testoNumero(l.quantita));
}

QString DomandaConferma(int lotti)
{
    const QString domanda = QStringLiteral("Confermi chiusura definitiva?");
    if (lotti <= 0)
        return domanda;
    return QStringLiteral("%1 lott%2 di produttori con olio in conto deposito (elencat%2 nella "
                          "finestra dei messaggi): l'olio passa alla nuova campagna nella "
                          "giacenza delle posture e, per ciascun produttore, nella sua "
                          "Esistenza Iniziale.\r\n\r\n")
               .arg(lotti)
               .arg(lotti == 1 ? QStringLiteral("o") : QStringLiteral("i")) +
           domanda;
}

NonInviate OperazioniNonInviate(db::Database &archivio, const QDate &finoAl, bool sansificio)
{
    NonInviate n;
    const QString campagna = Campagne::Campagna(archivio);
    n.ultimoInvio = Formato::leggiData(
        FUNZIONI::TestoNonNullo(
            archivio.scalar(
                QStringLiteral("SELECT DataUltimoInvioSian FROM Parametri ORDER BY rowid LIMIT 1")))
            .trimmed());
    const QDate dal =
        n.ultimoInvio.isValid() ? n.ultimoInvio.addDays(1) : RegistroOli::InizioCampagna(campagna);
    // A season's documents are dated in its two years: the days after those hold nothing.
    QDate al = finoAl;
    if (const auto anni = Campagna::anni(campagna))
        al = std::min(al, QDate(anni->secondo, 12, 31));
    if (!dal.isValid() || !al.isValid() || dal > al)
        return n;
    // The run stages into a TEMP table of its connection: a connection of its own leaves the rows
    // a register window of this workstation staged as they are.
    auto lettore = db::Database::open(archivio.path(), db::Database::OpenMode::ReadOnly);
    RegistroOli::Opzioni o;
    o.dal = Formato::data(dal);
    o.al = Formato::data(al);
    o.numeroIniziale = QStringLiteral("1");
    o.sansificio = sansificio;
    o.testata.cuaa = FileSian::CuaaImpresa(*lettore);
    o.testata.idStabilimento = RegistroOli::IdDeposito(*lettore);
    for (const RegistroOli::Causale &c : RegistroOli::Causali())
        if (c.scrittore && (sansificio ? c.ordineSansificio : c.ordineFrantoio) > 0)
            o.spuntate.insert(QString::fromLatin1(c.casella));
    const RegistroOli::Esito e = RegistroOli::Genera(*lettore, o);
    if (!e.rifiuto.isEmpty() || e.righe == 0)
        return n;
    n.operazioni = e.righe;
    db::Statement st(*lettore, QStringLiteral("SELECT MIN(data_operazione), MAX(data_operazione) "
                                              "FROM temp.RegistroOliTel"));
    if (st.next()) {
        const auto giorno = [](const QVariant &v) {
            return v.typeId() == QMetaType::QDate
                       ? v.toDate()
                       : QDate::fromString(v.toString().left(10), Qt::ISODate);
        };
        n.primo = giorno(st.value(0));
        n.ultimo = giorno(st.value(1));
    }
    return n;
}

QString DomandaNonInviate(const NonInviate &n, const QString &copia)
{
    const QString giorni =
        n.primo == n.ultimo
            ? QStringLiteral("del %1").arg(Formato::data(n.primo))
            : QStringLiteral("dal %1 al %2").arg(Formato::data(n.primo), Formato::data(n.ultimo));
    const QString ultimo =
        n.ultimoInvio.isValid()
            ? QStringLiteral("l'ultimo invio è del %1").arg(Formato::data(n.ultimoInvio))
            : QStringLiteral("nessun invio è stato ancora fatto");
    return QStringLiteral("%1 operazion%2 del registro SIAN %3 non %4 ancora stat%5 inviat%5 "
                          "(%6). La chiusura elimina i loro documenti dalla campagna corrente: "
                          "dopo la chiusura si potranno inviare solo dalla campagna chiusa, "
                          "attivando %7 in \"Gestione campagne olearie\" (%9) e generando da "
                          "Invio dati SIAN > Registro commercializzazione oli il registro dal %8, "
                          "con il progressivo che la campagna corrente propone; poi riattivare la "
                          "campagna corrente.\r\n\r\n"
                          "Chiudere comunque la campagna senza inviarle?")
        .arg(n.operazioni)
        .arg(n.operazioni == 1 ? QStringLiteral("e") : QStringLiteral("i"))
        .arg(giorni)
        .arg(n.operazioni == 1 ? QStringLiteral("è") : QStringLiteral("sono"))
        .arg(n.operazioni == 1 ? QStringLiteral("a") : QStringLiteral("e"))
        .arg(ultimo, copia, Formato::data(n.primo), DoveCampagne);
}

bool Conferma(Richiesta &r, int lotti, Messaggi &messaggi)
{
    db::Database &db = *r.archivio;
    const QDate oggi = r.data.isValid() ? r.data : Ambiente::oggi();
    r.campagna = Campagne::Campagna(db);
    const auto anni = AnniCampagna(r.campagna);
    const QString copia = anni ? anni->nomeCopia().chopped(4) : r.campagna;
    r.nonInviate = OperazioniNonInviate(db, oggi, r.sansificio);
    if (r.nonInviate.operazioni > 0 &&
        !messaggi.domanda(DomandaNonInviate(r.nonInviate, copia), QStringLiteral("Torchivar"),
                          Messaggi::Icona::Esclamazione, true))
        return false;
    return messaggi.domanda(DomandaConferma(lotti), QStringLiteral("Torchivar"),
                            Messaggi::Icona::Critico, true);
}

std::optional<QStringList> LeggiIstruzioni(const QString &file)
{
    QFile f(file);
    if (!QFileInfo(file).isFile() || !f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray tutto = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList istruzioni;
    for (QString riga : QString::fromUtf8(tutto).split(u'\n')) {
        if (riga.endsWith(u'\r'))
            riga.chop(1);
        if (!db::Database::onlySeparators(riga))
            istruzioni << riga;
    }
    return istruzioni;
}

QString MessaggioChiusuraInCorso()
{
    return QStringLiteral("Chiusura campagna non eseguita: l'archivio è in uso da un'altra "
                          "postazione, che sta chiudendo la campagna o salvando. Attendere che "
                          "abbia finito e riaprire Torchivar prima di riprovare.");
}

QString MessaggioGiaChiusa(const QString &campagna, const QString &attuale)
{
    return QStringLiteral("Chiusura campagna non eseguita: la campagna %1 è già stata chiusa da "
                          "un'altra postazione e l'archivio è ora della campagna %2. Riaprire "
                          "Torchivar per lavorare sulla nuova campagna.")
        .arg(campagna, attuale);
}

QString MessaggioSuccesso()
{
    return QStringLiteral("       Chiusura Campagna effettuata con successo! \r\n"
                          "              E' già attiva la campagna corrente. \r\n"
                          "Verificare l'eventuale necessità di modifica dei parametri.");
}

QString MessaggioFinale(const Riporto &r)
{
    QStringList righe{MessaggioSuccesso(), QString(),
                      QStringLiteral("Riportato nella nuova campagna:"),
                      QStringLiteral("- la giacenza di ogni postura come esistenza iniziale al "
                                     "%1; le posture restano trasmesse al SIAN, il cui registro "
                                     "prosegue dalla giacenza già comunicata;")
                          .arg(Formato::data(r.dataEsistenze))};
    if (r.produttori > 0)
        righe << QStringLiteral("- l'olio in conto deposito di %1 produttor%2 (%3 kg) nella "
                                "loro Esistenza Iniziale;")
                     .arg(r.produttori)
                     .arg(r.produttori == 1 ? QStringLiteral("e") : QStringLiteral("i"))
                     .arg(Formato::testoNumero(r.custodia));
    if (r.propria > 0)
        righe << QStringLiteral("- l'olio proprio (%1 kg) nelle esistenze iniziali del "
                                "magazzino, tipo olive %2: %3.")
                     .arg(Formato::testoNumero(r.propria), r.tipoOlive,
                          r.propriaPerTipo.join(QStringLiteral(", ")));
    if (!r.senzaPosizione.isEmpty())
        righe << QStringLiteral("Olio proprio non riportato nel magazzino (categoria senza "
                                "tipo olio nei parametri): %1.")
                     .arg(r.senzaPosizione.join(QStringLiteral(", ")));
    if (!r.senzaProduttore.isEmpty())
        righe << QStringLiteral("Olio in conto deposito di produttori non più in anagrafica, "
                                "non riportato: %1.")
                     .arg(r.senzaProduttore.join(QStringLiteral(", ")));
    righe << QString() << QStringLiteral("Da controllare:")
          << QStringLiteral("- la \"Data Inizio lavorazioni\" della nuova campagna nei "
                            "parametri;")
          << QStringLiteral("- le esistenze iniziali delle posture, prima di un eventuale "
                            "\"Reset Trasmissione Posture\", che le invierebbe al SIAN con la "
                            "data del %1.")
                 .arg(Formato::data(r.dataEsistenze));
    if (r.nonInviate.operazioni > 0)
        righe << (r.nonInviate.operazioni == 1
                      ? QStringLiteral("- l'operazione SIAN non inviata del %1: inviarla dalla "
                                       "campagna chiusa %2, attivandola in \"Gestione campagne "
                                       "olearie\" (%3).")
                            .arg(Formato::data(r.nonInviate.primo), r.copia, DoveCampagne)
                      : QStringLiteral("- le %1 operazioni SIAN non inviate (dal %2 al %3): "
                                       "inviarle dalla campagna chiusa %4, attivandola in "
                                       "\"Gestione campagne olearie\" (%5).")
                            .arg(r.nonInviate.operazioni)
                            .arg(Formato::data(r.nonInviate.primo),
                                 Formato::data(r.nonInviate.ultimo), r.copia, DoveCampagne));
    return righe.join(QStringLiteral("\r\n"));
}

bool Esegui(const Richiesta &r, Messaggi &messaggi)
{
    db::Database &db = *r.archivio;

    // Refusals: nothing is changed.
    if (r.base) {
        const QStringList altri = altriTerminali(r);
        if (!altri.isEmpty()) {
            messaggi.errore(QStringLiteral("Chiusura campagna non possibile: l'archivio è aperto "
                                           "anche dai terminali ") +
                            altri.join(QStringLiteral(", ")) +
                            QStringLiteral(". Chiudere Torchivar su quelle postazioni e "
                                           "riprovare."));
            return false;
        }
    }
    const auto istruzioni = LeggiIstruzioni(r.fileChiusura);
    if (!istruzioni) {
        messaggi.errore(
            QStringLiteral("File Chiusura.txt mancante o illeggibile: chiusura non eseguita."));
        return false;
    }

    // From here to the commit no other workstation writes, and no other close runs: the checks,
    // the copy and the changes see the same archive. A second close waits here, and is refused
    // while this one holds the archive or, once it has committed, by the season it finds.
    try {
        db.begin(db::Database::TransactionMode::Immediate);
    } catch (const db::DbError &e) {
        if (!e.isBusy())
            throw;
        messaggi.errore(MessaggioChiusuraInCorso());
        return false;
    }
    std::optional<Anni> anni;
    QString rifiuto;
    try {
        const QString campagna = Campagne::Campagna(db);
        anni = AnniCampagna(campagna);
        if (!r.campagna.isEmpty() && campagna != r.campagna)
            rifiuto = MessaggioGiaChiusa(r.campagna, campagna);
        else if (!anni)
            rifiuto =
                QStringLiteral("Campagna olearia non valida: correggerla nei parametri di base.");
        else if (esisteInCartella(r.cartellaFrantoio, anni->nomeCopia()))
            rifiuto = QStringLiteral("Esiste già l'archivio della campagna ") +
                      anni->nomeCopia().chopped(4) + QStringLiteral(": chiusura non eseguita.");
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!rifiuto.isEmpty()) {
        // A refusal under the lock: nothing was written.
        db.rollback();
        messaggi.errore(rifiuto);
        return false;
    }
    const QString nomeCopia = anni->nomeCopia();
    sistemaCopieProvvisorie(r.cartellaFrantoio, *anni);

    // The copy keeps its provisional name until the close is committed: a close stopped on the
    // way never leaves a copy that looks like a closed season.
    const QString destinazione = QDir(r.cartellaFrantoio).filePath(nomeCopia);
    const QString provvisoria =
        QDir(r.cartellaFrantoio).filePath(Campagne::NomeProvvisorio(nomeCopia));
    bool copiaFatta = false;
    // Whether a rollback still undoes every change: false once the transaction is found ended
    // after a step of the program's own, where nothing stopped a commit.
    bool annullabile = true;
    std::optional<Fallimento> fallimento;
    Riporto riporto;
    QString passo = QStringLiteral("copia dell'archivio");
    // After each step: the close's transaction must still be open.
    const auto ancoraAperta = [&](bool sottoLimiti) {
        if (db.inTransaction())
            return;
        annullabile = annullabile && sottoLimiti;
        throw Fallimento{passo, QStringLiteral("0"),
                         QStringLiteral("la transazione della chiusura si è interrotta")};
    };
    try {
        if (!QDir().mkpath(r.cartellaFrantoio))
            throw Fallimento{passo, QStringLiteral("0"),
                             QStringLiteral("impossibile creare la cartella %1")
                                 .arg(QDir::toNativeSeparators(r.cartellaFrantoio))};
        {
            // The online backup reads through a connection of its own: this one holds the
            // write lock, which keeps the others from writing but lets the copy read.
            auto lettore = db::Database::open(db.path(), db::Database::OpenMode::ReadOnly);
            db::copiaArchivio(*lettore, provvisoria, r.avanzamento, true);
        }
        copiaFatta = true;
        ancoraAperta(false);

        passo = QStringLiteral("giacenze delle posture e dei produttori");
        riporto = riportaEsistenze(db, r.data.isValid() ? r.data : Ambiente::oggi());
        riporto.nonInviate = r.nonInviate;
        riporto.copia = nomeCopia.chopped(4);
        ancoraAperta(false);

        passo = QStringLiteral("numeri dei documenti");
        Progressivi::chiudiNumeriCampagna(db);
        ancoraAperta(false);

        // The running figures' triggers would take each deleted row away from the figures one
        // by one (minutes for a season of many lots, most of it rewriting the figures' and the
        // indexes' pages): they are dropped for the file's statements, so that a table emptied
        // whole is emptied at once, and the figures are made anew from what the statements
        // leave, in the close's transaction, as the archive's opening makes them.
        passo = QStringLiteral("cifre correnti dell'archivio");
        GiacenzeLotti::TogliTrigger(db);
        TotaliRegistroCTerzi::TogliTrigger(db);
        ancoraAperta(false);

        {
            // The file's statements run under limits: the engine refuses whatever would begin,
            // end or leave the close's transaction, attach a file or change the connection,
            // and commits nothing while they run.
            db::LimitiIstruzioni limiti(db);
            for (qsizetype i = 0; i < istruzioni->size(); ++i) {
                passo = QStringLiteral("istruzione %1 di Chiusura.txt \"%2\"")
                            .arg(i + 1)
                            .arg(istruzioni->at(i));
                try {
                    db.execute(istruzioni->at(i));
                } catch (const db::DbError &e) {
                    if (e.message() == QString::fromUtf8(db::kPiuComandi))
                        throw Fallimento{passo, numeroErrore(e),
                                         QStringLiteral("più comandi sulla stessa riga: "
                                                        "scriverne uno per riga")};
                    throw;
                }
                ancoraAperta(true);
            }
        }

        passo = QStringLiteral("cifre correnti dell'archivio");
        GiacenzeLotti::Completa(db);
        TotaliRegistroCTerzi::Completa(db);
        ancoraAperta(false);

        passo = QStringLiteral("nuova campagna");
        db.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = ?, "
                                  "PosizioneArchivi_AnnoPrecedente = ?"),
                   {anni->prossima(), nomeCopia});
        ancoraAperta(false);

        passo = QStringLiteral("conferma delle modifiche");
        db.commit();
    } catch (const Fallimento &f) {
        fallimento = f;
    } catch (const db::DbError &e) {
        fallimento = Fallimento{passo, numeroErrore(e), ErroriDatabase::Testo(e)};
    } catch (const std::exception &e) {
        fallimento = Fallimento{passo, QStringLiteral("0"), QString::fromUtf8(e.what())};
    }

    if (fallimento) {
        // The archive is as it was only when the rollback undid everything the close did.
        bool ripristinato = annullabile;
        try {
            if (db.inTransaction())
                db.rollback();
        } catch (const db::DbError &) {
            ripristinato = false;
        }
        ripristinato = ripristinato && !db.inTransaction();
        QString motivo = fallimento->motivo.trimmed();
        while (motivo.endsWith(u'.'))
            motivo.chop(1);
        QString esito = QStringLiteral(". La campagna corrente non è stata modificata.");
        if (copiaFatta && ripristinato) {
            QFile::remove(provvisoria);
        } else if (copiaFatta) {
            // The copy is the season as it stood before the close: it keeps the season's
            // name, which no later close removes.
            const QString copia =
                QFile::rename(provvisoria, destinazione) ? destinazione : provvisoria;
            esito = QStringLiteral(". L'archivio della campagna corrente potrebbe essere stato "
                                   "modificato: ripristinarlo dalla copia %1 prima di "
                                   "continuare.")
                        .arg(QDir::toNativeSeparators(copia));
        }
        try {
            FUNZIONI::ScriviLogErrori(Modulo, Procedura, fallimento->numero,
                                      fallimento->passo + QStringLiteral(" - ") + motivo);
        } catch (const FUNZIONI::ErroreFile &) {
            // The message below still tells the user.
        }
        messaggi.errore(QStringLiteral("Chiusura campagna non eseguita: ") + fallimento->passo +
                        QStringLiteral(" - ") + motivo + esito);
        return false;
    }

    // Committed: the copy takes its season's name. A copy that cannot be renamed now is still
    // the closed season's (the season list shows it, the next close renames it).
    if (!QFile::rename(provvisoria, destinazione)) {
        messaggi.informazione(MessaggioFinale(riporto));
        messaggi.avviso(
            QStringLiteral("La copia della campagna chiusa è rimasta con il nome %1: "
                           "verrà rinominata %2 alla prossima chiusura.")
                .arg(QDir::toNativeSeparators(provvisoria), QFileInfo(destinazione).fileName()));
        return true;
    }
    messaggi.informazione(MessaggioFinale(riporto));
    return true;
}

QString FileChiusura(const QString &cartellaProgramma)
{
    const QString nome = QStringLiteral("Chiusura.txt");
    const QStringList voci = QDir(cartellaProgramma).entryList(QDir::Files | QDir::Hidden);
    for (const QString &voce : voci) {
        if (voce.compare(nome, Qt::CaseInsensitive) == 0)
            return QDir(cartellaProgramma).filePath(voce);
    }
    return QDir(cartellaProgramma).filePath(nome);
}

bool InstallaFileChiusura(const QString &cartellaProgramma)
{
    const QString file = FileChiusura(cartellaProgramma);
    if (QFileInfo::exists(file))
        return false;
    if (!QFile::copy(QStringLiteral(":/programma/Chiusura.txt"), file))
        return false;
    // A copy from the resources is read-only; the installation may edit its file.
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
    return true;
}

} // namespace ChiusuraCampagna
