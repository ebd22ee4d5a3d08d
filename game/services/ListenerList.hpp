#pragma once
#include <functional>
#include <utility>
#include <vector>

// Listeners added and removed by the id that Add returns. Invoke walks a copy, so a listener may
// add or remove listeners while it runs.
template <typename... Args>
class ListenerList {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        listeners_.emplace_back(++lastId_, std::move(listener));
        return lastId_;
    }
    void Remove(int id) { std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; }); }
    bool Empty() const { return listeners_.empty(); }
    int Count() const { return static_cast<int>(listeners_.size()); }
    void Invoke(Args... args) const {
        const auto copy = listeners_;
        for (const auto& [id, listener] : copy) {
            if (listener) listener(args...);
        }
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};
