// Registers the audio manager and the sound-effect names that every folder's bound
// operations use, so it goes first.
#pragma once

namespace engine {
class TypeRegistry;
}

void registerAudioTypes(engine::TypeRegistry& types);
