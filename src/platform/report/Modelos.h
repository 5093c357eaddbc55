#pragma once

#include "platform/Erro.h"
#include "platform/report/Modelo.h"

#include <QString>
#include <memory>

class QIODevice;

namespace qarn::report {

// A report's design as a template: JSON with the paper, the pipeline, the bands, the groups and
// every item with its name, so that a design can be stored, exchanged and loaded again. Events are
// not part of a design: the report modules bind them by band name after loading.

// A text that is not a template (or a file that cannot be read), with the message the user sees.
class ErroModelo : public Erro {
public:
    explicit ErroModelo(const QString& texto) : Erro(texto) {}
};

QByteArray modeloEmJson(const Relatorio& relatorio);
std::unique_ptr<Relatorio> relatorioDeJson(const QByteArray& json, QObject* dono = nullptr);

void salvaModelo(const Relatorio& relatorio, QIODevice& destino);
std::unique_ptr<Relatorio> carregaModelo(QIODevice& origem, QObject* dono = nullptr);
void salvaModelo(const Relatorio& relatorio, const QString& arquivo);
std::unique_ptr<Relatorio> carregaModelo(const QString& arquivo, QObject* dono = nullptr);

}  // namespace qarn::report
