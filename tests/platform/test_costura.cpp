#include "platform/Costura.h"

#include <gtest/gtest.h>
#include <memory>

using qarn::Costura;
using qarn::Instalacao;

TEST(Costura, EachValueStaysInstalledForTheLifeOfItsGuard)
{
    Costura<const char*> costura;
    EXPECT_EQ(costura.atual(), nullptr);
    {
        const Instalacao fora(costura, "fora");
        EXPECT_STREQ(costura.atual(), "fora");
        {
            const Instalacao dentro(costura, "dentro");
            EXPECT_STREQ(costura.atual(), "dentro");
        }
        EXPECT_STREQ(costura.atual(), "fora");
    }
    EXPECT_EQ(costura.atual(), nullptr);
}

// A value that can only be moved, as a factory holding what it captured: the one a guard replaced
// is kept by the guard and given back the same, not a copy and not destroyed.
TEST(Costura, TheReplacedValueIsGivenBackWhole)
{
    Costura<std::unique_ptr<int>> costura;
    auto primeiro = std::make_unique<int>(1);
    const int* const enderecoDoPrimeiro = primeiro.get();
    const Instalacao fora(costura, std::move(primeiro));
    {
        const Instalacao dentro(costura, std::make_unique<int>(2));
        EXPECT_EQ(*costura.atual(), 2);
    }
    EXPECT_EQ(costura.atual().get(), enderecoDoPrimeiro);
    EXPECT_EQ(*costura.atual(), 1);
}
