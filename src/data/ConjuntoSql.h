#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace qarn::data {

// An SQL dataset of a data module: a command text run on the connection it is bound to. The
// binding can change while it is closed; BeforeOpen runs first at every opening, so a module can
// bind it there to the connection it uses at that moment.
class ConjuntoSql {
public:
    explicit ConjuntoSql(QString nome, QString comando = QString());
    ~ConjuntoSql();
    ConjuntoSql(const ConjuntoSql&) = delete;
    ConjuntoSql& operator=(const ConjuntoSql&) = delete;

    const QString& nome() const { return nome_; }
    db::Connection* SQLConnection() const { return conexao_; }
    void setSQLConnection(db::Connection* conexao) { conexao_ = conexao; }

    QString CommandText;
    std::function<void(ConjuntoSql&)> BeforeOpen;

    // Runs the command with its parameters on the bound connection (closing a previous run first);
    // its rows are then read through resultado(). Raises DbError when no open connection is bound.
    void open(const QVariantList& parametros = {});
    void close();
    // The rows of the open command; raises DbError when it is closed.
    db::Query& resultado();

private:
    QString nome_;
    db::Connection* conexao_ = nullptr;
    std::unique_ptr<db::Query> consulta_;
};

}  // namespace qarn::data
