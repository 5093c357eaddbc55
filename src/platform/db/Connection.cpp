#include "platform/db/Connection.h"

#include "platform/db/ConnectionInternals.h"
#include "platform/db/MessageLayout.h"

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
    if (p.embeddedOnly)
        dpb->insertString(st, isc_dpb_config, "Providers=Engine12");
    return dpb;
}

Owned<IAttachment> attach(const FbClient& client, const ConnectionParams& params)
{
    return Call(client).run([&](ThrowStatusWrapper* st) {
        const Owned<IXpbBuilder> dpb = buildDpb(client, st, params);
        return Owned<IAttachment>(client.provider->attachDatabase(st, params.database.toLocal8Bit().constData(),
                                                                  dpb->getBufferLength(st), dpb->getBuffer(st)));
    });
}

} // namespace

Connection::Connection() : impl_(std::make_shared<ConnectionImpl>())
{
}

Connection::~Connection() = default;

void Connection::open(const ConnectionParams& params)
{
    close();
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    auto impl = std::make_shared<ConnectionImpl>();
    impl->detachable = attach(client, params);
    impl->detachable->addRef();
    impl->attachment = Owned<IAttachment>(impl->detachable.get());
    impl->client = &client;
    impl->params = params;
    impl_ = std::move(impl);
}

void Connection::createDatabase(const ConnectionParams& params, int pageSize)
{
    const FbClient& client = detail::loadClient(params.clientLibrary);
    detail::ensureUtf8FileNames();
    Call(client).run([&](ThrowStatusWrapper* st) {
        const Owned<IXpbBuilder> dpb = buildDpb(client, st, params);
        dpb->insertInt(st, isc_dpb_page_size, pageSize);
        dpb->insertString(st, isc_dpb_set_db_charset, params.charset.toLatin1().constData());
        Owned<IAttachment> created(client.provider->createDatabase(st, params.database.toLocal8Bit().constData(),
                                                                   dpb->getBufferLength(st), dpb->getBuffer(st)));
        created.endWith([&](IAttachment* a) { a->detach(st); });
    });
}

void Connection::close()
{
    if (impl_)
        impl_->detach();
}

bool Connection::isOpen() const
{
    return impl_ && impl_->detachable;
}

const ConnectionParams& Connection::params() const
{
    return impl_->params;
}

Transaction Connection::begin(Isolation isolation)
{
    Owned<ITransaction> started = impl_->start(isolation);
    Transaction tx;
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

} // namespace qarn::db
