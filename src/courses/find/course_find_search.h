#pragma once

#include "course_find_entry.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <string_view>
#include <vector>

// At most this many results, best first.
inline constexpr int kCourseFindResultLimit = 100;

// The course find over an entries list, keystroke after keystroke. An entry matches when its
// search text holds every word of the folded query; matches are ranked by how the folded title
// meets the whole query (equal, starts with it, holds it elsewhere, neither), then by kind, then
// by folded title in code-unit order, then by their order in the list.
//
// Typing mostly narrows the query: when every word of the previous query lies within a word of
// the new one, the new matches are among the previous ones, and only those are scanned again.
// The result is the same as a scan of every entry. Buffers are kept between runs, so a keystroke
// allocates nothing once they have grown.
class CourseFindSearch
{
public:
    // Positions in `entries` of the best matches of `foldedQuery` (foldForSearch's form), best
    // first. `entriesVersion` tells one entries list from another: the caller changes it
    // whenever the list changes.
    const QList<int> &run(const QList<CourseFindEntry> &entries, QByteArrayView foldedQuery, quint64 entriesVersion);

    // Every match of the last run, in list order, before ranking and the cap.
    const std::vector<int> &matches() const { return m_matches; }

private:
    // A match with its rank keys: score and kind in `order`, the first 8 bytes of the folded
    // title in `prefix`, so that most comparisons while ranking are between two integers.
    struct Ranked {
        quint64 order;
        quint64 prefix;
        int entry;
    };

    void takeWords(QByteArrayView foldedQuery);
    bool narrows(const std::vector<std::string_view> &previous) const;

    quint64 m_entriesVersion = 0;
    QByteArray m_query;
    std::vector<std::string_view> m_words; // into m_query: distinct, none within another, longest first
    std::vector<std::string_view> m_previousWords;
    QByteArray m_previousQuery;
    bool m_hasMatches = false;
    std::vector<int> m_matches;
    std::vector<Ranked> m_ranked;
    QList<int> m_result;
};
