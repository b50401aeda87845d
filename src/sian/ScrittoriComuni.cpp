#include "sian/ScrittoriComuni.h"

#include "foundation/FUNZIONI.h"

namespace RegistroOli {

QDate giornoDi(const QVariant &v)
{
    // The stored "yyyy-MM-dd" read digit by digit: the format parser costs more than the row.
    if (v.typeId() == QMetaType::QString) {
        const QString &t = *static_cast<const QString *>(v.constData());
        const auto cifre = [&t](int da, int n, int &valore) {
            valore = 0;
            for (int i = da; i < da + n; ++i) {
                const char16_t c = t.at(i).unicode();
                if (c < u'0' || c > u'9')
                    return false;
                valore = valore * 10 + (c - u'0');
            }
            return true;
        };
        int a = 0, m = 0, g = 0;
        if (t.size() >= 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-') &&
            cifre(0, 4, a) && cifre(5, 2, m) && cifre(8, 2, g))
            return QDate(a, m, g);
    }
    return QDate::fromString(FUNZIONI::TestoNonNullo(v).left(10), QStringLiteral("yyyy-MM-dd"));
}

QString testoIntero(const QVariant &v)
{
    return QString::number(static_cast<qint64>(FUNZIONI::ValoreNumerico(v)));
}

// The producer of a movement for the processing writers: its service code (0 when missing
// or not found) with the check of it; a producer not found is reported with `messaggio` and
// the movement number.
void impostaProduttore(const ContestoGiorno &c, Uscita &u, Record &r, const QVariant &cliente,
                       const QString &messaggio, qint32 nMovimento)
{
    const RecordSian::Soggetto *produttore =
        RecordSian::CercaProduttore(c.anagrafiche, testoIntero(cliente), u.messaggi);
    if (!produttore)
        u.messaggi << messaggio + QString::number(nMovimento);
    r.imposta(Colonna::id_fornitore_cliente_terzista, RecordSian::CodiceSoggetto(produttore));
    RecordSian::ControllaCodiceSoggetto(r, u.messaggi);
}

// The tank's fields on a record: identifier, category, origin and flags; none for a tank not
// found.
void impostaPostura(const RecordSian::Postura *p, Record &r)
{
    if (p)
        r.imposta(Colonna::id_recipiente, QString::number(p->id));
    r.imposta(Colonna::categoria_olio, RecordSian::CategoriaPostura(p));
    r.imposta(Colonna::origine_macroarea, RecordSian::GetOrigineMacroareaPostura(p));
    RecordSian::ImpostaFlagPostura(p, r);
}

// A subject's service code on the record, 0 when missing or not found, and its check.
void impostaCodiceSoggetto(const RecordSian::Soggetto *s, Record &r, QStringList &messaggi)
{
    r.imposta(Colonna::id_fornitore_cliente_terzista, RecordSian::CodiceSoggetto(s));
    RecordSian::ControllaCodiceSoggetto(r, messaggi);
}

// A loaded quantity: litres and batch code into a packaged tank, else kilograms and the tank.
void impostaCarico(const RecordSian::Postura *p, const QVariant &kg, const QVariant &lotto,
                   Record &r)
{
    if (RecordSian::IsPosturaConfezionata(p)) {
        r.imposta(Colonna::carico_olio_conf, RecordSian::LitriOlioConfezionato(kg));
        r.imposta(Colonna::lotto, FUNZIONI::TestoNonNullo(lotto));
    } else {
        r.imposta(Colonna::carico_olio_sfuso, FUNZIONI::ValoreNumerico(kg));
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
    }
}

// The tank-derived fields of a load other than the quantity: category, origin and flags.
void impostaOlioPostura(const RecordSian::Postura *p, Record &r)
{
    r.imposta(Colonna::categoria_olio, RecordSian::CategoriaPostura(p));
    RecordSian::ImpostaFlagPostura(p, r);
}

// A drawn quantity: litres and batch code when packaged, else kilograms and the tank.
void impostaScarico(const RecordSian::Postura *p, bool confezionato, const QVariant &kg,
                    const QVariant &lotto, Record &r)
{
    if (confezionato) {
        r.imposta(Colonna::scarico_olio_conf, RecordSian::LitriOlioConfezionato(kg));
        r.imposta(Colonna::lotto, FUNZIONI::TestoNonNullo(lotto));
    } else {
        r.imposta(Colonna::scarico_olio_sfuso, FUNZIONI::ValoreNumerico(kg));
        if (p)
            r.imposta(Colonna::id_recipiente, QString::number(p->id));
    }
}

const RecordSian::Soggetto *cercaSoggetto(const ContestoGiorno &c, Uscita &u, RicercaSoggetto cerca,
                                          const QString &codice, const QString &mancante)
{
    const RecordSian::Soggetto *s = cerca(c.anagrafiche, codice, u.messaggi);
    if (!s)
        u.messaggi << mancante;
    return s;
}

const RecordSian::Postura *cercaPostura(const ContestoGiorno &c, Uscita &u, const QString &id,
                                        const QString &mancante)
{
    const RecordSian::Postura *p = RecordSian::CercaPostura(c.anagrafiche, id, u.messaggi);
    if (!p && !mancante.isEmpty())
        u.messaggi << mancante;
    return p;
}

bool fuoriRegistro(const RecordSian::Postura *p)
{
    return RecordSian::IsPosturaLampante(p) && !RecordSian::IncludiOlioLampante();
}

void impostaDocumento(Record &r, const QString &numero, const QVariant &data)
{
    r.imposta(Colonna::numero_doc, numero);
    r.imposta(Colonna::data_doc, data);
}

namespace {

// The row's messages into the report, each named by the row.
void riporta(Uscita &u, const QDate &giorno, const QString &codice, const QString &riferimento,
             const QString &recipiente, bool esclusa)
{
    if (!u.rapporto || u.messaggi.isEmpty())
        return;
    for (const QString &m : std::as_const(u.messaggi))
        u.rapporto->messaggi << Segnalazione(giorno, codice, riferimento, recipiente, m, esclusa);
    if (esclusa)
        ++u.rapporto->escluse;
    u.messaggi.clear();
}

void riportaRecord(Uscita &u, const Record &r, bool esclusa)
{
    if (!u.rapporto || u.messaggi.isEmpty())
        return;
    const QString documento = FUNZIONI::TestoNonNullo(r.valore(Colonna::numero_doc)).trimmed();
    const QString lotto = FUNZIONI::TestoNonNullo(r.valore(Colonna::lotto)).trimmed();
    QStringList riferimento;
    if (!documento.isEmpty())
        riferimento << QStringLiteral("documento N. ") + documento;
    if (!lotto.isEmpty())
        riferimento << QStringLiteral("lotto ") + lotto;
    riporta(u, r.valore(Colonna::data_operazione).toDate(),
            FUNZIONI::TestoNonNullo(r.valore(Colonna::codice_operazione)),
            riferimento.join(QStringLiteral(", ")),
            FUNZIONI::TestoNonNullo(r.valore(Colonna::id_recipiente)).trimmed(), esclusa);
}

} // namespace

void accoda(Uscita &u, Record &&r)
{
    riportaRecord(u, r, false);
    u.records.aggiungi(std::move(r));
    ++u.numeroCorrente;
}

void scarta(Uscita &u, const Record &r)
{
    riportaRecord(u, r, true);
}

void scarta(const ContestoGiorno &c, Uscita &u, const QString &codice, const QString &riferimento)
{
    riporta(u, c.giorno, codice, riferimento, QString(), true);
}

// A customer code as stored; an empty one matches nothing.
QString codiceCliente(const QVariant &v)
{
    return FUNZIONI::TestoNonNullo(v).trimmed();
}

} // namespace RegistroOli
