#include "platform/AoSair.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace qarn;

namespace {

struct Saida {
    const char* como;
    bool porExcecao;
};
const Saida saidas[] = {{"normal exit", false}, {"exception", true}};

// Leaves a scope guarded by Guarda, by an exception or not; true when the guard's action ran.
template <template <typename> class Guarda>
bool acaoRodou(bool porExcecao)
{
    bool rodou = false;
    try {
        const auto marca = [&rodou] { rodou = true; };
        const Guarda<decltype(marca)> guarda(marca);
        if (porExcecao)
            throw std::runtime_error("falhou");
    } catch (const std::runtime_error&) {
    }
    return rodou;
}

TEST(AoSair, RunsOnEveryWayOut)
{
    for (const Saida& s : saidas)
        EXPECT_TRUE(acaoRodou<AoSair>(s.porExcecao)) << s.como;
}

TEST(DesfazSeFalhar, RunsOnlyWhenTheScopeIsLeftByAnException)
{
    for (const Saida& s : saidas)
        EXPECT_EQ(acaoRodou<DesfazSeFalhar>(s.porExcecao), s.porExcecao) << s.como;
}

// A guarded scope inside a destructor that runs while another exception unwinds the stack: the
// exception already in flight is not the scope's own failure.
struct DesfazNoDestrutor {
    bool porExcecao;
    bool* rodou;
    ~DesfazNoDestrutor() { *rodou = acaoRodou<DesfazSeFalhar>(porExcecao); }
};

TEST(DesfazSeFalhar, AnExceptionAlreadyInFlightIsNotTheScopesFailure)
{
    for (const Saida& s : saidas) {
        bool rodou = !s.porExcecao;
        try {
            const DesfazNoDestrutor destrutor{s.porExcecao, &rodou};
            throw std::logic_error("já em curso");
        } catch (const std::logic_error&) {
        }
        EXPECT_EQ(rodou, s.porExcecao) << s.como;
    }
}

}  // namespace
