-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG9
-- sansificio: no
-- A third party's pomace of other use: the customer's code, reported when empty or missing.
INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SANSIFICIO SUD', 6005);
INSERT INTO "Clienti Esterni" (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'CLIENTE CINQUE', 7005), (6, 'CLIENTE SEI', NULL);
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (5, 'ROSSI', 'MARIO', 9005);
INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, QuantitaAccertata, CTerzi) VALUES
 (50, '2016-11-01', '09:00:00', 'AU', 5, 650, 1), (51, '2016-11-01', '10:00:00', 'AU', 6, 350, 1), (52, '2016-11-01', '11:00:00', 'AU', 88, 50, 1);
