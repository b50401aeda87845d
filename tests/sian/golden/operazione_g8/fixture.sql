-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkG8
-- sansificio: si
-- Own batches processed: into a crude pomace oil tank, and into a missing tank.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (8, 8, 0, 0, 0, 1, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", OraMolitura, "Kg Olive", "Kg Olio", IDPostura) VALUES
 (1, 0, '2016-10-30', '2016-11-01', '15:00:00', 20000, 450.5, 8), (2, 0, '2016-10-30', '2016-11-01', '16:00:00', 10000, 200, NULL);
