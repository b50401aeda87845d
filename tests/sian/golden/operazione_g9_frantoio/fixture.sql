-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG9
-- sansificio: no
-- The mill's pomace of other use with a confirmed weight: no subject, no document.
INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SANSIFICIO SUD', 6005);
INSERT INTO "Clienti Esterni" (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'CLIENTE CINQUE', 7005), (6, 'CLIENTE SEI', NULL);
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (5, 'ROSSI', 'MARIO', 9005);
INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, QuantitaAccertata, CTerzi) VALUES
 (48, '2016-11-01', '09:00:00', 'AU', 5, 700, 0), (49, '2016-11-01', '10:00:00', 'AU', 5, 0, 0);
