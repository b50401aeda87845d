-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC0C3T5
-- sansificio: no
-- Custody oil bought: with a self-invoice (preferred to its receipt) into a packaged tank,
-- still bulk; with a receipt only; without a document after one with a document.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (2, 2, 0, 0, 0, 0, 1), (4, 1, 0, 0, 0, 0, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, OlioAcquistato, DataAcquistoOlio, OraAcquistoOlio) VALUES
 (1, 42, 60, '2016-11-01', '15:00:00'), (2, 42, 40.5, '2016-11-01', '15:30:00'), (3, 42, 25, '2016-11-01', '16:00:00');
INSERT INTO DocAcquisto (IDMovimento, NDOC, DATADOC, IDPostura) VALUES (1, 71, '2016-11-01', 2);
INSERT INTO RicevuteAcquistoOlio (IDMovimento, NRicevuta, Data, IDPostura) VALUES (1, 81, '2016-11-01', 4), (2, 82, '2016-10-31', 4);
