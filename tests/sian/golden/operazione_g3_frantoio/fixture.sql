-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG3
-- sansificio: no
-- The mill's pomace transport documents with a confirmed weight, each addressee looked up by
-- the reason: a pomace plant, an outside customer, a producer; one without a confirmed weight
-- and one of other use give nothing.
INSERT INTO Sansifici (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'SANSIFICIO SUD', 6005);
INSERT INTO "Clienti Esterni" (Codice, RagioneS, CodiceSoggettoSIAN) VALUES (5, 'CLIENTE CINQUE', 7005), (6, 'CLIENTE SEI', NULL);
INSERT INTO Produttori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (5, 'ROSSI', 'MARIO', 9005);
INSERT INTO DDTScaricoSansa (NDDT, Data, Ora, CausaleScarico, IdSansificio, QuantitaAccertata, CTerzi) VALUES
 (41, '2016-11-01', '09:00:00', 'CS', 5, 12000, 0),
 (42, '2016-11-01', '10:00:00', 'CE', 5, 3000, 0),
 (43, '2016-11-01', '11:00:00', 'RP', 5, 900, 0),
 (44, '2016-11-01', '12:00:00', 'CS', 5, 0, 0),
 (45, '2016-11-01', '13:00:00', 'AU', 5, 700, 0),
 (46, '2016-11-01', '14:00:00', 'CE', 77, 100, 0);
