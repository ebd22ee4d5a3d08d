#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "game/online/MessageAttribute.hpp"

class MessageIn;

// Every message class of the game with its declaration, for the connection manager's registry:
// outgoing classes are found by their type, received ones are made by name.
class MessageCatalog {
public:
    struct Entry {
        MessageAttribute declaration;
        std::type_index type;
        bool outgoing = false;
        // Makes an empty message of a received class; nullptr for outgoing classes.
        std::unique_ptr<MessageIn> (*makeIn)() = nullptr;
    };

    static const std::vector<Entry>& All();
};
