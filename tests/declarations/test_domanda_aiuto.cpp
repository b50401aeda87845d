// The production-aid application: the fill of each mode, the walk past subjects without olives,
// the raw text and the texts at their positions.
#include "declarations/CorsaDomandeAiuto.h"
#include "declarations/DomandaAiuto.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "support/ArchivioProva.h"
#include "support/Golden.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using CorsaDomandeAiuto::Modo;
using CorsaAiuto = CorsaDomandeAiuto::Corsa;
using DomandaAiuto::Domanda;

namespace {

class Domande : public ::testing::Test
{
protected:
    Domande()
    {
        m_db = db::Database::open(a.archivioCampagna());
        // Producer 1 with his own lots and a linked supplier; producer 2 with nothing; the
        // mill's own lots under code 0.
        produttore(0, "FRANTOIO");
        produttore(1, "ROSSI", "0831123456");
        produttore(2, "BIANCHI");
        fornitore(10, "VERDI", QStringLiteral("1"));
        fornitore(11, "NERI", QVariant());
        fornitore(12, "GIALLI", QString());
        fornitore(13, "BLU", QStringLiteral("1"));
        fornitore(14, "VIOLA", QStringLiteral("X"));
        lotto(1, 1, false, {}, 1000, 150.5, "MOLITO");
        lotto(2, 1, false, {}, 500, 80, "MOLITO");
        lotto(3, 1, false, {}, 999, 99, "CARICATO");
        lotto(4, 2, true, "10", 300, 40, "MOLITO");
        lotto(5, 0, false, {}, 7000, 900, "MOLITO");
        lotto(6, 2, true, "11", 200, 25.25, "SCARICATO");
        lotto(7, 2, true, "13", 50, 5, "MOLITO");
    }
    db::Database &db() { return *m_db; }
    void produttore(qint64 c, const char *cognome, const QString &telefono = {})
    {
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Nome, Citta, Prov, "
                                    "Telefono, DataNascita) VALUES (?, ?, 'A', 'BARI', 'BA', ?, "
                                    "?)"),
                     {c, QString::fromLatin1(cognome), telefono, QDate(1961, 3, 5)});
    }
    void fornitore(qint64 c, const char *cognome, const QVariant &collegato)
    {
        db().execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, Nome, Citta, "
                                    "CodProdCollegato) VALUES (?, ?, 'B', 'LECCE', ?)"),
                     {c, QString::fromLatin1(cognome), collegato});
    }
    void lotto(qint64 n, qint64 cliente, bool acquistate, const QString &venditore, double olive,
               double olio, const char *stato)
    {
        db().execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                    "OliveAcquistate, CodVenditoreOlive, \"Kg Olive\", "
                                    "\"Kg Olio\", Stato, \"Numero Pesata\") VALUES (?, ?, ?, ?, ?, "
                                    "?, ?, ?)"),
                     {n, cliente, acquistate ? 1 : 0, venditore.isEmpty() ? QVariant() : venditore,
                      olive, olio, QString::fromLatin1(stato), n});
    }
    // The subjects a run shows, each as "surname CP olives/oil/lots CA olives/oil/lots/invoices
    // total".
    QStringList giro(Modo modo, qint64 codice = 0)
    {
        CorsaAiuto c(db(), modo, codice);
        QStringList visti;
        while (const auto d = c.domanda(db())) {
            visti << QStringLiteral("%1 %2/%3/%4 %5/%6/%7/%8 %9")
                         .arg(d->cognome, d->cpOliveMolite, d->cpOlioProdotto, d->cpModelliF,
                              d->caOliveMolite, d->caOlioProdotto, d->caModelliF, d->caNFatture,
                              d->olioTotale);
            c.avanti();
        }
        return visti;
    }
    ArchivioProva a;
    db::DatabasePtr m_db;
};

} // namespace

TEST_F(Domande, RiempimentoPerModo)
{
    struct Caso
    {
        const char *nome;
        Modo modo;
        qint64 codice;
        QStringList attesi;
    };
    const std::vector<Caso> casi = {
        // His own milled lots; the lowest of his two linked suppliers for the buyer account.
        {"produttore", Modo::Produttore, 1, {"ROSSI 1500/230,5/2 300/40/1/1 270,5"}},
        {"produttore senza olive", Modo::Produttore, 2, {}},
        // Linked to producer 1: both accounts.
        {"fornitore collegato", Modo::Fornitore, 10, {"VERDI 1500/230,5/2 300/40/1/1 270,5"}},
        // Not linked: the producer account stays "0", never the mill's own lots of code 0.
        {"fornitore non collegato", Modo::Fornitore, 11, {"NERI 0/0/0 200/25,25/1/1 25,25"}},
        {"collegamento non numerico", Modo::Fornitore, 14, {}},
        // Producers in stored order (the mill included), then the unlinked suppliers.
        {"tutti",
         Modo::Tutti,
         0,
         {"FRANTOIO 7000/900/1 0/0/0/0 900", "ROSSI 1500/230,5/2 300/40/1/1 270,5",
          "NERI 0/0/0 200/25,25/1/1 25,25"}},
    };
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(giro(c.modo, c.codice), c.attesi);
    }
}

TEST_F(Domande, ProduttoreSoloSenzaFornitoreLasciaVuotoIlContoAcquirente)
{
    db().execute(QStringLiteral("UPDATE Fornitori SET CodProdCollegato = NULL"));
    EXPECT_EQ(giro(Modo::Produttore, 1), QStringList{QStringLiteral("ROSSI 1500/230,5/2 /// "
                                                                    "230,5")});
}

TEST_F(Domande, SezioneIDalSoggetto)
{
    CorsaAiuto c(db(), Modo::Produttore, 1);
    const auto d = c.domanda(db());
    ASSERT_TRUE(d);
    EXPECT_EQ(d->dataNascita, QStringLiteral("05/03/1961"));
    EXPECT_EQ(d->luogoNascita, QString()); // no birth place recorded: never the residence
    EXPECT_EQ(d->domComune, QStringLiteral("BARI"));
    EXPECT_EQ(d->domTelefonoPref, QStringLiteral("0831"));
    EXPECT_EQ(d->domTelefonoNum, QStringLiteral("123456"));
    EXPECT_EQ(d->ubiTelefonoNum, QStringLiteral("123456"));
    EXPECT_TRUE(d->maschio);
    EXPECT_FALSE(d->bonifico);
    EXPECT_EQ(c.testoProgresso(), QStringLiteral("DOMANDA : 1/1"));
}

// The sex stored with the producer, whatever its case; a supplier keeps none and is a man.
TEST_F(Domande, SessoDalProduttore)
{
    for (const auto &[sesso, maschio] :
         {std::pair{QVariant(QStringLiteral("F")), false},
          std::pair{QVariant(QStringLiteral("f ")), false},
          std::pair{QVariant(QStringLiteral("M")), true}, std::pair{QVariant(), true}}) {
        SCOPED_TRACE(sesso.toString().toStdString());
        db().execute(QStringLiteral("UPDATE Produttori SET Sesso = ? WHERE Codice = 1"), {sesso});
        CorsaAiuto c(db(), Modo::Produttore, 1);
        const auto d = c.domanda(db());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->maschio, maschio);
    }
    CorsaAiuto f(db(), Modo::Fornitore, 10);
    ASSERT_TRUE(f.domanda(db()));
    EXPECT_TRUE(f.domanda(db())->maschio);
}

// The applicant's personal data: the place and province of birth from the record's own (never
// the town he lives in), sex and birth date as the record holds them, else from a valid fiscal
// code; the residence stays the domicile's.
TEST_F(Domande, DatiAnagraficiDelRichiedente)
{
    // Each text nullptr for Null.
    struct Caso
    {
        const char *nome;
        const char *sesso;
        bool conNascita; // the record's birth date 05/03/1961, or Null
        const char *cf, *comuneNascita, *provNascita;
        bool maschio;
        const char *dataNascita;
        const char *luogoNascita;
        const char *provLuogo;
    };
    const char *donna = "FRRLCU75E45A662S";
    const Caso casi[] = {
        {"comune di nascita della scheda", "M", true, nullptr, "MOLFETTA", "BA", true, "05/03/1961",
         "MOLFETTA", "BA"},
        {"nessun comune di nascita", "M", true, nullptr, nullptr, nullptr, true, "05/03/1961", "",
         ""},
        {"comune di nascita vuoto", "M", true, nullptr, "", "", true, "05/03/1961", "", ""},
        {"importato senza sesso ne' data", nullptr, false, donna, nullptr, nullptr, false,
         "05/05/1975", "", ""},
        {"sesso vuoto, data nella scheda", "", true, donna, nullptr, nullptr, false, "05/03/1961",
         "", ""},
        {"la scheda prevale sul codice", "M", true, donna, "MOLFETTA", "BA", true, "05/03/1961",
         "MOLFETTA", "BA"},
        {"codice con lettera di controllo sbagliata", nullptr, false, "FRRLCU75E45A662T", nullptr,
         nullptr, true, "", "", ""},
        {"partita IVA nel codice fiscale", nullptr, false, "12345678903", nullptr, nullptr, true,
         "", "", ""},
    };
    const auto valore = [](const char *t) {
        return t ? QVariant(QString::fromLatin1(t)) : QVariant();
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        db().execute(QStringLiteral("UPDATE Produttori SET Sesso = ?, DataNascita = ?, CF = ?, "
                                    "ComuneNascita = ?, ProvNascita = ?, Citta = 'BITONTO', "
                                    "Prov = 'BA' WHERE Codice = 1"),
                     {valore(c.sesso), c.conNascita ? QVariant(QDate(1961, 3, 5)) : QVariant(),
                      valore(c.cf), valore(c.comuneNascita), valore(c.provNascita)});
        CorsaAiuto corsa(db(), Modo::Produttore, 1);
        const auto d = corsa.domanda(db());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->maschio, c.maschio);
        EXPECT_EQ(d->dataNascita, QLatin1String(c.dataNascita));
        EXPECT_EQ(d->luogoNascita, QLatin1String(c.luogoNascita));
        EXPECT_EQ(d->prov, QLatin1String(c.provLuogo));
        EXPECT_EQ(d->domComune, QStringLiteral("BITONTO"));
        EXPECT_EQ(d->domProv, QStringLiteral("BA"));
        // The raw text prints the birth place the application holds, never the residence there.
        const QString nascita = DomandaAiuto::righeDiretta(*d).at(19);
        EXPECT_EQ(nascita.mid(24, 8).trimmed(), QLatin1String(c.luogoNascita));
    }

    // A supplier keeps no sex, birth date or birth place: his fiscal code gives the first two.
    db().execute(QStringLiteral("UPDATE Fornitori SET CF = ? WHERE Codice = 11"),
                 {QString::fromLatin1(donna)});
    CorsaAiuto fornitore(db(), Modo::Fornitore, 11);
    const auto f = fornitore.domanda(db());
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->maschio);
    EXPECT_EQ(f->dataNascita, QStringLiteral("05/05/1975"));
    EXPECT_EQ(f->luogoNascita, QString());
    EXPECT_EQ(f->domComune, QStringLiteral("LECCE"));
}

// The count is of the applications shown: the mill without lots of its own and the producer
// without olives are passed over uncounted, so the first application is 1 of the 2 there are.
TEST_F(Domande, ConteggioDelleDomandeMostrate)
{
    db().execute(QStringLiteral("DELETE FROM Movimenti WHERE ClienteID = 0"));
    CorsaAiuto c(db(), Modo::Tutti);
    QStringList visti;
    while (const auto d = c.domanda(db())) {
        visti << d->cognome + QLatin1Char(' ') + c.testoProgresso();
        c.avanti();
    }
    EXPECT_EQ(visti, (QStringList{QStringLiteral("ROSSI DOMANDA : 1/2"),
                                  QStringLiteral("NERI DOMANDA : 2/2")}));
    EXPECT_FALSE(c.vuota());
    // A run in which nobody has olives has no application to show.
    EXPECT_TRUE(CorsaAiuto(db(), Modo::Produttore, 2).vuota());
    EXPECT_TRUE(CorsaAiuto(db(), Modo::Produttore, 99).vuota());
}

// A lot that names no producer counts for nobody: the mill, whose own lots are code 0, has no
// application of its own from it, whether the producers' sums come from their running totals or
// (a weight with a third decimal) from every lot.
TEST_F(Domande, LottoSenzaProduttoreNonEDelFrantoio)
{
    db().execute(QStringLiteral("DELETE FROM Movimenti WHERE ClienteID = 0"));
    lotto(8, 0, false, {}, 400, 60, "MOLITO");
    db().execute(QStringLiteral("UPDATE Movimenti SET ClienteID = NULL WHERE NMovimento = 8"));
    const QStringList attesi{QStringLiteral("ROSSI 1500/230,5/2 300/40/1/1 270,5"),
                             QStringLiteral("NERI 0/0/0 200/25,25/1/1 25,25")};
    EXPECT_EQ(giro(Modo::Tutti), attesi);
    db().execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = 400.125 WHERE NMovimento = "
                                "8"));
    EXPECT_EQ(giro(Modo::Tutti), attesi);
}

TEST_F(Domande, DiecimilaSoggettiSenzaOliveSenzaRicorsione)
{
    db::Transaction t(db());
    for (int i = 0; i < 10000; ++i)
        db().execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (?, 'X')"),
                     {1000 + i});
    t.commit();
    CorsaAiuto c(db(), Modo::Tutti);
    int mostrati = 0;
    while (c.domanda(db())) {
        ++mostrati;
        c.avanti();
    }
    EXPECT_EQ(mostrati, 3);
    EXPECT_EQ(c.totale(), 3);
    EXPECT_EQ(c.conteggio(), 4); // the subjects passed over are not counted
}

// Who has olives, read once for the run (the producers' from their running totals, or from every
// lot while a weight has more than two decimals), against a sum of each subject's own lots on a
// generated season, as written and after lots are changed and deleted: sellers' codes of
// suppliers in the registry and not, "0", empty, with a leading zero, lots still waiting and
// lots whose weights cancel out.
TEST(DomandeGenerate, ChiHaOliveComeLaSommaDiOgniSoggetto)
{
    ArchivioProva a;
    auto db = db::Database::open(a.archivioCampagna());
    db::Transaction t(*db);
    for (int p = 1; p <= 40; ++p)
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (?, ?)"),
                    {p, QStringLiteral("P%1").arg(p)});
    for (int f = 1; f <= 30; ++f)
        db->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, CodProdCollegato) "
                                   "VALUES (?, ?, ?)"),
                    {f, QStringLiteral("F%1").arg(f),
                     f % 3 == 0 ? QVariant(QString::number(f % 40 + 1)) : QVariant()});
    const QStringList venditori{
        QString(),           QStringLiteral("0"),  QStringLiteral("07"), QStringLiteral("99"),
        QStringLiteral("5"), QStringLiteral("12"), QStringLiteral("21"), QStringLiteral("3")};
    unsigned seme = 12345;
    auto caso = [&seme](unsigned n) {
        seme = seme * 1103515245u + 12345u;
        return (seme >> 16) % n;
    };
    for (int n = 1; n <= 400; ++n) {
        const bool acquistate = caso(3) == 0;
        const QString venditore = acquistate ? venditori.at(int(caso(8))) : QString();
        // Some weights cancel: a producer's lots may add up to nothing.
        const double olive = caso(10) == 0 ? 0 : (caso(2) ? 100.0 : -100.0);
        db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                   "OliveAcquistate, CodVenditoreOlive, \"Kg Olive\", Stato, "
                                   "\"Numero Pesata\") VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {n, int(caso(45)), acquistate ? 1 : 0,
                     venditore.isEmpty() ? QVariant() : QVariant(venditore), olive,
                     caso(4) == 0 ? QStringLiteral("CARICATO") : QStringLiteral("MOLITO"), n});
    }
    t.commit();

    auto somma = [&](const char *condizione, const QVariant &codice) {
        return db
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(\"Kg Olive\"), 0) <> 0 FROM "
                                    "Movimenti WHERE Stato <> 'CARICATO' AND ") +
                         QLatin1String(condizione),
                     {codice})
            .toBool();
    };
    auto produttore = [&](qint64 p) {
        return somma("ClienteID = ? AND OliveAcquistate = 0", p);
    };
    auto fornitore = [&](qint64 f) {
        return somma("CodVenditoreOlive = ?", QString::number(f));
    };
    auto confronta = [&] {
        QStringList attesi;
        for (int p = 1; p <= 40; ++p) {
            const QVariant collegato = db->scalar(
                QStringLiteral("SELECT MIN(Codice) FROM Fornitori WHERE CodProdCollegato = ?"),
                {QString::number(p)});
            if (produttore(p) || (!collegato.isNull() && fornitore(collegato.toLongLong())))
                attesi << QStringLiteral("P%1").arg(p);
        }
        for (int f = 1; f <= 30; ++f)
            if (f % 3 != 0 && fornitore(f))
                attesi << QStringLiteral("F%1").arg(f);
        ASSERT_GT(attesi.size(), 10);

        CorsaAiuto c(*db, Modo::Tutti);
        QStringList visti;
        while (const auto d = c.domanda(*db)) {
            visti << d->cognome;
            c.avanti();
        }
        EXPECT_EQ(visti, attesi);
        EXPECT_EQ(c.totale(), attesi.size());
    };
    {
        SCOPED_TRACE("lotti scritti");
        confronta();
    }
    // The producers' running totals follow every change of a lot: loaded again, bought,
    // moved to another producer, weighed again, deleted.
    db->execute(QStringLiteral("UPDATE Movimenti SET Stato = CASE Stato WHEN 'CARICATO' THEN "
                               "'MOLITO' ELSE 'CARICATO' END WHERE NMovimento % 7 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 1 - OliveAcquistate "
                               "WHERE NMovimento % 11 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET ClienteID = (ClienteID + 3) % 45 WHERE "
                               "NMovimento % 13 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = -\"Kg Olive\" WHERE "
                               "NMovimento % 17 = 0"));
    db->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento % 19 = 0"));
    {
        SCOPED_TRACE("lotti cambiati");
        confronta();
    }
    // A weight the running totals cannot hold in whole hundredths: every lot is read.
    db->execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olive\" = 0.125 WHERE NMovimento = "
                               "(SELECT MIN(NMovimento) FROM Movimenti)"));
    {
        SCOPED_TRACE("un peso con tre decimali");
        confronta();
    }
}

// A run over more subjects than one read of registry rows holds: every application in stored
// order (not the codes' order), with its registry row and sums as a full read of the registry and
// of each producer's lots gives them, past producers without lots anywhere in a block, a code
// twice in the registry shown twice. A registry row changed by another workstation after the run
// started shows as it is then; one deleted is passed over.
TEST(DomandeGenerate, SoggettiLettiABlocchiComeLaLetturaDiTutti)
{
    ArchivioProva a;
    auto db = db::Database::open(a.archivioCampagna());
    constexpr int Produttori = 1500;
    {
        db::Transaction t(*db);
        for (int i = 0; i < Produttori; ++i) {
            const int codice = (i * 7919) % Produttori + 1;
            db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome, Citta, "
                                       "DataNascita) VALUES (?, ?, ?, ?)"),
                        {codice, QStringLiteral("P%1").arg(codice), QStringLiteral("C%1").arg(i),
                         QDate(1950, 1, 1).addDays(codice)});
            // Two producers in three with lots, a few with two.
            for (int l = 0; codice % 3 != 0 && l < 1 + (codice % 7 == 0); ++l)
                db->execute(
                    QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                   "OliveAcquistate, \"Kg Olive\", \"Kg Olio\", Stato, "
                                   "\"Numero Pesata\") VALUES (?, ?, 0, ?, ?, 'MOLITO', ?)"),
                    {codice * 10 + l, codice, 100 + codice, codice / 4.0, codice * 10 + l});
        }
        db->execute(
            QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (1, 'P1 BIS')"));
        t.commit();
    }
    auto testo = [](const CorsaDomandeAiuto::Somme &s) {
        return QStringLiteral("%1/%2/%3").arg(s.olive, s.olio, s.lotti);
    };
    // "surname city birth CP olives/oil/lots" of each registry row with lots, in stored order.
    auto attese = [&] {
        QStringList r;
        db::Statement st = db->query(QStringLiteral("SELECT Codice, Cognome, Citta, DataNascita "
                                                    "FROM Produttori ORDER BY rowid"));
        while (st.next()) {
            const auto conto = CorsaDomandeAiuto::contoProduttore(*db, st.value(0).toLongLong());
            if (conto.lotti != QLatin1String("0"))
                r << QStringLiteral("%1 %2 %3 ")
                             .arg(st.value(1).toString(), st.value(2).toString(),
                                  Formato::data(Formato::giorno(st.value(3)))) +
                         testo(conto);
        }
        return r;
    };
    auto vista = [&](const Domanda &d) {
        return QStringLiteral("%1 %2 %3 %4/%5/%6")
            .arg(d.cognome, d.domComune, d.dataNascita, d.cpOliveMolite, d.cpOlioProdotto,
                 d.cpModelliF);
    };
    const QStringList tutte = attese();
    ASSERT_GT(tutte.size(), 1000);

    CorsaAiuto c(*db, Modo::Tutti);
    EXPECT_EQ(c.totale(), tutte.size());
    QStringList viste;
    while (const auto d = c.domanda(*db)) {
        viste << vista(*d);
        c.avanti();
    }
    EXPECT_EQ(viste, tutte);

    // Another workstation changes the registry once the run has shown its first application.
    CorsaAiuto corsa(*db, Modo::Tutti);
    ASSERT_TRUE(corsa.domanda(*db));
    {
        auto altra = db::Database::open(a.archivioCampagna());
        altra->execute(QStringLiteral("UPDATE Produttori SET Cognome = 'RINOMINATO' WHERE Codice "
                                      "= ?"),
                       {tutte.at(900).section(QLatin1Char(' '), 0, 0).mid(1).toLongLong()});
        altra->execute(QStringLiteral("DELETE FROM Produttori WHERE Codice = ?"),
                       {tutte.at(950).section(QLatin1Char(' '), 0, 0).mid(1).toLongLong()});
    }
    QStringList dopo;
    while (const auto d = corsa.domanda(*db)) {
        dopo << vista(*d);
        corsa.avanti();
    }
    EXPECT_EQ(dopo, attese());
    EXPECT_EQ(dopo.size(), tutte.size() - 1);
    EXPECT_TRUE(dopo.at(900).startsWith(QLatin1String("RINOMINATO ")));
}

namespace {

Domanda domandaProva()
{
    Domanda d;
    d.cognome = QStringLiteral("ROSSI");
    d.piva = QStringLiteral("01234567890");
    d.nome = QStringLiteral("MARIO");
    d.cf = QStringLiteral("RSSMRA61C05A662X");
    d.dataNascita = QStringLiteral("05/03/1961");
    d.luogoNascita = QStringLiteral("BARI");
    d.prov = QStringLiteral("BA");
    d.domIndirizzo = d.ubiIndirizzo = QStringLiteral("VIA ROMA 1");
    d.domTelefonoPref = d.ubiTelefonoPref = QStringLiteral("080");
    d.domTelefonoNum = d.ubiTelefonoNum = QStringLiteral("123456");
    d.domComune = d.ubiComune = QStringLiteral("BARI");
    d.domProv = d.ubiProv = QStringLiteral("BA");
    d.domCap = d.ubiCap = QStringLiteral("70100");
    d.abi = QStringLiteral("01005");
    d.cab = QStringLiteral("04000");
    d.nContoCorrente = QStringLiteral("123");
    d.istituto = QStringLiteral("BANCA");
    d.agenzia = QStringLiteral("AG. 1");
    d.istitutoComune = QStringLiteral("BARI");
    d.istitutoProv = QStringLiteral("BA");
    d.istitutoCap = QStringLiteral("70121");
    d.cpOliveMolite = QStringLiteral("12345");
    d.cpOlioProdotto = QStringLiteral("1800");
    d.cpModelliF = QStringLiteral("3");
    d.caOliveMolite = QStringLiteral("300");
    d.caOlioProdotto = QStringLiteral("40");
    d.caModelliF = d.caNFatture = QStringLiteral("1");
    d.olioTotale = QStringLiteral("1840");
    return d;
}

} // namespace

TEST(DomandaDiretta, RigheAlleColonne)
{
    Domanda donnaBonifico = domandaProva();
    donnaBonifico.maschio = false;
    donnaBonifico.bonifico = true;
    donnaBonifico.dataNascita.clear();
    donnaBonifico.prov = QStringLiteral("B");
    Domanda lunga = domandaProva();
    lunga.cognome = QString(58, QLatin1Char('R'));
    Domanda frazioni = domandaProva();
    frazioni.cpOliveMolite = QStringLiteral("12345,6");
    frazioni.cpOlioProdotto = QStringLiteral("1800,25");
    frazioni.olioTotale = QStringLiteral("1840,25");
    frazioni.caOliveMolite = QStringLiteral("12345,6");
    const std::vector<std::pair<const char *, Domanda>> casi = {
        {"domanda_uomo_assegno.txt", domandaProva()},
        {"domanda_donna_bonifico.txt", donnaBonifico},
        {"domanda_cognome_lungo.txt", lunga},
        {"domanda_frazioni.txt", frazioni},
    };
    for (const auto &[golden, d] : casi) {
        SCOPED_TRACE(golden);
        confrontaGolden(QStringLiteral("declarations/golden/") + QString::fromLatin1(golden),
                        DomandaAiuto::byteDiretta(d));
    }
    const QStringList r = DomandaAiuto::righeDiretta(domandaProva());
    EXPECT_EQ(r.size(), 51);
    EXPECT_EQ(r[19].mid(3, 3), QStringLiteral("0 5"));
    EXPECT_EQ(r[19].mid(14, 7), QStringLiteral("1 9 6 1"));
    EXPECT_EQ(r[19].mid(76, 3), QStringLiteral("B A"));
    EXPECT_EQ(r[46].mid(10, 5), QStringLiteral("12345"));
    EXPECT_EQ(r.last(), QString(QChar(12)));
}

TEST(DomandaPosizionata, LetturaDelleChiavi)
{
    const std::vector<std::pair<const char *, int>> casi = {
        {"12,5", 12}, {"12.5", 12}, {"13.5", 14},     {"", 0},           {"abc", 0},
        {" 7", 7},    {"-3", -3},   {"99999", 32767}, {"-99999", -32768}};
    for (const auto &[testo, mm] : casi) {
        SCOPED_TRACE(testo);
        EXPECT_EQ(DomandaAiuto::leggiMillimetri(QString::fromLatin1(testo)), mm);
    }
}

TEST(DomandaPosizionata, CampiSecondoLeCondizioni)
{
    QHash<QString, QString> chiavi;
    for (int i = 0; i < 40; ++i) {
        chiavi.insert(QString::fromLatin1(DomandaAiuto::Campi[i].chiaveX).toLower(),
                      QString::number(i));
        chiavi.insert(QString::fromLatin1(DomandaAiuto::Campi[i].chiaveY).toLower(),
                      QString::number(100 + i));
    }
    const auto chiave = [&chiavi](const QString &k) {
        return chiavi.value(k.toLower());
    };
    struct Caso
    {
        const char *nome;
        bool completa, bonifico;
        int campi;
        QString primo;
    };
    const std::vector<Caso> casi = {{"completa assegno", true, false, 32, "ROSSI"},
                                    {"completa bonifico", true, true, 39, "ROSSI"},
                                    {"ridotta assegno", false, false, 11, "X"},
                                    {"ridotta bonifico", false, true, 18, "X"}};
    for (const auto &c : casi) {
        SCOPED_TRACE(c.nome);
        Domanda d = domandaProva();
        d.completa = c.completa;
        d.bonifico = c.bonifico;
        const auto testi = DomandaAiuto::testiPosizionati(d, QStringLiteral("15/11/2016"), chiave);
        ASSERT_EQ(testi.size(), c.campi);
        EXPECT_EQ(testi.first().testo, c.primo);
        EXPECT_EQ(testi.at(testi.size() - 2),
                  (Stampa::TestoPosizionato{QStringLiteral("15  11"), 38, 138}));
        EXPECT_EQ(testi.last(), (Stampa::TestoPosizionato{QStringLiteral("2016"), 39, 139}));
    }
    Domanda d = domandaProva();
    const auto testi = DomandaAiuto::testiPosizionati(d, QStringLiteral("15/11/2016"), chiave);
    EXPECT_EQ(testi[3].testo, QStringLiteral("M"));
    EXPECT_EQ(testi[5].testo, QStringLiteral("05 03"));
    EXPECT_EQ(testi[6].testo, QStringLiteral("1961"));
}

// A fresh installation has no position keys: every field goes to its standard place on the
// form, none on top of another; a key left blank does the same, a "0" typed is kept.
TEST(DomandaPosizionata, PosizioniStandard)
{
    Domanda d = domandaProva();
    d.bonifico = true;
    const auto testi = DomandaAiuto::testiPosizionati(d, QStringLiteral("15/11/2016"),
                                                      [](const QString &) { return QString(); });
    ASSERT_EQ(testi.size(), 39);
    QByteArray pagina;
    QSet<QPair<int, int>> posti;
    for (const auto &t : testi) {
        pagina += QStringLiteral("%1 %2 %3\r\n").arg(t.x, 3).arg(t.y, 3).arg(t.testo).toUtf8();
        posti.insert({t.x, t.y});
    }
    EXPECT_EQ(posti.size(), testi.size());
    confrontaGolden(QStringLiteral("declarations/golden/domanda_posizioni_standard.txt"), pagina);

    const auto vuote =
        DomandaAiuto::testiPosizionati(d, QStringLiteral("15/11/2016"), [](const QString &k) {
            return k == QLatin1String("Cognome_X") ? QStringLiteral("0") : QStringLiteral("  ");
        });
    EXPECT_EQ(vuote.first(),
              (Stampa::TestoPosizionato{QStringLiteral("ROSSI"), 0, testi.first().y}));
    EXPECT_EQ(vuote.last(), testi.last());
}

// Each application's sums, read once at the run's start (the producers' from their running
// totals, the suppliers' grouped by seller), against a sum of the subject's own lots made for it
// alone (contoProduttore, contoAcquirente) on a generated season: oil with two decimals, weights
// missing, lots still waiting, bought lots, lots without a producer (never the mill's own code
// 0), as written, after lots are changed and deleted, and with an oil weight the running totals
// cannot hold.
TEST(DomandeGenerate, SommeDiOgniDomandaComeQuelleDeiSuoiLotti)
{
    ArchivioProva a;
    auto db = db::Database::open(a.archivioCampagna());
    db::Transaction t(*db);
    for (int p = 0; p <= 30; ++p)
        db->execute(QStringLiteral("INSERT INTO Produttori (Codice, Cognome) VALUES (?, ?)"),
                    {p, QStringLiteral("P%1").arg(p)});
    for (int f = 1; f <= 20; ++f)
        db->execute(QStringLiteral("INSERT INTO Fornitori (Codice, Cognome, CodProdCollegato) "
                                   "VALUES (?, ?, ?)"),
                    {f, QStringLiteral("F%1").arg(f),
                     f % 4 == 0 ? QVariant(QString::number(f + 3)) : QVariant()});
    unsigned seme = 424242;
    auto caso = [&seme](unsigned n) {
        seme = seme * 1103515245u + 12345u;
        return (seme >> 16) % n;
    };
    for (int n = 1; n <= 300; ++n) {
        const bool acquistate = caso(3) == 0;
        // One lot in twenty without a producer: counted for nobody.
        const QVariant cliente = caso(20) == 0 ? QVariant() : QVariant(int(caso(32)));
        const QVariant venditore =
            acquistate && caso(4) != 0 ? QVariant(QString::number(caso(22))) : QVariant();
        const QVariant olive = caso(12) == 0 ? QVariant() : QVariant(100.0 + caso(900));
        const QVariant olio = caso(12) == 0 ? QVariant() : QVariant(caso(20000) / 100.0);
        db->execute(QStringLiteral("INSERT INTO Movimenti (NMovimento, ClienteID, "
                                   "OliveAcquistate, CodVenditoreOlive, \"Kg Olive\", \"Kg Olio\", "
                                   "Stato, \"Numero Pesata\") VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {n, cliente, acquistate ? 1 : 0, venditore, olive, olio,
                     caso(4) == 0 ? QStringLiteral("CARICATO") : QStringLiteral("MOLITO"), n});
    }
    t.commit();

    auto testo = [](const CorsaDomandeAiuto::Somme &s) {
        return QStringLiteral("%1/%2/%3").arg(s.olive, s.olio, s.lotti);
    };
    // "surname CP olives/oil/lots CA olives/oil/lots" of every application of the run.
    auto confronta = [&] {
        QHash<QString, QString> attese;
        for (int p = 0; p <= 30; ++p) {
            const QVariant collegato = db->scalar(
                QStringLiteral("SELECT MIN(Codice) FROM Fornitori WHERE CodProdCollegato = ?"),
                {QString::number(p)});
            attese.insert(QStringLiteral("P%1").arg(p),
                          testo(CorsaDomandeAiuto::contoProduttore(*db, p)) + QLatin1Char(' ') +
                              (collegato.isNull() ? QStringLiteral("0/0/0")
                                                  : testo(CorsaDomandeAiuto::contoAcquirente(
                                                        *db, collegato.toLongLong()))));
        }
        for (int f = 1; f <= 20; ++f)
            attese.insert(QStringLiteral("F%1").arg(f),
                          QStringLiteral("0/0/0 ") +
                              testo(CorsaDomandeAiuto::contoAcquirente(*db, f)));

        CorsaAiuto c(*db, Modo::Tutti);
        int mostrate = 0;
        while (const auto d = c.domanda(*db)) {
            ++mostrate;
            SCOPED_TRACE(d->cognome.toStdString());
            const QString visto = QStringLiteral("%1/%2/%3 %4/%5/%6")
                                      .arg(d->cpOliveMolite, d->cpOlioProdotto, d->cpModelliF,
                                           d->caOliveMolite, d->caOlioProdotto, d->caModelliF);
            EXPECT_EQ(visto.toStdString(), attese.value(d->cognome).toStdString());
            c.avanti();
        }
        EXPECT_GT(mostrate, 20);
    };
    {
        SCOPED_TRACE("lotti scritti");
        confronta();
    }
    db->execute(QStringLiteral("UPDATE Movimenti SET Stato = CASE Stato WHEN 'CARICATO' THEN "
                               "'MOLITO' ELSE 'CARICATO' END WHERE NMovimento % 7 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET OliveAcquistate = 1 - OliveAcquistate "
                               "WHERE NMovimento % 11 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET ClienteID = (ClienteID + 3) % 32 WHERE "
                               "NMovimento % 13 = 0"));
    db->execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olio\" = \"Kg Olio\" + 0.35 WHERE "
                               "NMovimento % 5 = 0"));
    db->execute(QStringLiteral("DELETE FROM Movimenti WHERE NMovimento % 17 = 0"));
    {
        SCOPED_TRACE("lotti cambiati");
        confronta();
    }
    db->execute(QStringLiteral("UPDATE Movimenti SET \"Kg Olio\" = 12.345 WHERE NMovimento = "
                               "(SELECT MIN(NMovimento) FROM Movimenti WHERE ClienteID = 3 AND "
                               "OliveAcquistate = 0 AND Stato <> 'CARICATO')"));
    {
        SCOPED_TRACE("un olio con tre decimali");
        confronta();
    }
}
