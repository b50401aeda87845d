/*
 * Builds a small, fixed milling season in a test archive, so that a test starts from known lots,
 * tanks and lines. The constructor empties the tables it fills, writes the line, oil category and
 * tank rows, adds four lots through lotto() and then sets the parameters, the working date and the
 * clock. milling() returns a filled form for one of those lots, while campo() and conta() read
 * results back from the same database. The clock and the globals outlive the fixture, so the
 * destructor puts them back.
 */
#include "ArchivioMolitura.h"

#include "foundation/Ambiente.h"
#include "foundation/Globali.h"
#include "milling/AperturaMolitura.h"

ArchivioMolitura::ArchivioMolitura()
{
    db = db::Database::open(archivio.archivioCampagna());
    for (const char *t : {"Movimenti", "Movimenti_Carico", "Posture", "ContaKW", "CategorieOlio",
                          "DDTScaricoAcqueReflue"})
        db->execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    db->execute(QStringLiteral(
        "INSERT INTO ContaKW (TIPO1, TIPOLINEA1, Potenzialita1, ConsumoMin1, ConsumoMax1, Plus1, "
        "ResaSansa1, ResaNocciolino1, ConsumoLTQL1, TIPO2, TIPOLINEA2, Potenzialita2, "
        "ConsumoMin2, ConsumoMax2, Plus2) VALUES ('CONTINUO', 'ELETTRICA', 5000, 0.02, 0.06, 12, "
        "50, '10', 0.85, 'FREDDO', 'GASOLIO', 800, 0.1, 0.2, 20)"));
    // The identifiers are written explicitly because the tanks below refer to them: IDTipoOlio 1
    // and 2 are the first two categories here, and no tank holds category 8.
    db->execute(QStringLiteral("INSERT INTO CategorieOlio (Id, Descrizione, Frantoio, Sansificio) "
                               "VALUES (1, 'EXTRAVERGINE', 1, 0), (2, 'VERGINE', 1, 0), "
                               "(8, 'SANSA', 0, 1)"));
    db->execute(QStringLiteral("INSERT INTO Posture (ID, Descrizione, Capacita, IDTipoOlio, MF, "
                               "PSF, BIO) VALUES (1, 'UNO', 10000, 1, 0, 0, 0), "
                               "(2, 'DUE', 10000, 1, 1, 0, 0), (3, 'TRE', 10000, 2, 0, 0, 0)"));
    // The lot numbers come from the database and are kept in members, so tests need not assume
    // them. The tables must be emptied before this point, or these rows would go too.
    lotto1 = lotto(12, 1000, 12);
    lotto15 = lotto(15, 300, 12);
    lotto18 = lotto(18, 200, 12);
    lotto40 = lotto(40, 500, 30);
    // Load first, then override: the values set below must replace those read from the archive.
    parametri.carica(*db);
    parametri.imposta(QStringLiteral("CampagnaOlearia"), QStringLiteral("2024/2025"));
    parametri.imposta(QStringLiteral("NContaKW"), 2);
    parametri.imposta(QStringLiteral("MolituraCumulativa"), true);
    parametri.imposta(QStringLiteral("ControlloAcqueReflue"), QStringLiteral("NO"));
    GLOBALI::stato().DataLavoro = QDate(2024, 11, 15);
    Ambiente::impostaOrologio([] { return QDateTime(QDate(2024, 11, 15), QTime(10, 0)); });
}

ArchivioMolitura::~ArchivioMolitura()
{
    Ambiente::ripristinaOrologio();
    GLOBALI::reimposta();
}

qint64 ArchivioMolitura::lotto(double nPesata, double kg, qint64 produttore)
{
    db->execute(QStringLiteral("INSERT INTO Movimenti (ClienteID, \"Numero Pesata\", "
                               "\"Data Entrata\", \"Kg Olive\", TipoOlive, Stato, ModelloF) "
                               "VALUES (?, ?, '2024-11-15', ?, 0, 'CARICATO', 'NESSUNO')"),
                {produttore, nPesata, kg});
    // Read before the next insert, which would replace the last row id with that of the weighing.
    // The weighing row needs this number to point to its lot.
    const qint64 n = db->lastInsertRowId();
    db->execute(QStringLiteral("INSERT INTO Movimenti_Carico (Nmovimento, NPesata, "
                               "CodProduttore, \"Data Entrata\", \"Kg Olive\", Molisci, Molito) "
                               "VALUES (?, ?, ?, '2024-11-15', ?, 0, 0)"),
                {n, nPesata, produttore, kg});
    return n;
}

QList<Molitura::Pesata> ArchivioMolitura::pesate(qint64 produttore, qint64 n)
{
    return AperturaMolitura::Pesate(*db, produttore, n);
}

Molitura::Dati ArchivioMolitura::milling()
{
    // The figures agree with each other: 150 kg of oil from 1000 kg of olives is 15%, and a
    // consumption of 50 over 1000 kg is 0,05. A test that changes one may have to change its
    // partner.
    Molitura::Dati d;
    d.nMovimento = lotto1;
    d.clienteID = 12;
    d.kgOlive = QStringLiteral("1000");
    d.dataMolitura = QStringLiteral("15/11/2024");
    d.resa = QStringLiteral("15,00");
    d.olio = QStringLiteral("150");
    d.sansa = QStringLiteral("500");
    d.nocciolino = QStringLiteral("100");
    d.gasolio = QStringLiteral("8,5");
    d.acidita = QStringLiteral("0,3");
    d.kwKg = QStringLiteral("0,05");
    d.totConsumo = QStringLiteral("50");
    d.molenda = QStringLiteral("0");
    d.acqueReflue = QStringLiteral("2,5");
    d.plus = QStringLiteral("1,2");
    d.pagamento = QStringLiteral("DENARO");
    d.sansaRitirata = QStringLiteral("NO");
    d.molituraFreddo = QStringLiteral("NO");
    d.psf = QStringLiteral("NO");
    d.bio = QStringLiteral("NO");
    d.ora = QStringLiteral("09:30");
    d.temperatura = QStringLiteral("27");
    d.tipoOlio = 1;
    d.tipoOlioDesc = QStringLiteral("EXTRAVERGINE");
    d.linea.lettera = QStringLiteral("A");
    d.linea.numeroLinea = QStringLiteral("1");
    d.linea.tipoMolitura = QStringLiteral("CONTINUO");
    d.linea.lineaGasolio = 0;
    d.linea.capacita = 5000;
    d.pesate = pesate(12, lotto1);
    return d;
}

QVariant ArchivioMolitura::campo(qint64 n, const char *nome)
{
    return db->scalar(QStringLiteral("SELECT \"%1\" FROM Movimenti WHERE NMovimento = ?")
                          .arg(QLatin1String(nome)),
                      {n});
}

int ArchivioMolitura::conta(const QString &sql, const QVariantList &p)
{
    return db->scalar(sql, p).toInt();
}
