-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS1
-- sansificio: no
-- A sale transport document drawing from a bulk and a packaged tank, and one to a customer
-- with a short VAT number: all S1.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001'), (22, 'MARIO PRIVATO', NULL, 7002, NULL), (23, 'DITTA CORTA', '12345', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 1, 0, 0, 1);
INSERT INTO "DDT Vendita Olio" (ID, NDDT, Data, Ora, IdClienteEsterno, CausaleScarico) VALUES
 (1, 402, '2016-11-01', '10:00:00', '21', 'CE'), (2, 403, '2016-11-01', '11:00:00', '23', 'CE');
INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita, Lotto) VALUES (1, 1, 100, NULL), (1, 2, 100, 'L-7'), (2, 1, 250, NULL);
