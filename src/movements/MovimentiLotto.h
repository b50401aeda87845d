#pragma once

#include "movements/RigheScarico.h"

#include "printing/DocumentoStampa.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

class ContestoLotto;
namespace db {
class Database;
}

// The rows that belong to one lot in its two side tables: the intake weighings
// (`Movimenti_Carico`) and the rows that took oil out of its custody (`Movimenti_Scarico`),
// with the intake receipt reprint and the immediate-withdrawal switch.
namespace MovimentiLotto {

struct Pesata
{
    qint64 rowid = 0;
    QVariant dataEntrata; // ISO date text
    QVariant nPesata;
    QVariant kgOlive;
    QVariant qualita; // 1 to 3
    QString tipoDoc;
    QVariant numeroDoc;
    QVariant dataDoc;
    QString fornitore;  // surname and name, empty when none or missing
    QVariant nRicevuta; // NRicevutaCaricoOlive
};

// The lot's weighings by entry date and weighing number, with their purchase document's seller.
QVector<Pesata> Pesate(db::Database &db, qint64 nMovimento);

// The quality class letter of a weighing: 1 "A", 2 "B", 3 "C", else empty.
QString LetteraQualita(const QVariant &qualita);

struct Scarico
{
    qint64 rowid = 0;
    QVariant dataScarico;
    QVariant nddt;
    QVariant olio;
    bool ritiroImmediato = false;
    QVariant documentoID;
};

// The lot's unloading rows in stored order.
QVector<Scarico> Scarichi(db::Database &db, qint64 nMovimento);

// The withdrawal document that unloading row `rowid` opens in the withdrawal archive (by its
// `ID`, or by number and date for a document stored before documents had one); nothing for a
// row of an oil purchase, a row without a document or a document no longer there.
std::optional<RigheScarico::Documento> DocumentoRitiro(db::Database &db, qint64 rowid);

// Switches the immediate-withdrawal flag of one row (one update); the new value.
bool InvertiRitiroImmediato(db::Database &db, qint64 rowid);

// The intake receipt of weighing `pesata` of lot `nMovimento`, its producer and province taken
// from the lot itself (whatever the desk shows) and the mill from the context.
DocumentoStampa RicevutaCarico(db::Database &db, const ContestoLotto &contesto, qint64 nMovimento,
                               const Pesata &pesata);

} // namespace MovimentiLotto
