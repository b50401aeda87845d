-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC0C3T5
-- sansificio: no
-- A T5 document into a bulk tank and into a packaged one, which is reported and still
-- written packaged.
INSERT INTO Fornitori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (7, 'BIANCHI', 'LUCA', 4455);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 0, 0, 0, 0, 0), (2, 2, 0, 0, 0, 0, 1);
INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, CONTOLAVORAZIONE) VALUES (1, 504, '2016-11-01', '10:00:00', 'T5', '7', 0);
INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta, Lotto) VALUES (1, 1, 150, NULL), (1, 2, 91.6, 'T5LOTTO');
