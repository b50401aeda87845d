-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkSP
-- sansificio: no
-- A loss from a packaged tank, still in kilograms with the tank.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 2, 1, 0, 0, 0, 0), (7, 2, 0, 1, 0, 1, 0), (8, 2, 0, 1, 1, 0, 1), (9, 0, 0, 1, 0, 0, 0);
INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, Lotto, VecchioTipoOlio, NuovoTipoOlio) VALUES
('2016-11-01', '10:00:00', 'Perdite o cali di olio', 8, NULL, 12.5, NULL, 2, 2);
