/*
 * Gathers the parties of a waste-water document from the archive and lays them out as the lines of
 * its transport form. The two halves meet in DatiScheda: leggi fills it and reports a missing
 * customer or carrier, and righe turns it into text without touching the database. The caller has
 * to look at the flags of leggi before printing, because righe prints whatever it is given, blanks
 * included. Both layouts are drawn through Modulo, which holds the column positions, so a change
 * of width belongs there and in taglia together.
 */
#include "wastewater/SchedaTrasporto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "printing/ComposizioneTesto.h"

namespace SchedaTrasporto {

// Either storage flag is enough for T1, whatever the transport says; T2 is left for documents with
// both flags off and a transport other than "VETTORE". The comparison ignores case and outer
// blanks, so " vettore " also gives T1.
Modello modello(const QString &trasporto, bool invioVascaStoccaggio, bool scaricoStoccaggio)
{
    if (trasporto.trimmed().compare(QLatin1String("VETTORE"), Qt::CaseInsensitive) == 0 ||
        invioVascaStoccaggio || scaricoStoccaggio)
        return Modello::T1;
    return Modello::T2;
}

namespace {

using Stampa::FoglioTesto;

// The value cell runs from column 39 up to the bar at column 81, that is 81 - 39 = 42 characters.
// A longer text would run into the closing bar. Values passed to riga without this cut, such as
// dates and parcel data, have to fit by themselves.
QString taglia(const QString &t)
{
    return t.left(42);
}

// A quantity in hectolitres as cubic metres, in the plain number form: a blank (or the minus),
// the digits, a blank.
QString metriCubi(const QString &ettolitri)
{
    // Ten hectolitres make one cubic metre: a typed quantity of 250 is printed as 25.
    const double v = FUNZIONI::ValoreNumerico(QVariant(ettolitri)) / 10.0;
    const QString t = Formato::testoNumero(v);
    // The leading blank stands where a minus would be, so positive and negative figures start
    // their digits in the same column.
    return (t.startsWith(QLatin1Char('-')) ? t : QStringLiteral(" ") + t) + QStringLiteral(" ");
}

// Draws the boxed table one line at a time into a FoglioTesto. Each call ends its own line, so the
// order of the calls is the order of the printed lines, and adding or dropping one changes the
// length of the form.
class Modulo
{
public:
    void bordo()
    {
        // One plus, 78 dashes and one plus fill columns 2 to 81, so the corners fall on the bars
        // that titolo and riga put at 2 and 81.
        f.vai(2) << QStringLiteral("+") + QString(78, QLatin1Char('-')) + QStringLiteral("+");
        f.fine();
    }
    void titolo(const QString &t)
    {
        f.vai(2) << Stampa::Barra << t;
        f.vai(81) << Stampa::Barra;
        f.fine();
    }
    // Prints one label and value row. Without a value the cell stays blank but keeps its bars,
    // which is how signature rows and continuation labels are made. The label has the 35 columns
    // from 3 to 37 before the middle bar.
    void riga(const QString &etichetta, const std::optional<QString> &valore = std::nullopt)
    {
        f.vai(2) << Stampa::Barra << etichetta;
        f.vai(38) << Stampa::Barra;
        if (valore)
            f.vai(39) << *valore;
        f.vai(81) << Stampa::Barra;
        f.fine();
    }
    void testa(const QString &t)
    {
        f.vai(2) << t;
        f.fine();
    }
    void vuota() { f.vuota(); }
    QStringList righe() const { return f.righe(); }

private:
    FoglioTesto f;
};

QString comune(const Soggetto &s)
{
    return s.cap + QLatin1Char(' ') + s.citta + QLatin1Char(' ') + s.prov;
}

// Prints the T1 form. The two storage flags choose the parties: water leaving the storage tank has
// the tank's holder as sender instead of the mill, and water going into it has that holder as
// receiver instead of the customer. The receiver chosen here is used in both section 2 and section
// 3.
void t1(Modulo &m, const DatiScheda &d)
{
    const auto &ddt = d.ddt;
    const bool daStoccaggio = ddt.scaricoStoccaggio;
    const bool versoStoccaggio = ddt.invioVascaStoccaggio;
    const bool conVettore = !ddt.vettore.trimmed().isEmpty();
    // Leaves the carrier's cells blank when the document names no carrier. Without this the town
    // row would still print its separator " - " between empty texts.
    const auto vettore = [&](const QString &v) -> std::optional<QString> {
        if (!conVettore)
            return std::nullopt;
        return taglia(v);
    };
    const Soggetto &mittente = daStoccaggio ? d.stoccaggio : d.frantoio;
    const Soggetto &titolare = versoStoccaggio ? d.stoccaggio : d.destinatario;

    m.testa(QStringLiteral("MODELLO T1"));
    m.testa(QStringLiteral("Scheda trasporto N. ") + ddt.nddt + QStringLiteral(" del ") + ddt.data);

    m.bordo();
    m.titolo(QStringLiteral("SEZIONE 1"));
    m.bordo();
    m.riga(QStringLiteral("1.1 Denominazione/Ragione Sociale "), taglia(mittente.nome));
    m.riga(QStringLiteral("    frantoio/Tit.Cont.Stoccaggio"));
    m.bordo();
    m.riga(QStringLiteral("1.2 Sede frantoio - Indirizzo"), taglia(mittente.indirizzo));
    // The storage tank has only a place, with no postcode or province, so its town is printed
    // alone; comune would surround it with blanks.
    m.riga(QStringLiteral("    Comune"),
           taglia(daStoccaggio ? d.stoccaggio.citta : comune(d.frantoio)));
    m.bordo();
    m.riga(QStringLiteral("1.3 Nominativo del trasportatore"), vettore(d.vettore.nome));
    m.bordo();
    m.riga(QStringLiteral("1.4 Destinati a"), taglia(ddt.destinazioneMerci));
    m.bordo();
    m.riga(QStringLiteral("1.5 Quantita'(m3)"), metriCubi(ddt.quantita));
    m.bordo();
    m.riga(QStringLiteral("1.6 Estremi della comunicazione"), taglia(ddt.estremiComunicazione));
    m.bordo();
    m.riga(QStringLiteral("1.7 Firma del Legale Rappr.Frant."));
    m.riga(QStringLiteral("    Titolare sito di spandimento"));
    m.bordo();
    m.riga(QStringLiteral("1.8 Firma del Trasportatore"));
    m.bordo();

    m.titolo(QStringLiteral("SEZIONE 2"));
    m.bordo();
    m.riga(QStringLiteral("2.1 Denominazione/Ragione Trasp."), vettore(d.vettore.nome));
    m.bordo();
    m.riga(QStringLiteral("2.2 Sede - Indirizzo"), vettore(d.vettore.indirizzo));
    m.riga(QStringLiteral("    Comune"),
           vettore(d.vettore.cap + QStringLiteral(" - ") + d.vettore.citta + QLatin1Char(' ') +
                   d.vettore.prov));
    m.bordo();
    m.riga(QStringLiteral("2.3 Mezzo di Trasporto"), taglia(ddt.mezzoTrasporto));
    m.bordo();
    m.riga(QStringLiteral("2.4 Titolare Sito Spandimento/"), taglia(titolare.nome));
    m.riga(QStringLiteral("    contenitore stoccaggio"));
    m.bordo();
    m.riga(QStringLiteral("2.5 Data"), ddt.data);
    m.bordo();
    m.riga(QStringLiteral("2.6 Quantita' consegnata (m3)"), metriCubi(ddt.quantita));
    m.bordo();
    m.riga(QStringLiteral("2.7 Firma Ricevente"));
    m.bordo();

    // The spreading rows stay empty for the storage tank unless the complete form is asked.
    const bool spandimento = !versoStoccaggio || d.t1Completa;
    // Blanks a whole spreading cell, including fixed parts such as "Fog: " and the figure
    // metriCubi makes from an empty quantity, so that the rows can be filled in by hand.
    const auto s = [&](const QString &v) -> std::optional<QString> {
        if (!spandimento)
            return std::nullopt;
        return v;
    };
    m.titolo(QStringLiteral("SEZIONE 3"));
    m.bordo();
    m.riga(QStringLiteral("3.1 Denominazione/Rag.Soc Titolare"), taglia(titolare.nome));
    m.riga(QStringLiteral("    sito spandimento/cont.stoccagg."));
    m.bordo();
    m.riga(QStringLiteral("3.2 Sede - Indirizzo"), taglia(titolare.indirizzo));
    m.riga(QStringLiteral("    Comune"),
           taglia(versoStoccaggio ? d.stoccaggio.citta : comune(d.destinatario)));
    m.bordo();
    m.riga(QStringLiteral("3.3 Data di stoccaggio"), ddt.data);
    m.bordo();
    m.riga(QStringLiteral("3.4 Data di spandimento"), s(ddt.dataSpandimento));
    m.bordo();
    m.riga(QStringLiteral("3.5 Quantita' applicata (m3)"), s(metriCubi(ddt.quantitaApplicata)));
    m.bordo();
    m.riga(QStringLiteral("3.6 Identificazione dei terreni"), s(d.terreno));
    m.riga(QStringLiteral("    ove avviene lo spandimento"),
           s(QStringLiteral("Fog: ") + d.foglio + QStringLiteral(" P.lla: ") + d.particella +
             QStringLiteral(" Sub: ") + d.subParticella));
    m.bordo();
    m.riga(QStringLiteral("3.7 Sup. sito spandimento"), s(d.superficie));
    m.bordo();
    m.riga(QStringLiteral("3.8 Firma titolare contenitore "));
    m.riga(QStringLiteral("    stoccaggio/sito spandimento"));
    m.bordo();
}

// Prints the T2 form. The mill is always the sender and the customer always the holder of the
// site: no storage flag is looked at, because righe comes here only when modello found both of
// them off.
void t2(Modulo &m, const DatiScheda &d)
{
    const auto &ddt = d.ddt;
    m.testa(QStringLiteral("MODELLO T2"));
    m.vuota();
    m.testa(QStringLiteral("Scheda trasporto N. ") + ddt.nddt + QStringLiteral(" del ") + ddt.data);
    m.vuota();

    m.bordo();
    m.titolo(QStringLiteral("SEZIONE 1"));
    m.bordo();
    m.riga(QStringLiteral("1.1 Denominazione o Ragione "), taglia(d.frantoio.nome));
    m.riga(QStringLiteral("    sociale del frantoio"));
    m.bordo();
    m.riga(QStringLiteral("1.2 Sede frantoio - Indirizzo"), taglia(d.frantoio.indirizzo));
    m.riga(QStringLiteral("    Comune"),
           taglia(d.frantoio.cap + QLatin1Char(' ') + d.frantoio.citta));
    m.riga(QStringLiteral("    Provincia"), taglia(d.frantoio.prov));
    m.bordo();
    m.riga(QStringLiteral("1.3 Destinatario Finale"), taglia(ddt.destinazioneMerci));
    m.bordo();
    m.riga(QStringLiteral("1.4 Quantita'(m3)"), metriCubi(ddt.quantita));
    m.bordo();
    m.riga(QStringLiteral("1.5 Estremi della comunicazione"), taglia(ddt.estremiComunicazione));
    m.bordo();
    m.riga(QStringLiteral("1.6 Firma del Legale "));
    m.riga(QStringLiteral("    Rappresentante del Frantoio"));
    m.bordo();
    m.riga(QStringLiteral("1.7 Firma del Trasportatore"));
    m.riga(QString());
    m.bordo();
    m.riga(QStringLiteral("1.8 Mezzo di Trasporto - Tipo"), taglia(ddt.mezzoTrasporto));
    m.riga(QStringLiteral("    Targa"), ddt.targa);
    m.bordo();
    m.riga(QStringLiteral("1.9 Firma del ricevente (titolare"));
    m.riga(QStringLiteral("    del sito di spandimento)"));
    m.bordo();

    m.vuota();
    m.vuota();

    m.bordo();
    m.titolo(QStringLiteral("SEZIONE 2"));
    m.bordo();
    m.riga(QStringLiteral("2.1 Denominazione o Ragione "), taglia(d.destinatario.nome));
    m.riga(QStringLiteral("    sociale del titolare"));
    m.riga(QStringLiteral("    del sito di spandimento"));
    m.bordo();
    m.riga(QStringLiteral("2.2 Sede - Indirizzo"), taglia(d.destinatario.indirizzo));
    m.riga(QStringLiteral("    Comune"),
           taglia(d.destinatario.cap + QLatin1Char(' ') + d.destinatario.citta));
    m.riga(QStringLiteral("    Provincia"), taglia(d.destinatario.prov));
    m.bordo();
    m.riga(QStringLiteral("2.3 Data di Spandimento"), ddt.dataSpandimento);
    m.bordo();
    m.riga(QStringLiteral("2.4 Quantita' Applicata(m3)"), metriCubi(ddt.quantitaApplicata));
    m.bordo();
    m.riga(QStringLiteral("2.5 Identificazione Terreni"), d.terreno);
    m.riga(QStringLiteral("    ove avviene lo spandimento"),
           QStringLiteral("Fgl: ") + d.foglio + QStringLiteral(" Part: ") + d.particella);
    // The third line of the parcel has a label of blanks only, so that the subdivision stands
    // under the sheet and parcel numbers in the value cell.
    m.riga(QString(30, QLatin1Char(' ')), QStringLiteral("Sub:") + d.subParticella);
    m.bordo();
    m.riga(QStringLiteral("2.6 Superficie del sito"), d.superficie);
    m.riga(QStringLiteral("    di spandimento"));
    m.bordo();
    m.riga(QStringLiteral("2.7 Firma del titolare del "));
    m.riga(QStringLiteral("    sito di spandimento"));
    m.bordo();
}

QString testo(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v);
}

// Reads the first row of a query as a party. The columns are taken by position, so each query must
// select name, address, postcode, town and province in that order, with NULL in the place of a
// column its table lacks. No row gives nothing; a NULL column gives an empty text.
std::optional<Soggetto> soggetto(db::Database &db, const QString &sql, const QVariantList &params,
                                 bool conCitta)
{
    db::Statement st = db.query(sql, params);
    if (!st.next())
        return std::nullopt;
    Soggetto s;
    s.nome = testo(st.value(0));
    s.indirizzo = testo(st.value(1));
    s.cap = testo(st.value(2));
    s.citta = conCitta ? testo(st.value(3)) : QString();
    s.prov = testo(st.value(4));
    return s;
}

} // namespace

QStringList righe(const DatiScheda &dati)
{
    Modulo m;
    if (modello(dati.ddt.trasporto, dati.ddt.invioVascaStoccaggio, dati.ddt.scaricoStoccaggio) ==
        Modello::T1)
        t1(m, dati);
    else
        t2(m, dati);
    return m.righe();
}

// Fills the form's data from the window's document, which may not be stored yet, so the parcel and
// the document come as parameters and only the parties are read from the database. A party that is
// not found stays with empty texts.
Lettura leggi(db::Database &db, const DDTAcqueReflue::DDT &ddt, bool t1Completa,
              const std::optional<DDTAcqueReflue::DatiTerreno> &terreno)
{
    Lettura l;
    DatiScheda &d = l.dati;
    d.ddt = ddt;
    d.t1Completa = t1Completa;
    if (terreno) {
        d.terreno = terreno->descrizione;
        d.foglio = terreno->foglio;
        d.particella = terreno->particella;
        d.subParticella = terreno->subParticella;
        d.superficie = terreno->superficie;
    }
    if (const InfoFrantoio::Dati f = InfoFrantoio::leggi(db); f.trovato)
        d.frantoio = {f.ragioneSociale, f.indirizzo, f.cap, f.sede, f.prov};
    // The two NULLs hold the places of postcode and province, which the settings do not have for
    // the storage tank.
    if (const auto s =
            soggetto(db,
                     QStringLiteral("SELECT StoccaggioDenominazione, StoccaggioIndirizzo, "
                                    "NULL, StoccaggioLocalita, NULL FROM Parametri LIMIT 1"),
                     {}, true))
        d.stoccaggio = *s;
    // A transfer into the storage tank has the tank's holder as receiver, so no customer is looked
    // up and clienteMancante stays false.
    if (!ddt.invioVascaStoccaggio) {
        bool ok = false;
        const qint64 codice = ddt.codice.trimmed().toLongLong(&ok);
        // A code that is not a whole number skips the query and counts as a missing customer, the
        // same as a code no row has.
        const auto c = ok ? soggetto(db,
                                     QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov "
                                                    "FROM \"Clienti Esterni\" WHERE Codice = ?"),
                                     {codice}, true)
                          : std::nullopt;
        if (!c)
            l.clienteMancante = true;
        else
            d.destinatario = *c;
    }
    if (!ddt.vettore.trimmed().isEmpty())
        if (const auto v = soggetto(db,
                                    QStringLiteral("SELECT RagioneS, Indirizzo, Cap, Citta, Prov "
                                                   "FROM Vettori WHERE RagioneS = ? LIMIT 1"),
                                    {ddt.vettore}, true))
            d.vettore = *v;
    // Tests the name found rather than the one typed, so the flag covers both an empty carrier box
    // and a name that is not among the carriers.
    if (ddt.trasporto.trimmed().compare(QLatin1String("VETTORE"), Qt::CaseInsensitive) == 0 &&
        d.vettore.nome.isEmpty())
        l.vettoreMancante = true;
    return l;
}

} // namespace SchedaTrasporto
