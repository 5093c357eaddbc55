#pragma once

#include "EnvVar.h"
#include "TempDatabase.h"

#include <QString>
#include <QTemporaryDir>

namespace qarn::test {

// Settings of a local installation of 2023 whose data live under its dados/ folder (%1).
inline const QString kIniLocal = QStringLiteral("[QARN]\r\nAno=2023\r\nServidor=\r\nCaminho_Base_Dados=%1\r\n");

// A local installation in a temporary folder, the program folder (QARN_HOME) for its life:
// QARN.INI and the year's database under dados/ with its client record, ready for dm.
class InstalacaoTeste {
public:
    // The year's settings with analytics off, and one entity with the client's name.
    explicit InstalacaoTeste(int ano = 2024, const QString& cliente = QStringLiteral("MUNICÍPIO DE TESTE"));
    // Settings of the test's own for 2023 (%1 is the dados/ folder); the database, when asked
    // for, has two entities: 1 "MUNICÍPIO UM" and 2 "FUNDO DOIS".
    explicit InstalacaoTeste(const QString& ini, bool comBanco = true);
    ~InstalacaoTeste();

    QString pasta() const { return dir_.path(); }
    QString dados() const { return dir_.path() + QStringLiteral("/dados/"); }
    QString arquivoIni() const;
    QString caminhoBanco() const;
    // A connection of the test's own to the database, opened on first use.
    db::Connection& conexao();

private:
    InstalacaoTeste(int ano, const QString& ini, bool comBanco);

    QTemporaryDir dir_;
    EnvVar home_;
    int ano_;
    db::Connection conexao_;
};

}  // namespace qarn::test
