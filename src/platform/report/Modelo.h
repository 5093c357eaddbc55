#pragma once

#include <QColor>
#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace qarn::dataset {
class ClientDataSet;
}

namespace qarn::report {

// A banded report as the report modules design it: bands holding named items, groups over the
// fields of a data pipeline, events before each band prints. Every component is a QObject with
// its objectName, so owners find items by name (the signature blocks, ppPeriodo, …).
// Measures are millimetres from the top left of the band (or of the region holding the item).

struct Fonte {
    QString familia = QStringLiteral("Liberation Sans");
    double tamanho = 8;  // points
    bool negrito = false;
    bool italico = false;

    bool operator==(const Fonte&) const = default;
};

enum class TipoItem {
    Rotulo,           // fixed text
    Campo,            // a field of the current row, with a display format
    Soma,             // sum of a field over the group of its band (over the whole report outside groups)
    Linha,            // horizontal rule at the top of the frame (vertical when the frame has no width)
    Retangulo,        // filled box
    Imagem,           // picture, centred in its frame with its aspect ratio kept
    Regiao,           // frame holding other items; hiding it hides them all
    SubRelatorio,     // a report of its own data printed inside the band, which grows with it
    ContadorPaginas,  // "Página n de m"
};

enum class Alinhamento { Esquerda, Centro, Direita };

// What a module outside the engine needs of an item it finds by name: show, hide and label it
// (the signature blocks are filled this way).
class ItemRotulavel {
public:
    virtual ~ItemRotulavel() = default;
    virtual void setVisible(bool visible) = 0;
    virtual void setCaption(const QString& caption) = 0;
};

class ItemRelatorio : public QObject, public ItemRotulavel {
    Q_OBJECT
    // Writable by name through the generic QObject property interface as well.
    Q_PROPERTY(QString texto READ texto WRITE setTexto)
    Q_PROPERTY(bool visivel READ visivel WRITE setVisivel)

public:
    ItemRelatorio(TipoItem tipo, const QString& nome, QObject* dono);

    TipoItem tipo() const { return tipo_; }

    const QString& texto() const { return texto_; }
    void setTexto(const QString& texto) { texto_ = texto; }
    void setVisible(bool visible) override { setVisivel(visible); }
    void setCaption(const QString& caption) override { setTexto(caption); }
    bool visivel() const { return visivel_; }
    void setVisivel(bool visivel) { visivel_ = visivel; }

    QRectF area;  // mm, relative to the band or region
    QString campo;
    QString formato;  // display format of Campo and Soma
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Fonte fonte;
    QColor cor = Qt::black;    // text and rule colour
    QColor preenchimento;      // box fill; invalid = none
    double espessura = 0.2;    // rule or border width, mm; 0 = no border on boxes
    bool quebraTexto = false;  // long text wraps onto more lines and the band grows
    QString abaixoDe;          // moves down with the bottom of this sibling item when it grows
    QByteArray imagem;         // PNG (or any Qt-readable) bytes of an Imagem

    // Items of a region.
    std::vector<ItemRelatorio*> itens() const;
    // The report of a sub-report item.
    class Relatorio* subRelatorio() const;

private:
    TipoItem tipo_;
    QString texto_;
    bool visivel_ = true;
};

enum class TipoBanda { CabecalhoPagina, CabecalhoGrupo, Detalhe, RodapeGrupo, Resumo, RodapePagina };

class Banda : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool visivel READ visivel WRITE setVisivel)

public:
    Banda(TipoBanda tipo, const QString& nome, QObject* dono);

    TipoBanda tipo() const { return tipo_; }
    bool visivel() const { return visivel_; }
    void setVisivel(bool visivel) { visivel_ = visivel; }

    double altura = 5;  // mm, as designed; stretching items make it taller
    std::function<void()> BeforePrint;

    std::vector<ItemRelatorio*> itens() const;

private:
    TipoBanda tipo_;
    bool visivel_ = true;
};

// A group over one field: a new instance starts whenever the field's value changes.
class Grupo : public QObject {
    Q_OBJECT

public:
    Grupo(const QString& nome, QObject* dono);

    QString campo;
    bool novaPagina = false;          // each instance after the first starts a page
    bool manterJunto = false;         // an instance starts on a new page if it would not fit where it is
    bool reimprimeCabecalho = false;  // header printed again at the top of each page the group goes on
    Banda* cabecalho = nullptr;       // optional
    Banda* rodape = nullptr;          // optional
};

struct Papel {
    QSizeF tamanho{297, 210};  // mm, A4 landscape
    double margemEsquerda = 6.35;
    double margemTopo = 6.35;
    double margemDireita = 6.35;
    double margemBase = 6.35;
};

// The report: bands in print order, groups from the outermost, the data pipeline by name.
class Relatorio : public QObject {
    Q_OBJECT

public:
    explicit Relatorio(const QString& nome, QObject* dono = nullptr);

    Papel papel;
    QString pipeline;  // name of the pipeline the report runs over
    QString textoSemDados = QStringLiteral("Nenhum dado para imprimir.");
    std::function<void()> BeforePrint;  // before each run (and each of its passes)

    Banda* banda(TipoBanda tipo) const;  // the first band of the kind, or null
    std::vector<Grupo*> grupos() const;  // outermost first

    // Binds a pipeline of this report or of one of its sub-reports to a table; the table must
    // outlive the runs.
    void ligaDados(const QString& pipeline, dataset::ClientDataSet* tabela);
    dataset::ClientDataSet* dados() const { return dados_; }

    // A named item of this report or its sub-reports, or null.
    ItemRelatorio* item(const QString& nome) const;
    // The value of a field in the row being printed: the group's first row while its header
    // prints, its last row while its footer prints. Invalid outside a run.
    QVariant valor(const QString& campo) const;

    // Set by the engine during a run.
    void defineLinhaAtual(const std::vector<QVariant>* linha) { linhaAtual_ = linha; }

private:
    dataset::ClientDataSet* dados_ = nullptr;
    const std::vector<QVariant>* linhaAtual_ = nullptr;
};

// Finds an item by name anywhere under `dono` (a report module, a report) and sets it; false when
// there is no such item.
bool defineTexto(const QObject& dono, const QString& nome, const QString& texto);
bool defineVisivel(const QObject& dono, const QString& nome, bool visivel);
ItemRelatorio* procuraItem(const QObject& dono, const QString& nome);

}  // namespace qarn::report
