#include "course_find_fold.h"

#include <array>

namespace {

// The letter groups, applied in this order (a later group never re-maps an earlier letter,
// since every replacement is a plain a-z letter).
constexpr std::pair<char, const char16_t *> kGroups[] = {
    {'a', u"àáạảãâầấậẩẫăằắặẳẵ"},
    {'e', u"èéẹẻẽêềếệểễ"},
    {'i', u"ìíịỉĩ"},
    {'o', u"òóọỏõôồốộổỗơờớợởỡ"},
    {'u', u"ùúụủũưừứựửữ"},
    {'y', u"ỳýỵỷỹ"},
    {'d', u"đ"},
};

// Folded letter of each UTF-16 code unit below U+1F00 (all the groups live there), 0 for a
// separator.
constexpr size_t kTableSize = 0x1F00;

std::array<char, kTableSize> makeTable()
{
    std::array<char, kTableSize> table{};
    for (char c = 'a'; c <= 'z'; ++c)
        table[size_t(c)] = c;
    for (char c = '0'; c <= '9'; ++c)
        table[size_t(c)] = c;
    for (const auto &[letter, members] : kGroups) {
        for (const char16_t *p = members; *p; ++p)
            table[*p] = letter;
    }
    return table;
}

const std::array<char, kTableSize> &table()
{
    static const std::array<char, kTableSize> t = makeTable();
    return t;
}

bool needsFullLowerCase(QStringView text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if ((u >= 'A' && u <= 'Z') || u >= 0x80)
            return true;
    }
    return false;
}

} // namespace

QByteArray foldForSearchAscii(QStringView text)
{
    // Full case mapping (one letter may become two, e.g. İ) only when the text needs it.
    QString lowered;
    if (needsFullLowerCase(text)) {
        lowered = text.toString().toLower();
        text = lowered;
    }
    const auto &map = table();
    QByteArray out;
    out.reserve(text.size());
    bool pendingSpace = false;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const char folded = u < kTableSize ? map[u] : 0;
        if (!folded) {
            pendingSpace = true;
            continue;
        }
        if (pendingSpace && !out.isEmpty())
            out.append(' ');
        pendingSpace = false;
        out.append(folded);
    }
    return out;
}

QString foldForSearch(const QString &text)
{
    return QString::fromLatin1(foldForSearchAscii(text));
}

QByteArray joinFolded(std::initializer_list<QByteArrayView> parts)
{
    qsizetype size = 0;
    for (QByteArrayView part : parts)
        size += part.size() + 1;
    QByteArray out;
    out.reserve(size);
    for (QByteArrayView part : parts) {
        if (part.isEmpty())
            continue;
        if (!out.isEmpty())
            out.append(' ');
        out.append(part);
    }
    return out;
}
