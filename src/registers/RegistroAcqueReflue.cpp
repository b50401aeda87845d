/*
 * Builds the waste-water ledger as lines of text and sends them to print. The entry point, stampa,
 * calls componi, which loads the period's entries and discharge documents into two hashes keyed by
 * ISO day, then walks the calendar from the first day to the last, moving one running stock up and
 * down and writing a row per movement. The hashes and the day loop must build the same
 * ten-character key, or movements would drop out unnoticed. Quantities are read in hectolitres and
 * printed in cubic metres. The choices are expected to have passed controllo first; warnings
 * travel beside the lines and do not stop the print.
 */
#include "registers/RegistroAcqueReflue.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/db/Database.h"
#include "printing/ComposizioneTesto.h"
#include "printing/Uscita.h"
#include "wastewater/SchedaTrasporto.h"

#include <QHash>
#include <QList>

namespace RegistroAcqueReflue {

namespace {

using Stampa::FoglioTesto;

// The reduced layout's rule: 67 characters from column 3 to 69, with "+" at 3, 29, 55 and 69, in
// line with the bars of the rows.
const QString raR67 =
    QStringLiteral("+-------------------------+-------------------------+-------------+");
// The rule over the full layout's two groups, from column 3 to 212, "+" at 3, 29 and 212.
const QString raGruppi = QLatin1Char('+') + QString(25, QLatin1Char('-')) + QLatin1Char('+') +
                         QString(182, QLatin1Char('-')) + QLatin1Char('+');
// The full layout's rule, also from column 3 to 212, with its inner "+" where the stock column
// starts: 3 + 1 + 197 = 201.
const QString raR210 = QLatin1Char('+') + QString(197, QLatin1Char('-')) + QLatin1Char('+') +
                       QString(10, QLatin1Char('-')) + QLatin1Char('+');

QString raN2(double v)
{
    return Formato::numero(v, QStringLiteral("##0.00"));
}

// An empty text as nothing, a number in its plain form.
QString raTesto(const QVariant &v)
{
    // A null gives empty text, which raNumero in turn prints as "0".
    if (v.isNull())
        return QString();
    // Integers and doubles share one format, so a number reads the same whichever of these types
    // the query returned.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong ||
        v.typeId() == QMetaType::Int)
        return Formato::testoNumero(v.toDouble());
    return v.toString();
}

// A parcel's or document's numeric field: empty is "0".
QString raNumero(const QVariant &v)
{
    const QString t = raTesto(v);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

// A discharge document as its row prints it.
struct Uscita
{
    QString data;
    QString nddt;
    double quantita = 0; // hectolitres
    QString destinatario;
    QString modello;
    QString causale;
    // Stays false for water sent to the storage tank and for a parcel not found; the four parcel
    // cells are then printed blank.
    bool conTerreno = false;
    QString foglio, particella, subParticella, superficie;
};

// Expects text beginning with yyyy-MM-dd: "2024-11-05 08:30:00" gives "2024-11-05", the form in
// which the day loop looks documents up.
QString raGiorno(const QVariant &v)
{
    return v.toString().left(10);
}

} // namespace

QString controllo(const Richiesta &r, const ContestoParametri &parametri)
{
    if (!FUNZIONI::CampoValido(r.giacenzaIniziale, -1))
        return QStringLiteral("Giacenza Iniziale Non Valida!");
    // Both texts are tested as dates before the season test, and the || stops at the first
    // failure, so DataInCampagna is reached only with texts that DataValida accepted.
    if (!FUNZIONI::DataValida(r.dal) || !FUNZIONI::DataValida(r.al) ||
        !FUNZIONI::DataInCampagna(r.dal, parametri) || !FUNZIONI::DataInCampagna(r.al, parametri))
        return QStringLiteral("Data Errata!");
    if (!FUNZIONI::DataMaggioreUguale(r.dal, r.al))
        return QStringLiteral("Data Iniziale Maggiore Di Quella Finale!");
    return QString();
}

Registro componi(db::Database &db, const Richiesta &r)
{
    Registro out;
    const QDate dal = Formato::leggiData(r.dal);
    const QDate al = Formato::leggiData(r.al);
    const QVariant da = FUNZIONI::DataSQL(dal);
    // The end bound is the day after the last one and is compared with "<", so a row carrying a
    // time on the last day still counts. For 01/11 to 30/11 the queries run up to, but not
    // including, 01/12.
    const QVariant a = FUNZIONI::DataSQL(al.addDays(1));

    // These stay empty when Parametri has no row; the register is composed all the same.
    QString campagna, natura, stato, stoccaggio;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT CampagnaOlearia, AcqueReflueNatura, AcqueReflueStatoFisico,"
                           " StoccaggioDenominazione, StoccaggioIndirizzo FROM Parametri LIMIT 1"));
        if (st.next()) {
            campagna = raTesto(st.value(0));
            natura = raTesto(st.value(1));
            stato = raTesto(st.value(2));
            stoccaggio = raTesto(st.value(3)) + QStringLiteral(" - ") + raTesto(st.value(4));
        }
    }
    const InfoFrantoio::Dati mulino = InfoFrantoio::leggi(db);
    const QString frantoio = QStringLiteral("FRANTOIO OLEARIO ") + mulino.ragioneSociale +
                             QStringLiteral(" - ") + mulino.indirizzo + QStringLiteral(" - ") +
                             mulino.sede + QStringLiteral(" - P.IVA ") + mulino.piva;

    // The period's entries by milling day, each lot's two terms counting empty as 0.
    QHash<QString, double> entrate;
    {
        db::Statement st = db.query(
            QStringLiteral("SELECT substr(\"Data Molitura\", 1, 10),"
                           " SUM(COALESCE(AcqueReflue, 0) + COALESCE(Plus, 0)) FROM Movimenti"
                           " WHERE \"Data Molitura\" >= ? AND \"Data Molitura\" < ?"
                           " GROUP BY substr(\"Data Molitura\", 1, 10)"),
            {da, a});
        while (st.next())
            entrate.insert(st.value(0).toString(), FUNZIONI::ValoreNumerico2(st.value(1)));
    }

    // The period's documents that do not empty the storage tank, with recipient and parcel.
    QHash<QString, QList<Uscita>> uscite;
    {
        // The LEFT JOINs keep a document whose customer or parcel is missing: its quantity must
        // still lower the stock, and the null key is what lets the loop below add a warning. The
        // ordering fixes the sequence of rows within a day.
        db::Statement st = db.query(
            QStringLiteral(
                "SELECT d.Data, d.NDDT, d.Quantita, d.IdClienteEsterno, d.Causale,"
                " d.InvioVascaStoccaggio, d.TrasportoAMezzo, c.Codice, c.RagioneS, c.Indirizzo,"
                " t.ID, t.Foglio, t.Particella, t.SubParticella, t.Superficie"
                " FROM DDTScaricoAcqueReflue d"
                " LEFT JOIN \"Clienti Esterni\" c ON c.Codice = COALESCE(d.IdClienteEsterno, 0)"
                " LEFT JOIN Catasto t ON t.ID = COALESCE(d.IDTERRENO, 0)"
                " WHERE COALESCE(d.ScaricoStoccaggio, 0) = 0 AND d.Data >= ? AND d.Data < ?"
                " ORDER BY d.Data, d.NDDT"),
            {da, a});
        while (st.next()) {
            Uscita u;
            u.data = Formato::data(QDate::fromString(raGiorno(st.value(0)), Qt::ISODate));
            u.nddt = raNumero(st.value(1));
            u.quantita = FUNZIONI::ValoreNumerico2(st.value(2));
            u.causale = raTesto(st.value(4));
            const bool invio = st.value(5).toBool();
            u.modello = SchedaTrasporto::modello(raTesto(st.value(6)), invio, false) ==
                                SchedaTrasporto::Modello::T1
                            ? QStringLiteral("T1")
                            : QStringLiteral("T2");
            // The storage tank receives the water: its holder is the recipient, no parcel.
            if (invio || st.value(3).toLongLong() == -1) {
                u.destinatario = stoccaggio;
            } else {
                // Customer and parcel are tested separately, so one document can raise two
                // warnings and still be listed, with the cells concerned left blank.
                if (st.value(7).isNull())
                    out.avvisi << QStringLiteral(
                        "Errore cliente legato al ddt di scarico acque reflue non trovato");
                else
                    u.destinatario =
                        raTesto(st.value(8)) + QStringLiteral(" - ") + raTesto(st.value(9));
                if (st.value(10).isNull()) {
                    out.avvisi << QStringLiteral("Errore terreno non trovato");
                } else {
                    u.conTerreno = true;
                    u.foglio = raNumero(st.value(11));
                    u.particella = raNumero(st.value(12));
                    u.subParticella = raNumero(st.value(13));
                    u.superficie = raNumero(st.value(14));
                }
            }
            uscite[raGiorno(st.value(0))].append(u);
        }
    }

    FoglioTesto f;
    const auto riga = [&f](int colonna, const QString &testo) {
        f.vai(colonna).testo(testo);
        f.fine();
    };
    f.controllo(Stampa::PassoNormale);
    riga(53, QStringLiteral("REGISTRO ACQUE REFLUE"));
    riga(54, QStringLiteral("Campagna ") + campagna);
    f.vuota();
    // The full table reaches column 212, hence the condensed pitch from here on; the title above
    // keeps the normal one.
    f.controllo(Stampa::Condensato);
    riga(3, frantoio);
    f.vuota();
    riga(3, QStringLiteral("DALLA DATA : ") + r.dal);
    riga(3, QStringLiteral("ALLA DATA : ") + r.al);
    f.vuota();
    riga(3, QStringLiteral("GIACENZA INIZIALE : ") +
                raN2(Formato::leggiNumero(r.giacenzaIniziale).value_or(0)) +
                QStringLiteral("(Mc)"));
    f.vuota();
    f.vuota();

    // The rule that closes a day's rows must match the layout chosen, since its "+" signs fall on
    // different columns in each.
    const QString &regola = r.ridotta ? raR67 : raR210;
    if (r.ridotta) {
        riga(3, raR67);
        riga(3,
             QStringLiteral("|         ENTRATA         |         USCITA          |GIACENZA (Mc)|"));
        riga(3, raR67);
        f.vai(3).testo(QStringLiteral("|   DATA")).vai(15).testo(QStringLiteral("|QUANTITA'(Mc)"));
        f.vai(29).testo(QStringLiteral("|   DATA")).vai(41).testo(QStringLiteral("|QUANTITA'(Mc)"));
        f.vai(55).testo(Stampa::Barra).vai(69).testo(Stampa::Barra);
        f.fine();
        riga(3, raR67);
    } else {
        // The box of the two groups over the whole table: ENTRATA over the date and the
        // quantity in, USCITA over the rest, as in the reduced layout.
        riga(3, raGruppi);
        f.vai(3).testo(QStringLiteral("|         ENTRATA         |"));
        f.spazi(40).testo(QStringLiteral("USCITA")).vai(212).testo(Stampa::Barra);
        f.fine();
        riga(3, raR210);
        // Column and heading pairs of the full layout. The document rows further down place their
        // bars at these same columns, so a column moved here has to be moved there too.
        const std::pair<int, const char *> testata[] = {
            {3, "|   DATA"},          {15, "|QUANTITA'(Mc)"}, {29, "|  N. DDT"},
            {41, "|DESTINATARIO"},    {100, "|T.TRASP."},     {109, "|NATURA RIFIUTO"},
            {124, "| STATO RIFIUTO"}, {140, "|CAUSALE"},      {150, "|FOGLIO"},
            {157, "| PARTICELLE "},   {174, "| SUB "},        {180, "|SUPERFICIE"},
            {191, "|Q.TA'(Mc)"},      {201, "| GIACENZA"},    {212, "|"}};
        for (const auto &[colonna, testo] : testata)
            f.vai(colonna).testo(QString::fromLatin1(testo));
        f.fine();
        riga(3, raR210);
    }

    double giacenza = FUNZIONI::ValoreNumerico2(QVariant(r.giacenzaIniziale));
    // An invalid first day ends the loop at once, and a day with no movement prints nothing.
    for (QDate giorno = dal; giorno.isValid() && giorno <= al; giorno = giorno.addDays(1)) {
        const QString chiave = giorno.toString(Qt::ISODate);
        bool movimento = false;
        const double totale = entrate.value(chiave, 0);
        if (totale > 0) {
            // Ten hectolitres make a cubic metre. From a stock of 12.00, an entry of 35 hl prints
            // 3.50 and brings the stock to 15.50; a document of 20 hl on the same day then prints
            // 2.00 and leaves 13.50.
            const double entrata = totale / 10;
            giacenza += entrata;
            movimento = true;
            f.vai(3).testo(Stampa::Barra + Formato::data(giorno));
            f.vai(15).testo(Stampa::Barra + Stampa::R(9, raN2(entrata)));
            f.vai(29).testo(Stampa::Barra);
            f.vai(r.ridotta ? 55 : 201).testo(Stampa::Barra + Stampa::R(9, raN2(giacenza)));
            f.vai(r.ridotta ? 69 : 212).testo(Stampa::Barra);
            f.fine();
        }
        // Exits follow the day's single entry row, so the stock on the last row is the one at the
        // end of the day. A day without documents yields an empty list.
        for (const Uscita &u : uscite.value(chiave)) {
            giacenza -= u.quantita / 10;
            movimento = true;
            if (r.ridotta) {
                f.vai(3).testo(Stampa::Barra);
                f.vai(29).testo(Stampa::Barra + Stampa::R(9, u.data));
                f.vai(41).testo(Stampa::Barra + Stampa::R(9, raN2(u.quantita / 10)));
                f.vai(55).testo(Stampa::Barra + Stampa::R(9, raN2(giacenza)));
                f.vai(69).testo(Stampa::Barra);
            } else {
                // In the full layout the document's date goes in the first column, shared with the
                // entries, and the entry quantity beside it stays blank.
                f.vai(3).testo(Stampa::Barra + Stampa::R(9, u.data));
                f.vai(15).testo(Stampa::Barra);
                f.vai(29).testo(Stampa::Barra + Stampa::R(10, u.nddt));
                f.vai(41).testo(Stampa::Barra + u.destinatario);
                f.vai(100).testo(Stampa::Barra + u.modello);
                f.vai(109).testo(Stampa::Barra + natura);
                f.vai(124).testo(Stampa::Barra + stato);
                f.vai(140).testo(Stampa::Barra + u.causale);
                f.vai(150).testo(Stampa::Barra +
                                 (u.conTerreno ? Stampa::R(4, u.foglio) : QString()));
                f.vai(157).testo(QStringLiteral("| ") +
                                 (u.conTerreno ? Stampa::R(5, u.particella) : QString()));
                f.vai(174).testo(Stampa::Barra +
                                 (u.conTerreno ? Stampa::R(5, u.subParticella) : QString()));
                f.vai(180).testo(Stampa::Barra +
                                 (u.conTerreno ? Stampa::R(7, u.superficie) : QString()));
                f.vai(191).testo(Stampa::Barra + Stampa::R(9, raN2(u.quantita / 10)));
                f.vai(201).testo(Stampa::Barra + Stampa::R(9, raN2(giacenza)));
                f.vai(212).testo(Stampa::Barra);
            }
            f.fine();
        }
        if (movimento)
            riga(3, regola);
    }
    f.controllo(Stampa::FineModulo);
    out.righe = f.righe();
    return out;
}

Stampa::ImpostazioniStampa impostazioni(Stampa::ImpostazioniStampa base,
                                        const QString &stampanteProgramma, bool anteprima)
{
    // Set on the local copy before ImpostaStampa, which takes it as the base for the print code;
    // assigned afterwards, these values would override its result.
    base.DimensioneFont = QStringLiteral("6,50");
    base.OrientamentoStampa = QStringLiteral("O");
    Stampa::ImpostazioniStampa imp = Stampa::ImpostaStampa(CodiceStampa, base, stampanteProgramma);
    // Assigned last, so the caller's choice of preview prevails over whatever ImpostaStampa
    // returned.
    imp.ModoAnteprima = anteprima;
    return imp;
}

bool stampa(db::Database &db, const Richiesta &r, const Stampa::ImpostazioniStampa &impostazioni)
{
    const Registro registro = componi(db, r);
    for (const QString &avviso : registro.avvisi)
        Messaggi::corrente().informazione(avviso);
    // Writing comes before sending because InviaStampa receives the settings and not the lines;
    // when writing fails nothing is sent.
    if (!Stampa::ScriviFileStampa(registro.righe, impostazioni))
        return false;
    return Stampa::InviaStampa(impostazioni);
}

} // namespace RegistroAcqueReflue
