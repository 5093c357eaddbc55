#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qarn::test {

// Sets one environment variable for a scope (a null value unsets it) and puts the old value back.
class EnvVar {
public:
    EnvVar(const char* name, const QString& value);
    ~EnvVar();
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

// A local installation: QARN.INI in the program folder (QARN_HOME) and the year's database under
// dados/ARQ2023, with VERSAO of a several-entities database and the client records of entities 1
// and 2. `iniText` gets the data folder for %1.
class Instalacao {
public:
    explicit Instalacao(const QString& iniText, bool withDatabase = true);

    QString dados() const { return dir_.path() + QStringLiteral("/dados/"); }
    QString databasePath() const { return dados() + QStringLiteral("ARQ2023/QARN2023.FDB"); }
    QString iniPath() const { return dir_.filePath(QStringLiteral("QARN.INI")); }

private:
    QTemporaryDir dir_;
    EnvVar home_;
};

// Year 2023, local server, the data folder of the installation.
inline const QString kIniLocal = QStringLiteral("[QARN]\r\nAno=2023\r\nServidor=\r\nCaminho_Base_Dados=%1\r\n");

}  // namespace qarn::test
