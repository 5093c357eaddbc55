/*
 * Builds the report tree on Qt's parent/child ownership. Items, bands, groups and sub-reports are
 * QObject children of their owner. They are found by type with qobject_cast over direct children,
 * or by name through findChild anywhere below. Relatorio::valor reads the row the engine sets
 * through defineLinhaAtual, looking the column up by field name in the bound table.
 */
#include "platform/report/Modelo.h"

#include "platform/dataset/ClientDataSet.h"

namespace qarn::report {

namespace {

// Only direct children are searched, in the order they were added. Items nested in a region
// therefore do not appear among their band's items.
template <typename T>
std::vector<T*> filhosDiretos(const QObject* pai)
{
    std::vector<T*> r;
    for (QObject* o : pai->children())
        if (auto* t = qobject_cast<T*>(o))
            r.push_back(t);
    return r;
}

}  // namespace

ItemRelatorio::ItemRelatorio(TipoItem tipo, const QString& nome, QObject* dono) : QObject(dono), tipo_(tipo)
{
    setObjectName(nome);
}

std::vector<ItemRelatorio*> ItemRelatorio::itens() const
{
    return filhosDiretos<ItemRelatorio>(this);
}

Relatorio* ItemRelatorio::subRelatorio() const
{
    const auto r = filhosDiretos<Relatorio>(this);
    // Only the first sub-report child is used.
    return r.empty() ? nullptr : r.front();
}

Banda::Banda(TipoBanda tipo, const QString& nome, QObject* dono) : QObject(dono), tipo_(tipo)
{
    setObjectName(nome);
}

std::vector<ItemRelatorio*> Banda::itens() const
{
    return filhosDiretos<ItemRelatorio>(this);
}

Grupo::Grupo(const QString& nome, QObject* dono) : QObject(dono)
{
    setObjectName(nome);
}

Relatorio::Relatorio(const QString& nome, QObject* dono) : QObject(dono)
{
    setObjectName(nome);
}

Banda* Relatorio::banda(TipoBanda tipo) const
{
    // Only bands that are direct children of the report are searched. Group headers and footers
    // are parented to their Grupo when read, so this does not find them.
    for (Banda* b : filhosDiretos<Banda>(this))
        if (b->tipo() == tipo)
            return b;
    return nullptr;
}

std::vector<Grupo*> Relatorio::grupos() const
{
    return filhosDiretos<Grupo>(this);
}

void Relatorio::ligaDados(const QString& nomePipeline, dataset::ClientDataSet* tabela)
{
    if (pipeline == nomePipeline)
        dados_ = tabela;
    // findChildren searches recursively, so sub-reports under regions and nested sub-reports at
    // any depth are bound. Every sub-report with the same pipeline name gets the same table.
    for (Relatorio* sub : findChildren<Relatorio*>())
        if (sub->pipeline == nomePipeline)
            sub->dados_ = tabela;
}

ItemRelatorio* Relatorio::item(const QString& nome) const
{
    return procuraItem(*this, nome);
}

QVariant Relatorio::valor(const QString& campo) const
{
    if (!linhaAtual_ || !dados_)
        return {};
    // A field missing from the table (-1), or a row shorter than the field index, gives an invalid
    // QVariant.
    const int i = dados_->fieldIndex(campo);
    return i >= 0 && i < int(linhaAtual_->size()) ? (*linhaAtual_)[size_t(i)] : QVariant();
}

ItemRelatorio* procuraItem(const QObject& dono, const QString& nome)
{
    // The search is recursive and returns a single match, so where several items share a name only
    // one of them is reached.
    return dono.findChild<ItemRelatorio*>(nome);
}

bool defineTexto(const QObject& dono, const QString& nome, const QString& texto)
{
    ItemRelatorio* item = procuraItem(dono, nome);
    if (item)
        item->setTexto(texto);
    return item != nullptr;
}

bool defineVisivel(const QObject& dono, const QString& nome, bool visivel)
{
    ItemRelatorio* item = procuraItem(dono, nome);
    if (item)
        item->setVisivel(visivel);
    return item != nullptr;
}

}  // namespace qarn::report
