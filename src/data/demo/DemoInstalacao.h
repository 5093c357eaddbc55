#pragma once

#include "platform/Erro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace qarn::db {
class Connection;
}

namespace qarn::data::demo {

struct DemoOpcoes {
    int ano = 2023;
    int lancamentos = 50000;  // postings of the journal, approximately
    quint32 semente = 2023;   // the same seed gives the same data
    QString senhaBanco;
};

// A failure of the demo installation, with the message the user sees.
class ErroDemo : public Erro {
public:
    explicit ErroDemo(const QString& texto);
};

QString caminhoIniDemo(const QString& pasta);
// pasta/dados/ARQ<ano>/QARN<ano>.FDB
QString caminhoBancoDemo(const QString& pasta, int ano);

// Creates a complete local installation in the folder: QARN.INI and the database of the fiscal
// year, filled with a year of the fictitious municipality of Santa Irene do Araguaí (three
// entities, chart of revenues and budget, commitments and the accounting journal). Refuses,
// without touching anything, when the database or the settings file already exists. The progress
// function, when given, receives percentages from 0 to 100.
void criarInstalacaoDemo(const QString& pasta, const DemoOpcoes& opcoes,
                         const std::function<void(int percent)>& progresso = {});

struct TotalDemo {
    QString descricao;
    double valor = 0;
};

// What a database holds, in a few lines: the client, the year and the size of its journal.
struct DemoResumo {
    QString cliente;
    QString cnpj;
    QString exercicio;
    qint64 lancamentos = 0;
    QDate primeiroLancamento;
    QDate ultimoLancamento;
    QList<TotalDemo> totais;
};

DemoResumo resumirInstalacao(db::Connection& conexao);

}  // namespace qarn::data::demo
