// The encoders' work space: plain arrays from malloc, freed when they go out
// of scope. Running out of memory is an answer (CODEC_NO_MEMORY), never an
// exception, so every array is checked where it is made.
#pragma once
#include <cstddef>
#include <cstdlib>
#include <cstring>

template <typename T>
class WorkArray {
public:
    WorkArray() = default;
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    ~WorkArray() { std::free(items_); }

    // Room for `count` items (their old contents gone); false when memory
    // runs out.
    bool Allocate(size_t count)
    {
        std::free(items_);
        items_ = nullptr;
        count_ = 0;
        if (count > SIZE_MAX / sizeof(T))
            return false;
        items_ = static_cast<T*>(std::malloc(count ? count * sizeof(T) : 1));
        if (!items_)
            return false;
        count_ = count;
        return true;
    }
    // As Allocate, every byte zero.
    bool AllocateZeroed(size_t count)
    {
        if (!Allocate(count))
            return false;
        std::memset(static_cast<void*>(items_), 0, count * sizeof(T));
        return true;
    }

    // Trades contents with `other`.
    void Swap(WorkArray& other)
    {
        T* items = items_;
        const size_t count = count_;
        items_ = other.items_;
        count_ = other.count_;
        other.items_ = items;
        other.count_ = count;
    }

    T* data() { return items_; }
    const T* data() const { return items_; }
    size_t size() const { return count_; }
    T& operator[](size_t index) { return items_[index]; }
    const T& operator[](size_t index) const { return items_[index]; }

private:
    T* items_ = nullptr;
    size_t count_ = 0;
};

// A list that grows as items are added, for results whose count is not
// known before (the blocks a scan finds).
template <typename T>
class WorkList {
public:
    // False when memory runs out; the list is then as it was.
    bool Append(const T& item)
    {
        if (count_ == items_.size()) {
            WorkArray<T> larger;
            if (!larger.Allocate(count_ ? 2 * count_ : 64))
                return false;
            if (count_)
                std::memcpy(static_cast<void*>(larger.data()), items_.data(), count_ * sizeof(T));
            items_.Swap(larger);
        }
        items_[count_++] = item;
        return true;
    }

    T* data() { return items_.data(); }
    size_t size() const { return count_; }
    T& operator[](size_t index) { return items_[index]; }
    // Keeps the first `count` items (no more than there are).
    void Resize(size_t count) { count_ = count < count_ ? count : count_; }

private:
    WorkArray<T> items_;
    size_t count_ = 0;
};
