/*
 * Runs a small HTTP listener on its own thread and exposes the requests it has parsed. Nucleo's
 * run builds the QTcpServer on that thread and serves it from the thread's event loop; each
 * request head is parsed by interpreta and appended under trava, and chegou wakes callers of
 * aguarda. The constructor blocks on pronto until the port is known, and the destructor ends the
 * loop and joins the thread.
 */
#include "ServidorHttpTeste.h"

#include "AplicacaoQt.h"

#include <QHash>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QUrl>
#include <condition_variable>
#include <mutex>

namespace qarn::test {
namespace {

// Parses a head without its blank line, e.g. "GET /g/collect?v=2&en=a%20b HTTP/1.1" gives GET,
// /g/collect, raw query v=2&en=a%20b and pairs (v, 2), (en, a b). Lines are split on LF and
// trimmed, which drops the CR; header lines without a colon, or starting with one, are skipped.
RequisicaoRecebida interpreta(const QByteArray& cabeca)
{
    RequisicaoRecebida requisicao;
    const QList<QByteArray> linhas = cabeca.split('\n');
    const QList<QByteArray> partes = linhas.value(0).trimmed().split(' ');
    requisicao.metodo = partes.value(0);
    const QByteArray alvo = partes.value(1);
    const qsizetype interrogacao = alvo.indexOf('?');
    requisicao.caminho = interrogacao < 0 ? alvo : alvo.left(interrogacao);
    requisicao.consultaBruta = interrogacao < 0 ? QByteArray() : alvo.mid(interrogacao + 1);
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QByteArray linha = linhas[i].trimmed();
        const qsizetype doisPontos = linha.indexOf(':');
        if (doisPontos > 0)
            requisicao.cabecalhos.emplace_back(linha.left(doisPontos).trimmed(), linha.mid(doisPontos + 1).trimmed());
    }
    if (!requisicao.consultaBruta.isEmpty()) {
        for (const QByteArray& par : requisicao.consultaBruta.split('&')) {
            const qsizetype igual = par.indexOf('=');
            const QByteArray nome = igual < 0 ? par : par.left(igual);
            const QByteArray valor = igual < 0 ? QByteArray() : par.mid(igual + 1);
            // A name without '=' gets an empty value; '+' is not turned into a space.
            requisicao.consulta.emplace_back(QUrl::fromPercentEncoding(nome), QUrl::fromPercentEncoding(valor));
        }
    }
    return requisicao;
}

}  // namespace

QStringList RequisicaoRecebida::chaves() const
{
    QStringList nomes;
    for (const auto& par : consulta)
        nomes << par.first;
    return nomes;
}

bool RequisicaoRecebida::tem(const QString& chave) const
{
    return chaves().contains(chave);
}

// First match only; an absent key and an empty value both give an empty string, which tem tells
// apart.
QString RequisicaoRecebida::valor(const QString& chave) const
{
    for (const auto& [nome, valor] : consulta)
        if (nome == chave)
            return valor;
    return {};
}

// Header names compare case-insensitively; the first match wins.
QByteArray RequisicaoRecebida::cabecalho(const QByteArray& nome) const
{
    for (const auto& [chave, valor] : cabecalhos)
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    return {};
}

class ServidorHttpTeste::Nucleo : public QThread {
public:
    explicit Nucleo(Modo modo) : modo_(modo) {}

    quint16 porta = 0;
    QSemaphore pronto;
    mutable std::mutex trava;
    mutable std::condition_variable chegou;
    std::vector<RequisicaoRecebida> recebidas;

protected:
    void run() override
    {
        // Declared before the server: its connections still signal while it is destroyed.
        QHash<QTcpSocket*, QByteArray> buffers;
        int abertas = 0;
        QTcpServer servidor;
        servidor.listen(QHostAddress::LocalHost, 0);
        // Port 0 lets the system choose; it is read before pronto is released, so porta() sees it.
        porta = servidor.serverPort();
        QObject::connect(&servidor, &QTcpServer::newConnection, &servidor, [&] {
            while (QTcpSocket* conexao = servidor.nextPendingConnection()) {
                ++abertas;
                QObject::connect(conexao, &QTcpSocket::disconnected, conexao, [&, conexao] {
                    --abertas;
                    buffers.remove(conexao);
                    conexao->deleteLater();
                });
                QObject::connect(conexao, &QTcpSocket::readyRead, conexao, [&, conexao] {
                    QByteArray& buffer = buffers[conexao];
                    buffer += conexao->readAll();
                    // Waits until the whole head has arrived, across as many reads as needed.
                    const qsizetype fim = buffer.indexOf("\r\n\r\n");
                    if (fim < 0)
                        return;
                    RequisicaoRecebida requisicao = interpreta(buffer.left(fim));
                    // Connections accepted and not yet disconnected, this one included.
                    requisicao.conexoesAbertas = abertas;
                    buffer.remove(0, fim + 4);
                    registra(std::move(requisicao));
                    if (modo_ == Modo::Responde) {
                        conexao->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        // In Segura mode nothing is written, so the connection stays open while
                        // the thread runs.
                        conexao->disconnectFromHost();
                    }
                });
            }
        });
        pronto.release();
        exec();
    }

private:
    // Every waiter is woken; each checks its own count.
    void registra(RequisicaoRecebida requisicao)
    {
        std::lock_guard guarda(trava);
        recebidas.push_back(std::move(requisicao));
        chegou.notify_all();
    }

    Modo modo_;
};

ServidorHttpTeste::ServidorHttpTeste(Modo modo) : nucleo_(std::make_unique<Nucleo>(modo))
{
    // The thread's event loop needs a Qt application object.
    garantirAplicacaoQt();
    nucleo_->start();
    nucleo_->pronto.acquire();
}

ServidorHttpTeste::~ServidorHttpTeste()
{
    // quit ends exec(), and run's locals, the server and buffers included, are destroyed on that
    // thread before wait returns.
    nucleo_->quit();
    nucleo_->wait();
}

quint16 ServidorHttpTeste::porta() const
{
    return nucleo_->porta;
}

QString ServidorHttpTeste::url() const
{
    return QStringLiteral("http://127.0.0.1:%1/g/collect").arg(porta());
}

std::vector<RequisicaoRecebida> ServidorHttpTeste::requisicoes() const
{
    std::lock_guard guarda(nucleo_->trava);
    // A copy, so the caller reads it without holding the lock.
    return nucleo_->recebidas;
}

bool ServidorHttpTeste::aguarda(std::size_t quantas, std::chrono::milliseconds limite) const
{
    std::unique_lock guarda(nucleo_->trava);
    // The predicate is checked first, so requests already received return at once, and again on
    // each wake.
    return nucleo_->chegou.wait_for(guarda, limite, [&] { return nucleo_->recebidas.size() >= quantas; });
}

// The port was free for the listener; once the server is destroyed at return, nothing listens on
// it.
quint16 portaFechada()
{
    QTcpServer servidor;
    servidor.listen(QHostAddress::LocalHost, 0);
    return servidor.serverPort();
}

}  // namespace qarn::test
