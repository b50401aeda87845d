/*
 * Checks and numbering shared by the purchase documents, from the typed text to the stored row.
 * The figure checks return an empty text for a value that may be stored, else the refusal.
 * Numerazione sends receipts and self-invoices through their series and leaves other kinds under
 * the number they came with, so proposing, asking, storing and withdrawing branch on the same
 * kind. RigaScritta covers the undo: leggiPrima before the store's writes, leggiDopo after them,
 * ripristina when the purchase is withdrawn.
 */
#include "trade/ControlliAcquisto.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/Limiti.h"
#include "foundation/db/Database.h"
#include "foundation/numbering/Progressivi.h"

namespace ControlliAcquisto {

std::optional<qint32> numeroDocumento(const QString &testo)
{
    const QString t = testo.trimmed();
    // At most ten characters are accepted, so the conversion below cannot overflow 64 bits.
    // Leading zeros count towards the ten: "0000000012" gives 12, while the same number with one
    // more zero is refused.
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    // The plain range 0 to 9 refuses signs, separators and inner blanks, and also the digits of
    // other scripts that QChar::isDigit would accept.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const qint64 n = t.toLongLong();
    // The range is checked on the 64-bit value, before the cast: a ten-digit number may not fit in
    // 32 bits.
    if (n < 1 || n > Progressivi::NumeroMassimo)
        return std::nullopt;
    return static_cast<qint32>(n);
}

QString testoStampa(const QVariant &v)
{
    // Null and blank stop here so that they print as nothing and not as a number.
    if (v.isNull() || v.toString().trimmed().isEmpty())
        return {};
    return Formato::testoNumero(FUNZIONI::ValoreNumerico(v));
}

QDate giorno(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.toDate();
    // The first ten characters drop a time that follows the day: "2024-03-05 10:30:00" gives 5
    // March 2024. Text in another form gives an invalid date.
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}

QString controllaQuantita(double quantita, const Regole &r)
{
    // Written as a negation so that a NaN is refused too, which `quantita <= 0` would let through.
    if (!(quantita > 0))
        return r.quantitaNonValida;
    if (r.soggetto.isEmpty())
        return {};
    return Limiti::controllaKg(quantita, r.soggetto, r.merce, r.casellaQuantita);
}

QString controllaPrezzo(double prezzo, const Regole &r)
{
    // With no refusal text in the rules, a negative price is not stopped by this test. The negated
    // comparison catches NaN as well.
    if (!r.prezzoNegativo.isEmpty() && !(prezzo >= 0))
        return r.prezzoNegativo;
    return Limiti::controllaPrezzo(prezzo, r.casellaPrezzo);
}

QString controllaAliquota(double aliquota, const Regole &r)
{
    return Limiti::controllaAliquota(aliquota, r.casellaAliquota);
}

QString controllaValori(double quantita, double prezzo, double aliquota, const Regole &r)
{
    if (QString m = controllaQuantita(quantita, r); !m.isEmpty())
        return m;
    if (QString m = controllaPrezzo(prezzo, r); !m.isEmpty())
        return m;
    return controllaAliquota(aliquota, r);
}

bool confermaNumeroLibero(db::Database &db, const QString &sqlDate, const QVariantList &valori,
                          qint32 numero, const QDate &data, const QString &chi, Messaggi &messaggi)
{
    // Years are compared as the numbering counts them, not as calendar years, so a stored date and
    // the new one are both converted with the same start of numbering.
    const QDate inizio = Progressivi::inizioNumerazione(db);
    const int anno = Progressivi::annoNumerazione(inizio, data);
    bool doppio = false;
    {
        // One document in the same numbering year is enough, so reading stops at the first. The
        // inner block ends the statement before the question waits for the user.
        auto st = db.query(sqlDate, valori);
        while (!doppio && st.next())
            doppio = Progressivi::annoNumerazione(inizio, giorno(st.value(0))) == anno;
    }
    if (!doppio)
        return true;
    return messaggi.domanda(
        QStringLiteral("Esiste già il documento N. %1 di questo %2 nell'anno %3: continuare?")
            .arg(numero)
            .arg(chi)
            .arg(anno),
        QStringLiteral("Torchivar"), Messaggi::Icona::Domanda, true);
}

const Progressivi::TabellaSerie &Numerazione::ricevute() const
{
    return Progressivi::tabellaFamiglia(Progressivi::Famiglia::RicevutaAcquisto, tabellaRicevute);
}

const Progressivi::TabellaSerie &Numerazione::autofatture() const
{
    return Progressivi::tabellaFamiglia(Progressivi::Famiglia::Autofattura, tabellaDocumenti);
}

Progressivi::Serie Numerazione::serieRicevute(db::Database &db) const
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto, ricevute());
}

Progressivi::Serie Numerazione::serieAutofatture(db::Database &db) const
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::Autofattura, autofatture());
}

std::optional<qint32> Numerazione::proponi(db::Database &db, const QString &tipo) const
{
    // The kind is compared exactly, in capitals. Anything but these two words is treated as an
    // invoice here and in the methods below.
    if (tipo == QLatin1String("RICEVUTA"))
        return Progressivi::proponi(db, Progressivi::Famiglia::RicevutaAcquisto, ricevute());
    if (tipo == QLatin1String("AUTOFATTURA"))
        return Progressivi::proponi(db, Progressivi::Famiglia::Autofattura, autofatture());
    return std::nullopt;
}

CorsaStampa::Inizio Numerazione::confermaNumero(db::Database &db, const QString &tipo,
                                                const QDate &data, qint32 numero,
                                                std::optional<qint32> proposto,
                                                Messaggi &messaggi) const
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    // An invoice has no series to leave gaps in, and without a valid date the numbering year is
    // unknown; in both cases nothing is asked.
    if ((!ricevuta && tipo != QLatin1String("AUTOFATTURA")) || !data.isValid())
        return {};
    // The number counts as proposed only if it is still the one offered: with 12 proposed and 15
    // typed the flag is false, and so it is when nothing was proposed.
    return CorsaStampa::confermaInizio(db, ricevuta ? serieRicevute(db) : serieAutofatture(db),
                                       data, numero, proposto && *proposto == numero, messaggi);
}

Progressivi::Esito Numerazione::memorizza(db::Database &db, const QString &tipo, const QDate &data,
                                          qint32 numero, std::optional<qint32> proposto,
                                          const std::function<void(qint32)> &scrivi) const
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    // An invoice is written at once under its own number, with no series read or registered. The
    // result is filled in as stored, so the caller handles every kind in the same way.
    if (!ricevuta && tipo != QLatin1String("AUTOFATTURA")) {
        scrivi(numero);
        Progressivi::Esito e;
        e.stato = Progressivi::Esito::Stato::Memorizzato;
        e.numero = numero;
        e.numeroRichiesto = numero;
        return e;
    }
    const Progressivi::Documento d{data, numero, proposto && *proposto == numero, false};
    // `scrivi` receives the number finally assigned, which can differ from `numero` when a
    // proposed one was taken meanwhile; it must write that one and not a number captured earlier.
    return Progressivi::memorizza(db, ricevuta ? serieRicevute(db) : serieAutofatture(db), d,
                                  scrivi);
}

CorsaStampa::Ritiro Numerazione::ritira(db::Database &db, const QString &tipo, const QDate &data,
                                        qint32 numero, const std::function<void()> &elimina) const
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    // An invoice's number belongs to its issuer, so there is nothing to release: the row is
    // deleted and the number reported as withdrawn.
    if (!ricevuta && tipo != QLatin1String("AUTOFATTURA")) {
        elimina();
        CorsaStampa::Ritiro r;
        r.ritirate.push_back(numero);
        return r;
    }
    // The list holds a single document, which is why the callback ignores the index it is given.
    return CorsaStampa::ritiraDocumenti(db, ricevuta ? serieRicevute(db) : serieAutofatture(db),
                                        {{data, numero, true, true}},
                                        [&](std::size_t) { elimina(); });
}

bool ritiratoSeNonStampato(const QString &tipo, const QString &merce,
                           const std::function<bool()> &stampa,
                           const std::function<CorsaStampa::Ritiro()> &ritira, Messaggi &messaggi)
{
    const bool ricevuta = tipo == QLatin1String("RICEVUTA");
    const bool autofattura = tipo == QLatin1String("AUTOFATTURA");
    const QString documento = ricevuta      ? QStringLiteral("Ricevuta")
                              : autofattura ? QStringLiteral("Autofattura")
                                            : QStringLiteral("Fattura");
    const QString documenti = ricevuta      ? QStringLiteral("Ricevute")
                              : autofattura ? QStringLiteral("Autofatture")
                                            : QStringLiteral("Fatture");
    const CorsaStampa::FineRiservata fine = CorsaStampa::stampaDocumento(
        documento + QStringLiteral(" acquisto ") + merce, messaggi, stampa, ritira, documenti,
        QStringLiteral("archivio delle %1 di acquisto %2").arg(documenti.toLower(), merce));
    // A document listed as not printed is one that was taken back, so the caller must no longer
    // refer to it.
    return !fine.nonStampate.empty();
}

namespace {

QString colonneSql(const QStringList &colonne, const QString &dopo)
{
    // Columns "A" and "B" with " = ?" give "A" = ?, "B" = ? for an UPDATE; with nothing appended
    // they give the list of a SELECT. The order is that of `colonne`, on which the binding of the
    // values depends.
    QStringList parti;
    for (const QString &c : colonne)
        parti << QLatin1Char('"') + c + QLatin1Char('"') + dopo;
    return parti.join(QStringLiteral(", "));
}

QVariantList leggiColonne(db::Database &db, const RigaScritta &riga, bool *trovata)
{
    // Values come back in the order of `colonne`. A missing row gives an empty list and `trovata`
    // false, which differs from a row whose columns are all Null.
    auto st = db.query(QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"%3\" = ?")
                           .arg(colonneSql(riga.colonne, {}), riga.tabella, riga.chiave),
                       {riga.valoreChiave});
    QVariantList valori;
    *trovata = st.next();
    if (*trovata)
        for (qsizetype i = 0; i < riga.colonne.size(); ++i)
            valori << st.value(int(i));
    return valori;
}

} // namespace

RigaScritta leggiPrima(db::Database &db, const QString &tabella, const QString &chiave,
                       const QVariant &valore, const QStringList &colonne)
{
    RigaScritta r{tabella, chiave, valore, colonne, {}, {}};
    bool trovata = false;
    // If the row does not exist `prima` stays empty, and ripristina later refuses because the
    // sizes differ.
    r.prima = leggiColonne(db, r, &trovata);
    return r;
}

void leggiDopo(db::Database &db, RigaScritta &riga)
{
    bool trovata = false;
    riga.dopo = leggiColonne(db, riga, &trovata);
}

bool ripristina(db::Database &db, const RigaScritta &riga)
{
    // Different sizes mean that leggiPrima found no row, so there are no earlier values to put
    // back.
    if (riga.colonne.isEmpty() || riga.prima.size() != riga.colonne.size())
        return false;
    bool trovata = false;
    // The row is read again and compared with `dopo`. An empty `dopo`, left when leggiDopo was not
    // called or found no row, fails on size. Null is compared apart from the value, so that a Null
    // and an empty text are not taken for the same.
    const QVariantList ora = leggiColonne(db, riga, &trovata);
    if (!trovata || ora.size() != riga.dopo.size())
        return false;
    // The same stored value reads back as the same type and value.
    for (qsizetype i = 0; i < ora.size(); ++i)
        if (ora[i].isNull() != riga.dopo[i].isNull() || ora[i] != riga.dopo[i])
            return false;
    // The key goes last because its placeholder, in the WHERE, follows those of the SET.
    QVariantList valori = riga.prima;
    valori << riga.valoreChiave;
    db.execute(
        QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"%3\" = ?")
            .arg(riga.tabella, colonneSql(riga.colonne, QStringLiteral(" = ?")), riga.chiave),
        valori);
    return true;
}

} // namespace ControlliAcquisto
