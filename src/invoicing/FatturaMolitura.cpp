#include "invoicing/FatturaMolitura.h"

#include "foundation/Formato.h"
#include "foundation/db/Database.h"
#include "printing/Numeri.h"
#include "printing/RiepilogoIVA.h"
#include "printing/StampaFattura.h"
#include "printing/TestiDocumento.h"

#include <QVariant>
#include <algorithm>

namespace FatturaMolitura {

namespace {

QString testo(double v)
{
    return Formato::testoNumero(v);
}

QString testoData(const QDate &d)
{
    return Formato::data(d);
}

double scontato(double prezzo, double sconto)
{
    return prezzo - prezzo * sconto / 100.0;
}

// A row charged at the rate of setting `voce`; a rate not set charges 0 and marks the row.
Riga riga(double quantita, const QString &descrizione, double prezzoU, VoceIva voce,
          const Impostazioni &imp)
{
    Aliquota a;
    switch (voce) {
    case VoceIva::Olive:
        a = imp.ivaOlive;
        break;
    case VoceIva::Olio:
        a = imp.ivaOlio;
        break;
    case VoceIva::SansaNormale:
        a = imp.ivaSansaNormale;
        break;
    case VoceIva::SansaRidotta:
        a = imp.ivaSansaRidotta;
        break;
    }
    return {true, quantita, descrizione, prezzoU, a.value_or(0), voce, !a.has_value()};
}

// The pomace rate: reduced for a producer who self-invoices.
VoceIva voceSansa(const Produttore &p)
{
    return p.autofattura.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0
               ? VoceIva::SansaRidotta
               : VoceIva::SansaNormale;
}

bool uguale(const QString &a, const char *b)
{
    return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// "Rif. DDT N.<n> del <date>" and ",<n> del <date>" for each further lot. A lot without a
// document (no number) gives no reference, and a document without a date no " del "; with no
// document at all there is no reference line.
namespace {

// Adds one document's reference to the references written so far: the first opens with
// "Rif. DDT N.", a further one with a comma; a document without a number is left out, one without
// a date is cited by number alone. Appended in place: a batch writes one reference per lot.
void aggiungiRiferimento(QString &r, QStringView numeroDocumento, const QDate &data)
{
    const QStringView numero = numeroDocumento.trimmed();
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return;
    r += r.isEmpty() ? QLatin1String("Rif. DDT N.") : QLatin1String(",");
    r += numero;
    if (data.isValid()) {
        r += QLatin1String(" del ");
        Formato::aggiungiData(r, data);
    }
}

} // namespace

QString riferimenti(std::span<const Lotto> lotti, int scelta)
{
    if (scelta != 0 && scelta != 1)
        return {};
    QString r;
    // Room for a reference of each lot ("Rif. DDT N.", then number, " del " and date): the line
    // is written without growing again at every lot.
    r.reserve(qsizetype(11 + 24 * lotti.size()));
    for (const Lotto &l : lotti) {
        if (scelta == 0)
            aggiungiRiferimento(r, l.nddtScarico, l.dataScarico);
        else
            aggiungiRiferimento(r, l.nbc, l.dataEntrata);
    }
    // No reference written: no text at all, not an empty one holding the room.
    return r.isEmpty() ? QString() : r;
}

QString riferimenti(std::span<const RiferimentoLotto> lotti)
{
    QString r;
    // Room for a reference of each lot, as the lots' own references take it.
    r.reserve(qsizetype(11 + 24 * lotti.size()));
    for (const RiferimentoLotto &l : lotti)
        aggiungiRiferimento(r, l.numero, l.data);
    return r.isEmpty() ? QString() : r;
}

QString riferimenti(std::span<const RiferimentoDDT> ddt)
{
    QString r;
    for (const RiferimentoDDT &d : ddt)
        aggiungiRiferimento(r, d.numero, d.data);
    return r;
}

bool Fattura::prezzata() const
{
    for (const Riga &r : righe)
        if (r.presente)
            return true;
    return false;
}

std::vector<VoceIva> Fattura::aliquoteMancanti() const
{
    std::vector<VoceIva> voci;
    for (const Riga &r : righe)
        if (r.presente && r.aliquotaMancante &&
            std::find(voci.begin(), voci.end(), r.voceIva) == voci.end())
            voci.push_back(r.voceIva);
    return voci;
}

QString descrizioneTipo(const QString &tipoOlive)
{
    // The kind's whole name after "OLIVE" without repeating it ("OLIVE NORMALI" gives
    // "NORMALI"), in capitals as the row prints; the words around it give way ("PER ", then
    // " VS/CONTO") so that the name fits the row.
    const QString inizio = QStringLiteral("PER MOLITURA OLIVE ");
    const QString tipo = Stampa::SeguitoSenzaRipetere(inizio, tipoOlive).toUpper();
    const QString conto = QStringLiteral(" VS/CONTO ");
    const QString senzaPer = inizio.mid(4);
    for (const QString &t :
         {inizio + tipo + conto, senzaPer + tipo + conto, inizio + tipo, senzaPer + tipo}) {
        if (t.trimmed().size() <= Stampa::LarghezzaDescrizione)
            return t;
    }
    return (senzaPer + tipo).left(Stampa::LarghezzaDescrizione);
}

QString rigaCampagna(const QString &campagna)
{
    // A batch writes the same line on every invoice: the line last made is handed out again,
    // shared, while the season stays the same.
    thread_local QString stagione, riga;
    if (riga.isNull() || campagna != stagione) {
        stagione = campagna;
        riga = QStringLiteral("Rif. Campagna olearia ") + campagna;
    }
    return riga;
}

QString rigaDescrittiva(bool perProvincia, bool perFornitore, const QString &prov,
                        const QString &codVenditore, const std::optional<Fornitore> &fornitore)
{
    // Made only for the groups that print it: most runs have no descriptive line.
    auto provincia = [&prov] {
        return QStringLiteral("PER MOLITURA OLIVE NELLA PROVINCIA DI ") + prov;
    };
    auto rigaFornitore = [&] {
        return QStringLiteral("PER MOLITURA OLIVE RELATIVA AL FORNITORE ") + fornitore->cognome +
               QLatin1Char(' ') + fornitore->nome;
    };
    if (perProvincia && !perFornitore)
        return provincia();
    if (perFornitore && !perProvincia)
        return fornitore ? rigaFornitore() : QString();
    if (perFornitore && perProvincia) {
        const QString codice = codVenditore.trimmed();
        if (codice.isEmpty() || codice == QLatin1String("0"))
            return provincia();
        return fornitore ? rigaFornitore() + QStringLiteral(" - ") + prov : QString();
    }
    return {};
}

Fattura componiLotti(const Produttore &produttore, std::span<const Lotto> lotti,
                     std::span<const Lotto> lottiRiferimento, const Impostazioni &imp,
                     const SceltaLotti &scelta, const QString &descrittiva, qint32 numero,
                     const QDate &data)
{
    return componiLotti(produttore, lotti, riferimenti(lottiRiferimento, scelta.riferimenti), imp,
                        scelta, descrittiva, numero, data);
}

double sansaLasciata(std::span<const Lotto> lotti)
{
    double sansa = 0;
    for (const Lotto &l : lotti)
        if (uguale(l.sansaRitirata, "NO"))
            sansa += l.sansa;
    return sansa;
}

Fattura componiLotti(const Produttore &produttore, std::span<const Lotto> lotti, const QString &rif,
                     const Impostazioni &imp, const SceltaLotti &scelta, const QString &descrittiva,
                     qint32 numero, const QDate &data)
{
    Fattura f;
    f.numero = numero;
    f.data = data;
    f.produttoreId = produttore.codice;
    f.certificazioni = true;
    f.rigaDescrittiva = descrittiva;
    if (lotti.empty())
        return f;
    const int tipo = lotti.front().tipoOlive == 1 ? 1 : 0;
    const bool freddo = lotti.front().molituraFreddo;

    double denaro = 0, natura = 0, olive = 0, olio = 0, sansaTotale = 0;
    for (const Lotto &l : lotti) {
        if (uguale(l.pagamento, "DENARO"))
            denaro += l.kgOlive;
        if (uguale(l.pagamento, "NATURA"))
            natura += l.molenda;
        olive += l.kgOlive;
        olio += l.kgOlio;
        sansaTotale += l.sansa;
    }

    const double sansa = sansaLasciata(lotti);
    const double prezzoOlive = tipo == 0 ? imp.prezzoOliveA : imp.prezzoOliveB;
    if (prezzoOlive != 0 && denaro > 0)
        f.righe[tipo] = riga(denaro, tipo == 0 ? imp.descrizioneA : imp.descrizioneB,
                             scontato(prezzoOlive, produttore.sconto), VoceIva::Olive, imp);
    if (imp.prezzoMolenda != 0 && natura > 0) {
        QString descrizione = tipo == 0 ? imp.descrizioneMolenda : imp.descrizioneMolendaB;
        if (freddo)
            descrizione += QStringLiteral(" MEF");
        f.righe[2] = riga(natura, descrizione, tipo == 0 ? imp.prezzoMolenda : imp.prezzoMolendaB,
                          VoceIva::Olio, imp);
    }
    if (imp.prezzoSansa != 0 && (imp.rigaSansaSempre || f.righe[2].presente) && sansa > 0) {
        VoceIva voce = voceSansa(produttore);
        if (imp.ricevutaAutofattura && produttore.piva.trimmed().isEmpty())
            voce = VoceIva::SansaNormale;
        f.righe[3] = riga(sansa, imp.descrizioneSansa, imp.prezzoSansa, voce, imp);
    }

    // The lots' own cold-process indication, when they all share it (a run gathers the lots of
    // one kind of milling).
    const bool tuttiFreddo = std::all_of(lotti.begin(), lotti.end(),
                                         [](const Lotto &l) { return l.molituraFreddo && !l.psf; });
    const bool tuttiPrimaSpremitura = std::all_of(
        lotti.begin(), lotti.end(), [](const Lotto &l) { return l.psf && !l.molituraFreddo; });
    f.descrizione5 = Stampa::IndicazioneFreddo(tuttiFreddo, tuttiPrimaSpremitura);
    f.descrizione6 = rigaCampagna(imp.campagna);

    if (scelta.dettaglio) {
        const double o = Formato::arrotonda(olive, 2);
        if (o > 0) {
            const double l = Formato::arrotonda(olio, 2);
            const double resa = Formato::arrotonda(l * 100.0 / o, 2);
            f.descrizione9 =
                QStringLiteral("OLIVE MOLITE: ") + testo(olive) + QStringLiteral(" KG ");
            f.descrizione10 = QStringLiteral("OLIO OTTENUTO: ") + testo(olio) +
                              QStringLiteral(" KG (") + testo(resa) + QStringLiteral("%)");
            f.descrizione11 =
                QStringLiteral("SANSA OTTENUTA: ") + testo(sansaTotale) + QStringLiteral(" KG ");
        }
    }
    f.note = rif;
    f.annotazioni = f.note;
    return f;
}

Fattura componiLotto(const Produttore &produttore, const Lotto &l, const Impostazioni &imp,
                     qint32 numero)
{
    Fattura f;
    f.numero = numero;
    f.data = l.dataMolitura;
    f.produttoreId = l.clienteId;
    const bool denaro = uguale(l.pagamento, "DENARO");
    if (denaro && l.tipoOlive == 0 && imp.prezzoOliveA != 0)
        f.righe[0] = riga(l.kgOlive, imp.descrizioneA,
                          scontato(imp.prezzoOliveA, produttore.sconto), VoceIva::Olive, imp);
    if (denaro && l.tipoOlive == 1 && imp.prezzoOliveB != 0)
        f.righe[1] = riga(l.kgOlive, imp.descrizioneB,
                          scontato(imp.prezzoOliveB, produttore.sconto), VoceIva::Olive, imp);
    if (imp.prezzoMolenda != 0 && uguale(l.pagamento, "NATURA"))
        f.righe[2] = riga(l.molenda, QStringLiteral("OLIO DI OLIVE CORRISP. IN NATURA"),
                          imp.prezzoMolenda, VoceIva::Olio, imp);
    if (imp.prezzoSansa != 0 && uguale(l.sansaRitirata, "NO"))
        f.righe[3] = riga(l.sansa, QStringLiteral("SANSA VERGINE DI OLIVA"), imp.prezzoSansa,
                          voceSansa(produttore), imp);
    f.descrizione5 = rigaCampagna(imp.campagna);
    f.note = f.descrizione5;
    return f;
}

DocumentoStampa documento(const Fattura &f, const Frantoio &m, const Produttore &p,
                          const QString &serie)
{
    DocumentoStampa d;
    d.impostaMittente(Stampa::MittenteFrantoio(m));
    d.Destinatario_Riga1 =
        QString::number(p.codice) + QLatin1Char(' ') + p.cognome + QLatin1Char(' ') + p.nome;
    d.Destinatario_Riga2 = p.indirizzo;
    d.Destinatario_Riga3 = p.cap + QStringLiteral(" - ") + p.citta + QLatin1Char(' ') + p.prov;
    d.Destinatario_Riga4 = p.cf;
    d.Destinatario_Riga5 = p.piva;
    if (f.certificazioni) {
        d.Header1 = m.certBio;
        d.Header2 = m.enteCertBio;
        d.Header3 = p.certBio;
        d.Header4 = p.enteCertBio;
    }
    d.Riga_Descrittiva = f.rigaDescrittiva;
    d.NDOC = QString::number(f.numero);
    d.DataDoc = testoData(f.data);
    d.SERIEDOC = serie.isEmpty() ? QString() : QStringLiteral("/") + serie;
    for (int i = 0; i < 4; ++i) {
        const Riga &r = f.righe[i];
        if (!r.presente)
            continue;
        d.Quantita[i + 1] = testo(r.quantita);
        d.DESCRIZIONE[i + 1] = r.descrizione;
        d.PrezzoU[i + 1] = testo(r.prezzoU);
        d.Aliquota[i + 1] = testo(r.aliquota);
    }
    // A cold-process line longer than a row goes on over the next one, the season line after it.
    const int dopo = Stampa::DescrizioneSuRighe(d, 5, f.descrizione5);
    d.DESCRIZIONE[std::max(6, dopo)] = f.descrizione6;
    d.DESCRIZIONE[9] = f.descrizione9;
    d.DESCRIZIONE[10] = f.descrizione10;
    d.DESCRIZIONE[11] = f.descrizione11;
    d.Annotazioni = f.annotazioni;
    return d;
}

bool stampa(DocumentoStampa &documento, const Stampa::ImpostazioniStampa &impostazioni)
{
    return Stampa::StampaFattura(documento, false, true, false, impostazioni,
                                 Stampa::Origine::Omessa);
}

Totali totali(const DocumentoStampa &doc)
{
    // The rows as the invoice print reads them (rows 1 to 12 of the document).
    std::vector<Stampa::RigaIVA> righe;
    for (int i = 1; i <= 12; ++i)
        righe.push_back({Stampa::numero(doc.Quantita[i]), Stampa::numero(doc.PrezzoU[i]),
                         Stampa::numeroOpzionale(doc.Aliquota[i])});
    const Stampa::TotaliIVA t = Stampa::CalcolaTotaliIVA(righe, false);
    return {t.totImponibile, t.totIva, t.totDocumento};
}

Totali totali(const Fattura &f)
{
    // The rows exactly as `documento` writes them and `totali(doc)` reads them back (rows 5 to
    // 12 hold only descriptions), without building the whole document.
    std::vector<Stampa::RigaIVA> righe;
    for (int i = 0; i < 12; ++i) {
        const Riga *r = i < 4 && f.righe[i].presente ? &f.righe[i] : nullptr;
        righe.push_back({Stampa::numero(r ? testo(r->quantita) : QString()),
                         Stampa::numero(r ? testo(r->prezzoU) : QString()),
                         Stampa::numeroOpzionale(r ? testo(r->aliquota) : QString())});
    }
    const Stampa::TotaliIVA t = Stampa::CalcolaTotaliIVA(righe, false);
    return {t.totImponibile, t.totIva, t.totDocumento};
}

qint64 nuovoId(db::Database &db)
{
    const qint64 a =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(\"ID\"), 0) FROM \"FattureMolitura\""))
            .toLongLong();
    const qint64 b = db.scalar(QStringLiteral("SELECT COALESCE(MAX(\"IDFatturaMolitura\"), 0) "
                                              "FROM \"Movimenti\""))
                         .toLongLong();
    return std::max(a, b) + 1;
}

void scrivi(db::Transaction &tx, const Fattura &f, qint64 id)
{
    db::Database &db = tx;
    const Totali t = totali(f);
    QVariantList v{id, f.numero, f.data, f.produttoreId,
                   f.rigaDescrittiva.isEmpty() ? QVariant() : QVariant(f.rigaDescrittiva)};
    for (const Riga &r : f.righe) {
        if (r.presente)
            v << r.quantita << r.descrizione << r.prezzoU << r.aliquota;
        else
            v << QVariant() << QVariant() << QVariant() << QVariant();
    }
    auto testoONull = [](const QString &s) {
        return s.isEmpty() ? QVariant() : QVariant(s);
    };
    v << testoONull(f.descrizione5) << testoONull(f.descrizione6) << testoONull(f.descrizione9)
      << testoONull(f.descrizione10) << testoONull(f.descrizione11) << testoONull(f.note)
      << t.imponibile << t.iva << t.documento;
    db.execute(
        QStringLiteral(
            "INSERT INTO \"FattureMolitura\" (\"ID\", \"NFattura\", \"Data\", \"ProduttoreID\", "
            "\"Riga_Descrittiva\", "
            "\"Quantita1\", \"Descrizione1\", \"PrezzoU1\", \"Aliquota1\", "
            "\"Quantita2\", \"Descrizione2\", \"PrezzoU2\", \"Aliquota2\", "
            "\"Quantita3\", \"Descrizione3\", \"PrezzoU3\", \"Aliquota3\", "
            "\"Quantita4\", \"Descrizione4\", \"PrezzoU4\", \"Aliquota4\", "
            "\"Descrizione5\", \"Descrizione6\", \"Descrizione9\", \"Descrizione10\", "
            "\"Descrizione11\", \"Note\", \"TotImponibile\", \"TotIVA\", \"TotDoc\") VALUES "
            "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)"),
        v);
}

} // namespace FatturaMolitura
