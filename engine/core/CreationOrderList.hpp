#pragma once
#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// The runtime's lists of objects and behaviours, in creation order: each line carries its item's
// creation number as its key, rising along the list. A removal costs only what it removes: the
// line is found by its key and left empty in place, so a walk under way keeps its place, and the
// empty lines are closed in one pass once they are half the list (when the owner says: the
// runtime after the frame's passes), which spreads over the removals to a move or two each.
// Iterating skips empty lines.
template <typename Item>  // a raw or owning pointer
class CreationOrderList {
public:
    using Key = unsigned long long;

    // Lines, empty ones included; At(line) is an empty item on an empty line.
    size_t LineCount() const { return items_.size(); }
    const Item& At(size_t line) const { return items_[line]; }
    size_t LiveCount() const { return items_.size() - emptyLines_; }

    // The key must be above every line's.
    void PushBack(Key key, Item item) {
        keys_.push_back(key);
        items_.push_back(std::move(item));
    }

    // At its key's place; returns its line.
    size_t Insert(Key key, Item item) {
        if (keys_.empty() || keys_.back() < key) {
            PushBack(key, std::move(item));
            return items_.size() - 1;
        }
        const auto at = std::upper_bound(keys_.begin(), keys_.end(), key);
        const auto line = at - keys_.begin();
        keys_.insert(at, key);
        items_.insert(items_.begin() + line, std::move(item));
        return static_cast<size_t>(line);
    }

    // Empties the line of this key and hands its item over (an empty item if there is none).
    Item Remove(Key key) {
        const auto at = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (at == keys_.end() || *at != key) return Item{};
        Item& item = items_[static_cast<size_t>(at - keys_.begin())];
        if (!item) return Item{};
        ++emptyLines_;
        return std::exchange(item, Item{});
    }

    // Drops every line whose item matches (pred sees each live item once) and every empty line.
    template <typename Pred>
    void EraseIf(Pred pred) {
        size_t kept = 0;
        for (size_t line = 0; line < items_.size(); ++line) {
            if (!items_[line] || pred(items_[line])) continue;
            if (kept != line) {
                keys_[kept] = keys_[line];
                items_[kept] = std::move(items_[line]);
            }
            ++kept;
        }
        keys_.resize(kept);
        items_.resize(kept);
        emptyLines_ = 0;
    }

    void CloseEmptyLinesIfMany() {
        if (emptyLines_ * 2 > items_.size()) EraseIf([](const Item&) { return false; });
    }

    void Clear() {
        keys_.clear();
        items_.clear();
        emptyLines_ = 0;
    }

    // The live items as raw pointers, in creation order.
    class Iterator {
    public:
        Iterator(const std::vector<Item>& items, size_t line) : items_(&items), line_(line) { Skip(); }
        auto* operator*() const {
            if constexpr (std::is_pointer_v<Item>) {
                return (*items_)[line_];
            } else {
                return (*items_)[line_].get();
            }
        }
        Iterator& operator++() {
            ++line_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return line_ == other.line_; }

    private:
        void Skip() {
            while (line_ < items_->size() && !(*items_)[line_]) ++line_;
        }
        const std::vector<Item>* items_;
        size_t line_;
    };
    Iterator begin() const { return Iterator(items_, 0); }
    Iterator end() const { return Iterator(items_, items_.size()); }

private:
    std::vector<Key> keys_;  // beside the items, so that a walk reads only the items
    std::vector<Item> items_;
    size_t emptyLines_ = 0;
};

}  // namespace engine
