#include "course_find_fold.h"

#include <QChar>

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

// The one character whose full lower case is two: "i" and a combining dot (a separator).
constexpr char16_t kCapitalIWithDot = 0x0130;

// Folded letter of every UTF-16 code unit, lower case included, 0 for a separator. Only U+0130
// lower-cases to more than one character, and no character outside the BMP lower-cases to a
// letter of the table, so one table lookup per code unit is the whole folding (surrogates are
// separators).
using FoldTable = std::array<char, 0x10000>;

FoldTable makeTable()
{
    FoldTable lowerFolded{};
    for (char c = 'a'; c <= 'z'; ++c)
        lowerFolded[size_t(c)] = c;
    for (char c = '0'; c <= '9'; ++c)
        lowerFolded[size_t(c)] = c;
    for (const auto &[letter, members] : kGroups) {
        for (const char16_t *p = members; *p; ++p)
            lowerFolded[*p] = letter;
    }
    FoldTable table{};
    for (char32_t u = 0; u < table.size(); ++u) {
        if (QChar::isSurrogate(u))
            continue;
        const char32_t lower = QChar::toLower(u);
        table[u] = lower < table.size() ? lowerFolded[lower] : 0;
    }
    table[kCapitalIWithDot] = 'i';
    return table;
}

const FoldTable &table()
{
    static const FoldTable t = makeTable();
    return t;
}

} // namespace

void appendFolded(QByteArray &out, QStringView text)
{
    // Every code unit writes at most two bytes: a space and a letter.
    const qsizetype start = out.size();
    out.resize(start + 2 * text.size());
    char *const begin = out.data();
    char *p = begin + start;
    const FoldTable &map = table();
    bool pendingSpace = start > 0;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const char folded = map[u];
        if (!folded) {
            pendingSpace = pendingSpace || p != begin;
            continue;
        }
        if (pendingSpace)
            *p++ = ' ';
        *p++ = folded;
        pendingSpace = u == kCapitalIWithDot; // its combining dot
    }
    out.truncate(p - begin);
}

void appendFolded(QByteArray &out, QByteArrayView folded)
{
    if (folded.isEmpty())
        return;
    if (!out.isEmpty())
        out.append(' ');
    out.append(folded);
}

QByteArray foldForSearchAscii(QStringView text)
{
    QByteArray out;
    appendFolded(out, text);
    return out;
}

QString foldForSearch(const QString &text)
{
    return QString::fromLatin1(foldForSearchAscii(text));
}
