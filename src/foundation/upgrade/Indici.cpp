#include "foundation/upgrade/SchemaArchivi.h"

#include "foundation/upgrade/ClasseDurata.h"

namespace SchemaArchivi {

namespace {

// A miscellaneous document's side (`soggetto`) and date, then each of its twenty lines' unit
// price, quantity and VAT rate.
QStringList RigheDocVarie(const QString &soggetto)
{
    QStringList campi{soggetto, QStringLiteral("DataDoc")};
    for (int i = 0; i < 20; ++i)
        campi << QStringLiteral("PREZZOU%1").arg(i) << QStringLiteral("QUANTITA%1").arg(i)
              << QStringLiteral("IVA%1").arg(i);
    return campi;
}

// A document's date, then each of its lines' unit price, quantity and VAT rate (`prezzo`,
// `quantita`, `aliquota` with %1 the line's suffix: none for the first line, then 2 to
// `linee`).
QStringList ImportiRighe(const QString &data, const QString &prezzo, const QString &quantita,
                         const QString &aliquota, int linee)
{
    QStringList campi{data};
    for (int i = 1; i <= linee; ++i) {
        const QString n = i == 1 ? QString() : QString::number(i);
        campi << prezzo.arg(n) << quantita.arg(n) << aliquota.arg(n);
    }
    return campi;
}

// The rows whose lines from `dal` to `al` hold a price other than zero (`prezzo` with %1 the
// line's suffix): the few documents that use more lines than the first ones. The invoiced totals'
// reading of those lines states this same condition word for word.
QString PrezziOltre(const QString &prezzo, int dal, int al)
{
    QStringList r;
    for (int i = dal; i <= al; ++i)
        r << QStringLiteral("\"%1\" <> 0").arg(prezzo.arg(i));
    return r.join(QStringLiteral(" OR "));
}

} // namespace

const std::vector<DefIndice> &Indici443()
{
    static const std::vector<DefIndice> indici = {
        {"IX_Movimenti_ClienteID", "Movimenti", {"ClienteID"}},
        // A weighing number is taken once in a season.
        {"IX_Movimenti_NumeroPesata", "Movimenti", {"Numero Pesata"}, true},
        {"IX_Movimenti_DataEntrata", "Movimenti", {"Data Entrata"}},
        {"IX_Movimenti_DataMolitura", "Movimenti", {"Data Molitura"}},
        // The register's custody oil bought in a period.
        {"IX_Movimenti_DataAcquistoOlio", "Movimenti", {"DataAcquistoOlio"}},
        // The day's load of a line, and the highest custody receipt number.
        {"IX_Movimenti_DataMolituraLinea", "Movimenti", {"Data Molitura", "LINEA"}},
        // One line's lots of a period, in the order of their milling dates: the daily
        // quantities' fees of one line read its month's lots alone.
        {"IX_Movimenti_LineaDataMolitura", "Movimenti", {"LINEA", "Data Molitura"}},
        {"IX_Movimenti_NBollettaCDeposito", "Movimenti", {"NBollettaCDeposito"}},
        {"IX_Movimenti_NDDTSCARICO", "Movimenti", {"NDDTSCARICO"}},
        // The oil withdrawn on a day: the withdrawn-oil listing reads a day's lots in its
        // order, with every field it prints, from the index alone, never a lot's wide row.
        {"IX_Movimenti_DataScaricoRitiro",
         "Movimenti",
         {"Data Scarico", "Data Entrata", "Data Molitura", "NMovimento", "ClienteID",
          "Numero Pesata", "Cumulativo", "CumNPesate", "Kg Olive", "Kg Olio", "NDDTSCARICO",
          "OlioRitirato", "OlioAcquistato"}},
        // The milling invoices of a period: only the lots still to charge (done with, on no
        // invoice nor fiscal receipt, paid in money or oil), by cold milling and pressed pomace
        // (the kind of milling a run picks), then milling date, with every field the batch
        // reads, the pomace's hand-over payment included, so that a month's run seeks its kind's
        // days and reads its lots from the index alone, never a lot's wide row. The batch's
        // WHERE states these same conditions word for word.
        {"IX_Movimenti_MolitureDaFatturare",
         "Movimenti",
         {"Data Molitura", "ClienteID", "TipoOlive", "Pagamento", "Kg Olive", "Kg Olio", "Molenda",
          "Sansa", "Sansa Ritirata", "Prov", "CodVenditoreOlive", "NBC", "Data Entrata",
          "NDDTSCARICO", "Data Scarico", "MolituraFreddo", "PSF", "FATTURACESSIONESANSA",
          "IDRICEVUTAPRODUTTORE"},
         false,
         {},
         {QStringLiteral("COALESCE(\"MolituraFreddo\", 0) <> 0"),
          QStringLiteral("COALESCE(\"PSF\", 0) <> 0")},
         QStringLiteral("\"Stato\" COLLATE NOCASE IN ('SCARICATO', 'MOLITO') AND \"Pagamento\" "
                        "COLLATE NOCASE IN ('DENARO', 'NATURA') AND (\"FATTURAMOLITURA\" IS NULL "
                        "OR TRIM(\"FATTURAMOLITURA\") COLLATE NOCASE IN ('', '0', 'NO')) AND "
                        "IFNULL(\"IDRicevutaFiscale\", 0) = 0")},
        // A number of the definitive register is stored once; its dates are checked on storing.
        {"IX_ArchivioRegistroCTerzi_Prog", "ArchivioRegistroCTerzi", {"Prog"}, true},
        {"IX_ArchivioRegistroCTerzi_datalavorazione",
         "ArchivioRegistroCTerzi",
         {"datalavorazione"}},
        // The fiscal receipts of a period: only the lots still to put on one (done with, on no
        // fiscal receipt and charged by no milling invoice), by milling date, with every field
        // the run sums and selects by, so that a month's run seeks its days and reads its lots
        // from the index alone. The run's WHERE states these same conditions word for word.
        {"IX_Movimenti_PerRicevuta",
         "Movimenti",
         {"Data Molitura", "ClienteID", "Pagamento", "TipoOlive", "Kg Olive", "Molenda",
          "FATTURACESSIONESANSA", "Sansa Ritirata", "Sansa", "Stato", "FATTURAMOLITURA",
          "IDRicevutaFiscale"},
         false,
         {},
         {},
         QStringLiteral("\"Stato\" IN ('MOLITO', 'SCARICATO') AND (\"FATTURAMOLITURA\" IS NULL OR "
                        "TRIM(\"FATTURAMOLITURA\") COLLATE NOCASE IN ('', '0', 'NO')) AND "
                        "IFNULL(\"IDRicevutaFiscale\", 0) = 0")},
        // The olive stock at a date: the lots still waiting to be milled, by intake date and
        // lot, so that the listing reads them in its order with the producer's code.
        {"IX_Movimenti_OliveInGiacenza",
         "Movimenti",
         {"Data Entrata", "NMovimento", "ClienteID", "Stato"},
         false,
         {},
         {},
         QStringLiteral("\"Stato\" = 'CARICATO'")},
        // The olive stock at a date: the milled lots by how long they waited and their intake
        // date, so that those still waiting on a day are sought among the lots taken in
        // shortly before it (see classeDurata).
        {"IX_Movimenti_OliveMolite",
         "Movimenti",
         {"Data Entrata", "Data Molitura", "Stato"},
         false,
         {},
         {classeDurata(QStringLiteral("\"Data Entrata\""), QStringLiteral("\"Data Molitura\""))},
         QStringLiteral("\"Data Molitura\" IS NOT NULL")},
        // The oil stock at a date: the lots whose oil is still at the mill, by milling date and
        // lot, with every field the listing reads of them.
        {"IX_Movimenti_OlioInGiacenza",
         "Movimenti",
         {"Data Molitura", "NMovimento", "ClienteID", "Kg Olio", "Stato"},
         false,
         {},
         {},
         QStringLiteral("\"Stato\" = 'MOLITO'")},
        // The oil stock at a date: the withdrawn lots by how long their oil stayed and their
        // milling date, with every field the listing reads of them, so that those whose oil was
        // still there on a day are sought among the lots milled shortly before it.
        {"IX_Movimenti_OlioScaricato",
         "Movimenti",
         {"Data Molitura", "Data Scarico", "Stato", "ClienteID", "Kg Olio"},
         false,
         {},
         {classeDurata(QStringLiteral("\"Data Molitura\""), QStringLiteral("\"Data Scarico\""))},
         QStringLiteral("\"Data Scarico\" IS NOT NULL")},
        // A fiscal receipt's lots are freed by its ID; a new receipt's ID passes every mark.
        {"IX_Movimenti_IDRicevutaFiscale", "Movimenti", {"IDRicevutaFiscale"}},
        // A producers' receipt's lots are freed by its ID; a new receipt's ID passes every mark.
        {"IX_Movimenti_IDRicevutaProduttore", "Movimenti", {"IDRICEVUTAPRODUTTORE"}},
        // A milling invoice's lots, and a new invoice's ID past every stored one and every mark.
        {"IX_Movimenti_IDFatturaMolitura", "Movimenti", {"IDFatturaMolitura"}},
        // A processing declaration's number is looked for before it is recorded again.
        {"IX_Movimenti_NmodelloF", "Movimenti", {"NmodelloF"}},
        {"IX_FattureMolitura_ID", "FattureMolitura", {"ID"}},
        {"IX_Movimenti_Carico_NMovimento", "Movimenti_Carico", {"Nmovimento"}},
        {"IX_Movimenti_Carico_CodProduttore", "Movimenti_Carico", {"CodProduttore"}},
        {"IX_Movimenti_Scarico_NMovimento", "Movimenti_Scarico", {"NMovimento"}},
        // The oil stock at a date: what left each listed lot up to the day, summed from the
        // index alone.
        {"IX_Movimenti_Scarico_LottoDataOlio",
         "Movimenti_Scarico",
         {"NMovimento", "DataScarico", "Olio"}},
        {"IX_Movimenti_Scarico_NDDT", "Movimenti_Scarico", {"NDDT"}},
        // The register's withdrawals of a period.
        {"IX_Movimenti_Scarico_DataScarico", "Movimenti_Scarico", {"DataScarico"}},
        // A withdrawal document's unloading rows, and the document by its identifier.
        {"IX_Movimenti_Scarico_DocumentoID", "Movimenti_Scarico", {"DocumentoID"}},
        // The carried-over custody drawn by a withdrawal document, and by each carried row.
        {"IX_CustodiaRiportataScarichi_DocumentoID", "CustodiaRiportataScarichi", {"DocumentoID"}},
        {"IX_CustodiaRiportataScarichi_IDRiporto", "CustodiaRiportataScarichi", {"IDRiporto"}},
        // What a tank's category change carried of the carried-over custody, by the change.
        {"IX_CustodiaRiportataCambi_IDOperazione", "CustodiaRiportataCambi", {"IDOperazione"}},
        {"IX_DDTSCARICO_ID", "DDTSCARICO", {"ID"}},
        {"IX_Produttori_Codice", "Produttori", {"Codice"}},
        // The season totals each producer's row holds, compared with the running figures from
        // the index alone when the registry's totals are refreshed; led by the totals, so that
        // a producer looked up by his code is still found through the indexes above.
        {"IX_Produttori_Totali", "Produttori", {"TotOliveMolite", "TotOlioProdotto", "Codice"}},
        // The producers paid by fiscal receipt, whose lots the milling invoices leave out: a
        // few rows read instead of the whole registry.
        {"IX_Produttori_ARicevuta",
         "Produttori",
         {"Codice"},
         false,
         {},
         {},
         QStringLiteral(
             "(IFNULL(\"RicevutaFiscale\", 0) <> 0 OR IFNULL(\"Occasionale\", 0) <> 0)")},
        // A producer's name by his code, as a tank's ledger and the lists beside each lot read
        // it, and his name and address, as the producers' totals listings read them for every
        // producer of the season, from the index alone.
        {"IX_Produttori_CodiceNomeIndirizzo",
         "Produttori",
         {"Codice", "Cognome", "Nome", "Indirizzo"}},
        // A producer's name, fiscal code, VAT number and town by his code, as the stock and
        // load listings print them for every lot, from the index alone.
        {"IX_Produttori_CodiceAnagrafica",
         "Produttori",
         {"Codice", "Cognome", "Nome", "CF", "PIVA", "Citta"}},
        {"IX_ClientiEsterni_Codice", "Clienti Esterni", {"Codice"}},
        {"IX_Fornitori_Codice", "Fornitori", {"Codice"}},
        {"IX_Sansifici_Codice", "Sansifici", {"Codice"}},
        {"IX_Vettori_Codice", "Vettori", {"Codice"}},
        {"IX_Comuni_Descrizione", "Comuni", {"Descrizione"}},
        {"IX_Comuni_ISTAT", "Comuni", {"ISTAT"}},
        {"IX_Posture_ID", "Posture", {"ID"}},
        {"IX_Catasto_ID", "Catasto", {"ID"}},
        {"IX_DDTSCARICO_NDDT", "DDTSCARICO", {"NDDT", "Data"}},
        {"IX_DDTScaricoSansa_NDDT", "DDTScaricoSansa", {"NDDT", "Data"}},
        {"IX_DDTScaricoAcqueReflue_NDDT", "DDTScaricoAcqueReflue", {"NDDT", "Data"}},
        // The discharge documents are read, changed and deleted by their ID.
        {"IX_DDTScaricoAcqueReflue_ID", "DDTScaricoAcqueReflue", {"ID"}, true},
        // The daily quantities sum a month's discharges by day.
        {"IX_DDTScaricoAcqueReflue_Data", "DDTScaricoAcqueReflue", {"Data"}},
        {"IX_DDTVenditaOlio_NDDT", "DDT Vendita Olio", {"NDDT", "Data"}},
        // An oil transport document and its draws, by identifier; a document's deferred invoice.
        {"IX_DDTVenditaOlio_ID", "DDT Vendita Olio", {"ID"}, true},
        {"IX_DDTVenditaOlioPosture_ID", "DDTVenditaOlioPosture", {"ID"}, true},
        {"IX_DDTVenditaOlio_IDFattura", "DDT Vendita Olio", {"IDFattura"}},
        {"IX_FattureMolitura_NFattura", "FattureMolitura", {"NFattura", "Data"}},
        {"IX_FattureMolitura_ProduttoreID", "FattureMolitura", {"ProduttoreID"}},
        {"IX_FattureVenditaOlio_NFattura", "FattureVenditaOlio", {"NFattura", "Data"}},
        {"IX_FattureVenditaOlio_Tab_IDFattura", "FattureVenditaOlio_Tab", {"IDFattura"}},
        {"IX_FatturaScaricoSansa_NFattura", "FatturaScaricoSansa", {"NFattura", "Data"}},
        {"IX_DocCessioneSansa_NDOC", "DocCessioneSansa", {"NDOC", "DATADOC"}},
        {"IX_DocVarie_NDOC", "DocVarie", {"NDOC"}},
        {"IX_DocAcquisto_NDOC", "DocAcquisto", {"NDOC", "DATADOC"}},
        {"IX_DocAcquistoOlive_NDoc", "DocAcquistoOlive", {"NDoc", "DATADOC"}},
        // The telematic register joins a bought movement to its first purchase document.
        {"IX_DocAcquistoOlive_NMovimento", "DocAcquistoOlive", {"NMovimento"}},
        {"IX_DocAcquistoOlioTerzi_Tab_IDDoc", "DocAcquistoOlioTerzi_Tab", {"IDDoc"}},
        {"IX_RicevuteFiscali_NRicevuta", "RicevuteFiscali", {"NRicevuta", "Data"}},
        // The fiscal receipt that charged a lot, named when an invoice of the lot is refused.
        {"IX_RicevuteFiscali_ID", "RicevuteFiscali", {"ID"}},
        {"IX_RicevuteProduttori_NRicevuta", "RICEVUTEPRODUTTORI", {"NRicevuta", "Data"}},
        {"IX_RicevuteAcquistoOlio_NRicevuta", "RicevuteAcquistoOlio", {"NRicevuta", "Data"}},
        {"IX_RicevuteAcquistoOlive_NRicevuta", "RicevuteAcquistoOlive", {"NRicevuta", "Data"}},
        {"IX_DDTVenditaOlioPosture_IDDDT", "DDTVenditaOlioPosture", {"IDDDT"}},
        {"IX_TrasferimentoOlio_Data", "TrasferimentoOlio", {"Data"}},
        // The registries' search lists: a surname or company-name prefix, ordered by name; a
        // number looked for as the SIAN code (which New also proposes as the highest + 1).
        {"IX_Produttori_Cognome", "Produttori", {"Cognome", "Nome"}},
        {"IX_Fornitori_Cognome", "Fornitori", {"Cognome", "Nome"}},
        {"IX_ClientiEsterni_RagioneS", "Clienti Esterni", {"RagioneS"}},
        {"IX_Produttori_CodiceSoggettoSIAN", "Produttori", {"CodiceSoggettoSIAN"}},
        {"IX_ClientiEsterni_CodiceSoggettoSIAN", "Clienti Esterni", {"CodiceSoggettoSIAN"}},
        {"IX_Fornitori_CodiceSoggettoSIAN", "Fornitori", {"CodiceSoggettoSIAN"}},
        {"IX_Sansifici_CodiceSoggettoSIAN", "Sansifici", {"CodiceSoggettoSIAN"}},
        // The subject imports look a subject up by VAT number or fiscal code, the lowest code
        // first among several.
        {"IX_Produttori_PIVA", "Produttori", {"PIVA", "Codice"}},
        {"IX_Produttori_CF", "Produttori", {"CF", "Codice"}},
        {"IX_Fornitori_PIVA", "Fornitori", {"PIVA", "Codice"}},
        {"IX_Fornitori_CF", "Fornitori", {"CF", "Codice"}},
        {"IX_ClientiEsterni_PIVA", "Clienti Esterni", {"PIVA", "Codice"}},
        {"IX_ClientiEsterni_CF", "Clienti Esterni", {"CF", "Codice"}},
        // The parcels of one owner, and the lots and waste-water documents of one parcel.
        {"IX_Catasto_Proprietario", "Catasto", {"TipoProprietario", "IDProprietario"}},
        {"IX_DDTScaricoAcqueReflue_IDTerreno", "DDTScaricoAcqueReflue", {"IDTERRENO"}},
        {"IX_Movimenti_IDTerreno", "Movimenti", {"IDTerreno"}},
        // The fields that name a producer, customer, supplier or lookup row: a delete looks
        // each of them up for the code before it goes ahead.
        {"IX_RicevuteFiscali_CodProduttore", "RicevuteFiscali", {"CodProduttore"}},
        {"IX_DDTSCARICO_IDPRODUTTORE", "DDTSCARICO", {"IDPRODUTTORE"}},
        {"IX_DocAcquisto_IDPRODUTTORE", "DocAcquisto", {"IDPRODUTTORE"}},
        {"IX_RicevuteAcquistoOlio_IDPRODUTTORE", "RicevuteAcquistoOlio", {"IDPRODUTTORE"}},
        {"IX_DocCessioneSansa_ProduttoreID", "DocCessioneSansa", {"ProduttoreID"}},
        {"IX_MovScProduttori_CodMittente", "MovScProduttori", {"CodMittente"}},
        {"IX_MovScProduttori_CodDestinatario", "MovScProduttori", {"CodDestinatario"}},
        {"IX_Impegni_IdProduttore", "Impegni", {"IdProduttore"}},
        {"IX_P1_ScaricoOlio_CodProduttore", "P1_ScaricoOlio", {"CodProduttore"}},
        {"IX_P1_ScaricoOlio_CodAcquirente", "P1_ScaricoOlio", {"CodAcquirente"}},
        {"IX_RicevuteProduttori_CodProduttore", "RICEVUTEPRODUTTORI", {"CodProduttore"}},
        {"IX_DDTScaricoSansa_Destinatario", "DDTScaricoSansa", {"IdSansificio", "CausaleScarico"}},
        {"IX_FatturaScaricoSansa_Destinatario",
         "FatturaScaricoSansa",
         {"IdSansificio", "CausaleScarico"}},
        {"IX_DocVarie_CodMittente", "DocVarie", {"CodMittente"}},
        {"IX_DocVarie_CodDestinatario", "DocVarie", {"CodDestinatario"}},
        {"IX_Fornitori_CodProdCollegato", "Fornitori", {"CodProdCollegato"}},
        // A customer's oil transport documents and oil invoices, with the quantity his registry
        // total sums, so that the total of every customer reads these indexes alone and never
        // the documents' wide rows.
        {"IX_DDTVenditaOlio_ClienteQuantita", "DDT Vendita Olio", {"IdClienteEsterno", "Quantita"}},
        {"IX_FattureVenditaOlio_ClienteTotOlio",
         "FattureVenditaOlio",
         {"IDClienteEsterno", "TotOlio"}},
        {"IX_DocVenditaOlive_ClienteId", "DocVenditaOlive", {"ClienteId"}},
        {"IX_DDTScaricoAcqueReflue_IdClienteEsterno",
         "DDTScaricoAcqueReflue",
         {"IdClienteEsterno"}},
        {"IX_Movimenti_CodVenditoreOlive", "Movimenti", {"CodVenditoreOlive"}},
        {"IX_Movimenti_OliveAcquistate_CodiceFornitore",
         "Movimenti",
         {"OliveAcquistate_CodiceFornitore"}},
        {"IX_Movimenti_Carico_OliveAcquistate_CodiceFornitore",
         "Movimenti_Carico",
         {"OliveAcquistate_CodiceFornitore"}},
        {"IX_RicevuteAcquistoOlive_CodFornitore", "RicevuteAcquistoOlive", {"CodFornitore"}},
        {"IX_DocAcquistoOlive_IDPRODUTTORE", "DocAcquistoOlive", {"IDPRODUTTORE"}},
        {"IX_DocAcquistoOlioTerzi_IDClienteEsterno", "DocAcquistoOlioTerzi", {"IDClienteEsterno"}},
        {"IX_Posture_CodiceFornitoreAffittuario", "Posture", {"CodiceFornitoreAffittuario"}},
        {"IX_Posture_CodiceFornitoreDeposito", "Posture", {"CodiceFornitoreDeposito"}},
        {"IX_Catasto_IDVarieta", "Catasto", {"IDVarieta"}},
        {"IX_Catasto_IDFormaAllevamento", "Catasto", {"IDFormaAllevamento"}},
        {"IX_Produttori_CodColtura", "Produttori", {"CodColtura"}},
        // The latest document of each numbered family, newest first by date and then by number
        // (the counters of the settings window); a kind field comes first where one table
        // holds several families.
        {"IX_DDTSCARICO_Data", "DDTSCARICO", {"Data", "NDDT"}},
        {"IX_DDTVenditaOlio_Data", "DDT Vendita Olio", {"Data", "NDDT"}},
        {"IX_DDTScaricoSansa_Causale", "DDTScaricoSansa", {"CausaleScarico", "Data", "NDDT"}},
        // The pomace documents of a span of days, every reason together, by date and number.
        {"IX_DDTScaricoSansa_Data", "DDTScaricoSansa", {"Data", "NDDT"}},
        // Named apart from the day index above (IX_DDTScaricoAcqueReflue_Data, on Data alone),
        // so that archives that have only that one get this one too.
        {"IX_DDTScaricoAcqueReflue_DataNDDT", "DDTScaricoAcqueReflue", {"Data", "NDDT"}},
        {"IX_FattureMolitura_Data", "FattureMolitura", {"Data", "NFattura"}},
        {"IX_FattureVenditaOlio_Data", "FattureVenditaOlio", {"Data", "NFattura"}},
        {"IX_FatturaScaricoSansa_Data", "FatturaScaricoSansa", {"Data", "NFattura"}},
        {"IX_DocVarie_Tipo", "DocVarie", {"TipoDoc", "DataDoc", "NDoc"}},
        {"IX_DocAcquistoOlive_Tipo", "DocAcquistoOlive", {"TipoDoc", "DataDoc", "NDoc"}},
        {"IX_DocAcquisto_Tipo", "DocAcquisto", {"TipoDoc", "DataDoc", "NDoc"}},
        {"IX_DocCessioneSansa_Tipo", "DocCessioneSansa", {"TipoDoc", "DataDoc", "NDoc"}},
        // The self-invoices' archive list and its footers: the self-invoices and receipt forms
        // alone, by producer (the list seeks each producer's name beside the last one's), with
        // every field the list shows and sums, so that they read this index alone and never the
        // documents' wide rows. The list's condition is this one word for word.
        {"IX_DocCessioneSansa_ListaAutofatture",
         "DocCessioneSansa",
         {"ProduttoreID", "DATADOC", "NDOC", "TotImponibile", "TotIVA", "TotDoc", "TIPODOC"},
         false,
         {},
         {},
         QStringLiteral("\"TIPODOC\" IN ('AUTOFATTURA', 'RICEVUTA')")},
        {"IX_RicevuteAcquistoOlive_Data", "RicevuteAcquistoOlive", {"Data", "NRicevuta"}},
        {"IX_RicevuteAcquistoOlio_Data", "RicevuteAcquistoOlio", {"Data", "NRicevuta"}},
        {"IX_RicevuteFiscali_Data", "RicevuteFiscali", {"Data", "NRicevuta"}},
        {"IX_RicevuteProduttori_Data", "RICEVUTEPRODUTTORI", {"Data", "NRicevuta"}},
        // The accounting export selects the purchase documents of a span of days.
        {"IX_DocCessioneSansa_Data", "DocCessioneSansa", {"DATADOC", "NDOC"}},
        {"IX_DocAcquisto_Data", "DocAcquisto", {"DATADOC", "NDOC"}},
        {"IX_DocAcquistoOlive_Data", "DocAcquistoOlive", {"DATADOC", "NDoc"}},
        {"IX_DocAcquistoOlioTerzi_Data", "DocAcquistoOlioTerzi", {"Data", "NDOC"}},
        // The latest lot's weighing slip.
        {"IX_Movimenti_DataEntrata_NumeroPesata", "Movimenti", {"Data Entrata", "Numero Pesata"}},
        // The intake's proposals: the highest intake note, the latest day's weighing.
        {"IX_Movimenti_NBC", "Movimenti", {"NBC"}},
        {"IX_Movimenti_Carico_DataEntrata_NPesata",
         "Movimenti_Carico",
         {"Data Entrata", "NPesata"}},
        // The fields that name a tank: the delete guard and a new tank's number look each of
        // them up, the ledger lists them, and a tank's content sums their rows. Each index
        // leads with the tank and carries the fields the content's grouped sums read, so that
        // summing every tank at once reads the index alone and never the lots' wide rows. The
        // lots' three also carry the producer and the milling date, so that the ledger reads a
        // tank's lots from the index alone too.
        {"IX_Movimenti_PosturaLotti",
         "Movimenti",
         {"IDPostura", "ClienteID", "OliveAcquistate", "Kg Olio", "QuantitaBollettaCDeposito",
          "Data Molitura"}},
        {"IX_Movimenti_PosturaScaricoLotti",
         "Movimenti",
         {"IDPosturaScarico", "ClienteID", "QuantitaBollettaCDeposito", "CDeposito",
          "Data Molitura"}},
        {"IX_Movimenti_PosturaMolendaLotti",
         "Movimenti",
         {"IDPosturaMolenda", "Pagamento", "Molenda", "ClienteID", "Data Molitura"}},
        // A molenda tank's lots by milling day: the ledger sums them day by day and reads the
        // rows of the days it shows.
        {"IX_Movimenti_PosturaMolendaGiorni",
         "Movimenti",
         {"IDPosturaMolenda", "Pagamento", "Data Molitura", "Molenda", "ClienteID"}},
        {"IX_DDTVenditaOlioPosture_IDPostura",
         "DDTVenditaOlioPosture",
         {"IDPostura", "IDDDT", "Quantita"}},
        {"IX_FattureVenditaOlio_Tab_IDPostura", "FattureVenditaOlio_Tab", {"IDPostura", "Qta"}},
        {"IX_TrasferimentoOlio_IDPosturaS",
         "TrasferimentoOlio",
         {"IDPosturaS", "Causale", "Quantita"}},
        {"IX_TrasferimentoOlio_IDPosturaC",
         "TrasferimentoOlio",
         {"IDPosturaC", "Causale", "Quantita"}},
        // The tank that receives a transport document's oil, with the quantity its content sums;
        // a sale invoice by its identifier, which the ledger joins to each of its tank rows.
        {"IX_DDTVenditaOlio_IDPosturaDest", "DDT Vendita Olio", {"IDPosturaDest", "Quantita"}},
        {"IX_FattureVenditaOlio_ID", "FattureVenditaOlio", {"ID"}, true},
        // Sale document rows by their own identifier; olive sale documents by identifier and
        // in date and number order.
        {"IX_FattureVenditaOlio_Tab_ID", "FattureVenditaOlio_Tab", {"ID"}, true},
        {"IX_DocVenditaOlive_Id", "DocVenditaOlive", {"Id"}, true},
        {"IX_DocVenditaOlive_Data", "DocVenditaOlive", {"Data", "Numero"}},
        // Oil purchases: documents and receipts by their identifier, by lot and by tank; the
        // attachments of a document and those naming a producer's receipt; the third-party
        // documents by kind and date, and their rows by tank.
        {"IX_DocAcquisto_ID", "DocAcquisto", {"ID"}, true},
        {"IX_RicevuteAcquistoOlio_ID", "RicevuteAcquistoOlio", {"ID"}, true},
        {"IX_DocAcquistoOlioTerzi_ID", "DocAcquistoOlioTerzi", {"ID"}, true},
        {"IX_DocAcquistoOlioTerzi_Tab_ID", "DocAcquistoOlioTerzi_Tab", {"ID"}, true},
        {"IX_DocAcquisto_IDMovimento", "DocAcquisto", {"IDMovimento"}},
        {"IX_DocAcquisto_IDPostura", "DocAcquisto", {"IDPostura"}},
        {"IX_RicevuteAcquistoOlio_IDMovimento", "RicevuteAcquistoOlio", {"IDMovimento"}},
        {"IX_RicevuteAcquistoOlio_IDPostura", "RicevuteAcquistoOlio", {"IDPostura"}},
        {"IX_DocAcquisto_Allegato_ID_DOC", "DocAcquisto_Allegato", {"ID_DOC"}},
        {"IX_DocAcquisto_Allegato_Ricevuta", "DocAcquisto_Allegato", {"IDProduttore", "NRicevuta"}},
        {"IX_DocAcquistoOlioTerzi_Tipo", "DocAcquistoOlioTerzi", {"TipoDoc", "Data", "NDOC"}},
        {"IX_DocAcquistoOlioTerzi_Tab_IDPostura", "DocAcquistoOlioTerzi_Tab", {"IDPostura"}},
        // The appointments of a period, read by their own date.
        {"IX_Impegni_Data", "Impegni", {"Data", "Ora"}},
        // The pomace payment batch: the unpaid lots of a period whose pomace stayed at the mill,
        // with every field the batch selects and reads (the milling invoice and fiscal receipt
        // that may have charged the pomace included), so that a month's lots come from the
        // index alone and never from the lots' wide rows.
        {"IX_Movimenti_SansaDaPagareAddebiti",
         "Movimenti",
         {"Sansa Ritirata", "FATTURACESSIONESANSA", "Data Molitura", "Pagamento", "ClienteID",
          "IDRICEVUTAPRODUTTORE", "BIO", "MolituraFreddo", "PSF", "Sansa", "Molenda", "Kg Olive",
          "Kg Olio", "IDFatturaMolitura", "IDRicevutaFiscale"}},
        // The fiscal receipts that charged pomace, by id: the pomace payment batch asks of each
        // of its month's lots on a receipt whether the receipt charged its pomace, and finds the
        // answer in these few rows instead of a receipt's wide row for each lot. The check's
        // condition on the pomace row is this one word for word.
        {"IX_RicevuteFiscali_SansaAddebitata",
         "RicevuteFiscali",
         {"ID", "Quantita4"},
         false,
         {},
         {},
         QStringLiteral("COALESCE(\"Quantita4\", 0) <> 0")},
        // The producers' receipts: each occasional producer's unpaid lots of a period, with every
        // field the run selects and reads (the milling invoice and fiscal receipt that may have
        // charged the pomace included), so that they come from the index alone rather than a
        // look-up in the lots' wide rows for each lot.
        {"IX_Movimenti_RicevuteProduttoriAddebiti",
         "Movimenti",
         {"ClienteID", "Data Molitura", "Stato", "FATTURACESSIONESANSA", "IDRICEVUTAPRODUTTORE",
          "Sansa", "Molenda", "Sansa Ritirata", "Pagamento", "IDFatturaMolitura",
          "IDRicevutaFiscale"}},
        // The occasional producers in code order with the name and address their receipts print
        // (and the flag that selects them, so that the index alone answers): the producers'
        // receipts read these few rows instead of the whole registry. The run's condition is this
        // one word for word.
        {"IX_Produttori_Occasionali",
         "Produttori",
         {"Codice", "Cognome", "Nome", "Indirizzo", "Cap", "Citta", "ProvProduzione", "CF", "PIVA",
          "Occasionale"},
         false,
         {},
         {},
         QStringLiteral("COALESCE(\"Occasionale\", 0) <> 0")},
        // The oil store's sums over the season, whole or by oil type and olive kind: every
        // field they add up, so that they read the index alone.
        {"IX_Movimenti_MagazzinoOlio",
         "Movimenti",
         {"TipoOlio", "TipoOlive", "QuantitaBollettaCDeposito", "NBollettaCDeposito",
          "OlioAcquistato", "OlioRitirato", "ClienteID", "Kg Olio", "OliveAcquistate", "Molenda"}},
        // The producers' custody oil month by month: loaded by milling date, unloaded by
        // unloading date, each read from its index alone.
        {"IX_Movimenti_DataMolituraCDeposito",
         "Movimenti",
         {"Data Molitura", "QuantitaBollettaCDeposito"}},
        {"IX_Movimenti_DataScaricoCDeposito",
         "Movimenti",
         {"Data Scarico", "QuantitaBollettaCDeposito", "CDeposito"}},
        // A document's number is looked for in every table of its family when it is stored:
        // each table finds it by an index that starts with the number.
        {"IX_DocAcquistoOlioTerzi_NDOC", "DocAcquistoOlioTerzi", {"NDOC", "Data"}},
        {"IX_DocVenditaOlive_Numero", "DocVenditaOlive", {"Numero", "Data"}},
        // The producers' season totals (the statistics listings, who has olives for the aid
        // applications, one producer's sums): every field they add up or select by, led by the
        // producer, so that grouping by producer walks this index in order and never sorts the
        // season's lots nor reads their wide rows.
        {"IX_Movimenti_TotaliProduttori",
         "Movimenti",
         {"ClienteID", "Kg Olive", "Kg Olio", "Sansa", "Molenda", "OlioRitirato", "OlioAcquistato",
          "NBollettaCDeposito", "TipoOlive", "OliveAcquistate", "Stato"}},
        // The same for the sellers of bought olives, grouped or one at a time, with the pomace
        // their registry's season totals add up.
        {"IX_Movimenti_VenditoreOliveSomme",
         "Movimenti",
         {"CodVenditoreOlive", "Stato", "Kg Olive", "Kg Olio", "Sansa"}},
        // The lots that hold voided processing-declaration numbers: few, found without reading
        // the others.
        {"IX_Movimenti_ModelliFAnnullati", "Movimenti", {"ModelliF_Annullati"}},
        // The energy used by the lots milled before a day, summed from the index alone.
        {"IX_Movimenti_ConsumoMolitura", "Movimenti", {"Data Molitura", "Stato", "Consumo"}},
        // The documents' list in date and number order, read in that order with no sort, its
        // kind, sender and addressee beside them, so that the list and its export come from the
        // index alone; the latest date of one kind is read backwards from it when a number is
        // taken.
        {"IX_DocVarie_DataDocSoggetti",
         "DocVarie",
         {"DataDoc", "NDoc", "TipoDoc", "CodMittente", "CodDestinatario"}},
        // Numbering's reads of one kind of a table holding several: the highest number and a
        // number looked for, and the latest date, each by an index led by the kind as it is
        // compared (no case, a missing kind as empty), never by reading the table through.
        {"IX_DocVarie_TipoNumero", "DocVarie", {"NDoc", "DataDoc"}, false, "TipoDoc"},
        {"IX_DocVarie_TipoData", "DocVarie", {"DataDoc", "NDoc"}, false, "TipoDoc"},
        {"IX_FattureVenditaOlio_TipoNumero",
         "FattureVenditaOlio",
         {"NFattura", "Data"},
         false,
         "TipoDoc"},
        {"IX_FattureVenditaOlio_TipoData",
         "FattureVenditaOlio",
         {"Data", "NFattura"},
         false,
         "TipoDoc"},
        // The season totals of the register for third parties, every archived day but one:
        // each field it sums beside the day, so that they come from the index alone.
        {"IX_ArchivioRegistroCTerzi_Totali",
         "ArchivioRegistroCTerzi",
         {"datalavorazione", "KgOlive", "OlioProdotto", "OlioRitirato", "C/PROPRIO", "C/Deposito",
          "C/Molenda", "Acquistato", "TotaleGiacenza", "SansaRicavata", "SansaCeduta",
          "SansaRestituita"}},
        // The pomace stock: the pomace of the lots summed day by day in milling-date order,
        // and the pomace documents by reason and day with the fields their sums read, each
        // from its index alone, holding one day's sums at a time and never the rows.
        {"IX_Movimenti_DataMolituraSansa", "Movimenti", {"Data Molitura", "Sansa"}},
        {"IX_DDTScaricoSansa_GiacenzaSansa",
         "DDTScaricoSansa",
         {"CausaleScarico", "Data", "NBolletta", "QuantitaAccertata", "Quantita"}},
        // The oil sale rows of a period, read by their own date, with the amounts the invoiced
        // totals add up and their document, so that a season's rows come from the index alone.
        {"IX_FattureVenditaOlio_Tab_DataImporti",
         "FattureVenditaOlio_Tab",
         {"Data", "PrezzoU", "Qta", "Aliq", "IDFattura"}},
        // The oil sale documents whose prices include VAT: few, read without the others.
        {"IX_FattureVenditaOlio_IvaInclusa",
         "FattureVenditaOlio",
         {"ID", "IvaInclusa"},
         false,
         {},
         {},
         QStringLiteral("\"IvaInclusa\" <> 0")},
        // The milling invoices of a period with the four lines' amounts the invoiced totals add
        // up, so that a season's invoices come from the index alone, never their wide rows.
        {"IX_FattureMolitura_DataImporti",
         "FattureMolitura",
         {"Data", "PrezzoU1", "Quantita1", "Aliquota1", "PrezzoU2", "Quantita2", "Aliquota2",
          "PrezzoU3", "Quantita3", "Aliquota3", "PrezzoU4", "Quantita4", "Aliquota4"}},
        // The miscellaneous documents the mill issued, and those it received, of a period, each
        // with the twenty lines' amounts the invoiced totals add up: a season's documents of
        // either side come from the index alone.
        {"IX_DocVarie_MittenteImporti", "DocVarie", RigheDocVarie(QStringLiteral("CodMittente"))},
        {"IX_DocVarie_DestinatarioImporti", "DocVarie",
         RigheDocVarie(QStringLiteral("CodDestinatario"))},
        // The oil bought from producers, the pomace ceded, the olives bought and the pomace
        // sold of a period, each with its lines' amounts the invoiced totals add up: a season's
        // documents come from the index alone, never their wide rows.
        {"IX_DocAcquisto_DataImporti", "DocAcquisto",
         ImportiRighe(QStringLiteral("DATADOC"), QStringLiteral("PREZZOU%1"),
                      QStringLiteral("QUANTITA%1"), QStringLiteral("IVA%1"), 3)},
        {"IX_DocCessioneSansa_DataImporti", "DocCessioneSansa",
         ImportiRighe(QStringLiteral("DATADOC"), QStringLiteral("PrezzoU%1"),
                      QStringLiteral("Quantita%1"), QStringLiteral("IVA%1"), 3)},
        {"IX_DocAcquistoOlive_DataImporti", "DocAcquistoOlive",
         ImportiRighe(QStringLiteral("DATADOC"), QStringLiteral("PREZZOU%1"),
                      QStringLiteral("QUANTITA%1"), QStringLiteral("IVA%1"), 3)},
        {"IX_FatturaScaricoSansa_DataImporti", "FatturaScaricoSansa",
         ImportiRighe(QStringLiteral("Data"), QStringLiteral("PrezzoU%1"),
                      QStringLiteral("Quantita%1"), QStringLiteral("IVA%1"), 20)},
        // The same, of the few documents using lines beyond the first ones (the fourth of the
        // miscellaneous and pomace sale documents, the third of the milling invoices): a season's
        // documents are read with their first lines alone, then these with all of theirs.
        {"IX_FattureMolitura_AltreRighe",
         "FattureMolitura",
         {"Data", "PrezzoU1", "Quantita1", "Aliquota1", "PrezzoU2", "Quantita2", "Aliquota2",
          "PrezzoU3", "Quantita3", "Aliquota3", "PrezzoU4", "Quantita4", "Aliquota4"},
         false,
         {},
         {},
         PrezziOltre(QStringLiteral("PrezzoU%1"), 3, 4)},
        {"IX_DocVarie_MittenteAltreRighe", "DocVarie", RigheDocVarie(QStringLiteral("CodMittente")),
         false, {}, {}, PrezziOltre(QStringLiteral("PREZZOU%1"), 3, 19)},
        {"IX_DocVarie_DestinatarioAltreRighe", "DocVarie",
         RigheDocVarie(QStringLiteral("CodDestinatario")), false, {}, {},
         PrezziOltre(QStringLiteral("PREZZOU%1"), 3, 19)},
        {"IX_FatturaScaricoSansa_AltreRighe", "FatturaScaricoSansa",
         ImportiRighe(QStringLiteral("Data"), QStringLiteral("PrezzoU%1"),
                      QStringLiteral("Quantita%1"), QStringLiteral("IVA%1"), 20),
         false, {}, {}, PrezziOltre(QStringLiteral("PrezzoU%1"), 4, 20)},
        // The oil bought from third parties of a period: the documents by date with the key
        // and the mark their rows are joined and split by, and each document's rows with the
        // amounts the invoiced totals add up, both from their indexes alone.
        {"IX_DocAcquistoOlioTerzi_DataIvaInclusa",
         "DocAcquistoOlioTerzi",
         {"Data", "ID", "IvaInclusa"}},
        {"IX_DocAcquistoOlioTerzi_Tab_DocImporti",
         "DocAcquistoOlioTerzi_Tab",
         {"IDDoc", "PrezzoU", "Qta", "Aliq"}},
    };
    return indici;
}

const QStringList &IndiciDismessi443()
{
    static const QStringList nomi = {
        // The milling invoices' index before it carried the fiscal receipt.
        QStringLiteral("IX_Movimenti_FatturazioneMolitura"),
        // The milling invoices' index of every lot of a period, charged or not.
        QStringLiteral("IX_Movimenti_FatturazioneMese"),
        // The fiscal receipts' index of every lot of a period, covered or not.
        QStringLiteral("IX_Movimenti_RicevuteFiscali"),
        // The producers' index of code and name, before it carried the address.
        QStringLiteral("IX_Produttori_CodiceNominativo"),
        // The oil sale rows' index of their date alone, before it carried their amounts.
        QStringLiteral("IX_FattureVenditaOlio_Tab_Data"),
        // The documents' list index before it carried the sender and the addressee.
        QStringLiteral("IX_DocVarie_DataDoc"),
        // The pomace payment batch's index before it carried the invoice and receipt links.
        QStringLiteral("IX_Movimenti_SansaDaPagare"),
        // The milling invoices' index before it carried the pomace's hand-over payment.
        QStringLiteral("IX_Movimenti_DaFatturare"),
        // The producers' receipts' index before it carried the invoice and receipt links.
        QStringLiteral("IX_Movimenti_RicevuteProduttori"),
        // A customer's transport documents' and invoices' indexes before they carried the
        // quantity of his registry total.
        QStringLiteral("IX_DDTVenditaOlio_IdClienteEsterno"),
        QStringLiteral("IX_FattureVenditaOlio_IDClienteEsterno"),
        // The withdrawals' index of the day alone, before it carried the listing's fields.
        QStringLiteral("IX_Movimenti_DataScarico"),
        // The sellers' index of bought olives before it carried the pomace.
        QStringLiteral("IX_Movimenti_VenditoreOliveTotali"),
    };
    return nomi;
}

const std::vector<DefIndice> &IndiciArchivioBase()
{
    static const std::vector<DefIndice> indici = {
        {"IX_Alias_Terminali_NTerminale", "Alias_Terminali", {"NTerminale"}, true},
    };
    return indici;
}

} // namespace SchemaArchivi
