/*
 * Describes three layouts of fixed-width fields, each field closed by a semicolon, and turns
 * staged rows into their lines. descrivi() expands the field tables once into column positions,
 * which the encoders and valida() then walk in file order. riga() and aggiungiRiga() encode
 * QVariant rows, with shortcuts for usual values and codificaCampo() for the rest.
 * aggiungiRigaLetta() is a stricter writer for typed column values that gives up on a row it
 * cannot settle. valida() lists a row's problems. Encodings and rules are expressed in several of
 * these paths, so a change to one must be carried to the others.
 */
#include "sian/TracciatiSian.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Win1252.h"
#include "foundation/db/ValoreColonna.h"

#include <QDate>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <type_traits>

namespace TracciatiSian {

namespace {

using C = Codifica;
using R = Regola;

// One field of a line. colonnaOra is set only for a field that joins a date column and a time
// column; larghezza leaves out the closing semicolon.
struct CampoNominato
{
    const char *colonna;
    const char *colonnaOra;
    int larghezza;
    Codifica codifica;
    Regola regola;
};

// clang-format off
const CampoNominato OperazioniNominati[] = {
    {"cuaa_impresa", nullptr, 16, C::Testo, R::Obbligatoria},
    {"id_stabilimento_deposito", nullptr, 10, C::Zeri, R::Obbligatoria},
    {"numero_operazione", nullptr, 10, C::Zeri, R::Libera},
    {"data_operazione", nullptr, 8, C::Data, R::Libera},
    {"numero_doc", nullptr, 10, C::Testo, R::Libera},
    {"data_doc", nullptr, 8, C::Data, R::Libera},
    {"codice_operazione", nullptr, 10, C::Testo, R::CodiceOperazione},
    {"id_fornitore_cliente_terzista", nullptr, 10, C::Testo, R::Libera},
    {"id_committente", nullptr, 10, C::Testo, R::Libera},
    {"carico_olive_giornaliero", nullptr, 13, C::Quantita, R::Libera},
    {"scarico_olive", nullptr, 13, C::Quantita, R::Libera},
    {"id_recipiente", nullptr, 10, C::Testo, R::Libera},
    {"id_recipiente_dest", nullptr, 10, C::Testo, R::Libera},
    {"id_stabilimento_prov_dest", nullptr, 10, C::Zeri, R::Libera},
    {"categoria_olio", nullptr, 2, C::Zeri, R::Libera},
    {"categoria_olio_fo", nullptr, 2, C::Zeri, R::Libera},
    {"origine_macroarea", nullptr, 2, C::Zeri, R::OrigineRegistro},
    {"origine_specifica", nullptr, 80, C::Testo, R::Libera},
    {"origine_macroarea_fo", nullptr, 2, C::Zeri, R::OrigineRegistro},
    {"origine_specifica_fo", nullptr, 80, C::Testo, R::Libera},
    {"carico_sansa", nullptr, 13, C::Quantita, R::Libera},
    {"scarico_sansa", nullptr, 13, C::Quantita, R::Libera},
    {"carico_olio_sfuso", nullptr, 13, C::Quantita, R::Libera},
    {"scarico_olio_sfuso", nullptr, 13, C::Quantita, R::Libera},
    {"carico_olio_conf", nullptr, 13, C::Quantita, R::Libera},
    {"scarico_olio_conf", nullptr, 13, C::Quantita, R::Libera},
    {"perdite_cali", nullptr, 13, C::Quantita, R::Libera},
    {"lotto", nullptr, 20, C::Testo, R::Libera},
    {"note", nullptr, 300, C::Testo, R::Libera},
    {"flag_conto_terzi", nullptr, 1, C::Testo, R::Flag},
    {"flag_PSF", nullptr, 1, C::Testo, R::Flag},
    {"flag_PSF_fo", nullptr, 1, C::Testo, R::Flag},
    {"flag_EF", nullptr, 1, C::Testo, R::Flag},
    {"flag_EF_fo", nullptr, 1, C::Testo, R::Flag},
    {"flag_bio", nullptr, 1, C::Testo, R::Flag},
    {"flag_bio_fo", nullptr, 1, C::Testo, R::Flag},
    {"flag_in_conversione", nullptr, 1, C::Testo, R::Flag},
    {"flag_in_conversione_fo", nullptr, 1, C::Testo, R::Flag},
    {"flag_non_etichettato", nullptr, 1, C::Testo, R::Flag},
    {"flag_non_etichettato_fo", nullptr, 1, C::Testo, R::Flag},
    {"data_raccolta_olive", "ora_raccolta_olive", 17, C::DataOra, R::Libera},
    {"data_molitura_olive", "ora_molitura_olive", 17, C::DataOra, R::Libera},
    {"annata", nullptr, 4, C::Zeri, R::Libera},
    {"serie_collarini_dal", nullptr, 10, C::Testo, R::Libera},
    {"serie_collarini_al", nullptr, 10, C::Testo, R::Libera},
    {"capacita_confezione", nullptr, 13, C::Zeri, R::Libera},
    {"data_certificato", nullptr, 8, C::Data, R::Libera},
    {"numero_certificato", nullptr, 10, C::Testo, R::Libera},
    {"tipo_record", nullptr, 1, C::Testo, R::TipoRecord},
};

// The order of the entries is the order of the fields in the line and of the staged columns. The
// 17 widths add up to 184, so with their semicolons a line has 201 characters.
const CampoNominato PostureNominati[] = {
    {"cuaa_impresa", nullptr, 16, C::Testo, R::Libera},
    {"id_stabilimento", nullptr, 10, C::Zeri, R::Libera},
    {"codice_silos", nullptr, 10, C::Testo, R::Obbligatoria},
    {"capacita", nullptr, 13, C::Quantita, R::Libera},
    {"flag_affitto", nullptr, 1, C::Testo, R::Flag},
    {"cf_locatore", nullptr, 16, C::Testo, R::Libera},
    {"data_fine_contratto", nullptr, 8, C::Data, R::Libera},
    {"giacenza_iniziale", nullptr, 13, C::Quantita, R::Libera},
    {"data_giacenza_iniziale", nullptr, 8, C::Data, R::Libera},
    {"categoria_olio", nullptr, 2, C::Zeri, R::Libera},
    {"origine_macroarea", nullptr, 2, C::Zeri, R::OriginePostura},
    {"origine_specifica", nullptr, 80, C::Testo, R::Libera},
    {"prima_spremitura_freddo", nullptr, 1, C::Testo, R::Flag},
    {"estratto_freddo", nullptr, 1, C::Testo, R::Flag},
    {"biologico", nullptr, 1, C::Testo, R::Flag},
    {"in_conversione", nullptr, 1, C::Testo, R::Flag},
    {"tipologia_recipiente", nullptr, 1, C::Testo, R::Libera},
};

// Nine fields of 352 characters in all, 361 with the semicolons. Changing a width here moves the
// position of the fields behind it and the length valida() expects.
const CampoNominato AnagraficheNominati[] = {
    {"cuaa_impresa", nullptr, 16, C::Testo, R::Libera},
    {"stato", nullptr, 2, C::Testo, R::Stato},
    {"cf", nullptr, 16, C::Testo, R::Libera},
    {"codice_soggetto", nullptr, 10, C::Zeri, R::Libera},
    {"denominazione", nullptr, 150, C::Testo, R::Libera},
    {"indirizzo", nullptr, 150, C::Testo, R::Libera},
    {"codice_nazione", nullptr, 2, C::Testo, R::Libera},
    {"istat_provincia", nullptr, 3, C::Testo, R::Libera},
    {"istat_comune", nullptr, 3, C::Testo, R::Libera},
};
// clang-format on

// The grids' headings of the staged columns.
const std::pair<const char *, const char *> IntestazioniOperazioni[] = {
    {"invia", "Invia"},
    {"cuaa_impresa", "CUAA impresa"},
    {"id_stabilimento_deposito", "Id stabilimento"},
    {"numero_operazione", "Numero operazione"},
    {"data_operazione", "Data operazione"},
    {"ora_operazione", "Ora operazione"},
    {"numero_doc", "Numero documento "},
    {"data_doc", "Data documento"},
    {"codice_operazione", "Codice operazione"},
    {"id_fornitore_cliente_terzista", "Codice Soggetto"},
    {"id_committente", "Id committente"},
    {"carico_olive_giornaliero", "Carico olive giornaliero"},
    {"scarico_olive", "Scarico olive"},
    {"id_recipiente", "Id recipiente"},
    {"id_recipiente_dest", "Id recipiente di destinazione"},
    {"id_stabilimento_prov_dest", "Id stabilimento di prov/dest olio"},
    {"categoria_olio", "Categoria olio"},
    {"categoria_olio_fo", "Categoria olio a fine operazione"},
    {"origine_macroarea", "Origine olive/olio per macroarea"},
    {"origine_specifica", "Origine olive/olio specifica"},
    {"origine_macroarea_fo", "Origine olive/olio per macroarea a fine operazione"},
    {"origine_specifica_fo", "Origine olive/olio specifica a fine operazione"},
    {"carico_sansa", "Carico sansa (kg)"},
    {"scarico_sansa", "Scarico sansa (kg)"},
    {"carico_olio_sfuso", "Carico olio sfuso (kg)"},
    {"scarico_olio_sfuso", "Scarico olio sfuso (kg)"},
    {"carico_olio_conf", "Carico olio confezionato (litri)"},
    {"scarico_olio_conf", "Scarico olio confezionato (litri)"},
    {"perdite_cali", "Perdite o cali di lavoro (kg)"},
    {"lotto", "Lotto"},
    {"note", "Note"},
    {"flag_conto_terzi", "Flag conto terzi"},
    {"flag_PSF", "Flag prima spremitura a freddo"},
    {"flag_PSF_fo", "Flag prima spremitura a freddo a fine operazione"},
    {"flag_EF", "Flag estratto a freddo"},
    {"flag_EF_fo", "Flag estratto a freddo a fine operazione"},
    {"flag_bio", "Flag biologico"},
    {"flag_bio_fo", "Flag biologico a fine operazione"},
    {"flag_in_conversione", "Flag in conversione"},
    {"flag_in_conversione_fo", "Flag in conversione a fine operazione"},
    {"flag_non_etichettato", "Flag non etichettato"},
    {"flag_non_etichettato_fo", "Flag non etichettato a fine operazione"},
    {"data_raccolta_olive", "Data raccolta olive"},
    {"ora_raccolta_olive", "Ora raccolta olive"},
    {"data_molitura_olive", "Data molitura olive"},
    {"ora_molitura_olive", "Ora molitura olive"},
    {"annata", "Annata"},
    {"serie_collarini_dal", "Serie collarini dal"},
    {"serie_collarini_al", "Serie collarini al"},
    {"capacita_confezione", "Capacità confezione"},
    {"data_certificato", "Data certificato"},
    {"numero_certificato", "Numero certificato"},
    {"tipo_record", "Tipo record inviato"},
};

// Keys must match the column names letter for letter, case included, because intestazione() looks
// them up as given and falls back to the column name.
const std::pair<const char *, const char *> IntestazioniPosture[] = {
    {"cuaa_impresa", "CUAA impresa"},
    {"id_stabilimento", "Id stabilimento"},
    {"codice_silos", "Codice silos"},
    {"capacita", "Capacita (kg)"},
    {"flag_affitto", "Flag affitto"},
    {"cf_locatore", "Codice fiscale locatore"},
    {"data_fine_contratto", "Data fine contratto"},
    {"giacenza_iniziale", "Giacenza iniziale (kg)"},
    {"data_giacenza_iniziale", "Data giacenza iniziale"},
    {"categoria_olio", "Descrizione categoria olio"},
    {"origine_macroarea", "Descrizione origine olio per macroarea"},
    {"origine_specifica", "Descrizione origine specifica olio"},
    {"prima_spremitura_freddo", "Prima spremitura a freddo"},
    {"estratto_freddo", "Estratto a freddo"},
    {"biologico", "Biologico"},
    {"in_conversione", "In conversione"},
    {"tipologia_recipiente", "Tipologia recipiente"},
};

const std::pair<const char *, const char *> IntestazioniAnagrafiche[] = {
    {"cuaa_impresa", "CUAA impresa"},         {"stato", "Stato ditta"},
    {"cf", "Identificativo fiscale"},         {"codice_soggetto", "Codice soggetto"},
    {"denominazione", "Denominazione"},       {"indirizzo", "Indirizzo"},
    {"codice_nazione", "Codice ISO nazione"}, {"istat_provincia", "Codice Istat provincia"},
    {"istat_comune", "Codice ISTAT comune"},
};

// Column names are plain ASCII, but the headings are read as UTF-8, since one of them holds an
// accented letter.
template<std::size_t N>
QHash<QString, QString> tabellaIntestazioni(const std::pair<const char *, const char *> (&voci)[N])
{
    QHash<QString, QString> h;
    for (const auto &[colonna, testo] : voci)
        h.insert(QString::fromLatin1(colonna), QString::fromUtf8(testo));
    return h;
}

// The three tables are built at the first call and live as long as the program, so the returned
// reference stays valid.
const QHash<QString, QString> &intestazioni(Tracciato t)
{
    static const QHash<QString, QString> operazioni = tabellaIntestazioni(IntestazioniOperazioni);
    static const QHash<QString, QString> posture = tabellaIntestazioni(IntestazioniPosture);
    static const QHash<QString, QString> anagrafiche = tabellaIntestazioni(IntestazioniAnagrafiche);
    switch (t) {
    case Tracciato::Operazioni:
        return operazioni;
    case Tracciato::Posture:
        return posture;
    case Tracciato::Anagrafiche:
        break;
    }
    return anagrafiche;
}

// A layout ready for use. colonne lists the row's columns, the fields' own first and the extra
// ones behind; campi refers to them by position. lunghezza counts each width plus its semicolon.
struct Descrizione
{
    QStringList colonne;
    std::vector<Campo> campi;
    int lunghezza = 0;
    QHash<QString, int> indici; // by lower-case name
    QHash<QString, int> esatti; // by the name as declared, the writers' usual spelling
};

// Gives columns their positions in the order of the table. A field with a time takes two, so field
// and column numbers part there: annata is field 43 of the operations, but its column is at
// position 44 counting from 0, not 42.
template<std::size_t N>
Descrizione descrivi(const CampoNominato (&nominati)[N], const QStringList &extra)
{
    Descrizione d;
    for (const CampoNominato &c : nominati) {
        // The column's position is the list's size before the name is added, so this line must
        // stay ahead of the append. -1 stands for no time column.
        Campo campo{static_cast<int>(d.colonne.size()), -1, c.larghezza, c.codifica, c.regola};
        d.colonne << QString::fromLatin1(c.colonna);
        if (c.colonnaOra) {
            campo.colonnaOra = static_cast<int>(d.colonne.size());
            d.colonne << QString::fromLatin1(c.colonnaOra);
        }
        d.campi.push_back(campo);
        d.lunghezza += c.larghezza + 1;
    }
    // Extra columns get a position, so that indice() finds them, but no Campo: the encoders and
    // valida() do not look at them.
    d.colonne << extra;
    for (int i = 0; i < d.colonne.size(); ++i) {
        d.indici.insert(d.colonne[i].toLower(), i);
        d.esatti.insert(d.colonne[i], i);
    }
    return d;
}

const Descrizione &descrizione(Tracciato t)
{
    // Built at the first call and kept. The references that colonne() and campi() return point
    // into these objects, so they can be held without a copy. The extra columns must follow the
    // order in which a row holds its values.
    static const Descrizione operazioni =
        descrivi(OperazioniNominati,
                 {QStringLiteral("ora_operazione"), QStringLiteral("invia"), QStringLiteral("id")});
    static const Descrizione posture = descrivi(PostureNominati, {QStringLiteral("IDPostura")});
    static const Descrizione anagrafiche = descrivi(
        AnagraficheNominati, {QStringLiteral("tipo_soggetto"), QStringLiteral("descrizione_comune"),
                              QStringLiteral("prov"), QStringLiteral("TabellaOrigine"),
                              QStringLiteral("CodiceOrigine")});
    switch (t) {
    case Tracciato::Operazioni:
        return operazioni;
    case Tracciato::Posture:
        return posture;
    case Tracciato::Anagrafiche:
        break;
    }
    return anagrafiche;
}

// Gives a copy. A row shorter than the layout is allowed: a column it does not reach reads as an
// invalid QVariant, that is, as empty.
QVariant valoreDi(const Riga &r, int i)
{
    return i >= 0 && i < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(i)] : QVariant();
}

// The day of a value, or an invalid date. Text may start with "2024-10-05" or "05/10/2024";
// whatever follows the first ten characters is ignored, so a date with a time behind it is
// accepted.
QDate comeData(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString t = FUNZIONI::TestoNonNullo(v).trimmed();
    QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        d = QDate::fromString(t.left(10), QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Accepts a time, a date and time, or text. For "2024-10-05T07:30:00" the T at position 10 marks
// the date part, which is dropped, and "07:30:00" is checked; "07:30" without seconds passes too.
bool oraValida(const QVariant &v)
{
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().isValid();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid();
    const QString t = FUNZIONI::TestoNonNullo(v).trimmed();
    const QString ora = t.size() > 10 && t.at(10) == QLatin1Char('T') ? t.mid(11) : t;
    return QTime::fromString(ora.left(8), QStringLiteral("HH:mm:ss")).isValid() ||
           QTime::fromString(ora.left(5), QStringLiteral("HH:mm")).isValid();
}

// A number, a date or a time: its text holds only digits, signs and separators, never a
// character the file refuses.
bool nonTestuale(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

// Whether a value counts as not given. A number is never empty, so 0 is a given quantity; text of
// white space alone and an invalid date are empty.
bool vuoto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        // The string is read in place, without a copy. The cast is right only because the type has
        // just been matched; the same holds for the other constData() casts below.
        for (const QChar ch : *static_cast<const QString *>(v.constData()))
            if (!ch.isSpace())
                return false;
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return false;
    case QMetaType::QDate:
        return !v.toDate().isValid();
    default:
        return FUNZIONI::TestoNonNullo(v).trimmed().isEmpty();
    }
}

// A quantity as staged: a number, or text that reads as one by the Italian rules.
bool numeroValido(const QVariant &v)
{
    // Values that are already numbers need no parsing. Anything else is judged by its text,
    // without the blanks around it.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        break;
    }
    return FUNZIONI::CampoValido(FUNZIONI::TestoNonNullo(v).trimmed(), -1);
}

// As valoreDi(), but without a copy: the reference points into the row, or to a shared invalid
// value when the row is too short, so it must not outlive the row.
const QVariant &valoreIn(const Riga &r, int i)
{
    static const QVariant nessuno;
    return i >= 0 && i < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(i)] : nessuno;
}

// A date as the run stages it and as the staging table gives it back ("yyyy-MM-dd"): the
// day, or an invalid date for any other value, which then takes the general road.
QDate dataSemplice(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = *static_cast<const QDate *>(v.constData());
        // Years from 1000 to 9999 have four digits, which keeps the written date at exactly eight
        // characters.
        return d.isValid() && d.year() >= 1000 && d.year() <= 9999 ? d : QDate();
    }
    if (v.typeId() != QMetaType::QString)
        return {};
    const QString &t = *static_cast<const QString *>(v.constData());
    if (t.size() != 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    // The three parts are read by hand at fixed offsets: "2024-10-05" gives 2024, 10 and 5. Any
    // character that is not a digit gives the text up.
    int parti[3] = {0, 0, 0};
    const int inizio[3] = {0, 5, 8}, lunghezza[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (int i = inizio[p]; i < inizio[p] + lunghezza[p]; ++i) {
            const char16_t c = t.at(i).unicode();
            if (c < u'0' || c > u'9')
                return {};
            parti[p] = parti[p] * 10 + (c - u'0');
        }
    // The digits may still form no real day, such as 31 February; QDate rejects those.
    const QDate d(parti[0], parti[1], parti[2]);
    return d.isValid() && d.year() >= 1000 ? d : QDate();
}

// A quantity that fits its field with room to spare: a number from 0 up, well below the
// width's limit. Its field is then known to be valid and exactly as wide as the layout.
bool quantitaSemplice(const QVariant &v, int larghezza)
{
    double x = 0;
    switch (v.typeId()) {
    case QMetaType::Double:
        x = *static_cast<const double *>(v.constData());
        break;
    case QMetaType::LongLong:
        x = static_cast<double>(*static_cast<const qlonglong *>(v.constData()));
        break;
    case QMetaType::Int:
        x = *static_cast<const int *>(v.constData());
        break;
    default:
        return false;
    }
    // Three of the field's digits are decimals. With a width of 13 the limit is 10^10 - 1, and the
    // 1 taken off leaves room for a rounding that carries. NaN, infinities and negative numbers
    // fail here and go to the full encoding.
    return std::isfinite(x) && x >= 0 && x < std::pow(10.0, larghezza - 3) - 1;
}

// The text of a whole number as TestoNonNullo writes it (its digits, a minus in front), at the
// end of `buf`.
QByteArrayView cifreIntero(qint64 n, char (&buf)[24])
{
    // The digits are written backwards from the end of buf. The view points into buf, so the
    // caller must keep it alive; 24 bytes are enough, as the longest qint64 takes 19 digits and a
    // minus.
    char *fine = buf + sizeof buf;
    char *p = fine;
    // The sign is removed in unsigned arithmetic, because negating the lowest qint64 as a signed
    // number would overflow.
    quint64 u = n < 0 ? 0 - static_cast<quint64>(n) : static_cast<quint64>(n);
    // The body runs at least once, so 0 gives "0" and not an empty text.
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0)
        *--p = '-';
    return QByteArrayView(p, fine - p);
}

// Appending to a line of text (the line as shown) or of the file's bytes (Windows-1252).
void riempi(QString &linea, qsizetype n, char c)
{
    linea.resize(linea.size() + n, QLatin1Char(c));
}
void riempi(QByteArray &linea, qsizetype n, char c)
{
    linea.append(n, c);
}
void aggiungiCarattere(QString &linea, char c)
{
    linea += QLatin1Char(c);
}
void aggiungiCarattere(QByteArray &linea, char c)
{
    linea += c;
}
void aggiungiTesto(QString &linea, const QString &testo)
{
    linea += testo;
}
// Byte by byte while the text is plain ASCII, as most texts are.
void aggiungiTesto(QByteArray &linea, const QString &testo)
{
    // Room for one byte per character is made at once and filled through a pointer, which holds as
    // long as the line is not resized.
    const qsizetype inizio = linea.size();
    linea.resize(inizio + testo.size());
    char *o = linea.data() + inizio;
    for (const QChar ch : testo) {
        if (ch.unicode() >= 0x80) {
            // At the first character outside ASCII the bytes copied so far are taken back and the
            // whole text goes through the encoder, so no part is written twice.
            linea.truncate(inizio);
            linea += Win1252::codifica(testo);
            return;
        }
        *o++ = static_cast<char>(ch.unicode());
    }
}

// Appends the field's encoding to `linea`, as codificaCampo gives it (in the file's bytes for a
// line of bytes), without a text of its own for the usual values.
template<typename Linea>
void aggiungiCampo(Linea &linea, Tracciato t, const Riga &r, int n)
{
    const Campo &c = campi(t)[static_cast<std::size_t>(n)];
    const QVariant &v = valoreIn(r, c.colonna);
    // A case that returns has written its field; a break leads to the general encoder at the end.
    // A case must therefore decide before it appends anything, or the field would be written
    // twice.
    switch (c.codifica) {
    case Codifica::Testo: {
        if (!v.isValid()) {
            riempi(linea, c.larghezza, ' ');
            return;
        }
        const QString testo = FUNZIONI::TestoNonNullo(v);
        aggiungiTesto(linea, testo);
        // A text that is too long is not cut: the line grows and the later fields shift. valida()
        // is what reports it.
        if (testo.size() < c.larghezza)
            riempi(linea, c.larghezza - testo.size(), ' ');
        return;
    }
    case Codifica::Zeri: {
        const QString testo = FUNZIONI::TestoNonNullo(v);
        // The zeros go in front: "42" in a field of 10 becomes "0000000042", and an empty text
        // becomes ten zeros.
        if (testo.size() < c.larghezza)
            riempi(linea, c.larghezza - testo.size(), '0');
        aggiungiTesto(linea, testo);
        return;
    }
    case Codifica::Data: {
        const QDate d = dataSemplice(v);
        if (!d.isValid())
            break;
        // Writes a number below 100 as two digits. The year goes through it in two halves, so 5
        // October 2024 comes out as "05102024".
        const auto due = [&linea](int x) {
            aggiungiCarattere(linea, static_cast<char>('0' + x / 10));
            aggiungiCarattere(linea, static_cast<char>('0' + x % 10));
        };
        due(d.day());
        due(d.month());
        due(d.year() / 100);
        due(d.year() % 100);
        return;
    }
    case Codifica::DataOra:
        // Blanks are written only when both the date and the time are empty; with one of them
        // given, the general encoder lays the field out.
        if (vuoto(v) && vuoto(valoreIn(r, c.colonnaOra))) {
            riempi(linea, c.larghezza, ' ');
            return;
        }
        break;
    case Codifica::Quantita: {
        // An empty quantity or a whole one: its digits and three zero decimals.
        qint64 intero = -1;
        if (!v.isValid())
            intero = 0;
        else if (v.typeId() == QMetaType::LongLong)
            intero = *static_cast<const qlonglong *>(v.constData());
        else if (v.typeId() == QMetaType::Double) {
            // Only whole numbers are taken here. One with a fraction leaves intero at -1 and goes
            // to the general encoder, which does the rounding; NaN fails the comparisons and goes
            // the same way.
            const double x = *static_cast<const double *>(v.constData());
            if (x >= 0 && x < 1e9 && x == std::floor(x))
                intero = static_cast<qint64>(x);
        }
        if (intero < 0 || intero >= 1000000000)
            break;
        char buf[24];
        // For 1250 in a field of 13 there are ten places ahead of the decimals: six zeros, the
        // four digits and then "000", giving "0000001250000".
        const QByteArrayView cifre = cifreIntero(intero, buf);
        if (cifre.size() < c.larghezza - 3)
            riempi(linea, c.larghezza - 3 - cifre.size(), '0');
        for (const char cifra : cifre)
            aggiungiCarattere(linea, cifra);
        riempi(linea, 3, '0');
        return;
    }
    }
    // codificaCampo() returns characters. A line of bytes needs them in Windows-1252, where each
    // takes one byte, so the widths still hold.
    if constexpr (std::is_same_v<Linea, QString>)
        linea += codificaCampo(t, r, n);
    else
        linea += Win1252::codifica(codificaCampo(t, r, n));
}

} // namespace

const QStringList &colonne(Tracciato t)
{
    return descrizione(t).colonne;
}

const std::vector<Campo> &campi(Tracciato t)
{
    return descrizione(t).campi;
}

int lunghezzaRiga(Tracciato t)
{
    return descrizione(t).lunghezza;
}

// Tries the name as declared, then in lower case. An unknown name throws std::logic_error instead
// of giving a position, so the result can index a full row directly.
int indice(Tracciato t, const QString &colonna)
{
    const auto &d = descrizione(t);
    if (const auto esatto = d.esatti.constFind(colonna); esatto != d.esatti.cend())
        return esatto.value();
    const auto it = d.indici.constFind(colonna.toLower());
    if (it == d.indici.cend())
        throw std::logic_error(("unknown column " + colonna).toStdString());
    return it.value();
}

// The codes that Regola::CodiceOperazione accepts, in valida() directly and in codiceNoto() packed
// into numbers. A code longer than four characters would not pack, and aggiungiRigaLetta() would
// then turn its rows away.
const QStringList &codiciOperazione()
{
    static const QStringList codici = {
        QStringLiteral("AP"), QStringLiteral("A1"), QStringLiteral("B0"),  QStringLiteral("B1"),
        QStringLiteral("B2"), QStringLiteral("T1"), QStringLiteral("T2"),  QStringLiteral("T3"),
        QStringLiteral("T4"), QStringLiteral("T6"), QStringLiteral("C0"),  QStringLiteral("C3"),
        QStringLiteral("T5"), QStringLiteral("C4"), QStringLiteral("C5"),  QStringLiteral("S0"),
        QStringLiteral("S1"), QStringLiteral("S4"), QStringLiteral("S5"),  QStringLiteral("S8"),
        QStringLiteral("S9"), QStringLiteral("T9"), QStringLiteral("L"),   QStringLiteral("TL"),
        QStringLiteral("T7"), QStringLiteral("T8"), QStringLiteral("S7"),  QStringLiteral("M1"),
        QStringLiteral("O0"), QStringLiteral("O1"), QStringLiteral("SP"),  QStringLiteral("Q"),
        QStringLiteral("G1"), QStringLiteral("G3"), QStringLiteral("TG3"), QStringLiteral("G8"),
        QStringLiteral("G9"), QStringLiteral("TG9")};
    return codici;
}

// The general encoder of field n, counted from 0. The shortcuts in aggiungiCampo() and the sizes
// assumed in valida() rest on what it returns, so they must be checked whenever it changes.
QString codificaCampo(Tracciato t, const Riga &r, int n)
{
    const Campo &c = campi(t)[static_cast<std::size_t>(n)];
    const QVariant v = valoreDi(r, c.colonna);
    switch (c.codifica) {
    case Codifica::Testo:
        return FUNZIONI::RiempiSpazi(v, c.larghezza);
    case Codifica::Zeri:
        return FUNZIONI::RiempiZeri(v, c.larghezza);
    case Codifica::Data:
        return FUNZIONI::DataFissa(v);
    case Codifica::Quantita:
        return FUNZIONI::NumeroFisso(v, c.larghezza);
    case Codifica::DataOra:
        break;
    }
    return FUNZIONI::DataOraFissa(v, valoreDi(r, c.colonnaOra));
}

// The row as text, in characters. The last field has its semicolon too, and no line ending is
// added. Nothing is checked here: a value that breaks a rule is still laid out.
QString riga(Tracciato t, const Riga &r)
{
    QString linea;
    linea.reserve(lunghezzaRiga(t));
    const int n = static_cast<int>(campi(t).size());
    for (int i = 0; i < n; ++i) {
        aggiungiCampo(linea, t, r, i);
        linea += QLatin1Char(';');
    }
    return linea;
}

// The same line as riga(), but in the file's bytes and added to what testo already holds. The line
// ending is left to the caller.
void aggiungiRiga(QByteArray &testo, Tracciato t, const Riga &r)
{
    const int n = static_cast<int>(campi(t).size());
    for (int i = 0; i < n; ++i) {
        aggiungiCampo(testo, t, r, i);
        testo += ';';
    }
}

namespace {

using Letto = db::ValoreColonna;

// A code of up to four characters as one number, for the check of many rows; 0 for a longer one.
quint32 codiceImpacchettato(QByteArrayView codice)
{
    // 0 doubles as the answer for an empty code, so it must not be taken for a match.
    if (codice.isEmpty() || codice.size() > 4)
        return 0;
    // Each character takes eight bits, the first one highest: "T9" is 0x54 and 0x39, hence 0x5439.
    quint32 n = 0;
    for (const char c : codice)
        n = (n << 8) | static_cast<unsigned char>(c);
    return n;
}

bool codiceNoto(QByteArrayView codice)
{
    // Packed once, at the first call, from the same list valida() uses, so a code is added in one
    // place.
    static const std::vector<quint32> codici = [] {
        std::vector<quint32> c;
        for (const QString &s : codiciOperazione())
            c.push_back(codiceImpacchettato(s.toLatin1()));
        return c;
    }();
    const quint32 n = codiceImpacchettato(codice);
    return n != 0 && std::find(codici.begin(), codici.end(), n) != codici.end();
}

// Whether a value whose text is `testo` (printable ASCII, or empty for Null) keeps the field's
// rule, as valida() reads it: the text without the blanks around it.
bool regolaRispettata(Regola regola, QByteArrayView testo)
{
    // Most fields have no rule, so this answers before any trimming.
    if (regola == Regola::Libera)
        return true;
    // Printable ASCII: the blank is its only white space.
    QByteArrayView p = testo;
    while (!p.isEmpty() && p.front() == ' ')
        p = p.sliced(1);
    while (!p.isEmpty() && p.back() == ' ')
        p.chop(1);
    // Must agree with the rules in valida(): a value accepted here and refused there would reach
    // the file unreported. A rule without a case here ends in false, which makes
    // aggiungiRigaLetta() give the row up.
    switch (regola) {
    case Regola::Libera:
        return true;
    case Regola::Flag:
        return p.isEmpty() || p == "X";
    case Regola::OrigineRegistro:
        return p.isEmpty() || p == "1" || p == "12" || p == "13";
    case Regola::OriginePostura:
        return p.isEmpty() || p == "1";
    case Regola::Obbligatoria:
        return !p.isEmpty();
    case Regola::CodiceOperazione:
        return codiceNoto(p);
    case Regola::TipoRecord:
        return p == "I";
    case Regola::Stato:
        return p == "IT";
    }
    return false;
}

// `n` digits of `t` from `da` as a number, -1 when one is no digit.
int numeroIn(QByteArrayView t, int da, int n)
{
    int x = 0;
    for (int i = da; i < da + n; ++i) {
        const char c = t[i];
        if (c < '0' || c > '9')
            return -1;
        x = x * 10 + (c - '0');
    }
    return x;
}

// A date staged as "yyyy-MM-dd" (a year from 1000) written as "ddmmyyyy" at `o`: false for any
// other text.
bool scriviData(QByteArrayView t, char *o)
{
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    const int anno = numeroIn(t, 0, 4), mese = numeroIn(t, 5, 2), giorno = numeroIn(t, 8, 2);
    // A part with a character that is no digit comes back as -1 and fails here; for the year the
    // lower bound of 1000 covers it. Nothing is written until the whole date is known to exist.
    if (anno < 1000 || mese < 0 || giorno < 0 || !QDate::isValid(anno, mese, giorno))
        return false;
    // Picks day, month and year out of the text by position: "2024-10-05" becomes "05102024".
    const char d[8] = {t[8], t[9], t[5], t[6], t[0], t[1], t[2], t[3]};
    std::memcpy(o, d, 8);
    return true;
}

// A time staged as "HH:MM:SS" copied to `o`: false for any other text.
bool scriviOra(QByteArrayView t, char *o)
{
    if (t.size() != 8 || t[2] != ':' || t[5] != ':')
        return false;
    const int ore = numeroIn(t, 0, 2), minuti = numeroIn(t, 3, 2), secondi = numeroIn(t, 6, 2);
    // The text is copied as it stands, so the ranges are checked first: "23:59:59" is the last
    // time accepted.
    if (ore < 0 || ore > 23 || minuti < 0 || minuti > 59 || secondi < 0 || secondi > 59)
        return false;
    std::memcpy(o, t.data(), 8);
    return true;
}

// A quantity from 0 up, below 10^9 and well within the width, as the whole number of its
// thousandths the field writes; -1 for any other value. A fraction next to a half of a
// thousandth is left to the general rounding, which reads the number's 15 significant digits.
qint64 millesimi(const Letto &v, int larghezza)
{
    // As quantitaSemplice: below 10^(width - 3) - 1.
    double limite = 1;
    // A width of 13 gives 10^10, which the cap below lowers to 10^9; a width of 8 gives 10^5,
    // hence a limit of 99999. The loop stops at 10^10, as a higher value would be capped anyway.
    for (int i = 3; i < larghezza && limite < 1e10; ++i)
        limite *= 10;
    limite = std::min(1e9, limite - 1);
    // A whole number below 10^9 gives fewer than 10^12 thousandths, which a qint64 holds with
    // ease.
    if (v.tipo == Letto::Tipo::Intero)
        return v.intero >= 0 && static_cast<double>(v.intero) < limite ? v.intero * 1000 : -1;
    if (v.tipo != Letto::Tipo::Reale)
        return -1;
    const double x = v.reale;
    // Written as a negated condition so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(x >= 0 && x < limite))
        return -1;
    // 12.3456 gives 12345.6 thousandths, which rounds up to 12346. For 12.3455 the remainder is
    // about 0.5, where the binary value may lie on either side of the half, so -1 hands it to the
    // general rounding.
    const double s = x * 1000;
    const double intera = std::floor(s);
    const double resto = s - intera;
    if (std::fabs(resto - 0.5) < 0.01)
        return -1;
    return static_cast<qint64>(intera) + (resto > 0.5 ? 1 : 0);
}

// The line of a row whose values are all Null, each field as the encoder lays Null out, and
// whether each field takes Null without a problem.
struct RigaNulla
{
    QByteArray linea;
    // One entry per field, in field order. It is false for rules that ask for a value, such as
    // Obbligatoria or TipoRecord, so a Null there makes aggiungiRigaLetta() refuse the row.
    std::vector<char> ammesso;
};

const RigaNulla &rigaNulla(Tracciato t)
{
    const auto fai = [](Tracciato tracciato) {
        RigaNulla r;
        for (const Campo &c : campi(tracciato)) {
            const bool zeri = c.codifica == Codifica::Zeri || c.codifica == Codifica::Quantita;
            // Fields of zeros and quantities show an empty value as zeros, the others as blanks.
            // scriviCampoLetto() relies on this padding and writes only the characters of the
            // value.
            r.linea.append(c.larghezza, zeri ? '0' : ' ');
            r.linea += ';';
            // A Null date is always 8 blanks; a quantity or a date and time with a rule is left
            // to valida().
            r.ammesso.push_back(
                regolaRispettata(c.regola, {}) &&
                (c.codifica != Codifica::Data || c.larghezza == 8) &&
                ((c.codifica != Codifica::Quantita && c.codifica != Codifica::DataOra) ||
                 c.regola == Regola::Libera));
        }
        return r;
    };
    // Indexed by the number of the Tracciato below, so the entries must stand in the order of its
    // enumerators.
    static const RigaNulla righe[] = {fai(Tracciato::Operazioni), fai(Tracciato::Posture),
                                      fai(Tracciato::Anagrafiche)};
    return righe[static_cast<int>(t)];
}

// Field `c` of a row of values read, not Null, written at `o` over the field's Null layout:
// false when its value is not a usual one or breaks a check.
bool scriviCampoLetto(const Campo &c, const Letto *valori, char *o)
{
    const Letto &v = valori[c.colonna];
    const int w = c.larghezza;
    switch (c.codifica) {
    case Codifica::Testo:
    case Codifica::Zeri: {
        // Declared ahead of the view because t may point into it; it must live until the digits
        // have been copied.
        char buf[24];
        QByteArrayView t;
        if (v.tipo == Letto::Tipo::Testo)
            t = v.testo;
        else if (v.tipo == Letto::Tipo::Intero)
            t = cifreIntero(v.intero, buf);
        else
            return false;
        // The length is checked before any copy, as a longer text would run over the semicolon and
        // the next field.
        if (t.size() > w || !regolaRispettata(c.regola, t))
            return false;
        if (c.codifica == Codifica::Testo) {
            // Printable ASCII, the file's own bytes: the semicolon and any other character are
            // for valida(). The blanks behind are the Null layout's.
            for (const char ch : t)
                if (ch < 32 || ch > 126 || ch == ';')
                    return false;
            if (!t.isEmpty())
                std::memcpy(o, t.data(), static_cast<std::size_t>(t.size()));
        } else {
            // Only digits, behind the Null layout's zeros.
            for (const char ch : t)
                if (ch < '0' || ch > '9')
                    return false;
            // Aligned to the right: "42" in a field of 10 is copied to o + 8, behind eight zeros.
            // An empty text leaves the field all zeros.
            if (!t.isEmpty())
                std::memcpy(o + (w - t.size()), t.data(), static_cast<std::size_t>(t.size()));
        }
        return true;
    }
    case Codifica::Data:
        // The rule is checked before the date is written. A date held in another form, such as a
        // different type or a text with a time, makes the whole row go back to the caller.
        return w == 8 && v.tipo == Letto::Tipo::Testo && regolaRispettata(c.regola, v.testo) &&
               scriviData(v.testo, o);
    case Codifica::Quantita: {
        const qint64 n = c.regola == Regola::Libera ? millesimi(v, w) : -1;
        if (n < 0)
            return false;
        // The digits over the Null layout's zeros.
        char buf[24];
        const QByteArrayView cifre = cifreIntero(n, buf);
        // The last three digits are the decimals: 12.346 arrives as 12346 and gives
        // "0000000012346" in a field of 13. The limit in millesimi() keeps the digits within the
        // width.
        std::memcpy(o + w - cifre.size(), cifre.data(), std::size_t(cifre.size()));
        return true;
    }
    case Codifica::DataOra: {
        const Letto &ora = valori[c.colonnaOra];
        if (c.regola != Regola::Libera || w != 17 || v.tipo != Letto::Tipo::Testo ||
            ora.tipo != Letto::Tipo::Testo)
            return false;
        // Eight digits, this dash and eight characters of time make the 17 of the field, as in
        // "05102024-07:30:00". Writing it before the checks does no harm, since the caller drops
        // the line on false.
        o[8] = '-';
        return scriviData(v.testo, o) && scriviOra(ora.testo, o + 9);
    }
    }
    return false;
}

} // namespace

// Adds a whole line and returns true, or returns false with testo as it was, so the caller can
// treat the row another way. valori must hold an entry for each column the layout's fields use;
// this is not checked.
bool aggiungiRigaLetta(QByteArray &testo, Tracciato t, const db::ValoreColonna *valori)
{
    const RigaNulla &nulla = rigaNulla(t);
    const std::vector<Campo> &cs = campi(t);
    const qsizetype inizio = testo.size();
    // The line starts as a copy of the all-Null one, semicolons included, and values are written
    // over it. The pointer is taken after the append, which may move the buffer; testo must not
    // grow during the loop.
    testo.append(nulla.linea.constData(), nulla.linea.size());
    char *o = testo.data() + inizio;
    for (std::size_t n = 0; n < cs.size(); ++n) {
        const Campo &c = cs[n];
        // A date with a time counts as Null only when both columns are. With one of them Null,
        // scriviCampoLetto() gets the field and refuses it.
        const bool nullo = valori[c.colonna].tipo == Letto::Tipo::Nullo &&
                           (c.colonnaOra < 0 || valori[c.colonnaOra].tipo == Letto::Tipo::Nullo);
        if (nullo ? !nulla.ammesso[n] : !scriviCampoLetto(c, valori, o)) {
            testo.truncate(inizio);
            return false;
        }
        // Steps over the field and its semicolon, for Null fields too, so that o stands at the
        // start of the next field.
        o += c.larghezza + 1;
    }
    return true;
}

// Checks a row and returns its problems in field order; an empty list means that the row can be
// written. One value can give several problems, for instance too long and not made of digits.
std::vector<Problema> valida(Tracciato t, const Riga &r)
{
    std::vector<Problema> problemi;
    const auto &d = descrizione(t);
    // Where the field starts in the line by the layout, counted from 1: in the operations the
    // third field starts at 1 + 17 + 11 = 29. An overlong value does not shift the positions
    // reported after it.
    int posizione = 1;
    // Whether every field came out exactly at its width: the line then has its length and its
    // separators where the layout puts them, without being put together here.
    bool allaLarghezza = true;
    int lunghezza = 0;
    for (int n = 0; n < static_cast<int>(d.campi.size()); ++n) {
        const Campo &c = d.campi[static_cast<std::size_t>(n)];
        const QVariant &v = valoreIn(r, c.colonna);
        // Most fields of a record are empty: an empty value fits its width in every encoding
        // and breaks only the rules that ask for a value.
        if (!v.isValid() &&
            (c.regola == Regola::Libera || c.regola == Regola::Flag ||
             c.regola == Regola::OrigineRegistro || c.regola == Regola::OriginePostura) &&
            (c.codifica != Codifica::DataOra || !valoreIn(r, c.colonnaOra).isValid())) {
            // Both counters must move on even for a skipped field, or the positions of the later
            // ones would be wrong.
            lunghezza += c.larghezza + 1;
            posizione += c.larghezza + 1;
            continue;
        }
        // The value as text, made only where a rule or a problem reads it: a number's text is
        // costly and never holds a refused character.
        const bool testuale = !nonTestuale(v);
        QString testo;
        if (testuale || c.regola != Regola::Libera)
            testo = FUNZIONI::TestoNonNullo(v);
        // Records a problem of the current field, numbered from 1. When the text was not made
        // earlier it is made here, so a correct number does not pay for it.
        const auto segnala = [&](const QString &motivo) {
            problemi.push_back(
                {n + 1, posizione, d.colonne[c.colonna],
                 testuale || c.regola != Regola::Libera ? testo : FUNZIONI::TestoNonNullo(v),
                 motivo, intestazione(t, d.colonne[c.colonna])});
        };
        // A text field is its text padded with blanks to the width, never cut, and a field of
        // zeros its text with zeros in front: their size is known from the text, without
        // padding it. A plain date, a quantity well within its width and an empty date and
        // time are known to fit. The other values are encoded.
        QString codificato;
        qsizetype dimensione = 0;
        // Set when the shortcut has already proved the content as well as the width, so the checks
        // by encoding further down can be left out.
        bool semplice = false;
        if (c.codifica == Codifica::Testo) {
            dimensione = std::max<qsizetype>(testuale || c.regola != Regola::Libera
                                                 ? testo.size()
                                                 : FUNZIONI::TestoNonNullo(v).size(),
                                             c.larghezza);
        } else if (c.codifica == Codifica::Zeri) {
            if (!testuale && c.regola == Regola::Libera)
                testo = FUNZIONI::TestoNonNullo(v);
            // The text without its zeros is enough for the digit check below, as the padding adds
            // only digits.
            codificato = testo;
            dimensione = std::max<qsizetype>(testo.size(), c.larghezza);
        } else if ((c.codifica == Codifica::Data && dataSemplice(v).isValid()) ||
                   (c.codifica == Codifica::Quantita && quantitaSemplice(v, c.larghezza)) ||
                   (c.codifica == Codifica::DataOra && vuoto(v) &&
                    vuoto(valoreIn(r, c.colonnaOra)))) {
            semplice = true;
            dimensione = c.larghezza;
        } else {
            // The remaining values are encoded in full. An invalid date or a quantity in text form
            // comes this way, and its content is judged further down.
            codificato = codificaCampo(t, r, n);
            dimensione = codificato.size();
        }
        allaLarghezza = allaLarghezza && dimensione == c.larghezza;
        lunghezza += c.larghezza + 1;

        if (dimensione > c.larghezza)
            segnala(QStringLiteral("più lungo di %1 caratteri").arg(c.larghezza));
        // Stops at the first refused character, so a value gives at most one problem of this kind.
        // A number or a date is replaced by an empty string and skips the loop.
        for (const QChar ch : testuale ? testo : QString()) {
            if (ch.unicode() >= 32 && ch.unicode() < 127 && ch != QLatin1Char(';'))
                continue; // printable ASCII: always held by the file
            if (ch == QLatin1Char(';')) {
                segnala(QStringLiteral("contiene il carattere \";\""));
                break;
            }
            if (ch.unicode() < 32 || ch.unicode() == 127) {
                segnala(QStringLiteral("contiene un carattere di controllo"));
                break;
            }
            // codice() answers '?' for a character that Windows-1252 lacks, so a '?' for any other
            // character means that the file cannot hold it.
            if (ch != QLatin1Char('?') && Win1252::codice(ch) == '?') {
                segnala(
                    QStringLiteral("contiene il carattere \"%1\", che il file non può contenere")
                        .arg(ch));
                break;
            }
        }
        // A value proved by a shortcut is treated as text, the case without checks.
        switch (semplice ? Codifica::Testo : c.codifica) {
        case Codifica::Zeri:
            // isDigit() also accepts digits of other scripts, hence the second test. The first bad
            // character is enough for the report.
            for (const QChar ch : codificato)
                if (!ch.isDigit() || ch.unicode() > 127) {
                    segnala(QStringLiteral("deve contenere solo cifre"));
                    break;
                }
            break;
        case Codifica::Quantita:
            // An empty quantity is allowed. The sign is read only after the text is known to be a
            // number.
            if (!vuoto(v)) {
                if (!numeroValido(v))
                    segnala(QStringLiteral("non è un numero"));
                else if (FUNZIONI::ValoreNumerico(v) < 0)
                    segnala(QStringLiteral("è una quantità negativa"));
            }
            break;
        case Codifica::Data:
            if (!vuoto(v) && !comeData(v).isValid())
                segnala(QStringLiteral("non è una data"));
            break;
        case Codifica::DataOra: {
            const QVariant ora = valoreDi(r, c.colonnaOra);
            // Date and time go together: both empty is fine, but a date without a valid time is
            // reported, and so is a time without a date.
            if ((!vuoto(v) || !vuoto(ora)) && !(comeData(v).isValid() && oraValida(ora)))
                segnala(QStringLiteral("data e ora non valide"));
            break;
        }
        case Codifica::Testo:
            break;
        }
        // Rules read the text without the blanks around it, as regolaRispettata() does, so "T9 "
        // passes as T9. testo is always filled at this point when the field has a rule.
        const QString pulito = c.regola == Regola::Libera ? QString() : testo.trimmed();
        switch (c.regola) {
        case Regola::Libera:
            break;
        case Regola::Flag:
            if (!pulito.isEmpty() && pulito != QLatin1String("X"))
                segnala(QStringLiteral("deve essere vuoto o \"X\""));
            break;
        case Regola::OrigineRegistro:
            if (!pulito.isEmpty() && pulito != QLatin1String("1") &&
                pulito != QLatin1String("12") && pulito != QLatin1String("13"))
                segnala(QStringLiteral("deve essere vuota, \"1\", \"12\" o \"13\""));
            break;
        case Regola::OriginePostura:
            if (!pulito.isEmpty() && pulito != QLatin1String("1"))
                segnala(QStringLiteral("deve essere vuota o \"1\""));
            break;
        case Regola::Obbligatoria:
            // Judged on the value and not on its encoding: an empty id_stabilimento_deposito is
            // written as ten zeros and would look filled.
            if (pulito.isEmpty())
                segnala(QStringLiteral("è obbligatorio"));
            break;
        case Regola::CodiceOperazione:
            if (!codiciOperazione().contains(pulito))
                segnala(QStringLiteral("codice operazione sconosciuto"));
            break;
        case Regola::TipoRecord:
            if (pulito != QLatin1String("I"))
                segnala(QStringLiteral("deve essere \"I\""));
            break;
        case Regola::Stato:
            if (pulito != QLatin1String("IT"))
                segnala(QStringLiteral("deve essere \"IT\""));
            break;
        }
        posizione += c.larghezza + 1;
    }
    // Runs only for a row without problems so far, since a reported width already explains a line
    // of the wrong length.
    if (problemi.empty() && (!allaLarghezza || lunghezza != d.lunghezza)) {
        // A field shorter than its width: the whole line, put together, shows where its
        // separators fall, as the file's last guard.
        QString linea;
        linea.reserve(d.lunghezza);
        for (int n = 0; n < static_cast<int>(d.campi.size()); ++n) {
            linea += codificaCampo(t, r, n);
            linea += QLatin1Char(';');
        }
        // The length comes first because the loop reads linea at the layout's positions, which
        // exist only in a line of full length.
        bool separatori = linea.size() == d.lunghezza;
        int pos = 0;
        for (const Campo &c : d.campi) {
            // Moves to the semicolon that closes the field: with widths of 16 and 10 the first two
            // are expected at 16 and 27, counted from 0.
            pos += c.larghezza;
            if (separatori && linea.at(pos) != QLatin1Char(';'))
                separatori = false;
            ++pos;
        }
        // Field number 0 marks a problem of the line as a whole; its value is the line itself.
        if (!separatori)
            problemi.push_back({0, 1, QString(), linea,
                                QStringLiteral("la riga non ha la lunghezza o i separatori "
                                               "previsti"),
                                QString()});
    }
    return problemi;
}

// A column without a heading, such as most of the extra ones, is shown by its own name.
QString intestazione(Tracciato t, const QString &colonna)
{
    return intestazioni(t).value(colonna, colonna);
}

QString descrivi(const Problema &p)
{
    // For the whole line only the reason is given, without the line's text.
    if (p.campo == 0)
        return p.motivo;
    // Reads for example: campo 3 (Numero operazione, posizione 29) "12a": deve contenere solo
    // cifre. The value and the reason go in through one call, so a "%5" inside a value is not
    // taken for a placeholder.
    return QStringLiteral("campo %1 (%2, posizione %3) \"%4\": %5")
        .arg(p.campo)
        .arg(p.intestazione.isEmpty() ? p.colonna : p.intestazione.trimmed())
        .arg(p.posizione)
        .arg(p.valore, p.motivo);
}

} // namespace TracciatiSian
