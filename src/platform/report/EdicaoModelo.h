#pragma once

#include "platform/report/Modelo.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QUndoStack>
#include <memory>
#include <vector>

namespace qarn::report {

// What the layout designer edits: a report built from a template, changed one undoable step at a
// time. Items and bands are never added or removed (the report modules bind them by name), so the
// components live as long as the edit and undo steps hold them by pointer.

// What a person may change of an item.
struct PropriedadesItem {
    QRectF area;
    QString texto;
    QString campo;
    QString formato;
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    bool visivel = true;
    double espessura = 0;
    bool quebraTexto = false;

    bool operator==(const PropriedadesItem&) const = default;
};

PropriedadesItem propriedadesDe(const ItemRelatorio& item);
void aplica(const PropriedadesItem& propriedades, ItemRelatorio& item);

// What a person may change of a band.
struct PropriedadesBanda {
    double altura = 0;
    bool visivel = true;

    bool operator==(const PropriedadesBanda&) const = default;
};

PropriedadesBanda propriedadesDe(const Banda& banda);
void aplica(const PropriedadesBanda& propriedades, Banda& banda);

// "Cabeçalho da página", "Detalhe", …
QString nomeDoTipo(TipoBanda tipo);
// The bands of a report in the order they print: page header, group headers from the outermost,
// detail, group footers from the innermost, summary, page footer.
std::vector<Banda*> bandasNaOrdem(const Relatorio& relatorio);
// A short description of what an item prints: its text, its field, "Soma de CAMPO", …
QString resumoDoItem(const ItemRelatorio& item);
// The fields the items of a report and its sub-reports print, sorted, each once.
QStringList camposDoModelo(const Relatorio& relatorio);
// A band or item of the report or its sub-reports by name, or null.
QObject* componentePorNome(const Relatorio& relatorio, const QString& nome);

class EdicaoModelo : public QObject {
    Q_OBJECT

public:
    // Raises ErroModelo when the template cannot be read.
    explicit EdicaoModelo(const QByteArray& modelo, QObject* dono = nullptr);

    Relatorio& relatorio() const { return *relatorio_; }
    QByteArray modelo() const;  // the template as it stands now
    bool alterado() const;      // differs from the template it opened with
    QUndoStack& pilha() { return pilha_; }

    // One undo step named `descricao`. With `mescla`, a change of the same component right after one
    // of the same description joins it, so typing a heading or spinning a width is one step.
    void altera(ItemRelatorio& item, const PropriedadesItem& novas, const QString& descricao, bool mescla = false);
    void altera(Banda& banda, const PropriedadesBanda& novas, const QString& descricao, bool mescla = false);

Q_SIGNALS:
    // An item or band changed, by an edit, an undo or a redo.
    void alterou(QObject* componente);

private:
    std::unique_ptr<Relatorio> relatorio_;
    QByteArray inicial_;
    QUndoStack pilha_;  // after the report: its steps hold the components and go first
};

}  // namespace qarn::report
