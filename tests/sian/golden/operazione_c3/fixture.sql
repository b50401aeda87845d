-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC0C3T5
-- sansificio: no
-- A C3 document with two rows into two bulk tanks, of a supplier without a service code.
INSERT INTO Fornitori (Codice, Cognome, Nome) VALUES (8, 'VERDI', 'ANNA');
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 0, 1, 1, 0, 0), (4, 1, 0, 0, 0, 0, 0);
INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, CONTOLAVORAZIONE) VALUES (1, 503, '2016-11-01', '09:00:00', 'C3', '8', 0);
INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta) VALUES (1, 1, 300), (1, 4, 200);
