/*
 * Produces an outgoing message's body text from what its class writes in WriteFields.
 */
#include "game/online/MessageOut.hpp"

#include "game/data/JsonWriter.hpp"

std::string MessageOut::ToJson() const {
    JsonWriter writer;
    WriteFields(writer);
    return writer.Text();
}
