-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT3T6
-- sansificio: no
-- Oil drawn from the unloading tank: the tank gives category, origin and flags.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (5, 1, 0, 0, 1, 1, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, TipoOlio, TipoOlive, IDPostura, IDPosturaScarico) VALUES (1, 42, 2, 0, 1, 5);
INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, RITIROIMMEDIATO, Olio, NDDT, TipoDocumento) VALUES
 (1, '2016-11-01', '10:00:00', 0, 70, 34, 'DDT');
