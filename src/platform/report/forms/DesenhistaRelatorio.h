#pragma once

#include "platform/report/EdicaoModelo.h"
#include "platform/report/ListaExibicao.h"
#include "platform/report/NavegacaoPaginas.h"

#include <QByteArray>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qarn::report {

class SuperficieDesenho;

// Lays out the pages of a template for the designer's live preview, on the data the report has
// now; raises Erro/ErroModelo when the template cannot be used (the designer shows the message).
using PreviaModelo = std::function<std::vector<Pagina>(const QByteArray& modelo)>;

// The layout designer: the tree of bands and items, the drawing surface, the properties of the
// selection and a preview laid out again a moment after each change. It edits a copy of the
// template; whoever opened it reads modelo() after accept() and decides whether to keep it.
class DesenhistaRelatorio : public QDialog {
    Q_OBJECT

public:
    // Raises ErroModelo when `modelo` is not a template.
    DesenhistaRelatorio(const QByteArray& modelo, PreviaModelo previa, QWidget* pai = nullptr);
    ~DesenhistaRelatorio() override;

    QByteArray modelo() const;                // the template as edited (JSON, same format as modeloEmJson)
    bool alterado() const;                    // anything changed since opening
    bool selecionaItem(const QString& nome);  // selects a band or item by objectName

    static constexpr int kEsperaPrevia = 300;  // ms of quiet after a change before the preview runs

private:
    QWidget* criaBarra();
    QWidget* criaArvore();
    QWidget* criaPropriedades();
    QWidget* criaPrevia();
    QWidget* criaRodape();
    void preencheArvore(QTreeWidgetItem* pai, const Relatorio& relatorio);
    void marcaOculto(QTreeWidgetItem* no, bool visivel);
    void ordenaTabulacao();

    void seleciona(QObject* componente);
    void mostraPropriedades();
    void habilitaPropriedades();
    void mostraPosicao(const QString& nome, const QRectF& area);
    void componenteAlterado(QObject* componente);
    template <typename Muda>
    void editaItem(const QString& descricao, Muda muda);
    template <typename Muda>
    void editaBanda(const QString& descricao, Muda muda);

    void atualizaPrevia();
    void mostraPaginaPrevia();

    std::unique_ptr<EdicaoModelo> edicao_;
    PreviaModelo previa_;
    QObject* selecionado_ = nullptr;
    bool preenchendo_ = false;  // editors being filled from the template, not edited
    QTimer temporizadorPrevia_;
    std::vector<Pagina> paginas_;
    NavegacaoPaginas navegacao_{1};

    SuperficieDesenho* superficie_;
    QTreeWidget* arvore_;
    std::map<QObject*, QTreeWidgetItem*> nosArvore_;
    QStatusBar* status_;
    QAction* desfazer_;
    QAction* refazer_;
    QAction* grade_;

    QLabel* nome_;
    QLineEdit* texto_;
    QComboBox* campo_;
    QLineEdit* formato_;
    QDoubleSpinBox* esquerda_;
    QDoubleSpinBox* topo_;
    QDoubleSpinBox* largura_;
    QDoubleSpinBox* altura_;
    QComboBox* fonteFamilia_;
    QDoubleSpinBox* fonteTamanho_;
    QCheckBox* negrito_;
    QCheckBox* italico_;
    QComboBox* alinhamento_;
    QCheckBox* visivel_;
    QDoubleSpinBox* espessura_;
    QCheckBox* quebraTexto_;
    QDoubleSpinBox* alturaBanda_;

    QLabel* folhaPrevia_;
    QLabel* mensagemPrevia_;
    QLabel* rotuloPrevia_;
    QAction* anteriorPrevia_;
    QAction* proximaPrevia_;
};

}  // namespace qarn::report
