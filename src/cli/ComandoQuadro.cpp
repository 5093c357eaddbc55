#include "Cli.h"

#include "data/BaseDados.h"
#include "platform/files/Gravacao.h"
#include "platform/text/FormatosBr.h"
#include "reports/ModuloQuadroSaude.h"
#include "reports/PlanilhaQuadro.h"
#include "statements/ExportaQuadro.h"
#include "statements/QuadroGeral.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <memory>

namespace qarn::cli {

namespace {

using statements::TabelasGeradas;

constexpr std::array<const char*, 4> kSaidas{"json", "csv", "pdf", "xlsx"};

int numeroDoQuadro(const QCommandLineParser& p)
{
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 1)
        throw ErroUso(QStringLiteral("Informe o número do demonstrativo: 1, 2, 3 ou 5."));
    bool ok = false;
    const int n = pos.first().toInt(&ok);
    if (!ok || (n != 1 && n != 2 && n != 3 && n != 5))
        throw ErroUso(QStringLiteral("Demonstrativo inexistente: %1 (use 1, 2, 3 ou 5).").arg(pos.first()));
    return n;
}

// FILE for one table; FILE_A, FILE_B, FILE_C (before the extension) for several.
QString arquivoDaParte(const QString& arquivo, const QString& tabela, bool varias)
{
    if (!varias)
        return arquivo;
    const QFileInfo info(arquivo);
    const QString sufixo = QLatin1Char('_') + tabela.right(1);
    const QString base =
        info.completeSuffix().isEmpty() ? arquivo : arquivo.left(arquivo.size() - info.completeSuffix().size() - 1);
    return base + sufixo + (info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix());
}

// The tables of the printed statement, named as the JSON and CSV exports name them.
TabelasGeradas tabelasDoQuadro(int n, reports::ModuloQuadroSaude& relatorio)
{
    const std::vector<reports::FolhaPlanilha> folhas = relatorio.folhas();
    if (folhas.size() == 1)
        return {{QStringLiteral("Q%1").arg(n), folhas.front().tabela}};
    TabelasGeradas t;
    const QString partes = QStringLiteral("ABC");
    for (size_t i = 0; i < folhas.size(); ++i)
        t.emplace_back(QStringLiteral("Q%1%2").arg(n).arg(partes[qsizetype(i)]), folhas[i].tabela);
    return t;
}

int executar(const QCommandLineParser& p)
{
    const int n = numeroDoQuadro(p);
    if (!p.isSet(QStringLiteral("fim")))
        throw ErroUso(QStringLiteral("Informe a data final do período com --fim DD/MM/AAAA."));
    const QDate fim = dataDaOpcao(p, QStringLiteral("fim"));
    const QDate inicio =
        p.isSet(QStringLiteral("inicio")) ? dataDaOpcao(p, QStringLiteral("inicio")) : QDate(fim.year(), 1, 1);
    if (inicio > fim)
        throw ErroUso(QStringLiteral("A data inicial vem depois da final."));
    const int unidade = p.isSet(QStringLiteral("milhares")) ? 1 : 0;
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    if (const QString fora = statements::periodoForaDoExercicio(inicio, fim, modulo->CADCLI->Exercicio().toInt());
        !fora.isEmpty())
        throw ErroUso(fora);
    // The statement's report module prints it without showing it, on a connection of its own.
    const std::unique_ptr<reports::ModuloQuadroSaude> relatorio =
        reports::criaModuloQuadro(n, modulo->Conexao.params().database);
    relatorio->grUnidIndex = unidade;
    relatorio->completaRotuloVersao(data::sufixoVersao(modulo->CADCLI->Exercicio()));
    if (!relatorio->Imprime(text::formataData(inicio), text::formataData(fim), inicio, fim, false,
                            p.isSet(QStringLiteral("novo-layout")))) {
        err() << relatorio->motivoRecusa() << Qt::endl;
        return Recusado;
    }
    const TabelasGeradas geradas = tabelasDoQuadro(n, *relatorio);
    if (p.isSet(QStringLiteral("json")))
        files::gravaArquivo(p.value(QStringLiteral("json")), statements::quadroEmJson(n, geradas));
    if (p.isSet(QStringLiteral("csv")))
        for (const auto& [nome, tabela] : geradas)
            files::gravaArquivo(arquivoDaParte(p.value(QStringLiteral("csv")), nome, geradas.size() > 1),
                                statements::tabelaEmCsv(*tabela));
    if (p.isSet(QStringLiteral("pdf")))
        relatorio->gravaPdf(p.value(QStringLiteral("pdf")));
    if (p.isSet(QStringLiteral("xlsx")))
        reports::gravaPlanilha(p.value(QStringLiteral("xlsx")), relatorio->folhas());
    const bool gravouArquivo =
        std::any_of(kSaidas.begin(), kSaidas.end(), [&](const char* s) { return p.isSet(QLatin1String(s)); });
    if (!gravouArquivo) {
        out() << modulo->CADCLI->CLNT1() << " - Quadro " << n << '\n'
              << "Período: " << text::formataData(inicio) << "  até  " << text::formataData(fim) << "    "
              << (unidade ? "R$ 1000" : "R$ 1") << "\n\n";
        for (const auto& [nome, tabela] : geradas)
            out() << nome << '\n' << statements::tabelaEmTexto(*tabela) << '\n';
        out() << Qt::flush;
    }
    return Sucesso;
}

}  // namespace

Comando comandoQuadro()
{
    return {QStringLiteral("quadro"), QStringLiteral("gera um demonstrativo (1, 2, 3 ou 5) até uma data"),
            QStringLiteral(
                "Uso: saude quadro N --instalacao DIR --fim DD/MM/AAAA [--inicio DD/MM/AAAA] [--milhares]\n"
                "                   [--novo-layout] [--json ARQUIVO] [--csv ARQUIVO] [--pdf ARQUIVO] [--xlsx ARQUIVO]\n"
                "Gera o demonstrativo N (1, 2, 3 ou 5) com os lançamentos até a data final e o mostra, ou o grava\n"
                "em JSON, CSV, PDF e/ou XLSX. Os demonstrativos 2, 3 e 5 são recusados (código de saída 3, com o\n"
                "motivo) quando o diário não chega ao mês da data final.\n\n"
                "  --instalacao DIR    pasta que contém o QARN.INI\n"
                "  --fim DD/MM/AAAA    data final do período\n"
                "  --inicio DD/MM/AAAA data inicial (só para a linha do período; padrão 01/01 do ano)\n"
                "  --milhares          valores em R$ 1000\n"
                "  --novo-layout       códigos de receita do novo leiaute no demonstrativo 1 (também o do 5)\n"
                "  --json ARQUIVO      grava {\"quadro\": N, \"tabelas\": {...}}\n"
                "  --csv ARQUIVO       grava as linhas para planilha (';' e vírgula decimal); o demonstrativo 5\n"
                "                      grava três arquivos, com os sufixos _A, _B e _C\n"
                "  --pdf ARQUIVO       grava o demonstrativo impresso (A4 paisagem, PDF/A-1b)\n"
                "  --xlsx ARQUIVO      grava as tabelas do demonstrativo em planilha, uma folha por tabela\n"),
            [](QCommandLineParser& p) {
                p.addPositionalArgument(QStringLiteral("N"), QStringLiteral("demonstrativo"));
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
                p.addOption({QStringLiteral("fim"), QStringLiteral("data final"), QStringLiteral("DATA")});
                p.addOption({QStringLiteral("inicio"), QStringLiteral("data inicial"), QStringLiteral("DATA")});
                p.addOption({QStringLiteral("milhares"), QStringLiteral("R$ 1000")});
                p.addOption({QStringLiteral("novo-layout"), QStringLiteral("novo leiaute")});
                p.addOption({QStringLiteral("json"), QStringLiteral("arquivo JSON"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("csv"), QStringLiteral("arquivo CSV"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("pdf"), QStringLiteral("arquivo PDF"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("xlsx"), QStringLiteral("arquivo XLSX"), QStringLiteral("ARQUIVO")});
            },
            executar};
}

}  // namespace qarn::cli
