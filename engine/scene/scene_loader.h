// Placeholder; the scene file module replaces this file.
#pragma once
#include <memory>
#include <string>
namespace engine {
class Engine;
class Scene;
inline std::unique_ptr<Scene> loadSceneFromContent(Engine&, const std::string& name, std::string& error) {
    error = "scene loading is not available: " + name;
    return nullptr;
}
}  // namespace engine
