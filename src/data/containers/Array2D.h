#pragma once

#include <cstddef>
#include <vector>

namespace Trelix6 {

// A two-dimensional array indexed [i, j]; cells are stored with j running fastest, the way
// they are written.
template <class T>
class Array2D {
public:
    Array2D() = default;
    Array2D(int length1, int length2)
        : length1_(length1), length2_(length2),
          cells_(static_cast<std::size_t>(length1) * static_cast<std::size_t>(length2)) {}

    int Length1() const { return length1_; }
    int Length2() const { return length2_; }
    std::size_t CellCount() const { return cells_.size(); }

    T& operator()(int i, int j) { return cells_[Offset(i, j)]; }
    const T& operator()(int i, int j) const { return cells_[Offset(i, j)]; }

    // Cells in storage order: [i, j] sits at i * Length2() + j.
    std::vector<T>& Cells() { return cells_; }
    const std::vector<T>& Cells() const { return cells_; }

    bool operator==(const Array2D&) const = default;

private:
    std::size_t Offset(int i, int j) const {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(length2_) +
               static_cast<std::size_t>(j);
    }

    int length1_ = 0;
    int length2_ = 0;
    std::vector<T> cells_;
};

}  // namespace Trelix6
