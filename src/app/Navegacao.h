#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the main window and the statement list show, computed without a window.
namespace qarn::app {

inline const QString kLegendaPrincipal = QStringLiteral("Módulo de Saúde - {PCASP}");

// "Korvane2022" with this platform's executable suffix.
QString nomeDoPrograma();
// The caption of the main window: with the program file's date when it is there, else the design text.
QString legendaPrincipal(const QString& caminhoPrograma, const QString& versao);
QString legendaComData(const QDateTime& modificacao, const QString& versao);

QString textoUsuario(const QStringList& argumentos);  // argument 3
QString textoVersaoStatus(const QString& versao);

// The fixed rows of the statement list.
struct LinhaAnexo {
    QString numero;
    QString quadro;
    QString demonstrativo;
    int tag;
};
const QList<LinhaAnexo>& linhasAnexos();
// The statement number a click on row `linha` (-1: no row) gives the statement window.
int tagDaLinha(int linha, int tagDesenho);

}  // namespace qarn::app
