-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkC5
-- sansificio: no
-- Oil from other plants: a supplier with its plant (on account: still written), one without.
INSERT INTO Fornitori (Codice, Cognome, Nome, CodiceSoggettoSIAN, Stabilimento) VALUES (7, 'BIANCHI', 'LUCA', 4455, '99001'), (8, 'VERDI', 'ANNA', NULL, NULL);
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 0, 0, 0, 0, 0), (2, 2, 0, 0, 0, 0, 1);
INSERT INTO DocAcquistoOlioTerzi (ID, NDOC, Data, Ora, Causale, IDClienteEsterno, CONTOLAVORAZIONE) VALUES
 (1, 505, '2016-11-01', '08:00:00', 'C5', '7', 1), (2, 506, '2016-11-01', '08:30:00', 'C5', '8', 0);
INSERT INTO DocAcquistoOlioTerzi_Tab (IDDoc, IDPostura, Qta, Lotto) VALUES (1, 1, 400, NULL), (2, 2, 100, 'C5LOTTO');
