#pragma once

#include "appearance/support_contact/open_chat_settings.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// The address a support channel opens: a full http(s) address as it is, otherwise one built from
// the channel's short-link host (WhatsApp, Telegram, Zalo, Messenger) or a "tel" URI. None when
// the info cannot give one (empty, punctuation only, another scheme).
std::optional<QUrl> contactLink(const OpenChatOption &option);

// The label shown for an option: its own label, trimmed, else the channel's default label.
QString contactDisplayLabel(const OpenChatOption &option);
QString defaultContactLabel(OpenChatProvider provider);
// "qrc:/assets/images/contact/<channel>.svg"
QString contactIconSource(OpenChatProvider provider);

// The configured options with the student's own group links: every Messenger option takes the
// session's Messenger group link, every Zalo option its Zalo group link, when those are set.
QList<OpenChatOption> effectiveContactOptions(const QList<OpenChatOption> &configured,
                                              const QString &messengerGroupUrl, const QString &zaloGroupUrl);
