/*
 * Cuts a print file into lines with their pitch, measures them and works out how they sit on
 * sheets. LettoreRighe splits blocks of bytes into lines, TestoDaStampare takes out the pitch
 * characters and reports page ends, and Misura and IndiceFogli consume those items.
 * MisuraInScrittura reaches the same measure from the bytes being written, so its rules must
 * change together with those of TestoDaStampare::prossima. That measure travels in a side file,
 * and Impagina turns it into orientation, scale and lines per sheet. The pitch carries over from
 * line to line, so reading from the middle needs both an offset and a pitch.
 */
#include "printing/TestoStampa.h"

#include "foundation/Win1252.h"
#include "foundation/db/ControlloDanni.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace Stampa {

namespace {

// Bytes read from the file at a time.
constexpr qsizetype BloccoLettura = 256 * 1024;

// These control codes have the same value as Windows-1252 bytes and as decoded characters, so the
// reader and the writer's measure can share them.
constexpr char16_t CarattereFineModulo = 12;
constexpr char16_t CarattereCondensato = 15;
constexpr char16_t CarattereNormale = 18;

bool carattereDiPasso(QChar c)
{
    return c.unicode() == CarattereCondensato || c.unicode() == CarattereNormale;
}

double passoDi(QChar c)
{
    return c.unicode() == CarattereCondensato ? PassoCondensatoLarghezza : PassoNormaleLarghezza;
}

} // namespace

double RigaTesto::larghezza() const
{
    // Each stretch adds its characters times its pitch: 10 normal and 20 condensed characters make
    // 10 + 20 * 10 / 17.14, about 21.67 columns.
    double l = 0;
    for (qsizetype i = 0; i < tratti.size(); ++i)
        l += double(tratto(i).size()) * tratti[i].passo;
    return l;
}

QStringView RigaTesto::tratto(qsizetype i) const
{
    const qsizetype fine = i + 1 < tratti.size() ? tratti[i + 1].inizio : testo.size();
    return QStringView(testo).mid(tratti[i].inizio, fine - tratti[i].inizio);
}

LettoreRighe::LettoreRighe(const QString &percorso)
    : m_file(percorso)
{}

bool LettoreRighe::apri(QString &errore)
{
    // Not opened in text mode: a translated line end would make posizione() differ from the real
    // byte offset.
    if (!m_file.open(QIODevice::ReadOnly)) {
        errore = m_file.errorString();
        return false;
    }
    return vaiA(0);
}

bool LettoreRighe::vaiA(qint64 posizione)
{
    // The block belongs to the old position, and m_finito may be left from an earlier end of file;
    // both must go before reading from elsewhere.
    m_blocco.clear();
    m_inizio = 0;
    m_base = posizione;
    m_finito = false;
    return m_file.seek(posizione);
}

bool LettoreRighe::riga(QString &testo)
{
    // Each turn either delivers a line or adds a block and searches again, so a line longer than a
    // block just makes the block grow.
    for (;;) {
        const qsizetype a = m_blocco.indexOf('\n', m_inizio);
        if (a >= 0) {
            qsizetype fine = a;
            // The test against m_inizio keeps an empty line from looking at bytes before its own
            // start.
            if (fine > m_inizio && m_blocco.at(fine - 1) == '\r')
                --fine;
            testo = Win1252::decodifica(m_blocco.mid(m_inizio, fine - m_inizio));
            m_inizio = a + 1;
            return true;
        }
        if (m_finito) {
            // The last line of a file that does not end with a line break.
            if (m_inizio >= m_blocco.size())
                return false;
            testo = Win1252::decodifica(m_blocco.mid(m_inizio));
            m_inizio = m_blocco.size();
            return true;
        }
        // What is left of the block moves to its front, and the next block follows it.
        m_blocco.remove(0, m_inizio);
        // The base grows by what was dropped, so posizione() does not move: base 0 with start 1000
        // becomes base 1000 with start 0.
        m_base += m_inizio;
        m_inizio = 0;
        const qsizetype prima = m_blocco.size();
        m_blocco.resize(prima + BloccoLettura);
        const qint64 letti = m_file.read(m_blocco.data() + prima, BloccoLettura);
        // A failed read gives -1; taken as 0, it shrinks the block back to the bytes it held
        // before.
        m_blocco.resize(prima + std::max<qint64>(letti, 0));
        if (letti <= 0)
            m_finito = true;
    }
}

TestoDaStampare::TestoDaStampare(const QString &percorso)
    : m_righe(percorso)
{}

bool TestoDaStampare::apri(QString &errore)
{
    m_passo = PassoNormaleLarghezza;
    return m_righe.apri(errore);
}

bool TestoDaStampare::riprendi(qint64 posizione, double passo)
{
    // The pitch depends on lines before the offset, which are not read again, so the caller has to
    // supply it.
    m_passo = passo;
    return m_righe.vaiA(posizione);
}

TestoDaStampare::Voce TestoDaStampare::prossima(RigaTesto &riga)
{
    while (m_righe.riga(m_letta)) {
        // Only a line of exactly one character can end the page or be a pitch line. A form feed
        // among other characters stays in the text and takes a column. A pitch set here outlasts
        // page ends.
        if (m_letta.size() == 1) {
            const QChar c = m_letta.at(0);
            if (c.unicode() == CarattereFineModulo)
                return Voce::FinePagina;
            if (carattereDiPasso(c)) {
                m_passo = passoDi(c);
                continue;
            }
        }
        riga.tratti.clear();
        riga.tratti.append({0, m_passo});
        // Most lines hold no pitch character: taken as they are.
        if (!m_letta.contains(QChar(CarattereCondensato)) &&
            !m_letta.contains(QChar(CarattereNormale))) {
            riga.testo = m_letta;
            return Voce::Riga;
        }
        riga.testo.clear();
        bool conPasso = false;
        // "AB", a condensed character and "CD", begun at normal pitch, give the text "ABCD" with
        // stretches at 0 (normal) and 2 (condensed).
        for (const QChar c : std::as_const(m_letta)) {
            if (!carattereDiPasso(c)) {
                riga.testo.append(c);
                continue;
            }
            conPasso = true;
            m_passo = passoDi(c);
            // Nothing was added since the last stretch began, so its pitch is replaced; otherwise
            // an empty stretch would be left behind.
            if (riga.tratti.back().inizio == riga.testo.size())
                riga.tratti.back().passo = m_passo;
            else
                riga.tratti.append({riga.testo.size(), m_passo});
        }
        // Blanks and pitch characters only: the empty line they take on paper.
        if (conPasso && riga.testo.trimmed().isEmpty()) {
            riga.testo.clear();
            riga.tratti.resize(1);
        }
        return Voce::Riga;
    }
    return Voce::Fine;
}

void Misuratore::rigaDi(double larghezza)
{
    ++m_righePagina;
    ++m_misura.righe;
    m_misura.colonne = std::max(m_misura.colonne, larghezza);
}

void Misuratore::finePagina()
{
    // A form feed with no line since the one before adds no page, so two in a row do not count a
    // blank one.
    if (m_righePagina > 0) {
        ++m_misura.pagine;
        // A page of 100 lines can raise both maxima, one of 101 only righePaginaIntera.
        if (m_righePagina <= RighePaginaAdattata)
            m_misura.righePagina = std::max(m_misura.righePagina, m_righePagina);
        m_misura.righePaginaIntera = std::max(m_misura.righePaginaIntera, m_righePagina);
    }
    m_righePagina = 0;
}

MisuraTesto Misuratore::misura() const
{
    // The last page is closed on a copy, so that measuring can go on afterwards with that page
    // still open.
    Misuratore chiusa = *this;
    chiusa.finePagina();
    return chiusa.m_misura;
}

MisuraTesto Misura(TestoDaStampare &testo)
{
    Misuratore m;
    RigaTesto riga;
    for (auto voce = testo.prossima(riga); voce != TestoDaStampare::Voce::Fine;
         voce = testo.prossima(riga)) {
        if (voce == TestoDaStampare::Voce::Riga)
            m.riga(riga);
        else
            m.finePagina();
    }
    // The reader is now at the end of the file: it needs riavvolgi() before its lines can be read
    // again.
    return m.misura();
}

namespace {

// Whether each byte of the file reads back as a blank (QString::trimmed's blanks).
const std::array<bool, 256> &bianchi()
{
    // Built once, on first use, by decoding each byte alone, so that a blank here is a blank in
    // the decoded line too, the no-break space included.
    static const std::array<bool, 256> tabella = [] {
        std::array<bool, 256> t{};
        for (int b = 0; b < 256; ++b)
            t[size_t(b)] = Win1252::decodifica(QByteArray(1, char(b))).at(0).isSpace();
        return t;
    }();
    return tabella;
}

} // namespace

// The byte counterpart of TestoDaStampare::prossima, for one line without its line break. `byte`
// may be null when `n` is 0, because the length is tested before any byte is looked at.
void MisuraInScrittura::rigaLetta(const char *byte, qsizetype n)
{
    if (n == 1) {
        const auto c = static_cast<unsigned char>(byte[0]);
        if (c == CarattereFineModulo) {
            m_misuratore.finePagina();
            return;
        }
        if (carattereDiPasso(QChar(c))) {
            m_passo = passoDi(QChar(c));
            return;
        }
    }
    // A line with no pitch character is one stretch at the pitch in force: its bytes need no
    // look one by one (a listing's lines are most of its file).
    if (n == 0 || (!std::memchr(byte, CarattereCondensato, size_t(n)) &&
                   !std::memchr(byte, CarattereNormale, size_t(n)))) {
        // One byte is one character, so the length gives the columns: 80 bytes at the condensed
        // pitch make about 46.67.
        m_misuratore.rigaDi(double(n) * m_passo);
        return;
    }
    // Summed stretch by stretch, in the order RigaTesto::larghezza sums them.
    const std::array<bool, 256> &bianco = bianchi();
    double larghezza = 0;
    qsizetype nelTratto = 0;
    bool conPasso = false;
    bool soloBianchi = true;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(byte[i]);
        if (c == CarattereCondensato || c == CarattereNormale) {
            // The characters gathered so far are counted at the old pitch before it changes.
            larghezza += double(nelTratto) * m_passo;
            nelTratto = 0;
            m_passo = passoDi(QChar(c));
            conPasso = true;
            continue;
        }
        ++nelTratto;
        soloBianchi = soloBianchi && bianco[c];
    }
    larghezza += double(nelTratto) * m_passo;
    // Blanks and pitch characters only count as a line of width 0, as prossima() empties such a
    // line. Blanks without a pitch character took the branch above and keep their width.
    m_misuratore.rigaDi(conPasso && soloBianchi ? 0 : larghezza);
}

void MisuraInScrittura::riga(const char *byte, qsizetype n)
{
    // The line break written before this line closes an empty segment left by the one before.
    if (m_vuotaInSospeso) {
        rigaLetta(byte, 0);
        m_vuotaInSospeso = false;
    }
    // Holds until chiudi() reports a line break after the last line.
    m_fineRiga = false;
    qsizetype inizio = 0;
    // The bytes "A", line feed, "B" count as two lines. With "A" and a line feed alone the loop
    // ends at `n` and leaves the empty segment after the break pending, as an empty line does.
    while (inizio < n) {
        const auto *a =
            static_cast<const char *>(std::memchr(byte + inizio, '\n', size_t(n - inizio)));
        if (!a) {
            rigaLetta(byte + inizio, n - inizio);
            return;
        }
        qsizetype fine = a - byte;
        const qsizetype dopo = fine + 1;
        if (fine > inizio && byte[fine - 1] == '\r')
            --fine;
        rigaLetta(byte + inizio, fine - inizio);
        inizio = dopo;
    }
    // An empty last segment is a line only when a line break follows it.
    m_vuotaInSospeso = true;
}

void MisuraInScrittura::chiudi(bool fineRiga)
{
    // Lines "A" and "" closed with a line break read back as two lines; without it the file holds
    // "A" and one break, which is a single line.
    if (m_vuotaInSospeso && fineRiga)
        rigaLetta(nullptr, 0);
    m_vuotaInSospeso = false;
    // When no line was written the flag keeps its value, so an empty file still counts as ending
    // with a line break.
    m_fineRiga = m_fineRiga || fineRiga;
}

// Eight fields in the order riprendi() expects. The open page's line count and the pitch in force
// are among them, so that appended lines go on from the middle of a page. Seventeen digits bring a
// double back exactly, which the comparison of the pitch in riprendi() needs. A pending empty
// segment is not recorded: chiudi() must have settled it first.
QByteArray MisuraInScrittura::stato() const
{
    const MisuraTesto &m = m_misuratore.m_misura;
    return QByteArray::number(m.colonne, 'g', 17) + ' ' + QByteArray::number(m.righePagina) + ' ' +
           QByteArray::number(m.pagine) + ' ' + QByteArray::number(m.righe) + ' ' +
           QByteArray::number(m_misuratore.m_righePagina) + ' ' +
           QByteArray::number(m_passo, 'g', 17) + ' ' + QByteArray(m_fineRiga ? "1" : "0") + ' ' +
           QByteArray::number(m.righePaginaIntera);
}

bool MisuraInScrittura::riprendi(const QByteArray &stato)
{
    const QList<QByteArray> v = stato.trimmed().split(' ');
    if (v.size() != 8)
        return false;
    bool ok[8] = {};
    // Filled apart and copied over only when every field is good, so a refused state leaves this
    // object as it was.
    MisuraInScrittura r;
    MisuraTesto &m = r.m_misuratore.m_misura;
    m.colonne = v[0].toDouble(&ok[0]);
    m.righePagina = v[1].toInt(&ok[1]);
    m.pagine = v[2].toLongLong(&ok[2]);
    m.righe = v[3].toLongLong(&ok[3]);
    r.m_misuratore.m_righePagina = v[4].toInt(&ok[4]);
    r.m_passo = v[5].toDouble(&ok[5]);
    r.m_fineRiga = v[6] == "1";
    ok[6] = r.m_fineRiga || v[6] == "0";
    m.righePaginaIntera = v[7].toInt(&ok[7]);
    if (std::find(std::begin(ok), std::end(ok), false) != std::end(ok) ||
        (r.m_passo != PassoNormaleLarghezza && r.m_passo != PassoCondensatoLarghezza))
        return false;
    *this = r;
    return true;
}

QString FileMisura(const QString &percorso)
{
    return percorso + QStringLiteral(".misura");
}

namespace {

// The print file's size and time of last change, as the measure records them.
QByteArray impronta(const QString &percorso)
{
    const db::Impronta f = db::improntaDi(percorso);
    if (f.dimensione < 0)
        return {};
    return QByteArray::number(f.dimensione) + ' ' + QByteArray::number(f.modifica);
}

} // namespace

bool ScriviMisura(const QString &percorso, const MisuraInScrittura &misura)
{
    // Size and time are taken here, so the print file must already be closed and in its place.
    const QByteArray f = impronta(percorso);
    QSaveFile file(FileMisura(percorso));
    if (f.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(f + '\n' + misura.stato() + '\n') < 0 || !file.commit()) {
        QFile::remove(FileMisura(percorso));
        return false;
    }
    return true;
}

bool LeggiMisura(const QString &percorso, MisuraInScrittura &misura)
{
    QFile file(FileMisura(percorso));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> righe = file.read(4096).split('\n');
    const QByteArray f = impronta(percorso);
    // The tests run in this order so that `misura` is touched only when the stamp matches.
    return righe.size() >= 2 && !f.isEmpty() && righe[0] == f && misura.riprendi(righe[1]);
}

MisuraTesto MisuraDelFile(TestoDaStampare &testo)
{
    MisuraInScrittura data;
    // In this case `testo` has not moved, while Misura() leaves it at its end: a caller must
    // position it before reading lines.
    if (LeggiMisura(testo.percorso(), data))
        return data.misura();
    return Misura(testo);
}

MisuraTesto PerFoglio(MisuraTesto misura, bool paginaPerFoglio)
{
    if (paginaPerFoglio)
        misura.righePagina = misura.righePaginaIntera;
    return misura;
}

namespace {

double scalaSu(const MisuraTesto &m, const CaratteriStampa &c, const FoglioStampa &f,
               double massima)
{
    // Lowered first for the width, then for the height, so the result fits both. With 100 columns
    // of 10 units on a width of 800 it drops from 1 to 0.8; 70 lines of 20 units on a height of
    // 1050 then bring it to 0.75. An empty measure keeps the largest scale and divides by nothing.
    double scala = massima;
    const double larghezza = m.colonne * c.larghezzaColonna;
    if (larghezza * scala > f.larghezza && larghezza > 0)
        scala = f.larghezza / larghezza;
    const double altezza = m.righePagina * c.altezzaRiga;
    if (altezza * scala > f.altezza && altezza > 0)
        scala = f.altezza / altezza;
    return scala;
}

} // namespace

Impaginazione Impagina(const MisuraTesto &misura, const CaratteriStampa &caratteri,
                       const FoglioStampa &verticale, const FoglioStampa &orizzontale,
                       int orientamento, bool stampanteOrizzontale, double ingrandimento)
{
    const double massima = std::max(1.0, ingrandimento);
    bool inOrizzontale = orientamento == 2 || (orientamento == 0 && stampanteOrizzontale);
    double scala = scalaSu(misura, caratteri, inOrizzontale ? orizzontale : verticale, massima);
    // The other orientation is tried when the text does not fit at its own size, or when it
    // could grow more there.
    if (orientamento != 2 && scala < massima) {
        const double altra =
            scalaSu(misura, caratteri, inOrizzontale ? verticale : orizzontale, massima);
        // On a tie the sheet stays as it is.
        if (altra > scala) {
            inOrizzontale = !inOrizzontale;
            scala = altra;
        }
    }
    Impaginazione imp;
    imp.orizzontale = inOrizzontale;
    imp.scala = scala;
    const FoglioStampa &foglio = inOrizzontale ? orizzontale : verticale;
    // Lines of 20 units at scale 0.75 take 15, so a height of 1050 holds 70; the margin below
    // keeps 69.9999999 from becoming 69.
    const double riga = caratteri.altezzaRiga * scala;
    // A hair over the exact fit still counts as fitting: the scale was made for it.
    imp.righeFoglio = riga > 0 ? std::max(1, int(std::floor(foglio.altezza / riga + 1e-6))) : 1;
    return imp;
}

IndiceFogli::IndiceFogli(const QString &percorso, int righeFoglio)
    : m_testo(percorso)
    , m_righeFoglio(std::max(1, righeFoglio))
{}

bool IndiceFogli::apri(QString &errore)
{
    m_fogli.clear();
    m_righeSulFoglio = 0;
    m_foglioAperto = false;
    m_completo = false;
    return m_testo.apri(errore);
}

bool IndiceFogli::avanza(qint64 righe)
{
    RigaTesto riga;
    for (qint64 n = 0; n < righe && !m_completo; ++n) {
        // Taken before reading, since a sheet begins at the item about to come. If prossima()
        // skips a pitch line on the way, reading again from here meets it again.
        const Inizio qui{m_testo.posizione(), m_testo.passo()};
        switch (m_testo.prossima(riga)) {
        case TestoDaStampare::Voce::Fine:
            m_completo = true;
            break;
        case TestoDaStampare::Voce::FinePagina:
            // The next sheet is recorded only when a line arrives, so form feeds in a row or at
            // the end make no blank sheet.
            m_foglioAperto = false;
            break;
        case TestoDaStampare::Voce::Riga:
            if (!m_foglioAperto || m_righeSulFoglio >= m_righeFoglio) {
                m_fogli.push_back(qui);
                m_foglioAperto = true;
                m_righeSulFoglio = 0;
            }
            ++m_righeSulFoglio;
            break;
        }
    }
    return !m_completo;
}

bool IndiceFogli::righe(qsizetype n, std::vector<RigaTesto> &righe)
{
    righe.clear();
    if (n < 0 || n >= fogli())
        return false;
    // A reader of its own: the index may still be reading on.
    TestoDaStampare lettura(m_testo.percorso());
    QString errore;
    if (!lettura.apri(errore) || !lettura.riprendi(foglio(n).posizione, foglio(n).passo))
        return false;
    RigaTesto riga;
    // Ends at a full sheet, a page end or the end of the file, whichever comes first.
    while (int(righe.size()) < m_righeFoglio &&
           lettura.prossima(riga) == TestoDaStampare::Voce::Riga)
        righe.push_back(riga);
    return true;
}

bool CopiaFile(const QString &percorso, int copie,
               const std::function<bool(const QByteArray &)> &scrivi, QString &errore)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        errore = file.errorString();
        return false;
    }
    QByteArray blocco;
    for (int c = 0; c < copie; ++c) {
        if (!file.seek(0)) {
            errore = file.errorString();
            return false;
        }
        // Starting from a line feed, an empty file gets no line break added.
        char ultimo = '\n';
        for (;;) {
            // Back to full size, because the pass before shrank the block to the bytes it had
            // read.
            blocco.resize(BloccoLettura);
            const qint64 letti = file.read(blocco.data(), BloccoLettura);
            if (letti < 0) {
                errore = file.errorString();
                return false;
            }
            if (letti == 0)
                break;
            blocco.resize(letti);
            ultimo = blocco.back();
            // The reason is left to `scrivi`: `errore` is set here only for failures of the file.
            if (!scrivi(blocco))
                return false;
        }
        if (ultimo != '\n' && !scrivi(QByteArrayLiteral("\r\n")))
            return false;
    }
    return true;
}

} // namespace Stampa
