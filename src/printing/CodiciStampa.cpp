/*
 * Holds the catalogue of print codes and answers questions about it: which category a section
 * belongs to, which items can be customised, and what name to show for a code. A section is either
 * a category alone, "CAT0", or a category and a document joined by a colon, "CAT0:DOC_VARIE". Two
 * tables must agree: the categories built by costruisci and the descriptions in Nomi, which are
 * looked up by the full section. All the lookups start from constant data, so they can be called
 * in any order.
 */
#include "printing/CodiciStampa.h"

namespace CodiciStampa {

namespace {

// Converts the names as Latin-1, which suits the plain ASCII codes used here; an accented name
// written in a UTF-8 source would come out wrong.
QStringList lista(std::initializer_list<const char *> nomi)
{
    QStringList l;
    for (const char *n : nomi)
        l.append(QString::fromLatin1(n));
    return l;
}

// Each category carries two lists that are kept apart on purpose: the first fixes the order in
// which the items are offered, the second names the documents in the archive of codes. They
// overlap without being equal, and VociPersonalizzazione merges them. Section names must stay four
// characters long, because CategoriaDi compares exactly that many.
std::vector<Categoria> costruisci()
{
    const QString testo = QStringLiteral("TESTO");
    const QString grafica = QStringLiteral("GRAFICA");
    std::vector<Categoria> c;
    // The second list has five names that the first lacks, among them CORRISPETTIVO_VENDITA_OLIO
    // and RICEVUTE_PRODUTTORI; the merge puts them after the 21 of the first.
    // RICEVUTA_ACQUISTO_OLIVE and RICEVUTE_ACQUISTO_OLIVE differ by one letter and are two
    // separate codes.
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
    // The names are used as literals by the code that prints, as "CAT1:TABULATO_DDTSCARICOSANSA"
    // is by the pomace listing, so a name changed here must change there too. The slash in
    // SITUAZIONE_C/DEPOSITO is part of the code.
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
    // REGISTRO_OLII and REGISTRO_CARICO stand only in the first list: they are still offered as
    // items, but the second list does not count them among the documents.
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
    // TrasmissioneGiornaliera is the one code in mixed case; comparisons are case-sensitive, so it
    // must be written exactly like this.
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

// One row of the description table. Both members point to string literals, so a row owns nothing
// and the table needs no construction at start-up.
struct Nome
{
    // Full section, category and colon included; Descrizione compares it as Latin-1 text.
    const char *sezione;
    // Text shown to the user, decoded as UTF-8 because some names have accented letters, as in
    // "Attività".
    const char *descrizione;
};

// Each print code by the name of its document or listing in the menus and windows.
const Nome Nomi[] = {
    {"CAT0:AUTOFATTURA_ACQUISTO_OLIO", "Autofattura Acquisto Olio"},
    {"CAT0:AUTOFATTURA_ACQUISTO_OLIVE", "Autofattura Acquisto Olive"},
    {"CAT0:AUTOFATTURA_CESSIONE_SANSA", "Autofattura Cessione Sansa/Olio"},
    {"CAT0:CORRISPETTIVO_VENDITA_OLIO", "Corrispettivo Vendita Olio"},
    {"CAT0:DDT_RITIRO_OLIO", "DDT Restituzione Olio ai Produttori"},
    {"CAT0:DDT_SCARICO_ACQUEREFLUE", "DDT Scarico Acque Reflue"},
    {"CAT0:DDT_SCARICO_SANSA", "DDT Scarico Sansa"},
    {"CAT0:DDT_VENDITA_OLIO", "DDT Vendita Olio"},
    {"CAT0:DOCUMENTO_VENDITA_OLIVE", "Documento Vendita Olive"},
    {"CAT0:DOC_ACQUISTO_OLIO_TERZI", "Documento Acquisto Olio da Terzi"},
    {"CAT0:DOC_VARIE", "Documenti Vari"},
    {"CAT0:FATTURA_ACQUISTO_OLIO", "Fattura Acquisto Olio"},
    {"CAT0:FATTURA_ACQUISTO_OLIVE", "Fattura Acquisto Olive"},
    {"CAT0:FATTURA_CESSIONE_SANSA", "Fattura Cessione Sansa/Olio"},
    {"CAT0:FATTURA_MOLITURA", "Fattura di Molitura"},
    {"CAT0:FATTURA_VENDITA_OLIO", "Fattura Vendita Olio"},
    {"CAT0:FATTURA_VENDITA_SANSA", "Fattura Vendita Sansa"},
    {"CAT0:PRODUTTORI_FATTURA_VENDITA_OLIO", "Fattura Vendita Olio del Produttore"},
    {"CAT0:RICEVUTA_ACQUISTO_OLIO", "Ricevuta Acquisto Olio"},
    {"CAT0:RICEVUTA_ACQUISTO_OLIVE", "Ricevuta Acquisto Olive (ristampa dall'archivio)"},
    {"CAT0:RICEVUTE_ACQUISTO_OLIVE", "Ricevuta Acquisto Olive"},
    {"CAT0:RICEVUTA_CARICO_OLIVE", "Ricevuta Carico Olive"},
    {"CAT0:RICEVUTA_CDEPOSITO", "Ricevuta Olio in C/Deposito"},
    {"CAT0:RICEVUTA_VENDITA_OLIO", "Ricevuta Vendita Olio"},
    {"CAT0:RICEVUTE_FISCALI", "Ricevute Fiscali"},
    {"CAT0:RICEVUTE_PRODUTTORI", "Ricevute Produttori C/Ricevute"},
    {"CAT1:ANAGRAFICA", "Anagrafiche"},
    {"CAT1:ELENCO_DOCUMENTI", "Elenco Documenti"},
    {"CAT1:ELENCO_POSTURE", "Elenco Posture"},
    {"CAT1:ELENCO_TERRENI", "Riepilogo Situazione Terreni/Acque Reflue"},
    {"CAT1:ESTRATTO_RICEVUTE_ACQUISTO_OLIO", "Estratto Ricevute Acquisto Olio"},
    {"CAT1:GIACENZA_OLIO", "Giacenza Olio"},
    {"CAT1:GIACENZA_OLIVE", "Giacenza Olive"},
    {"CAT1:MOVIMENTI", "Movimenti Produttori"},
    {"CAT1:MOVIMENTI_FORNITORE", "Movimenti Fornitori"},
    {"CAT1:MOVIMENTI_PRODUTTORE", "Movimenti del Produttore"},
    {"CAT1:OLIO_RITIRATO", "Olio Ritirato"},
    {"CAT1:RIEPILOGO_OLIO_OLIVE_ACQUISTATE_PROPRIE", "Riepilogo Olio da Olive Proprie/Acquistate"},
    {"CAT1:RIEPILOGO_OLIO_TIPO_OLIVE", "Riepilogo Olio per Tipo Olive"},
    {"CAT1:SCHEDA_TRASPORTO_ACQUEREFLUE", "Scheda Trasporto Acque Reflue"},
    {"CAT1:SITUAZIONE_C/DEPOSITO", "Situazione C/Deposito (Totali)"},
    {"CAT1:TABULATO_DDTSCARICOSANSA", "Elenco DDT Scarico Sansa"},
    {"CAT1:TABULATO_FATTURATO", "Riepilogo Fatturato e Impegni"},
    {"CAT1:TABULATO_MOVIMENTI_CARICO_FORNITORE", "Movimenti di Carico Fornitori"},
    {"CAT1:TABULATO_MOVIMENTI_MOLITURA_FORNITORE", "Moliture del Fornitore"},
    {"CAT1:TABULATO_MOVIMENTI_SANSIFICIO", "Movimenti Sansifici e Clienti"},
    {"CAT1:TABULATO_MOVIMENTI_VENDITA_FORNITORE", "Olive Vendute dal Fornitore"},
    {"CAT2:REGISTRO_ACQUEREFLUE", "Registro Acque Reflue"},
    {"CAT2:REGISTRO_CARICO", "Registro di Carico (non usato dalle stampe)"},
    {"CAT2:REGISTRO_CARICO_OLIO", "Registro Carico Olio"},
    {"CAT2:REGISTRO_CARICO_OLIVE", "Registro Carico Olive"},
    {"CAT2:REGISTRO_CTERZI", "Registro Lavorazione per Conto Terzi"},
    {"CAT2:REGISTRO_IVA", "Registro IVA"},
    {"CAT2:REGISTRO_MENSILE", "Registro Mensile di Molitura"},
    {"CAT2:REGISTRO_MOLITURA", "Registro dell'Attività di Molitura"},
    {"CAT2:REGISTRO_MOLITURE_FREDDO", "Registro Moliture a Freddo"},
    {"CAT2:REGISTRO_OLII", "Registro Oli (non usato dalle stampe)"},
    {"CAT2:REGISTRO_PROVVISORIO", "Registro Provvisorio"},
    {"CAT2:REGISTRO_SCARICO_SANSA", "Registro Scarico Sansa"},
    {"CAT4:ATTESTATO_MOLITURA", "Attestato di Molitura"},
    {"CAT4:DICHIARAZIONE_ESONERO_FATTURAZIONE", "Dichiarazione Esonero Fatturazione"},
    {"CAT4:DOMANDA_AIUTO_PRODUZIONE", "Domanda di Aiuto alla Produzione"},
    {"CAT4:INTESTAZIONE_FOGLI", "Intestazione Fogli"},
    {"CAT4:TrasmissioneGiornaliera", "Trasmissione Dati Giornalieri"},
};

} // namespace

// Built at the first call and then kept unchanged for the rest of the program. The pointers that
// CategoriaDi returns into this vector stay valid for that reason.
const std::vector<Categoria> &Categorie()
{
    static const std::vector<Categoria> categorie = costruisci();
    return categorie;
}

// Accepts a category alone or followed by a colon: "CAT0" and "CAT0:DOC_VARIE" both find CAT0,
// while "CAT01" and an unknown "CAT9" give nullptr. What follows the colon is not checked, so a
// result does not prove that the document exists.
const Categoria *CategoriaDi(const QString &sezione)
{
    const QString nome = sezione.left(4);
    for (const Categoria &c : Categorie()) {
        // A section shorter than four characters already fails the name comparison, so at(4) is
        // reached only when there is a fifth character to read.
        if (c.sezione == nome && (sezione.size() == 4 || sezione.at(4) == QLatin1Char(':')))
            return &c;
    }
    return nullptr;
}

// Follows the order of the categories and, within each, of its documents. CAT3 has none and adds
// nothing, not even its own name.
QStringList TuttiICodici()
{
    QStringList codici;
    for (const Categoria &c : Categorie())
        for (const QString &d : c.documenti)
            codici.append(c.sezione + QLatin1Char(':') + d);
    return codici;
}

// The item of the category itself comes first, then the listed items in their order, then the
// documents not yet present. An unknown category gives an empty list, and so does CAT3, which has
// no category item.
QStringList VociPersonalizzazione(const QString &categoria)
{
    const Categoria *c = CategoriaDi(categoria);
    if (!c || c->voceCategoria.isEmpty())
        return {};
    QStringList voci{c->voceCategoria};
    voci += c->voci;
    // For CAT4 the two listed items are already there, so only ATTESTATO_MOLITURA,
    // DOMANDA_AIUTO_PRODUZIONE and TrasmissioneGiornaliera are added, which makes six entries with
    // the category item.
    for (const QString &d : c->documenti)
        if (!voci.contains(d))
            voci.append(d);
    return voci;
}

// Turns a chosen item back into a section: with "CAT0", the item "CATEGORIA - DOCUMENTI" gives
// "CAT0" and "DOC_VARIE" gives "CAT0:DOC_VARIE". The category must be passed bare, since it is
// used as it stands.
QString SezioneVoce(const QString &categoria, const QString &voce)
{
    // The prefix alone marks the category item, so no document code may begin with "CATEGORIA".
    if (voce.startsWith(QLatin1String("CATEGORIA")))
        return categoria;
    return categoria + QLatin1Char(':') + voce;
}

// Tries the table first, then the category, and at last returns the section itself, so a non-empty
// code never ends up without a text to show. "CAT0" gives "CATEGORIA - DOCUMENTI"; "CAT3", which
// has no category item, gives its label "Modelli 'F'".
QString Descrizione(const QString &sezione)
{
    for (const Nome &n : Nomi)
        if (sezione == QLatin1String(n.sezione))
            return QString::fromUtf8(n.descrizione);
    // CategoriaDi also matches sections with a document, so the equality is needed: without it an
    // undescribed "CAT0:ALTRO" would show the name of the whole category instead of its own code.
    if (const Categoria *c = CategoriaDi(sezione); c && c->sezione == sezione)
        return c->voceCategoria.isEmpty() ? c->etichetta : c->voceCategoria;
    return sezione;
}

// Takes an item as VociPersonalizzazione lists it, so the category item and the documents get
// their text by the same path.
QString DescrizioneVoce(const QString &categoria, const QString &voce)
{
    return Descrizione(SezioneVoce(categoria, voce));
}

} // namespace CodiciStampa
