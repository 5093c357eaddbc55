/*
 * Provides undoable editing of a report template, plus helpers that read the report's structure.
 * Each property change goes through empilha, which pushes an Alteracao onto the edit's undo stack
 * only when the new properties differ. The command captures the properties before and after
 * through propriedadesDe and aplica, emits alterou on every apply, and merges with consecutive
 * mergeable changes. EdicaoModelo keeps the report built from JSON together with the JSON it
 * started from, so alterado compares the current serialization with it.
 */
#include "platform/report/EdicaoModelo.h"

#include "platform/report/Modelos.h"

#include <QUndoCommand>
#include <algorithm>
#include <utility>

namespace qarn::report {

namespace {

// One change of one component: the properties before and after, applied by redo and undo.
template <typename Componente, typename Propriedades>
class Alteracao : public QUndoCommand {
public:
    // antes_ is read from the component here, so the command must be built before the change is
    // applied; redo then applies depois_.
    Alteracao(EdicaoModelo& edicao, Componente& componente, Propriedades depois, const QString& descricao, bool mescla)
        : QUndoCommand(descricao), edicao_(edicao), componente_(componente), antes_(propriedadesDe(componente)),
          depois_(std::move(depois)), mescla_(mescla)
    {
    }

    void redo() override { poe(depois_); }
    void undo() override { poe(antes_); }
    // QUndoStack only tries mergeWith between commands with the same id other than -1, so 1 turns
    // merging on and -1 off; every Alteracao type shares 1, so mergeWith checks the type itself.
    int id() const override { return mescla_ ? 1 : -1; }

    bool mergeWith(const QUndoCommand* outro) override
    {
        const auto* seguinte = dynamic_cast<const Alteracao*>(outro);
        // Merges only with the same template type, the same component and the same description:
        // three successive height edits of one band with the same text become one step.
        if (!seguinte || &seguinte->componente_ != &componente_ || seguinte->text() != text())
            return false;
        // antes_ stays the first command's and depois_ becomes the latest; when the changes cancel
        // out, the command is marked obsolete and QUndoStack drops it.
        depois_ = seguinte->depois_;
        setObsolete(depois_ == antes_);
        return true;
    }

private:
    void poe(const Propriedades& p)
    {
        aplica(p, componente_);
        // Emitted on undo as well as redo, so anything listening refreshes either way.
        Q_EMIT edicao_.alterou(&componente_);
    }

    EdicaoModelo& edicao_;
    Componente& componente_;
    Propriedades antes_;
    Propriedades depois_;
    bool mescla_;
};

template <typename Componente, typename Propriedades>
void empilha(EdicaoModelo& edicao, Componente& componente, const Propriedades& novas, const QString& descricao,
             bool mescla)
{
    // QUndoStack::push calls redo, so pushing applies the change at once; an unchanged set pushes
    // nothing and leaves no empty undo step.
    if (novas != propriedadesDe(componente))
        edicao.pilha().push(new Alteracao<Componente, Propriedades>(edicao, componente, novas, descricao, mescla));
}

int ordemDoTipo(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::CabecalhoPagina:
        return 0;
    case TipoBanda::CabecalhoGrupo:
        return 1;
    case TipoBanda::Detalhe:
        return 2;
    case TipoBanda::RodapeGrupo:
        return 3;
    case TipoBanda::Resumo:
        return 4;
    case TipoBanda::RodapePagina:
        return 5;
    }
    // Reached only for a value outside the enum, which then sorts last.
    return 6;
}

}  // namespace

PropriedadesItem propriedadesDe(const ItemRelatorio& item)
{
    // Captures every property the undo commands restore; aplica writes the same set back, so both
    // must list the same fields.
    return {item.area,        item.texto(),   item.campo,     item.formato,    item.fonte,
            item.alinhamento, item.visivel(), item.espessura, item.quebraTexto};
}

void aplica(const PropriedadesItem& p, ItemRelatorio& item)
{
    item.area = p.area;
    item.setTexto(p.texto);
    item.campo = p.campo;
    item.formato = p.formato;
    item.fonte = p.fonte;
    item.alinhamento = p.alinhamento;
    item.setVisivel(p.visivel);
    item.espessura = p.espessura;
    item.quebraTexto = p.quebraTexto;
}

PropriedadesBanda propriedadesDe(const Banda& banda)
{
    return {banda.altura, banda.visivel()};
}

void aplica(const PropriedadesBanda& p, Banda& banda)
{
    banda.altura = p.altura;
    banda.setVisivel(p.visivel);
}

QString nomeDoTipo(TipoBanda tipo)
{
    switch (tipo) {
    case TipoBanda::CabecalhoPagina:
        return QStringLiteral("Cabeçalho da página");
    case TipoBanda::CabecalhoGrupo:
        return QStringLiteral("Cabeçalho de grupo");
    case TipoBanda::Detalhe:
        return QStringLiteral("Detalhe");
    case TipoBanda::RodapeGrupo:
        return QStringLiteral("Rodapé de grupo");
    case TipoBanda::Resumo:
        return QStringLiteral("Resumo");
    case TipoBanda::RodapePagina:
        return QStringLiteral("Rodapé da página");
    }
    return {};
}

std::vector<Banda*> bandasNaOrdem(const Relatorio& relatorio)
{
    // Group bands print nested: headers from the outermost group, footers from the innermost.
    std::vector<std::pair<std::pair<int, int>, Banda*>> bandas;
    for (Banda* b : relatorio.findChildren<Banda*>(Qt::FindDirectChildrenOnly))
        bandas.push_back({{ordemDoTipo(b->tipo()), 0}, b});
    const std::vector<Grupo*> grupos = relatorio.grupos();
    for (int g = 0; g < int(grupos.size()); ++g) {
        if (Banda* b = grupos[size_t(g)]->cabecalho)
            bandas.push_back({{ordemDoTipo(TipoBanda::CabecalhoGrupo), g}, b});
        if (Banda* b = grupos[size_t(g)]->rodape)
            bandas.push_back({{ordemDoTipo(TipoBanda::RodapeGrupo), -g}, b});
    }
    // stable_sort keeps the child order of bands with equal keys, such as two page headers.
    std::stable_sort(bandas.begin(), bandas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Banda*> r;
    for (const auto& [ordem, banda] : bandas)
        r.push_back(banda);
    return r;
}

QString resumoDoItem(const ItemRelatorio& item)
{
    switch (item.tipo()) {
    case TipoItem::Rotulo:
        return item.texto();
    case TipoItem::Campo:
        return item.campo;
    case TipoItem::Soma:
        return QStringLiteral("Soma de %1").arg(item.campo);
    case TipoItem::Linha:
        return QStringLiteral("Linha");
    case TipoItem::Retangulo:
        return QStringLiteral("Retângulo");
    case TipoItem::Imagem:
        return QStringLiteral("Imagem");
    case TipoItem::Regiao:
        return QStringLiteral("Região");
    case TipoItem::SubRelatorio: {
        const Relatorio* sub = item.subRelatorio();
        // trimmed drops the trailing space when there is no sub-report or pipeline name.
        return QStringLiteral("Sub-relatório %1").arg(sub ? sub->pipeline : QString()).trimmed();
    }
    case TipoItem::ContadorPaginas:
        return QStringLiteral("Página n de m");
    }
    return {};
}

QStringList camposDoModelo(const Relatorio& relatorio)
{
    QStringList campos;
    // findChildren searches recursively by default, so items inside bands and groups count too;
    // sorting before removeDuplicates leaves each name once, in order.
    for (const ItemRelatorio* i : relatorio.findChildren<ItemRelatorio*>())
        if ((i->tipo() == TipoItem::Campo || i->tipo() == TipoItem::Soma) && !i->campo.isEmpty())
            campos << i->campo;
    campos.sort();
    campos.removeDuplicates();
    return campos;
}

QObject* componentePorNome(const Relatorio& relatorio, const QString& nome)
{
    // Returns the first object of that name that is a band or an item; other objects with the same
    // name are passed over.
    for (QObject* o : relatorio.findChildren<QObject*>(nome))
        if (qobject_cast<Banda*>(o) || qobject_cast<ItemRelatorio*>(o))
            return o;
    return nullptr;
}

// inicial_ is built from relatorio_, so relatorio_ must be initialized first; it is the report's
// own serialization, so a template that serializes differently from its input does not count as
// altered.
EdicaoModelo::EdicaoModelo(const QByteArray& modelo, QObject* dono)
    : QObject(dono), relatorio_(relatorioDeJson(modelo)), inicial_(modeloEmJson(*relatorio_))
{
}

QByteArray EdicaoModelo::modelo() const
{
    return modeloEmJson(*relatorio_);
}

bool EdicaoModelo::alterado() const
{
    // Undoing back to the start makes this false again, because the comparison is on content, not
    // on the undo stack.
    return modelo() != inicial_;
}

void EdicaoModelo::altera(ItemRelatorio& item, const PropriedadesItem& novas, const QString& descricao, bool mescla)
{
    empilha(*this, item, novas, descricao, mescla);
}

void EdicaoModelo::altera(Banda& banda, const PropriedadesBanda& novas, const QString& descricao, bool mescla)
{
    empilha(*this, banda, novas, descricao, mescla);
}

}  // namespace qarn::report
