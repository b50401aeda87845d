-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG3
-- sansificio: si
-- Pomace sold by the plant; its transport documents are not looked at.
INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SANSIFICIO SUD', 6005);
INSERT INTO "Clienti Esterni" (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'CLIENTE CINQUE', 7005), (6, 'CLIENTE SEI', NULL);
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (5, 'ROSSI', 'MARIO', 9005);
INSERT INTO DocVenditaOlive (Numero, Data, Ora, ClienteId, Quantita) VALUES (31, '2016-11-01', '10:00:00', 5, 15000), (32, '2016-11-01', '11:00:00', 9, 2000);
INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, QuantitaAccertata, CTerzi) VALUES (40, '2016-11-01', '10:00:00', 'CS', 5, 12000, 0);
