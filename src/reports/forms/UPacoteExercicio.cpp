/*
 * Runs the generation of the year's package from a dialog where the user picks a folder and
 * whether values go in thousands. BtGerarClick creates the folder and calls geraPacoteExercicio
 * with avanca as the progress callback. avanca updates the bar and label and lets pending events
 * run, so a click on Cancelar or a close reaches reject. While gerando_ holds, reject only sets
 * cancelado_, and avanca's false return then tells the generator to stop. When generation returns,
 * the controls come back on and a summary is shown.
 */
#include "reports/forms/UPacoteExercicio.h"

#include "data/BaseDados.h"
#include "platform/AoSair.h"
#include "platform/ui/Interface.h"
#include "reports/PacoteExercicio.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace qarn::reports {

TFPacoteExercicio::TFPacoteExercicio(data::Tdm& modulo, QWidget* parent)
    : ComPaginaVista<QDialog>(parent), EdPasta(new QLineEdit(this)),
      CkMilhares(new QCheckBox(QStringLiteral("Valores em R$ 1000"), this)), Progresso(new QProgressBar(this)),
      LbEtapa(new QLabel(this)), BtGerar(new QPushButton(QStringLiteral("Gerar"), this)),
      BtCancelar(new QPushButton(QStringLiteral("Cancelar"), this)), modulo_(modulo)
{
    setObjectName(QStringLiteral("FPacoteExercicio"));
    setWindowTitle(QStringLiteral("Gerar pacote do exercício %1").arg(modulo.CADCLI->Exercicio()));
    EdPasta->setObjectName(QStringLiteral("EdPasta"));
    // The proposed folder is pacote-<year> in the home directory.
    EdPasta->setText(QDir::home().filePath(QStringLiteral("pacote-%1").arg(modulo.CADCLI->Exercicio())));
    CkMilhares->setObjectName(QStringLiteral("CkMilhares"));
    Progresso->setObjectName(QStringLiteral("Progresso"));
    // A 0..1 range at 0 shows an empty bar until the first progress call sets the real total.
    Progresso->setRange(0, 1);
    Progresso->setValue(0);
    LbEtapa->setObjectName(QStringLiteral("LbEtapa"));
    LbEtapa->setText(QStringLiteral("Demonstrativos 1, 2, 3 e 5 de cada trimestre e quadrimestre, conferência e "
                                    "acompanhamento da aplicação mínima."));
    LbEtapa->setWordWrap(true);
    BtGerar->setObjectName(QStringLiteral("BtGerar"));
    BtGerar->setDefault(true);
    BtCancelar->setObjectName(QStringLiteral("BtCancelar"));
    auto* escolher = new QPushButton(QStringLiteral("Escolher…"), this);
    escolher->setObjectName(QStringLiteral("BtEscolher"));

    auto* pasta = new QHBoxLayout;
    pasta->addWidget(new QLabel(QStringLiteral("Pasta:"), this));
    pasta->addWidget(EdPasta, 1);
    pasta->addWidget(escolher);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtGerar);
    botoes->addWidget(BtCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(pasta);
    layout->addWidget(CkMilhares);
    layout->addWidget(LbEtapa);
    layout->addWidget(Progresso);
    layout->addLayout(botoes);
    setMinimumWidth(560);

    connect(escolher, &QPushButton::clicked, this, &TFPacoteExercicio::escolhePasta);
    connect(BtGerar, &QPushButton::clicked, this, &TFPacoteExercicio::BtGerarClick);
    connect(BtCancelar, &QPushButton::clicked, this, &TFPacoteExercicio::reject);
}

void TFPacoteExercicio::escolhePasta()
{
    const QString pasta = QFileDialog::getExistingDirectory(this, QStringLiteral("Pasta do pacote"), EdPasta->text());
    if (!pasta.isEmpty())
        EdPasta->setText(pasta);
}

void TFPacoteExercicio::habilita(bool sim)
{
    BtGerar->setEnabled(sim);
    EdPasta->setEnabled(sim);
    CkMilhares->setEnabled(sim);
    // Cancelar stays enabled either way, since during generation it is the way to stop.
    BtCancelar->setEnabled(true);
}

// Between two files the window takes the clicks that came meanwhile, "Cancelar" among them.
bool TFPacoteExercicio::avanca(int feitos, int total, const QString& etapa)
{
    Progresso->setRange(0, total);
    Progresso->setValue(feitos);
    LbEtapa->setText(etapa);
    QApplication::processEvents();
    // Read after the events ran, so a Cancelar click handled during processEvents already makes
    // this call return false.
    return !cancelado_;
}

void TFPacoteExercicio::BtGerarClick()
{
    const QString pasta = QDir(EdPasta->text().trimmed()).absolutePath();
    // The empty check is needed because an empty path resolves to the current directory, which
    // absolutePath would accept; mkpath also succeeds when the folder already exists.
    if (EdPasta->text().trimmed().isEmpty() || !QDir().mkpath(pasta)) {
        ui::atual().mensagem(QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(pasta)),
                             QStringLiteral("Atenção"), ui::Icone::Aviso);
        return;
    }
    habilita(false);
    gerando_ = true;
    // Reset so a cancel from an earlier run does not stop this one at its first file.
    cancelado_ = false;
    // fim holds the step that clears gerando_ and turns the controls back on, for when this method
    // ends.
    const AoSair fim([this] {
        gerando_ = false;
        habilita(true);
    });
    const Pacote pacote = geraPacoteExercicio(
        modulo_, {pasta, modulo_.CADCLI->Exercicio().toInt(), CkMilhares->isChecked() ? 1 : 0},
        [this](int feitos, int total, const QString& etapa) { return avanca(feitos, total, etapa); });
    LbEtapa->setText(pacote.cancelado ? QStringLiteral("Pacote interrompido.") : QStringLiteral("Pacote concluído."));
    // The warning icon is kept for a finished package whose conferência does not all match; an
    // interrupted one gets the information icon.
    const bool alerta = !pacote.cancelado && !statements::tudoConfere(pacote.conferencia);
    ui::atual().mensagem(resumoDoPacote(pacote, pasta), QStringLiteral("Pacote do exercício"),
                         alerta ? ui::Icone::Aviso : ui::Icone::Informacao);
}

// While the package is being written, closing the window asks it to stop before the next file.
void TFPacoteExercicio::reject()
{
    if (gerando_) {
        cancelado_ = true;
        // Disabling Cancelar stops further clicks from repeating the request; habilita turns it
        // back on when the run ends.
        BtCancelar->setEnabled(false);
        LbEtapa->setText(QStringLiteral("Cancelando: o arquivo em gravação é concluído..."));
        return;
    }
    QDialog::reject();
}

}  // namespace qarn::reports
