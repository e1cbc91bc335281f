#pragma once

#include "playback/video/relay/relay_request.h"
#include "playback/video/stream_headers.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QTcpSocket;
struct RelayStreams;

// One request of libmpv through the relay: reads its head, fetches the media address with the
// headers that address is due, following redirects hop by hop, and answers with the media host's
// status and body, a playlist with its addresses rewritten to the relay's. Deletes itself when
// the connection ends.
class RelayExchange : public QObject
{
    Q_OBJECT

public:
    RelayExchange(QTcpSocket *socket, std::shared_ptr<RelayStreams> streams, QNetworkAccessManager *network, QObject *parent);
    ~RelayExchange() override;

    // Redirect hops followed per request, as the app's other channels.
    static constexpr int kMaxRedirects = 5;
    // The longest playlist rewritten; a longer answer is refused.
    static constexpr qsizetype kPlaylistLimit = 8 * 1024 * 1024;

private:
    void readHead();
    void fetch(const QUrl &url);
    void answerHead();
    void passOn();
    void pump();
    void reset();
    void finishUpstream();
    void fail(int status, const QByteArray &reason);
    void writeHead(int status, const QByteArray &reason, const QList<std::pair<QByteArray, QByteArray>> &fields);
    void close();

    QTcpSocket *m_socket;
    std::shared_ptr<RelayStreams> m_streams;
    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_head;
    bool m_headRead = false;
    RelayRequest m_request;
    QByteArray m_streamId;
    StreamHeaders m_headers;
    QUrl m_url;
    int m_hops = 0;
    bool m_headSeen = false; // of the current hop
    bool m_answered = false;
    bool m_undecided = false; // may be a playlist: its first bytes will tell
    bool m_playlist = false;
    bool m_upstreamDone = false;
    bool m_cut = false;
    QByteArray m_playlistBody;
};
