#pragma once

#include "platform/Erro.h"

#include <QProcessEnvironment>
#include <QString>

// Where the installation settings file is and which folder each folder code stands for.
namespace qarn::data {

// A text that should hold a decimal integer and does not.
class ErroConversao : public Erro {
public:
    explicit ErroConversao(const QString& texto);
};

// A folder the installation needs that could not be created.
class ErroDiretorio : public Erro {
public:
    explicit ErroDiretorio(const QString& pasta);
};

// What the routines take from the running process; contextoAtual() gives the real one, tests make
// their own.
struct ContextoInstalacao {
    QString pastaPrograma;  // ends with a separator
    QProcessEnvironment ambiente;
    QChar separador;  // of this computer's paths
};

// '\' on Windows, '/' elsewhere.
QChar separadorLocal();
ContextoInstalacao contextoAtual();

// The per-user folder of the settings file (APPDATA + "Brontel" …); empty when APPDATA is blank.
QString pastaPorUsuario(const ContextoInstalacao& contexto);

// The folder, with its trailing separator, that holds the settings file to use: the per-user
// copy when TERMINAL_SERVICES of the program folder's file is "S" and APPDATA is set (the copy is
// made on first use), else the program folder.
QString LocalizaIni(const QString& fileName);
QString LocalizaIni(const QString& fileName, const ContextoInstalacao& contexto);

// The installation settings file: the folder LocalizaIni gives for "QARN.INI" + "Qarn.ini",
// the name matched without regard to case.
QString arquivoIni();
QString arquivoIni(const ContextoInstalacao& contexto);

// The keys of section "QARN" the folder routine works on.
struct InstalacaoQarn {
    QString ano;
    QString servidor;
    QString servidorTabdef;
    QString soServidor = QStringLiteral("WINDOWS");
    QString caminhoBaseDados;
    QString diretorioServidor;
    QString caminhoBaseDadosTabdef;
    QString diretorioServidorTabdef;
};
InstalacaoQarn lerInstalacao(const QString& arquivo);

struct CaminhoPasta {
    QString caminho;
    QString pastaACriar;  // the folder that must exist for the path; empty when none
};

// The path a folder code stands for, computed as text; `separador` is this computer's separator.
// Throws ErroConversao when "DA"/"BA" meet a year or offset that is not a decimal integer.
CaminhoPasta montaCaminho(const QString& codigo, const InstalacaoQarn& instalacao, QChar separador);

// The path of a folder code, from the settings file read at this call; creates the folder the code
// needs (one level) and throws ErroDiretorio when that fails.
QString RetornaCaminho(const QString& codigo);
QString RetornaCaminho(const QString& codigo, const ContextoInstalacao& contexto);

// How statement 2 takes its forecast values: "O" (budget, also when unset) or "C".
QString lerQuadro2();
QString lerQuadro2(const ContextoInstalacao& contexto);
void gravaQuadro2(const QString& valor);

}  // namespace qarn::data
