/*
 * Builds a temporary installation whose folder is QARN_HOME while it lives. Both public
 * constructors delegate to the private one, which writes QARN.INI and, when asked, creates the
 * year's database and its VERSAO row; the public ones then add client records. The connection
 * opens lazily through conexao() and is closed by the destructor, or earlier by the 2023
 * constructor.
 */
#include "InstalacaoTeste.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace qarn::test {

InstalacaoTeste::InstalacaoTeste(int ano, const QString& ini, bool comBanco)
    : home_("QARN_HOME", dir_.path()), ano_(ano)
{
    QFile arquivo(arquivoIni());
    // Failure to open or write the settings throws std::runtime_error.
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(ini.arg(dados()).toLatin1()) < 0)
        throw std::runtime_error("QARN.INI");
    arquivo.close();
    if (!comBanco)
        return;
    // The year's folder, e.g. dados/ARQ2024 for ano 2024, must exist before the database file is
    // created.
    QDir().mkpath(QFileInfo(caminhoBanco()).path());
    createSchemaDatabase(caminhoBanco());
    // conexao() opens the connection here, on first use.
    conexao().execute(QStringLiteral("INSERT INTO VERSAO VALUES (15400)"));
}

InstalacaoTeste::InstalacaoTeste(int ano, const QString& cliente)
    // The windows shown in the tests report no page views: nothing leaves the machine.
    : InstalacaoTeste(ano,
                      QStringLiteral("[QARN]\r\nAno=") + QString::number(ano) +
                          QStringLiteral("\r\nServidor=\r\nCaminho_Base_Dados=%1\r\n\r\n[analytics]\r\nativo=N\r\n"),
                      true)
{
    // MEXER gets the year as text, e.g. '2024'.
    conexao().execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('1', ?, ?, 1)"),
                      {cliente, QString::number(ano)});
}

InstalacaoTeste::InstalacaoTeste(const QString& ini, bool comBanco) : InstalacaoTeste(2023, ini, comBanco)
{
    if (!comBanco)
        return;
    conexao().execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('1', 'MUNICÍPIO UM', "
                                     "'2023', 1)"));
    conexao().execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('2', 'FUNDO DOIS', "
                                     "'2023', 2)"));
    // Tests of this kind open the database their own way, some of them exclusively.
    conexao_.close();
}

// Only an open connection is closed; the (ini, comBanco) constructor has already closed its own.
InstalacaoTeste::~InstalacaoTeste()
{
    if (conexao_.isOpen())
        conexao_.close();
}

db::Connection& InstalacaoTeste::conexao()
{
    if (!conexao_.isOpen())
        conexao_.open(embeddedParams(caminhoBanco()));
    return conexao_;
}

QString InstalacaoTeste::arquivoIni() const
{
    return dir_.filePath(QStringLiteral("QARN.INI"));
}

QString InstalacaoTeste::caminhoBanco() const
{
    // For ano 2024: <dados>ARQ2024/QARN2024.FDB.
    return dados() + QStringLiteral("ARQ%1/QARN%1.FDB").arg(ano_);
}

}  // namespace qarn::test
