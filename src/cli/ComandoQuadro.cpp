#include "Cli.h"

#include "data/BaseDados.h"
#include "data/FormatosBr.h"
#include "statements/ExportaQuadro.h"
#include "statements/GeracaoQuadros.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>

namespace qarn::cli {

namespace {

using dataset::ClientDataSet;
using statements::TabelasGeradas;

QDate dataDaOpcao(const QCommandLineParser& p, const QString& opcao)
{
    const QDate d = data::leData(p.value(opcao));
    if (!d.isValid())
        throw ErroUso(QStringLiteral("Data inválida em --%1: %2 (use DD/MM/AAAA).").arg(opcao, p.value(opcao)));
    return d;
}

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

void grava(const QString& arquivo, const QByteArray& conteudo)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                     .arg(QDir::toNativeSeparators(arquivo), f.errorString())
                                     .toStdString());
}

// FILE for one table; FILE_A, FILE_B, FILE_C (before the extension) for several.
QString arquivoDaParte(const QString& arquivo, const QString& tabela, bool varias)
{
    if (!varias)
        return arquivo;
    const QFileInfo info(arquivo);
    const QString sufixo = QLatin1Char('_') + tabela.right(1);
    const QString base = info.completeSuffix().isEmpty() ? arquivo : arquivo.left(arquivo.size() - info.completeSuffix().size() - 1);
    return base + sufixo + (info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix());
}

// The statement tables of one printing, as the report modules hold them.
struct Tabelas {
    ClientDataSet q1, q2, q3, q5a, q5b, q5c;

    TabelasGeradas doQuadro(int n)
    {
        switch (n) {
        case 1:
            return {{QStringLiteral("Q1"), &q1}};
        case 2:
            return {{QStringLiteral("Q2"), &q2}};
        case 3:
            return {{QStringLiteral("Q3"), &q3}};
        default:
            return {{QStringLiteral("Q5A"), &q5a}, {QStringLiteral("Q5B"), &q5b}, {QStringLiteral("Q5C"), &q5c}};
        }
    }
};

statements::Geracao gera(int n, db::Connection& conexao, const QDate& fim, int unidade, bool novoLayout, Tabelas& t)
{
    switch (n) {
    case 1:
        return statements::geraQuadro1(conexao, fim, unidade, novoLayout, t.q1);
    case 2:
        return statements::geraQuadro2(conexao, fim, unidade, t.q2);
    case 3:
        return statements::geraQuadro3(conexao, fim, unidade, t.q3);
    default:
        return statements::geraQuadro5(conexao, fim, unidade, t.q5a, t.q5b, t.q5c);
    }
}

int executar(const QCommandLineParser& p)
{
    const int n = numeroDoQuadro(p);
    if (!p.isSet(QStringLiteral("fim")))
        throw ErroUso(QStringLiteral("Informe a data final do período com --fim DD/MM/AAAA."));
    const QDate fim = dataDaOpcao(p, QStringLiteral("fim"));
    const QDate inicio = p.isSet(QStringLiteral("inicio")) ? dataDaOpcao(p, QStringLiteral("inicio")) : QDate(fim.year(), 1, 1);
    if (inicio > fim)
        throw ErroUso(QStringLiteral("A data inicial vem depois da final."));
    const int unidade = p.isSet(QStringLiteral("milhares")) ? 1 : 0;
    usarInstalacao(exigirInstalacao(p));

    data::verificarBibliotecaCliente();
    data::Tdm modulo;
    // Like a report module, the statement runs on a connection of its own to the same database.
    db::Connection conexao;
    conexao.open(modulo.Conexao.params());
    auto tabelas = std::make_unique<Tabelas>();
    const statements::Geracao g = gera(n, conexao, fim, unidade, p.isSet(QStringLiteral("novo-layout")), *tabelas);
    if (!g.gerado) {
        err() << g.motivo << Qt::endl;
        return Recusado;
    }
    const TabelasGeradas geradas = tabelas->doQuadro(n);
    if (p.isSet(QStringLiteral("json")))
        grava(p.value(QStringLiteral("json")), statements::quadroEmJson(n, geradas));
    if (p.isSet(QStringLiteral("csv")))
        for (const auto& [nome, tabela] : geradas)
            grava(arquivoDaParte(p.value(QStringLiteral("csv")), nome, geradas.size() > 1), statements::tabelaEmCsv(*tabela));
    if (!p.isSet(QStringLiteral("json")) && !p.isSet(QStringLiteral("csv"))) {
        out() << modulo.CADCLI->CLNT1() << " - Quadro " << n << '\n'
              << "Período: " << data::formataData(inicio) << "  até  " << data::formataData(fim) << "    "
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
    return {QStringLiteral("quadro"),
            QStringLiteral("gera um demonstrativo (1, 2, 3 ou 5) até uma data"),
            QStringLiteral(
                "Uso: saude quadro N --instalacao DIR --fim DD/MM/AAAA [--inicio DD/MM/AAAA] [--milhares]\n"
                "                   [--novo-layout] [--json ARQUIVO] [--csv ARQUIVO]\n"
                "Gera o demonstrativo N (1, 2, 3 ou 5) com os lançamentos até a data final e o mostra, ou o grava\n"
                "em JSON e/ou CSV. Os demonstrativos 2, 3 e 5 são recusados (código de saída 3) quando o diário\n"
                "não chega ao mês da data final.\n\n"
                "  --instalacao DIR    pasta que contém o QARN.INI\n"
                "  --fim DD/MM/AAAA    data final do período\n"
                "  --inicio DD/MM/AAAA data inicial (só para a linha do período; padrão 01/01 do ano)\n"
                "  --milhares          valores em R$ 1000\n"
                "  --novo-layout       demonstrativo 1 com os códigos de receita do novo leiaute\n"
                "  --json ARQUIVO      grava {\"quadro\": N, \"tabelas\": {...}}\n"
                "  --csv ARQUIVO       grava as linhas para planilha (';' e vírgula decimal); o demonstrativo 5\n"
                "                      grava três arquivos, com os sufixos _A, _B e _C\n"),
            [](QCommandLineParser& p) {
                p.addPositionalArgument(QStringLiteral("N"), QStringLiteral("demonstrativo"));
                p.addOption({QStringLiteral("instalacao"), QStringLiteral("pasta"), QStringLiteral("DIR")});
                p.addOption({QStringLiteral("fim"), QStringLiteral("data final"), QStringLiteral("DATA")});
                p.addOption({QStringLiteral("inicio"), QStringLiteral("data inicial"), QStringLiteral("DATA")});
                p.addOption({QStringLiteral("milhares"), QStringLiteral("R$ 1000")});
                p.addOption({QStringLiteral("novo-layout"), QStringLiteral("novo leiaute")});
                p.addOption({QStringLiteral("json"), QStringLiteral("arquivo JSON"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("csv"), QStringLiteral("arquivo CSV"), QStringLiteral("ARQUIVO")});
            },
            executar};
}

}  // namespace qarn::cli
