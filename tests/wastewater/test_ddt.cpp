// The waste-water discharge document: its checks, the soil warnings, the capacity question, the
// numbering of the two tanks and the store.
#include "ArchivioAcque.h"

#include "foundation/INI_File.h"
#include "foundation/db/DbError.h"
#include "support/MessaggiScriptati.h"
#include "wastewater/DDTAcqueReflue.h"

#include <gtest/gtest.h>

using namespace DDTAcqueReflue;
using AcqueReflue::Bilancio;

namespace {

// A fixed day, handed to the functions that need today's date, keeps the results independent of
// the clock.
const QDate Oggi(2016, 11, 20);

// A document that passes the checks once customer 5 is in the archive and a parcel is chosen. The
// parcel is not set here, so tests that call Controllo add it themselves. Each call returns a
// fresh copy that a case may spoil freely.
DDT documentoValido()
{
    DDT d;
    d.nddt = QStringLiteral("1");
    d.data = QStringLiteral("20/11/2016");
    d.codice = QStringLiteral("5");
    d.descrizioneMerci = QStringLiteral("Acque Reflue di Vegetazione");
    d.um = QStringLiteral("hl");
    d.quantita = QStringLiteral("60");
    d.quantitaApplicata = QStringLiteral("60");
    d.dataSpandimento = QStringLiteral("20/11/2016");
    d.causale = QStringLiteral("SPANDIMENTO");
    d.trasporto = QStringLiteral("MITTENTE");
    return d;
}

TEST(ControlloDDTAcque, OgniControlloNelSuoOrdine)
{
    // A case spoils a valid document and names the start of the message it expects. An empty
    // message means the document must be accepted.
    struct Caso
    {
        const char *nome;
        std::function<void(DDT &)> cambia;
        const char *messaggio;
    };
    // Apart from the case with two errors, a refusal comes from one altered field, so the message
    // points to one check. In "10.000" the dot separates thousands: ten thousand hectolitres is
    // exactly the limit and passes, while "1000000000000000" is refused.
    const Caso casi[] = {
        {"valido", [](DDT &) {}, ""},
        {"numero con lettere", [](DDT &d) { d.nddt = "1A"; }, "Numero DDT Non Valido!"},
        {"numero e data errati: vince il numero",
         [](DDT &d) {
             // Number and date are both wrong here; the message shows which check runs first.
             d.nddt = "";
             d.data = "";
         },
         "Numero DDT Non Valido!"},
        {"data vuota", [](DDT &d) { d.data = "  /  /    "; }, "Data Non Valida!"},
        {"data inesistente", [](DDT &d) { d.data = "31/02/2016"; }, "Data Non Valida!"},
        {"descrizione", [](DDT &d) { d.descrizioneMerci = " "; }, "Descrizione Merci Non Valida!"},
        {"unità", [](DDT &d) { d.um = ""; }, "UM Non Valido!"},
        {"quantità con lettere", [](DDT &d) { d.quantita = "6O"; }, "Qta Non Valida!"},
        {"quantità negativa", [](DDT &d) { d.quantita = "-5"; },
         "La quantità deve essere maggiore di 0: correggere il campo \"Quantita\"."},
        {"quantità zero", [](DDT &d) { d.quantita = "0"; },
         "La quantità deve essere maggiore di 0"},
        {"quantità fuori misura", [](DDT &d) { d.quantita = "1000000000000000"; },
         "Un documento non può superare 10.000 hl di acque reflue: correggere il campo "
         "\"Quantita\"."},
        {"quantità al limite", [](DDT &d) { d.quantita = "10.000"; }, ""},
        {"quantità applicata negativa", [](DDT &d) { d.quantitaApplicata = "-3"; },
         "La quantità applicata al terreno non può essere negativa: correggerla."},
        {"trasporto", [](DDT &d) { d.trasporto = ""; }, "Trasporto A Mezzo Non Valido!"},
        {"causale", [](DDT &d) { d.causale = ""; }, "Causale del trasporto non valida"},
        {"numero con decimali", [](DDT &d) { d.nddt = "1,5"; },
         "Il numero del DDT deve essere un numero intero: correggerlo."},
        {"data anteriore all'ultimo della serie", [](DDT &d) { d.data = "18/11/2016"; },
         "La data del documento non può essere anteriore al 19/11/2016"},
        {"data di spandimento", [](DDT &d) { d.dataSpandimento = "32/11/2016"; },
         "La data di spandimento non è una data valida: scriverla come gg/mm/aaaa."},
        {"quantità applicata", [](DDT &d) { d.quantitaApplicata = "tanta"; },
         "La quantità applicata al terreno non è un numero: correggerla."},
        {"mezzo troppo lungo", [](DDT &d) { d.mezzoTrasporto = QString(51, 'M'); },
         "Il mezzo di trasporto supera i 50 caratteri ammessi: accorciarlo."},
        {"targa troppo lunga", [](DDT &d) { d.targa = QString(21, 'T'); },
         "La targa supera i 20 caratteri ammessi: accorciarlo."},
        {"estremi troppo lunghi", [](DDT &d) { d.estremiComunicazione = QString(51, 'E'); },
         "Gli estremi della comunicazione supera i 50 caratteri ammessi: accorciarlo."},
        {"codice con lettere", [](DDT &d) { d.codice = "5X"; },
         "Il codice del cliente deve essere un numero: correggerlo."},
        {"cliente inesistente", [](DDT &d) { d.codice = "77"; }, "Cliente non trovato"},
        {"spandimento senza terreno", [](DDT &d) { d.idTerreno = 0; },
         "Scegliere il terreno di spandimento"},
        {"trasferimento senza terreno",
         [](DDT &d) {
             // Water moved into the storage tank is not spread on land, so the missing parcel is
             // no error.
             d.idTerreno = 0;
             d.invioVascaStoccaggio = true;
         },
         ""},
        {"vasca di stoccaggio senza cliente",
         [](DDT &d) {
             // Customer 77 does not exist, yet a transfer is accepted, because its destination is
             // the storage tank and not a customer.
             d.codice = "77";
             d.invioVascaStoccaggio = true;
         },
         ""},
    };
    ArchivioAcque a;
    // With unified numbering the later document of the storage tank would count as well.
    a.parametro("NumeratoreUnico", 0);
    a.cliente(5, "ROSSI");
    // The latest document of the first tank's series is of the 19th; the storage tank's own
    // series holds a later one, which does not bind this tank (numbering not unified).
    a.documento(3, QDate(2016, 11, 19), 10);
    // If this date were taken into account, the valid document of 20/11 would come before 5/12 and
    // be refused.
    a.documento(3, QDate(2016, 12, 5), 10, true);
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DDT d = documentoValido();
        // The parcel must be set before the case makes its change, since some cases take it away
        // again.
        d.idTerreno = 7;
        c.cambia(d);
        const QString m = Controllo(a.db(), d);
        // An accepted document needs an exact comparison: every string starts with the empty one,
        // so the prefix test would pass on any error message.
        if (*c.messaggio == 0)
            EXPECT_EQ(m, QString());
        else
            EXPECT_TRUE(m.startsWith(QString::fromUtf8(c.messaggio))) << m.toStdString();
    }
}

TEST(ControlloDDTAcque, UnDocumentoGiaInArchivioNonRispondeDellaData)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    a.documento(3, QDate(2016, 12, 19), 10);
    // The stored document is of 19 December and this one of 20 November, so as a new document it
    // comes too early.
    DDT d = documentoValido();
    d.idTerreno = 7;
    EXPECT_TRUE(Controllo(a.db(), d).startsWith("La data del documento non può essere anteriore"));
    // 1 is the identifier the helper gave to the stored document. With an identifier set, the
    // document counts as already in the archive and its date is no longer held against the series.
    d.id = 1;
    EXPECT_EQ(Controllo(a.db(), d), QString());
}

TEST(AvvisiAcque, LimitiDelTerreno)
{
    // 2 ha at 10 m3/ha a day: 20 m3; 150 hl already sent that day.
    ArchivioAcque a;
    a.terreno(7, 5, 2, 30);
    // The identifier is kept so that the same sums can be asked for again with this document left
    // out.
    const qint64 stesso = a.documento(1, Oggi, 150, false, false, 7);
    a.documento(2, Oggi, 40, true, false, 7);  // from the storage tank: counted
    a.documento(3, Oggi, 500, false, true, 7); // an old transfer with a parcel: never
    a.documento(4, Oggi.addDays(-3), 100, false, false, 7);
    // The last argument is the document to leave out; 0 leaves out none.
    const SommeTerreno s = sommeTerreno(a.db(), 7, Oggi, 0);
    // 150 + 40 hl make 19 m3 for the day. The 100 hl of three days before bring the season to 29,
    // and the 500 hl transfer appears in neither sum.
    EXPECT_DOUBLE_EQ(s.giorno, 19);
    EXPECT_DOUBLE_EQ(s.stagione, 29);
    EXPECT_DOUBLE_EQ(s.inviato, 29);
    // An edited document is not counted twice.
    const SommeTerreno senza = sommeTerreno(a.db(), 7, Oggi, stesso);
    // Without its own 150 hl just the 40 from storage remain, which is 4 m3. Otherwise correcting
    // a document would add its old quantity to the new one.
    EXPECT_DOUBLE_EQ(senza.giorno, 4);

    // The quantity is the typed text in hectolitres, while the amount already sent that day is in
    // cubic metres.
    struct Caso
    {
        const char *nome;
        const char *quantita;
        double giorno;
        bool trasferimento;
        std::vector<QString> avvisi;
    };
    const QString giornaliera = "Attenzione! Capacità giornaliera del terreno superata.";
    const QString annuale = "Attenzione! Capacità annuale del terreno superata.";
    // The parcel takes 2 x 10 = 20 m3 a day and 2 x 30 = 60 a year. With 15 already sent, 60 hl
    // reach 21 and warn, while 50 hl reach exactly 20 and do not. 700 hl are 70 m3, over both
    // limits and over the 125 hl left in the tank. The transfer of 600 hl exceeds the residual but
    // gets no soil warning.
    const Caso casi[] = {
        {"oltre il limite", "60", 15, false, {giornaliera}},
        {"uguale al limite", "50", 15, false, {}},
        {"oltre il residuo e l'anno",
         "700",
         0,
         false,
         {"Acqua Residua 12,5", giornaliera, annuale}},
        {"trasferimento", "600", 15, true, {"Acqua Residua 12,5"}},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        DDT d = documentoValido();
        d.idTerreno = 7;
        d.quantita = c.quantita;
        d.invioVascaStoccaggio = c.trasferimento;
        SommeTerreno somme;
        somme.giorno = c.giorno;
        // The residual is passed twice: as 125 hl for the comparison and as the text "12,5" that
        // goes into the warning. The last three values are the parcel's surface and its daily and
        // yearly limits per hectare.
        const auto avvisi = avvisiQuantita(d, 125, "12,5", somme, 2, 10, 30);
        std::vector<QString> testi;
        for (const auto &v : avvisi)
            testi.push_back(v.testo);
        // Comparing whole vectors also fixes the order: residual first, then the daily limit, then
        // the yearly one.
        EXPECT_EQ(testi, c.avvisi);
        // The two lists have the same length, so the first test also protects the access to the
        // first text.
        if (!avvisi.empty() && testi.front().startsWith("Acqua")) {
            EXPECT_EQ(avvisi.front().titolo, "Valore Indicato Non Valido");
        }
    }
    // No parcel chosen yet: no soil warning computed for no land, the residual one still given.
    DDT d = documentoValido();
    d.quantita = "700";
    // A surface of 0 would make both limits 0 and any quantity too much, so the soil checks have
    // to be skipped.
    const auto avvisi = avvisiQuantita(d, 125, "12,5", {}, 0, 10, 30);
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi.front().testo, "Acqua Residua 12,5");
}

TEST(AvvisiAcque, DomandaDiCapacita)
{
    DDT d = documentoValido();
    d.idTerreno = 7;
    d.quantita = "20";
    // 20 hl are 2 m3, and 19 + 2 = 21 is over 20.5, so the question is asked.
    EXPECT_TRUE(chiedeCapacita(d, 19, 20.5f));
    // Reaching the limit exactly is still allowed.
    EXPECT_FALSE(chiedeCapacita(d, 19, 21));
    d.invioVascaStoccaggio = true;
    // The same figures raise no question for a transfer, which puts no water on the parcel.
    EXPECT_FALSE(chiedeCapacita(d, 19, 20.5f));
    d.invioVascaStoccaggio = false;
    d.idTerreno = 0;
    // No parcel means no question, even though 21 is above a limit of 0.
    EXPECT_FALSE(chiedeCapacita(d, 19, 0));
}

TEST(SalvaDDTAcque, SerieProprieDelleDueVasche)
{
    ArchivioAcque a;
    // Each tank its own series: numbering not unified, as in an archive made before it was the
    // new archives' choice.
    a.parametro("NumeratoreUnico", 0);
    a.documento(4, QDate(2016, 11, 1), 10);
    a.documento(9, QDate(2016, 11, 2), 10, true);
    Bilancio b;
    // The highest number of this tank is 4, so 5 is proposed even though 9 exists in the other.
    EXPECT_EQ(proponi(a.db(), false, b, Oggi, {}).ddt.nddt, "5");
    EXPECT_EQ(proponi(a.db(), true, b, Oggi, {}).ddt.nddt, "10");
    // Unified numbering: the family counts both tanks.
    a.parametro("NumeratoreUnico", 1);
    // 9 is now the highest number for both tanks, so the first tank jumps from 4 to 10.
    EXPECT_EQ(proponi(a.db(), false, b, Oggi, {}).ddt.nddt, "10");
    EXPECT_EQ(proponi(a.db(), true, b, Oggi, {}).ddt.nddt, "10");
}

TEST(SalvaDDTAcque, ProposteDelNuovoDocumento)
{
    ArchivioAcque a;
    // The two settings differ so that the test can tell which tank's proposal uses which: 80 for
    // the first tank, 120 for storage.
    a.parametro("CapacitaCisternaTrasportoAcqueReflue", 80);
    a.parametro("StoccaggioCisterna", 120);
    a.parametro("DestinazioneAcqueReflue", "TERRENI");
    a.parametro("CausaleScaricoAcqueReflue", "SPANDIMENTO");
    Bilancio b;
    b.residua = "12,5";
    b.giacenzaStoccaggio = "0,5";
    const Proposta p = proponi(a.db(), false, b, Oggi, "PROT 12");
    EXPECT_EQ(p.ddt.nddt, "1");
    EXPECT_EQ(p.ddt.data, "20/11/2016");
    EXPECT_EQ(p.ddt.codice, "0");
    EXPECT_EQ(p.ddt.quantita, "80");
    EXPECT_EQ(p.ddt.quantitaApplicata, "80");
    EXPECT_EQ(p.ddt.destinazioneMerci, "TERRENI");
    EXPECT_EQ(p.ddt.causale, "SPANDIMENTO");
    EXPECT_EQ(p.ddt.trasporto, "MITTENTE");
    EXPECT_EQ(p.ddt.estremiComunicazione, "PROT 12");
    // The balance text 12,5 is in cubic metres; the window gets it in hectolitres, like the
    // quantity of the document.
    EXPECT_EQ(p.residuaHl, "125");
    EXPECT_FALSE(p.t1Completa);
    // For the storage tank the residual comes from its own stock, 0,5 or 5 hl, while that of the
    // first tank is still given beside it in cubic metres.
    const Proposta s = proponi(a.db(), true, b, Oggi, {});
    EXPECT_EQ(s.ddt.quantita, "120");
    EXPECT_EQ(s.residuaHl, "5");
    EXPECT_EQ(s.residuaPrimaRaccolta, "12,5");
    EXPECT_TRUE(s.t1Completa);
    EXPECT_TRUE(s.ddt.scaricoStoccaggio);
}

TEST(SalvaDDTAcque, NumeroPresoDaUnAltraPostazione)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    DDT d = documentoValido();
    // The proposed number is kept apart from the document because the store compares the two to
    // tell a proposal left as it was from a number typed by the user.
    const qint32 proposto = proponi(a.db(), false, {}, Oggi, {}).ddt.nddt.toInt();
    d.nddt = QString::number(proposto);
    // Another workstation stores the same number first.
    auto altra = db::Database::open(a.archivioCampagna());
    ASSERT_TRUE(salva(*altra, d, proposto).salvato);
    // The number is still the proposed one, so the store takes the next free number, 2, instead of
    // refusing, and tells the user about the change.
    const EsitoSalva e = salva(a.db(), d, proposto);
    ASSERT_TRUE(e.salvato);
    EXPECT_EQ(e.numero, 2);
    EXPECT_FALSE(e.messaggio.isEmpty());
    EXPECT_EQ(e.id, 2); // drawn at save, after the other's
    // A typed number already stored is refused, naming the document.
    DDT battuto = d;
    battuto.nddt = "1";
    // Number 1 differs from the proposed 3, so it counts as typed. A typed number is not replaced
    // silently: the save fails and the table keeps its two rows.
    const EsitoSalva r = salva(a.db(), battuto, 3);
    EXPECT_FALSE(r.salvato);
    EXPECT_TRUE(r.messaggio.contains("1")) << r.messaggio.toStdString();
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM DDTScaricoAcqueReflue").toInt(), 2);
}

TEST(SalvaDDTAcque, VascaDiStoccaggioETrasferimento)
{
    ArchivioAcque a;
    a.terreno(7, 5, 2, 30);
    DDT d = documentoValido();
    d.invioVascaStoccaggio = true;
    d.idTerreno = 7; // chosen before the box was ticked
    d.estremiComunicazione = "";
    // An old reference is put in the settings first, so that an empty one written by the save can
    // be told from one that was not written.
    INI_File::ScriviINI(SezioneConfig, ChiaveEstremi, "VECCHIO", FileConfig);
    const EsitoSalva e = salva(a.db(), d, 1);
    ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
    db::Statement st = a.db().query(
        "SELECT IdClienteEsterno, IDTERRENO, InvioVascaStoccaggio FROM DDTScaricoAcqueReflue");
    ASSERT_TRUE(st.next());
    // The store replaces what the document carried: customer 5 becomes -1 and parcel 7 becomes 0,
    // because a transfer goes to neither. A parcel left in the row could otherwise be mistaken for
    // land that received water.
    EXPECT_EQ(st.value(0).toInt(), -1);
    EXPECT_EQ(st.value(1).toInt(), 0);
    EXPECT_EQ(st.value(2).toInt(), 1);
    // The reference is written also when empty.
    EXPECT_EQ(estremiSalvati(), "");
    d.estremiComunicazione = "PROT 7";
    d.nddt = "2";
    ASSERT_TRUE(salva(a.db(), d, 2).salvato);
    EXPECT_EQ(estremiSalvati(), "PROT 7");
}

TEST(SalvaDDTAcque, CorrezioneEdEliminazione)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    DDT d = documentoValido();
    const EsitoSalva e = salva(a.db(), d, 1);
    ASSERT_TRUE(e.salvato);
    // Reading back gives an optional value, empty when the identifier is not in the archive. The
    // copy keeps its identifier, which makes the next save a correction instead of a new document.
    auto letto = leggi(a.db(), e.id);
    ASSERT_TRUE(letto);
    EXPECT_EQ(letto->quantita, "60");
    EXPECT_EQ(letto->codice, "5");
    letto->nddt = "8";
    letto->quantita = "45,5";
    MessaggiScriptati m;
    {
        // The answer has to be ready before the save, which asks its question while it runs.
        m.rispondiSi();
        ASSERT_TRUE(salva(a.db(), *letto, 0).salvato);
        // Moving the single document from 1 to 8 leaves 1 to 7 without a document, and the
        // question must name that range.
        EXPECT_TRUE(m.contiene(QStringLiteral("Correggendo il numero 1 in 8 i numeri 1–7 restano "
                                              "senza documento. Continuare?")));
    }
    EXPECT_EQ(leggi(a.db(), e.id)->quantita, "45,5");
    // The proposal follows the highest number stored, so after 8 comes 9 and the gap is not
    // filled.
    EXPECT_EQ(proponi(a.db(), false, {}, Oggi, {}).ddt.nddt, "9");
    // Deleting releases the number.
    EXPECT_TRUE(elimina(a.db(), e.id));
    // A second deletion finds no row and reports it by returning false, without an exception.
    EXPECT_FALSE(elimina(a.db(), e.id));
    EXPECT_FALSE(leggi(a.db(), e.id));
    // The table is empty again, so numbering restarts from 1.
    EXPECT_EQ(proponi(a.db(), false, {}, Oggi, {}).ddt.nddt, "1");
    // A document gone meanwhile is not written again.
    letto->nddt = "8";
    // The copy still carries the identifier of the deleted row. The save must notice that there is
    // nothing to correct, and must not bring the document back as a new one.
    const EsitoSalva via = salva(a.db(), *letto, 0);
    EXPECT_FALSE(via.salvato);
    EXPECT_EQ(via.messaggio, "Il documento non è più in archivio.");
}

TEST(SalvaDDTAcque, UnaScritturaRifiutataNonLasciaNulla)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    // The trigger makes the database refuse the insert itself, after the checks on the document
    // have passed, which is the point where a half-done save could remain.
    a.db().execute("CREATE TRIGGER rifiuta BEFORE INSERT ON DDTScaricoAcqueReflue "
                   "BEGIN SELECT RAISE(ABORT, 'no'); END");
    EXPECT_THROW(salva(a.db(), documentoValido(), 1), db::DbError);
    // A transaction left open would hold back the writes that follow on this connection. The
    // exception must therefore leave it closed, with no row stored and number 1 still to be given.
    EXPECT_FALSE(a.db().inTransaction());
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM DDTScaricoAcqueReflue").toInt(), 0);
    EXPECT_EQ(proponi(a.db(), false, {}, Oggi, {}).ddt.nddt, "1");
}

// A quantity of no water (or less) is refused by the store itself, before a number is taken.
TEST(SalvaDDTAcque, QuantitaNullaONegativaRifiutataPrimaDelNumero)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    // One value below zero, zero itself and one far above the limit of 10.000 hl.
    for (const char *quantita : {"-5", "0", "1000000000000000"}) {
        SCOPED_TRACE(quantita);
        DDT d = documentoValido();
        d.quantita = QString::fromLatin1(quantita);
        const EsitoSalva e = salva(a.db(), d, 1);
        EXPECT_FALSE(e.salvato);
        // The store and the check must give the same text. The next line rules out that they agree
        // just because both are empty.
        EXPECT_EQ(e.messaggio, controllaQuantita(d));
        EXPECT_FALSE(e.messaggio.isEmpty());
    }
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM DDTScaricoAcqueReflue").toInt(), 0);
    EXPECT_EQ(proponi(a.db(), false, {}, Oggi, {}).ddt.nddt, "1");
}

// Both quantities are stored rounded once to hundredths of a hectolitre; a quantity that
// rounds to nothing is refused before a number is taken.
TEST(SalvaDDTAcque, QuantitaArrotondataUnaVoltaNelSalvataggio)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    // The third decimal decides: 1,23456789 becomes 1.23. 2,125 lies exactly halfway and goes to
    // 2.12, the even neighbour, not to 2.13. 0,004 rounds to 0 and is refused although the typed
    // number is above zero.
    const struct
    {
        const char *digitata;
        double attesa; // 0: refused
    } casi[] = {{"1,23456789", 1.23}, {"2,125", 2.12}, {"0,0000001", 0}, {"0,004", 0}};
    // Goes up just after a successful save, so the document always carries the number the store
    // would propose next.
    qint32 proposto = 1;
    for (const auto &c : casi) {
        SCOPED_TRACE(c.digitata);
        DDT d = documentoValido();
        d.nddt = QString::number(proposto);
        d.quantita = QString::fromUtf8(c.digitata);
        // The applied quantity gets the same text, so that one expected value serves for both
        // columns.
        d.quantitaApplicata = d.quantita;
        const EsitoSalva e = salva(a.db(), d, proposto);
        // The expected 0 is a literal that marks a refusal, so comparing it exactly is sound.
        if (c.attesa == 0) {
            EXPECT_FALSE(e.salvato);
            EXPECT_EQ(e.messaggio, controllaQuantita(d));
            EXPECT_FALSE(e.messaggio.isEmpty());
            continue;
        }
        ASSERT_TRUE(e.salvato) << e.messaggio.toStdString();
        ++proposto;
        auto st = a.db().query(QStringLiteral("SELECT Quantita, QUANTITAAPPLICATA FROM "
                                              "DDTScaricoAcqueReflue WHERE NDDT = ?"),
                               {e.numero});
        // The row is looked up by the number the save returned. The test stops if it is not there,
        // since the values below need it.
        ASSERT_TRUE(st.next());
        EXPECT_DOUBLE_EQ(st.value(0).toDouble(), c.attesa);
        EXPECT_DOUBLE_EQ(st.value(1).toDouble(), c.attesa);
    }
    // Two of the four quantities were accepted; the refused ones left no row.
    EXPECT_EQ(a.db().scalar("SELECT COUNT(*) FROM DDTScaricoAcqueReflue").toInt(), 2);
}

TEST(RecordDDTAcque, MittenteEDestinatarioPerTipo)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    // The mill's own data, printed as sender when water leaves the first tank.
    a.db().execute("UPDATE InfoFrantoio SET RagioneSociale = 'FRANTOIO', Indirizzo = 'VIA OLIO', "
                   "Cap = '06100', Sede = 'PERUGIA', Prov = 'PG', CF = 'CFF', PIVA = 'PIF'");
    a.parametro("StoccaggioDenominazione", "VASCA SRL");
    a.parametro("StoccaggioIndirizzo", "VIA VASCA");
    a.parametro("StoccaggioLocalita", "TODI");
    a.parametro("StoccaggioPIVA", "PIV");
    // The two flags choose the parties, and the lists hold the five printed lines of each. The
    // series is the stored setting, and the last field is how it must appear on the document.
    struct Caso
    {
        const char *nome;
        bool scarico, invio;
        const char *serie;
        QStringList mittente, destinatario;
        const char *serieDoc;
    };
    // The mill sends from the first tank and the storage company from its own; a transfer has the
    // storage company as recipient. The same VAT number is printed with its label for a sender and
    // bare for a recipient. A line with no data stays empty at the end, so there are five in every
    // case.
    const Caso casi[] = {
        {"spandimento dalla prima raccolta",
         false,
         false,
         "",
         {"FRANTOIO", "VIA OLIO", "06100 PERUGIA PG", "Codice Fiscale: CFF", "Partita I.V.A.: PIF"},
         {"ROSSI", "VIA ROMA 1", "00100 ROMA RM", "CF1", "PIVA1"},
         ""},
        {"trasferimento nello stoccaggio",
         false,
         true,
         "AR",
         {"FRANTOIO", "VIA OLIO", "06100 PERUGIA PG", "Codice Fiscale: CFF", "Partita I.V.A.: PIF"},
         {"VASCA SRL", "VIA VASCA", "TODI", "PIV", ""},
         "/AR"},
        {"spandimento dallo stoccaggio",
         true,
         false,
         "",
         {"VASCA SRL", "VIA VASCA", "TODI", "Partita I.V.A.: PIV", ""},
         {"ROSSI", "VIA ROMA 1", "00100 ROMA RM", "CF1", "PIVA1"},
         ""},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.nome);
        // Set again in each case, because the archive is shared by the three and would keep "AR"
        // from the second. A series is printed after a slash, as "/AR"; an empty one gives no
        // slash.
        a.parametro("Serie_DDTSCARICOACQUA", c.serie);
        DDT d = documentoValido();
        d.scaricoStoccaggio = c.scarico;
        d.invioVascaStoccaggio = c.invio;
        const DocumentoStampa doc = recordDDT(a.db(), d);
        EXPECT_EQ(QStringList({doc.Mittente_Riga1, doc.Mittente_Riga2, doc.Mittente_Riga3,
                               doc.Mittente_Riga4, doc.Mittente_Riga5}),
                  c.mittente);
        EXPECT_EQ(
            QStringList({doc.Destinatario_Riga1, doc.Destinatario_Riga2, doc.Destinatario_Riga3,
                         doc.Destinatario_Riga4, doc.Destinatario_Riga5}),
            c.destinatario);
        EXPECT_EQ(doc.SERIEDOC, c.serieDoc);
        EXPECT_EQ(doc.NDOC, "1");
        // The goods row is read at index 1, and its quantity is printed as typed, in hectolitres.
        EXPECT_EQ(doc.Quantita[1], "60");
    }
}

} // namespace
