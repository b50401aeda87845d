-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkB1B2
-- sansificio: no
-- An own lot into a DOP extra virgin tank with its flags, and one into a missing tank.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 1, 0, 1, 0);
INSERT INTO Movimenti (NMovimento, ClienteID, "Data Entrata", "Data Molitura", OraMolitura, "Kg Olive", QualitaOliveID, IDPostura, "Kg Olio") VALUES
 (1, 0, '2016-10-31', '2016-11-01', '10:30:00', 1000, 1, 1, 152.4),
 (2, 0, '2016-10-31', '2016-11-01', '09:15:00', 400, 1, 9, 61);
