#include "RecordingUi.h"

#include "platform/ui/Aguarde.h"
#include "platform/ui/Interface.h"

#include <gtest/gtest.h>

using namespace qarn;

namespace {

void mostraMensagemEAguarda(const QString& texto)
{
    ui::atual().mensagem(texto, QStringLiteral("Atenção"), ui::Icone::Informacao);
    const ui::Aguarde aguarde;
}

}  // namespace

// Messages and wait windows go to the interface installed last while it lives, then to the one
// it replaced.
TEST(InstalaInterface, AnInnerInterfaceTakesOverForItsLifeOnly)
{
    test::RecordingUi fora;
    {
        test::RecordingUi dentro;
        mostraMensagemEAguarda(QStringLiteral("dentro"));
        EXPECT_EQ(dentro.mensagens, QStringList{QStringLiteral("dentro")});
        EXPECT_TRUE(dentro.aguardeMostrada);
    }
    mostraMensagemEAguarda(QStringLiteral("fora"));
    EXPECT_EQ(fora.mensagens, QStringList{QStringLiteral("fora")});
    EXPECT_TRUE(fora.aguardeMostrada);
    EXPECT_EQ(fora.aguarde, 0);
}
