#pragma once

#include "platform/Costura.h"
#include "platform/Erro.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

namespace qarn::data {
class Tdm;
}

namespace qarn::reports {

class ModuloQuadroSaude;

// A stored layout of one report, as lists show it.
struct LayoutGuardado {
    qint64 chave = 0;  // PK_RB_RELATORIOS
    QString nome;
    QDateTime modificado;
    bool padrao = false;
    bool protegido = false;  // supplied with the suite (CHAVE_BRONTEL set): not to be changed, renamed or deleted
};

// Which of several default layouts of a report to print: gets them ordered by name and returns the
// index of the one chosen. The desktop installs its picker window.
using EscolhaLayout = std::function<size_t(const std::vector<LayoutGuardado>& padroes)>;

class InstalaEscolhaLayout : public Instalacao<EscolhaLayout> {
public:
    explicit InstalaEscolhaLayout(EscolhaLayout escolha);
};

// The layout manager window for one report (the desktop installs it): shows it modally with its
// Formulario and Arquivo set; true when the user confirmed it with "Ok".
using JanelaGerenciador =
    std::function<bool(const QString& Formulario, const QString& Arquivo, ModuloQuadroSaude& Relatorio)>;

class InstalaJanelaGerenciador : public Instalacao<JanelaGerenciador> {
public:
    explicit InstalaJanelaGerenciador(JanelaGerenciador janela);
};

// A request the layout store refuses (a name it cannot keep, a layout it does not have), with the
// reason for the user.
class ErroLayout : public Erro {
public:
    explicit ErroLayout(const QString& texto) : Erro(texto) {}
};

// What a protected layout refuses.
enum class Alteracao { Desenho, Nome, Exclusao };
// Refuses (ErroLayout, with the reason the manager gives) a change to a protected layout.
void confereAlteravel(const LayoutGuardado& layout, Alteracao alteracao);

// The width of the NOME column.
constexpr int kTamanhoNomeLayout = 60;

// Refuses (ErroLayout) a layout name the store cannot keep: blank, longer than the column, or with
// characters the database's code page lacks.
void confereNomeLayout(const QString& nome);

// The layout store: table RB_RELATORIOS of the year's database on the main connection, each row
// one template of one report (FORMULARIO, COMPONENTE) of the entity in use, with a name, a time
// stamp and a default flag. Every write runs in one transaction, rolled back when it fails.
class TdmRelatorios {
public:
    explicit TdmRelatorios(data::Tdm& modulo);

    // Before printing: gives FORM's report the stored default layout of report NOMELAYOUT (the
    // FORMULARIO key) — none: the built-in design; one: that one; several: the one the installed
    // EscolhaLayout picks, or without one the most recently created, silently. A stored layout
    // that is not a template of this report is refused with a message and the built-in design
    // prints; nothing is deleted. When the client record's DATAHORAREL is "S", the page footer
    // gets the program, date and time and user labels.
    void CarregarLayoutPadrao(ModuloQuadroSaude& FORM, const QString& NOMELAYOUT);

    // Takes the file ARQUIVO (a name without folder) from the report-layout folder and then from
    // the year's data folder into the store as the report's only default, named ARQUIVO, and
    // renames it to "_IMPORTADO_" + ARQUIVO. A file that is no template of the report, a renamed
    // file already there, or a database refusal is told to the user and leaves file and store as
    // they were.
    void ImportarArquivoLayout(const QString& FORMULARIO, const QString& ARQUIVO, ModuloQuadroSaude& RELATORIO);

    // Shows the layout manager of FORMULARIO's report, when one is installed, and loads the report's
    // default layout again when the user confirms it. The report's built-in design is the source
    // of new layouts, so nothing is copied to a file first.
    void AbrirGerenciadorLayout(const QString& FORMULARIO, const QString& ARQUIVO, ModuloQuadroSaude& RELATORIO);

    // The stored layouts of a statement in this entity, by name.
    std::vector<LayoutGuardado> layouts(const ModuloQuadroSaude& relatorio);
    // The template the statement prints with now: the stored default (chosen as
    // CarregarLayoutPadrao chooses), else the built-in design; `nome` gets the stored name or
    // stays empty.
    QByteArray layoutEmUso(const ModuloQuadroSaude& relatorio, QString* nome = nullptr);
    // Stores a template under a new name, as the only default when asked; refuses a template that
    // is not of this statement and a name taken or not storable.
    void importa(const ModuloQuadroSaude& relatorio, const QString& nome, const QByteArray& modelo, bool padrao);
    // Stores a layout file under a new name, not as a default; a file too large or that is no
    // template of this statement is refused before anything is stored.
    void importaArquivo(const ModuloQuadroSaude& relatorio, const QString& caminho, const QString& nome);
    // Makes the layout of that name (the most recent, if the name repeats) the only default.
    void tornaPadrao(const ModuloQuadroSaude& relatorio, const QString& nome);
    // No default left: the built-in design prints.
    void original(const ModuloQuadroSaude& relatorio);

    // The manager's operations on one stored layout, found by its key. A protected layout refuses
    // changes, a new name and deletion (ErroLayout with the reason).
    QByteArray modelo(const LayoutGuardado& layout);
    void grava(const ModuloQuadroSaude& relatorio, const LayoutGuardado& layout, const QByteArray& modelo);
    void renomeia(const ModuloQuadroSaude& relatorio, const LayoutGuardado& layout, const QString& nome);
    void exclui(const LayoutGuardado& layout);
    // One more default: the others keep their flag and the picker chooses among them at print time.
    void marcaPadrao(const LayoutGuardado& layout);

private:
    struct Chave {
        QString formulario;
        QString componente;
    };
    static Chave chaveDe(const ModuloQuadroSaude& relatorio);

    std::vector<LayoutGuardado> le(const Chave& chave, bool soPadroes);
    std::optional<LayoutGuardado> padraoEmUso(const Chave& chave);
    QByteArray bytesDoLayout(qint64 chave);
    // The stored template when it is a design of the report; otherwise the user is told why.
    std::optional<QByteArray> modeloUtilizavel(const ModuloQuadroSaude& relatorio, const LayoutGuardado& layout);
    void carimbaRodape(ModuloQuadroSaude& FORM);
    QString textoDoPrograma();
    void importaDaPasta(const QString& pasta, const QString& ARQUIVO, const Chave& chave, ModuloQuadroSaude& RELATORIO);
    void guarda(const Chave& chave, const QString& nome, const QByteArray& modelo, bool padrao);
    void recusaNomeRepetido(const Chave& chave, const QString& nome);
    void alteraLinha(const QString& atribuicao, const QVariant& valor, qint64 chave);

    data::Tdm& dm_;
};

}  // namespace qarn::reports
