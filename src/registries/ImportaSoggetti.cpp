/*
 * Reads a text file of subjects in one of three layouts and writes them to a registry table inside
 * a single transaction. The encoding is detected first, then a block reader hands out numbered
 * lines, a parser turns each into a record with an outcome, and `Applicazione` stores the record
 * or updates the row already there. Detection must come before reading, because it consumes the
 * device and rewinds it. A refused line adds a message and a count and the import goes on, while a
 * cancellation or a failure of the whole transaction leaves nothing stored. `Applicazione` lives
 * for one import and shares its prepared statements, town lookups and code counter across the
 * lines.
 */
#include "registries/ImportaSoggetti.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "foundation/schede/ArchivioSchede.h"
#include "registries/Comuni.h"
#include "registries/Soggetti.h"

#include <QHash>
#include <QIODevice>
#include <optional>

namespace ImportaSoggetti {

// --- Reading the file ---

namespace {

// A UTF-8 check fed a block at a time: well-formed sequences only (no overlong form, no
// surrogate, nothing above U+10FFFF), and none left unfinished at the end.
class ControlloUtf8
{
public:
    // The state lives in the members, so a sequence cut by the end of a block goes on in the next
    // one. After a false the state is not reset: the object is not to be fed again.
    bool aggiungi(const QByteArray &blocco)
    {
        for (const char ch : blocco) {
            const auto b = static_cast<unsigned char>(ch);
            if (m_mancanti > 0) {
                // The bounds are narrowed only for the byte just after the lead. E0 80 is refused
                // because 80 is below A0 (overlong), ED A0 because A0 is above 9F (surrogate), F4
                // 90 because 90 is above 8F (beyond U+10FFFF). Once that byte is accepted, the
                // bounds go back to 80..BF.
                if (b < m_minimo || b > m_massimo)
                    return false;
                m_minimo = 0x80;
                m_massimo = 0xBF;
                --m_mancanti;
                continue;
            }
            if (b < 0x80)
                continue;
            if (b >= 0xC2 && b <= 0xDF) {
                // No bounds are set here: they are already 80..BF, from the initial values or from
                // the last continuation byte accepted. So C3 A8 passes: C3 asks for one more byte
                // and A8 is in range.
                m_mancanti = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                m_mancanti = 2;
                m_minimo = b == 0xE0 ? 0xA0 : 0x80;
                m_massimo = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                m_mancanti = 3;
                m_minimo = b == 0xF0 ? 0x90 : 0x80;
                m_massimo = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                // Reached by a continuation byte with no lead (80..BF), by C0 and C1, which could
                // only start overlong forms, and by F5..FF.
                return false;
            }
        }
        return true;
    }
    // To be asked after the last block: `aggiungi` accepts a text that stops in the middle of a
    // character, and only this tells it from a finished one.
    bool completo() const { return m_mancanti == 0; }

private:
    int m_mancanti = 0;
    unsigned char m_minimo = 0x80;
    unsigned char m_massimo = 0xBF;
};

} // namespace

// Reads from the current position to the end and then goes back, so the caller finds the device
// where it was. One malformed sequence anywhere makes the whole file Win1252. A file of plain
// ASCII, or an empty one, comes out as Utf8, which reads ASCII just the same.
Codifica rilevaCodifica(QIODevice &file)
{
    // A sequential device cannot be rewound: checking it would use up the lines still to be read.
    if (file.isSequential())
        return Codifica::Win1252;
    const qint64 inizio = file.pos();
    ControlloUtf8 controllo;
    bool pulito = true;
    while (pulito) {
        const QByteArray blocco = file.read(64 * 1024);
        if (blocco.isEmpty())
            break;
        pulito = controllo.aggiungi(blocco);
    }
    pulito = pulito && controllo.completo();
    if (!file.seek(inizio))
        return Codifica::Win1252;
    return pulito ? Codifica::Utf8 : Codifica::Win1252;
}

// The reader works on the caller's device from its current position, so the device must outlive
// the reader and nobody else may read or move it between two lines.
LettoreRighe::LettoreRighe(QIODevice &file, Codifica codifica)
    : m_file(file)
    , m_codifica(codifica)
{}

// Makes sure there is an unread byte at `m_pos`, and reads a new block only when the old one is
// used up. False means that the device gave nothing more.
bool LettoreRighe::riempi()
{
    if (m_pos < m_blocco.size())
        return true;
    m_blocco = m_file.read(64 * 1024);
    m_pos = 0;
    return !m_blocco.isEmpty();
}

// Takes the next line without its terminator, which may be LF, CR or CR LF. An empty line is still
// a line and returns true; false comes only when nothing is left. A last line with no terminator
// is returned like the others.
bool LettoreRighe::prossima(QString &riga, bool &troppoLunga)
{
    QByteArray byte;
    troppoLunga = false;
    bool fineTrovata = false;
    bool letto = false;
    while (!fineTrovata && riempi()) {
        // The CR that ended the previous line may have been the last byte of its block, so its LF
        // is dropped here, on the next read, and not there. Without this every CR LF would give an
        // extra empty line. When that LF is the last byte of the file, `letto` stays false and no
        // line is returned.
        if (m_saltaLf) {
            m_saltaLf = false;
            if (m_blocco.at(m_pos) == '\n') {
                ++m_pos;
                ++m_letti;
                continue;
            }
        }
        // The run of the block up to the line's end (or the block's), taken at once: a file of
        // thousands of lines is read a block at a time, never a byte at a time.
        const char *inizio = m_blocco.constData() + m_pos;
        const qsizetype resto = m_blocco.size() - m_pos;
        qsizetype n = 0;
        while (n < resto && inizio[n] != '\n' && inizio[n] != '\r')
            ++n;
        // Set even when the run is empty (`n` is 0), which is how an empty line is told from the
        // end of the file.
        letto = true;
        // One byte past the longest line is kept, so that a longer line is told from one
        // exactly as long.
        const qsizetype spazio = LunghezzaMassimaRiga + 1 - byte.size();
        if (spazio > 0)
            byte.append(inizio, std::min(n, spazio));
        // Position and byte count move by the whole run, also for the bytes not kept: an overlong
        // line is passed over to its end, and the progress figure stays true to the file.
        m_pos += n;
        m_letti += n;
        if (n < resto) {
            fineTrovata = true;
            m_saltaLf = inizio[n] == '\r';
            ++m_pos;
            ++m_letti;
        }
    }
    if (!letto)
        return false;
    // The length is measured in bytes, before decoding. The cut line is still returned, flagged,
    // and the next call starts at the following line.
    if (byte.size() > LunghezzaMassimaRiga) {
        byte.truncate(LunghezzaMassimaRiga);
        troppoLunga = true;
    }
    if (m_codifica == Codifica::Utf8) {
        // The byte order mark can only open the file, so it is looked for while no line has been
        // counted yet. Left in, it would become part of the first field.
        if (m_numero == 0 && byte.startsWith("\xEF\xBB\xBF"))
            byte.remove(0, 3);
        riga = QString::fromUtf8(byte);
    } else {
        riga = Win1252::decodifica(byte);
    }
    // Blank and overlong lines are counted too, so the number matches the line's place in the
    // file.
    ++m_numero;
    return true;
}

// --- Line readers ---

namespace {

// The reason carries no line number: `Importa` puts "Riga n: " in front of it.
RigaSoggetto soggettoMalformato(const QString &motivo)
{
    RigaSoggetto r;
    r.esito = Esito::Malformata;
    r.messaggio = motivo;
    return r;
}

RigaBrivo brivoMalformato(const QString &motivo)
{
    RigaBrivo r;
    r.esito = Esito::Malformata;
    r.messaggio = motivo;
    return r;
}

QString campiInsufficienti(int servono)
{
    return QStringLiteral("campi insufficienti (ne servono %1).").arg(servono);
}

// A line that holds nothing but spaces (the header aside, such lines are left out).
bool soloSpazi(const QString &riga)
{
    // An empty line passes as well. A tab is not a space here, so a line of tabs goes on to the
    // field count.
    for (const QChar c : riga)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// The SIAN code as a whole number within 32 bits (blanks around it allowed).
std::optional<qint32> numeroSian(const QString &testo)
{
    // Base 10 is fixed, so "0x1F" is refused instead of being read as hexadecimal. " 00123 " gives
    // 123; an empty text and 2147483648, one above the 32-bit maximum, give nothing.
    bool ok = false;
    const qint32 n = testo.trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return n;
}

QString codiceNonValido(const QString &testo)
{
    return QStringLiteral("il codice SIAN \"%1\" non è un numero intero valido.").arg(testo);
}

// The reason a value to be stored cannot be, for a control character (byte below 32) in it;
// empty when it has none. `campo` is its position in the line.
QString caratteriControllo(const QStringList &campi, std::initializer_list<int> posizioni)
{
    // Every position must exist in `campi`, so the callers check the number of fields first.
    // Positions count from 0, and the first hit in the order given is reported: a tab in field 3
    // reads "il campo 3 ... (codice 9)".
    for (const int p : posizioni) {
        for (const QChar c : campi.at(p))
            if (c.unicode() < 32)
                return QStringLiteral("il campo %1 contiene un carattere di controllo (codice %2).")
                    .arg(p)
                    .arg(c.unicode());
    }
    return {};
}

QString indirizzoOSpazio(const QString &indirizzo)
{
    return indirizzo.isEmpty() ? QStringLiteral(" ") : indirizzo;
}

} // namespace

// The checks run in a fixed order and the first failure decides the message: number of fields,
// length of the tax identifier, SIAN code, control characters.
RigaSoggetto LeggiRigaSian(const QString &riga)
{
    RigaSoggetto r;
    if (soloSpazi(riga))
        return r;
    // A plain split: quotes have no meaning, and empty fields keep their place, so the positions
    // used below hold.
    const QStringList f = riga.split(QLatin1Char(','));
    if (f.size() < 11)
        return soggettoMalformato(campiInsufficienti(11));
    Soggetto &s = r.soggetto;
    s.identificativo = f.at(1);
    s.nome = f.at(3).left(50);
    // The length alone decides which column the subject is searched by: 11 characters for PIVA, 16
    // for CF. Nothing is trimmed, so a blank beside the value counts towards its length.
    if (s.identificativo.size() == 11) {
        s.campoChiave = QStringLiteral("PIVA");
        s.piva = s.identificativo;
    } else if (s.identificativo.size() == 16) {
        s.campoChiave = QStringLiteral("CF");
        s.cf = s.identificativo;
    } else {
        // Scartata and Malformata both count as refused; the difference is that `Importa` shows
        // this message without a line number, since it already quotes the identifier.
        r.esito = Esito::Scartata;
        r.messaggio = QStringLiteral("Identificativo Fiscale ") + s.identificativo +
                      QStringLiteral(" non valido");
        return r;
    }
    const auto numero = numeroSian(f.at(0));
    if (!numero)
        return soggettoMalformato(codiceNonValido(f.at(0)));
    const QString controllo = caratteriControllo(f, {1, 3, 4, 6, 8});
    if (!controllo.isEmpty())
        return soggettoMalformato(controllo);
    s.codiceSian = f.at(0);
    s.numeroSian = *numero;
    s.indirizzo = indirizzoOSpazio(f.at(4).left(50));
    // Field 8 comes before field 6: "072" in field 8 and "006" in field 6 give "072006".
    s.istat = f.at(8) + f.at(6);
    r.esito = Esito::Valida;
    return r;
}

RigaSoggetto LeggiRigaPressaverde(const QString &riga)
{
    RigaSoggetto r;
    if (soloSpazi(riga))
        return r;
    const QStringList f = riga.split(QLatin1Char(';'));
    // Field 44 is the last one read, hence 45. The count comes before the country test, so a short
    // line is reported whatever country it is for.
    if (f.size() < 45)
        return soggettoMalformato(campiInsufficienti(45));
    // Only Italian subjects are imported; the others are left out without a word.
    if (f.at(44).toUpper() != QLatin1String("IT"))
        return r;
    Soggetto &s = r.soggetto;
    s.nome = f.at(1).left(50);
    // When both identifiers have the right length, the one in field 38 wins and the search goes by
    // PIVA; field 9 is looked at only when field 38 fails.
    if (f.at(38).size() == 11) {
        s.campoChiave = QStringLiteral("PIVA");
        s.identificativo = f.at(38);
    } else if (f.at(9).size() == 16) {
        s.campoChiave = QStringLiteral("CF");
        s.identificativo = f.at(9);
    } else {
        r.esito = Esito::Scartata;
        r.messaggio = QStringLiteral("Identificativo fiscale non valido per il soggetto ") + s.nome;
        return r;
    }
    const auto numero = numeroSian(f.at(41));
    if (!numero)
        return soggettoMalformato(codiceNonValido(f.at(41)));
    const QString controllo = caratteriControllo(f, {1, 2, 9, 10, 11, 38, 42, 43});
    if (!controllo.isEmpty())
        return soggettoMalformato(controllo);
    s.codiceSian = f.at(41);
    s.numeroSian = *numero;
    // Both identifiers are kept, not only the one chosen as key. The other may be empty or of
    // another length; one too long for its column is refused later, by `valoreFuoriMisura`.
    s.piva = f.at(38);
    s.cf = f.at(9);
    s.indirizzo = indirizzoOSpazio(f.at(2).left(50));
    // The joining blank is always there, so two empty fields give a single blank and not an empty
    // text.
    s.telefono = f.at(10) + QLatin1Char(' ') + f.at(11);
    s.istat = f.at(43) + f.at(42);
    r.esito = Esito::Valida;
    return r;
}

// This layout has neither a header nor skipped lines: a blank line splits into one field and is
// refused as too short.
RigaBrivo LeggiRigaBrivo(const QString &riga)
{
    const QStringList f = riga.split(QLatin1Char(';'));
    if (f.size() < 14)
        return brivoMalformato(campiInsufficienti(14));
    // Fields 3 and 8 are missing from the list because nothing below reads them.
    const QString controllo = caratteriControllo(f, {0, 1, 2, 4, 5, 6, 7, 9, 10, 11, 12, 13});
    if (!controllo.isEmpty())
        return brivoMalformato(controllo);
    RigaBrivo r;
    ProduttoreBrivo &p = r.produttore;
    // Words are separated by one or more blanks: the last is the given name, the ones before
    // it the surname; one word is the surname alone.
    QStringList parole = f.at(0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // `takeLast` also removes the word from the list, so the join below sees only the surname: "A
    // B C" gives first name "C" and surname "A B".
    if (parole.size() > 1)
        p.nome = parole.takeLast();
    p.cognome = parole.join(QLatin1Char(' '));
    p.sesso = f.at(1);
    p.comuneNascita = f.at(2);
    const QString data = f.at(4);
    // Six digits, day, month and year: "310125" is day 31, month 01 and the year `annoPieno` makes
    // of "25". "310225" is refused, as February has no day 31. A text of any other length, empty
    // included, leaves the date unset without refusing the line.
    if (data.size() == 6) {
        // The digits are checked one by one because `toInt` would also accept a sign, as in "+1".
        bool cifre = true;
        for (const QChar c : data)
            cifre = cifre && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const QDate d = cifre ? QDate(FUNZIONI::annoPieno(data.mid(4, 2)), data.mid(2, 2).toInt(),
                                      data.left(2).toInt())
                              : QDate();
        if (!d.isValid())
            return brivoMalformato(
                QStringLiteral("la data di nascita \"%1\" non è una data valida.").arg(data));
        p.dataNascita = d;
    }
    p.indirizzo = f.at(5) + QStringLiteral(", ") + f.at(6);
    p.citta = f.at(7);
    p.prov = f.at(9);
    p.cap = f.at(10);
    p.cf = f.at(11);
    p.piva = f.at(12);
    p.telefono = f.at(13);
    r.esito = Esito::Valida;
    return r;
}

// --- Applying ---

QString TabellaRegistro(Registro registro)
{
    switch (registro) {
    case Registro::Fornitori:
        return QStringLiteral("Fornitori");
    case Registro::Clienti:
        return QStringLiteral("Clienti Esterni");
    case Registro::Produttori:
        break;
    }
    return QStringLiteral("Produttori");
}

// Lines imported can exceed new plus updated: with 10 imported, 3 new and 2 updated, the other 5
// were subjects found with the same SIAN code. In the Brivo layout every imported line is a new
// row, so one figure is enough.
QString MessaggioCompletata(Tracciato tracciato, const Risultato &risultato)
{
    const QString rifiutate = QStringLiteral("Righe rifiutate: %1.").arg(risultato.rifiutate);
    if (tracciato == Tracciato::Brivo)
        return QStringLiteral("Importazione completata. Importati: ") +
               QString::number(risultato.aggiunti) + QLatin1Char('\n') + rifiutate;
    return QStringLiteral("Importazione completata.\nRighe importate: %1 (nuovi soggetti: %2, "
                          "codici SIAN aggiornati: %3). ")
               .arg(risultato.importate)
               .arg(risultato.aggiunti)
               .arg(risultato.aggiornati) +
           rifiutate;
}

namespace {

// A line the machinery refuses: its reason, and everything of it already written rolled back.
struct RigaRifiutata
{
    // Thrown by `aggiungi` and caught in the loop of `Importa`, where it becomes the message of
    // that line alone.
    QString motivo;
};

// The reason a value of the new row cannot be stored as its field takes it; empty when every
// value can.
QString valoreFuoriMisura(const Scheda &scheda)
{
    // Stops at the first field that fails, in the order of the scheda. Null values are passed
    // over: a missing value is not judged here.
    for (qsizetype i = 0; i < scheda.numeroCampi(); ++i) {
        const QVariant &v = scheda.valoreCampo(i);
        if (v.isNull())
            continue;
        const QString &campo = scheda.nomeCampo(i);
        if (scheda.tipoCampo(i) == db::FieldType::Text) {
            const int massimo = scheda.dimensioneCampo(i);
            const qsizetype lunghezza = v.toString().size();
            // A size of 0 or less is taken as no limit.
            if (massimo > 0 && lunghezza > massimo)
                return QStringLiteral("il valore per \"%1\" ha %2 caratteri, il campo ne accetta "
                                      "al massimo %3.")
                    .arg(campo)
                    .arg(lunghezza)
                    .arg(massimo);
            continue;
        }
        const QString errore = ErroreValore(scheda, campo);
        if (!errore.isEmpty())
            return errore;
    }
    return {};
}

// The run of one import: the archive, the target, the towns already looked up.
class Applicazione
{
public:
    // For Brivo the target is the producers' table whatever `opzioni.registro` says. `opzioni` is
    // held by reference and must outlive the object.
    Applicazione(db::Database &db, const Opzioni &opzioni)
        : m_db(db)
        , m_opzioni(opzioni)
        , m_tabella(opzioni.tracciato == Tracciato::Brivo ? QStringLiteral("Produttori")
                                                          : TabellaRegistro(opzioni.registro))
        , m_archivio(m_tabella)
        , m_produttori(m_tabella == QLatin1String("Produttori"))
    {}

    // `Nulla` means the subject was found and needed no write; the line still counts as imported.
    enum class Fatto { Nulla, Aggiunto, Aggiornato };
    // Applies one subject; the messages of the line go to `messaggi`.
    Fatto soggetto(const Soggetto &s, QStringList &messaggi);
    Fatto brivo(const ProduttoreBrivo &p);

private:
    std::optional<Comuni::Comune> perIstat(const QString &istat);
    std::optional<Comuni::Comune> perNome(const QString &inizio);
    void aggiungi(Scheda &scheda);
    db::Statement &ricerca(const QString &campoChiave);

    db::Database &m_db;
    const Opzioni &m_opzioni;
    // Must stay declared before `m_archivio` and `m_produttori`: members are initialised in the
    // order of declaration, and both are built from this one.
    QString m_tabella;
    ArchivioSchede m_archivio;
    bool m_produttori;
    // A lookup that found nothing is kept too, as an empty optional, so an unknown town repeated
    // on many lines is searched once.
    QHash<QString, std::optional<Comuni::Comune>> m_perIstat;
    QHash<QString, std::optional<Comuni::Comune>> m_perNome;
    // The statements every line runs, prepared at their first line and held for the import:
    // the subject by either key, the rewrite of his SIAN code.
    std::optional<db::Statement> m_perPiva;
    std::optional<db::Statement> m_perCf;
    std::optional<db::Statement> m_aggiorna;
    // The code the next new row takes: the highest + 1, drawn at the first new row inside the
    // import's transaction, which holds the archive's write lock to the end, then counted on.
    std::optional<qint64> m_prossimoCodice;
};

// `campoChiave` goes into the SQL text unquoted, so it must be a column name set by the line
// readers, "PIVA" or "CF", and never text from the file. The identifier itself is bound by the
// caller through `reset`; the empty string given here only fills the parameter.
db::Statement &Applicazione::ricerca(const QString &campoChiave)
{
    std::optional<db::Statement> &st = campoChiave == QLatin1String("PIVA") ? m_perPiva : m_perCf;
    if (!st)
        st.emplace(m_db,
                   QStringLiteral("SELECT Codice, CodiceSoggettoSIAN FROM ") +
                       db::Database::quoteIdentifier(m_tabella) + QStringLiteral(" WHERE ") +
                       campoChiave + QStringLiteral(" = ? ORDER BY Codice LIMIT 1"),
                   QVariantList{QString()});
    return *st;
}

std::optional<Comuni::Comune> Applicazione::perIstat(const QString &istat)
{
    auto it = m_perIstat.constFind(istat);
    if (it == m_perIstat.constEnd())
        it = m_perIstat.insert(istat, Comuni::PerIstat(m_db, istat));
    return *it;
}

std::optional<Comuni::Comune> Applicazione::perNome(const QString &inizio)
{
    // The upper-case form is both the cache key and the text searched, so "Bari" and "BARI" share
    // one lookup.
    const QString chiave = inizio.toUpper();
    auto it = m_perNome.constFind(chiave);
    if (it == m_perNome.constEnd())
        it = m_perNome.insert(chiave, Comuni::PerInizioNome(m_db, chiave));
    return *it;
}

// Stores a new row with its code, the highest + 1 drawn inside the import's transaction, and
// its accounting codes as the registry window gives a new subject his.
void Applicazione::aggiungi(Scheda &scheda)
{
    // Checked before any code is drawn, so a value that does not fit is refused with a clear
    // reason and uses up no number.
    const QString motivo = valoreFuoriMisura(scheda);
    if (!motivo.isEmpty())
        throw RigaRifiutata{motivo};
    // Past the highest code allowed the counter is no longer trusted and the archive is asked
    // again; if it has none to give, its explanation becomes the reason for refusing the line.
    if (!m_prossimoCodice || *m_prossimoCodice > ArchivioSchede::CodiceMassimo) {
        QString pieno;
        const auto codice = m_archivio.prossimoCodice(m_db, &pieno);
        if (!codice)
            throw RigaRifiutata{pieno};
        m_prossimoCodice = *codice;
    }
    // The key is set before the accounting codes are proposed, so that call sees a scheda already
    // complete with its code.
    scheda.imposta(m_archivio.campoChiave(), *m_prossimoCodice);
    Soggetti::CodiciContabiliProposti(scheda);
    const EsitoScheda e = m_archivio.salva(m_db, scheda, {});
    if (!e.ok)
        throw RigaRifiutata{e.messaggio};
    // Counted on only after a successful save: if the row with code 120 is refused, the next new
    // row takes 120.
    ++*m_prossimoCodice;
}

// A subject already present has only his SIAN code rewritten; name, address and the rest stay as
// they are in the table. One not found gets a new row, filled from the line and from the town
// table.
Applicazione::Fatto Applicazione::soggetto(const Soggetto &s, QStringList &messaggi)
{
    const bool sian = m_opzioni.tracciato == Tracciato::Sian;
    // Only the key the line chose is looked up; among several rows, the lowest code.
    QVariant codice;
    QVariant memorizzato;
    bool trovato = false;
    {
        db::Statement &q = ricerca(s.campoChiave);
        q.reset({s.identificativo});
        if (q.next()) {
            trovato = true;
            // Both values are taken out before the second `next`, which moves off the row.
            codice = q.value(0);
            memorizzato = q.value(1);
            // Stepped to its end: the statement holds no read open while the line writes.
            q.next();
        }
    }
    if (trovato) {
        // Compared as text: a code written with leading zeros or blanks is rewritten.
        const QString testo =
            memorizzato.isNull() ? QString() : QString::number(memorizzato.toLongLong());
        // With 123 stored, "123" writes nothing, while "0123" runs the UPDATE, stores 123 again
        // and counts as updated. A Null code gives an empty text, which no code accepted by
        // `numeroSian` can equal.
        if (testo == s.codiceSian)
            return Fatto::Nulla;
        if (!m_aggiorna)
            m_aggiorna.emplace(m_db,
                               QStringLiteral("UPDATE ") +
                                   db::Database::quoteIdentifier(m_tabella) +
                                   QStringLiteral(" SET CodiceSoggettoSIAN = ? WHERE Codice = ?"),
                               QVariantList{QVariant(), QVariant()});
        // The order follows the question marks of the UPDATE: first the new SIAN code, then the
        // key of the row.
        const QVariant valori[] = {s.numeroSian, codice};
        m_aggiorna->esegui(valori, 2);
        messaggi << QStringLiteral("Aggiornato il codice soggetto del produttore ") + s.nome +
                        QStringLiteral(" IdFiscale=") + s.identificativo;
        return Fatto::Aggiornato;
    }

    // Written before the row is saved, yet it does not outlive a refusal: `Importa` takes over the
    // line's messages only when this method returns.
    messaggi << QStringLiteral("Nuova anagrafica per il produttore ") + s.nome +
                    (sian ? QStringLiteral(" IdFiscale=") + s.identificativo : QString());
    Scheda scheda = m_archivio.nuova();
    scheda.imposta(QStringLiteral("PIVA"), s.piva);
    scheda.imposta(QStringLiteral("CF"), s.cf);
    scheda.imposta(m_opzioni.registro == Registro::Clienti ? QStringLiteral("RagioneS")
                                                           : QStringLiteral("Cognome"),
                   s.nome);
    scheda.imposta(QStringLiteral("Indirizzo"), s.indirizzo);
    // Stays empty when the ISTAT code is blank or unknown, and then `ProvProduzione` below is
    // empty too.
    QString prov;
    if (!s.istat.trimmed().isEmpty()) {
        const auto comune = perIstat(s.istat);
        if (comune) {
            scheda.imposta(QStringLiteral("ISTAT"), s.istat);
            scheda.imposta(QStringLiteral("Citta"), comune->Descrizione);
            scheda.imposta(QStringLiteral("Cap"), comune->CAP);
            scheda.imposta(QStringLiteral("Prov"), comune->SiglaProv);
            prov = comune->SiglaProv;
        } else {
            // An unknown ISTAT code does not refuse the line: the row is stored without ISTAT
            // code, town, CAP and province, and the message says why.
            messaggi << QStringLiteral("Codice ISTAT ") + s.istat +
                            QStringLiteral(", associato al produttore ") + s.nome +
                            (sian ? QStringLiteral("  ") + s.identificativo +
                                        QStringLiteral(", non trovato nella tabella comuni.")
                                  : QStringLiteral(" non trovato nella tabella comuni."));
        }
    } else {
        messaggi << QStringLiteral("Codice ISTAT e' vuoto per il produttore ") + s.nome +
                        (sian ? QStringLiteral(" ") + s.identificativo : QString());
    }
    scheda.imposta(QStringLiteral("Telefono"), s.telefono);
    // These fields are set for the producers' table alone; rows for the other two registries go
    // without them.
    if (m_produttori) {
        scheda.imposta(QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM"));
        scheda.imposta(QStringLiteral("Pagamento"), m_opzioni.pagamento);
        scheda.imposta(QStringLiteral("Autofattura"), QStringLiteral("SI"));
        scheda.imposta(QStringLiteral("Linea"), QStringLiteral("A"));
        // Marked as already sent because the line itself brings a SIAN code, the opposite of what
        // `brivo` does.
        scheda.imposta(QStringLiteral("TrasmessoSIAN"), true);
        scheda.imposta(QStringLiteral("ProvProduzione"), prov);
        scheda.imposta(QStringLiteral("Frazione"), QString());
    }
    scheda.imposta(QStringLiteral("CodiceSoggettoSIAN"), s.numeroSian);
    aggiungi(scheda);
    return Fatto::Aggiunto;
}

// No existing row is looked for: every line asks for a new one, so importing the same file again
// asks for the same producers again.
Applicazione::Fatto Applicazione::brivo(const ProduttoreBrivo &p)
{
    Scheda scheda = m_archivio.nuova();
    scheda.imposta(QStringLiteral("Cognome"), p.cognome);
    scheda.imposta(QStringLiteral("Nome"), p.nome);
    scheda.imposta(QStringLiteral("Sesso"), p.sesso);
    if (p.dataNascita.isValid())
        scheda.imposta(QStringLiteral("DataNascita"), p.dataNascita);
    scheda.imposta(QStringLiteral("Indirizzo"), p.indirizzo);
    // An empty town field looks nothing up.
    if (!p.comuneNascita.trimmed().isEmpty()) {
        if (const auto comune = perNome(p.comuneNascita)) {
            scheda.imposta(QStringLiteral("ComuneNascita"), comune->Descrizione);
            scheda.imposta(QStringLiteral("CapNascita"), comune->CAP);
            scheda.imposta(QStringLiteral("ProvNascita"), comune->SiglaProv);
        }
    }
    // The name in the town table replaces the one in the line when a town is found; otherwise the
    // line's text is kept. CAP and province come from the line in either case.
    QString citta = p.citta;
    if (!p.citta.trimmed().isEmpty()) {
        if (const auto comune = perNome(p.citta))
            citta = comune->Descrizione;
    }
    // Empty fields get fillers: "0" for the town, "00000" for the CAP, "00" for the province.
    // `ProvProduzione` takes the province as it stands in the line, so it can be empty where
    // `Prov` holds "00".
    scheda.imposta(QStringLiteral("Citta"), citta.isEmpty() ? QStringLiteral("0") : citta);
    scheda.imposta(QStringLiteral("Cap"), p.cap.isEmpty() ? QStringLiteral("00000") : p.cap);
    scheda.imposta(QStringLiteral("Prov"), p.prov.isEmpty() ? QStringLiteral("00") : p.prov);
    scheda.imposta(QStringLiteral("ProvProduzione"), p.prov);
    scheda.imposta(QStringLiteral("Pagamento"), QStringLiteral("DENARO"));
    scheda.imposta(QStringLiteral("Autofattura"), QStringLiteral("SI"));
    scheda.imposta(QStringLiteral("Linea"), QStringLiteral("A"));
    // No SIAN code was ever sent for them: the SIAN export must send them.
    scheda.imposta(QStringLiteral("TrasmessoSIAN"), false);
    scheda.imposta(QStringLiteral("DestinazioneMerci"), QStringLiteral("IDEM"));
    scheda.imposta(QStringLiteral("Telefono"), p.telefono);
    scheda.imposta(QStringLiteral("Frazione"), QString());
    scheda.imposta(QStringLiteral("PIVA"), p.piva);
    scheda.imposta(QStringLiteral("CF"), p.cf);
    aggiungi(scheda);
    return Fatto::Aggiunto;
}

QString rigaN(qint32 numero)
{
    return QStringLiteral("Riga %1: ").arg(numero);
}

} // namespace

Risultato Importa(db::Database &db, QIODevice &file, const Opzioni &opzioni)
{
    Risultato esito;
    const bool brivo = opzioni.tracciato == Tracciato::Brivo;
    // The argument is evaluated first, so the encoding is known and the device rewound before the
    // reader takes its first block.
    LettoreRighe lettore(file, rilevaCodifica(file));
    const qint64 totale = file.size();
    try {
        // Immediate takes the write lock at once, before any line is read, so no other connection
        // can add a row between drawing the highest code and using it.
        db::Transaction tx(db, db::Database::TransactionMode::Immediate);
        Applicazione applica(db, opzioni);
        QString riga;
        bool troppoLunga = false;
        while (lettore.prossima(riga, troppoLunga)) {
            const qint32 n = lettore.numero();
            // Asked once every `RigheTraAvanzamenti` lines, skipped and refused ones included,
            // because the test comes before they are sorted out. A false from the callback means
            // cancel.
            if (opzioni.avanzamento && n % RigheTraAvanzamenti == 0 &&
                !opzioni.avanzamento(lettore.byteLetti(), totale)) {
                esito.stato = Risultato::Stato::Annullata;
                break;
            }
            // The subject lists open with a header.
            if (!brivo && n == 1)
                continue;
            // The cut text is not parsed: its last fields would be missing or shortened.
            if (troppoLunga) {
                esito.messaggi << rigaN(n) +
                                      QStringLiteral("riga troppo lunga (oltre %1 caratteri).")
                                          .arg(LunghezzaMassimaRiga);
                ++esito.rifiutate;
                continue;
            }
            Esito letta = Esito::Saltata;
            QString messaggio;
            Soggetto soggetto;
            ProduttoreBrivo produttore;
            if (brivo) {
                RigaBrivo r = LeggiRigaBrivo(riga);
                letta = r.esito;
                messaggio = r.messaggio;
                produttore = std::move(r.produttore);
            } else {
                RigaSoggetto r = opzioni.tracciato == Tracciato::Sian ? LeggiRigaSian(riga)
                                                                      : LeggiRigaPressaverde(riga);
                letta = r.esito;
                messaggio = r.messaggio;
                soggetto = std::move(r.soggetto);
            }
            if (letta == Esito::Saltata)
                continue;
            if (letta == Esito::Scartata) {
                esito.messaggi << messaggio;
                ++esito.rifiutate;
                continue;
            }
            if (letta == Esito::Malformata) {
                esito.messaggi << rigaN(n) + messaggio;
                ++esito.rifiutate;
                continue;
            }
            // The line whole or not at all without a savepoint: whatever the line reads first,
            // it writes a single statement (the new subject's INSERT, or the known one's
            // UPDATE), which the engine applies whole or not at all.
            QStringList messaggiRiga;
            try {
                const auto fatto =
                    brivo ? applica.brivo(produttore) : applica.soggetto(soggetto, messaggiRiga);
                // Reached only if the line was applied without an exception, so a line is counted
                // as imported or as refused, never as both.
                ++esito.importate;
                esito.messaggi << messaggiRiga;
                if (fatto == Applicazione::Fatto::Aggiunto)
                    ++esito.aggiunti;
                else if (fatto == Applicazione::Fatto::Aggiornato)
                    ++esito.aggiornati;
            } catch (const RigaRifiutata &r) {
                esito.messaggi << rigaN(n) + r.motivo;
                ++esito.rifiutate;
            } catch (const db::DbError &e) {
                // A failure the engine answered by undoing the whole transaction (a full disk):
                // the lines before it are gone too, and the import fails whole.
                if (!db.inTransaction())
                    throw;
                // The transaction is still open, so only this line's statement was undone; the
                // error is recorded and the loop goes on with the next line.
                esito.messaggi << rigaN(n) +
                                      ErroriDatabase::Registra(e, QStringLiteral("ImportaSoggetti"),
                                                               QStringLiteral("Importa"));
                ++esito.rifiutate;
            }
        }
        // A last call after the final line reports the bytes read and gives one more chance to
        // cancel before the commit. It is left out when the import was already cancelled.
        if (esito.stato == Risultato::Stato::Completata && opzioni.avanzamento &&
            !opzioni.avanzamento(lettore.byteLetti(), totale))
            esito.stato = Risultato::Stato::Annullata;
        if (esito.stato == Risultato::Stato::Annullata)
            tx.rollback();
        else
            tx.commit();
    } catch (const db::DbError &e) {
        // Reached when the transaction cannot be opened or committed, or when a line's error ended
        // it and was thrown again.
        esito.stato = Risultato::Stato::Fallita;
        esito.errore =
            QStringLiteral("L'importazione non è riuscita e nessun soggetto è stato registrato: ") +
            ErroriDatabase::Registra(e, QStringLiteral("ImportaSoggetti"),
                                     QStringLiteral("Importa"));
    }
    // Nothing was stored, so the counts of stored rows go back to zero. `rifiutate` and `messaggi`
    // stay, as they describe the lines that were read.
    if (esito.stato != Risultato::Stato::Completata) {
        esito.importate = 0;
        esito.aggiunti = 0;
        esito.aggiornati = 0;
    }
    return esito;
}

} // namespace ImportaSoggetti
