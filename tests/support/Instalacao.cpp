/*
 * Defines EnvVar out of line and builds an Instalacao: QARN.INI with %1 replaced by the data
 * folder and, when asked, the 2023 database with its version row and the client records of
 * entities 1 and 2.
 */
#include "Instalacao.h"

#include "TempDatabase.h"

#include <QDir>
#include <QFile>

namespace qarn::test {

EnvVar::EnvVar(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name))
{
    old_ = qgetenv(name);
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value.toUtf8());
}

EnvVar::~EnvVar()
{
    if (had_)
        qputenv(name_, old_);
    else
        qunsetenv(name_);
}

// dir_ is declared before home_, so the temporary folder exists before QARN_HOME is set to it.
Instalacao::Instalacao(const QString& iniText, bool withDatabase) : home_("QARN_HOME", dir_.path())
{
    QFile ini(iniPath());
    ini.open(QIODevice::WriteOnly);
    // Written as Latin-1.
    ini.write(iniText.arg(dados()).toLatin1());
    ini.close();
    if (!withDatabase)
        return;
    QDir().mkpath(dados() + QStringLiteral("ARQ2023"));
    createSchemaDatabase(databasePath());
    db::Connection con;
    con.open(embeddedParams(databasePath()));
    con.execute(QStringLiteral("INSERT INTO VERSAO VALUES (15400)"));
    con.execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('1', 'MUNICÍPIO UM', '2023', 1)"));
    con.execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('2', 'FUNDO DOIS', '2023', 2)"));
}

}  // namespace qarn::test
