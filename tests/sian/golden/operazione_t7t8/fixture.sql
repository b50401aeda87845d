-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT7T8
-- sansificio: no
-- Bulk oil sent for packaging: T7 then T8 per tank row; a 13-character batch code is
-- reported and carried whole; a missing customer is reported twice.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN) VALUES (21, 'OLEARIA SRL', '01234567891', 7001), (23, 'DITTA SENZA CODICE', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 1, 0, 1, 0), (4, 0, 0, 1, 0, 0, 0);
INSERT INTO "DDT Vendita Olio" (ID, NDDT, Data, Ora, IdClienteEsterno, CausaleScarico, LOTTO) VALUES
 (1, 604, '2016-11-01', '10:00:00', '21', 'T7T8', '123456789012'), (2, 605, '2016-11-01', '09:00:00', '99', 'T7T8', '1234567890123');
INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita) VALUES (1, 1, 100), (2, 1, 40);
