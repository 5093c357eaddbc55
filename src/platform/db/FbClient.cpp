#include "platform/db/FbClient.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/FbHandles.h"

#include <firebird/Interface.h>

#include <QMutex>
#include <QMutexLocker>
#include <cstdlib>
#include <map>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <clocale>
#include <cstring>
#include <dlfcn.h>
#include <langinfo.h>
#endif

namespace qarn::db::detail {
namespace {

using GetMaster = Firebird::IMaster* (*)();

void* openLibrary(const QString& name, QString& error)
{
#ifdef _WIN32
    HMODULE h = LoadLibraryW(reinterpret_cast<LPCWSTR>(name.utf16()));
    if (!h)
        error = QStringLiteral("código %1").arg(GetLastError());
    return reinterpret_cast<void*>(h);
#else
    void* h = dlopen(name.toLocal8Bit().constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!h)
        error = QString::fromLocal8Bit(dlerror());
    return h;
#endif
}

GetMaster findEntry(void* handle)
{
#ifdef _WIN32
    return reinterpret_cast<GetMaster>(GetProcAddress(static_cast<HMODULE>(handle), "fb_get_master_interface"));
#else
    return reinterpret_cast<GetMaster>(dlsym(handle, "fb_get_master_interface"));
#endif
}

// The libraries loaded so far, by name, and whether their engine was shut down.
struct LoadedClient {
    FbClient client;
    bool shutDown = false;
};

struct Registry {
    QMutex mutex;
    std::map<QString, LoadedClient> loaded;
};

Registry& registry()
{
    // Never destroyed, like the libraries it holds: the engine is shut down from an exit handler.
    static Registry* const instance = new Registry;
    return *instance;
}

FbClient openClient(const QString& library)
{
    QString error;
    void* handle = openLibrary(library, error);
    if (!handle)
        throw DbError(
            QStringLiteral("Não foi possível carregar a biblioteca do banco de dados %1: %2").arg(library, error));
    GetMaster entry = findEntry(handle);
    if (!entry)
        throw DbError(QStringLiteral("A biblioteca %1 não é um cliente Firebird (fb_get_master_interface ausente).")
                          .arg(library));
    FbClient client;
    client.master = entry();
    client.util = client.master->getUtilInterface();
    client.provider = client.master->getDispatcher();
    return client;
}

// Long enough for the engine to roll back and detach what is open, short enough for a process
// that was asked to end.
constexpr unsigned kShutdownMilliseconds = 1000;

// The dispatcher's shutdown is what the library's fb_shutdown runs. A failure (the time limit
// passed) leaves nothing else to try at the end of the process.
void shutDownEngineOf(const FbClient& client)
{
    const Owned<Firebird::IStatus> status(client.master->getStatus());
    Firebird::CheckStatusWrapper wrapper(status.get());
    client.provider->shutdown(&wrapper, kShutdownMilliseconds, fb_shutrsn_app_stopped);
}

// Something may end the process with exit() while attachments are open (Qt does, when the display
// goes away); the engine's own exit handlers can then hang holding the machine-wide lock. Registered
// after a client library loaded, this runs before them and shuts the engine down first.
void shutDownEngineAtExit()
{
    static const bool registered = std::atexit([] { shutdownEngine(); }) == 0;
    Q_UNUSED(registered);
}

}  // namespace

const FbClient& loadClient(const QString& library)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    if (auto it = r.loaded.find(library); it != r.loaded.end())
        return it->second.client;
    const FbClient& client = r.loaded.emplace(library, LoadedClient{openClient(library)}).first->second.client;
    shutDownEngineAtExit();
    return client;
}

void ensureUtf8FileNames()
{
#ifndef _WIN32
    const char* codeset = nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
#endif
}

void raiseFromStatus(const FbClient& client, const Firebird::IStatus* status)
{
    QVector<long> codes;
    const intptr_t* v = status->getErrors();
    while (v && *v != isc_arg_end) {
        const intptr_t kind = v[0];
        if (kind == isc_arg_gds)
            codes.append(long(v[1]));
        v += (kind == isc_arg_cstring) ? 3 : 2;
    }
    char buffer[2048];
    const unsigned n = client.util->formatStatus(buffer, sizeof buffer - 1, const_cast<Firebird::IStatus*>(status));
    buffer[n < sizeof buffer ? n : sizeof buffer - 1] = '\0';
    QString text = QString::fromUtf8(buffer);
    if (text.contains(QChar::ReplacementCharacter))
        text = QString::fromLatin1(buffer);
    throw DbError(text.trimmed(), std::move(codes));
}

}  // namespace qarn::db::detail

namespace qarn::db {

void shutdownEngine()
{
    detail::Registry& r = detail::registry();
    QMutexLocker lock(&r.mutex);
    for (auto& [name, loaded] : r.loaded) {
        if (!std::exchange(loaded.shutDown, true))
            detail::shutDownEngineOf(loaded.client);
    }
}

}  // namespace qarn::db
