#pragma once

#include "data/BaseDados.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qarn::reports {

enum class Lado { ESQ = 0, CEN = 1, DIR = 2 };

// What one signature block of the window shows.
struct BlocoAssinatura {
    bool mostrar = true;  // "Mostrar Assinatura no Relatorio"
    int tipo = 0;         // index in the role list
    QString nome;
    QString cargo;
    QString cpf;
};

// Everything the signature definition window does, on the signature table of dm; the window only
// shows this state and hands the user's input back to it.
class TFDefineAssinaLogica {
public:
    explicit TFDefineAssinaLogica(data::Tdm& modulo);
    ~TFDefineAssinaLogica();
    TFDefineAssinaLogica(const TFDefineAssinaLogica&) = delete;
    TFDefineAssinaLogica& operator=(const TFDefineAssinaLogica&) = delete;

    // The role list of the three blocks; item 0 is empty.
    static const QStringList& tiposResponsavel();
    // Typed text as the edits keep it: in upper case.
    static QString textoDigitado(const QString& texto);

    void FormShow();
    void cboEmpChange(int indice);
    // The user chose a role: the block takes the entity's registered person, or its stored
    // signature again for the empty role.
    void ComboTipoChange(Lado lado, int indice);
    // Stores the blocks as the selected entity's row; says "Salvo com Sucesso!" or shows why the
    // save failed, and returns whether it succeeded.
    bool BtnConfirmaClick();

    BlocoAssinatura& bloco(Lado lado) { return blocos_[size_t(lado)]; }
    const QStringList& empresas() const { return empresas_; }
    int empresaSelecionada() const { return empresa_; }

    QString NOME_XML_ASSINATURA;
    QString VarCodEMP;

private:
    void carregaTabela();
    void ExibeAssinaturas(std::optional<Lado> lado);
    void BuscaResponsavel(Lado lado, const QString& Tipo);

    data::Tdm& dm_;
    QStringList empresas_;
    int empresa_ = -1;
    std::array<BlocoAssinatura, 3> blocos_;
};

}  // namespace qarn::reports
