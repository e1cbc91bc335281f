#include "course_find_search.h"

#include <algorithm>
#include <cstring>

namespace {

std::string_view view(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

bool holdsAll(std::string_view text, const std::vector<std::string_view> &words)
{
    for (std::string_view word : words) {
        if (text.find(word) == std::string_view::npos)
            return false;
    }
    return true;
}

// The first 8 bytes of a folded title as a number that orders as the bytes do (a shorter title
// first: its missing bytes count as 0, below every letter).
quint64 titlePrefix(std::string_view title)
{
    quint64 prefix = 0;
    for (size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < title.size() ? quint64(quint8(title[i])) : 0);
    return prefix;
}

// Beyond this many word pairs, deciding whether a query narrows the previous one costs more
// than the scan it could save.
constexpr size_t kNarrowCheckLimit = 4096;

} // namespace

void CourseFindSearch::takeWords(QByteArrayView foldedQuery)
{
    m_query.resize(foldedQuery.size());
    if (!foldedQuery.isEmpty())
        std::memcpy(m_query.data(), foldedQuery.data(), size_t(foldedQuery.size()));
    m_words.clear();
    const std::string_view whole = view(m_query);
    for (size_t start = 0; start < whole.size();) {
        const size_t end = std::min(whole.find(' ', start), whole.size());
        if (end > start)
            m_words.push_back(whole.substr(start, end - start));
        start = end + 1;
    }
    // Longest first: the rarest word rules most entries out soonest. A word repeated, or lying
    // within another word, adds no condition; a pasted text repeats many.
    std::sort(m_words.begin(), m_words.end(), [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    if (m_words.size() * m_words.size() > kNarrowCheckLimit)
        return;
    size_t kept = 0;
    for (size_t i = 0; i < m_words.size(); ++i) {
        const bool within = std::any_of(m_words.begin(), m_words.begin() + kept, [&](std::string_view longer) {
            return longer.find(m_words[i]) != std::string_view::npos;
        });
        if (!within)
            m_words[kept++] = m_words[i];
    }
    m_words.resize(kept);
}

bool CourseFindSearch::narrows(const std::vector<std::string_view> &previous) const
{
    if (previous.size() * m_words.size() > kNarrowCheckLimit)
        return false;
    return std::all_of(previous.begin(), previous.end(), [this](std::string_view old) {
        return std::any_of(m_words.begin(), m_words.end(),
                           [old](std::string_view word) { return word.find(old) != std::string_view::npos; });
    });
}

const QList<int> &CourseFindSearch::run(const QList<CourseFindEntry> &entries, QByteArrayView foldedQuery,
                                        quint64 entriesVersion)
{
    const bool sameEntries = entriesVersion == m_entriesVersion;
    m_entriesVersion = entriesVersion;
    // Room for every entry as soon as the list arrives (the dialog runs an empty query then), so
    // that no keystroke grows a buffer: a large block is fresh memory each time it grows, and the
    // first key of a broad query would pay for every step and for the first touch of each page.
    if (!sameEntries) {
        m_matches.resize(size_t(entries.size()));
        m_ranked.resize(size_t(entries.size()));
        m_matches.clear();
        m_ranked.clear();
    }
    // The previous words stay valid views: swapping moves no bytes.
    m_previousQuery.swap(m_query);
    m_previousWords.swap(m_words);
    takeWords(foldedQuery);
    m_result.clear();
    m_ranked.clear();

    if (m_words.empty()) {
        m_hasMatches = false;
        m_matches.clear();
        return m_result;
    }

    if (sameEntries && m_hasMatches && narrows(m_previousWords)) {
        size_t kept = 0;
        for (int i : m_matches) {
            if (holdsAll(view(entries[i].searchText()), m_words))
                m_matches[kept++] = i;
        }
        m_matches.resize(kept);
    } else {
        m_matches.clear();
        for (int i = 0; i < entries.size(); ++i) {
            if (holdsAll(view(entries[i].searchText()), m_words))
                m_matches.push_back(i);
        }
    }
    m_hasMatches = true;

    const std::string_view whole = view(m_query);
    for (int i : m_matches) {
        const CourseFindEntry &e = entries[i];
        const std::string_view title = view(e.foldedTitle());
        const quint64 score = title == whole ? 0 : title.starts_with(whole) ? 1 : title.find(whole) != title.npos ? 2 : 3;
        m_ranked.push_back({score << 8 | quint64(e.kind), titlePrefix(title), i});
    }
    const auto better = [&entries](const Ranked &a, const Ranked &b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        // ASCII: byte order is code-unit order.
        const int titles = view(entries[a.entry].foldedTitle()).compare(view(entries[b.entry].foldedTitle()));
        return titles != 0 ? titles < 0 : a.entry < b.entry;
    };
    const auto keep = std::min<size_t>(m_ranked.size(), kCourseFindResultLimit);
    std::partial_sort(m_ranked.begin(), m_ranked.begin() + ptrdiff_t(keep), m_ranked.end(), better);
    m_result.reserve(qsizetype(keep));
    for (size_t i = 0; i < keep; ++i)
        m_result.append(m_ranked[i].entry);
    return m_result;
}
