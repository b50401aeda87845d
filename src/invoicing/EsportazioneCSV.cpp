#include "invoicing/EsportazioneCSV.h"

#include "foundation/Win1252.h"
#include "foundation/db/Database.h"
#include "printing/CampiElenco.h"

#include <QSaveFile>

namespace EsportazioneCSV {

QString Campo(const QString &valore)
{
    const bool racchiudi = valore.contains(QLatin1Char(';')) || valore.contains(QLatin1Char('"')) ||
                           valore.contains(QLatin1Char('\n')) || valore.contains(QLatin1Char('\r'));
    if (!racchiudi)
        return valore;
    QString t = valore;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QByteArray Riga(const QStringList &valori)
{
    QString riga;
    for (const QString &v : valori) {
        riga += Campo(v);
        riga += QLatin1Char(';');
    }
    riga += QStringLiteral("\r\n");
    return Win1252::codifica(riga);
}

QString Scrivi(db::Database &db, const QString &sql, const QVariantList &valori,
               const QString &percorso)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    try {
        db::Statement righe = db.query(sql, valori);
        const std::vector<Elenchi::Genere> generi = Elenchi::GeneriCampi(righe);
        const int n = righe.columnCount();
        QStringList valoriRiga;
        valoriRiga.reserve(n);
        for (int c = 0; c < n; ++c)
            valoriRiga << righe.columnName(c);
        QByteArray buffer = Riga(valoriRiga);
        while (righe.next()) {
            valoriRiga.clear();
            for (int c = 0; c < n; ++c) {
                const QVariant v = righe.value(c);
                valoriRiga << Elenchi::TestoValore(v, Elenchi::GenereValore(generi, c, v));
            }
            buffer += Riga(valoriRiga);
            if (buffer.size() >= (1 << 16)) {
                if (file.write(buffer) != buffer.size()) {
                    file.cancelWriting();
                    return file.errorString();
                }
                buffer.clear();
            }
        }
        if (file.write(buffer) != buffer.size()) {
            file.cancelWriting();
            return file.errorString();
        }
    } catch (const std::exception &e) {
        file.cancelWriting();
        return QString::fromUtf8(e.what());
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QByteArray RigaSeparata(const QStringList &valori)
{
    QString riga;
    for (qsizetype i = 0; i < valori.size(); ++i) {
        if (i > 0)
            riga += QLatin1Char(';');
        riga += Campo(valori.at(i));
    }
    riga += QStringLiteral("\r\n");
    return Win1252::codifica(riga);
}

QString ScriviRighe(const QList<QStringList> &righe, const QString &percorso)
{
    QByteArray contenuto;
    for (const QStringList &r : righe)
        contenuto += RigaSeparata(r);
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(contenuto) != contenuto.size()) {
        file.cancelWriting();
        return file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace EsportazioneCSV
