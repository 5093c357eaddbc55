/*
 * Checks how LerAjustesAnalytics and LerIdentificacaoAnalytics read a QARN.INI written byte for
 * byte into a temporary folder, with CAMPINAS/SP as the client record. The tests cover missing
 * values filled from the client and from defaults while the existing bytes stay in place, and
 * written values winning over the client. They also cover the exact spellings that count for
 * first_open and ativo. Last, they cover installation overrides of the collection URL, measurement
 * id and app name, which fall back to the defaults when empty.
 */
#include "analytics/GA_Ajustes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qarn;
using namespace qarn::analytics;

namespace {

class AjustesAnalytics : public ::testing::Test {
protected:
    // QFile's WriteOnly truncates, so each call replaces the same file and loop cases never see
    // earlier text.
    ini::IniFile arquivoCom(const QByteArray& texto)
    {
        QFile ini(pasta_.filePath(QStringLiteral("QARN.INI")));
        ini.open(QIODevice::WriteOnly);
        ini.write(texto);
        return ini::IniFile(ini.fileName());
    }
    // Returns the raw bytes, or empty if the file can't be read, for exact comparison with what
    // was written.
    QByteArray bytes(const ini::IniFile& arquivo) const
    {
        QFile ini(arquivo.path());
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }

    QTemporaryDir pasta_;
    const TLocalCliente campinas_{QStringLiteral("CAMPINAS"), QStringLiteral("SP")};
};

}  // namespace

TEST_F(AjustesAnalytics, AFirstStartWritesTheDefaultsAndKeepsTheRestOfTheFile)
{
    const QByteArray original("[QARN]\r\nAno=2023\r\n; comentário\r\nServidor=\r\n");
    ini::IniFile arquivo = arquivoCom(original);

    const TAjustesAnalytics ajustes = LerAjustesAnalytics(arquivo, campinas_);

    EXPECT_EQ(ajustes.cidade, "CAMPINAS");
    EXPECT_EQ(ajustes.estado, "SP");
    EXPECT_EQ(ajustes.pais, "Brasil");
    EXPECT_TRUE(ajustes.primeiraVisita);
    EXPECT_TRUE(ajustes.ativo);
    EXPECT_EQ(ajustes.url, kUrlColetaPadrao);
    // The original bytes stay a prefix: the new section comes after them. url is not written, so
    // the default lives only in code.
    EXPECT_TRUE(bytes(arquivo).startsWith(original));
    EXPECT_EQ(arquivo.readString("analytics", "cidade"), "CAMPINAS");
    EXPECT_EQ(arquivo.readString("analytics", "estado"), "SP");
    EXPECT_EQ(arquivo.readString("analytics", "pais"), "Brasil");
    EXPECT_EQ(arquivo.readString("analytics", "first_open"), "N");
    EXPECT_FALSE(arquivo.hasKey("analytics", "url"));

    // The first read wrote first_open=N, so a second read is no longer a first visit.
    EXPECT_FALSE(LerAjustesAnalytics(arquivo, campinas_).primeiraVisita);
}

TEST_F(AjustesAnalytics, WrittenValuesWinOverTheClientRecord)
{
    // The file is Windows-1252, as the suite writes it.
    const QByteArray original("[Analytics]\r\nCidade=Jundia\xED\r\nestado=\r\npais=Portugal\r\nfirst_open=N\r\n");
    ini::IniFile arquivo = arquivoCom(original);

    const TAjustesAnalytics ajustes = LerAjustesAnalytics(arquivo, campinas_);

    EXPECT_EQ(ajustes.cidade, "Jundiaí");
    // An empty estado stays empty instead of taking the client's "SP".
    EXPECT_EQ(ajustes.estado, "");
    EXPECT_EQ(ajustes.pais, "Portugal");
    // Every key was present, so the file is left unchanged.
    EXPECT_EQ(bytes(arquivo), original);
}

TEST_F(AjustesAnalytics, OnlyFirstOpenSMeansAFirstVisit)
{
    const std::vector<std::pair<QByteArray, bool>> casos{
        {"S", true}, {"N", false}, {"s", false}, {"", false}, {"SIM", false}};
    for (const auto& [valor, primeira] : casos) {
        SCOPED_TRACE(valor.toStdString());
        ini::IniFile arquivo = arquivoCom("[analytics]\r\nfirst_open=" + valor + "\r\n");
        EXPECT_EQ(LerAjustesAnalytics(arquivo, campinas_).primeiraVisita, primeira);
        EXPECT_EQ(arquivo.readString("analytics", "first_open"), QString::fromLatin1(valor));
    }
}

TEST_F(AjustesAnalytics, OnlyAtivoNSwitchesAnalyticsOff)
{
    const std::vector<std::pair<QByteArray, bool>> casos{
        {"ativo=N\r\n", false}, {"ativo=n\r\n", false}, {"ativo=S\r\n", true}, {"ativo=\r\n", true}, {"", true}};
    for (const auto& [linha, ativo] : casos) {
        SCOPED_TRACE(linha.toStdString());
        ini::IniFile arquivo = arquivoCom("[analytics]\r\nfirst_open=N\r\n" + linha);
        EXPECT_EQ(LerAjustesAnalytics(arquivo, campinas_).ativo, ativo);
    }
}

TEST_F(AjustesAnalytics, TheInstallationMayRouteHitsAndNameItself)
{
    ini::IniFile arquivo = arquivoCom("[analytics]\r\nfirst_open=N\r\nurl=https://proxy.prefeitura.local/g/collect\r\n"
                                      "measurement_id=G-PREFEITURA1\r\napp_name=SaudePrefeitura\r\n");
    EXPECT_EQ(LerAjustesAnalytics(arquivo, campinas_).url, "https://proxy.prefeitura.local/g/collect");
    const TIdentificacaoAnalytics identificacao = LerIdentificacaoAnalytics(arquivo);
    EXPECT_EQ(identificacao.idMedicao, "G-PREFEITURA1");
    EXPECT_EQ(identificacao.nomeAplicativo, "SaudePrefeitura");

    // Empty url and measurement_id fall back to their defaults, and so does the missing app_name.
    ini::IniFile vazio = arquivoCom("[analytics]\r\nurl=\r\nmeasurement_id=\r\n");
    EXPECT_EQ(LerAjustesAnalytics(vazio, campinas_).url, kUrlColetaPadrao);
    EXPECT_EQ(LerIdentificacaoAnalytics(vazio).idMedicao, kIdMedicaoPadrao);
    EXPECT_EQ(LerIdentificacaoAnalytics(vazio).nomeAplicativo, kNomeAplicativoPadrao);
}
