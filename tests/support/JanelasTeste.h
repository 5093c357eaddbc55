#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace qarn::test {

// Runs `acao` on the next modal window once it is open (a modal window blocks the code that opened
// it, so the test acts from inside its event loop), then closes it unless `acao` did.
inline void quandoModal(std::function<void(QWidget* janela)> acao)
{
    auto* relogio = new QTimer(qApp);
    QObject::connect(relogio, &QTimer::timeout, relogio, [relogio, acao] {
        QWidget* janela = QApplication::activeModalWidget();
        if (!janela || !janela->isVisible())
            return;
        relogio->stop();
        relogio->deleteLater();
        acao(janela);
        if (QApplication::activeModalWidget() == janela && janela->isVisible())
            janela->close();
    });
    relogio->start(0);
}

// Frees the windows whose deletion was asked for.
inline void processaExclusoes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

}  // namespace qarn::test
