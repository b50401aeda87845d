-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC4
-- sansificio: no
-- The milling fee kept in oil into the fee tank; a lot with no fee gives nothing.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (6, 2, 0, 1, 0, 0, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Molitura", OraMolitura, Molenda, IDPosturaMolenda) VALUES
 (1, 42, '2016-11-01', '16:00:00', 35, 6), (2, 42, '2016-11-01', '17:00:00', 0, 6);
