/*
 * Holds one row of a declared table as a list of values by field position, each converted to the
 * form its field's type stores. A row starts from nuova, which ties it to the table's declaration
 * and to name and quoted-name lists shared by the rows of that table. Values then enter through
 * carica (a stored row) or imposta (an edit), and both pass them through normalizza. Text that
 * cannot be converted is kept as it is, so that the save can refuse it by name. Only imposta marks
 * fields as changed; segnaAllineata clears the marks and remembers the key the row is stored
 * under.
 */
#include "foundation/schede/Scheda.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "foundation/upgrade/SchemaArchivi.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <stdexcept>

namespace {

bool numeroIntero(db::FieldType tipo)
{
    return tipo == db::FieldType::Byte || tipo == db::FieldType::Integer ||
           tipo == db::FieldType::Long;
}

bool numeroDecimale(db::FieldType tipo)
{
    return tipo == db::FieldType::Single || tipo == db::FieldType::Double ||
           tipo == db::FieldType::Currency;
}

bool tipoTesto(db::FieldType tipo)
{
    return tipo == db::FieldType::Text || tipo == db::FieldType::Memo;
}

// A whole number read as a double, in the form a whole-number field holds it; otherwise the
// double (the save refuses it).
QVariant numero(double v, bool intero)
{
    // Below 9.0e15 a double still holds each whole number exactly, so the conversion loses
    // nothing. 7.0 becomes the integer 7, while 7.5 stays a double.
    if (intero && std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 9.0e15)
        return QVariant(qlonglong(v));
    return QVariant(v);
}

// Tries the readings in turn: time of day, the program's own date format, ISO date, then date with
// time. The first valid one wins.
QVariant data(const QVariant &valore)
{
    switch (valore.typeId()) {
    case QMetaType::QDate:
        return valore;
    case QMetaType::QDateTime: {
        const QDateTime dt = valore.toDateTime();
        // A date at midnight is reduced to the plain date, so the same day read either way
        // compares equal in imposta.
        if (dt.time() == QTime(0, 0))
            return dt.date();
        return dt;
    }
    case QMetaType::QTime:
        return valore.toTime().isValid() ? valore : QVariant();
    default:
        break;
    }
    const QString t = valore.toString().trimmed();
    // A time of day ("hh:mm" or "hh:mm:ss", as time fields store it); one out of range stays
    // text for the save to refuse.
    static const QRegularExpression ora(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    if (const auto m = ora.match(t); m.hasMatch()) {
        // Without seconds the third capture is empty and toInt gives 0: "8:30" becomes 08:30:00.
        // "25:10" matches the pattern but is no valid time, so it stays text.
        const QTime o(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (o.isValid())
            return o;
        return t;
    }
    QDate d = Formato::leggiData(t);
    if (d.isValid())
        return d;
    d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d;
    QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (!dt.isValid())
        dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // The second pass goes through the QDateTime case above, so a midnight text also ends up as a
    // plain date.
    if (dt.isValid())
        return data(dt);
    return t; // not a date: kept for the save to refuse
}

// Each declared table's field positions by name as declared and case-folded, built once: a
// row's values are looked up by name at every read and write, a table has up to a hundred
// fields, and callers mostly spell a name as declared, which spares the folding.
const QHash<QString, int> &indiciCampi(size_t tabella)
{
    // The outer list follows the order of the declared tables, so nuova can use one index for the
    // declaration, these positions and the quoted names. Rows keep pointers into it, so it must
    // not change once built.
    static const std::vector<QHash<QString, int>> indici = [] {
        std::vector<QHash<QString, int>> tutti;
        for (const auto &def : SchemaArchivi::TabelleCampagna443()) {
            QHash<QString, int> perNome;
            perNome.reserve(qsizetype(def.campi.size()));
            for (size_t i = 0; i < def.campi.size(); ++i) {
                perNome.insert(def.campi[i].name, int(i));
                perNome.insert(def.campi[i].name.toCaseFolded(), int(i));
            }
            tutti.push_back(std::move(perNome));
        }
        return tutti;
    }();
    return indici[tabella];
}

// Each declared table's field names quoted for SQL, made once: a batch's INSERTs name them at
// every row.
const std::vector<QString> &nomiQuotati(size_t tabella)
{
    static const std::vector<std::vector<QString>> nomi = [] {
        std::vector<std::vector<QString>> tutti;
        for (const auto &def : SchemaArchivi::TabelleCampagna443()) {
            std::vector<QString> quotati;
            quotati.reserve(def.campi.size());
            for (const auto &campo : def.campi)
                quotati.push_back(db::Database::quoteIdentifier(campo.name));
            tutti.push_back(std::move(quotati));
        }
        return tutti;
    }();
    return nomi[tabella];
}

} // namespace

// Throws std::invalid_argument when the table is not declared or lacks the key field. The row
// keeps a pointer to the declared fields, which must outlive it.
Scheda Scheda::nuova(const QString &tabella, const QString &campoChiave)
{
    const auto &tabelle = SchemaArchivi::TabelleCampagna443();
    for (size_t t = 0; t < tabelle.size(); ++t) {
        const auto &def = tabelle[t];
        if (def.nome.compare(tabella, Qt::CaseInsensitive) != 0)
            continue;
        Scheda s;
        s.m_tabella = def.nome;
        s.m_campi = &def.campi;
        s.m_indici = &indiciCampi(t);
        s.m_quotati = &nomiQuotati(t);
        s.m_valori = QVariantList(qsizetype(def.campi.size()));
        s.m_cambiati.assign(def.campi.size(), false);
        // The archive's row number is not looked up among the declared fields: its value lives in
        // m_rowid, apart from m_valori.
        if (campoChiave.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0) {
            s.m_campoChiave = QStringLiteral("rowid");
            s.m_chiaveRowid = true;
            return s;
        }
        const int k = s.indice(campoChiave);
        if (k < 0)
            throw std::invalid_argument(QStringLiteral("La tabella %1 non ha il campo %2")
                                            .arg(tabella, campoChiave)
                                            .toStdString());
        s.m_campoChiave = def.campi[size_t(k)].name;
        return s;
    }
    throw std::invalid_argument(
        QStringLiteral("Tabella sconosciuta: %1").arg(tabella).toStdString());
}

// Tries the name as spelled first and folds its case only on a miss. Gives -1 for an unknown field
// or a row not tied to a table.
int Scheda::indice(const QString &campo) const
{
    if (!m_indici)
        return -1;
    if (const auto i = m_indici->constFind(campo); i != m_indici->constEnd())
        return *i;
    return m_indici->value(campo.toCaseFolded(), -1);
}

QStringList Scheda::campi() const
{
    QStringList nomi;
    if (m_campi)
        for (const auto &f : *m_campi)
            nomi << f.name;
    return nomi;
}

bool Scheda::contiene(const QString &campo) const
{
    return indice(campo) >= 0;
}

db::FieldType Scheda::tipo(const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? db::FieldType::Text : (*m_campi)[size_t(i)].type;
}

int Scheda::dimensione(const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? 0 : dimensioneCampo(i);
}

// The position must be valid, as it is not checked here. 0 means no limit; a Text field declared
// without a size takes 255 characters.
int Scheda::dimensioneCampo(qsizetype i) const
{
    const auto &f = (*m_campi)[size_t(i)];
    if (f.type != db::FieldType::Text)
        return 0;
    return f.size > 0 ? f.size : 255;
}

// An unknown field reads as Null, just like an empty one; contiene tells them apart.
QVariant Scheda::valore(const QString &campo) const
{
    const int i = indice(campo);
    return i < 0 ? QVariant() : m_valori[i];
}

QString Scheda::testo(const QString &campo) const
{
    const QVariant v = valore(campo);
    return v.isNull() ? QString() : v.toString();
}

QVariant Scheda::normalizza(db::FieldType tipo, const QVariant &valore)
{
    if (valore.isNull() || !valore.isValid())
        return {};
    // Empty text counts as no value, even in text fields, so clearing a field that is already Null
    // is no change.
    if (valore.typeId() == QMetaType::QString && valore.toString().isEmpty())
        return {};
    if (tipoTesto(tipo))
        return valore.toString();
    if (tipo == db::FieldType::YesNo) {
        if (valore.typeId() == QMetaType::QString) {
            const QString t = valore.toString().trimmed();
            // Any number other than zero means yes, so "1" and "-1" both give true.
            if (const auto n = Formato::leggiNumero(t))
                return *n != 0;
            if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
                return false;
            return t;
        }
        return valore.toBool();
    }
    if (tipo == db::FieldType::DateTime)
        return data(valore);
    const bool intero = numeroIntero(tipo);
    if (intero || numeroDecimale(tipo)) {
        switch (valore.typeId()) {
        case QMetaType::Bool:
            // Yes is stored as -1 in a number field, and as a whole number even when the field is
            // decimal.
            return qlonglong(valore.toBool() ? -1 : 0);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return intero ? QVariant(valore.toLongLong()) : QVariant(valore.toDouble());
        case QMetaType::Double:
        case QMetaType::Float:
            return intero ? numero(valore.toDouble(), true) : QVariant(valore.toDouble());
        default:
            break;
        }
        const QString t = valore.toString().trimmed();
        if (t.isEmpty())
            return {};
        // In a whole-number field 2.5 remains a double, and the save's type check refuses it
        // instead of rounding it.
        if (const auto n = Formato::leggiNumero(t))
            return intero ? numero(*n, true) : QVariant(*n);
        return valore.toString(); // not a number: kept for the save to refuse
    }
    return valore;
}

void Scheda::imposta(const QString &campo, const QVariant &v)
{
    // Setting the row number leaves the change marks alone, so it never appears in
    // campiModificati.
    if (m_chiaveRowid && campo.compare(m_campoChiave, Qt::CaseInsensitive) == 0) {
        m_rowid = v.isNull() ? QVariant() : QVariant(v.toLongLong());
        return;
    }
    const int i = indice(campo);
    if (i < 0)
        throw std::invalid_argument(
            QStringLiteral("La tabella %1 non ha il campo %2").arg(m_tabella, campo).toStdString());
    const QVariant nuovo = normalizza((*m_campi)[size_t(i)].type, v);
    const QVariant &vecchio = m_valori[i];
    // The types are compared too, because QVariant finds equal numbers of different types equal: a
    // whole -1 replacing a double -1 counts as a change.
    const bool uguale = nuovo.isNull() ? vecchio.isNull()
                                       : (!vecchio.isNull() && nuovo.typeId() == vecchio.typeId() &&
                                          nuovo == vecchio);
    if (uguale)
        return;
    m_valori[i] = nuovo;
    // The mark stays even if the first value is put back: 5 changed to 6 and again to 5 is still
    // written by the next save.
    m_cambiati[size_t(i)] = true;
    m_modificata = true;
}

// Columns the table does not declare, such as computed ones, are skipped, and fields not named
// keep their value. The row ends up aligned, with no field marked.
void Scheda::carica(const QStringList &campi, const QVariantList &valori)
{
    for (qsizetype c = 0; c < campi.size() && c < valori.size(); ++c) {
        if (m_chiaveRowid && campi[c].compare(m_campoChiave, Qt::CaseInsensitive) == 0) {
            m_rowid = valori[c].isNull() ? QVariant() : QVariant(valori[c].toLongLong());
            continue;
        }
        const int i = indice(campi[c]);
        if (i >= 0)
            m_valori[i] = normalizza((*m_campi)[size_t(i)].type, valori[c]);
    }
    segnaAllineata();
}

void Scheda::segnaAllineata()
{
    m_modificata = false;
    std::fill(m_cambiati.begin(), m_cambiati.end(), false);
    // Must follow the loading or writing of the key. An update looks for the row by this
    // remembered key: if 12 is edited to 15, it still finds the row under 12.
    m_chiaveLetta = chiave();
}

// Names come in declaration order, whatever the order of the edits; a stored row's update writes
// just these.
QStringList Scheda::campiModificati() const
{
    QStringList nomi;
    for (size_t i = 0; i < m_cambiati.size(); ++i)
        if (m_cambiati[i])
            nomi << (*m_campi)[i].name;
    return nomi;
}

// Lists the fields holding a value, changed or not. A row-number key is absent, being kept outside
// m_valori.
QStringList Scheda::campiImpostati() const
{
    QStringList nomi;
    for (qsizetype i = 0; i < m_valori.size(); ++i)
        if (!m_valori[i].isNull())
            nomi << (*m_campi)[size_t(i)].name;
    return nomi;
}
