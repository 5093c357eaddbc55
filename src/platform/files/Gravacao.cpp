/*
 * Writes a file's new content so that a failure leaves the old content in place. gravaArquivo
 * sends "-" to standard output, follows a symbolic link to its target, and uses stat to choose
 * between writing non-regular files directly and gravaSubstituindo. gravaSubstituindo writes into
 * a Temporario beside the target, gives it the old mode, syncs, closes and renames it over the
 * target. Every failure goes through falha, which throws ErroGravacao carrying causaDoErro's text
 * for the errno.
 */
#include "platform/files/Gravacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace qarn::files {
namespace {

[[noreturn]] void falha(const QString& caminho, int numeroDoErro)
{
    throw ErroGravacao(caminho, causaDoErro(numeroDoErro));
}

// Writes everything, resuming after interruptions and short writes; false leaves errno set.
bool escreveTudo(int fd, const QByteArray& conteudo)
{
    const char* p = conteudo.constData();
    qsizetype falta = conteudo.size();
    while (falta > 0) {
        const ssize_t n = ::write(fd, p, size_t(falta));
        // An interrupted write is retried; after a short write p moves past the bytes written and
        // the loop sends the rest.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes would otherwise loop forever, so it is reported as EIO.
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        falta -= n;
    }
    return true;
}

void gravaDireto(const QString& caminho, const QByteArray& conteudo)
{
    const int fd = ::open(QFile::encodeName(caminho).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        falha(caminho, errno);
    const bool escreveu = escreveTudo(fd, conteudo);
    // errno is saved before close, because close may overwrite it.
    const int erro = errno;
    ::close(fd);
    if (!escreveu)
        falha(caminho, erro);
}

// The temporary file beside the target; removed unless it became the target.
class Temporario {
public:
    // Created with the usual mode, so the process's umask applies as for any new file.
    explicit Temporario(const QString& caminho)
    {
        const QFileInfo info(caminho);
        const QString base = info.absolutePath() + QStringLiteral("/.") + info.fileName() + u'.';
        // The name is '.' + file name + '.' + a random number in base 36, in the target's folder
        // so the later rename stays on one file system; O_EXCL makes a taken name fail with EEXIST
        // and the loop draws another.
        do {
            nome_ = QFile::encodeName(base + QString::number(QRandomGenerator::global()->generate(), 36));
            fd_ = ::open(nome_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (fd_ < 0 && errno == EEXIST);
        if (fd_ < 0) {
            // Clearing the name keeps the destructor from unlinking a file this object did not
            // create.
            nome_.clear();
            falha(caminho, errno);
        }
    }
    ~Temporario()
    {
        if (fd_ >= 0)
            ::close(fd_);
        // After a successful substitui the name is empty, so the renamed file is not removed.
        if (!nome_.isEmpty())
            ::unlink(nome_.constData());
    }
    Temporario(const Temporario&) = delete;
    Temporario& operator=(const Temporario&) = delete;

    int fd() const { return fd_; }
    // Flushes to disk and closes; a close can be where a full disk or a network share reports.
    bool fecha()
    {
        const int fd = fd_;
        // fd_ is cleared first, so the destructor does not close the descriptor again whatever
        // happens below.
        fd_ = -1;
        const bool gravou = ::fsync(fd) == 0;
        const int erro = errno;
        if (::close(fd) != 0 || !gravou) {
            // When fsync failed, its errno is the one reported; otherwise close's errno is.
            errno = gravou ? errno : erro;
            return false;
        }
        return true;
    }
    bool substitui(const QByteArray& destino)
    {
        if (::rename(nome_.constData(), destino.constData()) != 0)
            return false;
        nome_.clear();
        return true;
    }

private:
    QByteArray nome_;
    int fd_ = -1;
};

// `anterior` is the mode of the file being replaced, which the new one keeps.
void gravaSubstituindo(const QString& caminho, const QByteArray& destino, const QByteArray& conteudo,
                       std::optional<mode_t> anterior)
{
    Temporario t(caminho);
    // The steps run in order and stop at the first failure, which leaves errno set for falha; the
    // Temporario destructor then removes the temporary file.
    if ((anterior && ::fchmod(t.fd(), *anterior) != 0) || !escreveTudo(t.fd(), conteudo) || !t.fecha() ||
        !t.substitui(destino))
        falha(caminho, errno);
}

}  // namespace

// The path is shown with native separators; the cause is also kept alone, so IniFile can quote
// just that part.
ErroGravacao::ErroGravacao(const QString& caminho, const QString& causa)
    : Erro(QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(QDir::toNativeSeparators(caminho), causa)),
      causa_(causa)
{
}

void gravaArquivo(const QString& caminho, const QByteArray& conteudo)
{
    if (caminho == u"-") {
        if (!escreveTudo(STDOUT_FILENO, conteudo))
            falha(QStringLiteral("(saída padrão)"), errno);
        return;
    }
    // A link is followed: the file it names is replaced, the link stays.
    const QString alvo = QFileInfo(caminho).isSymLink() ? QFileInfo(caminho).symLinkTarget() : caminho;
    const QByteArray destino = QFile::encodeName(alvo);
    struct stat anterior {};
    // ENOENT means a new file: there is no old mode to keep, so the temporary file's umask-derived
    // mode stands.
    if (::stat(destino.constData(), &anterior) != 0) {
        if (errno != ENOENT)
            falha(caminho, errno);
        gravaSubstituindo(alvo, destino, conteudo, std::nullopt);
        return;
    }
    if (S_ISDIR(anterior.st_mode))
        falha(caminho, EISDIR);
    // A device or FIFO would lose what it is if a rename replaced it, so it is written in place.
    if (!S_ISREG(anterior.st_mode)) {
        gravaDireto(alvo, conteudo);
        return;
    }
    // Only permission, setuid, setgid and sticky bits are copied; the file-type bits are masked
    // off.
    gravaSubstituindo(alvo, destino, conteudo, anterior.st_mode & 07777);
}

QString causaDoErro(int numeroDoErro)
{
    switch (numeroDoErro) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("sem espaço em disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada");
    case EROFS:
        return QStringLiteral("o disco só permite leitura");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("a pasta não existe");
    case EISDIR:
        return QStringLiteral("o nome é de uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("nome longo demais");
    case EFBIG:
        return QStringLiteral("arquivo grande demais");
    case EIO:
        return QStringLiteral("erro de entrada e saída no disco");
    case EPIPE:
        return QStringLiteral("o destino foi fechado");
    default:
        // Codes not listed keep their number in the text.
        return QStringLiteral("erro do sistema %1").arg(numeroDoErro);
    }
}

}  // namespace qarn::files
