#pragma once

#include "data/BaseDados.h"
#include "data/demo/DemoInstalacao.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace qarn::test {

// One demo installation (a fictitious municipality's year, small journal) and its main data module,
// made before the first test of a suite and removed after its last.
class DemoDaSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = new QTemporaryDir;
        data::demo::DemoOpcoes opcoes;
        opcoes.lancamentos = 3000;
        data::demo::criarInstalacaoDemo(pasta_->path(), opcoes);
        qputenv("QARN_HOME", pasta_->path().toLocal8Bit());
        modulo_ = new data::Tdm;
    }
    static void TearDownTestSuite()
    {
        delete modulo_;
        delete pasta_;
        qunsetenv("QARN_HOME");
    }

    static inline QTemporaryDir* pasta_ = nullptr;
    static inline data::Tdm* modulo_ = nullptr;
};

}  // namespace qarn::test
