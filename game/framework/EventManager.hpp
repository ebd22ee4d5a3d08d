#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/BaseEvent.hpp"

// The arguments of one push: every caller passes one event or one received message.
using EventArgs = std::vector<EventObject*>;
// A bound handler operation; it throws std::invalid_argument when the pushed object is not its kind.
using EventHandler = std::function<void(const EventArgs&)>;

// A second binding of one owner under one name.
class DuplicateHandlerError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The event bus of the current runtime (each runtime has its own tables, so a new one starts
// with no handlers bound). Pushing is synchronous: every bound handler runs before the push
// returns, in binding order. A handler may unbind or destroy any listener: a listener unbound or
// destroyed during the walk is not called afterwards, and one bound during the walk waits for the
// next push.
class EventManager {
public:
    // Owner identity plus, optionally, a check that the owner still lives (a destroyed behaviour
    // stays bound until the end of the frame but must not hear events any more).
    struct Owner {
        const void* identity = nullptr;
        std::function<bool()> alive;
    };

    // Throws DuplicateHandlerError when the owner already has a handler under the name.
    static void AddEvent(const std::string& eventName, Owner parent, EventHandler methodInfo);
    static void RemoveEvent(const std::string& eventName, const void* parent);
    static void PushEvent(BaseEvent& baseEvent);
    static void PushEvent(const std::string& eventName, const EventArgs& datas);

    // How many handlers are bound under the name (tests and diagnostics).
    static int HandlerCount(const std::string& eventName);
    // How many handlers are bound under every name together.
    static int HandlerCount();
    static bool HasTable(const std::string& eventName);

private:
    struct Entry {
        Owner owner;
        EventHandler handler;
        bool removed = false;
    };
    using Table = std::vector<std::shared_ptr<Entry>>;  // binding order; freed places are reused
    struct Tables {
        std::map<std::string, Table, std::less<>> byName;
    };
    static std::map<std::string, Table, std::less<>>& AllEventDic();
};

// Wraps a member handler taking one event object of kind T: the pushed object must be a T.
template <typename T, typename Owner, typename Class>
EventHandler MakeEventHandler(Owner* owner, void (Class::*method)(T&)) {
    static_assert(std::is_base_of_v<Class, Owner>);
    return [owner, method](const EventArgs& datas) {
        if (datas.size() != 1) throw std::invalid_argument("handler takes one argument");
        T* arg = dynamic_cast<T*>(datas[0]);
        if (!arg) throw std::invalid_argument("handler cannot take the pushed object");
        (owner->*method)(*arg);
    };
}
