-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG9
-- sansificio: si
-- The pits of own batches taken in on the day, not bought, in one record at the day's end.
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", OliveAcquistate, Nocciolino) VALUES
 (1, 0, '2016-11-01', 0, 300), (2, 0, '2016-11-01', 0, 200), (3, 0, '2016-11-01', 1, 999), (4, 4, '2016-11-01', 0, 999);
