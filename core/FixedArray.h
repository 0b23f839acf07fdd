// A multi-dimensional array with fixed index ranges, allocated once on the
// heap. Indexes are given in the array's own ranges (a channel array declared
// 1..16 is indexed by the channel number itself).
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <stdexcept>
#include <vector>

namespace korvel {

// Inclusive index range of one dimension.
struct IndexRange {
    int low;
    int high;
    constexpr int size() const { return high - low + 1; }
    constexpr bool contains(int i) const { return i >= low && i <= high; }
};

template <class T, IndexRange... Dims>
class FixedArray {
public:
    static constexpr std::size_t rank = sizeof...(Dims);
    static constexpr std::size_t count = (std::size_t(1) * ... * std::size_t(Dims.size()));

    FixedArray() : data_(count) {}

    // True when every index lies in its dimension's range.
    template <class... I>
    static constexpr bool contains(I... idx) {
        static_assert(sizeof...(I) == rank, "wrong number of indexes");
        const std::array<int, rank> at{int(idx)...};
        std::size_t k = 0;
        return ((Dims.contains(at[k++])) && ...);
    }

    // Element access; an index outside its range throws std::out_of_range
    // (a bad index is a program fault, never a silent write elsewhere).
    template <class... I>
    T& operator()(I... idx) { return data_[offset(idx...)]; }
    template <class... I>
    const T& operator()(I... idx) const { return data_[offset(idx...)]; }

    // Every element to one value.
    void fill(const T& v) { std::fill(data_.begin(), data_.end(), v); }

    bool operator==(const FixedArray&) const = default;

private:
    template <class... I>
    static std::size_t offset(I... idx) {
        static_assert(sizeof...(I) == rank, "wrong number of indexes");
        const std::array<int, rank> at{int(idx)...};
        constexpr std::array<IndexRange, rank> dims{Dims...};
        std::size_t off = 0;
        for (std::size_t k = 0; k < rank; ++k) {
            if (!dims[k].contains(at[k]))
                throw std::out_of_range("array index out of range");
            off = off * std::size_t(dims[k].size()) + std::size_t(at[k] - dims[k].low);
        }
        return off;
    }

    std::vector<T> data_;
};

} // namespace korvel
