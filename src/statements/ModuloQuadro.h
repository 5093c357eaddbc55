#pragma once

#include "platform/Costura.h"
#include "platform/Erro.h"
#include "statements/LeituraQuadro.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace qarn::statements {

// What the statement window needs of a statement's report module: the unit, the printing and the
// footer caption. Each report module implements it and registers itself in the factory below.
class ModuloQuadro {
public:
    virtual ~ModuloQuadro() = default;

    // 0 = "R$1", 1 = "R$1000"; read by Imprime.
    int grUnidIndex = 0;
    // How Imprime reads the journal; support may ask for the reference reading.
    ModoLeitura leitura = ModoLeitura::UmaPassagem;

    // Generates the statement up to `dataFim` and shows the report; the texts are printed as typed.
    // `novoLayout` matters for statements 1 and 5. False when the statement declined (motivoRecusa says why).
    virtual bool Imprime(const QString& dataIniTexto, const QString& dataFimTexto, const QDate& dataIni,
                         const QDate& dataFim, bool imprimir, bool novoLayout) = 0;
    // Why the last Imprime declined; empty when it did not.
    virtual QString motivoRecusa() const = 0;
    // Appends the text to the footer label that names the layout version (ppLabelVersao).
    virtual void completaRotuloVersao(const QString& sufixo) = 0;
};

// Creates the report module of statement `tag` (1, 2, 3 or 5) on the database `strConn`; the report
// modules install it. Without one, or for another tag, there is no module.
using FabricaModuloQuadro = std::function<std::unique_ptr<ModuloQuadro>(int tag, const QString& strConn)>;
std::unique_ptr<ModuloQuadro> criaModuloQuadro(int tag, const QString& strConn);

// Makes `fabrica` create the statement modules while it lives.
class InstalaFabricaModuloQuadro : public Instalacao<FabricaModuloQuadro> {
public:
    explicit InstalaFabricaModuloQuadro(FabricaModuloQuadro fabrica);
};

// Opens the layout manager of a module's printed report (the report modules install it). Without one
// the statement window offers no "Layouts…".
using GerenciadorLayouts = std::function<void(ModuloQuadro& modulo)>;
const GerenciadorLayouts& gerenciadorLayouts();

class InstalaGerenciadorLayouts : public Instalacao<GerenciadorLayouts> {
public:
    explicit InstalaGerenciadorLayouts(GerenciadorLayouts gerenciador);
};

// An error of the statement window itself, shown like any error nobody handled.
class ErroQuadro : public Erro {
public:
    explicit ErroQuadro(const QString& texto) : Erro(texto) {}
};

}  // namespace qarn::statements
