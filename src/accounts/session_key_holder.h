#pragma once

#include <QString>

#include <optional>

// The per-sign-in key: drawn at the start of every sign-in, sent as `tks`, and used to sign the
// player page requests. Memory only, never stored.
class SessionKeyHolder
{
public:
    // 32 bytes from the system's secure random source as 64 lower-case hexadecimal digits.
    QString newKey();
    std::optional<QString> currentKey() const { return m_key; }
    void forget() { m_key.reset(); }

private:
    std::optional<QString> m_key;
};
