/*
 * Bills a producer's custody oil receipts in two steps that meet only in the rows held by the
 * caller. The display step reads the unbilled receipts of a period, prices each one by its acidity
 * and writes nothing. The confirmation step takes those rows back with their ticks, asks its
 * questions, and then in one transaction checks the receipts again, stores the DocAcquisto header
 * with one DocAcquisto_Allegato row per ticked receipt, and marks the receipts billed. Prices
 * include VAT until the confirmation derives the net unit price from their average. Descriptions
 * of the form "OLIO ..." tie both steps to the oil categories.
 */
#include "trade/AcquistoOlioFatturazione.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/DatabaseUtil.h"
#include "foundation/numbering/Progressivi.h"
#include "trade/AcquistoOlio.h"
#include "trade/ControlliAcquisto.h"
#include "trade/TipiOlio.h"

#include <algorithm>

namespace AcquistoOlioFatturazione {

// Stops at the first failed check with errore filled, so the caller has to look at errore before
// using the rest. An empty righe without errore means that no receipt could be offered, and
// senzaAcidita may still name some that were left out.
Esposizione visualizza(db::Database &db, const Selezione &s, const ContestoParametri &parametri)
{
    Esposizione e;
    const auto prezzoBase = Formato::leggiNumero(s.prezzoBase);
    if (!prezzoBase) {
        e.errore = MessaggioPrezzoBase;
        return e;
    }
    if (!FUNZIONI::DataValida(s.dal) || !FUNZIONI::DataInCampagna(s.dal, parametri)) {
        e.errore = MessaggioDataIniziale;
        return e;
    }
    if (!FUNZIONI::DataValida(s.al) || !FUNZIONI::DataInCampagna(s.al, parametri)) {
        e.errore = MessaggioDataFinale;
        return e;
    }
    if (!FUNZIONI::DataMaggioreUguale(s.dal, s.al)) {
        e.errore = MessaggioIntervallo;
        return e;
    }
    // The code is the text before the first blank: "12 NAME" gives 12. Text that does not start
    // with a number gives 0, which is taken as no producer without asking the database.
    const auto codice =
        Formato::leggiNumero(FUNZIONI::EstraiCampo(s.produttore.trimmed(), 1, QLatin1Char(' ')));
    const qint64 produttore = codice ? static_cast<qint64>(Formato::arrotonda(*codice, 0)) : 0;
    // COALESCE turns an empty mark into '', so a null result is left to mean that no producer was
    // found.
    const QVariant autofattura =
        produttore == 0
            ? QVariant()
            : db.scalar(QStringLiteral("SELECT COALESCE(Autofattura, '') FROM Produttori WHERE "
                                       "Codice = ? ORDER BY rowid LIMIT 1"),
                        {produttore});
    if (autofattura.isNull()) {
        e.errore = MessaggioProduttore;
        return e;
    }
    e.produttore = produttore;
    // The producer's mark decides the kind. A number is proposed for a self-invoice only, because
    // an invoice carries the producer's own number and the user has to type it.
    e.tipo = AcquistoOlio::secondoTipo(autofattura.toString());
    if (e.tipo == AcquistoOlio::Autofattura)
        e.numero = AcquistoOlio::numerazione.proponi(db, AcquistoOlio::Autofattura);

    // A receipt whose Fatturata is null counts as unbilled. Only the first 10 characters of Data
    // are compared, because a stored time would make the text of the last day sort after the upper
    // bound and drop that day's receipts.
    auto st = db.query(
        QStringLiteral("SELECT ID, NRicevuta, Data, QUANTITA, ACIDITA, IDPRODUTTORE, "
                       "TipoOlio FROM RicevuteAcquistoOlio WHERE COALESCE(Fatturata, 0) = 0 "
                       "AND IDPRODUTTORE = ? AND substr(Data, 1, 10) BETWEEN ? "
                       "AND ? ORDER BY Data, NRicevuta"),
        {produttore, Formato::leggiData(s.dal).toString(Qt::ISODate),
         Formato::leggiData(s.al).toString(Qt::ISODate)});
    // The receipts' own oil type when they share one, else the default category.
    QStringList tipiRicevute;
    const FUNZIONI::FasceAcidita fasce = FUNZIONI::FasceAcidita::da(parametri);
    while (st.next()) {
        // Types are collected before the acidity test, so a receipt left out below still counts
        // here. A blank type counts as a type of its own: one blank and one named type make two,
        // and the default is proposed.
        const QString tipo = FUNZIONI::TestoNonNullo(st.value(6)).trimmed();
        if (!tipiRicevute.contains(tipo, Qt::CaseInsensitive))
            tipiRicevute << tipo;
        Riga r;
        r.idRicevuta = st.value(0).toLongLong();
        r.numero = static_cast<qint32>(st.value(1).toLongLong());
        r.data = ControlliAcquisto::giorno(st.value(2));
        const QVariant quantita = st.value(3);
        r.quantita = FUNZIONI::ValoreNumerico(quantita);
        r.produttore = st.value(5).toLongLong();
        // A number is an acidity; Null or blank text is none.
        const QVariant acidita = st.value(4);
        // The column may hand back a real, an integer or text. A stored 0 is therefore a valid
        // acidity of 0 and must not be confused with a missing one.
        const bool numero =
            acidita.typeId() == QMetaType::Double || acidita.typeId() == QMetaType::LongLong;
        if (acidita.isNull() || (!numero && acidita.toString().trimmed().isEmpty())) {
            // Without an acidity the receipt cannot be priced: it is named, not offered.
            e.senzaAcidita << QStringLiteral("Ricevuta N. %1 del %2 senza acidità: correggerla "
                                             "nell'archivio delle ricevute.")
                                  .arg(r.numero)
                                  .arg(Formato::data(r.data));
            continue;
        }
        r.acidita = FUNZIONI::ValoreNumerico(acidita);
        r.prezzo = FUNZIONI::PrezzoAcidita(*prezzoBase, r.acidita, fasce);
        // The amount stays unrounded here; calcolaFooters rounds it to 2 decimals when it adds the
        // row.
        r.totale = r.prezzo * FUNZIONI::ValoreNumerico2(quantita);
        e.righe.push_back(r);
    }
    const auto descrizioni = descrizioniOlio(db);
    if (tipiRicevute.size() == 1)
        e.tipoOlio = descrizioneOlio(tipiRicevute.first());
    // Reached with an empty description when the receipts had no single type, or with one that is
    // no longer offered. Without a default category the description stays empty, and conferma
    // refuses until one is chosen.
    if (!descrizioni.contains(e.tipoOlio)) {
        const auto categorie = TipiOlio::offerti(db, GLOBALI::ModoSansificio(parametri));
        const auto standard = TipiOlio::standard(db, categorie);
        e.tipoOlio =
            standard ? descrizioneOlio(CategorieOlio::Descrizione(db, *standard)) : QString();
    }
    return e;
}

// This text is also the key by which visualizza and prezzoBaseProposto match a category, so both
// sides of a comparison must be built here. For example " vergine " becomes "OLIO VERGINE".
QString descrizioneOlio(const QString &categoria)
{
    return QStringLiteral("OLIO ") + categoria.trimmed().toUpper();
}

QStringList descrizioniOlio(db::Database &db)
{
    QStringList d;
    for (const auto &c : TipiOlio::offerti(db, GLOBALI::ModoSansificio()))
        d << descrizioneOlio(c.descrizione);
    return d;
}

// Finds the category by rebuilding the description of each one offered; if two share a
// description, the later one wins.
std::optional<double> prezzoBaseProposto(db::Database &db, const QString &tipoOlio)
{
    const auto categorie = TipiOlio::offerti(db, GLOBALI::ModoSansificio());
    std::optional<qint64> scelta;
    for (const auto &c : categorie)
        if (!tipoOlio.isEmpty() && descrizioneOlio(c.descrizione) == tipoOlio)
            scelta = c.id;
    if (!scelta)
        scelta = TipiOlio::standard(db, categorie);
    if (!scelta)
        return std::nullopt;
    return TipiOlio::prezzoAcquisto(db, *scelta, 0);
}

// The order of the rows can change the kilograms, because the running total is rounded half to
// even at each step: 10.5 gives 10, then 10 + 10.5 = 20.5 gives 20, not 21. Amounts are rounded
// row by row before they are added.
Totali calcolaFooters(const std::vector<Riga> &righe)
{
    Totali t;
    for (const Riga &r : righe) {
        if (!r.fatturare)
            continue;
        t.quantita = static_cast<qint64>(Formato::arrotonda(double(t.quantita) + r.quantita, 0));
        t.importo += Formato::arrotonda(r.totale, 2);
    }
    // Ticked rows may still add up to 0 kg, and the average is then 0 instead of a division by
    // zero.
    t.prezzoMedio = t.quantita == 0 ? 0 : t.importo / double(t.quantita);
    return t;
}

// An average of 5.20 at 4% gives 520 / 104 = 5; an average of 6 gives 600 / 104 = 5.769231.
double prezzoNetto(double prezzoMedio, double iva)
{
    return Formato::arrotonda(prezzoMedio * 100 / (iva + 100), 6);
}

// All questions to the user come before the transaction opens, so none is held open while a dialog
// waits. What may have changed in the meantime is checked again inside it.
Esito conferma(db::Database &db, const Conferma &c, const ContestoParametri &parametri,
               Messaggi &messaggi)
{
    Esito e;
    // Returns a copy of e, so prossimo must be set before the call. An empty message means that
    // the user has just answered a question and needs no further notice.
    const auto rifiuta = [&e](const QString &m) {
        e.ok = false;
        e.messaggio = m;
        return e;
    };
    if (c.tipo != AcquistoOlio::Autofattura && c.tipo != AcquistoOlio::Fattura)
        return rifiuta(QStringLiteral("Scegliere il tipo di documento."));
    const auto n = ControlliAcquisto::numeroDocumento(c.numero);
    if (!n)
        return rifiuta(QStringLiteral("Il numero del documento deve essere un numero intero "
                                      "maggiore di 0, solo cifre."));
    if (!FUNZIONI::DataValida(c.data) || !FUNZIONI::DataInCampagna(c.data, parametri))
        return rifiuta(QStringLiteral("Data del documento non valida."));
    if (c.tipoOlio.trimmed().isEmpty())
        return rifiuta(MessaggioTipoOlio);
    const auto iva = Formato::leggiNumero(c.iva);
    if (!iva)
        return rifiuta(QStringLiteral("Aliquota IVA non valida."));
    const Totali totali = calcolaFooters(c.righe);
    if (totali.quantita == 0 &&
        std::none_of(c.righe.begin(), c.righe.end(), [](const Riga &r) { return r.fatturare; }))
        return rifiuta(MessaggioNessunaSpuntata);
    const QDate data = Formato::leggiData(c.data);
    const qint32 numeroScelto = *n;

    if (c.tipo == AcquistoOlio::Fattura) {
        // The producer's own invoice number already stored for him in its numbering year.
        if (!ControlliAcquisto::confermaNumeroLibero(
                db,
                QStringLiteral("SELECT DATADOC FROM DocAcquisto WHERE TIPODOC = ? AND NDOC = ? "
                               "AND IDPRODUTTORE = ?"),
                {c.tipo, numeroScelto, c.produttore}, numeroScelto, data,
                QStringLiteral("soggetto"), messaggi))
            return rifiuta({});
    }
    if (!Campagna::confermaDataDocumento(data, parametri, messaggi))
        return rifiuta({});
    // A refusal here hands back the series' next number so that the window can correct its number
    // box.
    if (const auto inizio = AcquistoOlio::numerazione.confermaNumero(db, c.tipo, data, numeroScelto,
                                                                     c.proposto, messaggi);
        !inizio.prosegui) {
        e.prossimo = inizio.prossimo;
        return rifiuta({});
    }

    // The stored totals start from the net price and the whole kilograms, not from the sum of the
    // rows. With 100 kg for 520 at 4%, the average is 5.20 and the net price passed on is 5.
    const double prezzo = prezzoNetto(totali.prezzoMedio, *iva);
    const auto t = AcquistoOlio::totali(double(totali.quantita), prezzo, *iva);

    db::Transaction tx(db);
    // Every ticked receipt read again: still there, still unbilled.
    for (const Riga &r : c.righe) {
        if (!r.fatturare)
            continue;
        // Null means that the receipt is gone, since COALESCE gives a stored one at least 0.
        const QVariant fatturata = db.scalar(
            QStringLiteral("SELECT COALESCE(Fatturata, 0) FROM RicevuteAcquistoOlio WHERE ID = ? "
                           "ORDER BY rowid LIMIT 1"),
            {r.idRicevuta});
        if (fatturata.isNull() || fatturata.toBool())
            return rifiuta(QStringLiteral("La ricevuta N. %1 del %2 è stata fatturata o eliminata "
                                          "nel frattempo: visualizzare di nuovo le ricevute.")
                               .arg(r.numero)
                               .arg(Formato::data(r.data)));
    }
    const qint64 id =
        DatabaseUtil::GetNuovoID(tx, QStringLiteral("DocAcquisto"), QStringLiteral("ID"));
    // Takes the number as a parameter because for a self-invoice the numbering code calls it with
    // the number it settles on; header and attachment rows must carry the same one.
    const auto scrivi = [&](qint32 numero) {
        db.execute(QStringLiteral("INSERT INTO DocAcquisto (ID, TIPODOC, NDOC, DATADOC, "
                                  "IDPRODUTTORE, QUANTITA, TIPOOLIO, PREZZOU, IVA, TotImponibile, "
                                  "TotIVA, TotDoc, Flag_Export, IMMEDIATA) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"),
                   {id, c.tipo, numero, data, c.produttore, totali.quantita, c.tipoOlio, prezzo,
                    *iva, t.totImponibile, t.totIva, t.totDocumento});
        for (const Riga &r : c.righe) {
            if (!r.fatturare)
                continue;
            db.execute(QStringLiteral("INSERT INTO DocAcquisto_Allegato (ID_DOC, TIPODOC, NDOC, "
                                      "DataDoc, NRicevuta, DataRicevuta, Quantita, Acidita, "
                                      "Prezzo, PrezzoTotale, IDProduttore) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {id, c.tipo, numero, data, r.numero, r.data, r.quantita, r.acidita, r.prezzo,
                        r.totale, r.produttore});
            // The mark takes the receipt out of the next display and makes a second confirmation
            // of the same rows fail the check above.
            db.execute(QStringLiteral("UPDATE RicevuteAcquistoOlio SET Fatturata = 1 WHERE ID = ?"),
                       {r.idRicevuta});
        }
    };
    qint32 numero = numeroScelto;
    if (c.tipo == AcquistoOlio::Fattura) {
        scrivi(numero);
    } else {
        // The third value is true only while the number is still the one proposed, which tells an
        // untouched proposal from a number typed by the user.
        Progressivi::Documento d{data, numeroScelto, c.proposto && *c.proposto == numeroScelto,
                                 false};
        const auto reg =
            Progressivi::memorizza(db, AcquistoOlio::numerazione.serieAutofatture(db), d, scrivi);
        if (!reg.memorizzato()) {
            e.prossimo = reg.prossimo;
            return rifiuta(reg.messaggio());
        }
        numero = reg.numero;
        // A successful store can carry a message too, so ok and not the text tells success; the
        // icon changes from warning to information.
        e.messaggio = reg.messaggio();
        e.icona = Messaggi::Icona::Informazione;
    }
    tx.commit();
    e.ok = true;
    e.id = id;
    e.numero = numero;
    return e;
}

} // namespace AcquistoOlioFatturazione
