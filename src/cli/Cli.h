#pragma once

#include "platform/Erro.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>
#include <memory>

namespace qarn::data {
class Tdm;
}

namespace qarn::cli {

enum Saida { Sucesso = 0, ErroDados = 1, ErroArgumentos = 2, Recusado = 3 };

QTextStream& out();
QTextStream& err();

// Bad command-line use: printed with the command's usage, exit code 2.
class ErroUso : public Erro {
public:
    explicit ErroUso(const QString& texto) : Erro(texto) {}
};

struct Comando {
    QString nome;
    QString resumo;
    QString uso;  // full help text of the command
    std::function<void(QCommandLineParser&)> opcoes;
    std::function<int(const QCommandLineParser&)> executar;
};

// Parses the command's arguments (after its name); raises ErroUso on unknown options or
// missing values.
void analisar(QCommandLineParser& parser, const QStringList& argumentos);

// Values of the options every installation-bound command shares.
QString exigirInstalacao(const QCommandLineParser& parser);
// The date of an option (DD/MM/AAAA); an invalid date when the option is not given.
QDate dataDaOpcao(const QCommandLineParser& parser, const QString& opcao);
int inteiroPositivo(const QCommandLineParser& parser, const QString& opcao, int padrao);

// Points the program folder at an installation, as the launcher's program folder would be.
void usarInstalacao(const QString& pasta);
// The main data module on the installation in use, after the client library check.
std::unique_ptr<data::Tdm> abreModuloDeDados();
// The same on the installation of --instalacao.
std::unique_ptr<data::Tdm> abreInstalacao(const QCommandLineParser& parser);

Comando comandoDemo();
Comando comandoConsulta();
Comando comandoResumo();
Comando comandoQuadro();
Comando comandoComposicao();
Comando comandoPacote();
Comando comandoArquivos();
Comando comandoLayouts();
Comando comandoExercicio();

}  // namespace qarn::cli
