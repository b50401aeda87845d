#include "shell/ChiusuraCampagna.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/INI_File.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/upgrade/AggiornamentoDB.h"
#include "tanks/ContenutoPostura.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <exception>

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

QString leggiCampagna(db::Database &db)
{
    return FUNZIONI::TestoNonNullo(
        db.scalar(QStringLiteral("SELECT CampagnaOlearia FROM Parametri ORDER BY rowid LIMIT 1")));
}

// Each tank's stock at the close becomes its opening stock.
void riportaGiacenze(db::Database &db)
{
    const auto tutte = ContenutoPostura::CalcolaTutte(db);
    for (const auto &[id, t] : tutte) {
        const double giacenza = double(t.Capacita) - double(t.CapacitaResidua);
        db.execute(QStringLiteral("UPDATE Posture SET CapacitaResidua = ?, Giacenza = ?, "
                                  "Carico = 0, Scarico = 0, EsistenzaI = ? WHERE ID = ?"),
                   {t.CapacitaResidua, giacenza, giacenza, id});
    }
}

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
                          "finestra dei messaggi) passa%3 alla nuova campagna solo come "
                          "giacenza delle posture.\r\n\r\n")
               .arg(lotti)
               .arg(lotti == 1 ? QStringLiteral("o") : QStringLiteral("i"))
               .arg(lotti == 1 ? QString() : QStringLiteral("no")) +
           domanda;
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
        if (!riga.isEmpty())
            istruzioni << riga;
    }
    return istruzioni;
}

QString MessaggioSuccesso()
{
    return QStringLiteral("       Chiusura Campagna effettuata con successo! \r\n"
                          "              E' già attiva la campagna corrente. \r\n"
                          "Verificare l'eventuale necessità di modifica dei parametri.");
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
    const auto anni = AnniCampagna(leggiCampagna(db));
    if (!anni) {
        messaggi.errore(
            QStringLiteral("Campagna olearia non valida: correggerla nei parametri di base."));
        return false;
    }
    const QString nomeCopia = anni->nomeCopia();
    if (esisteInCartella(r.cartellaFrantoio, nomeCopia)) {
        messaggi.errore(QStringLiteral("Esiste già l'archivio della campagna ") +
                        nomeCopia.left(nomeCopia.size() - 4) +
                        QStringLiteral(": chiusura non eseguita."));
        return false;
    }
    const auto istruzioni = LeggiIstruzioni(r.fileChiusura);
    if (!istruzioni) {
        messaggi.errore(
            QStringLiteral("File Chiusura.txt mancante o illeggibile: chiusura non eseguita."));
        return false;
    }

    // From here to the commit no other workstation writes: the copy and the changes see the
    // same archive.
    try {
        db.begin(db::Database::TransactionMode::Immediate);
    } catch (const db::DbError &e) {
        if (!e.isBusy())
            throw;
        messaggi.errore(AggiornamentoDB::MessaggioArchivioOccupato());
        return false;
    }

    const QString destinazione = QDir(r.cartellaFrantoio).filePath(nomeCopia);
    bool copiaFatta = false;
    std::optional<Fallimento> fallimento;
    QString passo = QStringLiteral("copia dell'archivio");
    try {
        if (!QDir().mkpath(r.cartellaFrantoio))
            throw Fallimento{passo, QStringLiteral("0"),
                             QStringLiteral("impossibile creare la cartella %1")
                                 .arg(QDir::toNativeSeparators(r.cartellaFrantoio))};
        {
            // The online backup reads through a connection of its own: this one holds the
            // write lock, which keeps the others from writing but lets the copy read.
            auto lettore = db::Database::open(db.path(), db::Database::OpenMode::ReadOnly);
            db::copiaArchivio(*lettore, destinazione, r.avanzamento, true);
        }
        copiaFatta = true;

        passo = QStringLiteral("giacenze delle posture");
        riportaGiacenze(db);

        passo = QStringLiteral("numeri dei documenti");
        Progressivi::chiudiNumeriCampagna(db);

        for (qsizetype i = 0; i < istruzioni->size(); ++i) {
            passo = QStringLiteral("istruzione %1 di Chiusura.txt \"%2\"")
                        .arg(i + 1)
                        .arg(istruzioni->at(i));
            // A statement that ends or leaves the transaction would make the close partial.
            static const QRegularExpression controllo(
                QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE|VACUUM|ATTACH|"
                               "DETACH)\\b"),
                QRegularExpression::CaseInsensitiveOption);
            if (controllo.match(istruzioni->at(i)).hasMatch())
                throw Fallimento{passo, QStringLiteral("0"),
                                 QStringLiteral("istruzione non ammessa nella chiusura")};
            db.execute(istruzioni->at(i));
        }

        passo = QStringLiteral("nuova campagna");
        db.execute(QStringLiteral("UPDATE Parametri SET CampagnaOlearia = ?, "
                                  "PosizioneArchivi_AnnoPrecedente = ?"),
                   {anni->prossima(), nomeCopia});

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
        if (db.inTransaction())
            db.rollback();
        if (copiaFatta)
            QFile::remove(destinazione);
        QString motivo = fallimento->motivo.trimmed();
        while (motivo.endsWith(u'.'))
            motivo.chop(1);
        try {
            FUNZIONI::ScriviLogErrori(Modulo, Procedura, fallimento->numero,
                                      fallimento->passo + QStringLiteral(" - ") + motivo);
        } catch (const FUNZIONI::ErroreFile &) {
            // The message below still tells the user.
        }
        messaggi.errore(QStringLiteral("Chiusura campagna non eseguita: ") + fallimento->passo +
                        QStringLiteral(" - ") + motivo +
                        QStringLiteral(". La campagna corrente non è stata modificata."));
        return false;
    }

    messaggi.informazione(MessaggioSuccesso());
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
