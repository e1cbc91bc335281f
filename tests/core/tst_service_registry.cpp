/*
 * Checks the ways a service can be registered, and when each one runs its creator. All tests share
 * the one registry that instance() returns, so init() empties it before each of them and no
 * registration carries over. Creation is observed from outside, through a construction counter and
 * by comparing the pointers that get() hands out. The remaining tests expect a RegistryError that
 * names the type concerned.
 */
#include "core/service_registry.h"

#include <QtTest>

namespace {
struct Clock {
    int id = 0;
};
struct Counter {
    // Static, so it outlives the registry's reset: a test that reads it sets it to 0 first.
    static inline int created = 0;
    Counter() { ++created; }
};
struct Broken {};
} // namespace

class TestServiceRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs init() before each test function. Without the reset, a second test registering
    // Clock would be refused.
    void init() { ServiceRegistry::instance().reset(); }

    void lazySingletonIsCreatedOnceOnFirstRequest()
    {
        auto &registry = ServiceRegistry::instance();
        Counter::created = 0;
        registry.registerLazySingleton<Counter>([] { return std::make_shared<Counter>(); });
        QCOMPARE(Counter::created, 0);
        auto first = registry.get<Counter>();
        auto second = registry.get<Counter>();
        QCOMPARE(first.get(), second.get());
        QCOMPARE(Counter::created, 1);
    }

    void factoryGivesANewInstanceEachTime()
    {
        auto &registry = ServiceRegistry::instance();
        registry.registerFactory<Clock>([] { return std::make_shared<Clock>(); });
        // Both temporary pointers live until the comparison ends, so the second object cannot
        // reuse the first one's address.
        QVERIFY(registry.get<Clock>() != registry.get<Clock>());
    }

    void eagerSingletonIsCreatedAtRegistration()
    {
        auto &registry = ServiceRegistry::instance();
        Counter::created = 0;
        registry.registerEagerSingleton<Counter>([] { return std::make_shared<Counter>(); });
        QCOMPARE(Counter::created, 1);
        registry.get<Counter>();
        QCOMPARE(Counter::created, 1);
    }

    void awaitedSingletonReturnsTheGivenInstance()
    {
        auto &registry = ServiceRegistry::instance();
        auto clock = std::make_shared<Clock>(Clock{7});
        registry.registerAwaitedSingleton<Clock>(clock);
        QCOMPARE(registry.get<Clock>().get(), clock.get());
    }

    void unknownTypeNamesTheType()
    {
        try {
            // Other tests register Clock, so this lookup fails only because init() has emptied the
            // registry.
            ServiceRegistry::instance().get<Clock>();
            QFAIL("expected a RegistryError");
        } catch (const RegistryError &e) {
            QVERIFY2(e.message().contains(QLatin1String("Clock")), qPrintable(e.message()));
        }
    }

    void secondRegistrationIsRefused()
    {
        auto &registry = ServiceRegistry::instance();
        registry.registerFactory<Clock>([] { return std::make_shared<Clock>(); });
        QVERIFY_THROWS_EXCEPTION(RegistryError, registry.registerLazySingleton<Clock>([] { return std::make_shared<Clock>(); }));
    }

    void factoryFailureSurfacesWithTheTypeName()
    {
        auto &registry = ServiceRegistry::instance();
        // The creator's return type is spelled out because its body only throws and gives nothing
        // to deduce it from.
        registry.registerLazySingleton<Broken>([]() -> std::shared_ptr<Broken> { throw AppError(QStringLiteral("disk gone")); });
        try {
            registry.get<Broken>();
            QFAIL("expected a RegistryError");
        } catch (const RegistryError &e) {
            QVERIFY(e.message().contains(QLatin1String("Broken")));
            QVERIFY(e.message().contains(QLatin1String("disk gone")));
        }
        // A failed lazy singleton is not cached: the next request tries again.
        QVERIFY_THROWS_EXCEPTION(RegistryError, registry.get<Broken>());
    }
};

QTEST_GUILESS_MAIN(TestServiceRegistry)
#include "tst_service_registry.moc"
