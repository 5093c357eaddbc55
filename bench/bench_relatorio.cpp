// Layout and PDF speed of statement 3, and the memory they take:
//   bench_relatorio [linhas] [instalacao]
// A synthetic statement-3 table of `linhas` rows (default 20 000) is always measured; with an
// installation folder, statement 3 of its whole fiscal year is generated and measured as well.
// Prints pages per second for the layout alone and for layout plus PDF, and the peak resident
// memory (VmHWM) after each stage: the PDF streams one page at a time, while the last stage keeps
// the whole display list (as the preview does) for comparison.
#include "data/BaseDados.h"
#include "platform/report/Motor.h"
#include "reports/uDm_QuadroSaude3_2021.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace qarn;
using dataset::FieldType;

namespace {

// Peak resident memory of the process so far, in MiB (Linux; 0 elsewhere).
double picoMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // VmHWM is the kernel's high-water mark in kB, so 204800 kB comes out as 200.0 MiB, and a
    // missing line also gives 0. The mark never falls, so each reading includes every earlier
    // stage.
    const auto m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(QString::fromLatin1(f.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : 0;
}

// Builds a statement-3 table in memory: the full field list first, then `linhas` rows whose
// grouping columns change in blocks of rows, so runs of rows share the same group values.
void preencheSintetica(dataset::ClientDataSet& t, int linhas)
{
    for (const auto& [nome, tipo, tamanho] :
         std::initializer_list<std::tuple<const char*, FieldType, int>>{{"QUADRO", FieldType::Integer, 0},
                                                                        {"SEQ", FieldType::Integer, 0},
                                                                        {"FUNCAO", FieldType::String, 3},
                                                                        {"SUBFUNCAO", FieldType::String, 3},
                                                                        {"FUNCAONOME", FieldType::String, 70},
                                                                        {"TITULO", FieldType::String, 255},
                                                                        {"FONGRUPO", FieldType::String, 3},
                                                                        {"FONGRUPODESC", FieldType::String, 70},
                                                                        {"VINGRUPO", FieldType::String, 3},
                                                                        {"VINCODIGO", FieldType::String, 3},
                                                                        {"VINCODIGONOME", FieldType::String, 70},
                                                                        {"CATEC", FieldType::String, 13},
                                                                        {"MODALIDADE", FieldType::String, 3},
                                                                        {"NOME", FieldType::String, 60},
                                                                        {"INICIAL", FieldType::Float, 0},
                                                                        {"ATUALIZADO", FieldType::Float, 0},
                                                                        {"EMPENHADO", FieldType::Float, 0},
                                                                        {"LIQUIDADO", FieldType::Float, 0},
                                                                        {"PAGO", FieldType::Float, 0}})
        t.addFieldDef(QString::fromLatin1(nome), tipo, tamanho);
    // Every field is defined before the dataset is created, and rows are appended only after that.
    t.createDataSet();
    for (int i = 0; i < linhas; ++i) {
        // Integer arithmetic splits the rows: with 20 000 rows, rows 0 to 14 999 go to section 1
        // and the last 5 000 to section 2, whose SEQ is 3.
        const int quadro = i < linhas * 3 / 4 ? 1 : 2;
        t.append();
        t.setValue(QStringLiteral("QUADRO"), quadro);
        t.setValue(QStringLiteral("SEQ"), quadro == 1 ? 1 : 3);
        t.setValue(QStringLiteral("FUNCAO"), QStringLiteral("10"));
        // A new subfunction every 2 000 rows: row 4 500 gets 302.
        t.setValue(QStringLiteral("SUBFUNCAO"), QString::number(300 + i / 2000));
        t.setValue(QStringLiteral("FUNCAONOME"), QStringLiteral("Subfunção %1").arg(300 + i / 2000));
        t.setValue(QStringLiteral("TITULO"), QStringLiteral("FUNÇÃO: 10 - SAÚDE / SEÇÃO %1").arg(quadro));
        // The source group cycles through 01 to 05, changing every 400 rows and zero-padded to two
        // digits: row 900 gives 900/400 = 2, so "03".
        t.setValue(QStringLiteral("FONGRUPO"), QStringLiteral("%1").arg(1 + i / 400 % 5, 2, 10, QLatin1Char('0')));
        t.setValue(QStringLiteral("FONGRUPODESC"), QStringLiteral("Fonte de recursos %1").arg(1 + i / 400 % 5));
        // Groups 310 to 314 change every 80 rows; the codes under them, 000 to 003 padded to three
        // digits, change every 20.
        t.setValue(QStringLiteral("VINGRUPO"), QString::number(310 + i / 80 % 5));
        t.setValue(QStringLiteral("VINCODIGO"), QStringLiteral("%1").arg(i / 20 % 4, 3, 10, QLatin1Char('0')));
        t.setValue(QStringLiteral("VINCODIGONOME"), QStringLiteral("Aplicação vinculada %1").arg(i / 20 % 4));
        // The last element of the category runs from 10 to 99, changing on every row.
        t.setValue(QStringLiteral("CATEC"), QStringLiteral("3.3.90.%1.00").arg(i % 90 + 10));
        t.setValue(QStringLiteral("NOME"), QStringLiteral("Natureza de despesa número %1").arg(i));
        // All five amounts of a row are equal: row 3 gives 3·37 = 111, so 1000 + 1.11 = 1001.11.
        for (const char* campo : {"INICIAL", "ATUALIZADO", "EMPENHADO", "LIQUIDADO", "PAGO"})
            t.setValue(QString::fromLatin1(campo), 1000.0 + (i * 37 % 100000) / 100.0);
        t.post();
    }
}

// Measures one module in three stages whose memory figures are cumulative: layout with pages
// thrown away, a PDF written to the folder, then every page held at once.
void mede(const char* nome, reports::TdmQuadroSaude3_2021& modulo, const QString& pasta)
{
    std::printf("%s: %d linhas, pico de memória com os dados %.1f MiB\n", nome, modulo.cdsQ3.recordCount(), picoMiB());
    QElapsedTimer relogio;
    relogio.start();
    // The callback discards each page, so only the returned count is kept; it feeds the
    // pages-per-second rate.
    const int paginas = report::executa(*modulo.Relatorio, [](report::Pagina&&) {});
    const double layout = relogio.elapsed() / 1000.0;
    std::printf("  diagramação (duas passagens): %d páginas em %.2f s = %.0f páginas/s, pico %.1f MiB\n", paginas,
                layout, paginas / layout, picoMiB());
    relogio.restart();
    // Timed on its own, so its rate is for layout plus PDF together; the file's size is read back
    // afterwards.
    modulo.gravaPdf(pasta + QStringLiteral("/q3.pdf"));
    const double pdf = relogio.elapsed() / 1000.0;
    std::printf("  diagramação + PDF: %.2f s = %.0f páginas/s, %lld KiB, pico %.1f MiB\n", pdf, paginas / pdf,
                QFile(pasta + QStringLiteral("/q3.pdf")).size() / 1024, picoMiB());
    // Run last: geraPaginas keeps the whole list, and because the high-water mark never drops,
    // doing this earlier would raise the peaks reported for the other two stages.
    const auto todas = report::geraPaginas(*modulo.Relatorio);
    std::printf("  lista completa na memória (visualização): %zu páginas, pico %.1f MiB\n", todas.size(), picoMiB());
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless the caller already chose a platform, so the bench can run without a
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int linhas = args.size() > 1 ? args[1].toInt() : 20000;
    QTemporaryDir saida;

    // The installation, when given, is measured first; as the peak only rises, the synthetic
    // table's memory figures then include it.
    if (args.size() > 2) {
        // QARN_HOME is set before the data module below is created.
        qputenv("QARN_HOME", args[2].toLocal8Bit());
        data::Tdm dm;
        reports::TdmQuadroSaude3_2021 modulo(nullptr, dm.Conexao.params().database);
        const QString ano = dm.CADCLI->Exercicio();
        const QDate fim(ano.toInt(), 12, 31);
        QElapsedTimer relogio;
        relogio.start();
        // Generates statement 3 from 1 January to 31 December of the client's fiscal year; a
        // refusal prints the module's reason and ends with status 1 before any measuring.
        if (!modulo.Imprime(QStringLiteral("01/01/") + ano, fim.toString(QStringLiteral("dd/MM/yyyy")),
                            QDate(ano.toInt(), 1, 1), fim, false, false)) {
            std::printf("recusado: %s\n", qPrintable(modulo.motivoRecusa()));
            return 1;
        }
        std::printf("geração do quadro 3 do exercício %s: %.2f s\n", qPrintable(ano), relogio.elapsed() / 1000.0);
        mede("base de demonstração", modulo, saida.path());
    }

    // No database path: this module's table is filled by hand instead of by Imprime.
    reports::TdmQuadroSaude3_2021 sintetico(nullptr, QString());
    preencheSintetica(sintetico.cdsQ3, linhas);
    // The index is set after filling, ordering the rows by the grouping columns before layout.
    sintetico.cdsQ3.setIndexFieldNames(
        QStringLiteral("QUADRO;FUNCAO;SUBFUNCAO;FONGRUPO;VINGRUPO;VINCODIGO;CATEC;MODALIDADE"));
    mede("tabela sintética", sintetico, saida.path());
    return 0;
}
