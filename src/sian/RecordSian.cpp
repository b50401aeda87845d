#include "sian/RecordSian.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"

namespace RecordSian {

using TracciatiSian::Tracciato;

Record::Record()
    : m_riga(static_cast<std::size_t>(TracciatiSian::colonne(Tracciato::Operazioni).size()))
{}

QVariant Record::valore(const QString &colonna) const
{
    return m_riga[static_cast<std::size_t>(TracciatiSian::indice(Tracciato::Operazioni, colonna))];
}

void Record::imposta(const QString &colonna, const QVariant &valore)
{
    m_riga[static_cast<std::size_t>(TracciatiSian::indice(Tracciato::Operazioni, colonna))] =
        valore;
}

Record NuovoRecord(const Testata &t, const QString &codice, qint32 numero, const QDate &giorno,
                   const QString &ora)
{
    // The head's columns, found once rather than by name for every record.
    struct Colonne
    {
        std::size_t invia, tipo, codice, cuaa, stabilimento, numero, ora, data;
    };
    static const Colonne k = [] {
        const auto i = [](const char *nome) {
            return static_cast<std::size_t>(
                TracciatiSian::indice(Tracciato::Operazioni, QString::fromLatin1(nome)));
        };
        return Colonne{i("invia"),
                       i("tipo_record"),
                       i("codice_operazione"),
                       i("cuaa_impresa"),
                       i("id_stabilimento_deposito"),
                       i("numero_operazione"),
                       i("ora_operazione"),
                       i("data_operazione")};
    }();
    Record r;
    TracciatiSian::Riga &c = r.riga();
    c[k.invia] = true;
    c[k.tipo] = QStringLiteral("I");
    c[k.codice] = codice;
    c[k.cuaa] = t.cuaa;
    c[k.stabilimento] = t.idStabilimento;
    c[k.numero] = numero;
    c[k.ora] = ora.isEmpty() ? QVariant() : QVariant(ora);
    c[k.data] = giorno;
    return r;
}

namespace {

template<typename T>
const T *cerca(const QHash<qint32, T> &tabella, const QString &codice, const QString &prima,
               const QString &dopo, QStringList &messaggi)
{
    bool ok = false;
    const qint32 n = codice.trimmed().toInt(&ok);
    if (ok) {
        const auto it = tabella.constFind(n);
        if (it != tabella.cend())
            return &it.value();
    }
    messaggi << prima + codice + dopo;
    return nullptr;
}

} // namespace

const Soggetto *CercaFornitore(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cerca(a.fornitori, codice, QStringLiteral("Fornitore "), QStringLiteral(" non trovato"),
                 messaggi);
}

const Soggetto *CercaProduttore(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cerca(a.produttori, codice, QStringLiteral("Produttore "),
                 QStringLiteral(" non trovato"), messaggi);
}

const Soggetto *CercaCliente(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cerca(a.clienti, codice, QStringLiteral("Cliente "), QStringLiteral(" non trovato"),
                 messaggi);
}

const Soggetto *CercaSansificio(const Anagrafiche &a, const QString &codice, QStringList &messaggi)
{
    return cerca(a.sansifici, codice, QStringLiteral("Sansificio "), QStringLiteral(" non trovato"),
                 messaggi);
}

const Postura *CercaPostura(const Anagrafiche &a, const QString &id, QStringList &messaggi)
{
    return cerca(a.posture, id, QStringLiteral("Postura "), QStringLiteral(" non trovata"),
                 messaggi);
}

QString CodiceSoggetto(const Soggetto *s)
{
    if (!s)
        return QStringLiteral("0");
    const QString t = FUNZIONI::TestoNonNullo(s->codiceSoggettoSian);
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void ControllaCodiceSoggetto(const Record &r, QStringList &messaggi)
{
    const QString codice =
        FUNZIONI::TestoNonNullo(r.valore(QStringLiteral("id_fornitore_cliente_terzista")))
            .trimmed();
    if (codice.isEmpty() || codice == QLatin1String("0"))
        messaggi << QStringLiteral("Codice soggetto Obbligatorio ");
}

QString CategoriaOlioSian(const QString &tipoOlio)
{
    if (tipoOlio == QLatin1String("0"))
        return QStringLiteral("4");
    if (tipoOlio == QLatin1String("4"))
        return QStringLiteral("8");
    return tipoOlio.trimmed();
}

QString CategoriaPostura(const Postura *p)
{
    if (!p || p->idTipoOlio.isNull())
        return {};
    return CategoriaOlioSian(FUNZIONI::TestoNonNullo(p->idTipoOlio));
}

namespace {

bool tipo(const Postura *p, int t)
{
    return p && !p->idTipoOlio.isNull() && FUNZIONI::ValoreNumerico(p->idTipoOlio) == t;
}

} // namespace

bool IsPosturaLampante(const Postura *p)
{
    return tipo(p, 0);
}

bool IsPosturaNonClassificata(const Postura *p)
{
    return tipo(p, 3);
}

bool IsPosturaConfezionata(const Postura *p)
{
    return p && p->confezionato;
}

QString GetOrigineMacroareaPostura(const Postura *p)
{
    if (!p || tipo(p, 0) || tipo(p, 8))
        return {};
    return FUNZIONI::ValoreNumerico(p->idOrigine) == 1 && !p->idOrigine.isNull()
               ? QStringLiteral("12")
               : QStringLiteral("1");
}

QString GetOrigineMacroareaOlive(const QVariant &qualitaOlive)
{
    return !qualitaOlive.isNull() && FUNZIONI::ValoreNumerico(qualitaOlive) == 2
               ? QStringLiteral("13")
               : QStringLiteral("1");
}

bool HaFlagFineOperazione(const Record &r)
{
    static const QStringList codici = {
        QStringLiteral("T3"), QStringLiteral("O1"), QStringLiteral("O0"), QStringLiteral("M2"),
        QStringLiteral("M1"), QStringLiteral("L"),  QStringLiteral("C9"), QStringLiteral("B3")};
    return codici.contains(FUNZIONI::TestoNonNullo(r.valore(QStringLiteral("codice_operazione"))));
}

void ImpostaFlagPostura(const Postura *p, Record &r)
{
    if (!p || p->idTipoOlio.isNull())
        return;
    const double t = FUNZIONI::ValoreNumerico(p->idTipoOlio);
    if (!(t > 0 && t != 8))
        return;
    const bool fine = HaFlagFineOperazione(r);
    const struct
    {
        bool acceso;
        const char *colonna;
    } flag[] = {{p->psf, "flag_PSF"}, {p->mf, "flag_EF"}, {p->bio, "flag_bio"}};
    for (const auto &f : flag) {
        if (!f.acceso)
            continue;
        const QString colonna = QString::fromLatin1(f.colonna);
        r.imposta(colonna, QStringLiteral("X"));
        if (fine)
            r.imposta(colonna + QStringLiteral("_fo"), QStringLiteral("X"));
    }
}

QString DenominazioneFornitore(const Soggetto *s)
{
    return s ? s->cognome + QStringLiteral("  ") + s->nome : QString();
}

QString RagioneSocialeCliente(const Soggetto *s)
{
    return s ? s->ragioneSociale : QString();
}

double LitriOlioConfezionato(const QVariant &kg)
{
    return Formato::arrotonda(FUNZIONI::ValoreNumerico2(kg) / 0.916, 0);
}

} // namespace RecordSian
