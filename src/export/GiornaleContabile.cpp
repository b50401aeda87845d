/*
 * Composes the heads and rows files of a run from the documents of the requested sections, then
 * hands them to registra to be put in place and marked. componi walks each section by date and
 * number and gathers in one Contenuto the lines, the discarded documents, the problems found and
 * the rowids to mark. Only a cancellation stops the walk early; the other problems are collected
 * to the end, and registra refuses the run for them. Documenti packs the rowids as byte
 * differences, read back in the order they were added.
 */
#include "export/GiornaleContabile.h"

#include "export/GiornaleInterno.h"
#include "foundation/Win1252.h"

#include <algorithm>
#include <memory>
#include <optional>

// The journal's run: the value formats of both files, the documents written, and the
// composition of the files section by section. The entries are worked out in
// ScrittureGiornale.cpp, the archive read in LettureGiornale.cpp, the checks in
// ControlliGiornale.cpp, the files put in place in FileGiornale.cpp and the run's sentences in
// MessaggiGiornale.cpp.
namespace GiornaleContabile {

namespace {

const QString MascheraImporto = QStringLiteral("#####0.00");
const QByteArray FineRiga = QByteArrayLiteral("\r\n");

// A section parameter read once: the text written, and whether it was left empty.
struct Letto
{
    QString testo;
    QString campo;
    // True for a value of blanks too, since leggi tests the trimmed text.
    bool manca;
};

} // namespace

// Stores each rowid as its difference from the previous one in the same run, a run being
// consecutive documents of one table. Rowids 5, 7, 6 give differences 5, 2, -1, zigzagged to 10,
// 4, 1, a byte each. A table that comes back after another opens a new run.
void Documenti::aggiungi(const QString &tabella, qint64 rowid)
{
    if (m_tratti.empty() || m_tratti.back().tabella != tabella) {
        m_tratti.push_back({tabella, m_quanti});
        m_ultimo = 0;
    }
    // The difference zigzagged (0, -1, 1, -2 ... as 0, 1, 2, 3 ...), then 7 bits a byte.
    const quint64 d = quint64(rowid) - quint64(m_ultimo);
    quint64 z = (d << 1) ^ (qint64(d) < 0 ? ~quint64(0) : quint64(0));
    while (z >= 0x80) {
        // The high bit says that another byte follows: a difference of 100 is zigzagged to 200 and
        // written as 0xC8, 0x01.
        m_differenze.append(char(z | 0x80));
        z >>= 7;
    }
    m_differenze.append(char(z));
    m_ultimo = rowid;
    ++m_quanti;
    m_tratti.back().fine = m_quanti;
}

Documenti::const_iterator Documenti::begin() const
{
    const_iterator i;
    i.m_d = this;
    i.leggi();
    return i;
}

Documenti::const_iterator Documenti::end() const
{
    const_iterator i;
    i.m_d = this;
    i.m_indice = m_quanti;
    return i;
}

Documenti::const_iterator &Documenti::const_iterator::operator++()
{
    ++m_indice;
    leggi();
    return *this;
}

// Decodes the document at m_indice and leaves m_posizione on the next one's first byte, so the
// iterator can only go forwards, one document at a time.
void Documenti::const_iterator::leggi()
{
    if (m_indice >= m_d->m_quanti)
        return;
    // Each run's differences start again from 0.
    qint64 precedente = m_indice == 0 ? 0 : m_rowid;
    // With runs ending at 3 and 5, index 3 moves on to the second run and the base goes back to 0,
    // as m_ultimo did in aggiungi.
    while (m_d->m_tratti[m_tratto].fine <= m_indice) {
        ++m_tratto;
        precedente = 0;
    }
    quint64 z = 0;
    for (int spostamento = 0;; spostamento += 7) {
        const auto b = quint8(m_d->m_differenze[m_posizione++]);
        z |= quint64(b & 0x7f) << spostamento;
        if (b < 0x80)
            break;
    }
    const quint64 d = (z >> 1) ^ (z & 1 ? ~quint64(0) : quint64(0));
    m_rowid = qint64(quint64(precedente) + d);
}

// Appends one line: the fields joined by ";" in the code page, then CR LF. A field of plain
// ASCII (nearly all of them: numbers, dates, accounts) is copied as it stands.
void linea(QByteArray &out, std::initializer_list<QStringView> campi)
{
    // Nothing is quoted or escaped: a ';' or a line break inside a field would shift the columns,
    // hence the rompeRiga checks on codes and document numbers.
    bool primo = true;
    for (const QStringView campo : campi) {
        if (!primo)
            out += ';';
        primo = false;
        bool ascii = true;
        for (const QChar ch : campo)
            if (ch.unicode() >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii) {
            char buffer[64];
            qsizetype k = 0;
            for (const QChar ch : campo) {
                if (k == qsizetype(sizeof buffer)) {
                    out.append(buffer, k);
                    k = 0;
                }
                buffer[k++] = static_cast<char>(ch.unicode());
            }
            out.append(buffer, k);
        } else {
            out += Win1252::codifica(campo.toString());
        }
    }
    out += FineRiga;
}

QString importo(double v)
{
    return Formato::numero(Interno::r(v), MascheraImporto);
}

QString dare(double v)
{
    return importo(v);
}

// Credit is debit with the sign turned: 12.5 gets a leading minus, -12.5 loses its own, and zero
// takes the minus too.
QString avere(double v)
{
    const double x = Interno::r(v);
    if (x < 0)
        return importo(-x);
    return QStringLiteral("-") + importo(x);
}

QString aliquota(double v)
{
    return Formato::testoNumero(v);
}

// The trimmed code is padded to five characters only when it is all digits: 42 gives the prefix
// and 00042, 123456 is left whole, and A12 follows the prefix as it is.
QString contoSoggetto(const QString &prefisso, const QVariant &codice)
{
    const QString c = FUNZIONI::TestoNonNullo(codice).trimmed();
    if (c.isEmpty())
        return prefisso + QStringLiteral("00000");
    const bool cifre = std::all_of(c.begin(), c.end(), [](QChar ch) {
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    });
    if (cifre)
        return prefisso + c.rightJustified(5, QLatin1Char('0'));
    return prefisso + c;
}

void CodiciRipetuti::conta(const QString &codice)
{
    m_hash.push_back(qHash(codice));
}

// Keeps, in ascending order, just the hashes counted more than once: 9, 4, 9, 7 becomes 9 alone.
// Call it once, after the last conta: a second call would find each hash single and empty the
// list.
void CodiciRipetuti::chiudi()
{
    std::sort(m_hash.begin(), m_hash.end());
    std::vector<size_t> ripetuti;
    for (auto it = m_hash.begin(); it != m_hash.end();) {
        const auto fine = std::upper_bound(it, m_hash.end(), *it);
        if (fine - it > 1)
            ripetuti.push_back(*it);
        it = fine;
    }
    m_hash.swap(ripetuti);
}

// True may also come from different codes sharing one hash, so a caller that needs certainty has
// to compare the codes; false means the code was not counted twice. The search relies on the order
// chiudi leaves.
bool CodiciRipetuti::forseRipetuto(const QString &codice) const
{
    return std::binary_search(m_hash.begin(), m_hash.end(), qHash(codice));
}

std::optional<QString> codiceContabile(const QString &testo)
{
    const auto v = Formato::leggiNumero(testo.trimmed());
    if (!v)
        return std::nullopt;
    return Formato::numero(*v, QStringLiteral("00000"));
}

QString parametro(const QVariant &valore)
{
    const QString t = FUNZIONI::TestoNonNullo(valore);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

QString data(const QVariant &valore)
{
    return FUNZIONI::DataFissa(valore);
}

Contenuto componi(db::Database &db, const Richiesta &rq, const Parametri &p,
                  const std::function<bool()> &annullaRichiesto,
                  const std::function<void(Sezione, int, int)> &avanzamento)
{
    using namespace Interno;
    Contenuto c;
    c.file = apriFile(rq);
    linea(c.testate, {u"PNPRN", u"PNDRE", u"PNOPE", u"PNCAU", u"PNTDE", u"PNRPR", u"PNSPR",
                      u"PNNDO", u"PNDDO"});
    linea(c.righe, {u"PNPRN", u"PNDRE", u"PNCTO", u"PNIMP", u"PNIMB1", u"PNIVA1", u"PNALI1"});
    const QString registrazione = data(rq.registrazione);
    const QVariantList periodo = {rq.dal, rq.al.addDays(1)};
    QHash<QString, Registro> registri; // by table and code field, each read once
    // Each subject checked once.
    Controlli controlli(db, p);
    // Runs on across the sections: it is the number that joins a head to its rows, so restarting
    // it would mix up documents within the files.
    qint32 progressivo = 0;
    // mancanti can change although p is const; names left from an earlier run would otherwise join
    // this one's at the end.
    p.mancanti.clear();

    for (const DefSezione &s : sezioni()) {
        if (!rq.sezioni[s.sezione])
            continue;
        const QString chiaveRegistro = s.registro + QLatin1Char('|') + s.campoCodice;
        if (!registri.contains(chiaveRegistro))
            registri.insert(chiaveRegistro, leggiRegistro(db, s.registro, s.campoCodice));
        const Registro &registro = registri[chiaveRegistro];
        std::optional<LettoreDettagli> dettagli;
        if (!s.tabellaDettagli.isEmpty())
            dettagli.emplace(db, s);
        const Dettagli nessuno;
        // The count is only for the progress shown to the user.
        const int totale =
            avanzamento ? db.scalar(selezione(s, QStringLiteral("COUNT(*)")), periodo).toInt() : 0;
        // rowid is selected first so that value 0 of a row is the key kept in c.documenti for the
        // mark, whatever columns the table has.
        db::Statement st = db.query(
            selezione(s, QStringLiteral("d.rowid, d.*")) +
                QStringLiteral(" ORDER BY d.%1, d.%2").arg(id(s.campoData), id(s.campoNumero)),
            periodo);
        QHash<QString, int> colonne;
        for (int i = 0; i < st.columnCount(); ++i)
            colonne.insert(st.columnName(i).toLower(), i);
        // Exact names are added in a second pass, so that each spelling leads to the same index as
        // its lower-case form.
        for (int i = 0; i < st.columnCount(); ++i) {
            const QString nome = st.columnName(i);
            colonne.insert(nome, colonne.value(nome.toLower()));
        }
        const Documento doc(st, colonne);
        // The section's parameters, the same for each of its documents; an empty one is noted
        // only when a document uses it.
        const auto leggi = [&p](const QString &campo) {
            const QString v = p.valori.value(campo);
            return Letto{parametro(v), campo, v.trimmed().isEmpty()};
        };
        const auto usa = [&c](const Letto &l) -> const QString & {
            if (l.manca)
                c.parametriMancanti.insert(l.campo);
            return l.testo;
        };
        const Letto causale =
            leggi(s.vendita ? QStringLiteral("CausaleVendite") : QStringLiteral("CausaleAcquisti"));
        const QString registroIva = s.vendita ? QStringLiteral("V") : QStringLiteral("A");
        const Letto sezionaleFR = leggi(QStringLiteral("SezionaleIVA_FR"));
        const Letto sezionaleFE = leggi(QStringLiteral("SezionaleIVA_FE"));
        const Letto sezionaleAR = leggi(QStringLiteral("SezionaleIVA_AR"));
        const Letto prefisso = leggi(s.prefisso);
        const Letto contoIva = leggi(s.contoIva);
        const QString zero = QStringLiteral("0");
        // Documents come by date: the date's text is worked out once for each day.
        QVariant ultimaData;
        QString ultimaDataTesto;
        int posizione = 0;
        while (st.next()) {
            if (annullaRichiesto && annullaRichiesto()) {
                // What was already flushed sits in uncommitted QSaveFiles, which discard it when
                // destroyed; registra turns the flag into the outcome.
                c.annullato = true;
                return c;
            }
            // Counts discarded documents too, unlike progressivo: if the second of three has no
            // subject in the register, posizione ends at 3 and progressivo at 2.
            ++posizione;
            if (avanzamento)
                avanzamento(s.sezione, posizione, totale);

            const QVariant numero = doc.value(s.campoNumero);
            const QVariant dataDoc = doc.value(s.campoData);
            const qint64 codice = static_cast<qint64>(n(doc.value(s.campoSoggetto)));
            const std::optional<QString> trovato = registro.cerca(codice);
            if (!trovato) {
                c.scartati.push_back({s.sezione, messaggioScartato(s, numero, dataDoc)});
                continue;
            }

            const QString &codiceSoggetto = *trovato;
            controlli.soggetto(s, chiaveRegistro, codice, codiceSoggetto, prefisso.testo, c);

            ++progressivo;
            const QString prn = QString::number(progressivo);
            const Letto *sezionale;
            QString ndo;
            if (s.vendita) {
                sezionale = s.sezione == VenditaOlio ? &sezionaleFR : &sezionaleFE;
                ndo = parametro(numero);
            } else {
                // The match is exact, capitals included; any other type is an ordinary purchase,
                // which takes the FR parameter and is written with number 9999 when n(numero) is
                // 0.
                const bool autofattura = FUNZIONI::TestoNonNullo(doc.value(s.campoTipo)) ==
                                         QStringLiteral("AUTOFATTURA");
                sezionale = autofattura ? &sezionaleAR : &sezionaleFR;
                if (autofattura)
                    ndo = parametro(numero);
                else
                    ndo = n(numero) == 0 ? QStringLiteral("9999") : FUNZIONI::TestoNonNullo(numero);
            }
            Controlli::numero(s, ndo, dataDoc, c);
            if (ultimaDataTesto.isNull() || dataDoc != ultimaData) {
                ultimaData = dataDoc;
                ultimaDataTesto = data(dataDoc);
            }
            linea(c.testate, {prn, registrazione, zero, usa(causale), QStringView(), registroIva,
                              usa(*sezionale), ndo, ultimaDataTesto});

            const Scrittura w = s.calcola(doc, p, dettagli ? dettagli->di(doc) : nessuno);
            // Sales debit the customer and credit revenue and VAT; purchases the other way.
            linea(c.righe, {prn, registrazione, contoSoggetto(usa(prefisso), codiceSoggetto),
                            s.vendita ? dare(w.totale) : avere(w.totale), QStringView(),
                            QStringView(), QStringView()});
            for (const Riga &rg : w.conti)
                linea(c.righe, {prn, registrazione, rg.conto, rg.importo, rg.imponibile, rg.iva,
                                rg.aliquota});
            // The VAT takes the side opposite the total: a sale of 122 with 22 of VAT gives 122 on
            // the subject and -22 here, a purchase -122 and 22.
            linea(c.righe, {prn, registrazione, usa(contoIva),
                            s.vendita ? avere(w.totaleIva) : dare(w.totaleIva), QStringView(),
                            QStringView(), QStringView()});
            c.documenti.aggiungi(s.tabella, doc.value(0).toLongLong());
            ++c.perSezione[s.sezione];
            // Flushing by blocks keeps memory from growing with the period. A failed write does
            // not stop the loop: scarica keeps the sentence, and registra gets it later through
            // prendi.
            if (c.testate.size() + c.righe.size() >= BloccoFile)
                scarica(c);
        }
    }
    scarica(c);
    c.parametriMancanti.unite(p.mancanti);
    return c;
}

// Everything is composed before registra takes the write lock, which then covers only the
// recovery, the marks and the file moves. When marking is on, a document that another run has
// marked in the meantime makes registra's update change no row, and the run fails instead of
// exporting it twice.
Esito esporta(db::Database &db, const Richiesta &rq, const Parametri &p,
              const std::function<bool()> &annullaRichiesto,
              const std::function<void(Sezione, int, int)> &avanzamento)
{
    return registra(db, rq, componi(db, rq, p, annullaRichiesto, avanzamento));
}

} // namespace GiornaleContabile
