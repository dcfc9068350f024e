// Reads scene files (JSON, see docs/scene-format.md) into a built but not yet started
// Scene: the object tree, the components with their field values, the references
// between them and the bound calls. A broken file yields no scene at all and an error
// text naming the file, the object path, the component field and each problem; since
// the scene never started, no component hook has run.
//
// Depends on the core's scene tree, the type registry (component types and their
// fields) and the field codecs.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

// The whole JSON library, not only its declarations: callers hand in documents they
// parsed or built.
#include <nlohmann/json.hpp>

#include "engine/scene/registry.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

// "<content root>/Scenes/<name>.scene.json". Names with a path separator, "..", a
// control character, or an empty name are refused before any file is touched.
std::unique_ptr<Scene> loadSceneFromContent(Engine& engine, const std::string& name, std::string& error);

std::unique_ptr<Scene> loadSceneFile(Engine& engine, const std::filesystem::path& file, std::string& error);

// A document already parsed; `sourceName` stands for the file in error texts. Object
// keys of a parsed Json are sorted, so fields are applied in key order here, whereas
// loadSceneFile applies them in the order the file writes them.
std::unique_ptr<Scene> loadSceneJson(Engine& engine, const Json& document, const std::string& sourceName,
                                     std::string& error);

// Resolves a reference the way scene files write it: an absolute object path
// ("Root/Child"; the first sibling of each name is taken) or {"path": ..., "index": n}.
// Calls `assign` with the object and the index at once; throws ContentError when
// nothing matches.
void resolveSceneReference(Scene& scene, const Json& ref, const std::function<void(GameObject&, int index)>& assign);

// Top-level sections of a scene file that hold named definitions for field codecs
// (LoadContext::definition), such as "clips".
bool isSceneDefinitionSection(std::string_view key);

}  // namespace engine
