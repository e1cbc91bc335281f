#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// The `openChat` section of the configuration: the support channels the contact button offers.

enum class OpenChatProvider { zalo, messenger, telegram, phone, whatsapp };

// "zalo", "messenger", ... (the name written back when the section is serialised).
QString openChatProviderName(OpenChatProvider provider);

struct OpenChatOption {
    OpenChatProvider provider = OpenChatProvider::zalo;
    QString info; // number, identifier or user name to contact; never empty
    std::optional<QString> label; // never empty when present

    QJsonObject toJson() const;
    bool operator==(const OpenChatOption &) const = default;
};

struct OpenChatSettings {
    bool enabled = false;
    QList<OpenChatOption> options;

    // Field by field: the flag defaults to off; the options keep the elements that read as one.
    static OpenChatSettings fromJson(const QJsonObject &section);
    QJsonObject toJson() const;
    // The `openChat` section of the loaded configuration.
    static OpenChatSettings configured();

    bool operator==(const OpenChatSettings &) const = default;
};

// A provider by its name or one of its aliases, trimmed and in any case ("FB", " tel ").
std::optional<OpenChatProvider> readOpenChatProvider(const QJsonValue &value);
// An option needs a known provider and a non-empty `info` (trimmed); a blank label is dropped.
std::optional<OpenChatOption> readOpenChatOption(const QJsonObject &object);
