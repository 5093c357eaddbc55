#pragma once

#include <functional>

namespace qarn::db {
class Connection;
}

namespace qarn::data::demo {

struct DemoOpcoes;

// Creates the objects of the fiscal-year DDL on an empty database and fills them with the
// demo municipality. Progress goes from 0 to 100.
void preencherBancoDemo(db::Connection& conexao, const DemoOpcoes& opcoes, const std::function<void(int)>& progresso);

}  // namespace qarn::data::demo
