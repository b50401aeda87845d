-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkT1
-- sansificio: no
-- Producers' olives taken in: organic of class 2, and one of a producer without a code.
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (42, 'ROSSI', 'MARIO', 9001), (43, 'NERI', 'ELSA', NULL);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", OraEntrata, "Kg Olive", QualitaOliveID, TipoOlive) VALUES
 (1, 42, '2016-11-01', '09:00:00', 812.5, 2, 1),
 (2, 43, '2016-11-01', '08:00:00', 300, 1, 0);
