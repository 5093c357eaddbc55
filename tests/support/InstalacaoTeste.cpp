#include "InstalacaoTeste.h"

#include "TempDatabase.h"

#include <QDir>
#include <QFile>
#include <stdexcept>

namespace qarn::test {

InstalacaoTeste::InstalacaoTeste(int ano, const QString& cliente) : home_("QARN_HOME", dir_.path()), ano_(ano)
{
    const QString dados = dir_.path() + QStringLiteral("/dados/");
    QFile ini(arquivoIni());
    if (!ini.open(QIODevice::WriteOnly))
        throw std::runtime_error("QARN.INI");
    // The windows shown in the tests report no page views: nothing leaves the machine.
    ini.write(QStringLiteral("[QARN]\r\nAno=%1\r\nServidor=\r\nCaminho_Base_Dados=%2\r\n\r\n[analytics]\r\nativo=N\r\n")
                  .arg(ano)
                  .arg(dados)
                  .toLatin1());
    ini.close();
    QDir().mkpath(QFileInfo(caminhoBanco()).path());
    createSchemaDatabase(caminhoBanco());
    conexao_.open(embeddedParams(caminhoBanco()));
    conexao_.execute(QStringLiteral("INSERT INTO VERSAO VALUES (15400)"));
    conexao_.execute(QStringLiteral("INSERT INTO CADCLI (CGC, CLNT1, MEXER, DB) VALUES ('1', ?, ?, 1)"),
                     {cliente, QString::number(ano)});
}

InstalacaoTeste::~InstalacaoTeste()
{
    conexao_.close();
}

QString InstalacaoTeste::arquivoIni() const
{
    return dir_.filePath(QStringLiteral("QARN.INI"));
}

QString InstalacaoTeste::caminhoBanco() const
{
    return dir_.path() + QStringLiteral("/dados/ARQ%1/QARN%1.FDB").arg(ano_);
}

}  // namespace qarn::test
