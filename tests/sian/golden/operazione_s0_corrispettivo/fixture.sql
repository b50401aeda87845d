-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS0
-- sansificio: no
-- Takings: kilograms and the tank from a bulk tank, litres with the batch code from a packaged
-- one; a deferred row and a row whose header has no kind give nothing.
INSERT INTO "Clienti Esterni" (Codice, RagioneS, PIVA, CodiceSoggettoSIAN, Stabilimento) VALUES (21, 'OLEARIA SRL', '01234567891', 7001, '88001'), (22, 'MARIO PRIVATO', NULL, 7002, NULL), (23, 'DITTA CORTA', '12345', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 1, 0, 0, 1);
INSERT INTO FattureVenditaOlio (ID, NFattura, Data, Ora, TipoDoc, IDClienteEsterno) VALUES
 (1, 301, '2016-11-01', '18:00:00', 'Corrispettivo', '22'), (2, 302, '2016-11-01', '18:30:00', NULL, '22');
INSERT INTO FattureVenditaOlio_Tab (IDFattura, IDPostura, Qta, Lotto, Immediata) VALUES
 (1, 1, 5, 'B-01', 'SI'), (1, 2, 45.8, 'C-02', 'SI'), (1, 2, 9, 'C-03', 'NO'), (2, 1, 7, 'X', 'SI');
