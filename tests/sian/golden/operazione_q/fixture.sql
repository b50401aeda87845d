-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkQ
-- sansificio: no
-- Sludge separated from a lampante tank and from an organic one.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 2, 1, 0, 0, 0, 0), (7, 2, 0, 1, 0, 1, 0), (8, 2, 0, 1, 1, 0, 1), (9, 0, 0, 1, 0, 0, 0);
INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, Lotto, VecchioTipoOlio, NuovoTipoOlio) VALUES
('2016-11-01', '10:00:00', 'Separazione Morchie', 9, NULL, 30, NULL, 0, 0), ('2016-11-01', '11:00:00', 'Separazione Morchie', 7, NULL, 8, NULL, 2, 2);
