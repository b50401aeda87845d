#include "movements/StampaDDTScarico.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/db/Database.h"

namespace StampaDDTScarico {

namespace {

QString testo(const db::Statement &st, const char *campo)
{
    return FUNZIONI::TestoNonNullo(st.value(QString::fromLatin1(campo)));
}

void mittente(DocumentoStampa &doc, const Frantoio &f, bool codiceFiscalePrima)
{
    doc.Mittente_Riga1 = f.ragioneSociale;
    doc.Mittente_Riga2 = f.indirizzo;
    doc.Mittente_Riga3 = f.cap + QLatin1Char(' ') + f.sede + QLatin1Char(' ') + f.prov;
    doc.Mittente_Riga4 = codiceFiscalePrima ? f.cf : f.piva;
    doc.Mittente_Riga5 = codiceFiscalePrima ? f.piva : f.cf;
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
    return Formato::data(QDate::fromString(v.toString().left(10), Qt::ISODate));
}

QString numeroStampa(const QVariant &v)
{
    return v.isNull() ? QString() : Formato::testoNumero(v.toDouble());
}

// The document row's common part: number, date, series, destination, the goods row and the
// transport block as stored.
void documento(DocumentoStampa &doc, const db::Statement &st, const QString &serieTesto)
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

Frantoio leggiFrantoio(db::Database &db)
{
    Frantoio f;
    auto st = db.query(QStringLiteral("SELECT * FROM InfoFrantoio ORDER BY rowid LIMIT 1"));
    if (!st.next())
        return f;
    f.ragioneSociale = testo(st, "RagioneSociale");
    f.indirizzo = testo(st, "Indirizzo");
    f.cap = testo(st, "Cap");
    f.sede = testo(st, "Sede");
    f.prov = testo(st, "Prov");
    f.cf = testo(st, "CF");
    f.piva = testo(st, "PIVA");
    f.enteCertBio = testo(st, "EnteCertBio");
    f.certBio = testo(st, "CertBio");
    return f;
}

Produttore leggiProduttore(db::Database &db, const QString &codice, bool ancheZero)
{
    Produttore p;
    const double n = Formato::leggiNumeroIniziale(codice);
    if (n == 0 && !ancheZero)
        return p;
    auto st = db.query(QStringLiteral("SELECT * FROM Produttori WHERE Codice = ?"),
                       {static_cast<qint64>(n)});
    if (!st.next())
        return p;
    p.trovato = true;
    p.codice = numeroStampa(st.value(QStringLiteral("Codice")));
    p.cognome = testo(st, "Cognome");
    p.nome = testo(st, "Nome");
    p.indirizzo = testo(st, "Indirizzo");
    p.cap = testo(st, "Cap");
    p.citta = testo(st, "Citta");
    p.prov = testo(st, "Prov");
    p.cf = testo(st, "CF");
    p.piva = testo(st, "PIVA");
    p.enteCertBio = testo(st, "EnteCertBio");
    p.certBio = testo(st, "CertBio");
    return p;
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
    doc.DESCRIZIONE[2] =
        QStringLiteral("OLIVE MOLITE ") + QString::number(d.totaleOlive) + QStringLiteral(" K.G.");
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
    const Frantoio frantoio = leggiFrantoio(db);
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
    return compilaDifferita(doc, db, rowid, leggiFrantoio(db), serie(serieArchivio(db)));
}

bool compilaDifferita(DocumentoStampa &doc, db::Database &db, qint64 rowid,
                      const Frantoio &frantoio, const QString &serieTesto)
{
    doc = DocumentoStampa{};
    auto st = db.query(QStringLiteral("SELECT * FROM DDTSCARICO WHERE rowid = ?"), {rowid});
    if (!st.next())
        return false;
    const Produttore p = leggiProduttore(db, testo(st, "IDPRODUTTORE"));
    mittente(doc, frantoio, false);
    if (p.trovato) {
        doc.Destinatario_Riga1 =
            p.codice + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome;
        destinatario(doc, p, p.prov);
    }
    documento(doc, st, serieTesto);
    doc.DESCRIZIONE[1] = testo(st, "Tipo Olio");
    return true;
}

} // namespace StampaDDTScarico
