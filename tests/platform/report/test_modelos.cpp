/*
 * Tests the JSON template reader relatorioDeJson, carregaModelo and the writer modeloEmJson.
 * Helpers build a valid template in code, and each case changes one key so the reader's range
 * checks and its sixteen-level nesting limit fail with a message naming the cause. Templates at
 * the limit and the layout files found on disk must come back byte for byte after a save and
 * reload. A file that cannot be read must raise an ErroModelo that is also caught as a qarn::Erro.
 */
#include "platform/report/Modelos.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace qarn::report;

namespace {

QJsonObject item(const QString& nome, const QString& tipo = QStringLiteral("rotulo"))
{
    // A label at (1, 2), 30 × 5, with font size 8: every measure is in range, so a case can break
    // exactly one.
    return {{QStringLiteral("nome"), nome},
            {QStringLiteral("tipo"), tipo},
            {QStringLiteral("x"), 1},
            {QStringLiteral("y"), 2},
            {QStringLiteral("largura"), 30},
            {QStringLiteral("altura"), 5},
            {QStringLiteral("fonte"), QJsonObject{{QStringLiteral("tamanho"), 8}}}};
}

QJsonObject banda(const QJsonArray& itens)
{
    return {{QStringLiteral("nome"), QStringLiteral("det")},
            {QStringLiteral("tipo"), QStringLiteral("detalhe")},
            {QStringLiteral("altura"), 5},
            {QStringLiteral("itens"), itens}};
}

QJsonObject relatorio(const QJsonArray& itens)
{
    return {{QStringLiteral("papel"), QJsonObject{{QStringLiteral("largura"), 297},
                                                  {QStringLiteral("altura"), 210},
                                                  {QStringLiteral("margens"), QJsonArray{6, 6, 6, 6}}}},
            {QStringLiteral("bandas"), QJsonArray{banda(itens)}}};
}

QByteArray modelo(QJsonObject r)
{
    // The object is taken by value, so stamping the format and version leaves the caller's copy
    // untouched; the output is compact JSON.
    r.insert(QStringLiteral("formato"), QStringLiteral("qarn-relatorio"));
    r.insert(QStringLiteral("versao"), 1);
    return QJsonDocument(r).toJson(QJsonDocument::Compact);
}

// An item "x" inside `niveis` regions nested one in the other.
QJsonObject emRegioes(int niveis)
{
    // Each pass wraps the current object as the only item of a new region r0, r1, …, so niveis 17
    // puts x under seventeen regions.
    QJsonObject o = item(QStringLiteral("x"));
    for (int n = 0; n < niveis; ++n) {
        QJsonObject regiao = item(QStringLiteral("r%1").arg(n), QStringLiteral("regiao"));
        regiao.insert(QStringLiteral("itens"), QJsonArray{o});
        o = regiao;
    }
    return o;
}

// An item "x" inside `niveis` sub-reports nested one in the other.
QJsonObject emSubRelatorios(int niveis)
{
    QJsonObject o = item(QStringLiteral("x"));
    // Each level is a sub-report item whose relatorio key holds a full report, with paper and one
    // band, around the previous object.
    for (int n = 0; n < niveis; ++n) {
        QJsonObject sub = item(QStringLiteral("s%1").arg(n), QStringLiteral("subrelatorio"));
        sub.insert(QStringLiteral("relatorio"), relatorio({o}));
        o = sub;
    }
    return o;
}

QJsonObject com(QJsonObject o, const QString& chave, const QJsonValue& valor)
{
    // Returns a changed copy, so cases can be nested, such as a new papel object put back into a
    // copy of the report.
    o.insert(chave, valor);
    return o;
}

}  // namespace

// Measures the engine would lay out without end (a page with no room, a band millions of pages
// long) and nesting past sixteen levels are refused, naming what is wrong.
TEST(Modelos, MeasuresOutOfRangeAndDeepNestingAreRefusedNamingTheCause)
{
    // Every case starts from the same valid report. The message must start with the common prefix
    // and contain the cause, which quotes the offending value and, for bands and items, the name.
    // Margins of 150 + 150 leave nothing of a 297 width.
    const QJsonObject x = item(QStringLiteral("x"));
    const QJsonObject r = relatorio({x});
    const QJsonObject papel = r.value(QStringLiteral("papel")).toObject();
    struct Caso {
        const char* oQue;
        QJsonObject modelo;
        const char* causa;
    };
    const Caso casos[] = {
        {"huge paper", com(r, QStringLiteral("papel"), com(papel, QStringLiteral("largura"), 1e308)),
         "largura de papel vale 1e+308, fora do intervalo de 10 a 10000"},
        {"margins wider than the paper",
         com(r, QStringLiteral("papel"), com(papel, QStringLiteral("margens"), QJsonArray{150, 0, 150, 0})),
         "as margens não deixam área para imprimir no papel de 297 × 210 mm"},
        {"negative margin",
         com(r, QStringLiteral("papel"), com(papel, QStringLiteral("margens"), QJsonArray{6, -1, 6, 6})),
         "a margem 2 do papel é negativa"},
        {"band of negative height",
         com(r, QStringLiteral("bandas"), QJsonArray{com(banda({x}), QStringLiteral("altura"), -1)}),
         "altura de banda \"det\" vale -1"},
        {"band a million pages long",
         com(r, QStringLiteral("bandas"), QJsonArray{com(banda({x}), QStringLiteral("altura"), 2e8)}),
         "altura de banda \"det\" vale 2e+08"},
        {"item far out", relatorio({com(x, QStringLiteral("y"), -1e9)}), "y de item \"x\" vale -1e+09"},
        {"item wider than anything", relatorio({com(x, QStringLiteral("largura"), 1e12)}), "largura de item \"x\""},
        {"font of size 0", relatorio({com(x, QStringLiteral("fonte"), QJsonObject{{QStringLiteral("tamanho"), 0}})}),
         "tamanho de item \"x\" vale 0"},
        {"rule a metre thick", relatorio({com(x, QStringLiteral("espessura"), 1000)}),
         "espessura de item \"x\" vale 1000"},
        {"regions 17 deep", relatorio({emRegioes(17)}), "regiões e sub-relatórios se aninham em mais de 16 níveis"},
        {"sub-reports 17 deep", relatorio({emSubRelatorios(17)}), "se aninham em mais de 16 níveis"},
        {"a sub-report's paper too small",
         relatorio({com(x, QStringLiteral("relatorio"),
                        com(r, QStringLiteral("papel"), com(papel, QStringLiteral("altura"), 5)))}),
         "altura de papel vale 5, fora do intervalo de 10 a 10000"},
    };
    // SCOPED_TRACE names the case in any failure, and a load that succeeds is itself reported as a
    // failure.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.oQue);
        try {
            relatorioDeJson(modelo(c.modelo));
            ADD_FAILURE() << "loaded";
        } catch (const ErroModelo& e) {
            EXPECT_TRUE(e.texto().startsWith(QStringLiteral("Modelo de relatório inválido: "))) << e.what();
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.causa))) << e.what();
        }
    }
}

TEST(Modelos, NestingUpToTheLimitLoadsAndSavesAsItWasRead)
{
    // Sixteen levels is the deepest accepted. x keeps the area the item helper gave it, and saving
    // the loaded report, reading it and saving again yields the same bytes.
    for (const QJsonObject& fundo : {emRegioes(16), emSubRelatorios(16)}) {
        const auto r = relatorioDeJson(modelo(relatorio({fundo})));
        ASSERT_NE(r->item(QStringLiteral("x")), nullptr);
        EXPECT_EQ(r->item(QStringLiteral("x"))->area, QRectF(1, 2, 30, 5));
        const QByteArray salvo = modeloEmJson(*r);
        EXPECT_EQ(modeloEmJson(*relatorioDeJson(salvo)), salvo);
    }
}

// The templates the program ships are the fuzzer's seeds: each loads within every bound and comes
// back the same after a save.
TEST(Modelos, ShippedLayoutsLoadAndSaveAsTheyWereRead)
{
    // QARN_SOURCE_DIR is defined at build time. Exactly four layout files are expected, so adding
    // or removing one means changing the count.
    const QDir layouts(QStringLiteral(QARN_SOURCE_DIR "/src/reports/layouts"));
    const QStringList nomes = layouts.entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(nomes.size(), 4);
    for (const QString& nome : nomes) {
        SCOPED_TRACE(nome.toStdString());
        const auto r = carregaModelo(layouts.filePath(nome));
        const QByteArray salvo = modeloEmJson(*r);
        EXPECT_EQ(modeloEmJson(*relatorioDeJson(salvo)), salvo);
    }
}

TEST(Modelos, ATemplateErrorIsCaughtAsOneOfTheProgramsErrors)
{
    // The folder does not exist, so the read fails. The message is the fixed prefix followed by
    // the path in native separators, and what() must give the same text as UTF-8.
    const QString arquivo = QDir::temp().filePath(QStringLiteral("não_existe/modelo.json"));
    try {
        carregaModelo(arquivo);
        ADD_FAILURE() << "loaded";
    } catch (const qarn::Erro& e) {
        EXPECT_NE(dynamic_cast<const ErroModelo*>(&e), nullptr);
        EXPECT_EQ(e.texto().left(e.texto().indexOf(QDir::toNativeSeparators(arquivo))),
                  QStringLiteral("Não foi possível ler o arquivo "))
            << e.what();
        EXPECT_EQ(QByteArray(e.what()), e.texto().toUtf8());
    }
}
