// The date and text helpers of FUNZIONI.
#include "foundation/FUNZIONI.h"

#include "foundation/Ambiente.h"
#include "foundation/Formato.h"
#include "foundation/Messaggi.h"

#include <array>

namespace {

// Checks and reshapes dates held as text, works out month periods, and cuts delimited texts and
// paths into pieces. DataValida, DataSQL and DataMaggioreUguale read their text with
// Formato::leggiData, so they agree on what counts as a date. FormattaData takes looser input,
// picking day, month and year by position, and returns the strict form the others accept.
constexpr std::array<const char *, 12> kMesi = {"GENNAIO",   "FEBBRAIO", "MARZO",    "APRILE",
                                                "MAGGIO",    "GIUGNO",   "LUGLIO",   "AGOSTO",
                                                "SETTEMBRE", "OTTOBRE",  "NOVEMBRE", "DICEMBRE"};

bool soloCifre(const QString &t)
{
    // Refusing an empty text matters to FormattaData: a length it has no case for leaves month and
    // year empty, and fails here.
    if (t.isEmpty())
        return false;
    for (QChar c : t) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

namespace FUNZIONI {

// Two-character years fall in 1930 to 2029: "29" gives 2029, "30" gives 1930. Any other length is
// taken as written, so "2024" stays 2024.
int annoPieno(const QString &anno)
{
    const int a = anno.toInt();
    if (anno.size() != 2)
        return a;
    return a < 30 ? 2000 + a : 1900 + a;
}

QVariant DataSQL(const QString &data)
{
    return DataSQL(Formato::leggiData(data));
}

QVariant DataSQL(const QDate &data)
{
    if (!data.isValid())
        return QVariant();
    return data.toString(Qt::ISODate);
}

// Trims the caller's text in place. Empty input is no error and gives an empty result; a bad date
// shows a message, sets errore to -1 and returns today's date, so callers must test errore rather
// than the result.
QString FormattaData(QString &testo, int &errore, Messaggi &messaggi)
{
    errore = 0;
    testo = testo.trimmed();
    if (testo.isEmpty())
        return {};

    const QString giorno = testo.left(2);
    QString mese;
    QString anno;
    switch (testo.size()) {
    case 6:
        mese = testo.mid(2, 2);
        anno = testo.right(2);
        break;
    case 8:
        // Eight characters fit two layouts. "01022024" ends in four digits, so the month starts at
        // index 2; "01/02/24" ends in "2/24", so the month starts at index 3 and the year has two
        // digits.
        if (soloCifre(testo.right(4))) {
            mese = testo.mid(2, 2);
            anno = testo.right(4);
        } else {
            mese = testo.mid(3, 2);
            anno = testo.right(2);
        }
        break;
    case 10:
        mese = testo.mid(3, 2);
        anno = testo.right(4);
        break;
    default:
        break;
    }

    if (soloCifre(giorno) && soloCifre(mese) && soloCifre(anno)) {
        const QDate d(annoPieno(anno), mese.toInt(), giorno.toInt());
        if (d.isValid())
            return Formato::data(d);
    }

    Messaggi::Messaggio m;
    m.testo = QStringLiteral("Data non valida!");
    m.icona = Messaggi::Icona::Esclamazione;
    messaggi.mostra(m);
    errore = -1;
    return Formato::data(Ambiente::oggi());
}

QString FormattaData(QString &testo, int &errore)
{
    return FormattaData(testo, errore, Messaggi::corrente());
}

// The month must match a kMesi name exactly, capitals included; otherwise both ends come back
// empty.
void PeriodoMese(const QString &mese, const QString &anno, QString &dal, QString &al)
{
    int numero = 0;
    for (std::size_t i = 0; i < kMesi.size(); ++i) {
        if (mese == QLatin1String(kMesi[i]))
            numero = static_cast<int>(i) + 1;
    }
    if (numero == 0) {
        dal.clear();
        al.clear();
        return;
    }
    int ultimo = 31;
    if (numero == 4 || numero == 6 || numero == 9 || numero == 11)
        ultimo = 30;
    else if (numero == 2)
        ultimo = DataValida(QStringLiteral("29/02/") + anno) ? 29 : 28;
    const QString mm = QStringLiteral("%1").arg(numero, 2, 10, QLatin1Char('0'));
    dal = QStringLiteral("01/") + mm + QLatin1Char('/') + anno;
    al = QString::number(ultimo) + QLatin1Char('/') + mm + QLatin1Char('/') + anno;
}

QString NomeMese(int mese)
{
    if (mese < 1 || mese > 12)
        return QStringLiteral("ERRORE DEL FUNZIONE MESE");
    return QLatin1String(kMesi[static_cast<std::size_t>(mese - 1)]);
}

// With no season set, only the validity of the date counts. With "2023/2024", a valid date in
// either year passes.
bool DataInCampagna(const QString &data, const ContestoParametri &parametri)
{
    bool esito = DataValida(data);
    const QString campagna = TestoNonNullo(parametri.valore(QStringLiteral("CampagnaOlearia")));
    const QString primo = campagna.left(4);
    const QString secondo = campagna.right(4);
    // The test is on the text's last four characters, as the season is written "yyyy/yyyy".
    if (!primo.isEmpty() && data.right(4) != primo && data.right(4) != secondo)
        esito = false;
    return esito;
}

// True when seconda is the same day as prima or later. Unreadable text throws, so check with
// DataValida first.
bool DataMaggioreUguale(const QString &prima, const QString &seconda)
{
    const QDate a = Formato::leggiData(prima);
    const QDate b = Formato::leggiData(seconda);
    if (!a.isValid() || !b.isValid())
        throw std::invalid_argument("DataMaggioreUguale: a text is not a date");
    return b >= a;
}

bool DataValida(const QString &testo)
{
    return Formato::leggiData(testo).isValid();
}

// Fields count from 1 and empty ones keep their place: in "a;;c" field 2 is empty and field 3 is
// "c".
QString EstraiCampo(const QString &testo, int campo, QChar separatore)
{
    qsizetype inizio = 0;
    for (int i = 1; i < campo; ++i) {
        const qsizetype pos = testo.indexOf(separatore, inizio);
        // Asked for a field beyond the last one: there is none.
        if (pos < 0)
            return {};
        inizio = pos + 1;
    }
    const qsizetype fine = testo.indexOf(separatore, inizio);
    return fine < 0 ? testo.mid(inizio) : testo.mid(inizio, fine - inizio);
}

QString DividiPercorso(const QString &percorso, int parte, bool senzaSeparatore)
{
    if (percorso.isEmpty())
        return {};
    const qsizetype i =
        std::max(percorso.lastIndexOf(QLatin1Char('\\')), percorso.lastIndexOf(QLatin1Char('/')));
    if (parte == 16) {
        if (i < 0)
            return {};
        return percorso.left(senzaSeparatore ? i : i + 1);
    }
    // Without a separator i is -1, so mid(0) returns the whole text as the file name.
    if (parte == 0)
        return percorso.mid(i + 1);
    return percorso;
}

QString TraVirgolette(const QString &testo)
{
    return QLatin1Char('"') + testo + QLatin1Char('"');
}

} // namespace FUNZIONI
