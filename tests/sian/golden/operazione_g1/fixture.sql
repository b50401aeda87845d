-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG1
-- sansificio: si
-- Two weighings of bought pomace, one of a supplier not found; a producer's weighing and one
-- not bought give nothing.
INSERT INTO Fornitori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (7, 'BIANCHI', 'LUCA', 4455);
INSERT INTO Movimenti_Carico (Nmovimento, CodProduttore, OliveAcquistate, "Data Entrata", OraEntrata, "Kg Olive", OliveAcquistate_CodiceFornitore, OliveAcquistate_NumeroDoc, OliveAcquistate_DataDoc) VALUES
 (1, 0, 1, '2016-11-01', '08:00:00', 12000, 7, 91, '2016-10-31'),
 (2, 0, 1, '2016-11-01', '09:00:00', 8000.5, 8, 92, '2016-11-01'),
 (3, 4, 1, '2016-11-01', '09:00:00', 500, 7, 93, '2016-11-01'),
 (4, 0, 0, '2016-11-01', '09:00:00', 500, 7, 94, '2016-11-01');
