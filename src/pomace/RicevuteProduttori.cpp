#include "pomace/RicevuteProduttori.h"

#include "foundation/ErroriDatabase.h"
#include "foundation/FUNZIONI.h"
#include "foundation/Formato.h"
#include "foundation/InfoFrantoio.h"
#include "foundation/Messaggi.h"
#include "foundation/Parametri.h"
#include "foundation/db/Database.h"
#include "foundation/db/DbError.h"
#include "foundation/numbering/Progressivi.h"
#include "invoicing/LettureFattura.h"
#include "invoicing/RicevuteFiscali.h"
#include "pomace/CessioneSansa.h"
#include "printing/ImpostazioniStampa.h"
#include "printing/StampaAutofattura.h"

#include <algorithm>
#include <cmath>

namespace RicevuteProduttori {

namespace {

const QString Tabella = QStringLiteral("RicevuteProduttori");

Progressivi::Serie serie(db::Database &db)
{
    return Progressivi::serieDocumento(db, Progressivi::Famiglia::RicevutaAcquisto, Tabella);
}

qint32 numeroPrimo(const Ingressi &in)
{
    return static_cast<qint32>(
        Formato::arrotonda(Formato::leggiNumero(in.ultimo.trimmed()).value_or(0), 0));
}

} // namespace

QString primoNumero(db::Database &db)
{
    return QString::number(Progressivi::proponi(
        db, Progressivi::Famiglia::RicevutaAcquisto,
        Progressivi::tabellaFamiglia(Progressivi::Famiglia::RicevutaAcquisto, Tabella)));
}

EsitoControllo controllo(const Ingressi &in, const ContestoParametri &p)
{
    auto rifiuta = [](const QString &testo, Campo campo) {
        return EsitoControllo{false, testo, campo};
    };
    const QString nonValida = QStringLiteral("Data non valida");
    if (!FUNZIONI::DataValida(in.dal))
        return rifiuta(nonValida, Campo::DataDal);
    if (!FUNZIONI::DataValida(in.al))
        return rifiuta(nonValida, Campo::DataAl);
    const qint64 dal = RicevuteFiscali::CodiceCampo(in.dalProduttore);
    const qint64 al = RicevuteFiscali::CodiceCampo(in.alProduttore);
    if (al != 0 && al < dal)
        return rifiuta(QStringLiteral("Errore produttore iniziale maggiore di quello finale"),
                       Campo::DalProduttore);
    if (!FUNZIONI::DataInCampagna(in.data, p))
        return rifiuta(nonValida, Campo::Data);
    const auto primo = Formato::leggiNumero(in.ultimo.trimmed());
    if (!primo || Formato::arrotonda(*primo, 0) < 1)
        return rifiuta(QStringLiteral("Il numero della prima ricevuta deve essere maggiore di 0"),
                       Campo::Ultimo);
    if (const QString fuori = Progressivi::controllaIntervallo(Formato::arrotonda(*primo, 0));
        !fuori.isEmpty())
        return rifiuta(fuori, Campo::Ultimo);
    for (const QString *prezzo : {&in.prezzoSansa, &in.prezzoMolenda})
        if (!prezzo->trimmed().isEmpty() && !Formato::leggiNumero(prezzo->trimmed()))
            return rifiuta(QStringLiteral("I prezzi devono essere numeri: correggerli."),
                           Campo::Prezzi);
    return {};
}

qint64 chili(double somma)
{
    return static_cast<qint64>(Formato::arrotonda(Formato::arrotonda(somma, 2), 0));
}

double prezzoUnitario(double prezzo, double aliquota)
{
    return prezzo + aliquota * prezzo / 100;
}

std::vector<Ricevuta> prepara(db::Database &db, const Ingressi &in, const ContestoParametri &p)
{
    const qint64 dal = RicevuteFiscali::CodiceCampo(in.dalProduttore);
    const qint64 al = RicevuteFiscali::CodiceCampo(in.alProduttore);
    // The occasional producers first, then each one's lots through IX_Movimenti_RicevuteProduttori,
    // which holds every field read here: the rows read are those producers' lots, whatever the
    // period, and never the lots' own rows. Left to itself the engine would
    // read every lot milled in the period (the whole season for a season's run) and look its
    // producer up, since it cannot know how few producers are occasional.
    QString sql = QStringLiteral(
        "SELECT p.Codice, p.Cognome, p.Nome, p.Indirizzo, p.Cap, p.Citta, p.ProvProduzione, "
        "p.CF, p.PIVA, m.NMovimento, m.Sansa, m.Molenda, m.\"Sansa Ritirata\", m.Pagamento FROM "
        "Produttori p CROSS JOIN Movimenti m ON m.ClienteID = p.Codice WHERE "
        "COALESCE(p.Occasionale, 0) <> 0 AND p.Codice <> 0 AND m.Stato IN ('MOLITO', "
        "'SCARICATO') AND m.\"Data Molitura\" >= ? AND m.\"Data Molitura\" < ? AND ");
    sql += CessioneSansa::condizioneDaPagare(QStringLiteral("m"));
    QVariantList par{Formato::leggiData(in.dal), Formato::leggiData(in.al).addDays(1)};
    if (dal != 0) {
        sql += QStringLiteral(" AND p.Codice >= ?");
        par << dal;
    }
    if (al != 0) {
        sql += QStringLiteral(" AND p.Codice <= ?");
        par << al;
    }
    sql += QStringLiteral(" ORDER BY p.Codice, m.NMovimento");

    // The print's conditions: a row only when its price text is not exactly "0".
    const bool conSansa = in.prezzoSansa != QLatin1String("0");
    const bool conOlio = in.prezzoMolenda != QLatin1String("0");
    const double prezzoSansa = prezzoUnitario(
        Formato::leggiNumero(in.prezzoSansa.trimmed()).value_or(0),
        LettureFattura::aliquota(p, QStringLiteral("Iva sansa normale")).value_or(0));
    const double prezzoOlio =
        prezzoUnitario(Formato::leggiNumero(in.prezzoMolenda.trimmed()).value_or(0),
                       LettureFattura::aliquota(p, QStringLiteral("IVA Olio")).value_or(0));
    const QDate data = Formato::leggiData(in.data);

    struct Lettura
    {
        Ricevuta r;
        double sansa = 0, olio = 0;
        std::vector<qint64> lottiSansa, lottiOlio;
    };
    std::vector<Lettura> letti;
    db::Statement st = db.query(sql, par);
    while (st.next()) {
        const qint64 codice = st.value(0).toLongLong();
        if (letti.empty() || letti.back().r.produttore != codice) {
            Lettura l;
            l.r.produttore = codice;
            l.r.denominazione = QString::number(codice) + QLatin1Char(' ') +
                                st.value(1).toString() + QLatin1Char(' ') + st.value(2).toString();
            l.r.indirizzo = st.value(3).toString();
            l.r.cap = st.value(4).toString();
            l.r.citta = st.value(5).toString();
            l.r.provProduzione = st.value(6).toString();
            l.r.cf = st.value(7).toString();
            l.r.piva = st.value(8).toString();
            l.r.data = data;
            letti.push_back(std::move(l));
        }
        Lettura &l = letti.back();
        const qint64 lotto = st.value(9).toLongLong();
        const double sansa = FUNZIONI::ValoreNumerico(st.value(10));
        const double molenda = FUNZIONI::ValoreNumerico(st.value(11));
        if (st.value(12).toString() == QLatin1String("NO") && sansa != 0) {
            l.sansa += sansa;
            l.lottiSansa.push_back(lotto);
        }
        if (st.value(13).toString() == QLatin1String("NATURA") && molenda != 0) {
            l.olio += molenda;
            l.lottiOlio.push_back(lotto);
        }
    }

    std::vector<Ricevuta> ricevute;
    qint32 numero = numeroPrimo(in);
    for (Lettura &l : letti) {
        const qint64 kgSansa = chili(l.sansa);
        const qint64 kgOlio = chili(l.olio);
        if (conSansa && kgSansa != 0) {
            l.r.sansa = Riga{kgSansa, in.descrizioneSansa, prezzoSansa};
            l.r.lotti = l.lottiSansa;
        }
        if (conOlio && kgOlio != 0) {
            l.r.olio = Riga{kgOlio, in.descrizioneMolenda, prezzoOlio};
            l.r.lotti.insert(l.r.lotti.end(), l.lottiOlio.begin(), l.lottiOlio.end());
        }
        if (!l.r.sansa && !l.r.olio)
            continue; // nothing to be paid: no receipt, no number
        std::sort(l.r.lotti.begin(), l.r.lotti.end());
        l.r.lotti.erase(std::unique(l.r.lotti.begin(), l.r.lotti.end()), l.r.lotti.end());
        l.r.numero = numero++;
        ricevute.push_back(std::move(l.r));
    }
    return ricevute;
}

DocumentoStampa documento(db::Database &db, const Ricevuta &r)
{
    const FatturaMolitura::Frantoio m = InfoFrantoio::leggi(db);
    DocumentoStampa d;
    d.Mittente_Riga1 = r.denominazione;
    d.Mittente_Riga2 = r.indirizzo;
    d.Mittente_Riga3 =
        r.cap + QStringLiteral(" - ") + r.citta + QLatin1Char(' ') + r.provProduzione;
    d.Mittente_Riga4 = r.cf;
    d.Mittente_Riga5 = r.piva;
    d.Destinatario_Riga1 = m.ragioneSociale;
    d.Destinatario_Riga2 = m.indirizzo;
    d.Destinatario_Riga3 = m.cap + QLatin1Char(' ') + m.sede + QLatin1Char(' ') + m.prov;
    d.Destinatario_Riga4 = m.cf;
    d.Destinatario_Riga5 = m.piva;
    d.NDOC = QString::number(r.numero);
    d.DataDoc = Formato::data(r.data);
    int i = 1;
    for (const auto *riga : {&r.sansa, &r.olio}) {
        if (*riga) {
            d.Quantita[i] = QString::number((*riga)->quantita);
            d.DESCRIZIONE[i] = (*riga)->descrizione;
            d.PrezzoU[i] = Formato::testoNumero((*riga)->prezzo);
            d.Aliquota[i] = QStringLiteral("0");
        }
        ++i;
    }
    return d;
}

QStringList memorizza(db::Database &db, std::vector<Ricevuta> &ricevute)
{
    QStringList non;
    db::Transaction tx(db, db::Database::TransactionMode::Immediate);
    std::vector<Progressivi::Documento> documenti;
    for (const Ricevuta &r : ricevute)
        documenti.push_back({r.data, r.numero, false, true});
    const QString pagato =
        QStringLiteral("un suo lotto è stato pagato nel frattempo da un'altra postazione");
    const auto esiti = Progressivi::memorizzaLotto(
        db, serie(db), documenti,
        [&](std::size_t i) {
            for (qint64 lotto : ricevute[i].lotti)
                if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Movimenti WHERE NMovimento = "
                                             "? AND ") +
                                  CessioneSansa::condizioneDaPagare(),
                              {lotto})
                        .toLongLong() != 1)
                    return pagato;
            return QString();
        },
        [&](std::size_t i, qint32 numero) {
            const Ricevuta &r = ricevute[i];
            const qint64 id =
                db.scalar(QStringLiteral("SELECT MAX(IFNULL((SELECT MAX(ID) FROM "
                                         "RicevuteProduttori), 0), IFNULL((SELECT "
                                         "MAX(IDRICEVUTAPRODUTTORE) FROM Movimenti), 0)) + 1"))
                    .toLongLong();
            auto v = [](const std::optional<Riga> &riga) {
                return riga ? QVariantList{riga->quantita, riga->descrizione, riga->prezzo,
                                           QStringLiteral("0")}
                            : QVariantList{QVariant(), QVariant(), QVariant(), QVariant()};
            };
            QVariantList par{id, numero, r.data, r.produttore};
            par << v(r.sansa) << v(r.olio);
            db.execute(QStringLiteral("INSERT INTO RicevuteProduttori (ID, NRicevuta, Data, "
                                      "CodProduttore, Quantita1, Descrizione1, Prezzo1, "
                                      "Aliquota1, Quantita2, Descrizione2, Prezzo2, Aliquota2) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       par);
            for (qint64 lotto : r.lotti)
                db.execute(QStringLiteral("UPDATE Movimenti SET IDRICEVUTAPRODUTTORE = ? WHERE "
                                          "NMovimento = ?"),
                           {id, lotto});
        });
    for (std::size_t i = 0; i < esiti.size(); ++i)
        if (!esiti[i].memorizzato())
            non << QStringLiteral("Ricevuta n. %1 di %2: %3")
                       .arg(ricevute[i].numero)
                       .arg(ricevute[i].denominazione.trimmed(),
                            esiti[i].stato == Progressivi::Esito::Stato::Escluso
                                ? esiti[i].motivo
                                : esiti[i].messaggio());
    tx.commit();
    return non;
}

Risultato esegui(db::Database &db, const Ingressi &in, const ContestoParametri &p,
                 Messaggi &messaggi, const Osservatore &o)
{
    Risultato ris;
    const EsitoControllo c = controllo(in, p);
    if (!c.ok) {
        messaggi.avviso(c.messaggio);
        ris.campo = c.campo;
        return ris;
    }
    std::vector<Ricevuta> ricevute = prepara(db, in, p);
    if (ricevute.empty()) {
        messaggi.avviso(QStringLiteral("Nessuna ricevuta da stampare"));
        ris.fine = Fine::NessunaStampata;
        return ris;
    }
    // Every number of the run free and the date not before the series' last, before printing.
    const Progressivi::Serie s = serie(db);
    const QDate data = Formato::leggiData(in.data);
    if (const QDate ultima = Progressivi::dataUltimoDocumento(db, s, data);
        ultima.isValid() && data < ultima) {
        messaggi.avviso(Progressivi::messaggioDataAnteriore(ultima));
        ris.campo = Campo::Data;
        return ris;
    }
    if (const QString fuori =
            Progressivi::controllaIntervallo(numeroPrimo(in), qint64(ricevute.size()));
        !fuori.isEmpty()) {
        messaggi.avviso(fuori);
        ris.campo = Campo::Ultimo;
        return ris;
    }
    for (const Ricevuta &r : ricevute)
        if (const auto chi = Progressivi::documentoConNumero(db, s, data, r.numero)) {
            messaggi.avviso(QStringLiteral("Il numero %1 è già usato (%2 del %3): indicare un "
                                           "altro numero di inizio.")
                                .arg(r.numero)
                                .arg(chi->descrizione, Formato::data(chi->data)));
            ris.campo = Campo::Ultimo;
            return ris;
        }

    if (!CorsaStampa::stampaTutti(
            int(ricevute.size()), o, messaggi,
            QStringLiteral("Annullare l'operazione di stampa delle ricevute?"), [&](int i) {
                DocumentoStampa d = documento(db, ricevute[std::size_t(i)]);
                if (!(o.stampa ? o.stampa(d, in.stampaNumero)
                               : Stampa::StampaRicevutaProduttore(
                                     d, in.stampaNumero, Stampa::ImpostaStampa(CodiceStampa))))
                    return false;
                ++ris.stampate;
                return true;
            })) {
        ris.fine = Fine::Annullata;
        return ris;
    }
    ris.fine =
        CorsaStampa::confermaEMemorizza(
            messaggi,
            QStringLiteral("Le ricevute sono state inviate alla stampa, salvare in archivio? "),
            [&] { return memorizza(db, ricevute); },
            QStringLiteral("Le ricevute stampate non sono state salvate e i lotti restano "
                           "da pagare"),
            QStringLiteral("RicevuteProduttori"),
            QStringLiteral("Ricevute stampate e non salvate, i cui lotti restano da "
                           "pagare:\n"),
            ris.nonMemorizzate)
            ? Fine::Memorizzata
            : Fine::NonConfermata;
    return ris;
}

} // namespace RicevuteProduttori
