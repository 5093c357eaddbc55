/*
 * Lays out a report as pages of positioned elements. The public entry runs the engine twice over
 * the same report: a counting pass whose pages are thrown away, then, after putting back every
 * item's and band's text and visibility, a pass with the real total so page counters read
 * correctly. Each run fires the report's BeforePrint, walks the dataset once to total the sums and
 * expected height of every group instance, then walks it again opening and closing groups and
 * printing bands. Every band is first turned into elements by monta and then placed by
 * imprimeBanda, which decides page breaks. Sub-reports reuse the engine in embedded mode and get
 * back one tall band instead of pages.
 */
#include "platform/report/Motor.h"

#include "platform/AoSair.h"
#include "platform/dataset/ClientDataSet.h"
#include "platform/dataset/FieldValue.h"
#include "platform/report/Formatos.h"
#include "platform/report/Medidas.h"

#include <QHash>
#include <algorithm>
#include <unordered_map>

namespace qarn::report {

namespace {

// Used as slack in every fit test, so a band that fits exactly is not pushed to the next page by
// rounding.
constexpr double kFolga = 0.01;  // mm: below this, measures are equal

// The sums of one group instance (or of the whole report) and how tall it is expected to print.
struct Instancia {
    // Keyed by field name; only fields of Soma items at this level are added, and a missing key
    // reads as 0.
    QHash<QString, double> somas;
    // The heights of this instance's own header and footer, of every nested instance's header and
    // footer, and of one detail per row; only design heights, so growing items are not counted.
    double altura = 0;
};

// Elements of one band relative to its top left, and the band's height after stretching.
struct BandaMontada {
    double altura = 0;
    std::vector<Elemento> elementos;
};

// Texts and visibility of every item and band, as they stood before a run.
class EstadoInicial {
public:
    // BeforePrint handlers may change texts and visibility during the counting pass; restoring
    // them before the second pass makes both passes start alike, so the page count still matches.
    explicit EstadoInicial(const Relatorio& r)
    {
        for (ItemRelatorio* i : r.findChildren<ItemRelatorio*>())
            itens_.push_back({i, i->texto(), i->visivel()});
        for (Banda* b : r.findChildren<Banda*>())
            bandas_.push_back({b, b->visivel()});
    }
    void restaura() const
    {
        for (const auto& [item, texto, visivel] : itens_) {
            item->setTexto(texto);
            item->setVisivel(visivel);
        }
        for (const auto& [banda, visivel] : bandas_)
            banda->setVisivel(visivel);
    }

private:
    std::vector<std::tuple<ItemRelatorio*, QString, bool>> itens_;
    std::vector<std::pair<Banda*, bool>> bandas_;
};

// Appends each Soma item's field once, descending into regions, so fields inside a region are
// summed as well.
void coletaCamposSomados(const std::vector<ItemRelatorio*>& itens, QStringList& campos)
{
    for (const ItemRelatorio* i : itens) {
        if (i->tipo() == TipoItem::Soma && !campos.contains(i->campo))
            campos << i->campo;
        if (i->tipo() == TipoItem::Regiao)
            coletaCamposSomados(i->itens(), campos);
    }
}

// A missing or hidden band takes no room.
double alturaDe(const Banda* b)
{
    return b && b->visivel() ? b->altura : 0;
}

// Fits the image's size inside the frame, keeping its aspect, and centres it: a 200x200 image in a
// 100x50 frame becomes 50x50, 25 mm in from the frame's left. An empty size keeps the frame.
QRectF ajustaImagem(const QRectF& moldura, const QSizeF& tamanho)
{
    if (tamanho.isEmpty())
        return moldura;
    const QSizeF s = tamanho.scaled(moldura.size(), Qt::KeepAspectRatio);
    return QRectF(moldura.center().x() - s.width() / 2, moldura.center().y() - s.height() / 2, s.width(), s.height());
}

class Motor {
public:
    // A report printed on pages: `destino` receives them; `totalPaginas` is the count of the first
    // pass (0 while counting).
    Motor(Relatorio& r, int totalPaginas, const DestinoPagina* destino)
        : r_(r), paginado_(true), totalPaginas_(totalPaginas), destino_(destino)
    {
        prepara();
    }
    // A sub-report printed inside a band of `largura` mm.
    Motor(Relatorio& r, double largura) : r_(r), paginado_(false), larguraUtil_(largura) { prepara(); }

    // limite_ is where the page footer begins: paper height 297, bottom margin 10 and a 15 mm
    // footer give 272. Returns the number of the last page, that is the page count.
    int executaPaginado()
    {
        iniciaExecucao();
        const Papel& p = r_.papel;
        limite_ = p.tamanho.height() - p.margemBase - alturaDe(r_.banda(TipoBanda::RodapePagina));
        iniciaPagina();
        if (temDados()) {
            percorre();
            imprimeResumo();
        } else {
            imprimeSemDados();
        }
        fechaPagina();
        // The rows set during the run are members of this engine, so the report's current row is
        // reset once it ends.
        r_.defineLinhaAtual(nullptr);
        return numeroPagina_;
    }

    // A bound of 1e12 lets every band fit, so an embedded run never breaks a page; it returns the
    // height used and elements relative to the sub-report's top left, with no margin added.
    BandaMontada executaEmbutido()
    {
        iniciaExecucao();
        limite_ = 1e12;
        if (temDados()) {
            percorre();
            imprimeResumo();
        }
        r_.defineLinhaAtual(nullptr);
        return {y_, std::move(embutidos_)};
    }

private:
    // Group levels sum the fields of their own header and footer items; the report total sums the
    // fields found in any band that is a direct child of the report, and those totals feed every
    // band printed outside a group level.
    void prepara()
    {
        cds_ = r_.dados();
        grupos_ = r_.grupos();
        detalhe_ = r_.banda(TipoBanda::Detalhe);
        if (paginado_)
            larguraUtil_ = r_.papel.tamanho.width() - r_.papel.margemEsquerda - r_.papel.margemDireita;
        camposPorNivel_.resize(grupos_.size());
        for (size_t n = 0; n < grupos_.size(); ++n)
            for (const Banda* b : {grupos_[n]->cabecalho, grupos_[n]->rodape})
                if (b)
                    coletaCamposSomados(b->itens(), camposPorNivel_[n]);
        for (const Banda* b : r_.findChildren<Banda*>(Qt::FindDirectChildrenOnly))
            coletaCamposSomados(b->itens(), camposTotais_);
    }

    bool temDados() const { return cds_ && cds_->active() && cds_->recordCount() > 0; }

    // instanciaAtual_ starts at -1 so that the first opening of each group moves it to instance 0.
    void iniciaExecucao()
    {
        if (r_.BeforePrint)
            r_.BeforePrint();
        preCalcula();
        instanciaAtual_.assign(grupos_.size(), -1);
        aberto_.assign(grupos_.size(), false);
    }

    // ----- data -------------------------------------------------------------------------------

    std::vector<QVariant> chavesDaLinha() const
    {
        std::vector<QVariant> chaves;
        for (const Grupo* g : grupos_)
            chaves.push_back(cds_->value(g->campo));
        return chaves;
    }

    // The outermost group whose value changed between two rows; the group count when none did.
    static size_t nivelDaQuebra(const std::vector<QVariant>& antes, const std::vector<QVariant>& agora)
    {
        for (size_t n = 0; n < agora.size(); ++n)
            if (!dataset::sameValue(antes[n], agora[n]))
                return n;
        return agora.size();
    }

    void leLinha(std::vector<QVariant>& linha) const
    {
        linha.resize(size_t(cds_->fieldCount()));
        for (int i = 0; i < cds_->fieldCount(); ++i)
            linha[size_t(i)] = cds_->value(i);
    }

    static void soma(Instancia& inst, const QStringList& campos, const dataset::ClientDataSet& cds)
    {
        for (const QString& c : campos)
            inst.somas[c] += cds.asFloat(c);
    }

    // The sums of every group instance and of the report, and the expected height of each
    // instance, before anything prints.
    void preCalcula()
    {
        instancias_.assign(grupos_.size(), {});
        total_ = {};
        if (!temDados())
            return;
        std::vector<QVariant> antes;
        bool primeira = true;
        for (cds_->first(); !cds_->eof(); cds_->next()) {
            std::vector<QVariant> chaves = chavesDaLinha();
            for (size_t n = primeira ? 0 : nivelDaQuebra(antes, chaves); n < grupos_.size(); ++n) {
                const double bordas = alturaDe(grupos_[n]->cabecalho) + alturaDe(grupos_[n]->rodape);
                instancias_[n].push_back({{}, bordas});
                for (size_t externo = 0; externo < n; ++externo)
                    instancias_[externo].back().altura += bordas;
            }
            for (size_t n = 0; n < grupos_.size(); ++n) {
                soma(instancias_[n].back(), camposPorNivel_[n], *cds_);
                instancias_[n].back().altura += alturaDe(detalhe_);
            }
            soma(total_, camposTotais_, *cds_);
            antes = std::move(chaves);
            primeira = false;
        }
    }

    // On a key change, footers close from the innermost group out to the break level, then headers
    // open back in, then the detail prints. Footers print with linhaAnterior_, the last row of the
    // closing group, because the next row has already been read.
    void percorre()
    {
        std::vector<QVariant> antes;
        bool primeira = true;
        for (cds_->first(); !cds_->eof(); cds_->next()) {
            leLinha(linha_);
            std::vector<QVariant> chaves = chavesDaLinha();
            const size_t nivel = primeira ? 0 : nivelDaQuebra(antes, chaves);
            if (!primeira)
                fechaGrupos(nivel);
            abreGrupos(nivel);
            r_.defineLinhaAtual(&linha_);
            imprimeBanda(detalhe_, -1);
            linhaAnterior_ = linha_;
            antes = std::move(chaves);
            primeira = false;
        }
        fechaGrupos(0);
    }

    // Instances are taken in the same order preCalcula pushed them, because both use the same
    // break level, so instanciaAtual_ indexes the matching totals. No break is made on an empty
    // page, which would leave a blank one.
    void abreGrupos(size_t nivel)
    {
        for (size_t n = nivel; n < grupos_.size(); ++n) {
            ++instanciaAtual_[n];
            const Grupo* g = grupos_[n];
            if (paginado_ && !paginaVazia_) {
                const double altura = instancias_[n][size_t(instanciaAtual_[n])].altura;
                // Keep-together breaks only when the whole instance misses this page but would fit
                // on an empty body.
                const bool naoCabe = y_ + altura > limite_ + kFolga && altura <= limite_ - topoCorpo_;
                if ((g->novaPagina && instanciaAtual_[n] > 0) || (g->manterJunto && naoCabe))
                    quebraPagina();
            }
            aberto_[n] = true;
            r_.defineLinhaAtual(&linha_);
            imprimeBanda(g->cabecalho, int(n));
        }
    }

    void fechaGrupos(size_t nivel)
    {
        // Innermost first; levels not open are skipped, so fechaGrupos(0) after the last row
        // closes whatever is still open.
        for (size_t n = grupos_.size(); n-- > nivel;) {
            if (!aberto_[n])
                continue;
            r_.defineLinhaAtual(&linhaAnterior_);
            imprimeBanda(grupos_[n]->rodape, int(n));
            aberto_[n] = false;
        }
    }

    void imprimeResumo()
    {
        r_.defineLinhaAtual(&linhaAnterior_);
        imprimeBanda(r_.banda(TipoBanda::Resumo), -1);
    }

    // Bypasses the bands: a centred 10-point message across the usable width, 5 mm below the
    // current position.
    void imprimeSemDados()
    {
        Fonte fonte;
        fonte.tamanho = 10;
        Elemento e;
        e.item = QStringLiteral("SemDados");
        e.area = QRectF(r_.papel.margemEsquerda, y_ + 5, larguraUtil_, alturaLinha(fonte));
        e.texto = r_.textoSemDados;
        e.fonte = fonte;
        e.larguraTexto = larguraTexto(e.texto, fonte);
        e.alinhamento = Alinhamento::Centro;
        pagina_.elementos.push_back(std::move(e));
    }

    // ----- pages ------------------------------------------------------------------------------

    void iniciaPagina()
    {
        // topoCorpo_ marks where the body begins below the page header; limite_ minus it is the
        // room an empty page offers.
        pagina_ = Pagina{++numeroPagina_, r_.papel.tamanho, {}};
        y_ = r_.papel.margemTopo;
        imprimeBanda(r_.banda(TipoBanda::CabecalhoPagina), -1);
        topoCorpo_ = y_;
        paginaVazia_ = true;
        ultimaBanda_ = {};
    }

    void fechaPagina()
    {
        if (Banda* rodape = r_.banda(TipoBanda::RodapePagina)) {
            // The footer is pinned to the bottom margin whatever y_ has reached.
            y_ = r_.papel.tamanho.height() - r_.papel.margemBase - rodape->altura;
            imprimeBanda(rodape, -1);
        }
        if (destino_ && *destino_)
            (*destino_)(std::move(pagina_));
    }

    // Open groups marked to repeat their header print it again, outermost first; these repeats do
    // not count as content, hence the page is marked empty again after them.
    void quebraPagina()
    {
        fechaPagina();
        iniciaPagina();
        for (size_t n = 0; n < grupos_.size(); ++n)
            if (aberto_[n] && grupos_[n]->reimprimeCabecalho)
                imprimeBanda(grupos_[n]->cabecalho, int(n));
        paginaVazia_ = true;
    }

    // ----- bands ------------------------------------------------------------------------------

    void imprimeBanda(Banda* b, int nivel)
    {
        if (!b)
            return;
        if (b->BeforePrint)
            b->BeforePrint();
        if (!b->visivel())
            return;
        const Instancia& somas =
            nivel >= 0 ? instancias_[size_t(nivel)][size_t(instanciaAtual_[size_t(nivel)])] : total_;
        BandaMontada m = monta(*b, somas);
        // Page header and footer are placed wherever y_ is, without any fit test.
        const bool fixa = b->tipo() == TipoBanda::CabecalhoPagina || b->tipo() == TipoBanda::RodapePagina;
        bool inteira = true;
        if (!paginado_ || fixa || y_ + m.altura <= limite_ + kFolga) {
            coloca(m.elementos, 0, y_);
            y_ += m.altura;
        } else if (m.altura <= limite_ - topoCorpo_) {
            if (b->tipo() == TipoBanda::Resumo)
                quebraPaginaLevandoUltimaBanda(m.altura);
            else
                quebraPagina();
            coloca(m.elementos, 0, y_);
            y_ += m.altura;
        } else {
            divide(m);
            inteira = false;
        }
        // Page header and footer neither make the page non-empty nor become the band a summary
        // would carry over.
        if (!fixa) {
            paginaVazia_ = false;
            if (paginado_)
                ultimaBanda_ = inteira
                                   ? UltimaBanda{pagina_.elementos.size() - m.elementos.size(), y_ - m.altura, m.altura}
                                   : UltimaBanda{};
        }
    }

    // The summary (the report's total) never starts a page on its own: the band printed last goes
    // over with it, unless that band is all the page holds or the two would not fit on one page.
    void quebraPaginaLevandoUltimaBanda(double alturaResumo)
    {
        // The band goes over only if it is not at the body's top (carrying it would leave the same
        // empty page), its index is still valid, and band plus summary fit one body.
        const UltimaBanda ultima = ultimaBanda_;
        const bool leva = ultima.altura > 0 && ultima.topo > topoCorpo_ + kFolga &&
                          ultima.inicio <= pagina_.elementos.size() &&
                          ultima.altura + alturaResumo <= limite_ - topoCorpo_ + kFolga;
        std::vector<Elemento> levados;
        if (leva) {
            const auto corte = pagina_.elementos.begin() + std::ptrdiff_t(ultima.inicio);
            levados.assign(std::make_move_iterator(corte), std::make_move_iterator(pagina_.elementos.end()));
            pagina_.elementos.erase(corte, pagina_.elementos.end());
        }
        quebraPagina();
        if (!leva)
            return;
        // Shifts the carried elements from their old top to the new y_: a top of 200 and a new y_
        // of 40 move them up by 160.
        for (Elemento& e : levados)
            e.area.translate(0, y_ - ultima.topo);
        pagina_.elementos.insert(pagina_.elementos.end(), std::make_move_iterator(levados.begin()),
                                 std::make_move_iterator(levados.end()));
        y_ += ultima.altura;
    }

    // A band taller than a page: its elements go on as many pages as they need, each page taking
    // the elements that start above its bottom.
    void divide(BandaMontada& m)
    {
        std::stable_sort(m.elementos.begin(), m.elementos.end(),
                         [](const Elemento& a, const Elemento& b) { return a.area.top() < b.area.top(); });
        double base = 0;
        bool quebrou = false;
        const bool comecouVazia = paginaVazia_;
        for (Elemento& e : m.elementos) {
            // Elements that start on the same line stay on the same page.
            const bool podeQuebrar = e.area.top() > base || (!quebrou && !comecouVazia);
            if (y_ + e.area.bottom() > limite_ + kFolga && podeQuebrar) {
                quebrou = true;
                quebraPagina();
                base = e.area.top();
                y_ -= base;
            }
            coloca({e}, 0, y_);
        }
        // After the last piece y_ is the band's bottom on the last page it reached, since y_ was
        // shifted by each base.
        y_ += m.altura;
    }

    void coloca(const std::vector<Elemento>& elementos, double dx, double dy)
    {
        // The left margin is added only on pages; embedded elements stay relative to the
        // sub-report.
        const double x = dx + (paginado_ ? r_.papel.margemEsquerda : 0);
        auto& destino = paginado_ ? pagina_.elementos : embutidos_;
        for (Elemento e : elementos) {
            e.area.translate(x, dy);
            destino.push_back(std::move(e));
        }
    }

    // The items of a band or region, looked up once per run.
    const std::vector<ItemRelatorio*>& itensDe(const QObject* dono)
    {
        auto it = itens_.find(dono);
        if (it == itens_.end()) {
            std::vector<ItemRelatorio*> itens;
            for (QObject* o : dono->children())
                if (auto* i = qobject_cast<ItemRelatorio*>(o))
                    itens.push_back(i);
            it = itens_.emplace(dono, std::move(itens)).first;
        }
        return it->second;
    }

    BandaMontada monta(const Banda& b, const Instancia& somas)
    {
        BandaMontada m;
        const std::vector<ItemRelatorio*>& itens = itensDe(&b);
        const double crescimento = montaItens(itens, QPointF(0, 0), somas, b.objectName(), m.elementos);
        // The design height, cut back when hidden regions end it, plus the largest growth of any
        // item.
        m.altura = alturaSemRegioesOcultas(b, itens) + crescimento;
        return m;
    }

    // A region that shows nothing (hidden, or all its items hidden: the signature area when nobody
    // signs) below everything the band shows gives its room back: the band ends where it begins.
    double alturaSemRegioesOcultas(const Banda& b, const std::vector<ItemRelatorio*>& itens)
    {
        double fundoVisivel = 0;
        double topoOculto = b.altura;
        for (const ItemRelatorio* i : itens) {
            if (mostraAlgo(*i))
                fundoVisivel = std::max(fundoVisivel, i->area.bottom());
            else if (i->tipo() == TipoItem::Regiao)
                topoOculto = std::min(topoOculto, i->area.top());
        }
        return topoOculto + kFolga >= fundoVisivel ? topoOculto : b.altura;
    }

    // Regions look their items up in the run's cache: this runs for every band printed.
    bool mostraAlgo(const ItemRelatorio& i)
    {
        if (!i.visivel())
            return false;
        if (i.tipo() != TipoItem::Regiao)
            return true;
        const std::vector<ItemRelatorio*>& filhos = itensDe(&i);
        // A region with no items shows nothing.
        return std::any_of(filhos.begin(), filhos.end(), [this](const ItemRelatorio* f) { return mostraAlgo(*f); });
    }

    // Designed and actual rectangles of an item already laid out, so items placed below it can
    // shift by its growth.
    struct Colocado {
        QRectF designado;
        QRectF real;
    };

    // Lays out items from `origem`; returns how much the tallest-growing item grew.
    double montaItens(const std::vector<ItemRelatorio*>& itens, QPointF origem, const Instancia& somas,
                      const QString& banda, std::vector<Elemento>& saida)
    {
        std::vector<std::pair<const ItemRelatorio*, Colocado>> colocados;
        colocados.reserve(itens.size());
        double crescimento = 0;
        for (ItemRelatorio* item : itens) {
            if (!item->visivel())
                continue;
            const QRectF designado = item->area.translated(origem);
            QRectF area = designado;
            // An item below another moves down by that item's growth, matched by name among the
            // items placed earlier in the list; a later or hidden one has no effect. A reference
            // designed to end at 20 and grown to 32 moves it 12 down, and that shift counts as its
            // own growth.
            if (!item->abaixoDe.isEmpty())
                for (const auto& [outro, ref] : colocados)
                    if (outro->objectName() == item->abaixoDe)
                        area.translate(0, ref.real.bottom() - ref.designado.bottom());
            const QRectF real = montaItem(*item, area, somas, banda, saida);
            colocados.push_back({item, {designado, real}});
            crescimento = std::max(crescimento, real.bottom() - designado.bottom());
        }
        return crescimento;
    }

    // Returns the rectangle the item really took, which its caller compares with the design area
    // to measure growth.
    QRectF montaItem(ItemRelatorio& item, const QRectF& area, const Instancia& somas, const QString& banda,
                     std::vector<Elemento>& saida)
    {
        Elemento e;
        e.item = item.objectName();
        e.banda = banda;
        e.area = area;
        e.cor = item.cor;
        e.preenchimento = item.preenchimento;
        e.espessura = item.espessura;
        switch (item.tipo()) {
        case TipoItem::Rotulo:
            return montaTexto(item, area, item.texto(), e, saida);
        case TipoItem::Campo:
            // The value is read from the report's current row, set before every band is printed.
            return montaTexto(item, area, formataExibicao(r_.valor(item.campo), item.formato), e, saida);
        case TipoItem::Soma:
            return montaTexto(item, area, formataExibicao(somas.somas.value(item.campo), item.formato), e, saida);
        case TipoItem::ContadorPaginas:
            // The total is 0 during the counting pass.
            return montaTexto(item, area, QStringLiteral("Página %1 de %2").arg(numeroPagina_).arg(totalPaginas_), e,
                              saida);
        case TipoItem::Linha:
            e.tipo = TipoElemento::Linha;
            saida.push_back(std::move(e));
            return area;
        case TipoItem::Retangulo:
            e.tipo = TipoElemento::Retangulo;
            saida.push_back(std::move(e));
            return area;
        case TipoItem::Imagem:
            montaImagem(item, e, saida);
            return area;
        case TipoItem::Regiao: {
            const double cresce = montaItens(itensDe(&item), area.topLeft(), somas, banda, saida);
            return area.adjusted(0, 0, 0, cresce);
        }
        case TipoItem::SubRelatorio:
            return montaSubRelatorio(item, area, saida);
        }
        return area;
    }

    // Empty text adds nothing and keeps the area. One line keeps the designed area; several lines
    // get one element each, a line height tall, and the item grows to fit them: three lines of 4.5
    // mm in a 10 mm box take 13.5.
    QRectF montaTexto(const ItemRelatorio& item, const QRectF& area, const QString& texto, Elemento& e,
                      std::vector<Elemento>& saida)
    {
        if (texto.isEmpty())
            return area;
        e.tipo = TipoElemento::Texto;
        e.fonte = item.fonte;
        e.alinhamento = item.alinhamento;
        const QStringList linhas = item.quebraTexto ? quebraLinhas(texto, item.fonte, area.width())
                                                    : QStringList{cortaTexto(texto, item.fonte, area.width())};
        if (linhas.size() == 1) {
            e.texto = linhas.front();
            e.larguraTexto = larguraTexto(e.texto, item.fonte);
            saida.push_back(std::move(e));
            return area;
        }
        const double altura = alturaLinha(item.fonte);
        for (qsizetype i = 0; i < linhas.size(); ++i) {
            Elemento linha = e;
            linha.texto = linhas[i];
            linha.larguraTexto = larguraTexto(linha.texto, item.fonte);
            linha.area = QRectF(area.left(), area.top() + double(i) * altura, area.width(), altura);
            saida.push_back(std::move(linha));
        }
        return QRectF(area.left(), area.top(), area.width(), std::max(area.height(), double(linhas.size()) * altura));
    }

    void montaImagem(const ItemRelatorio& item, Elemento& e, std::vector<Elemento>& saida)
    {
        // Each image is decoded once per run, and a failed decode is cached too, so it adds
        // nothing every time.
        auto it = imagens_.find(&item);
        if (it == imagens_.end())
            it = imagens_.insert(&item, QImage::fromData(item.imagem));
        if (it->isNull())
            return;
        e.tipo = TipoElemento::Imagem;
        e.imagem = *it;
        e.area = ajustaImagem(e.area, QSizeF(it->size()));
        saida.push_back(std::move(e));
    }

    // Runs the sub-report in its own embedded engine at this item's width, shifts its elements to
    // the item, and lets the item grow to the sub-report's height.
    QRectF montaSubRelatorio(const ItemRelatorio& item, const QRectF& area, std::vector<Elemento>& saida)
    {
        Relatorio* sub = item.subRelatorio();
        if (!sub)
            return area;
        BandaMontada m = Motor(*sub, area.width()).executaEmbutido();
        for (Elemento& e : m.elementos) {
            e.area.translate(area.topLeft());
            saida.push_back(std::move(e));
        }
        return QRectF(area.topLeft(), QSizeF(area.width(), std::max(area.height(), m.altura)));
    }

    Relatorio& r_;
    bool paginado_;
    int totalPaginas_ = 0;
    const DestinoPagina* destino_ = nullptr;
    double larguraUtil_ = 0;

    // Detail, header and footer bands and the group list are read once when the engine is built.
    dataset::ClientDataSet* cds_ = nullptr;
    std::vector<Grupo*> grupos_;
    Banda* detalhe_ = nullptr;
    std::vector<QStringList> camposPorNivel_;
    QStringList camposTotais_;
    // Indexed by group level, then by instance in data order.
    std::vector<std::vector<Instancia>> instancias_;
    Instancia total_;
    // The instance each level is printing now, kept in step with the order of instancias_.
    std::vector<int> instanciaAtual_;
    // Which group levels have printed a header but not yet a footer.
    std::vector<bool> aberto_;
    std::vector<QVariant> linha_;
    std::vector<QVariant> linhaAnterior_;

    Pagina pagina_;
    int numeroPagina_ = 0;
    // The next free position on the page in millimetres, or the height used so far when embedded.
    double y_ = 0;
    // The lowest point body bands may reach on a page.
    double limite_ = 0;
    double topoCorpo_ = 0;
    // True until a body band prints on the page; it stops breaks that would leave a blank page.
    bool paginaVazia_ = true;
    // Where the band printed last lies on the current page: its first element and its top.
    struct UltimaBanda {
        size_t inicio = 0;
        double topo = 0;
        double altura = 0;
    };
    UltimaBanda ultimaBanda_;
    // The elements of an embedded run, returned as one band.
    std::vector<Elemento> embutidos_;
    QHash<const ItemRelatorio*, QImage> imagens_;
    std::unordered_map<const QObject*, std::vector<ItemRelatorio*>> itens_;
};

}  // namespace

// Returns the page count. The state is restored between the passes and again on leaving, even if a
// pass throws.
int executa(Relatorio& relatorio, const DestinoPagina& destino)
{
    const EstadoInicial estado(relatorio);
    const AoSair restauraNoFim([&estado] { estado.restaura(); });
    // The counting pass only needs the page count, so its pages are dropped.
    const DestinoPagina descarta = [](Pagina&&) {};
    const int total = Motor(relatorio, 0, &descarta).executaPaginado();
    estado.restaura();
    Motor(relatorio, total, &destino).executaPaginado();
    return total;
}

// Collects the second pass's pages in order.
std::vector<Pagina> geraPaginas(Relatorio& relatorio)
{
    std::vector<Pagina> paginas;
    executa(relatorio, [&](Pagina&& p) { paginas.push_back(std::move(p)); });
    return paginas;
}

}  // namespace qarn::report
