#pragma once
#include <string>

// Ties a message class to its name on the wire and says whether it is logged when received.
struct MessageAttribute {
    std::string messageName;
    bool log = false;
};
