-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkM1
-- sansificio: no
-- A transfer: the row's categories, the origin of each tank, the destination's flags in both fields; one from a missing tank to a missing tank.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 2, 1, 0, 0, 0, 0), (7, 2, 0, 1, 0, 1, 0), (8, 2, 0, 1, 1, 0, 1), (9, 0, 0, 1, 0, 0, 0);
INSERT INTO TrasferimentoOlio (Data, Ora, CAUSALE, IDPosturaS, IDPosturaC, Quantita, Lotto, VecchioTipoOlio, NuovoTipoOlio) VALUES
('2016-11-01', '10:00:00', 'Trasferimento', 3, 7, 500, NULL, 2, 2), ('2016-11-01', '11:00:00', 'Trasferimento', 55, 66, 20, NULL, 1, 1);
