/*
 * Builds the texts of the main window and the statement list without any widget. The caption
 * includes the program file's date when the file exists. The statement rows are a fixed static
 * table, and tagDaLinha maps a clicked row to that row's tag.
 */
#include "app/Navegacao.h"

#include <QFileInfo>

namespace qarn::app {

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
    // Day first with a 24-hour clock: a time of 9:05:03 PM shows as "21:05:03".
    return QStringLiteral("Módulo Saúde - {PCASP} - Atualizado dia ") +
           modificacao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - Versão : ") + versao;
}

QString legendaPrincipal(const QString& caminhoPrograma, const QString& versao)
{
    const QFileInfo programa(caminhoPrograma);
    // A missing path or a directory both fall back to the design caption.
    if (!programa.isFile())
        return kLegendaPrincipal;
    return legendaComData(programa.lastModified(), versao);
}

QString textoUsuario(const QStringList& argumentos)
{
    // value() gives an empty string when there are fewer than four arguments, so the text is then
    // just "Usuário: ".
    return QStringLiteral("Usuário: ") + argumentos.value(3);
}

QString textoVersaoStatus(const QString& versao)
{
    return QStringLiteral("Versão: ") + versao;
}

const QList<LinhaAnexo>& linhasAnexos()
{
    // Each tag equals its quadro number, and there is no quadro 4 row, so row index 3 carries tag
    // 5.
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
    // The -1 of no selection, and any index past the four rows, return the design tag:
    // tagDaLinha(-1, 99) gives 99.
    if (linha < 0 || linha >= linhasAnexos().size())
        return tagDesenho;
    return linhasAnexos().at(linha).tag;
}

}  // namespace qarn::app
