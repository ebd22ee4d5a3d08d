/*
 * Keeps the table of component kinds under two keys: types_ owns each entry by its registered
 * name, and byType_ points at the same entries by the C++ type's name. Add fills both, and the
 * lookups give nullptr for an unknown key.
 */
#include "engine/core/ComponentRegistry.hpp"

#include <stdexcept>

namespace engine {

const ComponentRegistry::Setter* ComponentRegistry::TypeInfo::FindField(std::string_view field) const {
    // The nearest kind wins: a field registered on the kind itself hides one of the same name on
    // its base.
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->fields.find(field);
        if (it != t->fields.end()) return &it->second;
    }
    return nullptr;
}

ComponentRegistry::TypeInfo& ComponentRegistry::Add(const std::string& name, const std::type_info& type,
                                                    Factory make) {
    if (types_.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = &type;
    info->make = std::move(make);
    TypeInfo& ref = *info;
    types_[name] = std::move(info);
    // The entry sits on the heap, so this pointer stays good as the maps grow. A type registered
    // under two names is found here by the later one.
    byType_[type.name()] = &ref;
    return ref;
}

const ComponentRegistry::TypeInfo* ComponentRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second.get();
}

const ComponentRegistry::TypeInfo* ComponentRegistry::FindByType(const std::type_info& type) const {
    auto it = byType_.find(type.name());
    return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> ComponentRegistry::Names() const {
    std::vector<std::string> out;
    for (auto& [name, info] : types_) out.push_back(name);
    return out;
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

}  // namespace engine
