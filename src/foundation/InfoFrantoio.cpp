/*
 * Reads the first row of the InfoFrantoio table into a plain struct that no longer needs the
 * database. leggi looks each column up by name, so column order does not matter, and passes text
 * fields through FUNZIONI::TestoNonNullo and the one yes/no field through siNo. cuaa later chooses
 * between two of the copied texts by that flag.
 */
#include "foundation/InfoFrantoio.h"

#include "foundation/FUNZIONI.h"
#include "foundation/db/Database.h"

namespace InfoFrantoio {

namespace {

// A stored yes/no as the archives hold it: a number (-1 or 1 for yes), a boolean or a word.
bool siNo(const QVariant &v)
{
    // Covers both a stored NULL and the empty QVariant that leggi passes for an absent column.
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return v.toDouble() != 0;
    default:
        break;
    }
    // Types not listed above are judged as text, where only 1 and -1 count among numbers: the text
    // "2" is false, while an Int 2 is true.
    const QString t = v.toString().trimmed().toLower();
    // "sì" is not Latin-1 text in this source: compared as a QString, not as Latin-1 bytes.
    return t == QLatin1String("true") || t == QLatin1String("vero") || t == QLatin1String("si") ||
           t == QStringLiteral("sì") || t == QLatin1String("yes") || t == QLatin1String("-1") ||
           t == QLatin1String("1");
}

} // namespace

QString Dati::riga3() const
{
    return cap + QLatin1Char(' ') + sede + QLatin1Char(' ') + prov;
}

QString Dati::cuaa() const
{
    return cfCuaa ? cf : piva;
}

Dati leggi(db::Database &db)
{
    Dati d;
    db::Statement st =
        db.query(QStringLiteral("SELECT * FROM InfoFrantoio ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return d;
    d.trovato = true;
    // Holds `st` by reference: it reads the statement's current row and must not outlive it.
    const auto valore = [&st](const char *campo) {
        const int i = st.columnIndex(QString::fromLatin1(campo));
        return i < 0 ? QVariant() : st.value(i);
    };
    const auto testo = [&valore](const char *campo) {
        return FUNZIONI::TestoNonNullo(valore(campo));
    };
    d.codice = testo("Codice");
    d.ragioneSociale = testo("RagioneSociale");
    d.indirizzo = testo("Indirizzo");
    d.cap = testo("Cap");
    d.sede = testo("Sede");
    d.prov = testo("Prov");
    d.piva = testo("PIVA");
    d.cf = testo("CF");
    d.cciaa = testo("CCIAA");
    d.registroImprese = testo("Registroimprese");
    d.telefono = testo("telefono");
    d.fax = testo("fax");
    d.idDeposito = testo("id_deposito");
    d.enteCertBio = testo("EnteCertBio");
    d.certBio = testo("CertBio");
    d.cfCuaa = siNo(valore("CFCuaa"));
    return d;
}

} // namespace InfoFrantoio
