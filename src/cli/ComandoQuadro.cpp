/*
 * Implements the quadro command, which generates statements 1, 2, 3 or 5 up to an end date and
 * either shows them as text or writes them as JSON, CSV, PDF or XLSX. executar checks the
 * statement list, the period and the reading mode, opens the installation and checks the period
 * against its exercise. A single statement then goes through umQuadro, which prints it with its
 * report module and can also give PDF and XLSX. A list goes through variosQuadros, which builds
 * all of them with one geraQuadros call and writes only JSON or CSV. Both paths share
 * gravaJsonECsv and mostraQuadro and show text only when no output file was requested.
 */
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

// The output-file options; when none is set, umQuadro shows the statement on the terminal instead.
constexpr std::array<const char*, 4> kSaidas{"json", "csv", "pdf", "xlsx"};

// "3" or a list such as "1,2,3,5".
QList<int> numerosDosQuadros(const QCommandLineParser& p)
{
    const QStringList pos = p.positionalArguments();
    if (pos.size() != 1)
        throw ErroUso(QStringLiteral("Informe o número do demonstrativo: 1, 2, 3 ou 5 (ou uma lista, como 1,2,3,5)."));
    QList<int> quadros;
    // Each comma-separated part is trimmed, so "1, 5" gives {1, 5}; an empty part such as the
    // middle of "1,,2" fails toInt and is rejected.
    for (const QString& parte : pos.first().split(QLatin1Char(','))) {
        bool ok = false;
        const int n = parte.trimmed().toInt(&ok);
        if (!ok || (n != 1 && n != 2 && n != 3 && n != 5))
            throw ErroUso(QStringLiteral("Demonstrativo inexistente: %1 (use 1, 2, 3 ou 5).").arg(parte));
        // Duplicates are rejected, so each statement in a list maps to its own set of files.
        if (quadros.contains(n))
            throw ErroUso(QStringLiteral("O demonstrativo %1 aparece duas vezes na lista.").arg(n));
        quadros << n;
    }
    return quadros;
}

statements::ModoLeitura modoDeLeitura(const QCommandLineParser& p)
{
    const QString modo = p.value(QStringLiteral("leitura"));
    // Without --leitura, the mode is uma-passagem.
    if (modo.isEmpty() || modo == QLatin1String("uma-passagem"))
        return statements::ModoLeitura::UmaPassagem;
    if (modo == QLatin1String("referencia"))
        return statements::ModoLeitura::Referencia;
    throw ErroUso(QStringLiteral("Leitura inexistente: %1 (use uma-passagem ou referencia).").arg(modo));
}

// FILE_N for statement N of a list (before the extension).
QString arquivoDoQuadro(const QString& arquivo, int n)
{
    // completeSuffix is everything after the first dot of the file name, so "out.json" with n 1
    // gives "out_1.json", "saida.tar.gz" with n 5 gives "saida_5.tar.gz", and "saida" gives
    // "saida_5".
    const QFileInfo info(arquivo);
    const QString sufixo = QStringLiteral("_%1").arg(n);
    if (info.completeSuffix().isEmpty())
        return arquivo + sufixo;
    return arquivo.left(arquivo.size() - info.completeSuffix().size() - 1) + sufixo + QLatin1Char('.') +
           info.completeSuffix();
}

// FILE for one table; FILE_A, FILE_B, FILE_C (before the extension) for several.
QString arquivoDaParte(const QString& arquivo, const QString& tabela, bool varias)
{
    if (!varias)
        return arquivo;
    const QFileInfo info(arquivo);
    // The suffix is the table name's last character; e.g. table "Q5B" with "dados.csv" gives
    // "dados_B.csv", and a single table keeps the name unchanged.
    const QString sufixo = QLatin1Char('_') + tabela.right(1);
    const QString base =
        info.completeSuffix().isEmpty() ? arquivo : arquivo.left(arquivo.size() - info.completeSuffix().size() - 1);
    return base + sufixo + (info.completeSuffix().isEmpty() ? QString() : QLatin1Char('.') + info.completeSuffix());
}

// The tables of the printed statement, named as the JSON and CSV exports name them.
TabelasGeradas tabelasDoQuadro(int n, reports::ModuloQuadroSaude& relatorio)
{
    // One sheet yields a table named Qn; several sheets yield Qn followed by A, B, C in sheet
    // order, e.g. Q5A, Q5B, Q5C.
    const std::vector<reports::FolhaPlanilha> folhas = relatorio.folhas();
    if (folhas.size() == 1)
        return {{QStringLiteral("Q%1").arg(n), folhas.front().tabela}};
    TabelasGeradas t;
    const QString partes = QStringLiteral("ABC");
    for (size_t i = 0; i < folhas.size(); ++i)
        t.emplace_back(QStringLiteral("Q%1%2").arg(n).arg(partes[qsizetype(i)]), folhas[i].tabela);
    return t;
}

// The requested period plus its unit: 0 for reais, 1 for thousands.
struct Periodo {
    QDate inicio;
    QDate fim;
    int unidade = 0;
};

Periodo periodoPedido(const QCommandLineParser& p)
{
    if (!p.isSet(QStringLiteral("fim")))
        throw ErroUso(QStringLiteral("Informe a data final do período com --fim DD/MM/AAAA."));
    const QDate fim = dataDaOpcao(p, QStringLiteral("fim"));
    // Without --inicio, the period starts on 1 January of the end date's year; e.g. --fim
    // 31/03/2024 gives 01/01/2024.
    const QDate inicio =
        p.isSet(QStringLiteral("inicio")) ? dataDaOpcao(p, QStringLiteral("inicio")) : QDate(fim.year(), 1, 1);
    if (inicio > fim)
        throw ErroUso(QStringLiteral("A data inicial vem depois da final."));
    return {inicio, fim, p.isSet(QStringLiteral("milhares")) ? 1 : 0};
}

void mostraQuadro(const data::Tdm& modulo, int n, const Periodo& periodo, const TabelasGeradas& geradas)
{
    // The heading shows the entity's name, the statement number, the period in Brazilian date
    // format and the unit.
    out() << modulo.CADCLI->CLNT1() << " - Quadro " << n << '\n'
          << "Período: " << text::formataData(periodo.inicio) << "  até  " << text::formataData(periodo.fim) << "    "
          << (periodo.unidade ? "R$ 1000" : "R$ 1") << "\n\n";
    for (const auto& [nome, tabela] : geradas)
        out() << nome << '\n' << statements::tabelaEmTexto(*tabela) << '\n';
    out() << Qt::flush;
}

void gravaJsonECsv(const QCommandLineParser& p, int n, const TabelasGeradas& geradas, const QString& json,
                   const QString& csv)
{
    // JSON puts every table of the statement in one file; CSV writes one file per table, adding
    // the _A/_B/_C suffixes only when there is more than one table.
    if (p.isSet(QStringLiteral("json")))
        files::gravaArquivo(json, statements::quadroEmJson(n, geradas));
    if (p.isSet(QStringLiteral("csv")))
        for (const auto& [nome, tabela] : geradas)
            files::gravaArquivo(arquivoDaParte(csv, nome, geradas.size() > 1), statements::tabelaEmCsv(*tabela));
}

int umQuadro(const QCommandLineParser& p, int n, const Periodo& periodo, const data::Tdm& modulo)
{
    // The statement's report module prints it without showing it, on a connection of its own.
    const std::unique_ptr<reports::ModuloQuadroSaude> relatorio =
        reports::criaModuloQuadro(n, modulo.Conexao.params().database);
    // The unit and the reading mode are set on the module before Imprime is called.
    relatorio->grUnidIndex = periodo.unidade;
    relatorio->leitura = modoDeLeitura(p);
    relatorio->completaRotuloVersao(data::sufixoVersao(modulo.CADCLI->Exercicio()));
    // A false return is a refusal: the module's reason goes to stderr and the command returns
    // Recusado without writing anything.
    if (!relatorio->Imprime(text::formataData(periodo.inicio), text::formataData(periodo.fim), periodo.inicio,
                            periodo.fim, false, p.isSet(QStringLiteral("novo-layout")))) {
        err() << relatorio->motivoRecusa() << Qt::endl;
        return Recusado;
    }
    // The tables are taken from the report's sheets, so JSON and CSV hold exactly what was
    // printed.
    const TabelasGeradas geradas = tabelasDoQuadro(n, *relatorio);
    gravaJsonECsv(p, n, geradas, p.value(QStringLiteral("json")), p.value(QStringLiteral("csv")));
    if (p.isSet(QStringLiteral("pdf")))
        relatorio->gravaPdf(p.value(QStringLiteral("pdf")));
    if (p.isSet(QStringLiteral("xlsx")))
        reports::gravaPlanilha(p.value(QStringLiteral("xlsx")), relatorio->folhas());
    // Any output option turns off the terminal view, even when only PDF or XLSX was requested.
    const bool gravouArquivo =
        std::any_of(kSaidas.begin(), kSaidas.end(), [&](const char* s) { return p.isSet(QLatin1String(s)); });
    if (!gravouArquivo)
        mostraQuadro(modulo, n, periodo, geradas);
    return Sucesso;
}

// Several statements of the period in one snapshot and one pass over the journal; each is
// written as a single one would be, its files named with its number.
int variosQuadros(const QCommandLineParser& p, const QList<int>& quadros, const Periodo& periodo, data::Tdm& modulo)
{
    // Checked before geraQuadros, so a list that asks for PDF or XLSX fails as an argument error
    // without reading the journal.
    if (p.isSet(QStringLiteral("pdf")) || p.isSet(QStringLiteral("xlsx")))
        throw ErroUso(QStringLiteral("PDF e XLSX são gravados um demonstrativo por vez; para uma lista, use --json "
                                     "ou --csv."));
    statements::TabelasDosQuadros tabelas;
    // Only the end date goes to geraQuadros; the start date serves just the heading printed by
    // mostraQuadro. A false g.gerado is a refusal, and g.motivo gives its reason.
    const statements::Geracao g =
        statements::geraQuadros(modulo.Conexao, periodo.fim, periodo.unidade, p.isSet(QStringLiteral("novo-layout")),
                                quadros, tabelas, modoDeLeitura(p));
    if (!g.gerado) {
        err() << g.motivo << Qt::endl;
        return Recusado;
    }
    const bool gravaArquivo = p.isSet(QStringLiteral("json")) || p.isSet(QStringLiteral("csv"));
    for (int n : quadros) {
        // Each statement's tables are picked out of the shared result by its number.
        const TabelasGeradas geradas = statements::tabelasDoQuadro(n, tabelas);
        // File names are built even when an option is absent, but gravaJsonECsv writes only the
        // formats that were set; e.g. --json out.json for statements 1 and 5 writes out_1.json and
        // out_5.json.
        gravaJsonECsv(p, n, geradas, arquivoDoQuadro(p.value(QStringLiteral("json")), n),
                      arquivoDoQuadro(p.value(QStringLiteral("csv")), n));
        if (!gravaArquivo)
            mostraQuadro(modulo, n, periodo, geradas);
    }
    return Sucesso;
}

int executar(const QCommandLineParser& p)
{
    const QList<int> quadros = numerosDosQuadros(p);
    const Periodo periodo = periodoPedido(p);
    // Called here only to reject a bad --leitura before the installation is opened; the mode is
    // read again where it is used.
    modoDeLeitura(p);
    const std::unique_ptr<data::Tdm> modulo = abreInstalacao(p);
    // periodoForaDoExercicio returns an empty string when the period fits the installation's
    // exercise; otherwise its message is thrown as a usage error.
    if (const QString fora =
            statements::periodoForaDoExercicio(periodo.inicio, periodo.fim, modulo->CADCLI->Exercicio().toInt());
        !fora.isEmpty())
        throw ErroUso(fora);
    // A single number goes through the report module, while any list of two or more goes through
    // variosQuadros.
    return quadros.size() == 1 ? umQuadro(p, quadros.first(), periodo, *modulo)
                               : variosQuadros(p, quadros, periodo, *modulo);
}

}  // namespace

Comando comandoQuadro()
{
    return {QStringLiteral("quadro"), QStringLiteral("gera um demonstrativo (1, 2, 3 ou 5) até uma data"),
            QStringLiteral(
                "Uso: saude quadro N --instalacao DIR --fim DD/MM/AAAA [--inicio DD/MM/AAAA] [--milhares]\n"
                "                   [--novo-layout] [--leitura MODO] [--json ARQUIVO] [--csv ARQUIVO] [--pdf ARQUIVO]\n"
                "                   [--xlsx ARQUIVO]\n"
                "Gera o demonstrativo N (1, 2, 3 ou 5) com os lançamentos até a data final e o mostra, ou o grava\n"
                "em JSON, CSV, PDF e/ou XLSX. Os demonstrativos 2, 3 e 5 são recusados (código de saída 3, com o\n"
                "motivo) quando o diário não chega ao mês da data final.\n"
                "N pode ser uma lista, como 1,2,3,5: os demonstrativos saem de uma só leitura do diário, no mesmo\n"
                "estado dele, e cada um é gravado com o seu número no nome (ARQUIVO_1.json, ARQUIVO_5_A.csv ...);\n"
                "uma lista não grava PDF nem XLSX.\n\n"
                "  --instalacao DIR    pasta que contém o QARN.INI\n"
                "  --fim DD/MM/AAAA    data final do período\n"
                "  --inicio DD/MM/AAAA data inicial (só para a linha do período; padrão 01/01 do ano)\n"
                "  --milhares          valores em R$ 1000\n"
                "  --novo-layout       códigos de receita do novo leiaute no demonstrativo 1 (também o do 5)\n"
                "  --leitura MODO      uma-passagem (padrão): uma leitura do diário para o demonstrativo;\n"
                "                      referencia: as consultas de cada coluna, para conferência pelo suporte\n"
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
                p.addOption({QStringLiteral("leitura"), QStringLiteral("modo de leitura"), QStringLiteral("MODO")});
                p.addOption({QStringLiteral("json"), QStringLiteral("arquivo JSON"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("csv"), QStringLiteral("arquivo CSV"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("pdf"), QStringLiteral("arquivo PDF"), QStringLiteral("ARQUIVO")});
                p.addOption({QStringLiteral("xlsx"), QStringLiteral("arquivo XLSX"), QStringLiteral("ARQUIVO")});
            },
            executar};
}

}  // namespace qarn::cli
