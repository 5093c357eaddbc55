/*
 * Converts a Relatorio tree to and from JSON. The writing half walks the report, bands, groups and
 * items recursively and leaves out keys whose values the reader would restore anyway. The reading
 * half rebuilds the QObject tree, checks each measure against a range and the nesting depth, and
 * throws ErroModelo on anything it does not accept. The format tag and version are added only at
 * the top level by modeloEmJson and checked only by relatorioDeJson; nested sub-reports carry
 * neither. Enumerations travel as names through the lookup tables. The device and file variants
 * wrap these two functions, turning I/O failures into ErroModelo and adding the file name to
 * messages.
 */
#include "platform/report/Modelos.h"

#include "platform/files/Gravacao.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <array>
#include <utility>

namespace qarn::report {

namespace {

const QString kFormato = QStringLiteral("qarn-relatorio");
// Templates with a higher version are refused when read. A lower or missing version (toInt gives
// 0) is read as this one.
constexpr int kVersao = 1;

template <typename E, size_t N>
using Nomes = std::array<std::pair<E, const char*>, N>;

// Each table must list every enumerator: nomeDe writes an empty name for a missing one, and
// valorDe then rejects that name when the template is read.
constexpr Nomes<TipoItem, 9> kTiposItem{{{TipoItem::Rotulo, "rotulo"},
                                         {TipoItem::Campo, "campo"},
                                         {TipoItem::Soma, "soma"},
                                         {TipoItem::Linha, "linha"},
                                         {TipoItem::Retangulo, "retangulo"},
                                         {TipoItem::Imagem, "imagem"},
                                         {TipoItem::Regiao, "regiao"},
                                         {TipoItem::SubRelatorio, "subrelatorio"},
                                         {TipoItem::ContadorPaginas, "paginas"}}};
constexpr Nomes<TipoBanda, 6> kTiposBanda{{{TipoBanda::CabecalhoPagina, "cabecalhoPagina"},
                                           {TipoBanda::CabecalhoGrupo, "cabecalhoGrupo"},
                                           {TipoBanda::Detalhe, "detalhe"},
                                           {TipoBanda::RodapeGrupo, "rodapeGrupo"},
                                           {TipoBanda::Resumo, "resumo"},
                                           {TipoBanda::RodapePagina, "rodapePagina"}}};
constexpr Nomes<Alinhamento, 3> kAlinhamentos{
    {{Alinhamento::Esquerda, "esquerda"}, {Alinhamento::Centro, "centro"}, {Alinhamento::Direita, "direita"}}};

template <typename E, size_t N>
QString nomeDe(const Nomes<E, N>& nomes, E valor)
{
    for (const auto& [v, nome] : nomes)
        if (v == valor)
            return QString::fromLatin1(nome);
    return {};
}

template <typename E, size_t N>
E valorDe(const Nomes<E, N>& nomes, const QString& nome, const char* oQue)
{
    for (const auto& [v, n] : nomes)
        if (nome == QLatin1String(n))
            return v;
    // An unknown name throws, and so does a missing key, which arrives as an empty string. This
    // makes "tipo" required on items and bands.
    throw ErroModelo(
        QStringLiteral("Modelo de relatório inválido: %1 desconhecido \"%2\".").arg(QString::fromLatin1(oQue), nome));
}

// ----- writing ----------------------------------------------------------------------------------

void poeSeHouver(QJsonObject& o, const char* chave, const QString& valor)
{
    // Empty strings are omitted; the reader turns a missing key back into an empty string, so the
    // round trip keeps the value.
    if (!valor.isEmpty())
        o.insert(QLatin1String(chave), valor);
}

QJsonObject fonteEmJson(const Fonte& f)
{
    return {{QStringLiteral("familia"), f.familia},
            {QStringLiteral("tamanho"), f.tamanho},
            {QStringLiteral("negrito"), f.negrito},
            {QStringLiteral("italico"), f.italico}};
}

QJsonObject relatorioEmJson(const Relatorio& r);

QJsonObject itemEmJson(const ItemRelatorio& i)
{
    QJsonObject o{{QStringLiteral("nome"), i.objectName()},    {QStringLiteral("tipo"), nomeDe(kTiposItem, i.tipo())},
                  {QStringLiteral("x"), i.area.x()},           {QStringLiteral("y"), i.area.y()},
                  {QStringLiteral("largura"), i.area.width()}, {QStringLiteral("altura"), i.area.height()}};
    poeSeHouver(o, "texto", i.texto());
    poeSeHouver(o, "campo", i.campo);
    poeSeHouver(o, "formato", i.formato);
    poeSeHouver(o, "abaixoDe", i.abaixoDe);
    // Esquerda is the value the reader keeps when the key is absent, so it is not written.
    if (i.alinhamento != Alinhamento::Esquerda)
        o.insert(QStringLiteral("alinhamento"), nomeDe(kAlinhamentos, i.alinhamento));
    o.insert(QStringLiteral("fonte"), fonteEmJson(i.fonte));
    o.insert(QStringLiteral("cor"), i.cor.name());
    // An invalid fill means no box. It is omitted so that the reader leaves the fill invalid.
    if (i.preenchimento.isValid())
        o.insert(QStringLiteral("preenchimento"), i.preenchimento.name());
    // The thickness is always written, because the reader's default is the item's 0.2 mm and not
    // 0.
    o.insert(QStringLiteral("espessura"), i.espessura);
    if (!i.visivel())
        o.insert(QStringLiteral("visivel"), false);
    if (i.quebraTexto)
        o.insert(QStringLiteral("quebra"), true);
    // Picture bytes are stored as Base64 text, and leItem decodes them back with fromBase64.
    if (!i.imagem.isEmpty())
        o.insert(QStringLiteral("imagem"), QString::fromLatin1(i.imagem.toBase64()));
    QJsonArray itens;
    // Region children are nested recursively under "itens", and a sub-report is nested under
    // "relatorio", mirroring leItem.
    for (const ItemRelatorio* filho : i.itens())
        itens.append(itemEmJson(*filho));
    if (!itens.isEmpty())
        o.insert(QStringLiteral("itens"), itens);
    if (const Relatorio* sub = i.subRelatorio())
        o.insert(QStringLiteral("relatorio"), relatorioEmJson(*sub));
    return o;
}

QJsonObject bandaEmJson(const Banda& b)
{
    // The items array is always written, even when it is empty.
    QJsonArray itens;
    for (const ItemRelatorio* i : b.itens())
        itens.append(itemEmJson(*i));
    QJsonObject o{{QStringLiteral("nome"), b.objectName()},
                  {QStringLiteral("tipo"), nomeDe(kTiposBanda, b.tipo())},
                  {QStringLiteral("altura"), b.altura},
                  {QStringLiteral("itens"), itens}};
    if (!b.visivel())
        o.insert(QStringLiteral("visivel"), false);
    return o;
}

QJsonObject grupoEmJson(const Grupo& g)
{
    QJsonObject o{{QStringLiteral("nome"), g.objectName()},
                  {QStringLiteral("campo"), g.campo},
                  {QStringLiteral("novaPagina"), g.novaPagina},
                  {QStringLiteral("manterJunto"), g.manterJunto},
                  {QStringLiteral("reimprime"), g.reimprimeCabecalho}};
    // Group bands are nested inside the group object rather than listed with the report's bands.
    // This matches leGrupo, which parents them to the group.
    if (g.cabecalho)
        o.insert(QStringLiteral("cabecalho"), bandaEmJson(*g.cabecalho));
    if (g.rodape)
        o.insert(QStringLiteral("rodape"), bandaEmJson(*g.rodape));
    return o;
}

QJsonObject relatorioEmJson(const Relatorio& r)
{
    QJsonArray bandas;
    // Only direct children are taken, so group bands, which are children of their Grupo, are not
    // written a second time here.
    for (const Banda* b : r.findChildren<Banda*>(Qt::FindDirectChildrenOnly))
        bandas.append(bandaEmJson(*b));
    QJsonArray grupos;
    for (const Grupo* g : r.grupos())
        grupos.append(grupoEmJson(*g));
    const Papel& p = r.papel;
    // Margins are written as a four-number array in the order left, top, right, bottom, which is
    // the order lePapel reads them in.
    return {{QStringLiteral("nome"), r.objectName()},
            {QStringLiteral("papel"),
             QJsonObject{{QStringLiteral("largura"), p.tamanho.width()},
                         {QStringLiteral("altura"), p.tamanho.height()},
                         {QStringLiteral("margens"),
                          QJsonArray{p.margemEsquerda, p.margemTopo, p.margemDireita, p.margemBase}}}},
            {QStringLiteral("pipeline"), r.pipeline},
            {QStringLiteral("semDados"), r.textoSemDados},
            {QStringLiteral("bandas"), bandas},
            {QStringLiteral("grupos"), grupos}};
}

// ----- reading ----------------------------------------------------------------------------------

// What a template may hold, so that the engine never lays out a page without room or a band
// millions of pages long, and nesting (regions, sub-reports) stays shallow.
struct Faixa {
    double minimo;
    double maximo;
};
// Positions may be negative so that an item can start before its band or region; extents may not
// be negative.
constexpr Faixa kPosicao{-10000, 10000};  // mm, from the band or region
constexpr Faixa kExtensao{0, 10000};      // mm
// Paper gets a lower bound so that a page always has some size before the margins are checked
// against it.
constexpr Faixa kPapel{10, 10000};        // mm
constexpr Faixa kCorpoFonte{1, 1000};     // points
constexpr Faixa kEspessura{0, 100};       // mm
// Depth starts at 0 for the top report, and each region level and each sub-report adds one, so
// levels 0 to 16 are accepted.
constexpr int kMaxNiveis = 16;

[[noreturn]] void invalido(const QString& motivo)
{
    throw ErroModelo(QStringLiteral("Modelo de relatório inválido: %1.").arg(motivo));
}

// A number of the template within its range; `padrao` where the key is missing or not a number.
double medida(const QJsonObject& o, const char* chave, double padrao, Faixa faixa, const QString& de)
{
    const double v = o.value(QLatin1String(chave)).toDouble(padrao);
    // The check is written as a negation so that a NaN, which fails both comparisons, is also
    // rejected.
    if (!(v >= faixa.minimo && v <= faixa.maximo))
        invalido(QStringLiteral("%1 de %2 vale %3, fora do intervalo de %4 a %5")
                     .arg(QString::fromLatin1(chave), de, QString::number(v), QString::number(faixa.minimo),
                          QString::number(faixa.maximo)));
    return v;
}

void confereNivel(int nivel)
{
    if (nivel > kMaxNiveis)
        invalido(QStringLiteral("regiões e sub-relatórios se aninham em mais de %1 níveis").arg(kMaxNiveis));
}

Fonte fonteDeJson(const QJsonObject& o, const QString& de)
{
    Fonte f;
    // A missing family keeps the default; missing bold and italic read as false.
    f.familia = o.value(QStringLiteral("familia")).toString(f.familia);
    f.tamanho = medida(o, "tamanho", f.tamanho, kCorpoFonte, de);
    f.negrito = o.value(QStringLiteral("negrito")).toBool();
    f.italico = o.value(QStringLiteral("italico")).toBool();
    return f;
}

QString texto(const QJsonObject& o, const char* chave)
{
    return o.value(QLatin1String(chave)).toString();
}

void leRelatorio(const QJsonObject& o, Relatorio& r, int nivel);

void leItem(const QJsonObject& o, QObject* dono, int nivel)
{
    confereNivel(nivel);
    // The item is created with its owner before its fields are checked. When a later check throws,
    // it is already in the tree and is deleted along with it.
    auto* i = new ItemRelatorio(valorDe(kTiposItem, texto(o, "tipo"), "tipo de item"), texto(o, "nome"), dono);
    // de names the item in every range error raised below.
    const QString de = QStringLiteral("item \"%1\"").arg(i->objectName());
    i->area = QRectF(medida(o, "x", 0, kPosicao, de), medida(o, "y", 0, kPosicao, de),
                     medida(o, "largura", 0, kExtensao, de), medida(o, "altura", 0, kExtensao, de));
    i->setTexto(texto(o, "texto"));
    i->campo = texto(o, "campo");
    i->formato = texto(o, "formato");
    i->abaixoDe = texto(o, "abaixoDe");
    // Alignment is looked up only when the key is present; an unknown name throws.
    if (o.contains(QStringLiteral("alinhamento")))
        i->alinhamento = valorDe(kAlinhamentos, texto(o, "alinhamento"), "alinhamento");
    i->fonte = fonteDeJson(o.value(QStringLiteral("fonte")).toObject(), de);
    // A colour string QColor cannot parse is accepted without an error and leaves the colour
    // invalid.
    if (o.contains(QStringLiteral("cor")))
        i->cor = QColor(texto(o, "cor"));
    if (o.contains(QStringLiteral("preenchimento")))
        i->preenchimento = QColor(texto(o, "preenchimento"));
    i->espessura = medida(o, "espessura", i->espessura, kEspessura, de);
    // Visibility defaults to true, matching the writer, which stores the key only when the item is
    // hidden.
    i->setVisivel(o.value(QStringLiteral("visivel")).toBool(true));
    i->quebraTexto = o.value(QStringLiteral("quebra")).toBool();
    // A missing key gives an empty string, which decodes to empty picture bytes.
    i->imagem = QByteArray::fromBase64(texto(o, "imagem").toLatin1());
    // Children are read one level deeper, and confereNivel at the start of leItem rejects anything
    // deeper than kMaxNiveis.
    for (const QJsonValue& filho : o.value(QStringLiteral("itens")).toArray())
        leItem(filho.toObject(), i, nivel + 1);
    if (o.contains(QStringLiteral("relatorio"))) {
        // The sub-report is parented to the item, which is how ItemRelatorio::subRelatorio finds
        // it. Any item type may carry one.
        auto* sub = new Relatorio(QString(), i);
        leRelatorio(o.value(QStringLiteral("relatorio")).toObject(), *sub, nivel + 1);
    }
}

Banda* leBanda(const QJsonObject& o, QObject* dono, int nivel)
{
    // Bands add no level of their own: their items are read at the band's level and check the
    // depth themselves.
    auto* b = new Banda(valorDe(kTiposBanda, texto(o, "tipo"), "tipo de banda"), texto(o, "nome"), dono);
    b->altura = medida(o, "altura", b->altura, kExtensao, QStringLiteral("banda \"%1\"").arg(b->objectName()));
    b->setVisivel(o.value(QStringLiteral("visivel")).toBool(true));
    for (const QJsonValue& item : o.value(QStringLiteral("itens")).toArray())
        leItem(item.toObject(), b, nivel);
    return b;
}

void leGrupo(const QJsonObject& o, Relatorio& r, int nivel)
{
    // Groups become children of the report in file order, so grupos() returns them outermost first
    // only if the template lists them in that order.
    auto* g = new Grupo(texto(o, "nome"), &r);
    g->campo = texto(o, "campo");
    g->novaPagina = o.value(QStringLiteral("novaPagina")).toBool();
    g->manterJunto = o.value(QStringLiteral("manterJunto")).toBool();
    g->reimprimeCabecalho = o.value(QStringLiteral("reimprime")).toBool();
    if (o.contains(QStringLiteral("cabecalho")))
        g->cabecalho = leBanda(o.value(QStringLiteral("cabecalho")).toObject(), g, nivel);
    if (o.contains(QStringLiteral("rodape")))
        g->rodape = leBanda(o.value(QStringLiteral("rodape")).toObject(), g, nivel);
}

// Paper within its range and margins that leave room to print.
Papel lePapel(const QJsonObject& o)
{
    Papel p;
    const QString de = QStringLiteral("papel");
    p.tamanho = QSizeF(medida(o, "largura", p.tamanho.width(), kPapel, de),
                       medida(o, "altura", p.tamanho.height(), kPapel, de));
    const QJsonArray margens = o.value(QStringLiteral("margens")).toArray();
    // The margins are taken only when exactly four are given; otherwise each keeps its default of
    // 6.35 mm.
    if (margens.size() == 4) {
        double* const campos[] = {&p.margemEsquerda, &p.margemTopo, &p.margemDireita, &p.margemBase};
        for (int m = 0; m < 4; ++m) {
            *campos[m] = margens[m].toDouble();
            // A non-number entry reads as 0 and passes. The negated test also rejects a NaN.
            if (!(*campos[m] >= 0))
                invalido(QStringLiteral("a margem %1 do papel é negativa").arg(m + 1));
        }
    }
    // Example: a 297 mm width with 150 + 150 mm side margins (300 ≥ 297) is rejected. The default
    // 297 × 210 paper with 6.35 mm margins leaves 284.3 × 197.3 mm.
    if (p.margemEsquerda + p.margemDireita >= p.tamanho.width() || p.margemTopo + p.margemBase >= p.tamanho.height())
        invalido(QStringLiteral("as margens não deixam área para imprimir no papel de %1 × %2 mm")
                     .arg(p.tamanho.width())
                     .arg(p.tamanho.height()));
    return p;
}

void leRelatorio(const QJsonObject& o, Relatorio& r, int nivel)
{
    confereNivel(nivel);
    r.setObjectName(texto(o, "nome"));
    // A missing paper object reads as empty, so the default sizes and margins apply and still go
    // through the margin check.
    r.papel = lePapel(o.value(QStringLiteral("papel")).toObject());
    r.pipeline = texto(o, "pipeline");
    // An absent key keeps the default text; a key present but empty sets the text to empty.
    if (o.contains(QStringLiteral("semDados")))
        r.textoSemDados = texto(o, "semDados");
    // Bands are read before groups, and file order becomes child order, which banda() and the
    // writer then follow.
    for (const QJsonValue& b : o.value(QStringLiteral("bandas")).toArray())
        leBanda(b.toObject(), &r, nivel);
    for (const QJsonValue& g : o.value(QStringLiteral("grupos")).toArray())
        leGrupo(g.toObject(), r, nivel);
}

const QString kNaoEhModelo = QStringLiteral("O conteúdo lido não é um modelo de relatório");

}  // namespace

QByteArray modeloEmJson(const Relatorio& relatorio)
{
    QJsonObject o = relatorioEmJson(relatorio);
    // The tag and version go only on the outermost object, so relatorioEmJson stays usable for
    // nested sub-reports.
    o.insert(QStringLiteral("formato"), kFormato);
    o.insert(QStringLiteral("versao"), kVersao);
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

std::unique_ptr<Relatorio> relatorioDeJson(const QByteArray& json, QObject* dono)
{
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    // A syntax error is reported with its byte offset and Qt's description.
    if (erro.error != QJsonParseError::NoError)
        throw ErroModelo(
            kNaoEhModelo +
            QStringLiteral(" (JSON inválido na posição %1: %2).").arg(erro.offset).arg(erro.errorString()));
    const QJsonObject o = doc.object();
    // doc.object() is empty for a document that is not an object, so an array also fails here, on
    // either test.
    if (!doc.isObject() || o.value(QStringLiteral("formato")).toString() != kFormato)
        throw ErroModelo(kNaoEhModelo + QLatin1Char('.'));
    // A missing version reads as 0 and is accepted.
    if (o.value(QStringLiteral("versao")).toInt() > kVersao)
        throw ErroModelo(
            QStringLiteral("O modelo de relatório foi gravado por uma versão mais nova do programa (versão "
                           "%1 do formato).")
                .arg(o.value(QStringLiteral("versao")).toInt()));
    // Because the unique_ptr owns the tree while it is being read, an exception from any check
    // deletes the components created so far.
    auto r = std::make_unique<Relatorio>(QString(), dono);
    leRelatorio(o, *r, 0);
    return r;
}

void salvaModelo(const Relatorio& relatorio, QIODevice& destino)
{
    const QByteArray json = modeloEmJson(relatorio);
    // A short write throws with the device's error text.
    if (destino.write(json) != json.size())
        throw ErroModelo(
            QStringLiteral("Não foi possível gravar o modelo de relatório: %1").arg(destino.errorString()));
}

std::unique_ptr<Relatorio> carregaModelo(QIODevice& origem, QObject* dono)
{
    // Whatever readAll returns goes straight to the parser, so an unreadable device shows up as
    // invalid JSON.
    return relatorioDeJson(origem.readAll(), dono);
}

void salvaModelo(const Relatorio& relatorio, const QString& arquivo)
{
    try {
        // The writer's error is rethrown as ErroModelo so that callers catch a single exception
        // type.
        files::gravaArquivo(arquivo, modeloEmJson(relatorio));
    } catch (const files::ErroGravacao& e) {
        throw ErroModelo(e.texto());
    }
}

std::unique_ptr<Relatorio> carregaModelo(const QString& arquivo, QObject* dono)
{
    QFile f(arquivo);
    // The message shows the path with the platform's native separators.
    if (!f.open(QIODevice::ReadOnly))
        throw ErroModelo(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                             .arg(QDir::toNativeSeparators(arquivo), f.errorString()));
    try {
        return carregaModelo(f, dono);
    } catch (const ErroModelo& e) {
        // The file's path is put in front of every parse or validation message.
        throw ErroModelo(QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(arquivo), e.texto()));
    }
}

}  // namespace qarn::report
