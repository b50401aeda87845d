-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkS7
-- sansificio: no
-- Conversion to lampante from a packaged tank: litres and the batch code, no tank.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 2, 1, 0, 0, 0, 0), (7, 2, 0, 1, 0, 1, 0), (8, 2, 0, 1, 1, 0, 1), (9, 0, 0, 1, 0, 0, 0);
INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, Lotto, VecchioTipoOlio, NuovoTipoOlio) VALUES
('2016-11-01', '10:00:00', 'Conversione Olio in Lampante', 8, NULL, 100, 'LX', 2, 0);
