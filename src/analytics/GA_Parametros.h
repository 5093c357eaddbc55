#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <utility>
#include <vector>

namespace qarn::analytics {

// An ordered name=value list, the form every hit is built in. Setting a name again replaces its
// value where it stands; an empty value takes the name out, so empty keys never reach the wire.
class TListaParametros {
public:
    using Par = std::pair<QString, QString>;

    TListaParametros() = default;
    TListaParametros(std::initializer_list<Par> pares);

    void Define(const QString& nome, const QString& valor);
    QString Valor(const QString& nome) const;
    bool Contem(const QString& nome) const;
    const std::vector<Par>& Pares() const { return pares_; }

private:
    std::vector<Par>::iterator procura(const QString& nome);

    std::vector<Par> pares_;
};

// The query of a hit: the pairs as "name=value" joined by '&', names and values percent-encoded
// one by one as UTF-8, so that no value can add a key or change another.
QByteArray MontaConsulta(const TListaParametros& lista);

}  // namespace qarn::analytics
