-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkB0
-- sansificio: no
-- Own olives milled on the day, bought or not, by class; a producer's and an own lot milled
-- another day are left out.
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", "Kg Olive", QualitaOliveID, OliveAcquistate) VALUES
 (1, 0, '2016-10-30', '2016-11-01', 1000, 1, 0),
 (2, 0, '2016-10-30', '2016-11-01', 600, 2, 1),
 (3, 0, '2016-10-31', '2016-11-01', 400, 1, 0),
 (4, 42, '2016-10-31', '2016-11-01', 900, 1, 0),
 (5, 0, '2016-11-01', '2016-11-02', 700, 1, 0);
