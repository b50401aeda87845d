#include "movements/StampaDDTScarico.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/db/Database.h"

#include <QStringList>
#include <algorithm>
#include <iterator>

namespace StampaDDTScarico {

namespace {

// A field of a row as text: the row is a statement on it or a row read before.
template<typename Riga>
QString testo(const Riga &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

// A field of a row read before: found by its name as spelt, with no text made for the name.
QString testo(const RigaDocumento &riga, const char *campo)
{
    return FUNZIONI::TestoNonNullo(riga.value(QLatin1StringView(campo)));
}

void mittente(DocumentoStampa &doc, const Frantoio &f, bool codiceFiscalePrima)
{
    doc.impostaMittente(Stampa::RigheFrantoio(f, codiceFiscalePrima));
}

void intestazioniBio(DocumentoStampa &doc, const Frantoio &f, const Produttore &p)
{
    doc.Header1 = f.enteCertBio;
    doc.Header2 = f.certBio;
    doc.Header3 = p.enteCertBio;
    doc.Header4 = p.certBio;
}

// Addressee lines 2 to 5 from the producer's row; line 3 ends with `provincia`.
void destinatario(DocumentoStampa &doc, const Produttore &p, const QString &provincia)
{
    doc.Destinatario_Riga2 = p.indirizzo;
    doc.Destinatario_Riga3 = p.cap + QStringLiteral(" - ") + p.citta + QLatin1Char(' ') + provincia;
    doc.Destinatario_Riga4 = p.cf;
    doc.Destinatario_Riga5 = p.piva;
}

QString dataStampa(const QVariant &v)
{
    return Formato::data(Formato::giornoIso(v.toString()));
}

QString numeroStampa(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

// The document row's common part: number, date, series, destination, the goods row and the
// transport block as stored.
template<typename Riga>
void documento(DocumentoStampa &doc, const Riga &st, const QString &serieTesto)
{
    doc.NDOC = numeroStampa(st.value(QStringLiteral("NDDT")));
    doc.DataDoc = dataStampa(st.value(QStringLiteral("Data")));
    doc.SERIEDOC = serieTesto;
    doc.DestinazioneMerci = testo(st, "DESTINAZIONE");
    doc.Quantita[1] = numeroStampa(st.value(QStringLiteral("OLIO")));
    doc.UM[1] = QStringLiteral("K.G.");
    doc.CAUSALE = testo(st, "CAUSALE");
    doc.Trasporto = testo(st, "TRASPORTO");
    doc.Vettore = testo(st, "VETTORE");
    doc.NColli = testo(st, "Colli");
    doc.AspettoBeni = testo(st, "AspettoBeni");
    doc.Annotazioni = testo(st, "ANNOTAZIONI");
}

} // namespace

namespace {

// The producer's fields that the records read, in the order produttoreDa takes them.
const QString CampiProduttore = QStringLiteral(
    "Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, EnteCertBio, CertBio");

// A row of "SELECT <CampiProduttore> ...", read by position.
Produttore produttoreDa(const db::Statement &st)
{
    const auto t = [&](int i) {
        return FUNZIONI::TestoNonNullo(st.value(i));
    };
    Produttore p;
    p.trovato = true;
    p.codice = numeroStampa(st.value(0));
    p.cognome = t(1);
    p.nome = t(2);
    p.indirizzo = t(3);
    p.cap = t(4);
    p.citta = t(5);
    p.prov = t(6);
    p.cf = t(7);
    p.piva = t(8);
    p.enteCertBio = t(9);
    p.certBio = t(10);
    return p;
}

// The keys read by one statement: a batch of a long run needs few statements, and the
// statement of a full batch is prepared once.
constexpr qsizetype ChiaviPerLettura = 500;

// Runs `sql` ("... IN (%1)") over `chiavi` a batch at a time, handing each row to `riga`.
template<typename F>
void perLotti(db::Database &db, const QString &sql, const QList<qint64> &chiavi, F riga)
{
    for (qsizetype inizio = 0; inizio < chiavi.size(); inizio += ChiaviPerLettura) {
        const qsizetype n = std::min(ChiaviPerLettura, chiavi.size() - inizio);
        QStringList segnaposti;
        QVariantList valori;
        for (qsizetype i = 0; i < n; ++i) {
            segnaposti << QStringLiteral("?");
            valori << chiavi.at(inizio + i);
        }
        auto st = db.query(sql.arg(segnaposti.join(QLatin1Char(','))), valori);
        while (st.next())
            riga(st);
    }
}

} // namespace

qint64 codiceProduttore(const QString &idProduttore)
{
    return static_cast<qint64>(Formato::leggiNumeroIniziale(idProduttore));
}

Produttore leggiProduttore(db::Database &db, const QString &codice, bool ancheZero)
{
    const qint64 n = codiceProduttore(codice);
    if (n == 0 && !ancheZero)
        return {};
    auto st = db.query(
        QStringLiteral("SELECT %1 FROM Produttori WHERE Codice = ?").arg(CampiProduttore), {n});
    if (!st.next())
        return {};
    return produttoreDa(st);
}

QHash<qint64, Produttore> leggiProduttori(db::Database &db, const QList<qint64> &codici)
{
    QHash<qint64, Produttore> trovati;
    trovati.reserve(codici.size());
    perLotti(db,
             QStringLiteral("SELECT Codice, Cognome, Nome, Indirizzo, Cap, Citta, Prov, CF, PIVA, "
                            "EnteCertBio, CertBio FROM Produttori WHERE Codice IN (%1)"),
             codici, [&](const db::Statement &st) {
                 // Of two rows with one code, the first, as a look-up of that code reads it.
                 const qint64 codice = st.value(0).toLongLong();
                 if (!trovati.contains(codice))
                     trovati.insert(codice, produttoreDa(st));
             });
    return trovati;
}

namespace {
// The fields of DDTSCARICO that the deferred print record reads.
const char *const CampiDocumento[] = {"NDDT",        "Data",        "DESTINAZIONE", "OLIO",
                                      "CAUSALE",     "TRASPORTO",   "VETTORE",      "Colli",
                                      "AspettoBeni", "ANNOTAZIONI", "Tipo Olio",    "IDPRODUTTORE"};
static_assert(std::size(CampiDocumento) == RigaDocumento::Campi);
constexpr int CampoProduttore = RigaDocumento::Campi - 1;
} // namespace

QVariant RigaDocumento::value(QAnyStringView nome) const
{
    // The records name the fields as spelt here: that comparison is tried first, as it is
    // cheap; a dozen names need no hash.
    int i = -1;
    for (int j = 0; i < 0 && j < Campi; ++j)
        if (QAnyStringView::equal(nome, QLatin1StringView(CampiDocumento[j])))
            i = j;
    for (int j = 0; i < 0 && j < Campi; ++j)
        if (QAnyStringView::compare(nome, QLatin1StringView(CampiDocumento[j]),
                                    Qt::CaseInsensitive) == 0)
            i = j;
    return i >= 0 ? valori[std::size_t(i)] : QVariant();
}

std::vector<RigaDocumento> leggiDocumenti(db::Database &db, const std::vector<qint64> &rowids)
{
    // Each row is made in its place in the run, found through its first position: the rows
    // themselves are large, and are neither hashed nor moved.
    std::vector<RigaDocumento> righe(rowids.size());
    QHash<qint64, std::size_t> posizioni;
    posizioni.reserve(qsizetype(rowids.size()));
    QList<qint64> chiavi;
    chiavi.reserve(qsizetype(rowids.size()));
    for (std::size_t i = 0; i < rowids.size(); ++i) {
        const qsizetype prima = posizioni.size();
        std::size_t &posizione = posizioni[rowids[i]];
        if (posizioni.size() != prima) {
            posizione = i;
            chiavi << rowids[i];
        }
    }
    QStringList campi;
    for (const char *c : CampiDocumento)
        campi << db::Database::quoteIdentifier(QString::fromLatin1(c));
    perLotti(db,
             QStringLiteral("SELECT rowid, ") + campi.join(QStringLiteral(", ")) +
                 QStringLiteral(" FROM DDTSCARICO WHERE rowid IN (%1)"),
             chiavi, [&](const db::Statement &st) {
                 RigaDocumento &r = righe[posizioni.value(st.value(0).toLongLong())];
                 for (int i = 0; i < RigaDocumento::Campi; ++i)
                     r.valori[std::size_t(i)] = st.value(i + 1);
                 r.produttore = codiceProduttore(
                     FUNZIONI::TestoNonNullo(r.valori[std::size_t(CampoProduttore)]));
                 r.trovata = true;
             });
    // A document named twice in the run is read once and printed each time.
    if (std::size_t(chiavi.size()) != rowids.size())
        for (std::size_t i = 0; i < rowids.size(); ++i)
            if (const std::size_t primo = posizioni.value(rowids[i]); primo != i)
                righe[i] = righe[primo];
    return righe;
}

QString serie(const QVariant &valore)
{
    const QString s = FUNZIONI::TestoNonNullo(valore);
    if (s.trimmed().isEmpty())
        return {};
    const auto n = Formato::leggiNumero(s);
    if (n && *n == 0)
        return {};
    return QStringLiteral("/") + s;
}

QVariant serieArchivio(db::Database &db)
{
    return db.scalar(
        QStringLiteral("SELECT Serie_DDTSCARICOOLIO FROM Parametri ORDER BY rowid LIMIT 1"));
}

void compilaDaFinestra(DocumentoStampa &doc, const Frantoio &frantoio, const QString &serieTesto,
                       const DatiFinestra &d)
{
    doc = DocumentoStampa{};
    mittente(doc, frantoio, true);
    doc.Destinatario_Riga1 = d.codiceProduttore + QLatin1Char(' ') + d.ragioneSociale;
    destinatario(doc, d.produttore, d.provProduzione);
    intestazioniBio(doc, frantoio, d.produttore);
    doc.DestinazioneMerci = d.destinazione;
    doc.NDOC = d.numero;
    doc.DataDoc = d.data;
    doc.SERIEDOC = serieTesto;
    doc.Quantita[1] = d.quantita;
    doc.UM[1] = QStringLiteral("K.G.");
    doc.DESCRIZIONE[1] = d.descrizione;
    doc.DESCRIZIONE[2] = !d.origine.isEmpty()
                             ? d.origine
                             : QStringLiteral("OLIVE MOLITE ") + QString::number(d.totaleOlive) +
                                   QStringLiteral(" K.G.");
    if (!d.elencoPosture.isEmpty())
        doc.DESCRIZIONE[3] = QStringLiteral("POSTURA ") + d.elencoPosture;
    if (d.bio)
        doc.DESCRIZIONE[4] = QStringLiteral("Olio estratto da olive biologiche");
    if (d.molituraFreddo)
        doc.DESCRIZIONE[5] = QStringLiteral("Olio ottenuto con molitura a freddo");
    if (d.psf)
        doc.DESCRIZIONE[6] = QStringLiteral("Olio ottenuto con prima spremitura a freddo");
    doc.CAUSALE = d.causale;
    doc.Trasporto = d.trasporto;
    if (d.trasporto == QLatin1String("VETTORE") || d.trasporto == QLatin1String("INCARICATO"))
        doc.Vettore = d.vettore;
    doc.NColli = d.colli;
    doc.AspettoBeni = d.aspettoBeni;
    doc.Annotazioni = d.annotazioni;
}

bool compilaDaArchivio(DocumentoStampa &doc, db::Database &db, qint64 rowid)
{
    doc = DocumentoStampa{};
    const Frantoio frantoio = InfoFrantoio::leggi(db);
    const QString serieTesto = serie(serieArchivio(db));
    auto st = db.query(QStringLiteral("SELECT * FROM DDTSCARICO WHERE rowid = ?"), {rowid});
    if (!st.next())
        return false;
    const QString codice = testo(st, "IDPRODUTTORE");
    const Produttore p = leggiProduttore(db, codice);
    mittente(doc, frantoio, false);
    doc.Destinatario_Riga1 = codice + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome;
    destinatario(doc, p, p.prov);
    intestazioniBio(doc, frantoio, p);
    documento(doc, st, serieTesto);
    for (int i = 1; i <= 6; ++i)
        doc.DESCRIZIONE[i] =
            FUNZIONI::TestoNonNullo(st.value(QStringLiteral("Descrizione%1").arg(i)));
    return true;
}

bool compilaDifferita(DocumentoStampa &doc, db::Database &db, qint64 rowid)
{
    return compilaDifferita(doc, db, rowid, InfoFrantoio::leggi(db), serie(serieArchivio(db)));
}

bool compilaDifferita(DocumentoStampa &doc, db::Database &db, qint64 rowid,
                      const Frantoio &frantoio, const QString &serieTesto)
{
    const auto righe = leggiDocumenti(db, {rowid});
    const RigaDocumento &r = righe.front();
    if (!r.trovata) {
        doc = DocumentoStampa{};
        return false;
    }
    compilaDifferita(
        doc, frantoio, serieTesto, r,
        leggiProduttore(db, FUNZIONI::TestoNonNullo(r.value(QStringLiteral("IDPRODUTTORE")))));
    return true;
}

void compilaDifferita(DocumentoStampa &doc, const Frantoio &frantoio, const QString &serieTesto,
                      const RigaDocumento &riga, const Produttore &p)
{
    doc = DocumentoStampa{};
    mittente(doc, frantoio, false);
    if (p.trovato) {
        doc.Destinatario_Riga1 =
            p.codice + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome;
        destinatario(doc, p, p.prov);
    }
    documento(doc, riga, serieTesto);
    doc.DESCRIZIONE[1] = testo(riga, "Tipo Olio");
}

} // namespace StampaDDTScarico
