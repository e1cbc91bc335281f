/*
 * Installs one application-wide proxy factory that sends loopback hosts direct and leaves other
 * hosts to the system lookup.
 */
#include "system_proxy.h"

#include <QHostAddress>
#include <QNetworkProxyFactory>

#include <mutex>

namespace {

class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        const QString host = query.peerHostName();
        // A name that is no IP literal parses to a null address, which is not loopback, so
        // localhost needs its own test.
        if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback())
            return {QNetworkProxy(QNetworkProxy::NoProxy)};
        return systemProxyForQuery(query);
    }
};

} // namespace

void useSystemProxies()
{
    static std::once_flag once;
    // Qt takes ownership of the factory.
    std::call_once(once, [] { QNetworkProxyFactory::setApplicationProxyFactory(new SystemProxyFactory); });
}
