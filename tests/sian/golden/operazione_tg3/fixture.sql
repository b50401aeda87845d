-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG3
-- sansificio: no
-- A third party's pomace to a pomace plant.
INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SANSIFICIO SUD', 6005);
INSERT INTO "Clienti Esterni" (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'CLIENTE CINQUE', 7005), (6, 'CLIENTE SEI', NULL);
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (5, 'ROSSI', 'MARIO', 9005);
INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, QuantitaAccertata, CTerzi) VALUES (47, '2016-11-01', '09:00:00', 'CS', 5, 4500, 1);
