// The transport forms T1 and T2, byte for byte.
#include "ArchivioAcque.h"
#include "support/Golden.h"

#include "wastewater/SchedaTrasporto.h"

#include <gtest/gtest.h>

using namespace SchedaTrasporto;

namespace {

// Checks the transport form from the choice of model to the printed bytes. A complete set of data
// from base() is altered by each case and laid out by righe; the lines are then joined here into
// Latin-1 text with CR LF endings and compared with a stored file. The reading of the parties from
// the archive is tested apart, through leggi and its flags for a missing customer or carrier.
QByteArray testo(const QStringList &righe)
{
    QByteArray b;
    for (const QString &r : righe)
        b += r.toLatin1() + "\r\n";
    return b;
}

// As it stands this is a T2: carried by the sender, with both storage flags off. Cases that need a
// T1 change one of these.
DatiScheda base()
{
    DatiScheda d;
    d.ddt.nddt = QStringLiteral("12");
    d.ddt.data = QStringLiteral("20/11/2016");
    d.ddt.destinazioneMerci = QStringLiteral("SPANDIMENTO AGRONOMICO");
    d.ddt.quantita = QStringLiteral("125");
    d.ddt.quantitaApplicata = QStringLiteral("12,5");
    d.ddt.dataSpandimento = QStringLiteral("21/11/2016");
    d.ddt.estremiComunicazione = QStringLiteral("PROT. 45/2016");
    d.ddt.mezzoTrasporto = QStringLiteral("AUTOBOTTE");
    d.ddt.targa = QStringLiteral("AB123CD");
    d.ddt.trasporto = QStringLiteral("MITTENTE");
    d.terreno = QStringLiteral("ROMA - PRATI");
    d.foglio = QStringLiteral("12");
    d.particella = QStringLiteral("345");
    d.subParticella = QStringLiteral("6");
    d.superficie = QStringLiteral("2,5");
    d.frantoio = {QStringLiteral("FRANTOIO SOCIALE"), QStringLiteral("VIA DELL'OLIO 3"),
                  QStringLiteral("06100"), QStringLiteral("PERUGIA"), QStringLiteral("PG")};
    // Postal code and province are left empty, so the form is also laid out for an incomplete
    // address.
    d.stoccaggio = {QStringLiteral("STOCCAGGI SRL"),
                    QStringLiteral("VIA VASCA 9"),
                    {},
                    QStringLiteral("TODI"),
                    {}};
    // A name of 50 characters tries the layout with a long value.
    d.destinatario = {QString(50, QLatin1Char('R')), QStringLiteral("VIA ROMA 1"),
                      QStringLiteral("00100"), QStringLiteral("ROMA"), QStringLiteral("RM")};
    return d;
}

// T2 needs the sender or the recipient as carrier and no storage involved. Either storage flag is
// enough for T1, even when the sender carries the water.
TEST(SchedaTrasportoAcque, Modello)
{
    EXPECT_EQ(modello("MITTENTE", false, false), Modello::T2);
    EXPECT_EQ(modello("DESTINATARIO", false, false), Modello::T2);
    EXPECT_EQ(modello("VETTORE", false, false), Modello::T1);
    EXPECT_EQ(modello("MITTENTE", true, false), Modello::T1);
    EXPECT_EQ(modello("MITTENTE", false, true), Modello::T1);
}

TEST(SchedaTrasportoAcque, Golden)
{
    struct Caso
    {
        const char *file;
        std::function<void(DatiScheda &)> cambia;
        int righe;
        // Set only where a line may run past column 81; in the other cases such a line is an
        // error.
        bool traboccante = false;
    };
    // T2 has 60 lines and T1 has 64, whether or not t1Completa is set. The long spreading date in
    // the first case is there to push the closing bar onto its own line.
    const Caso casi[] = {
        {"t2_mittente.txt",
         [](DatiScheda &d) {
             d.ddt.dataSpandimento =
                 "21/11/2016 ore 10 e 30 del mattino, giorno di pioggia leggera";
         },
         60, true},
        {"t1_vettore.txt",
         [](DatiScheda &d) {
             d.ddt.trasporto = "VETTORE";
             d.ddt.vettore = "TRASPORTI BIANCHI";
             d.vettore = {"TRASPORTI BIANCHI", "VIA CAMION 2", "05100", "TERNI", "TR"};
         },
         64},
        {"t1_verso_stoccaggio.txt", [](DatiScheda &d) { d.ddt.invioVascaStoccaggio = true; }, 64},
        {"t1_verso_stoccaggio_completa.txt",
         [](DatiScheda &d) {
             d.ddt.invioVascaStoccaggio = true;
             d.t1Completa = true;
         },
         64},
        {"t1_da_stoccaggio.txt",
         [](DatiScheda &d) {
             d.ddt.scaricoStoccaggio = true;
             d.ddt.quantita = "";
         },
         64},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(c.file);
        // A fresh copy each time, so that one case's changes do not carry over into the next.
        DatiScheda d = base();
        c.cambia(d);
        const QStringList r = righe(d);
        EXPECT_EQ(r.size(), c.righe);
        // Cut values end at column 80; an uncut one that reaches column 81 pushes the closing
        // bar to column 81 of a line of its own.
        for (int i = 0; i < r.size(); ++i) {
            if (r[i].size() > 81) {
                EXPECT_TRUE(c.traboccante) << r[i].toStdString();
                // The bar's line must exist before it is read: an overflow on the last line would
                // otherwise index past the end.
                ASSERT_LT(i + 1, r.size());
                EXPECT_EQ(r[i + 1], QString(80, QLatin1Char(' ')) + QStringLiteral("|"));
            }
        }
        // The line checks above tell where a layout went wrong; this one pins every byte.
        confrontaGolden(QStringLiteral("wastewater/golden/") + QString::fromLatin1(c.file),
                        testo(r));
    }
}

// The same document is altered step by step, so each check builds on the changes before it.
TEST(SchedaTrasportoAcque, LetturaDelleParti)
{
    ArchivioAcque a;
    a.cliente(5, "ROSSI");
    // The document names its carrier by business name and not by code, so BIANCHI must match this
    // row for TERNI to be found.
    a.db().execute("INSERT INTO Vettori (Codice, RagioneS, Indirizzo, Cap, Citta, Prov) VALUES "
                   "(1, 'BIANCHI', 'VIA C', '05100', 'TERNI', 'TR')");
    DDTAcqueReflue::DDT d;
    d.codice = "5";
    d.trasporto = "VETTORE";
    d.vettore = "BIANCHI";
    Lettura l = leggi(a.db(), d, false, std::nullopt);
    EXPECT_FALSE(l.clienteMancante);
    EXPECT_FALSE(l.vettoreMancante);
    EXPECT_EQ(l.dati.destinatario.nome, "ROSSI");
    EXPECT_EQ(l.dati.vettore.citta, "TERNI");
    // With VETTORE still set, an empty name counts as a missing carrier.
    d.vettore = "";
    l = leggi(a.db(), d, false, std::nullopt);
    EXPECT_TRUE(l.vettoreMancante);
    d.codice = "6";
    EXPECT_TRUE(leggi(a.db(), d, false, std::nullopt).clienteMancante);
    // Customer 6 is still absent, but water sent to the storage tank does not need one, so the
    // flag is no longer raised.
    d.invioVascaStoccaggio = true;
    EXPECT_FALSE(leggi(a.db(), d, false, std::nullopt).clienteMancante);
}

} // namespace
