#pragma once
#include <string>
#include <typeinfo>

namespace engine {

// The readable class name of a type ("EnemyRua", or "engine::Camera" with its namespace).
std::string DemangledName(const std::type_info& type);
// The class name without namespaces ("Camera").
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
