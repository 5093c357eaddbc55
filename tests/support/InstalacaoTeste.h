#pragma once

#include "EnvVar.h"
#include "TempDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qarn::test {

// A local installation: QARN.INI in the program folder (QARN_HOME) and the year's database
// under dados/, with a client record of two entities.
class Instalacao {
public:
    explicit Instalacao(const QString& iniText, bool withDatabase = true) : home_("QARN_HOME", dir_.path())
    {
        QFile ini(dir_.filePath(QStringLiteral("QARN.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write(iniText.arg(dados()).toLatin1());
        ini.close();
        if (withDatabase) {
            QDir().mkpath(dados() + QStringLiteral("ARQ2023"));
            createSchemaDatabase(databasePath());
            db::Connection con;
            con.open(embeddedParams(databasePath()));
            con.execute(QStringLiteral("INSERT INTO VERSAO VALUES (15400)"));
            con.execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('1', 'MUNICÍPIO UM', "
                                       "'2023', 1)"));
            con.execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('2', 'FUNDO DOIS', "
                                       "'2023', 2)"));
        }
    }
    QString home() const { return dir_.path(); }
    QString dados() const { return dir_.path() + QStringLiteral("/dados/"); }
    QString databasePath() const { return dados() + QStringLiteral("ARQ2023/QARN2023.FDB"); }
    QString iniPath() const { return dir_.filePath(QStringLiteral("QARN.INI")); }

private:
    QTemporaryDir dir_;
    EnvVar home_;
};

// Settings of a local installation whose data live under the folder given to Instalacao.
inline const QString kIniLocal = QStringLiteral("[QARN]\r\nAno=2023\r\nServidor=\r\nCaminho_Base_Dados=%1\r\n");

// A local installation in a temporary folder, the program folder (QARN_HOME) for its life:
// QARN.INI and the year's database with its client record, ready for dm.
class InstalacaoTeste {
public:
    explicit InstalacaoTeste(int ano = 2024, const QString& cliente = QStringLiteral("MUNICÍPIO DE TESTE"));
    ~InstalacaoTeste();

    QString pasta() const { return dir_.path(); }
    QString arquivoIni() const;
    QString caminhoBanco() const;
    // A connection of the test's own to the database.
    db::Connection& conexao() { return conexao_; }

private:
    QTemporaryDir dir_;
    EnvVar home_;
    int ano_;
    db::Connection conexao_;
};

}  // namespace qarn::test
