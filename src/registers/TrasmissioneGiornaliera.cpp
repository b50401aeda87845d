/*
 * Turns one milling day's figures into a fixed-layout sheet and sends it to print. `stampa` chains
 * the steps: `leggi` converts the database values into ready text, `righe` sets that text beside
 * fixed labels, then the print module writes the file and sends it. None of these steps validates
 * the day, so it has to have passed `controllo` beforehand. `stampaMovimenti` is a separate path
 * that hands the same day to the movement list.
 */
#include "registers/TrasmissioneGiornaliera.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "printing/Uscita.h"
#include "registers/ElencoMovimenti.h"

namespace TrasmissioneGiornaliera {

namespace {

// A value as the sheet prints it: a number in its plain form, a text as it is; nothing is "0".
QString tgTesto(const QVariant &v)
{
    // SUM gives NULL when no row matches or all its values are NULL, so this is the path of a day
    // without lots.
    if (v.isNull())
        return QStringLiteral("0");
    // A sum may arrive as an integer or as a real; both are widened to double so that one
    // formatter decides the text.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Int)
        return Formato::testoNumero(v.toDouble());
    const QString t = v.toString();
    // A field stored as an empty text is not null and is caught only here; a text made of blanks
    // is kept as it is.
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// Every line but the control line starts at column 10.
const QString tgRientro = QString(9, QLatin1Char(' '));

} // namespace

Dati leggi(db::Database &db, const QString &giorno)
{
    Dati d;
    const QDate g = Formato::leggiData(giorno);
    {
        // The range is half open: for 5 November it runs from the 5th up to, but not including,
        // the 6th, so a lot milled on the 5th at 18:30 is counted. Without COALESCE a NULL `Stato`
        // would make the comparison NULL and drop the row.
        db::Statement st = db.query(
            QStringLiteral("SELECT SUM(\"Kg Olive\"), SUM(\"Kg Olio\"), SUM(Sansa), SUM(Consumo)"
                           " FROM Movimenti WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                           " AND COALESCE(Stato, '') <> 'CARICATO'"),
            {FUNZIONI::DataSQL(g), FUNZIONI::DataSQL(g.addDays(1))});
        // An aggregate without GROUP BY yields exactly one row even when nothing matches, so there
        // is no empty case to handle.
        st.next();
        d.olive = tgTesto(st.value(0));
        d.olio = tgTesto(st.value(1));
        d.sansa = tgTesto(st.value(2));
        // Does not need `tgTesto` for the null case: a null QVariant converts to 0.0.
        d.consumo = Formato::testoNumero(Formato::arrotonda(st.value(3).toDouble(), 0));
    }
    // The mill's fields print "0" when empty, as the day's figures do.
    const InfoFrantoio::Dati f = InfoFrantoio::leggi(db);
    d.codice = tgTesto(f.codice);
    d.ragioneSociale = tgTesto(f.ragioneSociale);
    d.indirizzo = tgTesto(f.indirizzo);
    d.sede = tgTesto(f.sede);
    d.prov = tgTesto(f.prov);
    return d;
}

QStringList righe(const Dati &dati, const QString &giorno, bool conConsumo)
{
    // The control line is added directly, not through `riga`, because the nine blanks must not
    // precede it.
    QStringList r{Stampa::PassoNormale};
    const auto riga = [&r](const QString &testo) {
        r << tgRientro + testo;
    };
    // Labels are padded with dots to a common width so that the values line up; a new label has to
    // keep that width and stay within Latin-1.
    const auto dato = [&riga](const char *etichetta, const QString &valore) {
        riga(QString::fromLatin1(etichetta) + valore);
        riga(QString());
    };
    riga(QStringLiteral("Regime di controlli supplementari "));
    riga(QString());
    riga(QStringLiteral("art. 8, lett. d), Reg. (CE) n. 2366/98"));
    riga(QString());
    riga(QStringLiteral("Modulo di registrazione dati attivita' giornaliera"));
    riga(QString());
    riga(QStringLiteral("Dati identificativi del frantoio"));
    riga(QString());
    dato("Codice Frantoio.................. ", dati.codice);
    dato("Denominazione.................... ", dati.ragioneSociale);
    dato("Indirizzo........................ ", dati.indirizzo);
    dato("Comune........................... ", dati.sede);
    // Uses `riga` instead of `dato`, so all three blank lines before the next block are written
    // out below.
    riga(QStringLiteral("Prov............................. ") + dati.prov);
    riga(QString());
    riga(QString());
    riga(QString());
    riga(QStringLiteral("Dati produttivi relativi alla giornata del ") + giorno);
    riga(QString());
    dato("Totale olive molite KG........... ", dati.olive);
    dato("Totale olio ottenuto KG.......... ", dati.olio);
    dato("Totale sansa ottenuta KG......... ", dati.sansa);
    if (conConsumo)
        riga(QStringLiteral("Consumo energia elettrica KWH.... ") + dati.consumo);
    return r;
}

Stampa::ImpostazioniStampa impostazioni(Stampa::ImpostazioniStampa base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    // Set before `ImpostaStampa`, which receives them as defaults; assigned afterwards they would
    // override the print code's own settings.
    base.DimensioneFont = QStringLiteral("11,50");
    base.OrientamentoStampa = QStringLiteral("O");
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(CodiceStampa, base, stampanteProgramma);
    imp.ModoAnteprima = anteprima;
    return imp;
}

QString controllo(const QString &giorno)
{
    return FUNZIONI::DataValida(giorno) ? QString() : QStringLiteral("Data non valida");
}

bool stampa(db::Database &db, const QString &giorno, bool conConsumo,
            const Stampa::ImpostazioniStampa &impostazioni)
{
    // A failed write ends here, since sending would go ahead without this run's sheet.
    if (!Stampa::ScriviFileStampa(righe(leggi(db, giorno), giorno, conConsumo), impostazioni))
        return false;
    return Stampa::InviaStampa(impostazioni);
}

bool stampaMovimenti(db::Database &db, const QString &giorno, const ContestoParametri &parametri,
                     const Stampa::ImpostazioniStampa &correnti)
{
    // The movement list derives its own settings from the program's current ones, so `correnti` is
    // not the result of `impostazioni` above.
    return ElencoMovimenti::controllaEStampa(
        db, ElencoMovimenti::sceltaGiornaliera(giorno, GLOBALI::ModoSansificio(parametri)),
        parametri, ElencoMovimenti::impostazioni(correnti, correnti.StampanteCorrente, false));
}

} // namespace TrasmissioneGiornaliera
