-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT2
-- sansificio: no
-- Producers' olives milled on the day, one taken in the day before.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", OraMolitura, "Kg Olive", QualitaOliveID, TipoOlive) VALUES
 (1, 42, '2016-10-31', '2016-11-01', '16:00:00', 812.5, 2, 1),
 (2, 42, '2016-11-01', '2016-11-01', '11:00:00', 300, 1, 0);
