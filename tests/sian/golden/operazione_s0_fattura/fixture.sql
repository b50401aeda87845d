-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS1
-- sansificio: no
-- Immediate invoices to a customer with a short VAT number and to one with none: S0 with the
-- error line.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001'), (22, 'MARIO PRIVATO', NULL, 7002, NULL), (23, 'DITTA CORTA', '12345', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 1, 0, 0, 1);
INSERT INTO FattureVenditaOlio (ID, NFattura, Data, Ora, TipoDoc, IDClienteEsterno) VALUES
 (1, 311, '2016-11-01', '11:00:00', 'Fattura', '23'), (2, 312, '2016-11-01', '12:00:00', 'Ricevuta', '22');
INSERT INTO FattureVenditaOlio_Tab (IDFattura, IDPostura, Qta, Lotto, Immediata) VALUES (1, 1, 100, NULL, 'SI'), (2, 2, 100, 'R-1', 'SI');
