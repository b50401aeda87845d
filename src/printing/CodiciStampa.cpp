#include "printing/CodiciStampa.h"

namespace CodiciStampa {

namespace {

QStringList lista(std::initializer_list<const char *> nomi)
{
    QStringList l;
    for (const char *n : nomi)
        l.append(QString::fromLatin1(n));
    return l;
}

std::vector<Categoria> costruisci()
{
    const QString testo = QStringLiteral("TESTO");
    const QString grafica = QStringLiteral("GRAFICA");
    std::vector<Categoria> c;
    c.push_back({QStringLiteral("CAT0"),
                 QStringLiteral("Documenti"),
                 {testo, grafica},
                 QStringLiteral("CATEGORIA - DOCUMENTI"),
                 lista({"DDT_RITIRO_OLIO",
                        "DDT_VENDITA_OLIO",
                        "DDT_SCARICO_SANSA",
                        "DDT_SCARICO_ACQUEREFLUE",
                        "FATTURA_VENDITA_SANSA",
                        "FATTURA_MOLITURA",
                        "FATTURA_ACQUISTO_OLIO",
                        "FATTURA_VENDITA_OLIO",
                        "FATTURA_CESSIONE_SANSA",
                        "FATTURA_ACQUISTO_OLIVE",
                        "AUTOFATTURA_ACQUISTO_OLIO",
                        "AUTOFATTURA_CESSIONE_SANSA",
                        "AUTOFATTURA_ACQUISTO_OLIVE",
                        "DOC_VARIE",
                        "DOC_ACQUISTO_OLIO_TERZI",
                        "RICEVUTA_CARICO_OLIVE",
                        "RICEVUTA_ACQUISTO_OLIO",
                        "RICEVUTA_CDEPOSITO",
                        "RICEVUTE_FISCALI",
                        "RICEVUTA_VENDITA_OLIO",
                        "PRODUTTORI_FATTURA_VENDITA_OLIO"}),
                 lista({"AUTOFATTURA_ACQUISTO_OLIO",
                        "AUTOFATTURA_ACQUISTO_OLIVE",
                        "AUTOFATTURA_CESSIONE_SANSA",
                        "CORRISPETTIVO_VENDITA_OLIO",
                        "DDT_RITIRO_OLIO",
                        "DDT_SCARICO_ACQUEREFLUE",
                        "DDT_SCARICO_SANSA",
                        "DDT_VENDITA_OLIO",
                        "DOCUMENTO_VENDITA_OLIVE",
                        "DOC_ACQUISTO_OLIO_TERZI",
                        "DOC_VARIE",
                        "FATTURA_ACQUISTO_OLIO",
                        "FATTURA_ACQUISTO_OLIVE",
                        "FATTURA_CESSIONE_SANSA",
                        "FATTURA_MOLITURA",
                        "FATTURA_VENDITA_OLIO",
                        "FATTURA_VENDITA_SANSA",
                        "PRODUTTORI_FATTURA_VENDITA_OLIO",
                        "RICEVUTA_ACQUISTO_OLIO",
                        "RICEVUTA_ACQUISTO_OLIVE",
                        "RICEVUTE_ACQUISTO_OLIVE",
                        "RICEVUTA_CARICO_OLIVE",
                        "RICEVUTA_CDEPOSITO",
                        "RICEVUTA_VENDITA_OLIO",
                        "RICEVUTE_FISCALI",
                        "RICEVUTE_PRODUTTORI"})});
    c.push_back(
        {QStringLiteral("CAT1"),
         QStringLiteral("Tabulati"),
         {testo},
         QStringLiteral("CATEGORIA - TABULATI"),
         lista({"ANAGRAFICA", "MOVIMENTI", "TABULATO_DDTSCARICOSANSA",
                "TABULATO_MOVIMENTI_VENDITA_FORNITORE", "TABULATO_MOVIMENTI_MOLITURA_FORNITORE",
                "SITUAZIONE_C/DEPOSITO", "OLIO_RITIRATO", "GIACENZA_OLIVE", "GIACENZA_OLIO",
                "ESTRATTO_RICEVUTE_ACQUISTO_OLIO", "TABULATO_FATTURATO",
                "RIEPILOGO_OLIO_TIPO_OLIVE", "SCHEDA_TRASPORTO_ACQUEREFLUE"}),
         lista({"ANAGRAFICA",
                "ELENCO_DOCUMENTI",
                "ELENCO_POSTURE",
                "ELENCO_TERRENI",
                "ESTRATTO_RICEVUTE_ACQUISTO_OLIO",
                "GIACENZA_OLIO",
                "GIACENZA_OLIVE",
                "MOVIMENTI",
                "MOVIMENTI_FORNITORE",
                "MOVIMENTI_PRODUTTORE",
                "OLIO_RITIRATO",
                "RIEPILOGO_OLIO_OLIVE_ACQUISTATE_PROPRIE",
                "RIEPILOGO_OLIO_TIPO_OLIVE",
                "SCHEDA_TRASPORTO_ACQUEREFLUE",
                "SITUAZIONE_C/DEPOSITO",
                "TABULATO_DDTSCARICOSANSA",
                "TABULATO_FATTURATO",
                "TABULATO_MOVIMENTI_CARICO_FORNITORE",
                "TABULATO_MOVIMENTI_MOLITURA_FORNITORE",
                "TABULATO_MOVIMENTI_SANSIFICIO",
                "TABULATO_MOVIMENTI_VENDITA_FORNITORE"})});
    c.push_back(
        {QStringLiteral("CAT2"),
         QStringLiteral("Registri"),
         {testo, grafica},
         QStringLiteral("CATEGORIA - REGISTRI"),
         lista({"REGISTRO_CTERZI", "REGISTRO_OLII", "REGISTRO_MENSILE", "REGISTRO_CARICO",
                "REGISTRO_SCARICO_SANSA", "REGISTRO_MOLITURA", "REGISTRO_CARICO_OLIVE",
                "REGISTRO_CARICO_OLIO", "REGISTRO_PROVVISORIO"}),
         lista({"REGISTRO_ACQUEREFLUE", "REGISTRO_CARICO_OLIO", "REGISTRO_CARICO_OLIVE",
                "REGISTRO_CTERZI", "REGISTRO_IVA", "REGISTRO_MENSILE", "REGISTRO_MOLITURA",
                "REGISTRO_MOLITURE_FREDDO", "REGISTRO_PROVVISORIO", "REGISTRO_SCARICO_SANSA"})});
    // The processing declarations read their category alone and have a settings window of
    // their own.
    c.push_back({QStringLiteral("CAT3"), QStringLiteral("Modelli 'F'"), {grafica}, {}, {}, {}});
    c.push_back(
        {QStringLiteral("CAT4"),
         QStringLiteral("Altre Stampe"),
         {testo},
         QStringLiteral("CATEGORIA - ALTRE STAMPE"),
         lista({"DICHIARAZIONE_ESONERO_FATTURAZIONE", "INTESTAZIONE_FOGLI"}),
         lista({"ATTESTATO_MOLITURA", "DICHIARAZIONE_ESONERO_FATTURAZIONE",
                "DOMANDA_AIUTO_PRODUZIONE", "INTESTAZIONE_FOGLI", "TrasmissioneGiornaliera"})});
    return c;
}

} // namespace

const std::vector<Categoria> &Categorie()
{
    static const std::vector<Categoria> categorie = costruisci();
    return categorie;
}

const Categoria *CategoriaDi(const QString &sezione)
{
    const QString nome = sezione.left(4);
    for (const Categoria &c : Categorie()) {
        if (c.sezione == nome && (sezione.size() == 4 || sezione.at(4) == QLatin1Char(':')))
            return &c;
    }
    return nullptr;
}

QStringList TuttiICodici()
{
    QStringList codici;
    for (const Categoria &c : Categorie())
        for (const QString &d : c.documenti)
            codici.append(c.sezione + QLatin1Char(':') + d);
    return codici;
}

QStringList VociPersonalizzazione(const QString &categoria)
{
    const Categoria *c = CategoriaDi(categoria);
    if (!c || c->voceCategoria.isEmpty())
        return {};
    QStringList voci{c->voceCategoria};
    voci += c->voci;
    for (const QString &d : c->documenti)
        if (!voci.contains(d))
            voci.append(d);
    return voci;
}

QString SezioneVoce(const QString &categoria, const QString &voce)
{
    if (voce.startsWith(QLatin1String("CATEGORIA")))
        return categoria;
    return categoria + QLatin1Char(':') + voce;
}

} // namespace CodiciStampa
