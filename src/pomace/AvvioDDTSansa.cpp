/*
 * Prepares the first contents of a pomace transport document, for a sale, a return from the stock
 * or a return after a milling, and stores nothing. The three routes start from a common base
 * (reason, proposed number, date, description, unit, price) and then overwrite what differs. An
 * empty result means that the user declined to go on without a residual, or that the milled lot or
 * its producer was not found. The document's fields are mostly texts, which DDTSansa::Controllo
 * checks and DDTSansa::salva turns back into values.
 */
#include "pomace/AvvioDDTSansa.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "pomace/GiacenzaSansa.h"

namespace AvvioDDTSansa {

namespace {

// True means go on: a residual of 0.5 passes without a question, while 0 or a negative figure
// leaves the choice to the user's answer.
bool confermaResidua(double residua, Messaggi &messaggi)
{
    if (residua > 0)
        return true;
    return messaggi.domanda(DomandaResidua, QStringLiteral("Torchivar"),
                            Messaggi::Icona::Esclamazione, true);
}

QString prezzoProposto(const ContestoParametri &parametri)
{
    return Formato::testoNumero(
        FUNZIONI::ValoreNumerico3(parametri.valore(QStringLiteral("PrezzoSansaContinuo"))));
}

DDTSansa::Documento base(db::Database &db, const ContestoParametri &parametri,
                         const QString &causale, const QDate &data)
{
    DDTSansa::Documento d;
    d.causale = causale;
    d.numero = QString::number(DDTSansa::proponiNumero(db, causale));
    // Marks the number as the program's own: chiediNumero then asks nothing about it, and salva
    // hands the flag on to the numbering. Nothing is reserved here, so the number finally stored
    // can differ.
    d.numeroProposto = true;
    d.data = Formato::data(data);
    d.descrizione = DDTSansa::DescrizioneSansa;
    d.um = DDTSansa::UnitaKg;
    d.prezzo = prezzoProposto(parametri);
    return d;
}

} // namespace

std::optional<Proposta> vendita(db::Database &db, ContestoSansa &sansa,
                                const ContestoParametri &parametri, Messaggi &messaggi,
                                const QDate &dataLavoro, const QTime &adesso)
{
    const double residua = sansa.residua();
    if (!confermaResidua(residua, messaggi))
        return std::nullopt;
    const bool sansificio = GLOBALI::ModoSansificio(parametri);
    Proposta p;
    p.tipo = Tipo::Vendita;
    p.residua = residua;
    DDTSansa::Documento &d = p.documento;
    // base replaces the whole document, so it must run before the other fields are set. The reason
    // also picks the registry of the addressee: "AU" reads Clienti Esterni, "CS" reads Sansifici.
    d = base(db, parametri, sansificio ? QStringLiteral("AU") : QStringLiteral("CS"), dataLavoro);
    d.ora = adesso.toString(QStringLiteral("HH:mm"));
    d.trasporto = sansificio ? QStringLiteral("DESTINATARIO") : QStringLiteral("MITTENTE");
    d.causaleTrasporto = QStringLiteral("VENDITA");
    d.annotazioni = QStringLiteral("PESO DA ACCERTARE");
    d.aspettoBeni = QStringLiteral("RINFUSA");
    d.colli = QStringLiteral("1");
    d.quantita = Formato::testoNumero(residua);
    // 0 stands for no addressee: the code is then left empty and the destination falls back to
    // "IDEM".
    const qint64 primo = DDTSansa::primoDestinatario(db, d.causale);
    d.codice = primo ? QString::number(primo) : QString();
    const auto dest = primo ? DDTSansa::destinatario(db, d.causale, primo) : std::nullopt;
    const QString destinazione = dest ? dest->destinazione.trimmed() : QString();
    // A blank or "0" in the registry counts as no destination. Controllo refuses an empty one, so
    // "IDEM" keeps the proposal acceptable as it stands.
    d.destinazione = destinazione.isEmpty() || destinazione == QLatin1String("0")
                         ? QStringLiteral("IDEM")
                         : destinazione;
    return p;
}

std::optional<Proposta> restituzione(db::Database &db, ContestoSansa &sansa,
                                     const ContestoParametri &parametri, Messaggi &messaggi,
                                     const QDate &dataLavoro, const QTime &adesso, qint64 lotto)
{
    const double residua = sansa.residua();
    if (!confermaResidua(residua, messaggi))
        return std::nullopt;
    Proposta p;
    p.tipo = Tipo::Restituzione;
    p.residua = residua;
    p.causaleBloccata = true;
    DDTSansa::Documento &d = p.documento;
    d = base(db, parametri, QStringLiteral("RP"), dataLavoro);
    d.ora = adesso.toString(QStringLiteral("HH:mm"));
    d.trasporto = QStringLiteral("DESTINATARIO");
    d.causaleTrasporto = QStringLiteral("RESTITUZIONE");
    // The producer's own pomace goes back to him: the lot's producer and pomace, never the
    // mill (code 0) with the whole stock, and no price.
    d.prezzo.clear();
    d.quantita.clear();
    db::Statement st =
        db.query(QStringLiteral("SELECT ClienteID FROM Movimenti WHERE NMovimento = ?"), {lotto});
    // Lot 0 means no current lot. In that case, or when the lot is not found, addressee and
    // quantity stay empty for the user to fill in.
    if (lotto != 0 && st.next()) {
        const qint64 produttore = st.value(0).toLongLong();
        d.codice = QString::number(produttore);
        // Covers the producer's free lots together, not just `lotto`, because salva accepts a
        // return from the stock only for their full total.
        d.quantita = quantitaDaRestituire(db, produttore);
        if (const auto dest = DDTSansa::destinatario(db, d.causale, produttore))
            d.destinazione = dest->destinazione;
    }
    return p;
}

QString quantitaDaRestituire(db::Database &db, qint64 produttore)
{
    const auto r = DDTSansa::sansaDaRestituire(db, produttore);
    return r.lotti.empty() ? QString() : Formato::testoNumero(r.kg);
}

std::optional<Proposta> restituzioneMolitura(db::Database &db, const ContestoParametri &parametri,
                                             const SalvaMolitura::RestituzioneSansa &r,
                                             const QTime &adesso)
{
    if (!db.scalar(QStringLiteral("SELECT 1 FROM Movimenti WHERE NMovimento = ?"), {r.nMovimento})
             .isValid())
        return std::nullopt;
    const auto produttore = DDTSansa::destinatario(db, QStringLiteral("RP"), r.produttore);
    if (!produttore)
        return std::nullopt;
    Proposta p;
    p.tipo = Tipo::RestituzioneMolitura;
    p.causaleBloccata = true;
    DDTSansa::Documento &d = p.documento;
    // The return series, numbered like every other return document.
    d = base(db, parametri, QStringLiteral("RP"), r.dataLavoro);
    d.ora = adesso.toString(QStringLiteral("HH:mm"));
    d.trasporto = QStringLiteral("DESTINATARIO");
    d.causaleTrasporto = QStringLiteral("RESTITUZIONE");
    // The lot's pomace as the milling stored it.
    d.quantita =
        Formato::testoNumero(DDTSansa::sansaDaRestituire(db, r.produttore, r.nMovimento).kg);
    d.prezzo.clear(); // a return is not a sale
    d.codice = QString::number(r.produttore);
    d.destinazione = produttore->destinazione;
    // Ties the document to this lot, so that salva checks and marks it alone instead of the
    // producer's other free lots.
    d.nMovimento = r.nMovimento;
    return p;
}

} // namespace AvvioDDTSansa
