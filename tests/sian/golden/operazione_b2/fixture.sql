-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkB1B2
-- sansificio: no
-- An own lot into a tank of oil not classified.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (3, 3, 0, 0, 1, 0, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", OraMolitura, "Kg Olive", QualitaOliveID, IDPostura, "Kg Olio") VALUES
 (1, 0, '2016-10-31', '2016-11-01', '10:30:00', 1000, 1, 3, 140);
