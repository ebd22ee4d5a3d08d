#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

// The Tiled project the level designers open (assets/levels/bricklands.tiled-project): every
// class a level can place (a template of assets/prefabs/LevelObjects/) as an object type whose
// properties are the fields the component registry lets a level set, with their types and the
// template's values as defaults, and one Tiled object template per class (templates/<Class>.tx).
// Made from the registry itself, so the editor's types never drift from what the game reads.
class TiledProject {
public:
    struct Property {
        std::string name;
        std::string type;   // Tiled's: bool, int, float, string, color, object
        std::string value;  // the default, as Tiled writes it
    };
    struct ObjectType {
        std::string name;
        std::vector<Property> properties;  // by name
    };

    // The object types of every level object template, by class name. Needs the game's
    // components registered and a runtime to build the templates in.
    static std::vector<ObjectType> Describe();
    // The project's files by their path in the levels folder.
    static std::map<std::string, std::string> Files(const std::vector<ObjectType>& types);
    // Writes the files into `levelsDir`; false (and a line on stderr) when one cannot be written.
    static bool Write(const std::filesystem::path& levelsDir);
};
