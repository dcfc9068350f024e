// Placeholder; the asset loader module replaces this file.
#pragma once
#include <filesystem>
namespace engine {
class Engine;
class AssetLoader {
public:
    AssetLoader(Engine& engine, std::filesystem::path contentRoot) : engine_(engine), root_(std::move(contentRoot)) {}
    const std::filesystem::path& contentRoot() const { return root_; }
private:
    Engine& engine_;
    std::filesystem::path root_;
};
}  // namespace engine
