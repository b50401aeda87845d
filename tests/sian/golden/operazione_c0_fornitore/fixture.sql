-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC0C3T5
-- sansificio: no
-- A supplier's C0 purchase into a bulk DOP tank and into a packaged tank; a document on
-- account gives nothing.
INSERT INTO Fornitori (Codice, Cognome, Nome, CodiceSoggettoSIAN) VALUES (7, 'BIANCHI', 'LUCA', 4455);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 0, 0, 1, 0), (2, 2, 0, 0, 0, 0, 1);
INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, CONTOLAVORAZIONE) VALUES
 (1, 501, '2016-11-01', '11:00:00', 'C0', '7', 0),
 (2, 502, '2016-11-01', '12:00:00', 'C0', '7', 1);
INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta, Lotto) VALUES
 (1, 1, 250.5, NULL), (1, 2, 100, 'L2016-11'), (2, 1, 80, NULL);
