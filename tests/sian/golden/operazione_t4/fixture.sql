-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT4
-- sansificio: no
-- Oil left in custody in a DOP extra virgin tank, and in a missing tank.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 1, 0, 1, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", OraMolitura, "Kg Olive", IDPostura, "Kg Olio", QuantitaBollettaCDeposito) VALUES
 (1, 42, '2016-10-31', '2016-11-01', '16:00:00', 800, 1, 300, 120),
 (2, 42, '2016-10-31', '2016-11-01', '17:00:00', 800, 7, 300, 80.5);
