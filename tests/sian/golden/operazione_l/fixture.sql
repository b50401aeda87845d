-- periodo: 01/11/2016 01/11/2016
-- caselle: ChkL
-- sansificio: no
-- Own oil packaged from a DOP extra virgin tank and from a lampante tank, one batch code.
INSERT INTO Posture (ID, IDTipoOlio, IDOrigine, PSF, MF, BIO, CONFEZIONATO) VALUES (1, 2, 1, 1, 0, 1, 0), (4, 0, 0, 1, 0, 0, 0);
INSERT INTO "DDT Vendita Olio" (ID, NDDT, Data, Ora, IdClienteEsterno, CausaleScarico, LOTTO) VALUES (1, 601, '2016-11-01', '10:00:00', '-1', 'L', 'LOTTO-L1');
INSERT INTO DDTVenditaOlioPosture (IDDDT, IDPostura, Quantita, Lotto) VALUES (1, 1, 100, NULL), (1, 4, 250, NULL);
