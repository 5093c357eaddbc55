#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace qarn::test {

// One request as the server read it.
struct RequisicaoRecebida {
    QByteArray metodo;
    QByteArray caminho;  // without the query
    QByteArray consultaBruta;
    std::vector<std::pair<QByteArray, QByteArray>> cabecalhos;  // in the order received
    std::vector<std::pair<QString, QString>> consulta;          // decoded, in order
    int conexoesAbertas = 0;                                    // connections open when it arrived, its own included

    QStringList chaves() const;
    bool tem(const QString& chave) const;
    QString valor(const QString& chave) const;
    QByteArray cabecalho(const QByteArray& nome) const;
};

// An HTTP server on 127.0.0.1 (a free port) that records every request, running on a thread of
// its own. It answers each request at once with an empty 204, or, holding, never answers and keeps
// the connection open.
class ServidorHttpTeste {
public:
    enum class Modo { Responde, Segura };

    explicit ServidorHttpTeste(Modo modo = Modo::Responde);
    ~ServidorHttpTeste();
    ServidorHttpTeste(const ServidorHttpTeste&) = delete;
    ServidorHttpTeste& operator=(const ServidorHttpTeste&) = delete;

    quint16 porta() const;
    // "http://127.0.0.1:<port>/g/collect"
    QString url() const;
    std::vector<RequisicaoRecebida> requisicoes() const;
    // Waits until at least `quantas` requests have arrived; false when `limite` passes first.
    bool aguarda(std::size_t quantas, std::chrono::milliseconds limite = std::chrono::seconds(30)) const;

    class Nucleo;

private:
    std::unique_ptr<Nucleo> nucleo_;
};

// A loopback port where nothing listens: connections to it are refused.
quint16 portaFechada();

}  // namespace qarn::test
