#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <functional>

// Where the program lives and what day it is: the settable program folder, the replaceable
// clock and the Italian locale that every number and date is formatted with.
namespace Ambiente {

// The program folder, with no trailing separator (Installazione::cartellaProgrammaPer: the
// per-user data folder for a program run from its build folder, else the executable's folder
// when it can be written, else the per-user data folder). Tests set it to a temporary folder.
// Config.ini, Stampanti.ini, DatiStampa.db, Report/, tabulato.txt and Error.log live here.
QString cartellaProgramma();
void impostaCartellaProgramma(const QString &cartella);
// A file or folder name inside the program folder.
QString percorsoProgramma(const QString &nome);

// "Now" and "today" of the whole program; tests fix them.
QDateTime adesso();
QDate oggi();
void impostaOrologio(std::function<QDateTime()> orologio);
void ripristinaOrologio();

// The Italian locale (decimal comma, "." for thousands), never the machine's.
const QLocale &locale();

} // namespace Ambiente
