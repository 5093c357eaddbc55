/*
 * Tests of gravaArquivo, which writes a whole file in one call. A regular file is replaced while
 * keeping its mode, with nothing left beside it. A failure keeps the old content and raises
 * ErroGravacao, whose text names the file and the reason. Devices, pipes and symbolic links are
 * written through rather than replaced. The helpers read content back, list the folder, and read
 * st_mode, and LimiteDeTamanho forces a write to fail midway by lowering RLIMIT_FSIZE.
 */
#include "platform/files/Gravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>

namespace {

using qarn::files::ErroGravacao;
using qarn::files::gravaArquivo;

QByteArray conteudoDe(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable file gives a placeholder instead of empty bytes, so a comparison fails visibly
    // rather than matching an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>");
}

void escreve(const QString& caminho, const QByteArray& conteudo)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(conteudo), conteudo.size());
}

QStringList arquivosDa(const QTemporaryDir& pasta)
{
    // Hidden and system entries are listed too, so a leftover temporary whose name starts with a
    // dot would still show up.
    return QDir(pasta.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

mode_t modoDe(const QString& caminho)
{
    // Zero-initialised, so a failing stat gives mode 0, which none of the type or permission
    // checks below accept.
    struct stat s {};
    ::stat(QFile::encodeName(caminho).constData(), &s);
    return s.st_mode;
}

// Lowers the largest file this process may write, so a write fails midway as on a full disk.
class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        // SIGXFSZ is ignored first. Otherwise a write past RLIMIT_FSIZE would kill the process;
        // with the signal ignored, the write fails with an error instead.
        anteriorSinal_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &anterior_);
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft limit back.
        rlimit novo = anterior_;
        novo.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &novo);
    }
    // The destructor restores the limit and then the signal, the reverse of the constructor's
    // order.
    ~LimiteDeTamanho()
    {
        ::setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, anteriorSinal_);
    }

private:
    rlimit anterior_{};
    void (*anteriorSinal_)(int) = nullptr;
};

TEST(GravaArquivo, ReplacesAWholeFileKeepingItsModeAndLeavesNothingBeside)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("quadro.json"));
    gravaArquivo(caminho, "primeiro");
    EXPECT_EQ(conteudoDe(caminho), "primeiro");

    ASSERT_EQ(::chmod(QFile::encodeName(caminho).constData(), 0640), 0);
    gravaArquivo(caminho, "segundo, mais longo");
    EXPECT_EQ(conteudoDe(caminho), "segundo, mais longo");
    // Masking with 07777 keeps only the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(modoDe(caminho) & 07777, 0640u);
    EXPECT_EQ(arquivosDa(pasta), QStringList{QStringLiteral("quadro.json")});
}

TEST(GravaArquivo, AFailedWriteLeavesThePreviousFileAndNoTemporary)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("quadro.pdf"));
    escreve(caminho, "o PDF de ontem");
    try {
        // The 4096-byte limit lives only inside the try, against a 100000-byte write. The checks
        // after the catch therefore read the file with the normal limit back in place.
        const LimiteDeTamanho limite(4096);
        gravaArquivo(caminho, QByteArray(100000, 'x'));
        FAIL() << "a gravação além do limite deveria falhar";
    } catch (const ErroGravacao& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("quadro.pdf"))) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains(QStringLiteral("grande demais"))) << e.texto().toStdString();
    }
    EXPECT_EQ(conteudoDe(caminho), "o PDF de ontem");
    // Only the original name remains, so no temporary was left behind by the failed write.
    EXPECT_EQ(arquivosDa(pasta), QStringList{QStringLiteral("quadro.pdf")});
}

TEST(GravaArquivo, DevicesAndPipesAreWrittenToNeverReplaced)
{
    gravaArquivo(QStringLiteral("/dev/null"), "descartado");
    // /dev/null is still a character device, so it was written to and not renamed over.
    EXPECT_TRUE(S_ISCHR(modoDe(QStringLiteral("/dev/null"))));

    try {
        gravaArquivo(QStringLiteral("/dev/full"), "não cabe");
        FAIL() << "/dev/full deveria recusar a gravação";
    } catch (const ErroGravacao& e) {
        EXPECT_TRUE(e.texto().contains(QStringLiteral("sem espaço em disco"))) << e.texto().toStdString();
    }
    EXPECT_TRUE(S_ISCHR(modoDe(QStringLiteral("/dev/full"))));

    QTemporaryDir pasta;
    const QString fila = pasta.filePath(QStringLiteral("fila"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fila).constData(), 0600), 0);
    QByteArray lido;
    // Opening a FIFO for reading blocks until a writer opens it. The reader therefore runs on its
    // own thread and is joined after the write.
    std::thread leitor([&] { lido = conteudoDe(fila); });
    gravaArquivo(fila, "pela fila");
    leitor.join();
    EXPECT_EQ(lido, "pela fila");
    EXPECT_TRUE(S_ISFIFO(modoDe(fila)));
}

TEST(GravaArquivo, ALinkKeepsPointingAtTheFileItNamed)
{
    QTemporaryDir pasta;
    const QString alvo = pasta.filePath(QStringLiteral("real.csv"));
    const QString atalho = pasta.filePath(QStringLiteral("atalho.csv"));
    escreve(alvo, "antigo");
    ASSERT_TRUE(QFile::link(alvo, atalho));
    gravaArquivo(atalho, "novo");
    EXPECT_TRUE(QFileInfo(atalho).isSymLink());
    // The link is still a link, and the new content landed in its target.
    EXPECT_EQ(conteudoDe(alvo), "novo");
}

TEST(GravaArquivo, SaysWhyItCannotWrite)
{
    QTemporaryDir pasta;
    const struct {
        QString caminho;
        const char* causa;
    } casos[] = {
        {pasta.filePath(QStringLiteral("não/existe.csv")), "a pasta não existe"},
        {pasta.path(), "o nome é de uma pasta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caminho.toStdString());
        try {
            gravaArquivo(c.caminho, "x");
            ADD_FAILURE() << "deveria falhar";
        } catch (const ErroGravacao& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.causa))) << e.texto().toStdString();
        }
    }
}

}  // namespace
