/*
 * Opens, creates and closes Firebird databases through a client library loaded by name. open()
 * builds the parameter block, attaches, and keeps the attachment under two references in a fresh
 * ConnectionImpl. Transactions and queries share that ConnectionImpl through shared pointers, so
 * the attachment outlives them all; engine failures arrive as DbError through Call.
 */
#include "platform/db/Connection.h"

#include "platform/db/ConnectionInternals.h"
#include "platform/db/MessageLayout.h"

#include <QRegularExpression>

namespace qarn::db {

using namespace Firebird;
using detail::Call;
using detail::FbClient;
using detail::Owned;

QString defaultClientLibrary()
{
#ifdef _WIN32
    return QStringLiteral("fbclient.dll");
#else
    return QStringLiteral("libfbclient.so.2");
#endif
}

void checkClientLibrary(const QString& library)
{
    detail::loadClient(library);
}

void ConnectionImpl::detach()
{
    // An attachment that cannot be detached (broken, or with transactions still open) only loses
    // this reference; the engine lets it go with the last one.
    endQuietly(detachable, [](IAttachment* a, ThrowStatusWrapper* st) { a->detach(st); });
}

void ConnectionImpl::require() const
{
    if (!detachable)
        throw DbError(QStringLiteral("A conexão com o banco de dados não está aberta."));
}

namespace {

// Fills the database parameter block shared by open and createDatabase: user, character set and
// dialect always, password and role only when not empty.
Owned<IXpbBuilder> buildDpb(const FbClient& client, ThrowStatusWrapper* st, const ConnectionParams& p)
{
    Owned<IXpbBuilder> dpb(client.util->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    if (!p.password.isEmpty())
        dpb->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    dpb->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    if (!p.role.isEmpty())
        dpb->insertString(st, isc_dpb_sql_role_name, p.role.toUtf8().constData());
    dpb->insertInt(st, isc_dpb_sql_dialect, p.dialect);
    // Limits the attach to the embedded engine provider, so a local path is not handed to a
    // server.
    if (p.embeddedOnly)
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

// A server reads the name of a database in the connection's character set; the embedded engine
// takes the local file name as it is.
QByteArray databaseNameBytes(const ConnectionParams& p)
{
    return isServerPath(p.database) ? detail::encodeText(p.database, p.charset) : p.database.toUtf8();
}

Owned<IAttachment> attach(const FbClient& client, const ConnectionParams& params)
{
    return Call(client).run([&](ThrowStatusWrapper* st) {
        const Owned<IXpbBuilder> dpb = buildDpb(client, st, params);
        return Owned<IAttachment>(client.provider->attachDatabase(st, databaseNameBytes(params).constData(),
                                                                  dpb->getBufferLength(st), dpb->getBuffer(st)));
    });
}

}  // namespace

Connection::Connection() : impl_(std::make_shared<ConnectionImpl>())
{
}

Connection::~Connection() = default;

void Connection::open(const ConnectionParams& params)
{
    // Closing first means a failed attach below leaves the connection closed rather than on the
    // old database.
    close();
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    auto impl = std::make_shared<ConnectionImpl>();
    // The attach's own reference becomes detachable; addRef takes a second one for attachment,
    // released only when the ConnectionImpl is destroyed.
    impl->detachable = attach(client, params);
    impl->detachable->addRef();
    impl->attachment = Owned<IAttachment>(impl->detachable.get());
    impl->client = &client;
    impl->params = params;
    // impl_ changes only after every step succeeded; an old ConnectionImpl lives on while
    // transactions still hold it.
    impl_ = std::move(impl);
}

bool isServerPath(const QString& database)
{
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    // Example: C:\db.fdb has its colon at 1 and db.fdb none (-1), so both are local.
    if (colon <= 1)  // none, or a drive letter
        return false;
    const QString host = database.left(colon);
    if (host.contains(QLatin1Char('\\')))
        return false;
    const QStringList parts = host.split(QLatin1Char('/'));
    // Example: server:/data/x.fdb gives host server with no slash, so a server path.
    if (parts.size() == 1)
        return true;
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    static const QRegularExpression port(QStringLiteral("^[A-Za-z0-9_-]+$"));
    const bool relativeFolder = parts[0] == u"." || parts[0] == u"..";
    // Host and port: srv/3050:db.fdb passes both patterns; ./x:y or a/b/c:y stays local.
    return parts.size() == 2 && !relativeFolder && name.match(parts[0]).hasMatch() && port.match(parts[1]).hasMatch();
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize)
{
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    Call(client).run([&](ThrowStatusWrapper* st) {
        const Owned<IXpbBuilder> dpb = buildDpb(client, st, params);
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
        Owned<IAttachment> created(client.provider->createDatabase(st, databaseNameBytes(params).constData(),
                                                                   dpb->getBufferLength(st), dpb->getBuffer(st)));
        // The attachment made by the creation is detached at once; a failed detach still releases
        // it and raises DbError.
        created.endWith([&](IAttachment* a) { a->detach(st); });
    });
}

void Connection::close()
{
    // Only detaches; impl_ stays, so params() still answers after close while isOpen() turns
    // false.
    if (impl_)
        impl_->detach();
}

bool Connection::isOpen() const
{
    return impl_ && impl_->detachable;
}

const ConnectionParams& Connection::params() const
{
    // impl_ is non-null from construction on; before any open it holds default ConnectionParams.
    return impl_->params;
}

Transaction Connection::begin(Isolation isolation)
{
    Owned<ITransaction> started = impl_->start(isolation);
    Transaction tx;
    // The handle shares impl_, so the attachment outlives this Connection while the transaction
    // lives.
    tx.handle_ = std::make_shared<TransactionHandle>(impl_, std::move(started));
    return tx;
}

QString Connection::decode(QByteArrayView bytes) const
{
    return detail::decodeText(bytes.data(), int(bytes.size()), params().charset);
}

int Connection::execute(const QString& sql, const QVariantList& params)
{
    Query q(*this);
    return q.execute(sql, params);
}

int Connection::execute(Transaction& tx, const QString& sql, const QVariantList& params)
{
    Query q(*this, tx);
    return q.execute(sql, params);
}

}  // namespace qarn::db
