#pragma once

#include "consulta/ConsultaContas.h"

#include <QDialog>
#include <exception>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace qarn::controls {
class TEvDateEdit;
}

namespace qarn::windows {

class ModeloConsulta;
class PesquisaEmSegundoPlano;

// The committed amounts of the journal by account, date, function, subfunction, resource and
// category, with optional filters; the grid pages through the rows as it scrolls. The journal is
// read in the background: the first accounts show while the rest is read.
class TFrmConsultaContas final : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultaContas(QWidget* parent = nullptr);
    ~TFrmConsultaContas() override;

    void BitBtn1Click();
    // Writes the rows of the filters for a spreadsheet, once the search has read them all.
    void exportaCsv(const QString& arquivo);
    // Waits, under the wait window, until the search has read every row.
    void aguardaPesquisa();
    consulta::FiltrosConsulta filtros() const;
    ModeloConsulta* modelo() const { return modelo_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void escolheArquivoCsv();
    void edSub1Exit();
    void ajustaColunas();
    void recebeLinhas(std::vector<consulta::LinhaConsulta>&& lote);
    void terminaPesquisa(const std::exception_ptr& erro);
    // Runs `espera` under the wait window; an error of the search met meanwhile is shown once the
    // window is gone and the normal pointer is back.
    void esperaSobAguarde(const std::function<void()>& espera);

    QLineEdit* edConta;
    QLineEdit* edCatec;
    controls::TEvDateEdit* evDtINI;
    controls::TEvDateEdit* EvDtFIM;
    QLineEdit* edFuncao;
    QLineEdit* edSub1;
    QLineEdit* edSub2;
    QLineEdit* edFon;
    QLineEdit* edVinGrupo;
    QLineEdit* edVinGodigo;
    QPushButton* BitBtn1;
    QPushButton* btnExportar;
    QTableView* DBGrid1;
    QLabel* lblTotal;
    QLabel* lblRegistros;
    ModeloConsulta* modelo_;
    QList<QWidget*> campos_;
    std::unique_ptr<PesquisaEmSegundoPlano> pesquisa_;
    bool emEspera_ = false;
    std::exception_ptr erroAdiado_;
};

}  // namespace qarn::windows
