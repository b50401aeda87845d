#include "export/RubricaContabile.h"

#include "foundation/FUNZIONI.h"
#include "foundation/Win1252.h"

#include <QDir>
#include <QSaveFile>

namespace RubricaContabile {

namespace {

// A value as the package reads it: a missing one as `mancante`; ";" and line breaks, which
// would shift or split the line, replaced (the subject is then listed).
QString valoreRubrica(const QVariant &v, const QString &mancante, bool &corretto)
{
    QString t = FUNZIONI::TestoNonNullo(v);
    if (t.isEmpty())
        return mancante;
    if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('\r')) ||
        t.contains(QLatin1Char('\n'))) {
        corretto = true;
        t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        t.replace(QLatin1Char(';'), QLatin1Char(','));
        t.replace(QLatin1Char('\r'), QLatin1Char(' '));
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return t;
}

struct Registro
{
    QString tabella;
    QString ordine;
    bool persona; // name from Cognome and Nome, else RagioneS
};

} // namespace

Contenuto componi(db::Database &db, const Scelta &scelta, const GiornaleContabile::Parametri &p)
{
    Contenuto c;
    c.testo = Win1252::codifica(QStringLiteral(
                  "_PCCOD;_PCDES;_PCCAL;_PCIND;_PCCAP;_PCLOC;_PCPRO;_PCNPI;_PCNAZ;_PCVAL;_PCCFI;"
                  "_PCLON;_PCPRN;_PCTEL;_PCFAX;_PCINT1;_PCLIS")) +
              QByteArrayLiteral("\r\n");
    struct Conto
    {
        QString prefisso;
        QString campoCodice;
        QString etichetta;
    };
    struct Passo
    {
        bool scelto;
        Registro registro;
        std::vector<Conto> conti;
    };
    const Passo passi[] = {
        {scelta.produttori,
         {QStringLiteral("Produttori"), QStringLiteral("\"Cognome\", \"Nome\""), true},
         {{QStringLiteral("FornitoriProduttori"), QStringLiteral("CodPassepartout_Fornitore"),
           QStringLiteral("FORNITORE PRODUTTORE")},
          {QStringLiteral("Clienti"), QStringLiteral("CodPassepartout"),
           QStringLiteral("PRODUTTORE")}}},
        {scelta.clienti,
         {QStringLiteral("Clienti Esterni"), QStringLiteral("rowid"), false},
         {{QStringLiteral("ClientiEsterni"), QStringLiteral("CodPassepartout"),
           QStringLiteral("CLIENTE")}}},
        {scelta.fornitori,
         {QStringLiteral("Fornitori"), QStringLiteral("rowid"), true},
         {{QStringLiteral("Fornitori"), QStringLiteral("CodPassepartout"),
           QStringLiteral("FORNITORE")}}},
        {scelta.sansifici,
         {QStringLiteral("Sansifici"), QStringLiteral("rowid"), false},
         {{QStringLiteral("Sansifici"), QStringLiteral("CodPassepartout"),
           QStringLiteral("SANSIFICIO")}}},
    };
    const QString zero = QStringLiteral("0");
    for (const Passo &passo : passi) {
        if (!passo.scelto)
            continue;
        const Registro &r = passo.registro;
        db::Statement st = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY %2")
                                        .arg(db::Database::quoteIdentifier(r.tabella), r.ordine));
        while (st.next()) {
            bool corretto = false;
            const QString nome =
                r.persona ? valoreRubrica(st.value(QStringLiteral("Cognome")), zero, corretto) +
                                QLatin1Char(' ') +
                                valoreRubrica(st.value(QStringLiteral("Nome")), QString(), corretto)
                          : valoreRubrica(st.value(QStringLiteral("RagioneS")), zero, corretto);
            const auto campo = [&](const char *nomeCampo, const QString &mancante) {
                return valoreRubrica(st.value(QString::fromLatin1(nomeCampo)), mancante, corretto);
            };
            const QString indirizzo = campo("Indirizzo", zero), cap = campo("Cap", zero),
                          citta = campo("Citta", zero), prov = campo("Prov", zero),
                          piva = campo("PIVA", QString()), cf = campo("CF", QString()),
                          tel = campo("Telefono", zero), fax = campo("Fax", zero);
            for (const Conto &conto : passo.conti) {
                const QString codice =
                    valoreRubrica(st.value(conto.campoCodice), QString(), corretto);
                const QStringList colonne = {
                    GiornaleContabile::contoSoggetto(p[conto.prefisso], codice),
                    nome,
                    conto.etichetta,
                    indirizzo,
                    cap,
                    citta,
                    prov,
                    QStringLiteral("NIT") + piva,
                    QStringLiteral("I"),
                    zero,
                    cf,
                    QString(),
                    QString(),
                    tel,
                    fax,
                    QString(),
                    QStringLiteral("1")};
                c.testo += Win1252::codifica(colonne.join(QLatin1Char(';')) + QLatin1Char(';')) +
                           QByteArrayLiteral("\r\n");
                ++c.righe;
            }
            if (corretto)
                c.corretti << QStringLiteral("%1 %2: %3")
                                  .arg(r.tabella,
                                       FUNZIONI::TestoNonNullo(st.value(QStringLiteral("Codice"))),
                                       nome);
        }
    }
    return c;
}

QString scrivi(const QString &percorso, const Contenuto &c)
{
    QSaveFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(c.testo) != c.testo.size() || !f.commit())
        return QStringLiteral("Impossibile scrivere il file %1 (%2): controllare che la cartella "
                              "esista e che il file non sia aperto da un altro programma, poi "
                              "ripetere l'esportazione.")
            .arg(QDir::toNativeSeparators(percorso), f.errorString());
    return QString();
}

QString messaggioEsportati(qint32 righe)
{
    return QStringLiteral("Esportazione completata con successo. Esportati: ") +
           QString::number(righe);
}

} // namespace RubricaContabile
