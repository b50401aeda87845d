/*
 * Maps the sale document kinds to their stored texts and to the numbering series that supplies
 * their next number. The proposal functions all pick a series first and hand it to
 * Progressivi::proponi, so the choice of series is made in one place per document type. Typed
 * numbers are checked separately, without the database.
 */
#include "trade/NumerazioneVenditaOlio.h"

namespace NumerazioneVenditaOlio {

namespace {

const QString TabellaVendite = QStringLiteral("FattureVenditaOlio");

} // namespace

const QStringList &tipi()
{
    // The order must match the Tipo enumerators: testo indexes this list with the enum value, and
    // tipoDa compares by position.
    static const QStringList t{QStringLiteral("Fattura"), QStringLiteral("Ricevuta"),
                               QStringLiteral("Corrispettivo")};
    return t;
}

std::optional<Tipo> tipoDa(const QString &testo)
{
    if (testo.isEmpty() || testo == tipi()[0])
        return Tipo::Fattura;
    if (testo == tipi()[1])
        return Tipo::Ricevuta;
    if (testo == tipi()[2])
        return Tipo::Corrispettivo;
    return std::nullopt;
}

QString testo(Tipo tipo)
{
    return tipi()[static_cast<int>(tipo)];
}

bool ivaInclusaObbligata(Tipo tipo)
{
    return tipo != Tipo::Fattura;
}

Progressivi::Serie serie(db::Database &db, Tipo tipo)
{
    using Progressivi::Famiglia;
    // Invoices and receipts pass through the family lookup, which needs the database; takings
    // documents leave the switch and take the series of their own table.
    switch (tipo) {
    case Tipo::Fattura:
        return Progressivi::serieDocumento(
            db, Famiglia::Fattura, Progressivi::tabellaFamiglia(Famiglia::Fattura, TabellaVendite));
    case Tipo::Ricevuta:
        return Progressivi::serieDocumento(
            db, Famiglia::Ricevuta,
            Progressivi::tabellaFamiglia(Famiglia::Ricevuta, TabellaVendite));
    case Tipo::Corrispettivo:
        break;
    }
    return Progressivi::serieTabella(Progressivi::tabellaCorrispettivi());
}

Progressivi::Serie serieDocVenditaOlive(db::Database &db)
{
    using Progressivi::Famiglia;
    return Progressivi::serieDocumento(
        db, Famiglia::Fattura,
        Progressivi::tabellaFamiglia(Famiglia::Fattura, QStringLiteral("DocVenditaOlive")));
}

qint32 proponi(db::Database &db, Tipo tipo)
{
    return Progressivi::proponi(db, serie(db, tipo));
}

qint32 GetNumeroFattura(db::Database &db)
{
    return proponi(db, Tipo::Fattura);
}

qint32 GetNumeroRicevuta(db::Database &db)
{
    return proponi(db, Tipo::Ricevuta);
}

qint32 GetNumeroCorrispettivo(db::Database &db)
{
    return proponi(db, Tipo::Corrispettivo);
}

qint32 ProssimoNumero(db::Database &db)
{
    return Progressivi::proponi(db, serieDocVenditaOlive(db));
}

std::optional<qint32> numeroDigitato(const QString &testo)
{
    bool ok = false;
    // Parsing in 64 bits lets a number beyond the 32-bit range be read and then refused by the
    // range test, before the narrowing cast. " 42 " gives 42; "0", "12a" and an empty text give
    // nothing.
    const qint64 n = testo.trimmed().toLongLong(&ok);
    if (!ok || n < 1 || n > Progressivi::NumeroMassimo)
        return std::nullopt;
    return qint32(n);
}

} // namespace NumerazioneVenditaOlio
