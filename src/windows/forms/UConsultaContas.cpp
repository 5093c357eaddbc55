/*
 * Lists accounts of the plan by ten filter fields, which filtros() collects into one value.
 * BitBtn1Click starts a PesquisaEmSegundoPlano on the shared connection. The search passes row
 * batches to recebeLinhas and its end or error to terminaPesquisa, and both update the
 * ModeloConsulta behind the grid and the two status labels. The click blocks under the wait window
 * only until the model has rows, while aguardaPesquisa blocks until the search ends.
 * esperaSobAguarde marks the wait so that an error reported during it is held in erroAdiado_ and
 * shown once the window is gone. Export reuses the current search, starting one first if there is
 * none, and writes only a finished, open result.
 */
#include "windows/forms/UConsultaContas.h"

#include "controls/forms/UEDateEd.h"
#include "data/BaseDados.h"
#include "platform/files/Gravacao.h"
#include "platform/text/FormatosBr.h"
#include "platform/ui/Aguarde.h"
#include "platform/ui/Interface.h"
#include "platform/ui/qt/Aplicacao.h"
#include "windows/ModeloConsulta.h"
#include "windows/PesquisaEmSegundoPlano.h"

#include <QBuffer>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace qarn::windows {

namespace {

// Makes a named line edit of fixed width, parented to the dialog so Qt deletes it with the dialog.
QLineEdit* campoTexto(const QString& nome, int largura, QWidget* pai)
{
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setFixedWidth(largura);
    return campo;
}

}  // namespace

TFrmConsultaContas::TFrmConsultaContas(QWidget* parent)
    : QDialog(parent), edConta(campoTexto(QStringLiteral("edConta"), 140, this)),
      edCatec(campoTexto(QStringLiteral("edCatec"), 140, this)), evDtINI(new controls::TEvDateEdit(this)),
      EvDtFIM(new controls::TEvDateEdit(this)), edFuncao(campoTexto(QStringLiteral("edFuncao"), 50, this)),
      edSub1(campoTexto(QStringLiteral("edSub1"), 50, this)), edSub2(campoTexto(QStringLiteral("edSub2"), 50, this)),
      edFon(campoTexto(QStringLiteral("edFon"), 50, this)),
      edVinGrupo(campoTexto(QStringLiteral("edVinGrupo"), 50, this)),
      edVinGodigo(campoTexto(QStringLiteral("edVinGodigo"), 50, this)),
      BitBtn1(new QPushButton(QStringLiteral("Pesquisa"), this)),
      btnExportar(new QPushButton(QStringLiteral("Exportar CSV..."), this)), DBGrid1(new QTableView(this)),
      lblTotal(new QLabel(this)), lblRegistros(new QLabel(QStringLiteral(" Registros Encontrados"), this)),
      modelo_(new ModeloConsulta(this))
{
    setObjectName(QStringLiteral("FrmConsultaContas"));
    setWindowTitle(QStringLiteral("Consulta Contas do Plano de Contas"));
    evDtINI->setObjectName(QStringLiteral("evDtINI"));
    EvDtFIM->setObjectName(QStringLiteral("EvDtFIM"));
    for (controls::TEvDateEdit* ev : {evDtINI, EvDtFIM}) {
        ev->setShowButton(true);
        ev->setFixedWidth(110);
    }

    auto* filtros = new QGridLayout;
    auto rotulo = [this](const QString& texto) { return new QLabel(texto, this); };
    // Puts a "from ... to ..." pair on one row. The trailing stretch keeps the pair packed to the
    // left.
    auto par = [this](QWidget* a, const QString& ate, QWidget* b) {
        auto* linha = new QHBoxLayout;
        linha->addWidget(a);
        linha->addWidget(new QLabel(ate, this));
        linha->addWidget(b);
        linha->addStretch();
        return linha;
    };
    // Label and field pairs fill three rows across columns 0 to 5. The stretch on column 6 takes
    // the spare width so the fields keep their fixed sizes.
    filtros->addWidget(rotulo(QStringLiteral("Conta (Balco)")), 0, 0);
    filtros->addWidget(edConta, 0, 1);
    filtros->addWidget(rotulo(QStringLiteral("Categoria (Catec)")), 1, 0);
    filtros->addWidget(edCatec, 1, 1);
    filtros->addWidget(rotulo(QStringLiteral("Data")), 2, 0);
    filtros->addLayout(par(evDtINI, QStringLiteral("até"), EvDtFIM), 2, 1);
    filtros->addWidget(rotulo(QStringLiteral("Função")), 0, 2);
    filtros->addWidget(edFuncao, 0, 3);
    filtros->addWidget(rotulo(QStringLiteral("SubFunção")), 1, 2);
    filtros->addLayout(par(edSub1, QStringLiteral("até"), edSub2), 1, 3);
    filtros->addWidget(rotulo(QStringLiteral("FonGrupo")), 0, 4);
    filtros->addWidget(edFon, 0, 5);
    filtros->addWidget(rotulo(QStringLiteral("VinGrupo")), 1, 4);
    filtros->addWidget(edVinGrupo, 1, 5);
    filtros->addWidget(rotulo(QStringLiteral("VinGódigo")), 2, 4);
    filtros->addWidget(edVinGodigo, 2, 5);
    filtros->setColumnStretch(6, 1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    btnExportar->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(BitBtn1);
    botoes->addWidget(btnExportar);
    botoes->addStretch();
    auto* topo = new QHBoxLayout;
    topo->addLayout(filtros, 1);
    topo->addLayout(botoes);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The model must be set before ajustaColunas, which sizes the columns the model declares. Rows
    // get one text line plus 6 px, and with no stretched last section the computed widths hold.
    DBGrid1->setModel(modelo_);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 6);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    // While the model is still empty, only the designed widths and the header captions count.
    ajustaColunas();
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setStyleSheet(QStringLiteral("QLabel { color: navy; font-weight: bold; }"));
    lblRegistros->setObjectName(QStringLiteral("lblRegistros"));
    lblRegistros->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblTotal);
    layout->addWidget(lblRegistros);
    resize(1040, 600);

    // campos_ lists the fields in tab order. The loop chains each field to the next, so 10 fields
    // give 9 links, and the last field then leads to Pesquisa, export and the grid.
    campos_ = {edConta, edCatec, evDtINI, EvDtFIM, edFuncao, edSub1, edSub2, edFon, edVinGrupo, edVinGodigo};
    for (int i = 0; i + 1 < campos_.size(); ++i)
        setTabOrder(campos_[i], campos_[i + 1]);
    setTabOrder(campos_.last(), BitBtn1);
    setTabOrder(BitBtn1, btnExportar);
    setTabOrder(btnExportar, DBGrid1);
    // Each field routes its keys through eventFilter, where Enter and the arrow keys move between
    // fields.
    for (QWidget* campo : campos_)
        campo->installEventFilter(this);
    // With autoDefault off, neither button can become the dialog's default, so Enter never clicks
    // one through QDialog's default-button handling.
    for (QPushButton* b : {BitBtn1, btnExportar})
        b->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmConsultaContas::BitBtn1Click);
    connect(btnExportar, &QPushButton::clicked, this, &TFrmConsultaContas::escolheArquivoCsv);
}

TFrmConsultaContas::~TFrmConsultaContas() = default;  // abandons a search still being read

bool TFrmConsultaContas::eventFilter(QObject* objeto, QEvent* evento)
{
    // Only the fields in campos_ carry this filter. A handled key returns true, so the field
    // itself never sees Enter or the arrow keys.
    if (evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
            focusNextChild();
            return true;
        case Qt::Key_Up:
            focusPreviousChild();
            return true;
        default:
            break;
        }
    } else if (objeto == edSub1 && evento->type() == QEvent::FocusOut) {
        // The focus-out event is not consumed, so the field still handles it normally afterwards.
        edSub1Exit();
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmConsultaContas::edSub1Exit()
{
    // consulta::subfuncaoAteAoSair decides the upper subfunction from both current texts, and its
    // result always replaces edSub2.
    edSub2->setText(consulta::subfuncaoAteAoSair(edSub1->text(), edSub2->text()));
}

consulta::FiltrosConsulta TFrmConsultaContas::filtros() const
{
    consulta::FiltrosConsulta f;
    f.conta = edConta->text();
    f.catec = edCatec->text();
    f.de = evDtINI->DateValue();
    f.ate = EvDtFIM->DateValue();
    f.funcao = edFuncao->text();
    f.subfuncaoDe = edSub1->text();
    f.subfuncaoAte = edSub2->text();
    f.fongrupo = edFon->text();
    f.vingrupo = edVinGrupo->text();
    f.vincodigo = edVinGodigo->text();
    return f;
}

void TFrmConsultaContas::BitBtn1Click()
{
    // The previous search is dropped before the model is cleared, so none of its rows land in the
    // new listing. The busy cursor it may have left is removed too.
    pesquisa_.reset();
    unsetCursor();
    modelo_->abre(nullptr);
    lblTotal->clear();
    lblRegistros->setText(QStringLiteral(" Registros Encontrados"));
    // Both callbacks capture this. A null exception_ptr reaching terminaPesquisa means the search
    // ended without error.
    pesquisa_ = std::make_unique<PesquisaEmSegundoPlano>(
        data::dm->Conexao, filtros(),
        PesquisaEmSegundoPlano::Receptor{
            [this](std::vector<consulta::LinhaConsulta>&& lote) { recebeLinhas(std::move(lote)); },
            [this](const std::exception_ptr& erro) { terminaPesquisa(erro); }});
    // The status shows a count of 0 until the first batch arrives.
    lblRegistros->setText(consulta::textoPesquisando(0));
    setCursor(Qt::BusyCursor);
    // The predicate holds as soon as the model has one row. The rest of the search keeps filling
    // the grid after the wait window closes.
    esperaSobAguarde([this] { pesquisa_->aguarda([this] { return modelo_->rowCount() > 0; }); });
    // Fits the columns again, now to the rows that arrived during the wait.
    ajustaColunas();
    // Some window systems hand the activation to the wait window and not back.
    activateWindow();
    DBGrid1->setFocus();
}

void TFrmConsultaContas::recebeLinhas(std::vector<consulta::LinhaConsulta>&& lote)
{
    // aberta() is false until the first batch opens the model. Widths are therefore fitted once,
    // to the first batch, and not recomputed for every later batch.
    const bool primeiras = !modelo_->aberta();
    modelo_->acrescenta(std::move(lote));
    if (primeiras)
        ajustaColunas();
    lblRegistros->setText(consulta::textoPesquisando(modelo_->quantidade()));
}

void TFrmConsultaContas::terminaPesquisa(const std::exception_ptr& erro)
{
    unsetCursor();
    if (erro) {
        // On error the model is emptied and no total is shown, so no partial listing remains.
        modelo_->abre(nullptr);
        lblRegistros->setText(QStringLiteral(" Registros Encontrados"));
        // Not from here: an error leaving this handler would strand whoever waits for the end, and a
        // box under the wait window would be answered under the wait pointer.
        if (emEspera_)
            erroAdiado_ = erro;
        else
            ui::mostraErro(erro);
        return;
    }
    // If the filters matched nothing, no batch opened the model. An empty ConsultaContas is opened
    // so the total, the count, for example textoRegistros(0), and the export all see an open
    // result.
    if (!modelo_->aberta())
        modelo_->abre(std::make_unique<consulta::ConsultaContas>());
    lblTotal->setText(text::formataValor(modelo_->total()));
    lblRegistros->setText(consulta::textoRegistros(modelo_->quantidade()));
}

void TFrmConsultaContas::aguardaPesquisa()
{
    // With no search, or one already finished, this returns at once without showing the wait
    // window.
    if (!pesquisa_ || pesquisa_->terminada())
        return;
    esperaSobAguarde([this] { pesquisa_->aguardaFim(); });
}

void TFrmConsultaContas::esperaSobAguarde(const std::function<void()>& espera)
{
    {
        // Marked first: showing the wait window runs the events that may bring the error.
        const QScopedValueRollback<bool> marca(emEspera_, true);
        // Both aguarde and marca end with this block, even when espera throws. The wait window is
        // gone and emEspera_ is restored before any held error is shown.
        const ui::Aguarde aguarde;
        espera();
    }
    if (erroAdiado_)
        ui::mostraErro(std::exchange(erroAdiado_, nullptr));
}

void TFrmConsultaContas::ajustaColunas()
{
    // The designed width, or what the caption and the first rows need; long names stay cut.
    for (int c = 0; c < ModeloConsulta::kColunas; ++c) {
        // Example: with a designed width of 80, a header hint of 95 and contents needing 120, the
        // column gets 120. NOME skips the contents step and gets max(80, 95) = 95.
        int largura = qMax(ModeloConsulta::larguraDaColuna(c), DBGrid1->horizontalHeader()->sectionSizeHint(c));
        if (c != ModeloConsulta::NOME) {
            DBGrid1->resizeColumnToContents(c);
            largura = qMax(largura, DBGrid1->columnWidth(c));
        }
        DBGrid1->setColumnWidth(c, largura);
    }
}

void TFrmConsultaContas::escolheArquivoCsv()
{
    const QString arquivo =
        QFileDialog::getSaveFileName(this, QStringLiteral("Exportar a consulta"), QStringLiteral("consulta.csv"),
                                     QStringLiteral("Planilha (*.csv)"));
    // getSaveFileName returns an empty string when the dialog is cancelled, and then nothing is
    // exported.
    if (!arquivo.isEmpty())
        exportaCsv(arquivo);
}

void TFrmConsultaContas::exportaCsv(const QString& arquivo)
{
    // The rows the grid shows; without a search yet, the one the filters ask for.
    if (!pesquisa_)
        BitBtn1Click();
    // If a search had to be started just above, this now waits for it to finish completely.
    aguardaPesquisa();
    // Nothing is written unless the search has finished and the model holds an open result.
    if (!pesquisa_->terminada() || !modelo_->aberta())
        return;
    // The whole CSV is built in memory first and then written to the file in a single gravaArquivo
    // call.
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    consulta::gravaCsv(*modelo_->consulta(), csv);
    files::gravaArquivo(arquivo, csv.data());
}

}  // namespace qarn::windows
