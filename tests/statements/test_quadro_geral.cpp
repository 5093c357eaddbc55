/*
 * Tests the statement window logic: the period lists and their dates, each statement's setup,
 * `imprimeQuadro`'s checks before it hands a `PedidoImpressao` to a `ModuloQuadro`, and the module
 * factory. `RecordingUi` captures the messages `imprimeQuadro` shows, and `ModuloGravador` records
 * the call a module receives, so each test can tell whether the module was reached.
 */
#include "RecordingUi.h"

#include "statements/QuadroGeral.h"

#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::statements;

namespace {

// A report module that records what the statement window hands it.
class ModuloGravador final : public ModuloQuadro {
public:
    // The unit is read from the module's own `grUnidIndex`, not from an argument, so the test
    // shows `imprimeQuadro` setting it before the call. A non-empty `recusa` makes the call report
    // failure.
    bool Imprime(const QString& iniTexto, const QString& fimTexto, const QDate& ini, const QDate& fim, bool imprimir,
                 bool novo) override
    {
        ++chamadas;
        ultimo = {iniTexto, fimTexto, ini, fim, grUnidIndex, novo};
        imprimiu = imprimir;
        return recusa.isEmpty();
    }
    QString motivoRecusa() const override { return recusa; }
    void completaRotuloVersao(const QString&) override {}

    int chamadas = 0;
    PedidoImpressao ultimo;
    bool imprimiu = false;
    QString recusa;
};

// Both texts use dd/MM/yyyy, and the request asks for unit 1 with the new layout.
PedidoImpressao pedido(const QDate& ini, const QDate& fim)
{
    return {ini.toString(QStringLiteral("dd/MM/yyyy")), fim.toString(QStringLiteral("dd/MM/yyyy")), ini, fim, 1, true};
}

}  // namespace

// The cases cover leap 2024, common 2023 and 2100. 2100 is divisible by 100 but not by 400, so it
// is not a leap year, and neither is 1900 below.
TEST(QuadroGeralPeriodos, ReferencePeriodsGiveTheirDatesInLeapAndCommonYears)
{
    struct Caso {
        TipoPeriodo tipo;
        int item;
        int ano;
        QDate inicio;
        QDate fim;
    };
    const Caso casos[] = {
        {TipoPeriodo::Trimestre, 0, 2024, QDate(2024, 1, 1), QDate(2024, 3, 31)},
        {TipoPeriodo::Trimestre, 0, 2023, QDate(2023, 1, 1), QDate(2023, 3, 31)},
        {TipoPeriodo::Trimestre, 1, 2023, QDate(2023, 4, 1), QDate(2023, 6, 30)},
        {TipoPeriodo::Trimestre, 2, 2023, QDate(2023, 7, 1), QDate(2023, 9, 30)},
        {TipoPeriodo::Trimestre, 3, 2023, QDate(2023, 10, 1), QDate(2023, 12, 31)},
        {TipoPeriodo::Quadrimestre, 0, 2024, QDate(2024, 1, 1), QDate(2024, 4, 30)},
        {TipoPeriodo::Quadrimestre, 1, 2024, QDate(2024, 5, 1), QDate(2024, 8, 31)},
        {TipoPeriodo::Quadrimestre, 2, 2100, QDate(2100, 9, 1), QDate(2100, 12, 31)},
    };
    for (const Caso& c : casos) {
        // The dates are derived from an item's text, so the item is taken from the list exactly as
        // the window would offer it.
        const QString item = itensDoPeriodo(c.tipo).at(c.item);
        const auto datas = datasDoPeriodo(c.tipo, item, c.ano);
        ASSERT_TRUE(datas) << item.toStdString();
        EXPECT_EQ(datas->inicio, c.inicio) << item.toStdString();
        EXPECT_EQ(datas->fim, c.fim) << item.toStdString();
    }
    EXPECT_EQ(ultimoDiaDoMes(2024, 2), QDate(2024, 2, 29));
    EXPECT_EQ(ultimoDiaDoMes(1900, 2), QDate(1900, 2, 28));
}

TEST(QuadroGeralPeriodos, ANumberOutsideTheKindChangesNothing)
{
    // Quadrimestre has only three items, so an item numbered 4, like an empty text, yields no
    // dates.
    EXPECT_FALSE(datasDoPeriodo(TipoPeriodo::Quadrimestre, QStringLiteral("4 - Outubro - Novembro - Dezembro"), 2023));
    EXPECT_FALSE(datasDoPeriodo(TipoPeriodo::Trimestre, QString(), 2023));
    // The exact text, including its spacing, is checked.
    EXPECT_EQ(itensDoPeriodo(TipoPeriodo::Trimestre).at(2), QStringLiteral("3 - Julho -  Agosto - Setembro"));
    EXPECT_EQ(itensDoPeriodo(TipoPeriodo::Quadrimestre).size(), 3);
}

TEST(QuadroGeralConfiguracao, OnlyTheFourStatementsHaveASetUp)
{
    // The new layout's check box belongs to statement 1 and to statement 5, which reads statement 1.
    for (int tag : {1, 2, 3, 5}) {
        // Tags 1, 2, 3 and 5 have a setup; 0, 4, 6 and 99 have none.
        ASSERT_TRUE(configuracaoDoQuadro(tag));
        EXPECT_EQ(configuracaoDoQuadro(tag)->mostraNovoLayout, tag == 1 || tag == 5) << tag;
        EXPECT_EQ(configuracaoDoQuadro(tag)->legenda, QStringLiteral("QUADRO %1").arg(tag));
    }
    for (int tag : {0, 4, 6, 99})
        EXPECT_FALSE(configuracaoDoQuadro(tag));
}

TEST(QuadroGeralImpressao, AMissingDateStopsBeforeTheModule)
{
    test::RecordingUi ui;
    ModuloGravador modulo;
    EXPECT_EQ(imprimeQuadro(&modulo, pedido(QDate(2023, 1, 1), QDate())), ResultadoImpressao::FaltaData);
    // The date check comes before the module check, so a null module with a missing date gives
    // FaltaData rather than an error. Each call shows the message once.
    EXPECT_EQ(imprimeQuadro(nullptr, pedido(QDate(), QDate(2023, 1, 1))), ResultadoImpressao::FaltaData);
    EXPECT_EQ(modulo.chamadas, 0);
    EXPECT_EQ(ui.mensagens, QStringList(2, QStringLiteral("É Necessário Informar um intervalo Válido!")));
}

TEST(QuadroGeralImpressao, WithoutAModuleThePrintingStopsWithAnError)
{
    test::RecordingUi ui;
    try {
        // A null module with a valid range throws `ErroQuadro`.
        imprimeQuadro(nullptr, pedido(QDate(2023, 1, 1), QDate(2023, 3, 31)));
        FAIL() << "no error";
    } catch (const ErroQuadro& e) {
        EXPECT_STREQ(e.what(), "Data Module do quadro não instanciado!");
    }
}

TEST(QuadroGeralImpressao, TheModuleGetsTheUnitTheTextsAndTheDatesAsGiven)
{
    test::RecordingUi ui;
    ModuloGravador modulo;
    // The dates are passed through unchanged, not reordered, and the start text can differ from
    // what `pedido` built.
    PedidoImpressao p = pedido(QDate(2023, 12, 31), QDate(2023, 1, 1));  // a reversed range is accepted
    p.dataIniTexto = QStringLiteral("31/12/2023");
    EXPECT_EQ(imprimeQuadro(&modulo, p), ResultadoImpressao::Impresso);
    EXPECT_EQ(modulo.grUnidIndex, 1);
    EXPECT_EQ(modulo.ultimo.dataIniTexto, QStringLiteral("31/12/2023"));
    EXPECT_EQ(modulo.ultimo.dataIni, QDate(2023, 12, 31));
    EXPECT_EQ(modulo.ultimo.dataFim, QDate(2023, 1, 1));
    EXPECT_TRUE(modulo.ultimo.novoLayout);
    EXPECT_TRUE(modulo.imprimiu);
    EXPECT_TRUE(ui.mensagens.isEmpty());
}

TEST(QuadroGeralImpressao, ADecliningStatementSaysWhy)
{
    test::RecordingUi ui;
    ModuloGravador modulo;
    modulo.recusa = QStringLiteral("O diário vai até setembro.");
    // A module that returns false yields Recusado, and its `motivoRecusa` text is shown as the
    // only message.
    EXPECT_EQ(imprimeQuadro(&modulo, pedido(QDate(2023, 10, 1), QDate(2023, 12, 31))), ResultadoImpressao::Recusado);
    EXPECT_EQ(ui.mensagens, QStringList{modulo.recusa});
}

TEST(ModuloQuadroFabrica, NoModuleOutsideTheLifeOfAnInstalledFactory)
{
    // With no factory installed, `criaModuloQuadro` returns null.
    EXPECT_EQ(criaModuloQuadro(1, QStringLiteral("x.fdb")), nullptr);
    {
        // The factory is active only while this guard is in scope, and it may itself return null
        // for a tag, as tag 2 does here.
        const InstalaFabricaModuloQuadro fabrica([](int tag, const QString&) -> std::unique_ptr<ModuloQuadro> {
            return tag == 1 ? std::make_unique<ModuloGravador>() : nullptr;
        });
        EXPECT_NE(criaModuloQuadro(1, QStringLiteral("x.fdb")), nullptr);
        EXPECT_EQ(criaModuloQuadro(2, QStringLiteral("x.fdb")), nullptr);
    }
    // Once the guard's scope ends, no factory remains, so the result is null again.
    EXPECT_EQ(criaModuloQuadro(1, QStringLiteral("x.fdb")), nullptr);
}
