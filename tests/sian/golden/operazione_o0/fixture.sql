-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkO0O1
-- sansificio: no
-- A not classified oil classified as extra virgin; a change with no quantity gives nothing.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 2, 1, 0, 0, 0, 0), (7, 2, 0, 1, 0, 1, 0), (8, 2, 0, 1, 1, 0, 1), (9, 0, 0, 1, 0, 0, 0);
INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, Lotto, VecchioTipoOlio, NuovoTipoOlio) VALUES
('2016-11-01', '10:00:00', 'Cambio Categoria', 7, NULL, 300, NULL, 3, 2), ('2016-11-01', '11:00:00', 'Cambio Categoria', 7, NULL, 0, NULL, 3, 2);
