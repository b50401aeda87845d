/*
 * Turns the pomace transport documents of a range of dates into a register and sends it to a
 * printer, a preview or the graphic register tool. stampa leads the run: Controllo judges the
 * typed dates, costruisci reads the documents into a Registro, intestazione gathers the heading,
 * and both output forms are built from those two values. The text from testo is written to the
 * print file first, whatever the print type; scriviConsegna comes in afterwards, for a graphic
 * print. The figures are therefore read from the archive once, and both forms show the same
 * entries.
 */
#include "pomace/RegistroSansa.h"

#include "consegna/DatiStampa.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "invoicing/LettureFattura.h"
#include "printing/ComposizioneTesto.h"
#include "printing/ConsegnaGrafica.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/Uscita.h"

namespace RegistroSansa {

namespace {

// The first ten characters are tried as year-month-day, so "2023-11-05 00:00:00" gives 5 November
// 2023 and the time is dropped. A text in another form falls back to Qt's own conversion; when
// that fails too the date is invalid, and its day() is 0.
QDate dataDi(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : v.toDate();
}

QString testoDi(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// Both dates have to pass the season check before they are compared, so the comparison works on
// dates already accepted. Equal dates pass, which allows a register of one day.
QString Controllo(const QString &dal, const QString &al, const ContestoParametri &p)
{
    if (!FUNZIONI::DataInCampagna(dal, p))
        return QStringLiteral("Data Iniziale non valida!");
    if (!FUNZIONI::DataInCampagna(al, p))
        return QStringLiteral("Data Finale non Valida!");
    if (Formato::leggiData(al) < Formato::leggiData(dal))
        return QStringLiteral("Data Iniziale Maggiore di quella Finale!");
    return {};
}

Registro costruisci(db::Database &db, const QDate &dal, const QDate &al)
{
    Registro r;
    // IdSansificio points into one of two registries, chosen by the reason: Sansifici for CS,
    // Clienti Esterni for CE and AU. The reason stands in the join conditions and not in WHERE, so
    // a document with no registry row still comes out, with null addressee columns. Grouping by
    // rowid keeps one row per document even if a code matches several registry rows; otherwise its
    // kilograms would be added more than once. The upper bound is the day after `al`, excluded: up
    // to 30 November means before 1 December, which keeps a last-day document stored with a time.
    db::Statement st = db.query(
        QStringLiteral(
            "SELECT d.Data, d.NDDT, d.CausaleScarico, d.Causale, d.Quantita, "
            "d.QuantitaAccertata, COALESCE(d.NBolletta, 0), "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.RagioneS ELSE c.RagioneS END, "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.Indirizzo ELSE c.Indirizzo END, "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.Citta ELSE c.Citta END, "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.Prov ELSE c.Prov END, "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.PIVA ELSE c.PIVA END, "
            "CASE WHEN d.CausaleScarico = 'CS' THEN s.Codice ELSE c.Codice END "
            "FROM DDTScaricoSansa d "
            "LEFT JOIN Sansifici s ON d.CausaleScarico = 'CS' AND s.Codice = d.IdSansificio "
            "LEFT JOIN \"Clienti Esterni\" c ON d.CausaleScarico <> 'CS' AND c.Codice = "
            "d.IdSansificio "
            "WHERE d.CausaleScarico IN ('CS', 'CE', 'AU') AND d.Data >= ? AND d.Data < ? "
            "GROUP BY d.rowid ORDER BY d.Data, d.NDDT"),
        {dal, al.addDays(1)});
    while (st.next()) {
        Voce v;
        v.giorno = dataDi(st.value(0)).day();
        v.rifDoc = st.value(1).toLongLong();
        v.causale = testoDi(st.value(2));
        // Column 12 is the registry's own code, so null means the join found no row. The addressee
        // fields then stay empty, and riga1 does not become a lone space.
        if (!st.value(12).isNull()) {
            v.riga1 = testoDi(st.value(7)) + QLatin1Char(' ') + testoDi(st.value(8));
            v.comune = testoDi(st.value(9));
            v.prov = testoDi(st.value(10));
            v.piva = testoDi(st.value(11));
        }
        // Added outside the block above, so an AU document without a registry row still shows its
        // reason: riga1 is then just " - " and the reason.
        if (v.causale == QLatin1String("AU"))
            v.riga1 += QStringLiteral(" - ") + testoDi(st.value(3));
        const double accertata = st.value(5).toDouble();
        // A verified weight of 0 or NULL gives way to the declared quantity: 0 verified and 1200
        // declared count 1200, while 1180 verified and 1200 declared count 1180. The return ticket
        // plays no part in this choice.
        v.quantita = accertata != 0 ? accertata : st.value(4).toDouble();
        // The query has turned a NULL ticket into 0, so both count as missing. One such document
        // is enough to make stampa ask its question.
        if (st.value(6).toDouble() == 0)
            r.senzaBolletta = true;
        // Rounding at each addition can differ from rounding the final sum: 100.4 and 100.4 give
        // 100, then 200, while 200.8 rounded once would be 201. The entry itself keeps its
        // decimals.
        r.totale = Formato::arrotonda(r.totale + v.quantita, 0);
        r.voci.push_back(std::move(v));
    }
    return r;
}

// Just the first date is kept, because the table is headed by one year and one month: a range from
// 5 November to 10 December is headed November.
Intestazione intestazione(db::Database &db, const ContestoParametri &p, const QDate &dal)
{
    return {FUNZIONI::TestoNonNullo(p.valore(QStringLiteral("CampagnaOlearia"))),
            InfoFrantoio::leggi(db), dal};
}

// Cells are placed by absolute column, with the vertical bars at 3, 15, 29, 41, 142 and 170. An
// entry takes five lines and a closing rule. The same columns are repeated in the rules, the bars
// and the cell texts, so moving a cell means changing them together.
QStringList testo(const Registro &r, const Intestazione &i)
{
    using Stampa::Barra;
    Stampa::FoglioTesto f;
    auto barre = [&](std::initializer_list<int> colonne) {
        for (int c : colonne)
            f.vai(c) << Barra;
    };
    f.controllo(QString(QChar(18)));
    f.vai(72) << QStringLiteral("REGISTRO DI SCARICO DELLA SANSA");
    f.fine();
    f.vai(75) << QStringLiteral("(ART.9 REG. CE n.2366/98)");
    f.fine();
    f.vai(79) << QStringLiteral("Campagna  ") + i.campagna;
    f.fine();
    f.vuota();
    f.vuota();
    const FatturaMolitura::Frantoio &m = i.frantoio;
    // The number field at column 123 of this line is left blank.
    f.vai(3) << QStringLiteral("FRANTOIO OLEARIO ") + m.ragioneSociale + QStringLiteral(" - ") +
                    m.indirizzo + QStringLiteral(" - ") + m.sede + QStringLiteral(" - P.IVA ") +
                    m.piva;
    f.fine();
    f.vuota();
    f.vai(3) << QStringLiteral("ANNO : ") + QString::number(i.dal.year());
    f.fine();
    f.vai(3) << QStringLiteral("MESE : ") + FUNZIONI::NomeMese(i.dal.month());
    f.fine();
    f.controllo(QString(QChar(15)));
    f.regola({3, 15, 29, 41, 142, 170});
    f.vai(3) << QStringLiteral("|  GIORNO");
    f.vai(15) << QStringLiteral("| RIFERIMENTO");
    f.vai(29) << QStringLiteral("|  CAUSALE");
    f.vai(41) << Barra;
    f.vai(80) << QStringLiteral("SOGGETTO DESTINATARIO");
    f.vai(142) << QStringLiteral("|    QUANTITA' DI SANSA");
    f.vai(170) << Barra;
    f.fine();
    f.vai(3) << Barra;
    f.vai(15) << QStringLiteral("|  DOCUMENTO");
    f.vai(29) << Barra;
    f.vai(41) << Barra;
    f.vai(142) << QStringLiteral("|    USCITA O UTILIZZATA");
    f.vai(170) << Barra;
    f.fine();
    f.regola({3, 15, 29, 41, 142, 170});
    for (const Voce &v : r.voci) {
        barre({3, 15, 29});
        f.vai(41) << QStringLiteral("| Denominazione, indirizzo");
        barre({142, 170});
        f.fine();
        barre({3, 15, 29});
        f.vai(41) << QStringLiteral("| ") + v.riga1;
        barre({142, 170});
        f.fine();
        f.vai(3) << QStringLiteral("|    ") + QString::number(v.giorno);
        f.vai(15) << QStringLiteral("| DDT n. ") + QString::number(v.rifDoc) + QLatin1Char(' ');
        f.vai(29) << QStringLiteral("|     ") + v.causale;
        // This rule splits the addressee cell halfway down the entry: "+" at 41, 72 dashes up to
        // 113, "+" at 114, 27 dashes up to 141, "+" at 142. The quantity then starts at 143, right
        // after the last sign.
        f.vai(41) << QStringLiteral("+") + QString(72, QLatin1Char('-')) + QStringLiteral("+") +
                         QString(27, QLatin1Char('-')) + QStringLiteral("+");
        f.vai(143) << Stampa::R(25, Formato::testoNumero(v.quantita));
        f.vai(170) << Barra;
        f.fine();
        barre({3, 15, 29});
        f.vai(41) << QStringLiteral("| Comune");
        f.vai(107) << QStringLiteral("Prov");
        f.vai(114) << QStringLiteral("| partita iva/cod.fisc.");
        barre({142, 170});
        f.fine();
        barre({3, 15, 29});
        f.vai(41) << QStringLiteral("| ") + v.comune;
        f.vai(107) << v.prov;
        f.vai(114) << QStringLiteral("| ") + v.piva;
        barre({142, 170});
        f.fine();
        // Column 114 is added to the table's usual columns, to close the tax number cell opened in
        // the two lines above.
        f.regola({3, 15, 29, 41, 114, 142, 170});
    }
    f.vai(142) << QStringLiteral("|Totale di mese");
    f.vai(170) << Barra;
    f.fine();
    f.vai(142) << QStringLiteral("|Kg.");
    f.vai(170) << Barra;
    f.fine();
    f.vai(142) << Barra + Stampa::R(26, Formato::testoNumero(r.totale));
    f.vai(170) << Barra;
    f.fine();
    f.vai(142) << QStringLiteral("+") + QString(27, QLatin1Char('-')) + QStringLiteral("+");
    f.fine();
    // Character 12 is the ASCII form feed, which ends the sheet after the total.
    f.controllo(QString(QChar(12)));
    return f.righe();
}

void scriviConsegna(db::Database &dati, const Registro &r, const Intestazione &i)
{
    dati.execute(QStringLiteral("DELETE FROM RegistroScaricoSansa"));
    dati.execute(QStringLiteral("DELETE FROM InfoFrantOio"));
    const FatturaMolitura::Frantoio &m = i.frantoio;
    DatiStampa::Inserisci(dati, QStringLiteral("InfoFrantOio"),
                          {{QStringLiteral("RagioneS"), m.ragioneSociale},
                           {QStringLiteral("Indirizzo"), m.indirizzo},
                           {QStringLiteral("Citta"), m.sede},
                           {QStringLiteral("Prov"), m.prov},
                           {QStringLiteral("Cap"), m.cap},
                           {QStringLiteral("PIVA"), m.piva}});
    // Rows go in with the order of r.voci. The total, the season and the starting date are not
    // handed over.
    for (const Voce &v : r.voci)
        DatiStampa::Inserisci(dati, QStringLiteral("RegistroScaricoSansa"),
                              {{QStringLiteral("Giorno"), v.giorno},
                               {QStringLiteral("RiferimentoDoc"), v.rifDoc},
                               {QStringLiteral("Causale"), v.causale},
                               {QStringLiteral("Denominazione_Indirizzo"), v.riga1},
                               {QStringLiteral("Comune"), v.comune},
                               {QStringLiteral("Prov"), v.prov},
                               {QStringLiteral("PIVA_CF"), v.piva},
                               {QStringLiteral("Quantita"), v.quantita}});
}

bool stampa(db::Database &db, const ContestoParametri &parametri, Messaggi &messaggi,
            const QString &testoDal, const QString &testoAl, bool anteprima)
{
    if (const QString errore = Controllo(testoDal, testoAl, parametri); !errore.isEmpty()) {
        messaggi.informazione(errore);
        return false;
    }
    const QDate dal = Formato::leggiData(testoDal);
    const Registro r = costruisci(db, dal, Formato::leggiData(testoAl));
    if (r.voci.empty()) {
        messaggi.informazione(QStringLiteral("Nessun movimento da stampare!"));
        return false;
    }
    // Asked before anything is written, so a No leaves no print file behind. The empty register
    // was dealt with above, so the question concerns documents that will really be printed.
    if (r.senzaBolletta &&
        !messaggi.domanda(QStringLiteral("Attenzione per alcuni ddt di scarico non è stata "
                                         "registrata la bolletta di ritorno, per la stampa del "
                                         "registro verra utilizzata la quantità registrata in "
                                         "uscita con il ddt. Continuare ?"),
                          QStringLiteral("Torchivar"), Messaggi::Icona::Esclamazione))
        return false;
    const Intestazione i = intestazione(db, parametri, dal);
    Stampa::ImpostazioniStampa base = Stampa::ImpostazioniCorrenti();
    base.DimensioneFont = QStringLiteral("7,50");
    base.OrientamentoStampa = QStringLiteral("O");
    Stampa::ImpostazioniStampa imp =
        Stampa::ImpostaStampa(QStringLiteral("CAT2:REGISTRO_SCARICO_SANSA"), base,
                              Stampa::ImpostazioniCorrenti().StampanteCorrente);
    // Set after the settings of the print code are loaded, since preview or print is the caller's
    // choice for this run.
    imp.ModoAnteprima = anteprima;
    if (!Stampa::ScriviFileStampa(testo(r, i), imp))
        return false;
    if (imp.TipoStampa != QLatin1String("GRAFICA"))
        return Stampa::InviaStampa(imp);
    // The callback receives the hand-over's own database as `dati`, not the archive `db`. It
    // captures the local r and i by reference, so it has to run before this function returns.
    return Stampa::ConsegnaStampaGrafica(Stampa::ProgrammaRegistri, QStringLiteral("RegSansa.frf"),
                                         imp,
                                         [&](db::Database &dati) { scriviConsegna(dati, r, i); });
}

} // namespace RegistroSansa
