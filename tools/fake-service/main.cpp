/*
 * Starts the fake service as a console program: it reads the options, binds the port, reports it
 * on standard output and then runs the server. The signal handler reaches the server, a local of
 * main(), through a global pointer.
 */
#include "fake_service.h"

#include <QCoreApplication>
#include <QCommandLineParser>

#include <csignal>
#include <sys/prctl.h>
#include <cstdio>

namespace {
FakeServer *g_server = nullptr;
void stopOnSignal(int)
{
    if (g_server)
        g_server->stop();
}
} // namespace

int main(int argc, char **argv)
{
    // A test that crashes must not leave its service behind holding the test runner's pipes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."), QStringLiteral("port"), QStringLiteral("18480")});
    parser.addOption({QStringLiteral("media"), QStringLiteral("Folder with the generated HLS media."), QStringLiteral("dir")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Serve the demo catalogue and accounts.")});
    parser.process(app);

    FakeServer server(parser.value(QStringLiteral("media")), parser.isSet(QStringLiteral("demo")));
    // Set before the handlers are installed, so that a signal finds the server.
    g_server = &server;
    std::signal(SIGTERM, stopOnSignal);
    std::signal(SIGINT, stopOnSignal);
    const int port = server.bind(parser.value(QStringLiteral("port")).toInt());
    if (port <= 0) {
        std::fprintf(stderr, "zxr-fake-service: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(QStringLiteral("port"))));
        return 1;
    }
    // Printed after bind(), so with port 0 this is the port really picked. Without the flush a
    // piped reader could wait for the line while run() is busy.
    std::printf("ZXR_FAKE_SERVICE_PORT=%d\n", port);
    std::fflush(stdout);
    server.run();
    return 0;
}
