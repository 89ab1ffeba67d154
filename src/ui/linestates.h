#pragma once
// One value per line of the document, kept in a gap buffer so that lines inserted or removed where
// the user types cost only the move of the gap (as the editor's own text does), not of every
// value after them. Qt-free.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace tessavo::ui {

class LineStates
{
public:
    using Value = std::uint32_t;

    std::size_t size() const { return values_.size() - gap_length(); }

    Value get(std::size_t line) const { return values_[index(line)]; }
    void set(std::size_t line, Value value) { values_[index(line)] = value; }

    // Makes room for `count` lines before `line` (line <= size()), each holding `value`.
    void insert(std::size_t line, std::size_t count, Value value)
    {
        if (count == 0)
            return;
        move_gap(line, count);
        for (std::size_t i = 0; i < count; ++i)
            values_[gap_start_ + i] = value;
        gap_start_ += count;
    }
    // Removes `count` lines from `line` on.
    void erase(std::size_t line, std::size_t count)
    {
        if (count == 0)
            return;
        move_gap(line, 0);
        gap_end_ += count;
    }
    // `lines` values, all `value`.
    void reset(std::size_t lines, Value value)
    {
        values_.assign(lines + lines / 8 + 64, value);
        gap_start_ = lines;
        gap_end_ = values_.size();
    }

private:
    std::size_t gap_length() const { return gap_end_ - gap_start_; }
    std::size_t index(std::size_t line) const
    {
        return line < gap_start_ ? line : line + gap_length();
    }
    // Puts the gap at `line`, at least `room` long.
    void move_gap(std::size_t line, std::size_t room)
    {
        if (gap_length() < room) {
            const std::size_t lines = size();
            std::vector<Value> grown(lines + room + lines / 4 + 64);
            std::size_t to = 0;
            for (std::size_t i = 0; i < lines; ++i) {
                if (i == line)
                    to += grown.size() - lines;
                grown[to++] = get(i);
            }
            gap_start_ = line;
            gap_end_ = line + (grown.size() - lines);
            values_.swap(grown);
            return;
        }
        if (line < gap_start_) {
            const std::size_t n = gap_start_ - line;
            std::move_backward(values_.begin() + std::ptrdiff_t(line),
                               values_.begin() + std::ptrdiff_t(gap_start_),
                               values_.begin() + std::ptrdiff_t(gap_end_));
            gap_start_ -= n;
            gap_end_ -= n;
        } else if (line > gap_start_) {
            const std::size_t n = line - gap_start_;
            std::move(values_.begin() + std::ptrdiff_t(gap_end_),
                      values_.begin() + std::ptrdiff_t(gap_end_ + n),
                      values_.begin() + std::ptrdiff_t(gap_start_));
            gap_start_ += n;
            gap_end_ += n;
        }
    }

    std::vector<Value> values_ = std::vector<Value>(64, 0);
    std::size_t gap_start_ = 0;
    std::size_t gap_end_ = 64;
};

} // namespace tessavo::ui

namespace tessavo::ui {

// A set of lines kept as sorted, disjoint ranges [first, end), whose line numbers follow the lines
// inserted into and removed from the document.
class LineRanges
{
public:
    using Range = std::pair<int, int>;

    bool empty() const { return ranges_.empty(); }
    void clear() { ranges_.clear(); }
    const std::vector<Range> &ranges() const { return ranges_; }

    void add(int first, int end)
    {
        if (first >= end)
            return;
        std::vector<Range> merged;
        for (const Range &r : ranges_) {
            if (r.second < first || r.first > end) {
                merged.push_back(r);
            } else {
                first = std::min(first, r.first);
                end = std::max(end, r.second);
            }
        }
        merged.emplace_back(first, end);
        std::sort(merged.begin(), merged.end());
        ranges_.swap(merged);
    }
    void remove(int first, int end)
    {
        if (first >= end || ranges_.empty())
            return;
        std::vector<Range> kept;
        for (const Range &r : ranges_) {
            if (r.second <= first || r.first >= end) {
                kept.push_back(r);
                continue;
            }
            if (r.first < first)
                kept.emplace_back(r.first, first);
            if (r.second > end)
                kept.emplace_back(end, r.second);
        }
        ranges_.swap(kept);
    }
    // `count` lines were inserted after line `line`.
    void lines_inserted(int line, int count)
    {
        for (Range &r : ranges_) {
            if (r.first > line)
                r.first += count;
            if (r.second > line)
                r.second += count;
        }
    }
    // Lines first + 1 .. last were joined to line `first`.
    void lines_joined(int first, int last)
    {
        const int removed = last - first;
        const std::vector<Range> old = std::move(ranges_);
        ranges_.clear();
        for (const Range &r : old) {
            const int start = r.first > last ? r.first - removed : std::min(r.first, first);
            const int end = r.second > last ? r.second - removed : std::min(r.second, first + 1);
            add(start, end);
        }
    }

private:
    std::vector<Range> ranges_;
};

} // namespace tessavo::ui
