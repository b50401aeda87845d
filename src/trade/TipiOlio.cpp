/*
 * Reads and writes the oil-type settings, where names, default flags, prices and initial stocks
 * sit in numbered fields of a single row. Most functions build a list of field names for positions
 * 0 to 5 and fetch them through one helper, which picks the first row by rowid; the save targets
 * that same row. Categories are translated to positions by CategorieOlio, and a category without
 * one has no price. A check compares the row's names with the categories and words a warning.
 */
#include "trade/TipiOlio.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace TipiOlio {

namespace {

// The fields `campi` of the first row, or nothing without a row.
std::optional<QVariantList> riga(db::Database &db, const QStringList &campi)
{
    // Field names cannot be bound as values, so they are joined into the statement; callers must
    // pass only names built or listed in the code, not outside text.
    db::Statement st(db, QStringLiteral("SELECT %1 FROM TipoOlio ORDER BY rowid LIMIT 1")
                             .arg(campi.join(QLatin1Char(','))));
    if (!st.next())
        return std::nullopt;
    return st.row();
}

} // namespace

std::array<QString, 6> nomi(db::Database &db)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << QStringLiteral("TipoOlio%1").arg(t);
    std::array<QString, 6> n;
    // Without a settings row the array keeps its six empty strings.
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            n[t] = r->at(t).isNull() ? QString() : r->at(t).toString();
    return n;
}

QList<Categoria> offerti(db::Database &db, bool sansificio)
{
    return CategorieOlio::Elenco(db, sansificio);
}

std::array<QString, 6> intestazioni(db::Database &db)
{
    std::array<QString, 6> n;
    // Both lists are merged so the headings do not depend on the plant's mode. If two categories
    // share a position, the later one, from the second list, provides the name.
    for (const Categoria &c : CategorieOlio::Elenco(db, false) + CategorieOlio::Elenco(db, true))
        if (const auto p = CategorieOlio::Posizione(c.id))
            n[std::size_t(*p)] = c.descrizione;
    return n;
}

namespace {

// The highest position flagged `Standard`, or nothing.
std::optional<int> posizioneStandard(db::Database &db)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << QStringLiteral("Standard%1").arg(t);
    std::optional<int> scelto;
    // The loop runs on after a hit, so a later flag replaces an earlier one: with Standard1 and
    // Standard4 set, the result is 4.
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            if (!r->at(t).isNull() && r->at(t).toInt() != 0)
                scelto = t;
    return scelto;
}

} // namespace

std::optional<qint64> standard(db::Database &db, const QList<Categoria> &categorie)
{
    // Two different cases give nothing: no flag is set, or the flagged position belongs to no
    // category in the given list.
    const auto p = posizioneStandard(db);
    return p ? CategorieOlio::PerPosizione(categorie, *p) : std::nullopt;
}

QString righeDaControllare(db::Database &db, bool sansificio)
{
    const auto nomiRighe = nomi(db);
    const auto categorie = intestazioni(db);
    const auto p = posizioneStandard(db);
    QStringList righe;
    for (int t = 0; t < 6; ++t) {
        const QString nome = nomiRighe[std::size_t(t)].trimmed();
        const QString categoria = categorie[std::size_t(t)];
        // An unnamed position is accepted even if it has a category; letter case and surrounding
        // spaces do not count as a difference.
        if (nome.isEmpty() || nome.compare(categoria.trimmed(), Qt::CaseInsensitive) == 0)
            continue;
        // Positions are shown from 1, so position 0 reads as TIPO 1.
        righe << (categoria.isEmpty()
                      ? QStringLiteral("- TIPO %1 \"%2\": la riga non ha una categoria di olio")
                            .arg(t + 1)
                            .arg(nome)
                      : QStringLiteral("- TIPO %1 \"%2\": la riga vale per la categoria %3")
                            .arg(t + 1)
                            .arg(nome, categoria));
        // An empty optional compares unequal to every position, so without a default no row gets
        // this suffix.
        if (p == t)
            righe.last() += QStringLiteral(" (tipo predefinito)");
    }
    // This check is independent of the names: a default can be reported here although its row
    // passed the loop above.
    if (!sansificio && p && !standard(db, offerti(db, sansificio)))
        righe << QStringLiteral("- il tipo predefinito (TIPO %1) non è una categoria di olio "
                                "offerta: nessun tipo verrà proposto")
                     .arg(*p + 1);
    if (righe.isEmpty())
        return {};
    return QStringLiteral("Tipi di olio da controllare nei Parametri (scheda Olio).\n"
                          "Ogni riga vale per una categoria di olio: nome, prezzi, tipo "
                          "predefinito ed esistenze iniziali della riga sono quelli della sua "
                          "categoria, e i documenti la citano per categoria.\n") +
           righe.join(QLatin1Char('\n'));
}

namespace {

// The price of the category's position in one of the fixed lists of twelve fields (`a` for
// olive kind 0, `b` for any other), never a name from the caller's text.
std::optional<double> prezzo(db::Database &db, qint64 categoria, int tipoOlive,
                             const std::array<const char *, 6> &a,
                             const std::array<const char *, 6> &b)
{
    // The position is resolved first because it indexes the field arrays; a category without one
    // returns before any query.
    const auto posizione = CategorieOlio::Posizione(categoria);
    if (!posizione)
        return std::nullopt;
    const int tipo = *posizione;
    const auto r = riga(db, {QLatin1String(tipoOlive == 0 ? a[tipo] : b[tipo])});
    if (!r || r->at(0).isNull())
        return std::nullopt;
    return r->at(0).toDouble();
}

} // namespace

std::optional<double> prezzoVendita(db::Database &db, qint64 categoria, int tipoOlive)
{
    return prezzo(db, categoria, tipoOlive,
                  {"APrezzoV0", "APrezzoV1", "APrezzoV2", "APrezzoV3", "APrezzoV4", "APrezzoV5"},
                  {"BPrezzoV0", "BPrezzoV1", "BPrezzoV2", "BPrezzoV3", "BPrezzoV4", "BPrezzoV5"});
}

std::optional<double> prezzoAcquisto(db::Database &db, qint64 categoria, int tipoOlive)
{
    return prezzo(db, categoria, tipoOlive,
                  {"APrezzoA0", "APrezzoA1", "APrezzoA2", "APrezzoA3", "APrezzoA4", "APrezzoA5"},
                  {"BPrezzoA0", "BPrezzoA1", "BPrezzoA2", "BPrezzoA3", "BPrezzoA4", "BPrezzoA5"});
}

QString campoEsistenza(int tipoOlive, int tipo)
{
    // Any kind other than 0 is folded into 1, so kind 3 with position 2 gives
    // EsistenzaI_Olive1_CProprio2.
    return QStringLiteral("EsistenzaI_Olive%1_CProprio%2").arg(tipoOlive == 0 ? 0 : 1).arg(tipo);
}

std::array<double, 6> esistenze(db::Database &db, int tipoOlive)
{
    QStringList campi;
    for (int t = 0; t < 6; ++t)
        campi << campoEsistenza(tipoOlive, t);
    std::array<double, 6> v{};
    if (const auto r = riga(db, campi))
        for (int t = 0; t < 6; ++t)
            v[t] = r->at(t).isNull() ? 0.0 : r->at(t).toDouble();
    return v;
}

void salvaEsistenze(db::Database &db, int tipoOlive, const std::array<double, 6> &valori)
{
    QStringList assegna;
    QVariantList p;
    // Assignments and values are appended in the same pass, which keeps each placeholder aligned
    // with its field.
    for (int t = 0; t < 6; ++t) {
        assegna << campoEsistenza(tipoOlive, t) + QStringLiteral(" = ?");
        p << valori[t];
    }
    // The subquery selects the row that riga reads, so saved stocks are the ones read back. On an
    // empty table the update changes nothing, and no row is inserted.
    db.execute(QStringLiteral("UPDATE TipoOlio SET %1 WHERE rowid ="
                              " (SELECT rowid FROM TipoOlio ORDER BY rowid LIMIT 1)")
                   .arg(assegna.join(QStringLiteral(", "))),
               p);
}

LetturaEsistenze leggiEsistenze(const std::array<QString, 6> &testi)
{
    std::array<double, 6> v{};
    for (int t = 0; t < 6; ++t) {
        // A blank box keeps the 0 set by the initialisation and is not an error.
        if (testi[t].trimmed().isEmpty())
            continue;
        const auto n = Formato::leggiNumero(testi[t]);
        // Stops at the first unreadable box and returns its position from 0; the values already
        // read are dropped. On success errata is -1.
        if (!n)
            return {std::nullopt, t};
        v[t] = *n;
    }
    return {v, -1};
}

} // namespace TipiOlio
