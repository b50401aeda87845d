-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT3T6
-- sansificio: no
-- Oil taken away at once: extra virgin, organic and cold extracted; and lampante.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Movimenti (NMovimento, ClienteID, TipoOlio, TipoOlive, MolituraFreddo, PSF) VALUES
 (1, 42, 2, 1, 1, 0), (2, 42, 0, 1, 1, 1);
INSERT INTO Movimenti_Scarico (NMovimento, DataScarico, Ora, RITIROIMMEDIATO, Olio, NDDT, TipoDocumento, QualitaOliveID) VALUES
 (1, '2016-11-01', '09:00:00', 1, 180, 31, 'DDT', 2),
 (2, '2016-11-01', '09:30:00', 1, 50.75, 32, 'DDT', 1);
