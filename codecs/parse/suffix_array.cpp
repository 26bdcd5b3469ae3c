// Induced sorting (Nong, Zhang and Chan's SA-IS). A suffix is S-type when it
// sorts before the suffix after it, L-type otherwise; an LMS position is an
// S-type one after an L-type one. Sorting the LMS substrings (from one LMS
// position to the next) and inducing from them sorts every suffix: L-types
// are placed left to right at the starts of their first symbol's bucket,
// S-types right to left at the ends. When two LMS substrings are equal, the
// order of their suffixes is found by sorting the string of their names,
// the same way, one level down.
#include "codecs/parse/suffix_array.h"

#include <algorithm>

#include "codecs/parse/work_array.h"

namespace {

struct SortState {
    const int32_t* text;
    int32_t n;
    int32_t alphabet;
    int32_t* sa;
    const uint8_t* sType;
    int32_t* bucket;

    bool Lms(int32_t i) const { return i > 0 && sType[i] && !sType[i - 1]; }

    // The first (or one past the last) place of each symbol's bucket.
    void BucketEdges(bool ends) const
    {
        std::fill(bucket, bucket + alphabet, 0);
        for (int32_t i = 0; i < n; ++i)
            ++bucket[text[i]];
        int32_t sum = 0;
        for (int32_t c = 0; c < alphabet; ++c) {
            const int32_t count = bucket[c];
            bucket[c] = ends ? sum + count : sum;
            sum += count;
        }
    }

    // From the sorted suffixes in sa, the L-type suffixes before them.
    void InduceL() const
    {
        BucketEdges(false);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t j = sa[i] - 1;
            if (sa[i] > 0 && !sType[j])
                sa[bucket[text[j]]++] = j;
        }
    }

    // Then the S-type ones, right to left.
    void InduceS() const
    {
        BucketEdges(true);
        for (int32_t i = n - 1; i >= 0; --i) {
            const int32_t j = sa[i] - 1;
            if (sa[i] > 0 && sType[j])
                sa[--bucket[text[j]]] = j;
        }
    }

    // Whether the LMS substrings at a and b differ, symbols and types.
    bool LmsSubstringsDiffer(int32_t a, int32_t b) const
    {
        for (int32_t d = 0;; ++d) {
            if (text[a + d] != text[b + d] || sType[a + d] != sType[b + d])
                return true;
            if (d > 0 && (Lms(a + d) || Lms(b + d)))
                return false;
        }
    }
};

bool Sort(const int32_t* text, int32_t n, int32_t alphabet, int32_t* sa)
{
    if (n == 1) {
        sa[0] = 0;
        return true;
    }
    WorkArray<uint8_t> sType;
    WorkArray<int32_t> bucket;
    if (!sType.Allocate(size_t(n)) || !bucket.Allocate(size_t(alphabet)))
        return false;
    sType[size_t(n - 1)] = 1;
    for (int32_t i = n - 2; i >= 0; --i)
        sType[size_t(i)] = text[i] < text[i + 1] || (text[i] == text[i + 1] && sType[size_t(i + 1)]);
    const SortState state = {text, n, alphabet, sa, sType.data(), bucket.data()};

    // The LMS positions at their buckets' ends, then everything induced:
    // the LMS substrings come out sorted.
    state.BucketEdges(true);
    std::fill(sa, sa + n, -1);
    for (int32_t i = 1; i < n; ++i)
        if (state.Lms(i))
            sa[--bucket[size_t(text[i])]] = i;
    state.InduceL();
    state.InduceS();

    // Their names, in text order, at the top of sa.
    int32_t lmsCount = 0;
    for (int32_t i = 0; i < n; ++i)
        if (state.Lms(sa[i]))
            sa[lmsCount++] = sa[i];
    std::fill(sa + lmsCount, sa + n, -1);
    int32_t names = 0;
    int32_t previous = -1;
    for (int32_t i = 0; i < lmsCount; ++i) {
        const int32_t position = sa[i];
        if (previous < 0 || state.LmsSubstringsDiffer(position, previous)) {
            ++names;
            previous = position;
        }
        sa[lmsCount + position / 2] = names - 1;
    }
    for (int32_t i = n - 1, j = n - 1; i >= lmsCount; --i)
        if (sa[i] >= 0)
            sa[j--] = sa[i];
    int32_t* reduced = sa + n - lmsCount;

    // The LMS suffixes in order: at once when every name differs.
    if (names < lmsCount) {
        if (!Sort(reduced, lmsCount, names, sa))
            return false;
    } else {
        for (int32_t i = 0; i < lmsCount; ++i)
            sa[reduced[i]] = i;
    }

    // From them, every suffix.
    for (int32_t i = 1, j = 0; i < n; ++i)
        if (state.Lms(i))
            reduced[j++] = i;
    for (int32_t i = 0; i < lmsCount; ++i)
        sa[i] = reduced[sa[i]];
    std::fill(sa + lmsCount, sa + n, -1);
    state.BucketEdges(true);
    for (int32_t i = lmsCount - 1; i >= 0; --i) {
        const int32_t j = sa[i];
        sa[i] = -1;
        sa[--bucket[size_t(text[j])]] = j;
    }
    state.InduceL();
    state.InduceS();
    return true;
}

}  // namespace

bool BuildSuffixArray(const int32_t* text, int32_t n, int32_t alphabet, int32_t* sa)
{
    return n > 0 && Sort(text, n, alphabet, sa);
}

void BuildLcpArray(const int32_t* text, int32_t n, const int32_t* sa, int32_t* rank, int32_t* lcp)
{
    for (int32_t r = 0; r < n; ++r)
        rank[sa[r]] = r;
    int32_t shared = 0;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t r = rank[i];
        if (r == 0) {
            lcp[0] = 0;
            shared = 0;
            continue;
        }
        const int32_t j = sa[r - 1];
        while (i + shared < n && j + shared < n && text[i + shared] == text[j + shared])
            ++shared;
        lcp[r] = shared;
        if (shared > 0)
            --shared;
    }
}
