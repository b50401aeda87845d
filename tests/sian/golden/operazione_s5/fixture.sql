-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS5
-- sansificio: no
-- A document of reason "S5" drawing from a bulk and a packaged tank, one to a customer
-- without plant or service code.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001'), (22, 'MARIO PRIVATO', NULL, 7002, NULL), (23, 'DITTA CORTA', '12345', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 1, 0, 0, 1);
INSERT INTO "DDT Vendita Olio" (ID, NDDT, Data, Ora, IdClienteEsterno, CausaleScarico) VALUES
 (1, 501, '2016-11-01', '10:00:00', '21', 'S5'), (2, 502, '2016-11-01', '11:00:00', '23', 'S5');
INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita, Lotto) VALUES (1, 1, 100, NULL), (1, 2, 100, 'L-9'), (2, 1, 40, 'L-10');
