/*
 * Follows a pomace document through its life against a test archive: the number proposed, the
 * check of its fields, the save, the print and the search for its addressee. The reason code
 * steers nearly all of it: CS, CE and AU share the sale numbers, RP has the return numbers, and
 * the reason also picks the registry in which the addressee's code is looked up. A proposed number
 * is only a suggestion until DDTSansa::salva() stores the document, so several tests change the
 * archive between the two steps.
 */
#include "ArchivioSansa.h"

#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "pomace/AvvioDDTSansa.h"
#include "pomace/DDTSansa.h"

#include <QTime>
#include <gtest/gtest.h>

namespace {

const QDate kNov(2024, 11, 10);

// A valid sale document of reason `causale` dated `data`, numbered `numero`.
DDTSansa::Documento nuovo(const QString &causale, qint32 numero, const QDate &data,
                          bool proposto = true)
{
    // Every field is text, as typed by a user, and together they pass Controllo() for campaign
    // 2024/2025; tests then spoil or replace single fields. With `proposto` true the save may
    // change the number, with false it must keep it or refuse.
    DDTSansa::Documento d;
    d.numero = QString::number(numero);
    d.numeroProposto = proposto;
    d.data = data.toString(QStringLiteral("dd/MM/yyyy"));
    d.ora = QStringLiteral("10:15");
    d.causale = causale;
    d.codice = QStringLiteral("1");
    d.destinazione = QStringLiteral("IDEM");
    d.descrizione = QStringLiteral("SANSA");
    d.um = QStringLiteral("K.G.");
    d.quantita = QStringLiteral("1500");
    d.causaleTrasporto = QStringLiteral("VENDITA");
    d.trasporto = QStringLiteral("MITTENTE");
    return d;
}

// One archive state and the numbers it must lead to. The milling's return document belongs to the
// return series, so its expected number equals attesoRestituzione in each case below.
struct CasoNumero
{
    const char *nome;
    bool unica;
    // Documents already stored: reason, number, day of November 2024.
    std::vector<std::tuple<const char *, int, int>> documenti;
    int ddtOlio; // an oil withdrawal document's number (0: none)
    int attesoVendita;
    int attesoRestituzione;
    int attesoMolitura; // the milling's return document
};

class NumerazioneSansa : public ::testing::TestWithParam<CasoNumero>
{
};

TEST_P(NumerazioneSansa, Proposte)
{
    const CasoNumero &c = GetParam();
    ArchivioSansa a;
    a.imposta(QStringLiteral("NumeratoreUnico"), c.unica);
    a.produttore(3, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.lotto(20, 900, kNov, 3);
    // Number order and date order may differ: in SerieSeparate the CE number 12 is dated before
    // the CS number 7, and the proposal is still 13, from the highest number and not from the
    // latest date.
    for (const auto &[causale, numero, giorno] : c.documenti)
        a.documento(QString::fromLatin1(causale), numero, QDate(2024, 11, giorno), 100);
    if (c.ddtOlio)
        a.db().execute(QStringLiteral("INSERT INTO DDTSCARICO (NDDT, Data) VALUES (?, ?)"),
                       {c.ddtOlio, kNov});
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CS")), c.attesoVendita);
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("AU")), c.attesoVendita);
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("RP")), c.attesoRestituzione);
    // The milling path builds a whole document from the lot's data instead of asking for a number
    // alone, so it is checked separately to keep both paths on the same numbering.
    SalvaMolitura::RestituzioneSansa r;
    r.nMovimento = 20;
    r.produttore = 3;
    r.kgSansa = QStringLiteral("900");
    r.dataLavoro = kNov;
    const auto p = AvvioDDTSansa::restituzioneMolitura(a.db(), a.parametri(), r, QTime(9, 5));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->documento.numero, QString::number(c.attesoMolitura));
    // The hour is padded to two digits, so 9:05 becomes "09:05".
    EXPECT_EQ(p->documento.ora, QStringLiteral("09:05"));
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores. The Sansa prefix also keeps this suite apart from the plain TESTs below that use
// the same suite name, since GoogleTest does not allow different fixture classes in one suite.
INSTANTIATE_TEST_SUITE_P(
    Sansa, NumerazioneSansa,
    ::testing::Values(
        CasoNumero{"ArchivioVuoto", false, {}, 0, 1, 1, 1},
        // The sale series holds CS, CE and AU; the return series only RP: each its own.
        CasoNumero{
            "SerieSeparate", false, {{"CS", 7, 10}, {"CE", 12, 5}, {"RP", 3, 2}}, 0, 13, 4, 4},
        CasoNumero{"SoloVendite", false, {{"AU", 4, 3}}, 9, 5, 1, 1},
        // With one numbering the family counts the oil documents and both series.
        CasoNumero{"NumerazioneUnica", true, {{"CS", 7, 10}, {"RP", 3, 2}}, 11, 12, 12, 12},
        CasoNumero{"UnicaSoloRestituzioni", true, {{"RP", 30, 2}}, 0, 31, 31, 31}),
    [](const auto &caso) { return std::string(caso.param.nome); });

TEST(NumerazioneSansa, NumeroPresoDaUnAltraPostazioneTraPropostaESalvataggio)
{
    ArchivioSansa a;
    const qint32 proposto = DDTSansa::proponiNumero(a.db(), QStringLiteral("CS"));
    ASSERT_EQ(proposto, 1);
    // Another workstation stores number 1 meanwhile.
    auto altra = db::Database::open(a.archivioCampagna());
    // This goes through a second connection to the same archive file, so the first one holds a
    // proposal that is out of date. A CE document is enough to take number 1 from a CS one, as
    // they share the series.
    const auto primo = DDTSansa::salva(*altra, nuovo(QStringLiteral("CE"), 1, kNov));
    ASSERT_TRUE(primo.salvato);
    // The number was proposed, so the save moves it from 1 to 2 and still succeeds; the message is
    // how the user learns that the number differs from the one on screen.
    const auto e = DDTSansa::salva(a.db(), nuovo(QStringLiteral("CS"), proposto, kNov));
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 2);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa WHERE NDDT = 2")), 1);
    // A number the user typed is not moved: refused.
    const auto digitato = DDTSansa::salva(a.db(), nuovo(QStringLiteral("AU"), 2, kNov, false));
    EXPECT_FALSE(digitato.salvato);
    EXPECT_FALSE(digitato.messaggio.isEmpty());
    // The return series does not see the sale numbers.
    a.lottoAlFrantoio(30, 1500, kNov);
    // Number 1 is taken among the sales but free among the returns. The lot just added holds 1500
    // kg, the quantity that nuovo() writes.
    EXPECT_TRUE(DDTSansa::salva(a.db(), nuovo(QStringLiteral("RP"), 1, kNov)).salvato);
}

TEST(NumerazioneSansa, DocumentoAnterioreAllUltimoDellaSerieRifiutato)
{
    ArchivioSansa a;
    ASSERT_TRUE(DDTSansa::salva(a.db(), nuovo(QStringLiteral("CS"), 1, kNov)).salvato);
    // Number 2 is free, so the date alone causes the refusal: dates may not go back while numbers
    // go up in a series. The message carries the date of the last document, 10 November.
    const auto e = DDTSansa::salva(a.db(), nuovo(QStringLiteral("CS"), 2, QDate(2024, 11, 9)));
    EXPECT_FALSE(e.salvato);
    EXPECT_EQ(e.messaggio, Progressivi::messaggioDataAnteriore(kNov));
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 1);
    // The other series has its own last date.
    a.lottoAlFrantoio(30, 1500, kNov);
    EXPECT_TRUE(
        DDTSansa::salva(a.db(), nuovo(QStringLiteral("RP"), 1, QDate(2024, 11, 9))).salvato);
}

TEST(NumerazioneSansa, NumeroDiCampagnaChiusaRestaNellaSerieDellaCausale)
{
    ArchivioSansa a;
    a.documento(QStringLiteral("RP"), 5, QDate(2025, 3, 1), 10);
    a.documento(QStringLiteral("CS"), 9, QDate(2025, 3, 1), 10);
    // The closing must come before the documents are deleted, because it keeps the last numbers
    // that the empty table can no longer give.
    EXPECT_EQ(Progressivi::chiudiNumeriCampagna(a.db()), 2);
    a.db().execute(QStringLiteral("DELETE FROM DDTScaricoSansa"));
    a.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2025/2026"));
    // With no documents left, RP continues from 5 to 6 and CE from 9 to 10; the 9 came from a CS
    // document, so what is kept belongs to the series and not to the single reason.
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("RP")), 6);
    EXPECT_EQ(DDTSansa::proponiNumero(a.db(), QStringLiteral("CE")), 10);
}

TEST(DocumentoSansa, SalvaRigaELegameDelLottoInUnaTransazione)
{
    ArchivioSansa a;
    a.produttore(3, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    a.lotto(20, 900, kNov, 3);
    DDTSansa::Documento d = nuovo(QStringLiteral("RP"), 1, kNov);
    d.codice = QStringLiteral("3");
    d.quantita = QStringLiteral("900");
    d.prezzo = QStringLiteral("0,0125");
    // The lot number ties the document to the milling, so the save has two rows to write: the
    // document and the lot's link to it.
    d.nMovimento = 20;
    const auto e = DDTSansa::salva(a.db(), d);
    ASSERT_TRUE(e.salvato);
    db::Statement st = a.db().query(
        QStringLiteral("SELECT NBolletta, QuantitaAccertata, Quantita, Fatturato, IdSansificio, "
                       "PrezzoUnitario, Ora FROM DDTScaricoSansa WHERE rowid = ?"),
        {e.rowid});
    ASSERT_TRUE(st.next());
    // Quantity and verified weight are both stored as 900, so the document weighs the same
    // whichever of the two columns a reader uses.
    EXPECT_EQ(st.value(0).toInt(), 9999);
    EXPECT_DOUBLE_EQ(st.value(1).toDouble(), 900);
    EXPECT_DOUBLE_EQ(st.value(2).toDouble(), 900);
    EXPECT_EQ(st.value(3).toInt(), 0);
    // The column receives the addressee's code whatever the reason: here 3 is a producer, since
    // the document is a return.
    EXPECT_EQ(st.value(4).toInt(), 3);
    EXPECT_DOUBLE_EQ(st.value(5).toDouble(), 0.012); // three decimals, half to even
    EXPECT_EQ(st.value(6).toString(), QStringLiteral("10:15:00"));
    EXPECT_EQ(a.valore(QStringLiteral("SELECT NDDTRITIROSANSA FROM Movimenti WHERE NMovimento = "
                                      "20"))
                  .toInt(),
              1);

    // A refused row (a trigger stands for the archive's refusal) leaves the lot untouched.
    a.lotto(21, 900, kNov, 3);
    // The trigger fails the update of the lot's link, not the insert of the document. In SQLite,
    // RAISE(ABORT) undoes only the current statement and leaves the transaction open, so the save
    // itself has to roll back.
    a.db().execute(QStringLiteral("CREATE TRIGGER rifiuta AFTER UPDATE OF NDDTRITIROSANSA ON "
                                  "Movimenti WHEN NEW.NMovimento = 21 BEGIN SELECT RAISE(ABORT, "
                                  "'no'); END"));
    d.numero = QStringLiteral("2");
    d.nMovimento = 21;
    EXPECT_ANY_THROW(DDTSansa::salva(a.db(), d));
    // The count is still 1, so document 2 did not survive without its link, and the connection is
    // left outside a transaction, ready for the next save.
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 1);
    EXPECT_FALSE(a.db().inTransaction());
}

// The quantity is stored rounded once to hundredths, whatever reached the save; one that
// rounds to nothing is refused with nothing stored.
TEST(DocumentoSansa, QuantitaArrotondataUnaVoltaNelSalvataggio)
{
    ArchivioSansa a;
    const struct
    {
        const char *digitata;
        // Worked cases: 0,125 lies exactly halfway and goes to the even 0,12; 0,004 is positive as
        // typed but rounds to 0, so the test for a positive quantity has to look at the rounded
        // value.
        double attesa; // 0: refused
    } casi[] = {{"1,23456789", 1.23}, {"0,125", 0.12}, {"0,0000001", 0}, {"0,004", 0}};
    qint32 numero = 1;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.digitata);
        DDTSansa::Documento d = nuovo(QStringLiteral("CS"), numero, kNov);
        d.quantita = QString::fromUtf8(c.digitata);
        const auto e = DDTSansa::salva(a.db(), d);
        if (c.attesa == 0) {
            EXPECT_FALSE(e.salvato);
            EXPECT_EQ(e.messaggio, QStringLiteral("Quantità da scaricare non valida"));
            // The check alone gives the same answer as the save, so a form that calls it first
            // does not accept a quantity that the save then refuses.
            EXPECT_EQ(DDTSansa::Controllo(d, QStringLiteral("2024/2025")), e.messaggio);
            continue;
        }
        ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
        // Only a stored document uses up a number: the first two cases take 1 and 2, and the last
        // two both try 3 without taking it.
        ++numero;
        EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT Quantita FROM DDTScaricoSansa WHERE "
                                                 "rowid = %1")
                                      .arg(e.rowid))
                             .toDouble(),
                         c.attesa);
        EXPECT_DOUBLE_EQ(a.valore(QStringLiteral("SELECT QuantitaAccertata FROM DDTScaricoSansa "
                                                 "WHERE rowid = %1")
                                      .arg(e.rowid))
                             .toDouble(),
                         c.attesa);
    }
    EXPECT_EQ(a.conta(QStringLiteral("SELECT COUNT(*) FROM DDTScaricoSansa")), 2);
}

TEST(DocumentoSansa, ControlloNellOrdine)
{
    struct Caso
    {
        const char *campo;
        // A pointer to member lets each row name the one field it spoils; it works for all of them
        // because the fields are all QString.
        QString DDTSansa::Documento::*membro;
        const char *valore;
        const char *messaggio;
    };
    using D = DDTSansa::Documento;
    // An empty message means accepted. Both limits are inclusive: 1.000.000 kg, written with
    // thousands dots, and a price of 10000 pass. The date 10/11/2023 exists but lies outside the
    // campaign, and the reason must be in capitals, as "cs" is refused.
    const Caso casi[] = {
        {"numero", &D::numero, "12a", "N° DDT non valido!"},
        {"numero zero", &D::numero, "0", "N° DDT non valido!"},
        {"data", &D::data, "31/02/2024", "Data Documento non valida!"},
        {"data fuori campagna", &D::data, "10/11/2023", "Data Documento non valida!"},
        {"ora", &D::ora, "", "Ora documento non valida!"},
        {"ora", &D::ora, "25:00", "Ora documento non valida!"},
        {"causale", &D::causale, "cs",
         "Causale specificata non valida, fare clic sul pulsante a fianco per selezionare le "
         "causali possibili"},
        {"destinatario", &D::codice, "ROSSI", "Selezionare destinatario DDT"},
        {"destinazione", &D::destinazione, "  ", "Inserire la destinazione merci"},
        {"descrizione", &D::descrizione, "SANSA DERIVANTE DA CICLO CONTINUO",
         "Descrizione della merce non valida"},
        {"um", &D::um, "", "Unità di misura non valida"},
        {"quantita zero", &D::quantita, "0", "Quantità da scaricare non valida"},
        {"quantita negativa", &D::quantita, "-5", "Quantità da scaricare non valida"},
        {"quantita testo", &D::quantita, "molta", "Quantità da scaricare non valida"},
        {"quantita fuori misura", &D::quantita, "1000000000000000",
         "Un documento non può superare 1.000.000 K.G. di sansa: correggere il campo "
         "\"Quantità\"."},
        {"quantita al limite", &D::quantita, "1.000.000", ""},
        {"prezzo negativo", &D::prezzo, "-0,02",
         "Il prezzo unitario non è valido: scrivere un numero non negativo nel campo "
         "\"Prezzo U.\"."},
        {"prezzo fuori misura", &D::prezzo, "100000000000",
         "Un prezzo non può superare 10.000 € al kg: correggere il campo \"Prezzo U.\"."},
        {"prezzo al limite", &D::prezzo, "10000", ""},
        {"causale trasporto", &D::causaleTrasporto, "", "Causale del trasporto non valida"},
        {"trasporto", &D::trasporto, "", "Inserire addetto al trasporto"},
    };
    // The unspoiled document must pass first, otherwise a message in the loop could come from a
    // field other than the one replaced.
    EXPECT_EQ(
        DDTSansa::Controllo(nuovo(QStringLiteral("CS"), 1, kNov), QStringLiteral("2024/2025")),
        QString());
    D minuscole = nuovo(QStringLiteral("CS"), 1, kNov);
    // Unlike the reason, the description is accepted in small letters and with spaces around it.
    minuscole.descrizione = QStringLiteral(" nocciolino di sansa ");
    EXPECT_EQ(DDTSansa::Controllo(minuscole, QStringLiteral("2024/2025")), QString());
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.campo);
        D d = nuovo(QStringLiteral("CS"), 1, kNov);
        d.*(c.membro) = QString::fromUtf8(c.valore);
        EXPECT_EQ(DDTSansa::Controllo(d, QStringLiteral("2024/2025")),
                  QString::fromUtf8(c.messaggio));
    }
    // Several faults: the first test's message.
    D d = nuovo(QStringLiteral("XX"), 1, kNov);
    // Reason, carrier and hour are all wrong; the hour's message wins because the hour is tested
    // before the other two. Changing the order of the tests changes what the user reads.
    d.trasporto.clear();
    d.ora.clear();
    EXPECT_EQ(DDTSansa::Controllo(d, QStringLiteral("2024/2025")),
              QStringLiteral("Ora documento non valida!"));
}

TEST(DocumentoSansa, StampaConLaSerieDellaCausale)
{
    ArchivioSansa a;
    // Factory and producer share code 1 on purpose: only the reason tells which registry the
    // addressee comes from, so a mix-up would print the wrong name.
    a.sansificio(1, QStringLiteral("OLEARIA SUD"));
    a.produttore(1, QStringLiteral("ROSSI"), QStringLiteral("MARIO"));
    // Number 4 is marked as typed and must stay 4 even though the sale series is still empty.
    const auto vendita = DDTSansa::salva(a.db(), nuovo(QStringLiteral("CS"), 4, kNov, false));
    a.lottoAlFrantoio(30, 1500, kNov);
    DDTSansa::Documento r = nuovo(QStringLiteral("RP"), 2, kNov);
    const auto restituzione = DDTSansa::salva(a.db(), r);
    // The print starts from the rowid, so it shows what was stored and not what the form held.
    const auto dv = DDTSansa::documentoStampa(a.db(), a.parametri(), vendita.rowid);
    const auto dr = DDTSansa::documentoStampa(a.db(), a.parametri(), restituzione.rowid);
    ASSERT_TRUE(dv && dr);
    EXPECT_EQ(dv->SERIEDOC, QStringLiteral("/S"));
    EXPECT_EQ(dv->Destinatario_Riga1, QStringLiteral("OLEARIA SUD"));
    EXPECT_EQ(dv->Destinatario_Riga3, QStringLiteral("70100 - BARI BA"));
    EXPECT_EQ(dv->NDOC, QStringLiteral("4"));
    EXPECT_EQ(dv->DataDoc, QStringLiteral("10/11/2024"));
    EXPECT_EQ(dr->SERIEDOC, QStringLiteral("/R"));
    EXPECT_EQ(dr->Destinatario_Riga1, QStringLiteral("ROSSI MARIO"));
    EXPECT_EQ(dr->UM[1], QStringLiteral("K.G."));
    // The series text comes from the settings at the time of printing, so a stored document
    // printed again follows the new value.
    a.imposta(QStringLiteral("Serie_DDTRESTITUZIONESANSA"), QString());
    EXPECT_EQ(DDTSansa::documentoStampa(a.db(), a.parametri(), restituzione.rowid)->SERIEDOC,
              QString());
    // An addressee missing from its registry prints empty lines.
    a.db().execute(QStringLiteral("DELETE FROM Produttori"));
    EXPECT_EQ(
        DDTSansa::documentoStampa(a.db(), a.parametri(), restituzione.rowid)->Destinatario_Riga1,
        QString());
}

TEST(DocumentoSansa, RicercaDestinatariConCaratteriSpeciali)
{
    ArchivioSansa a;
    // The names come in pairs that differ only where a wildcard would match: if "%" or "_" reached
    // an SQL LIKE unescaped, "10%" would also find 100 SACCHI and "A_" also AXB SRL.
    a.cliente(1, QStringLiteral("10% SCONTI"));
    a.cliente(2, QStringLiteral("100 SACCHI"));
    a.cliente(3, QStringLiteral("L'OLIVO \"BIO\""));
    a.cliente(4, QStringLiteral("A_B SRL"));
    a.cliente(5, QStringLiteral("AXB SRL"));
    a.produttore(7, QStringLiteral("D'ANGELO"), QStringLiteral("LUCA"));
    struct Caso
    {
        const char *causale;
        const char *testo;
        std::vector<qint64> codici;
    };
    // CE and AU search the customers, RP the producers. A text made of digits finds the code, as
    // "5" does although no name contains it, and small letters match names in capitals.
    const Caso casi[] = {
        {"CE", "10%", {1}}, {"AU", "l'olivo \"", {3}}, {"CE", "A_", {4}},
        {"CE", "5", {5}},   {"RP", "d'a", {7}},        {"RP", "7", {7}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.testo);
        const auto s = DDTSansa::ricercaDestinatari(QString::fromLatin1(c.causale));
        // The reason supplies the parts of the query and ComponiRicerca() combines them with the
        // typed text, whose values travel as parameters; the quotes in "l'olivo" and "d'a"
        // therefore cannot break the SQL.
        const auto st = ComponiRicerca({s.select, s.perNumero, s.perTesto, s.tutti},
                                       QString::fromUtf8(c.testo));
        db::Statement q = a.db().query(st.sql, st.parametri);
        std::vector<qint64> trovati;
        while (q.next())
            trovati.push_back(q.value(0).toLongLong());
        // The whole list is compared, so an extra match fails the case just as a missing one does.
        EXPECT_EQ(trovati, c.codici);
    }
}

} // namespace
