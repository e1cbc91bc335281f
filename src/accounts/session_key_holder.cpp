/*
 * Draws a random key as hexadecimal text and keeps it until the next draw or forget().
 */
#include "session_key_holder.h"

#include <QByteArray>
#include <QRandomGenerator>

QString SessionKeyHolder::newKey()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // fillRange counts 32-bit words, not bytes: 32 / 4 = 8.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / int(sizeof(quint32)));
    m_key = QString::fromLatin1(bytes.toHex());
    return *m_key;
}
