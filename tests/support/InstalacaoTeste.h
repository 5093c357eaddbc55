#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace qarn::test {

// Sets one environment variable for a scope and puts the old value back.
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
