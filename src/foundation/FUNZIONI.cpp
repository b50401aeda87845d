#include "foundation/FUNZIONI.h"
namespace FUNZIONI {
QVariant ValoreNonNullo(const QVariant &v, bool)
{
    return v;
}
QString TestoNonNullo(const QVariant &v)
{
    return v.toString();
}
double ValoreNumerico(const QVariant &v)
{
    return v.toDouble();
}
double ValoreNumerico(QVariant &v)
{
    return v.toDouble();
}
double ValoreNumerico2(const QVariant &v)
{
    return v.toDouble();
}
double ValoreNumerico2(QVariant &v)
{
    return v.toDouble();
}
double ValoreNumerico3(const QVariant &v)
{
    return v.toDouble();
}
double ValoreNumerico3(QVariant &v)
{
    return v.toDouble();
}
QVariant VuotoANull(const QVariant &v)
{
    return v;
}
double PercentualeDecimale(double x)
{
    return x / 100;
}
double NumeroCasuale(double m, double)
{
    return m;
}
double PrezzoAcidita(double p, double, const ContestoParametri &)
{
    return p;
}
bool CampoValido(const QString &, int)
{
    return false;
}
int TastoMaiuscolo(int c)
{
    return c;
}
QString NomeUtente()
{
    return {};
}
int VerificaStampante(const QString &)
{
    return 0;
}
double TotaleGasolio(db::Database &)
{
    return 0;
}
QVariant DataSQL(const QString &)
{
    return {};
}
QVariant DataSQL(const QDate &)
{
    return {};
}
QString FormattaData(QString &t, int &e, Messaggi &)
{
    e = 0;
    return t;
}
QString FormattaData(QString &t, int &e)
{
    e = 0;
    return t;
}
void PeriodoMese(const QString &, const QString &, QString &, QString &) {}
QString NomeMese(int)
{
    return {};
}
bool DataInCampagna(const QString &, const ContestoParametri &)
{
    return true;
}
bool DataMaggioreUguale(const QString &, const QString &)
{
    return true;
}
bool DataValida(const QString &)
{
    return false;
}
QString EstraiCampo(const QString &t, int, QChar)
{
    return t;
}
QString DividiPercorso(const QString &p, int, bool)
{
    return p;
}
QString TraVirgolette(const QString &t)
{
    return t;
}
QString DataFissa(const QVariant &)
{
    return {};
}
QString DataFissa(QVariant &)
{
    return {};
}
QString OraFissa(const QVariant &)
{
    return {};
}
QString OraFissa(QVariant &)
{
    return {};
}
QString DataOraFissa(const QVariant &, const QVariant &)
{
    return {};
}
QString RiempiZeri(const QVariant &v, int)
{
    return v.toString();
}
QString RiempiZeri(QVariant &v, int)
{
    return v.toString();
}
QString RiempiSpazi(const QVariant &v, int)
{
    return v.toString();
}
QString RiempiSpazi(QVariant &v, int)
{
    return v.toString();
}
QString NumeroFisso(const QVariant &v, int)
{
    return v.toString();
}
QString NumeroFisso(QVariant &v, int)
{
    return v.toString();
}
bool EsisteFile(const QString &)
{
    return false;
}
int CopiaFile(const QString &, const QString &)
{
    return 0;
}
void ScriviLogErrori(const QString &, const QString &, const QString &, const QString &,
                     const QString &)
{}
} // namespace FUNZIONI
