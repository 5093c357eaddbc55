#include "app/Navegacao.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace qarn::app {

QString textoVersao(quint32 ms, quint32 ls)
{
    return QStringLiteral("%1.%2.%3.%4").arg(ms >> 16).arg(ms & 65535).arg(ls >> 16).arg(ls & 65535);
}

bool leVersaoFixa(const QByteArray& recurso, quint32& ms, quint32& ls)
{
    static const QRegularExpression re(QStringLiteral("^FILEVERSION\\s+(\\d+),(\\d+),(\\d+),(\\d+)\\s*$"));
    const auto m = re.match(QString::fromLatin1(recurso));
    if (!m.hasMatch())
        return false;
    quint32 partes[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        partes[i] = m.captured(i + 1).toUInt(&ok);
        if (!ok || partes[i] > 65535)
            return false;
    }
    ms = (partes[0] << 16) | partes[1];
    ls = (partes[2] << 16) | partes[3];
    return true;
}

QString VersaoArquivo()
{
    QFile recurso(QStringLiteral(":/versao/VERSIONINFO"));
    quint32 ms = 0;
    quint32 ls = 0;
    if (!recurso.open(QIODevice::ReadOnly) || !leVersaoFixa(recurso.readAll(), ms, ls))
        return QString();
    return textoVersao(ms, ls);
}

QString nomeDoPrograma()
{
#ifdef Q_OS_WIN
    return QStringLiteral("%1%2.exe").arg(QStringLiteral("Korvane")).arg(2022);
#else
    return QStringLiteral("%1%2").arg(QStringLiteral("Korvane")).arg(2022);
#endif
}

QString legendaComData(const QDateTime& modificacao, const QString& versao)
{
    return QStringLiteral("Módulo Saúde - {PCASP} - Atualizado dia ") +
           modificacao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - Versão : ") + versao;
}

QString legendaPrincipal(const QString& caminhoPrograma, const QString& versao)
{
    const QFileInfo programa(caminhoPrograma);
    if (!programa.isFile())
        return kLegendaPrincipal;
    return legendaComData(programa.lastModified(), versao);
}

QString textoUsuario(const QStringList& argumentos)
{
    return QStringLiteral("Usuário: ") + argumentos.value(3);
}

QString textoVersaoStatus(const QString& versao)
{
    return QStringLiteral("Versão: ") + versao;
}

QString sufixoVersao(const QString& exercicio)
{
    return QStringLiteral(" - Planilha Saúde Versão ") + exercicio;
}

const QList<LinhaAnexo>& linhasAnexos()
{
    static const QList<LinhaAnexo> linhas{
        {QStringLiteral("01"), QStringLiteral("QUADRO 1"), QStringLiteral("RECEITAS DE IMPOSTOS"), 1},
        {QStringLiteral("02"), QStringLiteral("QUADRO 2"), QStringLiteral("RECEITAS VINCULADAS"), 2},
        {QStringLiteral("03"), QStringLiteral("QUADRO 3"), QStringLiteral("DESPESAS ORÇAMENTÁRIAS"), 3},
        {QStringLiteral("05"), QStringLiteral("QUADRO 5"),
         QStringLiteral("RESUMO DA APLICAÇÃO EM SAÚDE - RECURSOS PRÓPRIOS"), 5},
    };
    return linhas;
}

int tagDaLinha(int linha, int tagDesenho)
{
    if (linha < 0 || linha >= linhasAnexos().size())
        return tagDesenho;
    return linhasAnexos().at(linha).tag;
}

}  // namespace qarn::app
