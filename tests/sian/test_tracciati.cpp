// The three file layouts: the encodings field by field, the validator's refusals naming their
// field, and whole files byte for byte against golden files.
#include "support/CartellaProva.h"
#include "support/Golden.h"

#include "foundation/Win1252.h"
#include "foundation/db/ValoreColonna.h"
#include "sian/FileSian.h"
#include "sian/TracciatiSian.h"

#include <QDate>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace TracciatiSian;

// The slots follow the list given by colonne, not the fields of the file: a date and its time are
// two columns that share one field. They start as invalid variants, which stand for Null.
Riga rigaVuota(Tracciato t)
{
    return Riga(static_cast<std::size_t>(colonne(t).size()));
}

// The name must be a column of that layout, because the index found for it is cast and used
// without a check. Setting the same column twice keeps the later value, which lets a test start
// from a good row and overwrite one value.
void metti(Tracciato t, Riga &r, const char *colonna, const QVariant &v)
{
    r[static_cast<std::size_t>(indice(t, QString::fromLatin1(colonna)))] = v;
}

// An operation with the fields every line needs.
Riga operazione()
{
    // Tests change a column of this row and then expect either no problem or exactly one, so the
    // values set here must stay acceptable to the validator: a second bad value would upset the
    // count. The golden file of the empty operation is also written from this row as it stands, so
    // a change here alters the bytes expected there.
    Riga r = rigaVuota(Tracciato::Operazioni);
    const auto m = [&](const char *c, const QVariant &v) {
        metti(Tracciato::Operazioni, r, c, v);
    };
    m("cuaa_impresa", "01234567890");
    m("id_stabilimento_deposito", "12345");
    m("numero_operazione", 12);
    m("data_operazione", QDate(2016, 11, 2));
    m("codice_operazione", "A1");
    m("tipo_record", "I");
    m("invia", true);
    return r;
}

// A row as the staging table gives it back (a date as its "yyyy-MM-dd" text, a whole number as
// a 64-bit one) and its values as read without variants.
struct RigaLetta
{
    // Holds the same values as valori, after the conversion to the types the staging table gives
    // back, so that the encoder and the direct layout can be compared on equal input.
    Riga riga;
    std::vector<QByteArray> testi; // the texts' UTF-8 bytes, which the values read point into
    std::vector<db::ValoreColonna> valori;
};

RigaLetta letta(const Riga &r)
{
    using Tipo = db::ValoreColonna::Tipo;
    // The three lists get their full size at once and are then filled by index. Nothing is
    // appended later, so no element moves while a value already points into the bytes of testi.
    RigaLetta l{r, std::vector<QByteArray>(r.size()), std::vector<db::ValoreColonna>(r.size())};
    for (std::size_t i = 0; i < r.size(); ++i) {
        QVariant &v = l.riga[i];
        // The variant is rewritten in place before its type is looked at again below. QDate(2016,
        // 11, 2) becomes the text "2016-11-02", an invalid QDate becomes an empty text rather than
        // Null, and true becomes the 64-bit number 1.
        if (v.typeId() == QMetaType::QDate)
            v = v.toDate().toString(Qt::ISODate);
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Bool)
            v = QVariant::fromValue(v.toLongLong());
        db::ValoreColonna &c = l.valori[i];
        // Tests the type left by the conversion above, so int and bool values arrive here as
        // LongLong. An invalid variant matches none of the branches and leaves the value as it was
        // constructed, which is how Null is passed on.
        if (v.typeId() == QMetaType::LongLong) {
            c.tipo = Tipo::Intero;
            c.intero = v.toLongLong();
        } else if (v.typeId() == QMetaType::Double) {
            c.tipo = Tipo::Reale;
            c.reale = v.toDouble();
        } else if (v.typeId() == QMetaType::QString) {
            // The bytes are stored in the row's own list first and the value is set from there.
            // Pointing at the temporary returned by toUtf8 would leave the value dangling once the
            // statement ends.
            l.testi[i] = v.toString().toUtf8();
            c.tipo = Tipo::Testo;
            c.testo = l.testi[i];
        }
    }
    return l;
}

// The row as read, laid out straight from its values: when that is done the line is the
// encoder's, byte for byte, and the validator accepts the row; when not, nothing is appended.
// Whether it was done.
bool lineaDiretta(Tracciato t, const Riga &r)
{
    // Must stay in scope until the layout call has returned, since the values handed over refer to
    // texts that this object owns.
    const RigaLetta l = letta(r);
    // The text already in the buffer stands for earlier lines. It shows that a row laid out
    // straight is added after them, and that a row given up halfway leaves no partial bytes
    // behind.
    QByteArray linea("prima;");
    const bool diretta = aggiungiRigaLetta(linea, t, l.valori.data());
    if (diretta) {
        // The expected line comes from the converted row and not from the original, so both roads
        // start from the same values. The conversion to Windows-1252 is applied to the expected
        // text because the direct road writes bytes.
        EXPECT_EQ(linea, "prima;" + Win1252::codifica(riga(t, l.riga)));
        EXPECT_TRUE(valida(t, l.riga).empty());
    } else {
        EXPECT_EQ(linea, QByteArray("prima;"));
    }
    return diretta;
}

QString campoDi(const Riga &r, const char *colonna)
{
    const auto &cs = campi(Tracciato::Operazioni);
    const int i = indice(Tracciato::Operazioni, QString::fromLatin1(colonna));
    for (int n = 0; n < static_cast<int>(cs.size()); ++n)
        if (cs[static_cast<std::size_t>(n)].colonna == i)
            return codificaCampo(Tracciato::Operazioni, r, n);
    return QStringLiteral("<none>");
}

TEST(TracciatiSian, LunghezzeESeparatori)
{
    EXPECT_EQ(campi(Tracciato::Operazioni).size(), 49u);
    EXPECT_EQ(campi(Tracciato::Posture).size(), 17u);
    EXPECT_EQ(campi(Tracciato::Anagrafiche).size(), 9u);
    // The length includes the separator that closes each field, the last one too: in the
    // operations file the final field is the single character at 876 and its separator is at 877.
    EXPECT_EQ(lunghezzaRiga(Tracciato::Operazioni), 877);
    EXPECT_EQ(lunghezzaRiga(Tracciato::Posture), 201);
    EXPECT_EQ(lunghezzaRiga(Tracciato::Anagrafiche), 361);
    // The separators where the layouts put them.
    const QString op = riga(Tracciato::Operazioni, operazione());
    // Positions count from 1, as in the validator's messages, hence the -1 on access. They can be
    // checked against the widths: the notes start at 456 and take 300 characters, so their
    // separator is at 756; the one-character flag at 757 is then closed at 758.
    for (int pos : {17, 28, 39, 48, 59, 68, 79, 90, 101, 115, 455, 756, 757 + 1, 796, 814, 877})
        EXPECT_EQ(op.at(pos - 1), QLatin1Char(';')) << pos;
}

// The operations file's encodings, one case per field kind.
TEST(TracciatiSian, CodificheDelleOperazioni)
{
    struct Caso
    {
        const char *colonna;
        QVariant valore;
        const char *atteso;
    };
    // Numbers are filled with zeros on the left and texts with blanks on the right. A quantity
    // takes 13 digits, the last three being thousandths with no decimal point: 1234.5 becomes
    // 1234500 thousandths, written 0000001234500. A missing number gives zeros and a missing date
    // gives eight blanks.
    const Caso casi[] = {
        {"numero_operazione", 12, "0000000012"},
        {"codice_operazione", "A1", "A1        "},
        {"carico_olive_giornaliero", 0.5, "0000000000500"},
        {"carico_olive_giornaliero", 1234.5, "0000001234500"},
        {"carico_olive_giornaliero", QVariant(), "0000000000000"},
        {"carico_olive_giornaliero", 0.0005, "0000000000001"}, // half away from zero
        {"carico_sansa", "12,5", "0000000012500"},
        {"categoria_olio_fo", QVariant(), "00"},
        {"annata", QVariant(), "0000"},
        {"capacita_confezione", QVariant(), "0000000000000"},
        {"data_doc", QDate(2014, 11, 5), "05112014"},
        {"data_doc", "2014-11-05", "05112014"},
        {"data_doc", QVariant(), "        "},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.colonna) + " = " + c.valore.toString().toStdString());
        // A fresh row for each case keeps one case's value from reaching the next.
        Riga r = operazione();
        metti(Tracciato::Operazioni, r, c.colonna, c.valore);
        EXPECT_EQ(campoDi(r, c.colonna), QString::fromLatin1(c.atteso));
        EXPECT_TRUE(valida(Tracciato::Operazioni, r).empty());
    }
    // Date and time: both given, or 17 blanks.
    Riga r = operazione();
    // A date without its time is not an error for the encoder, which just leaves the field blank;
    // the refusal comes from the validator, as the cases with "data e ora non valide" show. With
    // both given, the 17 characters are 8 for the date, a hyphen and 8 for the time.
    metti(Tracciato::Operazioni, r, "data_raccolta_olive", "2014-11-05");
    EXPECT_EQ(campoDi(r, "data_raccolta_olive"), QString(17, QLatin1Char(' ')));
    metti(Tracciato::Operazioni, r, "ora_raccolta_olive", "08:30:00");
    EXPECT_EQ(campoDi(r, "data_raccolta_olive"), QStringLiteral("05112014-08:30:00"));
}

// The line of a row is its fields' encodings one after the other, whatever the values, and
// the validator accepts or refuses each value as it is: plain dates and quantities, dates read
// back as text, values at the edge of their width and empty fields.
TEST(TracciatiSian, LaRigaEIlValidatoreSuOgniValore)
{
    struct Caso
    {
        const char *colonna;
        QVariant valore;
        const char *motivo; // empty: accepted
    };
    // The quantity limits apply after rounding to thousandths. 9999999999.9994 rounds to
    // 9999999999999, which has 13 digits and fits, while 9999999999.9996 rounds to 10000000000000,
    // which has 14 and is refused. Minus zero is not negative. Text is judged by what Windows-1252
    // can hold, so the euro sign passes and the emoji does not.
    const Caso casi[] = {
        {"data_doc", QDate(2014, 11, 5), ""},
        {"data_doc", "2014-11-05", ""},
        {"data_doc", "2014-11-05 00:00:00", ""},
        {"data_doc", QDate(999, 1, 1), ""},
        {"data_doc", "2014-02-30", "non è una data"},
        {"data_doc", "2014-1-05", "non è una data"},
        {"data_doc", "05/11/2014", ""},
        {"data_doc", QDate(), ""},
        {"data_doc", "", ""},
        {"carico_olio_sfuso", 12.0, ""},
        {"carico_olio_sfuso", 12.5, ""},
        {"carico_olio_sfuso", 0.0, ""},
        {"carico_olio_sfuso", -0.0, ""},
        {"carico_olio_sfuso", QVariant::fromValue(qlonglong(7)), ""},
        {"carico_olio_sfuso", 999999999.0, ""},
        {"carico_olio_sfuso", 1e9, ""},
        {"carico_olio_sfuso", 9999999999.9994, ""},
        {"carico_olio_sfuso", 9999999999.9996, "più lungo"},
        {"carico_olio_sfuso", 1e12, "più lungo"},
        {"carico_olio_sfuso", -3.0, "negativa"},
        {"carico_olio_sfuso", "7,25", ""},
        {"numero_operazione", QVariant::fromValue(qlonglong(-5)), "cifre"},
        {"numero_operazione", QVariant::fromValue(qlonglong(12345678901)), "più lungo"},
        {"numero_operazione", "", ""},
        {"categoria_olio", "4", ""},
        {"categoria_olio", "4 ", "cifre"},
        {"lotto", "L 24/1", ""},
        {"lotto", QString(21, QLatin1Char('L')), "più lungo"},
        {"lotto", QStringLiteral("perché"), ""},
        {"lotto", QStringLiteral("OLIO € 5"), ""},
        {"lotto", QStringLiteral("L \U0001F600"), "non può contenere"},
        {"codice_operazione", QStringLiteral("À1"), "sconosciuto"},
        {"carico_olio_sfuso", QVariant::fromValue(qlonglong(123456789)), ""},
        {"cuaa_impresa", QVariant(), "obbligatorio"},
        {"codice_operazione", QVariant(), "sconosciuto"},
        {"tipo_record", QVariant(), "\"I\""},
        {"flag_bio", QVariant(), ""},
        {"ora_raccolta_olive", "08:30:00", "data e ora non valide"},
        {"data_molitura_olive", QDate(2014, 11, 5), "data e ora non valide"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.colonna) + " = " + c.valore.toString().toStdString());
        Riga r = operazione();
        metti(Tracciato::Operazioni, r, c.colonna, c.valore);
        QString attesa;
        // The expected line is built for refused values as well: encoding does not depend on the
        // validator's verdict, so whoever writes a file has to call the validator separately.
        for (int n = 0; n < static_cast<int>(campi(Tracciato::Operazioni).size()); ++n)
            attesa += codificaCampo(Tracciato::Operazioni, r, n) + QLatin1Char(';');
        EXPECT_EQ(riga(Tracciato::Operazioni, r), attesa);
        // Laid out straight in the file's bytes, the same line.
        QByteArray codificata("prima;");
        aggiungiRiga(codificata, Tracciato::Operazioni, r);
        EXPECT_EQ(codificata, "prima;" + Win1252::codifica(attesa));
        // Read back from the staging table, the same line or the general road.
        lineaDiretta(Tracciato::Operazioni, r);
        const auto problemi = valida(Tracciato::Operazioni, r);
        if (*c.motivo == 0) {
            EXPECT_TRUE(problemi.empty())
                << (problemi.empty() ? std::string() : descrivi(problemi[0]).toStdString());
            continue;
        }
        // Fatal on purpose of the next lines, which read the first element: with an empty list
        // they would go out of bounds. On failure the whole test ends here and the remaining cases
        // are not run.
        ASSERT_EQ(problemi.size(), 1u);
        EXPECT_TRUE(descrivi(problemi[0]).contains(QString::fromUtf8(c.motivo)))
            << descrivi(problemi[0]).toStdString();
    }
}

// Every refusal names its field and its position; the rest of the row is good.
TEST(TracciatiSian, IlValidatoreRifiutaENominaIlCampo)
{
    // Field number and position both count from 1, and the position is that of the field's first
    // character. Field 5 of an operation starts at 49, just after the separator at 48. The reason
    // is a fragment looked for in the message, not the full message.
    struct Caso
    {
        Tracciato tracciato;
        const char *colonna;
        QVariant valore;
        int campo;
        int posizione;
        const char *motivo;
    };
    const Caso casi[] = {
        {Tracciato::Operazioni, "numero_doc", "12;3", 5, 49, "\";\""},
        {Tracciato::Operazioni, "lotto", "L1\nL2", 28, 435, "controllo"},
        {Tracciato::Operazioni, "note", QStringLiteral("prova \u20AC \u0141"), 29, 456, "\u0141"},
        {Tracciato::Operazioni, "carico_olive_giornaliero", -12.5, 10, 102, "negativa"},
        {Tracciato::Operazioni, "scarico_olive", "dodici", 11, 116, "non è un numero"},
        {Tracciato::Operazioni, "data_doc", "31/02/2016", 6, 60, "non è una data"},
        {Tracciato::Operazioni, "codice_operazione", "ZZ", 7, 69, "sconosciuto"},
        {Tracciato::Operazioni, "flag_bio", "S", 35, 767, "\"X\""},
        {Tracciato::Operazioni, "origine_macroarea", "2", 17, 169, "\"13\""},
        {Tracciato::Operazioni, "cuaa_impresa", "01234567890123456", 1, 1, "più lungo"},
        {Tracciato::Operazioni, "cuaa_impresa", "", 1, 1, "obbligatorio"},
        {Tracciato::Operazioni, "id_stabilimento_deposito", "12A45", 2, 18, "cifre"},
        {Tracciato::Operazioni, "tipo_record", "X", 49, 876, "\"I\""},
        {Tracciato::Operazioni, "data_molitura_olive", "2016-11-02", 42, 797, "ora"},
        {Tracciato::Posture, "codice_silos", "", 3, 29, "obbligatorio"},
        {Tracciato::Posture, "origine_macroarea", "12", 11, 108, "\"1\""},
        {Tracciato::Posture, "biologico", "S", 15, 196, "\"X\""},
        {Tracciato::Anagrafiche, "stato", "FR", 2, 18, "\"IT\""},
        {Tracciato::Anagrafiche, "denominazione", QString(151, QLatin1Char('A')), 5, 49,
         "più lungo"},
    };
    for (const Caso &c : casi) {
        SCOPED_TRACE(std::string(c.colonna) + " = " + c.valore.toString().toStdString());
        Riga r;
        if (c.tracciato == Tracciato::Operazioni) {
            r = operazione();
        } else {
            // In the other two layouts one column is enough for a row with no problems: the tank's
            // code in one, the state in the other. The columns left Null raise nothing, so the
            // single problem expected below comes from the case's own value.
            r = rigaVuota(c.tracciato);
            metti(c.tracciato, r, c.tracciato == Tracciato::Posture ? "codice_silos" : "stato",
                  c.tracciato == Tracciato::Posture ? QVariant("3") : QVariant("IT"));
        }
        // Has to come after the good values are in place, because some cases replace exactly one
        // of those, such as the empty tank code or the state "FR".
        metti(c.tracciato, r, c.colonna, c.valore);
        // A row with a problem is never laid out straight from its values.
        EXPECT_FALSE(lineaDiretta(c.tracciato, r));
        const auto problemi = valida(c.tracciato, r);
        ASSERT_EQ(problemi.size(), 1u);
        EXPECT_EQ(problemi[0].campo, c.campo);
        EXPECT_EQ(problemi[0].posizione, c.posizione);
        EXPECT_EQ(problemi[0].colonna, QString::fromLatin1(c.colonna));
        EXPECT_TRUE(descrivi(problemi[0]).contains(QString::fromUtf8(c.motivo)))
            << descrivi(problemi[0]).toStdString();
    }
    // The message names the field by the grid's heading, with its number and position.
    Riga r = operazione();
    metti(Tracciato::Operazioni, r, "codice_operazione", "ZZ");
    EXPECT_EQ(descrivi(valida(Tracciato::Operazioni, r).at(0)),
              QStringLiteral("campo 7 (Codice operazione, posizione 69) \"ZZ\": codice operazione "
                             "sconosciuto"));
}

// The values the export reads from the staging table: the usual ones (plain ASCII texts, whole
// numbers in text fields, ISO dates, times, quantities with or without decimals, Null where
// the rule allows it) are laid out straight, the encoder's line byte for byte; any other value,
// or one that breaks a check, leaves the row to the encoder and the validator.
TEST(TracciatiSian, RigheLetteLayoutDiretto)
{
    struct Caso
    {
        // A list, because some outcomes depend on two columns together: a date is laid out
        // straight when its time is also there, and not when it stands alone.
        std::vector<std::pair<const char *, QVariant>> valori;
        bool diretta;
    };
    const auto intero = [](qlonglong n) {
        return QVariant::fromValue(n);
    };
    // False does not mean refused. 1e9 and "7,25" are accepted by the validator in the earlier
    // test, yet the direct road leaves them to the encoder. For quantities its limit lies between
    // 999999999 and 1000000000, for reals and whole numbers alike. It rounds 1234.5678 itself, to
    // 1234568 thousandths, but passes on values half a thousandth from the next, such as 0.0005
    // and 2.0015.
    const Caso casi[] = {
        {{}, true},
        {{{"lotto", "L 24/1"}, {"note", QString(300, QLatin1Char('n'))}}, true},
        {{{"numero_doc", intero(12184)}, {"id_recipiente", intero(-5)}}, true},
        {{{"codice_operazione", "TG3"}, {"flag_bio", "X"}, {"flag_PSF", QVariant()}}, true},
        {{{"codice_operazione", "A1 "}}, true},
        {{{"origine_macroarea", ""}, {"origine_macroarea_fo", intero(13)}}, true},
        {{{"numero_operazione", ""}, {"annata", "2024"}, {"categoria_olio", "4"}}, true},
        {{{"data_doc", "2014-11-05"}, {"data_certificato", "2024-02-29"}}, true},
        {{{"data_raccolta_olive", "2014-11-05"}, {"ora_raccolta_olive", "23:59:59"}}, true},
        {{{"carico_olio_sfuso", 12.0}, {"scarico_olio_sfuso", 1.2}, {"perdite_cali", -0.0}}, true},
        {{{"carico_olive_giornaliero", 1234.5678}, {"scarico_olive", 2.675}}, true},
        {{{"carico_sansa", 999999999.0}, {"scarico_sansa", intero(123456789)}}, true},
        // Values the general road reads.
        {{{"lotto", QStringLiteral("perché")}}, false},
        {{{"note", QStringLiteral("OLIO € 5")}}, false},
        {{{"data_doc", "2014-11-05 00:00:00"}}, false},
        {{{"data_doc", "05/11/2014"}}, false},
        {{{"data_doc", ""}}, false},
        {{{"data_doc", "0999-01-01"}}, false},
        {{{"data_doc", intero(20141105)}}, false},
        {{{"numero_doc", 12.5}}, false},
        {{{"carico_olio_sfuso", "7,25"}}, false},
        {{{"carico_olio_sfuso", 0.0005}}, false},
        {{{"carico_olio_sfuso", 2.0015}}, false},
        {{{"carico_olio_sfuso", 1e9}}, false},
        {{{"carico_olio_sfuso", intero(1000000000)}}, false},
        {{{"data_raccolta_olive", "2014-11-05"}, {"ora_raccolta_olive", "8:30:00"}}, false},
        // Values with a problem.
        {{{"lotto", "L1\tL2"}}, false},
        {{{"numero_doc", "12;3"}}, false},
        {{{"lotto", QString(21, QLatin1Char('L'))}}, false},
        {{{"numero_operazione", intero(-5)}}, false},
        {{{"numero_operazione", intero(12345678901)}}, false},
        {{{"categoria_olio", "4 "}}, false},
        {{{"id_stabilimento_deposito", QVariant()}}, false},
        {{{"id_stabilimento_deposito", ""}}, false},
        {{{"cuaa_impresa", "   "}}, false},
        {{{"origine_macroarea", intero(2)}}, false},
        {{{"codice_operazione", "ZZ"}}, false},
        {{{"flag_bio", "S"}}, false},
        {{{"tipo_record", QVariant()}}, false},
        {{{"data_doc", "2014-02-30"}}, false},
        {{{"carico_olio_sfuso", -3.0}}, false},
        {{{"carico_olio_sfuso", qQNaN()}}, false},
        {{{"data_raccolta_olive", "2014-11-05"}}, false},
        {{{"ora_molitura_olive", "08:30:00"}}, false},
        {{{"data_molitura_olive", "2014-11-05"}, {"ora_molitura_olive", "24:00:00"}}, false},
    };
    for (const Caso &c : casi) {
        Riga r = operazione();
        std::string nome;
        for (const auto &[colonna, valore] : c.valori) {
            metti(Tracciato::Operazioni, r, colonna, valore);
            nome += std::string(colonna) + " = " + valore.toString().toStdString() + "; ";
        }
        SCOPED_TRACE(nome);
        // Checks more than the flag: the helper also compares the bytes and, for a row laid out
        // straight, asks the validator to confirm it.
        EXPECT_EQ(lineaDiretta(Tracciato::Operazioni, r), c.diretta);
    }
}

// Every field of the three files has a heading of its own, the one the grids show.
TEST(TracciatiSian, OgniCampoHaLaSuaIntestazione)
{
    for (const Tracciato t : {Tracciato::Operazioni, Tracciato::Posture, Tracciato::Anagrafiche})
        for (const Campo &c : campi(t)) {
            // The lookup goes from the field to its column name, and a heading identical to that
            // name counts as missing.
            const QString colonna = colonne(t).at(c.colonna);
            EXPECT_NE(intestazione(t, colonna), colonna) << colonna.toStdString();
        }
}

// Each case's whole file, byte for byte.
class FileSianGolden : public ::testing::Test
{
protected:
    // Takes the rows through validation, encoding and writing, then returns what is on disk, so
    // the golden comparison also covers the line endings and the character conversion done while
    // writing.
    QByteArray file(Tracciato t, const std::vector<Riga> &righe)
    {
        QStringList linee;
        for (const Riga &r : righe) {
            // These checks are EXPECT and not ASSERT because a fatal assertion can't be used in a
            // function that returns a value. After a failure the rows are still written, so the
            // golden comparison reports as well.
            EXPECT_TRUE(valida(t, r).empty());
            linee << riga(t, r);
            // Counts characters before the conversion to bytes, so a value that overflowed or fell
            // short of its field shows up here with its row, ahead of the comparison of the whole
            // file.
            EXPECT_EQ(linee.last().size(), lunghezzaRiga(t));
        }
        // The name is the same on each call and some tests call this more than once, so the writer
        // must replace the earlier content: appended lines would turn up in the next comparison.
        const QString percorso = cartella.file(QStringLiteral("invio.txt"));
        // The writer reports by text, and an empty one is the result of a write that succeeded.
        EXPECT_EQ(FileSian::Scrivi(percorso, linee), QString());
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    // GoogleTest builds a new fixture object for each test, so tests do not share this folder
    // object.
    CartellaProva cartella;
};

TEST_F(FileSianGolden, Operazioni)
{
    // Every field at its width.
    Riga piena = operazione();
    const auto m = [&](const char *c, const QVariant &v) {
        metti(Tracciato::Operazioni, piena, c, v);
    };
    m("cuaa_impresa", "RSSMRA80A01H501U");
    m("id_stabilimento_deposito", "9876543210");
    // The largest 32-bit signed number has 10 digits, which fills the field with no leading zeros.
    m("numero_operazione", 2147483647);
    m("numero_doc", "DOC/000001");
    m("data_doc", QDate(2016, 12, 31));
    m("codice_operazione", "TG9");
    m("id_fornitore_cliente_terzista", "1234567890");
    m("id_committente", "0987654321");
    // Written as 9999999999999, thirteen nines, the largest quantity the field can hold; one more
    // thousandth would need a fourteenth digit.
    for (const char *q : {"carico_olive_giornaliero", "scarico_olive", "carico_sansa",
                          "scarico_sansa", "carico_olio_sfuso", "scarico_olio_sfuso",
                          "carico_olio_conf", "scarico_olio_conf", "perdite_cali"})
        m(q, 9999999999.999);
    m("id_recipiente", "SILOS00001");
    m("id_recipiente_dest", "SILOS00002");
    m("id_stabilimento_prov_dest", "1122334455");
    m("categoria_olio", "12");
    m("categoria_olio_fo", "34");
    m("origine_macroarea", "13");
    m("origine_macroarea_fo", "12");
    m("origine_specifica", QString(80, QLatin1Char('O')));
    m("origine_specifica_fo", QString(80, QLatin1Char('F')));
    // Accented capitals take one byte each in Windows-1252, so the line stays as long in bytes as
    // in characters; in UTF-8 they would take two and shift the fields after them.
    m("lotto", QStringLiteral("LOTTO-ÀÈÌÒÙ-1234567"));
    m("note", QString(300, QLatin1Char('N')));
    for (const char *f :
         {"flag_conto_terzi", "flag_PSF", "flag_PSF_fo", "flag_EF", "flag_EF_fo", "flag_bio",
          "flag_bio_fo", "flag_in_conversione", "flag_in_conversione_fo", "flag_non_etichettato",
          "flag_non_etichettato_fo"})
        m(f, "X");
    // Two columns, one field: with the time below, this is written as 30102016-07:05:09.
    m("data_raccolta_olive", "2016-10-30");
    m("ora_raccolta_olive", "07:05:09");
    m("data_molitura_olive", "2016-10-31");
    m("ora_molitura_olive", "23:59:59");
    m("annata", "2016");
    m("serie_collarini_dal", "0000000001");
    m("serie_collarini_al", "0000009999");
    m("capacita_confezione", "1234567890123");
    m("data_certificato", "2016-01-15");
    m("numero_certificato", "CERT-00042");
    confrontaGolden(QStringLiteral("sian/golden/operazione_piena/OPERREGI.txt"),
                    file(Tracciato::Operazioni, {piena}));

    // Only the head: every optional field Null.
    confrontaGolden(QStringLiteral("sian/golden/operazione_vuota/OPERREGI.txt"),
                    file(Tracciato::Operazioni, {operazione()}));
}

TEST_F(FileSianGolden, Posture)
{
    // Only what differs between the tanks is a parameter. The stock and its date are variants so
    // that they can be Null, which is not the same input as a stock of 0.0 with a date; both are
    // covered below.
    const auto postura = [](const QString &silos, const QVariant &giacenza, const QString &cat,
                            const QString &origine, const QVariant &data) {
        Riga r = rigaVuota(Tracciato::Posture);
        const auto m = [&](const char *c, const QVariant &v) {
            metti(Tracciato::Posture, r, c, v);
        };
        m("cuaa_impresa", "01234567890");
        m("id_stabilimento", "12345");
        m("codice_silos", silos);
        m("capacita", 10000.0);
        m("giacenza_iniziale", giacenza);
        m("data_giacenza_iniziale", data);
        m("categoria_olio", cat);
        m("origine_macroarea", origine);
        // Optional columns are set to empty text here, while the rental columns are left Null, so
        // the validator has to accept both forms of a missing value.
        m("origine_specifica", "");
        m("prima_spremitura_freddo", "X");
        m("estratto_freddo", "");
        m("biologico", "");
        m("in_conversione", "");
        m("tipologia_recipiente", "");
        return r;
    };
    // Own tank with stock.
    confrontaGolden(QStringLiteral("sian/golden/postura_giacenza/ANAGSILO.txt"),
                    file(Tracciato::Posture, {postura("3", 2500.5, "2", "1", QDate(2016, 11, 1))}));
    // Rented tank.
    Riga affitto = postura("7", 0.0, "", "", QDate(2016, 11, 1));
    // The rental columns are added on top of the common row. The end date is given in
    // day/month/year form, which must be read like the ISO one.
    metti(Tracciato::Posture, affitto, "flag_affitto", "X");
    metti(Tracciato::Posture, affitto, "cf_locatore", "BNCLCU70B02F205X");
    metti(Tracciato::Posture, affitto, "data_fine_contratto", "31/12/2017");
    confrontaGolden(QStringLiteral("sian/golden/postura_affitto/ANAGSILO.txt"),
                    file(Tracciato::Posture, {affitto}));
    // No stock, no date.
    confrontaGolden(QStringLiteral("sian/golden/postura_senza_giacenza/ANAGSILO.txt"),
                    file(Tracciato::Posture, {postura("12", QVariant(), "", "", QVariant())}));
}

TEST_F(FileSianGolden, Anagrafiche)
{
    const auto soggetto = [](const char *cf, const QVariant &codice, const QString &nome,
                             const char *istatP, const char *istatC) {
        Riga r = rigaVuota(Tracciato::Anagrafiche);
        const auto m = [&](const char *c, const QVariant &v) {
            metti(Tracciato::Anagrafiche, r, c, v);
        };
        m("cuaa_impresa", "01234567890");
        m("stato", "IT");
        m("cf", cf);
        m("codice_soggetto", codice);
        m("denominazione", nome);
        m("indirizzo", QStringLiteral("VIA ROMA 1"));
        m("istat_provincia", istatP);
        m("istat_comune", istatC);
        return r;
    };
    // Four rows in one file, so the expected bytes also fix the order of the lines and what
    // separates them. They mix tax codes of 16 characters and of 11 digits, and subjects with and
    // without the province and municipality codes.
    confrontaGolden(
        QStringLiteral("sian/golden/anagrafiche_tipi/ANAGFCTO.txt"),
        file(Tracciato::Anagrafiche,
             {soggetto("RSSMRA80A01H501U", "123", QStringLiteral("ROSSI MARIO"), "058", "091"),
              soggetto("01234567897", "4567", QStringLiteral("OLEARIA SRL"), "", ""),
              soggetto("BNCLCU70B02F205X", "0", QStringLiteral("BIANCHI  LUCA"), "", ""),
              soggetto("09876543217", "89", QStringLiteral("SANSIFICIO SANTA LUCÌA"), "012",
                       "345")}));
}

} // namespace
