#include "foundation/upgrade/SchemaArchivi.h"

namespace SchemaArchivi {

const std::vector<DefIndice> &Indici443()
{
    static const std::vector<DefIndice> indici = {
        {"IX_Movimenti_ClienteID", "Movimenti", {"ClienteID"}},
        {"IX_Movimenti_NumeroPesata", "Movimenti", {"Numero Pesata"}},
        {"IX_Movimenti_DataEntrata", "Movimenti", {"Data Entrata"}},
        {"IX_Movimenti_DataMolitura", "Movimenti", {"Data Molitura"}},
        {"IX_Movimenti_NDDTSCARICO", "Movimenti", {"NDDTSCARICO"}},
        {"IX_Movimenti_Carico_NMovimento", "Movimenti_Carico", {"Nmovimento"}},
        {"IX_Movimenti_Carico_CodProduttore", "Movimenti_Carico", {"CodProduttore"}},
        {"IX_Movimenti_Scarico_NMovimento", "Movimenti_Scarico", {"NMovimento"}},
        {"IX_Movimenti_Scarico_NDDT", "Movimenti_Scarico", {"NDDT"}},
        {"IX_Produttori_Codice", "Produttori", {"Codice"}},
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
        {"IX_DDTVenditaOlio_NDDT", "DDT Vendita Olio", {"NDDT", "Data"}},
        {"IX_FattureMolitura_NFattura", "FattureMolitura", {"NFattura", "Data"}},
        {"IX_FattureMolitura_ProduttoreID", "FattureMolitura", {"ProduttoreID"}},
        {"IX_FattureVenditaOlio_NFattura", "FattureVenditaOlio", {"NFattura", "Data"}},
        {"IX_FattureVenditaOlio_Tab_IDFattura", "FattureVenditaOlio_Tab", {"IDFattura"}},
        {"IX_FatturaScaricoSansa_NFattura", "FatturaScaricoSansa", {"NFattura", "Data"}},
        {"IX_DocCessioneSansa_NDOC", "DocCessioneSansa", {"NDOC", "DATADOC"}},
        {"IX_DocVarie_NDOC", "DocVarie", {"NDOC"}},
        {"IX_DocAcquisto_NDOC", "DocAcquisto", {"NDOC", "DATADOC"}},
        {"IX_DocAcquistoOlive_NDoc", "DocAcquistoOlive", {"NDoc", "DATADOC"}},
        {"IX_DocAcquistoOlioTerzi_Tab_IDDoc", "DocAcquistoOlioTerzi_Tab", {"IDDoc"}},
        {"IX_RicevuteFiscali_NRicevuta", "RicevuteFiscali", {"NRicevuta", "Data"}},
        {"IX_RicevuteProduttori_NRicevuta", "RICEVUTEPRODUTTORI", {"NRicevuta", "Data"}},
        {"IX_RicevuteAcquistoOlio_NRicevuta", "RicevuteAcquistoOlio", {"NRicevuta", "Data"}},
        {"IX_RicevuteAcquistoOlive_NRicevuta", "RicevuteAcquistoOlive", {"NRicevuta", "Data"}},
        {"IX_DDTVenditaOlioPosture_IDDDT", "DDTVenditaOlioPosture", {"IDDDT"}},
        {"IX_TrasferimentoOlio_Data", "TrasferimentoOlio", {"Data"}},
    };
    return indici;
}

} // namespace SchemaArchivi
