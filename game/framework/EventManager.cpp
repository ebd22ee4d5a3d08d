/*
 * Keeps, for each event name, a table of shared entries in the current runtime, and calls them in
 * table order on a push. Unbinding empties a place without shrinking the table, and a later
 * binding fills it. Pushes walk a copy of the table, and the shared removed flag carries an
 * unbinding over to the walks under way.
 */
#include "game/framework/EventManager.hpp"

#include "engine/core/Runtime.hpp"

std::map<std::string, EventManager::Table, std::less<>>& EventManager::AllEventDic() {
    return engine::Runtime::Current().State<Tables>().byName;
}

void EventManager::AddEvent(const std::string& eventName, Owner parent, EventHandler methodInfo) {
    // Creates the table on first use. It stays after its last handler leaves, so HasTable remains
    // true while HandlerCount is 0.
    Table& table = AllEventDic()[eventName];
    for (auto& e : table) {
        if (e && e->owner.identity == parent.identity) {
            throw DuplicateHandlerError("An item with the same key has already been added. Key: " + eventName);
        }
    }
    auto entry = std::make_shared<Entry>(Entry{std::move(parent), std::move(methodInfo), false});
    // The first freed place is taken, which can put a new handler ahead of older ones: with A, B
    // and C bound and B removed, D is called before C.
    for (auto& slot : table) {
        if (!slot) {
            slot = std::move(entry);
            return;
        }
    }
    table.push_back(std::move(entry));
}

void EventManager::RemoveEvent(const std::string& eventName, const void* parent) {
    auto it = AllEventDic().find(eventName);
    if (it == AllEventDic().end()) return;
    for (auto& slot : it->second) {
        if (slot && slot->owner.identity == parent) {
            // Set before the slot lets go, because a running push may still hold the entry in its
            // copy and checks this flag.
            slot->removed = true;
            slot.reset();
            return;
        }
    }
}

void EventManager::PushEvent(BaseEvent& baseEvent) { PushEvent(baseEvent.messageName, EventArgs{&baseEvent}); }

void EventManager::PushEvent(const std::string& eventName, const EventArgs& datas) {
    auto it = AllEventDic().find(eventName);
    if (it == AllEventDic().end()) return;
    // Walk a copy, so handlers may bind and unbind freely; the flags tell who left meanwhile.
    const Table snapshot = it->second;
    for (const auto& entry : snapshot) {
        if (!entry || entry->removed) continue;
        // Catches an owner that was destroyed but is still bound; an owner without a check counts
        // as alive.
        if (entry->owner.alive && !entry->owner.alive()) continue;
        // An exception from a handler ends the walk, so the entries after it are not called.
        entry->handler(datas);
    }
}

int EventManager::HandlerCount(const std::string& eventName) {
    auto it = AllEventDic().find(eventName);
    if (it == AllEventDic().end()) return 0;
    int n = 0;
    // Freed places are null and do not count.
    for (auto& e : it->second) n += e != nullptr;
    return n;
}

int EventManager::HandlerCount() {
    int n = 0;
    for (auto& [name, table] : AllEventDic()) n += HandlerCount(name);
    return n;
}

bool EventManager::HasTable(const std::string& eventName) { return AllEventDic().count(eventName) > 0; }
