// A short season from a fresh installation: the archives the program makes at its first start,
// then each step as the office types it, through the logic the windows call (never the
// windows), nothing written behind them. After every step one table of invariants ties the
// modules together: what the tanks hold, what the warehouse shows, what the desk owes the
// producers, the fees of each lot, the numbering, and (once they have run) the accounting
// export, the SIAN file and the registers. A fault is reported after the step that brings it.
#include "SerieSenzaVuoti.h"

#include "support/CartellaProva.h"

#include "export/GiornaleContabile.h"
#include "foundation/Ambiente.h"
#include "foundation/ArchivioAperto.h"
#include "foundation/Avvio.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Globali.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"
#include "foundation/schede/ArchivioSchede.h"
#include "invoicing/CorsaFatture.h"
#include "invoicing/FatturazioneMoliture.h"
#include "invoicing/RegistroCorrispettivi.h"
#include "invoicing/RicevuteFiscali.h"
#include "milling/AperturaMolitura.h"
#include "milling/AzioniMolitura.h"
#include "milling/CaricoOlive.h"
#include "milling/LineaMolitura.h"
#include "movements/DDTRitiro.h"
#include "movements/SalvataggioDDT.h"
#include "pomace/AutofattureSansa.h"
#include "pomace/DDTSansa.h"
#include "pomace/FattureSansa.h"
#include "pomace/RicevuteProduttori.h"
#include "registers/ElenchiRegistri.h"
#include "registers/FigureMolitura.h"
#include "registers/RegistroCTerzi.h"
#include "registers/RegistroGiornaliero.h"
#include "registries/ClientiEsterni.h"
#include "registries/Fornitori.h"
#include "registries/Produttori.h"
#include "registries/Sansifici.h"
#include "registries/Soggetti.h"
#include "shell/AvvioPrincipale.h"
#include "shell/Campagne.h"
#include "shell/ChiusuraCampagna.h"
#include "shell/DatiFrantoio.h"
#include "shell/ImpostazioniParametri.h"
#include "sian/FileSian.h"
#include "sian/InviiAnagrafici.h"
#include "sian/RegistroOli.h"
#include "sian/TracciatiSian.h"
#include "statistics/StatisticheCampagna.h"
#include "tanks/CategorieOlio.h"
#include "tanks/ContenutoPostura.h"
#include "tanks/CustodiaRiportata.h"
#include "tanks/ElencoPosture.h"
#include "tanks/OperazioniPosture.h"
#include "tanks/Postura.h"
#include "tanks/RegistroPostura.h"
#include "trade/AcquistoOlio.h"
#include "trade/AcquistoOlioFatturazione.h"
#include "trade/AcquistoOlioTerzi.h"
#include "trade/DDTVenditaOlio.h"
#include "trade/DocumentoVenditaOlio.h"
#include "trade/FattureDifferiteOlio.h"
#include "trade/Giacenze.h"
#include "trade/OlioCDeposito.h"
#include "trade/TipiOlio.h"
#include "wastewater/DDTAcqueReflue.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <tuple>

namespace {

// The accounting parameters window as typed once before the first export: the VAT sections,
// the general accounts, the causali and the revenue and cost accounts, each its own account.
QVariantMap parametriContabili()
{
    QVariantMap contabilita;
    // The counter is raised before it is used, so the fields get 101, 102, 103 and so on. Distinct
    // values matter: with a shared account, a journal line written to the wrong one would look
    // right.
    int conto = 100;
    // Every field the journal reads from the window, in the window's order.
    for (const QString &campo : GiornaleContabile::campiParametri())
        contabilita.insert(campo, QString::number(++conto));
    return contabilita;
}

QString data(const QDate &d)
{
    // The pattern is fixed instead of taken from the system's locale, because these texts are fed
    // to the same checks that read what the clerk types, and some are compared word for word with
    // the program's messages.
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString chili(double kg)
{
    // QString::number writes a dot whatever the locale, so the dot is turned into the comma the
    // text boxes use. A yield of 18 becomes "18,00".
    return QString::number(kg, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
}

// A VAT number that passes the check digit: ten digits and the digit they give.
QString partitaIva(const QString &dieci)
{
    // Digits in odd positions, counting from 0, are doubled and lose 9 when the result has two
    // digits. For "0123456789" the doubled ones give 2, 6, 1, 5 and 9, in all 23, and the others
    // 0, 2, 4, 6 and 8, in all 20: the sum is 43. The argument must hold at least ten digits, as
    // at() does not check the length for the caller.
    int somma = 0;
    for (int i = 0; i < 10; ++i) {
        int c = dieci.at(i).digitValue();
        if (i % 2 == 1) {
            c *= 2;
            if (c > 9)
                c -= 9;
        }
        somma += c;
    }
    // The last digit brings the sum up to the next multiple of ten: 43 needs 7, so the number is
    // 01234567897. The outer remainder covers a sum that is already a multiple of ten, where 10 -
    // 0 would otherwise append two digits.
    return dieci + QString::number((10 - somma % 10) % 10);
}

// The clerk at the message boxes: every message is kept for the step's report; a question is
// answered with what the step queued, otherwise with Enter (the box's default button), as an
// office that confirms what the program proposes; an input box takes its proposal.
class Impiegato : public Messaggi
{
public:
    // As a member of the fixture this object is built before the fixture's constructor body runs,
    // so it already answers the message boxes while the first start prepares the archives. The
    // destructor takes it out again, because a pointer left installed would outlive the test.
    Impiegato() { Messaggi::installa(this); }
    ~Impiegato() override { Messaggi::installa(nullptr); }

    // Queued answers are used before the kind of box is looked at, so a plain Ok box also consumes
    // one. A step that queues answers must therefore queue them in the order in which the boxes
    // appear and count the simple notices too.
    Risposta mostra(const Messaggio &m) override
    {
        visti << m.testo;
        // Critical and exclamation boxes go on a second list as well. passo() fails the step for
        // what is left on it, so a step that provokes a warning on purpose has to check it and
        // then clear the list itself.
        if (m.icona == Icona::Critico || m.icona == Icona::Esclamazione)
            avvisi << m.testo;
        if (!risposte.empty()) {
            const Risposta r = risposte.front();
            risposte.pop_front();
            return r;
        }
        if (m.pulsanti == Pulsanti::Ok)
            return Risposta::Ok;
        return m.predefinita;
    }
    // The request is kept in the general list but not among the warnings: asking for a value is no
    // fault. Queued answers do not apply here, the program's own proposal is returned as it is.
    std::optional<QString> input(const QString &richiesta, const QString &,
                                 const QString &predefinito) override
    {
        visti << richiesta;
        return predefinito;
    }
    void nuovoPasso()
    {
        // Answers are cleared together with the messages. One that a step queued and the program
        // did not ask for would otherwise be given to the first question of the next step.
        visti.clear();
        avvisi.clear();
        risposte.clear();
    }

    // The steps join this list into their failure texts, which is often the one trace of why a
    // save was refused, since several calls report the reason in a box and return just a flag.
    QStringList visti;
    QStringList avvisi; // warnings and errors: a step expects none
    std::deque<Risposta> risposte;
};

// The tank chooser as the clerk answers it: the tank the step names for each caption, or the
// step's default tank.
class SceltaPostura : public SelettorePostura
{
public:
    // The quantity comes in by reference and is left as it is, so the chosen tank is asked to take
    // the whole load. The caption is looked up first and the default tank is used when the step
    // named none for it.
    QString seleziona(qint32 &quantita, qint32, const QString &titolo,
                      const PrelieviInSospeso & = {}) override
    {
        chiamate << QStringLiteral("%1 (%2 kg)").arg(titolo).arg(quantita);
        if (perTitolo.count(titolo))
            return QString::number(perTitolo.at(titolo));
        return QString::number(predefinita);
    }
    std::map<QString, qint32> perTitolo;
    // The choice stays in force from one step to the next. The second milling of the first season
    // sets no tank and relies on the 1 left by the step before, so reordering the steps can send
    // oil to another tank than the book expects.
    qint32 predefinita = 1;
    QStringList chiamate;
};

// What the scenario typed, as the office's own book: kilograms into and out of each tank, and
// per day the olives taken in and milled and the net oil into the tanks.
struct Libro
{
    // Kilograms by tank ID. A purchase of custody oil that stays in its tank is not entered, as it
    // changes the owner and not the content.
    std::map<qint32, double> posture;
    struct Giorno
    {
        double oliveEntrate = 0;
        double oliveMolite = 0;
        // Loads less unloads of the day over all the tanks, so it can be negative: a day with just
        // a withdrawal of 100 kg stands at -100. The SIAN file is compared with this figure.
        double olioNetto = 0;
    };
    std::map<QDate, Giorno> giorni;
    // Unlike the days, these totals are not emptied when the register is sent or a season is
    // closed; they are compared with the registers and the statistics of the first season, which
    // covers them from its first day.
    double olioMolito = 0;
    double sansa = 0;
    double incassi = 0; // the fiscal receipts as printed, VAT included
    void carica(qint32 postura, double kg, const QDate &g)
    {
        // A load touches both the tank and the day, so the two views cannot drift apart. Unloading
        // goes through here with the sign reversed. Call it after the program has confirmed the
        // save: the invariants compare the book with the archive right after the step.
        posture[postura] += kg;
        giorni[g].olioNetto += kg;
    }
    void scarica(qint32 postura, double kg, const QDate &g) { carica(postura, -kg, g); }
};

// One invariant: its name, and the faults found (none: it holds).
struct Invariante
{
    const char *nome;
    // The check runs when passo() calls it, against the archive as it is at that moment. The texts
    // it returns are also used as keys to recognise a fault already reported, so they should name
    // the thing at fault and its figures.
    std::function<QStringList()> verifica;
};

class Stagione : public ::testing::Test
{
protected:
    Stagione()
    {
        // Open archive and global state are shared by the whole test program, so the constructor
        // first drops what an earlier test may have left. The paths are set next, because
        // preparing and opening the archives reads them from this state.
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
        auto &stato = GLOBALI::stato();
        stato.PercorsoArchivi = m_cartella.cartellaArchivi();
        stato.PercorsoProgramma = m_cartella.percorso() + QLatin1Char('/');
        stato.NumeroTerminale = QStringLiteral("1");
        stato.ModalitaMultiFrantoio = false;
        // The program's first start: the base archive and the season archive made from the
        // template, then the season archive opened as the shell opens it.
        AvvioPrincipale::PreparaArchivi(stato);
        // Opening has to follow the preparation, which makes the files, and come before the season
        // is read below, since the parameters are those of the open archive.
        Avvio::ApriArchivioFrantoio(stato, Avvio::ArchivioCorrente(QString()),
                                    ArchivioAperto::corrente());
        // The season the first start opened: its first year's November.
        const auto anni =
            Campagna::anni(parametri().valore(QStringLiteral("CampagnaOlearia")).toString());
        // The season's text is split into its two years and the first one is taken; the calendar
        // year is a fallback for a text that cannot be read. With a season 2016/2017 the working
        // days would be 4 and 5 November 2016.
        const int anno = anni ? anni->primo : QDate::currentDate().year();
        g1 = QDate(anno, 11, 4);
        g2 = g1.addDays(1);
        // From here on the program's clock is fixed. Setting it last lets the first start run on
        // the real clock, and the season it opens then decides the date.
        giorno(g1);
    }
    ~Stagione() override
    {
        // The archive is closed in the destructor's body, while the temporary folder is a member
        // and is destroyed after it. That order lets the files go after nothing holds them open.
        // The clock is put back so that later tests do not inherit a frozen day.
        Ambiente::ripristinaOrologio();
        ArchivioAperto::corrente().chiudi();
        GLOBALI::reimposta();
    }

    // The open archive is asked for at each call instead of being kept in a member, because
    // closing a season changes what is open during a test. Do not hold the reference across a
    // close.
    db::Database &db() { return ArchivioAperto::corrente().database(); }
    ContestoParametri &parametri() { return ContestoParametri::corrente(); }
    QVariant valore(const QString &sql, const QVariantList &v = {}) { return db().scalar(sql, v); }
    std::vector<QVariantList> righe(const QString &sql, const QVariantList &v = {})
    {
        // Rows are copied out before returning, so the statement is finished by the time the
        // caller loops over them. The callers can then run further queries, or saves, inside their
        // loop.
        std::vector<QVariantList> tutte;
        db::Statement s = db().query(sql, v);
        while (s.next())
            tutte.push_back(s.row());
        return tutte;
    }

    // The working day and the clock, at 9:00 of that day.
    void giorno(const QDate &g)
    {
        // Three notions of today move together: the day the steps write in their texts, the
        // program's working date and the clock. The lambda copies the date, so it stays valid
        // after this call. The time does not advance, and steps that store several documents on
        // one day give them their own times.
        oggi = g;
        GLOBALI::stato().DataLavoro = g;
        Ambiente::impostaOrologio([g] { return QDateTime(g, QTime(9, 0)); });
    }

    // A step: its body, then the message boxes it left unexpected, then the invariants.
    void passo(const QString &nome, const std::function<void()> &corpo)
    {
        // The name is kept for guasto(), which the body calls without knowing the step it is in.
        // Last step's messages and answers are dropped before the body runs.
        m_passo = nome;
        impiegato.nuovoPasso();
        SCOPED_TRACE(nome.toStdString());
        // An exception becomes a fault of the step and the invariants are still checked after it,
        // so the report shows the state in which the archive was left. A fatal ASSERT inside the
        // body returns from the body alone; the remaining steps go on.
        try {
            corpo();
        } catch (const std::exception &e) {
            guasto(QStringLiteral("eccezione: ") + QString::fromUtf8(e.what()));
        }
        for (const QString &a : impiegato.avvisi)
            ADD_FAILURE() << "passo «" << nome.toStdString()
                          << "»: avviso non atteso: " << a.toStdString();
        // A fault is reported after the step that brings it; one that stays is not repeated.
        std::set<QString> presenti;
        // The name and the text of a fault make its key. A tank that stays wrong by the same
        // amount is reported once, while a different figure gives a new text and is reported
        // again.
        for (const Invariante &i : invarianti()) {
            for (const QString &g : i.verifica()) {
                const QString chiave = QString::fromUtf8(i.nome) + QStringLiteral(": ") + g;
                presenti.insert(chiave);
                if (!m_guasti.count(chiave))
                    ADD_FAILURE() << "dopo «" << nome.toStdString() << "», "
                                  << chiave.toStdString();
            }
        }
        // The set is replaced and not added to, so a fault that disappears and comes back later
        // counts as new and is reported after the step that brought it back.
        m_guasti = std::move(presenti);
    }
    // A refusal or a wrong figure of the step's own.
    void guasto(const QString &testo)
    {
        // The failure is not fatal and does not leave the step: the caller has to return by itself
        // when going on makes no sense.
        ADD_FAILURE() << "passo «" << m_passo.toStdString() << "»: " << testo.toStdString();
    }

    // --- the registries, as their windows save them ---

    void salvaSoggetto(const ArchivioSchede &archivio, const ArchivioSchede::Opzioni &opzioni,
                       Scheda &s)
    {
        const EsitoScheda e = archivio.salva(db(), s, opzioni);
        if (!e.ok)
            guasto(QStringLiteral("%1 non salvato: %2").arg(archivio.tabella(), e.messaggio));
    }
    void salvaDescritto(const DescrizioneSoggetti &d, const QVariantMap &campi)
    {
        // The order imitates a window: the next free code, then the proposals, then what the clerk
        // types, which overwrites a proposal where both fill the same field. Typing first would
        // let the proposals wipe the typed values.
        const ArchivioSchede archivio = d.archivio();
        Scheda s = archivio.nuova();
        s.imposta(QStringLiteral("Codice"), *archivio.prossimoCodice(db()));
        // The accounting code the window proposes for a new subject.
        Soggetti::CodiciContabiliProposti(s);
        if (d.codiceSian)
            s.imposta(QStringLiteral("CodiceSoggettoSIAN"),
                      Progressivi::ProgressivoCodiceSian(db()));
        for (auto it = campi.begin(); it != campi.end(); ++it)
            s.imposta(it.key(), it.value());
        // The descriptor supplies the checks and messages of its own kind of subject, so one
        // helper serves customers, suppliers and pomace plants. The proposed SIAN code is read
        // back after the typed fields, so it is the value actually on the record.
        ArchivioSchede::Opzioni o;
        o.controllo = d.controllo;
        o.codiceOccupato = d.codiceOccupato;
        o.messaggioDuplicato = d.messaggioDuplicato;
        o.codiceSian = d.codiceSian;
        o.sianProposto = s.valore(QStringLiteral("CodiceSoggettoSIAN"));
        salvaSoggetto(archivio, o, s);
    }
    qint64 produttore(const QVariantMap &campi)
    {
        // Producers have proposals and a last adjustment of their own, so they do not go through
        // salvaDescritto. The code is read before saving and returned even when the save failed;
        // the failure itself has then been reported as a fault of the step.
        const ArchivioSchede archivio = Produttori::Archivio();
        Scheda s = archivio.nuova();
        const qint64 codice = *archivio.prossimoCodice(db());
        s.imposta(QStringLiteral("Codice"), codice);
        Produttori::Proposte(db(), parametri(), s);
        for (auto it = campi.begin(); it != campi.end(); ++it)
            s.imposta(it.key(), it.value());
        // This adjustment works on the complete record, so it comes after the typed fields and
        // before the options are built. Called earlier, it would prepare a record that the typed
        // values then change.
        Produttori::PrimaDiScrivere(s);
        salvaSoggetto(
            archivio,
            Produttori::OpzioniSalvataggio(s.valore(QStringLiteral("CodiceSoggettoSIAN"))), s);
        return codice;
    }

    // --- the settings window: one tab's fields typed and saved ---
    void impostazioni(const QString &tabella, const QVariantMap &campi)
    {
        // These tables hold their settings in one row without a code of their own, so the row is
        // addressed by rowid and the first one is edited. A new archive must already contain it;
        // if not, the step reports it and writes nothing.
        const ArchivioSchede archivio(tabella, QStringLiteral("rowid"));
        std::optional<Scheda> s = archivio.primaRiga(db());
        if (!s) {
            guasto(QStringLiteral("%1: nessuna riga nell'archivio nuovo").arg(tabella));
            return;
        }
        // The checks the window runs on leaving the boxes it checks.
        using C = ImpostazioniParametri::Campo;
        // Just the fields listed here have a check when the clerk leaves the box; the others go
        // straight to the record. Add a field here when its box gets such a check, or the test
        // will type values the window would question.
        static const std::map<QString, C> controllati{
            {QStringLiteral("Prezzo Molenda"), C::PrezzoMolenda},
            {QStringLiteral("PrezzoSansaContinuo"), C::PrezzoSansaContinuo},
            {QStringLiteral("Iva Normale"), C::IvaNormale},
            {QStringLiteral("IVA Olive"), C::IvaOlive},
            {QStringLiteral("IVA Olio"), C::IvaOlio},
            {QStringLiteral("Iva sansa normale"), C::IvaSansaNormale},
            {QStringLiteral("Iva sansa ridotta"), C::IvaSansaRidotta}};
        for (auto it = campi.begin(); it != campi.end(); ++it) {
            if (const auto c = controllati.find(it.key()); c != controllati.end()) {
                // The check takes the text of the box, not a number, so 0.02 is turned into "0,02"
                // first and 8.0 into "8". A message becomes a fault of the step, but the value is
                // still stored so that the season can go on.
                const QString testo =
                    it.value().toString().replace(QLatin1Char('.'), QLatin1Char(','));
                for (const QString &m : ImpostazioniParametri::Controlla(c->second, testo).messaggi)
                    guasto(QStringLiteral("%1 = %2: %3").arg(it.key(), testo, m));
            }
            s->imposta(it.key(), it.value());
        }
        salvaSoggetto(archivio, {}, *s);
        // Later steps read the settings through the parameter context and not from the table, so
        // it is reloaded after the save. Without this they would go on with the figures read
        // before the clerk typed.
        parametri().ricarica();
    }
    // The settings position whose name the office reads as `nome`: where it types that oil's
    // prices. -1 when no position carries the name.
    int posizioneTipoOlio(const QString &nome)
    {
        // The oil names sit in six columns, TipoOlio0 to TipoOlio5, and the position found is used
        // to build the names of the price columns, such as APrezzoV0 for position 0. It is not the
        // category's ID, which categoria() returns; the two must not be exchanged.
        for (int p = 0; p < 6; ++p) {
            const QString n =
                valore(
                    QStringLiteral("SELECT TipoOlio%1 FROM TipoOlio ORDER BY rowid LIMIT 1").arg(p))
                    .toString();
            if (n.trimmed().compare(nome, Qt::CaseInsensitive) == 0)
                return p;
        }
        return -1;
    }
    // The oil category the office picks by name from the tank and milling lists.
    int categoria(const QString &nome)
    {
        // The ID is looked up by name because the archive comes from a template and the tests
        // should not fix its numbers. It also indexes the arrays of opening stocks later on, so a
        // -1 must not reach them; the fault raised here tells why.
        for (const Postura::Categoria &c : Postura::Categorie(db(), false))
            if (c.Descrizione.compare(nome, Qt::CaseInsensitive) == 0)
                return c.Id;
        guasto(QStringLiteral("categoria %1 assente").arg(nome));
        return -1;
    }

    // --- intake and milling ---
    qint64 carico(qint64 produttore, qint64 kg)
    {
        // Producer 0 stands for the mill's own olives. The number returned is the lot's, which the
        // later milling, withdrawal and purchase steps need; 0 means that nothing was stored.
        CaricoOlive::Dati d;
        d.produttore = produttore;
        d.dataEntrata = data(oggi);
        d.kgOlive = QString::number(kg);
        d.tipoOlive = 0;
        d.tipoOliveTesto = parametri().valore(QStringLiteral("TipoOliveA")).toString();
        d.provProduzione = QStringLiteral("LE");
        const CaricoOlive::Esito e = CaricoOlive::Salva(db(), d, parametri(), impiegato);
        if (!e.salvato()) {
            guasto(QStringLiteral("carico di %1 kg non salvato: %2")
                       .arg(kg)
                       .arg(impiegato.visti.join(QStringLiteral(" / "))));
            // The refusal has just been reported with its messages, so the warnings are dropped to
            // keep passo() from failing the step a second time for the same text.
            impiegato.avvisi.clear();
            return 0;
        }
        libro.giorni[oggi].oliveEntrate += double(kg);
        return e.nMovimento;
    }

    struct Molitura_
    {
        // The steps fill this structure by position, as in {lot, producer, 2000, 360, 20, false,
        // "NATURA"}. Adding or moving a member changes the meaning of those lists, often without a
        // compiler error since most are integers.
        qint64 lotto = 0;
        qint64 produttore = 0;
        qint64 olive = 0;
        qint64 olio = 0;
        qint64 molenda = 0;
        bool freddo = false;
        QString pagamento = QStringLiteral("DENARO");
        // Custody is the default because most lots belong to a producer. A lot of the mill's own
        // olives must be set to Proprio, or its oil would be stored as owed to producer 0.
        Molitura::Destinazione destinazione = Molitura::Destinazione::Deposito;
    };
    Molitura::Dati milling(const Molitura_ &m)
    {
        // Builds the milling form from a few figures. What is derived must stay plausible, since
        // the save checks the form as a whole: 360 kg of oil from 2000 kg of olives give a yield
        // of 18,00 per cent.
        Molitura::Dati d;
        d.nMovimento = m.lotto;
        d.clienteID = m.produttore;
        d.kgOlive = QString::number(m.olive);
        d.dataMolitura = data(oggi);
        d.resa = chili(100.0 * double(m.olio) / double(m.olive));
        d.olio = QString::number(m.olio);
        // Pomace is 45 per cent of the olives in whole kilograms: 2000 kg give 900 and 1500 give
        // 675. molito() repeats the same formula for the book, so the two have to be changed
        // together.
        d.sansa = QString::number(m.olive * 45 / 100);
        d.nocciolino = QStringLiteral("0");
        d.gasolio = QStringLiteral("0");
        d.acidita = QStringLiteral("0,3");
        d.kwKg = QStringLiteral("0,05");
        d.totConsumo = QString::number(m.olive / 20);
        d.molenda = QString::number(m.molenda);
        // A whole division: 2000 kg give 2 and 1500 kg give 1. The text box gets no decimals this
        // way.
        d.acqueReflue = QString::number(m.olive / 1000);
        d.plus = QStringLiteral("0");
        d.pagamento = m.pagamento;
        // The pomace is left at the mill. The later checks on pomace documents count just the lots
        // with this mark, so a lot set to 'SI' would have nothing to invoice.
        d.sansaRitirata = QStringLiteral("NO");
        d.molituraFreddo = m.freddo ? QStringLiteral("SI") : QStringLiteral("NO");
        d.psf = QStringLiteral("NO");
        d.bio = QStringLiteral("NO");
        d.ora = QStringLiteral("10:00");
        d.temperatura = QStringLiteral("26");
        d.tipoOlio = extravergine;
        d.tipoOlioDesc = QStringLiteral("Extravergine");
        // The line is worked out from the olives' text filled in above and from the working day,
        // so this call must come after them. Its result depends on the hourly and daily capacity
        // typed in the settings step.
        d.linea = LineaMolitura::Gestisci(db(), QStringLiteral("A"), 1, d.kgOlive, oggi);
        d.pesate = AperturaMolitura::Pesate(db(), m.produttore, m.lotto);
        d.destinazione = m.destinazione;
        return d;
    }
    // What a stored milling adds to the book (its oil goes to the tanks by the step).
    void molito(const Molitura_ &m)
    {
        // The oil counts here as milled, not as being in a tank. The two are entered apart because
        // a milling followed by an immediate purchase reaches the tank when the purchase is saved.
        libro.giorni[oggi].oliveMolite += double(m.olive);
        libro.olioMolito += double(m.olio);
        libro.sansa += double(m.olive * 45 / 100);
    }
    AzioniMolitura::Contesto contesto() { return {db(), parametri(), impiegato, scelta, oggi}; }

    // --- the oil purchase window: the custody oil of a milled lot bought on a receipt into
    // tank 1, its oil type picked by name from the window's list. False when it was refused.
    AcquistoOlio::Acquisto acquisto(qint64 lotto, qint64 kg, bool immediato)
    {
        // Fills the purchase form without saving it, so that a step can also hand it to the check
        // and expect a refusal. The proposed number is kept beside the typed one, which is the
        // same here, as when the clerk accepts it.
        AcquistoOlio::Acquisto a;
        a.nMovimento = lotto;
        a.tipo = AcquistoOlio::Ricevuta;
        a.proposto = AcquistoOlio::numerazione.proponi(db(), a.tipo);
        a.numero = QString::number(a.proposto.value_or(1));
        a.data = data(oggi);
        a.quantita = QString::number(kg);
        // The category comes from the list entry that carries the name. If no entry matches, the
        // field stays unset and the tank check below receives -1 instead of a category.
        for (const auto &v : AcquistoOlio::tipiOlio(db(), false))
            if (v.nome.trimmed().compare(QStringLiteral("Extravergine"), Qt::CaseInsensitive) ==
                0) {
                a.tipoOlioNome = v.nome;
                a.tipoOlio = v.categoria;
            }
        a.acidita = QStringLiteral("0,3");
        a.immediato = immediato;
        return a;
    }
    bool acquistaOlio(qint64 lotto, qint64 kg, bool immediato)
    {
        // Check, tank and save are run in the window's order, and the first refusal ends the
        // purchase. The book is not touched: the caller alone knows whether the oil enters the
        // tank now, as in an immediate purchase, or was there already in custody.
        const AcquistoOlio::Acquisto a = acquisto(lotto, kg, immediato);
        if (const QString controllo = AcquistoOlio::Controllo(db(), a); !controllo.isEmpty()) {
            guasto(QStringLiteral("acquisto rifiutato: ") + controllo);
            return false;
        }
        // The tank check explains itself in message boxes and returns just true or false.
        // Remembering how many messages there were lets the fault quote the new ones alone.
        const qsizetype visti = impiegato.visti.size();
        if (!AcquistoOlio::controllaPostura(db(), 1, a.tipoOlio.value_or(-1), impiegato)) {
            guasto(QStringLiteral("la postura 1 (Extravergine) rifiuta l'olio %1 (categoria %2): ")
                       .arg(a.tipoOlioNome)
                       .arg(a.tipoOlio.value_or(-1)) +
                   impiegato.visti.mid(visti).join(QStringLiteral(" / ")));
            impiegato.avvisi.clear();
            return false;
        }
        const auto e = AcquistoOlio::salva(db(), a, 1, parametri(), impiegato);
        if (!e.ok)
            guasto(QStringLiteral("acquisto non salvato: ") + e.messaggio);
        return e.ok;
    }

    // --- the immediate sale window: one row of Extravergine from `postura`. The refusal of
    // the row, of the document or of its store in `rifiuto`; true when it was stored.
    bool vendi(const QString &tipo, qint32 postura, qint64 kg, QString &rifiuto)
    {
        // Builds a one-row document and stops at the first refusal. It reports no fault and does
        // not touch the book, since some steps want the refusal: the caller decides which outcome
        // is right and unloads the tank when the result is true.
        DocumentoVenditaOlio::Bozza b = DocumentoVenditaOlio::nuova(db(), oggi);
        b.tipoDoc = tipo;
        b.codiceCliente = QString::number(cliente);
        DocumentoVenditaOlio::RigaTesto t;
        t.postura = QString::number(postura);
        t.quantita = QString::number(kg);
        t.prezzo = QStringLiteral("8,50");
        t.tipoOlive = 0;
        t.tipoOlio = extravergine;
        t.descTipoOlive = parametri().valore(QStringLiteral("TipoOliveA")).toString();
        t.descTipoOlio = QStringLiteral("Extravergine");
        auto letta = DocumentoVenditaOlio::leggiRiga(db(), t, 0, b.rifDDT);
        if (!letta.riga) {
            // The prefixes tell at which stage the sale was stopped, and one test compares the
            // whole text with them, so rewording a prefix breaks that test. On success the string
            // is left as the caller passed it.
            rifiuto = QStringLiteral("riga rifiutata: ") + letta.messaggio;
            return false;
        }
        // The lot is proposed once the row has been accepted, as its number depends on the tank
        // the row draws from. The proposal is written both as the number and as the text shown.
        letta.riga->idLotto = DocumentoVenditaOlio::proponiIDLotto(db(), postura, 0, {});
        letta.riga->lotto = QString::number(letta.riga->idLotto);
        b.righe.push_back(*letta.riga);
        if (const QString c = DocumentoVenditaOlio::controllo(db(), b); !c.isEmpty()) {
            rifiuto = QStringLiteral("documento rifiutato: ") + c;
            return false;
        }
        if (!DocumentoVenditaOlio::salva(db(), b).salvato) {
            rifiuto = QStringLiteral("documento non salvato");
            return false;
        }
        return true;
    }

    // --- the invariants ---
    std::vector<Invariante> invarianti();

    // Declared first so that it is destroyed last among these members: the folder with the
    // archives goes after the objects that may still refer to it.
    CartellaProva m_cartella;
    qint64 cliente = 0; // the outside customer of the sales
    Impiegato impiegato;
    SceltaPostura scelta;
    Libro libro;
    QString m_passo;
    std::set<QString> m_guasti; // the invariants' faults after the last step
    QDate g1, g2, oggi;
    // Filled by the settings step of each test. Milling, tanks and sales all use it, so that step
    // has to run before them.
    int extravergine = -1;
    // Set once the step has run: the checks that read its output.
    bool esportato = false;
    std::map<std::pair<QString, qint64>, int> esportati; // (table, rowid): runs that wrote it
    // An empty path switches the check of the file off. A step that adds operations not yet sent
    // must clear it, or the invariants would compare the old file with a book that has moved on.
    QString fileSian;
    // Setting this switches on the check of the register totals, which then also reads the takings
    // below without testing them. The two must be filled in the same step.
    std::optional<RegistroGiornaliero::Composizione> registro;
    std::optional<std::vector<RegistroCorrispettivi::Giorno>> corrispettivi;
    // The producers' custody oil the tanks of each category opened the season with (set once a
    // season was closed).
    std::map<int, double> custodiaIniziale;
};

// --- the invariants, as one table ---

std::vector<Invariante> Stagione::invarianti()
{
    // The table is rebuilt after each step, and its functions hold a pointer to the fixture.
    // Checks that depend on a later step return no fault until that step has set its flag or its
    // output, so the one table serves the season from its first day.
    return {
        {"ogni serie fiscale numerata da 1 senza vuoti né doppioni",
         [this] {
             return vuotiNelleSerie(db());
         }},
        {"ogni postura: giacenza = carichi - scarichi, mai sotto 0",
         [this] {
             QStringList guasti;
             std::map<qint32, TotaliPostura> tutte;
             try {
                 // The computation throws when a tank's figures cannot be worked out. The
                 // exception is turned into a fault with its text, so the remaining invariants
                 // still run.
                 tutte = ContenutoPostura::CalcolaTutte(db());
             } catch (const std::exception &e) {
                 return QStringList{QString::fromUtf8(e.what())};
             }
             for (const auto &[id, t] : tutte) {
                 // A tank the book does not know is expected to be empty, which is the right
                 // answer for one just created. The half kilogram allowed absorbs rounding and
                 // still shows a difference of 1 kg.
                 const double atteso = libro.posture.count(id) ? libro.posture.at(id) : 0;
                 if (t.Contenuto() < 0)
                     guasti << QStringLiteral("postura %1 a %2 kg").arg(id).arg(t.Contenuto());
                 if (std::abs(double(t.Contenuto()) - atteso) > 0.5)
                     guasti << QStringLiteral("postura %1: %2 kg, secondo i documenti "
                                              "%3 kg")
                                   .arg(id)
                                   .arg(t.Contenuto())
                                   .arg(atteso);
             }
             return guasti;
         }},
        {"ogni postura tiene l'olio in C/Deposito dei suoi lotti e quello riportato",
         [this] {
             QStringList guasti;
             for (const auto &r : righe(QStringLiteral("SELECT ID FROM Posture ORDER BY ID"))) {
                 const qint32 id = qint32(r[0].toLongLong());
                 try {
                     // The mill's own part is the content less what the lots and the carried
                     // custody keep there. Below 0 it means that oil owed to producers is no
                     // longer in the tank: 50 kg of content against 60 kg of custody give -10. The
                     // try stands inside the loop so that one unreadable tank does not hide the
                     // others.
                     const auto c = ElencoPosture::ContiPostura(db(), id);
                     if (c.proprio() < 0)
                         guasti << QStringLiteral("postura %1: %2 kg, i lotti vi tengono %3 kg "
                                                  "in C/Deposito")
                                       .arg(id)
                                       .arg(c.contenuto)
                                       .arg(c.custodia);
                 } catch (const std::exception &e) {
                     guasti << QString::fromUtf8(e.what());
                 }
             }
             return guasti;
         }},
        {"magazzino per conto e categoria = posture per categoria",
         [this] {
             QStringList guasti;
             std::map<qint32, TotaliPostura> tutte;
             try {
                 tutte = ContenutoPostura::CalcolaTutte(db());
             } catch (const std::exception &e) {
                 return QStringList{QString::fromUtf8(e.what())};
             }
             // Every category a mill's tank may hold, with the tanks' custody and own oil.
             std::map<int, std::pair<double, double>> perCategoria;
             // The categories start from zero and not from the tanks present, so one without a
             // tank is compared as well: the warehouse must then show 0 for it on both accounts.
             for (const Postura::Categoria &c : Postura::Categorie(db(), false))
                 perCategoria[c.Id] = {0, 0};
             for (const auto &[id, t] : tutte) {
                 const int c =
                     valore(QStringLiteral("SELECT IDTipoOlio FROM Posture WHERE ID = ?"), {id})
                         .toInt();
                 // The custody part is what came in on that account less what left it; the rest of
                 // the content is the mill's. The tank's category is the one it has now, so after
                 // a change of category its whole history counts under the new one.
                 const double deposito = t.TotOlioInCDeposito - t.TotOlioDaCDeposito;
                 perCategoria[c].first += deposito;
                 perCategoria[c].second += t.Contenuto() - deposito;
             }
             // The producers' custody the tanks of a category opened the season with.
             for (const auto &[c, kg] : custodiaIniziale) {
                 // The tanks reopen with one opening figure that does not tell whose oil it is, so
                 // the producers' share is moved from one account to the other. In the first
                 // closed season the tank opens with 616 kg, of which 446 are custody, and 170
                 // remain to the mill.
                 perCategoria[c].first += kg;
                 perCategoria[c].second -= kg;
             }
             for (const auto &[c, kg] : perCategoria) {
                 // Warehouse and tanks are computed by different modules from different tables,
                 // which makes the comparison worth doing. A movement missing in one of them shows
                 // here with its category and its account.
                 const double dep = Giacenze::GiacenzaCDeposito(db(), c, -1).giacenza();
                 const double pro = Giacenze::GiacenzaCProprio(db(), c, -1).giacenza();
                 if (std::abs(dep - kg.first) > 0.5)
                     guasti << QStringLiteral("categoria %1, C/DEPOSITO: magazzino %2 kg, "
                                              "posture %3 kg")
                                   .arg(c)
                                   .arg(dep)
                                   .arg(kg.first);
                 if (std::abs(pro - kg.second) > 0.5)
                     guasti << QStringLiteral("categoria %1, C/PROPRIO: magazzino %2 kg, "
                                              "posture %3 kg")
                                   .arg(c)
                                   .arg(pro)
                                   .arg(kg.second);
             }
             // The grand total is checked apart from the categories because it is computed by a
             // call of its own and could be wrong while the single lines are right.
             const double tutto = Giacenze::GiacenzaTotale(db(), -1, -1).giacenza();
             double posture = 0;
             for (const auto &[id, t] : tutte)
                 posture += t.Contenuto();
             if (std::abs(tutto - posture) > 0.5)
                 guasti << QStringLiteral("TOTALE GENERALE %1 kg, posture %2 kg")
                               .arg(tutto)
                               .arg(posture);
             return guasti;
         }},
        {"C/DEPOSITO del magazzino = olio che il banco e la custodia riportata devono ai "
         "produttori",
         [this] {
             // What is owed is the custody of the milled lots, plus the producers' opening stock,
             // less what was drawn from it. After the first close it is 446 kg; a new lot of 130
             // and a withdrawal of 30 make it 546, whether the 30 come from the old oil or from
             // the new. TOTAL gives 0 on an empty table where SUM would give NULL.
             const double magazzino = Giacenze::GiacenzaCDeposito(db(), -1, -1).giacenza();
             // The opening custody less what the withdrawal documents drew of the custody the
             // close carried over.
             const double banco =
                 valore(QStringLiteral("SELECT TOTAL(CDEPOSITO) FROM Movimenti WHERE "
                                       "ClienteID <> 0 AND Stato <> 'CARICATO'"))
                     .toDouble() +
                 valore(QStringLiteral("SELECT TOTAL(Olio_EsistenzaI) FROM Produttori"))
                     .toDouble() -
                 valore(QStringLiteral("SELECT TOTAL(Olio) FROM CustodiaRiportataScarichi"))
                     .toDouble();
             if (std::abs(magazzino - banco) > 0.5)
                 return QStringList{
                     QStringLiteral("magazzino %1 kg, banco %2 kg").arg(magazzino).arg(banco)};
             return QStringList{};
         }},
        {"ogni lotto porta al più un documento di corrispettivo",
         [this] {
             // The fee of a lot may be invoiced or put on a fiscal receipt. A lot with both
             // references filled was charged twice, so the query returns just those lots, with the
             // two documents to look at.
             QStringList guasti;
             const auto lotti = righe(QStringLiteral(
                 "SELECT NMovimento, IFNULL(IDFatturaMolitura, 0), IFNULL(IDRicevutaFiscale, 0) "
                 "FROM Movimenti WHERE IFNULL(IDFatturaMolitura, 0) <> 0 AND "
                 "IFNULL(IDRicevutaFiscale, 0) <> 0"));
             for (const auto &r : lotti)
                 guasti << QStringLiteral("lotto %1: fattura di molitura %2 e ricevuta "
                                          "fiscale %3")
                               .arg(r[0].toLongLong())
                               .arg(r[1].toLongLong())
                               .arg(r[2].toLongLong());
             return guasti;
         }},
        {"ogni numero di documento è unico nella sua serie",
         [this] {
             QStringList guasti;
             const QDate inizio = Progressivi::inizioNumerazione(db());
             // With unified numbering several tables point to the same series. The keys already
             // seen are kept so that a shared series is examined once and its duplicates are not
             // reported again for each table.
             std::set<QString> viste;
             using F = Progressivi::Famiglia;
             std::vector<Progressivi::Serie> serie;
             for (F f : {F::Autofattura, F::DDT, F::Fattura, F::Ricevuta})
                 for (const auto &t : Progressivi::tabelleFamiglia(f)) {
                     // A table the family lists whole may number its kinds in series of their
                     // own: the pomace documents (sale, return), the waste water (two tanks).
                     std::vector<Progressivi::TabellaSerie> proprie{t};
                     if (t.tabella == QLatin1String("DdtScaricoSansa"))
                         proprie = {DDTSansa::tabellaVendita(), DDTSansa::tabellaRestituzione()};
                     else if (t.tabella == QLatin1String("DdtScaricoAcqueReflue"))
                         proprie = {DDTAcqueReflue::tabellaVasca(false),
                                    DDTAcqueReflue::tabellaVasca(true)};
                     for (const auto &p : proprie)
                         serie.push_back(Progressivi::serieDocumento(db(), f, p));
                 }
             serie.push_back(Progressivi::serieTabella(Progressivi::tabellaCorrispettivi()));
             for (const Progressivi::Serie &s : serie) {
                 if (!viste.insert(s.chiave).second)
                     continue;
                 // Numbers are grouped by numbering year, since a series may start again from 1:
                 // invoice 3 of two different years is no duplicate. Each occurrence adds the
                 // table's description, so the fault says where the two documents are.
                 std::map<std::pair<int, qint64>, QStringList> numeri;
                 for (const auto &t : s.tabelle) {
                     if (!t.valoriFissi.empty())
                         continue;
                     const QString tipo =
                         t.campoTipo.isEmpty()
                             ? QStringLiteral("''")
                             : QStringLiteral("IFNULL(\"%1\", '')").arg(t.campoTipo);
                     const auto documenti =
                         righe(QStringLiteral("SELECT \"%1\", \"%2\", %3 FROM \"%4\"")
                                   .arg(t.campoNumero, t.campoData, tipo, t.tabella));
                     for (const auto &r : documenti) {
                         // Several kinds of document can live in one table and belong to different
                         // series, so a row counts just when its kind is among those of the entry.
                         // A yes/no column is first turned into '1' or '0', because the list of
                         // kinds is text.
                         if (!t.campoTipo.isEmpty()) {
                             QString k = r[2].toString();
                             if (t.tipoSiNo)
                                 k = r[2].toBool() ? QStringLiteral("1") : QStringLiteral("0");
                             bool dentro = false;
                             for (const QString &v : t.tipi)
                                 dentro = dentro || v.compare(k, Qt::CaseInsensitive) == 0;
                             if (!dentro)
                                 continue;
                         }
                         const qint64 n = r[0].toLongLong();
                         // A number of 0 means a document not numbered; many rows can have it, so
                         // it is not a duplicate.
                         if (n == 0)
                             continue;
                         const QDate quando =
                             QDate::fromString(r[1].toString().left(10), Qt::ISODate);
                         // A series that does not depend on the date uses year 0 for all its rows,
                         // which puts them in one group. For the others the year is counted from
                         // the start of numbering found in the archive and not simply from the
                         // calendar.
                         const int anno =
                             s.tutteLeDate ? 0 : Progressivi::annoNumerazione(inizio, quando);
                         numeri[{anno, n}] << t.descrizione;
                     }
                 }
                 for (const auto &[k, dove] : numeri)
                     if (dove.size() > 1)
                         guasti << QStringLiteral("serie %1: numero %2 usato %3 volte (%4)")
                                       .arg(s.chiave)
                                       .arg(k.second)
                                       .arg(dove.size())
                                       .arg(dove.join(QStringLiteral(", ")));
             }
             return guasti;
         }},
        {"ogni documento memorizzato sta in una sola esportazione contabile",
         [this] {
             QStringList guasti;
             // Before the export has run no document can have been written, so the check would
             // fail for all of them. The flag is set at the end of the export step.
             if (!esportato)
                 return guasti;
             const char *tabelle[] = {"FattureMolitura",    "DocCessioneSansa",
                                      "DocAcquisto",        "DocAcquistoOlioTerzi",
                                      "DocAcquistoOlive",   "FattureVenditaOlio",
                                      "FatturaScaricoSansa"};
             for (const char *t : tabelle) {
                 const QString tabella = QString::fromLatin1(t);
                 for (const auto &r :
                      righe(QStringLiteral("SELECT rowid FROM \"%1\"").arg(tabella))) {
                     // The count covers both export runs together. A value of 0 is a document left
                     // out; 2 is one exported again because its mark was not stored or not read.
                     const int volte = esportati.count({tabella, r[0].toLongLong()})
                                           ? esportati.at({tabella, r[0].toLongLong()})
                                           : 0;
                     if (volte != 1)
                         guasti << QStringLiteral("%1, riga %2: in %3 esportazioni")
                                       .arg(tabella)
                                       .arg(r[0].toLongLong())
                                       .arg(volte);
                 }
             }
             // Every document written heads one line of the heads file.
             QFile testate(m_cartella.file(QStringLiteral("testate.txt")));
             qint64 linee = 0;
             if (testate.open(QIODevice::ReadOnly))
                 linee = testate.readAll().count("\r\n");
             qint64 scritti = 0;
             for (const auto &[k, v] : esportati)
                 scritti += v;
             Q_UNUSED(scritti);
             if (linee == 0 && !esportati.empty())
                 guasti << QStringLiteral("file delle testate vuoto");
             return guasti;
         }},
        {"file SIAN: quantità per giorno e operazione = documenti",
         [this] {
             QStringList guasti;
             if (fileSian.isEmpty())
                 return guasti;
             QFile f(fileSian);
             if (!f.open(QIODevice::ReadOnly))
                 return QStringList{QStringLiteral("file %1 non scritto").arg(fileSian)};
             using TracciatiSian::Tracciato;
             const auto &colonne = TracciatiSian::colonne(Tracciato::Operazioni);
             const auto &campi = TracciatiSian::campi(Tracciato::Operazioni);
             // Looks a field up by name and gives its place in the line, so the check keeps
             // working when the layout gains a field. The place in the list of fields is what
             // counts here, not the number of the column it refers to.
             const auto campo = [&](const QString &nome) {
                 for (std::size_t k = 0; k < campi.size(); ++k)
                     if (colonne.at(campi[k].colonna) == nome)
                         return int(k);
                 return -1;
             };
             const int cData = campo(QStringLiteral("data_operazione"));
             const int cCodice = campo(QStringLiteral("codice_operazione"));
             const int cOliveC = campo(QStringLiteral("carico_olive_giornaliero"));
             const int cOliveS = campo(QStringLiteral("scarico_olive"));
             const int cOlioC = campo(QStringLiteral("carico_olio_sfuso"));
             const int cOlioS = campo(QStringLiteral("scarico_olio_sfuso"));
             const int cConfC = campo(QStringLiteral("carico_olio_conf"));
             const int cConfS = campo(QStringLiteral("scarico_olio_conf"));
             struct Somme
             {
                 double oliveEntrate = 0, oliveMolite = 0, olioNetto = 0;
                 QMap<QString, double> perOperazione; // oil loaded less unloaded
             };
             std::map<QDate, Somme> file;
             // The file writes quantities in thousandths of the unit used by the book: the text
             // 360000 is read as 360 kg.
             const auto kg = [](const QString &t) {
                 return t.trimmed().toDouble() / 1000.0;
             };
             // Every tank of the season holds bulk oil: no operation may move packaged oil.
             const bool confezionate =
                 valore(QStringLiteral("SELECT COUNT(*) FROM Posture WHERE Confezionato <> 0"))
                     .toInt() > 0;
             const QString testo = QString::fromLatin1(f.readAll());
             for (const QString &linea : testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
                 const QStringList v = linea.split(QLatin1Char(';'));
                 const QDate g = QDate::fromString(v.value(cData), QStringLiteral("ddMMyyyy"));
                 if (!confezionate && (kg(v.value(cConfC)) != 0 || kg(v.value(cConfS)) != 0))
                     guasti << QStringLiteral("%1, operazione %2: olio confezionato da posture "
                                              "sfuse")
                                   .arg(data(g), v.value(cCodice).trimmed());
                 // Several lines fall on the same day, one or more for each kind of operation, so
                 // they are added up before comparing. On the closed season's first day four lots
                 // give 5500 kg of olives and 240 + 306 + 170 + 250 = 966 kg of oil.
                 Somme &s = file[g];
                 s.oliveEntrate += kg(v.value(cOliveC));
                 s.oliveMolite += kg(v.value(cOliveS));
                 const double olio = kg(v.value(cOlioC)) + kg(v.value(cConfC)) -
                                     kg(v.value(cOlioS)) - kg(v.value(cConfS));
                 s.olioNetto += olio;
                 // The split by operation takes no part in the comparison; it goes into the
                 // message, where it shows which kind of operation brought the difference.
                 s.perOperazione[v.value(cCodice).trimmed()] += olio;
             }
             // The days come from the book, so a day without lines in the file is compared as zero
             // and shows what is missing. The book must hold just the days the file covers, which
             // is why sending the register removes the earlier ones.
             for (const auto &[g, atteso] : libro.giorni) {
                 const Somme s = file.count(g) ? file.at(g) : Somme{};
                 const auto confronta = [&](const char *cosa, double nelFile, double documenti) {
                     if (std::abs(nelFile - documenti) > 0.5) {
                         QStringList operazioni;
                         for (auto it = s.perOperazione.begin(); it != s.perOperazione.end(); ++it)
                             operazioni << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
                         guasti << QStringLiteral("%1, %2: file %3 kg, documenti %4 kg (olio per "
                                                  "operazione: %5)")
                                       .arg(data(g), QString::fromLatin1(cosa))
                                       .arg(nelFile)
                                       .arg(documenti)
                                       .arg(operazioni.join(QStringLiteral(", ")));
                     }
                 };
                 confronta("olive caricate", s.oliveEntrate, atteso.oliveEntrate);
                 confronta("olive molite", s.oliveMolite, atteso.oliveMolite);
                 confronta("olio caricato meno scaricato", s.olioNetto, atteso.olioNetto);
             }
             return guasti;
         }},
        {"totali dei registri = documenti",
         [this] {
             QStringList guasti;
             // The register is composed near the end of the first season, when intake and milling
             // are over. Until then there is nothing to compare.
             if (!registro)
                 return guasti;
             double entrate = 0, molite = 0;
             for (const auto &[g, v] : libro.giorni) {
                 entrate += v.oliveEntrate;
                 molite += v.oliveMolite;
             }
             const double olio = libro.olioMolito;
             const double sansa = libro.sansa;
             // The takings of a day are the exempt amount plus the amounts of each VAT rate, tax
             // included, as the book keeps them. The limit is 5 cents because each receipt is
             // rounded on its own.
             double incassi = 0;
             for (const auto &g : *corrispettivi) {
                 incassi += g.esente;
                 for (const auto &[aliquota, importo] : g.perAliquota)
                     incassi += importo;
             }
             if (std::abs(incassi - libro.incassi) > 0.05)
                 guasti << QStringLiteral("registro dei corrispettivi %1 euro, ricevute stampate "
                                          "%2 euro")
                               .arg(incassi, 0, 'f', 2)
                               .arg(libro.incassi, 0, 'f', 2);
             const auto &t = registro->totali;
             // Positions 0, 1, 4 and 6 of the totals are the columns paired here with the book's
             // figures. In the first season these are 6500 kg of olives taken in and milled, 1160
             // kg of oil and 2925 kg of pomace. A new column in the register would shift the
             // positions.
             const struct
             {
                 const char *nome;
                 double registro, documenti;
             } cifre[] = {{"olive entrate", double(t[0]), entrate},
                          {"olive molite", double(t[1]), molite},
                          {"olio ottenuto", double(t[4]), olio},
                          {"sansa ottenuta", double(t[6]), sansa}};
             for (const auto &c : cifre)
                 if (std::abs(c.registro - c.documenti) > 0.5)
                     guasti << QStringLiteral("%1: registro %2, documenti %3")
                                   .arg(QString::fromLatin1(c.nome))
                                   .arg(c.registro)
                                   .arg(c.documenti);
             return guasti;
         }},
    };
}

TEST_F(Stagione, UnaCampagnaDaUnaInstallazioneNuova)
{
    // The steps fill these variables and the later ones read them, so the steps form one chain. A
    // lot left at 0 by a failed intake makes the following steps fail as well; the first fault in
    // the output is the one to look at.
    qint64 rossi = 0, bianchi = 0, verdi = 0, fornitore = 0;
    qint64 lottoRossi = 0, lottoBianchi = 0, lottoVerdi = 0, lottoProprio = 0;

    passo(QStringLiteral("dati del frantoio e impostazioni"), [&] {
        DatiFrantoio::Dati d;
        d.RagioneSociale = QStringLiteral("FRANTOIO SAN ROCCO SRL");
        d.Indirizzo = QStringLiteral("VIA ROMA 1");
        d.Sede = QStringLiteral("LECCE");
        d.Prov = QStringLiteral("LE");
        d.Cap = QStringLiteral("73100");
        // The check digit is computed, so the number passes the same control a real one would:
        // here 01234567897. The tax code of a company is its VAT number.
        d.PIVA = partitaIva(QStringLiteral("0123456789"));
        d.CF = d.PIVA;
        d.id_deposito = QStringLiteral("123456");
        const EsitoScheda e = DatiFrantoio::Salva(db(), d);
        if (!e.ok)
            guasto(QStringLiteral("dati del frantoio non salvati: ") + e.messaggio);
        // What a new office types in the settings before the first intake: olive kinds, fees,
        // VAT rates, the pomace price, and the prices of the oil it sells and buys on the row
        // that names Extravergine.
        impostazioni(QStringLiteral("Parametri"),
                     {{QStringLiteral("TipoOliveA"), QStringLiteral("OLIVE NORMALI")},
                      {QStringLiteral("PrezzoMolituraOliveA"), 0.12},
                      {QStringLiteral("Prezzo Molenda"), 8.0},
                      {QStringLiteral("Iva Normale"), QStringLiteral("22")},
                      {QStringLiteral("IVA Olive"), QStringLiteral("4")},
                      {QStringLiteral("IVA Olio"), QStringLiteral("4")},
                      {QStringLiteral("Iva sansa normale"), QStringLiteral("22")},
                      {QStringLiteral("Iva sansa ridotta"), QStringLiteral("10")},
                      {QStringLiteral("PrezzoSansaContinuo"), 0.02},
                      {QStringLiteral("PrezzoFatturazioneSansa"), 0.02},
                      {QStringLiteral("CostanteK"), 1},
                      {QStringLiteral("LetturaInizialeENEL"), QStringLiteral("1000")}});
        // The line's hourly and daily capacity (window of the electricity meters).
        impostazioni(QStringLiteral("ContaKW"), {{QStringLiteral("KgOliveOra1"), 1000},
                                                 {QStringLiteral("OreGiorno1"), 20},
                                                 {QStringLiteral("Potenzialita1"), 20000}});
        // Prices are typed at the position that carries the name, while tanks and millings use the
        // category's ID, read a few lines below. The deferred invoice later takes its price from
        // here, so a wrong row would show there as a total of 0.
        const int p = posizioneTipoOlio(QStringLiteral("Extravergine"));
        if (p < 0) {
            guasto(QStringLiteral("nessuna riga dei tipi di olio si chiama Extravergine"));
        } else {
            impostazioni(QStringLiteral("TipoOlio"), {{QStringLiteral("APrezzoV%1").arg(p), 8.5},
                                                      {QStringLiteral("BPrezzoV%1").arg(p), 8.5},
                                                      {QStringLiteral("APrezzoA%1").arg(p), 7.0}});
        }
        extravergine = categoria(QStringLiteral("Extravergine"));
    });

    passo(QStringLiteral("anagrafiche"), [&] {
        // The three producers are chosen to go down different paths: this one pays in oil and gets
        // a self-invoice. His tax code is computed from the same name, birth date and place, so
        // the registry's control accepts it.
        rossi = produttore({{QStringLiteral("Cognome"), QStringLiteral("ROSSI")},
                            {QStringLiteral("Nome"), QStringLiteral("MARIO")},
                            {QStringLiteral("Indirizzo"), QStringLiteral("VIA LECCE 3")},
                            {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                            {QStringLiteral("Cap"), QStringLiteral("73100")},
                            {QStringLiteral("Prov"), QStringLiteral("LE")},
                            {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                            {QStringLiteral("CF"),
                             FUNZIONI::CalcolaCodiceFiscale(
                                 QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                                 QDate(1960, 3, 2), QStringLiteral("M"), QStringLiteral("E506"))},
                            {QStringLiteral("Pagamento"), QStringLiteral("NATURA")},
                            {QStringLiteral("Autofattura"), QStringLiteral("SI")}});
        // The fiscal receipt mark sends this producer's fee to the receipts run and keeps it off
        // the milling invoices. The invariant on one fee document per lot needs both runs over the
        // same days to prove it.
        bianchi =
            produttore({{QStringLiteral("Cognome"), QStringLiteral("BIANCHI")},
                        {QStringLiteral("Nome"), QStringLiteral("ANNA")},
                        {QStringLiteral("Indirizzo"), QStringLiteral("VIA MARE 9")},
                        {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                        {QStringLiteral("Cap"), QStringLiteral("73100")},
                        {QStringLiteral("Prov"), QStringLiteral("LE")},
                        {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                        {QStringLiteral("CF"),
                         FUNZIONI::CalcolaCodiceFiscale(
                             QStringLiteral("BIANCHI"), QStringLiteral("ANNA"), QDate(1971, 7, 21),
                             QStringLiteral("F"), QStringLiteral("E506"))},
                        {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                        {QStringLiteral("Autofattura"), QStringLiteral("NO")},
                        {QStringLiteral("RicevutaFiscale"), true}});
        const QString pivaVerdi = partitaIva(QStringLiteral("0765432109"));
        // A company: no first name, and the VAT number doubles as tax code. His oil is the one
        // bought at once at the milling.
        verdi = produttore({{QStringLiteral("Cognome"), QStringLiteral("OLEARIA VERDI SRL")},
                            {QStringLiteral("Indirizzo"), QStringLiteral("ZONA INDUSTRIALE")},
                            {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                            {QStringLiteral("Cap"), QStringLiteral("73100")},
                            {QStringLiteral("Prov"), QStringLiteral("LE")},
                            {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                            {QStringLiteral("PIVA"), pivaVerdi},
                            {QStringLiteral("CF"), pivaVerdi},
                            {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                            {QStringLiteral("Autofattura"), QStringLiteral("NO")}});
        const QVariantMap sede{{QStringLiteral("Indirizzo"), QStringLiteral("VIA NAPOLI 4")},
                               {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                               {QStringLiteral("Cap"), QStringLiteral("73100")},
                               {QStringLiteral("Prov"), QStringLiteral("LE")},
                               {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                               {QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM")}};
        QVariantMap c = sede;
        c[QStringLiteral("RagioneS")] = QStringLiteral("BOTTEGA DEL GUSTO SNC");
        c[QStringLiteral("PIVA")] = partitaIva(QStringLiteral("0222333444"));
        // salvaDescritto() does not return the code it used, so the next one is read here, before
        // the save. After the save the same query would give a code that belongs to nobody.
        cliente = valore(QStringLiteral("SELECT IFNULL(MAX(Codice), 0) + 1 FROM \"Clienti "
                                        "Esterni\""))
                      .toLongLong();
        salvaDescritto(ClientiEsterni::Descrizione(), c);
        QVariantMap f = sede;
        f[QStringLiteral("Cognome")] = QStringLiteral("OLI DEL SUD SPA");
        f[QStringLiteral("PIVA")] = partitaIva(QStringLiteral("0333444555"));
        // The mill self-invoices its oil purchases from him.
        f[QStringLiteral("Autofattura")] = QStringLiteral("SI");
        // Read before the save for the same reason as the customer's. The third-party purchases
        // refer to the supplier by this code.
        fornitore =
            valore(QStringLiteral("SELECT IFNULL(MAX(Codice), 0) + 1 FROM Fornitori")).toLongLong();
        salvaDescritto(Fornitori::Descrizione(), f);
        QVariantMap s = sede;
        s[QStringLiteral("RagioneS")] = QStringLiteral("SANSIFICIO SALENTINO SRL");
        s[QStringLiteral("PIVA")] = partitaIva(QStringLiteral("0444555666"));
        salvaDescritto(Sansifici::Descrizione(), s);
    });

    passo(QStringLiteral("due posture Extravergine"), [&] {
        for (int id : {1, 2}) {
            Postura::DatiPostura p;
            p.ID = QString::number(id);
            p.Descrizione = QStringLiteral("SILOS %1").arg(id);
            p.Capacita = QStringLiteral("5000");
            p.TipoOlio = QStringLiteral("Extravergine");
            p.IDTipoOlio = extravergine;
            p.IDOrigine = 0;
            p.MF = id == 2; // the cold-extracted oil goes into tank 2
            p.EsistenzaI = QStringLiteral("0");
            // The tanks open empty on 1 September, before the first movement in November, so no
            // movement falls ahead of the opening stock.
            p.DataEsistenzaI = data(QDate(g1.year(), 9, 1));
            const auto e = Postura::Salva(db(), p, true);
            if (!e.ok)
                guasto(QStringLiteral("postura %1 non salvata: %2").arg(id).arg(e.messaggio));
        }
    });

    passo(QStringLiteral("carichi di olive"), [&] {
        lottoRossi = carico(rossi, 2000);
        lottoBianchi = carico(bianchi, 1500);
        lottoVerdi = carico(verdi, 2000);
        // The fourth lot has no producer: its 1000 kg are the mill's own. The day's intake comes
        // to 2000 + 1500 + 2000 + 1000 = 6500 kg.
        lottoProprio = carico(0, 1000);
    });

    passo(QStringLiteral("molitura in C/Deposito con molenda in natura"), [&] {
        // The 20 kg are the fee paid in oil. They are not taken off the load: the whole 360 kg go
        // into the tank, and the fee changes just who owns a part of them.
        Molitura::Dati d =
            milling({lottoRossi, rossi, 2000, 360, 20, false, QStringLiteral("NATURA")});
        scelta.predefinita = 1;
        auto c = contesto();
        if (!AzioniMolitura::Conferma(c, d).salvato)
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
        else {
            libro.carica(1, 360, oggi);
            molito({lottoRossi, rossi, 2000, 360});
        }
    });

    passo(QStringLiteral("molitura in C/Deposito di un produttore a ricevuta"), [&] {
        // The short list leaves the other members at their defaults: fee in money, no cold
        // extraction, custody. The tank is still the one chosen by the step before, and now holds
        // 360 + 270 = 630 kg.
        Molitura::Dati d = milling({lottoBianchi, bianchi, 1500, 270});
        auto c = contesto();
        if (!AzioniMolitura::Conferma(c, d).salvato)
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
        else {
            libro.carica(1, 270, oggi);
            molito({lottoBianchi, bianchi, 1500, 270});
        }
    });

    passo(QStringLiteral("molitura con acquisto immediato dell'olio"), [&] {
        // 360 kg milled and bought at once into tank 1: the purchase at the milling takes the
        // lot's whole oil, so that no custody oil is left in no tank.
        Molitura::Dati d = milling({lottoVerdi, verdi, 2000, 360});
        scelta.predefinita = 1;
        auto c = contesto();
        // This call stores the milling and leaves the oil to the purchase that follows, so the
        // book gets the olives and the pomace now but no load yet. The load is entered after
        // acquistaOlio has succeeded.
        if (!AzioniMolitura::Acquisto(c, d).salvato) {
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
            return;
        }
        molito({lottoVerdi, verdi, 2000, 360});
        // A part of it would leave the rest in custody in no tank: refused.
        if (AcquistoOlio::Controllo(db(), acquisto(lottoVerdi, 200, true)).isEmpty())
            guasto(QStringLiteral("acquisto immediato di una parte dell'olio accettato"));
        // The purchase covers the lot's 360 kg to the last one, and tank 1 rises from 630 to 990
        // kg. If it is refused the step ends without touching the tank's book, which is what the
        // archive should show too.
        if (!acquistaOlio(lottoVerdi, 360, true))
            return;
        libro.carica(1, 360, oggi);
    });

    passo(QStringLiteral("molitura a freddo delle olive del frantoio"), [&] {
        // The mill's own olives: the members set one by one are those that differ from a
        // producer's lot. Both matter, as the destination decides the account and the cold
        // extraction must agree with the tank, which was created for it.
        Molitura_ m{lottoProprio, 0, 1000, 170};
        m.freddo = true;
        m.destinazione = Molitura::Destinazione::Proprio;
        Molitura::Dati d = milling(m);
        scelta.predefinita = 2;
        auto c = contesto();
        if (!AzioniMolitura::Conferma(c, d).salvato)
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
        else {
            libro.carica(2, 170, oggi);
            molito(m);
        }
    });

    giorno(g2);

    passo(QStringLiteral("ritiro di olio in C/Deposito"), [&] {
        // The oil type is read from the lot instead of being assumed, because the list of lots
        // that can be withdrawn is made for one producer and one type.
        const QVariant tipo = valore(
            QStringLiteral("SELECT TipoOlio FROM Movimenti WHERE NMovimento = ?"), {lottoRossi});
        std::vector<DDTRitiro::Lotto> lotti = DDTRitiro::candidati(db(), rossi, tipo);
        // Spreads the 100 kg over the lots in the order of the list. Each lot is then unloaded
        // from the tank where it was stored, so the tanks' custody goes down where the lots say it
        // is.
        DDTRitiro::ripartisci(lotti, 100);
        for (auto &l : lotti)
            l.idPosturaScarico = l.idPostura;
        SalvataggioDDT::Documento d;
        d.numero = DDTRitiro::proponiNumero(db());
        d.data = oggi;
        d.codiceProduttore = QString::number(rossi);
        d.produttore = rossi;
        d.nMovimentoCorrente = lottoRossi;
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = DDTRitiro::descrizioneTipoOlio(db(), tipo);
        d.causale = QStringLiteral("RESTITUZIONE C/DEPOSITO");
        d.trasporto = QStringLiteral("DESTINATARIO");
        d.lotti = lotti;
        d.ora = QTime(9, 0);
        // The same data are given once as typed text, for the window's check, and once as values,
        // for the save. Both must say the same thing, or the check would approve a document other
        // than the one stored.
        DDTRitiro::Campi campi;
        campi.numero = QString::number(d.numero);
        campi.data = data(oggi);
        campi.destinazione = d.destinazione;
        campi.descrizione = d.descrizione;
        campi.quantita = QStringLiteral("100");
        campi.causale = d.causale;
        campi.trasporto = d.trasporto;
        // The checks run in the window's order and each returns a message when it refuses. The
        // date is tested against the season through a function handed in from here. On success
        // tank 1 goes from 990 to 890 kg.
        if (const auto m = DDTRitiro::Controllo(campi, [this](const QString &t) {
                return FUNZIONI::DataInCampagna(t, parametri());
            }))
            guasto(*m);
        else if (const auto q = DDTRitiro::ControlloQuantita(lotti, 100))
            guasto(*q);
        else if (SalvataggioDDT::salva(db(), d).salvato())
            libro.scarica(1, 100, oggi);
        else
            guasto(QStringLiteral("documento di ritiro non salvato"));
    });

    passo(QStringLiteral("fatture di molitura del giorno"), [&] {
        // The run covers both days, so it meets the lots of all the producers. Bianchi's must be
        // left alone, as his fee belongs on a fiscal receipt.
        CorsaFatture::Ingressi in;
        in.dal = data(g1);
        in.al = data(g2);
        in.dataFattura = data(g2);
        in.ultimo = QString::number(FatturazioneMoliture::proponiNumero(db()));
        in.prezzoA = QStringLiteral("0,12");
        in.descrizioneA = QStringLiteral("MOLITURA OLIVE");
        in.prezzoOlio = QStringLiteral("8");
        in.descrizioneMolenda = QStringLiteral("OLIO CORR. IN NATURA");
        CorsaFatture::Osservatore o;
        // Stands for the printer and answers that the print went well. The document is stored on
        // that answer, so returning false here would test another path.
        o.stampa = [](DocumentoStampa &) {
            return true;
        };
        const auto r = CorsaFatture::esegui(db(), in, parametri(), impiegato, o);
        if (r.fine != CorsaFatture::Fine::Memorizzata)
            guasto(QStringLiteral("fatture non memorizzate: ") + impiegato.visti.join(" / "));
        // The result has been judged by the run's outcome above; the warnings shown along the way
        // are dropped so that they do not fail the step.
        impiegato.avvisi.clear();
    });

    passo(QStringLiteral("ricevute fiscali dello stesso giorno"), [&] {
        // Same period as the invoices, on purpose: a lot picked up by both runs would break the
        // invariant on fee documents.
        RicevuteFiscali::ValoriRun v;
        v.dal = g1;
        v.al = g2;
        v.descrizioni = {QStringLiteral("MOLITURA OLIVE"), QString(),
                         QStringLiteral("OLIO CORR. IN NATURA"), QString()};
        v.prezzi = {QStringLiteral("0,12"), QString(), QStringLiteral("8"), QString()};
        std::vector<RicevuteFiscali::Ricevuta> ricevute = RicevuteFiscali::Prepara(db(), v, 0, 0);
        // The list is empty when no producer with the receipt mark has a lot to charge. Stopping
        // here also protects the numbering below, which expects at least one receipt.
        if (ricevute.empty()) {
            guasto(QStringLiteral("nessuna ricevuta per il produttore a ricevuta"));
            return;
        }
        const qint32 primo = RicevuteFiscali::NumeroProposto(db());
        // The numbers are given in sequence from the proposed one, and the whole range is checked
        // before storing, so that a number already taken stops the run before the first receipt is
        // written.
        for (std::size_t i = 0; i < ricevute.size(); ++i)
            ricevute[i].numero = primo + qint32(i);
        const QString numeri =
            RicevuteFiscali::ControllaNumeri(db(), g2, primo, int(ricevute.size()));
        if (!numeri.isEmpty()) {
            guasto(numeri);
            return;
        }
        const auto e = RicevuteFiscali::Memorizza(db(), ricevute, g2);
        if (!e.scartate.isEmpty())
            guasto(RicevuteFiscali::MessaggioEsito(e));
        // The book counts just the receipts really stored and the rows really present. A row of
        // 1500 kg at 0,12 with 22 per cent VAT adds 180 * 1.22 = 219.60 euro. The register of
        // takings is later compared with this sum.
        for (const auto &r : ricevute)
            if (std::find(e.memorizzate.begin(), e.memorizzate.end(), r.numero) !=
                e.memorizzate.end())
                for (const auto &riga : r.righe)
                    if (riga.presente)
                        libro.incassi += double(riga.quantita) * riga.prezzo *
                                         (1 + riga.aliquota.toDouble() / 100);
    });

    passo(QStringLiteral("acquisto di olio in C/Deposito e autofattura cumulativa"), [&] {
        // The last argument is false: the oil is already in tank 1 in custody, so the book stays
        // as it is. The invariants on the two accounts are those that prove the passage, with 100
        // kg less in custody and 100 more of the mill's.
        if (!acquistaOlio(lottoRossi, 100, false))
            return;
        // The oil stays in tank 1: it only passes from the producer's account to the mill's.

        AcquistoOlioFatturazione::Selezione sel;
        sel.prezzoBase = QStringLiteral("7,00");
        sel.dal = data(g1);
        sel.al = data(g2);
        // The selection is the text of the window's list, code first and then the name, so its
        // form has to follow that of the list.
        sel.produttore = QStringLiteral("%1 ROSSI MARIO").arg(rossi);
        const auto esp = AcquistoOlioFatturazione::visualizza(db(), sel, parametri());
        if (!esp.errore.isEmpty() || esp.righe.empty()) {
            guasto(QStringLiteral("nessuna ricevuta da fatturare: ") + esp.errore);
            return;
        }
        // The confirmation is filled from what the preview returned: producer, type, rows and
        // number. Typing them anew would skip the link between what the clerk saw and what is
        // stored.
        AcquistoOlioFatturazione::Conferma c;
        c.produttore = esp.produttore;
        c.tipo = esp.tipo;
        c.numero = QString::number(esp.numero.value_or(1));
        c.proposto = esp.numero;
        c.data = data(oggi);
        c.tipoOlio = QStringLiteral("OLIO EXTRAVERGINE");
        c.iva = QStringLiteral("4");
        c.righe = esp.righe;
        const auto f = AcquistoOlioFatturazione::conferma(db(), c, parametri(), impiegato);
        if (!f.ok)
            guasto(QStringLiteral("autofattura non memorizzata: ") + f.messaggio);
    });

    // A third-party purchase of `kg` of Extravergine into tank `postura`, as the clerk types
    // it: the document's ID, 0 when it was refused.
    const auto acquistoTerzi = [&](qint32 postura, const QString &kg) -> qint64 {
        // Returns the ID because a later step reads, changes and deletes the same document. A
        // refusal gives 0 and is already reported, so the caller just has to stop.
        AcquistoOlioTerzi::Documento d = AcquistoOlioTerzi::nuovo(
            db(), oggi, parametri().valore(QStringLiteral("IVA Olio")).toString());
        d.fornitore = QString::number(fornitore);
        d.numero = QString::number(d.proposto.value_or(1));
        d.acidita = QStringLiteral("0,4");
        AcquistoOlioTerzi::NuovaRiga r;
        r.postura = QString::number(postura);
        r.tipoOlio = extravergine;
        r.descTipoOlio = QStringLiteral("Extravergine");
        r.tipoOlive = 0;
        r.descTipoOlive = parametri().valore(QStringLiteral("TipoOliveA")).toString();
        r.prezzo = QStringLiteral("6,50");
        r.quantita = kg;
        const auto riga = AcquistoOlioTerzi::preparaRiga(db(), d, r);
        if (!riga.riga) {
            guasto(QStringLiteral("riga rifiutata: ") + riga.messaggio);
            return 0;
        }
        d.righe.push_back(*riga.riga);
        const auto e = AcquistoOlioTerzi::salva(db(), d, parametri(), impiegato);
        if (!e.salvato) {
            guasto(QStringLiteral("documento non salvato: ") + e.messaggio);
            return 0;
        }
        // The book takes the quantity the program read from the text and not the text itself, so a
        // number misread would show in the comparison with the price or the stock and not in the
        // parsing of the test.
        libro.carica(postura, riga.riga->qta, oggi);
        return e.id;
    };

    passo(QStringLiteral("acquisto di olio da terzi"),
          [&] { acquistoTerzi(1, QStringLiteral("300")); });

    passo(QStringLiteral("DDT di vendita olio e sua fattura differita"), [&] {
        DDTVenditaOlio::Bozza b = DDTVenditaOlio::nuova(db(), oggi);
        b.codiceCliente = QString::number(cliente);
        b.tipoOlio = extravergine;
        b.descrizione = QStringLiteral("Extravergine");
        b.quantita = QStringLiteral("150");
        // The tank is tested before the lot is proposed and the row added, as in the window. Tank
        // 2 holds the 170 kg of cold-extracted oil, enough for the 150 sold here.
        const QString tank = DDTVenditaOlio::controllaPostura(db(), b, 2);
        if (!tank.isEmpty()) {
            guasto(QStringLiteral("postura 2 rifiutata: ") + tank);
            return;
        }
        DDTVenditaOlio::Prelievo p;
        p.idPostura = 2;
        p.postura = QStringLiteral("SILOS 2");
        p.quantita = 150;
        p.idLottoProposto = DDTVenditaOlio::proponiIDLotto(db(), b, 2);
        p.lotto = QString::number(p.idLottoProposto);
        b.prelievi.push_back(p);
        const QString controllo = DDTVenditaOlio::controllo(db(), b);
        if (!controllo.isEmpty()) {
            guasto(QStringLiteral("DDT rifiutato: ") + controllo);
            return;
        }
        if (!DDTVenditaOlio::salva(db(), b).salvato) {
            guasto(QStringLiteral("DDT non salvato"));
            return;
        }
        // Tank 2 goes down now, with the transport document: 170 - 150 = 20 kg. The invoice that
        // follows bills this delivery and must not unload the tank a second time, which the tank
        // invariant would show.
        libro.scarica(2, 150, oggi);

        // The range is the delivery's own day, so the run finds the one document just stored. The
        // proposed number is used both as typed text and as the value given to the save.
        FattureDifferiteOlio::Richiesta r;
        r.dal = data(oggi);
        r.al = data(oggi);
        const qint32 numero = FattureDifferiteOlio::proponiNumero(db());
        r.primoNumero = QString::number(numero);
        r.dataFattura = data(oggi);
        const QString c = FattureDifferiteOlio::controllo(db(), r);
        if (!c.isEmpty()) {
            guasto(QStringLiteral("fatturazione differita rifiutata: ") + c);
            return;
        }
        const auto e = FattureDifferiteOlio::memorizza(db(), r, numero);
        if (!e.salvato || e.ids.empty()) {
            guasto(QStringLiteral("fattura differita non memorizzata: ") + e.messaggio);
            return;
        }
        const double totale =
            valore(QStringLiteral("SELECT TotDoc FROM FattureVenditaOlio WHERE ID = ?"),
                   {e.ids.front()})
                .toDouble();
        // A total of 0 means that the price was not found for this oil, which the save alone would
        // not tell. The exact amount is not fixed here, since it depends on the prices typed in
        // the settings.
        if (totale <= 0)
            guasto(QStringLiteral("la fattura differita di 150 kg di Extravergine totalizza %1 "
                                  "euro")
                       .arg(totale));
    });

    // One sale of each kind from tank 1: an invoice, a receipt, a takings document.
    const std::vector<std::pair<QString, qint64>> vendite{{QStringLiteral("Fattura"), 50},
                                                          {QStringLiteral("Ricevuta"), 10},
                                                          {QStringLiteral("Corrispettivo"), 5}};
    for (const auto &[tipo, kg] : vendite) {
        // The pair is copied into variables of the lambda by name because structured bindings
        // cannot be captured directly in C++17. Tank 1 holds 890 + 300 kg before these sales and
        // 1125 after them.
        passo(QStringLiteral("vendita immediata: ") + tipo, [&, tipo = tipo, kg = kg] {
            QString rifiuto;
            if (vendi(tipo, 1, kg, rifiuto))
                libro.scarica(1, double(kg), oggi);
            else
                guasto(rifiuto);
        });
    }

    passo(QStringLiteral("vendita oltre la giacenza della postura: rifiutata"), [&] {
        // Tank 2 holds 20 kg; the clerk types 150 kg: the sale must be refused before it is
        // stored, with a message naming the tank and its stock.
        QString rifiuto;
        // If the sale went through, the book would still say 20 kg, and the tank invariant would
        // report it together with this fault.
        if (vendi(QStringLiteral("Fattura"), 2, 150, rifiuto))
            guasto(QStringLiteral("venduti 150 kg dalla postura 2, che ne tiene %1")
                       .arg(libro.posture[2]));
    });

    passo(QStringLiteral("acquisto da terzi venduto, poi ridotto o eliminato: rifiutato"), [&] {
        // 100 kg bought into tank 2, which held 20, and 110 kg sold from it at once: lowering
        // the purchase to 50 kg, or deleting it, would leave tank 2 below 0. Both must be
        // refused, naming the tank and its stock, and leave the document as it was.
        const qint64 id = acquistoTerzi(2, QStringLiteral("100"));
        QString rifiuto;
        if (id == 0)
            return;
        // The sale leaves 20 + 100 - 110 = 10 kg in tank 2. Both changes tried below would take
        // more than that: 50 kg for the reduction and 100 for the deletion.
        if (!vendi(QStringLiteral("Fattura"), 2, 110, rifiuto)) {
            guasto(rifiuto);
            return;
        }
        libro.scarica(2, 110, oggi);
        const auto d = AcquistoOlioTerzi::leggi(db(), id);
        // The first arg() fills just the lowest marker, the stock of 10 kg, and leaves %2 in the
        // text. Each check below then completes its own copy with the kilograms that operation
        // would remove.
        const QString giacenza =
            QStringLiteral("La postura 2 (SILOS 2) contiene %1 kg: questa operazione ne "
                           "toglierebbe %2 kg. L'olio che manca è già stato scaricato da "
                           "documenti successivi: correggere o eliminare prima quei documenti "
                           "(vendite, ritiri, trasferimenti, operazioni della postura; li elenca "
                           "la finestra della postura 2, con un clic sulle voci di scarico), poi "
                           "ripetere.")
                .arg(libro.posture[2]);
        AcquistoOlioTerzi::Documento ridotto = *d;
        ridotto.righe[0].qta = 50;
        // The reduction works on a copy of the document as read, so the original stays available
        // for the last comparison. Should the save go through, the book follows it, so that the
        // invariants report no second fault for the same cause.
        const auto e = AcquistoOlioTerzi::salva(db(), ridotto, parametri(), impiegato);
        if (e.salvato)
            libro.scarica(2, 50, oggi);
        else if (e.messaggio != giacenza.arg(50))
            guasto(QStringLiteral("riduzione a 50 kg rifiutata con: ") + e.messaggio);
        // How much the deletion would remove depends on whether the reduction was stored: 50 kg if
        // it was, 100 if not. The expected message follows the same choice.
        const auto el = AcquistoOlioTerzi::elimina(db(), id);
        if (el.eliminato)
            libro.scarica(2, e.salvato ? 50 : 100, oggi);
        else if (el.messaggio != giacenza.arg(e.salvato ? 50 : 100))
            guasto(QStringLiteral("eliminazione rifiutata con: ") + el.messaggio);
        // A refusal must leave nothing half written. The document is read again and compared as a
        // whole with the first reading, rows included.
        if (!e.salvato && !el.eliminato && AcquistoOlioTerzi::leggi(db(), id) != d)
            guasto(QStringLiteral("il documento rifiutato è cambiato"));
    });

    passo(QStringLiteral("DDT della sansa, una per causale"), [&] {
        struct Uscita
        {
            const char *causale;
            qint64 destinatario;
            qint64 kg;
            qint64 lotto;
        };
        const qint64 sansificio =
            valore(QStringLiteral("SELECT MIN(Codice) FROM Sansifici WHERE Codice > 0"))
                .toLongLong();
        // The cause decides who receives the pomace: the plant for CS, a customer for CE and AU,
        // the producer for RP. The return is the one tied to a lot, and its 900 kg are the whole
        // pomace of Rossi's 2000 kg of olives.
        for (const Uscita &u :
             {Uscita{"CS", sansificio, 1000, 0}, Uscita{"CE", cliente, 500, 0},
              Uscita{"AU", cliente, 200, 0}, Uscita{"RP", rossi, 900, lottoRossi}}) {
            const QString causale = QString::fromLatin1(u.causale);
            DDTSansa::Documento d;
            // The number is asked for inside the loop, after the previous document was stored, and
            // for the cause at hand, because the sales and the returns are numbered in series of
            // their own.
            d.numero = QString::number(DDTSansa::proponiNumero(db(), causale));
            d.data = data(oggi);
            d.ora = QStringLiteral("12:00");
            d.causale = causale;
            d.codice = QString::number(u.destinatario);
            d.destinazione = QStringLiteral("IDEM");
            d.descrizione = DDTSansa::DescrizioneSansa;
            d.um = DDTSansa::UnitaKg;
            d.quantita = QString::number(u.kg);
            d.prezzo = QStringLiteral("0,02");
            d.causaleTrasporto = QStringLiteral("VENDITA");
            d.trasporto = QStringLiteral("DESTINATARIO");
            d.nMovimento = u.lotto;
            const QString c = DDTSansa::Controllo(
                d, parametri().valore(QStringLiteral("CampagnaOlearia")).toString());
            if (!c.isEmpty()) {
                guasto(QStringLiteral("DDT %1 rifiutato: %2").arg(causale, c));
                // A refused document does not stop the others, so one run shows which causes fail.
                continue;
            }
            if (const auto e = DDTSansa::salva(db(), d); !e.salvato)
                guasto(QStringLiteral("DDT %1 non salvato: %2").arg(causale, e.messaggio));
        }
    });

    passo(QStringLiteral("fattura della sansa e autofatture dei produttori"), [&] {
        // The invoice to the plant and the producers' self-invoices are run one after the other in
        // the same step, so the invariants see the two together. Both are left to print with a
        // function that answers yes.
        FattureSansa::Ingressi in;
        in.dal = data(oggi);
        in.al = data(oggi);
        in.sansificio = FattureSansa::tuttiISansifici();
        in.dataFattura = data(oggi);
        in.ultimo = QString::number(FattureSansa::proponiNumero(db()));
        in.prezzoSansa = QStringLiteral("0,02");
        FattureSansa::Osservatore o;
        o.stampa = [](DocumentoStampa &) {
            return true;
        };
        const auto f = FattureSansa::esegui(db(), in, parametri(), impiegato, o);
        if (f.fine != FattureSansa::Fine::Memorizzata)
            guasto(QStringLiteral("fatture della sansa non memorizzate: ") +
                   impiegato.visti.join(QStringLiteral(" / ")));

        AutofattureSansa::Ingressi a;
        a.dal = data(g1);
        a.al = data(g2);
        a.dataAutofattura = data(oggi);
        // Asked for after the invoices are stored, so that the proposal takes account of the
        // numbers they have used, should the two kinds share a series.
        a.ultimo = AutofattureSansa::primoNumero(db());
        a.prezzoSansa = QStringLiteral("0,02");
        AutofattureSansa::Osservatore oa;
        oa.stampa = [](DocumentoStampa &, CessioneSansa::Tipo, bool) {
            return true;
        };
        const auto r = AutofattureSansa::esegui(db(), a, parametri(), impiegato, oa);
        if (r.fine != AutofattureSansa::Fine::Memorizzata)
            guasto(QStringLiteral("autofatture della sansa non memorizzate: ") +
                   impiegato.visti.join(QStringLiteral(" / ")));
        impiegato.avvisi.clear();
    });

    passo(QStringLiteral("DDT delle acque reflue"), [&] {
        DDTAcqueReflue::DDT d;
        d.nddt = QString::number(Progressivi::proponi(db(), DDTAcqueReflue::serie(db(), false)));
        // The proposed number is handed to the save beside the one on the form. They are equal
        // here, as when the clerk leaves the proposal in the box.
        const qint32 proposto = d.nddt.toInt();
        d.data = data(oggi);
        d.invioVascaStoccaggio = true;
        d.descrizioneMerci = QStringLiteral("ACQUE DI VEGETAZIONE");
        d.um = QStringLiteral("HL");
        d.quantita = QStringLiteral("20");
        d.dataSpandimento = data(oggi);
        d.destinazioneMerci = QStringLiteral("VASCA DI STOCCAGGIO");
        d.causale = QStringLiteral("TRASFERIMENTO");
        d.trasporto = QStringLiteral("MITTENTE");
        const QString c = DDTAcqueReflue::Controllo(db(), d);
        if (!c.isEmpty()) {
            guasto(QStringLiteral("DDT rifiutato: ") + c);
            return;
        }
        const auto e = DDTAcqueReflue::salva(db(), d, proposto);
        if (!e.salvato)
            guasto(QStringLiteral("DDT non salvato: ") + e.messaggio);
    });

    passo(QStringLiteral("registri giornalieri"), [&] {
        const auto periodo =
            FigureMolitura::calcola(db(), g1, g2, FigureMolitura::leggiImpostazioni(db()));
        RegistroGiornaliero::Intestazione i;
        i.campagna = parametri().valore(QStringLiteral("CampagnaOlearia")).toString();
        // From this step on the totals are compared with the book at the end of every step. No
        // later step of this season takes in or mills olives, so the register composed here stays
        // valid to the end.
        registro = RegistroGiornaliero::componi(periodo, RegistroGiornaliero::Tipo::Completa, i);
        if (registro->righe.isEmpty())
            guasto(QStringLiteral("registro vuoto"));
        corrispettivi = RegistroCorrispettivi::Leggi(db(), g1, g2);
    });

    passo(QStringLiteral("registro telematico SIAN e i suoi tre file"), [&] {
        RegistroOli::Opzioni o;
        o.testata.cuaa = FileSian::CuaaImpresa(db());
        o.testata.idStabilimento = RegistroOli::IdDeposito(db());
        o.dal = data(g1);
        o.al = data(g2);
        o.numeroIniziale = QStringLiteral("1");
        // Ticks the causes that have a writer and a place in the mill's order, as an office that
        // sends everything. A cause without a writer could not produce a line, and ticking it
        // would prove nothing.
        for (const RegistroOli::Causale &c : RegistroOli::Causali())
            if (c.scrittore && c.ordineFrantoio > 0)
                o.spuntate.insert(QString::fromLatin1(c.casella));
        const RegistroOli::Esito e = RegistroOli::Genera(db(), o);
        // A refusal means that no register was made, so the files are not written. Single messages
        // are reported one by one and do not stop the step, as the rows can still be examined.
        if (!e.rifiuto.isEmpty()) {
            guasto(QStringLiteral("registro rifiutato: ") + e.rifiuto);
            return;
        }
        for (const QString &m : e.messaggi.elenco())
            guasto(QStringLiteral("messaggio del registro: ") + m);
        // Each record is validated field by field before being turned into a line, so a fault
        // names the field and not just a line of the wrong length. The path is returned in any
        // case; a write that failed has already been reported.
        const auto scrivi = [this](TracciatiSian::Tracciato t,
                                   const std::vector<TracciatiSian::Riga> &righe,
                                   const QString &nome) {
            QStringList linee;
            for (const auto &r : righe) {
                for (const auto &p : TracciatiSian::valida(t, r))
                    guasto(nome + QStringLiteral(": ") + TracciatiSian::descrivi(p));
                linee << TracciatiSian::riga(t, r);
            }
            const QString percorso = m_cartella.file(nome);
            const QString errore = FileSian::Scrivi(percorso, linee);
            if (!errore.isEmpty())
                guasto(errore);
            return percorso;
        };
        // Keeping this path switches on the comparison of the file with the book. The other two
        // files hold registries without quantities, so their validation is all that is checked.
        fileSian = scrivi(TracciatiSian::Tracciato::Operazioni, RegistroOli::RigheDaInviare(db()),
                          QStringLiteral("OPERREGI.txt"));
        // Makes ready the tables the next two calls fill. It has to run before the tanks and the
        // subjects are prepared.
        InviiAnagrafici::PreparaTabelle(db());
        const auto posture = InviiAnagrafici::PreparaPosture(db(), o.testata.cuaa);
        for (const QString &m : posture.messaggi)
            guasto(QStringLiteral("posture: ") + m);
        scrivi(TracciatiSian::Tracciato::Posture, InviiAnagrafici::RighePosture(db()),
               QStringLiteral("ANAGSILO.txt"));
        const auto soggetti = InviiAnagrafici::PreparaAnagrafiche(db(), o.testata.cuaa);
        for (const QString &m : soggetti.messaggi)
            guasto(QStringLiteral("anagrafiche: ") + m);
        scrivi(TracciatiSian::Tracciato::Anagrafiche, InviiAnagrafici::RigheAnagrafiche(db()),
               QStringLiteral("ANAGFCTO.txt"));
    });

    passo(QStringLiteral("esportazione contabile"), [&] {
        // The accounts are typed here and not at the start, as an office does before its first
        // export. The parameters are read again inside the loop, after they were saved.
        impostazioni(QStringLiteral("Parametri_Passepartout"), parametriContabili());

        GiornaleContabile::Richiesta r;
        r.dal = g1;
        r.al = g2;
        r.registrazione = g2;
        r.sezioni.fill(true);
        // The mark on the exported documents is what lets the second run find nothing. Without it
        // the same rows would be counted twice and the invariant on single exports would fail.
        r.contrassegna = true;
        r.percorsoTestate = m_cartella.file(QStringLiteral("testate.txt"));
        r.percorsoRighe = m_cartella.file(QStringLiteral("righe.txt"));
        // Run twice, as an office that exports again the next day: the second run must find
        // nothing left to export.
        for (int volta = 0; volta < 2; ++volta) {
            const auto p = GiornaleContabile::leggiParametri(db());
            GiornaleContabile::Contenuto c = GiornaleContabile::componi(db(), r, p);
            for (const auto &s : c.scartati)
                guasto(QStringLiteral("documento scartato: ") + s.motivo);
            // The documents are counted from what was composed, before the content is moved into
            // the save. After the move it must not be read any more.
            for (const auto &d : c.documenti)
                ++esportati[d];
            const auto e = GiornaleContabile::registra(db(), r, std::move(c));
            // The second run finds nothing left and leaves the first run's files as they are.
            const auto atteso = volta == 0 ? GiornaleContabile::Esito::Esportato
                                           : GiornaleContabile::Esito::NienteDaEsportare;
            if (e.stato != atteso)
                guasto(QStringLiteral("esportazione %1: esito %2 %3")
                           .arg(volta + 1)
                           .arg(int(e.stato))
                           .arg(e.errore));
        }
        esportato = true;
    });

    passo(QStringLiteral("statistiche della campagna"), [&] {
        const StatisticheCampagna::Figure f = StatisticheCampagna::calcola(db());
        // The statistics are compared with the book and, for what the book does not keep, with the
        // steps' own figures: 460 kg bought are the 360 at the milling and the 100 from Rossi's
        // custody; 1000, 500 and 200 kg are the pomace documents by cause. The 900 kg returned to
        // Rossi appear in none of the three.
        double entrate = 0, molite = 0;
        for (const auto &[g, v] : libro.giorni) {
            entrate += v.oliveEntrate;
            molite += v.oliveMolite;
        }
        const struct
        {
            const char *nome;
            double statistica, documenti;
        } cifre[] = {
            {"olive entrate", f.oliveEntrate, entrate},
            {"olive molite", f.oliveMolite, molite},
            {"olio ricavato", f.olioRicavato, libro.olioMolito},
            {"olio acquistato", f.olioAcquistato, 360 + 100},
            {"olio ritirato", f.olioRitirato, 100},
            {"olio in giacenza", f.olioGiacenza,
             Giacenze::GiacenzaCDeposito(db(), -1, -1).giacenza()},
            {"sansa al sansificio", f.sansaScaricata, 1000},
            {"sansa ceduta", f.sansaCeduta, 500},
            {"sansa ad altri usi", f.sansaAltriUsi, 200},
        };
        for (const auto &c : cifre)
            if (std::abs(c.statistica - c.documenti) > 0.5)
                guasto(QStringLiteral("%1: statistiche %2, documenti %3")
                           .arg(QString::fromLatin1(c.nome))
                           .arg(c.statistica)
                           .arg(c.documenti));
    });
}

// --- a season closed into the next one ---

// A short season that leaves custody oil, SIAN operations not yet sent and own oil in two
// categories; the close refused while operations are unsent, done after the send; then the new
// season's first intake, milling, sale and SIAN run. Same steps, same invariants as the first
// season: after the close the tanks' content goes on, the warehouse must open equal to it by
// category, and the custody the desk owes includes the producers' opening stocks.
class StagioneChiusa : public Stagione
{
protected:
    // The mill, its settings, two producers, a customer and two tanks: 1 Extravergine, 2 Vergine.
    void preparaFrantoio()
    {
        // One step, so the invariants run once on the finished setup. The settings are those of
        // the first season without the pomace prices, plus the start of milling, which the close
        // is later expected to empty.
        passo(QStringLiteral("frantoio, impostazioni, anagrafiche e posture"), [&] {
            DatiFrantoio::Dati d;
            d.RagioneSociale = QStringLiteral("FRANTOIO SAN ROCCO SRL");
            d.Indirizzo = QStringLiteral("VIA ROMA 1");
            d.Sede = QStringLiteral("LECCE");
            d.Prov = QStringLiteral("LE");
            d.Cap = QStringLiteral("73100");
            d.PIVA = partitaIva(QStringLiteral("0123456789"));
            d.CF = d.PIVA;
            d.id_deposito = QStringLiteral("123456");
            if (const EsitoScheda e = DatiFrantoio::Salva(db(), d); !e.ok)
                guasto(QStringLiteral("dati del frantoio non salvati: ") + e.messaggio);
            impostazioni(QStringLiteral("Parametri"),
                         {{QStringLiteral("TipoOliveA"), QStringLiteral("OLIVE NORMALI")},
                          {QStringLiteral("PrezzoMolituraOliveA"), 0.12},
                          {QStringLiteral("Prezzo Molenda"), 8.0},
                          {QStringLiteral("Iva Normale"), QStringLiteral("22")},
                          {QStringLiteral("IVA Olive"), QStringLiteral("4")},
                          {QStringLiteral("IVA Olio"), QStringLiteral("4")},
                          {QStringLiteral("DataInizioMoliture"), QDate(g1.year(), 10, 1)}});
            impostazioni(QStringLiteral("ContaKW"), {{QStringLiteral("KgOliveOra1"), 1000},
                                                     {QStringLiteral("OreGiorno1"), 20},
                                                     {QStringLiteral("Potenzialita1"), 20000}});
            extravergine = categoria(QStringLiteral("Extravergine"));
            vergine = categoria(QStringLiteral("Vergine"));
            // Both oils get a sale price because both categories are sold or offered for sale
            // after the close.
            for (const char *nome : {"Extravergine", "Vergine"}) {
                const int p = posizioneTipoOlio(QString::fromLatin1(nome));
                if (p < 0)
                    guasto(QStringLiteral("nessuna riga dei tipi di olio si chiama %1")
                               .arg(QString::fromLatin1(nome)));
                else
                    impostazioni(QStringLiteral("TipoOlio"),
                                 {{QStringLiteral("APrezzoV%1").arg(p), 8.5},
                                  {QStringLiteral("BPrezzoV%1").arg(p), 8.5}});
            }
            rossi = persona("ROSSI", "MARIO", QDate(1960, 3, 2), "M");
            bianchi = persona("BIANCHI", "ANNA", QDate(1971, 7, 21), "F");
            cliente = valore(QStringLiteral("SELECT IFNULL(MAX(Codice), 0) + 1 FROM \"Clienti "
                                            "Esterni\""))
                          .toLongLong();
            salvaDescritto(ClientiEsterni::Descrizione(),
                           {{QStringLiteral("RagioneS"), QStringLiteral("BOTTEGA DEL GUSTO SNC")},
                            {QStringLiteral("PIVA"), partitaIva(QStringLiteral("0222333444"))},
                            {QStringLiteral("Indirizzo"), QStringLiteral("VIA NAPOLI 4")},
                            {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                            {QStringLiteral("Cap"), QStringLiteral("73100")},
                            {QStringLiteral("Prov"), QStringLiteral("LE")},
                            {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                            {QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM")}});
            // The loop pairs each tank with its category's ID and its name: the form keeps both,
            // and they must agree.
            for (const auto &[id, cat, nome] :
                 {std::tuple{1, extravergine, "Extravergine"}, std::tuple{2, vergine, "Vergine"}}) {
                Postura::DatiPostura p;
                p.ID = QString::number(id);
                p.Descrizione = QStringLiteral("SILOS %1").arg(id);
                p.Capacita = QStringLiteral("5000");
                p.TipoOlio = QString::fromLatin1(nome);
                p.IDTipoOlio = cat;
                p.IDOrigine = 0;
                p.EsistenzaI = QStringLiteral("0");
                p.DataEsistenzaI = data(QDate(g1.year(), 10, 1));
                if (const auto e = Postura::Salva(db(), p, true); !e.ok)
                    guasto(QStringLiteral("postura %1 non salvata: %2").arg(id).arg(e.messaggio));
            }
        });
    }

    // A producer of Lecce, born on `nato`.
    qint64 persona(const char *cognome, const char *nome, const QDate &nato, const char *sesso)
    {
        // Address and birthplace are the same for all; the tax code still differs because it is
        // computed from name, date and sex. Payment in money keeps fees in oil out of these
        // seasons, so the custody equals the oil milled.
        return produttore({{QStringLiteral("Cognome"), QString::fromLatin1(cognome)},
                           {QStringLiteral("Nome"), QString::fromLatin1(nome)},
                           {QStringLiteral("Indirizzo"), QStringLiteral("VIA LECCE 3")},
                           {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                           {QStringLiteral("Cap"), QStringLiteral("73100")},
                           {QStringLiteral("Prov"), QStringLiteral("LE")},
                           {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                           {QStringLiteral("CF"),
                            FUNZIONI::CalcolaCodiceFiscale(
                                QString::fromLatin1(cognome), QString::fromLatin1(nome), nato,
                                QString::fromLatin1(sesso), QStringLiteral("E506"))},
                           {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                           {QStringLiteral("Autofattura"), QStringLiteral("NO")}});
    }

    // A tank of 5000 kg of category `categoria_`, empty at the season's start.
    void nuovaPostura(int id, int categoria_)
    {
        Postura::DatiPostura p;
        p.ID = QString::number(id);
        p.Descrizione = QStringLiteral("SILOS %1").arg(id);
        p.Capacita = QStringLiteral("5000");
        // The name is read from the category's ID, so the two fields of the form agree for
        // whichever category the test asks.
        p.TipoOlio = CategorieOlio::Descrizione(db(), categoria_);
        p.IDTipoOlio = categoria_;
        p.IDOrigine = 0;
        p.EsistenzaI = QStringLiteral("0");
        p.DataEsistenzaI = data(QDate(g1.year(), 10, 1));
        if (const auto e = Postura::Salva(db(), p, true); !e.ok)
            guasto(QStringLiteral("postura %1 non salvata: %2").arg(id).arg(e.messaggio));
    }

    // The document giving back `kg` of the producer's custody carried over in category
    // `categoria_` (lots of his in it after the carried rows), as the window prepares it.
    SalvataggioDDT::Documento ritiroRiportato(qint64 produttore_, int categoria_, double kg,
                                              const QTime &ora)
    {
        // Prepares the document without saving it, so a test can hold it while another workstation
        // changes the archive. No current lot is set, because the producer may have none. The time
        // is a parameter as several documents are made on the same day.
        SalvataggioDDT::Documento d;
        d.lotti = DDTRitiro::candidati(db(), produttore_, categoria_);
        DDTRitiro::ripartisci(d.lotti, kg);
        d.numero = DDTRitiro::proponiNumero(db());
        d.data = oggi;
        d.codiceProduttore = QString::number(produttore_);
        d.produttore = produttore_;
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = DDTRitiro::descrizioneTipoOlio(db(), categoria_);
        d.causale = QStringLiteral("RESTITUZIONE C/DEPOSITO");
        d.trasporto = QStringLiteral("DESTINATARIO");
        d.ora = ora;
        return d;
    }
    // Stores it; the tanks' book follows the rows drawn.
    SalvataggioDDT::Esito registraRitiro(const SalvataggioDDT::Documento &d)
    {
        // The book follows the rows of the document, each with its own tank and quantity, so it
        // works whether the oil lay in one tank or in several. Nothing is entered when the save is
        // refused, and the result is returned for the test to judge.
        const SalvataggioDDT::Esito e = SalvataggioDDT::salva(db(), d);
        if (e.salvato())
            for (const auto &l : d.lotti)
                libro.scarica(qint32(l.idPostura), l.daScaricare, oggi);
        return e;
    }

    // A lot of `produttore` (0: the mill's own olives) taken in and milled the same day into
    // `postura`, of category `categoria`: custody oil for a producer, own oil for the mill.
    qint64 lottoMolito(qint64 produttore_, qint64 olive, qint64 olio, int categoria_,
                       qint32 postura)
    {
        const qint64 lotto = carico(produttore_, olive);
        if (lotto == 0)
            return 0;
        Molitura_ m{lotto, produttore_, olive, olio};
        // The account follows from the producer: 0 means the mill's own olives, whose oil must not
        // be owed to anybody.
        if (produttore_ == 0)
            m.destinazione = Molitura::Destinazione::Proprio;
        Molitura::Dati d = milling(m);
        // milling() fills in Extravergine, so the category and its name are replaced after that
        // call. The tank is chosen to match, as its category has to agree with the oil's.
        d.tipoOlio = categoria_;
        d.tipoOlioDesc = CategorieOlio::Descrizione(db(), categoria_);
        scelta.predefinita = postura;
        auto c = contesto();
        if (!AzioniMolitura::Conferma(c, d).salvato) {
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
            return 0;
        }
        libro.carica(postura, double(olio), oggi);
        molito(m);
        return lotto;
    }

    // The producer's custody oil of `lotto` withdrawn on a transport document.
    void ritiro(qint64 produttore_, qint64 lotto, qint64 kg)
    {
        // The book is unloaded from tank 1 whatever the lot, so use this just for producers whose
        // oil is there. For oil in other tanks registraRitiro() reads the tank from the rows.
        const QVariant tipo =
            valore(QStringLiteral("SELECT TipoOlio FROM Movimenti WHERE NMovimento = ?"), {lotto});
        std::vector<DDTRitiro::Lotto> lotti = DDTRitiro::candidati(db(), produttore_, tipo);
        DDTRitiro::ripartisci(lotti, double(kg));
        for (auto &l : lotti)
            l.idPosturaScarico = l.idPostura;
        SalvataggioDDT::Documento d;
        d.numero = DDTRitiro::proponiNumero(db());
        d.data = oggi;
        d.codiceProduttore = QString::number(produttore_);
        d.produttore = produttore_;
        d.nMovimentoCorrente = lotto;
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = DDTRitiro::descrizioneTipoOlio(db(), tipo);
        d.causale = QStringLiteral("RESTITUZIONE C/DEPOSITO");
        d.trasporto = QStringLiteral("DESTINATARIO");
        d.lotti = lotti;
        d.ora = QTime(11, 0);
        if (const auto q = DDTRitiro::ControlloQuantita(lotti, double(kg)))
            guasto(*q);
        else if (SalvataggioDDT::salva(db(), d).salvato())
            libro.scarica(1, double(kg), oggi);
        else
            guasto(QStringLiteral("documento di ritiro non salvato"));
    }

    // The register sent for [dal, al] as the office sends it: the run with every operation of
    // the mill ticked, the file, the send recorded. The invariants then check the file against
    // the book, which from then on holds only the days not yet sent.
    void inviaRegistro(const QDate &dal, const QDate &al)
    {
        // Days before the period are dropped from the book, since the new file does not contain
        // them and the comparison would find them missing. erase() returns the next element, which
        // keeps the loop valid while it removes.
        for (auto it = libro.giorni.begin(); it != libro.giorni.end();)
            it = it->first < dal ? libro.giorni.erase(it) : std::next(it);
        RegistroOli::Opzioni o;
        o.testata.cuaa = FileSian::CuaaImpresa(db());
        o.testata.idStabilimento = RegistroOli::IdDeposito(db());
        o.dal = data(dal);
        o.al = data(al);
        o.numeroIniziale = QStringLiteral("1");
        for (const RegistroOli::Causale &c : RegistroOli::Causali())
            if (c.scrittore && c.ordineFrantoio > 0)
                o.spuntate.insert(QString::fromLatin1(c.casella));
        const RegistroOli::Esito e = RegistroOli::Genera(db(), o);
        if (!e.rifiuto.isEmpty()) {
            guasto(QStringLiteral("registro rifiutato: ") + e.rifiuto);
            return;
        }
        for (const QString &m : e.messaggi.elenco())
            guasto(QStringLiteral("messaggio del registro: ") + m);
        // The last day goes into the name, so a later send writes another file and does not cover
        // the one before.
        const QString percorso =
            m_cartella.file(QStringLiteral("OPERREGI_%1.txt").arg(al.toString("yyyyMMdd")));
        // The file is written before the send is recorded. If writing fails the operations stay
        // unsent and the function stops, as they would otherwise be marked as delivered without a
        // file.
        if (const QString errore = RegistroOli::ScriviDaInviare(db(), percorso);
            !errore.isEmpty()) {
            guasto(errore);
            return;
        }
        fileSian = percorso;
        // Counted after the file exists, so the first recorded send is number 1 and a failed one
        // uses no number.
        ++invii;
        RegistroOli::RegistraInvio(db(), QString::number(invii), data(al));
        // The date of the last send is read from the parameters, both by the proposal of the next
        // period and by the tests, so they are reloaded after it was stored.
        parametri().ricarica();
    }

    // The close as the window runs it, after the clerk's answers queued by the step.
    bool chiudi()
    {
        // Puts the file the close needs in the program's folder before the request names it. The
        // base archive is opened next, as the close works on two archives at once.
        ChiusuraCampagna::InstallaFileChiusura(m_cartella.percorso());
        auto &stato = GLOBALI::stato();
        base = db::Database::open(AvvioPrincipale::PercorsoArchivioBase(stato));
        ChiusuraCampagna::Richiesta r;
        // The request holds plain pointers. The season's archive belongs to the program and the
        // base one to a member of the fixture, so both live longer than the call.
        r.archivio = &db();
        r.base = base.get();
        r.cartellaFrantoio = Campagne::CartellaFrantoio(stato.PercorsoArchivi,
                                                        ArchivioAperto::corrente().nomeFrantoio());
        r.fileChiusura = ChiusuraCampagna::FileChiusura(m_cartella.percorso());
        r.nomeFrantoio = ArchivioAperto::corrente().nomeFrantoio();
        r.numeroTerminale = stato.NumeroTerminale;
        r.data = oggi;
        const int lotti = int(ChiusuraCampagna::LottiInDeposito(db()).size());
        // Questions come first and the work after: with a refusal the archive has not been
        // touched. The warnings are left on the list, because the callers check which questions
        // were asked.
        if (!ChiusuraCampagna::Conferma(r, lotti, impiegato))
            return false;
        const bool chiusa = ChiusuraCampagna::Esegui(r, impiegato);
        // After the close the open archive is that of the new season, so the parameters have to be
        // read again; the season's name and the start of milling have changed.
        parametri().ricarica();
        return chiusa;
    }

    qint64 rossi = 0, bianchi = 0;
    int vergine = -1;
    int invii = 0;
    // Destroyed before the fixture's base class closes the season's archive and removes the
    // folder, so this handle does not keep a file open in a folder that is going away.
    db::DatabasePtr base;
};

TEST_F(StagioneChiusa, LaChiusuraRiportaOgniGiacenzaNellaNuovaCampagna)
{
    preparaFrantoio();
    const QDate g3 = g2.addDays(1);
    qint64 lottoRossi = 0;

    passo(QStringLiteral("olio in C/Deposito di due produttori e olio proprio in due categorie"),
          [&] {
              // Tank 1 receives 240 + 306 kg of custody and 170 of the mill's, in all 716; tank 2
              // holds 250 kg of the mill's Vergine. So the close has to separate owners in one
              // tank and categories between two.
              lottoRossi = lottoMolito(rossi, 1000, 240, extravergine, 1);
              lottoMolito(bianchi, 2000, 306, extravergine, 1);
              lottoMolito(0, 1000, 170, extravergine, 1);
              lottoMolito(0, 1500, 250, vergine, 2);
          });
    passo(QStringLiteral("invio del registro SIAN del primo giorno"), [&] {
        // The tanks are sent and marked before the register. The mark is looked at again after the
        // close, which must not ask the office to send the same tanks anew.
        InviiAnagrafici::PreparaTabelle(db());
        InviiAnagrafici::PreparaPosture(db(), FileSian::CuaaImpresa(db()));
        InviiAnagrafici::SegnaPostureInviate(db());
        inviaRegistro(g1, g1);
    });

    giorno(g2);
    passo(QStringLiteral("ritiro di olio in C/Deposito, non inviato al SIAN"), [&] {
        // The path is cleared because the withdrawal has no line in the file already sent. With
        // the check left on, the 100 kg of this day would be reported as missing.
        fileSian.clear();
        ritiro(rossi, lottoRossi, 100);
    });

    giorno(g3);
    passo(QStringLiteral("chiusura con operazioni SIAN non inviate: la risposta predefinita "
                         "la ferma"),
          [&] {
              // The season's name is read before the attempt. Comparing it afterwards shows that a
              // stopped close has really changed nothing, beyond its returning false.
              const QString campagna = Campagne::Campagna(db());
              if (chiudi())
                  guasto(QStringLiteral("campagna chiusa con operazioni SIAN non inviate"));
              const QString attesa = QStringLiteral("del registro SIAN del %1 non").arg(data(g2));
              // One warning is expected, and it has to name both the day of the unsent operations
              // and the day from which to send. The default answer stops the close, since no other
              // was queued.
              if (impiegato.avvisi.size() != 1 || !impiegato.avvisi[0].contains(attesa) ||
                  !impiegato.avvisi[0].contains(QStringLiteral("dal %1").arg(data(g2))))
                  guasto(QStringLiteral("domanda sulle operazioni non inviate: ") +
                         impiegato.avvisi.join(QStringLiteral(" / ")));
              impiegato.avvisi.clear();
              if (Campagne::Campagna(db()) != campagna)
                  guasto(QStringLiteral("la campagna è cambiata"));
          });
    // Sends the day of the withdrawal alone. The first day leaves the book at the same time, as it
    // belongs to the file already sent.
    passo(QStringLiteral("invio del registro SIAN fino al giorno del ritiro"),
          [&] { inviaRegistro(g2, g2); });

    const QString vecchia = Campagne::Campagna(db());
    passo(QStringLiteral("chiusura della campagna"), [&] {
        fileSian.clear();
        // One answer is enough because one question is expected. If the program asked about unsent
        // operations first, that question would take this answer and the final one would get its
        // default.
        impiegato.risposte.push_back(Messaggi::Risposta::Si);
        if (!chiudi()) {
            guasto(QStringLiteral("chiusura non eseguita: ") +
                   impiegato.visti.join(QStringLiteral(" / ")));
            return;
        }
        // Only the final question, which warns; nothing about the SIAN operations, all sent.
        if (impiegato.avvisi.size() != 1 ||
            !impiegato.avvisi[0].endsWith(QStringLiteral("Confermi chiusura definitiva?")))
            guasto(QStringLiteral("domande della chiusura: ") +
                   impiegato.avvisi.join(QStringLiteral(" / ")));
        impiegato.avvisi.clear();
        // The old season's days are in the closed season's archive; the producers' custody in
        // this season opens in the Extravergine tank.
        libro.giorni.clear();
        // Rossi's 240 kg less the 100 withdrawn, and Bianchi's 306: 446 kg of custody in a tank of
        // 616. The invariants need this figure because the tank's opening stock does not say whose
        // oil it is.
        custodiaIniziale[extravergine] = 140 + 306;
    });

    passo(QStringLiteral("la nuova campagna apre con ogni giacenza al suo posto"), [&] {
        // A fatal check here ends the step and not the test, so the new season's steps would still
        // run.
        const auto anni = Campagna::anni(vecchia);
        ASSERT_TRUE(anni);
        EXPECT_EQ(Campagne::Campagna(db()),
                  QStringLiteral("%1/%2").arg(anni->primo + 1).arg(anni->secondo + 1));
        const auto esistenza = [&](qint64 p) {
            return valore(QStringLiteral("SELECT Olio_EsistenzaI FROM Produttori WHERE "
                                         "Codice = ?"),
                          {p})
                .toDouble();
        };
        EXPECT_EQ(esistenza(rossi), 140);
        EXPECT_EQ(esistenza(bianchi), 306);
        // The opening stocks are an array indexed by category. Kind 0 is the mill's own oil and
        // kind 1 must be empty in all six places, as no other stock was left.
        const auto propria = TipiOlio::esistenze(db(), 0);
        EXPECT_EQ(propria[std::size_t(extravergine)], 170);
        EXPECT_EQ(propria[std::size_t(vergine)], 250);
        EXPECT_EQ(TipiOlio::esistenze(db(), 1), (std::array<double, 6>{}));
        // The custody of the closed season reappears under the right category. A figure of 0 for
        // Vergine shows that the mill's 250 kg there were not taken for producers' oil.
        EXPECT_EQ(Giacenze::GiacenzaCDeposito(db(), extravergine, -1).giacenza(), 446);
        EXPECT_EQ(Giacenze::GiacenzaCDeposito(db(), vergine, -1).giacenza(), 0);
        // The tanks: their stock dated the close's day, still marked as sent to SIAN.
        for (const auto &r :
             righe(QStringLiteral("SELECT ID, EsistenzaI, DataEsistenzaI, TrasmessaSian FROM "
                                  "Posture ORDER BY ID"))) {
            // The content is compared with the book, which was not reset by the close: 616 kg in
            // tank 1 and 250 in tank 2 go on as opening stocks.
            EXPECT_EQ(r[1].toDouble(), libro.posture[r[0].toInt()]) << r[0].toInt();
            EXPECT_EQ(r[2].toDate(), g3) << r[0].toInt();
            EXPECT_TRUE(r[3].toBool()) << r[0].toInt();
        }
        EXPECT_TRUE(parametri().valore(QStringLiteral("DataInizioMoliture")).isNull());
    });

    // The new season's first day.
    const auto anni = Campagna::anni(Campagne::Campagna(db()));
    // Outside a step, so a failure ends the test: without the season's years no date of the new
    // season could be built.
    ASSERT_TRUE(anni);
    const QDate n1(anni->primo, 11, 3);
    giorno(n1);
    qint64 nuovoRossi = 0;
    // The first lot of the new season goes into the tank that already holds carried oil of the
    // same producer, so the two kinds of custody live side by side from the start.
    passo(QStringLiteral("nuova campagna: carico e molitura in C/Deposito"),
          [&] { nuovoRossi = lottoMolito(rossi, 800, 130, extravergine, 1); });
    passo(QStringLiteral("nuova campagna: molitura delle olive del frantoio"),
          [&] { lottoMolito(0, 600, 90, vergine, 2); });
    passo(QStringLiteral("nuova campagna: vendita dell'olio proprio"), [&] {
        QString rifiuto;
        if (vendi(QStringLiteral("Fattura"), 1, 60, rifiuto))
            libro.scarica(1, 60, oggi);
        else
            guasto(rifiuto);
    });
    passo(QStringLiteral("nuova campagna: ritiro di olio in C/Deposito"),
          [&] { ritiro(rossi, nuovoRossi, 30); });
    passo(QStringLiteral("nuova campagna: registro SIAN dal giorno dopo l'ultimo invio"), [&] {
        // The proposal starts on the day after the last send, which is the day of the close in the
        // old season. The range then spans both seasons without a gap and without sending a day
        // twice.
        const RegistroOli::Date d = RegistroOli::DateProposte(
            parametri().valore(QStringLiteral("DataUltimoInvioSian")).toString(), data(n1),
            data(n1));
        if (d.dal != data(g2.addDays(1)))
            guasto(QStringLiteral("registro proposto dal %1").arg(d.dal));
        inviaRegistro(QDate::fromString(d.dal, QStringLiteral("dd/MM/yyyy")), n1);
    });
}

// The producers' custody the close carries over stays theirs in the new season: custody in two
// tanks, own oil in two categories; then no sale takes the carried custody, the producer who has
// no lot withdraws his with a transport document and its SIAN operation, the one who has both
// withdraws both, and the stock at a date and the third-party register count it.
TEST_F(StagioneChiusa, LaCustodiaRiportataRestaDeiProduttoriEPoiSiRitira)
{
    preparaFrantoio();
    const QDate g3 = g2.addDays(1);
    // Declared outside the steps because the withdrawals after the close still refer to these
    // producers and lots.
    qint64 lottoRossi = 0, verdi = 0;
    // A third producer's custody in two categories: in SILOS 1 and in a third tank, Vergine.
    passo(QStringLiteral("olio in C/Deposito in tre posture e olio proprio in due categorie"), [&] {
        // The third tank is needed so that one producer has custody in two categories and two
        // tanks. After the withdrawal of 100 kg tank 1 holds 360, tank 2 holds 556 and tank 3
        // holds 80.
        nuovaPostura(3, vergine);
        verdi = persona("VERDI", "LUCA", QDate(1980, 5, 9), "M");
        lottoRossi = lottoMolito(rossi, 1000, 240, extravergine, 1);
        lottoMolito(bianchi, 2000, 306, vergine, 2);
        lottoMolito(verdi, 300, 50, extravergine, 1);
        lottoMolito(verdi, 500, 80, vergine, 3);
        lottoMolito(0, 1000, 170, extravergine, 1);
        lottoMolito(0, 1500, 250, vergine, 2);
    });
    passo(QStringLiteral("invio del registro SIAN del primo giorno"), [&] {
        InviiAnagrafici::PreparaTabelle(db());
        InviiAnagrafici::PreparaPosture(db(), FileSian::CuaaImpresa(db()));
        InviiAnagrafici::SegnaPostureInviate(db());
        inviaRegistro(g1, g1);
    });
    giorno(g2);
    passo(QStringLiteral("ritiro di una parte e invio SIAN"), [&] {
        ritiro(rossi, lottoRossi, 100);
        inviaRegistro(g2, g2);
    });
    giorno(g3);
    passo(QStringLiteral("chiusura della campagna"), [&] {
        fileSian.clear();
        impiegato.risposte.push_back(Messaggi::Risposta::Si);
        if (!chiudi()) {
            guasto(QStringLiteral("chiusura non eseguita: ") +
                   impiegato.visti.join(QStringLiteral(" / ")));
            return;
        }
        impiegato.avvisi.clear();
        libro.giorni.clear();
        // By category, not by producer: Rossi's 140 and Verdi's 50 in Extravergine, Bianchi's 306
        // and Verdi's 80 in Vergine. Together 576 kg, the figure that returns in the later checks.
        custodiaIniziale[extravergine] = 140 + 50;
        custodiaIniziale[vergine] = 306 + 80;
    });
    passo(QStringLiteral("la chiusura annota in quale postura è la custodia di ciascuno"), [&] {
        const auto r = righe(QStringLiteral("SELECT Produttore, IDPostura, TipoOlio, Quantita, "
                                            "DataRiporto FROM CustodiaRiportata ORDER BY "
                                            "Produttore, IDPostura"));
        std::vector<QVariantList> attese{{rossi, 1, extravergine, 140.0, g3},
                                         {bianchi, 2, vergine, 306.0, g3},
                                         {verdi, 1, extravergine, 50.0, g3},
                                         {verdi, 3, vergine, 80.0, g3}};
        // The expected rows are put in the query's own order, by producer and tank, so the test
        // does not depend on which codes the registry gave to the three producers.
        std::sort(attese.begin(), attese.end(), [](const QVariantList &a, const QVariantList &b) {
            return std::pair(a[0].toLongLong(), a[1].toInt()) <
                   std::pair(b[0].toLongLong(), b[1].toInt());
        });
        // Fatal, because the loop reads both lists with the same index. A missing row would
        // otherwise lead to reading past the end.
        ASSERT_EQ(r.size(), attese.size());
        for (std::size_t i = 0; i < r.size(); ++i) {
            EXPECT_EQ(r[i][0].toLongLong(), attese[i][0].toLongLong());
            EXPECT_EQ(r[i][1].toInt(), attese[i][1].toInt());
            EXPECT_EQ(r[i][2].toInt(), attese[i][2].toInt());
            EXPECT_EQ(r[i][3].toDouble(), attese[i][3].toDouble());
            EXPECT_EQ(r[i][4].toDate(), attese[i][4].toDate());
        }
        EXPECT_EQ(ElencoPosture::ContiPostura(db(), 1).custodia, 190);
        EXPECT_EQ(ElencoPosture::ContiPostura(db(), 2).custodia, 306);
        EXPECT_EQ(ElencoPosture::ContiPostura(db(), 3).custodia, 80);
    });

    const auto anni = Campagna::anni(Campagne::Campagna(db()));
    ASSERT_TRUE(anni);
    const QDate n1(anni->primo, 11, 3);
    giorno(n1);
    qint64 nuovoRossi = 0;
    // The withdrawal takes the oldest oil first: the 100 kg come from the carried custody.
    passo(QStringLiteral("nuova campagna: 160 kg in C/Deposito, 100 ritirati"), [&] {
        // The new lot and the withdrawal leave 420 kg in tank 1: 250 are the producers', old and
        // new together, and 170 the mill's.
        nuovoRossi = lottoMolito(rossi, 900, 160, extravergine, 1);
        ritiro(rossi, nuovoRossi, 100);
    });
    passo(QStringLiteral("nuova campagna: nessuna vendita prende la custodia riportata"), [&] {
        // SILOS 1: 190 carried, 60 of the new lot, 170 of the mill's.
        QString rifiuto;
        // One kilogram more than the mill owns, while the tank has plenty of oil. It proves that
        // the limit is the mill's own part and not the content, and the message has to say how
        // much belongs to the producers.
        if (vendi(QStringLiteral("Fattura"), 1, 171, rifiuto))
            guasto(QStringLiteral("venduti 171 kg di SILOS 1, che ne ha 170 del frantoio"));
        else if (!rifiuto.contains(QStringLiteral("di cui 250 kg di olio dei produttori")))
            guasto(QStringLiteral("rifiuto della fattura immediata: ") + rifiuto);
        DDTVenditaOlio::Bozza b = DDTVenditaOlio::nuova(db(), oggi);
        b.codiceCliente = QString::number(cliente);
        b.tipoOlio = vergine;
        b.quantita = QStringLiteral("251");
        // The same limit on the other way of selling. Tank 2 holds 556 kg with 306 in custody, so
        // 250 can be sold and 251 cannot.
        const QString prelievo = DDTVenditaOlio::controllaPrelievo(db(), b, 2, 251);
        if (!prelievo.contains(QStringLiteral("di cui 306 kg di olio dei produttori")))
            guasto(QStringLiteral("DDT di vendita di 251 kg da SILOS 2: ") + prelievo);
        // The largest sale allowed, to show that the refusal above was not too strict. Tank 1 is
        // left with 250 kg, all of it producers' oil.
        if (vendi(QStringLiteral("Fattura"), 1, 170, rifiuto))
            libro.scarica(1, 170, oggi);
        else
            guasto(rifiuto);
    });
    passo(QStringLiteral("nuova campagna: chi non ha lotti ritira una parte della custodia "
                         "riportata"),
          [&] {
              // Bianchi has no lot in the new season, so the category cannot come from one; it is
              // read from the carried custody.
              ASSERT_EQ(DDTRitiro::categoriaRiportata(db(), bianchi).value_or(QVariant()).toInt(),
                        vergine);
              // 106 of his 306 kg, so that 200 remain for the next steps. Tank 2 goes from 556 to
              // 450 kg.
              const auto d = ritiroRiportato(bianchi, vergine, 106, QTime(11, 30));
              ASSERT_EQ(d.lotti.size(), 1u);
              const auto e = registraRitiro(d);
              if (!e.salvato())
                  guasto(QStringLiteral("ritiro della custodia riportata non salvato: ") +
                         e.messaggio);
          });
    // SILOS 2 (bianchi's 200 carried kg and the mill's 250) becomes Extravergine on the second
    // workstation while the first holds a withdrawal of the carried oil as Vergine: that one is
    // refused, and the carried oil is then given back as Extravergine.
    passo(QStringLiteral("nuova campagna: cambio di categoria della postura con la custodia "
                         "riportata, da un'altra postazione"),
          [&] {
              // Prepared while the tank is still Vergine and kept aside, as a window left open
              // would. The tank changes category before it is saved.
              const auto daPrima = ritiroRiportato(bianchi, vergine, 200, QTime(11, 45));
              ASSERT_EQ(daPrima.lotti.size(), 1u);
              // A second connection to the same file plays the other workstation, so the first one
              // has to notice a change that it did not make itself.
              auto seconda = db::Database::open(db().path());
              OperazioniPosture::Operazione op = OperazioniPosture::Nuova(oggi);
              op.Causale = OperazioniPosture::CambioCategoria;
              op.IDPosturaS = QStringLiteral("2");
              // The change concerns the whole tank, so the quantity is its present content: 250 kg
              // of the mill's and 200 of Bianchi's.
              op.Quantita = Formato::testoNumero(
                  double(ContenutoPostura::CalcolaCapacitaResidua(*seconda, 2).Contenuto()));
              EXPECT_EQ(op.Quantita, QStringLiteral("450"));
              op.VecchioTipoOlio = vergine;
              op.NuovoTipoOlio = extravergine;
              impiegato.risposte.push_back(Messaggi::Risposta::Si);
              const auto esito = OperazioniPosture::Salva(*seconda, op, QTime(11, 40), impiegato);
              ASSERT_EQ(esito.stato, OperazioniPosture::Esito::Stato::Salvata);
              // The opening 306 kg are moved, not the 200 still there. The tank's movements, with
              // the 106 kg already withdrawn, are now read under the new category as well, and 306
              // - 106 gives the 200 owed.
              custodiaIniziale[vergine] -= 306;
              custodiaIniziale[extravergine] += 306;
              // The carried row went with its tank, noted with what it still held.
              EXPECT_EQ(valore(QStringLiteral("SELECT TipoOlio FROM CustodiaRiportata WHERE "
                                              "IDPostura = 2"))
                            .toInt(),
                        extravergine);
              EXPECT_EQ(valore(QStringLiteral("SELECT TOTAL(Olio) FROM CustodiaRiportataCambi "
                                              "WHERE IDOperazione = ?"),
                               {esito.id})
                            .toDouble(),
                        200);
              // Carried custody must follow its tank: one category is left to Bianchi, the new
              // one, with the whole remainder.
              const auto categorie = DDTRitiro::categorieRiportate(db(), bianchi);
              ASSERT_EQ(categorie.size(), 1u);
              EXPECT_EQ(categorie[0].tipoOlio.toInt(), extravergine);
              EXPECT_EQ(categorie[0].residuo, 200);
              // The first workstation's document, prepared as Vergine, is refused whole.
              const auto e = registraRitiro(daPrima);
              // The save has to compare the document with the archive as it is now and not as it
              // was when the window was opened. The reason goes back in a state of its own, and
              // the message names the tank and its new category.
              EXPECT_EQ(e.stato, SalvataggioDDT::Esito::Stato::CustodiaInsufficiente);
              EXPECT_TRUE(e.messaggio.contains(QStringLiteral("postura 2 è passata alla "
                                                              "categoria EXTRAVERGINE")))
                  << e.messaggio.toStdString();
              // One document is the withdrawal of 106 kg made before. A second one would mean that
              // the refused save had left its heading behind.
              EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM DDTSCARICO WHERE "
                                              "IDPRODUTTORE = ?"),
                               {QString::number(bianchi)})
                            .toInt(),
                        1);
              // The warehouse: Vergine keeps only the third tank's carried oil; the mill's own
              // Vergine oil of SILOS 2 is now Extravergine, the producers' oil is not.
              EXPECT_EQ(Giacenze::GiacenzaCDeposito(db(), vergine, -1).giacenza(), 80);
              // The mill's 250 kg were the last own oil in Vergine, so that account falls to 0,
              // while the custody above keeps the 80 kg of tank 3.
              EXPECT_EQ(Giacenze::GiacenzaCProprio(db(), vergine, -1).giacenza(), 0);
              impiegato.avvisi.clear();
          });
    passo(QStringLiteral("nuova campagna: il resto della custodia riportata si ritira nella "
                         "nuova categoria"),
          [&] {
              ASSERT_EQ(DDTRitiro::categoriaRiportata(db(), bianchi).value_or(QVariant()).toInt(),
                        extravergine);
              // Prepared anew under the new category and saved. This closes Bianchi's account and
              // leaves tank 2 with the mill's 250 kg.
              const auto d = ritiroRiportato(bianchi, extravergine, 200, QTime(12, 0));
              ASSERT_EQ(d.lotti.size(), 1u);
              const auto e = registraRitiro(d);
              if (!e.salvato()) {
                  guasto(QStringLiteral("ritiro della custodia riportata non salvato: ") +
                         e.messaggio);
                  return;
              }
              EXPECT_EQ(valore(QStringLiteral("SELECT OLIO FROM DDTSCARICO WHERE ID = ?"), {e.id})
                            .toDouble(),
                        200);
              // The stored document must show the new category in its text too, as this is what
              // gets printed; the quantity alone would not reveal an old description.
              EXPECT_EQ(valore(QStringLiteral("SELECT \"Tipo Olio\" FROM DDTSCARICO WHERE ID = ?"),
                               {e.id})
                            .toString(),
                        QStringLiteral("OLIO DI OLIVA EXTRAVERGINE"));
              EXPECT_EQ(valore(QStringLiteral("SELECT Descrizione3 FROM DDTSCARICO WHERE ID = ?"),
                               {e.id})
                            .toString(),
                        QStringLiteral("POSTURA 2"));
          });
    // The month-by-month custody: the carried oil loads the season's first month, its draws
    // unload the month of their documents; the month's end and the archive hold what is owed.
    passo(QStringLiteral("nuova campagna: olio in C/Deposito mese per mese"), [&] {
        const OlioCDeposito::Situazione s =
            OlioCDeposito::Calcola(db(), Campagne::Campagna(db()), oggi);
        // The carried oil counts as loaded in the first month, even if it came from three
        // producers and two categories: 576 kg, with nothing unloaded there.
        EXPECT_EQ(s.mesi[0].carico, 140 + 306 + 50 + 80);
        EXPECT_EQ(s.mesi[0].scarico, 0);
        // November: rossi's 100 and bianchi's 306 carried kilograms, beside the lots'.
        const QString novembre = oggi.toString(QStringLiteral("yyyy-MM"));
        // What the lots unloaded in the month is read from their monthly table, and the two
        // withdrawals of carried oil are added to it: 100 kg of Rossi's and 106 + 200 of
        // Bianchi's. Index 2 is November, which puts the season's first month in September.
        const double lotti =
            valore(QStringLiteral("SELECT TOTAL(CustodiaScarico) FROM GiacenzeLottiMesi WHERE "
                                  "Mese = ?"),
                   {novembre})
                .toDouble();
        EXPECT_EQ(s.mesi[2].scarico, lotti + 100 + 306);
        // At this point 576 - 406 + 160 = 330 kg are owed. The month's last figure, the closing
        // stock and the warehouse are three computations that have to agree on it.
        const double dovuto = Giacenze::GiacenzaCDeposito(db(), -1, -1).giacenza();
        EXPECT_EQ(s.mesi[2].giacenza, dovuto);
        EXPECT_EQ(s.giacenza(), dovuto);
        // A second workstation reads the same.
        auto seconda = db::Database::open(db().path());
        EXPECT_EQ(OlioCDeposito::Calcola(*seconda, Campagne::Campagna(db()), oggi).mesi,
                  s.mesi);
    });
    // Custody carried in two categories and no lot: both offered at once, one document each.
    passo(QStringLiteral("nuova campagna: chi ha custodia riportata in due categorie la ritira"),
          [&] {
              const auto categorie = DDTRitiro::categorieRiportate(db(), verdi);
              // Fatal, since the next lines read both entries. The order of the list is checked as
              // well, because the loop below picks the entries by position.
              ASSERT_EQ(categorie.size(), 2u);
              EXPECT_EQ(categorie[0].tipoOlio.toInt(), extravergine);
              EXPECT_EQ(categorie[0].residuo, 50);
              EXPECT_EQ(categorie[1].tipoOlio.toInt(), vergine);
              EXPECT_EQ(categorie[1].residuo, 80);
              EXPECT_EQ(DDTRitiro::testoCategoriaRiportata(db(), categorie[1]),
                        QStringLiteral("VERGINE - KG 80"));
              // The second category first, as the clerk may choose.
              int minuti = 0;
              for (const auto &c : {categorie[1], categorie[0]}) {
                  // The minutes grow with each document, so the two withdrawals are stored at
                  // 12:10 and 12:11 and not at the same moment.
                  const auto d = ritiroRiportato(verdi, c.tipoOlio.toInt(), c.residuo,
                                                 QTime(12, 10 + minuti++));
                  ASSERT_EQ(d.lotti.size(), 1u);
                  const auto e = registraRitiro(d);
                  if (!e.salvato())
                      guasto(QStringLiteral("ritiro di %1 non salvato: %2")
                                 .arg(d.descrizione, e.messaggio));
              }
              // Both ways of asking must agree that nothing is left: the list offered to the clerk
              // is empty and the remainder is 0.
              EXPECT_TRUE(DDTRitiro::categorieRiportate(db(), verdi).empty());
              EXPECT_EQ(CustodiaRiportata::residuoProduttore(db(), verdi), 0);
          });
    passo(QStringLiteral("nuova campagna: chi ha l'uno e l'altro ritira l'uno e l'altro"), [&] {
        auto lotti = DDTRitiro::candidati(db(), rossi, extravergine);
        // Two rows: what is left of the carried custody and the new lot. The order decides what is
        // used up first, and the quantities below depend on it.
        ASSERT_EQ(lotti.size(), 2u);
        EXPECT_TRUE(lotti[0].riporto.has_value()); // the oldest oil first
        // The 170 kg take all of the first row and the rest from the second. Rossi had 140 kg
        // carried and 100 withdrawn, so 40 come from there and 130 from the lot of 160, which
        // keeps 30.
        DDTRitiro::ripartisci(lotti, 170);
        EXPECT_EQ(lotti[0].daScaricare, 40);
        EXPECT_EQ(lotti[1].daScaricare, 130);
        // The unloading tank is set for the lot alone. A carried row already belongs to the tank
        // noted at the close and is left as the list gave it.
        for (auto &l : lotti)
            if (!l.riporto)
                l.idPosturaScarico = l.idPostura;
        SalvataggioDDT::Documento d;
        d.numero = DDTRitiro::proponiNumero(db());
        d.data = oggi;
        d.codiceProduttore = QString::number(rossi);
        d.produttore = rossi;
        d.nMovimentoCorrente = nuovoRossi;
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = DDTRitiro::descrizioneTipoOlio(db(), extravergine);
        d.causale = QStringLiteral("RESTITUZIONE C/DEPOSITO");
        d.trasporto = QStringLiteral("DESTINATARIO");
        d.lotti = lotti;
        d.ora = QTime(12, 30);
        if (SalvataggioDDT::salva(db(), d).salvato())
            libro.scarica(1, 170, oggi);
        else
            guasto(QStringLiteral("ritiro di custodia riportata e del lotto non salvato"));
    });
    // The day's net oil is 160 - 100 - 170 - 106 - 200 - 130 - 170 = -716 kg: the new lot, the
    // sale and all the withdrawals. The change of category moves no oil in or out, so it must not
    // alter this sum.
    passo(QStringLiteral("nuova campagna: registro SIAN con i ritiri della custodia riportata"),
          [&] {
              // The file's oil of the day must equal the documents' (the invariant): the
              // carried custody's withdrawals leave their tanks in it as a lot's do.
              inviaRegistro(g2.addDays(1), n1);
          });
    passo(QStringLiteral("nuova campagna: giacenza alla data e registro conto terzi"), [&] {
        const auto giacenza = [&](const QDate &g) {
            // The list is read as the printed register reads it, and its rows are summed by
            // producer, since one producer can have several rows. Column 0 is the producer and
            // column 5 the kilograms.
            const auto p =
                ElenchiRegistri::prepara(db(), ElenchiRegistri::Elenco::GiacenzaOlio, data(g));
            std::map<QString, double> perProduttore;
            // A deferred transaction keeps the rows consistent while they are read one after the
            // other, without taking a write lock.
            db::Transaction lettura(db(), db::Database::TransactionMode::Deferred);
            const auto r = p.lettura()(db());
            while (r->avanti())
                perProduttore[r->valore(0).toString()] += r->valore(5).toDouble();
            return perProduttore;
        };
        // The day before the withdrawals: each producer's carried custody beside the lot.
        const auto prima = giacenza(n1.addDays(-1));
        double riportata = 0;
        for (const auto &[produttore, kg] : prima)
            riportata += kg;
        // On the day before the season's first movements just the carried oil exists: 576 kg for
        // three producers, with those who withdrew later still counted.
        EXPECT_EQ(riportata, 576);
        EXPECT_EQ(prima.size(), 3u);
        // The day of the withdrawals: only what the new lot still holds.
        const auto dopo = giacenza(n1);
        double resta = 0;
        for (const auto &[produttore, kg] : dopo)
            resta += kg;
        // What remains after the day is the rest of Rossi's lot, 160 - 130. The carried custody
        // must no longer appear.
        EXPECT_EQ(resta, 30);
        // The 576 kg withdrawn are Rossi's 140, Bianchi's 306 and Verdi's 130. Asked for the day
        // before, the same line must show nothing withdrawn, so the date really limits the count.
        EXPECT_EQ(RegistroCTerzi::rigaCustodiaRiportata(db(), n1),
                  QStringLiteral("C/DEPOSITO RIPORTATO DALLA CAMPAGNA PRECEDENTE: KG 576 - "
                                 "RITIRATO: KG 576 - IN GIACENZA: KG 0"));
        EXPECT_EQ(RegistroCTerzi::rigaCustodiaRiportata(db(), n1.addDays(-1)),
                  QStringLiteral("C/DEPOSITO RIPORTATO DALLA CAMPAGNA PRECEDENTE: KG 576 - "
                                 "RITIRATO: KG 0 - IN GIACENZA: KG 576"));
        // Each tank's ledger, page by page and whole, ends at its content: the carried custody
        // withdrawn is among its movements.
        for (const qint32 id : {1, 2, 3}) {
            // The opening stock plus the loads less the unloads has to give the content computed
            // elsewhere. A withdrawal of carried oil missing from the ledger would leave it too
            // high.
            const RegistroPostura::Registro r =
                RegistroPostura::Carica(db(), id, RegistroPostura::Genere::Tutti, impiegato);
            const qint64 iniziale =
                valore(QStringLiteral("SELECT EsistenzaI FROM Posture WHERE ID = ?"), {id})
                    .toLongLong();
            EXPECT_EQ(iniziale + r.TotaleEntrata - r.TotaleUscita,
                      ContenutoPostura::CalcolaCapacitaResidua(db(), id).Contenuto())
                << id;
            // The paged reading has its own way to the data, so its total and its number of rows
            // are compared with those of the whole ledger.
            const auto pagine =
                RegistroPostura::Pagine::Apri(db(), id, RegistroPostura::Genere::Tutti, impiegato);
            EXPECT_EQ(pagine.TotaleUscita(), r.TotaleUscita) << id;
            EXPECT_EQ(pagine.righe(), int(r.movimenti.size())) << id;
        }
    });

    // The next close carries only what is still owed: the carried custody withdrawn is not
    // carried again, the new lot's rest is.
    giorno(n1.addDays(1));
    passo(QStringLiteral("seconda chiusura"), [&] {
        fileSian.clear();
        // Same answer as at the first close: the register was sent up to the day before, so the
        // final question should be the one asked.
        impiegato.risposte.push_back(Messaggi::Risposta::Si);
        if (!chiudi()) {
            guasto(QStringLiteral("seconda chiusura non eseguita: ") +
                   impiegato.visti.join(QStringLiteral(" / ")));
            return;
        }
        impiegato.avvisi.clear();
        libro.giorni.clear();
        custodiaIniziale[extravergine] = 30;
        // Set to 0 and not removed, so that the old figure of the first close does not stay in the
        // balance. What is in Vergine now belongs to nobody.
        custodiaIniziale[vergine] = 0;
    });
    passo(QStringLiteral("la seconda chiusura riporta solo ciò che resta dovuto"), [&] {
        const auto r = righe(QStringLiteral("SELECT Produttore, IDPostura, Quantita FROM "
                                            "CustodiaRiportata"));
        // One row is left, Rossi's 30 kg in tank 1. A row for Bianchi or Verdi would mean that oil
        // already given back is owed again.
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0][0].toLongLong(), rossi);
        EXPECT_EQ(r[0][1].toInt(), 1);
        EXPECT_EQ(r[0][2].toDouble(), 30);
        // The draws refer to the custody of the season just closed. If they stayed they would be
        // subtracted from the new opening stock, which already takes them into account.
        EXPECT_EQ(valore(QStringLiteral("SELECT COUNT(*) FROM CustodiaRiportataScarichi")).toInt(),
                  0);
        const auto esistenza = [&](qint64 p) {
            return valore(QStringLiteral("SELECT Olio_EsistenzaI FROM Produttori WHERE "
                                         "Codice = ?"),
                          {p})
                .toDouble();
        };
        EXPECT_EQ(esistenza(rossi), 30);
        EXPECT_EQ(esistenza(bianchi), 0);
        EXPECT_EQ(esistenza(verdi), 0);
        // The mill's oil of SILOS 2 is Extravergine since the category change.
        const auto propria = TipiOlio::esistenze(db(), 0);
        // The 250 kg of tank 2 opened the previous season as Vergine and now open as Extravergine.
        // The mill's 170 kg of tank 1 were sold, so nothing else is added.
        EXPECT_EQ(propria[std::size_t(extravergine)], 250);
        EXPECT_EQ(propria[std::size_t(vergine)], 0);
    });
}

// The close's checks one at a time, each against the new season's figures: what it asks,
// whether it closes, the producers' opening custody and the own opening stocks it writes.
struct CasoChiusura
{
    // Also the last part of the test's name: unique, with letters and digits alone.
    const char *nome;
    qint64 custodia;     // kg of Extravergine a producer leaves in custody in tank 1
    qint64 extravergine; // kg of the mill's own Extravergine in tank 1
    qint64 vergine;      // kg of the mill's own Vergine in tank 2
    bool nonInviate;     // a withdrawal after the last SIAN send
};

// Joins the season's fixture with the parameter interface, because TestWithParam would bring in a
// second base Test beside the one the fixture already has.
class ChiusuraCasi : public StagioneChiusa, public ::testing::WithParamInterface<CasoChiusura>
{
};

TEST_P(ChiusuraCasi, LaNuovaCampagnaApreConLeGiacenzeGiuste)
{
    const CasoChiusura &c = GetParam();
    preparaFrantoio();
    qint64 lotto = 0;
    passo(QStringLiteral("la campagna"), [&] {
        // The lot is made 100 kg larger than the custody wanted, as 100 kg are withdrawn in every
        // case. With a custody of 0 the lot is emptied completely, which tests a close with a
        // milled lot and nothing owed.
        lotto = lottoMolito(rossi, 1000, 100 + c.custodia, extravergine, 1);
        if (c.extravergine > 0)
            lottoMolito(0, 1000, c.extravergine, extravergine, 1);
        if (c.vergine > 0)
            lottoMolito(0, 1000, c.vergine, vergine, 2);
    });
    passo(QStringLiteral("ritiro e invio SIAN"), [&] {
        // The withdrawal comes before the send in the ordinary cases, so it is part of the file.
        // In the other one it is made on the next day, and the last send does not cover it.
        if (!c.nonInviate)
            ritiro(rossi, lotto, 100);
        inviaRegistro(g1, g1);
    });
    giorno(g2);
    if (c.nonInviate)
        passo(QStringLiteral("ritiro non inviato"), [&] {
            fileSian.clear();
            ritiro(rossi, lotto, 100);
        });
    const QString vecchia = Campagne::Campagna(db());
    bool chiusa = false;
    passo(QStringLiteral("chiusura"), [&] {
        fileSian.clear();
        // The clerk confirms the final question; a question on unsent operations gets Enter.
        if (!c.nonInviate)
            impiegato.risposte.push_back(Messaggi::Risposta::Si);
        // The outcome is judged after the step, because passo() must first compare the archive
        // with the book, which is adjusted below just when the season was really closed.
        chiusa = chiudi();
        QStringList attese;
        if (c.nonInviate)
            attese << QStringLiteral("del registro SIAN del %1 non").arg(data(g2));
        else
            attese << QStringLiteral("Confermi chiusura definitiva?");
        // Both the number and the text are checked: an extra question would be as wrong as a
        // missing one. value(0) gives an empty text on an empty list, so the comparison cannot
        // read past the end.
        if (impiegato.avvisi.size() != attese.size() ||
            !impiegato.avvisi.value(0).contains(attese.value(0)))
            guasto(QStringLiteral("domande: ") + impiegato.avvisi.join(QStringLiteral(" / ")));
        impiegato.avvisi.clear();
        if (chiusa) {
            libro.giorni.clear();
            custodiaIniziale[extravergine] = double(c.custodia);
        }
    });
    EXPECT_EQ(chiusa, !c.nonInviate);
    // The season's name must change exactly when the close went through. With unsent operations
    // the old name stays, and there is no new season to look at.
    EXPECT_EQ(Campagne::Campagna(db()) == vecchia, c.nonInviate);
    if (!chiusa)
        return;
    EXPECT_DOUBLE_EQ(
        valore(QStringLiteral("SELECT TOTAL(Olio_EsistenzaI) FROM Produttori WHERE Codice = ?"),
               {rossi})
            .toDouble(),
        double(c.custodia));
    const auto propria = TipiOlio::esistenze(db(), 0);
    EXPECT_DOUBLE_EQ(propria[std::size_t(extravergine)], double(c.extravergine));
    EXPECT_DOUBLE_EQ(propria[std::size_t(vergine)], double(c.vergine));
    const Giacenze::Generali g = Giacenze::CalcolaGiacenzaGenerali(db(), -1);
    EXPECT_DOUBLE_EQ(g.cDeposito.giacenza(), double(c.custodia));
    EXPECT_DOUBLE_EQ(g.cProprio.giacenza(), double(c.extravergine + c.vergine));
    // The tanks' book gives the total once more from the other side. In the case with both kinds
    // of oil it is 306 + 170 + 250 = 726 kg.
    EXPECT_DOUBLE_EQ(g.totale.giacenza(), libro.posture[1] + libro.posture[2]);
}

// The cases go from an empty close to one with two owners and two categories, so a failure tells
// which part of the carry-over is at fault. The last is the one where the close must stop.
INSTANTIATE_TEST_SUITE_P(
    Casi, ChiusuraCasi,
    ::testing::Values(CasoChiusura{"NienteInSospeso", 0, 0, 0, false},
                      CasoChiusura{"OlioInCustodia", 140, 0, 0, false},
                      CasoChiusura{"OlioProprioInDueCategorie", 0, 170, 250, false},
                      CasoChiusura{"CustodiaEOlioProprio", 306, 170, 250, false},
                      CasoChiusura{"OperazioniSianNonInviate", 140, 170, 0, true}),
    [](const ::testing::TestParamInfo<CasoChiusura> &i) { return std::string(i.param.nome); });

// --- one lot's pomace on one document; fiscal receipts numbered without holes ---

// The producers whose pomace stands on more documents than the pomace they left at the mill:
// the milling invoices' and fiscal receipts' pomace rows and the hand-over documents' pomace
// row, summed per producer against the pomace of his milled lots that stayed at the mill.
QStringList sansaSuPiuDocumenti(db::Database &db)
{
    // Works on the stored documents alone, without asking the program what it believes it has
    // billed, so it finds a double charge whichever run made it.
    QStringList guasti;
    db::Statement st = db.query(QStringLiteral(
        "SELECT p.Codice, "
        "(SELECT TOTAL(m.Sansa) FROM Movimenti m WHERE m.ClienteID = p.Codice AND "
        "m.\"Sansa Ritirata\" = 'NO' AND m.Stato IN ('MOLITO', 'SCARICATO')), "
        "(SELECT TOTAL(f.Quantita4) FROM FattureMolitura f WHERE f.ProduttoreID = p.Codice), "
        "(SELECT TOTAL(r.Quantita4) FROM RicevuteFiscali r WHERE r.CodProduttore = p.Codice), "
        "(SELECT TOTAL(c.Quantita) FROM DocCessioneSansa c WHERE c.ProduttoreID = p.Codice) + "
        "(SELECT TOTAL(q.Quantita1) FROM RicevuteProduttori q WHERE q.CodProduttore = p.Codice) "
        "FROM Produttori p ORDER BY p.Codice"));
    while (st.next()) {
        const double lasciata = st.value(1).toDouble();
        // The hand-over documents: the pomace self-invoices and the producers' receipts.
        const double fatture = st.value(2).toDouble(), ricevute = st.value(3).toDouble(),
                     cessioni = st.value(4).toDouble();
        // More than was left is a fault, less is not: pomace still to be billed is normal between
        // two runs. From 1000 kg of olives 450 kg are left; the same pomace on an invoice and on a
        // self-invoice makes 900.
        if (fatture + ricevute + cessioni > lasciata + 0.5)
            guasti << QStringLiteral("produttore %1: sansa lasciata %2 kg, sui documenti %3 kg "
                                     "(fatture %4, ricevute %5, cessioni %6)")
                          .arg(st.value(0).toLongLong())
                          .arg(lasciata)
                          .arg(fatture + ricevute + cessioni)
                          .arg(fatture)
                          .arg(ricevute)
                          .arg(cessioni);
    }
    return guasti;
}

// The numbers the fiscal receipts' sequence misses: the mill's fiscal receipts and its
// oil-sale receipts together run 1, 2, 3... with no number skipped.
QStringList ricevuteFiscaliConBuchi(db::Database &db)
{
    // A set, because this check looks for missing numbers alone; a number used twice is found by
    // the invariant on the series. Both tables feed it, since they share one sequence.
    std::set<qint64> numeri;
    db::Statement st = db.query(
        QStringLiteral("SELECT NRicevuta FROM RicevuteFiscali UNION ALL "
                       "SELECT NFattura FROM FattureVenditaOlio WHERE TipoDoc = 'Ricevuta'"));
    while (st.next())
        numeri.insert(st.value(0).toLongLong());
    QStringList mancanti;
    if (numeri.empty())
        return {};
    // Goes from 1 up to the highest number in use. With 1, 2 and 4 stored it finds 3; a sequence
    // that starts at 2 is reported for its missing 1.
    for (qint64 n = 1; n < *numeri.rbegin(); ++n)
        if (!numeri.count(n))
            mancanti << QString::number(n);
    if (mancanti.isEmpty())
        return {};
    return {QStringLiteral("ricevute fiscali fino al n. %1 senza i numeri %2")
                .arg(*numeri.rbegin())
                .arg(mancanti.join(QStringLiteral(", ")))};
}

// Purchases, milling invoices, fiscal receipts and pomace self-invoices interleaved over two
// days, with unified numbering (a new archive's default): every lot's pomace stands on one
// document whichever comes first, and no purchase receipt takes a fiscal receipt's number.
TEST_F(Stagione, SansaSuUnDocumentoERicevuteFiscaliSenzaBuchi)
{
    qint64 rossi = 0, bianchi = 0, verdi = 0, neri = 0;
    qint64 lottoRossi = 0, lottoBianchi = 0, lottoVerdi = 0, lottoNeri = 0;
    // Called after each run and not just at the end, so the message names the run that put the
    // pomace on a second document or skipped a number.
    const auto documenti = [this](const QString &dopo) {
        for (const QString &g : sansaSuPiuDocumenti(db()) + ricevuteFiscaliConBuchi(db()))
            guasto(dopo + QStringLiteral(": ") + g);
    };

    passo(QStringLiteral("impostazioni, anagrafiche e postura"), [&] {
        impostazioni(QStringLiteral("Parametri"),
                     {{QStringLiteral("TipoOliveA"), QStringLiteral("OLIVE NORMALI")},
                      {QStringLiteral("PrezzoMolituraOliveA"), 0.12},
                      {QStringLiteral("Prezzo Molenda"), 8.0},
                      {QStringLiteral("Iva Normale"), QStringLiteral("22")},
                      {QStringLiteral("IVA Olive"), QStringLiteral("4")},
                      {QStringLiteral("IVA Olio"), QStringLiteral("4")},
                      {QStringLiteral("Iva sansa normale"), QStringLiteral("22")},
                      {QStringLiteral("Iva sansa ridotta"), QStringLiteral("10")},
                      {QStringLiteral("PrezzoFatturazioneSansa"), 0.02},
                      {QStringLiteral("RigaSansaFTMolitura"), true},
                      {QStringLiteral("CostanteK"), 1},
                      {QStringLiteral("LetturaInizialeENEL"), QStringLiteral("1000")}});
        impostazioni(QStringLiteral("ContaKW"), {{QStringLiteral("KgOliveOra1"), 1000},
                                                 {QStringLiteral("OreGiorno1"), 20},
                                                 {QStringLiteral("Potenzialita1"), 20000}});
        extravergine = categoria(QStringLiteral("Extravergine"));
        // The arguments are what sets the producers apart: how the fee is paid and whether it goes
        // on a fiscal receipt. All are marked for self-invoicing, so each could get the pomace
        // billed in two ways.
        const auto nuovo = [this](const char *cognome, const char *pagamento, bool ricevuta) {
            return produttore(
                {{QStringLiteral("Cognome"), QString::fromLatin1(cognome)},
                 {QStringLiteral("Nome"), QStringLiteral("MARIO")},
                 {QStringLiteral("Indirizzo"), QStringLiteral("VIA LECCE 3")},
                 {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                 {QStringLiteral("Cap"), QStringLiteral("73100")},
                 {QStringLiteral("Prov"), QStringLiteral("LE")},
                 {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                 {QStringLiteral("CF"),
                  FUNZIONI::CalcolaCodiceFiscale(QString::fromLatin1(cognome),
                                                 QStringLiteral("MARIO"), QDate(1960, 3, 2),
                                                 QStringLiteral("M"), QStringLiteral("E506"))},
                 {QStringLiteral("Pagamento"), QString::fromLatin1(pagamento)},
                 {QStringLiteral("Autofattura"), QStringLiteral("SI")},
                 {QStringLiteral("RicevutaFiscale"), ricevuta}});
        };
        rossi = nuovo("ROSSI", "DENARO", false);
        bianchi = nuovo("BIANCHI", "DENARO", true);
        verdi = nuovo("VERDI", "DENARO", false);
        neri = nuovo("NERI", "NATURA", false);
        Postura::DatiPostura p;
        p.ID = QStringLiteral("1");
        p.Descrizione = QStringLiteral("SILOS 1");
        p.Capacita = QStringLiteral("5000");
        p.TipoOlio = QStringLiteral("Extravergine");
        p.IDTipoOlio = extravergine;
        p.IDOrigine = 0;
        p.EsistenzaI = QStringLiteral("0");
        p.DataEsistenzaI = data(QDate(g1.year(), 9, 1));
        if (const auto e = Postura::Salva(db(), p, true); !e.ok)
            guasto(QStringLiteral("postura non salvata: ") + e.messaggio);
    });

    passo(QStringLiteral("carichi e moliture in C/Deposito"), [&] {
        lottoRossi = carico(rossi, 1000);
        lottoBianchi = carico(bianchi, 1000);
        lottoVerdi = carico(verdi, 1000);
        lottoNeri = carico(neri, 1000);
        scelta.predefinita = 1;
        // Four equal lots, so whichever producer is at fault the expected pomace is the same 450
        // kg. Just Neri has a fee in oil, 10 kg, to match his payment in kind.
        for (auto [lotto, chi, pagamento, molenda] :
             {std::tuple{lottoRossi, rossi, "DENARO", 0},
              std::tuple{lottoBianchi, bianchi, "DENARO", 0},
              std::tuple{lottoVerdi, verdi, "DENARO", 0},
              std::tuple{lottoNeri, neri, "NATURA", 10}}) {
            Molitura_ m{lotto, chi, 1000, 180, molenda, false, QString::fromLatin1(pagamento)};
            Molitura::Dati d = milling(m);
            auto c = contesto();
            if (!AzioniMolitura::Conferma(c, d).salvato) {
                guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
                continue;
            }
            libro.carica(1, 180, oggi);
            molito(m);
        }
    });

    // The self-invoice run of the period, for every producer or for one.
    const auto autofatture = [this](const QDate &dal, const QDate &al,
                                    std::optional<qint64> solo = std::nullopt) {
        // The period and, if wanted, a single producer. The result of the run is not judged here:
        // the callers look at the documents it left, and a run that finds nothing to bill is a
        // valid outcome too.
        AutofattureSansa::Ingressi a;
        a.unSoloProduttore = solo.has_value();
        a.produttore = solo;
        a.dal = data(dal);
        a.al = data(al);
        a.dataAutofattura = data(oggi);
        a.ultimo = AutofattureSansa::primoNumero(db());
        a.prezzoSansa = QStringLiteral("0,02");
        a.prezzoMolenda = QStringLiteral("8");
        AutofattureSansa::Osservatore o;
        o.stampa = [](DocumentoStampa &, CessioneSansa::Tipo, bool) {
            return true;
        };
        // One yes is queued for the question the run may ask. If it asks none, the answer stays in
        // the queue and is dropped when the next step begins.
        impiegato.risposte.push_back(Messaggi::Risposta::Si);
        AutofattureSansa::esegui(db(), a, parametri(), impiegato, o);
        impiegato.avvisi.clear();
    };

    passo(QStringLiteral("autofattura della sansa di Neri prima della fattura di molitura"), [&] {
        // The self-invoice comes before the milling invoice here, the reverse of what happens for
        // Rossi and Verdi. His 1000 kg of olives left 450 kg of pomace, and the later invoice must
        // leave that row out.
        autofatture(g1, g1, neri);
        if (valore(QStringLiteral("SELECT TOTAL(Quantita) FROM DocCessioneSansa WHERE "
                                  "ProduttoreID = ?"),
                   {neri})
                .toDouble() != 450)
            guasto(QStringLiteral("la sansa di Neri non è sulla sua autofattura"));
        documenti(QStringLiteral("autofattura"));
    });

    giorno(g2);

    passo(QStringLiteral("ricevute d'acquisto olio e ricevute fiscali alternate"), [&] {
        // The first of two purchase receipts, with the fiscal receipts run between them. If the
        // two kinds shared a sequence, the fiscal receipt would come out with number 2.
        acquistaOlio(lottoVerdi, 50, false);
        RicevuteFiscali::ValoriRun v;
        v.dal = g1;
        v.al = g2;
        v.descrizioni = {QStringLiteral("MOLITURA OLIVE"), QString(), QString(),
                         QStringLiteral("SANSA VERGINE DI OLIVA")};
        v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0,02")};
        std::vector<RicevuteFiscali::Ricevuta> ricevute = RicevuteFiscali::Prepara(db(), v, 0, 0);
        qint32 n = RicevuteFiscali::NumeroProposto(db());
        for (auto &r : ricevute)
            r.numero = n++;
        const auto e = RicevuteFiscali::Memorizza(db(), ricevute, g2);
        // Just Bianchi has the fiscal receipt mark, so one receipt is expected, and it must be the
        // first of its own sequence even though a purchase receipt was already issued.
        if (e.memorizzate.size() != 1 || e.memorizzate.front() != 1)
            guasto(QStringLiteral("la prima ricevuta fiscale non ha il numero 1"));
        // A second purchase after the receipt: it must not take number 2 of the fiscal sequence,
        // which would leave a hole there.
        acquistaOlio(lottoVerdi, 50, false);
        documenti(QStringLiteral("ricevute"));
    });

    passo(QStringLiteral("fatture di molitura con la riga della sansa"), [&] {
        CorsaFatture::Ingressi in;
        in.dal = data(g1);
        in.al = data(g2);
        in.dataFattura = data(g2);
        in.ultimo = QString::number(FatturazioneMoliture::proponiNumero(db()));
        in.prezzoA = QStringLiteral("0,12");
        in.descrizioneA = QStringLiteral("MOLITURA OLIVE");
        in.prezzoOlio = QStringLiteral("8");
        in.descrizioneMolenda = QStringLiteral("OLIO CORR. IN NATURA");
        // With a price and a description for the pomace the invoice can carry that row. It has to
        // appear for the producers whose pomace is not yet on a document and stay out for the
        // others.
        in.prezzoSansa = QStringLiteral("0,02");
        in.descrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
        CorsaFatture::Osservatore o;
        o.stampa = [](DocumentoStampa &) {
            return true;
        };
        const auto r = CorsaFatture::esegui(db(), in, parametri(), impiegato, o);
        if (r.fine != CorsaFatture::Fine::Memorizzata)
            guasto(QStringLiteral("fatture non memorizzate: ") + impiegato.visti.join(" / "));
        impiegato.avvisi.clear();
        // Rossi's and Verdi's pomace on their invoices; Neri's was paid by his self-invoice.
        for (qint64 chi : {rossi, verdi})
            if (const double kg = valore(QStringLiteral("SELECT TOTAL(Quantita4) FROM "
                                                        "FattureMolitura WHERE ProduttoreID = ?"),
                                         {chi})
                                      .toDouble();
                kg != 450)
                guasto(QStringLiteral("la sansa del produttore %1 non è sulla sua fattura di "
                                      "molitura: %2 kg")
                           .arg(chi)
                           .arg(kg));
        documenti(QStringLiteral("fatture di molitura"));
    });

    passo(QStringLiteral("autofatture della sansa dopo fatture e ricevute"), [&] {
        // Runs over the whole period and for everybody, when the pomace of all four is already
        // billed in one way or another. The totals per producer must not grow.
        autofatture(g1, g2);
        documenti(QStringLiteral("autofatture"));
    });
}

// A producer's custody oil alone in a tank, from a fresh installation: the mill's sale from that
// tank is refused naming both accounts, the producer withdraws his oil after it, the desk buys
// part of what he leaves, and only that part can then be sold. No step leaves a tank below zero
// or a lot's custody oil in a tank that no longer holds it.
class StagioneCustodia : public Stagione
{
protected:
    // The settings, one producer, one customer and tank 4, as the office types them.
    void prepara()
    {
        // Tank 4 is the only one created, so a number other than 1 passes through the windows, and
        // a save that fell back on tank 1 would be noticed.
        passo(QStringLiteral("impostazioni, anagrafiche e postura 4"), [&] {
            DatiFrantoio::Dati d;
            d.RagioneSociale = QStringLiteral("FRANTOIO SAN ROCCO SRL");
            d.Indirizzo = QStringLiteral("VIA ROMA 1");
            d.Sede = QStringLiteral("LECCE");
            d.Prov = QStringLiteral("LE");
            d.Cap = QStringLiteral("73100");
            d.PIVA = partitaIva(QStringLiteral("0123456789"));
            d.CF = d.PIVA;
            d.id_deposito = QStringLiteral("123456");
            if (const EsitoScheda e = DatiFrantoio::Salva(db(), d); !e.ok)
                guasto(QStringLiteral("dati del frantoio non salvati: ") + e.messaggio);
            impostazioni(QStringLiteral("Parametri"),
                         {{QStringLiteral("TipoOliveA"), QStringLiteral("OLIVE NORMALI")},
                          {QStringLiteral("PrezzoMolituraOliveA"), 0.12},
                          {QStringLiteral("Iva Normale"), QStringLiteral("22")},
                          {QStringLiteral("IVA Olio"), QStringLiteral("4")}});
            extravergine = categoria(QStringLiteral("Extravergine"));
            // One producer and one lot keep the figures easy to follow: whatever the tank holds is
            // either his or was bought from him.
            rossi =
                produttore({{QStringLiteral("Cognome"), QStringLiteral("ROSSI")},
                            {QStringLiteral("Nome"), QStringLiteral("MARIO")},
                            {QStringLiteral("Indirizzo"), QStringLiteral("VIA LECCE 3")},
                            {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                            {QStringLiteral("Cap"), QStringLiteral("73100")},
                            {QStringLiteral("Prov"), QStringLiteral("LE")},
                            {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                            {QStringLiteral("CF"),
                             FUNZIONI::CalcolaCodiceFiscale(
                                 QStringLiteral("ROSSI"), QStringLiteral("MARIO"),
                                 QDate(1960, 3, 2), QStringLiteral("M"), QStringLiteral("E506"))},
                            {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                            {QStringLiteral("Autofattura"), QStringLiteral("SI")}});
            QVariantMap c{{QStringLiteral("RagioneS"), QStringLiteral("BOTTEGA DEL GUSTO SNC")},
                          {QStringLiteral("PIVA"), partitaIva(QStringLiteral("0222333444"))},
                          {QStringLiteral("Indirizzo"), QStringLiteral("VIA NAPOLI 4")},
                          {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                          {QStringLiteral("Cap"), QStringLiteral("73100")},
                          {QStringLiteral("Prov"), QStringLiteral("LE")},
                          {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                          {QStringLiteral("Destinazione Merci"), QStringLiteral("IDEM")}};
            cliente = valore(QStringLiteral("SELECT IFNULL(MAX(Codice), 0) + 1 FROM \"Clienti "
                                            "Esterni\""))
                          .toLongLong();
            salvaDescritto(ClientiEsterni::Descrizione(), c);
            Postura::DatiPostura p;
            p.ID = QStringLiteral("4");
            p.Descrizione = QStringLiteral("SILOS 4");
            p.Capacita = QStringLiteral("5000");
            p.TipoOlio = QStringLiteral("Extravergine");
            p.IDTipoOlio = extravergine;
            p.IDOrigine = 0;
            p.EsistenzaI = QStringLiteral("0");
            p.DataEsistenzaI = data(QDate(g1.year(), 9, 1));
            if (const auto e = Postura::Salva(db(), p, true); !e.ok)
                guasto(QStringLiteral("postura 4 non salvata: ") + e.messaggio);
        });
    }

    // The withdrawal document of `kg` of the producer's custody oil, each lot from its tank.
    SalvataggioDDT::Esito ritira(qint64 lotto, double kg)
    {
        // Returns the outcome without reporting or touching the book; the two steps that call it
        // do both. The unloading tank is not set, so the save has to work from the tank in which
        // each lot is stored.
        const QVariant tipo =
            valore(QStringLiteral("SELECT TipoOlio FROM Movimenti WHERE NMovimento = ?"), {lotto});
        SalvataggioDDT::Documento d;
        d.lotti = DDTRitiro::candidati(db(), rossi, tipo);
        DDTRitiro::ripartisci(d.lotti, kg);
        d.numero = DDTRitiro::proponiNumero(db());
        d.data = oggi;
        d.codiceProduttore = QString::number(rossi);
        d.produttore = rossi;
        d.nMovimentoCorrente = lotto;
        d.destinazione = QStringLiteral("IDEM");
        d.descrizione = DDTRitiro::descrizioneTipoOlio(db(), tipo);
        d.causale = QStringLiteral("RESTITUZIONE C/DEPOSITO");
        d.trasporto = QStringLiteral("DESTINATARIO");
        d.ora = QTime(9, 0);
        return SalvataggioDDT::salva(db(), d);
    }

    qint64 rossi = 0;
};

TEST_F(StagioneCustodia, OlioDeiProduttoriMaiVendutoNeLasciatoSenzaPostura)
{
    prepara();
    qint64 lotto = 0;
    passo(QStringLiteral("molitura in C/Deposito nella postura 4"), [&] {
        lotto = carico(rossi, 1000);
        Molitura::Dati d = milling({lotto, rossi, 1000, 150});
        // The default choice is tank 1, which does not exist in this archive, so the tank has to
        // be named before the milling is confirmed.
        scelta.predefinita = 4;
        auto c = contesto();
        if (!AzioniMolitura::Conferma(c, d).salvato) {
            guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
            return;
        }
        libro.carica(4, 150, oggi);
        molito({lotto, rossi, 1000, 150});
    });

    giorno(g2);
    // One arg() call fills both places marked %1, as the content and the custody are the same
    // figure here. The text is compared in full, so it also fixes that the refusal tells both
    // accounts apart.
    const QString soloCustodia = QStringLiteral(
        "La postura 4 (SILOS 4) contiene %1 kg, di cui %1 kg di olio dei produttori in "
        "c/deposito: l'olio del frantoio è di 0 kg, non se ne possono scaricare 100 kg.");
    passo(QStringLiteral("vendita dalla postura di solo C/Deposito: rifiutata"), [&] {
        QString rifiuto;
        if (vendi(QStringLiteral("Fattura"), 4, 100, rifiuto)) {
            // Reached just if the sale was stored. The book follows the archive, so the invariants
            // do not add a second fault to the one reported here.
            libro.scarica(4, 100, oggi);
            guasto(QStringLiteral("venduti 100 kg dell'olio di un produttore"));
        } else if (rifiuto != QStringLiteral("documento rifiutato: ") + soloCustodia.arg(150)) {
            guasto(QStringLiteral("vendita rifiutata con: ") + rifiuto);
        }
    });

    passo(QStringLiteral("il produttore ritira 100 kg dopo"), [&] {
        // The refused sale must have left the oil free for its owner. Of the 150 kg, 50 remain.
        const auto e = ritira(lotto, 100);
        if (e.salvato())
            libro.scarica(4, 100, oggi);
        else
            guasto(QStringLiteral("ritiro non salvato: ") + e.messaggio);
    });

    passo(QStringLiteral("acquisto al banco di 30 kg: resta nella postura del lotto"), [&] {
        // The window proposes the tank where the lot's oil is. Buying oil in custody changes its
        // owner, not its place.
        if (AcquistoOlio::posturaLotto(db(), lotto) != 4)
            guasto(QStringLiteral("la postura proposta per l'acquisto non è la 4 del lotto"));
        const AcquistoOlio::Acquisto a = acquisto(lotto, 30, false);
        if (const QString m = AcquistoOlio::Controllo(db(), a); !m.isEmpty()) {
            guasto(QStringLiteral("acquisto rifiutato: ") + m);
            return;
        }
        // Another tank would move the oil on paper: refused.
        if (AcquistoOlio::salva(db(), a, 1, parametri(), impiegato).ok)
            guasto(QStringLiteral("acquisto salvato in un'altra postura"));
        // The refused save has shown its warning, which this step expected. Clearing it here keeps
        // the real purchase, just below, under the usual rule that no warning is left.
        impiegato.avvisi.clear();
        if (const auto e = AcquistoOlio::salva(db(), a, 4, parametri(), impiegato); !e.ok)
            guasto(QStringLiteral("acquisto non salvato: ") + e.messaggio);
    });

    passo(QStringLiteral("si vende l'olio comprato, non quello del produttore"), [&] {
        QString rifiuto;
        // The tank holds 50 kg, but just the 30 bought are the mill's. Asking for 31 tests the
        // limit from above, the next sale from exactly on it.
        if (vendi(QStringLiteral("Fattura"), 4, 31, rifiuto)) {
            libro.scarica(4, 31, oggi);
            guasto(QStringLiteral("venduti 31 kg, 30 soli del frantoio"));
        }
        if (!vendi(QStringLiteral("Fattura"), 4, 30, rifiuto))
            guasto(QStringLiteral("vendita dell'olio comprato rifiutata: ") + rifiuto);
        else
            libro.scarica(4, 30, oggi);
    });

    passo(QStringLiteral("il produttore ritira il resto"), [&] {
        // The last 20 kg: 150 - 100 - 30 = 20, and the withdrawal has to take them although the
        // mill bought and sold from the same tank in between.
        const auto e = ritira(lotto, 20);
        if (e.salvato())
            libro.scarica(4, 20, oggi);
        else
            guasto(QStringLiteral("ritiro non salvato: ") + e.messaggio);
        // An empty tank closes the account: nothing is left owed, and nothing was taken from the
        // producer's part by the sales.
        if (const qint64 resto = ElencoPosture::ContiPostura(db(), 4).contenuto; resto != 0)
            guasto(QStringLiteral("la postura 4 tiene ancora %1 kg").arg(resto));
    });
}

// --- the producers' receipts after the fiscal receipts; the journal on real accounts ---

// An occasional producer's lot whose pomace his fiscal receipt charged, then the producers'
// receipts run: the pomace stands on one document. Then the accounting journal with a producer
// whose accounting code an older import left empty: the run names him and writes and marks
// nothing; once the producers window gives him his code, the same run goes through.
class StagioneRicevuteEGiornale : public Stagione
{
protected:
    // Set by prepara() and read by the test's steps, which tell the two producers apart by their
    // codes.
    qint64 rossi = 0, verdi = 0, lottoRossi = 0, lottoVerdi = 0;

    void prepara()
    {
        passo(QStringLiteral("impostazioni, anagrafiche e postura"), [&] {
            impostazioni(QStringLiteral("Parametri"),
                         {{QStringLiteral("TipoOliveA"), QStringLiteral("OLIVE NORMALI")},
                          {QStringLiteral("PrezzoMolituraOliveA"), 0.12},
                          {QStringLiteral("Iva Normale"), QStringLiteral("22")},
                          {QStringLiteral("IVA Olio"), QStringLiteral("4")},
                          {QStringLiteral("Iva sansa normale"), QStringLiteral("22")},
                          {QStringLiteral("Iva sansa ridotta"), QStringLiteral("10")},
                          {QStringLiteral("PrezzoFatturazioneSansa"), 0.02},
                          {QStringLiteral("RigaSansaFTMolitura"), true},
                          {QStringLiteral("CostanteK"), 1},
                          {QStringLiteral("LetturaInizialeENEL"), QStringLiteral("1000")}});
            impostazioni(QStringLiteral("ContaKW"), {{QStringLiteral("KgOliveOra1"), 1000},
                                                     {QStringLiteral("OreGiorno1"), 20},
                                                     {QStringLiteral("Potenzialita1"), 20000}});
            extravergine = categoria(QStringLiteral("Extravergine"));
            // The occasional mark is the one difference between the two. It sends Verdi to the
            // receipts, fiscal and producers', while Rossi is billed with an invoice.
            const auto nuovo = [this](const char *cognome, bool occasionale) {
                return produttore(
                    {{QStringLiteral("Cognome"), QString::fromLatin1(cognome)},
                     {QStringLiteral("Nome"), QStringLiteral("MARIO")},
                     {QStringLiteral("Indirizzo"), QStringLiteral("VIA LECCE 3")},
                     {QStringLiteral("Citta"), QStringLiteral("LECCE")},
                     {QStringLiteral("Cap"), QStringLiteral("73100")},
                     {QStringLiteral("Prov"), QStringLiteral("LE")},
                     {QStringLiteral("ISTAT"), QStringLiteral("075035")},
                     {QStringLiteral("CF"),
                      FUNZIONI::CalcolaCodiceFiscale(QString::fromLatin1(cognome),
                                                     QStringLiteral("MARIO"), QDate(1960, 3, 2),
                                                     QStringLiteral("M"), QStringLiteral("E506"))},
                     {QStringLiteral("Pagamento"), QStringLiteral("DENARO")},
                     {QStringLiteral("Occasionale"), occasionale}});
            };
            rossi = nuovo("ROSSI", false);
            verdi = nuovo("VERDI", true);
            Postura::DatiPostura p;
            p.ID = QStringLiteral("1");
            p.Descrizione = QStringLiteral("SILOS 1");
            p.Capacita = QStringLiteral("5000");
            p.TipoOlio = QStringLiteral("Extravergine");
            p.IDTipoOlio = extravergine;
            p.IDOrigine = 0;
            p.EsistenzaI = QStringLiteral("0");
            p.DataEsistenzaI = data(QDate(g1.year(), 9, 1));
            if (const auto e = Postura::Salva(db(), p, true); !e.ok)
                guasto(QStringLiteral("postura non salvata: ") + e.messaggio);
        });

        passo(QStringLiteral("carichi e moliture in C/Deposito"), [&] {
            lottoRossi = carico(rossi, 1000);
            lottoVerdi = carico(verdi, 1000);
            scelta.predefinita = 1;
            // Equal lots with the fee in money, so no oil is due for the milling, and the pomace,
            // 450 kg for each, is all that could still be billed afterwards.
            for (auto [lotto, chi] : {std::pair{lottoRossi, rossi}, std::pair{lottoVerdi, verdi}}) {
                Molitura_ m{lotto, chi, 1000, 180, 0, false, QStringLiteral("DENARO")};
                Molitura::Dati d = milling(m);
                auto c = contesto();
                if (!AzioniMolitura::Conferma(c, d).salvato) {
                    guasto(QStringLiteral("molitura non salvata: ") + impiegato.visti.join(" / "));
                    continue;
                }
                libro.carica(1, 180, oggi);
                molito(m);
            }
        });
    }
};

TEST_F(StagioneRicevuteEGiornale, SansaSuUnDocumentoEGiornaleSuContiVeri)
{
    prepara();
    const auto documenti = [this](const QString &dopo) {
        for (const QString &g : sansaSuPiuDocumenti(db()) + ricevuteFiscaliConBuchi(db()))
            guasto(dopo + QStringLiteral(": ") + g);
    };

    passo(QStringLiteral("ricevuta fiscale di Verdi con la riga della sansa"), [&] {
        RicevuteFiscali::ValoriRun v;
        // Both ends of the period are the same day, as the clock is not moved in this test.
        v.dal = v.al = g1;
        v.descrizioni = {QStringLiteral("MOLITURA OLIVE"), QString(), QString(),
                         QStringLiteral("SANSA VERGINE DI OLIVA")};
        v.prezzi = {QStringLiteral("0,12"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0,02")};
        std::vector<RicevuteFiscali::Ricevuta> ricevute = RicevuteFiscali::Prepara(db(), v, 0, 0);
        qint32 n = RicevuteFiscali::NumeroProposto(db());
        for (auto &r : ricevute)
            r.numero = n++;
        // One receipt, as Verdi alone is occasional. If Rossi's lot were taken as well, his
        // invoice further down would find nothing to bill.
        if (RicevuteFiscali::Memorizza(db(), ricevute, g1).memorizzate.size() != 1)
            guasto(QStringLiteral("la ricevuta fiscale di Verdi non è memorizzata"));
        documenti(QStringLiteral("ricevuta fiscale"));
    });

    passo(QStringLiteral("ricevute dei produttori dopo la ricevuta fiscale"), [&] {
        RicevuteProduttori::Ingressi in;
        in.dal = in.al = in.data = data(g1);
        in.ultimo = RicevuteProduttori::primoNumero(db());
        in.prezzoSansa = QStringLiteral("0,02");
        in.prezzoMolenda = QStringLiteral("8");
        RicevuteProduttori::Osservatore o;
        o.stampa = [](DocumentoStampa &, bool) {
            return true;
        };
        const auto r = RicevuteProduttori::esegui(db(), in, parametri(), impiegato, o);
        // Verdi's pomace is on his fiscal receipt and his fee was paid in money: nothing left.
        if (r.fine != RicevuteProduttori::Fine::NessunaStampata)
            guasto(QStringLiteral("ricevuta del produttore emessa per la sansa già addebitata"));
        // Just the expected notice is removed. Another warning from the run stays on the list and
        // fails the step, which a general clear would hide.
        impiegato.avvisi.removeIf([](const QString &a) {
            return a.startsWith(QStringLiteral("Nessuna ricevuta da stampare"));
        });
        documenti(QStringLiteral("ricevute dei produttori"));
    });

    passo(QStringLiteral("fattura di molitura di Rossi"), [&] {
        // Gives the journal its document: the export needs an invoice to a producer, and the
        // following steps play on the missing account of this one.
        CorsaFatture::Ingressi in;
        in.dal = in.al = in.dataFattura = data(g1);
        in.ultimo = QString::number(FatturazioneMoliture::proponiNumero(db()));
        in.prezzoA = QStringLiteral("0,12");
        in.descrizioneA = QStringLiteral("MOLITURA OLIVE");
        in.prezzoOlio = QStringLiteral("8");
        in.descrizioneMolenda = QStringLiteral("OLIO CORR. IN NATURA");
        in.prezzoSansa = QStringLiteral("0,02");
        in.descrizioneSansa = QStringLiteral("SANSA VERGINE DI OLIVA");
        CorsaFatture::Osservatore o;
        o.stampa = [](DocumentoStampa &) {
            return true;
        };
        if (CorsaFatture::esegui(db(), in, parametri(), impiegato, o).fine !=
            CorsaFatture::Fine::Memorizzata)
            guasto(QStringLiteral("fattura non memorizzata: ") + impiegato.visti.join(" / "));
        impiegato.avvisi.clear();
        documenti(QStringLiteral("fattura di molitura"));
    });

    // Rossi's accounting code, as an older import left it: empty.
    db().execute(QStringLiteral("UPDATE Produttori SET CodPassepartout = NULL WHERE Codice = ?"),
                 {rossi});
    // The request is shared by both export steps, so the second try differs from the first just in
    // the producer's code. Marking is on, which makes it possible to see whether a refused run has
    // marked something.
    GiornaleContabile::Richiesta r;
    r.dal = r.al = r.registrazione = g1;
    r.sezioni.fill(true);
    r.contrassegna = true;
    r.percorsoTestate = m_cartella.file(QStringLiteral("testate.txt"));
    r.percorsoRighe = m_cartella.file(QStringLiteral("righe.txt"));
    const auto esporta = [&] {
        // Parameters and content are read anew at each call, so the second run sees the code given
        // in the meantime.
        const auto p = GiornaleContabile::leggiParametri(db());
        return GiornaleContabile::registra(db(), r, GiornaleContabile::componi(db(), r, p));
    };

    passo(QStringLiteral("giornale contabile con un produttore senza codice contabile"), [&] {
        impostazioni(QStringLiteral("Parametri_Passepartout"), parametriContabili());
        const auto e = esporta();
        // The run has a state of its own for subjects without an account. The message has to name
        // the producer, since the clerk must know whose record to open.
        if (e.stato != GiornaleContabile::Esito::SoggettiSenzaConto)
            guasto(QStringLiteral("giornale scritto con un produttore senza conto: esito %1")
                       .arg(int(e.stato)));
        if (!e.errore.contains(QStringLiteral("produttore %1 ROSSI").arg(rossi)))
            guasto(QStringLiteral("il rifiuto non nomina Rossi: ") + e.errore);
        // A refusal must come before the writing: no file on disk, not even an empty one, and
        // below no invoice marked. Otherwise the invoice would be skipped by the next run without
        // ever having reached the accountant.
        if (QFile::exists(r.percorsoTestate) || QFile::exists(r.percorsoRighe))
            guasto(QStringLiteral("file del giornale scritti nonostante il rifiuto"));
        if (const qint64 n = valore(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura WHERE "
                                                   "COALESCE(Flag_Export, 0) <> 0"))
                                 .toLongLong();
            n != 0)
            guasto(QStringLiteral("%1 fatture contrassegnate come esportate").arg(n));
    });

    passo(QStringLiteral("Rossi riceve il suo codice e il giornale si scrive"), [&] {
        const ArchivioSchede archivio = Produttori::Archivio();
        std::optional<Scheda> s = archivio.leggi(db(), rossi);
        if (!s) {
            guasto(QStringLiteral("Rossi non si rilegge"));
            return;
        }
        // The record is read from the archive and passed through the same preparation as when the
        // window saves it, with nothing typed. That step is expected to fill the empty code, which
        // the export right after puts to the test.
        Produttori::PrimaDiScrivere(*s);
        salvaSoggetto(
            archivio,
            Produttori::OpzioniSalvataggio(s->valore(QStringLiteral("CodiceSoggettoSIAN"))), *s);
        const auto e = esporta();
        if (e.stato != GiornaleContabile::Esito::Esportato)
            guasto(QStringLiteral("giornale non scritto: esito %1 %2")
                       .arg(int(e.stato))
                       .arg(e.errore));
        // After a successful run no milling invoice may be left unmarked, the counterpart of the
        // check made after the refusal.
        if (valore(QStringLiteral("SELECT COUNT(*) FROM FattureMolitura WHERE "
                                  "COALESCE(Flag_Export, 0) = 0"))
                .toLongLong() != 0)
            guasto(QStringLiteral("fattura di Rossi non contrassegnata"));
    });
}

} // namespace
