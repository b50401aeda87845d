-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS1
-- sansificio: no
-- An immediate invoice to a customer with an 11-character VAT number; its deferred row gives
-- nothing.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001'), (22, 'MARIO PRIVATO', NULL, 7002, NULL), (23, 'DITTA CORTA', '12345', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 1, 0, 0, 1);
INSERT INTO FattureVenditaOlio (ID, NFattura, Data, Ora, TipoDoc, IDClienteEsterno) VALUES (1, 313, '2016-11-01', '09:00:00', 'Fattura', '21');
INSERT INTO FattureVenditaOlio_Tab (IDFattura, IDPostura, Qta, Lotto, Immediata) VALUES (1, 1, 180.5, NULL, 'SI'), (1, 1, 50, NULL, 'NO');
