-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkTL
-- sansificio: no
-- A third party's oil packaged; one document of a customer without a service code.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN) VALUES (21, 'OLEARIA SRL', '01234567891', 7001), (23, 'DITTA SENZA CODICE', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 1, 0, 1, 0), (4, 0, 0, 1, 0, 0, 0);
INSERT INTO "DDT Vendita Olio" (ID, NDDT, Data, Ora, IdClienteEsterno, CausaleScarico, LOTTO) VALUES
 (1, 602, '2016-11-01', '10:00:00', '21', 'TL', 'LOTTO-TL'), (2, 603, '2016-11-01', '11:00:00', '23', 'TL', 'LOTTO-TL2');
INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita) VALUES (1, 1, 1000), (2, 1, 50);
